// The employee's vacation state in the current period.
#include "common/vacation.h"

#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kTestsVacationTestEmployee = "E100";

rt::Date dec_tests_vacation_test(long day) {
    return make_date(12, day, 2026);
}

class VacationTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        EMP.clear();
        EMP.EMPLEADO = kTestsVacationTestEmployee;
        EMP.APELLIDO = "Rojas";
        EMP.F_ANTIGUEDAD = make_date(1, 10, 2021);
        EMP.IND_P_LIQ = "1";
        VSY.clear();
        GLO.BAS_PEN_V = "";
        GLO.TAB_C.buffer = TabCEntry{};
    }
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    static void vacation(std::int16_t sequence, rt::Date leave, rt::Date back, const char* state,
                         const char* paid_period = "") {
        demo::VacationRow v;
        v.employee = kTestsVacationTestEmployee;
        v.year = 2026;
        v.sequence = sequence;
        v.leave = leave;
        v.back = back;
        v.days = static_cast<double>(back - leave);
        v.state = state;
        if (*paid_period != 0) {
            v.paid_year = "2026";
            v.paid_month = "12";
            v.paid_period = paid_period;
        }
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
    GloqvacQueue q;
};

TEST_F(VacationTest, NoVacationsLeaveEverythingCleared) {
    GLO.W_VAC = 5;
    GLO.DIAS_VR = 9;
    O_VACACI(q);
    EXPECT_EQ(q.records(), 0);
    EXPECT_EQ(GLO.W_VAC, 0);
    EXPECT_EQ(GLO.F_SAL_R, rt::Date{});
    EXPECT_EQ(GLO.F_REG_R, rt::Date{});
    EXPECT_DOUBLE_EQ(GLO.DIAS_VR, 0);
    EXPECT_DOUBLE_EQ(GLO.DIAS_DIN, 0);
    EXPECT_EQ(GLO.IND_DINERO.str(), " ");
}

TEST_F(VacationTest, EmployeeBeforeTheFirstPayrollIsLookedAtOnlyOnRequest) {
    vacation(1, make_date(11, 20, 2026), dec_tests_vacation_test(20), "2");
    EMP.IND_P_LIQ = "";
    O_VACACI(q);
    EXPECT_EQ(q.records(), 0);
    EXPECT_EQ(GLO.W_VAC, 0);
    parameter("O_VACACI:LiqIndP", "S");
    O_VACACI(q);
    EXPECT_EQ(q.records(), 1);
    EXPECT_EQ(GLO.W_VAC, 1);
}

TEST_F(VacationTest, AwayTheWholePeriodMarksEveryDayNormalAndVacation) {
    vacation(1, make_date(11, 20, 2026), dec_tests_vacation_test(20), "2");
    O_VACACI(q);
    ASSERT_EQ(q.records(), 1);
    EXPECT_EQ(GLO.W_VAC, 1);
    EXPECT_EQ(GLO.F_SAL_R, make_date(11, 20, 2026));
    EXPECT_EQ(GLO.F_REG_R, dec_tests_vacation_test(20));
    // The vector is in date order: the vacation days of November first (from the 20th),
    // then the period's days, then the vacation days after it up to the 19th.
    const auto& days = q.entries()[0].FECHAS;
    EXPECT_EQ(days[0].FECHA, make_date(11, 20, 2026));
    EXPECT_EQ(days[0].NORMAL.str(), " ");
    EXPECT_EQ(days[0].VACACIONES.str(), "V");
    for (long d = 1; d <= 15; ++d) {
        const GloqvacDay& day = days[static_cast<std::size_t>(10 + d)];
        EXPECT_EQ(day.FECHA, dec_tests_vacation_test(d));
        EXPECT_EQ(day.NORMAL.str(), "N");
        EXPECT_EQ(day.VACACIONES.str(), "V");
        EXPECT_EQ(day.WVAC.str(), "1");
    }
    EXPECT_EQ(days[29].FECHA, dec_tests_vacation_test(19));
    EXPECT_EQ(days[29].NORMAL.str(), " ");
    EXPECT_EQ(days[30].FECHA, rt::Date{});
}

TEST_F(VacationTest, StateCodesOfOneRecord) {
    struct Case {
        const char* state;
        rt::Date leave, back;
        const char* pen_v;
        int want;
    };
    // A vacation paid (2) or taken (3) before the period: its days in the period are the
    // vacation's and the rest the basic salary's, as for one another period pays (2).
    const Case cases[] = {
        {"2", dec_tests_vacation_test(10), dec_tests_vacation_test(20), "",
         2},  // leaves inside, back after
        {"2", dec_tests_vacation_test(10), dec_tests_vacation_test(20), "S",
         4},  // ... kept paid by the class flag
        {"2", dec_tests_vacation_test(5), dec_tests_vacation_test(13), "",
         2},  // leaves and comes back inside
        {"2", dec_tests_vacation_test(5), dec_tests_vacation_test(13), "S", 3},
        {"2", make_date(11, 20, 2026), dec_tests_vacation_test(5), "",
         3},                                                              // back inside the period
        {"2", make_date(11, 20, 2026), make_date(1, 5, 2027), "", 1},     // away the whole period
        {"2", dec_tests_vacation_test(1), make_date(1, 5, 2027), "", 1},  // ... from its first day
        {"2", dec_tests_vacation_test(15), dec_tests_vacation_test(22), "",
         2},  // leaves on its last day
        {"2", dec_tests_vacation_test(18), dec_tests_vacation_test(22), "", 0},  // after it
        {"2", make_date(11, 1, 2026), make_date(11, 10, 2026), "", 0},  // before the period
        {"3", dec_tests_vacation_test(5), dec_tests_vacation_test(13), "", 2},
        {"3", make_date(11, 20, 2026), dec_tests_vacation_test(5), "", 3},
        {"3", dec_tests_vacation_test(18), dec_tests_vacation_test(22), "", 0},
        {"1", dec_tests_vacation_test(10), dec_tests_vacation_test(20), "", 2},  // to be paid
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM VAC"));
        GLO.BAS_PEN_V = c.pen_v;
        vacation(1, c.leave, c.back, c.state);
        O_VACACI(q);
        EXPECT_EQ(GLO.W_VAC, c.want) << "state " << c.state << " leave " << c.leave;
        EXPECT_EQ(q.records(), c.want == 0 ? 0 : 1);
    }
}

TEST_F(VacationTest, ReturnOnTheFirstDayIsNoVacationUnderRevReg) {
    vacation(1, make_date(11, 20, 2026), dec_tests_vacation_test(1), "2");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 3);
    parameter("O_VACACI:Rev_Reg", "S");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 0);
    EXPECT_EQ(q.records(), 0);
}

TEST_F(VacationTest, PaidInThisPeriodAndBackBeforeItIsState7) {
    vacation(1, make_date(11, 20, 2026), dec_tests_vacation_test(1), "1", "1");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 7);
}

// Two vacations, the second leaving on the first one's return date: one range under "S",
// several under "P" when they were paid in different periods, always several under "N".
TEST_F(VacationTest, ContiguousVacationsUnderEachDiscontinuityMode) {
    vacation(1, make_date(11, 20, 2026), dec_tests_vacation_test(5), "2", "1");
    vacation(2, dec_tests_vacation_test(5), dec_tests_vacation_test(20), "2", "2");
    struct Case {
        const char* mode;
        int want;
    };
    for (const Case& c : {Case{"S", 2}, Case{"P", 9}, Case{"N", 9}}) {
        parameter("O_vacaciDIscont", c.mode);
        O_VACACI(q);
        EXPECT_EQ(GLO.W_VAC, c.want) << c.mode;
        ASSERT_EQ(q.records(), 2);
        EXPECT_EQ(q.entries()[0].W_VAC, 3);
        EXPECT_EQ(q.entries()[1].W_VAC, 2);
        EXPECT_EQ(GLO.F_SAL_R, make_date(11, 20, 2026));
        EXPECT_EQ(GLO.F_REG_R, dec_tests_vacation_test(20));
    }
    // "P" with both paid in the same period: contiguous.
    ASSERT_TRUE(db().exec("UPDATE VAC SET PRDP = '1'"));
    parameter("O_vacaciDIscont", "P");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 2);
}

// Every range carries the same day vector, blank after its dates; the queue's buffer is left
// holding the last range; a later call on the same queue keeps nothing of the earlier one.
TEST_F(VacationTest, EveryRangeCarriesTheVectorAndTheBufferIsTheLastRange) {
    vacation(1, make_date(11, 20, 2026), dec_tests_vacation_test(3), "2");
    vacation(2, dec_tests_vacation_test(10), dec_tests_vacation_test(20), "2");
    O_VACACI(q);
    ASSERT_EQ(q.records(), 2);
    const auto& first = q.entries()[0].FECHAS;
    const auto& second = q.entries()[1].FECHAS;
    std::size_t dates = 0;
    while (dates < kVacationDays && first[dates].FECHA != rt::Date{}) ++dates;
    EXPECT_GT(dates, 15u);
    for (std::size_t i = 0; i < kVacationDays; ++i) {
        EXPECT_EQ(second[i].FECHA, first[i].FECHA) << i;
        EXPECT_EQ(second[i].NORMAL.str(), first[i].NORMAL.str()) << i;
        EXPECT_EQ(second[i].VACACIONES.str(), first[i].VACACIONES.str()) << i;
        EXPECT_EQ(second[i].WVAC.str(), first[i].WVAC.str()) << i;
        if (i >= dates) {
            EXPECT_EQ(first[i].FECHA, rt::Date{}) << i;
            EXPECT_EQ(first[i].VACACIONES.str(), " ") << i;
            EXPECT_EQ(first[i].WVAC.str(), " ") << i;
        }
    }
    EXPECT_EQ(q.buffer.CNSVAC, q.entries()[1].CNSVAC);
    EXPECT_EQ(q.buffer.F_SAL_R, dec_tests_vacation_test(10));
    EXPECT_EQ(q.buffer.W_VAC, q.entries()[1].W_VAC);
    EXPECT_EQ(q.buffer.FECHAS[0].FECHA, first[0].FECHA);

    // The first range gone: one entry, whose vector ends where its own dates end.
    ASSERT_TRUE(db().exec("DELETE FROM VAC WHERE CNS = 1"));
    O_VACACI(q);
    ASSERT_EQ(q.records(), 1);
    const auto& only = q.entries()[0].FECHAS;
    EXPECT_EQ(only[0].FECHA, dec_tests_vacation_test(1));
    std::size_t left = 0;
    while (left < kVacationDays && only[left].FECHA != rt::Date{}) ++left;
    EXPECT_LT(left, dates);
    for (std::size_t i = left; i < kVacationDays; ++i) EXPECT_EQ(only[i].FECHA, rt::Date{}) << i;
}

TEST_F(VacationTest, SeparateVacationsAreDiscontinuous) {
    vacation(1, make_date(11, 20, 2026), dec_tests_vacation_test(3), "2");
    vacation(2, dec_tests_vacation_test(10), dec_tests_vacation_test(20), "2");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 9);
}

// A vacation paid in advance that returns on the period's last day.
TEST_F(VacationTest, PaidInAdvanceReturningOnTheLastDay) {
    vacation(1, dec_tests_vacation_test(10), dec_tests_vacation_test(15), "3");
    O_VACACI(q);  // without "Liq:VerificaVac", a vacation taken like any other
    EXPECT_EQ(q.records(), 1);
    EXPECT_EQ(GLO.W_VAC, 2);
    parameter("Liq:VerificaVac", "S");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 1);
    {
        rt::OpenedHere mgl(MGL);
        ASSERT_TRUE(MGL.set(MGL.LLAVE1));
        ASSERT_TRUE(MGL.next());
        // The message table keeps the first 40 characters.
        EXPECT_EQ(MGL.MENSAJE.str(), "Empleado No Liquidado por Vacaciones Pag");
    }
    parameter("Liq:VerificaVacEQ", "S");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 5);
    parameter("Liq:VerificaVac", "I");
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 5);
}

TEST_F(VacationTest, MoneyDaysCountWhereverTheyFallButNotBeforeTheFirstYear) {
    ASSERT_TRUE(demo::upsert(VAC, VAC.VACLLAVE0, [] {
        VAC.EMPLEADO = kTestsVacationTestEmployee;
        VAC.ANO = 2025;
        VAC.CNS = 1;
        VAC.F_SAL_P = make_date(3, 1, 2025);
        VAC.IND_DINERO = "1";
        VAC.DIAS_DIN = 7;
        VAC.F_ID = make_date(3, 1, 2025);
        VAC.F_FD = make_date(3, 7, 2025);
    }));
    ASSERT_TRUE(demo::upsert(VAC, VAC.VACLLAVE0, [] {
        VAC.EMPLEADO = kTestsVacationTestEmployee;
        VAC.ANO = 2021;
        VAC.CNS = 1;
        VAC.F_SAL_P = make_date(6, 1, 2021);  // before the first anniversary
        VAC.IND_DINERO = "1";
        VAC.DIAS_DIN = 5;
    }));
    O_VACACI(q);
    EXPECT_EQ(q.records(), 0);
    EXPECT_DOUBLE_EQ(GLO.DIAS_DIN, 7);
    EXPECT_DOUBLE_EQ(GLO.DIAS_VR, 7);
    EXPECT_EQ(GLO.IND_DINERO.str(), "1");
    EXPECT_EQ(GLO.F_FD, make_date(3, 7, 2025));
}

TEST_F(VacationTest, MissingRealDatesAreTracedWhateverTheSwitch) {
    vacation(1, dec_tests_vacation_test(10), dec_tests_vacation_test(20), "2");
    ASSERT_TRUE(db().exec("UPDATE VAC SET F_SAL_R = 0"));
    O_VACACI(q);
    EXPECT_EQ(q.records(), 0);
    const bool found = trace_has("ERROR , SIN FECHA DE SALIDA REAL VAC:ESTADO 2 EMPLEADO");
    EXPECT_TRUE(found);
}

TEST_F(VacationTest, TheVectorHoldsNinetyDates) {
    vacation(1, dec_tests_vacation_test(10), make_date(6, 1, 2027), "2");
    O_VACACI(q);
    ASSERT_EQ(q.records(), 1);
    const auto& days = q.entries()[0].FECHAS;
    EXPECT_NE(days[89].FECHA, rt::Date{});
    EXPECT_EQ(days[0].FECHA, dec_tests_vacation_test(1));
}

TEST_F(VacationTest, The31stAfterAPeriodEndingOnThe30thIsNoFollowingDay) {
    GLO.F_INICIAL = make_date(12, 16, 2026);
    GLO.F_FINAL = make_date(12, 30, 2026);
    // Leave on the period's last day, return later: the days after the period are following
    // days, except the 31st right after the 30th, which is still a vacation day here.
    vacation(1, make_date(12, 30, 2026), make_date(1, 5, 2027), "2");
    O_VACACI(q);
    ASSERT_EQ(q.records(), 1);
    const auto& days = q.entries()[0].FECHAS;
    EXPECT_EQ(days[15].FECHA, make_date(12, 31, 2026));
    EXPECT_TRUE(days[15].NORMAL.blank());
    EXPECT_EQ(days[15].VACACIONES.str(), "V");
}

// The demo company itself, as nomina demo makes it.
TEST_F(VacationTest, GloriaRojasLeavesOnTheFourteenthToBePaidThisFortnight) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    EMP.clear();
    EMP.EMPLEADO = "E007";
    {
        rt::OpenedHere emp(EMP);
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
    O_VACACI(q);
    EXPECT_EQ(GLO.W_VAC, 2);
    EXPECT_EQ(GLO.F_SAL_R, dec_tests_vacation_test(14));
    EXPECT_EQ(GLO.F_REG_R, dec_tests_vacation_test(22));
    EXPECT_DOUBLE_EQ(GLO.DIAS_VR, 7);  // the working days of her leave in a six-day week
    ASSERT_EQ(q.records(), 1);
    const auto& days = q.entries()[0].FECHAS;
    EXPECT_TRUE(days[12].VACACIONES.blank());   // the 13th
    EXPECT_EQ(days[13].VACACIONES.str(), "V");  // the 14th
    EXPECT_EQ(days[13].NORMAL.str(), "N");
    EXPECT_EQ(days[20].FECHA, dec_tests_vacation_test(21));  // the last vacation day
    EXPECT_EQ(days[20].WVAC.str(), "2");
    EXPECT_EQ(days[21].FECHA, rt::Date{});  // back at work on the 22nd
}

}  // namespace
