#include "runtime/window.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/threads.h"
#include "runtime/trace.h"
#include "runtime/typed_amount.h"
#include "runtime/uilock.h"

namespace rt {

// ---- Bindings and pictures ---------------------------------------------------------------

Binding bind_var(double& v) {
    return {[&v] { return num_text(v); }, [&v](const std::string& s) { v = to_number(s); }};
}
Binding bind_var(std::int32_t& v) {
    return {[&v] { return num_text(static_cast<long long>(v)); },
            [&v](const std::string& s) { v = static_cast<std::int32_t>(to_long(s)); }};
}
Binding bind_var(std::int16_t& v) {
    return {[&v] { return num_text(static_cast<long long>(v)); },
            [&v](const std::string& s) { v = static_cast<std::int16_t>(to_long(s)); }};
}
Binding bind_var(std::uint8_t& v) {
    return {[&v] { return num_text(static_cast<long long>(v)); },
            [&v](const std::string& s) { v = static_cast<std::uint8_t>(to_long(s)); }};
}
Binding bind_var(Date& v) {
    return {[&v] { return num_text(static_cast<long long>(v.day_number())); },
            [&v](const std::string& s) {
                v = Date::from_day_number(static_cast<std::int32_t>(to_long(s)));
            }};
}
Binding bind_var(std::string& v) {
    return {[&v] { return v; }, [&v](const std::string& s) { v = s; }};
}

namespace {
char picture_kind(std::string_view picture) {
    if (picture.size() < 2 || picture[0] != '@') return 'S';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(picture[1])));
}
}  // namespace

std::string screen_text(std::string_view value, std::string_view picture) {
    switch (picture_kind(picture)) {
        case 'N':
            return format_number(to_number(value), picture);
        case 'D':
            return format_date(Date::from_day_number(static_cast<std::int32_t>(to_long(value))),
                               picture);
        case 'T':
            return format_time(Time::from_clock_number(static_cast<std::int32_t>(to_long(value))),
                               picture);
        default: {
            // @sN shows N characters; the variable keeps the rest.
            const long width = picture.size() > 2 ? to_long(picture.substr(2)) : 0;
            if (width > 0) return std::string(first_chars(value, static_cast<std::size_t>(width)));
            return std::string(value);
        }
    }
}

std::string value_of_screen(std::string_view typed, std::string_view picture) {
    switch (picture_kind(picture)) {
        case 'N':
            // The picture's own grouping and dollar sign read back as the number they write.
            return num_text(to_number(replace_all(replace_all(typed, ",", ""), "$", "")));
        case 'D':
            return num_text(static_cast<long long>(parse_date(typed, picture).day_number()));
        case 'T':
            return num_text(static_cast<long long>(parse_time(typed, picture).clock_number()));
        default:
            return std::string(typed);
    }
}

namespace {
// A number written by a runtime picture with "," grouping and "." decimals, the two swapped,
// and a blank after its dollar sign.
std::string office_number_text(std::string_view written) {
    std::string out;
    for (char ch : trim(written)) {
        if (ch == ',') {
            out += '.';
        } else if (ch == '.') {
            out += ',';
        } else {
            out += ch;
            if (ch == '$') out += ' ';
        }
    }
    return out;
}
}  // namespace

std::string office_text(std::string_view value, std::string_view picture) {
    switch (picture_kind(picture)) {
        case 'N':
            return office_number_text(format_number(to_number(value), picture));
        case 'D': {
            // "." in the picture asks for dots between day, month and year: the page keeps "/".
            std::string p(picture);
            p.erase(std::remove(p.begin(), p.end(), '.'), p.end());
            return format_date(date_from_sql_text(trim(value)), p);
        }
        case 'T': {
            // A time with ":" between its parts, whatever the picture's separator.
            std::string p(picture);
            p.erase(std::remove(p.begin(), p.end(), '.'), p.end());
            return screen_text(value, p);
        }
        default:
            return screen_text(value, picture);
    }
}

std::string office_cell(std::string_view cell) {
    static const std::regex number(
        R"(^(-?)(\$?)(-?)([0-9]{1,3}(,[0-9]{3})+|[0-9]+)(\.([0-9]+))?(-?)$)");
    static const std::regex dotted_date(R"(^([0-9]{2})\.([0-9]{2})\.([0-9]{4})$)");
    static const std::regex sql_date(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})$)");
    const std::string t = trim(cell);
    std::smatch m;
    if (std::regex_match(t, m, dotted_date)) return m.str(1) + "/" + m.str(2) + "/" + m.str(3);
    if (std::regex_match(t, m, sql_date)) return m.str(3) + "/" + m.str(2) + "/" + m.str(1);
    if (!std::regex_match(t, m, number)) return std::string(cell);
    const bool grouped = m[5].matched, decimals = m[6].matched;
    if (!grouped && !decimals) return std::string(cell);
    const bool negative = !m.str(1).empty() || !m.str(3).empty() || !m.str(8).empty();
    std::string whole = m.str(4), fraction = m.str(7);
    whole.erase(std::remove(whole.begin(), whole.end(), ','), whole.end());
    const std::string sign = negative ? "-" : "", dollar = m.str(2).empty() ? "" : "$ ";
    // A quotient written with all its digits: to cents, as the runtime's picture rounds.
    if (fraction.size() > 6)
        return sign + dollar +
               office_number_text(format_number(to_number(whole + "." + fraction), "@n24.2"));
    std::string grouped_whole;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped_whole += '.';
        grouped_whole += whole[i];
    }
    return sign + dollar + grouped_whole + (fraction.empty() ? "" : "," + fraction);
}

bool screen_of_office_text(std::string_view typed, std::string_view picture, std::string& screen,
                           std::string& why) {
    screen = std::string(typed);
    if (picture_kind(picture) != 'N' || trim(typed).empty()) return true;
    double v = 0;
    if (!read_amount(typed, amount_rule_of_picture(picture), v, why)) return false;
    screen = num_text(v);
    return true;
}

// ---- The registry of open windows ------------------------------------------------------

namespace {

struct RuntimeWindowRegistry {
    std::mutex mutex;
    int last_handle = 0;
    std::map<int, Window*> open;
};

RuntimeWindowRegistry& registry_runtime_window() {
    static auto* r = new RuntimeWindowRegistry;
    return *r;
}

thread_local std::vector<Window*> t_windows;

// The field whose typed value a window is taking in, while its acceptance runs, under a
// driver that opens lookups only by their button.
struct TypedField {
    Window* window = nullptr;
    std::string control;
};
thread_local TypedField* t_typed = nullptr;

// Sets the thread's typed field for a scope, and back to what it was after.
struct TypedScope {
    TypedField* kept;
    explicit TypedScope(TypedField* now) : kept(t_typed) { t_typed = now; }
    ~TypedScope() { t_typed = kept; }
    TypedScope(const TypedScope&) = delete;
    TypedScope& operator=(const TypedScope&) = delete;
};

std::mutex g_driver_mutex;
std::shared_ptr<DriverPort> g_driver;

std::shared_ptr<DriverPort> current_driver() {
    std::lock_guard lock(g_driver_mutex);
    if (!g_driver) g_driver = std::make_shared<ScriptedDriver>(true);
    return g_driver;
}

}  // namespace

void set_driver(std::shared_ptr<DriverPort> d) {
    std::lock_guard lock(g_driver_mutex);
    g_driver = std::move(d);
}

DriverPort& driver() {
    return *current_driver();
}

std::string person_file(const std::string& name) {
    return driver().window_path(name);
}

bool hand_file(const std::string& path, const std::string& caption) {
    std::string why;
    if (driver().file_written(path, why)) return true;
    notice("El archivo " + std::filesystem::path(path).filename().string() +
               " se escribió pero no se pudo entregar: " + why,
           caption, Icon::Hand);
    count_failure();
    return false;
}

void report_outcome(const std::vector<std::string>& lines, bool whole) {
    driver().outcome(lines, whole);
}

bool post_event(int handle, Event e) {
    auto& r = registry_runtime_window();
    std::lock_guard lock(r.mutex);
    auto it = r.open.find(handle);
    if (it == r.open.end()) return false;
    it->second->post(std::move(e));
    return true;
}

Window* current_window() {
    return t_windows.empty() ? nullptr : t_windows.back();
}

bool process_cancel_asked(long records) {
    Window* w = current_window();
    if (!w) return false;
    // Each row of a window's run is a turn of the UI lock: the other windows and the pages
    // waiting for it go on beside a long run.
    { UiLockReleased turn; }
    return driver().cancel_pressed(*w, records);
}

bool cancels_window(std::string_view control) {
    for (const char* name : {"?Cancel", "?Close", "?CANCELBUTTON", "?Progress:Cancel", "?Salir"})
        if (control == name) return true;
    return false;
}

int window_handle(std::string_view key) {
    auto& r = registry_runtime_window();
    std::lock_guard lock(r.mutex);
    for (auto& [h, w] : r.open) {
        if (upper(w->key()) == upper(key)) return h;
    }
    return 0;
}

// One pass of the event loop: the UI lock is let go for a moment, and the thread's
// innermost window takes what was posted to it and whether Cancel was pressed.
void window_event_pass() {
    {
        UiLockReleased pass;
        std::this_thread::yield();
    }
    if (Window* w = current_window()) w->TakeEventPass();
}

// ---- Window ----------------------------------------------------------------------------

Window::Window(std::string key, std::string caption_text)
    : caption(std::move(caption_text)), key_(std::move(key)) {}

Window::~Window() {
    auto& r = registry_runtime_window();
    std::lock_guard lock(r.mutex);
    if (handle_) r.open.erase(handle_);
}

Control& Window::add(ControlKind kind, std::string name, std::string text) {
    Control c;
    c.kind = kind;
    c.name = std::move(name);
    c.text = std::move(text);
    controls_.push_back(std::move(c));
    return controls_.back();
}

Control* Window::control(std::string_view name) {
    for (auto& c : controls_) {
        if (upper(c.name) == upper(name)) return &c;
    }
    return nullptr;
}

void Window::hide(std::string_view name, bool yes) {
    if (Control* c = control(name)) c->hidden = yes;
}

void Window::disable(std::string_view name, bool yes) {
    if (Control* c = control(name)) c->disabled = yes;
}

void Window::Update() {
    for (auto& c : controls_) {
        if (!c.typed || c.read_only || !c.var) continue;
        switch (c.kind) {
            case ControlKind::Check:
                c.var.set(c.screen == "1" ? c.on_value : c.off_value);
                break;
            case ControlKind::Option:
            case ControlKind::DropList: {
                // The text picked stands for its value; a text of no choice is the value.
                std::string value = c.screen;
                for (const auto& [shown, v] : c.choices) {
                    if (equal_text(shown, c.screen)) value = v;
                }
                c.var.set(value);
                break;
            }
            case ControlKind::Entry:
            case ControlKind::Spin:
                c.var.set(value_of_screen(c.screen, c.picture));
                break;
            default:
                break;
        }
        c.typed = false;
    }
}

bool RowColours::plain() const {
    if (!row.plain()) return false;
    for (const auto& [column, colours] : cells) {
        if (!colours.plain()) return false;
    }
    return true;
}

// A list row to the driver: its cells, then its colours when any is not the list's own.
void Window::show_list_row(DriverPort& d, const Control& c, std::size_t i) {
    d.list_shown(*this, c, c.list.row(i));
    if (!c.list.colours) return;
    const RowColours colours = c.list.colours(i);
    if (!colours.plain()) d.list_coloured(*this, c, i, colours);
}

void Window::Display() {
    DriverPort& d = driver();
    for (auto& c : controls_) {
        if (c.typed) continue;  // what the person typed stays until Update or Reset(force)
        switch (c.kind) {
            case ControlKind::Check:
                if (c.var) c.screen = equal_text(c.var.get(), c.on_value) ? "1" : "0";
                break;
            case ControlKind::Option:
            case ControlKind::DropList:
                if (c.var) {
                    const std::string v = c.var.get();
                    c.screen = v;
                    for (const auto& [shown, value] : c.choices) {
                        if (equal_text(value, v)) c.screen = shown;
                    }
                }
                break;
            case ControlKind::Progress:
                if (c.var) {
                    const long v =
                        std::clamp(static_cast<long>(to_long(c.var.get())), c.low, c.high);
                    c.screen = num_text(v);
                    if (v != c.shown_value) {
                        c.shown_value = v;
                        d.progress(*this, c, v);
                    }
                }
                break;
            case ControlKind::List:
                if (c.list.count && c.list.row && !c.hidden && d.wants_rows()) {
                    const std::size_t n = c.list.count();
                    for (std::size_t i = 1; i <= n; ++i) show_list_row(d, c, i);
                }
                break;
            case ControlKind::Tree:
                if (c.list.count && c.list.row && !c.hidden && d.wants_rows()) {
                    for (std::size_t i : visible_rows(c)) show_list_row(d, c, i);
                }
                break;
            default:
                if (c.var) c.screen = screen_text(c.var.get(), c.picture);
                break;
        }
    }
    d.displayed(*this);
}

void Window::Reset(bool force) {
    if (force) {
        for (auto& c : controls_) c.typed = false;
    }
    Display();
}

void Window::close(int r) {
    response = r;
    closing_ = true;
}

void Window::set_hidden(bool yes) {
    if (hidden_ == yes) return;
    hidden_ = yes;
    driver().hidden(*this, yes);
}

void Window::notify_host(int code, long number) {
    driver().notified(*this, code, number);
}

void Window::display_setting(long setting, long value) {
    driver().setting(*this, setting, value);
}

void Window::select_and_post(std::string_view name, std::size_t row) {
    Control* c = control(name);
    if (!c || row < 1 || !c->list.count || row > c->list.count()) return;
    if (c->kind == ControlKind::Tree && c->list.level && c->list.set_level) {
        // Every closed node above the row, up to the root, is opened.
        int below = std::abs(c->list.level(row));
        for (std::size_t i = row - 1; i >= 1 && below > 1; --i) {
            const int level = c->list.level(i);
            if (std::abs(level) < below) {
                if (level < 0) c->list.set_level(i, -level);
                below = std::abs(level);
            }
        }
    }
    c->selected = row;
    if (c->list.fetch) c->list.fetch(row);
    post({Event::NewSelection, c->name, 0, static_cast<long>(row), 0});
}

void Window::post(Event e) {
    {
        std::lock_guard lock(posted_mutex_);
        posted_.push_back(std::move(e));
    }
    posted_cv_.notify_all();
}

std::optional<Event> Window::take_posted(long wait_ms) {
    UiLockReleased waiting;
    std::unique_lock lock(posted_mutex_);
    if (wait_ms > 0) {
        posted_cv_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                            [this] { return !posted_.empty(); });
    }
    if (posted_.empty()) return std::nullopt;
    Event e = std::move(posted_.front());
    posted_.pop_front();
    return e;
}

void Window::TakeEventPass() {
    while (!closing_) {
        std::optional<Event> e = take_posted(0);
        if (!e) break;
        dispatch(*e);
    }
    if (!closing_ && timer_due()) dispatch({Event::Timer, {}, 0, 0});
}

void Window::set_timer(long hundredths) {
    timer_ = hundredths > 0 ? hundredths : 0;
    next_tick_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timer_ * 10);
}

bool Window::timer_due() {
    if (timer_ <= 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_tick_) return false;
    next_tick_ = now + std::chrono::milliseconds(timer_ * 10);
    return true;
}

// The person waits up to `ms`: the first event posted, or the timer's, is handled.
void Window::wait_for_event(long ms) {
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        auto until = end;
        if (timer_ > 0 && next_tick_ < until) until = next_tick_;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
        if (std::optional<Event> e = take_posted(left > 0 ? static_cast<long>(left) : 0)) {
            dispatch(*e);
            return;
        }
        if (timer_due()) {
            dispatch({Event::Timer, {}, 0, 0});
            return;
        }
        if (clock::now() >= end) return;
    }
}

// ---- Trees -------------------------------------------------------------------------------

namespace {
int tree_level(const Control& tree, std::size_t row) {
    return tree.list.level ? tree.list.level(row) : 1;
}
}  // namespace

void collapse_tree(Control& tree) {
    if (!tree.list.count || !tree.list.set_level) return;
    const std::size_t n = tree.list.count();
    for (std::size_t i = 1; i <= n; ++i) {
        const int level = std::abs(tree_level(tree, i));
        const bool parent = i < n && std::abs(tree_level(tree, i + 1)) > level;
        tree.list.set_level(i, parent ? -level : level);
    }
}

void expand_tree(Control& tree) {
    if (!tree.list.count || !tree.list.set_level) return;
    const std::size_t n = tree.list.count();
    for (std::size_t i = 1; i <= n; ++i) tree.list.set_level(i, std::abs(tree_level(tree, i)));
}

std::vector<std::size_t> visible_rows(const Control& tree) {
    std::vector<std::size_t> rows;
    if (!tree.list.count) return rows;
    const std::size_t n = tree.list.count();
    int hidden_below = 0;  // the level of the collapsed node whose branch is hidden; 0: none
    for (std::size_t i = 1; i <= n; ++i) {
        const int level = tree_level(tree, i);
        if (hidden_below && std::abs(level) > hidden_below) continue;
        hidden_below = level < 0 ? -level : 0;
        rows.push_back(i);
    }
    return rows;
}

bool toggle_node(Control& tree, std::size_t row) {
    if (!tree.list.count || !tree.list.set_level || row < 1 || row >= tree.list.count()) {
        return false;
    }
    const int level = tree_level(tree, row);
    if (std::abs(tree_level(tree, row + 1)) <= std::abs(level)) return false;
    tree.list.set_level(row, -level);
    return true;
}

void Window::dispatch(const Event& e) {
    event_ = e;
    switch (e.kind) {
        case Event::Accepted:
            if (Control* c = control(e.control)) {
                if (c->can_act() && (c->kind != ControlKind::Button || c->action)) {
                    TakeAccepted(*c);
                }
            }
            break;
        case Event::NewSelection:
        case Event::DoubleClick:
            if (Control* c = control(e.control)) {
                if (c->can_act()) TakeNewSelection(*c);
            }
            break;
        case Event::Key: {
            auto it = keys.find(e.key);
            if (it != keys.end()) it->second();
            TakeWindowEvent(e);
            break;
        }
        case Event::CloseWindow:
            TakeWindowEvent(e);
            if (!closing_) close(kRequestCancelled);
            break;
        case Event::Resize:
        case Event::User:
            driver().event_taken(*this, e);
            TakeWindowEvent(e);
            break;
        default:
            TakeWindowEvent(e);
            break;
    }
}

void Window::act(const Act& a) {
    DriverPort& d = driver();
    Control* c = a.control.empty() ? nullptr : control(a.control);
    switch (a.kind) {
        case Act::Type:
            if (!c || !c->can_act() || c->read_only) {
                d.refused(*this, a);
                return;
            }
            c->screen = c->kind == ControlKind::Check ? (a.text == "1" ? "1" : "0") : a.text;
            c->typed = true;
            if (d.lookups_by_button_only() &&
                (c->kind == ControlKind::Entry || c->kind == ControlKind::Spin)) {
                TypedField typed{this, c->name};
                TypedScope scope(&typed);
                dispatch({Event::Accepted, c->name, 0, 0});
                return;
            }
            dispatch({Event::Accepted, c->name, 0, 0});
            return;
        case Act::Press:
            if (!c || !c->can_act() || (c->kind == ControlKind::Button && !c->action)) {
                d.refused(*this, a);
                return;
            }
            dispatch({Event::Accepted, c->name, 0, 0});
            return;
        case Act::Select:
        case Act::DoubleClick: {
            if (!c || !c->can_act() || a.n < 1 || !c->list.count ||
                static_cast<std::size_t>(a.n) > c->list.count()) {
                d.refused(*this, a);
                return;
            }
            if (c->kind == ControlKind::Tree) {
                // A row under a collapsed node is not on the screen to be chosen.
                const auto shown = visible_rows(*c);
                if (std::find(shown.begin(), shown.end(), static_cast<std::size_t>(a.n)) ==
                    shown.end()) {
                    d.refused(*this, a);
                    return;
                }
            }
            c->selected = static_cast<std::size_t>(a.n);
            c->column_pressed = a.key;
            if (c->list.fetch) c->list.fetch(c->selected);
            dispatch({a.kind == Act::Select ? Event::NewSelection : Event::DoubleClick, c->name, 0,
                      a.n});
            return;
        }
        case Act::Toggle: {
            if (!c || !c->can_act() || c->kind != ControlKind::Tree) {
                d.refused(*this, a);
                return;
            }
            const auto shown = visible_rows(*c);
            if (std::find(shown.begin(), shown.end(), static_cast<std::size_t>(a.n)) ==
                    shown.end() ||
                !toggle_node(*c, static_cast<std::size_t>(a.n))) {
                d.refused(*this, a);
                return;
            }
            Display();
            return;
        }
        case Act::Header:
            // A new selection without a row: the heading of the column pressed.
            if (!c || !c->can_act() || c->kind != ControlKind::List || a.key < 1) {
                d.refused(*this, a);
                return;
            }
            c->column_pressed = a.key;
            dispatch({Event::NewSelection, c->name, 0, 0});
            return;
        case Act::Key:
            dispatch({Event::Key, {}, a.key, 0});
            return;
        case Act::Close:
            dispatch({Event::CloseWindow, {}, 0, 0});
            return;
        case Act::Wait:
            if (a.until) {
                const auto until =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(a.n);
                while (!a.until() && std::chrono::steady_clock::now() < until) wait_for_event(5);
                return;
            }
            wait_for_event(a.n);
            return;
        case Act::Post:
            post({Event::User, a.control, 0, a.n});
            return;
        case Act::Resize:
            dispatch({Event::Resize, {}, 0, a.n, a.key});
            return;
    }
}

bool Window::Ask() {
    if (closing_) return false;
    if (std::optional<Event> e = take_posted(0)) {
        dispatch(*e);
    } else {
        std::optional<Act> a = driver().next_act(*this);
        if (!a) {
            driver().unanswered(*this);
            close(kRequestCancelled);
            return false;
        }
        act(*a);
    }
    if (!closing_) Display();
    return !closing_;
}

int Window::Run() {
    thread_ = thread_number();
    {
        auto& r = registry_runtime_window();
        std::lock_guard lock(r.mutex);
        handle_ = ++r.last_handle;
        r.open[handle_] = this;
    }
    t_windows.push_back(this);
    closing_ = false;
    response = kRequestCancelled;
    struct Leave {
        Window& w;
        ~Leave() {
            t_windows.erase(std::remove(t_windows.begin(), t_windows.end(), &w), t_windows.end());
            auto& r = registry_runtime_window();
            std::lock_guard lock(r.mutex);
            r.open.erase(w.handle_);
            w.handle_ = 0;
            w.shown_ = false;
        }
    } leave{*this};
    // A lookup that a field typed in another window asks for: the code typed is taken when
    // it names one of the lookup's rows, refused otherwise; the lookup never shows.
    TypedField* typed = t_typed && t_typed->window != this ? t_typed : nullptr;
    const bool select_asked = global_request() == kSelectRecord;
    TypedScope inner(nullptr);
    if (!Init()) {
        driver().not_opened(*this);
        return response = kRequestCancelled;
    }
    if (typed && OpensAsLookup(select_asked)) {
        Window& owner = *typed->window;
        const Control* field = owner.control(typed->control);
        const std::string code = field ? trim(field->screen) : std::string();
        response = !code.empty() && TakeTypedCode(code) ? kRequestCompleted : kRequestCancelled;
        Kill();
        // A field emptied asks for nothing: the lookup is left as cancelled, unsaid.
        if (response != kRequestCompleted && field && !code.empty())
            driver().typed_code_refused(owner, *field, *this);
        return response;
    }
    if (!closing_) {
        shown_ = true;
        driver().opened(*this);
        Display();
        while (Ask()) {
        }
    }
    Kill();
    driver().closed(*this);
    return response;
}

// ---- The scripted driver --------------------------------------------------------------

void ScriptedDriver::script(std::string_view key, std::vector<Act> acts) {
    std::lock_guard lock(mutex_);
    auto& q = scripts_[upper(key)];
    for (auto& a : acts) q.push_back(std::move(a));
}

void ScriptedDriver::cancel_after(std::string_view key, long records) {
    std::lock_guard lock(mutex_);
    cancel_after_[upper(key)] = records;
}

void ScriptedDriver::answer(std::string_view what, std::string value) {
    std::lock_guard lock(mutex_);
    answers_[upper(what)] = std::move(value);
}

void ScriptedDriver::record(std::string line) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(line));
}

std::vector<std::string> ScriptedDriver::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

long ScriptedDriver::count_of(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    return static_cast<long>(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) {
        return l.compare(0, prefix.size(), prefix) == 0;
    }));
}

std::vector<long> ScriptedDriver::progress_values(std::string_view key) const {
    std::lock_guard lock(mutex_);
    std::vector<long> v;
    for (const auto& [k, value] : progress_) {
        if (k == upper(key)) v.push_back(value);
    }
    return v;
}

void ScriptedDriver::clear_log() {
    std::lock_guard lock(mutex_);
    log_.clear();
    progress_.clear();
    outcomes_.clear();
}

void ScriptedDriver::opened(Window& w) {
    record("abre " + w.key() + " " + w.caption + (w.maximised ? " (maximizada)" : ""));
}
void ScriptedDriver::displayed(Window& w) {
    record("muestra " + w.key());
}
void ScriptedDriver::progress(Window& w, const Control& c, long v) {
    {
        std::lock_guard lock(mutex_);
        progress_.emplace_back(upper(w.key()), v);
    }
    record("progreso " + w.key() + " " + c.name + " " + num_text(v));
}
void ScriptedDriver::list_shown(Window& w, const Control& c,
                                const std::vector<std::string>& cells) {
    std::string line = "fila " + w.key() + " " + c.name;
    for (const auto& cell : cells) line += " | " + clip(cell);
    record(line);
}
void ScriptedDriver::list_coloured(Window& w, const Control& c, std::size_t row,
                                   const RowColours& colours) {
    const auto text = [](const Colours& k) {
        return num_text(k.text) + "," + num_text(k.background) + "," + num_text(k.selected_text) +
               "," + num_text(k.selected_background);
    };
    const std::string at =
        "color " + w.key() + " " + c.name + " " + num_text(static_cast<long long>(row)) + " ";
    if (!colours.row.plain()) record(at + "fila " + text(colours.row));
    for (const auto& [column, k] : colours.cells) {
        if (!k.plain()) record(at + "celda " + num_text(column) + " " + text(k));
    }
}

void ScriptedDriver::refused(Window& w, const Act& a) {
    record("rechaza " + w.key() + " " + a.control);
}
void ScriptedDriver::closed(Window& w) {
    record("cierra " + w.key() + (w.response == kRequestCompleted ? " completado" : " cancelado"));
}

void ScriptedDriver::hidden(Window& w, bool yes) {
    record((yes ? "oculta " : "reaparece ") + w.key());
}

void ScriptedDriver::notified(Window& w, int code, long number) {
    record("aviso " + w.key() + " " + num_text(code) + " " + num_text(number));
}

void ScriptedDriver::setting(Window& w, long setting, long value) {
    record("ajuste " + w.key() + " " + num_text(setting) + " " + num_text(value));
}

void ScriptedDriver::event_taken(Window& w, const Event& e) {
    if (e.kind == Event::Resize) {
        record("evento " + w.key() + " tamaño " + num_text(e.value) + "x" + num_text(e.height));
    } else {
        record("evento " + w.key() + " usuario " + num_text(e.value));
    }
}

std::optional<Act> ScriptedDriver::next_act(Window& w) {
    std::lock_guard lock(mutex_);
    auto it = scripts_.find(upper(w.key()));
    if (it == scripts_.end() || it->second.empty()) return std::nullopt;
    Act a = std::move(it->second.front());
    it->second.pop_front();
    return a;
}

void ScriptedDriver::unanswered(Window& w) {
    record("sin respuesta " + w.key());
    if (batch_) {
        append_trace_line(" Ventana " + w.key() + " " + w.caption +
                          " sin respuesta: se cierra cancelada");
        count_failure();
    }
}

void ScriptedDriver::outcome(const std::vector<std::string>& lines, bool) {
    std::lock_guard lock(mutex_);
    outcomes_.insert(outcomes_.end(), lines.begin(), lines.end());
}

std::vector<std::string> ScriptedDriver::outcomes() const {
    std::lock_guard lock(mutex_);
    return outcomes_;
}

bool ScriptedDriver::cancel_pressed(Window& w, long records) {
    std::lock_guard lock(mutex_);
    auto it = cancel_after_.find(upper(w.key()));
    return it != cancel_after_.end() && records >= it->second;
}

std::optional<std::string> ScriptedDriver::dialog_answer(std::string_view what,
                                                         std::string_view title) {
    record("dialogo " + std::string(what) + " " + std::string(title));
    std::lock_guard lock(mutex_);
    auto it = answers_.find(upper(what));
    if (it == answers_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> ScriptedDriver::file_dialog(const FileDialog& d) {
    record("dialogo archivo " + d.title + " " + d.describe());
    std::lock_guard lock(mutex_);
    auto it = answers_.find("ARCHIVO");
    if (it == answers_.end()) return std::nullopt;
    return it->second;
}

std::string FileDialog::describe() const {
    std::string out = save ? "guardar" : "abrir";
    for (std::size_t i = 0; i < masks.size(); ++i)
        out += (i ? "|" : " ") + masks[i].first + " (" + masks[i].second + ")";
    return out;
}

StopAnswer ScriptedDriver::on_stop(std::string_view text) {
    record("alto " + std::string(text));
    if (batch_) return BatchUi().on_stop(text);
    return ScriptedUi::on_stop(text);
}

void ScriptedDriver::on_notice(std::string_view text, std::string_view caption, Icon icon) {
    record("mensaje " + std::string(text) + (caption.empty() ? "" : " / " + std::string(caption)));
    if (batch_) BatchUi().on_notice(text, caption, icon);
    ScriptedUi::on_notice(text, caption, icon);
}

bool ScriptedDriver::on_question(std::string_view text, std::string_view caption, Icon icon,
                                 bool default_yes) {
    record("pregunta " + std::string(text) + (caption.empty() ? "" : " / " + std::string(caption)));
    if (batch_) return BatchUi().on_question(text, caption, icon, default_yes);
    return ScriptedUi::on_question(text, caption, icon, default_yes);
}

Button ScriptedDriver::on_message(std::string_view text, std::string_view caption, Icon icon,
                                  Buttons set, Button default_button) {
    record("pregunta " + std::string(text) + (caption.empty() ? "" : " / " + std::string(caption)) +
           " [" + button_names(set) + "]");
    if (batch_) return BatchUi().on_message(text, caption, icon, set, default_button);
    return ScriptedUi::on_message(text, caption, icon, set, default_button);
}

}  // namespace rt

namespace rt {

std::size_t search_text(Control& viewer, std::string_view text, std::size_t from) {
    const std::string all = viewer.var ? viewer.var.get() : viewer.screen;
    const std::string wanted = upper(text);
    std::size_t line = 1, start = 0;
    if (from == 0) from = 1;
    while (start <= all.size() && !wanted.empty()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        if (line >= from &&
            upper(all.substr(start, end - start)).find(wanted) != std::string::npos) {
            viewer.selected = line;
            return line;
        }
        if (end == all.size()) break;
        start = end + 1;
        ++line;
    }
    notice("No se encontró \"" + std::string(text) + "\"", "Buscar", Icon::Asterisk);
    return 0;
}

}  // namespace rt
