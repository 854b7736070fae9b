// nomina param: one named parameter read (created with its default on first read), its
// value the last line.
#include <ostream>

#include "common/contributions.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/vsv.h"
#include "electronic/settings.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/database_writer.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/typed_amount.h"

namespace {

class Param final : public host::Command {
  public:
    Param()
        : Command({"param",
                   host::Stage::Administration,
                   30,
                   "leer un parámetro con nombre (creado con su valor por omisión en la primera "
                   "lectura, por quien puede darle un valor) y escribir su valor en la última "
                   "línea; o darle un valor (--valor)",
                   "Nomina:Param",
                   {host::common_library()}}) {}

    std::string example() const override { return "nomina param --db empresa.db Liq:Debug"; }

    void declare(CLI::App& command) override {
        command.add_option("CLAVE", key_, "la clave del parámetro, por ejemplo Liq:Debug")
            ->required();
        command.add_option(host::option_names("--relacion"), relation_,
                           "código de relación que califica el parámetro");
        command.add_option(host::option_names("--argumento"), argument_,
                           "argumento de la relación");
        command.add_option(host::option_names("--por-omision"), default_,
                           "valor que toma el parámetro al crearse (crearlo lo da el rol " +
                               std::string(data::kAdministratorRole) + ")");
        command.add_option(host::option_names("--descripcion"), description_,
                           "descripción de un parámetro nuevo");
        command.add_option(host::option_names("--tipo"), type_,
                           "tipo de un parámetro nuevo: Alfanumerica o Numerica");
        command.add_option("--valor", value_,
                           "el valor que el parámetro toma desde ahora (el rol " +
                               std::string(data::kAdministratorRole) + " lo da)");
    }

    // A secret (the software's PIN) is never a parameter, its file is: refused before the
    // run writes its command line to the trace.
    std::string check() const override {
        if (rt::upper(key_) == rt::upper(electronic::kSoftwarePinKey) && !value_.empty())
            return "el PIN del software no se guarda en un parámetro: escríbalo en un archivo que "
                   "solo su dueño lea (chmod 600) y dé ese archivo con nomina param " +
                   std::string(electronic::kPinFileKey) + " --valor ARCHIVO";
        return {};
    }

    int run(host::Session& s) override {
        // Reading a parameter that is there writes nothing; one that is not is created, with
        // the value --por-omision gives, and every later run reads it: a change, as --valor.
        const bool creates = !find_named_parameter(key_, relation_, argument_);
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound)
            return s.output.failure("no se pudo leer el parámetro " + key_ + ": " +
                                    rt::driver_message());
        if (creates || !value_.empty()) {
            if (const int refused = host::refused_without_rights({kParamKey}, s.output))
                return refused;
        }
        std::string value = LEERVSV(key_, 0, description_, type_, default_, relation_, argument_);
        // A new parameter whose row could not be written (another process holding the
        // database) is told with the reason, never read as its default.
        if (creates) {
            const std::string why =
                rt::error_code() == rt::kNoError ? std::string() : rt::driver_message();
            if (!find_named_parameter(key_, relation_, argument_))
                return s.output.failure("no se pudo crear el parámetro " + key_ + ": " +
                                        (why.empty() ? rt::busy_database_words() : why));
        }
        // A parameter kept by year gives (and takes) the value of the run's year.
        const bool by_year = VSV.VIGENCIA != 0;
        if (!value_.empty()) {
            if (!relation_.empty())
                return s.output.failure("--valor cambia un parámetro sin relación");
            rt::OpenedHere vsv(VSV);
            if (!find_named_parameter(key_))
                return s.output.failure("no se encontró el parámetro " + key_ + ": " +
                                        rt::driver_message());
            std::string typed = value_;
            // A number parameter takes a number as every amount is read, kept plain.
            if (rt::upper(VSV.TP_VARIABLE.clip()).rfind("NUM", 0) == 0) {
                double v = 0;
                std::string why;
                if (!rt::read_amount(value_, kParamNumber, v, why))
                    return s.output.failure("--valor: " + why);
                typed = rt::num_text(v);
            }
            if (rt::upper(key_) == rt::upper(contributions::kLeavePensionShare)) {
                // The year's share of an unpaid leave that pays pension, and with it the
                // employer's pension that takes the leave's days: written together, or not.
                rt::Transaction both;
                if (!both.active() ||
                    !contributions::put_leave_pension_share(GLO.ANO.clip(), typed) ||
                    !both.commit())
                    return s.output.failure("no se pudo cambiar el parámetro " + key_ + " de " +
                                            GLO.ANO.clip() + ": " + rt::driver_message());
                s.output.text() << "Año " << GLO.ANO.clip()
                                << ": la pensión del empleador (0600) toma los días de licencia "
                                << (rt::to_number(typed) > 0 ? "" : "no ") << "remunerada\n";
                value = typed;
            } else if (by_year) {
                // A parameter kept by year is read from its row of the run's year: that row
                // takes the value, never the parameter's own field, which no run reads.
                const std::string key = VSV.IDVARIABLE.clip();
                if (!write_yearly_parameter(key, GLO.ANO.clip(), typed))
                    return s.output.failure("no se pudo cambiar el parámetro " + key_ + " de " +
                                            GLO.ANO.clip() + ": " + rt::driver_message());
                value = typed;
            } else {
                VSV.DATO = typed;
                if (!VSV.put())
                    return s.output.failure("no se pudo cambiar el parámetro " + key_ + ": " +
                                            rt::driver_message());
                value = VSV.DATO.clip();
            }
        }
        // A PIN left in the old parameter from before is not shown either.
        if (rt::upper(key_) == rt::upper(electronic::kSoftwarePinKey) && !value.empty())
            value = "...";
        std::ostream& out = s.output.text();
        out << "Parámetro " << key_;
        if (!relation_.empty()) out << " (" << relation_ << "/" << argument_ << ")";
        if (by_year) out << " del año " << GLO.ANO.clip();
        out << " = \"" << value << "\"\n";
        s.output.set_value(value);
        return 0;
    }

  private:
    static constexpr const char* kParamKey = "Nomina:Param";
    static constexpr rt::AmountRule kParamNumber{15, true, 1e15, true, "un número"};
    std::string key_, relation_, argument_, default_, description_, type_ = "Alfanumerica", value_;
};

const host::Registration<Param> registered_param;

}  // namespace
