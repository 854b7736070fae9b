// The desk: the system's windows served as web pages on this machine. Each person signs in
// (DSU), sees a menu of the procedures the rights grant, and every window opened runs on a
// thread of its own whose acts come from the browser, one at a time and in order; the page
// shows what the window showed. A window the browser no longer asks about ends cancelled
// after the office's timeout, as a window nobody answers does under the scripted driver.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "desk/commands.h"
#include "desk/users.h"

namespace desk {

// A procedure the desk can start from its menu: its procedure key (the right the menu and
// the window ask for), its title, whether it asks for a period, and its run on the window's
// thread: the lines it gives are the result shown under the window once it closes.
struct Entry {
    std::string id;     // the address's word: /abrir/ID
    std::string key;    // "Beno2:Aut506"
    std::string title;  // the menu's text
    bool period = false;
    std::function<std::vector<std::string>(const std::string& year, const std::string& month)> run;
    std::string menu;          // the heading it is listed under (desk/registry.h)
    std::string window_class;  // the window it opens first
};

struct Settings {
    std::string address = "127.0.0.1";
    // Names of this machine the office reaches the desk by (as the office's name server
    // gives them), taken in a request's Host besides the address and the machine's own name.
    std::vector<std::string> names;
    int port = 8642;              // 0: any free port
    long idle_seconds = 1800;     // a session unused for so long ends
    long abandoned_seconds = 30;  // a window the browser stopped asking about is cancelled
    long act_wait_ms = 3000;      // how long an act's answer waits for the window
    SignInPolicy sign_in;
    // Entries the host adds after the menu's own (a window of a library the desk does not
    // link), each under its right as the others.
    std::vector<Entry> more_entries;
    // The month's commands as forms, run as the program `program` on the database
    // `database` (what --db takes).
    std::vector<CommandForm> commands;
    std::string program, database;
    // Fills a form's period fields with the period its stage works next (under the UI lock,
    // on the request's thread), each time the form opens.
    std::function<void(CommandForm& form)> form_period;
    std::size_t upload_limit = 4 << 20;  // the largest CSV file a form takes
    // Each window of the menu's own entries runs in a process of its own, the program
    // `program` started with these arguments before its window's (the database, the trace,
    // the desk's period); empty: on a thread of the desk (the host's own entries always do).
    std::vector<std::string> window_process_arguments;
};

// The window process's side: reads its window's settings from `in` (the desk writes them),
// opens the window, serves its page to the desk alone on a port of the loopback (written to
// `out` once the window has opened) and returns when the desk ends it, the desk is gone or
// nobody asked for it for the session's idle time. Run by the host with the program's
// database open and its libraries started, as the desk itself.
int serve_window_process(std::istream& in, std::ostream& out);

// A file a window's process wrote, offered to the session that opened the window: moved into
// a folder of the window's own (never left where the desk runs), listed under the window as
// a download and removed when the session ends. Called on the window's thread; false, with
// `why`, when it could not be moved.
bool offer_file(const std::string& path, std::string& why);

// The entries of the menu, in its order (desk/entries.cpp).
const std::vector<Entry>& entries();
// The globals' period (GLO.ANO, MES and PRD) put on the one the entry's stage works next, as
// the calendars hold it now: the payroll's next fortnight, the self-assessment's next month,
// the month the accounting posts next. Left as it is when the calendar gives none.
void open_on_office_period(const Entry& e);
// The month a window asking for a period opens on: the self-assessment's next; false when
// the calendar has none.
bool office_month(std::string& year, std::string& month);

class Server {
  public:
    explicit Server(Settings settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the address; false with the reason (a port in use) in `why`.
    bool bind(std::string& why);
    // The port bound.
    int port() const;
    // The names, besides its address, that a request may reach the desk by (after bind).
    const std::vector<std::string>& names() const;
    // Serves until stop(); open windows are ended cancelled before it returns.
    void serve();
    // From any thread or a signal's watcher.
    void stop();

  private:
    struct State;
    std::unique_ptr<State> s_;
    friend int serve_window_process(std::istream& in, std::ostream& out);
};

}  // namespace desk
