#include "desk/desk.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/roles.h"
#include "data/weplo.h"
#include "desk/commands.h"
#include "desk/page.h"
#include "desk/registry.h"
#include "desk/spawn.h"
#include "desk/words.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace desk {

namespace {

using Clock = std::chrono::steady_clock;

// One window opened from the desk, with everything the thread that runs it and the
// browser's requests share.
struct Channel {
    std::string id, user, entry_title;
    std::string parent;          // the window that started this one on its own thread, if any
    bool named = false;          // a window started by another took its own window's caption
    bool administrator = false;  // its user holds the administrator's role
    bool viewed = false;         // its page was read
    std::mutex mutex;
    std::condition_variable cv;
    // An act with the window whose page it was made on (0: any window).
    struct Queued {
        rt::Act act;
        int window = 0;
        std::string caption;
        long page = 0;  // the page it came with: the acts of one sending share it
    };
    std::deque<Queued> acts;
    long pages = 0;         // sendings of the page so far
    long page_in_hand = 0;  // the page of the act the window takes
    int shown_window = 0;   // the window of `html`
    std::string shown_caption;
    // The window of `html` has closed: the page shows its last state until the one under it
    // is drawn, at once.
    bool shown_closed = false;
    // Its thread's windows shown and not yet closed, the innermost last.
    std::vector<rt::Window*> open_shown;
    long acts_given = 0;   // acts queued so far
    long acts_taken = 0;   // acts the window took
    bool waiting = false;  // the window waits for the person
    bool finished = false;
    bool cancel = false;    // Cancel pressed while a process runs
    bool stopping = false;  // the desk stops: the window ends cancelled
    Clock::time_point last_seen = Clock::now();
    Clock::time_point drawn = Clock::now();  // when the window's page was last made
    // What may have changed the windows since (displays, acts but a close): a window
    // closed with nothing new keeps its last page.
    long changes = 0, changes_drawn = -1;
    long version = 0;
    std::string html;  // the window as last shown
    Screens screens;   // what each field showed
    std::vector<Notice> messages;
    std::vector<long> progress;
    std::vector<std::string> result;
    // What its processes said they did (rt::report_outcome), and whether one ran whole.
    std::vector<std::string> reported;
    bool processed = false;
    bool not_done = false;       // a process said it did not run (refused), none ran whole
    bool run_cancelled = false;  // a process the person cancelled, its writing undone
    bool run_failed = false;     // a process ran to its end counting failures
    bool nothing_to_do = false;  // a process found nothing to do, and counted no failure
    bool wrote = false;          // its run wrote rows in the database (kept or undone)
    // The rows its thread's connection had written when the person could first act: what its
    // opening wrote (a parameter made on its first read) is no work of the person's.
    std::optional<long long> written_before;
    bool opened_other = false;  // it started another window, which did its own work
    bool chose = false;         // its own window was a look-up the person chose a row in
    int windows_shown = 0;      // its windows shown and not yet closed
    int response = rt::kRequestCancelled;
    SessionContext wep;  // the session's context while another thread runs
    // The files its process wrote, in a folder of its own, for the session of `token`.
    std::string token;
    std::filesystem::path folder;
    std::vector<std::string> files;
    // A question or dialog the window waits on, and the person's answer.
    struct Answer {
        std::string button, text;
    };
    std::optional<Asking> asking;
    std::optional<Answer> answer;
    long answers_taken = 0;
};

thread_local Channel* t_channel = nullptr;

// Removes the folder of the window's files (its session ended, or the desk stops).
void remove_files(Channel& c) {
    std::lock_guard lock(c.mutex);
    if (c.folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(c.folder, ec);
    c.folder.clear();
    c.files.clear();
}

// The folder of the channel's own, made the first time it is asked for (the channel's mutex
// held); empty when it could not be made.
std::filesystem::path channel_folder(Channel& c) {
    namespace fs = std::filesystem;
    if (c.folder.empty()) {
        std::error_code ec;
        const fs::path folder = fs::temp_directory_path(ec) / ("nomina-escritorio-" + c.id);
        if (ec || !fs::create_directory(folder, ec)) return {};
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        c.folder = folder;
    }
    return c.folder;
}

// A trace line of the desk, with the time of day it was written.
void desk_trace(const std::string& line) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char at[16];
    std::strftime(at, sizeof at, "%H:%M:%S", &local);
    rt::append_trace_line(std::string(" Escritorio ") + at + ": " + line);
}

// The failures a process's last lines count, as its command's last line counts them
// ("Fallas contadas en la contabilización: 2"); 0 when its last line counts none.
long failures_counted(const std::vector<std::string>& lines) {
    if (lines.empty() || lines.back().rfind("Fallas", 0) != 0) return 0;
    const std::string& last = lines.back();
    const auto colon = last.rfind(':');
    if (colon == std::string::npos) return 0;
    long n = 0;
    for (std::size_t i = colon + 1; i < last.size(); ++i) {
        if (last[i] == ' ' && n == 0) continue;
        if (last[i] < '0' || last[i] > '9') break;
        n = n * 10 + (last[i] - '0');
    }
    return n;
}

// Whether a process's lines say it found nothing to do ("Nada que hacer: …" as a line of
// its own, not one period's among others).
bool says_nothing_to_do(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Nada que hacer", 0) == 0;
    });
}

// The bar of a run done to its end: full, whatever its window last set it to (a bar moved
// before each row stops short of its last); a bar never shown stays so.
void fill_bar(std::vector<long>& progress) {
    if (!progress.empty() && progress.back() != 100) progress.push_back(100);
}

// The driver and message port of every desk window: each call goes to the channel of
// the calling thread's window; a thread that is no desk window's acts as nobody at the
// keyboard.
class DeskPort final : public rt::DriverPort, public rt::BatchUi {
  public:
    long abandoned_seconds = 30;

    // A window at work is drawn again at most every 200 ms; always before it waits for the
    // person and as it closes. An opening is not drawn: the first wait soon after draws it
    // (a list of thousands of rows would be made twice), and a window that works before it
    // waits is drawn by its first display 200 ms on.
    void opened(rt::Window& w) override {
        if (Channel* c = t_channel) {
            c->drawn = Clock::now();
            ++c->windows_shown;
            c->open_shown.push_back(&w);
            desk_trace("ventana " + w.key() + " del usuario " + c->user + " abierta (clase " +
                       window_class_name(w) + ")");
        }
    }
    // Each window's notices and questions go to its own page: one waiting on its person
    // keeps no other waiting.
    bool threads_apart() const override { return true; }
    // The page reads the rows as it is made.
    bool wants_rows() const override { return false; }
    void displayed(rt::Window& w) override {
        if (t_channel) ++t_channel->changes;
        show(w, t_channel && t_channel->shown_closed);
    }
    void progress(rt::Window& w, const rt::Control& bar, long v) override {
        if (Channel* c = t_channel) {
            ++c->changes;
            // Kept as the share of the bar's range it shows, as its page reads it.
            const long percent =
                bar.high > bar.low
                    ? std::clamp((v - bar.low) * 100 / (bar.high - bar.low), 0L, 100L)
                    : 0;
            std::lock_guard lock(c->mutex);
            if (c->progress.empty() || c->progress.back() != percent)
                c->progress.push_back(percent);
        }
        show(w, t_channel && t_channel->shown_closed);
    }
    void refused(rt::Window& w, const rt::Act& a) override {
        // Named as the person reads it: the control's caption, its accelerator dropped.
        // A field without its own caption by the label its page shows; never the control's
        // name.
        std::string what = a.control.empty() ? std::string() : std::string("ese campo");
        if (const rt::Control* c = a.control.empty() ? nullptr : w.control(a.control)) {
            std::string caption = plain_caption(c->text);
            if (caption.empty() && t_channel) {
                std::lock_guard lock(t_channel->mutex);
                for (const Shown& s : t_channel->screens)
                    if (s.name == a.control) caption = s.label;
            }
            if (!caption.empty()) what = "«" + caption + "»";
        }
        say("No se puede " + act_name(a) + (what.empty() ? "" : " en " + what) +
                " en este momento" +
                (a.control == "?Insert" || a.control == "?Change" || a.control == "?Delete"
                     ? ": el usuario no tiene ese derecho sobre «" + plain_caption(w.caption) + "»"
                     : std::string()),
            "advertencia");
        show(w);
    }
    // A window its own rights check refused (a form its list opens, a list a form opens):
    // the page says which right is missing and the role that gives it.
    void not_opened(rt::Window& w) override {
        if (!t_channel || last_refused_right() != rt::upper(w.key())) return;
        const std::string role = role_for(w.key());
        rt::append_trace_line(" El usuario " + t_channel->user + " no tiene derecho a " + w.key());
        say("No se abrió «" + plain_caption(w.caption) + "»: el usuario " + t_channel->user +
                " no tiene derecho a abrirla" +
                (role.empty() ? std::string() : " (el rol " + role + " se lo daría)"),
            "advertencia");
    }
    void closed(rt::Window& w) override {
        Channel* ch = t_channel;
        if (!ch || ch->shown_window != w.handle() || ch->changes != ch->changes_drawn) show(w);
        if (Channel* c = t_channel) {
            std::lock_guard lock(c->mutex);
            c->response = w.response;
            std::erase(c->open_shown, &w);
            c->shown_closed = true;
            // The person's choice of a row in the window the entry opened (a look-up) is
            // what it was for.
            if (c->windows_shown > 0 && --c->windows_shown == 0 &&
                w.response == rt::kRequestCompleted &&
                w.OpensAsLookup(rt::global_request() == rt::kSelectRecord))
                c->chose = true;
            // What was said of this window alone goes with it.
            const auto before = c->messages.size();
            std::erase_if(c->messages, [&w](const Notice& n) {
                return n.window != 0 && n.window == w.handle();
            });
            if (c->messages.size() != before) ++c->version;
        }
    }
    std::optional<rt::Act> next_act(rt::Window& w) override {
        Channel* c = t_channel;
        if (!c) return std::nullopt;
        if (!c->written_before) c->written_before = rt::thread_connection().rows_written();
        show(w);
        std::optional<rt::Act> act;
        // Acts made on the page of another window (this one opened meanwhile, from a field
        // typed or a button of the same page) are not this window's: they are let go, and
        // the page says so.
        std::string dropped_from;
        bool gone = false;
        {
            // A cancel pressed during a run went to that run; the next one starts uncancelled.
            std::lock_guard lock(c->mutex);
            c->cancel = false;
        }
        while (!act && !gone) {
            wait_for_person(
                *c, [c] { return !c->acts.empty(); },
                [c, &act, &w, &dropped_from, &gone, this] {
                    while (!c->acts.empty() && c->acts.front().window != 0 &&
                           c->acts.front().window != w.handle()) {
                        dropped_from = c->acts.front().caption;
                        c->acts.pop_front();
                        ++c->acts_taken;
                    }
                    if (c->acts.empty()) {
                        gone = c->stopping || abandoned(*c);
                        return;
                    }
                    act = std::move(c->acts.front().act);
                    c->page_in_hand = c->acts.front().page;
                    c->acts.pop_front();
                    ++c->acts_taken;
                });
            if (!dropped_from.empty()) {
                say("Se abrió «" + plain_caption(w.caption) + "»: lo demás que se escribió o " +
                        "pulsó en «" + plain_caption(dropped_from) + "» no se tomó",
                    "advertencia", w.handle());
                dropped_from.clear();
                show(w);
            }
        }
        if (act && act->kind == rt::Act::Key && act->key == rt::kEscKey &&
            !w.keys.count(rt::kEscKey)) {
            act = escape_act(w);
        }
        if (act && act->kind != rt::Act::Close) ++c->changes;
        return act;
    }
    // In a desk window a field typed in takes a code that exists; the list opens only by
    // the field's "..." button.
    bool lookups_by_button_only() const override { return t_channel != nullptr; }
    // The help documents are not installed with the system: the press says so.
    void document_asked(std::string_view) override {
        if (t_channel) say("Esta ventana no tiene documento de ayuda en el escritorio");
    }
    // A code that names no row: refused with its reason, and what the same page pressed
    // after it (its "Aceptar") is not pressed; the fields typed after it are still taken.
    void typed_code_refused(rt::Window& w, const rt::Control& field, rt::Window& lookup) override {
        Channel* c = t_channel;
        if (!c) return;
        std::string typed = field.screen;
        while (!typed.empty() && typed.back() == ' ') typed.pop_back();
        const std::string list = plain_caption(lookup.caption);
        bool dropped = false;
        {
            std::lock_guard lock(c->mutex);
            for (auto it = c->acts.begin(); it != c->acts.end();) {
                if (it->page == c->page_in_hand && it->act.kind != rt::Act::Type) {
                    it = c->acts.erase(it);
                    ++c->acts_taken;
                    dropped = true;
                } else {
                    ++it;
                }
            }
            c->cv.notify_all();
        }
        say("«" + typed + "» no existe" + (list.empty() ? "" : " en «" + list + "»") +
                ": escriba un código que exista o elija uno en la lista con el botón «...» del "
                "campo" +
                (dropped
                     ? "; lo que se pulsó después en «" + plain_caption(w.caption) + "» no se tomó"
                     : std::string()),
            "advertencia");
    }
    void unanswered(rt::Window& w) override {
        desk_trace("ventana " + w.key() + " del usuario " +
                   (t_channel ? t_channel->user : std::string()) +
                   " sin respuesta: se cierra cancelada");
        say("La ventana se cerró cancelada", "advertencia");
    }
    bool cancel_pressed(rt::Window&, long) override {
        Channel* c = t_channel;
        if (!c) return false;
        std::lock_guard lock(c->mutex);
        return c->cancel || c->stopping || abandoned(*c);
    }

    // A file, date or destination dialog: answered in the page. An export's answer is only
    // its format: the file stays the one the procedure names, never a path from the browser.
    std::optional<std::string> dialog_answer(std::string_view what,
                                             std::string_view title) override {
        if (!t_channel) return std::nullopt;
        Asking a;
        a.dialog = true;
        a.caption = std::string(title);
        if (what == "O_CALENDAR") {
            a.text = "Fecha";
            a.placeholder = "dd/mm/aaaa";
        } else if (what == "WINEXPEXCEL") {
            a.text = "Formato de la exportación (hoja de cálculo, HTML, documento, ASCII o XML)";
            a.placeholder = "Hoja de cálculo";
        } else if (what == "O_GETDEV") {
            a.text = "Destino del informe";
        } else {
            a.text = std::string(what);
        }
        a.buttons = {{"aceptar", "Aceptar"}, {"cancelar", "Cancelar"}};
        const auto r = ask(std::move(a));
        if (!r || r->button != "aceptar") return std::nullopt;
        if (what == "WINEXPEXCEL") return r->text.substr(0, r->text.find(';'));
        return r->text;
    }

    // What a process of the window did: shown under it once it closes; a whole run leaves its
    // bar full and the window done, however the person closes it.
    void outcome(const std::vector<std::string>& lines, bool whole) override {
        Channel* c = t_channel;
        if (!c) return;
        std::lock_guard lock(c->mutex);
        c->reported.insert(c->reported.end(), lines.begin(), lines.end());
        if (whole && failures_counted(lines) > 0) {
            // Ended as its command ends with failures (a non-zero exit): never "completada".
            c->run_failed = true;
        } else if (failures_counted(lines) == 0 && says_nothing_to_do(lines)) {
            // Found nothing to do: no failure, the window ends unchanged unless it wrote or
            // offered a file (then done).
            c->nothing_to_do = true;
            fill_bar(c->progress);
        } else if (whole) {
            c->processed = true;
            fill_bar(c->progress);
        } else if (c->cancel) {
            // A run the person cancelled ends the window cancelled, not refused.
            c->run_cancelled = true;
        } else {
            c->not_done = true;
        }
        ++c->version;
    }

    // A file the window wrote: offered to the session as a download.
    bool file_written(const std::string& path, std::string& why) override {
        if (!t_channel) return true;
        return offer_file(path, why);
    }
    // A file the window names itself, in the window's own folder (never the desk's): its
    // settings (WEP.INI) as a month's command keeps them in its run's folder, never offered;
    // what it writes for the person, offered from there.
    std::string window_path(const std::string& name) override {
        Channel* c = t_channel;
        if (!c) return name;
        namespace fs = std::filesystem;
        std::lock_guard lock(c->mutex);
        const fs::path folder = channel_folder(*c);
        if (folder.empty()) return name;
        const fs::path own = folder / fs::path(name).filename();
        // The settings the office keeps beside the desk are read as they are: the window
        // starts from a copy of them and what it writes stays in its own.
        std::error_code ec;
        if (settings_file(own.filename().string()) && !fs::exists(own, ec) &&
            fs::is_regular_file(name, ec))
            fs::copy_file(name, own, ec);
        return own.string();
    }
    // A window's file is never put in the desk's own folder: what it writes for the person
    // goes to its own folder (window_path), and a writer that names another place there is
    // refused before it writes.
    bool may_write(const std::string& path, std::string& why) override {
        Channel* c = t_channel;
        if (!c) return true;
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path at = fs::weakly_canonical(fs::absolute(path, ec), ec);
        const auto inside = [&at](const fs::path& folder) {
            if (folder.empty()) return false;
            const fs::path rel = at.lexically_relative(folder);
            return !rel.empty() && *rel.begin() != "..";
        };
        {
            std::lock_guard lock(c->mutex);
            if (!c->folder.empty() && inside(fs::weakly_canonical(c->folder, ec))) return true;
        }
        const fs::path desk = fs::weakly_canonical(fs::current_path(ec), ec);
        if (!inside(desk)) return true;
        // A desk started in the system's temporary folder (or above it): a private folder made
        // there (a report's pages) is not the desk's.
        const fs::path temporary = fs::weakly_canonical(fs::temp_directory_path(ec), ec);
        const fs::path up = temporary.lexically_relative(desk);
        if (!up.empty() && *up.begin() != ".." && inside(temporary) &&
            at.parent_path() != temporary)
            return true;
        why = "no se escribe " + at.filename().string() + " en la carpeta del escritorio";
        desk_trace("ventana del usuario " + c->user + ": se rechaza escribir " + at.string() +
                   " en la carpeta del escritorio");
        return false;
    }

    void on_notice(std::string_view text, std::string_view caption, rt::Icon icon) override {
        if (!t_channel) return BatchUi::on_notice(text, caption, icon);
        say((caption.empty() ? "" : std::string(caption) + ": ") + bar_to_space(text),
            icon == rt::Icon::Hand          ? "error"
            : icon == rt::Icon::Exclamation ? "advertencia"
                                            : "informacion");
    }
    rt::StopAnswer on_stop(std::string_view text) override {
        if (!t_channel) return BatchUi::on_stop(text);
        say(bar_to_space(text), "error");
        return rt::StopAnswer::Continue;
    }
    bool on_question(std::string_view text, std::string_view caption, rt::Icon icon,
                     bool default_yes) override {
        if (!t_channel) return BatchUi::on_question(text, caption, icon, default_yes);
        return on_message(text, caption, icon, rt::Buttons::YesNo,
                          default_yes ? rt::Button::Yes : rt::Button::No) == rt::Button::Yes;
    }
    // Asked in the page with its buttons; nobody answering (the tab closed, the desk
    // stopping) takes No, the answer that goes no further.
    rt::Button on_message(std::string_view text, std::string_view caption, rt::Icon icon,
                          rt::Buttons set, rt::Button default_button) override {
        if (!t_channel) return BatchUi::on_message(text, caption, icon, set, default_button);
        const rt::Button go = rt::go_on_button(set);
        Asking a;
        a.caption = std::string(caption);
        a.text = std::string(text);
        a.buttons = {{go == rt::Button::Yes ? "si" : "aceptar", rt::button_name(go)},
                     {"no", rt::button_name(rt::Button::No)}};
        const auto r = ask(std::move(a));
        const rt::Button b = r && r->button != "no" ? go : rt::Button::No;
        say(bar_to_space(text) + " (" + rt::button_name(b) + (r ? "" : ", sin respuesta") + ")");
        return b;
    }

  private:
    // Waits, the UI lock released, until `ready` holds (then `take`) or the desk stops or
    // the page is abandoned; the session's context and period are kept across the wait, as
    // another user's window may run meanwhile.
    template <typename Ready, typename Take>
    void wait_for_person(Channel& c, Ready ready, Take take) {
        c.wep = WEP;
        const std::string year = GLO.ANO.str(), month = GLO.MES.str();
        {
            rt::UiLockReleased waiting;
            std::unique_lock lock(c.mutex);
            c.waiting = true;
            ++c.version;
            c.cv.notify_all();
            while (!ready() && !c.stopping && !abandoned(c)) {
                c.cv.wait_for(lock, std::chrono::milliseconds(200));
            }
            c.waiting = false;
            take();
        }
        WEP = c.wep;
        GLO.ANO = year;
        GLO.MES = month;
    }
    std::optional<Channel::Answer> ask(Asking a) {
        Channel* c = t_channel;
        std::optional<Channel::Answer> got;
        // Asked once the window the page showed has closed (a report's destination asked
        // again after its preview): the page shows the window the question comes from.
        if (c->shown_closed && !c->open_shown.empty()) show(*c->open_shown.back());
        {
            std::lock_guard lock(c->mutex);
            c->asking = std::move(a);
            c->answer.reset();
        }
        wait_for_person(
            *c, [c] { return c->answer.has_value(); },
            [c, &got] {
                got = std::move(c->answer);
                c->answer.reset();
                c->asking.reset();
                ++c->answers_taken;
                ++c->version;
            });
        return got;
    }
    // Esc on a window that gives the key no use of its own: its cancel button, as the
    // person's Esc presses it; the window closed when it has none.
    static rt::Act escape_act(rt::Window& w) {
        for (const char* name : {"?Cancel", "?Close", "?CANCELBUTTON", "?Progress:Cancel"}) {
            const rt::Control* c = w.control(name);
            if (c && !c->hidden && c->action && c->can_act()) return rt::Act::press(name);
        }
        return rt::Act::close();
    }
    static std::string act_name(const rt::Act& a) {
        switch (a.kind) {
            case rt::Act::Type:
                return "escribir";
            case rt::Act::Select:
            case rt::Act::DoubleClick:
                return "seleccionar";
            case rt::Act::Header:
                return "ordenar";
            default:
                return "pulsar";
        }
    }
    // A caption as the person reads it: its accelerator's "&" dropped.
    static std::string plain_caption(std::string_view text) {
        std::string out;
        for (char ch : text) {
            if (ch != '&') out += ch;
        }
        return out;
    }
    static std::string bar_to_space(std::string_view text) {
        std::string s(text);
        for (char& ch : s) {
            if (ch == '|') ch = '\n';
        }
        return s;
    }
    bool abandoned(const Channel& c) const {
        return Clock::now() - c.last_seen > std::chrono::seconds(abandoned_seconds);
    }
    void say(std::string text, std::string kind = "informacion", int window = 0) {
        if (Channel* c = t_channel) {
            std::string office = office_notice(text);
            std::string technical = office == text ? std::string() : std::move(text);
            std::lock_guard lock(c->mutex);
            c->messages.push_back(
                Notice{std::move(office), std::move(kind), window, std::move(technical)});
            ++c->version;
        }
    }
    void show(rt::Window& w, bool now = true) {
        Channel* c = t_channel;
        if (!c) return;
        if (!now && Clock::now() - c->drawn < std::chrono::milliseconds(200)) return;
        c->drawn = Clock::now();
        c->changes_drawn = c->changes;
        Screens screens;
        std::string html = window_html(w, screens, c->administrator);
        std::lock_guard lock(c->mutex);
        // A window another started is named by its own caption once it shows.
        if (!c->parent.empty() && !c->named && !w.caption.empty()) {
            c->entry_title = plain_caption(w.caption);
            c->named = true;
        }
        c->html = std::move(html);
        c->screens = std::move(screens);
        c->shown_window = w.handle();
        c->shown_caption = w.caption;
        c->shown_closed = false;
        ++c->version;
    }
};

struct Session {
    std::string user, token;
    Clock::time_point last_used;
};

std::string cookie_value(const httplib::Request& req, const std::string& name) {
    const std::string all = req.get_header_value("Cookie");
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find(';', pos);
        if (end == std::string::npos) end = all.size();
        std::string part = all.substr(pos, end - pos);
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
        pos = end + 1;
    }
    return {};
}

bool is_hex_id(const std::string& s) {
    if (s.size() != 32 && s.size() != 64) return false;
    for (char ch : s) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    }
    return true;
}

const char* kCookie = "nomina_escritorio";

// A window closed by its own button with nothing done: no process of it said what it did,
// and it wrote no row, offered no file, started no other window and was no look-up whose row
// the person chose; or one whose processes only found nothing to do, however it was closed;
// with the mutex held.
bool left_unchanged(const Channel& c) {
    const bool said_nothing = c.reported.empty() || c.nothing_to_do;
    return (c.response == rt::kRequestCompleted || c.nothing_to_do) && !c.processed &&
           !c.not_done && !c.run_cancelled && !c.run_failed && said_nothing && !c.wrote &&
           c.files.empty() && !c.opened_other && !c.chose;
}

// What the page of a channel shows; with the channel's mutex held.
WindowView view_of(const Channel& c, const std::string& token) {
    WindowView v;
    v.id = c.id;
    v.title = c.entry_title;
    v.token = token;
    v.html = c.html;
    v.messages = c.messages;
    v.result = c.result;
    for (std::size_t i = 0; i < c.files.size(); ++i)
        v.downloads.emplace_back(c.files[i], "/ventana/" + c.id + "/archivo/" + std::to_string(i));
    v.progress = c.progress;
    v.asking = c.asking;
    v.finished = c.finished;
    v.waiting = c.waiting;
    v.administrator = c.administrator;
    v.unchanged = left_unchanged(c);
    v.completed = !c.run_failed && !v.unchanged &&
                  (c.processed || c.nothing_to_do ||
                   (c.response == rt::kRequestCompleted && !c.not_done && !c.run_cancelled));
    v.failed = c.run_failed;
    v.not_done = c.not_done && !c.processed && !c.nothing_to_do && !c.run_failed;
    // A window ended done shows its bar full though none of its processes said so; one that
    // failed, was cancelled or not done leaves it where it stopped.
    if (v.finished && v.completed && !c.run_cancelled) fill_bar(v.progress);
    v.cancelling = c.cancel;
    v.version = c.version;
    return v;
}

// A host name in lower case (names are compared without regard to case).
std::string lower_name(std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

// The addresses a name resolves to, as digits.
std::vector<std::string> addresses_of(const std::string& name, std::string* canonical = nullptr) {
    std::vector<std::string> out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = canonical ? AI_CANONNAME : 0;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return out;
    if (canonical && found && found->ai_canonname) *canonical = found->ai_canonname;
    for (const addrinfo* i = found; i; i = i->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(i->ai_addr, i->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) ==
            0)
            out.emplace_back(text);
    }
    freeaddrinfo(found);
    return out;
}

// The names the desk answers to: those given, then the machine's own name and its full
// name when they lead to the address it listens on (any of them when it listens
// everywhere). Looked up once, as the desk starts.
std::vector<std::string> desk_names(const Settings& settings) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& n) {
        const std::string l = lower_name(n);
        if (!l.empty() && std::find(names.begin(), names.end(), l) == names.end())
            names.push_back(l);
    };
    for (const std::string& n : settings.names) add(n);
    const std::string& a = settings.address;
    const bool any = a == "0.0.0.0" || a == "::";
    const std::vector<std::string> bound = addresses_of(a);
    char machine[256] = {};
    if (gethostname(machine, sizeof machine - 1) != 0 || !machine[0]) return names;
    std::string full;
    const std::vector<std::string> found = addresses_of(machine, &full);
    bool leads = any;
    for (const std::string& f : found) {
        leads |= std::find(bound.begin(), bound.end(), f) != bound.end();
    }
    if (leads) {
        add(machine);
        if (!full.empty()) add(full);
    }
    return names;
}

}  // namespace

// A window the desk runs in a process of its own. The process serves the window's page to the
// desk alone, on the loopback, each request carrying the process's key; the desk's page of the
// window follows it.
struct WindowProcess {
    std::string user, token;  // whose window, of which session
    std::string key;
    pid_t pid = -1;
    int port = 0;
    int said = -1;  // its output: its port once its window opened, its failures as it ends
    std::mutex mutex;
    std::set<std::string> windows;  // its windows known so far: the first, those it started
    bool stopped = false;           // told to end, or found gone
    bool reaped = false;
};

const char* const kKeyHeader = "X-Escritorio-Clave";
const char* const kOthersHeader = "X-Escritorio-Otras";

// Bytes as hexadecimal digits, and back (a list of windows in a header).
std::string to_hex(const std::string& s) {
    static const char* const digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char ch : s) {
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}
std::string from_hex(const std::string& s) {
    auto value = [](char ch) {
        return ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int high = value(s[i]), low = value(s[i + 1]);
        if (high < 0 || low < 0) return {};
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

// A list of windows (its id, its title and whether the menu lists it) as lines, and back.
struct ListedWindow {
    std::string id, title;
    bool listed = true;
};
std::string windows_text(const std::vector<ListedWindow>& windows) {
    std::string out;
    for (const ListedWindow& w : windows) {
        std::string title = w.title;
        for (char& ch : title)
            if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
        out += w.id + "\t" + (w.listed ? "1" : "0") + "\t" + title + "\n";
    }
    return out;
}
std::vector<ListedWindow> windows_of_text(const std::string& text) {
    std::vector<ListedWindow> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t a = line.find('\t'),
                          b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos || !is_hex_id(line.substr(0, a))) continue;
        out.push_back(
            {line.substr(0, a), line.substr(b + 1), line.substr(a + 1, b - a - 1) == "1"});
    }
    return out;
}

// Writes the whole of `text` to `fd`; a reader gone is no signal to the desk.
bool write_all(int fd, const std::string& text) {
    sigset_t pipe_signal, before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A signal the write raised is taken before the thread lets it through again.
    const timespec none{0, 0};
    while (sigtimedwait(&pipe_signal, nullptr, &none) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return done == text.size();
}

// The line `fd` gives within `ms` milliseconds; empty when it ends or the time goes first.
std::string read_line(int fd, long ms) {
    std::string line;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        const long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        const int r = poll(&p, 1, static_cast<int>(std::max(left, 1L)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char ch = 0;
        const ssize_t n = read(fd, &ch, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        if (ch == '\n') return line;
        line += ch;
    }
    return {};
}

// The failed sign-ins from one client address.
struct AddressAttempts {
    int failures = 0;
    Clock::time_point first, blocked_until;
};

struct Server::State {
    Settings settings;
    httplib::Server http;
    int port = 0;
    // The names a request's Host may give besides the address (lower case): those given in
    // the settings, and the machine's own that lead to the address the desk listens on.
    std::vector<std::string> names;
    std::map<std::string, AddressAttempts> addresses;  // under `mutex`
    std::shared_ptr<DeskPort> port_;
    std::mutex mutex;
    std::map<std::string, Session> sessions;
    std::map<std::string, std::shared_ptr<Channel>> channels;
    std::vector<int> threads;
    std::atomic<bool> stopped{false};

    // The desk's pages never take the UI lock: a window's run may hold it for long. They work
    // on their own thread's tables and connection, and read of the context only what the host
    // set before the desk began to serve (kept here), never the process-wide objects a run
    // has in place meanwhile.
    std::string started_year, started_month;

    // The windows run in processes of their own, by their first window (under `mutex`).
    std::map<std::string, std::shared_ptr<WindowProcess>> processes;

    // A window's process (serve_window_process): the one session it serves, the key every
    // request of the desk carries, and when the last came.
    bool window_process = false;
    Session own;
    std::string key;
    std::atomic<long long> last_request{0};
    // One opening at a time of another window of the session in this process.
    std::mutex opening;

    void trace(const std::string& line) { desk_trace(line); }

    // The signed-in session of the request, its idle time renewed; none otherwise.
    std::optional<Session> session_of(const httplib::Request& req) {
        // A window's process serves the desk alone, which checked the session.
        if (window_process) return own;
        const std::string id = cookie_value(req, kCookie);
        if (!is_hex_id(id)) return std::nullopt;
        std::lock_guard lock(mutex);
        // Sessions long unused end, and with them the files kept for them.
        for (auto i = sessions.begin(); i != sessions.end();) {
            if (Clock::now() - i->second.last_used <= std::chrono::seconds(settings.idle_seconds)) {
                ++i;
                continue;
            }
            end_session_files(i->first, i->second.token);
            i = sessions.erase(i);
        }
        auto it = sessions.find(id);
        if (it == sessions.end()) return std::nullopt;
        it->second.last_used = Clock::now();
        return it->second;
    }

    // The files kept for a session that ends: its windows' and its runs' (under `mutex`). A
    // window's process of the session ends, its window cancelled, and its files with it.
    void end_session_files(const std::string& session, const std::string& token) {
        for (auto& [id, c] : channels)
            if (same_secret(c->token, token)) remove_files(*c);
        for (auto& [id, p] : processes)
            if (same_secret(p->token, token)) stop_process(*p);
        end_session_runs(session);
    }

    // Whether a window of `e` runs in a process of its own: the menu's own entries, when the
    // host gave the program's arguments for it.
    bool in_own_process(const Entry& e) const {
        if (window_process || settings.program.empty() || settings.window_process_arguments.empty())
            return false;
        return std::any_of(entries().begin(), entries().end(),
                           [&e](const Entry& own) { return &own == &e; });
    }

    // A request to a window's process; none when it did not answer (it ended).
    httplib::Result ask_process(WindowProcess& p, const std::string& method,
                                const std::string& path, httplib::Headers headers,
                                const std::string& body, const std::string& type, long timeout_ms) {
        httplib::Client client("127.0.0.1", p.port);
        client.set_connection_timeout(2, 0);
        client.set_read_timeout(timeout_ms / 1000, (timeout_ms % 1000) * 1000);
        client.set_write_timeout(10, 0);
        headers.emplace(kKeyHeader, p.key);
        if (method == "POST")
            return client.Post(path.c_str(), headers, body,
                               type.empty() ? "text/plain" : type.c_str());
        return client.Get(path.c_str(), headers);
    }

    // The process waited for once it has ended (`wait`: until it ends); the failures its
    // windows counted, each told on its page, are counted as the desk's own windows' are.
    static void reap(WindowProcess& p, bool wait) {
        std::lock_guard lock(p.mutex);
        if (p.reaped || p.pid <= 0) return;
        int status = 0;
        if (waitpid(p.pid, &status, wait ? 0 : WNOHANG) != p.pid) return;
        p.reaped = true;
        if (p.said < 0) return;
        const std::string last = read_line(p.said, 1000);
        close(p.said);
        p.said = -1;
        if (last.rfind("fallas ", 0) != 0) return;
        long failures = 0;
        try {
            failures = std::stol(last.substr(7));
        } catch (...) {
            return;
        }
        for (long i = 0; i < failures && i < 1000000; ++i) rt::count_failure();
    }

    // Tells the process to end (its signal: nothing to wait for, under the desk's mutex too):
    // its windows end cancelled, their work undone as a Cancel would, and its files go.
    static void stop_process(WindowProcess& p) {
        {
            std::lock_guard lock(p.mutex);
            if (p.stopped || p.reaped || p.pid <= 0) return;
            p.stopped = true;
            kill(p.pid, SIGTERM);
        }
        reap(p, false);
    }

    // The windows a process serves, as it lists them; none when it has ended.
    std::vector<ListedWindow> windows_in(WindowProcess& p) {
        {
            std::lock_guard lock(p.mutex);
            if (p.stopped) return {};
        }
        auto r = ask_process(p, "GET", "/ventanas", {}, "", "", 5000);
        if (!r || r->status != 200) {
            std::lock_guard lock(p.mutex);
            p.stopped = true;
            return {};
        }
        std::vector<ListedWindow> out = windows_of_text(r->body);
        std::lock_guard lock(p.mutex);
        for (const ListedWindow& w : out) p.windows.insert(w.id);
        return out;
    }

    // The user's window processes still serving, the one of window `except` left out; each
    // once, though a process that took several windows is kept under each of them.
    std::vector<std::shared_ptr<WindowProcess>> processes_of(
        const std::string& user, const WindowProcess* except = nullptr) {
        std::vector<std::shared_ptr<WindowProcess>> out;
        std::set<const WindowProcess*> taken;
        std::lock_guard lock(mutex);
        for (auto& [id, p] : processes) {
            if (p.get() == except || p->user != user || !taken.insert(p.get()).second) continue;
            std::lock_guard plock(p->mutex);
            if (!p->stopped) out.push_back(p);
        }
        return out;
    }

    // The process of the user's that serves window `id`; null when none does.
    std::shared_ptr<WindowProcess> process_of(const std::string& id, const std::string& user) {
        const auto mine = processes_of(user);
        for (const auto& p : mine) {
            std::lock_guard lock(p->mutex);
            if (p->windows.count(id)) return p;
        }
        // A window its window started since.
        for (const auto& p : mine)
            for (const ListedWindow& w : windows_in(*p))
                if (w.id == id) return p;
        return nullptr;
    }

    // The page of a window that runs in a process of its own: the request sent to it, its
    // answer given back. False when no process of the user's serves it.
    bool forward(const httplib::Request& req, httplib::Response& res, const Session& s,
                 const std::string& id, bool file) {
        if (window_process) return false;
        const auto p = process_of(id, s.user);
        // Only the session that opened the window gets its files.
        if (!p || (file && !same_secret(p->token, s.token))) return false;
        httplib::Headers headers;
        // The user's other windows, which its page lists.
        if (!file && req.method == "GET") {
            std::vector<ListedWindow> others;
            for (const auto& [other, title] : open_windows(s.user, {}, p.get()))
                others.push_back({other, title, true});
            headers.emplace(kOthersHeader, to_hex(windows_text(others)));
        }
        auto r = ask_process(*p, req.method, req.path, headers, req.body,
                             req.get_header_value("Content-Type"), settings.act_wait_ms + 30000);
        if (!r) {
            {
                std::lock_guard lock(p->mutex);
                p->stopped = true;
            }
            reap(*p, false);
            refuse(res, 410, "La ventana ya no está abierta: se cerró al cerrarse su proceso");
            return true;
        }
        res.status = r->status;
        for (const char* name : {"Location", "Content-Type", "Content-Disposition"})
            if (r->has_header(name)) res.set_header(name, r->get_header_value(name));
        res.body = std::move(r->body);
        return true;
    }

    // The other windows the desk lists on a window's page in its process (sent by the desk).
    std::vector<std::pair<std::string, std::string>> given_others(const httplib::Request& req) {
        std::vector<std::pair<std::string, std::string>> out;
        if (!window_process) return out;
        for (const ListedWindow& w : windows_of_text(from_hex(req.get_header_value(kOthersHeader))))
            out.emplace_back(w.id, w.title);
        return out;
    }

    bool token_ok(const httplib::Request& req, const Session& s) {
        return req.has_param("token") && same_secret(req.get_param_value("token"), s.token);
    }

    // The Host header names the desk: its address and port, the loopback's names when it
    // listens there or everywhere, or one of the names the desk found or was given at its
    // start (a name that merely resolves to it now, as a foreign page would make one, does
    // not: it is never looked up per request).
    bool own_host(const std::string& host) const {
        const std::string p = ":" + std::to_string(port);
        const std::string& a = settings.address;
        const bool any = a == "0.0.0.0" || a == "::";
        const bool loopback = any || a == "127.0.0.1" || a == "::1" || a == "localhost";
        if (host == (a.find(':') != std::string::npos ? "[" + a + "]" : a) + p) return true;
        if (loopback && (host == "localhost" + p || host == "127.0.0.1" + p || host == "[::1]" + p))
            return true;
        if (host.size() <= p.size() || host.compare(host.size() - p.size(), p.size(), p) != 0)
            return false;
        const std::string h = host.substr(0, host.size() - p.size());
        if (std::find(names.begin(), names.end(), lower_name(h)) != names.end()) return true;
        if (!any) return false;
        // Listening everywhere: an address written as digits is one of the machine's.
        return !h.empty() && h.find_first_not_of("0123456789.") == std::string::npos;
    }

    // Why a request did not come from the desk's own pages ("" when it did): a Host that is
    // not the desk's, or a form posted from another site's page.
    std::string foreign(const httplib::Request& req) const {
        const std::string host = req.get_header_value("Host");
        if (!own_host(host)) return "la dirección " + host + " no es la del escritorio";
        if (req.method != "POST") return {};
        const std::string site = req.get_header_value("Sec-Fetch-Site");
        if (!site.empty() && site != "same-origin" && site != "none")
            return "el formulario viene de otro sitio";
        const std::string origin = req.get_header_value("Origin");
        if (!origin.empty() && origin != "http://" + host)
            return "el formulario viene de otro sitio (" + origin + ")";
        return {};
    }

    // Whether the client's address may try a sign-in now.
    bool address_may_sign_in(const std::string& address) {
        std::lock_guard lock(mutex);
        auto it = addresses.find(address);
        return it == addresses.end() || it->second.blocked_until <= Clock::now();
    }
    // Counts a failed sign-in of the client's address towards its limit (a success clears
    // nothing: one account of its own would let an address try others without end).
    void count_failed_sign_in(const std::string& address) {
        std::lock_guard lock(mutex);
        const auto now = Clock::now();
        const auto window = std::chrono::seconds(settings.sign_in.lock_seconds);
        AddressAttempts& a = addresses[address];
        if (a.failures == 0 || now - a.first > window) {
            a.failures = 0;
            a.first = now;
        }
        if (++a.failures >= settings.sign_in.address_attempts) {
            a.failures = 0;
            a.blocked_until = now + window;
        }
        // Addresses long quiet are forgotten, so that the map stays small.
        for (auto i = addresses.begin(); i != addresses.end();) {
            const bool quiet = now - i->second.first > window && i->second.blocked_until <= now;
            i = quiet ? addresses.erase(i) : std::next(i);
        }
    }

    void refuse(httplib::Response& res, int status, const std::string& text) {
        res.status = status;
        res.set_content(message_page("Solicitud rechazada", text), "text/html; charset=utf-8");
    }

    // The refusal of a right the user lacks, traced, naming the role that gives it.
    void refuse_right(httplib::Response& res, const std::string& user, const std::string& key,
                      const std::string& what) {
        trace("e" + refusal_text(user, key).substr(1));
        refuse(res, 403, refusal_text(user, key, what));
    }

    // Granted when the rights frame would open the procedure's window for the user.
    bool granted(const std::string& user, const std::string& key) {
        return right_given(user, rights_application(), key);
    }

    // True when the user holds the administrator's role.
    bool administrator(const std::string& user) {
        const auto roles = data::user_roles(user, rights_application());
        return std::find(roles.begin(), roles.end(), data::kAdministratorRole) != roles.end();
    }

    // The menu's entries, then the host's.
    std::vector<const Entry*> all_entries() const {
        std::vector<const Entry*> all;
        for (const Entry& e : entries()) all.push_back(&e);
        for (const Entry& e : settings.more_entries) all.push_back(&e);
        return all;
    }

    std::shared_ptr<Channel> channel_of(const std::string& id) {
        std::lock_guard lock(mutex);
        auto it = channels.find(id);
        return it == channels.end() ? nullptr : it->second;
    }

    // The user's windows still open (a window another one started among them), but `except`
    // and those of the process `except_process`; those of his windows' processes after the
    // desk's own.
    std::vector<std::pair<std::string, std::string>> open_windows(
        const std::string& user, const std::string& except = {},
        const WindowProcess* except_process = nullptr) {
        std::vector<std::pair<std::string, std::string>> out;
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, c] : channels) {
                if (id == except || c->user != user) continue;
                std::lock_guard clock(c->mutex);
                // A window another started that ended with something to say stays listed
                // until its page is read.
                if (c->finished && (c->parent.empty() || c->messages.empty() || c->viewed))
                    continue;
                out.emplace_back(id, c->entry_title + (c->finished ? " (terminada)" : ""));
                // A window its window started is seen while that one's page is looked at.
                if (!except.empty() && c->parent == except) c->last_seen = Clock::now();
            }
        }
        if (window_process) return out;
        for (const auto& p : processes_of(user, except_process))
            for (const ListedWindow& w : windows_in(*p))
                if (w.listed && w.id != except) out.emplace_back(w.id, w.title);
        return out;
    }
    // A window started on a thread of its own by a window of the desk: a page of its own for
    // the same user, found among his open windows under the name the person chose it by (a
    // menu's row), or else its window's caption once it shows.
    rt::StartProcedure child_window(rt::StartProcedure procedure, const std::string& name) {
        Channel* parent = t_channel;
        if (!parent) return procedure;
        auto c = std::make_shared<Channel>();
        c->id = random_token(16);
        c->user = parent->user;
        // Of the same session: its files are downloaded by it and go when it ends.
        c->token = parent->token;
        c->administrator = parent->administrator;
        c->entry_title = name.empty() ? parent->entry_title + " (otra ventana)" : name;
        c->named = !name.empty();
        c->parent = parent->id;
        {
            // The folder of the window that started it: what that one wrote for the person
            // (the PILA file its controls read) is found under the same name.
            std::lock_guard lock(parent->mutex);
            c->folder = channel_folder(*parent);
            parent->opened_other = true;
        }
        {
            std::lock_guard lock(mutex);
            if (stopped) return nullptr;
            channels[c->id] = c;
        }
        desk_trace("el usuario " + c->user + " abre otra ventana desde " + parent->entry_title);
        return [c, procedure = std::move(procedure)](const std::vector<std::string>& args) {
            t_channel = c.get();
            rt::RunFailures run;
            c->written_before = std::nullopt;
            auto finish = [&c] {
                const bool wrote = c->written_before &&
                                   rt::thread_connection().rows_written() != *c->written_before;
                std::lock_guard lock(c->mutex);
                c->wrote = wrote;
                c->result = c->reported;
                c->finished = true;
                ++c->version;
                c->cv.notify_all();
                t_channel = nullptr;
            };
            try {
                procedure(args);
            } catch (...) {
                finish();
                throw;
            }
            finish();
        };
    }

    void routes();
    void window_routes();
    void process_routes();
    bool reuse_process(const Entry& e, const Session& s, const std::string& id,
                       const std::string& year, const std::string& month);
    void open_window(const Entry& e, const Session& s, const std::string& year,
                     const std::string& month, httplib::Response& res);
    std::shared_ptr<Channel> start_window(const Entry& e, const Session& s, bool administrator,
                                          const std::string& year, const std::string& month,
                                          const std::string& id);
    void open_in_process(const Entry& e, const Session& s, const std::string& year,
                         const std::string& month, httplib::Response& res);
    void end_processes();
    void take_acts(Channel& c, const httplib::Request& req, const Session& s,
                   httplib::Response& res);
};

Server::Server(Settings settings) : s_(std::make_unique<State>()) {
    s_->settings = std::move(settings);
    s_->port_ = std::make_shared<DeskPort>();
    s_->port_->abandoned_seconds = s_->settings.abandoned_seconds;
    // Room for a file sent to a form; any other request is held to 16 KB as it comes in.
    s_->http.set_payload_max_length(s_->settings.upload_limit + 64 * 1024);
    s_->http.set_read_timeout(10, 0);
    s_->http.set_write_timeout(10, 0);
    s_->routes();
}

Server::~Server() {
    stop();
}

int Server::port() const {
    return s_->port;
}

const std::vector<std::string>& Server::names() const {
    return s_->names;
}

bool Server::bind(std::string& why) {
    start_hashing();
    s_->names = desk_names(s_->settings);
    {
        rt::UiLockHolder held;
        set_company_name(company_name());
        keep_rights_application(WEP.APLICACION.str());
        s_->started_year = GLO.ANO.clip();
        s_->started_month = GLO.MES.clip();
    }
    if (s_->settings.port == 0) {
        s_->port = s_->http.bind_to_any_port(s_->settings.address);
        if (s_->port <= 0) {
            why = "no se pudo escuchar en " + s_->settings.address;
            return false;
        }
        return true;
    }
    if (!s_->http.bind_to_port(s_->settings.address, s_->settings.port)) {
        why = "el puerto " + std::to_string(s_->settings.port) + " de " + s_->settings.address +
              " está en uso o no se puede usar; elija otro con --puerto";
        return false;
    }
    s_->port = s_->settings.port;
    return true;
}

void Server::serve() {
    rt::set_driver(s_->port_);
    rt::set_ui(s_->port_);
    rt::set_start_wrapper([state = s_.get()](rt::StartProcedure p, const std::string& name) {
        return state->child_window(std::move(p), name);
    });
    {
        rt::UiLockReleased free_for_windows;
        s_->http.listen_after_bind();
    }
    // Open windows end cancelled, their work undone as a Cancel would.
    {
        std::lock_guard lock(s_->mutex);
        for (auto& [id, c] : s_->channels) {
            std::lock_guard clock(c->mutex);
            c->stopping = true;
            c->cv.notify_all();
        }
    }
    s_->end_processes();
    rt::wait_all_threads();
    end_command_runs();
    for (auto& [id, c] : s_->channels) remove_files(*c);
    rt::set_start_wrapper(nullptr);
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
}

void Server::stop() {
    if (s_->stopped.exchange(true)) return;
    s_->http.stop();
}

void Server::State::routes() {
    const auto html = "text/html; charset=utf-8";

    http.Get("/entrar", [this, html](const httplib::Request&, httplib::Response& res) {
        res.set_content(sign_in_page(""), html);
    });

    http.Post("/entrar", [this, html](const httplib::Request& req, httplib::Response& res) {
        const std::string user = req.get_param_value("usuario");
        const std::string password = req.get_param_value("clave");
        if (user.empty() || user.size() > kMaxUser || password.size() > kMaxPassword) {
            res.status = 400;
            res.set_content(sign_in_page("Usuario o clave no válidos"), html);
            return;
        }
        if (!address_may_sign_in(req.remote_addr)) {
            trace("entrada rechazada desde " + req.remote_addr + ": demasiados intentos fallidos");
            res.status = 429;
            res.set_content(sign_in_page("Demasiados intentos fallidos desde este equipo; "
                                         "intente más tarde"),
                            html);
            return;
        }
        const SignIn r = sign_in(user, password, settings.sign_in);
        if (r != SignIn::Accepted) count_failed_sign_in(req.remote_addr);
        if (r != SignIn::Accepted) {
            trace(std::string(r == SignIn::Locked ? "usuario bloqueado " : "entrada rechazada ") +
                  "para " + user);
            res.status = 403;
            res.set_content(
                sign_in_page(r == SignIn::Locked ? "Usuario bloqueado por intentos fallidos; "
                                                   "intente más tarde"
                                                 : "Usuario o clave no válidos"),
                html);
            return;
        }
        Session s{user, random_token(), Clock::now()};
        const std::string id = random_token();
        {
            std::lock_guard lock(mutex);
            sessions[id] = s;
        }
        trace("entra el usuario " + user);
        res.set_header("Set-Cookie",
                       std::string(kCookie) + "=" + id + "; Path=/; HttpOnly; SameSite=Strict");
        res.set_redirect("/", 303);
    });

    http.Post("/salir", [this](const httplib::Request& req, httplib::Response& res) {
        auto s = session_of(req);
        if (!s || !token_ok(req, *s)) return refuse(res, 403, "Sesión o formulario no válido");
        {
            std::lock_guard lock(mutex);
            end_session_files(cookie_value(req, kCookie), s->token);
            sessions.erase(cookie_value(req, kCookie));
        }
        trace("sale el usuario " + s->user);
        res.set_header("Set-Cookie",
                       std::string(kCookie) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0");
        res.set_redirect("/entrar", 303);
    });

    http.Get("/", [this, html](const httplib::Request& req, httplib::Response& res) {
        auto s = session_of(req);
        if (!s) return res.set_redirect("/entrar", 303);
        std::vector<MenuItem> items;
        std::string role;
        for (const Entry* e : all_entries()) {
            if (granted(s->user, e->key)) {
                items.push_back(
                    {e->id, e->title, e->period, e->menu.empty() ? kMenuOther : e->menu});
            } else if (role.empty()) {
                role = role_for(e->key);
            }
        }
        for (const CommandForm& f : settings.commands) {
            if (missing_right(f, s->user, [this](const std::string& u, const std::string& k) {
                    return granted(u, k);
                }).empty())
                items.push_back({f.id, f.title, false, f.menu, true});
        }
        std::string year, month;
        if (!office_month(year, month)) {
            year = started_year;
            month = started_month;
        }
        res.set_content(
            menu_page(s->user, s->token, items, year, month, role, open_windows(s->user)), html);
    });

    http.Post(
        R"(/abrir/([a-z0-9-]+))", [this](const httplib::Request& req, httplib::Response& res) {
            auto s = session_of(req);
            if (!s) return refuse(res, 403, "Inicie sesión");
            if (!token_ok(req, *s)) return refuse(res, 403, "Formulario no válido");
            const Entry* entry = nullptr;
            for (const Entry* e : all_entries()) {
                if (e->id == req.matches[1].str()) entry = e;
            }
            if (!entry) return refuse(res, 404, "No existe ese procedimiento");
            if (!granted(s->user, entry->key)) {
                // The right and the role that gives it, on the page and in the trace.
                return refuse_right(res, s->user, entry->key, entry->title);
            }
            std::string year = req.get_param_value("ano"), month = req.get_param_value("mes");
            if (entry->period) {
                const bool year_ok =
                    year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos;
                const bool month_ok = !month.empty() && month.size() <= 2 &&
                                      month.find_first_not_of("0123456789") == std::string::npos &&
                                      std::stoi(month) >= 1 && std::stoi(month) <= 12;
                if (!year_ok || !month_ok) return refuse(res, 400, "Período no válido");
            }
            open_window(*entry, *s, year, month, res);
        });

    window_routes();

    CommandHooks hooks;
    hooks.program = settings.program;
    hooks.database = settings.database;
    // The runs start in folders of their own: a trace named from the desk's folder is
    // given to them whole, so that their lines reach the database's trace file.
    hooks.trace = rt::trace_path();
    if (!hooks.trace.empty()) {
        std::error_code ec;
        const std::filesystem::path whole = std::filesystem::absolute(hooks.trace, ec);
        if (!ec) hooks.trace = whole.lexically_normal().string();
    }
    hooks.upload_limit = settings.upload_limit;
    hooks.session = [this](const httplib::Request& req) -> std::optional<CommandHooks::Who> {
        auto s = session_of(req);
        if (!s) return std::nullopt;
        return CommandHooks::Who{cookie_value(req, kCookie), s->user, s->token};
    };
    hooks.granted = [this](const std::string& user, const std::string& key) {
        return granted(user, key);
    };
    hooks.trace_line = [this](const std::string& line) { trace(line); };
    hooks.administrator = [this](const std::string& user) { return administrator(user); };
    if (settings.form_period) {
        hooks.opening_period = [this](CommandForm& f) { settings.form_period(f); };
    }
    add_command_routes(http, settings.commands, hooks);

    http.Get(R"(/estatico/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1].str();
        const StaticFile* f = static_file(name);
        if (!f) return refuse(res, 404, "No existe ese archivo");
        res.set_content(f->content, f->type);
    });

    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // A path that climbs out of its folder is refused before any route sees it.
        if (req.path.find("..") != std::string::npos || req.path.find('\\') != std::string::npos) {
            res.status = 400;
            res.set_content("Ruta no válida", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A sign-in and every form come from the desk's own pages, under its own address.
        if (const std::string why = foreign(req); !why.empty()) {
            trace("solicitud rechazada " + req.method + " " + req.path + ": " + why);
            res.status = 403;
            res.set_content(message_page("Solicitud rechazada", "Solicitud rechazada: " + why),
                            "text/html; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The body is not read yet: its announced length decides.
        const std::string length = req.get_header_value("Content-Length");
        const bool upload =
            req.method == "POST" && req.path.rfind("/orden/", 0) == 0 &&
            req.get_header_value("Content-Type").rfind("multipart/form-data", 0) == 0;
        const bool long_body = length.size() > 9 ||
                               length.find_first_not_of("0123456789") != std::string::npos ||
                               (!length.empty() && std::stol(length) > 16 * 1024);
        if (!upload && (long_body || req.get_header_value("Transfer-Encoding") == "chunked")) {
            res.status = 413;
            res.set_content("Solicitud demasiado grande", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; form-action 'self'; frame-ancestors 'none'");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            res.set_content(
                message_page("Solicitud rechazada", "La solicitud no se pudo atender (" +
                                                        std::to_string(res.status) + ")"),
                "text/html; charset=utf-8");
        }
    });
}

// A window's page, its state, its acts and its files: the desk's own windows, or those of its
// windows' processes followed there; in a window's process, its own.
void Server::State::window_routes() {
    const auto html = "text/html; charset=utf-8";

    // The window's view for its page or its state: the signed-in user's own window here, or
    // the request followed to the window's process; refused otherwise.
    const auto view_route = [this](bool page, std::string type, auto write) {
        return [this, page, type, write](const httplib::Request& req, httplib::Response& res) {
            auto s = session_of(req);
            if (!s) return refuse(res, 403, "Inicie sesión");
            auto c = channel_of(req.matches[1].str());
            if (!c && forward(req, res, *s, req.matches[1].str(), false)) return;
            if (!c || c->user != s->user) return refuse(res, 403, "Esa ventana no es suya");
            auto others = given_others(req);
            for (auto& w : open_windows(s->user, c->id)) others.push_back(std::move(w));
            std::lock_guard lock(c->mutex);
            c->last_seen = Clock::now();
            if (page) c->viewed = true;
            WindowView v = view_of(*c, s->token);
            v.others = others;
            res.set_content(write(v), type);
        };
    };
    http.Get(R"(/ventana/([0-9a-f]+))",
             view_route(true, html, [](const WindowView& v) { return window_page(v); }));
    http.Get(
        R"(/ventana/([0-9a-f]+)/estado)",
        view_route(false, "application/json", [](const WindowView& v) { return state_json(v); }));

    http.Post(R"(/ventana/([0-9a-f]+))",
              [this](const httplib::Request& req, httplib::Response& res) {
                  auto s = session_of(req);
                  if (!s) return refuse(res, 403, "Inicie sesión");
                  if (!token_ok(req, *s)) return refuse(res, 403, "Formulario no válido");
                  auto c = channel_of(req.matches[1].str());
                  if (!c && forward(req, res, *s, req.matches[1].str(), false)) return;
                  if (!c || c->user != s->user) return refuse(res, 403, "Esa ventana no es suya");
                  take_acts(*c, req, *s, res);
              });

    http.Get(R"(/ventana/([0-9a-f]+)/archivo/([0-9]+))",
             [this](const httplib::Request& req, httplib::Response& res) {
                 auto s = session_of(req);
                 if (!s) return refuse(res, 403, "Inicie sesión");
                 auto c = channel_of(req.matches[1].str());
                 if (!c && forward(req, res, *s, req.matches[1].str(), true)) return;
                 // Only the session that opened the window gets its files.
                 if (!c || c->user != s->user || !same_secret(c->token, s->token))
                     return refuse(res, 403, "Esa ventana no es suya");
                 std::filesystem::path file;
                 {
                     std::lock_guard lock(c->mutex);
                     const std::string n = req.matches[2].str();
                     const std::size_t i = n.size() < 6 ? std::stoul(n) : c->files.size();
                     if (i < c->files.size()) file = c->folder / c->files[i];
                 }
                 if (file.empty()) return refuse(res, 404, "No existe ese archivo");
                 std::ifstream in(file, std::ios::binary);
                 std::stringstream bytes;
                 bytes << in.rdbuf();
                 if (!in) return refuse(res, 404, "No existe ese archivo");
                 // The name as a header's quoted text holds it: no quote, no control.
                 std::string name = file.filename().string();
                 for (char& ch : name)
                     if (ch == '"' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20) ch = '_';
                 res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
                 res.set_content(bytes.str(), "application/octet-stream");
             });
}

void Server::State::open_window(const Entry& e, const Session& s, const std::string& year,
                                const std::string& month, httplib::Response& res) {
    if (stopped) return refuse(res, 503, "El escritorio se está cerrando");
    if (in_own_process(e)) return open_in_process(e, s, year, month, res);
    const auto c = start_window(e, s, administrator(s.user), year, month, random_token(16));
    if (!c) return refuse(res, 503, "No se pudo abrir la ventana");
    res.set_redirect("/ventana/" + c->id, 303);
}

// The window of `e` started on a thread of its own as window `id`, and waited for until it
// has opened (or ended with the refusal it ended with); null when it could not start.
std::shared_ptr<Channel> Server::State::start_window(const Entry& e, const Session& s,
                                                     bool administrator, const std::string& year,
                                                     const std::string& month,
                                                     const std::string& id) {
    auto c = std::make_shared<Channel>();
    c->id = id;
    c->user = s.user;
    c->token = s.token;
    c->administrator = administrator;
    c->entry_title = e.title;
    {
        std::lock_guard lock(mutex);
        if (stopped) return nullptr;
        channels[c->id] = c;
    }
    trace("el usuario " + s.user + " abre " + e.key);
    const Entry* entry = &e;
    const int n = rt::START(
        [c, entry, year, month](const std::vector<std::string>&) {
            t_channel = c.get();
            // The failures the window's result counts are its run's, not another user's.
            rt::RunFailures run;
            // The window's user and company, as every run's trace header names them.
            set_signed_in_user(c->user);
            // A person answers the windows: they show themselves, not the web host's run.
            WEP.PROCESO_WEB = "nomina";
            if (entry->period) {
                GLO.ANO = year;
                GLO.MES = month;
            } else {
                open_on_office_period(*entry);
            }
            std::vector<std::string> result;
            c->written_before = std::nullopt;
            try {
                result = entry->run(year, month);
            } catch (...) {
                std::lock_guard lock(c->mutex);
                c->finished = true;
                c->cv.notify_all();
                t_channel = nullptr;
                throw;
            }
            const bool wrote =
                c->written_before && rt::thread_connection().rows_written() != *c->written_before;
            std::lock_guard lock(c->mutex);
            c->wrote = wrote;
            // A window left with nothing done is not said to be completed.
            if (left_unchanged(*c))
                for (std::string& line : result)
                    if (line == "Ventana completada") line = "Ventana cerrada sin cambios";
            c->result = std::move(result);
            c->result.insert(c->result.end(), c->reported.begin(), c->reported.end());
            c->finished = true;
            ++c->version;
            c->cv.notify_all();
            t_channel = nullptr;
        },
        25000);
    if (n == 0) {
        std::lock_guard lock(mutex);
        channels.erase(c->id);
        return nullptr;
    }
    // The page shows the window once it has opened (or the refusal it ended with).
    {
        std::unique_lock lock(c->mutex);
        c->cv.wait_for(lock, std::chrono::milliseconds(settings.act_wait_ms),
                       [&] { return c->waiting || c->finished; });
    }
    return c;
}

// The window of `e` in a process of its own: the program started as a window's process, its
// settings written to it, its port read once its window has opened; the page follows it.
void Server::State::open_in_process(const Entry& e, const Session& s, const std::string& year,
                                    const std::string& month, httplib::Response& res) {
    // Those that ended since (their session ended, or nobody asked for them) are waited for.
    {
        std::lock_guard lock(mutex);
        for (auto& [first, other] : processes) reap(*other, false);
    }
    const std::string id = random_token(16);
    if (reuse_process(e, s, id, year, month)) return res.set_redirect("/ventana/" + id, 303);
    auto p = std::make_shared<WindowProcess>();
    p->user = s.user;
    p->token = s.token;
    p->key = random_token();
    p->windows.insert(id);
    std::vector<std::string> argv{settings.program, "desk"};
    argv.insert(argv.end(), settings.window_process_arguments.begin(),
                settings.window_process_arguments.end());
    argv.push_back("--proceso-de-ventana");
    int to[2], from[2];
    if (pipe2(to, O_CLOEXEC) != 0) return refuse(res, 503, "No se pudo abrir la ventana");
    if (pipe2(from, O_CLOEXEC) != 0) {
        close(to[0]);
        close(to[1]);
        return refuse(res, 503, "No se pudo abrir la ventana");
    }
    // Its settings on its input, its port on its output; none of the desk's files (its
    // sockets, its database) go with it.
    ChildFiles files;
    files.input = to[0];
    files.output = from[1];
    const pid_t pid = start_child(argv, files);
    close(to[0]);
    close(from[1]);
    if (pid < 0) {
        close(to[1]);
        close(from[0]);
        trace("no se pudo iniciar el proceso de la ventana " + e.key + " del usuario " + s.user);
        return refuse(res, 503, "No se pudo abrir la ventana");
    }
    p->pid = pid;
    std::string lines;
    for (const std::string& line :
         {p->key, id, e.id, s.user, s.token, std::string(administrator(s.user) ? "1" : "0"), year,
          month, std::to_string(settings.abandoned_seconds), std::to_string(settings.act_wait_ms),
          std::to_string(settings.idle_seconds)})
        lines += line + "\n";
    const bool written = write_all(to[1], lines);
    close(to[1]);
    // Its start, then its window's opening.
    const std::string said = written ? read_line(from[0], settings.act_wait_ms + 60000) : "";
    p->said = from[0];
    int port = 0;
    if (said.rfind("puerto ", 0) == 0) {
        try {
            port = std::stoi(said.substr(7));
        } catch (...) {
            port = 0;
        }
    }
    if (port <= 0 || port > 65535) {
        kill(pid, SIGTERM);
        reap(*p, true);
        if (p->said >= 0) close(p->said);
        trace("el proceso de la ventana " + e.key + " del usuario " + s.user + " no abrió");
        return refuse(res, 503, "No se pudo abrir la ventana");
    }
    p->port = port;
    trace("el usuario " + s.user + " abre " + e.key + " en el proceso " + std::to_string(pid));
    bool late = false;
    {
        std::lock_guard lock(mutex);
        late = stopped;
        if (!late) processes[id] = p;
    }
    if (late) {
        stop_process(*p);
        reap(*p, true);
        return refuse(res, 503, "El escritorio se está cerrando");
    }
    res.set_redirect("/ventana/" + id, 303);
}

// Window `id` of `e` opened in a process of the session whose windows have all ended; false
// when none takes it (each busy, ended, or none there).
bool Server::State::reuse_process(const Entry& e, const Session& s, const std::string& id,
                                  const std::string& year, const std::string& month) {
    std::set<const WindowProcess*> asked;
    const std::string settings_lines = id + "\n" + e.id + "\n" +
                                       (administrator(s.user) ? "1" : "0") + "\n" + year + "\n" +
                                       month + "\n";
    for (const auto& p : processes_of(s.user)) {
        if (!asked.insert(p.get()).second || !same_secret(p->token, s.token)) continue;
        auto r = ask_process(*p, "POST", "/abrir", {}, settings_lines, "text/plain",
                             settings.act_wait_ms + 60000);
        if (!r || r->status != 200) continue;
        {
            std::lock_guard lock(p->mutex);
            p->windows.insert(id);
        }
        {
            std::lock_guard lock(mutex);
            processes[id] = p;
        }
        trace("el usuario " + s.user + " abre " + e.key + " en el proceso " +
              std::to_string(p->pid));
        return true;
    }
    return false;
}

// The windows' processes told to end, their windows cancelled, and waited for.
void Server::State::end_processes() {
    std::vector<std::shared_ptr<WindowProcess>> all;
    {
        std::lock_guard lock(mutex);
        for (auto& [id, p] : processes) all.push_back(p);
    }
    // Each told again, whether or not it was found answering: the desk waits for every one.
    for (auto& p : all) {
        std::lock_guard lock(p->mutex);
        p->stopped = true;
        if (!p->reaped && p->pid > 0) kill(p->pid, SIGTERM);
    }
    for (auto& p : all) reap(*p, true);
}

// A window's process: whether the desk's request carries its key, and the list of its
// windows.
void Server::State::process_routes() {
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        last_request = Clock::now().time_since_epoch().count();
        if (!same_secret(req.get_header_value(kKeyHeader), key)) {
            res.status = 403;
            res.set_content("Solicitud rechazada", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Get("/ventanas", [this](const httplib::Request&, httplib::Response& res) {
        std::vector<ListedWindow> all;
        for (const auto& [id, title] : open_windows(own.user)) all.push_back({id, title, true});
        std::lock_guard lock(mutex);
        for (const auto& [id, c] : channels) {
            bool listed = false;
            for (const ListedWindow& w : all) listed |= w.id == id;
            if (!listed) all.push_back({id, {}, false});
        }
        res.set_content(windows_text(all), "text/plain; charset=utf-8");
    });
    // Another window of the session, opened here once every window of the process has ended:
    // the desk starts no program for each window a person opens one after another. Its
    // settings a line each: the window's id, the entry, administrator or not, year, month.
    http.Post("/abrir", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard one(opening);
        {
            std::lock_guard lock(mutex);
            if (stopped) return refuse(res, 409, "Proceso ocupado");
            for (const auto& [id, c] : channels) {
                std::lock_guard clock(c->mutex);
                if (!c->finished) return refuse(res, 409, "Proceso ocupado");
            }
        }
        std::istringstream in(req.body);
        std::string id, entry_id, administrator, year, month;
        for (std::string* line : {&id, &entry_id, &administrator, &year, &month})
            if (!std::getline(in, *line)) return refuse(res, 400, "Solicitud rechazada");
        const Entry* entry = nullptr;
        for (const Entry& e : entries())
            if (e.id == entry_id) entry = &e;
        if (!entry || !is_hex_id(id)) return refuse(res, 400, "Solicitud rechazada");
        {
            std::lock_guard lock(mutex);
            if (channels.count(id)) return refuse(res, 400, "Solicitud rechazada");
        }
        const auto c = start_window(*entry, own, administrator == "1", year, month, id);
        if (!c) return refuse(res, 503, "No se pudo abrir la ventana");
        res.set_content("abierta", "text/plain; charset=utf-8");
    });
}

void Server::State::take_acts(Channel& c, const httplib::Request& req, const Session&,
                              httplib::Response& res) {
    {
        // A question or dialog waits: only its answer (Esc: its last button) is taken.
        std::unique_lock lock(c.mutex);
        if (c.asking && !c.finished) {
            c.last_seen = Clock::now();
            std::string button = req.get_param_value("respuesta");
            if (button.empty() && req.get_param_value("tecla") == "esc") {
                button = c.asking->buttons.back().first;
            }
            bool known = false;
            for (const auto& b : c.asking->buttons) known |= b.first == button;
            if (!known) return refuse(res, 409, "Responda primero: " + c.asking->text);
            const std::string text = req.get_param_value("dialogo");
            if (text.size() > 256) return refuse(res, 413, "Campo demasiado largo");
            c.answer = Channel::Answer{button, text};
            const long target = c.answers_taken + 1;
            c.cv.notify_all();
            c.cv.wait_for(lock, std::chrono::milliseconds(settings.act_wait_ms), [&] {
                return c.finished || c.stopping || (c.answers_taken >= target && c.waiting);
            });
            return res.set_redirect("/ventana/" + c.id, 303);
        }
    }
    std::vector<rt::Act> acts;
    int window = 0;
    std::string caption;
    {
        std::lock_guard lock(c.mutex);
        c.last_seen = Clock::now();
        if (c.finished) return res.set_redirect("/ventana/" + c.id, 303);
        window = c.shown_window;
        caption = c.shown_caption;
        // What was typed: each field that differs from what it showed, in the window's order
        // of fields, as the person goes from one to the next.
        for (const Shown& shown : c.screens) {
            const std::string field = "c:" + shown.name;
            if (!req.has_param(field.c_str())) continue;
            // A check box sends its hidden "0" and, when checked, its "1" after: the last counts.
            const std::string typed =
                req.get_param_value(field.c_str(), req.get_param_value_count(field.c_str()) - 1);
            if (typed.size() > 1024) return refuse(res, 413, "Campo demasiado largo");
            if (typed == shown.text) continue;
            // A number typed as the office writes it reaches the window as its picture reads;
            // one that is no amount is refused, the window left as it was.
            std::string screen, why;
            if (!rt::screen_of_office_text(typed, shown.picture, screen, why)) {
                res.status = 422;
                res.set_content(message_page("Valor no válido", shown.label + ": " + why,
                                             "/ventana/" + c.id, "Volver a la ventana"),
                                "text/html; charset=utf-8");
                return;
            }
            acts.push_back(rt::Act::type(shown.name, screen));
        }
    }
    auto pair_of = [&req](const char* field, std::string& name, long& n) {
        const std::string v = req.get_param_value(field);
        const std::size_t bar = v.rfind('|');
        if (bar == std::string::npos) return false;
        name = v.substr(0, bar);
        try {
            n = std::stol(v.substr(bar + 1));
        } catch (...) {
            return false;
        }
        return true;
    };
    std::string name;
    long n = 0;
    bool cancel = false;
    if (req.has_param("pulsar")) {
        const std::string b = req.get_param_value("pulsar");
        // The window's cancel or exit pressed while its process runs cancels the run.
        cancel = rt::cancels_window(b);
        acts.push_back(rt::Act::press(b));
    } else if (req.has_param("tecla")) {
        const std::string k = req.get_param_value("tecla");
        const int key = k == "esc"       ? rt::kEscKey
                        : k == "enter"   ? rt::kEnterKey
                        : k == "ctrl-h"  ? rt::kCtrlH
                        : k == "alt-f12" ? rt::kAltF12
                                         : 0;
        if (!key) return refuse(res, 400, "Tecla no válida");
        acts.push_back(rt::Act::key_press(key));
    } else if (req.has_param("fila") && pair_of("fila", name, n)) {
        acts.push_back(rt::Act::select(name, n));
    } else if (req.has_param("doble") && pair_of("doble", name, n)) {
        acts.push_back(rt::Act::double_click(name, n));
    } else if (req.has_param("elegir") && pair_of("elegir", name, n)) {
        // A tree's row chosen (double click): the row selected, then the tree accepted.
        acts.push_back(rt::Act::select(name, n));
        acts.push_back(rt::Act::press(name));
    } else if (req.has_param("nodo") && pair_of("nodo", name, n)) {
        // A tree's folder opened or closed by its sign.
        acts.push_back(rt::Act::toggle(name, n));
    } else if (req.has_param("columna") && pair_of("columna", name, n)) {
        acts.push_back(rt::Act::header(name, static_cast<int>(n)));
    } else if (req.has_param("cerrar")) {
        acts.push_back(rt::Act::close());
    }
    {
        std::unique_lock lock(c.mutex);
        if (cancel && !c.waiting) c.cancel = true;
        const long page = ++c.pages;
        for (auto& a : acts) c.acts.push_back({std::move(a), window, caption, page});
        c.acts_given += static_cast<long>(acts.size());
        c.cv.notify_all();
        const long target = c.acts_given;
        c.cv.wait_for(lock, std::chrono::milliseconds(settings.act_wait_ms), [&] {
            return c.finished || c.stopping || (c.acts_taken >= target && c.waiting);
        });
    }
    res.set_redirect("/ventana/" + c.id, 303);
}

bool offer_file(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    Channel* c = t_channel;
    if (!c) {
        why = "no es una ventana del escritorio";
        return false;
    }
    std::error_code ec;
    const fs::path from = fs::absolute(path, ec);
    if (ec || !fs::is_regular_file(from, ec)) {
        why = "no existe el archivo " + path;
        return false;
    }
    std::lock_guard lock(c->mutex);
    if (channel_folder(*c).empty()) {
        why = "no se pudo preparar la carpeta de la ventana";
        return false;
    }
    const std::string name = from.filename().string();
    const fs::path to = c->folder / name;
    fs::rename(from, to, ec);
    if (ec) {
        // Another file system: copied whole, then removed from where it was written.
        ec.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec || fs::file_size(from, ec) != fs::file_size(to, ec)) {
            fs::remove(to, ec);
            why = "no se pudo pasar " + name + " a la carpeta de la ventana";
            return false;
        }
        fs::remove(from, ec);
    }
    if (std::find(c->files.begin(), c->files.end(), name) == c->files.end())
        c->files.push_back(name);
    ++c->version;
    return true;
}

namespace {
volatile std::sig_atomic_t g_window_signal = 0;
void on_window_signal(int) {
    g_window_signal = 1;
}
}  // namespace

int serve_window_process(std::istream& in, std::ostream& out) {
    // Its settings, a line each, as the desk writes them (open_in_process).
    std::string key, id, entry_id, user, token, administrator, year, month, abandoned, act_wait,
        idle;
    for (std::string* line : {&key, &id, &entry_id, &user, &token, &administrator, &year, &month,
                              &abandoned, &act_wait, &idle})
        if (!std::getline(in, *line)) return 2;
    // The window ends with the desk that opened it.
    const pid_t desk = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != desk) return 2;
    const Entry* entry = nullptr;
    for (const Entry& e : entries())
        if (e.id == entry_id) entry = &e;
    if (!entry || !is_hex_id(id) || !is_hex_id(token) || key.size() < 32) return 2;
    Settings settings;
    try {
        settings.abandoned_seconds = std::stol(abandoned);
        settings.act_wait_ms = std::stol(act_wait);
        settings.idle_seconds = std::stol(idle);
    } catch (...) {
        return 2;
    }
    auto state = std::make_unique<Server::State>();
    Server::State& st = *state;
    st.settings = settings;
    st.window_process = true;
    st.key = key;
    st.own = Session{user, token, Clock::now()};
    st.last_request = Clock::now().time_since_epoch().count();
    st.port_ = std::make_shared<DeskPort>();
    st.port_->abandoned_seconds = settings.abandoned_seconds;
    st.http.set_payload_max_length(64 * 1024);
    st.http.set_read_timeout(10, 0);
    st.http.set_write_timeout(10, 0);
    st.window_routes();
    st.process_routes();
    st.port = st.http.bind_to_any_port("127.0.0.1");
    if (st.port <= 0) return 2;
    {
        rt::UiLockHolder held;
        set_company_name(company_name());
        keep_rights_application(WEP.APLICACION.str());
    }
    rt::set_driver(st.port_);
    rt::set_ui(st.port_);
    rt::set_start_wrapper([state = &st](rt::StartProcedure p, const std::string& name) {
        return state->child_window(std::move(p), name);
    });
    struct sigaction on_signal {};
    on_signal.sa_handler = on_window_signal;
    // A thread the signal meets in a call goes on with it.
    on_signal.sa_flags = SA_RESTART;
    sigemptyset(&on_signal.sa_mask);
    sigaction(SIGTERM, &on_signal, nullptr);
    sigaction(SIGINT, &on_signal, nullptr);
    const long failures_before = rt::failure_count();
    const auto c = st.start_window(*entry, st.own, administrator == "1", year, month, id);
    if (!c) return 2;
    out << "puerto " << st.port << std::endl;
    // Nothing more goes to the desk's pipe but the failures its windows counted, as it ends.
    const int to_desk = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
        dup2(null, 1);
        close(null);
    }
    // It ends when the desk asks, when the desk is gone, or when nobody asked for its page for
    // the session's idle time (the desk ended the session meanwhile).
    std::atomic<bool> done{false};
    std::thread watcher([&st, &done, desk] {
        while (!done) {
            const auto quiet = Clock::now().time_since_epoch().count() - st.last_request.load();
            if (g_window_signal || getppid() != desk ||
                quiet > std::chrono::duration_cast<Clock::duration>(
                            std::chrono::seconds(st.settings.idle_seconds))
                            .count()) {
                {
                    std::lock_guard lock(st.mutex);
                    for (auto& [id, c] : st.channels) {
                        std::lock_guard clock(c->mutex);
                        c->stopping = true;
                        c->cv.notify_all();
                    }
                }
                // Stopped until it has stopped: a stop before it listens would be lost.
                while (!done) {
                    st.http.stop();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    {
        rt::UiLockReleased free_for_windows;
        st.http.listen_after_bind();
    }
    done = true;
    watcher.join();
    // Its windows end cancelled, their work undone as a Cancel would, then its files go.
    {
        std::lock_guard lock(st.mutex);
        st.stopped = true;
        for (auto& [id, c] : st.channels) {
            std::lock_guard clock(c->mutex);
            c->stopping = true;
            c->cv.notify_all();
        }
    }
    rt::wait_all_threads();
    for (auto& [id, c] : st.channels) remove_files(*c);
    rt::set_start_wrapper(nullptr);
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    // Each told on its window's page: the process itself failed at nothing.
    const long of_windows = rt::failure_count() - failures_before;
    rt::restore_failure_count(failures_before);
    if (to_desk >= 0) {
        write_all(to_desk, "fallas " + std::to_string(of_windows) + "\n");
        close(to_desk);
    }
    return 0;
}

}  // namespace desk
