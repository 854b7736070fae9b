// nomina pila-payments: the payments and deductions of one administrator written into the
// health ("04") or risk ("05") totals line of a PILA file already written, through the
// window of its kind under the batch driver.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_checks.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/pg_dedmua.h"
#include "integrated/startup.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace {

struct PilaPaymentsOptions {
    std::string file, folder, eps, arl;
    long line = 0;
    std::string incapacity_auth, incapacity, licence_auth, licence, others, balance_auth, balance,
        balance_upc;
    bool json = false;
};

// A value the window takes: whole pesos within the 32-bit amounts the window holds, so they
// fit the file's field.
const host::AmountRule kWindowValue{
    0, true, static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1};

// The reason a value the window takes is refused, or empty.
std::string value_problem(const char* option, const std::string& v) {
    if (v.empty()) return {};
    const host::AmountRule& rule = kWindowValue;
    double ignored = 0;
    std::string why;
    return host::read_amount_option(option, v, rule, ignored, why) ? std::string() : why;
}

std::string text_problem(const char* option, const std::string& v, std::size_t width) {
    if (v.empty()) return {};
    std::vector<std::string> unmapped;
    rt::utf8_to_latin1(v, &unmapped);
    if (!unmapped.empty()) {
        return std::string(option) + " tiene caracteres que el archivo no puede guardar: " + v;
    }
    if (rt::char_count(rt::clip(v)) > width) {
        return std::string(option) + " no cabe en su campo de " + std::to_string(width) +
               " caracteres: " + v;
    }
    return {};
}

// The window with the row the command chose checked before its values are stored: when the
// row under that place is not the line and code asked for (the file changed in between),
// the window closes without writing.
struct ChosenRow : TOSK4::PgDedmua {
    ChosenRow(bool risk, long row, long line, std::string code)
        : PgDedmua(risk), row_(row), line_(line), code_(std::move(code)) {}
    bool mismatch = false;
    void TakeAccepted(rt::Control& c) override {
        if (rt::upper(c.name) == "?BTNGUARDAR") {
            const bool same = row_ <= QARC.records() && QARC.entry(row_).LINEA == line_ &&
                              rt::equal_text(QARC.entry(row_).COD.clip(), code_);
            if (!same) {
                mismatch = true;
                close(rt::kRequestCancelled);
                return;
            }
        }
        PgDedmua::TakeAccepted(c);
    }
    long row_, line_;
    std::string code_;
};

std::string fields_text(bool risk, const std::string& l) {
    const auto f = [&l](long at, long n) { return "\"" + rt::sub(l, at, n) + "\""; };
    if (risk) {
        return "incapacidades: autorización " + f(41, 15) + ", valor " + f(56, 10) +
               "; otros subsistemas " + f(66, 10) + "; saldo a favor: autorización " + f(110, 10) +
               ", cotizaciones " + f(120, 10);
    }
    return "incapacidades: autorización " + f(51, 15) + ", valor " + f(66, 10) +
           "; licencias de maternidad: autorización " + f(76, 15) + ", valor " + f(91, 10) +
           "; saldo a favor: autorización " + f(155, 10) + ", cotizaciones " + f(165, 10) +
           ", UPC adicional " + f(175, 10);
}

int run_payments_pila_payments(host::Output& output, const PilaPaymentsOptions& o) {
    const bool risk = !o.arl.empty();
    const std::string code = rt::trim(risk ? o.arl : o.eps);
    const std::string key = risk ? "Tosk4::Pg_DedMUARP" : "Tosk4::Pg_DedMUA";
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), rt::upper(key))) {
        return output.failure(host::missing_rights_text({key}));
    }
    // The file must lie in the folder the export writes to.
    std::error_code ec;
    const std::string folder = o.folder.empty() ? TOSK4::pila_export_folder() : o.folder;
    const std::filesystem::path dir = std::filesystem::weakly_canonical(folder, ec);
    std::filesystem::path path = std::filesystem::path(o.file);
    if (!path.has_parent_path()) path = std::filesystem::path(folder) / path;
    const std::filesystem::path where = std::filesystem::weakly_canonical(path.parent_path(), ec);
    if (ec || where != dir || path.filename().string().find("..") != std::string::npos) {
        output.error("el archivo " + o.file + " no está en la carpeta de la exportación (" +
                     folder + ")");
        return 2;
    }
    const std::string file = (std::filesystem::path(folder) / path.filename()).string();
    if (std::filesystem::is_symlink(file, ec) || !std::filesystem::is_regular_file(file, ec)) {
        output.error("el archivo " + file + " no existe o no es un archivo");
        return 2;
    }
    if (rt::utf8_to_latin1(file).size() > 225) {
        output.error("la ruta del archivo pasa de 225 caracteres: " + file);
        return 2;
    }

    rt::UiLockHolder held;
    TOSK4::VAR.ARHC = file;
    // The row of that line and code in the window's list, read as the window reads it.
    TOSK4::PgDedmua probe(risk);
    probe.FILE = file;
    probe.CARGAR_LISTA();
    if (!probe.LOADED) {
        return output.failure("no se pudo abrir " + file + ": " + rt::driver_message() +
                              " (nada se escribió)");
    }
    long row = 0;
    std::string known;
    for (long i = 1; i <= probe.QARC.records(); ++i) {
        const TOSK4::PaymentsEntry& e = probe.QARC.entry(i);
        known += (known.empty() ? "" : ", ") + std::to_string(e.LINEA) + " " + e.COD.clip();
        if (row == 0 && e.LINEA == o.line && rt::equal_text(e.COD.clip(), code)) row = i;
    }
    const std::string kind = risk ? "05" : "04";
    if (row == 0) {
        output.error("el archivo " + file + " no tiene línea de totales " + kind + " " +
                     std::to_string(o.line) + " de " + code +
                     (known.empty() ? " (no tiene ninguna)" : " (tiene: " + known + ")"));
        return 2;
    }

    std::vector<rt::Act> acts = {rt::Act::select("?List", row), rt::Act::press("?List")};
    const auto type = [&acts](const char* control, const std::string& v) {
        if (!v.empty()) acts.push_back(rt::Act::type(control, v));
    };
    type("?Loc:autorizacion", o.incapacity_auth);
    type(risk ? "?loc:totalARP" : "?loc:totalIGE", o.incapacity);
    if (risk) {
        type("?loc:Vlr_Otros_S", o.others);
        type("?Loc:autorizacionSFA", o.balance_auth);
    } else {
        type("?Loc:autorizacionLMA", o.licence_auth);
        type("?loc:totalLMA", o.licence);
        type("?Loc:autorizacionSFE", o.balance_auth);
        type("?loc:SALDOUPC", o.balance_upc);
    }
    type("?loc:SALDOCOT", o.balance);
    acts.push_back(rt::Act::press("?BtnGuardar"));
    acts.push_back(rt::Act::press("?Btnactualizar"));
    acts.push_back(rt::Act::press("?CancelButton"));

    ChosenRow w(risk, row, o.line, code);
    const long failures_before = rt::failure_count();
    const auto driver = host::run_window_in_batch(key.c_str(), acts, [&w] { w.Run(); });
    std::ostream& out = output.text();
    out << "Pagos y deducciones (" << (risk ? "riesgos" : "salud") << ") de " << code
        << ", línea de totales " << kind << " " << o.line << ": " << file << "\n";
    nlohmann::ordered_json written = nlohmann::ordered_json::array();
    for (const TOSK4::PaymentsLineWritten& l : w.WRITTEN) {
        out << "Línea " << l.place << " del archivo reescrita: " << fields_text(risk, l.text)
            << "\n";
        written.push_back({{"linea_archivo", l.place}, {"texto", l.text}});
    }
    host::print_window_messages(*driver, out);
    if (o.json) {
        output.document(nlohmann::ordered_json{{"archivo", file},
                                               {"tipo", kind},
                                               {"codigo", code},
                                               {"linea", o.line},
                                               {"reescritas", written},
                                               {"fallas", w.WRITE_FAILURES}});
    }
    if (w.mismatch) {
        return output.failure("el archivo cambió mientras se leía: la línea " +
                              std::to_string(o.line) + " de " + code +
                              " ya no está en su lugar (nada se escribió)");
    }
    if (!w.REWRITE_OPENED) {
        return output.failure("no se pudo abrir " + file +
                              " para escribir: " + rt::driver_message() + " (nada se escribió)");
    }
    if (w.WRITE_FAILURES > 0 || rt::failure_count() > failures_before) {
        return output.failure("el archivo no quedó actualizado: " +
                              std::to_string(w.WRITE_FAILURES) + " líneas sin escribir");
    }
    return 0;
}

class PilaPayments final : public host::Command {
  public:
    PilaPayments()
        : Command({"pila-payments",
                   host::Stage::IntegratedReturn,
                   22,
                   "escribir en un archivo PILA ya escrito los pagos y deducciones de una "
                   "administradora: incapacidades, licencias, pagos a otros subsistemas y saldos "
                   "a favor en su línea de totales de salud (04, --eps) o de riesgos (05, --arl); "
                   "requiere el derecho Tosk4::Pg_DedMUA o Tosk4::Pg_DedMUARP (ver rights)",
                   "Tosk4::Pg_DedMUA",
                   {{"TOSK4", &TOSK4::INIT, &TOSK4::KILL}}}) {}

    void declare(CLI::App& command) override {
        host::add_file_option(command, o_.file, "el archivo PILA, en la carpeta de la exportación")
            ->required();
        host::add_folder_option(
            command, o_.folder,
            "la carpeta de la exportación (por omisión la de Tosk4:ExpMUAArc, o la "
            "actual)");
        command.add_option("--eps", o_.eps, "código de la EPS: su línea de totales de salud (04)");
        command.add_option("--arl", o_.arl,
                           "código de la ARL: su línea de totales de riesgos (05)");
        command.add_option("--linea", o_.line, "número de la línea de totales (caracteres 3 a 7)")
            ->required();
        command.add_option("--incapacidades-autorizacion", o_.incapacity_auth,
                           "número de autorización de las incapacidades (15 caracteres)");
        host::amount_option(command, "--incapacidades", o_.incapacity, kWindowValue,
                            "valor de las incapacidades");
        command.add_option("--licencias-autorizacion", o_.licence_auth,
                           "con --eps: autorización de las licencias de maternidad");
        host::amount_option(command, "--licencias", o_.licence, kWindowValue,
                            "con --eps: valor de las licencias de maternidad");
        host::amount_option(command, "--otros-subsistemas", o_.others, kWindowValue,
                            "con --arl: valor de los pagos a otros subsistemas");
        command.add_option("--saldo-autorizacion", o_.balance_auth,
                           "número de autorización del saldo a favor (hasta 10 dígitos)");
        host::amount_option(command, "--saldo-cotizaciones", o_.balance, kWindowValue,
                            "saldo a favor en cotizaciones");
        host::amount_option(command, "--saldo-upc", o_.balance_upc, kWindowValue,
                            "con --eps: saldo a favor de UPC adicional");
        command.add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
    }

    std::string check() const override {
        if (o_.eps.empty() == o_.arl.empty())
            return "pila-payments: indique --eps o --arl, uno solo";
        if (o_.line < 1 || o_.line > 99999) return "pila-payments: --linea va de 1 a 99999";
        if (!o_.arl.empty() &&
            (!o_.licence.empty() || !o_.licence_auth.empty() || !o_.balance_upc.empty())) {
            return "pila-payments: --licencias, --licencias-autorizacion y --saldo-upc van con "
                   "--eps";
        }
        if (!o_.eps.empty() && !o_.others.empty())
            return "pila-payments: --otros-subsistemas va con --arl";
        const std::pair<const char*, const std::string*> values[] = {
            {"--incapacidades", &o_.incapacity}, {"--licencias", &o_.licence},
            {"--otros-subsistemas", &o_.others}, {"--saldo-cotizaciones", &o_.balance},
            {"--saldo-upc", &o_.balance_upc},
        };
        for (const auto& [name, v] : values) {
            const std::string why = value_problem(name, *v);
            if (!why.empty()) return "pila-payments: " + why;
        }
        for (const auto& [name, v, width] :
             {std::tuple{"--incapacidades-autorizacion", &o_.incapacity_auth, std::size_t{15}},
              std::tuple{"--licencias-autorizacion", &o_.licence_auth, std::size_t{15}}}) {
            const std::string why = text_problem(name, *v, width);
            if (!why.empty()) return "pila-payments: " + why;
        }
        if (!o_.balance_auth.empty()) {
            const std::string t = rt::trim(o_.balance_auth);
            bool digits = !t.empty() && t.size() <= 10;
            for (char c : t) digits &= c >= '0' && c <= '9';
            if (!digits) {
                return "pila-payments: --saldo-autorizacion debe ser un número de hasta 10 "
                       "dígitos: " +
                       o_.balance_auth;
            }
        }
        return {};
    }
    bool json() const override { return o_.json; }
    std::string example() const override {
        return "nomina pila-payments --db empresa.db --archivo pila-202612.txt --eps EPS005 "
               "--linea 1 --incapacidades-autorizacion 123456 --incapacidades 190000";
    }
    int run(host::Session& s) override { return run_payments_pila_payments(s.output, o_); }

  private:
    PilaPaymentsOptions o_;
};

const host::Registration<PilaPayments> registered_pila_payments;

}  // namespace
