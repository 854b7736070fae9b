// What the desk's browser tests share: a program started in the background with its output
// read line by line, and a small client of the browser's driver (chromium headless through
// chromedriver, the WebDriver protocol over HTTP on loopback).
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "testkit/testkit.h"

extern char** environ;

namespace desk_browser {

// A program started in the background, its standard output read line by line.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
    std::string folder;  // where it runs, when not the test's own folder
    bool start(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return false;
        }
        out = fdopen(fds[0], "r");
        return true;
    }
    std::string line() {
        char buf[512];
        if (!out || !fgets(buf, sizeof buf, out)) return {};
        return buf;
    }
    int stop() {
        if (pid <= 0) return -1;
        kill(pid, SIGINT);
        // What it printed as it ended (its last line counts the failures).
        for (std::string l = line(); !l.empty(); l = line()) rest += l;
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        if (out) fclose(out);
        out = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string rest;
    ~Child() { stop(); }
};

// A small client of the browser's driver (the WebDriver protocol over HTTP on loopback).
class Browser {
  public:
    ~Browser() { quit(); }
    bool start(std::string& why) {
        port_ = free_port();
        if (!driver_.start({"/usr/bin/chromedriver", "--port=" + std::to_string(port_)})) {
            why = "no se pudo iniciar chromedriver";
            return false;
        }
        http_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        http_->set_read_timeout(30, 0);
        http_->set_connection_timeout(1, 0);
        for (int i = 0; i < 200; ++i) {
            auto r = http_->Get("/status");
            if (r && r->status == 200) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        nlohmann::json args = {"--headless",
                               "--disable-gpu",
                               "--disable-quic",
                               "--no-first-run",
                               "--disable-background-networking",
                               "--disable-component-update",
                               "--disable-sync",
                               "--window-size=1000,700",
                               "--user-data-dir=" + profile_.path()};
        if (geteuid() == 0) args.push_back("--no-sandbox");
        nlohmann::json caps = {
            {"capabilities",
             {{"alwaysMatch",
               {{"browserName", "chrome"},
                {"goog:chromeOptions", {{"binary", "/usr/bin/chromium"}, {"args", args}}}}}}}};
        nlohmann::json r = call("POST", "/session", caps).value("value", nlohmann::json());
        if (!r.is_object() || !r.contains("sessionId")) {
            why = "el navegador no abrió una sesión: " + r.dump();
            return false;
        }
        session_ = r["sessionId"];
        return true;
    }
    void quit() {
        if (!session_.empty()) call("DELETE", "/session/" + session_, nullptr);
        session_.clear();
        driver_.stop();
    }
    void go(const std::string& url) { command("POST", "/url", {{"url", url}}); }
    // The address of the page shown.
    std::string url() {
        nlohmann::json v = command("GET", "/url", nullptr);
        return v.is_string() ? v.get<std::string>() : std::string();
    }
    // The element the selector finds, waiting up to `ms` for it; empty when none.
    std::string find(const std::string& css, int ms = 10000) {
        for (int waited = 0;; waited += 50) {
            nlohmann::json v =
                command("POST", "/element", {{"using", "css selector"}, {"value", css}});
            if (v.is_object() && v.contains(kElement)) return v[kElement];
            if (waited >= ms) {
                last_error_ = v.dump();
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    void type(const std::string& element, const std::string& text) {
        command("POST", "/element/" + element + "/clear", nlohmann::json::object());
        command("POST", "/element/" + element + "/value", {{"text", text}});
    }
    // A file of this machine given to a file field, as choosing it in the browser's dialog.
    void attach(const std::string& element, const std::string& path) {
        command("POST", "/element/" + element + "/value", {{"text", path}});
    }
    // False when the browser did not click it (the element gone from the page, or covered).
    bool click(const std::string& element) {
        const nlohmann::json v =
            command("POST", "/element/" + element + "/click", nlohmann::json::object());
        if (v.is_object() && v.contains("error")) {
            last_error_ = v.dump();
            return false;
        }
        return true;
    }
    // The keys pressed together and let go, in the page that has the focus.
    void keys(const std::vector<std::string>& pressed) {
        nlohmann::json seq = nlohmann::json::array();
        for (const auto& k : pressed) seq.push_back({{"type", "keyDown"}, {"value", k}});
        for (auto k = pressed.rbegin(); k != pressed.rend(); ++k) {
            seq.push_back({{"type", "keyUp"}, {"value", *k}});
        }
        command("POST", "/actions",
                {{"actions", nlohmann::json::array(
                                 {{{"type", "key"}, {"id", "teclado"}, {"actions", seq}}})}});
    }
    // The Esc key pressed in the element.
    void escape(const std::string& element) {
        command("POST", "/element/" + element + "/value", {{"text", "\uE00C"}});
    }
    // A property of the element as the page holds it now ("value" of a field).
    nlohmann::json property(const std::string& element, const std::string& name) {
        return command("GET", "/element/" + element + "/property/" + name, nullptr);
    }
    // An attribute of the element as the page's source gives it ("data-version").
    nlohmann::json attribute(const std::string& element, const std::string& name) {
        return command("GET", "/element/" + element + "/attribute/" + name, nullptr);
    }
    std::string text(const std::string& element) {
        nlohmann::json v = command("GET", "/element/" + element + "/text", nullptr);
        return v.is_string() ? v.get<std::string>() : std::string();
    }
    // A cookie of the page's site, as the browser keeps it (HttpOnly ones too).
    std::string cookie(const std::string& name) {
        nlohmann::json v = command("GET", "/cookie/" + name, nullptr);
        return v.is_object() && v.contains("value") ? v["value"].get<std::string>() : std::string();
    }
    std::string last_error_;
    std::string source() { return command("GET", "/source", nullptr).dump(); }
    std::string screenshot() {
        nlohmann::json v = command("GET", "/screenshot", nullptr);
        return v.is_string() ? v.get<std::string>() : std::string();
    }

  private:
    static constexpr const char* kElement = "element-6066-11e4-a52e-4f735466cecf";
    static int free_port() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int p = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0) {
            p = ntohs(a.sin_port);
        }
        close(fd);
        return p;
    }
    nlohmann::json command(const std::string& method, const std::string& path,
                           const nlohmann::json& body) {
        return call(method, "/session/" + session_ + path, body).value("value", nlohmann::json());
    }
    nlohmann::json call(const std::string& method, const std::string& path,
                        const nlohmann::json& body) {
        httplib::Result r = method == "GET" ? http_->Get(path.c_str())
                            : method == "DELETE"
                                ? http_->Delete(path.c_str())
                                : http_->Post(path.c_str(), body.dump(), "application/json");
        if (!r) return nlohmann::json::object();
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        return j.is_discarded() ? nlohmann::json::object() : j;
    }
    testkit::TempDir profile_;
    Child driver_;
    int port_ = 0;
    std::unique_ptr<httplib::Client> http_;
    std::string session_;
};

inline std::string base64_decode(const std::string& in) {
    static const std::string chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -8;
    for (char ch : in) {
        const auto p = chars.find(ch);
        if (p == std::string::npos) continue;
        val = (val << 6) + static_cast<int>(p);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((val >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

// The desk started in the background in `folder`, its first line read for its port.
struct RunningDesk {
    Child child;
    int port = 0;
    bool start(const std::vector<std::string>& argv, const std::string& folder) {
        child.folder = folder;
        if (!child.start(argv)) return false;
        const std::string line = child.line();
        const auto p = line.find("127.0.0.1:");
        port = p == std::string::npos ? 0 : std::stoi(line.substr(p + 10));
        return port > 0;
    }
    int stop() { return child.stop(); }
};

}  // namespace desk_browser
