// The law's surcharges on the ordinary hour as the standard configuration dates them: each
// key's rate of a day is the one of its latest date not after it, the Sunday and holiday
// rate rising on 1 July of 2025, 2026 and 2027 and night work starting at 19:00 from 25
// December 2025; an hour's factor sums its keys, with the hour itself where it is paid.
#include "common/surcharges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/dates.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "setup/import/import.h"
#include "setup/reference/reference.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

class Surcharges : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // The hour concepts and the law's dated rows, from the standard configuration's
        // files as init loads them.
        std::vector<reference::Loaded> loaded;
        ASSERT_TRUE(reference::load_standard({"CPT", "CVR", "CAD", "RLG"}, "TEST", loaded))
            << (loaded.empty() ? "" : loaded.back().fault);
    }
};

TEST_F(Surcharges, EachKeysRateIsTheOneInForceOnTheDay) {
    struct Case {
        const char* key;
        rt::Date day;
        double value;
    } cases[] = {
        {"RDF", make_date(6, 30, 2025), 75},        {"RDF", make_date(7, 1, 2025), 80},
        {"RDF", make_date(6, 30, 2026), 80},        {"RDF", make_date(7, 1, 2026), 90},
        {"RDF", make_date(1, 10, 2027), 90},        {"RDF", make_date(6, 30, 2027), 90},
        {"RDF", make_date(7, 1, 2027), 100},        {"rdf", make_date(12, 31, 2030), 100},
        {"HED", make_date(1, 4, 2027), 25},         {"HEN", make_date(1, 7, 2027), 75},
        {"RN", make_date(1, 5, 2027), 35},          {"INI_NOCHE", make_date(12, 24, 2025), 21},
        {"INI_NOCHE", make_date(12, 25, 2025), 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + rt::format_date(c.day, "@D6"));
        double value = -1;
        EXPECT_TRUE(surcharges::value_in_force(c.key, c.day, value));
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    // Before a key's first date, or a key the law does not have: no rate.
    double value = -1;
    EXPECT_FALSE(surcharges::value_in_force("RDF", make_date(3, 31, 2003), value));
    EXPECT_FALSE(surcharges::value_in_force("XYZ", make_date(1, 10, 2027), value));
    EXPECT_FALSE(surcharges::value_in_force("HED", rt::no_date, value));
}

TEST_F(Surcharges, AnHoursFactorSumsItsKeysAndTheHourWherePaid) {
    struct Case {
        const char* keys;
        bool hour;
        rt::Date day;
        double factor;
    } cases[] = {
        {"HED", true, make_date(1, 4, 2027), 1.25},
        {"HEN", true, make_date(1, 7, 2027), 1.75},
        {"RN", false, make_date(1, 5, 2027), 0.35},
        {"RDF", true, make_date(1, 1, 2027), 1.90},
        {"RDF", false, make_date(1, 1, 2027), 0.90},
        {"RN+RDF", false, make_date(1, 10, 2027), 1.25},
        {"HED+RDF", true, make_date(1, 3, 2027), 2.15},
        {"HEN + RDF", true, make_date(1, 3, 2027), 2.65},
        {"HED+RDF", true, make_date(7, 4, 2027), 2.25},
        {"RDF", true, make_date(12, 6, 2026), 1.90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + rt::format_date(c.day, "@D6"));
        double factor = 0;
        std::string missing = "x";
        EXPECT_TRUE(surcharges::hour_factor(c.keys, c.hour, c.day, factor, missing));
        EXPECT_NEAR(factor, c.factor, 1e-9);
        EXPECT_EQ(missing, "");
    }
    double factor = 0;
    std::string missing;
    EXPECT_FALSE(surcharges::hour_factor("HED+XYZ", true, make_date(1, 4, 2027), factor, missing));
    EXPECT_EQ(missing, "XYZ");
}

// Inside a run each key's rate of a day is the one the run first read, as the table's own
// kept reads answer it; the next run reads the rows as they stand then.
TEST_F(Surcharges, ARunKeepsTheRatesItReadAndTheNextRunReadsThemAgain) {
    const rt::Date before_july = make_date(6, 30, 2026), after_july = make_date(7, 1, 2026);
    double value = -1;
    {
        rt::KeptTableReads run;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_TRUE(surcharges::value_in_force("RDF", before_july, value));
            EXPECT_DOUBLE_EQ(value, 80);
            EXPECT_TRUE(surcharges::value_in_force("RDF", after_july, value));
            EXPECT_DOUBLE_EQ(value, 90);
            EXPECT_TRUE(surcharges::value_in_force("HED", after_july, value));
            EXPECT_DOUBLE_EQ(value, 25);
            EXPECT_FALSE(surcharges::value_in_force("XYZ", after_july, value));
            EXPECT_DOUBLE_EQ(value, 0);
        }
        // Another hand's change during the run is not seen by it.
        ASSERT_TRUE(rt::thread_connection().exec(
            "UPDATE RLG SET VALOR = 95 WHERE CLAVE = 'RDF' AND VALOR = 90"));
        EXPECT_TRUE(surcharges::value_in_force("RDF", after_july, value));
        EXPECT_DOUBLE_EQ(value, 90);
    }
    EXPECT_TRUE(surcharges::value_in_force("RDF", after_july, value));
    EXPECT_DOUBLE_EQ(value, 95);
    {
        rt::KeptTableReads next_run;
        EXPECT_TRUE(surcharges::value_in_force("RDF", after_july, value));
        EXPECT_DOUBLE_EQ(value, 95);
        EXPECT_TRUE(surcharges::value_in_force("RDF", before_july, value));
        EXPECT_DOUBLE_EQ(value, 80);
    }
}

// The month's hours in force are the rows' up to the law's maximum of the day (the standard
// configuration's rows the program carries): an office's row above it (230 in 2027) gives
// the law's 210, one below (200, a shorter agreed week) is kept. An hour's share against the
// period's hours is theirs over its own day's: 220 / 210 for 15 July 2026 in a fortnight from
// the 1st.
TEST_F(Surcharges, TheMonthsHoursNeverPassTheLawsAndAnHourIsWeighedByItsDay) {
    double hours = 0;
    EXPECT_TRUE(surcharges::law_month_hours(make_date(7, 14, 2026), hours));
    EXPECT_DOUBLE_EQ(hours, 220);
    EXPECT_TRUE(surcharges::law_month_hours(make_date(7, 15, 2026), hours));
    EXPECT_DOUBLE_EQ(hours, 210);
    EXPECT_FALSE(surcharges::law_month_hours(make_date(12, 31, 1990), hours));
    surcharges::put_working_time(make_date(7, 1, 2026));
    EXPECT_NEAR(surcharges::hour_scale_on(make_date(7, 14, 2026)), 1, 1e-12);
    EXPECT_NEAR(surcharges::hour_scale_on(make_date(7, 15, 2026)), 220.0 / 210, 1e-12);
    EXPECT_NEAR(surcharges::hour_scale_on(rt::no_date), 1, 1e-12);
    struct Case {
        const char* what;
        double row;
        double hours;
    } cases[] = {
        {"above the law: the law's", 230, 210},
        {"below the law: the office's", 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rt::thread_connection().exec(
            "DELETE FROM RLG WHERE CLAVE = 'HORAS_MES' AND F_DESDE = '" +
            rt::sql_date_text(make_date(1, 1, 2027)) + "'"));
        ASSERT_TRUE(rt::thread_connection().exec(
            "INSERT INTO RLG (CLAVE, F_DESDE, VALOR, DESCRIPCION, FUENTE) VALUES ('HORAS_MES', '" +
            rt::sql_date_text(make_date(1, 1, 2027)) + "', " + std::to_string(c.row) +
            ", 'Horas', 'Oficina')"));
        EXPECT_TRUE(surcharges::month_hours_in_force(make_date(1, 5, 2027), hours));
        EXPECT_DOUBLE_EQ(hours, c.hours);
    }
}

// A file of the law's rows checked by the import before any is written: each row is in force
// until its key's next row in the database or in the same file, in any order, and no day of
// it may pay less than the law (nor start the night later).
class SurchargeFile : public testkit::DbTest {};

TEST_F(SurchargeFile, EachRowIsWeighedUntilItsKeysNextRowInTheFileToo) {
    struct Case {
        const char* what;
        const char* rows;
        long refused_line;  // 0: taken whole
    } cases[] = {
        {"the night's two hours, in date order", "INI_NOCHE;2017-07-18;21\nINI_NOCHE;2025-12-25;19",
         0},
        {"the same, the later first", "INI_NOCHE;2025-12-25;19\nINI_NOCHE;2017-07-18;21", 0},
        {"21:00 with no later row: after the law's 19:00 from 25 December 2025",
         "INI_NOCHE;2017-07-18;21", 2},
        {"Sunday work at 85 % from July 2026, below the law's 90 %",
         "RDF;2025-07-01;80\nRDF;2026-07-01;85\nRDF;2027-07-01;100", 3},
    };
    const import::Layout* layout = import::layout("RLG");
    ASSERT_NE(layout, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rt::thread_connection().exec("DELETE FROM RLG"));
        const import::Result r = import::import_text(
            *layout, std::string("CLAVE;F_DESDE;VALOR\n") + c.rows + "\n", true, "TEST");
        if (c.refused_line == 0) {
            EXPECT_TRUE(r.faults.empty()) << r.faults.front().text();
            EXPECT_EQ(r.added, r.rows);
        } else {
            ASSERT_EQ(r.faults.size(), 1u);
            EXPECT_EQ(r.faults.front().line, c.refused_line) << r.faults.front().text();
            EXPECT_EQ(r.faults.front().field, "VALOR");
            EXPECT_EQ(r.added, 0);
        }
    }
}

}  // namespace
