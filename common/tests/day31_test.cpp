// The day-31 line of a concept whose period ends on the 31st of a month.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/tests/daycount_kit.h"
#include "data/tables/mlq.h"
#include "data/tables/vac.h"
#include "demo/rows.h"

namespace {

using daycount::kEmployee;
using rt::make_date;

// One MLQ row copied out of the table's buffer, so the lines can still be compared after the next
// read.
struct Line {
    std::string concept_code;
    double hours, value;
};

// The second fortnight of July 2026 (the 31st a Friday), an hourly salary of 10, 240 hours a
// month and 8 a day; the concept "0001" records 1,200 for 120 hours first.
class Day31Test : public daycount::DayCountTest {
  protected:
    void SetUp() override {
        DayCountTest::SetUp();
        demo::PeriodRow p;
        p.year = "2026";
        p.month = "07";
        p.period = "2";
        p.first_day = make_date(7, 16, 2026);
        p.last_day = make_date(7, 31, 2026);
        p.accounting_month = "07";
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
        period(make_date(7, 16, 2026), make_date(7, 31, 2026), "07");
        GLO.W_SALH_ACT = 10;
        // These globals outlive a test, so the totals and the QMLQ entries are emptied before each
        // one.
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.QMLQ.free();
        TBC.TIPO = "1";
        TBC.REDONDEO = "";
        variable("AdiDia31", "S");
    }
    // Moves only the globals of the period. The row stored by SetUp stays the July one, even in
    // the case that ends on June 30.
    static void period(rt::Date first, rt::Date last, const char* month) {
        GLO.ANO = "2026";
        GLO.MES = month;
        GLO.PRD = "2";
        GLO.F_INICIAL = first;
        GLO.F_FINAL = last;
    }
    // Sets the concept's totals, has O_MVTLIQ record them and reads MLQ back in key order. The
    // totals are set on every call because O_MVTLIQ can leave the added day's figures in them. One
    // line in the result means that only the concept's own 1,200 was recorded.
    static std::vector<Line> record() {
        GLO.W_VLR_LIQ = 1200;
        GLO.W_HRS_LIQ = 120;
        O_MVTLIQ();
        std::vector<Line> out;
        rt::OpenedHere mlq(MLQ);
        EXPECT_TRUE(MLQ.set(MLQ.MLQLLAVE0));
        while (MLQ.next()) out.push_back({MLQ.CONCEPTO.str(), MLQ.HORAS, MLQ.VALOR});
        return out;
    }
};

// The added day is 8 hours at 10 an hour, 80. The totals end with that line's figures, not with
// the sum of 1,280.
TEST_F(Day31Test, OneMoreDayAtTheHourlySalary) {
    const auto lines = record();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].value, 1200);
    EXPECT_EQ(lines[1].concept_code, "0001");
    EXPECT_DOUBLE_EQ(lines[1].hours, 8);
    EXPECT_DOUBLE_EQ(lines[1].value, 80);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 80);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 8);
}

TEST_F(Day31Test, FixedBaseAndAnotherConcept) {
    // The hourly salary of 10 would give 80, so the 100 expected below shows that the fixed base
    // took its place.
    variable("AdiTpBaseDia31", "S");
    variable("AdiBaseDia31", "3000");
    variable("AdiCptDia31", "0031");
    const auto lines = record();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].concept_code, "0031");
    EXPECT_DOUBLE_EQ(lines[1].value, 100);  // 3000 / 240 x 8
    EXPECT_EQ(TBC.CONCEPTO.str(), "0031");  // left replaced for the rest of the concept
}

TEST_F(Day31Test, NoLineWhenTheDayIsNotOwed) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"switch off", [] { variable("AdiDia31", "N"); }},
        {"period ending on the 30th",
         [] { period(make_date(6, 16, 2026), make_date(6, 30, 2026), "06"); }},
        {"period condition 3 not set", [] { variable("N_Con_PerDia31", "3"); }},
        {"the 31st is not worked",
         [] {
             calendar(make_date(7, 31, 2026), "F", "S");
             variable("AdiDiasLab", "T");
         }},
    };
    // Rows left in MLQ would add to the count, and variables left in CVR would carry one case into
    // the next. Calendar rows stay, so a case placed after the last one would still find the 31st
    // marked as a holiday.
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        ASSERT_TRUE(db().exec("DELETE FROM CVR"));
        variable("AdiDia31", "S");
        period(make_date(7, 16, 2026), make_date(7, 31, 2026), "07");
        c.arrange();
        EXPECT_EQ(record().size(), 1u) << c.what;
    }
}

TEST_F(Day31Test, NoLineWhenTheEmployeeReturnsFromVacationOnThe31st) {
    ASSERT_TRUE(db().exec("UPDATE EMP SET IND_P_LIQ = '1'"));
    // The UPDATE changes only the stored row; loading the employee again brings the new IND_P_LIQ
    // into the EMP buffer.
    load_employee(kEmployee);
    ASSERT_TRUE(demo::upsert(VAC, VAC.VACLLAVE0, [] {
        VAC.EMPLEADO = kEmployee;
        VAC.ANO = 2026;
        VAC.CNS = 1;
        VAC.F_SAL_P = make_date(7, 10, 2026);
        VAC.F_SAL_R = make_date(7, 10, 2026);
        VAC.F_REG_R = make_date(7, 31, 2026);
        VAC.DIAS_VAC = 15;
        VAC.ESTADO = "2";
    }));
    GLO.W_VAC = 3;
    EXPECT_EQ(record().size(), 1u);
}

}  // namespace
