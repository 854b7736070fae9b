// nomina integrated-lines: one employee's integrated-return lines of a period with the
// self-assessment record that opened each and its novelty marks.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/registers/windows/integrated_line_form.h"

namespace {

// Lists one employee's integrated-return lines by running the office's own window unattended and
// reading back what it displayed. The command checks the user's right, loads the employee into the
// shared EMP record, runs the window with a script that closes it, and takes the rows from the
// driver's log. Those rows are paired by position with the window's headings and written as JSON
// or as text. EMP and the period in GLO are shared state, so the employee must be loaded before
// the window runs and stay loaded until the heading is printed.
constexpr const char* kCommandsIntegratedLinesKey = "Beno2:SlcMUA";

// The cells of each row the window's list showed at its last display.
std::vector<std::vector<std::string>> rows_shown(const rt::ScriptedDriver& driver) {
    // Rows gather in current until a display line closes the batch; only the last closed batch is
    // returned, so earlier displays do not add duplicates. Without any display line the result is
    // empty.
    std::vector<std::vector<std::string>> last, current;
    const std::string head = std::string("fila ") + kCommandsIntegratedLinesKey + " ?Browse:1";
    for (const std::string& l : driver.log()) {
        if (l.rfind(head, 0) == 0) {
            std::vector<std::string> cells;
            std::string rest = l.substr(head.size());
            // Each cell follows " | ".
            std::size_t at = 0;
            // For " | 01 | Ana" the first pass cuts rest to "01 | Ana" and keeps "01"; the second
            // keeps "Ana", where next is npos and substr takes the remainder. An empty cell still
            // yields an empty string, which keeps later cells under their own headings.
            while ((at = rest.find(" | ")) != std::string::npos) {
                rest = rest.substr(at + 3);
                const std::size_t next = rest.find(" | ");
                cells.push_back(rt::trim(rest.substr(0, next)));
            }
            current.push_back(std::move(cells));
        }
        // The display line comes after its rows in the log. Clearing current here lets a display
        // without rows give an empty list instead of repeating the previous one.
        if (l == std::string("muestra ") + kCommandsIntegratedLinesKey) {
            last = current;
            current.clear();
        }
    }
    return last;
}

class IntegratedLines final : public host::Command {
  public:
    IntegratedLines()
        : Command({"integrated-lines",
                   host::Stage::IntegratedReturn,
                   15,
                   "listar las líneas de la planilla integrada de un empleado (--empleado) en "
                   "--anio y --mes: "
                   "bases, días, tarifas, aportes y las doce marcas de novedad del registro de "
                   "autoliquidación que abrió cada línea; requiere el derecho Beno2:SlcMUA "
                   "(ver rights)",
                   kCommandsIntegratedLinesKey,
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        // Being required, the option is enforced by CLI11 while parsing, before run can read
        // employee_.
        host::add_employee_option(command, employee_, "código del empleado")->required();
        command.add_flag("--json", json_, "las líneas en JSON por la salida estándar");
    }
    bool json() const override { return json_; }
    std::string example() const override {
        return "nomina integrated-lines --db empresa.db --empleado E006 --anio 2026 --mes 12";
    }

    int run(host::Session& s) override {
        host::Output& output = s.output;
        // Checked before EMP is read, so a user without the right does not learn whether an
        // employee exists.
        if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kCommandsIntegratedLinesKey)) {
            return output.failure(host::missing_rights_text({kCommandsIntegratedLinesKey}));
        }
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = rt::clip(employee_);
        if (!EMP.get(EMP.EMPLLAVE)) {
            output.error("el empleado " + employee_ + " no existe");
            return 2;
        }
        rt::global_request() = 0;
        const auto driver = host::run_window_in_batch(
            kCommandsIntegratedLinesKey, {rt::Act::press("?Close")}, [] { BENO2::SLCMUA(); });
        const std::vector<std::string>& headings = BENO2::integrated_lines_headings();
        const auto rows = rows_shown(*driver);
        if (output.json()) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const auto& cells : rows) {
                nlohmann::ordered_json line = nlohmann::ordered_json::array();
                // Stops at the shorter of headings and cells, so a short row gives fewer columns.
                // Unlike the text below, the JSON keeps the novelty vector.
                for (std::size_t i = 0; i < headings.size() && i < cells.size(); ++i)
                    line.push_back({{"columna", headings[i]}, {"valor", cells[i]}});
                list.push_back(line);
            }
            output.document(nlohmann::ordered_json{{"empleado", EMP.EMPLEADO.clip()},
                                                   {"ano", GLO.ANO.clip()},
                                                   {"mes", GLO.MES.clip()},
                                                   {"lineas", list}});
        } else {
            std::ostream& out = output.text();
            out << "Líneas de la planilla integrada de " << EMP.EMPLEADO.clip() << " "
                << EMP.APELLIDO.clip() << " " << EMP.NOMBRE.clip() << ", "
                << rt::month_words(GLO.ANO.clip(), GLO.MES.clip()) << ": " << rows.size() << "\n";
            for (std::size_t r = 0; r < rows.size(); ++r) {
                out << "Línea " << r + 1 << ":";
                for (std::size_t i = 0; i < headings.size() && i < rows[r].size(); ++i) {
                    // The novelty vector is carried, not shown.
                    if (i == BENO2::integrated_lines_novelty_vector()) continue;
                    out << (i == 0 ? " " : "; ") << headings[i] << " " << rows[r][i];
                }
                out << "\n";
            }
        }
        host::print_window_messages(*driver, output.text());
        // A period without lines also ends in 0, with an empty list or a count of 0.
        return 0;
    }

  private:
    std::string employee_;
    bool json_ = false;
};

// Constructed during static initialization, which is how the command gets registered without being
// named elsewhere here.
const host::Registration<IntegratedLines> registered_commands_integrated_lines;

}  // namespace
