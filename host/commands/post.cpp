// nomina post: the payroll movement of the accounting month posted to the accounting movement.
#include <string>

#include "host/command.h"
#include "host/post_command.h"
#include "legal/tosk.h"

namespace {

class Post final : public host::Command {
  public:
    Post()
        : Command({"post",
                   host::Stage::Accounting,
                   5,
                   "contabilizar la nómina: el movimiento de los periodos de nómina del mes "
                   "contable (o de --periodo) en el movimiento contable, reemplazando la "
                   "contabilización anterior de cada periodo",
                   "demla:WicContMLQ",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--ano-contable", o_.year,
                           "año contable AAAA (por omisión: el de las opciones de periodo)");
        command.add_option("--mes-contable", o_.month,
                           "mes contable MM (por omisión: el de las opciones de periodo)");
        command.add_option("--periodo", o_.period,
                           "solo este periodo de --tipo-nomina, --clase-nomina, --ano y --mes "
                           "(por omisión: todos los periodos del mes contable)");
        command.add_option("--comprobante", o_.voucher, "comprobante contable");
        command.add_option("--manejo-comprobante", o_.handling,
                           "1: solo las reglas del comprobante; 2: el comprobante en todas las "
                           "líneas; 3 (por omisión): el comprobante de cada regla");
        command.add_flag("--json", o_.json,
                         "el resumen en JSON por la salida estándar (el avance por la salida de "
                         "errores)");
    }

    std::string check() const override {
        std::string why;
        if (!host::check_post_options(o_, why)) return why;
        return {};
    }

    bool json() const override { return o_.json; }

    int run(host::Session& s) override { return host::run_post(o_, s.output); }

  private:
    host::PostOptions o_;
};

const host::Registration<Post> registered;

}  // namespace
