// nomina open-year: a year of the company opened in one transaction: the payroll calendar
// of each payroll type and class, the self-assessment calendar, Colombia's holidays and
// the year's legal values.
#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "data/roles.h"
#include "host/command.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "host/year/year.h"
#include "runtime/errors.h"
#include "runtime/trace.h"

namespace {

// A peso amount written plainly: digits with at most one decimal mark, not below zero.
bool read_amount(const std::string& text, double& v) {
    if (text.empty()) return false;
    std::string t = text;
    for (char& c : t) {
        if (c == ',') c = '.';
    }
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && v >= 0 && t[0] != '-';
}

class OpenYear final : public host::Command {
  public:
    OpenYear()
        : Command({"open-year",
                   host::Stage::Administration,
                   12,
                   "abrir un año de la compañía: el calendario de nómina de cada tipo y clase "
                   "(o del tipo de --tipo-nomina), el de autoliquidación, los festivos de "
                   "Colombia y los valores legales del año, en una sola transacción",
                   "Nomina:AbrirAnio",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--salario-minimo", wage_, "salario mínimo mensual legal del año")
            ->required()
            ->type_name("PESOS");
        command
            .add_option("--auxilio-transporte", transport_, "auxilio de transporte mensual del año")
            ->required()
            ->type_name("PESOS");
        command.add_option("--uvt", uvt_, "unidad de valor tributario del año")
            ->required()
            ->type_name("PESOS");
    }

    std::string example() const override {
        return "nomina open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte "
               "270000 --uvt 54000 --db empresa.db";
    }

    std::string check() const override {
        double v = 0;
        for (const auto& [name, text] :
             {std::pair{"--salario-minimo", &wage_}, std::pair{"--auxilio-transporte", &transport_},
              std::pair{"--uvt", &uvt_}}) {
            if (!read_amount(*text, v)) {
                return std::string(name) + ": '" + *text +
                       "' no es un valor en pesos (un número sin separador de miles, no "
                       "negativo)";
            }
        }
        return {};
    }

    int run(host::Session& s) override {
        if (const int refused =
                host::refused_without_rights({data::command_right("open-year")}, s.output))
            return refused;
        if (!s.options.year_given) {
            s.output.error("open-year necesita el año que abre (--anio AAAA)");
            return 2;
        }
        const long year = std::stol(s.options.year);
        year::LegalValues values;
        read_amount(wage_, values.minimum_wage);
        read_amount(transport_, values.transport_subsidy);
        read_amount(uvt_, values.tax_value_unit);
        if (values.minimum_wage <= 0) {
            s.output.error("--salario-minimo: el salario mínimo debe ser mayor que cero");
            return 2;
        }
        year::Opened opened;
        std::vector<std::string> found;
        std::string why;
        const std::string type = s.options.payroll_type_given ? s.options.payroll_type : "";
        if (!year::open_year(year, values, type, opened, found, why)) {
            if (!found.empty()) {
                s.output.error(why + ": no se escribió nada; ya tiene");
                for (const std::string& f : found) s.output.error("  " + f);
                return 2;
            }
            if (!why.empty()) {
                s.output.error(why + "; no se escribió nada");
                return 2;
            }
            return s.output.failure("no se pudo abrir el año " + std::to_string(year) +
                                    " y no se escribió nada: " + rt::error_text() + " " +
                                    rt::driver_message());
        }
        std::ostream& out = s.output.text();
        out << "Año " << year << " abierto:\n"
            << "  periodos de nómina (CPR): " << opened.periods << "\n"
            << "  meses de autoliquidación (CAT): " << opened.months << "\n"
            << "  festivos y domingos (DNH): " << opened.rest_days << "\n"
            << "  valores legales (ESSO, VSY): " << opened.legal_values << "\n"
            << "  valores anuales de parámetros del año anterior: " << opened.yearly_settings
            << "\n"
            << "  salario mínimo " << host::money(values.minimum_wage) << ", auxilio de transporte "
            << host::money(values.transport_subsidy) << ", UVT "
            << host::money(values.tax_value_unit) << "\n";
        return 0;
    }

  private:
    std::string wage_, transport_, uvt_;
};

const host::Registration<OpenYear> registered_commands_open_year;

}  // namespace
