// The day-count allowance on the demo company's telephone allowance (0100: 60,000 a month,
// by full month, only in second fortnights, a hire of the month from its day): its
// admission (reported base, seniority date, period condition with each vacation rule,
// first payment), the full month, reported hours, and the posting and refund routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/daycount/lq26a.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

constexpr double kMonth = 60'000;

class DaycountAllowanceTest : public run_kit::PolicyTest {
  protected:
    // The employee and the telephone allowance as the concept loop hands them over.
    void ready(const char* employee, const char* prd = "2") {
        period(prd);
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare(employee, "0100");
        TBC.REDONDEO = "T";
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0100", name, value);
    }
    // The recorded line of the concept, -1 when none.
    static double line(const char* code = "0100") { return testkit::recorded_value(code); }
    static double pay() {
        LQ26A();
        return line();
    }
    static void novelty(const char* code, double hours, double value) {
        TabNEntry n;
        n.CONCEPTO = code;
        n.HORAS = hours;
        n.VALOR = value;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
};

TEST_F(DaycountAllowanceTest, TheDispatchTableAnswersTheAllowance) {
    EXPECT_EQ(find_policy("lq26a"), &LQ26A);
}

// The demo: the month whole in the second fortnight; Elena Castro, hired on Monday 21
// December, 10 of the 30 days (21 to 30); nothing in the first fortnight.
TEST_F(DaycountAllowanceTest, TheMonthIsPaidInTheSecondFortnightAndAHireFromItsDay) {
    ready("E001");
    EXPECT_DOUBLE_EQ(pay(), kMonth);
    ready("E005");
    EXPECT_DOUBLE_EQ(pay(), 20'000);
    ready("E001", "1");
    EXPECT_EQ(pay(), -1);
    // Gloria Rojas's vacation goes through the configurable restriction policy, which pays a
    // leave as computed ("Rt:Pm1" "C"); with "N" nothing is recorded.
    ready("E007");
    EXPECT_EQ(GLO.W_VAC, 2);
    EXPECT_DOUBLE_EQ(pay(), kMonth);
    set("Rt:Pm1", "N");
    ready("E007");
    EXPECT_EQ(pay(), -1);
}

// "Npag" "S" pays only with a reported base (novelties of "CptReportado"); "MnjNpag" "S"
// decides the same in the body; the seniority control date stops employees hired on or
// after it.
TEST_F(DaycountAllowanceTest, AReportedBaseAndTheSeniorityDateDecideTheAdmission) {
    set("Npag", "S");
    set("CptReportado", "0101");
    ready("E001");
    EXPECT_EQ(pay(), -1);
    ready("E001");
    novelty("0101", 0, 100'000);
    EXPECT_DOUBLE_EQ(pay(), kMonth);
    set("MnjNpag", "S");
    ready("E001");
    EXPECT_EQ(pay(), -1);
    set("Npag", "");
    set("MnjNpag", "");

    const std::int32_t hired = make_date(2, 1, 2022).day_number();  // Ana Gómez
    set("CtrolFechAnt", std::to_string(hired));
    ready("E001");
    EXPECT_EQ(pay(), -1);
    set("CtrolFechAnt", std::to_string(hired + 1));
    ready("E001");
    EXPECT_DOUBLE_EQ(pay(), kMonth);
}

// A failed period condition (the first fortnight) is still paid in the vacation situations
// "RestVac" names; the restriction policy is left out so that only the admission decides.
TEST_F(DaycountAllowanceTest, AFailedPeriodConditionIsPaidInTheSituationsOfRestVac) {
    struct Case {
        const char* rule;
        std::uint8_t state;
        long back_day;  // day of the return; past the month when above 31
        const char* period_type;
        bool paid;
    };
    const Case cases[] = {
        {"", 2, 40, "", false},   {"N", 2, 40, "", false},   {"I", 2, 22, "", true},
        {"I", 1, 40, "", false},  {"I", 0, 0, "", false},    {"E", 1, 40, "", true},
        {"E", 2, 22, "", false},  {"VA", 2, 22, "V", true},  {"VA", 2, 22, "", false},
        {"IR", 2, 40, "", true},  {"IR", 2, 40, "V", false}, {"IR", 2, 22, "", false},
        {"IV", 2, 40, "V", true}, {"IV", 2, 22, "", false},  {"R", 2, 40, "V", true},
        {"R", 2, 40, "", false},  {"X", 3, 10, "", true},    {"X", 0, 0, "", false},
    };
    for (const Case& c : cases) {
        set("RestVac", c.rule);
        ready("E001", "1");
        TBC.POL_RESTRIC = "";
        GLO.GLOQVAC.free();
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.state == 0 ? rt::Date{} : make_date(12, 14, 2026);
        GLO.F_REG_R = c.back_day == 0 ? rt::Date{} : make_date(12, 1, 2026) + (c.back_day - 1);
        RUVAK::MOD.TIPOPERIODO = c.period_type;
        EXPECT_EQ(pay(), c.paid ? kMonth : -1) << c.rule << " state " << int(c.state) << " back "
                                               << c.back_day << " " << c.period_type;
    }
    RUVAK::MOD.TIPOPERIODO = "";
}

// Two vacation ranges: one leave in the period is enough for "I".
TEST_F(DaycountAllowanceTest, OneRangeThatPassesIsEnough) {
    set("RestVac", "I");
    for (const auto& [second, paid] :
         {std::pair{std::uint8_t{2}, true}, {std::uint8_t{3}, false}}) {
        ready("E001", "1");
        TBC.POL_RESTRIC = "";
        GLO.GLOQVAC.free();
        for (std::uint8_t state : {std::uint8_t{3}, second}) {
            GLO.GLOQVAC.buffer = GloqvacEntry{};
            GLO.GLOQVAC.buffer.W_VAC = state;
            GLO.GLOQVAC.buffer.F_SAL_R = make_date(12, state == 3 ? 1 : 12, 2026);
            GLO.GLOQVAC.buffer.F_REG_R = make_date(12, state == 3 ? 4 : 20, 2026);
            GLO.GLOQVAC.add();
        }
        GLO.W_VAC = 9;
        EXPECT_EQ(pay(), paid ? kMonth : -1) << int(second);
        EXPECT_EQ(GLO.W_VAC, 9);
    }
    GLO.GLOQVAC.free();
}

// How the first payment is found, and what the full month then pays: for Elena Castro,
// hired on the 21st, 10 of 30 days with the period condition (it holds in the second
// fortnight), 10 days plus a full month without one; the full month when not a first
// payment.
TEST_F(DaycountAllowanceTest, TheFirstPaymentDecidesTheFullMonth) {
    struct Case {
        const char* rule;
        const char* employee;
        const char* mark;  // EMP.IND_P_LIQ
        const char* condition;
        double paid;
    };
    const Case cases[] = {
        {"MC", "E005", "1", "1", 20'000},        {"MC", "E001", "0", "1", kMonth},
        {"CP", "E005", "1", "1", 20'000},        {"CP", "E001", "0", "1", kMonth},
        {"AMC", "E005", "1", "1", 20'000},       {"N", "E005", "0", "1", kMonth},
        {"S", "E005", "0", "", 20'000 + kMonth}, {"S", "E005", "1", "", kMonth},
        {"", "E005", "", "", 20'000 + kMonth},   {"", "E005", "2", "", kMonth},
        {"MC", "E005", "0", "", kMonth},  // "MC" needs a period condition that holds
    };
    for (const Case& c : cases) {
        set("BuscaPriLiq", c.rule);
        set("N_Con_Per", c.condition);
        ready(c.employee);
        EMP.IND_P_LIQ = c.mark;
        EXPECT_DOUBLE_EQ(pay(), c.paid)
            << c.rule << " " << c.employee << " " << c.mark << " " << c.condition;
    }
}

TEST_F(DaycountAllowanceTest, DiasMesIsTheMonthOfTheProration) {
    // "DiasMes" 31: 11 days of 31 from the 21st.
    set("DiasMes", "31");
    ready("E005");
    EXPECT_NEAR(pay(), kMonth / 31 * 11, 0.005);
    set("DiasMes", "0");
    ready("E005");
    EXPECT_DOUBLE_EQ(pay(), 20'000);
}

// Reported hours without a value are valued at the year's subsidy per hour; the policy's
// own computation does not run.
TEST_F(DaycountAllowanceTest, ReportedHoursAreValuedAtTheYearsSubsidy) {
    ready("E001");
    novelty("0100", 8, 0);
    const double per_month = TNM.HORS_POR_MES;
    EXPECT_DOUBLE_EQ(pay(), rt::round_to(8 * 249'095 / per_month, 1));
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 0);  // "GrbHoras" blank: the line carries no hours
    exec("DELETE FROM ESSO WHERE ANO = '2026' AND SERVICIO = 'SUBTRANSP'");
    ready("E001");
    novelty("0100", 8, 0);
    EXPECT_EQ(pay(), -1);
    EXPECT_TRUE(trace_has("Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO 2026"));
}

// A base in "Agrup_NPag" moves the value to "CptNPag", or drops it when that is blank.
TEST_F(DaycountAllowanceTest, ABaseInTheInhibitingGroupingMovesOrDropsThePayment) {
    set("Agrup_NPag", "BASI");
    for (const char* other : {"0103", ""}) {
        set("CptNPag", other);
        ready("E001");
        testkit::record_line("0001", 875'452.5);
        EXPECT_EQ(pay(), -1) << other;
        EXPECT_EQ(line("0103"), *other ? kMonth : -1) << other;
    }
    // No basic salary in the period: paid.
    set("CptNPag", "0103");
    ready("E001");
    EXPECT_DOUBLE_EQ(pay(), kMonth);
}

// The other subsidy's line: 0.5 x 60,000 x 15 / 60,000; without a value per period the
// line would divide by 0 and nothing is paid for it.
TEST_F(DaycountAllowanceTest, TheOtherSubsidyLineIsAShareOfTheValue) {
    set("OtroSubsidio", "50");
    set("CptOtroSubsidio", "0104");
    ready("E001");
    EXPECT_DOUBLE_EQ(pay(), kMonth);
    EXPECT_DOUBLE_EQ(line("0104"), 7.5);

    ready("E001");
    daycount_allowance::Lq26a call;
    call.TBC_.CPTOTROSUBSIDIO = "0104";
    call.TBC_.OTROSUBSIDIO = 0.5;
    call.TBC_.VLR_SUB = 0;
    GLO.W_VLR_LIQ = kMonth;
    EXPECT_TRUE(call.MVTLIQ());
    EXPECT_DOUBLE_EQ(line(), kMonth);
    EXPECT_EQ(line("0104"), -1);
    EXPECT_TRUE(trace_has("otro subsidio no pagado EMPLEADO E001"));
    EXPECT_EQ(TBC.CONCEPTO.str(), "0100");
}

// The refunds: a value given back under "Cpto_dev" with type "2", and what "Agrup_Rel"
// paid in the window given back by REV_DEVOL, which ends the call.
TEST_F(DaycountAllowanceTest, RefundsAreRecordedUnderTheRefundConcept) {
    ready("E001");
    GLO.W_T_DEV = 1'000'000;  // the net the refunds come from
    daycount_allowance::Lq26a call;
    call.TBC_.CPTO_DEV = "0105";
    GLO.W_VLR_LIQ = 12'000;
    call.DEVOLUCION();
    EXPECT_DOUBLE_EQ(line("0105"), 12'000);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 0);
    EXPECT_EQ(TBC.CONCEPTO.str(), "0100");
    EXPECT_EQ(TBC.TIPO.str(), "1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '0105' AND TIPO_C = '2'"), 1);

    ready("E001");
    GLO.W_T_DEV = 10'000'000;
    // The window of "TipRel" "MC": November, whose two fortnights of basic salary Ana
    // Gómez has accumulated.
    GLO.F_I = make_date(11, 1, 2026);
    GLO.F_F = make_date(11, 30, 2026);
    daycount_allowance::Lq26a again;
    again.TBC_.RELIQUIDA = "S";
    again.TBC_.AGRUP_REL = "BASI";
    again.TBC_.CPTO_DEV = "0105";
    run_kit::put_variable("0100", "TipRel", "MC");
    EXPECT_THROW(again.REV_DEVOL(), daycount_allowance::CallEnded);
    EXPECT_DOUBLE_EQ(line("0105"), 1'750'905);
    EXPECT_EQ(line("0100"), -1);
    EXPECT_EQ(TBC.CONCEPTO.str(), "0100");
    // Without "Reliquida" "S" nothing is refunded and the call goes on.
    ready("E001");
    daycount_allowance::Lq26a not_asked;
    not_asked.TBC_.AGRUP_REL = "TELE";
    not_asked.TBC_.CPTO_DEV = "0105";
    EXPECT_NO_THROW(not_asked.REV_DEVOL());
    EXPECT_EQ(line("0105"), -1);
}

}  // namespace
