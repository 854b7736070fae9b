// The contribution on the contribution base: who is admitted (employee variable, agreement
// dates, no-pay mark, alias, enrolment or job-title grouping, salary type 7, retirement,
// period condition and vacation), the table the concept uses, and the base of the period
// by salary type with its fallbacks, the fixed-salary floor, the month's earlier periods
// and the integral-salary share, as they stand when the contribution is computed from it.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/emv.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kEmployee = "E300";
constexpr const char* kPension = "1400";  // the employee's pension contribution

class ContributionBaseTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kEmployee, "Base", "300");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        run_kit::put_grouping_entry("IBCB", "0001");
        run_kit::put_grouping_entry("IBST", "0050");
        run_kit::put_grouping_entry("IBNS", "0061");
        run_kit::put_grouping_entry("DPEN", kPension);
        variable("Agrup_Cpt_BA", "IBCB");
        variable("Agrup_Cpt_AC", "DPEN");
        variable("EssEpr", "AFP01");
        variable("EssSrv", "PENSION");
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        GLO.GLOQVAC.free();
        RUVAK::MOD.QESE.free();
        RUVAK::MOD.QALIAS.free();
        testkit::DbTest::TearDown();
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kPension, name, value);
    }
    // The employee's enrolment of the concept's entity and service.
    static void enrolment(const char* entity = "AFP01", const char* service = "PENSION",
                          const char* salary_type = "", double reported = 0,
                          const char* state = "") {
        QeseEntry e{};
        e.EMP_SS = entity;
        e.SERVICIO = service;
        e.SAL_FIJO = salary_type;
        e.SAL_REP = reported;
        e.ESTADO = state;
        RUVAK::MOD.QESE.buffer = e;
        RUVAK::MOD.QESE.add();
    }
    // The employee, the period and the concept as the concept loop leaves them, with one
    // enrolment and the fortnight's basic salary of 1,000,000 recorded.
    void reset(int fortnight = 1) {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.GLOQVAC.free();
        RUVAK::MOD.QESE.free();
        RUVAK::MOD.QALIAS.free();
        RUVAK::MOD.QALIAS.buffer = QaliasEntry{};
        RUVAK::MOD.TIPOPERIODO = "";
        EMP.clear();
        EMP.EMPLEADO = kEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMPV.clear();
        GLO.CONVENIO = "";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = fortnight == 1 ? "1" : "2";
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        GLO.F_INICIAL = fortnight == 1 ? make_date(12, 1, 2026) : make_date(12, 16, 2026);
        GLO.F_FINAL = fortnight == 1 ? make_date(12, 15, 2026) : make_date(12, 31, 2026);
        GLO.PRDACT = static_cast<std::uint8_t>(fortnight);
        GLO.PRDMES = 2;
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_T_DEV = 10'000'000;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_SALH_ACT = 10'000;
        GLO.HSLFCT = 1;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kPension;
        TBC.POL_PERIOD = "LQ67S";
        TBC.TABLA = "PEN";
        TBC.AGRUP_TRAB = "SS";
        TBC.DATO = "S";
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 7;
        TNM.HORS_POR_MES = 210;
        TNM.DIAS_P = 15;
        VSY.clear();
        VSY.ANO = "2026";
        VSY.SAL_MIN_LEGA = 1750905;
        VSY.REL_SALIN = "INT";
        GLO.QCPR.free();
        O_CARGARCPR();
        enrolment();
        line("0001", 1'000'000);
    }
    static void line(const char* concept_code, double value) {
        GLO.QMLQ.buffer = QmlqEntry{};
        GLO.QMLQ.buffer.CONCEPTO = concept_code;
        GLO.QMLQ.buffer.VALOR = value;
        GLO.QMLQ.add();
    }
    // The policy's computation up to the contribution: true when the concept was admitted
    // (the base half ran and left the period's base on the worksheet).
    static bool admitted(contribution::Lq67s& p) {
        p.LOC.CONCEPTOO = kPension;
        p.LIQUIDAR();
        return p.LOC.IBCPRD == 1'000'000;
    }
    static bool admitted() {
        contribution::Lq67s p;
        return admitted(p);
    }
    long trace_count(std::string_view text) const {
        long n = 0;
        for (const std::string& l : trace())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    static void close_first_fortnight(const char* concept_code, double value) {
        demo::AccumulationRow a;
        a.employee = kEmployee;
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "12";
        a.period = "1";
        a.value = value;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
};

// Who is computed, one situation at a time from a plainly admitted employee.
TEST_F(ContributionBaseTest, TheAdmission) {
    EXPECT_TRUE(admitted());

    // The employee variable "VarEMV" must exist and hold "S".
    variable("VarEMV", "COTIZA");
    EXPECT_FALSE(admitted());
    {
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = kEmployee;
        EMV.VARIABLE_ = "COTIZA";
        EMV.DATO = "N";
        ASSERT_TRUE(EMV.add()) << rt::driver_message();
    }
    EXPECT_FALSE(admitted());
    ASSERT_TRUE(db().exec("UPDATE EMV SET DATO = 'S' WHERE EMPLEADO = 'E300'"));
    EXPECT_TRUE(admitted());
    variable("VarEMV", "");

    // The no-pay mark.
    variable("Npag", "S");
    EXPECT_FALSE(admitted());
    variable("Npag", "");

    // An alias employee with "PagAlias" "N": only when the run lets the alias be computed.
    EMP.IDEMPLEADOOR = "E301";
    variable("PagAlias", "n");
    EXPECT_FALSE(admitted());
    RUVAK::MOD.QALIAS.buffer.ESTADOO = "R";
    EXPECT_TRUE(admitted());
    RUVAK::MOD.QALIAS.buffer.ESTADOO = "";
    variable("PagAlias", "");
    EXPECT_TRUE(admitted());
    EMP.IDEMPLEADOOR = "";

    // The enrolment: entity and service, a list of services, any entity; the first match.
    struct Enrolment {
        const char* entity;
        const char* service;
        const char* list;  // "RevVarSer"
        const char* any;   // "TpPlt"
        const char* services;
        bool expected;
    };
    const Enrolment enrolments[] = {
        {"afp01", "pension", "", "", "PENSION", true},  // upper-cased on both sides
        {"AFP02", "PENSION", "", "", "PENSION", false},
        {"AFP02", "PENSION", "", "U", "PENSION", true},
        {"AFP01", "SALUD", "", "", "PENSION", false},
        {"AFP01", "PENSION", "S", "", "SALUD,PENSION", true},
        {"AFP01", "PENSION", "", "", "SALUD,PENSION", false},
        {"AFP01", "", "S", "", "SALUD,PENSION", false},  // a blank service names none
        {"AFP01", "PENSION", "", "", "", false},         // no service asked: not computed
    };
    for (const Enrolment& e : enrolments) {
        SCOPED_TRACE(std::string(e.entity) + " " + e.service + " " + e.services);
        variable("RevVarSer", e.list);
        variable("TpPlt", e.any);
        variable("EssSrv", e.services);
        reset();
        RUVAK::MOD.QESE.free();
        enrolment(e.entity, e.service);
        EXPECT_EQ(admitted(), e.expected);
    }
    variable("RevVarSer", "");
    variable("TpPlt", "");
    variable("EssSrv", "PENSION");
    reset();
    RUVAK::MOD.QESE.free();
    EXPECT_FALSE(admitted());  // no enrolment at all

    // Without "EssEpr" the job-title grouping decides: its row must carry the datum.
    variable("EssEpr", "");
    reset();
    EXPECT_FALSE(admitted());
    ASSERT_TRUE(demo::put_grouping_member(kEmployee, "SS", "N")) << rt::driver_message();
    EXPECT_FALSE(admitted());
    ASSERT_TRUE(db().exec("UPDATE OGR SET DATO = 'S' WHERE OFICIO = 'E300'"));
    EXPECT_TRUE(admitted());
    // An enrolment of salary type 7 that an earlier walk left current is no enrolment of
    // this concept: it does not refuse it.
    RUVAK::MOD.QESE.free();
    enrolment("AFP01", "PENSION", "7");
    RUVAK::MOD.QESE.get(1);
    EXPECT_TRUE(admitted());
    variable("EssEpr", "AFP01");

    // Salary type 7: refused unless it is to be paid or not checked.
    struct Type7 {
        const char* check;
        const char* pay;
        bool expected;
    };
    for (const Type7& c : {Type7{"", "", false}, Type7{"S", "N", false}, Type7{"", "S", true},
                           Type7{"N", "", true}}) {
        SCOPED_TRACE(std::string(c.check) + "/" + c.pay);
        variable("RevSalTip7", c.check);
        variable("PagSalTip7", c.pay);
        reset();
        RUVAK::MOD.QESE.free();
        enrolment("AFP01", "PENSION", "7");
        EXPECT_EQ(admitted(), c.expected);
    }
    variable("RevSalTip7", "");
    variable("PagSalTip7", "");

    // A retired enrolment with "SINLIQRET".
    reset();
    RUVAK::MOD.QESE.free();
    enrolment("AFP01", "PENSION", "", 0, "R");
    EXPECT_TRUE(admitted());
    variable("SINLIQRET", "s");
    EXPECT_FALSE(admitted());
    variable("SINLIQRET", "");
}

// The period condition, and the vacation restriction that may override it ("ForzVConPer").
TEST_F(ContributionBaseTest, ThePeriodConditionAndTheVacation) {
    struct Case {
        const char* condition;
        const char* force;
        const char* restriction;
        std::uint8_t vacation;
        bool expected;
    };
    const Case cases[] = {
        {"0", "", "", 0, true},     // 0 and above 10 always hold
        {"11", "", "", 0, true},    // likewise
        {"3", "", "", 0, false},    // condition 3 is blank in the period
        {"3", "", "I", 2, false},   // without "ForzVConPer" the vacation does not count
        {"3", "S", "I", 2, true},   // the vacation begins in the period
        {"3", "S", "I", 3, false},  // the employee returns in it
        {"3", "S", "E", 1, true},   // on vacation the whole period
        {"3", "S", "E", 2, false},  // leaving in it
        {"3", "S", "", 2, false},   // no restriction
        {"3", "S", "N", 2, false},  // "N": none either
        {"3", "S", "X", 3, true},   // any other letter: every state
        {"3", "S", "I", 0, false},  // not on vacation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " " + c.force + " " + c.restriction + " " +
                     std::to_string(c.vacation));
        variable("N_Con_Per", c.condition);
        variable("ForzVConPer", c.force);
        variable("RestVac", c.restriction);
        reset();
        GLO.W_VAC = c.vacation;
        EXPECT_EQ(admitted(), c.expected);
    }
    // Several vacations: admitted when one range fits; the state comes back.
    variable("N_Con_Per", "3");
    variable("ForzVConPer", "S");
    variable("RestVac", "I");
    for (const std::uint8_t second : {std::uint8_t{3}, std::uint8_t{2}}) {
        reset();
        GLO.W_VAC = 9;
        for (const std::uint8_t state : {std::uint8_t{3}, second}) {
            GLO.GLOQVAC.buffer = GloqvacEntry{};
            GLO.GLOQVAC.buffer.W_VAC = state;
            GLO.GLOQVAC.buffer.F_SAL_R = make_date(12, 10, 2026);
            GLO.GLOQVAC.buffer.F_REG_R = make_date(12, 20, 2026);
            GLO.GLOQVAC.add();
        }
        EXPECT_EQ(admitted(), second == 2);
        EXPECT_EQ(GLO.W_VAC, 9);
    }
}

// The table the concept uses: "TABLASS", or the special pension table for a worker variable
// of 2.67; the concept's own class comes back after the call.
TEST_F(ContributionBaseTest, TheTableChosen) {
    contribution::Lq67s plain;
    ASSERT_TRUE(admitted(plain));
    EXPECT_EQ(TBC.TABLA.clip(), "PEN");
    variable("TABLASS", "PEN2");
    variable("VarEmp", "3");
    variable("TablaPenEsp", "PESP");
    reset();
    {
        contribution::Lq67s p;
        ASSERT_TRUE(admitted(p));
        EXPECT_EQ(TBC.TABLA.clip(), "PEN2");
        EXPECT_EQ(p.TBC.VALORVAREMP.clip(), "0");
    }
    reset();
    EMP.VAR_TRA_03 = 2.67;
    EMP.VAR_TRA_05 = 150'000;
    variable("VarEmpAdic", "5");
    {
        contribution::Lq67s p;
        ASSERT_TRUE(admitted(p));
        EXPECT_EQ(TBC.TABLA.clip(), "PESP");
        EXPECT_DOUBLE_EQ(p.TBC.VALORADICIBC, 150'000);
    }
    // The body puts the concept's class back.
    reset();
    TBC.TABLA = "PEN";
    LQ67S();
    EXPECT_EQ(TBC.TABLA.clip(), "PEN");
    EXPECT_EQ(TBC.CONCEPTO.clip(), kPension);
}

// Under a collective agreement the period follows the agreement record's dates.
TEST_F(ContributionBaseTest, TheAgreementsDates) {
    reset();
    GLO.CONVENIO = "CCT";
    EMPV.F_ANTIGUEDAD = make_date(12, 5, 2026);
    EMPV.F_RETIRO = make_date(12, 12, 2026);
    EXPECT_TRUE(admitted());
    EXPECT_EQ(GLO.F_INICIAL, make_date(12, 5, 2026));
    EXPECT_EQ(GLO.F_FINAL, make_date(12, 12, 2026));
    EXPECT_EQ(EMP.F_ANTIGUEDAD, make_date(12, 5, 2026));
    EXPECT_TRUE(EMP.IND_P_LIQ.blank());
    // Dates outside the period leave it, with the mark set.
    reset();
    GLO.CONVENIO = "CCT";
    EMPV.F_ANTIGUEDAD = make_date(1, 5, 2020);
    EXPECT_TRUE(admitted());
    EXPECT_EQ(GLO.F_INICIAL, make_date(12, 1, 2026));
    EXPECT_EQ(EMP.IND_P_LIQ.clip(), "1");
}

// A reported value is the result as reported (a pending one added), recorded; nothing is
// computed for it.
TEST_F(ContributionBaseTest, AReportedValueIsTheResult) {
    TabNEntry n{};
    n.CONCEPTO = kPension;
    n.VALOR = 35'000;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    n.VALOR = 5'000;
    n.OPERACION = "2";
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 2;
    contribution::Lq67s p;
    p.run();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 40'000);
    EXPECT_DOUBLE_EQ(p.LOC.VALORLIQ, 40'000);
    EXPECT_DOUBLE_EQ(p.LOC.IBCPRD, 0);  // not computed
    double recorded = -1;
    for (const QmlqEntry& e : GLO.QMLQ.entries())
        if (e.CONCEPTO.clip() == kPension) recorded = e.VALOR;
    EXPECT_DOUBLE_EQ(recorded, 40'000);
}

// The base of the period by salary type: the reported fixed salary and the hourly salary
// ignore the movement; the movement's grouping keeps it; the fixed salary of a fixed-salary
// enrolment is a floor (without vacation).
TEST_F(ContributionBaseTest, TheBaseBySalaryType) {
    struct Case {
        const char* salary_type;
        const char* fixed;  // the enrolment's salary type
        double reported;
        std::uint8_t vacation;
        double expected;
    };
    const Case cases[] = {
        {"", "", 0, 0, 1'000'000},
        {"E", "", 3'000'000, 0, 1'500'000},  // 3,000,000 / 210 x 7 x 15
        {"e", "", 0, 0, 0},
        {"S", "1", 3'000'000, 0, 1'500'000},  // the floor above the movement
        {"S", "1", 1'400'000, 0, 1'000'000},  // a lower fixed salary leaves the base
        {"S", "1", 3'000'000, 1, 1'000'000},  // not on vacation only
        {"s", "1", 3'000'000, 0, 1'000'000},  // "S" as read
        {"S", "", 3'000'000, 0, 1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.salary_type) + " " + c.fixed + " " + rt::num_text(c.reported));
        variable("Salfijo", c.salary_type);
        reset();
        RUVAK::MOD.QESE.free();
        enrolment("AFP01", "PENSION", c.fixed, c.reported);
        GLO.W_VAC = c.vacation;
        contribution::Lq67s p;
        p.LIQUIDAR();
        EXPECT_DOUBLE_EQ(p.w_Base_V, c.expected);
        EXPECT_DOUBLE_EQ(p.LOC.BASESAL, c.expected);
    }
    // The hourly salary over the month's hours at the working-time factor.
    variable("Salfijo", "H");
    reset();
    contribution::Lq67s hourly;
    hourly.LIQUIDAR();
    EXPECT_GT(hourly.Fact, 0);
    EXPECT_DOUBLE_EQ(hourly.w_Base_V, 10'000 * 210 * hourly.Fact);
    EXPECT_DOUBLE_EQ(hourly.LOC.IBCPRD, 0);  // the movement is not read
}

// A period without base: the base without cap, the non-salary base, and the vacation mode
// that refuses the concept, goes on with nothing, or turns a negative base positive.
TEST_F(ContributionBaseTest, APeriodWithoutBase) {
    variable("Agrup_Cpt_ST", "IBST");
    variable("Agrup_Cpt_NS", "IBNS");
    auto compute = [&](double salary, double uncapped, double non_salary) {
        reset();
        GLO.QMLQ.free();
        line("0001", salary);
        if (uncapped != 0) line("0050", uncapped);
        if (non_salary != 0) line("0061", non_salary);
        contribution::Lq67s p;
        p.LIQUIDAR();
        return p;
    };
    // A positive base never reads the fallbacks.
    contribution::Lq67s positive = compute(1'000'000, 300'000, 0);
    EXPECT_DOUBLE_EQ(positive.w_Base_STope, 0);
    EXPECT_DOUBLE_EQ(positive.LOC.LEY1393, 0);
    // No salary: the base without cap.
    contribution::Lq67s uncapped = compute(0, 300'000, 0);
    EXPECT_DOUBLE_EQ(uncapped.w_Base_STope, 300'000);
    EXPECT_DOUBLE_EQ(uncapped.LOC.LEY1393, 300'000);
    EXPECT_DOUBLE_EQ(uncapped.w_Base_NSal, 0);
    EXPECT_DOUBLE_EQ(uncapped.BaseEstePrd, 300'000);
    // No base at all: "IndVac" "N" refuses (the concept's later settings are never read,
    // so "Vlr_1" keeps no default); a non-salary base goes on; "HB" goes on with nothing,
    // up to the no-base check, where "VerDevol" "R" goes on and any other stops.
    auto went_on = [](const contribution::Lq67s& p) { return p.TBC.VLR_1 > 0; };
    variable("IndVac", "N");
    EXPECT_FALSE(went_on(compute(0, 0, 0)));
    contribution::Lq67s non_salary = compute(0, 0, 200'000);
    EXPECT_TRUE(went_on(non_salary));
    EXPECT_DOUBLE_EQ(non_salary.w_Base_NSal, 200'000);
    variable("IndVac", "HB");
    variable("Debug", "1");
    EXPECT_TRUE(went_on(compute(0, 0, 0)));
    const char* no_base = " No liquidado Porque no hay bases del Periodo";
    EXPECT_EQ(trace_count(no_base), 1);
    variable("VerDevol", "R");
    EXPECT_TRUE(went_on(compute(0, 0, 0)));
    EXPECT_EQ(trace_count(no_base), 1);
    variable("VerDevol", "");
    variable("Debug", "");
    // "Suma1" makes a base of 1.
    variable("Suma1", "S");
    EXPECT_DOUBLE_EQ(compute(0, 0, 0).w_Base_T, 1);
    variable("Suma1", "");
    // Any other mode: a negative base turned positive, to be reversed later.
    variable("IndVac", "");
    contribution::Lq67s negative = compute(-100'000, 0, 0);
    EXPECT_EQ(negative.NEGATIVO, 1);
    EXPECT_DOUBLE_EQ(negative.w_Base_VNeg, -100'000);
    EXPECT_DOUBLE_EQ(negative.w_Base_V, 100'000);
    EXPECT_DOUBLE_EQ(negative.w_Base_T, 100'000);
    // ... unless the concept goes on without payroll: the base stays negative.
    variable("ContinuarSinNom", "S");
    contribution::Lq67s kept = compute(-100'000, 0, 0);
    EXPECT_EQ(kept.NEGATIVO, 0);
    EXPECT_DOUBLE_EQ(kept.w_Base_V, -100'000);
}

// The month's earlier periods: in the second fortnight the first's base joins the month
// and what the concept charged in both is taken off the result; in the first only what it
// charged in this period, unless "BuscaMes".
TEST_F(ContributionBaseTest, TheMonthsEarlierPeriods) {
    close_first_fortnight("0001", 1'200'000);
    close_first_fortnight(kPension, 48'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    reset(2);
    line(kPension, 2'000);  // already charged in this period
    contribution::Lq67s second;
    second.LIQUIDAR();
    EXPECT_DOUBLE_EQ(second.w_Vlr, 1'200'000);
    EXPECT_DOUBLE_EQ(second.w_Base_T, 2'200'000);
    EXPECT_DOUBLE_EQ(second.PagAntAcu, 48'000);
    EXPECT_DOUBLE_EQ(second.PagActMLQ, 2'000);
    EXPECT_DOUBLE_EQ(second.LOC.DESANT, 50'000);
    EXPECT_DOUBLE_EQ(second.LOC.IBCACU, 1'200'000);
    // "NoBaseAnt" keeps the earlier periods out.
    variable("NoBaseAnt", "S");
    reset(2);
    contribution::Lq67s alone;
    alone.LIQUIDAR();
    EXPECT_DOUBLE_EQ(alone.w_Vlr, 0);
    EXPECT_DOUBLE_EQ(alone.PagAntAcu, 0);
    variable("NoBaseAnt", "");
    // The first fortnight: only this period's charges, unless "BuscaMes" "S".
    reset(1);
    line(kPension, 2'000);
    contribution::Lq67s first;
    first.LIQUIDAR();
    EXPECT_DOUBLE_EQ(first.PagAntAcu, 0);
    EXPECT_DOUBLE_EQ(first.PagActMLQ, 2'000);
    variable("BuscaMes", "S");
    reset(1);
    contribution::Lq67s searched;
    searched.LIQUIDAR();
    EXPECT_DOUBLE_EQ(searched.PagAntAcu, 48'000);
}

// An integral salary contributes on its salary share: the concept's "Vlr_1", the employee's
// factor, the year's, or 30 %; "A" leaves the vacation whole, "S" reduces nothing here.
TEST_F(ContributionBaseTest, TheIntegralSalaryShare) {
    struct Case {
        const char* share;  // "Vlr_1"
        double employee;    // EMP.FACT_PREST
        double year;        // VSY.PORC_SAL_INT
        const char* mode;   // "FactPresD25M"
        double expected;
    };
    const Case cases[] = {
        {"", 0, 0, "", 700'000},  // 30 %
        {"", 0, 25, "", 750'000}, {"", 20, 25, "", 800'000},  {"40", 20, 25, "", 600'000},
        {"", 0, 0, "A", 700'000}, {"", 0, 0, "S", 1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.share) + " " + c.mode);
        variable("Vlr_1", c.share);
        variable("FactPresD25M", c.mode);
        reset();
        EMP.REL_LABORAL = "INT";
        EMP.FACT_PREST = c.employee;
        VSY.PORC_SAL_INT = c.year;
        contribution::Lq67s p;
        p.LIQUIDAR();
        EXPECT_DOUBLE_EQ(p.w_Base_T, c.expected);
        EXPECT_EQ(p.APLICAFACTOR, *c.mode == 0 ? 1 : 0);
    }
    // Not an integral salary: no reduction.
    variable("Vlr_1", "");
    variable("FactPresD25M", "");
    reset();
    contribution::Lq67s p;
    p.LIQUIDAR();
    EXPECT_DOUBLE_EQ(p.w_Base_T, 1'000'000);
}

}  // namespace
