// Two processes laying out bank numbers of one bank and branch at once, each on the
// employees of its own company in one database: no number is printed twice, and a rerun
// draws new numbers. Two processes numbering a voucher's periods, and two meeting a new
// type of third party whose parameter each would create.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cbtn.h"
#include "data/tables/emp.h"
#include "legal/tests/policyexport/fixture.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace {

using policytest::Engine;

// Parent and child are the same program and share this number: the parent stores employees A1 to
// A40 and B1 to B40, and each child lays out that many lines.
constexpr int kLines = 40;

std::string self_path() {
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the count it returns. A
    // failure gives an empty string, which the callers check before they start a child.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// A child's process on its parent's database, with a trace and a screen of its own.
bool start_child(const char* db, const char* out) {
    // On failure the trace, the screen and WEP are left as they were, and the caller's ASSERT_TRUE
    // ends the child.
    if (!rt::process_connection().open(db)) return false;
    data::set_engine_of(rt::process_connection());
    // The trace is named after the output file, which differs between two children running at
    // once, so their traces do not mix.
    rt::set_trace_path(std::string(out) + ".trace");
    rt::set_ui(std::make_shared<rt::ScriptedUi>());
    WEP.PROCESO_WEB = "Vorn.exe";
    return true;
}

// The child: one line per employee of its company, each drawing the next number.
TEST(PolicyEngineChild, LaysOutBankNumbersOfItsCompany) {
    const char* db = std::getenv("NOMINA_POLICY_CHILD_DB");
    const char* company = std::getenv("NOMINA_POLICY_CHILD_COMPANY");
    const char* out = std::getenv("NOMINA_POLICY_CHILD_OUT");
    // An ordinary run of the program reaches this test too, without the variables; skipping keeps
    // it from failing there. The other two child tests begin the same way.
    if (db == nullptr || company == nullptr || out == nullptr) GTEST_SKIP() << "run by its parent";
    ASSERT_TRUE(start_child(db, out)) << rt::driver_message();
    GLO.CIAUSR = company;
    DEMLA::ExportRun r;
    r.politica = "T";
    // The policy's fields are not defined here. The child shares only the database with its
    // parent, which must have called policy() before starting it.
    PLT.clear();
    PLT.POLITICA = "T";
    PLT.PRIMARIO = "MCN";
    McnTable line;
    std::ofstream numbers(out);
    for (int i = 1; i <= kLines; ++i) {
        line.clear();
        line.COMPANIA = company;
        // The code has to match an employee the parent stored: company A and i 7 give A7.
        line.EMPLEADO = std::string(company) + std::to_string(i);
        // The snapshot is taken once the record's fields are set, and CONFORMA then leaves the
        // laid-out text in ARC_R. One ExportRun serves all 40 lines, so a child draws its numbers
        // within a single run.
        r.RGT = line.snapshot();
        r.CONFORMA();
        numbers << rt::trim(r.ARC_R) << "\n";
    }
}

// The child: the voucher number of one period of voucher NOM, printed.
TEST(PolicyEngineChild, NumbersAPeriodOfItsVoucher) {
    const char* db = std::getenv("NOMINA_POLICY_CHILD_DB");
    const char* period = std::getenv("NOMINA_POLICY_CHILD_PERIOD");
    const char* out = std::getenv("NOMINA_POLICY_CHILD_OUT");
    if (db == nullptr || period == nullptr || out == nullptr) GTEST_SKIP() << "run by its parent";
    ASSERT_TRUE(start_child(db, out)) << rt::driver_message();
    GLO.CIAUSR = "01";
    DEMLA::ExportRun r;
    r.politica = "T";
    PLT.clear();
    PLT.POLITICA = "T";
    PLT.PRIMARIO = "MCN";
    McnTable line;
    line.COMPROBANTE = "NOM";
    line.ANO_N = "2024";
    line.MES_N = "03";
    // With year 2024 and month 03, period 01 becomes 20240301 in the ANO column of CBTN, the value
    // the parent counts.
    line.PERIODO_N = period;
    r.RGT = line.snapshot();
    r.CONFORMA();
    std::ofstream(out) << rt::trim(r.ARC_R) << "\n";
}

// The child: lines of one type of third party laid out with its AX type, printed.
TEST(PolicyEngineChild, LaysOutTheAxTypeOfAThirdPartyType) {
    const char* db = std::getenv("NOMINA_POLICY_CHILD_DB");
    const char* type = std::getenv("NOMINA_POLICY_CHILD_TYPE");
    const char* out = std::getenv("NOMINA_POLICY_CHILD_OUT");
    if (db == nullptr || type == nullptr || out == nullptr) GTEST_SKIP() << "run by its parent";
    ASSERT_TRUE(start_child(db, out)) << rt::driver_message();
    GLO.CIAUSR = "01";
    DEMLA::ExportRun r;
    r.politica = "T";
    PLT.clear();
    PLT.POLITICA = "T";
    PLT.PRIMARIO = "MCN";
    McnTable line;
    line.TIPOTERCERO = type;
    std::ofstream values(out);
    for (int i = 0; i < 5; ++i) {
        r.RGT = line.snapshot();
        r.CONFORMA();
        // The brackets make a blank value show as [] and keep any blanks around the text visible
        // to the comparison.
        values << "[" << r.ARC_R << "]\n";
    }
}

TEST_F(Engine, TwoProcessesMeetingANewTypeOfThirdPartyCreateItsParameterOnce) {
    policy({{.column = "TIPOTERCERO", .width = 10, .description = "%TIPOTERCEROAX%"}});
    const std::string program = self_path();
    ASSERT_FALSE(program.empty());
    auto run_both = [&] {
        // Sized before the threads start, so each thread writes its own element and the vector
        // never moves under them.
        std::vector<testkit::CommandResult> results(2);
        std::vector<std::thread> children;
        for (int k = 0; k < 2; ++k) {
            // k is captured by value because the loop changes it while the threads run. The rest
            // is captured by reference, which holds because both threads are joined before the
            // lambda returns.
            children.emplace_back([&, k] {
                const std::string out = dir_.file("type-" + std::to_string(k));
                results[static_cast<std::size_t>(k)] = testkit::run_command(
                    "NOMINA_POLICY_CHILD_DB=" + testkit::shell_word(db_path_) +
                    " NOMINA_POLICY_CHILD_TYPE=88 NOMINA_POLICY_CHILD_OUT=" +
                    testkit::shell_word(out) + " " + testkit::shell_word(program) +
                    " --gtest_filter=PolicyEngineChild.LaysOutTheAxTypeOfAThirdPartyType");
            });
        }
        for (std::thread& t : children) t.join();
        std::vector<std::vector<std::string>> values;
        for (int k = 0; k < 2; ++k) {
            // gtest also exits with 0 when a test is skipped, so the status alone does not prove
            // that a child printed anything; the lines are compared as well.
            EXPECT_EQ(results[static_cast<std::size_t>(k)].status, 0)
                << results[static_cast<std::size_t>(k)].out;
            values.push_back(testkit::read_lines(dir_.file("type-" + std::to_string(k))));
        }
        return values;
    };
    // Both exports complete, the parameter made once and blank.
    for (const auto& lines : run_both()) {
        EXPECT_EQ(lines, std::vector<std::string>(5, "[]"));
    }
    // Two children that both found the parameter missing and both inserted it would give 2 here.
    // The name ends in 88, the type passed to them.
    EXPECT_EQ(
        testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:TIPOTERCERO88'"),
        "1");
    // Once the office sets it, both print it and no row is added.
    testkit::query("UPDATE VSV SET DATO = 'Proveedor' WHERE IDVARIABLE = 'Tosk:TIPOTERCERO88'");
    for (const auto& lines : run_both()) {
        EXPECT_EQ(lines, std::vector<std::string>(5, "[Proveedor]"));
    }
    EXPECT_EQ(
        testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:TIPOTERCERO88'"),
        "1");
}

TEST_F(Engine, TwoProcessesNumberingPeriodsOfOneVoucherAtOnce) {
    {
        rt::OpenedHere cbtn(CBTN);
        CBTN.clear();
        CBTN.COMPANIA = "01";
        CBTN.COMPROBANTE = "NOM";
        CBTN.ANO = "20240201";
        // The voucher's last number is 12, so the next two periods must get 13 and 14.
        CBTN.CONSECUTIVO = 12;
        ASSERT_TRUE(CBTN.add()) << rt::driver_message();
    }
    policy({{.width = 4, .defecto = "S", .val_a = "CBTcnsCtrol"}});
    const std::string program = self_path();
    ASSERT_FALSE(program.empty());
    auto run_both = [&](const char* first, const char* second) {
        std::vector<testkit::CommandResult> results(2);
        std::vector<std::thread> children;
        const char* periods[] = {first, second};
        for (int k = 0; k < 2; ++k) {
            children.emplace_back([&, k] {
                const std::string out = dir_.file("voucher-" + std::to_string(k));
                results[static_cast<std::size_t>(k)] = testkit::run_command(
                    "NOMINA_POLICY_CHILD_DB=" + testkit::shell_word(db_path_) +
                    " NOMINA_POLICY_CHILD_PERIOD=" + periods[k] + " NOMINA_POLICY_CHILD_OUT=" +
                    testkit::shell_word(out) + " " + testkit::shell_word(program) +
                    " --gtest_filter=PolicyEngineChild.NumbersAPeriodOfItsVoucher");
            });
        }
        for (std::thread& t : children) t.join();
        std::vector<std::string> numbers;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(results[static_cast<std::size_t>(k)].status, 0)
                << results[static_cast<std::size_t>(k)].out;
            const auto lines = testkit::read_lines(dir_.file("voucher-" + std::to_string(k)));
            numbers.push_back(lines.empty() ? "" : lines.front());
        }
        return numbers;
    };
    // Two periods: two numbers, never one twice.
    const auto two = run_both("01", "02");
    // Which child draws first is not fixed, so the two numbers are compared as a set.
    EXPECT_EQ(std::set<std::string>(two.begin(), two.end()), (std::set<std::string>{"13", "14"}));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBTN WHERE ANO IN ('20240301', "
                                   "'20240302')"),
              "2");
    // One period twice at once, and again afterwards: its one number and one row.
    const auto same = run_both("03", "03");
    // Period 03 is new: one child draws 15, after 13 and 14, and the other has to print that same
    // number instead of drawing 16.
    EXPECT_EQ(same[0], "15");
    EXPECT_EQ(same[1], "15");
    // two[0] is the number period 01 drew in the first round, whichever it was, and both children
    // must print it again.
    EXPECT_EQ(run_both("01", "01"), two[0] == "13" ? (std::vector<std::string>{"13", "13"})
                                                   : (std::vector<std::string>{"14", "14"}));
    // The four rows are the one stored at the start and those of periods 01, 02 and 03; the
    // repeated periods added none.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBTN"), "4");
}

TEST_F(Engine, TwoProcessesNeverPrintTheSameBankNumber) {
    {
        rt::OpenedHere emp(EMP);
        for (const char* company : {"A", "B"}) {
            for (int i = 1; i <= kLines; ++i) {
                EMP.clear();
                EMP.EMPLEADO = std::string(company) + std::to_string(i);
                // All 80 employees share one bank and branch, so both children draw from the same
                // sequence although their companies differ.
                EMP.BANCO_G = "07";
                EMP.SUCURSAL_G = "001";
                ASSERT_TRUE(EMP.add()) << rt::driver_message();
            }
        }
    }
    policy({{.width = 6, .type = "N", .defecto = "S", .val_a = "CNS_BCOG"}});
    const std::string program = self_path();
    ASSERT_FALSE(program.empty());
    // The caller's set is added to and not cleared, so the numbers of the second run are also
    // checked against those of the first.
    auto run_both = [&](std::set<long>& all) {
        std::vector<testkit::CommandResult> results(2);
        std::vector<std::thread> children;
        const char* companies[] = {"A", "B"};
        for (int k = 0; k < 2; ++k) {
            children.emplace_back([&, k] {
                const std::string out = dir_.file(std::string("numbers-") + companies[k]);
                results[static_cast<std::size_t>(k)] = testkit::run_command(
                    "NOMINA_POLICY_CHILD_DB=" + testkit::shell_word(db_path_) +
                    " NOMINA_POLICY_CHILD_COMPANY=" + companies[k] + " NOMINA_POLICY_CHILD_OUT=" +
                    testkit::shell_word(out) + " " + testkit::shell_word(program) +
                    " --gtest_filter=PolicyEngineChild.LaysOutBankNumbersOfItsCompany");
            });
        }
        for (std::thread& t : children) t.join();
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(results[static_cast<std::size_t>(k)].status, 0)
                << results[static_cast<std::size_t>(k)].out;
            const auto lines =
                testkit::read_lines(dir_.file(std::string("numbers-") + companies[k]));
            EXPECT_EQ(lines.size(), static_cast<std::size_t>(kLines));
            for (const std::string& l : lines) {
                EXPECT_TRUE(all.insert(std::stol(l)).second) << "repeated " << l;
            }
        }
    };
    std::set<long> all;
    run_both(all);
    // This has to be an ASSERT, since reading the first element of an empty set is undefined. With
    // 80 distinct numbers, a lowest of 1 and a highest of 80 also prove that there is no gap.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(2 * kLines));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kLines);
    // A rerun draws new numbers: those taken are consumed.
    run_both(all);
    EXPECT_EQ(all.size(), static_cast<std::size_t>(4 * kLines));
    // 160 distinct numbers ending at 160 mean that the second run took 81 to 160.
    EXPECT_EQ(*all.rbegin(), 4 * kLines);
}

}  // namespace
