// The closing of the self-assessment period for the whole employer (BENO2:AUT506, OCIERRE):
// which employees and affiliations take the period's permanent salary change, the calendar
// row closed, and what a refused right, a failed write or a second closing leave behind.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/sct.h"
#include "data/tables/ser.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "testkit/testkit.h"

namespace {

struct Closing : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();

    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        GLO.ANO = "2026";
        GLO.MES = "05";
        for (const char* s : {"SA", "PE"}) {
            SER.open();
            SER.clear();
            SER.SERVICIO = s;
            ASSERT_TRUE(SER.add()) << rt::driver_message();
        }
        PSS.open();
        PSS.clear();
        PSS.NOVED_VSP = "VSP";
        ASSERT_TRUE(PSS.add());
        CAT.open();
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "05";
        CAT.TIPO_PLANILLA = "I";
        CAT.F_INI = rt::make_date(5, 1, 2026);
        CAT.F_FIN = rt::make_date(5, 31, 2026);
        ASSERT_TRUE(CAT.add());
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506", false, false, false, false));
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }

    void employee(const std::string& code, const char* state = "", rt::Date retired = {},
                  rt::Date seniority = rt::make_date(1, 1, 2020)) {
        EMP.open();
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.APELLIDO = "Apellido " + code;
        EMP.DOCTO_IDENT = "D" + code;
        EMP.ESTADO = state;
        EMP.F_RETIRO = retired;
        EMP.F_ANTIGUEDAD = seniority;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    void affiliation(const std::string& code, const char* service, std::int16_t type = 0) {
        ESE.open();
        ESE.clear();
        ESE.EMPLEADO = code;
        ESE.DOCTO_IDENT = "D" + code;
        ESE.EMP_SS = std::string(service) == "SA" ? "EPS1" : "AFP1";
        ESE.SUCURSAL = "PRINCIPAL";
        ESE.SERVICIO = service;
        ESE.SAL_FIJO = type;
        ESE.SAL_REP = 1000;
        ASSERT_TRUE(ESE.add()) << rt::driver_message();
    }
    void novelty(const std::string& code, const char* service, double salary, int day = 10,
                 const char* month = "05", const char* kind = "VSP") {
        NVS.open();
        NVS.clear();
        NVS.ANO = "2026";
        NVS.MES = month;
        NVS.DOCTO_IDENT = "D" + code;
        NVS.EMP_SS = std::string(service) == "SA" ? "EPS1" : "AFP1";
        NVS.SUCURSAL = "PRINCIPAL";
        NVS.SERVICIO = service;
        NVS.COD_NOVEDAD = kind;
        // The new salary in the value, the salary field left as the import leaves it.
        NVS.VALOR = salary;
        NVS.SALARIO = 0;
        NVS.F_INI = rt::make_date(rt::to_long(month), day, 2026);
        ASSERT_TRUE(NVS.add()) << rt::driver_message();
    }
    // The reported salary and the previous one of each affiliation, "E/S" -> "rep ant".
    std::map<std::string, std::string> salaries() {
        std::map<std::string, std::string> m;
        for (const auto& r :
             testkit::query("SELECT EMPLEADO, SERVICIO, SAL_REP, SAL_ANT, F_VIGENCIA FROM ESE")) {
            m[r[0].str() + "/" + r[1].str()] = rt::num_text(rt::to_number(r[2].str())) + " " +
                                               rt::num_text(rt::to_number(r[3].str())) + " " +
                                               r[4].str();
        }
        return m;
    }
    std::string calendar_state() { return testkit::query_value("SELECT ESTADO FROM CAT"); }
    // Runs the closing window as the main window would, with the CAT and PSS rows in the
    // buffers, the person pressing "Aceptar".
    long press_accept() {
        d->clear_log();
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "05";
        CAT.TIPO_PLANILLA = "I";
        EXPECT_TRUE(CAT.get(CAT.CATLLAVE));
        PSS.send_sql("SELECT * FROM PSS");
        EXPECT_TRUE(PSS.next());
        d->script("Beno2:Aut506", {rt::Act::press("?Button2")});
        BENO2::AUT506();
        return d->count_of("cierra Beno2:Aut506 completado");
    }
};

TEST_F(Closing, WhoseAffiliationsTakeThePeriodsSalaryChange) {
    const rt::Date may10 = rt::make_date(5, 10, 2026), apr30 = rt::make_date(4, 30, 2026);
    employee("A01", "", apr30);   // a blank state is never skipped for its retirement
    employee("A02", "R", may10);  // retired on the 10th: processed
    employee("A03", "R", apr30);  // retired the day before the period: skipped
    employee("A04", "", {}, rt::make_date(6, 1, 2026));  // seniority after the period
    employee("A05");
    employee("A06");
    employee("A07");
    employee("A08");
    for (const char* e : {"A01", "A02", "A03", "A04"}) {
        affiliation(e, "SA");
        novelty(e, "SA", 1100);
    }
    affiliation("A05", "SA");
    novelty("A05", "SA", 1500, 3);
    novelty("A05", "SA", 1600, 20);               // the last one read wins
    novelty("A05", "SA", 1700, 20, "05", "ING");  // another novelty code
    affiliation("A06", "SA");
    novelty("A06", "SA", 1300, 15, "04");  // another month
    affiliation("A07", "SA");
    novelty("A07", "SA", 0);  // salary 0: unchanged
    affiliation("A08", "PE");
    novelty("A08", "PE", 1800, 10, "5");  // "5" is "05"

    EXPECT_EQ(press_accept(), 1);
    const auto s = salaries();
    EXPECT_EQ(s.at("A01/SA"), "1100 1000 20260510");
    EXPECT_EQ(s.at("A02/SA"), "1100 1000 20260510");
    EXPECT_EQ(s.at("A03/SA"), "1000 0 ");
    EXPECT_EQ(s.at("A04/SA"), "1000 0 ");
    EXPECT_EQ(s.at("A05/SA"), "1600 1000 20260520");
    EXPECT_EQ(s.at("A06/SA"), "1000 0 ");
    EXPECT_EQ(s.at("A07/SA"), "1000 0 ");
    EXPECT_EQ(s.at("A08/PE"), "1800 1000 20260510");
    EXPECT_EQ(calendar_state(), "1");
    EXPECT_EQ(d->count_of("mensaje Periodo de autoliquidación cerrado"), 1);
    EXPECT_TRUE(GLO.ANO.blank());
    EXPECT_TRUE(GLO.MES.blank());
    EXPECT_EQ(QIRNA::MOD.closing.changed.size(), 4u);
    EXPECT_EQ(QIRNA::MOD.closing.employees, 8);
    EXPECT_EQ(rt::failure_count(), 0);
    // The progress bar reached the end.
    const auto p = d->progress_values("Beno2:Aut506");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), 100);
}

TEST_F(Closing, TheNewSalaryIsTheNoveltysValueAndASalaryOnlyRowStillCounts) {
    struct Case {
        const char* employee;
        double value, salary;  // NVS.VALOR and NVS.SALARIO
        const char* after;
    };
    const Case cases[] = {
        {"B01", 2300, 0, "2300 1000 20260510"},     // imported: the value only
        {"B02", 2300, 1000, "2300 1000 20260510"},  // the form: the salary before the change
        {"B03", 0, 1900, "1900 1000 20260510"},     // written before the value was kept
        {"B04", 0, 0, "1000 0 "},                   // neither: unchanged
    };
    for (const Case& c : cases) {
        employee(c.employee);
        affiliation(c.employee, "SA");
        novelty(c.employee, "SA", c.value);
        ASSERT_TRUE(db().exec("UPDATE NVS SET SALARIO = " + rt::num_text(c.salary) +
                              " WHERE DOCTO_IDENT = 'D" + c.employee + "'"));
    }
    EXPECT_EQ(press_accept(), 1);
    const auto s = salaries();
    for (const Case& c : cases)
        EXPECT_EQ(s.at(std::string(c.employee) + "/SA"), c.after) << c.employee;
}

// A fixed salary (1, as the office's file of affiliations writes it) takes the raise.
TEST_F(Closing, AFixedSalaryTakesTheRaiseTypesTwoThreeAndSixKeepTheirSalary) {
    const std::map<std::int16_t, bool> updated{{0, true},  {1, true}, {2, false},
                                               {3, false}, {4, true}, {6, false}};
    for (const auto& [type, yes] : updated) {
        const std::string code = "T" + std::to_string(type);
        employee(code);
        affiliation(code, "PE", type);
        novelty(code, "PE", 2000);
    }
    EXPECT_EQ(press_accept(), 1);
    const auto s = salaries();
    for (const auto& [type, yes] : updated) {
        SCOPED_TRACE(type);
        EXPECT_EQ(s.at("T" + std::to_string(type) + "/PE").substr(0, 4), yes ? "2000" : "1000");
    }
}

TEST_F(Closing, ByBranchHandsOverWithoutThisWindow) {
    LEERVSV("GOSSA:GenMuaSuc", 0, "Generacion del MUA por sucursal", "Alfanumerica", "N");
    ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = 's' WHERE IDVARIABLE = 'GOSSA:GenMuaSuc'"));
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506_SM", false, false, false, false));
    d->script("Beno2:Aut506_SM", {rt::Act::press("?Cancel")});
    BENO2::AUT506();
    // The closing by branch's window opens instead of this one, and closes nothing.
    EXPECT_EQ(d->count_of("abre Beno2:Aut506_SM"), 1);
    EXPECT_EQ(d->count_of("abre"), 1);
    EXPECT_EQ(calendar_state(), "");
}

TEST_F(Closing, AHiddenAcceptCannotBePressedAndNoRightOpensNothing) {
    employee("A01");
    affiliation("A01", "SA");
    novelty("A01", "SA", 1100);
    SCT.open();
    SCT.clear();
    SCT.APLICACION = "NOMINA";
    SCT.PROCESO = "BENO2:AUT506";
    SCT.CONTROL = "?Button2";
    SCT.GRUPO = "";
    SCT.SEGURIDAD = "1";
    ASSERT_TRUE(SCT.add());
    EXPECT_EQ(press_accept(), 0);
    EXPECT_EQ(d->count_of("rechaza Beno2:Aut506 ?Button2"), 1);
    EXPECT_EQ(calendar_state(), "");
    EXPECT_EQ(salaries().at("A01/SA"), "1000 0 ");

    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "Beno2:Aut506"));
    d->clear_log();
    EXPECT_EQ(press_accept(), 0);
    EXPECT_EQ(d->count_of("abre"), 0);
    // The worker called on its own checks the right too.
    OCIERRE();
    EXPECT_EQ(calendar_state(), "");
    EXPECT_EQ(salaries().at("A01/SA"), "1000 0 ");
    EXPECT_GE(rt::failure_count(), 1);
}

TEST_F(Closing, AFailedWriteUndoesTheWholeClosing) {
    employee("A01");
    employee("A02");
    affiliation("A01", "SA");
    affiliation("A02", "SA");
    novelty("A01", "SA", 1100);
    novelty("A02", "SA", 1200);
    ASSERT_TRUE(testkit::refuse_writes("ESE", "UPDATE", "disco lleno", "NEW.EMPLEADO = 'A02'"));
    EXPECT_EQ(press_accept(), 0);
    EXPECT_EQ(calendar_state(), "");
    EXPECT_EQ(salaries().at("A01/SA"), "1000 0 ");  // rolled back with the rest
    EXPECT_GE(rt::failure_count(), 1);
    EXPECT_EQ(d->count_of("mensaje Periodo de autoliquidación cerrado"), 0);
    const bool traced = trace_has("cierre deshecho");
    EXPECT_TRUE(traced);

    ASSERT_TRUE(testkit::allow_writes("ESE"));
    ASSERT_TRUE(testkit::refuse_writes("CAT", "UPDATE", "disco lleno"));
    GLO.ANO = "2026";
    GLO.MES = "05";
    EXPECT_EQ(press_accept(), 0);
    EXPECT_EQ(calendar_state(), "");
    EXPECT_EQ(salaries().at("A02/SA"), "1000 0 ");
}

TEST_F(Closing, ASecondClosingOfTheSamePeriodChangesNothing) {
    employee("A01");
    affiliation("A01", "SA");
    novelty("A01", "SA", 1100);
    EXPECT_EQ(press_accept(), 1);
    GLO.ANO = "2026";
    GLO.MES = "05";
    rt::reset_failure_count();
    EXPECT_EQ(press_accept(), 0);                              // the worker refused
    EXPECT_EQ(salaries().at("A01/SA"), "1100 1000 20260510");  // not applied twice
    EXPECT_EQ(rt::failure_count(), 1);
}

TEST_F(Closing, TheCalendarIsFoundByThePlanillaTypeOfTheBuffer) {
    // A row of the same month for another planilla type stays open.
    CAT.clear();
    CAT.ANO = "2026";
    CAT.MES = "05";
    CAT.TIPO_PLANILLA = "N";
    ASSERT_TRUE(CAT.add());
    EXPECT_EQ(press_accept(), 1);
    EXPECT_EQ(testkit::query_joined("SELECT TIPO_PLANILLA, ESTADO FROM CAT ORDER BY TIPO_PLANILLA",
                                    "{}{}"),
              "I1 N");
}

}  // namespace
