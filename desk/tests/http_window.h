// A person at the desk without a browser: signed in over HTTP, opening a window of the menu
// and acting on it as its page does (fields typed, a button pressed, a row chosen, a question
// answered), each act waited on until the window waits for the person again or has closed.
#pragma once

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace desk_http {

// A signed-in session: its cookie and form token.
struct Signed {
    std::string cookie, token;
};

inline Signed sign_in(httplib::Client& c, const std::string& user, const std::string& password) {
    Signed s;
    auto r = c.Post("/entrar", httplib::Params{{"usuario", user}, {"clave", password}});
    if (!r || r->status != 303) return s;
    const std::string set = r->get_header_value("Set-Cookie");
    s.cookie = set.substr(0, set.find(';'));
    auto menu = c.Get("/", httplib::Headers{{"Cookie", s.cookie}});
    if (!menu) return s;
    const auto p = menu->body.find("name=\"token\" value=\"");
    if (p != std::string::npos) s.token = menu->body.substr(p + 20, 64);
    return s;
}

class Window {
  public:
    Window(int port, Signed s) : c_("127.0.0.1", port), s_(std::move(s)) {
        c_.set_read_timeout(60, 0);
    }
    // The menu's entry opened (with the desk's period for an entry that asks for one);
    // false when the desk refused it or does not answer.
    bool open(const std::string& entry, const std::string& year = {},
              const std::string& month = {}) {
        httplib::Params p{{"token", s_.token}};
        if (!year.empty()) p.emplace("ano", year);
        if (!month.empty()) p.emplace("mes", month);
        auto r = c_.Post(("/abrir/" + entry).c_str(), {{"Cookie", s_.cookie}}, p);
        if (!r || r->status != 303) return false;
        page_ = r->get_header_value("Location");
        return settle(-1);
    }
    // Fields typed, then the button pressed (none: the fields alone).
    bool press(const std::string& button,
               const std::vector<std::pair<std::string, std::string>>& fields = {}) {
        httplib::Params p;
        for (const auto& [name, value] : fields) p.emplace("c:" + name, value);
        if (!button.empty()) p.emplace("pulsar", button);
        return act(std::move(p));
    }
    // The button pressed without waiting for the window (a run that goes on after it).
    bool press_now(const std::string& button) {
        auto r = c_.Post(page_.c_str(), {{"Cookie", s_.cookie}},
                         httplib::Params{{"pulsar", button}, {"token", s_.token}});
        return r && r->status < 400;
    }
    // How often the window's state is asked while it is waited on.
    void poll_every(std::chrono::milliseconds step) { poll_ = step; }
    // A row of a list chosen, by the list's name and the row's number.
    bool choose(const std::string& list, int row) {
        return act({{"fila", list + "|" + std::to_string(row)}});
    }
    // The question or dialog the window asks answered with one of its buttons ("si",
    // "aceptar", "no"); false when it asks nothing.
    bool answer(const std::string& button, const std::string& text = "") {
        if (!asking()) return false;
        return act({{"respuesta", button}, {"dialogo", text}});
    }
    // The question answered with its button that goes on ("si" or "aceptar").
    bool go_on() {
        const std::string page = body();
        // What it asked, kept for the end: a notice can be all a refused run says of why.
        const auto q = page.find("id=\"pregunta\"");
        if (q != std::string::npos) {
            const auto from = page.find("<p>", q);
            if (from != std::string::npos)
                asked_ += page.substr(from + 3, page.find("</p>", from) - from - 3) + "\n";
        }
        const std::string mark = "name=\"respuesta\" value=\"";
        for (auto at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
            const auto from = at + mark.size();
            const std::string button = page.substr(from, page.find('"', from) - from);
            if (button != "no") return act({{"respuesta", button}, {"dialogo", ""}});
        }
        return false;
    }
    // Every question and notice go_on answered, in order.
    const std::string& asked() const { return asked_; }
    bool asking() { return body().find("name=\"respuesta\"") != std::string::npos; }
    bool finished() { return state().value("terminada", false); }
    // The window waits for the person (its run, if any, has ended or asks).
    bool waits() { return state().value("esperando", false); }
    // The window closed as its page's close does.
    bool close() { return act({{"cerrar", "1"}}); }
    // The window's address ("/ventana/…").
    const std::string& address() const { return page_; }
    // The page as it stands; once the window has closed, what it ended saying.
    std::string body() {
        auto r = c_.Get(page_.c_str(), {{"Cookie", s_.cookie}});
        return r ? r->body : std::string();
    }
    // False when the desk no longer answers (it stopped, or died).
    bool answers() {
        auto r = c_.Get("/", {{"Cookie", s_.cookie}});
        return r && r->status == 200;
    }

  private:
    nlohmann::json state() {
        auto r = c_.Get((page_ + "/estado").c_str(), {{"Cookie", s_.cookie}});
        if (!r || r->status != 200) return nlohmann::json::object();
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        return j.is_discarded() ? nlohmann::json::object() : j;
    }
    bool act(httplib::Params p) {
        const long before = state().value("version", -1L);
        p.emplace("token", s_.token);
        const auto sent = std::chrono::steady_clock::now();
        auto r = c_.Post(page_.c_str(), {{"Cookie", s_.cookie}}, p);
        if (!r) return false;
        // The desk answers once the window has taken the acts and waits again, or after its
        // wait for them (3 s): an answer before that leaves a window that waits having taken
        // them, whether or not they changed what it shows.
        const bool taken =
            std::chrono::steady_clock::now() - sent < std::chrono::milliseconds(2500);
        return settle(taken ? -2 : before);
    }

    // Waits until the window has moved past `version` (-2: any) and waits for the person
    // again, or has closed.
    bool settle(long version) {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;) {
            const nlohmann::json j = state();
            if (j.empty()) return false;
            if (j.value("terminada", false) ||
                (j.value("esperando", false) &&
                 (version == -2 || j.value("version", -1L) > version)))
                return true;
            std::this_thread::sleep_for(poll_);
        }
        return false;
    }

    httplib::Client c_;
    Signed s_;
    std::string page_;
    std::string asked_;
    std::chrono::milliseconds poll_{100};
};

}  // namespace desk_http
