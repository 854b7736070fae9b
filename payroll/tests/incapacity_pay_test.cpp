// An incapacity of the period paid by the concepts its type names: the employer's first two
// days of a general illness and the EPS's from the third, the hours of each day at two thirds
// of the salary and never below the minimum wage; its Sundays and holidays are days of the
// incapacity, paid by it and never lost from the basic salary, whether or not the year names
// its ordinary day type; a novelty the office reports of its concepts pays it as reported.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "payroll/ruvak.h"
#include "payroll/tests/run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

class IncapacityPay : public run_kit::RunTest {
  protected:
    // E001's lines of the first fortnight of December 2026 (her minimum wage of 1,750,905)
    // after an incapacity of general illness from `first` to `last`: each concept's hours.
    std::string hours_with(rt::Date first, rt::Date last) {
        exec("DELETE FROM INE WHERE EMPLEADO = 'E001'");
        EXPECT_TRUE(demo::put_incapacity({"E001", "EG", "INC-T-01", first, last}));
        queue_run_concepts();
        load_year_values();
        GLO.TIPPRC = "R";
        GLO.E_D = "E001";
        O_LQD(argument());
        EXPECT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
        return testkit::query_joined(
            "SELECT CONCEPTO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = 'E001' AND CONCEPTO IN "
            "('0001', '0020', '0035', '0045') ORDER BY CONCEPTO",
            "{} {} {}", "|");
    }
};

// December 2026: Sunday 6 and 13, the holiday of Tuesday 8. The minimum wage's hour is
// 1,750,905 / 210 = 8,337.64; two thirds of it fall below the minimum, which is paid.
TEST_F(IncapacityPay, ItsSundaysAndHolidaysArePaidByItAndNeverLostFromTheBasicSalary) {
    struct Case {
        const char* name;
        rt::Date first, last;
        const char* lines;
    } cases[] = {
        {"Thursday to Saturday", make_date(12, 3, 2026), make_date(12, 5, 2026),
         "0001 84.0 700362.0|0020 84.0 99638.0|0035 7.0 58364.0|0045 14.0 116727.0"},
        {"Saturday to Monday, Sunday 6 inside", make_date(12, 5, 2026), make_date(12, 7, 2026),
         "0001 84.0 700362.0|0020 84.0 99638.0|0035 7.0 58364.0|0045 14.0 116727.0"},
        {"Monday to Wednesday, the holiday inside", make_date(12, 7, 2026), make_date(12, 9, 2026),
         "0001 84.0 700362.0|0020 84.0 99638.0|0035 7.0 58364.0|0045 14.0 116727.0"},
        {"Saturday 12 to Tuesday 15, Sunday 13 inside", make_date(12, 12, 2026),
         make_date(12, 15, 2026),
         "0001 77.0 641999.0|0020 77.0 91335.0|0035 14.0 116727.0|0045 14.0 116727.0"},
    };
    for (const bool with_day_type : {true, false}) {
        // A year without its ordinary day type: a database made before open-year wrote it.
        if (!with_day_type) exec("UPDATE VSY SET CLASE_DIA = '' WHERE ANO = '2026'");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (with_day_type ? "" : ", the year's type blank"));
            EXPECT_EQ(hours_with(c.first, c.last), c.lines);
            EXPECT_EQ(rt::failure_count(), 0);
        }
    }
}

// Inés Vargas's incapacity of 3 to 5 December comes reported as 21 hours of 0035: paid so,
// once, and none of its days again by the employer's concept.
TEST_F(IncapacityPay, ANoveltyTheOfficeReportsOfItsConceptsPaysItAsReported) {
    queue_run_concepts();
    load_year_values();
    GLO.TIPPRC = "R";
    GLO.E_D = "E009";
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = "
                                    "'E009' AND CONCEPTO IN ('0035', '0045')",
                                    "{} {} {}", "|"),
              "0035 21.0 175091.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
