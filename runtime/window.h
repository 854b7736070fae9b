// The window model without a screen: a window with its controls bound to variables, its
// hooks (Init, Ask, TakeAccepted, TakeNewSelection, TakeWindowEvent, Kill), its events, and
// the event loop that takes the user's acts from the driver port. The scripted driver acts
// from a script per procedure key and records what the windows showed; the batch driver is
// the same driver with nobody at the keyboard beyond the command's steps.
#pragma once

#include <array>
#include <chrono>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace rt {

class Window;
class DriverPort;

// Key codes of the keys the windows handle.
enum KeyCode : int {
    kEnterKey = 0x0D,
    kEscKey = 0x1B,
    kCtrlH = 0x248,
    kCtrlF10 = 0x279,
    kAltF11 = 0x47A,
    kAltF12 = 0x47B,
};

// The global response of a window or form: completed or cancelled.
enum Response : int { kRequestCompleted = 1, kRequestCancelled = 2 };

struct Event {
    enum Kind { Accepted, NewSelection, DoubleClick, Key, CloseWindow, Timer, Resize, User };
    Kind kind = Accepted;
    std::string control;  // the control's name ("?Button2"); empty for a window event
    int key = 0;          // the key code of a key event
    long value = 0;       // the number of a user event, a row; a new size's width
    long height = 0;      // a new size's height
};

// A variable as a control sees it: its value as text (numbers as digits, dates as day
// numbers) and the way back.
struct Binding {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
    explicit operator bool() const { return static_cast<bool>(get); }
};
template <class T>
requires std::derived_from<T, TextStorage> Binding bind_var(T& v) {
    return {[&v] { return v.str(); }, [&v](const std::string& s) { v = s; }};
}
Binding bind_var(double& v);
Binding bind_var(std::int32_t& v);
Binding bind_var(std::int16_t& v);
Binding bind_var(std::uint8_t& v);
Binding bind_var(Date& v);
Binding bind_var(std::string& v);

// The text a control shows for a value in its picture (@s, @n, @d, @t), and the value of
// what is typed into it.
std::string screen_text(std::string_view value, std::string_view picture);
std::string value_of_screen(std::string_view typed, std::string_view picture);
// The same value as the office reads it on a page: numbers grouped with "." and their
// decimals after ",", "$ " before an amount ("$ 35.714", "4,00"), dates with "/" between
// their parts ("01/01/2027"); a date may also come as the database writes it. A text
// picture shows what screen_text shows. And what the office types back into a field, as the
// window takes it: a number read as every amount is (rt::read_amount under the picture's
// rule: "35.714,50" is 35714.50, "$ 35.714" is 35714), any other text as it is; a blank
// number clears the field. False, with `why`, for a number field's text that is no number
// the picture takes ("1e300", "inf", "-5" where it shows no sign).
std::string office_text(std::string_view value, std::string_view picture);
bool screen_of_office_text(std::string_view typed, std::string_view picture, std::string& screen,
                           std::string& why);
// A cell a window wrote itself, without a picture for the page, as the office reads it: a
// number as a runtime picture writes it ("35,714.00", "$1,234") or with decimals after a
// point ("0.00", "7.83333333": an unrounded quotient to two decimals) grouped with "." and
// its decimals after ","; a date with points or as the database writes it ("01.01.2027",
// "2027-01-01") with "/" ("01/01/2027"). Any other text, a whole number (a code) among
// them, as it is.
std::string office_cell(std::string_view cell);

enum class ControlKind {
    Prompt,
    Entry,
    Display,
    Check,
    Option,
    DropList,
    Spin,
    Button,
    Sheet,
    Tab,
    Progress,
    List,
    Tree,
    TextViewer,
};

// The colours of a list row or of one of its cells: text and background, normal and
// selected, as RGB numbers (255 red, 65535 yellow); -1 is the list's own colour.
struct Colours {
    long text = -1, background = -1, selected_text = -1, selected_background = -1;
    bool plain() const {
        return text < 0 && background < 0 && selected_text < 0 && selected_background < 0;
    }
    bool operator==(const Colours&) const = default;
};
inline constexpr long kColourRed = 255, kColourYellow = 65535;

// A list row's colours: the row's own, and those of single cells over it (by column, from 1).
struct RowColours {
    Colours row;
    std::map<int, Colours> cells;
    bool plain() const;
};

// What a list or tree control shows: the rows of a queue. Rows count from 1; `fetch`
// loads a row into the queue's buffer (the highlighted row); `level` gives a tree row's
// level, negative when its branch is collapsed; `colours`, when given, a row's colours.
struct ListSource {
    std::vector<std::string> columns;
    std::vector<int> widths;  // each column's width on the screen (dialog units); 0: unknown
    // Each column's picture, for a page that shows its cells as the office reads them
    // (office_text); a column without one shows its cell as given.
    std::vector<std::string> pictures;
    // Columns (from 0) that show what the system keeps rather than the office's data (a
    // field's name each row holds): the administrator's to look at.
    std::vector<std::size_t> technical;
    std::function<std::size_t()> count;
    std::function<std::vector<std::string>(std::size_t row)> row;
    std::function<void(std::size_t row)> fetch;
    std::function<int(std::size_t row)> level;
    std::function<void(std::size_t row, int level)> set_level;
    std::function<RowColours(std::size_t row)> colours;
};

struct Control {
    std::string name;  // "?Button2", "?GLO:ANO"
    ControlKind kind = ControlKind::Prompt;
    std::string text;  // caption
    std::string picture;
    std::string tip;  // the help text shown over the control
    Binding var;
    // What the control shows; it keeps the variable's full value until the person types.
    std::string screen;
    bool typed = false;
    bool hidden = false;
    bool disabled = false;
    bool read_only = false;
    bool required = false;
    // A button without its action does nothing when pressed.
    bool action = true;
    // A list's pop-up menu.
    bool popup = false;
    // Names or holds a process parameter (a debug switch, a setting's key): the
    // administrator's to look at.
    bool parameter = false;
    std::string on_value = "1", off_value = "0";  // check box
    // Option group and drop list: the text shown and the value it stands for.
    std::vector<std::pair<std::string, std::string>> choices;
    long low = 0, high = 100;  // progress bar, spin box
    std::string parent;        // the sheet of a tab, the tab of a control
    ListSource list;
    std::size_t selected = 0;  // highlighted row, 0: none
    int column_pressed = 0;    // the cell or heading pressed: its column, from 1
    long shown_value = -1;     // the progress value last displayed

    bool can_act() const { return !hidden && !disabled; }
};

// A tree over its queue's levels (1 the root; negative while the node is collapsed, which
// hides the deeper rows after it). Collapsing gives a negative level to every row followed
// by a deeper row; expanding makes every level positive.
void collapse_tree(Control& tree);
void expand_tree(Control& tree);
// The rows shown, in queue order: those under no collapsed node.
std::vector<std::size_t> visible_rows(const Control& tree);
// Opens or closes a node that has deeper rows after it; false for a leaf.
bool toggle_node(Control& tree, std::size_t row);

// A text viewer's search: the lines of its text (split at line ends) from line `from`
// (1 the first; 0 taken as 1) to the end; the first that holds `text` (case ignored)
// becomes the selected line and is answered. None found: a message, the selection left as
// it was, and 0.
std::size_t search_text(Control& viewer, std::string_view text, std::size_t from);

// The user's acts, as the driver gives them to the window in hand.
struct Act {
    enum Kind { Type, Press, Select, DoubleClick, Header, Key, Close, Wait, Post, Resize, Toggle };
    Kind kind = Press;
    std::string control;
    std::string text;  // what is typed, the choice picked
    long n = 0;        // the row selected, the milliseconds waited, the user event posted
    int key = 0;
    std::function<bool()> until;  // a wait that ends when this holds (at most a minute)
    static Act type(std::string control, std::string text) {
        return {Type, std::move(control), std::move(text), 0, 0, {}};
    }
    static Act press(std::string control) { return {Press, std::move(control), {}, 0, 0, {}}; }
    static Act select(std::string control, long row, int column = 0) {
        return {Select, std::move(control), {}, row, column, {}};
    }
    static Act double_click(std::string control, long row) {
        return {DoubleClick, std::move(control), {}, row, 0, {}};
    }
    // A click on the heading of a list's column (from 1).
    static Act header(std::string control, int column) {
        return {Header, std::move(control), {}, 0, column, {}};
    }
    // A click on the sign of a tree's node: its branch opened or closed, as the tree control
    // does it without telling the window.
    static Act toggle(std::string control, long row) {
        return {Toggle, std::move(control), {}, row, 0, {}};
    }
    static Act key_press(int key) { return {Key, {}, {}, 0, key, {}}; }
    static Act close() { return {Close, {}, {}, 0, 0, {}}; }
    // The person gives the window a new size.
    static Act resize(long width, long height) {
        return {Resize, {}, {}, width, static_cast<int>(height), {}};
    }
    // A user event posted to the window (as another thread or the host would).
    static Act post_user(long number) { return {Post, {}, {}, number, 0, {}}; }
    static Act wait(long ms = 5000) { return {Wait, {}, {}, ms, 0, {}}; }
    // The window waits, taking its events, until `done` holds: what a test of two threads
    // at once needs seen before the window goes on, whatever the machine's speed.
    static Act wait_until(std::function<bool()> done) {
        Act a{Wait, {}, {}, 60000, 0, {}};
        a.until = std::move(done);
        return a;
    }
};

class Window {
  public:
    Window(std::string key, std::string caption);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& key() const { return key_; }
    int handle() const { return handle_; }
    int thread() const { return thread_; }
    bool shown() const { return shown_; }
    std::string caption;
    bool maximised = false;             // opens filling the screen
    std::array<std::string, 4> status;  // status bar zones 1 to 4

    Control& add(ControlKind kind, std::string name, std::string text = {});
    Control* control(std::string_view name);
    const std::deque<Control>& controls() const { return controls_; }
    std::deque<Control>& controls() { return controls_; }
    void hide(std::string_view name, bool yes = true);
    void disable(std::string_view name, bool yes = true);
    void focus(std::string_view name) { focus_ = std::string(name); }
    const std::string& focused() const { return focus_; }

    // Hooks. Init false refuses the window: nothing opens, the answer is cancelled.
    virtual bool Init() { return true; }
    // One wait for an event and its handling; false once the window closes.
    virtual bool Ask();
    virtual void TakeAccepted(Control&) {}
    virtual void TakeNewSelection(Control&) {}
    virtual void TakeWindowEvent(const Event&) {}
    virtual void Kill() {}
    // Called at each pass of the event loop made while this window is the thread's
    // innermost (a process's rows between two waits).
    virtual void TakeEventPass();
    // A lookup asked for by a field typed in another window, under a driver that opens
    // lookups only by their button: true when `code` names one of its rows, which it takes
    // as chosen without showing itself. None by default.
    virtual bool TakeTypedCode(std::string_view) { return false; }
    // Whether the window, opened (Init done) while the caller's request was a selection
    // (`select_asked`), is a lookup the person chooses a row in: by default when it was asked
    // for a selection; a form or a process never is.
    virtual bool OpensAsLookup(bool select_asked) const { return select_asked; }

    // Controls to variables (only the controls typed in since the last Display, and never
    // a read-only one); variables to controls; Reset redisplays, `force` also what the
    // person typed.
    void Update();
    void Display();
    void Reset(bool force);

    // Opens the window, runs its event loop and closes it; the answer.
    int Run();
    void close(int response);
    bool closing() const { return closing_; }
    int response = kRequestCancelled;
    // The event in hand.
    const Event& event() const { return event_; }

    // The timer: a timer event every `hundredths` of a second while the window waits for
    // the person and at the passes of the event loop (0 stops it).
    void set_timer(long hundredths);
    long timer() const { return timer_; }

    // Keys with their handlers (the frame's Alt+F11 and Alt+F12, a form's Ctrl+H).
    std::map<int, std::function<void()>> keys;

    // An event from any thread, delivered by the window's own loop.
    void post(Event e);
    // Hidden, the window is off the screen and its loop still takes its events.
    void set_hidden(bool yes);
    bool hidden() const { return hidden_; }
    // A notification to the host's thread (thread 1): a code and a number.
    void notify_host(int code, long number);
    // One of the host's display settings for the window, a pair of numbers.
    void display_setting(long setting, long value);
    // Row `row` of the list or tree `name` selected and brought into view (a tree's closed
    // nodes above it opened), and the new-selection event posted to it.
    void select_and_post(std::string_view name, std::size_t row);
    // Handles one event as the loop would.
    void dispatch(const Event& e);

  private:
    void show_list_row(DriverPort& d, const Control& c, std::size_t i);
    std::optional<Event> take_posted(long wait_ms);
    void act(const Act& a);
    void wait_for_event(long ms);
    bool timer_due();

    std::string key_;
    int handle_ = 0;
    int thread_ = 0;
    bool shown_ = false;
    bool hidden_ = false;
    bool closing_ = false;
    std::string focus_;
    long timer_ = 0;
    std::chrono::steady_clock::time_point next_tick_{};
    std::deque<Control> controls_;
    Event event_;
    std::mutex posted_mutex_;
    std::condition_variable posted_cv_;
    std::deque<Event> posted_;
};

// The windows' share of a pass of the event loop (yield_events).
void window_event_pass();

// Posts an event to the window of that handle, whatever thread runs it; false when no
// such window is open.
bool post_event(int handle, Event e);
// The calling thread's innermost open window, or null.
Window* current_window();
// True when the person cancelled the process that the thread's window runs (its Cancel or
// Salir pressed meanwhile, the desk stopping, the window abandoned); `records` the rows done
// so far. False on a thread without a window.
bool process_cancel_asked(long records);
// Whether the control named is one that leaves or cancels its window (Cancel, Salir, Close):
// pressed while the window's process runs, it cancels the run.
bool cancels_window(std::string_view control);
// The open window of a procedure key (upper-cased compare), or 0.
int window_handle(std::string_view key);

// A file dialog as a window asks for it: its title, open or save, long names, and its masks
// (a label and a pattern each, the first the one shown at first).
struct FileDialog {
    std::string title;
    bool save = false;
    bool long_names = true;
    std::vector<std::pair<std::string, std::string>> masks;
    // "guardar Texto (*.txt)|Todos (*.*)": how the scripted driver logs it.
    std::string describe() const;
};

// What a driver of the windows answers and what it is told.
class DriverPort {
  public:
    virtual ~DriverPort() = default;
    virtual void opened(Window&) {}
    virtual void displayed(Window&) {}
    virtual void progress(Window&, const Control&, long) {}
    virtual void list_shown(Window&, const Control&, const std::vector<std::string>&) {}
    // False for a driver that reads a list's rows itself when it draws the window: Display
    // then does not hand it every row.
    virtual bool wants_rows() const { return true; }
    // After a row shown, its colours when they are not all the list's own.
    virtual void list_coloured(Window&, const Control&, std::size_t, const RowColours&) {}
    virtual void refused(Window&, const Act&) {}
    // Init refused the window (a right the user lacks, a row it cannot show): it never opens.
    virtual void not_opened(Window&) {}
    virtual void closed(Window&) {}
    // A resize or user event the window took.
    virtual void event_taken(Window&, const Event&) {}
    // The person's next act in the window; none: nobody acts.
    virtual std::optional<Act> next_act(Window&) = 0;
    // Nobody acts and the window still waits: it is closed cancelled.
    virtual void unanswered(Window&) {}
    // The window hidden or shown again; its notification to the host's thread; a display
    // setting asked for it.
    virtual void hidden(Window&, bool) {}
    virtual void notified(Window&, int, long) {}
    virtual void setting(Window&, long, long) {}
    // True when Cancel was pressed in a process window after `records` records.
    virtual bool cancel_pressed(Window&, long) { return false; }
    // What a dialog of the window asks (a file, a date, a destination); none: cancelled.
    virtual std::optional<std::string> dialog_answer(std::string_view, std::string_view) {
        return std::nullopt;
    }
    // The file a file dialog chose; none: cancelled. A driver that shows no masks answers it
    // as the dialog "archivo" with the dialog's title.
    virtual std::optional<std::string> file_dialog(const FileDialog& d) {
        return dialog_answer("archivo", d.title);
    }
    // A file the window wrote for the person, handed to whoever drives it; false, with `why`,
    // when it could not be handed. The default leaves it where it was written.
    virtual bool file_written(const std::string&, std::string&) { return true; }
    // True when a field typed in opens no lookup: a code it does not name among the lookup's
    // rows is refused (typed_code_refused) and only the field's "..." button opens the list.
    virtual bool lookups_by_button_only() const { return false; }
    // The code typed in `field` of `w` named no row of `lookup`, which did not open.
    virtual void typed_code_refused(Window&, const Control&, Window&) {}
    // Where the window reads and writes a file it names itself (its settings, a file it writes
    // for the person). The default: `name` as it is, where the program runs.
    virtual std::string window_path(const std::string& name) { return name; }
    // Whether a window may put a file at `path`; false, with `why`, where its driver keeps
    // no window's file (the desk's own folder). The default: anywhere.
    virtual bool may_write(const std::string&, std::string&) { return true; }
    // A window asked for its help document (recorded by the desktop's stand-in).
    virtual void document_asked(std::string_view) {}
    // What a window's process did, as its command prints it (report_outcome).
    virtual void outcome(const std::vector<std::string>&, bool) {}
};

// The scripted driver, for the tests and under the batch host. A script per procedure key
// (compared upper-cased) gives the person's acts, consumed in order by each window of that
// key; it records every window opened, Display, list row, progress value, refused act and
// message. In the batch form messages go to the trace file as the batch host writes them,
// questions take their "continue" branch, and a window still waiting after its script is
// closed cancelled, with a trace line, and counted as a failure.
class ScriptedDriver : public DriverPort, public ScriptedUi {
  public:
    explicit ScriptedDriver(bool batch = false) : batch_(batch) {}

    void script(std::string_view key, std::vector<Act> acts);
    void cancel_after(std::string_view key, long records);
    void answer(std::string_view what, std::string value);

    // What it saw, one line each: "abre KEY", "muestra KEY", "progreso KEY NAME V",
    // "fila KEY NAME cells", "color KEY NAME ROW fila|celda C TEXT,BACK,SELTEXT,SELBACK"
    // (one line for the row's own colours and one per coloured cell), "rechaza KEY NAME", "cierra
    // KEY", "sin respuesta KEY", "mensaje TEXT", "pregunta TEXT" (a box with a button set:
    // "pregunta TEXT [Sí/No]"), "dialogo WHAT TITLE", "dialogo archivo TITLE guardar Texto
    // (*.txt)|Todos (*.*)", "evento KEY tamaño WxH", "evento KEY usuario N", "oculta KEY",
    // "reaparece KEY", "aviso KEY CODE NUMBER", "ajuste KEY SETTING VALUE".
    std::vector<std::string> log() const;
    long count_of(std::string_view prefix) const;
    std::vector<long> progress_values(std::string_view key) const;
    void clear_log();

    void opened(Window& w) override;
    void displayed(Window& w) override;
    void progress(Window& w, const Control& c, long v) override;
    void list_shown(Window& w, const Control& c, const std::vector<std::string>& cells) override;
    void list_coloured(Window& w, const Control& c, std::size_t row,
                       const RowColours& colours) override;
    void refused(Window& w, const Act& a) override;
    void closed(Window& w) override;
    void event_taken(Window& w, const Event& e) override;
    std::optional<Act> next_act(Window& w) override;
    void unanswered(Window& w) override;
    void hidden(Window& w, bool yes) override;
    void notified(Window& w, int code, long number) override;
    void setting(Window& w, long setting, long value) override;
    bool cancel_pressed(Window& w, long records) override;
    std::optional<std::string> dialog_answer(std::string_view what,
                                             std::string_view title) override;
    std::optional<std::string> file_dialog(const FileDialog& d) override;
    void outcome(const std::vector<std::string>& lines, bool whole) override;
    // The lines the windows' processes reported (report_outcome), in order.
    std::vector<std::string> outcomes() const;

    StopAnswer on_stop(std::string_view text) override;
    void on_notice(std::string_view text, std::string_view caption, Icon icon) override;
    bool on_question(std::string_view text, std::string_view caption, Icon icon,
                     bool default_yes) override;
    Button on_message(std::string_view text, std::string_view caption, Icon icon, Buttons set,
                      Button default_button) override;

  private:
    void record(std::string line);
    bool batch_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Act>> scripts_;
    std::map<std::string, long> cancel_after_;
    std::map<std::string, std::string> answers_;
    std::vector<std::string> log_;
    std::vector<std::pair<std::string, long>> progress_;
    std::vector<std::string> outcomes_;
};

// The driver in use (process-wide); null restores the default, a batch scripted driver
// without scripts.
void set_driver(std::shared_ptr<DriverPort> d);
DriverPort& driver();

// Where a window writes a file it makes for the person under `name`: the place its driver
// gives (in the desk, the window's own folder), `name` itself elsewhere.
std::string person_file(const std::string& name);
// A file written for the person handed to whoever drives the window; false, with a notice
// under `caption` and a failure counted, when it could not be handed.
bool hand_file(const std::string& path, const std::string& caption);
// What a window's process did, said to whoever drives the window once the process ends: its
// counts, totals and failures as its command prints them, or "Nada que hacer" with the
// reason where it made nothing; `whole` when the process ran to its end (the desk then shows
// its bar full and the window done, however the person closes it).
void report_outcome(const std::vector<std::string>& lines, bool whole = true);

}  // namespace rt
