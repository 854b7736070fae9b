// The contribution on the contribution base: who is admitted (employee variable, agreement
// dates, no-pay mark, alias, enrolment or job-title grouping, salary type 7, retirement,
// period condition and vacation), the table the concept uses, and the base of the period
// by salary type with its fallbacks, the fixed-salary floor, the month's earlier periods
// and the integral-salary share, as they stand when the contribution is computed from it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/caches.h"
#include "contribution_kit.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

// Who is computed, one situation at a time from a plainly admitted employee.
TEST_F(ContributionBaseTest, TheAdmission) {
    EXPECT_TRUE(admitted());

    // The employee variable "VarEMV" must exist and hold "S".
    variable("VarEMV", "COTIZA");
    EXPECT_FALSE(admitted());
    {
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = kContributionEmployee;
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
    ASSERT_TRUE(demo::put_grouping_member(kContributionEmployee, "SS", "N"))
        << rt::driver_message();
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
    const double recorded = testkit::recorded_value(kPension);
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
    // A positive base never reads the fallbacks: the base without cap joins it later,
    // in the month's second stage.
    contribution::Lq67s positive = compute(1'000'000, 300'000, 0);
    EXPECT_DOUBLE_EQ(positive.BaseEstePrd, 1'000'000);
    EXPECT_DOUBLE_EQ(positive.w_Base_STope, 300'000);
    EXPECT_DOUBLE_EQ(positive.LOC.LEY1393, 300'000);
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
// factor, the year's, or 30 %; "A" leaves the vacation whole, "S" leaves the reduction to
// the cap revision.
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
        {"", 0, 25, "", 750'000}, {"", 20, 25, "", 800'000}, {"40", 20, 25, "", 600'000},
        {"", 0, 0, "A", 700'000}, {"", 0, 0, "S", 700'000},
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

// The alias employees' bases: none without aliases (and "BaseAlias" not even read), none
// unless "BaseAlias" says "S", none for an employee who is an alias himself; otherwise only
// the aliases flagged for computation add, and the period globals are put back.
TEST_F(ContributionBaseTest, TheAliasEmployeesBases) {
    // Two aliases: E301 flagged, E302 not, each with a first fortnight closed and a line in
    // the second.
    for (const auto& [alias, value] :
         {std::pair{"E301", 800'000.0}, std::pair{"E302", 500'000.0}}) {
        demo::AccumulationRow a;
        a.employee = alias;
        a.concept_code = "0001";
        a.year = "2026";
        a.month = "12";
        a.period = "1";
        a.value = value;
        a.hours = value / 10'000;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        demo::MovementRow m;
        m.employee = alias;
        m.concept_code = "0001";
        m.period = "2";
        m.value = value / 2;
        m.hours = 40;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    const auto with_aliases = [&] {
        reset(2);
        for (const auto& [alias, flagged] : {std::pair{"E301", 1}, std::pair{"E302", 0}}) {
            QaliasEntry& e = RUVAK::MOD.QALIAS.buffer;
            e = QaliasEntry{};
            e.EMPLEADO = alias;
            e.TIPO = "01";
            e.CLASE = "01";
            e.ANO = "2026";
            e.MES = "12";
            e.PERIODO = "2";
            e.F_INICIAL = make_date(12, 16, 2026);
            e.F_FINAL = make_date(12, 31, 2026);
            e.LIQUIDA = static_cast<std::uint8_t>(flagged);
            RUVAK::MOD.QALIAS.add();
        }
    };
    struct Case {
        const char* what;
        bool aliases;
        const char* base_alias;
        const char* employee_is_alias;
        double accumulated, period;
    };
    const Case cases[] = {
        {"sin alias", false, "S", "", 0, 0},
        {"BaseAlias N", true, "N", "", 0, 0},
        {"BaseAlias en blanco", true, "", "", 0, 0},
        {"el empleado es un alias", true, "S", "E900", 0, 0},
        {"solo el alias marcado", true, "S", "", 800'000, 400'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        variable("BaseAlias", c.base_alias);
        if (c.aliases)
            with_aliases();
        else
            reset(2);
        EMP.IDEMPLEADOOR = c.employee_is_alias;
        clear_trace();
        contribution::Lq67s p;
        p.TBC.DEBUG = 1;
        p.LOC.AGRBASEALIAS = "IBCB";
        p.LOC.TIPOALIAS = 0;
        p.SALPROALIAS();
        EXPECT_DOUBLE_EQ(p.WSalproAlias, c.accumulated);
        p.BASELQALIAS();
        EXPECT_DOUBLE_EQ(p.WBaseLqAlias, c.period);
        EXPECT_EQ(trace_count(" Tbc:BaseAlias "), c.aliases ? 2 : 0);
        if (c.aliases && std::string(c.base_alias) != "S") {
            EXPECT_EQ(trace_count(" No Base de Alias Por Blanco/N no base "), 2);
        }
        // The period globals as they were.
        EXPECT_EQ(GLO.PRD.clip(), "2");
        EXPECT_EQ(GLO.MES.clip(), "12");
        EXPECT_EQ(GLO.TIPO_NOM.clip(), "01");
    }
    // The hours kind.
    variable("BaseAlias", "S");
    with_aliases();
    contribution::Lq67s hours;
    hours.LOC.AGRBASEALIAS = "IBCB";
    hours.LOC.TIPOALIAS = 1;
    hours.SALPROALIAS();
    EXPECT_DOUBLE_EQ(hours.WSalproAlias, 80);
    // The base grouping of the month's earlier periods, the flagged alias's added.
    contribution::Lq67s earlier;
    earlier.TBC.AGRUP_CPT_BA = "IBCB";
    earlier.BUSCARBASE_ANT();
    EXPECT_DOUBLE_EQ(earlier.w_Vlr, 800'000);
    variable("BaseAlias", "");
}

// The vacation days of the month from the vacation grouping's hours (and value) by the
// concept's "IndVac": "AMA_M" and "HP" add the previous period's hours when it started
// before this one, "HM" counts none when they were counted before or the vacation lies
// within the period, and "FactPresD25M" "A" takes the value instead.
TEST_F(ContributionBaseTest, TheMonthsVacationDaysFromTheMovement) {
    run_kit::put_grouping_entry("VACH", "0140");
    demo::AccumulationRow a;
    a.employee = kContributionEmployee;
    a.concept_code = "0140";
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.hours = 16;
    a.value = 160'000;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    struct Case {
        const char* variant;
        const char* value_mode;
        int fortnight;
        double days, value;
    };
    const Case cases[] = {
        {"AMA_M", "", 2, 12, 0},   {"AMA_M", "", 1, 10, 0},   {"HP", "", 2, 12, 0},
        {"HC", "", 1, 10, 0},      {"HM", "", 2, 0, 0},       {"H", "", 2, 10, 0},
        {"H", "A", 2, 0, 960'000}, {"H", "A", 1, 0, 800'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + c.value_mode + std::to_string(c.fortnight));
        reset(c.fortnight);
        TNM.HRS_DIA = 8;
        testkit::record_line("0140", 800'000, 80);
        contribution::Lq67s p;
        p.Fact = 1;
        p.TBC.AGRUP_CPT_VC = "VACH";
        p.TBC.INDVAC = c.variant;
        p.TBC.FACTPRESD25M = c.value_mode;
        p.TOMAHRSMLQ();
        EXPECT_DOUBLE_EQ(p.w_Dias, c.days);
        EXPECT_DOUBLE_EQ(p.VVac, c.value);
    }
    // "HM": a vacation from the 5th to the 12th lies within the first fortnight.
    reset(1);
    TNM.HRS_DIA = 8;
    GLO.F_SAL_R = make_date(12, 5, 2026);
    GLO.F_REG_R = make_date(12, 12, 2026);
    testkit::record_line("0140", 0, 48);
    contribution::Lq67s within;
    within.Fact = 1;
    within.TBC.AGRUP_CPT_VC = "VACH";
    within.TBC.INDVAC = "HM";
    within.TOMAHRSMLQ();
    EXPECT_DOUBLE_EQ(within.w_Dias, 0);
    // No grouping: nothing; a zero factor: no day, a trace line, never infinite.
    contribution::Lq67s none;
    none.w_Dias = 3;
    none.TOMAHRSMLQ();
    EXPECT_DOUBLE_EQ(none.w_Dias, 3);
    clear_trace();
    contribution::Lq67s zero;
    zero.TBC.AGRUP_CPT_VC = "VACH";
    zero.TBC.INDVAC = "AMA_M";
    zero.TOMAHRSMLQ();
    EXPECT_DOUBLE_EQ(zero.w_Dias, 0);
    EXPECT_EQ(trace_count("divisor en cero"), 1);
}

// A grouping's value or hours of the month for the monthly bases: the kind asked for is
// the period's and the earlier periods' (unless "NoBaseAnt"), the other kind keeps what it
// held; the months of the vacation base add up in one entry per month, in month order; the
// subsistence fund of the earlier periods only with the fund on and its concept named.
TEST_F(ContributionBaseTest, TheMonthlyBasesAndTheirMonths) {
    close_first_fortnight("0001", 1'200'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    reset(2);
    contribution::Lq67s p;
    p.LOC.AGRUPACION = "IBCB";
    p.LOC.TIPOBASE = 0;
    p.BUSCAR_BASE();
    EXPECT_DOUBLE_EQ(p.w_Base_VlrG, 1'000'000);
    EXPECT_DOUBLE_EQ(p.w_Base_VlrAcuG, 1'200'000);
    EXPECT_DOUBLE_EQ(p.w_Base_VlrTotG, 2'200'000);
    p.LOC.TIPOBASE = 1;
    p.w_Base_HrsG = 0;
    p.BUSCAR_BASE();
    EXPECT_DOUBLE_EQ(p.w_Base_VlrG, 1'000'000);
    EXPECT_DOUBLE_EQ(p.w_Base_VlrTotG, 2'200'000);
    p.TBC.NOBASEANT = "S";
    p.LOC.TIPOBASE = 0;
    p.w_Base_VlrAcuG = 0;
    p.BUSCAR_BASE();
    EXPECT_DOUBLE_EQ(p.w_Base_VlrTotG, 1'000'000);
    p.LOC.AGRUPACION = "";
    p.BUSCAR_BASE();
    EXPECT_DOUBLE_EQ(p.w_Base_VlrTotG, 0);

    // The months of the vacation base.
    contribution::Lq67s months;
    for (const auto& [period, base] :
         {std::pair{"202612", 100.0}, std::pair{"202611", 50.0}, std::pair{"202612", 30.0}}) {
        months.LOC.PERIODO = period;
        months.LOC.BASEQMES = base;
        months.LOC.DIA_VAC = 1;
        months.CARGAR_QMES();
    }
    ASSERT_EQ(months.QMES.records(), 2);
    EXPECT_EQ(months.QMES.entries()[0].PERIODO.str(), "202611");
    EXPECT_DOUBLE_EQ(months.QMES.entries()[1].BASE, 130);
    EXPECT_DOUBLE_EQ(months.QMES.entries()[1].DIA_VAC, 2);

    // The subsistence fund paid in the month's earlier periods.
    run_kit::put_grouping_entry("FSUB", "1490");
    close_first_fortnight("1490", 7'000);
    variable("AgrupSubs", "FSUB");
    struct Fund {
        const char *fund, *concept_code;
        double earlier;
    };
    for (const Fund& f : {Fund{"S", "1490", 7'000}, Fund{"", "1490", 0}, Fund{"S", "", 0}}) {
        reset(2);
        contribution::Lq67s s;
        s.TBC.INDFONDO = f.fund;
        s.TBC.CPTSUBST = f.concept_code;
        s.VERPAGOSANTSUBS();
        EXPECT_DOUBLE_EQ(s.ValorSubsAnt, f.earlier);
    }
}

// The entry control: an employee hired in the last fortnight before the month has the part
// of the month's base that pays those days set apart, counted in 30-day months in the
// commercial calendar; with "VeriBaseFnd" the reduced base is liquidated when the table has
// no row for the part set apart.
TEST_F(ContributionBaseTest, TheEntryControl) {
    ASSERT_TRUE(demo::put_tax_bracket({"VB", 0, 0.5, {400, 0, 0, 0}, {}}));
    ASSERT_TRUE(demo::put_tax_bracket({"VC", 0, 1e6, {400, 0, 0, 0}, {}}));
    struct Case {
        const char* what;
        const char *calendar, *control, *check, *table;
        rt::Date hired;
        double base, kept, liquidated;
    };
    const rt::Date feb20 = make_date(2, 20, 2026);
    const Case cases[] = {
        {"comercial", "C", "S", "", "VB", feb20, 2'600'000, 1'700'000, 0},
        {"CtlIngreso en blanco", "C", "", "", "VB", feb20, 2'600'000, 2'600'000, 0},
        {"CtlIngreso n", "C", "n", "", "VB", feb20, 2'600'000, 2'600'000, 0},
        {"fuera de la ventana", "C", "S", "", "VB", make_date(2, 10, 2026), 2'600'000, 2'600'000,
         0},
        {"VeriBaseFnd sin fila", "C", "S", "S", "VB", feb20, 2'600'000, 1'700'000, 1'700'000},
        {"VeriBaseFnd con fila", "C", "S", "S", "VC", feb20, 2'600'000, 1'700'000, 0},
        {"días calendario", "", "S", "", "VB", feb20, 2'400'000, 1'500'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        NOM.clear();
        NOM.CALENDARIO = c.calendar;
        GLO.F_I = make_date(3, 1, 2026);
        GLO.F_F = make_date(3, 31, 2026);
        GLO.F_INICIAL = make_date(3, 1, 2026);
        GLO.F_FINAL = make_date(3, 15, 2026);
        TBC.TABLA = c.table;
        EMP.F_ANTIGUEDAD = c.hired;
        variable("CtlIngreso", c.control);
        variable("VeriBaseFnd", c.check);
        contribution::Lq67s p;
        p.w_Base_T = c.base;
        p.CTLINGRESO();
        EXPECT_NEAR(p.w_Base_T, c.kept, 1e-6);
        EXPECT_NEAR(p.w_Bas_Liq, c.liquidated, 1e-6);
        if (c.kept != c.base) {
            EXPECT_NEAR(p.wbaseant, 900'000, 1e-6);
        }
    }
    NOM.clear();
    variable("CtlIngreso", "");
    variable("VeriBaseFnd", "");

    // Whether the employee entered during the month.
    for (const auto& [setting, hired, entered] :
         {std::tuple{"S", make_date(12, 5, 2026), 1}, std::tuple{"S", make_date(11, 5, 2026), 0},
          std::tuple{"", make_date(12, 5, 2026), 0}}) {
        reset();
        variable("ControlIng", setting);
        EMP.F_ANTIGUEDAD = hired;
        contribution::Lq67s p;
        p.CONTROL_ING();
        EXPECT_EQ(p.CTOLIN, entered);
    }
    variable("ControlIng", "");
}

// The salary of the days missing to a whole month: none when the days are there, 20 days at
// the hourly salary for a 10-day month, counted to a contract's end within the month, none
// for a first payroll in the month's second period; an integral salary's share. A partial
// month projected to a whole one without its vacation value.
TEST_F(ContributionBaseTest, TheProjectionsOfAPartialMonth) {
    struct Case {
        const char* what;
        rt::Date hired, expiry;
        const char* first_payroll;
        int fortnight;
        double days, projected_days;
    };
    const Case cases[] = {
        {"ingreso el 16", make_date(12, 17, 2026), rt::no_date, "1", 1, 15, 0},
        {"diez días", make_date(1, 1, 2020), rt::no_date, "1", 1, 10, 20},
        {"contrato que vence el 20", make_date(1, 1, 2020), make_date(12, 20, 2026), "1", 1, 10,
         10},
        {"primera nómina en la segunda quincena", make_date(12, 20, 2026), rt::no_date, "0", 2, 10,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset(c.fortnight);
        GLO.F_F = make_date(12, 31, 2026);
        EMP.F_ANTIGUEDAD = c.hired;
        EMP.F_VCMT_CONTR = c.expiry;
        EMP.IND_P_LIQ = c.first_payroll;
        contribution::Lq67s p;
        p.Fact = 1;
        p.w_Base_T = 500'000;
        p.wDiaMes = c.days;
        p.PROYECTA_BASICO_FALT();
        // 7 hours a day at 10,000 an hour.
        EXPECT_DOUBLE_EQ(p.w_Base_T, 500'000 + c.projected_days * 70'000);
        EXPECT_DOUBLE_EQ(p.wDiaMes, c.days + c.projected_days);
        EXPECT_EQ(p.VENCIMIN, c.expiry.day_number() > 0 ? 1 : 0);
    }
    {
        reset();
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        EMP.IND_P_LIQ = "1";
        EMP.REL_LABORAL = "INT";
        contribution::Lq67s p;
        p.Fact = 1;
        p.TBC.VLR_1 = 30;
        p.wDiaMes = 10;
        p.PROYECTA_BASICO_FALT();
        EXPECT_DOUBLE_EQ(p.w_Base_T, 20 * 70'000 * 0.7);
        EXPECT_DOUBLE_EQ(p.LOC.SALPROY, 20 * 70'000);
    }
    // 1,500,000 of which 300,000 vacation, over 15 days of 8 hours, to 240 hours.
    reset();
    TNM.HRS_DIA = 8;
    TNM.HORS_POR_MES = 240;
    contribution::Lq67s p;
    p.w_Base_T = 1'500'000;
    p.VVac = 300'000;
    p.wDiaMes = 15;
    p.PROYECTA_HEON();
    EXPECT_DOUBLE_EQ(p.w_Base_T, 2'400'000);
}

// The days of the base from the hours of "Agrup_Cpt_BH": this period's hours over the hours
// of a day, the earlier periods' in whole days, over the working-time factor; the days
// February lacks to 30 when a commercial month ends in it.
TEST_F(ContributionBaseTest, TheDaysOfTheBaseAndFebruary) {
    run_kit::put_grouping_entry("HBAS", "0009");
    variable("Agrup_Cpt_BH", "HBAS");
    demo::AccumulationRow a;
    a.employee = kContributionEmployee;
    a.concept_code = "0009";
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.hours = 84;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    struct Case {
        int fortnight;
        double factor, days;
    };
    for (const Case& c : {Case{1, 1, 12}, Case{1, 0.5, 24}, Case{2, 1, 23}, Case{1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.fortnight) + " " + std::to_string(c.factor));
        reset(c.fortnight);
        TNM.HRS_DIA = 8;
        testkit::record_line("0009", 0, 96);
        contribution::Lq67s p;
        p.Fact = c.factor;
        p.TOMAHRSBASEMLQ();
        EXPECT_DOUBLE_EQ(p.w_Dias, c.days);
    }
    variable("Agrup_Cpt_BH", "");
    contribution::Lq67s none;
    none.w_Dias = 5;
    none.TOMAHRSBASEMLQ();
    EXPECT_DOUBLE_EQ(none.w_Dias, 0);

    for (const auto& [calendar, end, missing] :
         {std::tuple{"C", make_date(2, 28, 2026), 2}, std::tuple{"C", make_date(2, 29, 2028), 1},
          std::tuple{"C", make_date(2, 15, 2026), 0}, std::tuple{"", make_date(2, 28, 2026), 0}}) {
        NOM.clear();
        NOM.CALENDARIO = calendar;
        GLO.F_FINAL = end;
        GLO.F_F = rt::make_date(3, 0, rt::year_of(end));
        contribution::Lq67s p;
        p.MANEJOFEBRERO();
        EXPECT_EQ(p.sumdia, missing);
    }
    NOM.clear();
}

// The second stage on one fortnight: the days the month counts (the period's, from a hire
// inside it unless "ComIng", at most the month's, 30 in the commercial calendar), a partial
// month projected to a whole one unless the employee entered during it with "ControlIng",
// the vacation kept out with "IndVac" "V", then the contribution on the base.
TEST_F(ContributionBaseTest, TheSecondStageOfTheMonth) {
    ASSERT_TRUE(demo::put_tax_bracket({"PX", 0, 1e6, {400, 0, 0, 0}, {}}));
    struct Case {
        const char* what;
        const char *calendar, *coming, *pm2ps1, *control, *vacation_mode;
        rt::Date hired;
        double month_days, days, table_base, liquidated;
    };
    const rt::Date long_ago = make_date(1, 1, 2020);
    const rt::Date dec10 = make_date(12, 10, 2026);
    const Case cases[] = {
        {"comercial", "C", "", "", "", "", long_ago, 30, 15, 1'000'000, 1'000'000},
        {"calendario real", "", "", "", "", "", long_ago, 31, 15, 1'000'000, 1'000'000},
        {"ingreso el 10", "", "", "", "", "", dec10, 31, 6, 1'000'000, 1'000'000},
        {"ingreso el 10 con ComIng", "", "S", "", "", "", dec10, 31, 15, 1'000'000, 1'000'000},
        {"proyectado", "", "", "P", "", "", long_ago, 31, 15, 2'000'000, 1'000'000},
        {"ingreso con ControlIng, sin proyectar", "", "", "P", "S", "", dec10, 31, 6, 1'000'000,
         1'000'000},
        {"ingreso sin ControlIng, proyectado", "", "", "P", "", "", dec10, 31, 6, 5'000'000,
         1'000'000},
        {"IndVac V", "", "", "", "", "V", long_ago, 31, 15, 1'000'000, 800'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        NOM.clear();
        NOM.CALENDARIO = c.calendar;
        TNM.HRS_DIA = 8;
        TNM.HORS_POR_MES = 240;
        EMP.F_ANTIGUEDAD = c.hired;
        variable("ControlIng", c.control);
        contribution::Lq67s p;
        p.LOC.CONCEPTOO = kPension;
        p.Fact = 1;
        p.TBC.COMING = c.coming;
        p.TBC.PM2PS1 = c.pm2ps1;
        p.TBC.INDVAC = c.vacation_mode;
        p.w_Base_T = 1'000'000;
        p.w_Base_V = 1'000'000;
        p.VVac = 200'000;
        GLO.TAB_C.buffer.TABLA = "PX";
        RUVAK::MOD.QESE.buffer = QeseEntry{};  // a table-rated service
        p.CONTINUA_2_LIQ();
        EXPECT_DOUBLE_EQ(p.diasMes, c.month_days);
        EXPECT_DOUBLE_EQ(p.wDiaMes, c.days);
        EXPECT_NEAR(p.LOC.BASE_TAB, c.table_base, 1e-6);
        EXPECT_NEAR(p.LOC.BASE_LIQ, c.liquidated, 1e-6);
        // 4 % of the base to liquidate.
        EXPECT_NEAR(GLO.W_VLR_LIQ, c.liquidated * 0.04, 1e-6);
        EXPECT_EQ(p.Contabla, 1);
    }
    NOM.clear();
    variable("ControlIng", "");
}

}  // namespace

// The excess of the non-salary payments over their share of the whole remuneration joins
// both bases and is kept as the concept's factor amount; tickets count above their cap; an
// integral salary compares its salary share and may add its own non-salary base.
TEST_F(ContributionBaseTest, TheNonSalaryExcess) {
    run_kit::put_grouping_entry("TIKT", "0062");
    struct Case {
        const char *name, *grouping, *procedure, *share, *integral_mode, *integral_kind;
        bool integral;
        double tickets, ticket_cap, excess;
    };
    const std::vector<Case> cases{
        {"S", "IBNS", "S", "", "", "", false, 0, 0, 300'000},
        {"P", "IBNS", "P", "", "", "", false, 0, 0, 1'000'000},
        {"en blanco como N", "IBNS", "", "", "", "", false, 0, 0, 300'000},
        {"35 %", "IBNS", "S", "3500", "", "", false, 0, 0, 575'000},
        {"tiquetes sobre su tope", "IBNS", "S", "", "", "", false, 500'000, 200'000, 480'000},
        {"tiquetes bajo su tope", "IBNS", "S", "", "", "", false, 150'000, 200'000, 300'000},
        {"integral", "IBNS", "S", "", "", "", true, 0, 0, 462'000},
        {"integral con su base D", "IBNS", "S", "", "I", "D", true, 0, 0, 1'560'000},
        {"sin agrupación", "", "S", "", "", "", false, 500'000, 200'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("Agrup_Cpt_NS", c.grouping);
        variable("TipProcNS", c.procedure);
        variable("PorcNS", c.share);
        variable("NSSinFacPres", c.integral_mode);
        variable("TipBaseInt", c.integral_kind);
        variable("Agrup_Cpt_TIK", c.tickets > 0 ? "TIKT" : "");
        variable("TopeTik", rt::num_text(c.ticket_cap));
        reset();
        line("0061", 2'500'000);
        if (c.tickets > 0) line("0062", c.tickets);
        if (c.integral) EMP.REL_LABORAL = "INT";
        contribution::Lq67s p;
        p.TBC.VLR_1 = 30;
        p.LOC.BASESAL = 3'000'000;
        p.w_Bas_Liq = 3'000'000;
        p.w_Base_T = 3'100'000;
        GLO.TAB_C.buffer.FACTOR = -1;
        p.BASENOSALAR();
        EXPECT_NEAR(p.w_Bas_Liq, 3'000'000 + c.excess, 1e-6);
        EXPECT_NEAR(p.w_Base_T, 3'100'000 + c.excess, 1e-6);
        if (*c.grouping != '\0')
            EXPECT_NEAR(GLO.TAB_C.buffer.FACTOR, c.excess, 1e-6);
        else
            EXPECT_DOUBLE_EQ(GLO.TAB_C.buffer.FACTOR, -1);  // not touched
    }
    // Under the share: no excess, the bases as they were, the factor amount 0.
    variable("Agrup_Cpt_TIK", "");
    variable("PorcNS", "");
    variable("NSSinFacPres", "");
    variable("TipBaseInt", "");
    variable("Agrup_Cpt_NS", "IBNS");
    reset();
    line("0061", 1'000'000);
    contribution::Lq67s under;
    under.LOC.BASESAL = 3'000'000;
    under.w_Bas_Liq = 3'000'000;
    under.BASENOSALAR();
    EXPECT_DOUBLE_EQ(under.w_Bas_Liq, 3'000'000);
    EXPECT_DOUBLE_EQ(GLO.TAB_C.buffer.FACTOR, 0);
    // The second fortnight adds what the month's closed first fortnight paid.
    close_first_fortnight("0061", 400'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    reset(2);
    line("0061", 2'500'000);
    contribution::Lq67s second;
    second.LOC.BASESAL = 3'000'000;
    second.BASENOSALAR();
    EXPECT_DOUBLE_EQ(second.w_Base_NSalAnt, 400'000);
    EXPECT_NEAR(second.LOC.BASENSALF, 2'900'000 - 5'900'000 * 0.4, 1e-6);
}

// The base without cap joins both bases and the salary base; the other base by "AdicSal":
// the employee's own period ("RSV"), the month once ("CF"), twice with one taken out later
// ("SF"), the monthly salary ("S"), or none.
TEST_F(ContributionBaseTest, TheBaseWithoutCapAndTheOtherBase) {
    struct Uncapped {
        const char* name;
        double amount;
        bool integral;
        const char* whole;
        double added;
    };
    for (const Uncapped& c : {Uncapped{"ordinario", 500'000, false, "", 500'000},
                              Uncapped{"integral", 500'000, true, "", 350'000},
                              Uncapped{"integral entero", 500'000, true, "S", 500'000},
                              Uncapped{"sin valor", 0, false, "", 0}}) {
        SCOPED_TRACE(c.name);
        variable("Agrup_Cpt_ST", "IBST");
        reset();
        if (c.amount > 0) line("0050", c.amount);
        if (c.integral) EMP.REL_LABORAL = "INT";
        contribution::Lq67s p;
        p.TBC.VLR_1 = 30;
        p.TBC.STAL100 = c.whole;
        p.LOC.BASESAL = 1'000'000;
        p.w_Bas_Liq = 1'000'000;
        p.w_Base_T = 1'000'000;
        p.BASESINTOPE();
        EXPECT_NEAR(p.w_Bas_Liq, 1'000'000 + c.added, 1e-6);
        EXPECT_NEAR(p.w_Base_T, 1'000'000 + c.added, 1e-6);
        EXPECT_NEAR(p.LOC.BASESAL, 1'000'000 + c.added, 1e-6);
        EXPECT_NEAR(p.LOC.LEY1393, c.added, 1e-6);
    }
    variable("Agrup_Cpt_ST", "");

    run_kit::put_grouping_entry("IBOT", "0063");
    close_first_fortnight("0063", 100'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    struct Other {
        const char *kind, *grouping;
        bool integral;
        double added, kept;  // what the bases gain, LOC.OTRABASE
    };
    for (const Other& c :
         {Other{"RSV", "IBOT", false, 200'000, 200'000},
          Other{"CF", "IBOT", false, 300'000, 300'000}, Other{"SF", "IBOT", true, 600'000, 300'000},
          Other{"S", "", false, 0, 2'100'000}, Other{"S", "IBOT", true, 357'000, 147'000},
          Other{"", "IBOT", false, 0, 0}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.grouping);
        variable("AdicSal", c.kind);
        variable("AgrupOtraBase", c.grouping);
        reset(2);
        line("0063", 200'000);
        if (c.integral) EMP.REL_LABORAL = "INT";
        contribution::Lq67s p;
        p.TBC.VLR_1 = 30;
        p.Fact = 1;
        p.w_Bas_Liq = 1'000'000;
        p.w_Base_T = 1'000'000;
        p.OTRABASE();
        EXPECT_NEAR(p.w_Bas_Liq, 1'000'000 + c.added, 1e-6);
        EXPECT_NEAR(p.w_Base_T, 1'000'000 + c.added, 1e-6);
        EXPECT_NEAR(p.LOC.OTRABASE, c.kept, 1e-6);
    }
    variable("AdicSal", "");
    variable("AgrupOtraBase", "");
}

// A month's base rebuilt from its pay: the days worked at the hourly salary and each
// component of the month, the integral reduction (not on the "Ley1393" base), divided by 30
// and kept once per month; the daily cap in minimum wages.
TEST_F(ContributionBaseTest, TheRebuiltBaseOfAMonth) {
    run_kit::put_grouping_entry("GVST", "0071");
    run_kit::put_grouping_entry("GBNS", "0072");
    run_kit::put_grouping_entry("GINC", "0073");
    const auto prepared = [&](contribution::Lq67s& p) {
        p.TBC.AGRUP_CPT_VTS = "GVST";
        p.TBC.AGRUP_CPT_BNS = "GBNS";
        p.TBC.AGRUP_CPT_INC = "GINC";
        p.TBC.VLR_1 = 30;
        p.Fact = 1;
        p.year = 2026;
        p.month = 11;
    };
    // Each component: 30 - 3 days before a vacation - 5 absent - 10 of vacation = 12 days
    // worked, 12 x 7 x 10,000 = 840,000; with the absences, the VST base, the salary before
    // the vacation and the vacation's value.
    reset();
    line("0071", 50'000);
    contribution::Lq67s p;
    prepared(p);
    p.W_DIASA = 3;
    p.W_BasSalAnt = 210'000;
    p.LOC.DIA_AUSET = 5;
    p.LOC.VLR_AUSET = 100'000;
    p.LOC.DIAS_VACMES = 10;
    p.LOC.VLR_VACMES = 700'000;
    p.CREA_IBC();
    EXPECT_DOUBLE_EQ(p.DIASLAB, 12);
    EXPECT_DOUBLE_EQ(p.BaseMes, 1'900'000);
    EXPECT_NEAR(p.VVac, 1'900'000 / 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(p.VVacLiq, 1'690'000);
    EXPECT_DOUBLE_EQ(p.LOC.VALOR_VST, 50'000);
    EXPECT_DOUBLE_EQ(p.LOC.IBCPROY, 1'900'000);
    ASSERT_EQ(p.QIBC.records(), 1);
    EXPECT_EQ(p.QIBC.entries()[0].PERIODO.str(), "202611");
    // The month already kept: its base, without rebuilding.
    p.LOC.VLR_VACMES = 9'000'000;
    p.CREA_IBC();
    EXPECT_NEAR(p.VVac, 1'900'000 / 30.0, 1e-9);
    EXPECT_EQ(p.QIBC.records(), 1);

    struct Incapacity {
        const char* name;
        double value, hours, after;  // after: days after the period up to a vacation
        double days, counted;
    };
    for (const Incapacity& c : {Incapacity{"36.5 dias a 30", 3'650'000, 255.5, 0, 30, 3'000'000},
                                Incapacity{"3 dias despues", 1'000, 70, 3, 7, 700},
                                Incapacity{"todos despues", 1'000, 70, 12, 0, 0}}) {
        SCOPED_TRACE(c.name);
        reset();
        testkit::record_line("0073", c.value, c.hours);
        contribution::Lq67s i;
        prepared(i);
        i.LOC.DIAS_INC_SIG = c.after;
        i.CREA_IBC();
        EXPECT_NEAR(i.Dia_Inc, c.days, 1e-9);
        EXPECT_DOUBLE_EQ(i.Vlr_Inc, c.counted);
        EXPECT_NEAR(i.DIASLAB, 30 - c.days, 1e-9);
    }

    // An integral salary: 10,000,000 at 70 %, plus the "Ley1393" base whole.
    reset();
    line("0072", 500'000);
    EMP.REL_LABORAL = "INT";
    contribution::Lq67s integral;
    prepared(integral);
    integral.LOC.DIAS_VACMES = 30;
    integral.LOC.VLR_VACMES = 10'000'000;
    integral.CREA_IBC();
    EXPECT_DOUBLE_EQ(integral.BaseMes, 7'500'000);
    EXPECT_DOUBLE_EQ(integral.VVac, 250'000);
    EXPECT_DOUBLE_EQ(integral.LOC.LEY1393, 500'000);

    // Without the "Ley1393" grouping nothing is rebuilt.
    contribution::Lq67s none;
    prepared(none);
    none.TBC.AGRUP_CPT_BNS = "";
    none.VVac = 123;
    none.VVacLiq = 9;
    none.CREA_IBC();
    EXPECT_DOUBLE_EQ(none.VVac, 123);
    EXPECT_DOUBLE_EQ(none.VVacLiq, 0);
    EXPECT_EQ(none.QIBC.records(), 0);

    // A month without anything to rebuild keeps no base.
    reset();
    contribution::Lq67s empty;
    prepared(empty);
    empty.LOC.DIAS_VACMES = 30;
    empty.CREA_IBC();
    EXPECT_DOUBLE_EQ(empty.LOC.IBC, 0);
    EXPECT_EQ(empty.QIBC.records(), 0);

    // The daily cap: the system variable's minimum wages, 25 when it holds none, over 30.
    struct Cap {
        std::uint8_t variable;
        double daily, capped;
    };
    const double cap25 = 25 * 1'750'905 / 30.0;
    for (const Cap& c : {Cap{0, 9'000'000, 9'000'000}, Cap{9, 9'000'000, cap25},
                         Cap{9, cap25, cap25}, Cap{9, 1'000, 1'000}}) {
        contribution::Lq67s t;
        t.TBC.N_VAR_SYS = c.variable;
        t.VVac = c.daily;
        t.TOPE_IBC();
        EXPECT_DOUBLE_EQ(t.VVac, c.capped);
    }
}

// An incapacity running through the 31st of the period's first month into the days after
// the month, up to a later vacation: the month's worked days count 30, so with "Rev31INE"
// "S" the 31st's incapacity day is given back. Here 29 December to 4 January, 7 days paid
// (700,000), 4 of them after the month: 3 left in December, one of them the 31st.
TEST_F(ContributionBaseTest, AnIncapacityOnThe31stGivesTheMonthADayBack) {
    run_kit::put_grouping_entry("GVST", "0071");
    run_kit::put_grouping_entry("GBNS", "0072");
    run_kit::put_grouping_entry("GINC", "0073");
    ASSERT_TRUE(demo::put_incapacity_type({"EG", "Enfermedad general", 66.67, ""}));
    ASSERT_TRUE(demo::put_incapacity_type({"LPF", "Licencia parental flexible", 100, "1"}));
    struct Case {
        const char* name;
        const char* rule;   // "Rev31INE"
        const char* type;   // incapacity type of the row
        rt::Date from, to;  // the row's days
        rt::Date period_start;
        double after;  // incapacity days after the month
        double given_back, days, value, worked;
    };
    const rt::Date first = make_date(12, 29, 2026);
    const rt::Date through = make_date(1, 4, 2027);
    const rt::Date second_fortnight = make_date(12, 16, 2026);
    const Case cases[] = {
        {"el 31 en la segunda quincena", "S", "EG", first, through, second_fortnight, 4, 1, 3,
         300'000, 28},
        {"el 31 en la primera quincena", "S", "EG", first, through, make_date(12, 1, 2026), 4, 1, 3,
         300'000, 28},
        {"parental flexible, medio dia", "S", "LPF", first, through, second_fortnight, 4, 0.5, 3,
         300'000, 27.5},
        {"sin revision", "N", "EG", first, through, second_fortnight, 4, 0, 3, 300'000, 27},
        {"s minuscula", "s", "EG", first, through, second_fortnight, 4, 0, 3, 300'000, 27},
        {"sin dias despues del mes", "S", "EG", first, through, second_fortnight, 0, 0, 7, 700'000,
         23},
        {"todos despues del mes", "S", "EG", first, through, second_fortnight, 7, 0, 0, 0, 30},
        {"termina el 30", "S", "EG", first, make_date(12, 30, 2026), second_fortnight, 4, 0, 3,
         300'000, 27},
        // November has no 31st: an incapacity from the 27th into December gives nothing back.
        {"periodo de un mes de 30 dias", "S", "EG", make_date(11, 27, 2026), make_date(12, 4, 2026),
         make_date(11, 16, 2026), 4, 0, 3, 300'000, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM INE WHERE EMPLEADO = 'E300'"));
        ASSERT_TRUE(demo::put_incapacity({kContributionEmployee, c.type, "INC-31", c.from, c.to}));
        reset(2);
        GLO.F_INICIAL = c.period_start;
        testkit::record_line("0073", 700'000, 49);
        contribution::Lq67s p;
        p.TBC.AGRUP_CPT_VTS = "GVST";
        p.TBC.AGRUP_CPT_BNS = "GBNS";
        p.TBC.AGRUP_CPT_INC = "GINC";
        p.TBC.REV31INE = c.rule;
        p.Fact = 1;
        p.year = 2026;
        p.month = static_cast<double>(rt::month_of(c.period_start));
        p.LOC.DIAS_INC_SIG = c.after;
        p.LOC.DIA31INE = 9;  // a previous month's value is not kept
        p.CREA_IBC();
        EXPECT_DOUBLE_EQ(p.LOC.DIA31INE, c.given_back);
        EXPECT_NEAR(p.Dia_Inc, c.days, 1e-9);
        EXPECT_DOUBLE_EQ(p.Vlr_Inc, c.value);
        EXPECT_NEAR(p.DIASLAB, c.worked, 1e-9);
        EXPECT_NEAR(p.BaseMes, c.worked * 70'000 + c.value, 1e-6);
        if (c.given_back > 0) {
            EXPECT_EQ(p.LOC.FECHA, make_date(12, 31, 2026).day_number());
        }
    }
}

// A vacation at the base of the month before its leave: the month (January takes the
// December before, "CambiaFechaIbc" "P" an earlier first leave), the basic salary's day
// when the history has none ("IndVac" "AMA_M"), the days it is multiplied by, and the split
// of days and value between the period, the months after it and earlier periods.
TEST_F(ContributionBaseTest, TheVacationAtTheBaseOfTheMonthBefore) {
    ESE.clear();
    const auto valued = [&](contribution::Lq67s& p, rt::Date leave, rt::Date back, double days) {
        p.TBC.INDVAC = "AMA_M";
        p.TBC.BSCVAC_VECT = "C";
        p.TBC.VLR_1 = 30;
        p.Fact = 1;
        p.w_Dias = days;
        GLO.F_SAL_R = leave;
        GLO.F_REG_R = back;
        p.CALCULAIBC();
    };
    struct Month {
        const char* change;
        rt::Date leave;
        double first_leave;
        int year, month;
    };
    for (const Month& c :
         {Month{"", make_date(1, 10, 2027), 0, 2026, 12},
          Month{"", make_date(12, 5, 2026), 0, 2026, 11},
          Month{"P", make_date(12, 5, 2026), double(make_date(10, 20, 2026).day_number()), 2026, 9},
          Month{"P", make_date(12, 5, 2026), double(make_date(12, 20, 2026).day_number()), 2026,
                11},
          Month{"S", make_date(12, 5, 2026), 0, 2026, 11}}) {
        SCOPED_TRACE(std::string(c.change) + " " + std::to_string(c.month));
        variable("CambiaFechaIbc", c.change);
        reset();
        contribution::Lq67s p;
        p.LOC.F_SALINI = c.first_leave;
        p.LOCQVAC.buffer.PAGO = "1";
        p.LOCQVAC.buffer.SUMA = "1";
        valued(p, c.leave, c.leave + 5, 5);
        EXPECT_DOUBLE_EQ(p.year, c.year);
        EXPECT_DOUBLE_EQ(p.month, c.month);
    }
    variable("CambiaFechaIbc", "");

    // The split: one day at the basic salary is 7 x 10,000 = 70,000.
    struct Split {
        const char* name;
        const char *paid, *summed;
        double days, in_period;
        double now, now_days, after, after_days;  // this month's and the later share
    };
    for (const Split& c : {
             Split{"pagadas antes, 4 de 10 en el periodo", "0", "1", 10, 4, 280'000, 4, 420'000, 6},
             Split{"pagadas ahora, 4 de 10", "1", "1", 10, 4, 280'000, 4, 420'000, 6},
             Split{"pagadas ahora, 3 contadas y 5 en el periodo", "1", "1", 3, 5, 210'000, 3, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        reset();
        contribution::Lq67s p;
        p.LOCQVAC.buffer.PAGO = c.paid;
        p.LOCQVAC.buffer.SUMA = c.summed;
        p.LOC.DIASMESACT = static_cast<std::int32_t>(c.in_period);
        valued(p, make_date(12, 1, 2026), make_date(12, 1, 2026) + static_cast<int>(c.days),
               c.days);
        const bool paid = std::string(c.paid) == "1";
        EXPECT_DOUBLE_EQ(paid ? p.LOC.VLR_VACMES : p.LOC.VLR_VACANT, c.now);
        EXPECT_DOUBLE_EQ(paid ? p.LOC.DIAS_VACMES : p.LOC.DIAS_VACANT, c.now_days);
        EXPECT_DOUBLE_EQ(paid ? p.LOC.VLR_VACSIG : p.LOC.VLR_VACANTS, c.after);
        EXPECT_DOUBLE_EQ(paid ? p.LOC.DIAS_VACSIG : p.LOC.DIAS_VACANTS, c.after_days);
    }
    // Days not summed: into the month's and the unsummed totals, and the vacation ends at 0.
    reset();
    contribution::Lq67s unsummed;
    unsummed.LOCQVAC.buffer.PAGO = "1";
    unsummed.LOCQVAC.buffer.SUMA = "0";
    unsummed.LOC.DIASMESACT = 10;
    valued(unsummed, make_date(12, 1, 2026), make_date(12, 11, 2026), 10);
    EXPECT_DOUBLE_EQ(unsummed.LOC.VLR_VACM, 700'000);
    EXPECT_DOUBLE_EQ(unsummed.LOC.VLR_VACMT, 700'000);
    EXPECT_DOUBLE_EQ(unsummed.LOC.DIA_VACMT, 10);
    EXPECT_DOUBLE_EQ(unsummed.VVac, 0);
    EXPECT_DOUBLE_EQ(unsummed.w_Dias, 0);
    ASSERT_EQ(unsummed.QVAC1.records(), 1);
    EXPECT_DOUBLE_EQ(unsummed.QVAC1.entries()[0].VLR_VAC, 700'000);
    EXPECT_DOUBLE_EQ(unsummed.QVAC1.entries()[0].VLR_VACSUM, 0);

    // The days multiplied: an integral affiliation grossed up; "AMA" counts to the period's
    // end without its last day.
    contribution::Lq67s integral;
    integral.TBC.VLR_1 = 30;
    ESE.SAL_INT = "S";
    integral.VVac = 700;
    integral.w_Dias = 2;
    integral.RECOMPONERDIAS();
    EXPECT_DOUBLE_EQ(integral.VVac, 2'000);
    ESE.SAL_INT = "";
    contribution::Lq67s ama;
    ama.TBC.MNJDIASVAC = "AMA";
    GLO.F_SAL_R = make_date(12, 20, 2026);
    GLO.F_REG_R = make_date(1, 5, 2027);
    GLO.F_F = make_date(12, 30, 2026);
    ama.VVac = 100;
    ama.w_Dias = 11;
    ama.RECOMPONERDIAS();
    EXPECT_DOUBLE_EQ(ama.w_diasvac, 10);
    EXPECT_DOUBLE_EQ(ama.VVac, 1'000);

    // The months of the vacation queue: a leave raised to the current period, and the rest
    // under the month of the last vacation day.
    struct Queue {
        const char* name;
        rt::Date leave, back;
        const char *now, *current_month;
        double days, leave_month_days;
        const char* rest;
    };
    for (const Queue& c : {Queue{"enero a febrero en febrero", make_date(1, 20, 2027),
                                 make_date(2, 11, 2027), "02", "02", 22, 12, "202702"},
                           Queue{"regreso el 1 de marzo", make_date(1, 20, 2027),
                                 make_date(3, 1, 2027), "01", "01", 40, 12, "202702"}}) {
        SCOPED_TRACE(c.name);
        contribution::Lq67s q;
        GLO.ANO = "2027";
        GLO.MES = c.current_month;
        GLO.F_SAL_R = c.leave;
        GLO.F_REG_R = c.back;
        q.LOCQVAC.buffer.SUMA = "1";
        q.LOC.VLR_VACM = c.days * 100;
        q.LOC.DIA_VACM = c.days;
        q.LOC.DIASMESSAL = static_cast<std::int32_t>(c.leave_month_days);
        q.VVac = c.days * 100;
        q.w_Dias = c.days;
        q.CREA_QVAC1();
        const auto& e = q.QVAC1.entries();
        ASSERT_GE(e.size(), 1u);
        EXPECT_EQ(e.back().PERIODO.str(), c.rest);
        double days = 0;
        for (const auto& m : e) days += m.DIA_VAC;
        EXPECT_DOUBLE_EQ(days, c.days);
        EXPECT_EQ(e.front().PERIODO.str(), std::string("2027") + c.now);
    }
}
