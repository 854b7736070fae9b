// The base-type policy's steps around the base on Hugo Mejía's (E008) demo header, his
// retirement day worked (11 December 2026, 7 hours a day, 210 a month): the base per hour
// of a grouping, its minimum, the days under an index value of his structure history, the
// reported hours valued at the settlement's overtime and ordinary lines, and the employer
// contribution line.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "demo/structure.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/policies.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

Settings with_basetype_steps_test(Settings s, const Settings& more) {
    s.insert(s.end(), more.begin(), more.end());
    return s;
}

class BaseTypeStepsTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        // A grouping whose concept has no line in the settlement.
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Sin horas"}));
        GLO.QCAD.free();
    }
    // The line of the base of the pending salary's line (1,000,000 and 77 hours).
    std::string settle(const Settings& settings, rt::Date retired = make_date(12, 11, 2026)) {
        prepare(
            with_basetype_steps_test({{"ldf:TpBase", "L"}, {"Ldf:Agrup_Cpt_AC", "GL"}}, settings),
            retired);
        LDF90();
        return computed();
    }
};

TEST_F(BaseTypeStepsTest, ThePerHourBaseAndTheMinimum) {
    struct Case {
        const char* what;
        Settings settings;
        std::string lines;
    } cases[] = {
        {"per hour of the grouping", {{"ldf:AgrupHrs", "GL"}}, "0990 12987.0 0.0"},
        {"a grouping without hours", {{"ldf:AgrupHrs", "GN"}}, "none"},
        // A threshold the base must exceed.
        {"at the threshold", {{"Ldf:TopeMin", "1000000"}}, "none"},
        {"a cent above the threshold", {{"Ldf:TopeMin", "999999.99"}}, "0990 1000000.0 0.0"},
        // A top-up to the minimum.
        {"at the minimum", {{"Ldf:TpTope", "m"}, {"Ldf:TopeMin", "1000000"}}, "none"},
        {"up to the minimum",
         {{"Ldf:TpTope", "M"}, {"Ldf:TopeMin", "1400000"}},
         "0990 400000.0 0.0"},
        // 11 days of 7 hours of a month of 210: 4,000,000 / 210 x 77 less the base.
        {"the minimum of the days of the month",
         {{"Ldf:TpTope", "M"},
          {"Ldf:TopeMin", "4000000"},
          {"Ldf:AgrupHrsPag", "GN"},
          {"Ldf:CalDias", "S"}},
         "0990 466667.0 0.0"},
        {"no hours paid: the whole minimum",
         {{"Ldf:TpTope", "M"}, {"Ldf:TopeMin", "4000000"}, {"Ldf:AgrupHrsPag", "GN"}},
         "0990 3000000.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings), c.lines);
    }
    // Retired on 30 November, the day worked: the month of the header's date (December)
    // has no day up to it, so the minimum stays whole.
    EXPECT_EQ(settle({{"Ldf:TpTope", "M"},
                      {"Ldf:TopeMin", "4000000"},
                      {"Ldf:AgrupHrsPag", "GN"},
                      {"Ldf:CalDias", "S"}},
                     make_date(11, 30, 2026)),
              "0990 3000000.0 0.0");
}

TEST_F(BaseTypeStepsTest, TheDaysUnderAnIndexValue) {
    const Settings project = {{"Ldf:RevDTRV", "S"},
                              {"Ldf:INDICE", "proyecto"},
                              {"Ldf:INDDATO1", "P1"},
                              {"Ldf:INDDATO2", "P2"}};
    // From 1 November the project was P2; from 6 December it is the current one.
    const auto change = [] {
        ASSERT_TRUE(demo::put_structure_change(
            {"E008", "PROYECTO", "P2", "P9", make_date(11, 1, 2026), make_date(12, 6, 2026)}))
            << rt::driver_message();
    };
    struct Case {
        const char* what;
        Settings settings;
        bool history;
        const char* current;
        double days;
    } cases[] = {
        // From the day after the last payment (30 November) to 11 December.
        {"no history, the current value", project, false, "P1", 11},
        {"no history, another value", project, false, "P9", 0},
        // 1 to 5 December under P2.
        {"the history only", project, true, "P9", 5},
        {"the history and the current value", project, true, "P1", 11},
        // "1P" is inside the joined "P1P2".
        {"part of the joined values", project, true, "1P", 11},
        // Net of Sunday 6 and the holiday of 8 December.
        {"net working days", with_basetype_steps_test(project, {{"Ldf:DiasLabR", "T"}}), true, "P1",
         9},
        {"not asked", {{"Ldf:INDICE", "PROYECTO"}, {"Ldf:INDDATO1", "P1"}}, false, "P1", 0},
        {"no values", {{"Ldf:RevDTRV", "S"}, {"Ldf:INDICE", "PROYECTO"}}, false, "P1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM DTRV"));
        if (c.history) change();
        prepare(c.settings);
        EMP.PROYECTO = c.current;
        basetype::Ldf90 p;
        basetype::PROYECTO(p);
        EXPECT_EQ(p.HORASLAB, c.days);
    }
    // Without a last payment nothing is counted, and the office is told.
    prepare(project);
    LQE.F_ULP = rt::no_date;
    EMP.PROYECTO = "P1";
    basetype::Ldf90 p;
    basetype::PROYECTO(p);
    EXPECT_EQ(p.HORASLAB, 0);
    EXPECT_TRUE(traced("Indique ultimo pago de nomina LDF90 EMPLEADO E008"));
    // Through the policy: no day under the values ends the concept.
    const Settings base =
        with_basetype_steps_test(project, {{"ldf:TpBase", "L"}, {"Ldf:Agrup_Cpt_AC", "GL"}});
    for (const auto& [current, lines] :
         {std::pair{"P1", "0990 1000000.0 0.0"}, std::pair{"P9", "none"}}) {
        ASSERT_TRUE(db().exec("DELETE FROM DTRV"));
        prepare(base);
        EMP.PROYECTO = current;
        LDF90();
        EXPECT_EQ(computed(), lines) << current;
    }
}

TEST_F(BaseTypeStepsTest, ReportedHoursAtTheOvertimeLinesFirst) {
    for (const auto& g : {demo::GroupingRow{"NV", "0992", "Horas informadas"},
                          demo::GroupingRow{"HE", "0993", "Horas extras"},
                          demo::GroupingRow{"OR", "0994", "Horas ordinarias"}}) {
        ASSERT_TRUE(demo::put_grouping(g));
    }
    for (const char* code : {"0992", "0993", "0994"})
        ASSERT_TRUE(demo::put_concept({code, "Horas", "1", "", ""}));
    GLO.QCAD.free();
    load_buffers();
    const auto novelty = [](std::int32_t id, double hours, const char* loan) {
        demo::NoveltyRow n;
        n.id = id;
        n.employee = "E008";
        n.concept_code = "0992";
        n.hours = hours;
        n.loan = loan;
        n.date = make_date(12, 10, 2026);
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    };
    const Settings distribute = {{"ldf:TpBase", "L"},        {"Ldf:Agrup_Cpt_AC", "GL"},
                                 {"ldf:VlrInformado", "A"},  {"Ldf:AgrupNovedades", "NV"},
                                 {"Ldf:AgrupDisHEXT", "HE"}, {"Ldf:AgrupDisORD", "OR"}};
    const auto lines_of = [&](const Settings& s) {
        prepare(s);
        add_line("0993", 400, 4, "");
        add_line("0994", 400, 8, "");
        LQD.clear();
        LDF90();
        return testkit::query_joined(
            "SELECT CONCEPTO, VALOR, HORAS FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO = '0992'" + " ORDER BY CNS",
            "{} {} {}");
    };
    // 4 hours at 100, then 6 at 50.
    novelty(9001, 10, "");
    EXPECT_EQ(lines_of(distribute), "0992 700.0 10.0");
    EXPECT_EQ(TBC.CONCEPTO.clip(), "0990");
    EXPECT_EQ(computed().find("0990"), std::string::npos) << "no line of the concept itself";
    // Without ordinary lines only the overtime is valued.
    Settings overtime_only = distribute;
    overtime_only.back().second = "";
    EXPECT_EQ(lines_of(overtime_only), "0992 400.0 10.0");
    // A second loan: the ordinary line's 2 hours left are all it gets; a third finds none.
    novelty(9002, 3, "L2");
    novelty(9003, 5, "L3");
    EXPECT_EQ(lines_of(distribute), "0992 700.0 10.0 0992 100.0 3.0");
}

TEST_F(BaseTypeStepsTest, TheEmployerContribution) {
    // 5 % under one minimum wage, 3 % up to two, 1 % from two to five.
    for (const auto& [low, high, rate] :
         {std::tuple{0.0, 0.9999, 5.0}, std::tuple{1.0, 1.9999, 3.0}, std::tuple{2.0, 5.0, 1.0}}) {
        demo::TaxBracketRow t;
        t.table_class = "AE";
        t.lower = low;
        t.upper = high;
        t.values = {rate, 0, 0, 0};
        ASSERT_TRUE(demo::put_tax_bracket(t)) << rt::driver_message();
    }
    const double minimum = VSY.SAL_MIN_LEGA;
    ASSERT_GT(minimum, 0);
    struct Case {
        const char* what;
        Settings settings;
        double monthly_salary, value;
        std::string lines;
    } cases[] = {
        {"two minimum wages", {{"Ldf:TABLAIMP", "AE"}}, 2 * minimum, 1000000, "0991 10000.0 0.0"},
        {"under two", {{"Ldf:TABLAIMP", "AE"}}, 1.5 * minimum, 1000000, "0991 30000.0 0.0"},
        // Under the minimum wage: 0.4 without the adjustment, 1.0 with it.
        {"under the minimum", {{"Ldf:TABLAIMP", "AE"}}, 0.4 * minimum, 1000000, "0991 50000.0 0.0"},
        {"under the minimum, adjusted",
         {{"Ldf:TABLAIMP", "AE"}, {"Ldf:AjustMin", "S"}},
         0.4 * minimum,
         1000000,
         "0991 30000.0 0.0"},
        {"above the table", {{"Ldf:TABLAIMP", "AE"}}, 6 * minimum, 1000000, "none"},
        {"no value", {{"Ldf:TABLAIMP", "AE"}}, 2 * minimum, 0, "none"},
        {"no table", {}, 2 * minimum, 1000000, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.settings);
        remove_lines();
        GLO.W_SALH_ACT = c.monthly_salary / 210;
        basetype::Ldf90 p;
        p.TBD.CPTOPAGO = "0991 EMPRESA";
        p.LOC_W_VALOR = c.value;
        basetype::AUXILIO_EMPRESA(p);
        EXPECT_EQ(computed(), c.lines);
        if (c.lines != "none") {
            EXPECT_EQ(TBC.CONCEPTO.clip(), "0991");
            EXPECT_EQ(TBC.TIPO.clip(), "1");
        }
    }
}

}  // namespace
