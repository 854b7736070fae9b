// nomina menu legal: the option tree of the legal-and-accounting module as the menu builds it
// for the user: each row's level, caption and key, the inert rows marked.
#include "legal/frame/menu.h"

#include <ostream>
#include <string>

#include "data/globals.h"
#include "host/command.h"
#include "host/rights_admin.h"
#include "legal/tosk.h"
#include "runtime/text.h"

namespace {

class Menu final : public host::Command {
  public:
    Menu()
        : Command({"menu",
                   host::Stage::Accounting,
                   90,
                   "el árbol de opciones de un módulo tal como el menú lo arma para el usuario "
                   "(legal: Informes Legales)",
                   "",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    std::string example() const override { return "nomina menu --db empresa.db legal"; }

    void declare(CLI::App& command) override {
        command.add_option("MODULO", module_, "el módulo: legal")->required();
        command.add_option("--proceso", process_,
                           "la opción que el menu muestra seleccionada (su clave)");
    }

    std::string check() const override {
        if (rt::lower(module_) != "legal") return "módulo desconocido: " + module_ + " (legal)";
        return {};
    }

    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        WEP.PROCESO = process_;
        TOSKM::Menu m;
        if (!m.open()) {
            return s.output.failure(host::missing_rights_text({"Toskm:TreeApp"}));
        }
        out << "Informes Legales: " << m.QPRC.size() << " opciones\n";
        for (std::size_t i = 1; i <= m.QPRC.size(); ++i) {
            const TOSKM::QprcEntry& e = m.QPRC[i - 1];
            const int level = e.LEVEL < 0 ? -e.LEVEL : e.LEVEL;
            out << std::string(static_cast<std::size_t>(2 * (level - 1)), ' ') << level << " "
                << rt::clip(e.TEXTO) << " [" << e.PROCEDIMIENTO << "]"
                << (e.inert ? " (inactiva)" : "") << (i == m.current && i != 1 ? " <" : "") << "\n";
        }
        return 0;
    }

  private:
    std::string module_, process_;
};

const host::Registration<Menu> registered_commands_menu;

}  // namespace
