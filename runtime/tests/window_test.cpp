// The window model: controls bound to variables, the hooks and the event loop under the
// scripted driver, the batch driver's unanswered windows, posted events and threads.
#include "runtime/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/threads.h"
#include "runtime/uilock.h"

namespace {

struct DriverFixture : ::testing::Test {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        rt::set_driver(d);
        rt::reset_failure_count();
    }
    void TearDown() override { rt::set_driver(nullptr); }
};

// A form of a few controls whose OK stores the screen into the variables.
struct Form : rt::Window {
    rt::CString<21> code = "ABCDEFGHIJKLMNOPQRST";  // wider than its picture
    rt::CString<2> kind = "X";                      // no choice of the option group
    rt::CString<2> flag = "S";
    rt::CString<3> city;
    double amount = 1234.5;
    bool view = false;
    int accepted = 0;
    Form() : rt::Window("Test:Form", "Formulario") {
        auto& e = add(rt::ControlKind::Entry, "?code");
        e.picture = "@s5";
        e.var = rt::bind_var(code);
        auto& o = add(rt::ControlKind::Option, "?kind");
        o.var = rt::bind_var(kind);
        o.choices = {{"Uno", "1"}, {"Dos", "2"}};
        auto& c = add(rt::ControlKind::Check, "?flag");
        c.var = rt::bind_var(flag);
        c.on_value = "S";
        c.off_value = "N";
        auto& dl = add(rt::ControlKind::DropList, "?city");
        dl.var = rt::bind_var(city);
        dl.choices = {{"Bogotá", "11"}, {"Cali", "76"}};
        auto& a = add(rt::ControlKind::Entry, "?amount");
        a.picture = "@n12.2";
        a.var = rt::bind_var(amount);
        add(rt::ControlKind::Button, "?OK", "Aceptar");
        add(rt::ControlKind::Button, "?Cancel", "Cancelar");
    }
    bool Init() override {
        if (view) {
            for (const auto& c : controls()) {
                if (c.kind != rt::ControlKind::Button) control(c.name)->read_only = true;
            }
        }
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?OK") {
            ++accepted;
            Update();
            close(rt::kRequestCompleted);
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCancelled);
        }
    }
};

TEST_F(DriverFixture, ControlsKeepTheVariablesFullValueUntilTypedIn) {
    Form f;
    d->script("test:form", {rt::Act::press("?OK")});
    EXPECT_EQ(f.Run(), rt::kRequestCompleted);
    EXPECT_EQ(f.code.str(), "ABCDEFGHIJKLMNOPQRST");  // shown as "ABCDE", kept whole
    EXPECT_EQ(f.kind.str(), "X");                     // no choice of the group: unchanged
    EXPECT_EQ(f.flag.str(), "S");
    EXPECT_DOUBLE_EQ(f.amount, 1234.5);
    EXPECT_EQ(f.control("?code")->screen, "ABCDE");
    EXPECT_EQ(d->count_of("abre TEST:FORM"), 0);
    EXPECT_EQ(d->count_of("abre Test:Form"), 1);
    EXPECT_GE(d->count_of("muestra Test:Form"), 1);
}

TEST_F(DriverFixture, TypedValuesReachTheVariablesThroughTheirPictures) {
    Form f;
    d->script("Test:Form", {rt::Act::type("?code", "E9"), rt::Act::type("?kind", "Dos"),
                            rt::Act::type("?flag", "0"), rt::Act::type("?city", "Cali"),
                            rt::Act::type("?amount", "2,500.75"), rt::Act::press("?OK")});
    EXPECT_EQ(f.Run(), rt::kRequestCompleted);
    EXPECT_EQ(f.code.str(), "E9");
    EXPECT_EQ(f.kind.str(), "2");
    EXPECT_EQ(f.flag.str(), "N");
    EXPECT_EQ(f.city.str(), "76");
    EXPECT_DOUBLE_EQ(f.amount, 2500.75);
}

TEST_F(DriverFixture, AViewModeFormStoresNothing) {
    Form f;
    f.view = true;
    d->script("Test:Form",
              {rt::Act::type("?flag", "0"), rt::Act::type("?code", "Z"), rt::Act::press("?OK")});
    EXPECT_EQ(f.Run(), rt::kRequestCompleted);
    EXPECT_EQ(f.flag.str(), "S");
    EXPECT_EQ(f.code.str(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(d->count_of("rechaza Test:Form ?flag"), 1);
    EXPECT_EQ(d->count_of("rechaza Test:Form ?code"), 1);
}

TEST_F(DriverFixture, AHiddenOrDisabledButtonCannotBePressed) {
    Form f;
    f.hide("?OK");
    d->script("Test:Form", {rt::Act::press("?OK"), rt::Act::press("?Cancel")});
    EXPECT_EQ(f.Run(), rt::kRequestCancelled);
    EXPECT_EQ(f.accepted, 0);
    EXPECT_EQ(d->count_of("rechaza Test:Form ?OK"), 1);
    Form g;
    g.control("?OK")->action = false;  // a button whose action was taken away
    d->script("Test:Form", {rt::Act::press("?OK")});
    EXPECT_EQ(g.Run(), rt::kRequestCancelled);
    EXPECT_EQ(g.accepted, 0);
}

struct Refusing : rt::Window {
    Refusing() : rt::Window("Test:Refused", "No") {}
    bool Init() override { return false; }
    bool killed = false;
    void Kill() override { killed = true; }
};

TEST_F(DriverFixture, AWindowWhoseInitRefusesOpensNothing) {
    Refusing w;
    EXPECT_EQ(w.Run(), rt::kRequestCancelled);
    EXPECT_EQ(d->count_of("abre"), 0);
    EXPECT_FALSE(w.killed);
    EXPECT_EQ(rt::window_handle("Test:Refused"), 0);
}

TEST_F(DriverFixture, KeysCallTheirHandlersAndListsTheirRows) {
    struct Listing : rt::Window {
        std::vector<std::string> rows{"B01", "B02", "B03"};
        std::size_t current = 0;
        int help = 0;
        Listing() : rt::Window("Test:List", "Lista") {
            auto& l = add(rt::ControlKind::List, "?List");
            l.list.columns = {"Sucursal"};
            l.list.count = [this] { return rows.size(); };
            l.list.row = [this](std::size_t i) { return std::vector<std::string>{rows[i - 1]}; };
            l.list.fetch = [this](std::size_t i) { current = i; };
            keys[rt::kAltF11] = [this] { ++help; };
        }
        void TakeNewSelection(rt::Control&) override {
            if (event().kind == rt::Event::DoubleClick) close(rt::kRequestCompleted);
        }
    } w;
    d->script("Test:List", {rt::Act::key_press(rt::kAltF11), rt::Act::select("?List", 9),
                            rt::Act::double_click("?List", 2)});
    EXPECT_EQ(w.Run(), rt::kRequestCompleted);
    EXPECT_EQ(w.help, 1);
    EXPECT_EQ(w.current, 2u);
    EXPECT_EQ(d->count_of("rechaza Test:List ?List"), 1);  // row 9 does not exist
    EXPECT_GE(d->count_of("fila Test:List ?List | B02"), 1);
}

TEST_F(DriverFixture, AListRowsColoursAreRecordedOnlyWhenNotTheListsOwn) {
    // A row coloured whole, one with two coloured cells, one with the list's own colours and
    // one whose cell colours are all -1 (the list's own again): only the first two recorded.
    struct Coloured : rt::Window {
        Coloured() : rt::Window("Test:Colour", "Colores") {
            auto& l = add(rt::ControlKind::List, "?List");
            l.list.columns = {"Código", "Días"};
            l.list.count = [] { return std::size_t{4}; };
            l.list.row = [](std::size_t i) {
                return std::vector<std::string>{"R" + std::to_string(i), "0"};
            };
            l.list.colours = [](std::size_t i) {
                rt::RowColours c;
                if (i == 1) c.row = {rt::kColourRed, -1, -1, -1};
                if (i == 2) {
                    c.cells[2] = {rt::kColourRed, rt::kColourYellow, rt::kColourYellow,
                                  rt::kColourRed};
                    c.cells[1] = {-1, 0, -1, -1};
                }
                if (i == 4) c.cells[2] = {};
                return c;
            };
        }
    } w;
    d->script("Test:Colour", {rt::Act::close()});
    w.Run();
    const std::vector<std::string> log = d->log();
    std::vector<std::string> colours;
    for (const std::string& l : log) {
        if (l.rfind("color ", 0) == 0) colours.push_back(l);
    }
    // One display at the opening: the row's line follows the row's cells.
    EXPECT_EQ(colours, (std::vector<std::string>{"color Test:Colour ?List 1 fila 255,-1,-1,-1",
                                                 "color Test:Colour ?List 2 celda 1 -1,0,-1,-1",
                                                 "color Test:Colour ?List 2 celda 2 "
                                                 "255,65535,65535,255"}));
    const auto row2 = std::find(log.begin(), log.end(), "fila Test:Colour ?List | R2 | 0");
    ASSERT_NE(row2, log.end());
    EXPECT_EQ(*(row2 + 1), "color Test:Colour ?List 2 celda 1 -1,0,-1,-1");
}

// A menu tree as the legal module builds it: levels 1 to 4, collapsed at opening.
TEST_F(DriverFixture, ATreeCollapsedShowsOnlyTheRowsUnderOpenNodes) {
    struct Menu : rt::Window {
        std::vector<int> levels{1, 2, 3, 3, 2, 3, 4, 2};
        Menu() : rt::Window("Test:Tree", "Menú") {
            auto& t = add(rt::ControlKind::Tree, "?Tree");
            t.list.count = [this] { return levels.size(); };
            t.list.row = [](std::size_t i) { return std::vector<std::string>{std::to_string(i)}; };
            t.list.level = [this](std::size_t i) { return levels[i - 1]; };
            t.list.set_level = [this](std::size_t i, int l) { levels[i - 1] = l; };
        }
        bool Init() override {
            rt::collapse_tree(*control("?Tree"));
            return true;
        }
    } m;
    using Rows = std::vector<std::size_t>;
    d->script("Test:Tree", {rt::Act::select("?Tree", 3), rt::Act::close()});
    m.Run();
    EXPECT_EQ(m.levels, (std::vector<int>{-1, -2, 3, 3, -2, -3, 4, 2}));
    rt::Control& tree = *m.control("?Tree");
    EXPECT_EQ(rt::visible_rows(tree), (Rows{1}));
    EXPECT_EQ(d->count_of("rechaza Test:Tree ?Tree"), 1);  // row 3 is under a closed node
    EXPECT_EQ(d->count_of("fila Test:Tree ?Tree | 2"), 0);
    EXPECT_TRUE(rt::toggle_node(tree, 1));
    EXPECT_EQ(rt::visible_rows(tree), (Rows{1, 2, 5, 8}));
    EXPECT_TRUE(rt::toggle_node(tree, 5));
    EXPECT_EQ(rt::visible_rows(tree), (Rows{1, 2, 5, 6, 8}));
    EXPECT_FALSE(rt::toggle_node(tree, 8));  // a leaf
    EXPECT_FALSE(rt::toggle_node(tree, 3));
    rt::expand_tree(tree);
    EXPECT_EQ(rt::visible_rows(tree).size(), 8u);
    rt::collapse_tree(tree);
    EXPECT_EQ(rt::visible_rows(tree), (Rows{1}));
}

// A folder's sign, clicked, opens or closes its branch and shows the rows it now shows; a leaf
// has no branch, and a row under a closed folder is not there to click.
TEST_F(DriverFixture, AFoldersSignOpensAndClosesItsBranch) {
    struct Menu : rt::Window {
        std::vector<int> levels{1, 2, 3, 3, 2, 3, 4, 2};
        Menu() : rt::Window("Test:Signs", "Menú") {
            auto& t = add(rt::ControlKind::Tree, "?Tree");
            t.list.count = [this] { return levels.size(); };
            t.list.row = [](std::size_t i) { return std::vector<std::string>{std::to_string(i)}; };
            t.list.level = [this](std::size_t i) { return levels[i - 1]; };
            t.list.set_level = [this](std::size_t i, int l) { levels[i - 1] = l; };
        }
        bool Init() override {
            rt::collapse_tree(*control("?Tree"));
            return true;
        }
    } m;
    d->script("Test:Signs", {rt::Act::toggle("?Tree", 1), rt::Act::toggle("?Tree", 5),
                             rt::Act::toggle("?Tree", 8), rt::Act::toggle("?Tree", 3),
                             rt::Act::toggle("?Tree", 2), rt::Act::close()});
    m.Run();
    // Rows 1, 5 and 2 opened, row 6 still closed; the leaf 8 and row 3 (under the closed row 2
    // then) refused.
    EXPECT_EQ(m.levels, (std::vector<int>{1, 2, 3, 3, 2, -3, 4, 2}));
    EXPECT_EQ(d->count_of("rechaza Test:Signs ?Tree"), 2);
    EXPECT_GE(d->count_of("fila Test:Signs ?Tree | 6"), 1) << "row 5's branch shown";
}

// A row selected by the program is brought into view and its new selection delivered; a
// hidden window goes on taking its events, and its notifications reach the driver.
TEST_F(DriverFixture, ARowSelectedInACollapsedTreeComesIntoViewWhileTheWindowIsHidden) {
    struct Menu : rt::Window {
        std::vector<int> levels{1, 2, 3, 3, 2, 3, 4, 2};
        std::size_t taken = 0;
        Menu() : rt::Window("Test:Tree2", "Menú") {
            auto& t = add(rt::ControlKind::Tree, "?Tree");
            t.list.count = [this] { return levels.size(); };
            t.list.row = [](std::size_t i) { return std::vector<std::string>{std::to_string(i)}; };
            t.list.level = [this](std::size_t i) { return levels[i - 1]; };
            t.list.set_level = [this](std::size_t i, int l) { levels[i - 1] = l; };
            add(rt::ControlKind::Button, "?Go");
        }
        bool Init() override {
            rt::collapse_tree(*control("?Tree"));
            return true;
        }
        void TakeAccepted(rt::Control&) override {
            set_hidden(true);
            notify_host(2, 7);
            display_setting(19, 16);
            select_and_post("?Tree", 7);
        }
        void TakeNewSelection(rt::Control& c) override { taken = c.selected; }
    } m;
    d->script("Test:Tree2", {rt::Act::press("?Go"), rt::Act::wait(50), rt::Act::close()});
    m.Run();
    EXPECT_EQ(m.taken, 7u);
    // Row 7 lies under rows 6, 5 and 1: all opened; row 2's branch stays closed.
    EXPECT_EQ(m.levels, (std::vector<int>{1, -2, 3, 3, 2, 3, 4, 2}));
    EXPECT_EQ(d->count_of("oculta Test:Tree2"), 1);
    EXPECT_EQ(d->count_of("aviso Test:Tree2 2 7"), 1);
    EXPECT_EQ(d->count_of("ajuste Test:Tree2 19 16"), 1);
}

TEST_F(DriverFixture, TheTimerTicksWhileTheWindowWaitsAndAtEventPasses) {
    struct Clock : rt::Window {
        int ticks = 0, passes_ticked = 0;
        Clock() : rt::Window("Test:Timer", "Reloj") {}
        bool Init() override {
            set_timer(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            rt::yield_events();  // a pass of the loop between two rows
            passes_ticked = ticks;
            return true;
        }
        void TakeWindowEvent(const rt::Event& e) override {
            if (e.kind != rt::Event::Timer) return;
            if (++ticks == 3) set_timer(0);
        }
    } w;
    // The first waits end at a tick; once stopped, the wait ends with nothing.
    d->script("Test:Timer",
              {rt::Act::wait(5000), rt::Act::wait(5000), rt::Act::wait(30), rt::Act::close()});
    w.Run();
    EXPECT_EQ(w.passes_ticked, 1);
    EXPECT_EQ(w.ticks, 3);
}

TEST_F(DriverFixture, ResizeAndUserEventsReachTheWindowAndAreRecorded) {
    struct Menu : rt::Window {
        std::vector<std::string> got;
        Menu() : rt::Window("Toskm:TreeApp", "Informes Legales") {}
        void TakeWindowEvent(const rt::Event& e) override {
            if (e.kind == rt::Event::Resize) {
                got.push_back(std::to_string(e.value) + "x" + std::to_string(e.height));
            } else if (e.kind == rt::Event::User) {
                got.push_back("u" + std::to_string(e.value));
            }
        }
    } m;
    // The posted event is taken at the next wait for the person, before the close.
    d->script("Toskm:TreeApp",
              {rt::Act::resize(300, 200), rt::Act::post_user(1024), rt::Act::close()});
    m.Run();
    EXPECT_EQ(m.got, (std::vector<std::string>{"300x200", "u1024"}));
    EXPECT_EQ(d->count_of("evento Toskm:TreeApp tamaño 300x200"), 1);
    EXPECT_EQ(d->count_of("evento Toskm:TreeApp usuario 1024"), 1);
}

TEST(BatchDriver, AWindowLeftWaitingClosesCancelledTracedAndCounted) {
    auto d = std::make_shared<rt::ScriptedDriver>(true);
    rt::set_driver(d);
    rt::reset_failure_count();
    Form f;
    EXPECT_EQ(f.Run(), rt::kRequestCancelled);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(d->count_of("sin respuesta Test:Form"), 1);
    rt::set_driver(nullptr);
    rt::reset_failure_count();
}

TEST(BatchDriver, MessagesTakeTheContinueBranch) {
    auto d = std::make_shared<rt::ScriptedDriver>(true);
    rt::set_ui(d);
    EXPECT_TRUE(rt::question("¿Continuar?", "Atención", rt::Icon::Question, true));
    rt::notice("Hecho", "Atención");
    EXPECT_EQ(d->count_of("pregunta ¿Continuar?"), 1);
    EXPECT_EQ(d->count_of("mensaje Hecho / Atención"), 1);
    rt::set_ui(nullptr);
}

// A window that waits for what other threads post to it.
struct Waiting : rt::Window {
    std::vector<long> got;
    explicit Waiting(std::string key) : rt::Window(std::move(key), "Espera") {}
    void TakeWindowEvent(const rt::Event& e) override {
        if (e.kind == rt::Event::User) {
            got.push_back(e.value);
            if (e.value == 2) close(rt::kRequestCompleted);
        }
    }
};

TEST_F(DriverFixture, AnEventPassDeliversWhatWasPostedToTheWindow) {
    struct Process : Waiting {
        Process() : Waiting("Test:Pass") {}
        bool Init() override {
            rt::Window::post({rt::Event::User, {}, 0, 1});
            rt::yield_events();  // a process's rows between two waits
            return true;
        }
    } w;
    d->script("Test:Pass", {rt::Act::close()});
    w.Run();
    EXPECT_EQ(w.got, std::vector<long>{1});
}

// A window's long run lets the UI lock go at each row it asks Cancel at, and the lock goes to
// whoever asked for it first: another window's thread (or a page) that asks while the run goes
// on gets in before the run ends, however many rows the run has left.
TEST_F(DriverFixture, ALongRunGivesTheUiLockToAnotherThreadBetweenTwoRows) {
    rt::UiLockHolder host;
    std::atomic<bool> other_in{false};
    struct LongRun : Waiting {
        std::atomic<bool>& other;
        long rows = 0;
        explicit LongRun(std::atomic<bool>& o) : Waiting("Test:LongRun"), other(o) {}
        bool Init() override {
            const int n =
                rt::START([this](const std::vector<std::string>&) { other = true; }, 1000);
            // Rows until the other thread had its turn, far more than it needs to ask.
            constexpr long kRows = 5000000;
            while (!other && rows < kRows) rt::process_cancel_asked(++rows);
            rt::wait_thread(n);
            return true;
        }
    } w(other_in);
    d->script("Test:LongRun", {rt::Act::close()});
    w.Run();
    EXPECT_TRUE(other_in);
    EXPECT_LT(w.rows, 5000000);
}

// Library state the threads share, guarded by the UI lock only.
std::string g_shared_reading;
std::vector<std::string> g_readings;

TEST_F(DriverFixture, ThreadsReadTheirOwnArgumentsAndPostToEachOther) {
    rt::UiLockHolder host;
    g_readings.clear();
    std::atomic<int> first_window{0};
    d->script("Demla:BrwPPRp", {rt::Act::wait(20000), rt::Act::wait(20000)});
    d->script("Demla:BrwPPRv", {});
    const auto browse = [&first_window](const std::vector<std::string>& args) {
        // The argument reaches the thread as it was given, whatever the caller does next.
        g_shared_reading = args.at(0);
        g_readings.push_back(std::string(args.at(0)) + "@" + std::to_string(rt::thread_number()));
        if (args.at(0) == "P") {
            struct Mark : Waiting {
                std::atomic<int>& h;
                Mark(std::atomic<int>& handle) : Waiting("Demla:BrwPPRp"), h(handle) {}
                bool Init() override {
                    h = handle();
                    return true;
                }
            } m(first_window);
            m.Run();
            g_readings.push_back("P got " + std::to_string(m.got.size()));
        } else {
            // Posts from this thread to the other thread's window.
            for (int tries = 0; first_window == 0 && tries < 2000; ++tries) {
                rt::UiLockReleased wait;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            rt::post_event(first_window, {rt::Event::User, {}, 0, 1});
            rt::post_event(first_window, {rt::Event::User, {}, 0, 2});
        }
    };
    std::string argument = "P";
    const int a = rt::START(browse, 25000, {argument});
    argument = "V";
    const int b = rt::START(browse, 25000, {argument});
    ASSERT_GT(a, 1);
    ASSERT_GT(b, a);
    EXPECT_EQ(rt::thread_number(), 1);
    EXPECT_EQ(rt::thread_stack_asked(a), 25000);
    rt::wait_thread(a);
    rt::wait_thread(b);
    ASSERT_EQ(g_readings.size(), 3u);
    EXPECT_NE(std::find(g_readings.begin(), g_readings.end(), "P@" + std::to_string(a)),
              g_readings.end());
    EXPECT_NE(std::find(g_readings.begin(), g_readings.end(), "V@" + std::to_string(b)),
              g_readings.end());
    EXPECT_NE(std::find(g_readings.begin(), g_readings.end(), "P got 2"), g_readings.end());
}

TEST(Start, NoProcedureStartsNoThread) {
    EXPECT_EQ(rt::START(nullptr, 1000), 0);
}

}  // namespace

TEST(OfficeText, FiguresAndDatesReadAsTheOfficeWritesThemAndComeBack) {
    const rt::Date new_year = rt::make_date(1, 1, 2027);
    const std::string day = rt::num_text(static_cast<long long>(new_year.day_number()));
    struct Case {
        std::string value, picture, shown;
    } cases[] = {
        {"35714", "@N$15", "$ 35.714"},
        {"1234567.5", "@N$-15.2", "$ 1.234.567,50"},
        {"-1500", "@N$-15", "-$ 1.500"},
        {"4", "@N6.2", "4,00"},
        {"0", "@N6.2", "0,00"},
        {"0", "@N6.2b", ""},
        {"7.83333333", "@N-15.2", "7,83"},
        {"2027", "@N_4", "2027"},
        {"7", "@N02", "07"},
        {day, "@D6.", "01/01/2027"},
        {day, "@D6", "01/01/2027"},
        {"20270101", "@D6", "01/01/2027"},
        {"0", "@D6", ""},
        // A time with ":", the picture's "." or not.
        {rt::num_text(static_cast<long long>(rt::make_time(10, 30, 5).clock_number())), "@T4.",
         "10:30:05"},
        {"ABC      ", "@s5", "ABC  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " " + c.picture);
        EXPECT_EQ(rt::office_text(c.value, c.picture), c.shown);
    }
    // What the office types comes back as the picture's own text reads it: "." groups and
    // "," marks the decimals; a number written the runtime's way is taken as it is.
    // A number field takes what the one amount reader takes under its picture's rule, and
    // refuses the rest (empty screen: refused).
    struct Typed {
        std::string typed, picture, screen;
    } typed[] = {
        {"35.714,50", "@N-15.2", "35714.5"},
        {"$ 1.234.567", "@N$15", "1234567"},
        {"35.714", "@N15", "35714"},
        {"-1.500", "@N-15", "-1500"},
        {"7,5", "@N6.2", "7.5"},
        {"7.5", "@N6.2", "7.5"},
        {"1.5", "@N6.2", "1.5"},
        {"", "@N$15", ""},
        {"01/01/2027", "@D6.", "01/01/2027"},
        {"1.234", "@s10", "1.234"},
        {"1e300", "@s10", "1e300"},
        {"12.34.567", "@N15", ""},
        {"1e300", "@N$-15.2", ""},
        {"inf", "@N$-15.2", ""},
        {"nan", "@N6.2", ""},
        {"0x10", "@N15", ""},
        {"-5", "@N$15", ""},
        {"1500,5", "@N$15", ""},
        {"7,555", "@N6.2", ""},
        {"1234567890123456", "@N-20", ""},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.typed + " " + t.picture);
        std::string screen, why;
        const bool taken = rt::screen_of_office_text(t.typed, t.picture, screen, why);
        EXPECT_EQ(taken, !t.screen.empty() || t.typed.empty()) << why;
        if (taken) {
            EXPECT_EQ(screen, t.screen);
        } else {
            EXPECT_NE(why.find("'" + t.typed + "'"), std::string::npos) << why;
        }
    }
    // An amount's own text reads back as its number, its dollar sign and grouping left out.
    EXPECT_EQ(rt::value_of_screen(rt::screen_text("35714", "@N$15"), "@N$15"), "35714");
    EXPECT_EQ(rt::value_of_screen("-$1,500.25", "@N$-15.2"), "-1500.25");
}
