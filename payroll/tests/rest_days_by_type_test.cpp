// The proportional hours' rest days on the demo's December 2026: the holidays (type "F":
// the 8th and the 25th) and Sundays (type "D") of the fortnight at 7 hours and 10 an hour,
// net of absences, incapacities, vacations, the rest days earned by the worked hours and
// the days after a withdrawal.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "demo/absences.h"
#include "payroll/policies/daycount/lq29n.h"
#include "run_kit.h"
#include "runtime/dates.h"

namespace {

using hours_by_day_type::Lq29n;
using rt::make_date;

constexpr const char* kRestDaysByTypeTestConcept = "0001";

struct Paid {
    double value, hours;
};

class RestDaysByTypeTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        set("Dia_F", "F");
        set("Dia_D", "D");
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable(kRestDaysByTypeTestConcept, name, value);
    }
    // The rest days of the employee's fortnight, added to a value and hours of 0.
    Paid rest_days(const char* employee, const char* prd, const char* none = "") {
        period(prd);
        prepare(employee, kRestDaysByTypeTestConcept);
        Lq29n p;
        p.F_FINT = GLO.F_FINAL;
        p.HRSDIA = 7;
        p.w_Sal_Hr = 10;
        p.TBC_.FCTCPT = 1;
        p.TBC_.FCTHORA = 1;
        p.TBC_.RSTBAS = none;  // read by the valuation before the count
        GLO.W_VLR_LIQ = GLO.W_HRS_LIQ = 0;
        p.DOMIC();
        return {GLO.W_VLR_LIQ, GLO.W_HRS_LIQ};
    }
};

TEST_F(RestDaysByTypeTest, TheHolidaysAndSundaysNetOfWhatWasTakenOut) {
    struct Case {
        const char* what;
        const char* employee;
        const char* prd;
        const char* take;  // "TipRestar"
        const char* none;  // "Rstbas"
        const char* paid;  // "PagIncap"
        double days;
    } cases[] = {
        // The holiday of the 8th and the Sundays of the 6th and the 13th.
        {"sin novedades", "E001", "1", "", "", "", 3},
        // A full day of unpaid leave loses one Sunday, once in the period.
        {"domingo perdido", "E010", "1", "", "", "", 2},
        {"solo ausencias", "E010", "1", "A", "", "", 3},
        {"incapacidades pagadas", "E010", "1", "", "", "s", 3},
        {"sin restar", "E010", "1", "", "S", "", 3},
        // E009's incapacity (3 to 5 December) falls on no rest day.
        {"incapacidad", "E009", "1", "I", "", "", 3},
        // Gloria Rojas's vacation (back on the 22nd) holds the Sunday of the 20th: the
        // count of the day type leaves it out, once whatever "TipRestar" says.
        {"vacaciones", "E007", "2", "V", "", "", 2},
        {"todas", "E007", "2", "T", "", "", 2},
        {"ausencias e incapacidades", "E007", "2", "", "", "", 2},
    };
    for (const Case& c : cases) {
        set("TipRestar", c.take);
        set("PagIncap", c.paid);
        const Paid p = rest_days(c.employee, c.prd, c.none);
        EXPECT_DOUBLE_EQ(p.value, c.days * 7 * 10) << c.what;
        EXPECT_DOUBLE_EQ(p.hours, c.days * 7) << c.what;
    }
}

// An absence on a rest day takes that day out; neither day type set adds nothing.
TEST_F(RestDaysByTypeTest, AnAbsenceOnASundayAndNoDayTypes) {
    ASSERT_TRUE(demo::put_absence({"E001", "LNR", "AUS-T-03", make_date(12, 13, 2026), 7}));
    set("TipRestar", "A");
    EXPECT_DOUBLE_EQ(rest_days("E001", "1").hours, 2 * 7);
    set("Dia_F", "");
    set("Dia_D", "");
    const Paid none = rest_days("E001", "1");
    EXPECT_DOUBLE_EQ(none.value, 0);
    EXPECT_DOUBLE_EQ(none.hours, 0);
}

// "CtlDias" "T": the days earned are the whole part of the worked hours (here only the
// holiday's 7 hours of "DiaFesCtl") times the days left over "DiasCtlHrs": the Sundays
// INT(7 x 2 / 14) = 1, the holiday INT(7 x 1 / 14) = 0.
TEST_F(RestDaysByTypeTest, TheRestDaysEarnedByTheWorkedHours) {
    set("AgrupCtlDias", "BASI");
    set("DiaFesCtl", "F");
    set("DiasCtlHrs", "14");
    Lq29n p;
    period("1");
    prepare("E011", kRestDaysByTypeTestConcept);
    p.TBC_.CTLDIAS = "t";
    p.F_FINT = GLO.F_FINAL;
    p.HRSDIA = 7;
    p.w_Sal_Hr = 10;
    p.TBC_.FCTCPT = p.TBC_.FCTHORA = 1;
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ = 0;
    p.DOMIC();
    EXPECT_DOUBLE_EQ(p.DIAS_D, 1);
    EXPECT_DOUBLE_EQ(p.DIAS_F, 0);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 7);
}

// A withdrawn employee (E008, retired on Friday 11 December) loses the Sunday of the 13th.
TEST_F(RestDaysByTypeTest, TheRestDaysAfterAWithdrawal) {
    for (const auto& [review, days] : {std::pair{"S", 2.0}, std::pair{"", 3.0}}) {
        set("Rev_Retiro", review);
        period("1");
        prepare("E008", kRestDaysByTypeTestConcept);
        EMP.ESTADO = "R";
        EMP.F_RETIRO = make_date(12, 11, 2026);
        Lq29n p;
        p.F_FINT = GLO.F_FINAL;
        p.HRSDIA = 7;
        p.w_Sal_Hr = 10;
        p.TBC_.FCTCPT = p.TBC_.FCTHORA = 1;
        GLO.W_VLR_LIQ = GLO.W_HRS_LIQ = 0;
        p.DOMIC();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, days * 7) << review;
    }
}

}  // namespace
