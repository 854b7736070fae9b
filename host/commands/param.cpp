// nomina param: one named parameter read (created with its default on first read), its
// value the last line.
#include <ostream>

#include "common/params.h"
#include "host/command.h"

namespace {

class Param final : public host::Command {
  public:
    Param()
        : Command({"param",
                   host::Stage::Administration,
                   30,
                   "leer un parámetro con nombre (creado con su valor por omisión en la primera "
                   "lectura) y escribir su valor en la última línea",
                   "Nomina:Param",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_option("KEY", key_, "la clave del parámetro, por ejemplo Liq:Debug")
            ->required();
        command.add_option("--relation", relation_, "código de relación que califica el parámetro");
        command.add_option("--argument", argument_, "argumento de la relación");
        command.add_option("--default", default_, "valor que toma el parámetro al crearse");
        command.add_option("--description", description_, "descripción de un parámetro nuevo");
        command.add_option("--type", type_, "tipo de un parámetro nuevo: Alfanumerica o Numerica");
    }

    int run(host::Session& s) override {
        const std::string value =
            LEERVSV(key_, 0, description_, type_, default_, relation_, argument_);
        std::ostream& out = s.output.text();
        out << "Parámetro " << key_;
        if (!relation_.empty()) out << " (" << relation_ << "/" << argument_ << ")";
        out << " = \"" << value << "\"\n";
        s.output.set_value(value);
        return 0;
    }

  private:
    std::string key_, relation_, argument_, default_, description_, type_ = "Alfanumerica";
};

const host::Registration<Param> registered_param;

}  // namespace
