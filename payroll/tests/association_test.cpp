// The association policy on the demo company's people: the membership's percentage of a
// base, the hours proration, reported and pending novelties, the month review, the lost
// days, the vacation rule of a failed period condition and the held-back lines.
#include <gtest/gtest.h>

#include <string>

#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "payroll/policies.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

struct Membership {
    const char* employee = "E011";
    double percent = 10;
    double fixed = 0;
    std::int16_t condition = 0;
    rt::Date from{};
    rt::Date to{};
};

class AssociationTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9912";
        c.description = "Cuota de asociación";
        c.kind = "1";
        c.pay_policy = "LQ012";
        ASSERT_TRUE(demo::put_concept(c));
        // The concepts a line may go to instead.
        for (const char* other : {"9913", "9914"}) {
            c.code = other;
            c.pay_policy = "";
            ASSERT_TRUE(demo::put_concept(c));
        }
        variable("Asociacion", "FOND");
        RUVAK::MOD.QGMLQ.free();
        GLO.ENC_INC180 = 0;
        RUVAK::MOD.MDLVLRDIA = 0;
    }
    void TearDown() override {
        RUVAK::MOD.QGMLQ.free();
        GLO.ENC_INC180 = 0;
        RUVAK::MOD.TIPOPERIODO = "";
        PolicyTest::TearDown();
    }
    static void variable(const char* name, const char* value) {
        run_kit::put_variable("9912", name, value);
    }
    static void member(const Membership& m) {
        ASSERT_TRUE(demo::upsert(ASE, ASE.ASELLAVE, [&] {
            ASE.EMPLEADO = m.employee;
            ASE.ASOCIACION = "FOND";
            ASE.CONCEPTO = "9912";
            ASE.PORCENT = m.percent;
            ASE.VR_FIJO = m.fixed;
            ASE.COND_PER = m.condition;
            ASE.FECHA_INI_DATE = m.from;
            ASE.FECHA_FIN_DATE = m.to;
        })) << rt::driver_message();
    }
    // The employee in the fortnight; E011 earns 10,000 an hour, so 10 % of a day's 7 hours
    // of salary is 7,000.
    void ready(const char* employee = "E011", const char* prd = "1") {
        period(prd);
        // The month's first start and last end, as the route leaves them.
        O_PRDACT();
        prepare(employee, "9912");
    }
    static void novelty(double value, double hours, const char* operation) {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = "9912";
        n.VALOR = value;
        n.HORAS = hours;
        n.OPERACION = operation;
        n.CCOSTO = EMP.CCOSTO.str();
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // A line of the employee's results so far.
    static void result_line(const char* concept_code, double hours, double value) {
        testkit::record_line(concept_code, value, hours);
    }
    // The value of the concept's last line; -1 when none was recorded.
    static double recorded(const char* concept_code = "9912") {
        return testkit::recorded_value(concept_code);
    }
    static int lines(const char* concept_code = "9912") {
        int n = 0;
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == concept_code) ++n;
        return n;
    }
    static double recorded_hours(const char* concept_code = "9912") {
        double h = -1;
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == concept_code) h = e.HORAS;
        return h;
    }
    void accumulate(const char* employee, const char* concept_code, const char* prd, double value,
                    double hours = 0) {
        demo::AccumulationRow a;
        a.employee = employee;
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "12";
        a.period = prd;
        a.value = value;
        a.hours = hours;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        // The month's earlier periods count once they are closed.
        exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '" +
             std::string(prd) + "'");
    }
    void reopen(const char* prd) {
        exec("UPDATE CPR SET ESTADO = '' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '" +
             std::string(prd) + "'");
    }
};

TEST_F(AssociationTest, TheMembershipGivesTheValueWithTheReportedAndPendingNovelties) {
    EXPECT_EQ(find_policy("lq012"), &LQ012);
    struct Case {
        const char* situation;
        Membership membership;
        const char* association;  // the concept's "Asociacion"
        const char* dates;        // "LiqFechas"
        const char* handling;     // "MnjNovRep"
        const char* kind;         // "TpReportado"
        double reported;
        double pending;
        double paid;  // -1: nothing recorded
    };
    const rt::Date nov30 = make_date(11, 30, 2026), dec1 = make_date(12, 1, 2026);
    const Case cases[] = {
        {"10 % of a day's salary", {}, "FOND", "", "", "", 0, 0, 7'000},
        {"no percentage nor value", {"E011", 0}, "FOND", "", "", "", 0, 0, -1},
        {"no percentage nor value, a pending value",
         {"E011", 0},
         "FOND",
         "",
         "",
         "",
         0,
         40'000,
         40'000},
        {"a pending value is added once", {}, "FOND", "", "", "", 0, 5'000, 12'000},
        {"no association: the pending value once", {}, "", "", "", "", 0, 5'000, 5'000},
        {"the membership ended before the period",
         {"E011", 10, 0, 0, {}, nov30},
         "FOND",
         "S",
         "",
         "",
         0,
         0,
         -1},
        {"the dates not honoured", {"E011", 10, 0, 0, {}, nov30}, "FOND", "", "", "", 0, 0, 7'000},
        {"the membership ends on the first day",
         {"E011", 10, 0, 0, {}, dec1},
         "FOND",
         "S",
         "",
         "",
         0,
         0,
         7'000},
        {"a membership without end",
         {"E011", 10, 0, 0, nov30, {}},
         "FOND",
         "S",
         "",
         "",
         0,
         0,
         7'000},
        {"a membership from after the period",
         {"E011", 10, 0, 0, make_date(12, 16, 2026), {}},
         "FOND",
         "S",
         "",
         "",
         0,
         0,
         -1},
        {"reported, paid as reported", {}, "FOND", "", "", "", 3'000, 0, 3'000},
        {"reported with \"R\"", {}, "FOND", "", "R", "", 3'000, 0, 3'000},
        {"reported value added (\"S\", \"V\")", {}, "FOND", "", "S", "V", 20, 0, 7'020},
        {"reported percentage (\"S\")", {}, "FOND", "", "S", "", 20, 0, 1'400},
        {"reported and pending (\"S\", \"V\")", {}, "FOND", "", "S", "V", 20, 5'000, 12'020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        member(c.membership);
        variable("Asociacion", c.association);
        variable("LiqFechas", c.dates);
        variable("MnjNovRep", c.handling);
        variable("TpReportado", c.kind);
        ready();
        if (c.reported > 0) novelty(c.reported, 0, "");
        if (c.pending > 0) novelty(c.pending, 2, "2");
        LQ012();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
    }
}

// The value prorated by a grouping's hours against a reference time.
TEST_F(AssociationTest, TheValueFollowsTheHoursOfAGroupingAgainstTheReferenceTime) {
    // 1,000 % of a day's salary: 700,000 before the proration.
    member({"E011", 1000});
    run_kit::put_grouping_entry("HR12", "0001");
    variable("Agrup_Cpt_BH", "HR12");
    struct Case {
        const char* mode;  // "PromHrs"
        const char* time;  // "Tiempo"
        const char* rule;  // "TipoTiempo"
        const char* cap;   // "LimitaHrs_Tnm"
        double hours;
        double paid;
    };
    const Case cases[] = {
        {"P", "", "", "", 84, 560'000},
        {"T", "", "", "", 120, 800'000},
        {"T", "", "Menor", "", 120, 700'000},
        {"T", "", "Menor", "", 84, 560'000},
        // The month's 210 hours, the month's earlier hours added (none in a first fortnight).
        {"M", "", "", "", 105, 350'000},
        // 699,986.67; snapped to the month's hours, 700,000.
        {"M", "", "", "", 209.996, 699'987},
        {"M", "", "", "S", 209.996, 700'000},
        {"M", "140", "", "", 105, 525'000},
        // A reference time of 1: the value times the hours.
        {"F", "", "", "", 2, 1'400'000},
        {"F", "4", "", "", 2, 350'000},
        // The concept's own time, 0 here: no proration.
        {"", "", "", "", 84, 700'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("PromHrs '") + c.mode + "' Tiempo '" + c.time + "' TipoTiempo '" +
                     c.rule + "' LimitaHrs_Tnm '" + c.cap + "' " + std::to_string(c.hours));
        variable("PromHrs", c.mode);
        variable("Tiempo", c.time);
        variable("TipoTiempo", c.rule);
        variable("LimitaHrs_Tnm", c.cap);
        ready();
        result_line("0001", c.hours, 0);
        LQ012();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
    }
    // In a second fortnight "M" adds the hours the month's first fortnight accumulated.
    accumulate("E011", "0001", "1", 800'000, 80);
    variable("PromHrs", "M");
    variable("Tiempo", "");
    variable("TipoTiempo", "");
    variable("LimitaHrs_Tnm", "");
    ready("E011", "2");
    result_line("0001", 105, 0);
    LQ012();
    // 700,000 x 185 / 210 = 616,666.67.
    EXPECT_NEAR(recorded(), 616'667, 0.005);
    // A membership whose period condition is met takes the month's time whatever "PromHrs"
    // says (condition 1 is marked in every second fortnight).
    member({"E011", 1000, 0, 1});
    variable("PromHrs", "P");
    ready("E011", "2");
    result_line("0001", 105, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 616'667, 0.005);
}

// Day 31 of a second fortnight: nothing lost on it takes a day's hours off the base.
TEST_F(AssociationTest, DayThirtyOneComesOffTheHoursWhenNothingWasLostOnIt) {
    member({});
    run_kit::put_grouping_entry("HR12", "0001");
    variable("Agrup_Cpt_BH", "HR12");
    variable("PromHrs", "P");
    variable("CtrolDia31", "S");
    ready("E011", "2");
    result_line("0001", 105, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 6'533, 0.005);  // 6,533.33
    // "RevNov31" "N" does not look at the 31st: the same.
    variable("RevNov31", "N");
    ready("E011", "2");
    result_line("0001", 105, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 6'533, 0.005);  // 6,533.33
    // A whole day of leave on the 31st: the hours stay.
    variable("RevNov31", "");
    ASSERT_TRUE(demo::put_absence({"E011", "LNR", "AUS-T-031", make_date(12, 31, 2026), 7}));
    ready("E011", "2");
    result_line("0001", 105, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 7'000, 1e-6);
    // The first fortnight has no 31st.
    ready("E011", "1");
    result_line("0001", 105, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 7'000, 1e-6);
}

// "Revisames" "M" when the period condition fails (condition 2 is never marked): what the
// month's first fortnight paid and a day lost in the month since (E011's leave on the 16th)
// still compute the concept, and the value due is set against what was paid.
TEST_F(AssociationTest, TheMonthReviewSetsTheValueAgainstWhatTheMonthPaid) {
    run_kit::put_grouping_entry("BA12", "0001");
    run_kit::put_grouping_entry("PG12", "9912");
    member({});
    variable("Agrup_Cpt_BA", "BA12");
    variable("N_Con_Per", "2");
    variable("Revisames", "M");
    variable("AgrupPago", "PG12");
    variable("TipoDiasRest", "T");
    variable("CptDedu", "9913");
    struct Case {
        double paid_before;
        const char* cptdedu;
        const char* code;  // the concept of the line
        double posted;
        const char* type;
    };
    const Case cases[] = {
        {200'000, "9913", "9912", 100'000, "1"},
        {300'000, "9913", "9912", -1, "1"},
        {350'000, "9913", "9913", 50'000, "2"},
        // Without "CptDedu" the refund keeps the concept's code.
        {350'000, "", "9912", 50'000, "2"},
        // Nothing paid: not computed.
        {0, "9913", "9912", -1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paid_before) + " CptDedu '" + c.cptdedu + "'");
        variable("CptDedu", c.cptdedu);
        exec("DELETE FROM ACU WHERE EMPLEADO = 'E011'");
        if (c.paid_before > 0) accumulate("E011", "9912", "1", c.paid_before);
        ready("E011", "2");
        // A deduction is recorded against the earnings so far.
        GLO.W_T_DEV = 3'000'000;
        // 10 % of a base of 3,000,000.
        result_line("0001", 0, 3'000'000);
        LQ012();
        EXPECT_NEAR(recorded(c.code), c.posted, 0.005);
        EXPECT_EQ(TBC.TIPO.str(), c.type);
    }
    // The membership's condition fails too: the month is reviewed twice in the call, and
    // what it paid is subtracted once.
    variable("CptDedu", "9913");
    member({"E011", 10, 0, 2});
    exec("DELETE FROM ACU WHERE EMPLEADO = 'E011'");
    accumulate("E011", "9912", "1", 200'000);
    ready("E011", "2");
    result_line("0001", 0, 3'000'000);
    LQ012();
    EXPECT_NEAR(recorded("9912"), 100'000, 0.005);
    EXPECT_EQ(recorded("9913"), -1);
    // No day lost in the month (E001): not computed.
    accumulate("E001", "9912", "1", 200'000);
    member({"E001", 10, 0, 2});
    ready("E001", "2");
    result_line("0001", 0, 3'000'000);
    LQ012();
    EXPECT_EQ(recorded("9912"), -1);
    // With the condition met the review only rounds: nothing was summed to subtract.
    variable("N_Con_Per", "1");
    member({});
    ready("E011", "2");
    result_line("0001", 0, 3'000'005);
    LQ012();
    EXPECT_NEAR(recorded("9912"), 300'001, 0.005);
}

// The vacation rule when the period condition fails (condition 2 is never marked): Gloria
// Rojas leaves on Monday 14 December and comes back on Tuesday 22 (state 2 in the first
// fortnight).
TEST_F(AssociationTest, TheVacationRuleOfAFailedCondition) {
    member({"E007"});
    variable("N_Con_Per", "2");
    struct Case {
        const char* rule;
        const char* period_kind;
        bool paid;
    };
    const Case cases[] = {
        {"", "", false},
        {"N", "", false},
        {"I", "", true},
        {"E", "", false},
        // Back before the month's last period ends.
        {"IV", "", false},
        {"IR", "", false},
        // Back after the current period ends.
        {"IP", "", true},
        {"X", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("RestVac '") + c.rule + "'");
        variable("RestVac", c.rule);
        ready("E007", "1");
        ASSERT_EQ(GLO.W_VAC, 2);
        RUVAK::MOD.TIPOPERIODO = c.period_kind;
        LQ012();
        EXPECT_EQ(recorded() > 0, c.paid);
    }
    // Coming back on 5 January, after the month: "IV" and "IR" accept the state, "IR" not in
    // a vacation period.
    for (const auto& [rule, kind, paid] :
         {std::tuple{"IV", "", true}, std::tuple{"IR", "", true}, std::tuple{"IR", "V", false}}) {
        SCOPED_TRACE(std::string(rule) + " " + kind);
        variable("RestVac", rule);
        ready("E007", "1");
        GLO.F_REG_R = make_date(1, 5, 2027);
        RUVAK::MOD.TIPOPERIODO = kind;
        LQ012();
        EXPECT_EQ(recorded() > 0, paid);
    }
    // "RestVacEmp" "S" skips the rule: not computed.
    variable("RestVac", "I");
    variable("RestVacEmp", "S");
    ready("E007", "1");
    LQ012();
    EXPECT_EQ(recorded(), -1);
    // A first payroll ("BuscaPriLiq" "S", never paid) overrides the failed condition.
    variable("BuscaPriLiq", "S");
    ready("E007", "1");
    EMP.IND_P_LIQ = "";
    LQ012();
    EXPECT_NEAR(recorded(), 9'333, 0.005);  // 2,800,000 / 210 x 7 x 10 %
}

// The percentage of the period's basic salary ("B") and of a grouping over the month ("M").
TEST_F(AssociationTest, ThePercentageOfTheBasicSalaryAndOfTheMonthsGrouping) {
    variable("Pm1Ps1", "B");
    // Felipe Díaz's raise on 10 December: 9 days at 2,000,000 / 210 an hour, 6 at
    // 2,300,000 / 210, 1 % of 600,000 + 460,000.
    member({"E006", 1});
    ready("E006", "1");
    ASSERT_GT(GLO.W_F_CAMBIO.day_number(), 0);
    LQ012();
    EXPECT_NEAR(recorded(), 10'600, 1e-6);
    // Gloria Rojas's vacation days of the second fortnight come off with "Pm1Ps2" "V": the
    // 5 working days of 16 to 21 December (the payroll's day type), 10 of the fortnight's 15
    // days at 2,800,000 / 210 an hour; with "T" the days of the types "TiposdeDias" names,
    // all 6; without either the whole fortnight.
    member({"E007", 1});
    variable("Pm1Ps2", "V");
    ready("E007", "2");
    LQ012();
    EXPECT_NEAR(recorded(), 9'333, 0.005);
    variable("Pm1Ps2", "T");
    variable("TipoDiasRest", "T");
    variable("TiposdeDias", "HDF");
    ready("E007", "2");
    LQ012();
    EXPECT_NEAR(recorded(), 8'400, 0.005);
    variable("TipoDiasRest", "");
    variable("TiposdeDias", "");
    variable("Pm1Ps2", "");
    ready("E007", "2");
    LQ012();
    EXPECT_NEAR(recorded(), 14'000, 1e-6);
    // Jorge Niño's 14 hours of unpaid leave are 2 days off the first fortnight.
    member({"E010", 1});
    ready("E010", "1");
    LQ012();
    EXPECT_NEAR(recorded(), 7'587, 0.005);  // 7,587.26

    // "M": the grouping of the current period, with the month's earlier periods from the
    // second one on ("ForzaFinMes" sums the whole month from the first).
    run_kit::put_grouping_entry("AC12", "0001");
    variable("Pm1Ps1", "M");
    variable("Agrup_Cpt_AC", "AC12");
    member({"E011", 10});
    accumulate("E011", "0001", "1", 800'000, 80);
    accumulate("E011", "0001", "2", 890'000, 89);
    ready("E011", "1");
    result_line("0001", 80, 800'000);
    LQ012();
    EXPECT_NEAR(recorded(), 80'000, 1e-6);
    variable("ForzaFinMes", "S");
    ready("E011", "1");
    result_line("0001", 80, 800'000);
    LQ012();
    EXPECT_NEAR(recorded(), 80'000 + 169'000, 1e-6);
    variable("ForzaFinMes", "");
    exec("DELETE FROM ACU WHERE EMPLEADO = 'E011' AND PERIODO = '2'");
    reopen("2");
    ready("E011", "2");
    result_line("0001", 89, 890'000);
    LQ012();
    EXPECT_NEAR(recorded(), 89'000 + 80'000, 1e-6);
}

// Days, not percentages: "SML" replaces the value with days of the agreement's minimum
// wage, "SMA" adds days of salary; both record the days as hours.
TEST_F(AssociationTest, DaysOfSalaryAndOfTheAgreementsMinimumWage) {
    member({"E011", 15});
    variable("Pm1Ps1", "SMA");
    ready();
    LQ012();
    EXPECT_NEAR(recorded(), 10'000 * 7 * 15, 1e-6);
    EXPECT_NEAR(recorded_hours(), 15, 1e-9);
    variable("Pm1Ps1", "SML");
    ready();
    VSY.SAL_MIN_CONV = 60'000;
    LQ012();
    EXPECT_NEAR(recorded(), 900'000, 1e-6);
    EXPECT_NEAR(GLO.MLQBASE, 60'000, 1e-9);
    // "F": a fixed base entered times 100.
    member({"E011", 10});
    variable("Pm1Ps1", "F");
    variable("VlrFijo", "50000000");
    ready();
    LQ012();
    EXPECT_NEAR(recorded(), 50'000, 1e-6);
}

// The lost days of the value's proration, counted for the period, the month or the previous
// month.
TEST_F(AssociationTest, LostDaysProrateTheValue) {
    struct Case {
        const char* situation;
        const char* employee;
        const char* rule;   // "RestAusIncVac"
        const char* kinds;  // "TipoDiasRest"
        const char* cap;    // "topeInc"
        double value;
    };
    // Inés Vargas's incapacity of 3 to 5 December.
    const Case cases[] = {
        {"over 30 days", "E009", "P", "T", "", 27'000},
        {"over the period's 15", "E009", "T", "T", "", 24'000},
        {"the first two incapacity days not lost", "E009", "P", "I", "2", 29'000},
        {"more not lost than lost", "E009", "P", "I", "5", 30'000},
        {"no kind of lost day", "E009", "P", "X", "", 30'000},
        {"absences only", "E009", "P", "A", "", 30'000},
        // Jorge Niño's 2 days of unpaid leave over the period's 15 ordinary days.
        {"over the ordinary days", "E010", "S", "A", "", 26'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("RestAusIncVac", c.rule);
        variable("TipoDiasRest", c.kinds);
        variable("topeInc", c.cap);
        ready(c.employee, "1");
        association::Lq012 call;
        GLO.W_VLR_LIQ = 30'000;
        call.RESTAUSINCVAC();
        EXPECT_NEAR(GLO.W_VLR_LIQ, c.value, 1e-6);
    }
    // Hired inside the period ("CtrolIng" blank is "S"): Elena Castro's 20 days before the
    // 21st of the second fortnight, from the 16th, are 5 lost days.
    variable("RestAusIncVac", "P");
    variable("TipoDiasRest", "T");
    variable("topeInc", "");
    ready("E005", "2");
    {
        association::Lq012 call;
        GLO.W_VLR_LIQ = 30'000;
        call.RESTAUSINCVAC();
        EXPECT_EQ(call.wDiaing, 5);
        EXPECT_NEAR(GLO.W_VLR_LIQ, 25'000, 1e-6);
    }
    // Hired before the period and never paid: the days since the entry are owed, in either
    // calendar (31 October to 1 December: 31 days, 30 commercial ones).
    variable("RestAusIncVac", "S");
    for (const auto& [calendar, owed] : {std::pair{"", 31}, std::pair{"C", 30}}) {
        SCOPED_TRACE(std::string("calendar '") + calendar + "'");
        ready("E001", "1");
        EMP.IND_P_LIQ = "";
        EMP.F_ANTIGUEDAD = make_date(10, 31, 2026);
        NOM.CALENDARIO = calendar;
        association::Lq012 call;
        GLO.W_VLR_LIQ = 15'000;
        call.RESTAUSINCVAC();
        EXPECT_EQ(call.Diaing, owed);
        EXPECT_EQ(call.FINICIAL, make_date(10, 31, 2026));
        EXPECT_NEAR(GLO.W_VLR_LIQ, 1'000.0 * (15 + owed), 1e-6);
    }
}

// The ordinary days the value per day divides by, and the zero divisor.
TEST_F(AssociationTest, TheOrdinaryDaysOfTheValuePerDay) {
    variable("RestAusIncVac", "S");
    variable("TipoDiasRest", "X");
    variable("TiposdeDias", "H");
    struct Case {
        const char* ordinary;   // "TpOrdinario"
        const char* saturdays;  // "QuitarSabados"
        double days;
    };
    // 1 to 15 December: 12 working days (Sundays 6 and 13, the holiday on the 8th), two of
    // them Saturdays; the month's 210 hours are 30 days of 7.
    const Case cases[] = {
        {"", "", 15},    {"P", "", 15},    {"M", "", 30}, {"DH", "", 12},
        {"DH", "S", 10}, {"DHM", "S", 10}, {"C", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TpOrdinario '") + c.ordinary + "' QuitarSabados '" + c.saturdays +
                     "'");
        variable("TpOrdinario", c.ordinary);
        variable("QuitarSabados", c.saturdays);
        ready("E001", "1");
        association::Lq012 call;
        GLO.W_VLR_LIQ = 60'000;
        call.RESTAUSINCVAC();
        EXPECT_NEAR(call.wTtlDia, c.days, 1e-9);
        EXPECT_NEAR(call.VALORDIA, 60'000 / c.days, 1e-6);
        EXPECT_NEAR(GLO.W_VLR_LIQ, 60'000, 1e-6);
    }
    // No ordinary days: no value per day, and a line naming the routine.
    variable("TpOrdinario", "Z");
    ready("E001", "1");
    association::Lq012 call;
    GLO.W_VLR_LIQ = 60'000;
    call.RESTAUSINCVAC();
    EXPECT_EQ(GLO.W_VLR_LIQ, 0);
    EXPECT_TRUE(trace_has("LQ012 RESTAUSINCVAC divisor 0"));
}

// "Revisames" "MA" counts the previous month with its vacation state, and puts the
// period's state and ranges back for the employee's later concepts.
TEST_F(AssociationTest, ThePreviousMonthsCountLeavesThePeriodsVacationState) {
    variable("Revisames", "MA");
    variable("RestAusIncVac", "P");
    variable("TipoDiasRest", "T");
    ready("E007", "1");
    ASSERT_EQ(GLO.W_VAC, 2);
    ASSERT_EQ(GLO.GLOQVAC.records(), 1);
    const rt::Date leave = GLO.F_SAL_R, back = GLO.F_REG_R;
    {
        association::Lq012 call;
        GLO.W_VLR_LIQ = 30'000;
        call.RESTAUSINCVAC();
        EXPECT_EQ(call.FINICIAL, make_date(11, 1, 2026));
        EXPECT_EQ(call.FFINAL, make_date(11, 30, 2026));
        EXPECT_NEAR(GLO.W_VLR_LIQ, 30'000, 1e-6);
    }
    EXPECT_EQ(GLO.F_INICIAL, make_date(12, 1, 2026));
    EXPECT_EQ(GLO.F_FINAL, make_date(12, 15, 2026));
    EXPECT_EQ(GLO.W_VAC, 2);
    EXPECT_EQ(GLO.GLOQVAC.records(), 1);
    EXPECT_EQ(GLO.F_SAL_R, leave);
    EXPECT_EQ(GLO.F_REG_R, back);
    // January counts 1 to 30 December of the year before; March 1 to 28 February.
    for (const auto& [month, first, last] :
         {std::tuple{1, make_date(12, 1, 2025), make_date(12, 30, 2025)},
          std::tuple{3, make_date(2, 1, 2026), make_date(2, 28, 2026)}}) {
        SCOPED_TRACE(month);
        ready("E001", "1");
        GLO.F_INICIAL = make_date(month, 1, 2026);
        GLO.F_FINAL = make_date(month, 15, 2026);
        association::Lq012 call;
        call.RESTAUSINCVAC();
        EXPECT_EQ(call.FINICIAL, first);
        EXPECT_EQ(call.FFINAL, last);
        EXPECT_EQ(GLO.F_INICIAL, make_date(month, 1, 2026));
    }
}

// An employee on an incapacity beyond 180 days is paid at most his earnings so far; the
// rest waits as a held line.
TEST_F(AssociationTest, WhatTheEarningsDoNotCoverIsHeldBack) {
    run_kit::put_grouping_entry("BA12", "0001");
    member({});
    variable("Agrup_Cpt_BA", "BA12");
    variable("Grb_Inc180", "S");
    struct Case {
        double earnings;
        double posted;
        double held;  // -1: no line
    };
    const Case cases[] = {{300'000, 300'000, 200'000}, {0, -1, 500'000}, {600'000, 500'000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earnings);
        ready();
        RUVAK::MOD.QGMLQ.free();
        GLO.ENC_INC180 = 1;
        GLO.MLQBASE = 0;
        result_line("0001", 0, 5'000'000);
        GLO.W_T_DEV = c.earnings;
        LQ012();
        EXPECT_NEAR(recorded(), c.posted, 0.005);
        if (c.held < 0) {
            EXPECT_EQ(RUVAK::MOD.QGMLQ.records(), 0);
        } else {
            ASSERT_EQ(RUVAK::MOD.QGMLQ.records(), 1);
            const QgmlqEntry& h = RUVAK::MOD.QGMLQ.entry(1);
            EXPECT_EQ(h.EMPLEADO.str(), "E011");
            EXPECT_EQ(h.CONCEPTO.str(), "9912");
            EXPECT_EQ(h.TIPO.str(), "1");
            EXPECT_NEAR(h.VALOR, c.held, 0.005);
        }
    }
    // Without the incapacity the value is posted whole.
    ready();
    RUVAK::MOD.QGMLQ.free();
    GLO.ENC_INC180 = 0;
    result_line("0001", 0, 5'000'000);
    LQ012();
    EXPECT_NEAR(recorded(), 500'000, 0.005);
    EXPECT_EQ(RUVAK::MOD.QGMLQ.records(), 0);
}

// "NnvPenComp" "S": the pending novelties are posted at the posting, with the value or
// alone, through the restriction step or without it.
TEST_F(AssociationTest, PendingNoveltiesLeftForThePostingArePostedInEveryCase) {
    variable("NnvPenComp", "S");
    member({});
    ready();
    novelty(40'000, 4, "2");
    LQ012();
    EXPECT_NEAR(recorded(), 47'000, 0.005);
    EXPECT_NEAR(recorded_hours(), 4, 1e-9);
    // Nothing computed: the pending value alone.
    member({"E011", 0});
    ready();
    novelty(40'000, 4, "2");
    LQ012();
    EXPECT_NEAR(recorded(), 40'000, 0.005);
    // On vacation, a restriction step that posts nothing (it answers nothing while the
    // employee's flag is 1): only the pending value, with its hours.
    member({"E007"});
    exec("UPDATE CPT SET POL_RESTRIC = 'RTNNC' WHERE CONCEPTO = '9912'");
    ready("E007", "2");
    ASSERT_NE(GLO.W_VAC, 0);
    novelty(40'000, 4, "2");
    RUVAK::MOD.N_RCALL = 1;
    LQ012();
    RUVAK::MOD.N_RCALL = 0;
    EXPECT_NEAR(recorded(), 40'000, 0.005);
    EXPECT_NEAR(recorded_hours(), 4, 1e-9);
}

// The line under another concept and type, with the hours base as hours; the concept's
// entry shows its own code afterwards.
TEST_F(AssociationTest, TheLineUnderAnotherConceptWithTheHoursBase) {
    run_kit::put_grouping_entry("HR12", "0001");
    member({});
    variable("OtroCpt", "9914");
    variable("TipoCpt", "2");
    variable("GrbHoras", "S");
    variable("Agrup_Cpt_BH", "HR12");
    variable("PromHrs", "P");
    ready();
    // A deduction is recorded against the earnings so far.
    GLO.W_T_DEV = 1'000'000;
    result_line("0001", 96, 0);
    LQ012();
    EXPECT_NEAR(recorded("9914"), 6'400, 0.005);
    EXPECT_NEAR(recorded_hours("9914"), 96, 1e-9);
    EXPECT_EQ(recorded("9912"), -1);
    EXPECT_EQ(TBC.CONCEPTO.str(), "9912");
    EXPECT_EQ(TBC.TIPO.str(), "1");
}

// What stops the computation before the membership is read, and the employee record read
// again after the posting.
TEST_F(AssociationTest, NotPaidAMissingExcessConceptAndTheEmployeeReadAgain) {
    member({});
    variable("Npag", "S");
    ready();
    LQ012();
    EXPECT_EQ(recorded(), -1);
    // "Npag" leaves a reported value as reported.
    ready();
    novelty(3'000, 0, "");
    LQ012();
    EXPECT_NEAR(recorded(), 3'000, 0.005);
    variable("Npag", "");
    // A cap of mode "T" whose excess has no concept: a line under the web host, nothing paid.
    variable("Pm1Ps1", "T");
    variable("Pm1Ps2", "V");
    ready();
    LQ012();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(trace_has("Debe indicar el concepto de Exceso del Tope"));
    // With no "Vlr_1" the cap is 0: the whole value is the excess under "Campo_2".
    variable("Campo_2", "9913");
    ready();
    LQ012();
    EXPECT_EQ(recorded(), -1);
    EXPECT_NEAR(recorded("9913"), 7'000, 0.005);
    // "Liq:RsptaVlr" "C": the employee buffer holds the stored record again (read for the
    // concept itself, so without the cap that moves the line to "Campo_2").
    variable("Pm1Ps1", "");
    variable("Liq:RsptaVlr", "C");
    ready();
    EMP.APELLIDO = "Cambiado";
    LQ012();
    EXPECT_EQ(EMP.APELLIDO.clip(), "Londoño");
}

// The membership's fixed value: whole, split over the month's two fortnights, raised by the
// 31st, prorated by a grouping's hours or by the lost days, and held against the average.
TEST_F(AssociationTest, TheFixedValueAndItsProrations) {
    member({"E011", 0, 60'000});
    run_kit::put_grouping_entry("BA12", "0001");
    variable("Agrup_Cpt_BA", "BA12");
    struct Case {
        const char* kind;       // "TpVlrFijo"
        const char* proration;  // "RestAusIncVac"
        const char* quota;      // "TipoCUOTA"
        const char* prd;
        double hours;  // of the grouping
        double paid;
    };
    const Case cases[] = {
        {"", "", "", "1", 0, 60'000},
        {"M", "", "", "1", 0, 30'000},
        {"m", "", "", "2", 0, 30'000},
        // The second fortnight ends on the 31st: 16 of 15 days.
        {"J", "", "", "2", 0, 64'000},
        {"J", "", "", "1", 0, 60'000},
        // Over the period's 7 x 15 hours; 300 hours are cut to the month's 210.
        {"", "A", "", "1", 52.5, 30'000},
        {"", "A", "", "1", 300, 120'000},
        // Over the month's hours, or the period's with "P".
        {"", "M", "", "1", 105, 30'000},
        {"", "M", "P", "1", 105, 60'000},
        {"", "X", "", "1", 52.5, 60'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TpVlrFijo '") + c.kind + "' RestAusIncVac '" + c.proration +
                     "' TipoCUOTA '" + c.quota + "' period " + c.prd);
        variable("TpVlrFijo", c.kind);
        variable("RestAusIncVac", c.proration);
        variable("TipoCUOTA", c.quota);
        ready("E011", c.prd);
        result_line("0001", c.hours, 0);
        LQ012();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
    }
    // In the second fortnight "M" adds the first fortnight's hours with "BscPrdAntes" "H".
    accumulate("E011", "0001", "1", 0, 105);
    variable("TpVlrFijo", "");
    variable("RestAusIncVac", "M");
    variable("TipoCUOTA", "");
    variable("BscPrdAntes", "H");
    ready("E011", "2");
    result_line("0001", 52.5, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 45'000, 0.005);
    // The lost days through the fixed value: Inés Vargas's three days of incapacity over 30.
    member({"E009", 0, 30'000});
    variable("RestAusIncVac", "P");
    variable("TipoDiasRest", "T");
    ready("E009", "1");
    LQ012();
    EXPECT_NEAR(recorded(), 27'000, 0.005);
}

// "RftePromedio" "S": the excess over the concept's arithmetic average goes to a taxed
// concept; the concept goes on with its value, or with the average under "R".
TEST_F(AssociationTest, TheExcessOverTheArithmeticAverage) {
    member({"E011", 0, 1'000'000});
    variable("RftePromedio", "s");
    variable("CptGrabado", "9913");
    struct Case {
        double average;
        const char* rest;  // "RftePromResto"
        double taxed;      // -1: nothing under "CptGrabado"
        double paid;
    };
    const Case cases[] = {
        {800'000, "", 200'000, 1'000'000},
        {800'000, "R", 200'000, 800'000},
        {0, "", -1, 1'000'000},
        {0, "R", -1, 1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.average) + " RftePromResto '" + c.rest + "'");
        variable("RftePromResto", c.rest);
        ready();
        RUVAK::MOD.QPROMA.free();
        if (c.average > 0) {
            // The average is split over two entries of the concept.
            for (const char* code : {"9912", "9912"}) {
                RUVAK::MOD.QPROMA.buffer = QpromaEntry{};
                RUVAK::MOD.QPROMA.buffer.CONCEPTO = code;
                RUVAK::MOD.QPROMA.buffer.PROMARIT = c.average / 2;
                RUVAK::MOD.QPROMA.add();
            }
        }
        RUVAK::MOD.QPROMA.buffer = QpromaEntry{};
        RUVAK::MOD.QPROMA.buffer.CONCEPTO = "0001";
        RUVAK::MOD.QPROMA.buffer.PROMARIT = 5'000'000;
        RUVAK::MOD.QPROMA.add();
        LQ012();
        EXPECT_NEAR(recorded("9913"), c.taxed, 0.005);
        EXPECT_NEAR(recorded(), c.paid, 0.005);
        EXPECT_EQ(TBC.CONCEPTO.str(), "9912");
    }
    RUVAK::MOD.QPROMA.free();
}

// The cap at "Vlr_1": the capped value posted once under the concept, the excess carried
// under "Campo_2" when it names a concept and dropped when it does not.
TEST_F(AssociationTest, TheCapPostsTheConceptOnceAndCarriesTheExcess) {
    member({});
    variable("Pm1Ps1", "t");
    struct Case {
        const char* cap;     // "Vlr_1"
        const char* excess;  // "Campo_2"
        double paid;
        double carried;  // under 9913; -1: no line
    };
    const Case cases[] = {
        {"5000", "9913", 5'000, 2'000},
        {"5000", "", 5'000, -1},
        {"7000", "9913", 7'000, -1},
        {"8000", "", 7'000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Vlr_1 ") + c.cap + " Campo_2 '" + c.excess + "'");
        variable("Vlr_1", c.cap);
        variable("Campo_2", c.excess);
        ready();
        LQ012();
        EXPECT_EQ(lines(), 1);
        EXPECT_NEAR(recorded(), c.paid, 0.005);
        EXPECT_NEAR(recorded("9913"), c.carried, 0.005);
    }
}

// A value in the grouping not to be paid moves the concept's value to "CptNPag" or drops it.
TEST_F(AssociationTest, AGroupingNotToBePaidMovesOrDropsTheValue) {
    member({});
    run_kit::put_grouping_entry("NP12", "0002");
    variable("Agrup_NPag", "NP12");
    struct Case {
        const char* where;   // "busca_nvn"
        const char* other;   // "CptNPag"
        double result;       // of 0002 in the period's results
        bool reported;       // a novelty of 0002 from here on
        double paid, moved;  // -1: no line
    };
    const Case cases[] = {
        {"", "", 100, false, -1, -1},
        {"", "9913", 100, false, -1, 7'000},
        {"", "9913", 0, false, 7'000, -1},
        {"S", "9913", 100, false, 7'000, -1},
        // Results first, then the novelties.
        {"", "9913", 0, true, -1, 7'000},
        {"A", "9913", 0, true, 7'000, -1},
        {"S", "", 0, true, -1, -1},
    };
    bool reported = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("busca_nvn '") + c.where + "' CptNPag '" + c.other + "' " +
                     std::to_string(c.result) + (c.reported ? " reported" : ""));
        if (c.reported && !reported) {
            demo::NoveltyRow n;
            n.employee = "E011";
            n.concept_code = "0002";
            n.value = 100;
            n.date = make_date(12, 7, 2026);
            n.paid_on = n.date;
            n.cost_centre = "100";
            ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
            reported = true;
        }
        variable("busca_nvn", c.where);
        variable("CptNPag", c.other);
        ready();
        if (c.result > 0) result_line("0002", 0, c.result);
        LQ012();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
        EXPECT_NEAR(recorded("9913"), c.moved, 0.005);
    }
}

// The entry and retirement days inside the fortnight, and the days less a day type.
TEST_F(AssociationTest, EntryRetirementAndDayTypeProrateTheValue) {
    // 15 % of a day's salary: 10,500, 700 a day of the fortnight.
    member({"E011", 15});
    variable("Ctl_Ing", "s");
    struct Case {
        rt::Date entry, retirement;
        const char* divisor;  // "Ctl_IngDiv"
        double paid;
    };
    const rt::Date nov1 = make_date(11, 1, 2026);
    const Case cases[] = {
        {make_date(12, 6, 2026), {}, "", 7'000},
        {make_date(12, 6, 2026), make_date(12, 10, 2026), "", 3'500},
        {nov1, {}, "", 10'500},
        // The retirement day is worked: retiring on the 15th loses nothing.
        {nov1, make_date(12, 15, 2026), "", 10'500},
        {nov1, make_date(12, 14, 2026), "", 9'800},
        {nov1, make_date(12, 20, 2026), "", 10'500},
        // A value per day over 30 days: 350 a day.
        {make_date(12, 6, 2026), {}, "30", 3'500},
        // An entry after the period leaves no day.
        {make_date(12, 20, 2026), {}, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(rt::day_of(c.entry)) + " " +
                     std::to_string(c.retirement.day_number()) + " '" + c.divisor + "'");
        variable("Ctl_IngDiv", c.divisor);
        ready();
        EMP.F_ANTIGUEDAD = c.entry;
        EMP.F_RETIRO = c.retirement;
        LQ012();
        EXPECT_NEAR(recorded(), c.paid, 0.5);
    }
    variable("Ctl_Ing", "");
    // Over 30 days less the fortnight's two Sundays (6 and 13 December): 10,500 x 28 / 30.
    variable("Nro_dias", "30");
    variable("Tipo_Dia", "D");
    ready();
    LQ012();
    EXPECT_NEAR(recorded(), 9'800, 0.005);
}

// The split at a cap of two legal minimum wages: above it under the concept, up to it under
// the non-taxed concept, once the value reaches the base grouping.
TEST_F(AssociationTest, TheSplitAtACapOfMinimumWages) {
    run_kit::put_grouping_entry("BS12", "0001");
    variable("CtrolTope", "S");
    variable("Agrup_Base", "BS12");
    variable("TipTopBase", "Legal");
    variable("TipoTopeGrab", "legal");
    variable("CptNGra", "9913");
    struct Case {
        double value, base;
        const char* wages;  // "Tbc:NSalTopeGrab"
        double paid, untaxed;
    };
    const Case cases[] = {
        {6'000'000, 5'000'000, "", 3'400'000, 2'600'000},
        {2'000'000, 1'000'000, "", -1, 2'000'000},
        {4'000'000, 5'000'000, "", 4'000'000, -1},
        {6'000'000, 5'000'000, "3", 2'100'000, 3'900'000},
        {6'000'000, 0, "", 6'000'000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.base) + " '" + c.wages + "'");
        member({"E011", 0, c.value});
        variable("Tbc:NSalTopeGrab", c.wages);
        ready();
        VSY.SAL_MIN_LEGA = 1'300'000;
        if (c.base > 0) result_line("0001", 0, c.base);
        LQ012();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
        EXPECT_NEAR(recorded("9913"), c.untaxed, 0.005);
    }
}

// The absences of a grouping against the month's hours or by a table of absence days, and
// the percentage by the month salary's table.
TEST_F(AssociationTest, AbsencesAndTheMonthSalarysPercentage) {
    member({"E011", 0, 100'000});
    run_kit::put_grouping_entry("AU12", "0003");
    exec(
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
        "('U1', 0, 5, 50000), ('U1', 5.01, 99, 200000), "
        "('P1', 2000000, 3000000, 40)");
    variable("AgrupAusencias", "AU12");
    // 21 hours of absence over the month's 210.
    ready();
    result_line("0003", 21, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 90'000, 0.005);
    // Three days of absence in the table: 50,000 less; eight days take everything.
    variable("TpCtlAus", "tim");
    variable("Tabla", "U1");
    ready();
    result_line("0003", 21, 0);
    LQ012();
    EXPECT_NEAR(recorded(), 50'000, 0.005);
    ready();
    result_line("0003", 56, 0);
    LQ012();
    EXPECT_EQ(recorded(), -1);
    variable("AgrupAusencias", "");
    // E011's month salary, 2,100,000, is in the row of 40 %; without a row nothing is paid.
    variable("Proporcional", "L");
    variable("TablaPorc", "P1");
    ready();
    LQ012();
    EXPECT_NEAR(recorded(), 40'000, 0.005);
    variable("TablaPorc", "X9");
    ready();
    LQ012();
    EXPECT_EQ(recorded(), -1);
}

// A flexible salary's hourly salary at 100 %, the integral salary's benefits factor, and the
// deduction cap in tax value units (52,374 in 2026).
TEST_F(AssociationTest, FlexibleAndIntegralSalaryAndTheDeductionCap) {
    member({});
    ready();
    GLO.HSLTPSALARIO = "F";
    struct Flexible {
        double percent;    // GLO.HSLPORCDESAL
        const char* keep;  // "MnjSalario"
        double hourly;
    };
    for (const Flexible& f :
         {Flexible{70, "", 10'000}, Flexible{0, "", 7'000}, Flexible{70, "70", 7'000}}) {
        SCOPED_TRACE(std::to_string(f.percent) + " '" + f.keep + "'");
        variable("MnjSalario", f.keep);
        GLO.HSLPORCDESAL = f.percent;
        association::Lq012 call;
        call.W_SALH_ACT = 7'000;
        call.VERSALFLEXIBLE();
        EXPECT_NEAR(call.W_SALH_ACT, f.hourly, 1e-9);
    }
    EXPECT_TRUE(trace_has("Empleado Con Flexible Sin % DESALARIZACION"));
    GLO.HSLTPSALARIO = "";
    GLO.HSLPORCDESAL = 100;
    // The integral salary with a benefits factor of 30 %.
    EMP.REL_LABORAL = VSY.REL_SALIN.str();
    EMP.FACT_PREST = 30;
    for (const auto& [how, value] :
         {std::pair{"D", 1'000'000.0}, std::pair{"s", 910'000.0}, std::pair{"", 1'300'000.0}}) {
        variable("FACT_PRES", how);
        association::Lq012 call;
        call.w_SalhAct = 1'300'000;
        call.SALARIOINTEGRAL();
        EXPECT_NEAR(call.w_SalhAct, value, 1e-6) << how;
    }
    struct Cap {
        const char* kind;  // "TipDed"
        const char* cap;   // "TopDed"
        double deduction;
    };
    for (const Cap& c : {Cap{"P", "", 317 * 52'374.0}, Cap{"a", "", 3800.0 / 12 * 52'374},
                         Cap{"A", "", 20'000'000}, Cap{"P", "100", 100 * 52'374.0}}) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.cap + "'");
        variable("TipDed", c.kind);
        variable("TopDed", c.cap);
        association::Lq012 call;
        call.DEDUCCION = 20'000'000;
        call.TOPE_DEDUC();
        EXPECT_NEAR(call.DEDUCCION, c.deduction, 1e-6);
    }
    // A year without a tax value unit leaves the deduction uncapped.
    GLO.ANO = "1990";
    association::Lq012 call;
    call.DEDUCCION = 20'000'000;
    call.TOPE_DEDUC();
    EXPECT_EQ(call.DEDUCCION, 20'000'000);
    EXPECT_TRUE(trace_has("Tabla ESSO ValorUVT No encontrado , para el AÑO 1990"));
}

// The flexible modes on E011's 10,000 an hour (a fortnight of 1,050,000), the voluntary
// contribution split at its legal cap, and the deduction net of the month's earlier ones.
TEST_F(AssociationTest, TheFlexibleVoluntaryAndCappedDeductionModes) {
    member({});
    struct Flexible {
        const char* mode;
        const char* share;  // "PorcFlexible"
        double paid;
    };
    const Flexible flexible[] = {
        {"BF", "0.3", 150'000},  // 1,050,000 / 0.7 x 10 %
        {"SF", "0.3", 45'000},   // 1,050,000 / 0.7 x 0.3 x 10 %
        {"BF", "1", -1},         // a share of 1 divides by 0: nothing
    };
    for (const Flexible& f : flexible) {
        SCOPED_TRACE(std::string(f.mode) + " " + f.share);
        variable("Pm1Ps1", f.mode);
        variable("PorcFlexible", f.share);
        ready();
        LQ012();
        EXPECT_NEAR(recorded(), f.paid, 0.005);
    }
    EXPECT_TRUE(trace_has("LQ012 BF divisor 0"));
    variable("PorcFlexible", "");
    // "TT": 10 % of the month's 2,100,000 is 210,000; the table row has no second value, so
    // the legal part is capped at "Tope" and the rest goes under "CptoVol".
    exec(
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02) VALUES "
        "('V1', 0, 99999999, 0, 0)");
    variable("Pm1Ps1", "TT");
    variable("CptoVol", "9913");
    struct Voluntary {
        const char* cap;  // "Tope"
        double legal, extra;
    };
    for (const Voluntary& v :
         {Voluntary{"150000", 150'000, 60'000}, Voluntary{"300000", 210'000, -1}}) {
        SCOPED_TRACE(v.cap);
        variable("Tope", v.cap);
        ready();
        TBC.TABLA = "V1";
        LQ012();
        EXPECT_NEAR(recorded(), v.legal, 0.005);
        EXPECT_NEAR(recorded("9913"), v.extra, 0.005);
    }
    // No table: nothing added.
    ready();
    TBC.TABLA = "";
    LQ012();
    EXPECT_EQ(recorded(), -1);
    // "MA": 10 % of the grouping's 1,000,000 less the 30,000 already deducted.
    run_kit::put_grouping_entry("BA12", "0001");
    run_kit::put_grouping_entry("DD12", "9914");
    variable("Pm1Ps1", "MA");
    variable("AgrupVlr", "BA12");
    variable("AgrupVlrDed", "DD12");
    ready();
    result_line("0001", 0, 1'000'000);
    result_line("9914", 0, 30'000);
    LQ012();
    EXPECT_NEAR(recorded(), 70'000, 0.005);
}

}  // namespace
