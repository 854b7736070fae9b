// nomina export-special: the special TAB-separated export of a month's accounting movement,
// run from its window "Exportación Distribución Contable" under the batch driver, as the
// office would fill it and press "Generar". The values are checked first, and the run holds
// the lock of the company's special export.
#include <sys/stat.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/commands/export/export_command.h"
#include "host/commands/post/post_parts.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "legal/export/expmcn.h"
#include "legal/export/tab_separated.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace {

constexpr const char* kSpecialKey = "Demla:WinPlano";

bool digits_special(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

class ExportSpecial final : public host::Command {
  public:
    ExportSpecial()
        : Command({"export-special",
                   host::Stage::Accounting,
                   12,
                   "exportación contable especial: el movimiento contable del mes (o de un "
                   "periodo de nómina) como archivo plano separado por tabuladores, una línea "
                   "por grupo, desde la ventana \"Exportación Distribución Contable\" (con "
                   "\"TOSK:ExpMCNEsp\" en S)",
                   kSpecialKey,
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    std::string example() const override {
        return "nomina export-special --db empresa.db --anio-contable 2027 --mes-contable 01 "
               "--archivo distribucion.txt";
    }

    void declare(CLI::App& command) override {
        host::add_accounting_year_option(command, year_, "año contable AAAA")->required();
        host::add_accounting_month_option(command, month_, "mes contable MM")->required();
        host::add_file_option(command, file_, "nombre del archivo plano, sin carpeta")->required();
        host::add_folder_option(
            command, folder_,
            "carpeta del archivo plano, que debe existir (por omisión: la actual)");
        command.add_option("--comprobante", voucher_, "solo el movimiento de este comprobante");
        command.add_option("--nit-maestro", nit_,
                           "tercero que paga las líneas débito (código del proveedor)");
        command.add_option("--concepto", concept_, "texto del concepto de cada línea");
        command.add_option("--cuenta-puente", bridge_,
                           "cuenta que se deja fuera de la exportación");
        command.add_flag("--nomina", by_payroll_,
                         "solo el periodo de nómina de --tipo-nomina --clase-nomina --anio --mes "
                         "--periodo");
        command.add_flag("--json", json_,
                         "el resumen en JSON por la salida estándar (el avance por la de errores)");
    }

    std::string check() const override {
        if (year_.size() != 4 || !digits_special(year_)) {
            return "--anio-contable debe ser un año de cuatro cifras: \"" + year_ + "\"";
        }
        const long m = digits_special(month_) && month_.size() <= 2 ? std::stol(month_) : 0;
        if (m < 1 || m > 12) return "--mes-contable debe ser un mes de 1 a 12: \"" + month_ + "\"";
        std::string why;
        if (!host::bare_file_name(file_, why)) return why;
        struct Width {
            const std::string* value;
            std::size_t width;
            const char* option;
        };
        for (const Width& w :
             {Width{&voucher_, 20, "--comprobante"}, Width{&nit_, 20, "--nit-maestro"},
              Width{&concept_, 30, "--concepto"}, Width{&bridge_, 16, "--cuenta-puente"}}) {
            if (rt::fit_at_most(*w.value, w.width) != *w.value) {
                return std::string(w.option) + " tiene a lo sumo " + std::to_string(w.width) +
                       " caracteres";
            }
        }
        return {};
    }
    bool json() const override { return json_; }

    int run(host::Session& s) override;

  private:
    int refuse(host::Session& s, const std::string& why) const {
        s.output.err() << "nomina: " << why << "\n";
        return 2;
    }
    int storage(host::Session& s) const {
        s.output.err() << "nomina: error de almacenamiento: " << rt::error_text() << " "
                       << rt::driver_message() << "\n";
        return 5;
    }
    // The row of a typed value exists: false with the error state when the read failed.
    static bool found(rt::Table& t, const rt::Key& k) {
        rt::OpenedHere open(t);
        return t.get(&k);
    }

    std::string year_, month_, file_, folder_, voucher_, nit_, concept_, bridge_;
    bool by_payroll_ = false, json_ = false;
};

int ExportSpecial::run(host::Session& s) {
    std::ostream& out = s.output.text();
    const std::string folder = folder_.empty() ? std::string(".") : folder_;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return refuse(s, "la carpeta " + folder + " no existe");
    }
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kSpecialKey)) {
        return refuse(s, host::missing_rights_text({kSpecialKey}));
    }
    // The menu offers the window only with this parameter at "S".
    const std::string enabled = rt::sub(
        LEERVSV("TOSK:ExpMCNEsp", 0, "Proceso de Exportación Especial", "Alfanumerica", "N"), 1, 1);
    if (rt::storage_failed()) return storage(s);
    if (rt::upper(rt::clip(enabled)) != "S") {
        return refuse(s,
                      "la exportación contable especial no está habilitada: el parámetro "
                      "\"TOSK:ExpMCNEsp\" es \"" +
                          rt::clip(enabled) + "\" y debe ser \"S\"");
    }
    const std::string company = GLO.CIAUSR.clip();
    const std::string month = month_.size() == 1 ? "0" + month_ : month_;
    CPC.clear();
    CPC.COMPANIA = company;
    CPC.ANO = year_;
    CPC.MES = month;
    if (!found(CPC, *CPC.CPCLLAVE)) {
        if (rt::storage_failed()) return storage(s);
        return refuse(s, "el periodo contable " + year_ + "/" + month +
                             " no está en el calendario contable de " + company);
    }
    if (!voucher_.empty()) {
        CBT.clear();
        CBT.COMPANIA = company;
        CBT.COMPROBANTE = voucher_;
        if (!found(CBT, *CBT.CBTLLAVE)) {
            if (rt::storage_failed()) return storage(s);
            return refuse(
                s, "el comprobante " + voucher_ + " no existe en los comprobantes de " + company);
        }
    }
    if (!nit_.empty()) {
        PRO.clear();
        PRO.IDTERCERO = nit_;
        if (!found(PRO, *PRO.PROLLAVE)) {
            if (rt::storage_failed()) return storage(s);
            return refuse(s, "el tercero " + nit_ + " no está en los terceros de la empresa");
        }
    }
    if (!bridge_.empty()) {
        PUC.clear();
        PUC.CUENTA = bridge_;
        if (!found(PUC, *PUC.PUCLLAVE)) {
            if (rt::storage_failed()) return storage(s);
            return refuse(s, "la cuenta puente " + bridge_ + " no está en el plan de cuentas");
        }
    }
    const host::GlobalOptions& g = s.options;
    const std::string payroll_month = g.month.size() == 1 ? "0" + g.month : g.month;
    if (by_payroll_) {
        if (!g.period_given) return refuse(s, "--nomina requiere el periodo de nómina (--periodo)");
        CPR.clear();
        CPR.TIPO_NOM = g.payroll_type;
        CPR.CLASE_NOM = g.payroll_class;
        CPR.ANO = g.year;
        CPR.MES = payroll_month;
        CPR.PERIODO = g.period;
        if (!found(CPR, *CPR.CPRLLAVE)) {
            if (rt::storage_failed()) return storage(s);
            return refuse(s, host::payroll_period_missing(g.payroll_type, g.payroll_class, g.year,
                                                          payroll_month, g.period));
        }
    }

    // One special export of the company at a time: two runs would race for the same file; the
    // payroll whose posted lines it reads, for reading. The window's own locks, which it finds
    // held by this run.
    std::vector<data::LockAsk> asks = DEMLA::special_export_locks(company);
    std::vector<QcnEntry> periods;
    if (by_payroll_) {
        QcnEntry e;
        e.TIPO_NOM = g.payroll_type;
        e.CLASE_NOM = g.payroll_class;
        e.ANO = g.year;
        e.MES = payroll_month;
        e.PERIODO = g.period;
        periods.push_back(e);
    }
    for (data::LockAsk& ask : DEMLA::export_payroll_locks(year_, month, periods))
        asks.push_back(std::move(ask));
    data::WriterLocks lock;
    if (const int st = host::post_take_locks(lock, kSpecialKey, asks, s.output.err(),
                                             "EXPORTACION NO REALIZADA");
        st != 0)
        return st;

    // The window as the office fills it: a voucher typed shows its field.
    const std::string path = folder + "/" + file_;
    DEMLA::run_settings().clear();
    if (!voucher_.empty()) DEMLA::run_settings()["Tosk:ExpCbanteFilEsp"] = voucher_;
    struct ClearGiven {
        ~ClearGiven() { DEMLA::run_settings().clear(); }
    } clear_given;
    std::vector<rt::Act> acts;
    if (by_payroll_) {
        acts.push_back(rt::Act::type("?GLO:NOMINA", "1"));
        acts.push_back(rt::Act::type("?GLO:CLASE_NOM", g.payroll_class));
        acts.push_back(rt::Act::type("?GLO:TIPO_NOM", g.payroll_type));
        acts.push_back(rt::Act::type("?GLO:MES", payroll_month));
        acts.push_back(rt::Act::type("?GLO:PRD", g.period));
        acts.push_back(rt::Act::type("?GLO:ANO", g.year));
    }
    acts.push_back(rt::Act::type("?glo:mes_m", month));
    acts.push_back(rt::Act::type("?glo:ano_a", year_));
    if (!voucher_.empty()) acts.push_back(rt::Act::type("?GLO:CBTE", voucher_));
    acts.push_back(rt::Act::type("?GLO:OUPUT", path));
    if (!nit_.empty()) acts.push_back(rt::Act::type("?GLO:IDTERCERO", nit_));
    if (!concept_.empty()) acts.push_back(rt::Act::type("?GLO:CPTO_FCT", concept_));
    if (!bridge_.empty()) acts.push_back(rt::Act::type("?GLO:CTA_PUENTE", bridge_));
    acts.push_back(rt::Act::press("?OkButton"));
    acts.push_back(rt::Act::press("?Cancel"));
    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    driver->script(kSpecialKey, std::move(acts));
    rt::set_driver(driver);
    rt::set_ui(driver);
    // The window runs as a person's, under the batch driver: not the web host's form.
    const std::string was_web = WEP.PROCESO_WEB.str();
    WEP.PROCESO_WEB = "nomina";
    if (GLO.USUARIO.clip().empty()) GLO.USUARIO = WEP.USUARIO.clip();
    const long failures_before = rt::failure_count();
    DEMLA::WINPLANO();
    WEP.PROCESO_WEB = was_web;
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    if (rt::storage_failed()) return storage(s);

    const DEMLA::SpecialWindowOutcome& w = DEMLA::last_special_window();
    const DEMLA::SpecialOutcome& r = DEMLA::last_special_export();
    std::vector<std::string> refused;
    for (const std::string& line : driver->log()) {
        if (line.rfind("rechaza ", 0) == 0 || line.rfind("mensaje ", 0) == 0) {
            refused.push_back(line);
        }
    }
    nlohmann::ordered_json doc;
    out << "Exportación especial del periodo contable " << year_ << "/" << month;
    if (!voucher_.empty()) out << ", comprobante " << voucher_;
    if (by_payroll_) {
        out << ", nómina " << g.payroll_type << "-" << g.payroll_class << " " << g.year << "/"
            << payroll_month << " " << g.period;
    }
    out << "\n";
    doc["ano_contable"] = year_;
    doc["mes_contable"] = month;
    doc["comprobante"] = voucher_;
    doc["archivo"] = path;
    for (const std::string& line : w.lines) out << "  " << rt::trim(line) << "\n";
    for (const std::string& line : r.always_lines) out << "  " << rt::trim(line) << "\n";
    nlohmann::ordered_json trace_lines = w.lines;
    for (const std::string& line : r.always_lines) trace_lines.push_back(line);
    doc["trazas"] = trace_lines;
    for (const std::string& line : refused) out << "  " << line << "\n";
    doc["ventana"] = refused;
    int status = 0;
    if (!w.exported) {
        s.output.err() << "nomina: exportación no realizada"
                       << (w.refusal.empty() ? std::string() : ": " + w.refusal) << "\n";
        status = 1;
    } else {
        out << "Archivo " << path << ": " << r.lines.size() << " líneas"
            << (r.fees ? " (honorarios)" : "") << "\n";
        for (const std::string& line : r.lines) out << "  " << line << "\n";
        if (r.lines.empty()) out << "Exportación no generada\n";
        if (!r.refusal.empty()) s.output.err() << "nomina: " << r.refusal << "\n";
    }
    doc["honorarios"] = r.fees;
    doc["lineas"] = r.lines;
    doc["generada"] = w.exported && !r.lines.empty();
    const long failures = rt::failure_count() - failures_before;
    out << "Fallas contadas en la exportación especial: " << failures << "\n";
    doc["fallas"] = failures;
    if (json_) s.output.document(doc);
    lock.release();
    return failures > 0 || status != 0 || !refused.empty() ? 1 : 0;
}

const host::Registration<ExportSpecial> registered_commands_export_tab_separated;

}  // namespace
