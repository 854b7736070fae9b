// The employee filter of a run as exact SQL, and what the run does with a classification
// it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/cpr.h"
#include "data/tables/mlq.h"
#include "demo/company.h"
#include "payroll/run/run.h"
#include "payroll/tests/run_kit.h"
#include "runtime/table.h"
#include "testkit/fortnight.h"

namespace {

// The expected texts are compared character by character, so the leading blank and the double
// blank after AND belong to the condition.
const std::string kTypeAndClass = " EMP.TIPO_NOM = '01' AND  EMP.CLASE_NOM = '01'";

// The fixture has two ways in: filter_of stops at the text of the condition, while selected goes
// on to run the selection and reads back the employees queued in WEP.QEMP. Both set the
// classification and its bounds in GLO, and both call check_classification before anything else.
class FilterTest : public run_kit::RunTest {
  protected:
    // An empty keyword is passed on as "NO". A refusal gives back "<refused>", with the reason in
    // `why` if the caller wants it. TIPPRC, E_D, FILTRADO and the CPR record are left alone, so a
    // test must set or clear them before the call.
    std::string filter_of(const std::string& keyword, const std::string& from,
                          const std::string& to, std::string* why = nullptr) {
        GLO.CLASIFICA = keyword.empty() ? "NO" : keyword;
        GLO.DESDE = from;
        GLO.HASTA = to;
        RUVAK::RunReport report;
        payroll_run::Run run(report);
        std::string reason;
        if (!run.check_classification(reason)) {
            if (why) *why = reason;
            return "<refused>";
        }
        run.ARMA_FILTROEMP();
        return run.FILTRADO;
    }
    std::vector<std::string> selected(const std::string& keyword, const std::string& from,
                                      const std::string& to) {
        GLO.CLASIFICA = keyword;
        GLO.DESDE = from;
        GLO.HASTA = to;
        RUVAK::RunReport report;
        payroll_run::Run run(report);
        std::string why;
        // A fatal ASSERT needs a function returning void, so a refusal here is recorded and the
        // selection still goes ahead.
        EXPECT_TRUE(run.check_classification(why)) << why;
        run.LIQ_CICLOXESTADO = "S";
        rt::OpenedHere emp(EMP);
        run.SELECT_EMP();
        std::vector<std::string> out;
        for (const QempEntry& e : WEP.QEMP.entries()) out.push_back(e.EMPLEADO.clip());
        return out;
    }
    // The row is created first, then read back by its key to fill in the department. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void put_department(const char* code, const char* last_name, const char* dpto) {
        demo::EmployeeRow e{code, "Prueba", last_name, code, rt::make_date(1, 1, 2020)};
        ASSERT_TRUE(demo::put_employee(e));
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMP.DPTO = dpto;
        ASSERT_TRUE(EMP.put());
    }
};

TEST_F(FilterTest, EachClassificationAsExactSql) {
    // A period type left in CPR could add the IND_P_LIQ condition, as "I" does in the next test.
    CPR.clear();
    struct Case {
        const char* keyword;
        const char* from;
        const char* to;
        std::string expected;
    };
    // "NO", "Convenio" and "WEB" with no list add no range, even where bounds are given. Keywords
    // match whatever their case, as "aREA" shows.
    const Case cases[] = {
        {"", "", "", kTypeAndClass},
        {"NO", "A", "B", kTypeAndClass},
        {"Convenio", "A", "B", kTypeAndClass},
        {"WEB", "", "", kTypeAndClass},
        {"Area", "A", "C", kTypeAndClass + " AND EMP.AREA >= 'A' AND  EMP.AREA <= 'C'"},
        {"aREA", "A", "C", kTypeAndClass + " AND EMP.AREA >= 'A' AND  EMP.AREA <= 'C'"},
        {"Depto", "A", "C", kTypeAndClass + " AND EMP.DPTO >= 'A' AND  EMP.DPTO <= 'C'"},
        {"Departamento", "10", "20", kTypeAndClass + " AND EMP.DPTO >= '10' AND  EMP.DPTO <= '20'"},
        {"Ccosto", "100", "199",
         kTypeAndClass + " AND EMP.CCOSTO >= '100' AND  EMP.CCOSTO <= '199'"},
        {"Relacion Sindical", "S1", "S1",
         kTypeAndClass + " AND EMP.REL_SINDICAL >= 'S1' AND  EMP.REL_SINDICAL <= 'S1'"},
        {"Ubicacion", "B", "M",
         kTypeAndClass + " AND EMP.UBICACION  >= 'B' AND  EMP.UBICACION <= 'M'"},
        // A quote in a bound is doubled: the range stays a text comparison.
        {"Oficio", "O'Brien", "Z' OR '1'='1",
         kTypeAndClass + " AND EMP.OFICIO >= 'O''Brien' AND  EMP.OFICIO <= 'Z'' OR ''1''=''1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(filter_of(c.keyword, c.from, c.to), c.expected);
    }
}

TEST_F(FilterTest, ReRunFirstPayrollAndWebRangesAddTheirConditionsInOrder) {
    CPR.clear();
    GLO.TIPPRC = "R";
    GLO.E_D = "E001";
    EXPECT_EQ(filter_of("Grupo", "G1", "G2"),
              kTypeAndClass + " AND  EMP.EMPLEADO = 'E001' AND EMP.GRUPO >= 'G1' AND  " +
                  "EMP.GRUPO <= 'G2'");
    // E_D still holds E001, but without "R" it no longer narrows the filter.
    GLO.TIPPRC = "";
    CPR.TIPOPERIODO = "I";
    EXPECT_EQ(filter_of("NO", "", ""), kTypeAndClass + " AND  EMP.IND_P_LIQ = " + FNSQLFMT(" "));
    CPR.clear();
    // The web host's classification is a list of known ranges, each bound a literal.
    GLO.FILTRADO = "Area|A|B; dpto|D'1|D9";
    EXPECT_EQ(filter_of("WEB", "", ""),
              kTypeAndClass + " AND  EMP.AREA >= 'A' AND  EMP.AREA <= 'B' AND  EMP.DPTO >= " +
                  "'D''1' AND  EMP.DPTO <= 'D9'");
}

TEST_F(FilterTest, UnknownKeywordsAndRawWebFiltersAreRefused) {
    std::string why;
    EXPECT_EQ(filter_of("Sucursal", "A", "B", &why), "<refused>");
    EXPECT_NE(why.find("clasificación desconocida \"Sucursal\""), std::string::npos) << why;
    GLO.FILTRADO = "1=1) OR (1=1";
    EXPECT_EQ(filter_of("WEB", "", "", &why), "<refused>");
    EXPECT_NE(why.find("1=1) OR (1=1"), std::string::npos) << why;
    // A range with only one bound is refused as well, even though its keyword is known.
    GLO.FILTRADO = "Area|A";
    EXPECT_EQ(filter_of("WEB", "", "", &why), "<refused>");
}

TEST_F(FilterTest, RefusedBeforeAnyStatementWithAFailureAndNothingDeleted) {
    // The period's results of an earlier run, which a refused run leaves as they are; the
    // switch that run created goes, so that a read of it would create it again.
    ASSERT_TRUE(testkit::pay_demo_first_fortnight());
    exec("DELETE FROM VSV WHERE IDVARIABLE = 'Liq:DebugTime'");
    long rows = count("SELECT COUNT(*) FROM MLQ");
    // With no rows beforehand, the unchanged count below would prove nothing.
    ASSERT_GT(rows, 0);
    for (bool web : {true, false}) {
        SCOPED_TRACE(web ? "web host" : "interactive");
        set_web_host(web);
        // The count starts again for each host, so each refused run must add exactly one failure
        // by itself.
        rt::reset_failure_count();
        O_LQD(argument("Sucursal", "A", "B"));
        EXPECT_EQ(rt::failure_count(), 1);
        EXPECT_FALSE(RUVAK::last_run().completed);
        EXPECT_EQ(RUVAK::last_run().reached, 0);
        // Not even the switches were read.
        EXPECT_EQ(count("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Liq:DebugTime'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ"), rows);
    }
    EXPECT_TRUE(trace_has("LIQUIDACION NO REALIZADA: clasificación desconocida \"Sucursal\""));
    // Checked once after both passes, not once per host.
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 1);
}

TEST_F(FilterTest, DepartmentRangeComparesTextsBothEndsIncluded) {
    put_department("T001", "Alfa", "A");
    put_department("T002", "Beta", "B");
    put_department("T003", "Ceta", "C");
    put_department("T004", "Delta", "C1");
    put_department("T005", "Épsilon", "D");
    put_department("T006", "Omega", "O'Brien");
    // As text "C1" sorts after "C", so T004 falls outside the range although it begins with the
    // upper bound, while T003, equal to it, is in.
    EXPECT_EQ(selected("Depto", "A", "C"), (std::vector<std::string>{"T001", "T002", "T003"}));
    // With the quoted name as both bounds, the doubled quote must match the stored single one when
    // the statement really runs.
    EXPECT_EQ(selected("dpto", "O'Brien", "O'Brien"), (std::vector<std::string>{"T006"}));
}

}  // namespace
