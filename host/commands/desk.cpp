// nomina desk: the office's windows served as web pages on this machine.
#include "desk/desk.h"

#include <csignal>
#include <ostream>
#include <string>
#include <thread>

#include "host/command.h"

namespace {

desk::Server* g_serving = nullptr;
volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int) {
    g_interrupted = 1;
}

class Desk final : public host::Command {
  public:
    Desk()
        : Command({"desk",
                   host::Stage::Administration,
                   80,
                   "abrir el escritorio: las ventanas del sistema como páginas web en este "
                   "equipo, cada usuario con su clave (ver desk-user) y sus derechos",
                   "Nomina:Escritorio",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--port", settings_.port, "puerto (por omisión 8642; 0: uno libre)")
            ->check(host::in_range(0, 65535));
        command.add_option("--listen", settings_.address,
                           "dirección en que escucha (por omisión 127.0.0.1)");
        command
            .add_option("--idle", settings_.idle_seconds,
                        "segundos sin uso tras los que termina una sesión")
            ->check(host::in_range(60, 86400));
        command
            .add_option("--abandoned", settings_.abandoned_seconds,
                        "segundos tras los que una ventana sin navegador se cierra cancelada")
            ->check(host::in_range(1, 86400));
    }

    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        desk::Server server(settings_);
        std::string why;
        if (!server.bind(why)) {
            s.output.error(why);
            return 2;
        }
        if (settings_.address != "127.0.0.1" && settings_.address != "localhost") {
            out << "Atención: el escritorio escucha en " << settings_.address
                << "; la oficina debe ponerlo detrás de TLS\n";
        }
        const std::string host = settings_.address.find(':') != std::string::npos
                                     ? "[" + settings_.address + "]"
                                     : settings_.address;
        out << "Escritorio en http://" << host << ":" << server.port() << "/ (Ctrl+C para cerrarlo)"
            << std::endl;
        g_serving = &server;
        g_interrupted = 0;
        auto previous_int = std::signal(SIGINT, on_interrupt);
        auto previous_term = std::signal(SIGTERM, on_interrupt);
        bool done = false;
        std::thread watcher([&server, &done] {
            while (!g_interrupted && !done)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            server.stop();
        });
        server.serve();
        done = true;
        watcher.join();
        std::signal(SIGINT, previous_int);
        std::signal(SIGTERM, previous_term);
        g_serving = nullptr;
        out << "Escritorio cerrado\n";
        return 0;
    }

  private:
    desk::Settings settings_;
};

const host::Registration<Desk> registered_commands_desk;

}  // namespace
