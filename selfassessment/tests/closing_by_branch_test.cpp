// The closing of the period by branch: the web request with its trace, the branch list and
// its boxes on the window, the mends of the branch list, the count, the calendar and the
// salary update the two closings share.
#include "selfassessment/closing/closing_by_branch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cat.h"
#include "data/tables/ese.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

struct ByBranch : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    std::int32_t cnscat = 0;

    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        GLO.USUARIO = "PRUEBAS";
        SER.open();
        SER.clear();
        SER.SERVICIO = "SA";
        ASSERT_TRUE(SER.add());
        PSS.open();
        PSS.clear();
        PSS.NOVED_VSP = "VSP";
        ASSERT_TRUE(PSS.add());
        CAT.open();
        CAT.clear();
        CAT.ANO = "2024";
        CAT.MES = "05";
        CAT.TIPO_PLANILLA = "I";
        ASSERT_TRUE(CAT.add());
        cnscat = CAT.CNSCAT;
        SUC.open();
        for (const char* b : {"B01", "B02", "B03"}) {
            SUC.clear();
            SUC.SUCURSAL = b;
            SUC.DESCRIPCION = std::string("Sucursal ") + b;
            ASSERT_TRUE(SUC.add());
        }
        ASSERT_TRUE(
            grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506_SM", false, false, false, false));
        period();
    }
    void TearDown() override {
        set_web_host(false);
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    void period() {
        GLO.ANO = "2024";
        GLO.MES = "05";
        QIRNA::MOD.CNSCAT = cnscat;
    }
    void exec(const std::string& sql) { ASSERT_TRUE(db().exec(sql)) << sql; }
    // A self-assessment record of the period, and an integrated-return line.
    void record(const std::string& employee) {
        exec("INSERT INTO AMA (ANO, MES, EMPLEADO, SERVICIO, CNSCAT) VALUES ('2024', '05', '" +
             employee + "', 'SA', " + std::to_string(cnscat) + ")");
    }
    void line(const std::string& employee, const std::string& branch, const std::string& state) {
        exec("INSERT INTO MUA (PER_APO, CNSCAT, EMPLEADO, SUCURSAL, CAMPO3) VALUES ('202405', " +
             std::to_string(cnscat) + ", '" + employee + "', '" + branch + "', '" + state + "')");
    }
    void affiliation(const std::string& employee, const std::string& branch, std::int16_t type,
                     double salary) {
        ESE.open();
        ESE.clear();
        ESE.EMPLEADO = employee;
        ESE.DOCTO_IDENT = "D" + employee;
        ESE.EMP_SS = "EPS1";
        ESE.SUCURSAL = branch;
        ESE.SERVICIO = "SA";
        ESE.SAL_FIJO = type;
        ESE.SAL_REP = salary;
        ASSERT_TRUE(ESE.add());
    }
    void novelty(const std::string& employee, const std::string& branch, double salary, int day) {
        NVS.open();
        NVS.clear();
        NVS.ANO = "2024";
        NVS.MES = "05";
        NVS.EMPLEADO = employee;
        NVS.DOCTO_IDENT = "D" + employee;
        NVS.EMP_SS = "EPS1";
        NVS.SUCURSAL = branch;
        NVS.SERVICIO = "SA";
        NVS.COD_NOVEDAD = "VSP";
        NVS.VALOR = salary;
        NVS.F_INI = rt::make_date(5, day, 2024);
        ASSERT_TRUE(NVS.add());
    }
    std::string value(const std::string& sql) { return testkit::query_value(sql); }
    std::string states(const std::string& branch) {
        std::string out;
        for (const auto& r : testkit::query("SELECT CAMPO3 FROM MUA WHERE SUCURSAL = '" + branch +
                                            "' ORDER BY CNSMUA"))
            out += "[" + r[0].str() + "]";
        return out;
    }
    std::string calendar() { return value("SELECT ESTADO FROM CAT"); }
    std::string salary(const std::string& employee) {
        return value("SELECT SAL_REP FROM ESE WHERE EMPLEADO = '" + employee + "'") + " " +
               value("SELECT SAL_ANT FROM ESE WHERE EMPLEADO = '" + employee + "'");
    }
    std::string request() const { return "202405" + rt::fit_fixed(std::to_string(cnscat), 20); }
    void web(const std::string& branches, const std::string& req = {}) {
        GLO.FILTRADO = branches;
        set_web_host(true);
        BENO2::AUT506_SM(req.empty() ? request() : req);
        set_web_host(false);
        GLO.FILTRADO = "";
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : d->log())
            if (l == line) return true;
        return false;
    }
};

TEST_F(ByBranch, TheWebRequestClosesTheBranchesAndTheCalendar) {
    for (const char* e : {"E1", "E2"}) record(e);
    line("E1", "B01", "1");
    line("E2", "B02", "1");
    line("E3", "B03", "1");
    const std::size_t from = trace().size();
    web("'B01','B02'");
    const std::vector<std::string> t = trace();
    ASSERT_GE(t.size(), from + 12);
    EXPECT_EQ(t[from].rfind(" Para la Proceso BENO2:Auto506 - Cierre de Autoliquidacion POR "
                            "Sucursal ",
                            0),
              0U);
    EXPECT_EQ(t[from + 4], "       'B01','B02'");
    const std::string cns = std::to_string(cnscat);
    EXPECT_EQ(t[from + 5],
              " --Inicio o_cierre Beno2:Aut506Debug 0 GLO:ANO 2024 GLO:MES 05 "
              "GLO:CNSCAT " +
                  cns);
    EXPECT_EQ(t[from + 6], " --INICIA_PROCESO_CIERRE GLO:ANO 2024 GLO:MES 05 GLO:CNSCAT " + cns);
    EXPECT_EQ(t[from + 7].rfind(" --FILTRADO ACTUALIZAR SALARIOR ESE SELECT * FROM NVS", 0), 0U);
    EXPECT_NE(t[from + 7].find(" MUA.CNSCAT = '" + cns + "'"), std::string::npos);
    EXPECT_EQ(t[from + 8], " --cerrar_p GLO:ANO 2024 GLO:MES 05 GLO:CNSCAT " + cns);
    EXPECT_EQ(t[from + 9], "FINALIZANDO PROCESO Faltanama# 0");
    EXPECT_EQ(t[from + 10].rfind(" ACTUALIZAR_MUA FILTRO MUA  UPDATE MUA SET CAMPO3 = '2'", 0), 0U);
    EXPECT_NE(t[from + 10].find("MUA.SUCURSAL IN('B01','B02')"), std::string::npos);
    EXPECT_NE(t.back().find("Periodo de autoliquidación cerrado Atención"), std::string::npos);
    EXPECT_EQ(states("B01"), "[2]");
    EXPECT_EQ(states("B02"), "[2]");
    EXPECT_EQ(states("B03"), "[1]");
    EXPECT_EQ(calendar(), "1");
    EXPECT_TRUE(GLO.ANO.blank());
    EXPECT_TRUE(GLO.MES.blank());
    EXPECT_TRUE(QIRNA::MOD.closing.closed);
    EXPECT_EQ(d->count_of("abre"), 0);
    EXPECT_EQ(rt::failure_count(), 0);

    // The same request again: the lines are closed, so both employees count as missing and
    // nothing more changes.
    period();
    web("'B01','B02'");
    EXPECT_FALSE(QIRNA::MOD.closing.closed);
    EXPECT_EQ(QIRNA::MOD.closing.missing, 2);
    EXPECT_TRUE(QIRNA::MOD.closing.moved.empty());
}

TEST_F(ByBranch, AMissingEmployeeLeavesLinesAndCalendar) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;  // employee, state in B01
    } cases[] = {
        {"sin línea", {{"E1", "1"}}},
        {"línea ya cerrada", {{"E1", "1"}, {"E2", "2"}}},
        // A line stored without its employee hides nobody.
        {"línea sin empleado", {{"E1", "1"}, {"", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Transaction tx(db());
        record("E1");
        record("E2");
        affiliation("E1", "B01", 0, 1000);
        novelty("E1", "B01", 1500, 10);
        for (const auto& [e, s] : c.lines) line(e, "B01", s);
        const std::string before = states("B01");
        period();
        web("B01");
        EXPECT_EQ(QIRNA::MOD.closing.missing, 1);
        EXPECT_TRUE(
            trace_has("Calendario de autoliquidación no cerrado Faltan sucursales por "
                      "generar Cierre de Sucursal satisfactorio"));
        EXPECT_EQ(states("B01"), before);
        EXPECT_EQ(calendar(), "");
        // The affiliations are brought up to date all the same.
        EXPECT_EQ(salary("E1"), "1500.0 1000.0");
        tx.rollback();
    }
}

TEST_F(ByBranch, ABranchListThatIsNotPlainKnownCodesReadsNothing) {
    record("E1");
    line("E1", "B01", "1");
    const char* const lists[] = {"'B01') OR ('1'='1", "'B01','XX9'", "'B0'1'", "   ", "B01,,B02"};
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        const std::size_t from = trace().size();
        period();
        web(list);
        EXPECT_EQ(trace_count("No se enviaron sucursales para procesar", from), 1);
        EXPECT_EQ(trace_count("--Inicio o_cierre", from), 0);
        EXPECT_EQ(states("B01"), "[1]");
        EXPECT_EQ(calendar(), "");
    }
    // A list of known codes, quoted or not, is taken.
    EXPECT_EQ(BENO2::branch_literals(" B01 , 'B02' "), "'B01','B02'");
}

TEST_F(ByBranch, ACalendarIdWithoutRowMovesNothing) {
    record("E1");
    line("E1", "B01", "1");
    web("'B01'", "202405" + rt::fit_fixed("99999", 20));
    EXPECT_TRUE(
        trace_has(" calendario de autoliquidacion NO encontrado para el ano,mes 202405 "
                  "CNS 99999"));
    EXPECT_EQ(states("B01"), "[1]");
    EXPECT_EQ(calendar(), "");
    EXPECT_GE(rt::failure_count(), 1);
}

TEST_F(ByBranch, TheSalaryUpdateOfTheChosenBranches) {
    const struct {
        const char* employee;
        const char* branch;
        std::int16_t type;
        double novelty;  // 0: none
        const char* after;
    } cases[] = {
        {"E1", "B01", 4, 1500000, "1500000.0 1200000.0"},
        {"E2", "B01", 0, 1500000, "1500000.0 1200000.0"},
        {"E3", "B01", 6, 1500000, "1200000.0 0.0"},  // a salary type that keeps it
        {"E4", "B01", 0, 0, "1200000.0 0.0"},        // a novelty of salary 0
        {"E5", "B02", 0, 1500000, "1200000.0 0.0"},  // a branch not chosen
    };
    for (const auto& c : cases) {
        record(c.employee);
        line(c.employee, c.branch, "1");
        affiliation(c.employee, c.branch, c.type, 1200000);
        novelty(c.employee, c.branch, c.novelty, 10);
    }
    web("B01");
    for (const auto& c : cases) EXPECT_EQ(salary(c.employee), c.after) << c.employee;
    EXPECT_EQ(value("SELECT F_VIGENCIA FROM ESE WHERE EMPLEADO = 'E1'").substr(0, 8), "20240510");
    // B02's line stays ready; E5 is self-assessed with it, so nothing is missing.
    EXPECT_EQ(states("B02"), "[1]");

    // The same branches again, the period open once more: nothing is copied twice.
    exec("UPDATE CAT SET ESTADO = ''");
    exec("UPDATE MUA SET CAMPO3 = '1'");
    period();
    web("B01");
    EXPECT_EQ(salary("E1"), "1500000.0 1200000.0");
    EXPECT_TRUE(QIRNA::MOD.closing.changed.empty());

    // Two novelties of one affiliation, applied one after the other: the last read wins
    // and the one before it is the previous salary.
    exec("UPDATE CAT SET ESTADO = ''");
    exec("UPDATE MUA SET CAMPO3 = '1'");
    record("E6");
    line("E6", "B01", "1");
    affiliation("E6", "B01", 0, 1200000);
    novelty("E6", "B01", 1400000, 5);
    novelty("E6", "B01", 1500000, 20);
    period();
    web("B01");
    const std::string e6 = salary("E6");
    EXPECT_TRUE(e6 == "1500000.0 1400000.0" || e6 == "1400000.0 1500000.0") << e6;
    EXPECT_EQ(QIRNA::MOD.closing.changed.size(), 2U);
}

// ---- The window ---------------------------------------------------------------------------

TEST_F(ByBranch, TheBranchListAndItsBoxes) {
    record("E1");
    line("E1", "B01", "1");
    line("E1", "B01", "");    // two states: every B01 line becomes "1"
    line("E2", "B02", "2");   // closed
    line("E3", "B03", "01");  // listed as ready, not ready for the steps
    line("E4", "B09", "1");   // a branch SUC does not know
    d->script("Beno2:Aut506_SM",
              {Act::press("?Button6"), Act::press("?Button7"), Act::press("?Cancel")});
    BENO2::AUT506_SM("");
    EXPECT_TRUE(logged("mensaje  Existen sucursales con Mas de un estado  / Se actualiza el mua "))
        << testing::PrintToString(d->log());
    const auto& listed = QIRNA::MOD.closing.branches;
    ASSERT_EQ(listed.size(), 3U);
    EXPECT_EQ(listed[0].branch, "B01");
    EXPECT_EQ(listed[0].state, "Con Plano");
    EXPECT_EQ(listed[1].state, "Cerrado");
    EXPECT_EQ(listed[2].state, "Con Plano");  // "01"
    // Every B01 line was made "1" and so was closed below, the blank one too.
    // Nothing marked: the box, the trace untouched.
    EXPECT_TRUE(
        logged("mensaje No se hizo ninguna selección válida  / Atención: revise la selección"));
    // "Todas": the closed branch refused with its box, the others closed... but E3's line
    // holds "01": E3 counts as missing and nothing closes.
    EXPECT_TRUE(logged("mensaje Esta sucursal B02 B02 No se cierra  / Atención en estado Cerrado"));
    EXPECT_EQ(QIRNA::MOD.closing.chosen, (std::vector<std::string>{"B01", "B03"}));
    EXPECT_EQ(QIRNA::MOD.closing.missing, 0);  // E1 has a line in "1"
    EXPECT_EQ(states("B01"), "[2][2]");
    EXPECT_EQ(states("B03"), "[01]");
    EXPECT_EQ(calendar(), "1");
}

TEST_F(ByBranch, APeriodWithoutLinesDisablesTheTabs) {
    d->script("Beno2:Aut506_SM", {Act::press("?Button7"), Act::press("?Cancel")});
    BENO2::AUT506_SM("");
    bool box = false;
    for (const std::string& l : d->log())
        box |= l.rfind("mensaje  Revise filtro SELECT DISTINCT(MUA.SUCURSAL)", 0) == 0 &&
               l.find("/ No existen sucursales para Cerrar ") != std::string::npos;
    EXPECT_TRUE(box) << testing::PrintToString(d->log());
    // "Todas" on the disabled tab does nothing.
    EXPECT_FALSE(trace_has("Cierre de Autoliquidacion POR Sucursal"));
}

}  // namespace

namespace {

TEST_F(ByBranch, OnlyTheMarkedBranchesAndTheMarksClearedAfter) {
    record("E1");
    record("E9");  // without a line: the period stays open and the list comes back
    line("E1", "B01", "1");
    line("E1", "B02", "1");
    d->script("Beno2:Aut506_SM", {Act::press("?Button4"), Act::double_click("?List1", 2),
                                  Act::press("?Button6"), Act::press("?Cancel")});
    BENO2::AUT506_SM("");
    // "Invertir Marcas" marked both, the double click unmarked B02: only B01 was offered.
    EXPECT_EQ(QIRNA::MOD.closing.chosen, std::vector<std::string>{"B01"});
    EXPECT_EQ(QIRNA::MOD.closing.missing, 1);
    EXPECT_EQ(states("B01"), "[1]");
    // The list shown last, after the process and its reload: every mark cleared.
    std::vector<std::string> last, current;
    for (const std::string& l : d->log()) {
        if (l.rfind("fila Beno2:Aut506_SM ?List1 | ", 0) == 0) current.push_back(l.substr(30));
        if (l == "muestra Beno2:Aut506_SM") {
            last = current;
            current.clear();
        }
    }
    ASSERT_EQ(last.size(), 2U) << testing::PrintToString(d->log());
    for (const std::string& row : last) EXPECT_EQ(row.substr(0, 2), "0 ") << row;
}

// The long loops give the window a pass of the event loop every 100 rows; the web request
// none.
TEST_F(ByBranch, TheWindowGetsAnEventPassEveryHundredRowsAndTheWebRequestNone) {
    record("E1");
    line("E1", "B01", "1");
    affiliation("E1", "B01", 0, 1200000);
    for (int i = 0; i < 250; ++i) novelty("E1", "B01", 1300000 + i, 10);
    long before = rt::event_passes();
    web("'B01'");
    EXPECT_EQ(rt::event_passes() - before, 0);
    EXPECT_EQ(calendar(), "1");

    // The period open again: the window's load (one branch) and its process (250
    // novelties, the count, the lines) make about 252 rows.
    exec("UPDATE CAT SET ESTADO = ''");
    exec("UPDATE MUA SET CAMPO3 = '1'");
    period();
    d->script("Beno2:Aut506_SM", {rt::Act::press("?Button7"), rt::Act::press("?Cancel")});
    before = rt::event_passes();
    BENO2::AUT506_SM("");
    EXPECT_EQ(calendar(), "1");
    EXPECT_EQ(rt::event_passes() - before, 2);
}

// The window ends with what it closed, in the lines its command prints, its failures last.
TEST_F(ByBranch, TheWindowEndsWithWhatItClosed) {
    record("E1");
    line("E1", "B01", "1");
    line("E1", "B01", "1");
    line("E1", "B02", "1");
    struct Case {
        const char* name;
        std::vector<Act> presses;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"nothing marked",
         {Act::press("?Button6"), Act::press("?Cancel")},
         {"Cierre por sucursal del período 2024/05",
          "Nada que hacer: no se eligió ninguna sucursal", "Fallas contadas en el cierre: 0"}},
        {"every branch",
         {Act::press("?Button7"), Act::press("?Cancel")},
         {"Cierre por sucursal del período 2024/05", "Novedades de cambio de salario leídas: 0",
          "Afiliaciones actualizadas: 0", "Registros de autoliquidación sin línea lista: 0",
          "Líneas cerradas por sucursal:", "  B01: 2", "  B02: 1",
          "Calendario 2024/05: cerrado (estado \"1\")", "Fallas contadas en el cierre: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        period();
        d->clear_log();
        d->script("Beno2:Aut506_SM", c.presses);
        BENO2::AUT506_SM("");
        EXPECT_EQ(d->outcomes(), c.said);
        EXPECT_TRUE(QIRNA::MOD.closing.reported);
    }
}

// Beside another closing of the month, or a self-assessment that rewrites its records, the
// window is refused naming it and closes nothing; the other run gone, it closes.
TEST_F(ByBranch, AnotherClosingOrASelfAssessmentOfTheMonthKeepsTheWindowOut) {
    record("E1");
    line("E1", "B01", "1");
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    struct Case {
        const char* name;
        bool self_assessment;
        std::string said;
    };
    const Case cases[] = {
        {"another closing", false, "El cierre del período 2024/05 ya está en curso ("},
        {"a self-assessment", true,
         "el cierre del período no se hace mientras la autoliquidación de 2024/05 está en "
         "curso ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::RunLock closing;
        data::MonthRecordsLock records;
        if (c.self_assessment) {
            ASSERT_EQ(records.take(other, data::MonthRecordsLock::Side::Writer, "Beno2:Liquidar",
                                   "2024", "05", "marta"),
                      data::RunLock::Outcome::Taken)
                << records.why();
        } else {
            ASSERT_EQ(closing.take_units(other, "CierreAutoliquidacion", "autoliquidacion 2024-05",
                                         "marta", "SELECT 'I' AS UNIDAD"),
                      data::RunLock::Outcome::Taken)
                << closing.why();
        }
        period();
        d->clear_log();
        d->script("Beno2:Aut506_SM", {Act::press("?Button7"), Act::press("?Cancel")});
        BENO2::AUT506_SM("");
        const std::vector<std::string> said = d->outcomes();
        ASSERT_EQ(said.size(), 1U) << testing::PrintToString(said);
        EXPECT_EQ(said[0].rfind("Cierre no hecho: " + c.said, 0), 0U) << said[0];
        EXPECT_NE(said[0].find("marta"), std::string::npos) << said[0];
        EXPECT_EQ(states("B01"), "[1]");
        EXPECT_EQ(calendar(), "");
    }
    other.close();
    period();
    d->clear_log();
    d->script("Beno2:Aut506_SM", {Act::press("?Button7"), Act::press("?Cancel")});
    BENO2::AUT506_SM("");
    EXPECT_EQ(states("B01"), "[2]");
    EXPECT_EQ(calendar(), "1");
}

}  // namespace
