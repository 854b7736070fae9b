// nomina open-year: a year of the company opened in one transaction: the payroll calendar
// of each payroll type and class, the self-assessment calendar, Colombia's holidays, the
// year's legal values and the company's accounting calendar.
#include <charconv>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "data/roles.h"
#include "host/command.h"
#include "host/option_checks.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/trace.h"
#include "year/year.h"

namespace {

// Each legal value of the year is a whole number of pesos above zero and below this.
constexpr double kLegalValueBound = 100000000;
// A legal value of the year: whole pesos above zero.
const host::AmountRule kLegalValue{0, false, kLegalValueBound};

class OpenYear final : public host::Command {
  public:
    OpenYear()
        : Command({"open-year",
                   host::Stage::Administration,
                   12,
                   "abrir un año de la compañía: el calendario de nómina de cada tipo y clase "
                   "(o del tipo de --tipo-nomina), el de autoliquidación, los festivos de "
                   "Colombia, los valores legales del año y el calendario contable de la "
                   "compañía, en una sola transacción",
                   "Nomina:AbrirAnio",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        host::amount_option(command, "--salario-minimo", wage_, kLegalValue,
                            "salario mínimo mensual legal del año")
            ->required();
        host::amount_option(command, "--auxilio-transporte", transport_, kLegalValue,
                            "auxilio de transporte mensual del año")
            ->required();
        host::amount_option(command, "--uvt", uvt_, kLegalValue,
                            "unidad de valor tributario del año")
            ->required();
        command.add_flag("--corregir-salario-minimo", lower_wage_,
                         "toma un salario mínimo menor que el del año anterior, para corregir "
                         "un valor errado");
    }

    std::string example() const override {
        return "nomina open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte "
               "270000 --uvt 54000 --db empresa.db";
    }

    std::string check() const override {
        LegalValuesTyped ignored;
        return read_values(ignored);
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
        LegalValuesTyped typed;
        if (const std::string why = read_values(typed); !why.empty()) {
            s.output.error(why);
            return 2;
        }
        values.minimum_wage = typed.wage;
        values.transport_subsidy = typed.transport;
        values.tax_value_unit = typed.uvt;
        values.lower_minimum_wage = lower_wage_;
        year::Opened opened;
        std::vector<std::string> found;
        std::string why;
        const std::string type = s.options.payroll_type_given ? s.options.payroll_type : "";
        if (!year::open_year(year, values, type, s.options.company, opened, found, why)) {
            if (!found.empty()) {
                s.output.error(why + ": no se escribió nada; ya tiene");
                for (const std::string& f : found) s.output.error("  " + f);
                // Refused as bad input, and counted: the last line never says none failed.
                rt::count_failure();
                return 2;
            }
            if (!why.empty()) {
                s.output.error(why + "; no se escribió nada");
                rt::count_failure();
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
            << "  meses contables de " << s.options.company
            << " (CPC): " << opened.accounting_months << "\n"
            << "  última consolidación de cesantías (PCE): "
            << rt::format_date(opened.last_consolidation, "@D6") << "\n"
            << "  salario mínimo " << host::money(values.minimum_wage) << ", auxilio de transporte "
            << host::money(values.transport_subsidy) << ", UVT "
            << host::money(values.tax_value_unit) << "\n";
        return 0;
    }

  private:
    struct LegalValuesTyped {
        double wage = 0, transport = 0, uvt = 0;
    };
    // The three values as typed, or why one is not a legal value.
    std::string read_values(LegalValuesTyped& v) const {
        const host::AmountRule& rule = kLegalValue;
        std::string why;
        for (const auto& [name, text, value] :
             {std::tuple{"--salario-minimo", &wage_, &v.wage},
              std::tuple{"--auxilio-transporte", &transport_, &v.transport},
              std::tuple{"--uvt", &uvt_, &v.uvt}}) {
            if (!host::read_amount_option(name, *text, rule, *value, why)) return why;
        }
        return {};
    }

    std::string wage_, transport_, uvt_;
    bool lower_wage_ = false;
};

const host::Registration<OpenYear> registered_commands_open_year;

}  // namespace
