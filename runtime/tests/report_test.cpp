// The error state, the UI port and the trace file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_buffer.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

TEST(ErrorState, BelongsToTheThread) {
    rt::set_error(rt::kRecordNotFound, "driver words");
    int other_code = -1;
    std::thread([&] { other_code = rt::error_code(); }).join();
    EXPECT_EQ(other_code, 0);
    EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    EXPECT_EQ(rt::error_text(), "no se encontró el registro");
    EXPECT_EQ(rt::driver_message(), "driver words");
    rt::clear_error();
    EXPECT_EQ(rt::error_code(), 0);
    EXPECT_TRUE(rt::error_text().empty());
}

TEST(Stop, ContinuedReturnsToTheNextStatementAndEndHalts) {
    auto ui = std::make_shared<rt::ScriptedUi>();
    rt::set_ui(ui);
    rt::reset_failure_count();
    int reached = 0;
    rt::stop("first");
    reached = 1;  // the statement after a continued stop runs
    EXPECT_EQ(reached, 1);
    ui->stop_answer = rt::StopAnswer::End;
    EXPECT_THROW(rt::stop("second"), rt::Halt);
    EXPECT_EQ(rt::failure_count(), 2);
    ASSERT_EQ(ui->events.size(), 2u);
    EXPECT_EQ(ui->events[1].text, "second");
    ui->question_answers = {false};
    EXPECT_FALSE(rt::question("¿Borrar?"));
    EXPECT_TRUE(rt::question("¿Otra vez?"));  // then the default answer
    rt::set_ui(nullptr);
}

TEST(Trace, OneLinePerRecordCutAt1500WithoutPadding) {
    testkit::TempDir dir;
    const std::string path = dir.file("t.txt");
    rt::set_trace_path(path);
    rt::append_trace_line(std::string(1600, 'x'));
    rt::append_trace_line("corto ñ   ");
    rt::append_trace_line("SELECT *\r\n  FROM EMP\nWHERE 1 = 1");
    rt::append_trace_line(std::string(1499, 'y') + "ñz");
    rt::append_trace_line("");
    EXPECT_EQ(testkit::read_file(path), std::string(1500, 'x') +
                                            "\ncorto ñ\nSELECT *    FROM EMP WHERE 1 = 1\n" +
                                            std::string(1499, 'y') + "ñ\n\n");

    // The file stays open, and a file removed or emptied meanwhile is made again.
    std::filesystem::remove(path);
    rt::append_trace_line("de nuevo");
    rt::empty_trace_file();
    rt::append_trace_line("tras vaciar");
    EXPECT_EQ(testkit::read_file(path), "tras vaciar\n");

    // A line that cannot be written is counted lost; with no trace at all, nothing is.
    const long lost = rt::lost_trace_lines();
    rt::set_trace_path(dir.file("no/such/folder/t.txt"));
    rt::append_trace_line("lost");  // nothing happens, nothing throws
    EXPECT_EQ(rt::lost_trace_lines(), lost + 1);
    rt::set_trace_path("");
    rt::append_trace_line("nowhere");
    EXPECT_EQ(rt::lost_trace_lines(), lost + 1);
    EXPECT_EQ(testkit::read_file(path), "tras vaciar\n");
}

// A trace planted as a link is never followed, neither by the check nor by the lines.
TEST(Trace, ALinkInPlaceOfTheTraceIsNotFollowed) {
    testkit::TempDir dir;
    const std::string target = dir.file("otro.txt"), link = dir.file("t.txt");
    std::filesystem::create_symlink(target, link);
    std::string why;
    EXPECT_FALSE(rt::check_trace_file(link, why));
    EXPECT_EQ(why, "es un enlace simbólico (no se sigue)");
    const long lost = rt::lost_trace_lines();
    rt::set_trace_path(link);
    rt::append_trace_line("no llega");
    rt::set_trace_path("");
    EXPECT_EQ(rt::lost_trace_lines(), lost + 1);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(rt::check_trace_file(dir.file("nuevo.txt"), why));
}

TEST(Trace, PasswordsOfConnectionStringsAreMasked) {
    const std::pair<std::string, std::string> cases[] = {
        {"Base de datos lista: postgresql://nom:s3creto@srv:5432/nomina (3 tablas)",
         "Base de datos lista: postgresql://nom:...@srv:5432/nomina (3 tablas)"},
        {"postgres://nom:a:b@srv/db", "postgres://nom:...@srv/db"},
        {"postgresql://nom@srv/db", "postgresql://nom@srv/db"},
        {"postgresql://srv/db?user=nom&password=s3creto&sslmode=off",
         "postgresql://srv/db?user=nom&password=...&sslmode=off"},
        {"host=srv user=nom password=s3creto dbname=x", "host=srv user=nom password=... dbname=x"},
        {"host=srv password = 'mi clave' dbname=x", "host=srv password = ... dbname=x"},
        {"http://ejemplo.org/x y ruta:1@2", "http://ejemplo.org/x y ruta:1@2"},
        {"sin contraseña", "sin contraseña"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(rt::mask_passwords(text), shown) << text;
}

// A line written to the file has the passwords in it masked, after its breaks are made
// blanks; a line with no "=" and no "://" is written as it is.
TEST(Trace, AWrittenLineHasItsPasswordsMasked) {
    testkit::TempDir dir;
    const std::string path = dir.file("t.txt");
    rt::set_trace_path(path);
    const std::pair<std::string, std::string> cases[] = {
        {"conectando a host=srv password=s3creto dbname=x",
         "conectando a host=srv password=... dbname=x"},
        {"postgresql://nom:s3creto@srv/db\n(lista)   ", "postgresql://nom:...@srv/db (lista)"},
        {"clave\npassword=abc", "clave password=..."},
        {"MCN:VALOR 100 a:b /c :/ fin:", "MCN:VALOR 100 a:b /c :/ fin:"},
        {"termina en ://", "termina en ://"},
    };
    std::string expected;
    for (const auto& [text, written] : cases) {
        rt::append_trace_line(text);
        expected += written + "\n";
    }
    rt::set_trace_path("");
    EXPECT_EQ(testkit::read_file(path), expected);
}

// The line of a record is its first 1500 characters, breaks made blanks, trailing blanks
// dropped: also for padded records, breaks at the edge and characters of several bytes there.
TEST(Trace, TheLineOfARecordIsItsCutTextWithoutPadding) {
    auto plain = [](std::string_view text) {
        std::string line(rt::first_chars(text, rt::kTraceLineWidth));
        for (char& c : line) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        return rt::clip(line);
    };
    const std::string cases[] = {
        "abc\n" + std::string(1600, ' '),
        std::string(1498, 'a') + "\n" + std::string(300, ' ') + "b",
        std::string(1499, 'a') + "\r" + std::string(10, ' '),
        std::string(1499, 'a') + "ñ" + std::string(5, ' '),
        std::string(1500, 'a') + "ñ",
        std::string(700, 'n') + std::string(900, ' ') + "fin",
        std::string("con nulos\0\0  ", 13) + std::string(1500, ' '),
        std::string(1500, ' '),
        "\n\r\n",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(rt::trace_line_text(text), plain(text)) << text.substr(0, 40);
    }
    EXPECT_EQ(rt::trace_line_text("abc\n" + std::string(1600, ' ')), "abc");
}

TEST(Trace, LinesFromSeveralThreadsStayWhole) {
    testkit::TempDir dir;
    rt::set_trace_path(dir.file("t.txt"));
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([w] {
            for (int i = 0; i < 200; ++i) {
                rt::append_trace_line("hilo " + std::to_string(w) + " " + std::string(300, 'a'));
            }
        });
    }
    for (auto& t : writers) t.join();
    const auto lines = testkit::read_lines(dir.file("t.txt"));
    EXPECT_EQ(lines.size(), 800u);
    for (const auto& l : lines) {
        ASSERT_EQ(l.size(), 307u) << l;
        ASSERT_EQ(l.substr(0, 5), "hilo ");
    }
    rt::set_trace_path("");
}

// Held lines: written within a moment with nothing else happening, at once at a failure and
// for whoever asks for the file, and one write per line again once buffering is off.
TEST(Trace, HeldLinesReachTheFileWithinAMomentAndAtOnceWhenAFailureIsCounted) {
    testkit::TempDir dir;
    const std::string path = dir.file("t.txt");
    rt::set_trace_path(path);
    rt::set_trace_buffered(true);
    rt::append_trace_line("uno");
    rt::append_trace_line("dos   ");
    rt::append_trace_line(std::string(1600, 'x'));
    const std::string first = "uno\ndos\n" + std::string(1500, 'x') + "\n";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testkit::read_file(path) != first && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(testkit::read_file(path), first);

    rt::append_trace_line("falla del empleado E001");
    const long failures = rt::failure_count();
    rt::count_failure();
    rt::restore_failure_count(failures);
    EXPECT_EQ(testkit::read_file(path), first + "falla del empleado E001\n");

    rt::append_trace_line("leída");
    EXPECT_EQ(testkit::read_file(rt::trace_path()), first + "falla del empleado E001\nleída\n");
    rt::append_trace_line("antes de vaciar");
    rt::empty_trace_file();
    EXPECT_EQ(testkit::read_file(path), "");

    rt::append_trace_line("retenida");
    rt::set_trace_buffered(false);
    rt::append_trace_line("directa");
    EXPECT_EQ(testkit::read_file(path), "retenida\ndirecta\n");
    rt::set_trace_path("");
}

// A process ended by a signal has written every line it held.
TEST(Trace, HeldLinesAreWrittenWhenASignalEndsTheProcess) {
    for (const int sig : {SIGTERM, SIGINT}) {
        testkit::TempDir dir;
        const std::string path = dir.file("t.txt");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rt::set_trace_path(path);
            rt::set_trace_buffered(true);
            for (int i = 0; i < 500; ++i) rt::append_trace_line("línea " + std::to_string(i));
            std::raise(sig);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
        const auto lines = testkit::read_lines(path);
        ASSERT_EQ(lines.size(), 500u) << sig;
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], "línea " + std::to_string(i)) << sig;
    }
}

// Two processes holding their lines and appending to one file at once: every line whole,
// each process's lines in their order.
TEST(Trace, TwoProcessesHoldingLinesAppendWholeLinesToOneFile) {
    testkit::TempDir dir;
    const std::string path = dir.file("t.txt");
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            rt::set_trace_path(path);
            rt::set_trace_buffered(true);
            for (int i = 0; i < 3000; ++i) {
                rt::append_trace_line(std::to_string(w) + " " + std::to_string(i) + " " +
                                      std::string(300, static_cast<char>('a' + w)));
            }
            rt::set_trace_buffered(false);
            _exit(0);
        }
    }
    for (pid_t c : children) {
        int status = 0;
        ASSERT_EQ(waitpid(c, &status, 0), c);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto lines = testkit::read_lines(path);
    ASSERT_EQ(lines.size(), 6000u);
    int next[2] = {0, 0};
    for (const std::string& l : lines) {
        ASSERT_GE(l.size(), 2u) << l;
        const int w = l[0] - '0';
        ASSERT_TRUE(w == 0 || w == 1) << l;
        ASSERT_EQ(l, std::to_string(w) + " " + std::to_string(next[w]) + " " +
                         std::string(300, static_cast<char>('a' + w)));
        ++next[w];
    }
}

TEST(BatchUi, TracesEverythingAndTakesTheContinueBranch) {
    testkit::TempDir dir;
    rt::set_trace_path(dir.file("t.txt"));
    rt::set_ui(std::make_shared<rt::BatchUi>());
    rt::stop("falla");
    rt::notice("aviso", "Titulo");
    EXPECT_TRUE(rt::question("¿Seguir?"));
    auto lines = testkit::read_lines(dir.file("t.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(rt::clip(lines[0]), " STOP falla");
    EXPECT_EQ(rt::clip(lines[1]), "aviso Titulo");
    rt::set_ui(nullptr);
    rt::set_trace_path("");
}

// The host's runs mark a notice as one; a stop and a question keep their own marks.
TEST(BatchUi, ANoticeCarriesTheMarkTheHostSets) {
    testkit::TempDir dir;
    rt::set_trace_path(dir.file("t.txt"));
    rt::set_ui(std::make_shared<rt::BatchUi>());
    rt::set_notice_mark("aviso: ");
    rt::notice("Periodo contable 202612 cerrado", "Revise");
    rt::stop("falla");
    EXPECT_TRUE(rt::question("¿Seguir?"));
    rt::set_notice_mark("");
    rt::notice("sin marca");
    const auto lines = testkit::read_lines(dir.file("t.txt"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(rt::clip(lines[0]), "aviso: Periodo contable 202612 cerrado Revise");
    EXPECT_EQ(rt::clip(lines[1]), " STOP falla");
    EXPECT_EQ(rt::clip(lines[2]), " PREGUNTA ¿Seguir? -> SI");
    EXPECT_EQ(rt::clip(lines[3]), "sin marca");
    rt::set_ui(nullptr);
    rt::set_trace_path("");
}

// A box with OK and No, or Yes and No: the batch port presses the default and traces the
// set; a scripted port's answers press the go-on button or No.
TEST(MessageBox, ButtonSetsReachThePort) {
    testkit::TempDir dir;
    rt::set_trace_path(dir.file("t.txt"));
    rt::set_ui(std::make_shared<rt::BatchUi>());
    EXPECT_EQ(rt::message("¿Borrar?", "Contabilizacion Existe", rt::Icon::Question,
                          rt::Buttons::OkNo, rt::Button::Ok),
              rt::Button::Ok);
    EXPECT_FALSE(rt::go_on("'x' not found.", "Search results", rt::Icon::Exclamation,
                           rt::Buttons::YesNo, false));
    // A Yes given as the default of an OK set is that set's OK.
    EXPECT_EQ(rt::message("¿Seguir?", "", rt::Icon::Question, rt::Buttons::OkNo, rt::Button::Yes),
              rt::Button::Ok);
    const auto lines = testkit::read_lines(dir.file("t.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(rt::clip(lines[0]),
              " PREGUNTA ¿Borrar? Contabilizacion Existe [Aceptar/No] -> ACEPTAR");
    EXPECT_EQ(rt::clip(lines[1]), " PREGUNTA 'x' not found. Search results [Sí/No] -> NO");

    auto ui = std::make_shared<rt::ScriptedUi>();
    rt::set_ui(ui);
    ui->question_answers = {false, true};
    EXPECT_EQ(rt::message("a", "", rt::Icon::Question, rt::Buttons::OkNo, rt::Button::Ok),
              rt::Button::No);
    EXPECT_EQ(rt::message("b", "", rt::Icon::Question, rt::Buttons::YesNo, rt::Button::No),
              rt::Button::Yes);
    ASSERT_EQ(ui->events.size(), 2u);
    EXPECT_EQ(ui->events[0].buttons, rt::Buttons::OkNo);
    EXPECT_EQ(ui->events[1].buttons, rt::Buttons::YesNo);
    rt::set_ui(nullptr);
    rt::set_trace_path("");
}
