// The proportional hours by day type on reported hours: how the handling code settles the
// novelties, each kind of subtraction with the line of the hours not paid, each proration
// mode, and the employees left out for vacation.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

constexpr const char* kHoursByDayTypeTestConcept = "0001";
constexpr double kHoursByDayTypeTestHourly = 10'000;

struct HoursByDayTypeTestLine {
    double value = -1, hours = -1;  // -1: no line
};

class HoursByDayTypeTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        ready("1");
        // The subtraction grouping: 3 hours worth 30,000 already recorded, and a novelty of
        // 3 hours of the concept that reduces the basic salary.
        run_kit::put_grouping_entry("TRST", "0002");
        run_kit::put_grouping_entry("TPRO", "0003");
    }
    void ready(const char* prd) {
        period(prd);
        prepare("E001", kHoursByDayTypeTestConcept);
        TBC.POL_PERIOD = "LQ29N";
        TBC.POL_RESTRIC = "";
        GLO.W_SALH_ACT = kHoursByDayTypeTestHourly;
        GLO.HORAS_DFS = 0;
        RUVAK::MOD.VERIFICAVAC = "";
        RUVAK::MOD.FFINTEM = rt::Date{};
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable(kHoursByDayTypeTestConcept, name, value);
    }
    static void recorded(const char* code, double hours, double value) {
        testkit::record_line(code, value, hours);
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
    static HoursByDayTypeTestLine line(const char* code) {
        HoursByDayTypeTestLine l;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) {
            if (e.CONCEPTO.clip() == code) l = {e.VALOR, e.HORAS};
        }
        return l;
    }
    // The concept computed on a reported novelty of its own.
    HoursByDayTypeTestLine pay(double hours, double value) {
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.W_VLR_LIQ = GLO.W_HRS_LIQ = 0;
        GLO.W_VLR = GLO.W_HRS = GLO.W_VLR_P = GLO.W_HRS_P = 0;
        recorded("0002", 3, 30'000);
        recorded("0003", 60, 0);
        novelty(kHoursByDayTypeTestConcept, hours, value);
        LQ29N();
        return line(kHoursByDayTypeTestConcept);
    }
};

TEST_F(HoursByDayTypeTest, TheDispatchTableAnswersThePolicy) {
    EXPECT_EQ(find_policy("lq29n"), &LQ29N);
}

// Hours without value ("01") are valued at the hourly salary, less "AgrRestarRep"; hours
// with a value stay as reported; "MnjNovRep" "S" posts them before any subtraction.
TEST_F(HoursByDayTypeTest, TheHandlingCodeSettlesTheReportedNovelties) {
    struct Case {
        const char* what;
        const char* handling;   // "ManejoRep"
        const char* unchanged;  // "MnjNovRep"
        const char* restar;     // "AgrRestarRep"
        const char* kind;       // "TipoResta"
        double hours, value;
        HoursByDayTypeTestLine expected;
    } cases[] = {
        {"horas sin valor", "", "", "", "", 8, 0, {80'000, 8}},
        {"horas y valor", "", "", "", "", 5, 50'000, {50'000, 5}},
        {"menos AgrRestarRep", "", "", "TRST", "", 8, 0, {50'000, 5}},
        {"AgrRestarRep mayor", "", "", "TPRO", "", 8, 0, {}},
        {"N con valor", "N", "", "", "", 5, 50'000, {50'000, 5}},
        {"sin cambio", "", "s", "", "T", 5, 50'000, {50'000, 5}},
        {"sin cambio no aplica", "", "", "", "T", 5, 50'000, {}},
    };
    for (const Case& c : cases) {
        set("Agrup_Rsta", *c.kind ? "TRST" : "");
        set("ManejoRep", c.handling);
        set("MnjNovRep", c.unchanged);
        set("AgrRestarRep", c.restar);
        set("TipoResta", c.kind);
        const HoursByDayTypeTestLine l = pay(c.hours, c.value);
        EXPECT_DOUBLE_EQ(l.value, c.expected.value) << c.what;
        EXPECT_DOUBLE_EQ(l.hours, c.expected.hours) << c.what;
    }
}

// 8 reported hours less the 3 hours of "Agrup_Rsta" (worth 30,000): "T" pays nothing, "P"
// the hours left at the hourly salary, any other kind the value and hours less the
// grouping's; "CptNoPag" takes the hours not paid without value.
TEST_F(HoursByDayTypeTest, EachKindOfSubtraction) {
    struct Case {
        const char* kind;
        const char* unpaid_concept;
        HoursByDayTypeTestLine expected, unpaid;
    } cases[] = {
        {"T", "", {}, {}},
        {"p", "", {50'000, 5}, {}},
        {"P", "0145", {50'000, 5}, {0, 3}},
        {"", "", {50'000, 5}, {}},
    };
    set("Agrup_Rsta", "TRST");
    for (const Case& c : cases) {
        set("TipoResta", c.kind);
        set("CptNoPag", c.unpaid_concept);
        const HoursByDayTypeTestLine l = pay(8, 0);
        EXPECT_DOUBLE_EQ(l.value, c.expected.value) << c.kind;
        EXPECT_DOUBLE_EQ(l.hours, c.expected.hours) << c.kind;
        const HoursByDayTypeTestLine u = line("0145");
        EXPECT_DOUBLE_EQ(u.hours, c.unpaid.hours) << c.kind;
        EXPECT_DOUBLE_EQ(u.value, c.unpaid.value) << c.kind;
    }
    EXPECT_EQ(TBC.CONCEPTO.clip(), kHoursByDayTypeTestConcept);  // the concept's own code is back
}

// "VSY" caps the hours at the period's hours less the basic salary's novelties and the rest
// hours already paid: only the hours above the cap go to "CptNoPag", the concept keeps the
// cap at the hourly salary.
TEST_F(HoursByDayTypeTest, TheNetHoursCapGivesOnlyTheExcessToTheUnpaidConcept) {
    VSY.AGR_CP_B = "TRST";
    set("TipoResta", "VSY");
    set("CptNoPag", "0145");
    GLO.QMLQ.free();
    GLO.TAB_N.free();
    novelty("0002", 3, 0);
    novelty(kHoursByDayTypeTestConcept, 8, 0);
    // The period's hours less 3 and less the rest hours already paid leave 5.
    GLO.HORAS_DFS = TNM.HRS_DIA * TNM.DIAS_P - 3 - 5;
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ = 0;
    LQ29N();
    const HoursByDayTypeTestLine l = line(kHoursByDayTypeTestConcept), u = line("0145");
    EXPECT_DOUBLE_EQ(l.hours, 5);
    EXPECT_DOUBLE_EQ(l.value, 50'000);
    EXPECT_DOUBLE_EQ(u.hours, 3);
    EXPECT_DOUBLE_EQ(u.value, 0);
}

TEST_F(HoursByDayTypeTest, EachProrationMode) {
    const double period_hours = TNM.HRS_DIA * TNM.DIAS_P;
    struct Case {
        const char* mode;
        const char* base;  // "Agrup_Cpt_BH" / "AgrupProp"
        double hours;      // reported
        double paid;
    } cases[] = {
        {"S", "TPRO", 8, 60 / period_hours * 8},
        {"A", "TPRO", 8, 60 / period_hours * 8},
        {"bl", "TPRO", 8, 60 / (period_hours - 8) * 8},
        {"BL", "TNONE", 8, -1},
        {"BL", "TPRO", period_hours, 0},  // no hours left to divide by: nothing
        {"Z", "TPRO", 8, 8},
        {"", "TPRO", 8, 8},
    };
    for (const Case& c : cases) {
        set("Proporcional", c.mode);
        set("Agrup_Cpt_BH", c.base);
        set("AgrupProp", c.base);
        const HoursByDayTypeTestLine l = pay(c.hours, 0);
        EXPECT_DOUBLE_EQ(l.hours, c.paid > 0 ? c.paid : -1) << c.mode << " " << c.base;
        if (c.paid > 0) {
            EXPECT_NEAR(l.value, c.paid * kHoursByDayTypeTestHourly, 1)
                << c.mode;  // rounded by the concept
        }
    }
    // A day 31 in the period adds a day's hours to it.
    ready("2");
    set("Proporcional", "S");
    set("Agrup_Cpt_BH", "TPRO");
    set("Tomar31", "S");
    const HoursByDayTypeTestLine l = pay(8, 0);
    EXPECT_DOUBLE_EQ(l.hours, 60 / (period_hours + TNM.HRS_DIA) * 8);
}

TEST_F(HoursByDayTypeTest, AnEmployeeOnVacationIsLeftOut) {
    GLO.W_VAC = 1;
    EXPECT_DOUBLE_EQ(pay(8, 0).hours, -1);
    // A vacation taken and ended inside the period, when the run asks.
    GLO.W_VAC = 2;
    GLO.F_SAL_R = make_date(12, 3, 2026);
    GLO.F_REG_R = make_date(12, 8, 2026);
    EXPECT_DOUBLE_EQ(pay(8, 0).hours, 8);
    RUVAK::MOD.VERIFICAVAC = "s";
    EXPECT_DOUBLE_EQ(pay(8, 0).hours, -1);
    GLO.W_VAC = 0;
    RUVAK::MOD.VERIFICAVAC = "";
}

}  // namespace
