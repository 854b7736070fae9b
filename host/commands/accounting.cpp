// nomina accounting: voucher numbers and their give-back, consecutives and disbursement
// numbers of the accounting of financial documents, the account balances of a month and a
// voucher with its lines.
#include <CLI/CLI.hpp>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cbtn.h"
#include "data/tables/fpf.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/sac.h"
#include "host/command.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

struct AccountingOptions {
    enum class Command { Number, Consecutive, Disbursement, Balances, Voucher };
    Command command = Command::Number;
    // number
    std::string type, key, mode = "0", give_back;
    // consecutive
    std::string document, level;
    bool back = false;
    // disbursement
    std::string document_class, cheque, payment_form;
    std::string number;  // the voucher number of a disbursement, or of a voucher shown
    // balances (the period is the global --anio and --mes), voucher
    std::string account, voucher_key;
    bool json = false;
};

int bad_input(std::ostream& err, const std::string& message) {
    err << "nomina: accounting: " << message << "\n";
    return 2;
}

int failed(std::ostream& err, const std::string& message) {
    err << "nomina: accounting: " << message << "\n";
    if (rt::failure_count() == 0) rt::count_failure();
    return 1;
}

bool digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string amount(double v) {
    return host::money(v);
}

// The trace lines the command's procedures write, shown after its output.
class TraceWatch {
  public:
    TraceWatch() {
        std::ifstream f(rt::trace_path(), std::ios::binary | std::ios::ate);
        if (f) start_ = f.tellg();
    }
    void print(std::ostream& out) const {
        std::ifstream f(rt::trace_path(), std::ios::binary);
        if (!f) return;
        f.seekg(start_);
        std::string line;
        while (std::getline(f, line)) {
            const std::string text = rt::trim(line);
            if (!text.empty()) out << "Traza: " << text << "\n";
        }
    }

  private:
    std::streamoff start_ = 0;
};

// The voucher type's row into CBT's buffer, as the numbering's callers leave it.
bool read_type(const std::string& type) {
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = type;
    return CBT.get(CBT.CBTLLAVE);
}

int number(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    if (o.mode != "0" && o.mode != "9") {
        return bad_input(err, "--modo debe ser 0 o 9: \"" + o.mode + "\"");
    }
    if (!o.key.empty() && (!digits(o.key) || (o.key.size() != 4 && o.key.size() != 6))) {
        return bad_input(
            err, "--clave debe ser un año (AAAA) o un año y mes (AAAAMM): \"" + o.key + "\"");
    }
    const std::string type = rt::trim(o.type);
    rt::OpenedHere cbt(CBT), cbtn(CBTN);
    if (!read_type(type)) {
        if (rt::error_code() != rt::kRecordNotFound) {
            return failed(err, "no se pudo leer el comprobante: " + rt::driver_message());
        }
        return bad_input(
            err, "el comprobante " + type + " no existe en la compañía " + GLO.CIAUSR.clip());
    }
    const std::string key =
        !o.key.empty() ? o.key : GLO.ANO.clip() + (CBT.PERIODOCTBLE.blank() ? "" : GLO.MES.clip());
    if (!o.give_back.empty()) {
        // The number as printed: the type's prefix may stand before its digits.
        std::string text = rt::trim(o.give_back);
        const std::string prefix = CBT.PREFIJO.clip();
        if (!prefix.empty() && text.rfind(prefix, 0) == 0) text = text.substr(prefix.size());
        if (!digits(text)) {
            return bad_input(
                err, "--devolver debe ser un número del comprobante: \"" + o.give_back + "\"");
        }
        const auto n = static_cast<std::int32_t>(rt::to_long(text));
        if (!give_back_voucher_number(GLO.CIAUSR.clip(), type, key, n)) {
            return failed(err, "el número " + o.give_back + " del comprobante " + type +
                                   " (clave " + key + ") no se devolvió");
        }
        out << "Número devuelto: comprobante " << type << ", clave " << key << ", número "
            << zero_filled(n, 6) << "\n";
        return 0;
    }
    OgencbtCiaCall& call = ogencbt_cia_call();
    call = {type, key, o.mode, GLO.CIAUSR.clip(), {}};
    if (rt::call_registered("OGENCBT_CIA") != 0) {
        return failed(err, "OGENCBT_CIA no está registrado");
    }
    const std::string result = rt::clip(call.result);
    if (result.empty()) {
        return failed(err, "no se generó número para el comprobante " + type);
    }
    out << "Comprobante " << type << ", clave " << key << ", modo " << o.mode << ": " << result
        << "\n";
    out << "Registrado: compañía " << CBTN.COMPANIA.clip() << ", comprobante "
        << CBTN.COMPROBANTE.clip() << ", clave " << CBTN.ANO.clip() << ", número "
        << CBTN.CONSECUTIVO << ", usuario " << CBTN.USUARIO.clip() << ", fecha "
        << trace_date(CBTN.FECHA) << "\n";
    out << result << "\n";
    return 0;
}

int consecutive(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string document = rt::trim(o.document);
    if (document.empty()) return bad_input(err, "--documento no puede estar en blanco");
    const long failures = rt::failure_count();
    const std::string result =
        OGENGCSS(document, std::string_view(o.back ? "2" : "1"), rt::trim(o.level));
    if (result.empty()) {
        return failed(err, "no se generó consecutivo para el documento " + document);
    }
    out << "Consecutivo " << rt::upper(document) << (o.back ? " (retroceso)" : "") << ": " << result
        << "\n";
    out << result << "\n";
    return rt::failure_count() > failures ? 1 : 0;
}

int disbursement(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    rt::OpenedHere fpf(FPF);
    FPF.clear();
    if (!o.payment_form.empty()) {
        FPF.FORMAPAGO = rt::trim(o.payment_form);
        if (!FPF.get(FPF.FPFLLAVE)) {
            if (rt::error_code() != rt::kRecordNotFound) {
                return failed(err, "no se pudo leer la forma de pago: " + rt::driver_message());
            }
            return bad_input(err, "la forma de pago " + o.payment_form + " no existe");
        }
    }
    const std::string result =
        rt::clip(GEN_EGRESO(o.mode, o.document_class, o.type, o.number, o.cheque));
    if (result.empty()) return failed(err, "no se generó número de egreso");
    out << "Número de egreso (clase " << rt::clip(o.document_class) << ", modo " << o.mode
        << "): " << result << "\n";
    out << result << "\n";
    return 0;
}

std::string indices_text() {
    std::string s;
    for (const rt::CString<21>* f :
         {&SAC.UBICACION, &SAC.IDTERCERO, &SAC.CCOSTO, &SAC.AREA, &SAC.DPTO, &SAC.GRUPO,
          &SAC.SUBGRUPO, &SAC.PRODUCTO, &SAC.SECCION, &SAC.SUCURSAL, &SAC.PROYECTO}) {
        if (!f->blank()) s += (s.empty() ? "" : "/") + f->clip();
    }
    return s;
}

int balances(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    rt::OpenedHere sac(SAC);
    std::string statement =
        "SELECT * FROM SAC WHERE SAC.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
        " AND SAC.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND SAC.MES = " + FNSQLFMT(GLO.MES.clip());
    if (!rt::trim(o.account).empty()) {
        statement += " AND SAC.CUENTA = " + FNSQLFMT(rt::trim(o.account));
    }
    statement +=
        " ORDER BY SAC.CUENTA, SAC.UBICACION, SAC.IDTERCERO, SAC.CCOSTO, SAC.AREA, "
        "SAC.DPTO, SAC.GRUPO, SAC.SUBGRUPO, SAC.PRODUCTO, SAC.SECCION, SAC.SUCURSAL, "
        "SAC.PROYECTO";
    if (!SAC.send_sql(statement)) {
        return failed(err, "no se pudieron leer los saldos: " + rt::driver_message());
    }
    nlohmann::json rows = nlohmann::json::array();
    double opening = 0, debits = 0, credits = 0;
    if (!o.json) {
        out << "Saldos de " << GLO.CIAUSR.clip() << " " << GLO.ANO.clip() << "/" << GLO.MES.clip()
            << "\n";
        out << "Cuenta\tÍndices\tSaldo inicial\tDébitos\tCréditos\tSaldo final\n";
    }
    while (SAC.next()) {
        const double final_balance = SAC.SALDOINICIAL + SAC.DEBITOS - SAC.CREDITOS;
        opening += SAC.SALDOINICIAL;
        debits += SAC.DEBITOS;
        credits += SAC.CREDITOS;
        if (o.json) {
            rows.push_back({{"cuenta", SAC.CUENTA.clip()},
                            {"indices", indices_text()},
                            {"saldo_inicial", SAC.SALDOINICIAL},
                            {"debitos", SAC.DEBITOS},
                            {"creditos", SAC.CREDITOS},
                            {"saldo_final", final_balance}});
        } else {
            out << SAC.CUENTA.clip() << "\t" << indices_text() << "\t" << amount(SAC.SALDOINICIAL)
                << "\t" << amount(SAC.DEBITOS) << "\t" << amount(SAC.CREDITOS) << "\t"
                << amount(final_balance) << "\n";
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        return failed(err, "no se pudieron leer los saldos: " + rt::driver_message());
    }
    const double final_total = opening + debits - credits;
    if (o.json) {
        out << nlohmann::json{{"compania", GLO.CIAUSR.clip()},
                              {"ano", GLO.ANO.clip()},
                              {"mes", GLO.MES.clip()},
                              {"saldos", rows},
                              {"totales",
                               {{"saldo_inicial", opening},
                                {"debitos", debits},
                                {"creditos", credits},
                                {"saldo_final", final_total}}}}
                   .dump(2)
            << "\n";
    } else {
        out << "Totales\t\t" << amount(opening) << "\t" << amount(debits) << "\t" << amount(credits)
            << "\t" << amount(final_total) << "\n";
    }
    return 0;
}

int voucher(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string key = rt::trim(o.voucher_key), type = rt::trim(o.type),
                      number = rt::trim(o.number);
    if (key.empty() && (type.empty() || number.empty())) {
        return bad_input(err, "indique --clave, o --comprobante y --documento");
    }
    rt::OpenedHere mcp(MCP), mch(MCH);
    const std::string company = GLO.CIAUSR.clip();
    const std::string where = key.empty() ? "MCP.COMPROBANTE = " + FNSQLFMT(type) +
                                                " AND MCP.DOCUMENTO = " + FNSQLFMT(number)
                                          : "MCP.MCPCNS = " + FNSQLFMT(key);
    if (!MCP.send_sql("SELECT * FROM MCP WHERE MCP.COMPANIA = " + FNSQLFMT(company) + " AND " +
                      where)) {
        return failed(err, "no se pudo leer el comprobante: " + rt::driver_message());
    }
    if (!MCP.next()) {
        if (rt::error_code() != rt::kNoRecordAvailable) {
            return failed(err, "no se pudo leer el comprobante: " + rt::driver_message());
        }
        return failed(err, "no existe el comprobante " +
                               (key.empty() ? type + " " + number : "de clave " + key));
    }
    if (!MCH.send_sql("SELECT * FROM MCH WHERE MCH.COMPANIA = " + FNSQLFMT(company) +
                      " AND MCH.MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip()) +
                      " ORDER BY MCH.NROASIENTO")) {
        return failed(err, "no se pudieron leer las líneas: " + rt::driver_message());
    }
    nlohmann::json lines = nlohmann::json::array();
    std::vector<std::string> text;
    while (MCH.next()) {
        lines.push_back({{"asiento", MCH.NROASIENTO.clip()},
                         {"cuenta", MCH.CUENTA.clip()},
                         {"tercero", MCH.IDTERCERO.clip()},
                         {"detalle", MCH.DETALLE.clip()},
                         {"tipo", MCH.TIPO.clip()},
                         {"valor", MCH.VALOR}});
        text.push_back(MCH.CUENTA.clip() + "\t" + MCH.IDTERCERO.clip() + "\t" + MCH.TIPO.clip() +
                       "\t" + amount(MCH.VALOR) + "\t" + MCH.DETALLE.clip());
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        return failed(err, "no se pudieron leer las líneas: " + rt::driver_message());
    }
    if (o.json) {
        out << nlohmann::json{{"clave", MCP.MCPCNS.clip()},
                              {"comprobante", MCP.COMPROBANTE.clip()},
                              {"documento", MCP.DOCUMENTO.clip()},
                              {"ano", MCP.ANO.clip()},
                              {"mes", MCP.MES.clip()},
                              {"fecha", trace_date(MCP.FECHACTABLE)},
                              {"total_debito", MCP.TOTALDEBITO},
                              {"total_credito", MCP.TOTALCREDITO},
                              {"asientos", MCP.NROASIENTOS},
                              {"detalle", MCP.DETALLE.clip()},
                              {"lineas", lines}}
                   .dump(2)
            << "\n";
        return 0;
    }
    out << "Comprobante " << MCP.COMPROBANTE.clip() << " " << MCP.DOCUMENTO.clip() << " (clave "
        << MCP.MCPCNS.clip() << ") " << MCP.ANO.clip() << "/" << MCP.MES.clip() << " "
        << trace_date(MCP.FECHACTABLE) << ": " << MCP.DETALLE.clip() << "\n";
    out << "Débitos " << amount(MCP.TOTALDEBITO) << ", créditos " << amount(MCP.TOTALCREDITO)
        << ", líneas " << MCP.NROASIENTOS << "\n";
    out << "Cuenta\tTercero\tTipo\tValor\tDetalle\n";
    for (const std::string& line : text) out << line << "\n";
    return 0;
}

void declare_commands(CLI::App& accounting, AccountingOptions& o) {
    using Command = AccountingOptions::Command;
    accounting.require_subcommand(1);
    accounting.fallthrough();
    auto* number = accounting.add_subcommand(
        "number",
        "el número siguiente de un tipo de comprobante (OGENCBT_CIA), o la devolución de un "
        "número");
    number->add_option("--comprobante", o.type, "tipo de comprobante, p. ej. CE")->required();
    number->add_option("--clave", o.key,
                       "clave de numeración: el año (AAAA) o el año y mes (AAAAMM) (por omisión: "
                       "el año de --anio, con el mes de --mes si el tipo se numera por mes)");
    number->add_option("--modo", o.mode,
                       "0 por la regla del tipo, 9 por la tabla de números (por omisión: 0)");
    number->add_option("--devolver", o.give_back, "devolver este número del tipo y clave");
    number->callback([&o] { o.command = Command::Number; });

    auto* consecutive = accounting.add_subcommand(
        "consecutive", "el consecutivo siguiente de un documento (OGENGCSS)");
    consecutive->add_option("--documento", o.document, "código del documento, p. ej. PCIG")
        ->required();
    consecutive->add_option("--nivel", o.level,
                            "nivel del consecutivo (por omisión: el de los parámetros del "
                            "documento y la sesión)");
    consecutive->add_flag("--retroceder", o.back, "retroceder el consecutivo en uno");
    consecutive->callback([&o] { o.command = Command::Consecutive; });

    auto* disbursement =
        accounting.add_subcommand("disbursement", "el número de egreso de un pago (GEN_EGRESO)");
    disbursement->add_option("--clase", o.document_class, "clase del documento, p. ej. P")
        ->required();
    disbursement->add_option("--modo", o.mode, "modo de generación: 2, 3, 4, 9 u otro");
    disbursement->add_option("--comprobante", o.type, "tipo de comprobante contable");
    disbursement->add_option("--numero", o.number, "número del comprobante contable");
    disbursement->add_option("--cheque", o.cheque, "número del cheque o la transferencia");
    disbursement->add_option("--forma-pago", o.payment_form,
                             "forma de pago leída antes del cálculo (FPF)");
    disbursement->callback([&o] { o.command = Command::Disbursement; });

    auto* balances = accounting.add_subcommand(
        "balances",
        "los saldos de cuentas (SAC) del mes de --anio y --mes: saldo inicial, débitos, "
        "créditos y saldo final, con los totales");
    balances->add_option("--cuenta", o.account, "solo esta cuenta");
    balances->add_flag("--json", o.json, "el resultado en JSON por la salida estándar");
    balances->callback([&o] { o.command = Command::Balances; });

    auto* voucher = accounting.add_subcommand(
        "voucher", "el encabezado y las líneas de un comprobante contable");
    voucher->add_option("--clave", o.voucher_key, "clave del comprobante (MCPCNS)");
    voucher->add_option("--comprobante", o.type, "tipo de comprobante");
    voucher->add_option("--documento", o.number, "número del comprobante");
    voucher->add_flag("--json", o.json, "el resultado en JSON por la salida estándar");
    voucher->callback([&o] { o.command = Command::Voucher; });
    for (CLI::App* command : accounting.get_subcommands({})) {
        command->group("Órdenes");
        command->get_help_ptr()->group("Opciones");
        command->fallthrough();
    }
}

int run_accounting(const AccountingOptions& o, host::Output& output) {
    std::ostream& out = o.json ? output.results() : output.text();
    std::ostream& err = output.err();
    if (GLO.USUARIO.blank()) GLO.USUARIO = WEP.USUARIO.str();
    const TraceWatch watch;
    int status = 0;
    switch (o.command) {
        case AccountingOptions::Command::Number:
            status = number(o, out, err);
            break;
        case AccountingOptions::Command::Consecutive:
            status = consecutive(o, out, err);
            break;
        case AccountingOptions::Command::Disbursement:
            status = disbursement(o, out, err);
            break;
        case AccountingOptions::Command::Balances:
            status = balances(o, out, err);
            break;
        case AccountingOptions::Command::Voucher:
            status = voucher(o, out, err);
            break;
    }
    watch.print(output.text());
    return status;
}

class Accounting final : public host::Command {
  public:
    Accounting()
        : Command({"accounting",
                   host::Stage::Accounting,
                   10,
                   "contabilidad de documentos financieros: números de comprobante, "
                   "consecutivos, números de egreso, saldos de cuentas y comprobantes",
                   "Nomina:Contabilidad",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override { declare_commands(command, o_); }

    // What the options alone say is wrong, refused before anything is opened.
    std::string check() const override {
        using C = AccountingOptions::Command;
        if (o_.command == C::Number && o_.mode != "0" && o_.mode != "9") {
            return "accounting: --modo debe ser 0 o 9: \"" + o_.mode + "\"";
        }
        if (o_.command == C::Number && !o_.key.empty() &&
            (!digits(o_.key) || (o_.key.size() != 4 && o_.key.size() != 6))) {
            return "accounting: --clave debe ser un año (AAAA) o un año y mes (AAAAMM): \"" +
                   o_.key + "\"";
        }
        if (o_.command == C::Voucher && rt::trim(o_.voucher_key).empty() &&
            (rt::trim(o_.type).empty() || rt::trim(o_.number).empty())) {
            return "accounting: indique --clave, o --comprobante y --documento";
        }
        return {};
    }
    bool json() const override { return o_.json; }

    int run(host::Session& s) override { return run_accounting(o_, s.output); }

  private:
    AccountingOptions o_;
};

const host::Registration<Accounting> registered;

}  // namespace
