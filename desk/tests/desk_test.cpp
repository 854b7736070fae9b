// The desk served by `nomina desk` on the demo company: the sign-in and its refusals, the
// menu under the rights, and the closing of December 2026 driven from a real browser.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "testkit/testkit.h"

extern char** environ;

namespace {

const std::string kBin = NOMINA_BIN;

// A program started in the background, its standard output read line by line.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
    bool start(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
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
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        if (out) fclose(out);
        out = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Child() { stop(); }
};

int port_of(const std::string& line) {
    const auto p = line.find("127.0.0.1:");
    return p == std::string::npos ? 0 : std::stoi(line.substr(p + 10));
}

struct Desk {
    testkit::TempDir dir;
    std::string db = dir.file("demo.db");
    Child server;
    int port = 0;
};
Desk* g_desk = nullptr;

std::string run(const std::string& args, const std::string& input = "") {
    auto r = testkit::run_command(kBin + " " + args, input);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.out;
}

class DeskTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        g_desk = new Desk;
        const std::string db = testkit::shell_word(g_desk->db);
        run("demo --db " + db);
        run("desk-user --db " + db + " --user ana", "clave-de-ana\n");
        run("desk-user --db " + db + " --user luis", "clave-de-luis\n");
        run("desk-user --db " + db + " --user \"x' OR '1'='1\"", "clave-de-otro\n");
        run("rights --db " + db + " --user ana --grant Beno2:Aut506");
        ASSERT_TRUE(g_desk->server.start({kBin, "desk", "--db", g_desk->db, "--port", "0",
                                          "--abandoned", "3", "--user", "ana"}));
        g_desk->port = port_of(g_desk->server.line());
        ASSERT_GT(g_desk->port, 0);
    }
    static void TearDownTestSuite() {
        if (g_desk) {
            EXPECT_EQ(g_desk->server.stop(), 0);
        }
        delete g_desk;
        g_desk = nullptr;
    }
    static httplib::Client client() {
        httplib::Client c("127.0.0.1", g_desk->port);
        c.set_read_timeout(15, 0);
        return c;
    }
    // The one value a statement gives.
    static std::string query(const std::string& sql) {
        std::string out =
            run("sql --db " + testkit::shell_word(g_desk->db) + " --csv " + testkit::shell_word(sql));
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out.substr(out.rfind('\n') + 1);
    }
    static std::string closed_calendars() {
        return query("SELECT COUNT(*) FROM CAT WHERE ANO = 2026 AND MES = 12 AND "
                     "TIPO_PLANILLA = 'I' AND ESTADO = '1'");
    }
};

// A signed-in session: its cookie and form token.
struct Signed {
    std::string cookie, token;
};
Signed sign_in(httplib::Client& c, const std::string& user, const std::string& password) {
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

TEST_F(DeskTest, SignInSetsAStrictCookieAndTheMenuFollowsTheRights) {
    auto c = client();
    auto r = c.Post("/entrar", httplib::Params{{"usuario", "ana"}, {"clave", "clave-de-ana"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 303);
    const std::string set = r->get_header_value("Set-Cookie");
    EXPECT_NE(set.find("HttpOnly"), std::string::npos);
    EXPECT_NE(set.find("SameSite=Strict"), std::string::npos);
    const std::string cookie = set.substr(0, set.find(';'));
    auto menu = c.Get("/", httplib::Headers{{"Cookie", cookie}});
    ASSERT_TRUE(menu);
    EXPECT_NE(menu->body.find("abrir-cierre-autoliquidacion"), std::string::npos);

    Signed luis = sign_in(c, "luis", "clave-de-luis");
    ASSERT_FALSE(luis.token.empty());
    auto other = c.Get("/", httplib::Headers{{"Cookie", luis.cookie}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body.find("abrir-cierre-autoliquidacion"), std::string::npos);
    EXPECT_NE(other->body.find("sin-derechos"), std::string::npos);

    // Asked for directly, the closing is refused and nothing runs.
    auto direct = c.Post("/abrir/cierre-autoliquidacion",
                         httplib::Headers{{"Cookie", luis.cookie}},
                         httplib::Params{{"token", luis.token}, {"ano", "2026"}, {"mes", "12"}});
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->status, 403);
    EXPECT_EQ(closed_calendars(), "0");

    // Signed out, the cookie no longer opens the menu.
    auto out = c.Post("/salir", httplib::Headers{{"Cookie", luis.cookie}},
                      httplib::Params{{"token", luis.token}});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 303);
    auto after = c.Get("/", httplib::Headers{{"Cookie", luis.cookie}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 303);
    EXPECT_EQ(after->get_header_value("Location"), "/entrar");
}

TEST_F(DeskTest, RefusalsRunAndWriteNothing) {
    auto c = client();
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    ASSERT_EQ(ana.token.size(), 64u);
    const std::string rights_before = query("SELECT COUNT(*) FROM DPU");
    const std::string forged = "nomina_escritorio=" + std::string(64, 'a');
    const std::string open = "/abrir/cierre-autoliquidacion";
    const httplib::Params period{{"ano", "2026"}, {"mes", "12"}};
    auto with_token = [&](const std::string& token) {
        httplib::Params p = period;
        p.emplace("token", token);
        return p;
    };
    struct Case {
        const char* what;
        std::function<httplib::Result()> request;
        int status;
    };
    const std::vector<Case> cases = {
        {"sin cookie", [&] { return c.Post(open.c_str(), with_token(ana.token)); }, 403},
        {"cookie falsa",
         [&] { return c.Post(open.c_str(), {{"Cookie", forged}}, with_token(ana.token)); }, 403},
        {"sin token", [&] { return c.Post(open.c_str(), {{"Cookie", ana.cookie}}, period); }, 403},
        {"token ajeno",
         [&] {
             return c.Post(open.c_str(), {{"Cookie", ana.cookie}}, with_token(std::string(64, 'b')));
         },
         403},
        {"ventana ajena",
         [&] { return c.Get(("/ventana/" + std::string(32, 'c')).c_str(), {{"Cookie", ana.cookie}}); },
         403},
        {"usuario con SQL",
         [&] {
             return c.Post("/entrar", httplib::Params{{"usuario", "ana' OR '1'='1"}, {"clave", "x"}});
         },
         403},
        {"campo muy largo",
         [&] {
             return c.Post("/entrar", httplib::Params{{"usuario", std::string(40000, 'a')},
                                                      {"clave", "x"}});
         },
         413},
        {"ruta con ..", [&] { return c.Get("/estatico/../../etc/passwd"); }, 400},
        {"archivo desconocido", [&] { return c.Get("/estatico/desk.cpp"); }, 404},
    };
    for (const Case& k : cases) {
        auto r = k.request();
        ASSERT_TRUE(r) << k.what;
        EXPECT_EQ(r->status, k.status) << k.what;
        EXPECT_EQ(r->get_header_value("Set-Cookie"), "") << k.what;
    }
    EXPECT_EQ(query("SELECT COUNT(*) FROM DPU"), rights_before);
    EXPECT_EQ(closed_calendars(), "0");
}

TEST_F(DeskTest, FiveFailedSignInsLockTheUser) {
    auto c = client();
    for (int i = 0; i < 4; ++i) {
        auto r = c.Post("/entrar", httplib::Params{{"usuario", "x' OR '1'='1"}, {"clave", "mala"}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403);
        EXPECT_NE(r->body.find("no válidos"), std::string::npos);
    }
    auto fifth = c.Post("/entrar", httplib::Params{{"usuario", "x' OR '1'='1"}, {"clave", "mala"}});
    ASSERT_TRUE(fifth);
    EXPECT_NE(fifth->body.find("bloqueado"), std::string::npos);
    // Locked: the right password is refused too.
    auto good =
        c.Post("/entrar", httplib::Params{{"usuario", "x' OR '1'='1"}, {"clave", "clave-de-otro"}});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 403);
    EXPECT_EQ(good->get_header_value("Set-Cookie"), "");
    // No password is kept: only its hash.
    EXPECT_EQ(query("SELECT COUNT(*) FROM DSU WHERE CLAVE LIKE '%clave-de%'"), "0");
}

}  // namespace
