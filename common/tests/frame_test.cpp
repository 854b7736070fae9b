// Start-up and shut-down of the library, the trace and the failure forms.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "data/tables/rru.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "runtime/desktop.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/trace.h"
#include "testkit/testkit.h"

namespace {

// Checks how the library starts and stops, and where its failures and notices go. The Frame tests
// need no database: they reset BRAM around each test, since its start-up state belongs to the
// process, and compare object addresses to see whose error manager and ini file are in use. The
// Reporting tests run on the database fixture, provoke or set an error, and then compare the
// interface events, the clipboard, the trace file and the failure count. Switching the web host on
// turns stops and notices into trace lines.
class Frame : public ::testing::Test {
  protected:
    void SetUp() override { BRAM::reset_for_tests(); }
    void TearDown() override { BRAM::reset_for_tests(); }
};

TEST_F(Frame, SecondInitDoesNothing) {
    rt::ErrorManager host_errors, other_errors;
    rt::IniFile host_ini, other_ini;
    BRAM::INIT(&host_errors, &host_ini);
    // Other objects are passed so that a second start-up that took effect would show: the
    // addresses below would then be those of the second pair.
    BRAM::INIT(&other_errors, &other_ini);
    EXPECT_EQ(&BRAM::errors_in_use(), &host_errors);
    EXPECT_EQ(&BRAM::ini_in_use(), &host_ini);
    EXPECT_EQ(GUNT::init_calls(), 1);
    EXPECT_EQ(GUNT::init_errors(), &host_errors);
    // The table managers report through the host's error manager.
    EXPECT_EQ(VSV.errors(), &host_errors);
}

TEST_F(Frame, NullArgumentsKeepTheLibrarysOwnObjects) {
    BRAM::INIT(nullptr, nullptr);
    EXPECT_EQ(&BRAM::errors_in_use(), &BRAM::own_errors());
    EXPECT_EQ(&BRAM::ini_in_use(), &BRAM::own_ini());
    EXPECT_EQ(BRAM::own_ini().path(), "BRAM.INI");
    EXPECT_EQ(GUNT::init_calls(), 1);
    // GUNT receives the null as it was passed, although BRAM itself falls back to its own objects.
    EXPECT_EQ(GUNT::init_errors(), nullptr);
    EXPECT_EQ(GUNT::init_ini(), nullptr);
}

TEST_F(Frame, HostErrorsWithNullIniKeepsTheOwnIniAndPassesTheArgumentsOn) {
    rt::ErrorManager host_errors;
    BRAM::INIT(&host_errors, nullptr);
    EXPECT_EQ(&BRAM::errors_in_use(), &host_errors);
    EXPECT_EQ(&BRAM::ini_in_use(), &BRAM::own_ini());
    EXPECT_EQ(GUNT::init_errors(), &host_errors);
    EXPECT_EQ(GUNT::init_ini(), nullptr);  // as received, not the object in use
}

TEST_F(Frame, KillRunsOnceAndIndependentlyOfInit) {
    // Called with no start-up before it, and twice, to show that shutting down neither requires
    // INIT nor repeats its work.
    BRAM::KILL();
    BRAM::KILL();
    EXPECT_EQ(GUNT::kill_calls(), 1);
    // A kill does not reset the start-up flag, and a start-up after it still runs once.
    BRAM::INIT(nullptr, nullptr);
    // The second call after the kill adds nothing, so the count of start-ups stays at 1.
    BRAM::INIT(nullptr, nullptr);
    EXPECT_EQ(GUNT::init_calls(), 1);
}

class Reporting : public testkit::DbTest {};

TEST_F(Reporting, WebHostIsTheProcessNameClippedAndUpperCased) {
    struct Case {
        const char* name;
        // Blanks at the end and letter case do not matter, but a leading blank does, and the
        // extension is part of the name: "Vorn" alone is not the web host.
        bool web;
    } cases[] = {{"Vorn.exe", true}, {"vorn.EXE ", true},  {"VORN.EXE", true},
                 {"Vorn", false},    {" Vorn.exe", false}, {"", false}};
    for (const auto& c : cases) {
        WEP.PROCESO_WEB = c.name;
        EXPECT_EQ(is_web_host(), c.web) << "'" << c.name << "'";
    }
}

TEST_F(Reporting, TraceLinesAreCutAt1500) {
    trace_line(std::string(1600, 'a'));
    auto lines = testkit::read_lines(trace_path_);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 1500u);
}

TEST_F(Reporting, ATraceLineIsWhatTheTraceRecordWouldWrite) {
    // The record's field pads the text to 1500 characters and the trace clips it: the line
    // written straight is the same, wherever the cut and the blanks fall.
    const std::string accents = std::string(1499, 'a') + "ñé" + std::string(10, 'b');
    // The long texts put blanks and accents around position 1500. With 1498 letters, three blanks
    // and an x, the cut at 1500 keeps two of the blanks, and clipping then leaves 1498 letters.
    // The text with \0 is built with an explicit length, as the plain constructor would stop at
    // the zero byte.
    const std::string texts[] = {"",
                                 "uno",
                                 "  ",
                                 "  dos  ",
                                 "tres\n",
                                 "cuatro\r\n  ",
                                 std::string("cinco\0", 6) + "  ",
                                 std::string(1600, 'a'),
                                 std::string(1500, 'a') + "  x",
                                 std::string(1498, 'a') + "   x",
                                 accents,
                                 "Ñ" + std::string(1499, ' ') + "z",
                                 std::string(1499, 'a') + "\n"};
    // No two lines in a row alike, so that none is taken as a repeat of the one before.
    for (const std::string& t : texts) {
        // Adding an RRU record is the reference way of writing a trace line; the same texts then
        // go through trace_line.
        RRU.NOMBRE = t;
        RRU.add();
    }
    for (const std::string& t : texts) trace_line(t);
    const auto lines = testkit::read_lines(trace_path_);
    const std::size_t n = std::size(texts);
    // The 13 texts give 26 lines, the record's first. Checking the total before the loop keeps the
    // indexes in range and shows that the line ends inside some texts add no lines of their own.
    ASSERT_EQ(lines.size(), 2 * n);
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(lines[n + i], lines[i]) << "case " << i;
}

TEST_F(Reporting, FailureFormsSayWhatFailedInTheirOwnWords) {
    ASSERT_TRUE(WDUM.open());
    ASSERT_FALSE(WDUM.send_sql("SELECT X FROM NADA  "));
    const std::string st = "SELECT X FROM NADA  ";
    // Taken right after the failed statement, so that the expected messages are built from the
    // same error that the stops report.
    const std::string err = rt::error_text(), drv = rt::driver_message();

    full_sql_stop(st);
    EXPECT_EQ(rt::clipboard(), "SELECT X FROM NADA");
    ASSERT_EQ(ui_->events.size(), 1u);
    EXPECT_EQ(ui_->events[0].text, err + " " + drv + " SELECT X FROM NADA");

    // The label brings its own blanks and stands between the error and the driver's message,
    // replacing the single blank of the plain form.
    full_sql_stop(st, " OGR ");
    EXPECT_EQ(ui_->events.back().text, err + " OGR " + drv + " SELECT X FROM NADA");

    // The coded forms begin with the error's number instead of its text.
    coded_stop(" WQBS ACU ");
    EXPECT_EQ(ui_->events.back().text, std::to_string(rt::kBadStatement) + " WQBS ACU " + drv);

    // The clipboard still holds this same statement from the first stop; without emptying it, the
    // check below would pass even if this form copied nothing.
    rt::set_clipboard("");
    coded_stop_with_statement(" WDUM SQL ", st);
    EXPECT_EQ(ui_->events.back().text,
              std::to_string(rt::kBadStatement) + " WDUM SQL " + drv + " SELECT X FROM NADA");
    EXPECT_EQ(rt::clipboard(), "SELECT X FROM NADA");

    short_stop();
    EXPECT_EQ(ui_->events.back().text, err + " " + drv);
    // Two full stops, two coded ones and a short one: each counts as a failure.
    EXPECT_EQ(rt::failure_count(), 5);
    EXPECT_TRUE(trace().empty());  // none of these writes to the trace
    WDUM.close();
}

TEST_F(Reporting, WebAwareFailureIsOneTraceLineUnderTheWebHostAndAStopElsewhere) {
    ASSERT_TRUE(WDUM.open());
    ASSERT_FALSE(WDUM.send_sql("SELECT X FROM NADA"));
    set_web_host(true);
    web_aware_sql_failure("SELECT X FROM NADA");
    auto lines = trace();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(lines[0].rfind(" error " + rt::error_text() + " ", 0), 0u) << lines[0];
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 0);
    EXPECT_EQ(rt::failure_count(), 1);  // traced, and still counted

    set_web_host(false);
    web_aware_sql_failure("SELECT X FROM NADA");
    // Outside the web host the same call stops and adds no trace line, which is why the trace
    // stays at one.
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(trace().size(), 1u);
    EXPECT_EQ(rt::clipboard(), "");  // this form leaves the clipboard alone
    EXPECT_EQ(rt::failure_count(), 2);
    WDUM.close();
}

TEST_F(Reporting, TracedStopTracesAndThenStopsOutsideTheWebHost) {
    // The error is set by hand, with no statement sent, so the driver's words are known exactly.
    rt::set_error(rt::kBadStatement, "driver");
    traced_sql_stop("SELECT 1 ");
    auto lines = trace();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], " ERROR " + rt::error_text() + " ERROR_SQL SELECT 1 driver");
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    // The stop shows the words of the trace line without the leading " ERROR ", and the blank at
    // the end of the statement is clipped in both.
    EXPECT_EQ(ui_->events[0].text, rt::error_text() + " ERROR_SQL SELECT 1 driver");
    EXPECT_EQ(rt::clipboard(), "SELECT 1");

    set_web_host(true);
    traced_sql_stop("SELECT 2");
    // Under the web host only the trace grows; the stop count stays at 1, while both calls count
    // as failures.
    EXPECT_EQ(trace().size(), 2u);
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(rt::failure_count(), 2);
}

TEST_F(Reporting, NoticesBecomeTraceLinesUnderTheWebHost) {
    // The last argument holds the words for the trace; outside the web host they are not used, and
    // the box shows the text and caption.
    show_notice("Para La Variable X Revise el Dato", "En Variables de Usuario",
                rt::Icon::Exclamation,
                "Para La Variable X Revise el Dato  En Variables de Usuario");
    ASSERT_EQ(ui_->count(rt::UiEvent::Notice), 1);
    EXPECT_EQ(ui_->events[0].caption, "En Variables de Usuario");
    EXPECT_TRUE(trace().empty());
    set_web_host(true);
    show_notice("box", "caption", rt::Icon::Exclamation, "traced words");
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), 1);
    EXPECT_EQ(trace(), std::vector<std::string>{"traced words"});
    // The host's runs mark it as a notice.
    rt::set_notice_mark("aviso: ");
    // The mark goes in front of the traced words and stays set until it is emptied, so it is
    // cleared before the check.
    show_notice("box", "caption", rt::Icon::Exclamation, "marked words");
    rt::set_notice_mark("");
    EXPECT_EQ(trace(), (std::vector<std::string>{"traced words", "aviso: marked words"}));
}

TEST_F(Reporting, AStopThatEndsHaltsTheProcess) {
    // The answer End makes the stop throw rt::Halt instead of returning to its caller, which lets
    // the test observe the halt without its own process ending.
    ui_->stop_answer = rt::StopAnswer::End;
    rt::set_error(rt::kBadStatement, "driver");
    EXPECT_THROW(short_stop(), rt::Halt);
}

}  // namespace
