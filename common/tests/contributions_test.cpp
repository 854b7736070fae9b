// Minimum social-security contributions: the yearly tables and their data file, the
// occupational-risk classes, the rounding of the minimum wage, the trace and the named
// parameters.
#include "common/contributions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/esso.h"
#include "data/tables/vsv.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/contributions.h"
#include "runtime/errors.h"
#include "runtime/installation.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

// Start of the first of the two closing lines written when a result is 0. Tests search for it at
// position 0 of a trace line, so the leading blank and the two dashes are part of the match.
const std::string kNotDefined = " --El REDONDEO PARA EL SERVICIO ";

// Common ground of the tests that call O_REDMIN. The trace and the events in ui_ add up over a
// whole test, so a test that looks at a single call notes the size first or counts with the
// earlier calls in mind.
class ContributionsFixture : public testkit::DbTest {
  protected:
    // EMP, VSY and GLO are global and outlive a test. Without the reset, an employee, a wage or a
    // library folder set by one test would still be there in the next.
    void SetUp() override {
        testkit::DbTest::SetUp();
        EMP.clear();
        VSY.clear();
        GLO.PATHDLL = "";
    }
    void TearDown() override {
        // A test that pointed the lookup elsewhere leaves the delivered tables to the next.
        unsetenv("NOMINA_DATA_DIR");
        // Unsetting the variable is not enough: tables once read are kept even when
        // NOMINA_DATA_DIR changes afterwards, so they have to be dropped for the next lookup to
        // search again.
        contributions::forget_minimum_tables();
        testkit::DbTest::TearDown();
    }
    // Writes one named parameter. The ASSERT leaves only this helper, not the calling test: a
    // failed write marks the test as failed, but its remaining lines still run. The key must be
    // one that put_minimum_parameter knows, as it answers false to others such as "Sys:Otro".
    void param(const char* key, const std::string& value) {
        ASSERT_TRUE(demo::put_minimum_parameter(key, value)) << rt::driver_message();
    }
    // Stores the minimum wage of a year under the concept SALARIOS. The same amount goes into all
    // three value arguments, so the result does not depend on which of them is taken as the wage.
    void wage(const char* year, double amount) {
        ASSERT_TRUE(demo::put_yearly_value(year, "SALARIOS", amount, amount, amount))
            << rt::driver_message();
    }
    // The trace lines after the first `from`.
    std::vector<std::string> trace_from(std::size_t from) const {
        // The start is held to the size of the trace: a `from` past the end gives an empty list
        // instead of an iterator out of range.
        auto all = trace();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
    // Counts over the whole trace of the test, not just the last call. rfind with position 0 can
    // match only at the start of the line, so it is a "starts with" check.
    long count_lines(const std::string& prefix) const {
        long n = 0;
        for (const auto& l : trace()) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// ---- The yearly tables ----------------------------------------------------------------------
class ContributionsYearly : public ContributionsFixture {};

TEST_F(ContributionsYearly, AmountsOfTheChosenTable) {
    struct Case {
        const char* service;
        const char* year;
        int days;
        double rate;
        const char* special;
        double expected;
    } cases[] = {
        {"IBC", "2016", 30, 0, "", 689455},
        {"IBC", "2017", 1, 0, "", 25000},
        {"IBC", "2011", 15, 12.5, "", 268000},
        {"ICBF", "2017", 30, 0, "", 20700},  // 2017 keeps the table of 2016
        {"ICBF", "2016", 15, 3, "", 10350},
        {"ICBF", "2011", 30, 3, "", 0},
        {"CAJA", "2012", 15, 4, "", 11334},
        {"CAJA", "2011", 30, 4, "", 0},
        {"SENA", "2015", 15, 0, "", 6444},
        {"SALUD", "2014", 30, 12, "", 73920},
        {"SALUD", "2014", 30, 10, "", 77000},  // a rate without a table: the general one
        {"SALUD", "2014", 30, 12, "S", 67800},
        {"SALUD", "2014", 30, 8.5, "S", 67800},
        {"SALUD", "2014", 30, 0, "", 77000},
        {"SALUD", "2014", 1, 4, "", 840},
        {"SALUD", "2013", 30, 12, "", 73700},  // no 12 percent table before 2014
        {"SALUD", "2012", 30, 4, "", 70900},   // nor a 4 percent one before 2013
        {"SALUD", "2012", 15, 8.50, "", 24100},
        {"SALUD", "2011", 30, 8.5, "S", 67000},   // the one table of 2011
        {"SALUD", "2017", 15, 12.5, "s", 46125},  // the switch is upper case only
        {"SALUD", "2017", 30, 11, "", 92250},     // the special rate needs the switch
        {"PENSION", "2016", 30, 26, "", 179300},
        {"PENSION", "2016", 30, 0.26, "", 110313},
        {"PENSION", "2017", 1, 26, "", 6500},
        {"PENSION", "2014", 30, 26, "", 98600},  // before 2016 the year's only table
        {"PENSION", "2011", 15, 0, "", 42900},
        {"RIESGOS", "2017", 15, 0.522, "", 1926},
        {"RIESGOS", "2017", 15, 5.22, "", 1926},
        {"RIESGOS", "2017", 15, 4.35, "", 16100},
        {"RIESGOS", "2017", 15, 43.5, "", 16100},
        {"RIESGOS", "2017", 15, 10 * 1.044, "", 3900},  // the product misses 10.44 in binary
        {"RIESGOS", "2017", 15, 3, "", 0},
        {"RIESGOS", "2013", 30, 4.35, "", 25644},
        {"RIESGOS", "2012", 30, 4.35, "", 24700},
        {"RIESGOS", "2012", 1, 69.6, "", 1322},
        {"RIESGOS", "2016", 30, 2.436, "", 16800},
        {"RIESGOS", "2011", 30, 0.522, "", 0},
        {"SALUD ", "2014 ", 30, 12, "", 73920},  // both texts are clipped
        {"salud", "2014", 30, 12, "", 0},        // case counts
        {"ARP", "2014", 30, 0.522, "", 0},
        {"IBC", "2018", 30, 0, "", 0},
        {"IBC", "2016", 31, 0, "", 0},
        {"IBC", "2016", 0, 0, "", 0},
        {"SALUD", "2016", -1, 12.5, "", 0},
    };
    // The special-rate switch is written before each call, also for services other than SALUD. It
    // stays in the database between calls, so a row would otherwise inherit the "S" of the one
    // before.
    for (const auto& c : cases) {
        param("Sys:TarifaEspSalud", c.special);
        EXPECT_EQ(O_REDMIN(c.service, c.year, c.days, 0, c.rate), c.expected)
            << c.service << " " << c.year << " " << c.days << " days, rate " << c.rate
            << ", switch '" << c.special << "'";
    }
    // Checked once after all rows: the calls that end in 0, such as an unknown service, a year
    // without tables or 31 days, count as ordinary answers and not as failures.
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_EQ(ui_->events.size(), 0u);  // nothing found is no message either
}

// The 2014 tables hold only 1, 15 and 30 days, so 10 days finds the SALUD table at 12 percent but
// no entry in it. That case writes one line naming the table, before the two closing lines that go
// with a result of 0.
TEST_F(ContributionsYearly, ADayWithoutAnEntryGivesNothingAndSaysWhichTableLacksIt) {
    EXPECT_EQ(O_REDMIN("SALUD", "2014", 10, 0, 12), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{
                           " La tabla de aporte mínimo SALUD 2014 12 no tiene valor para 10 dias",
                           kNotDefined + "SALUD |  no se encuentra definido para el Año 2014",
                           " LA TARIFA  12 |  los Dias   10 |  debe los redondeo"}));
    // Outside 1 to 30 no table has an entry to lack: only the two closing lines.
    EXPECT_EQ(O_REDMIN("PENSION", "2016", 31, 0, 26), 0);
    // Three lines from the first call plus two from the second. The line about the table must
    // still be there only once, which the next check confirms.
    EXPECT_EQ(trace().size(), 5u);
    EXPECT_EQ(count_lines(" La tabla"), 1);
}

// The classes are looked up by a rate ten times the usual one, and the closing line shows the rate
// after that change: 0.522 becomes 5.22. Class IV depends on the year, with 4.35 kept in 2013 but
// shown as 43.5 in 2012. A rate of no class, such as 3, is shown as it came. Seven days has no
// entry in these years, so each call ends in 0 and writes the lines.
TEST_F(ContributionsYearly, ClosingLinesShowTheRiskRateInItsTenfoldForm) {
    struct Case {
        const char* year;
        double rate;
        const char* shown;
    } cases[] = {
        {"2017", 0.522, " LA TARIFA  5.22 |  los Dias   7 |  debe los redondeo"},
        {"2017", 10 * 0.522, " LA TARIFA  5.22 |  los Dias   7 |  debe los redondeo"},
        {"2013", 4.35, " LA TARIFA  4.35 |  los Dias   7 |  debe los redondeo"},
        {"2012", 4.35, " LA TARIFA  43.5 |  los Dias   7 |  debe los redondeo"},
        {"2017", 3, " LA TARIFA  3 |  los Dias   7 |  debe los redondeo"},
    };
    for (const auto& c : cases) {
        // Size of the trace before the call, so that only the lines of this row are looked at.
        const std::size_t before = trace().size();
        EXPECT_EQ(O_REDMIN("RIESGOS", c.year, 7, 0, c.rate), 0);
        auto lines = trace_from(before);
        // Has to stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.shown) << c.year << " " << c.rate;
    }
}

// ---- Occupational-risk classes --------------------------------------------------------------
TEST(ContributionsRiskClass, ClassesAndTheTenfoldRate) {
    using contributions::RiskClass;
    // `tenfold_iv` matters only for a rate of 4.35: it becomes 43.5 when true and stays 4.35 when
    // false. The other classes are put in tenfold form either way. `after` is the value the rate
    // variable must hold once the call returns.
    struct Case {
        double rate;
        bool tenfold_iv;
        RiskClass expected;
        double after;
    } cases[] = {
        {0.522, false, RiskClass::I, 5.22},
        {5.22, false, RiskClass::I, 5.22},
        {10 * 0.522, false, RiskClass::I, 5.22},
        {1.044, false, RiskClass::II, 10.44},
        {10 * 1.044, false, RiskClass::II, 10.44},
        {2.436, false, RiskClass::III, 24.36},
        {4.35, false, RiskClass::IV, 4.35},
        {4.35, true, RiskClass::IV, 43.5},
        {43.5, false, RiskClass::IV, 43.5},
        {6.96, false, RiskClass::V, 69.6},
        {69.6, true, RiskClass::V, 69.6},
        {0.5220000001, false, RiskClass::I, 5.22},
        {3, false, RiskClass::None, 3},
        {0, false, RiskClass::None, 0},
        {-0.522, false, RiskClass::None, -0.522},
        {52.2, false, RiskClass::None, 52.2},
    };
    for (const auto& c : cases) {
        // risk_class rewrites the rate it is given, so it gets a copy; the row itself is const and
        // its original rate is still needed for the failure message.
        double rate = c.rate;
        EXPECT_EQ(contributions::risk_class(rate, c.tenfold_iv), c.expected) << c.rate;
        // An exact comparison on purpose of the rule it checks: 10 * 0.522 and 0.5220000001 must
        // come back as precisely 5.22, the form used to choose a table, and not merely near it.
        // Rates of no class, also negative ones and 52.2, come back untouched.
        EXPECT_EQ(rate, c.after) << c.rate;
    }
    // The way back from class to rate gives the plain percentage, 4.35 for IV, not the tenfold
    // 43.5. None gives 0.
    EXPECT_EQ(contributions::risk_class_rate(RiskClass::IV), 4.35);
    EXPECT_EQ(contributions::risk_class_rate(RiskClass::None), 0);
    EXPECT_EQ(contributions::risk_class_name(RiskClass::III), "III");
}

// ---- The data file ------------------------------------------------------------------------------
class ContributionsFile : public ContributionsFixture {
  protected:
    // Writes a tables file under the name the loader looks for, replacing an earlier one in that
    // folder. Binary mode keeps the line ends exactly as the test spells them. The stream is a
    // temporary, closed at the end of its statement, so the file is complete before the path is
    // returned.
    std::string write(const std::string& folder, const std::string& content) {
        std::string path = folder + "/" + contributions::kMinimumTablesFile;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

TEST_F(ContributionsFile, TheDeliveredTablesHoldTheEntriesOf1And15And30DaysThenEveryDay) {
    const contributions::LoadedTables& t = contributions::minimum_tables();
    ASSERT_TRUE(t.ok()) << t.error;
    // 2011 to 2017 as they were published; 2024 to 2026 for every day count.
    EXPECT_EQ(t.tables.tables.size(), 139u);
    for (const auto& table : t.tables.tables) {
        // The years are text of four digits, so comparing them as strings gives the same order as
        // comparing numbers.
        const bool every_day = table.year >= "2024";
        for (int d = 1; d <= 30; ++d) {
            // `amount` is indexed directly by the day count, 1 to 30, and a missing entry is an
            // empty optional. That keeps "no entry" apart from an entry of 0.
            EXPECT_EQ(table.amount[d].has_value(), every_day || d == 1 || d == 15 || d == 30)
                << table.service << " " << table.year << " " << table.variant << " day " << d;
        }
    }
}

// Each bad file must be refused with its path, the line and the reason. Notes and blank lines
// count as lines: in the duplicate entry the header is 1, the first value 2, the note 3 and the
// repeated value 4. When something is absent, the line named is the one after the last: 3 for a
// note and a blank line, 2 for a header alone. CAJA accepts a single table a year, so a second
// variant for 2014 is an error although its day is new to it.
TEST_F(ContributionsFile, MalformedFilesSayWhereAndWhy) {
    const std::string header = "SERVICIO\tANO\tVARIANTE\tDIAS\tVALOR\n";
    struct Case {
        std::string content;
        const char* where;
        const char* why;
    } cases[] = {
        {"SERVICIO\tANO\tDIAS\tVALOR\n", "línea 1", "encabezado"},
        {"# only notes\n\n", "línea 3", "no tiene encabezado"},
        {"", "línea 1", "no tiene encabezado"},
        {header, "línea 2", "no tiene tablas"},
        {header + "IBC\t2014\tBASE\t30\n", "línea 2", "5 columnas"},
        {header + "IBC 2014 BASE 30 616000\n", "línea 2", "5 columnas"},
        {header + "ARP\t2014\tI\t30\t3000\n", "línea 2", "servicio desconocido 'ARP'"},
        {header + "IBC\t14\tBASE\t30\t616000\n", "línea 2", "año no válido '14'"},
        {header + "RIESGOS\t2014\tVI\t30\t3000\n", "línea 2", "variante no válida 'VI'"},
        {header + "SALUD\t2014\tBASE\t30\t3000\n", "línea 2", "variante no válida 'BASE'"},
        {header + "IBC\t2014\t12\t30\t3000\n", "línea 2", "variante no válida '12'"},
        {header + "PENSION\t2014\t0\t30\t3000\n", "línea 2", "variante no válida '0'"},
        {header + "IBC\t2014\tBASE\t0\t616000\n", "línea 2", "días no válidos '0'"},
        {header + "IBC\t2014\tBASE\t31\t616000\n", "línea 2", "días no válidos '31'"},
        {header + "IBC\t2014\tBASE\t1.5\t616000\n", "línea 2", "días no válidos '1.5'"},
        {header + "IBC\t2014\tBASE\t30\tmucho\n", "línea 2", "valor no válido 'mucho'"},
        {header + "IBC\t2014\tBASE\t30\t-1\n", "línea 2", "valor no válido '-1'"},
        {header + "IBC\t2014\tBASE\t30\t\n", "línea 2", "valor no válido ''"},
        {header + "IBC\t2014\tBASE\t30\t1\n# note\nIBC\t2014\tBASE\t30\t2\n", "línea 4",
         "ya tiene valor para 30 días"},
        {header + "CAJA\t2014\t4\t30\t1\nCAJA\t2014\t3\t30\t1\n", "línea 3",
         "CAJA ya tiene una tabla para 2014"},
    };
    // Each round overwrites the same file and loads it directly with load_minimum_tables, which
    // leaves the tables kept for O_REDMIN out of the matter.
    for (const auto& c : cases) {
        const std::string path = write(dir_.path(), c.content);
        contributions::LoadedTables t = contributions::load_minimum_tables(path);
        EXPECT_FALSE(t.ok()) << c.content;
        EXPECT_NE(t.error.find(path + ", " + c.where + ": "), std::string::npos) << t.error;
        EXPECT_NE(t.error.find(c.why), std::string::npos) << t.error;
        // One bad line discards everything, also the good lines read before it, as in the rows
        // with a repeated entry. No half-loaded set can be used by mistake.
        EXPECT_TRUE(t.tables.tables.empty());
    }
}

// Spellings are brought to one form before tables are told apart. 12.50 and 12.5 are the same
// variant, so the three data lines make two tables, and "ii" is found as "II". The header is
// accepted in lower case too.
TEST_F(ContributionsFile, NotesBlankLinesWindowsLineEndsAndRateSpellingsAreAccepted) {
    const std::string path = write(dir_.path(),
                                   "# notes\r\nservicio\tano\tvariante\tdias\tvalor\r\n\r\n"
                                   "SALUD\t2030\t12.50\t30\t100\r\n"
                                   "SALUD\t2030\t12.5\t15\t50\r\n"
                                   "RIESGOS\t2030\tii\t1\t7\r\n");
    contributions::LoadedTables t = contributions::load_minimum_tables(path);
    ASSERT_TRUE(t.ok()) << t.error;
    ASSERT_EQ(t.tables.tables.size(), 2u);
    const contributions::MinimumTable* salud = t.tables.find("SALUD", "2030", "12.5");
    // The checks below read through this pointer, so the test must stop if the table was not
    // found.
    ASSERT_NE(salud, nullptr);
    EXPECT_EQ(salud->amount[30], 100);
    EXPECT_EQ(salud->amount[15], 50);
    // Both lookups must reach the very same table, by its text or by its numeric rate.
    EXPECT_EQ(t.tables.find_rate("SALUD", "2030", 12.5), salud);
    // A rate of 0 finds nothing here, even though SALUD has only one table for 2030: find_rate
    // does not simply hand over the year's only table.
    EXPECT_EQ(t.tables.find_rate("SALUD", "2030", 0), nullptr);
    ASSERT_NE(t.tables.find("RIESGOS", "2030", "II"), nullptr);
}

// The folder named by NOMINA_DATA_DIR has no tables file, and the installation's own is not used
// in its place. The call still returns 0 and writes its closing lines, but with a Stop message and
// a recorded failure, unlike an ordinary 0.
TEST_F(ContributionsFile, AMissingFileStopsWithThePlacesSearched) {
    setenv("NOMINA_DATA_DIR", dir_.path().c_str(), 1);
    // Needed after the variable changes: tables already in memory would answer the call and the
    // folder would not be searched.
    contributions::forget_minimum_tables();
    EXPECT_EQ(O_REDMIN("IBC", "2016", 30, 0), 0);
    // Stops the test if there is no message, because the next check reads the first event.
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_NE(ui_->events[0].text.find(dir_.file(contributions::kMinimumTablesFile)),
              std::string::npos)
        << ui_->events[0].text;
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(count_lines(kNotDefined), 1);
    // Every call that needs the tables says so again: none of them is a silent zero.
    EXPECT_EQ(O_REDMIN("SALUD", "2014", 30, 0, 12), 0);
    // The second call adds its own Stop, so a failed load must not be kept as if it were an empty
    // set of tables.
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 2);
}

// A number with a letter after it is refused whole; reading "68945S" as 68945 would give a wrong
// minimum without a word. The message seen by the user carries the loader's path and line.
TEST_F(ContributionsFile, AMalformedFileStopsWithItsPathAndLine) {
    const std::string path =
        write(dir_.path(), "SERVICIO\tANO\tVARIANTE\tDIAS\tVALOR\nIBC\t2016\tBASE\t30\t68945S\n");
    setenv("NOMINA_DATA_DIR", dir_.path().c_str(), 1);
    contributions::forget_minimum_tables();
    EXPECT_EQ(O_REDMIN("IBC", "2016", 30, 0), 0);
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_NE(ui_->events[0].text.find(path + ", línea 2: valor no válido '68945S'"),
              std::string::npos)
        << ui_->events[0].text;
}

TEST_F(ContributionsFile, TheTablesComeFromTheInstallationNeverFromTheCurrentFolder) {
    // Tables of someone else's making in the current folder's share/ and beside the
    // library folder the context names: neither is read.
    const std::string lib = dir_.file("lib");
    // The 999 written here serves as a mark: the delivered tables give 689455 for the same call,
    // so the amount alone tells which file was read.
    const std::string share = dir_.file("share");
    ASSERT_TRUE(std::filesystem::create_directories(lib));
    ASSERT_TRUE(std::filesystem::create_directories(share));
    write(share, "SERVICIO\tANO\tVARIANTE\tDIAS\tVALOR\nIBC\t2016\tBASE\t30\t999\n");
    GLO.PATHDLL = lib + "/";
    const auto here = std::filesystem::current_path();
    // The current folder belongs to the whole process. Both results are therefore taken into
    // variables and the folder is put back before they are checked.
    std::filesystem::current_path(dir_.path());
    contributions::forget_minimum_tables();
    const auto folders = contributions::minimum_tables_folders();
    const double amount = O_REDMIN("IBC", "2016", 30, 0);
    std::filesystem::current_path(here);
    EXPECT_EQ(folders, std::vector<std::string>{rt::installation_data_folder()});
    EXPECT_EQ(amount, 689455);
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 0);

    // The folder NOMINA_DATA_DIR names is the only one then; the tables are read once.
    setenv("NOMINA_DATA_DIR", share.c_str(), 1);
    contributions::forget_minimum_tables();
    EXPECT_EQ(contributions::minimum_tables_folders(), std::vector<std::string>{share});
    EXPECT_EQ(O_REDMIN("IBC", "2016", 30, 0), 999);
    // Unsetting the variable without forgetting the tables still gives 999, which shows that they
    // are kept in memory. Only after the forget below does the lookup go back to the installation
    // and to 689455.
    unsetenv("NOMINA_DATA_DIR");
    EXPECT_EQ(O_REDMIN("IBC", "2016", 30, 0), 999);
    contributions::forget_minimum_tables();
    EXPECT_EQ(O_REDMIN("IBC", "2016", 30, 0), 689455);
}

// ---- The rounding of the minimum wage -------------------------------------------------------
class ContributionsDecree : public ContributionsFixture {
  protected:
    // Turns on the rounding of the wage, so O_REDMIN works amounts out from the year's wage
    // instead of reading a table. The base SetUp goes first because the writes below need its
    // database. Only 2024 and 2026 have a wage here; a test that needs another year adds it.
    void SetUp() override {
        ContributionsFixture::SetUp();
        param("Autol:NuevRedon", "S");
        wage("2024", 1300000);
        wage("2026", 1750905);
    }
};

// Rounding happens twice, in this order. The base is wage * days / 30, up to the peso: 15 days of
// 1750905 is 875452.5, so 875453. The contribution is a percentage of that base, up to the
// hundred: 3 percent is 26263.59, so 26300. A rate of 0 takes the usual one, 12.5 for SALUD and 16
// for PENSION, but an unknown rate differs: SALUD at 9 gives 0, while PENSION at 17 is worked out
// at 16.
TEST_F(ContributionsDecree, BasesRoundUpToThePesoAndContributionsToTheHundred) {
    struct Case {
        const char* service;
        const char* year;
        int days;
        double rate;
        const char* type;
        double expected;
    } cases[] = {
        {"IBC", "2026", 30, 0, "", 1750905},
        {"IBC", "2024", 10, 0, "", 433334},   // a third of 1300000, up to the peso
        {"IBC", "2026", 31, 0, "", 1809269},  // no cap at 30 days
        {"SALUD", "2026", 30, 12.5, "", 218900},
        {"SALUD", "2026", 30, 0, "", 218900},
        {"SALUD", "2026", 30, 8.50, "", 148900},
        {"SALUD", "2026", 30, 4, "", 70100},
        {"SALUD", "2026", 30, 12, "", 210200},
        {"SALUD", "2026", 30, 8, "", 140100},
        {"SALUD", "2026", 30, 10, "", 175100},
        {"SALUD", "2026", 30, 9, "", 0},
        {"ICBF", "2026", 15, 12.5, "", 26300},  // 3 % of 875453, whatever the rate
        {"SENA", "2026", 30, 0, "", 35100},
        {"CAJA", "2026", 30, 9, "", 70100},
        {"RIESGOS", "2026", 30, 0.522, "", 9200},
        {"RIESGOS", "2026", 30, 5.22, "", 9200},
        {"RIESGOS", "2026", 30, 1.044, "", 18300},
        {"RIESGOS", "2026", 30, 24.36, "", 42700},
        {"RIESGOS", "2026", 30, 4.35, "", 76200},
        {"RIESGOS", "2026", 30, 43.5, "", 76200},
        {"RIESGOS", "2026", 30, 6.96, "", 121900},
        {"RIESGOS", "2026", 30, 3, "", 0},
        {"PENSION", "2026", 30, 0, "", 280200},
        {"PENSION", "2026", 30, 17, "", 280200},
        {"PENSION", "2026", 30, 26, "", 455300},
        {"PENSION", "2026", 30, 0.26, "", 455300},
        {"PENSION", "2026", 30, 12, "", 210200},
        {"PENSION", "2026", 30, 0.12, "", 210200},
        {"PENSION", "2026", 30, 3, "", 52600},
        {"PENSION", "2026", 30, 30, "", 52600},
        {"PENSION", "2026", 30, 0.03, "", 52600},
        // The social-protection floor: its own base, its own pension, nothing else.
        {"IBC", "2026", 30, 0, "65", 33334},
        {"IBC", "2026", 7, 0, "66 ", 33334},
        {"PENSION", "2026", 30, 16, "65", 5000},
        {"SALUD", "2026", 30, 12.5, "65", 0},
        {"ICBF", "2026", 30, 0, "66", 0},
        {"SENA", "2026", 30, 0, "65", 0},
        {"CAJA", "2026", 30, 0, "65", 0},
        {"RIESGOS", "2026", 30, 0.522, "66", 0},
        {"IBC", "2026", 30, 0, " 65", 1750905},  // only trailing blanks are ignored
        {"ARP", "2026", 30, 0.522, "", 0},
        {"salud", "2026", 30, 12.5, "", 0},
    };
    // The type is the last argument. With 65 or 66 the floor's amounts replace those of the wage
    // and are not scaled by days: 7 days gives the same 33334 as 30.
    for (const auto& c : cases) {
        EXPECT_EQ(O_REDMIN(c.service, c.year, c.days, 0, c.rate, c.type), c.expected)
            << c.service << " " << c.year << " " << c.days << " days, rate " << c.rate << ", type '"
            << c.type << "'";
    }
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_EQ(ui_->events.size(), 0u);
}

// The two ways of getting a minimum must give the same amount for 1 to 30 days in the years whose
// tables cover every day. A change to a table, a rate or the rounding that is not made on both
// sides fails here.
TEST_F(ContributionsDecree, TheYearlyTablesFrom2024AgreeWithTheRoundingOfTheWage) {
    // SetUp gives wages for 2024 and 2026 only; without this one the 2025 amounts by wage would be
    // 0.
    wage("2025", 1423500);
    const struct {
        const char* service;
        double rate;
    } services[] = {{"IBC", 0},         {"SALUD", 12.5},    {"SALUD", 4},      {"SALUD", 8.5},
                    {"SALUD", 12},      {"PENSION", 16},    {"PENSION", 26},   {"RIESGOS", 0.522},
                    {"RIESGOS", 1.044}, {"RIESGOS", 2.436}, {"RIESGOS", 4.35}, {"RIESGOS", 6.96},
                    {"CAJA", 4},        {"SENA", 2},        {"ICBF", 3}};
    for (const char* year : {"2024", "2025", "2026"}) {
        for (const auto& s : services) {
            for (int days = 1; days <= 30; ++days) {
                // Switching the parameter before each call picks the way: "S" for the wage, "N"
                // for the tables. Both calls have otherwise the same arguments.
                param("Autol:NuevRedon", "S");
                const double by_wage = O_REDMIN(s.service, year, days, 0, s.rate);
                param("Autol:NuevRedon", "N");
                const double by_table = O_REDMIN(s.service, year, days, 0, s.rate);
                // Without this check, two zeros would pass as agreement.
                EXPECT_GT(by_table, 0) << s.service << " " << s.rate << " " << year << " " << days;
                EXPECT_EQ(by_table, by_wage)
                    << s.service << " " << s.rate << " " << year << " " << days;
            }
        }
    }
    // The worked figures: a full 2026 month, ten days, and the 2025 parafiscal minimums.
    param("Autol:NuevRedon", "N");
    EXPECT_EQ(O_REDMIN("IBC", "2026", 30, 0), 1750905);
    EXPECT_EQ(O_REDMIN("IBC", "2026", 10, 0), 583635);
    EXPECT_EQ(O_REDMIN("PENSION", "2026", 30, 0, 16), 280200);
    // 4 percent of 1423500 is 56940, up to 57000; 3 percent in the next line is 42705, up to
    // 42800.
    EXPECT_EQ(O_REDMIN("CAJA", "2025", 30, 0, 4), 57000);
    EXPECT_EQ(O_REDMIN("ICBF", "2025", 30, 0, 3), 42800);
}

// With the switch on, the given rate is not looked at: 9, which gives 0 without the switch, gives
// the same 192600 as 12.5.
TEST_F(ContributionsDecree, TheSpecialHealthRateIsElevenWhateverTheRate) {
    param("Sys:TarifaEspSalud", "S");
    for (double rate : {12.5, 8.5, 9.0, 0.0}) {
        EXPECT_EQ(O_REDMIN("SALUD", "2026", 30, 0, rate), 192600) << rate;  // 192599.55
    }
    // Only health reads it.
    EXPECT_EQ(O_REDMIN("PENSION", "2026", 30, 0, 16), 280200);
}

// The two amounts of the floor come from parameters and are treated differently: the base is
// rounded up to the peso, 40000.5 to 40001, and the pension amount of 6000 is returned as it
// stands. Negative values give 0 rather than a negative minimum, and each of those two calls
// writes its closing lines.
TEST_F(ContributionsDecree, TheFloorTakesItsParameters) {
    param("Sys:IbcCot65_66", "40000.5");
    param("Sys:Cot65_66", "6000");
    EXPECT_EQ(O_REDMIN("IBC", "2026", 30, 0, 0, "66"), 40001);
    EXPECT_EQ(O_REDMIN("PENSION", "2026", 30, 0, 16, "66"), 6000);
    param("Sys:IbcCot65_66", "-1");
    param("Sys:Cot65_66", "-1");
    EXPECT_EQ(O_REDMIN("IBC", "2026", 30, 0, 0, "65"), 0);
    EXPECT_EQ(O_REDMIN("PENSION", "2026", 30, 0, 16, "65"), 0);
    EXPECT_EQ(count_lines(kNotDefined), 2);
}

// A lower-case "s" leaves the tables in use, while blanks after the "S" are ignored. The call for
// 31 days tells the two ways apart, since the rounding of the wage would give 1809269.
TEST_F(ContributionsDecree, TheSwitchIsUpperCaseOnly) {
    param("Autol:NuevRedon", "s");
    EXPECT_EQ(O_REDMIN("IBC", "2016", 30, 0), 689455);
    EXPECT_EQ(O_REDMIN("IBC", "2026", 31, 0), 0);  // the tables end at 30 days
    param("Autol:NuevRedon", "S    ");
    EXPECT_EQ(O_REDMIN("IBC", "2026", 30, 0), 1750905);
    EXPECT_EQ(O_REDMIN("IBC", "2016", 30, 0), 0);  // no wage for 2016 in this database
}

// A call leaves two effects for its caller: the wage in VSY.SAL_MIN_LEGA, over the stale 1 set
// here, and the row of the year in ESSO. Whether ESSO is open does not change: a closed table is
// closed again afterwards, an open one stays open.
TEST_F(ContributionsDecree, TheWageOfTheYearIsLeftInVsyAndEssoAsTheCallFoundIt) {
    VSY.SAL_MIN_LEGA = 1;
    // 2 percent of 1300000 is exactly 26000, and rounding up must leave an exact hundred alone.
    EXPECT_EQ(O_REDMIN("SENA", "2024", 30, 0), 26000);
    EXPECT_EQ(VSY.SAL_MIN_LEGA, 1300000);
    EXPECT_FALSE(ESSO.is_open());
    ASSERT_TRUE(ESSO.open());
    EXPECT_EQ(O_REDMIN("SENA", "2026", 30, 0), 35100);
    EXPECT_TRUE(ESSO.is_open());
    EXPECT_EQ(ESSO.ANO.clip(), "2026");  // the row of the wage stays for the caller
    // This test opened the global table, so it also closes it.
    ESSO.close();
}

TEST_F(ContributionsDecree, AMissingWageWarnsAndLeavesOnlyTheFloorsBase) {
    // 2030 gets a yearly value, but under another concept than the wage. Having something stored
    // for the year must not count as having a wage.
    ASSERT_TRUE(demo::put_yearly_value("2030", "SUBTRANSP", 300000));
    struct Case {
        const char* service;
        const char* type;
        double expected;
    } cases[] = {{"IBC", "", 0}, {"SALUD", "", 0}, {"PENSION", "", 0}, {"IBC", "65", 33334}};
    long calls = 0;
    for (const auto& c : cases) {
        // Filled again before each call; otherwise the check for a blank buffer could pass on what
        // the previous call left. The floor's base still comes out at 33334 because it rests on a
        // parameter and not on the wage.
        ESSO.ANO = "2030";
        EXPECT_EQ(O_REDMIN(c.service, "2030", 30, 0, 0, c.type), c.expected) << c.service;
        ++calls;
        EXPECT_EQ(VSY.SAL_MIN_LEGA, 0);
        EXPECT_TRUE(ESSO.ANO.blank());  // the buffer is cleared
    }
    // Notices are picked out by their exact text, so other events do not disturb the count. There
    // must be one per call, also for the floor, whose result is not 0.
    long ours = 0;
    for (const auto& e : ui_->events) {
        if (e.text != "Tabla ESSO SAL_MIN_LEGA = 0, para el año 2030") continue;
        ++ours;
        EXPECT_EQ(e.kind, rt::UiEvent::Notice);
        EXPECT_EQ(e.caption, "Atención");
        EXPECT_EQ(e.icon, rt::Icon::Question);
    }
    EXPECT_EQ(ours, calls);
    // Three and not four: the call for the floor's base has an amount, so it writes no closing
    // lines.
    EXPECT_EQ(count_lines(kNotDefined), 3);

    // Under a web host the warning goes to the trace and adds no event. The count of 1 at the end
    // covers the whole test, so it also shows that the four calls before this one did not write
    // that line.
    set_web_host(true);
    const std::size_t events = ui_->events.size();
    EXPECT_EQ(O_REDMIN("CAJA", "2030", 30, 0), 0);
    EXPECT_EQ(ui_->events.size(), events);
    EXPECT_EQ(count_lines("Tabla ESSO SAL_MIN_LEGA = 0, Atención para el año 2030"), 1);
}

// ---- The trace and the named parameters -------------------------------------------------------
class ContributionsTrace : public ContributionsFixture {};

TEST_F(ContributionsTrace, TheDebugTraceOpensAndClosesWithItsFixedLines) {
    param("Bram:O_RedMinDebug", "1");
    EXPECT_EQ(O_REDMIN("SALUD", "2014", 30, 0, 12), 73920);
    auto lines = trace();
    // Guards the iterator arithmetic and the indexes from the end that follow, which would run out
    // of range on a shorter trace.
    ASSERT_GE(lines.size(), 11u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "", "********* Entrando funcion O_REDMIN *****************",
                        " SERVICIO        = SALUD", " AÑO             = 2014",
                        " DIAS            = 30", " TARIFA          = 12", " Autol:NuevRedon = N"}));
    // Places are counted from the end because only the first seven and the last three lines are
    // fixed here; what lies between them is left open.
    EXPECT_EQ(lines[lines.size() - 3], " REDONDEO          = 73920 Wep:TipoRedondeo");
    EXPECT_EQ(lines[lines.size() - 2], "********* Saliendo funcion O_REDMIN *****************");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(count_lines(kNotDefined), 0);
}

// An employee in Bram:O_RedMinDebugE decides alone: E001, the current one, is traced even with
// debug at 0, and E002 is not even with debug at 1. With no employee named, the number decides,
// reduced to one byte, so 256 becomes 0. Text that is no number counts as off.
TEST_F(ContributionsTrace, TheSwitchesDecideForWhomTheTraceIsWritten) {
    EMP.EMPLEADO = "E001";
    struct Case {
        const char* debug;
        const char* only_for;
        bool traced;
    } cases[] = {
        {"0", "", false},     {"1", "", true},     {"256", "", false},  // one byte
        {"1", "E002", false}, {"0", "E001", true}, {"1", "E001 ", true}, {"abc", "", false},
    };
    for (const auto& c : cases) {
        param("Bram:O_RedMinDebug", c.debug);
        param("Bram:O_RedMinDebugE", c.only_for);
        const std::size_t before = trace().size();
        // A result of 0 writes its two lines whatever the switches.
        EXPECT_EQ(O_REDMIN("IBC", "2030", 30, 0), 0);
        auto lines = trace_from(before);
        // The opening line of the trace is enough to tell whether this call was traced.
        const bool traced =
            std::find(lines.begin(), lines.end(),
                      "********* Entrando funcion O_REDMIN *****************") != lines.end();
        EXPECT_EQ(traced, c.traced) << c.debug << " '" << c.only_for << "'";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind(kNotDefined, 0) == 0; }),
                  1);
        // 2030 has no IBC table, so there is no line about a missing day either: an untraced call
        // leaves just the two closing lines.
        if (!c.traced) {
            EXPECT_EQ(lines.size(), 2u);
        }
    }
}

// Reading a parameter that does not exist creates it with its description, type and default. The
// rows present after each call therefore show which parameters that call read, and those still
// absent show what it did not need.
TEST_F(ContributionsTrace, ParametersAreCreatedWithTheirDefaultsWhenFirstRead) {
    param("Autol:NuevRedon", "S");
    wage("2026", 1750905);
    // Delete what the builder wrote, so that the procedure creates every key itself.
    ASSERT_TRUE(db().exec("DELETE FROM VSV"));
    // The switch is back at its default "N": the tables, which end at 30 days.
    EXPECT_EQ(O_REDMIN("IBC", "2026", 31, 0), 0);
    // Reads one parameter by its full key and gives an empty list when there is no such row, so
    // "not created" can be compared like a value. It closes VSV only if it opened it, leaving the
    // state of the table as it was.
    auto row = [&](const char* key) -> std::vector<std::string> {
        bool opened = !VSV.is_open() && VSV.open();
        VSV.clear();
        VSV.IDVARIABLE = key;
        VSV.RELACION = "No";
        VSV.ARGUMENTO = "No";
        std::vector<std::string> out;
        if (VSV.get(VSV.VSVLLAVE1)) {
            out = {VSV.DESCRIPCION.clip(), VSV.TP_VARIABLE.clip(), VSV.DATO_DF.clip()};
        }
        if (opened) VSV.close();
        return out;
    };
    using Row = std::vector<std::string>;
    EXPECT_EQ(row("Bram:O_RedMinDebug"), (Row{"Debug de la funcion O_RedMin", "Numerica", "0"}));
    EXPECT_EQ(row("Bram:O_RedMinDebugE"),
              (Row{"Debug de la funcion O_RedMin", "Alfanumerica", ""}));
    EXPECT_EQ(row("Autol:NuevRedon"), (Row{"Redondeo Decreo 1990", "Alfanumerica", "N"}));
    // Read only by the calls that need them.
    EXPECT_EQ(row("Sys:TarifaEspSalud"), Row{});
    EXPECT_EQ(row("Sys:IbcCot65_66"), Row{});
    // Called for its side effect only: SALUD by the tables is what reads the special-rate switch.
    O_REDMIN("SALUD", "2016", 30, 0, 12.5);
    EXPECT_EQ(row("Sys:TarifaEspSalud"), (Row{"Tarifa Especial Salud", "Alfanumerica", ""}));
    EXPECT_EQ(row("Sys:IbcCot65_66"), Row{});  // the tables need no base parameter

    param("Autol:NuevRedon", "S");
    O_REDMIN("ICBF", "2026", 30, 0, 0, "65");
    EXPECT_EQ(row("Sys:IbcCot65_66"), Row{});  // the floor pays no ICBF: no base is worked out
    // An ordinary SENA call creates the base parameter of the floor although its type is not 65 or
    // 66. The pension parameter waits for a PENSION call, made below.
    O_REDMIN("SENA", "2026", 30, 0);
    EXPECT_EQ(row("Sys:IbcCot65_66"), (Row{"Ibc Piso protección Social", "Numerica", "33334"}));
    EXPECT_EQ(row("Sys:Cot65_66"), Row{});
    O_REDMIN("PENSION", "2026", 30, 0, 16);
    EXPECT_EQ(row("Sys:Cot65_66"), (Row{"Cotización Piso protección Social", "Numerica", "5000"}));
}

// ---- The demo company -------------------------------------------------------------------------
class ContributionsDemo : public ContributionsFixture {};

// No wage or switch is set here: make_company has to supply both. For RIESGOS, half of 1750905
// goes up to 875453, 0.522 percent of it is 4569.86, and that goes up to 4600.
TEST_F(ContributionsDemo, TheCompanyWorksItsMinimumsOutFromTheWage) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    EXPECT_EQ(O_REDMIN("IBC", "2026", 30, 0), 1750905);
    EXPECT_EQ(O_REDMIN("SALUD", "2026", 30, 0, 12.5), 218900);
    EXPECT_EQ(O_REDMIN("RIESGOS", "2026", 15, 0, 0.522), 4600);  // 0.522 % of 875453
    // An unknown key is refused, which is what lets the param helper catch a misspelt name instead
    // of storing a parameter that has no effect.
    EXPECT_FALSE(demo::put_minimum_parameter("Sys:Otro", "S"));
}

}  // namespace
