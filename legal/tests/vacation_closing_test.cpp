// The vacation-consolidation closing on the demo company: the month's periods registered,
// each employee's payments of the grouping applied to his open balances oldest first, the
// balances of state "A" and those already paid left alone, a period closed once, an invalid
// period's globals blanked, and a refused write rolling its period back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cpr.h"
#include "data/tables/ecse.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "legal/vacation_closing/cierreecse.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

constexpr const char* kClosing = "Tosk:WicCierreECSE";

class VacationClosing : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        for (const char* key : {kClosing, "Tosk:FrmQCN"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        set_web_host(false);
        rt::set_driver(driver);
        rt::set_ui(driver);
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        // The payments of the closing: concept 9901 of grouping VACPAG.
        testkit::query("DELETE FROM CAD WHERE AGRUPACION = 'VACPAG'");
        testkit::query("INSERT INTO CAD (AGRUPACION, CONCEPTO) VALUES ('VACPAG', '9901')");
        testkit::query("DELETE FROM ECSE");
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        set_web_host(true);
        DbTest::TearDown();
    }
    void grouping(const char* value) {
        demo::ParameterRow p;
        p.key = "Tosk:AgrupacionECSE";
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
        GLO.QVSV.free();
    }
    // A balance of the employee consolidated on `day` of 2026 (month, day).
    void balance(const char* employee, int month, int day, double appropriated, double paid = 0,
                 const char* state = "") {
        rt::OpenedHere e(ECSE);
        ECSE.clear();
        ECSE.EMPLEADO = employee;
        ECSE.ANO = "2026";
        ECSE.MES = std::to_string(month);
        ECSE.CONCEPTO = "0510";
        ECSE.F_CONS = rt::make_date(month, day, 2026);
        ECSE.VLRAPRACT = appropriated;
        ECSE.VLRPAGACU = paid;
        ECSE.ESTADO = state;
        ECSE.TIPO_NOM = "01";
        ECSE.CLASE_NOM = "01";
        ASSERT_TRUE(ECSE.add()) << rt::driver_message();
    }
    // A payment of the grouping in the second fortnight of December.
    void payment(const char* employee, double value) {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.EMPLEADO = employee;
        MLQ.TIPO_NOM = "01";
        MLQ.CLASE_NOM = "01";
        MLQ.ANO = "2026";
        MLQ.MES = "12";
        MLQ.PERIODO = "2";
        MLQ.CONCEPTO = "9901";
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    // The window with December typed, the acts, then "Salir".
    void close_with(std::vector<Act> acts) {
        std::vector<Act> all = {Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026")};
        all.insert(all.end(), acts.begin(), acts.end());
        all.push_back(Act::press("?Close"));
        driver->script(kClosing, all);
        TOSK::WICCIERREECSE();
    }
    // Each balance "employee F_CONS applied paid last PAG-period", oldest first.
    std::vector<std::string> balances() {
        std::vector<std::string> out;
        for (const auto& row : testkit::query(
                 "SELECT EMPLEADO, F_CONS, VLRAPRACT, VLRPAGACU, VLRPAG, ANO_PAG, MES_PAG, "
                 "PRD_PAG, ESTADO FROM ECSE ORDER BY EMPLEADO, F_CONS")) {
            std::vector<std::string> r;
            for (const testkit::Cell& c : row) r.push_back(c.str());
            out.push_back(r[0] + " " + r[1] + " " + rt::num_text(rt::to_number(r[2])) + " " +
                          rt::num_text(rt::to_number(r[3])) + " " +
                          rt::num_text(rt::to_number(r[4])) + " " + r[5] + r[6] + r[7] +
                          (r[8].empty() ? "" : " " + r[8]));
        }
        return out;
    }
    std::vector<std::string> descriptions() const {
        std::vector<std::string> out;
        for (const QcnEntry& e : GLO.QCN.entries())
            out.push_back(e.PERIODO.clip() + " " + e.DESCRIPCION.clip());
        return out;
    }
};

TEST_F(VacationClosing, WithoutAGroupingEveryPeriodIsProcessedAndNothingChanges) {
    grouping("");
    balance("E001", 11, 30, 100);
    payment("E001", 150);
    const std::vector<std::string> before = balances();
    close_with({Act::press("?Button6"), Act::press("?Aceptar")});
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"1 Ok Procesado", "2 Ok Procesado"}));
    EXPECT_EQ(balances(), before);
    const TOSK::VacationClosingRun& run = TOSK::last_vacation_closing();
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.failures, 0);
}

// 150 against 100 (older) and 80; 50 against one of 100; a balance of state "A" and one
// already paid are left alone, whatever their dates.
TEST_F(VacationClosing, PaymentsGoToTheOpenBalancesOldestFirst) {
    grouping("VACPAG");
    balance("E001", 12, 15, 80);
    balance("E001", 11, 30, 100);
    balance("E001", 10, 31, 60, 0, "A");
    balance("E001", 9, 30, 70, 70);
    balance("E002", 11, 30, 100);
    payment("E001", 150);
    payment("E002", 50);
    close_with({Act::press("?Button6"), Act::press("?Aceptar")});
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"1 Ok Procesado", "2 Ok Procesado"}));
    EXPECT_EQ(balances(), (std::vector<std::string>{
                              "E001 20260930 70 70 0 ",
                              "E001 20261031 60 0 0  A",
                              "E001 20261130 100 100 100 2026122",
                              "E001 20261215 80 50 50 2026122",
                              "E002 20261130 100 50 50 2026122",
                          }));
    const TOSK::VacationClosingRun& run = TOSK::last_vacation_closing();
    ASSERT_EQ(run.periods.size(), 2u);
    EXPECT_EQ(run.periods[1].employees, 2);
    EXPECT_EQ(run.periods[1].balances, 3);
    EXPECT_DOUBLE_EQ(run.periods[1].applied, 200);
    EXPECT_EQ(run.periods[0].balances, 0);
}

// The window holds the month as `nomina close-vacations` does: beside another closing of the
// month it is refused naming it, and no balance is paid.
TEST_F(VacationClosing, BesideAnotherClosingOfTheMonthNothingIsPaid) {
    grouping("VACPAG");
    balance("E001", 11, 30, 100);
    payment("E001", 150);
    const std::vector<std::string> before = balances();
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    data::RunLock holder;
    ASSERT_EQ(
        holder.take_units(other, kClosing,
                          "Cierre de Consolidado Vacaciones " + GLO.CIAUSR.clip() + " 2026-12",
                          "luis", "SELECT 'ECSE202612" + GLO.CIAUSR.clip() + "' AS UNIDAD"),
        data::RunLock::Outcome::Taken)
        << holder.why();
    close_with({Act::press("?Button6"), Act::press("?Aceptar")});
    const TOSK::VacationClosingRun& run = TOSK::last_vacation_closing();
    EXPECT_FALSE(run.ran);
    EXPECT_EQ(run.refusal.rfind("el cierre del consolidado de vacaciones de ", 0), 0u)
        << run.refusal;
    EXPECT_EQ(
        driver->count_of("mensaje CIERRE NO REALIZADO: el cierre del consolidado de vacaciones"),
        1);
    EXPECT_EQ(balances(), before);
}

// "Aceptar" twice: the period whose balances it paid reads "No Procesado" the second time
// and nothing is applied again; "Registro Global" twice lists each period once.
TEST_F(VacationClosing, APeriodIsClosedOnceAndListedOnce) {
    grouping("VACPAG");
    balance("E001", 11, 30, 100);
    payment("E001", 40);
    close_with({Act::press("?Button6"), Act::press("?Button6"), Act::press("?Aceptar"),
                Act::press("?Aceptar")});
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"1 Ok Procesado", "2 No Procesado"}));
    EXPECT_EQ(balances(), (std::vector<std::string>{"E001 20261130 100 40 40 2026122"}));
    const TOSK::VacationClosingRun& run = TOSK::last_vacation_closing();
    ASSERT_EQ(run.periods.size(), 2u);
    EXPECT_TRUE(run.periods[1].closed_before);
    EXPECT_EQ(run.periods[1].balances, 0);
}

// A period whose payroll class is missing: its checks are traced, the period globals are
// left blank and it reads "No Procesado"; nothing is applied.
TEST_F(VacationClosing, AnInvalidPeriodLeavesThePeriodGlobalsBlank) {
    grouping("VACPAG");
    balance("E001", 11, 30, 100);
    payment("E001", 40);
    // The payroll class is missing: the period is listed, its checks fail.
    testkit::query("DELETE FROM CNM WHERE CLASE_NOM = '01'");
    close_with({Act::press("?Button6"), Act::press("?Aceptar")});
    const TOSK::VacationClosingRun& run = TOSK::last_vacation_closing();
    ASSERT_FALSE(run.periods.empty());
    for (const TOSK::VacationClosingPeriod& p : run.periods) {
        EXPECT_FALSE(p.valid);
        EXPECT_EQ(p.status, "No Procesado");
    }
    EXPECT_TRUE(trace_has("Clase de Nomina no definido 01Revise"));
    for (const auto* g : {&GLO.TIPO_NOM, &GLO.CLASE_NOM}) EXPECT_EQ(g->clip(), "");
    EXPECT_EQ(GLO.ANO.clip(), "");
    EXPECT_EQ(GLO.MES.clip(), "");
    EXPECT_EQ(GLO.PRD.clip(), "");
    EXPECT_EQ(balances(), (std::vector<std::string>{"E001 20261130 100 0 0 "}));
}

// A balance the database refuses to write back: the period is rolled back whole (the
// balance written before it too), traced and counted, and the run ends there.
TEST_F(VacationClosing, ARefusedBalanceRollsItsPeriodBack) {
    grouping("VACPAG");
    balance("E001", 11, 30, 100);
    balance("E002", 11, 30, 100);
    payment("E001", 40);
    payment("E002", 30);
    ASSERT_TRUE(
        testkit::refuse_writes("ECSE", "UPDATE", "saldo bloqueado", "NEW.EMPLEADO = 'E002'"));
    const long failures = rt::failure_count();
    close_with({Act::press("?Button6"), Act::press("?Aceptar")});
    ASSERT_TRUE(testkit::allow_writes("ECSE"));
    EXPECT_EQ(balances(),
              (std::vector<std::string>{"E001 20261130 100 0 0 ", "E002 20261130 100 0 0 "}));
    EXPECT_GT(rt::failure_count(), failures);
    const TOSK::VacationClosingRun& run = TOSK::last_vacation_closing();
    ASSERT_EQ(run.periods.size(), 2u);
    EXPECT_TRUE(run.periods[1].undone);
    EXPECT_EQ(run.periods[1].status, "No Procesado");
    EXPECT_TRUE(trace_has("saldo bloqueado"));
}

// "Utiliza Dll Externo ?": the outside library's window runs instead of the closing, and
// each valid period reads "Ok Procesado" with no balance touched.
TEST_F(VacationClosing, WithTheOutsideLibraryTheClosingDoesNotRun) {
    grouping("VACPAG");
    balance("E001", 11, 30, 100);
    payment("E001", 40);
    ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "bafu:winSlcDLL", true, true,
                            true, false));
    driver->script("bafu:winSlcDLL", {Act::press("?Cancel")});
    close_with({Act::press("?Button6"), Act::type("?LOC:DLL_EXT", "1"), Act::press("?Aceptar")});
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"1 Ok Procesado", "2 Ok Procesado"}));
    EXPECT_EQ(balances(), (std::vector<std::string>{"E001 20261130 100 0 0 "}));
    EXPECT_TRUE(TOSK::last_vacation_closing().external);
    EXPECT_GE(driver->count_of("abre bafu:winSlcDLL"), 1);
}

// The balance the provision posting leaves for a direct credit line of a consolidated
// concept is closed by the next fortnight's payments like any other.
TEST_F(VacationClosing, TheBalancesTheProvisionPostingWroteAreClosed) {
    for (const auto& [name, value] :
         {std::pair<const char*, const char*>{"ECSE:Distribuir", "S"}, {"ECSE:Factor", "100"}}) {
        demo::ConceptVariableRow v;
        v.concept_code = "0510";
        v.relation = "No";
        v.argument = "No";
        v.variable = name;
        v.value = value;
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
    }
    {
        DEMLA::ProvisionRun provisions;
        DEMLA::PrvCcoSm p;
        p.out = &provisions;
        p.opts["Tosk:MLQDistrbCPT"] = "S";
        CPR.clear();
        CPR.F_FIN = rt::make_date(11, 30, 2026);
        MCN.clear();
        MCN.EMPLEADO = "E001";
        MCN.CONCEPTO = "0510";
        MCN.TIPO = "CR";
        MCN.ANO = "2026";
        MCN.MES = "11";
        MCN.TIPO_NOM = "01";
        MCN.CLASE_NOM = "01";
        MCN.VALOR = 100;
        p.GRABA_ECSE();
        ASSERT_EQ(provisions.balances, 1);
    }
    grouping("VACPAG");
    payment("E001", 30);
    close_with({Act::press("?Button6"), Act::press("?Aceptar")});
    EXPECT_EQ(balances(), (std::vector<std::string>{"E001 20261130 100 30 30 2026122"}));
}

TEST_F(VacationClosing, WithoutTheRightTheWindowDoesNotOpen) {
    testkit::query("DELETE FROM DPU WHERE PROCESO = 'TOSK:WICCIERREECSE'");
    grouping("VACPAG");
    balance("E001", 11, 30, 100);
    payment("E001", 40);
    close_with({Act::press("?Button6"), Act::press("?Aceptar")});
    EXPECT_FALSE(TOSK::last_vacation_closing().ran);
    EXPECT_EQ(balances(), (std::vector<std::string>{"E001 20261130 100 0 0 "}));
}

}  // namespace
