// nomina desk-user: sets or changes a desk user's password, read from the terminal or from
// the standard input, never from the command line.
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <ostream>
#include <string>

#include "data/roles.h"
#include "data/weplo.h"
#include "desk/users.h"
#include "host/command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/uilock.h"

namespace {

// A line of the standard input; on a terminal without echo.
bool read_secret(std::istream& in, const char* prompt, std::ostream& out, std::string& line) {
    const bool tty = isatty(STDIN_FILENO) && &in == &std::cin;
    termios old{};
    if (tty) {
        out << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const bool got = static_cast<bool>(std::getline(in, line));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        out << "\n";
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return got;
}

class DeskUser final : public host::Command {
  public:
    DeskUser()
        : Command({"desk-user",
                   host::Stage::Administration,
                   70,
                   "fijar o cambiar la clave de entrada al escritorio del usuario que nombra "
                   "--usuario (leída de la terminal o de la entrada estándar)",
                   "Nomina:UsuarioEscritorio",
                   {host::common_library()}}) {}

    void declare(CLI::App&) override {}

    int run(host::Session& s) override {
        // A desk password is set by its owner (the system user of the same name) or by an
        // administrator of the rights: anyone else could sign in as another user.
        const std::string acting = host::system_user();
        if (s.options.user != acting &&
            !O_VERIFI(acting, host::kRightsApplication, host::kRightsAdministration)) {
            if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound)
                return s.output.failure("no se pudieron leer los derechos: " +
                                        rt::driver_message());
            return s.output.failure(
                "el usuario del sistema " + acting + " no puede fijar la clave del escritorio de " +
                s.options.user + ": solo la fija el mismo usuario o un " +
                "administrador de los derechos (rol " + data::kAdministratorRole + ")");
        }
        std::string password, again;
        if (!read_secret(s.in, "Clave: ", s.output.text(), password)) {
            s.output.error("no se leyó la clave");
            return 2;
        }
        if (isatty(STDIN_FILENO) && &s.in == &std::cin) {
            if (!read_secret(s.in, "Repita la clave: ", s.output.text(), again) ||
                again != password) {
                s.output.error("las claves no coinciden");
                return 2;
            }
        }
        std::string why;
        bool ok;
        {
            rt::UiLockHolder held;
            ok = desk::set_password(s.options.user, password, why);
        }
        if (!ok) return s.output.failure(why);
        s.output.text() << "Clave del escritorio fijada para " << s.options.user << "\n";
        return 0;
    }
};

const host::Registration<DeskUser> registered_desk_user;

}  // namespace
