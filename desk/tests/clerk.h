// A user of the desk in a real browser, for the browser tests of an office's month: his
// menu's forms and windows, what each run or window ended saying, and the files offered to
// his session.
#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desk/tests/browser.h"

namespace desk_browser {

// A user at the desk in the browser: his menu's forms and windows, what each run showed, and
// the files offered to his session.
class Clerk {
  public:
    Clerk(int port, const std::filesystem::path& shots)
        : port_(port), site_("http://127.0.0.1:" + std::to_string(port)), shots_(shots) {}
    bool sign_in(const std::string& user, std::string& why) {
        if (!b_.start(why)) return false;
        b_.go(site_ + "/");
        b_.type(b_.find("#usuario"), user);
        b_.type(b_.find("#clave"), "clave-de-" + user);
        b_.click(b_.find("#entrar"));
        if (b_.find("#salir").empty() && b_.find("[id^='abrir-']").empty()) {
            why = user + " no entró al escritorio: " + b_.source();
            return false;
        }
        cookie_ = "nomina_escritorio=" + b_.cookie("nomina_escritorio");
        return true;
    }
    // A command's form from the menu: its fields typed or chosen, Ejecutar, and what the run
    // ended saying (its #fin and its lines); the files it offers are kept by name.
    std::string form(const std::string& shot, const std::string& id,
                     const std::vector<std::pair<std::string, std::string>>& fields) {
        if (!open("orden-" + id)) return "sin orden-" + id + " en el menú";
        if (b_.find("#ejecutar").empty()) return "sin el formulario de " + id;
        for (const auto& [name, value] : fields) {
            if (!fill("o:" + name, value)) return name + " no está en el formulario de " + id;
        }
        keep(shot + "-formulario");
        b_.click(b_.find("#ejecutar"));
        return ended(shot);
    }
    // The same form's run started, without waiting for its end (ended() waits).
    bool start_form(const std::string& shot, const std::string& id,
                    const std::vector<std::pair<std::string, std::string>>& fields) {
        if (!open("orden-" + id) || b_.find("#ejecutar").empty()) return false;
        for (const auto& [name, value] : fields) {
            if (!fill("o:" + name, value)) return false;
        }
        keep(shot + "-formulario");
        b_.click(b_.find("#ejecutar"));
        return !b_.find("#corrida").empty();
    }
    // A window from the menu.
    bool open(const std::string& entry) {
        b_.go(site_ + "/");
        const std::string e = b_.find("#abrir-" + entry);
        if (e.empty()) return false;
        b_.click(e);
        return true;
    }
    // A window asking for a period, from the menu: the month typed in its row (empty: the one
    // the menu shows).
    bool open_on(const std::string& entry, const std::string& month) {
        b_.go(site_ + "/");
        const std::string field =
            b_.find("form[action='/abrir/" + entry + "'] input[name='mes']", 2000);
        if (field.empty()) return false;
        if (!month.empty()) b_.type(field, month);
        return open_here(entry);
    }
    // The value a field of a window's row of the menu shows ("ano", "mes").
    std::string menu_value(const std::string& entry, const std::string& name) {
        b_.go(site_ + "/");
        const std::string field =
            b_.find("form[action='/abrir/" + entry + "'] input[name='" + name + "']", 2000);
        if (field.empty()) return {};
        nlohmann::json v = b_.property(field, "value");
        return v.is_string() ? v.get<std::string>() : std::string();
    }
    // What a command's form shows at first in its field of `option`, as it opens.
    std::string form_value(const std::string& id, const std::string& option) {
        if (!open("orden-" + id)) return "sin orden-" + id;
        const std::string field = b_.find("[name='o:" + option + "']", 2000);
        if (field.empty()) return "sin " + option;
        nlohmann::json v = b_.property(field, "value");
        return v.is_string() ? v.get<std::string>() : std::string();
    }
    // The question the window waits on, as the page shows it, once the window waits for the
    // person (a run let go reaches its question in its own time) or has closed; empty when it
    // waits on none.
    std::string asked() {
        if (!settle(-1)) return {};
        const std::string q = b_.find("#pregunta", 500);
        return q.empty() ? std::string() : b_.text(q);
    }
    // The question answered by its button ("si", "no", "aceptar").
    bool answer(const std::string& word) { return click_once("#respuesta-" + word); }
    // A field of the page typed, chosen in its list, or a file given to it.
    bool fill(const std::string& name, const std::string& value) {
        const std::string file = b_.find("input[type='file'][name='" + name + "']", 200);
        if (!file.empty()) {
            b_.attach(file, value);
            return true;
        }
        const std::string box = b_.find("input[name='" + name + "']", 300);
        if (!box.empty()) {
            b_.type(box, value);
            return true;
        }
        const std::string choice =
            b_.find("select[name='" + name + "'] option[value='" + value + "']", 1000);
        if (choice.empty()) return false;
        b_.click(choice);
        return true;
    }
    // A button of the window, by its control's name, pressed once the window waits for the
    // person; then the page as the window left it (waiting again, or closed).
    bool press(const std::string& control) {
        return click_once("button[name='pulsar'][value='" + control + "']");
    }
    // A button of the window pressed at once, whether or not the window waits for the
    // person (a run's Salir while it runs); the page is not waited on. The page's script
    // puts in the window's new state as it comes: the button is taken from the page once it
    // shows the window's last state, and taken again when the page changed under the click.
    bool press_now(const std::string& control) {
        for (int i = 0; i < 50; ++i) {
            const long now = state().value("version", -1L);
            for (int w = 0; w < 40 && page_version() != now; ++w)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string button =
                b_.find("button[name='pulsar'][value='" + control + "']", 2000);
            if (button.empty()) return false;
            if (b_.click(button)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The window's cancel pressed while its run runs, until the desk has it for the run.
    bool cancel_run(const std::string& control) {
        for (int i = 0; i < 10; ++i) {
            if (!press_now(control)) return false;
            for (int w = 0; w < 100; ++w) {
                if (state().value("cancelando", false)) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    }
    // A row of the window's list chosen, by the list's name and the row's number.
    bool choose(const std::string& list, int row) {
        return click_once("button.fila[value='" + list + "|" + std::to_string(row) + "']");
    }
    // The value a field of the window shows.
    std::string shown(const std::string& name) {
        const std::string field = b_.find("[name='c:" + name + "']", 2000);
        if (field.empty()) return {};
        nlohmann::json v = b_.property(field, "value");
        return v.is_string() ? v.get<std::string>() : std::string();
    }
    // What the run or window ended saying, its page kept; the files it offers kept by the
    // names the browser saves them under.
    std::string ended(const std::string& shot) {
        const std::string end = b_.find("#fin", 240000);
        keep(shot);
        if (end.empty()) return "no terminó: " + b_.text(b_.find("body", 0));
        static const std::regex offered(
            "href=\\\\?\"(/(?:descarga/[0-9a-f]+/[^\"\\\\]+|ventana/[0-9a-f]+/archivo/"
            "[0-9]+))\\\\?\" download=\\\\?\"([^\"\\\\]+)\\\\?\">");
        const std::string source = b_.source();
        for (std::sregex_iterator m(source.begin(), source.end(), offered), e; m != e; ++m)
            links_[(*m)[2]] = (*m)[1];
        const std::string result = b_.find("#resultado", 0);
        const std::string said = b_.find("ul.mensajes", 0);
        return b_.text(end) + "\n" + (result.empty() ? std::string() : b_.text(result)) +
               (said.empty() ? std::string() : "\n" + b_.text(said));
    }
    // The bar of the window that ended, as it ended ("Avance: 0 % 50 % 100 %"); empty when it
    // showed none.
    std::string progress() {
        const std::string bar = b_.find("#progreso", 0);
        return bar.empty() ? std::string() : b_.text(bar);
    }
    void keep(const std::string& shot) {
        std::ofstream(shots_ / (shot + ".png"), std::ios::binary) << base64_decode(b_.screenshot());
    }
    // A file the session was offered, fetched with its own cookie; empty when none.
    std::string download(const std::string& name) {
        if (!links_.count(name)) return {};
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30, 0);
        auto r = c.Get(links_[name].c_str(), {{"Cookie", cookie_}});
        return r && r->status == 200 ? r->body : std::string();
    }
    std::vector<std::string> offered() const {
        std::vector<std::string> names;
        for (const auto& [name, link] : links_) names.push_back(name);
        return names;
    }
    Browser& browser() { return b_; }

  private:
    bool open_here(const std::string& entry) {
        const std::string e = b_.find("#abrir-" + entry, 2000);
        if (e.empty()) return false;
        b_.click(e);
        return true;
    }
    // The window's state as its page polls it: its version, whether it waits for the person,
    // whether it has closed.
    nlohmann::json state() {
        const std::string url = b_.url();
        const auto at = url.find("/ventana/");
        if (at == std::string::npos) return nlohmann::json::object();
        std::string id = url.substr(at + 9);
        id = id.substr(0, id.find_first_of("/?#"));
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30, 0);
        auto r = c.Get(("/ventana/" + id + "/estado").c_str(), {{"Cookie", cookie_}});
        if (!r || r->status != 200) return nlohmann::json::object();
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        return j.is_discarded() ? nlohmann::json::object() : j;
    }
    bool click_once(const std::string& css) {
        if (!settle(page_version() - 1)) return false;
        // Taken again from the page when the page changed under the click.
        for (int i = 0; i < 20; ++i) {
            const std::string button = b_.find(css, 2000);
            if (button.empty()) return false;
            const long before = state().value("version", -1L);
            if (b_.click(button)) return settle(before);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The version of the window the page shows.
    long page_version() {
        const std::string main = b_.find("main#ventana", 2000);
        if (main.empty()) return -1;
        nlohmann::json v = b_.attribute(main, "data-version");
        return v.is_string() ? std::stol(v.get<std::string>()) : -1;
    }
    // Waits until the window has moved past `version` and waits for the person again, or has
    // closed; the page is then shown as it is (what was typed in it kept when it is the one
    // shown already).
    bool settle(long version) {
        for (int i = 0; i < 2400; ++i) {
            const nlohmann::json j = state();
            if (j.empty()) return false;  // no window's page
            if (j.value("terminada", false) ||
                (j.value("esperando", false) && j.value("version", -1L) > version)) {
                if (j.value("version", -1L) != page_version()) b_.go(b_.url());
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    int port_;
    std::string site_;
    std::filesystem::path shots_;
    Browser b_;
    std::string cookie_;
    std::map<std::string, std::string> links_;
};

}  // namespace desk_browser
