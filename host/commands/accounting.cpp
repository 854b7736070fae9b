// nomina accounting: voucher numbers and their give-back, consecutives and disbursement
// numbers of the accounting of financial documents, the account balances of a month, a
// voucher with its lines, and the posting of payment orders and financial notes.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/notices.h"
#include "common/params.h"
#include "common/posting.h"
#include "common/posting/documents/module_entries.h"
#include "common/posting/orders/order_lines.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/context/deferred_run.h"
#include "data/context/module_entries.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/cbt.h"
#include "data/tables/cbtn.h"
#include "data/tables/cftp.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cpd.h"
#include "data/tables/dfr.h"
#include "data/tables/dfri.h"
#include "data/tables/dfrp.h"
#include "data/tables/facj.h"
#include "data/tables/faij.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/fpf.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/mvm.h"
#include "data/tables/ndc.h"
#include "data/tables/ndch.h"
#include "data/tables/ocp.h"
#include "data/tables/ocpc.h"
#include "data/tables/ocpi.h"
#include "data/tables/rmr.h"
#include "data/tables/sac.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "host/voucher_view.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/queue.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/typed_amount.h"

namespace {

struct AccountingOptions {
    enum class Command {
        Number,
        Consecutive,
        Disbursement,
        Balances,
        Voucher,
        PostPaymentOrder,
        PostOrders,
        PostNote,
        PostBankMovement,
        PostOrderLines,
        PostInvoice,
        InvoiceChanges,
        DeferredDays,
        PostDeferredCharge,
        PostDeferredItems,
        AnnulOrder,
        RevertOrder,
        PostEntries,
        InvoiceEntries
    };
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
    // post
    std::string order, payment_record, bank, branch, bank_account, egreso, egreso_mode, movement,
        note, note_mode = "N", lines_mode = "N";
    // post invoice
    std::string invoice, invoice_mode = "N";
    bool commitment_type = false, policy = false, global = false;
    // post deferred-charge
    std::string instalment, instalment_mode = "N";
    // post deferred-items (the invoice is --factura)
    std::string charge, items_mode;
    // deferred-days
    std::string first_day, last_day, calendar;
    int instalments = 0;
    // annul-order, revert-order
    std::string cash_fund = "N", state, application_type = "1";
    std::vector<std::string> orders;
    bool without_bank_type = false, third_detail = false;
    // post entries
    std::string entries_file;
};

bool bad_egreso(const AccountingOptions& o) {
    return !o.egreso.empty() && o.egreso != "C" && o.egreso != "T" && o.egreso != "I" &&
           o.egreso != "M";
}

int bad_input(std::ostream& err, const std::string& message) {
    err << "nomina: accounting: " << message << "\n";
    return 2;
}

int failed(std::ostream& err, const std::string& message, int status = 1) {
    err << "nomina: accounting: " << message << "\n";
    if (rt::failure_count() == 0) rt::count_failure();
    return status;
}

std::string amount(double v) {
    return host::money(v);
}

// What the procedures said in the office's words, within a refusal's line that goes on:
// without its last full stop; without any, where the detail is.
std::string reasons_in_line() {
    if (office_notices().empty()) return "el detalle está en el archivo de traza";
    std::string text = take_office_reasons();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The voucher type's row into CBT's buffer, as the numbering's callers leave it.
bool read_type(const std::string& type) {
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = type;
    return CBT.get(CBT.CBTLLAVE);
}

// What the options of a subcommand alone say is wrong; empty when nothing.
std::string options_refusal(const AccountingOptions& o) {
    using C = AccountingOptions::Command;
    if (o.command == C::Number && o.mode != "0" && o.mode != "9") {
        return "--modo debe ser 0 o 9: \"" + o.mode + "\"";
    }
    if (o.command == C::Number && !o.key.empty() &&
        (!host::all_digits(o.key) || (o.key.size() != 4 && o.key.size() != 6))) {
        return "--clave debe ser un año (AAAA) o un año y mes (AAAAMM): \"" + o.key + "\"";
    }
    if (o.command == C::Voucher && rt::trim(o.voucher_key).empty() &&
        (rt::trim(o.type).empty() || rt::trim(o.number).empty())) {
        return "indique --clave, o --comprobante y --documento";
    }
    if ((o.command == C::PostPaymentOrder || o.command == C::PostOrders) && bad_egreso(o)) {
        return "--egreso debe ser C, T, I o M: \"" + o.egreso + "\"";
    }
    // The postings whose voucher type is the parameters' (N) or an earlier posting's (M).
    for (const auto& [command, mode] : {std::pair<C, const std::string*>{C::PostNote, &o.note_mode},
                                        {C::PostOrderLines, &o.lines_mode},
                                        {C::PostInvoice, &o.invoice_mode},
                                        {C::PostDeferredCharge, &o.instalment_mode},
                                        {C::PostDeferredItems, &o.items_mode}}) {
        if (o.command == command && *mode != "M" && *mode != "N") {
            return "--modo debe ser M o N: \"" + *mode + "\"";
        }
    }
    if (o.command == C::RevertOrder && rt::trim(o.state).size() > 1) {
        return "--estado es un solo carácter: \"" + o.state + "\"";
    }
    if (o.command == C::AnnulOrder && rt::upper(rt::trim(o.cash_fund)) != "N" &&
        !host::all_digits(rt::trim(o.cash_fund))) {
        return "--caja es el número de la caja menor o N: \"" + o.cash_fund + "\"";
    }
    return {};
}

int number(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    if (const std::string why = options_refusal(o); !why.empty()) return bad_input(err, why);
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
        if (!host::all_digits(text)) {
            return bad_input(
                err, "--devolver debe ser un número del comprobante: \"" + o.give_back + "\"");
        }
        const auto n = static_cast<std::int32_t>(rt::to_long(text));
        if (!give_back_voucher_number(GLO.CIAUSR.clip(), type, key, n)) {
            // The procedure's words say why, or where the detail is.
            if (!office_notices().empty()) return failed(err, take_office_reasons());
            return failed(err, "el número " + o.give_back + " del comprobante " + type +
                                   " (clave " + key + ") no se devolvió: " + reasons_in_line());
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

// A voucher with its lines, as the commands show it.
int voucher(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string key = rt::trim(o.voucher_key), type = rt::trim(o.type),
                      number = rt::trim(o.number);
    if (const std::string why = options_refusal(o); !why.empty()) return bad_input(err, why);
    host::VoucherView view;
    std::string why;
    if (host::load_voucher(key, type, number, view, why) != 0) return failed(err, why);
    if (o.json) {
        out << view.doc.dump(2) << "\n";
        return 0;
    }
    for (const std::string& line : view.text) out << line << "\n";
    return 0;
}

// ---- Posting of payment orders and notes ----------------------------------------------

constexpr int kStorage = 5;

// A row the command names, found: 0; else "`what` no existe" refused (2).
int missing(bool found, const std::string& what, std::ostream& err) {
    return found ? 0 : bad_input(err, what + " no existe");
}

// A posting its procedure refused (`what` names the document, after " de"): nothing was
// written, the procedure's words say why.
int not_posted(std::ostream& err, const std::string& what) {
    return failed(err, "CONTABILIZACION NO REALIZADA" + what + ": nada se escribió. " +
                           take_office_reasons());
}

// The payment order, the invoice or the bank movement of a key into its table's buffer; false
// when the key is blank or names none.
bool read_order(const std::string& order) {
    if (order.empty()) return false;
    CIG.clear();
    CIG.CNSCIG = order;
    return CIG.get(CIG.CIGLLAVE0);
}
bool read_invoice(const std::string& key) {
    if (key.empty()) return false;
    FCT.clear();
    FCT.CNSFCT = key;
    return FCT.get(FCT.FCTLLAVE0);
}
bool read_movement(const std::string& key) {
    if (key.empty()) return false;
    MBC.clear();
    MBC.CNSMBC = key;
    return MBC.get(MBC.MBCLLAVE0);
}

// The bank account of the options in BCT: 0, else refused (2).
int bank_account_missing(const AccountingOptions& o, std::ostream& err) {
    rt::OpenedHere bct(BCT);
    BCT.clear();
    BCT.BANCO = rt::trim(o.bank);
    BCT.SUCURSAL = rt::trim(o.branch);
    BCT.CTA_BCO = rt::trim(o.bank_account);
    return missing(BCT.get(BCT.BCTLLAVE),
                   "la cuenta bancaria " + rt::trim(o.bank) + "/" + rt::trim(o.branch) + "/" +
                       rt::trim(o.bank_account),
                   err);
}

// The order and its first item into the CIG and CIGD buffers, and the item's payment form
// into FPF's, as the modules that post an order leave them.
bool load_order(const std::string& order) {
    if (!read_order(order)) return false;
    CIGD.clear();
    if (CIGD.send_sql("SELECT * FROM CIGD WHERE CIGD.CNSCIG = " + FNSQLFMT(order) +
                      " ORDER BY CIGD.CNSFCT") &&
        !CIGD.next()) {
        CIGD.clear();
    }
    FPF.clear();
    FPF.FORMAPAGO = CIGD.FORMAPAGO.clip();
    if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
    return true;
}

// The disbursement-number mode: the option, else the parameter of the payment form, else the
// general one.
std::uint8_t disbursement_mode(const AccountingOptions& o, const std::string& form) {
    if (!o.egreso_mode.empty()) return static_cast<std::uint8_t>(rt::to_long(o.egreso_mode));
    const std::string own = "CIG:NRO_EGRESO" + form;
    if (!form.empty() && find_named_parameter(own)) {
        return static_cast<std::uint8_t>(rt::to_long(LEERVSV(own)));
    }
    return static_cast<std::uint8_t>(
        rt::to_long(LEERVSV("CIG:NRO_EGRESO", 0, "Forma de generar nro egreso", "Numerica", "1")));
}

DtoPostingGroup posting_group(const AccountingOptions& o, const std::string& form_kind) {
    DtoPostingGroup dto;
    dto.GEN_EGRESO = disbursement_mode(o, FPF.FORMAPAGO.clip());
    dto.EGRESO_BCO = o.without_bank_type ? 0 : 1;
    dto.DETALLE = o.third_detail ? 1 : 0;
    dto.BANCO = rt::trim(o.bank);
    dto.SUCURSAL = rt::trim(o.branch);
    dto.CTA_BCO = rt::trim(o.bank_account);
    dto.EGRESOBCO = o.egreso.empty() ? form_kind : o.egreso;
    return dto;
}

// The bank movement of the order (made under its number) with its lines.
void show_movement(const std::string& number, std::ostream& out, nlohmann::ordered_json& doc) {
    rt::OpenedHere mbc(MBC), mbcd(MBCD);
    if (!read_movement(number)) {
        out << "Ningún movimiento bancario\n";
        return;
    }
    out << "Movimiento bancario " << MBC.CNSMBC.clip() << " del " << trace_date(MBC.FECHA) << ": "
        << MBC.BANCO.clip() << "/" << MBC.SUCURSAL.clip() << "/" << MBC.CTA_BCO.clip() << " "
        << MBC.DB_CR.clip() << " " << amount(MBC.VALOR) << "\n";
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    if (MBCD.send_sql("SELECT * FROM MBCD WHERE MBCD.CNSMBC = " + FNSQLFMT(number) +
                      " ORDER BY MBCD.ITEM")) {
        while (MBCD.next()) {
            out << "  " << MBCD.ITEM.clip() << " " << MBCD.CONCEPTO.clip() << " "
                << MBCD.DB_CR.clip() << " " << amount(MBCD.VALOR) << "\n";
            lines.push_back({{"item", MBCD.ITEM.clip()},
                             {"concepto", MBCD.CONCEPTO.clip()},
                             {"db_cr", MBCD.DB_CR.clip()},
                             {"valor", MBCD.VALOR}});
        }
    }
    doc["movimiento"] = {{"cnsmbc", MBC.CNSMBC.clip()},
                         {"fecha", trace_date(MBC.FECHA)},
                         {"db_cr", MBC.DB_CR.clip()},
                         {"valor", MBC.VALOR},
                         {"lineas", lines}};
}

// What a posting made: the voucher, the numbers and (for an order) its bank movement.
int show_posting(const AccountingOptions& o, const std::string& voucher_key,
                 nlohmann::ordered_json doc, const std::string& movement, std::ostream& out,
                 std::ostream& err) {
    host::VoucherView view;
    std::string why;
    if (host::load_voucher(voucher_key, "", "", view, why) != 0) return failed(err, why);
    std::ostringstream text;
    for (const std::string& line : view.text) text << line << "\n";
    doc["comprobante"] = view.doc;
    if (!movement.empty()) show_movement(movement, text, doc);
    doc["avisos"] = office_notices();  // the notices in words, as the screen says them
    if (o.json) {
        out << doc.dump(2) << "\n";
    } else {
        out << text.str();
    }
    return 0;
}

int post_payment_order(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string order = rt::trim(o.order);
    rt::OpenedHere cig(CIG), cigd(CIGD), fpf(FPF), chqt(CHQT), mbc(MBC);
    if (const int s = missing(load_order(order), "la orden de pago " + order, err)) return s;
    const std::string record = rt::trim(o.payment_record);
    CHQT.clear();
    CHQT.CNSCHQT = static_cast<std::int32_t>(rt::to_long(record));
    if (!host::all_digits(record) || !CHQT.get(CHQT.CHQTLLAVE) || CHQT.CNSCIG.clip() != order) {
        return bad_input(err, "el registro de pago " + record + " no es de la orden " + order);
    }
    if (const int s = bank_account_missing(o, err)) return s;
    DtoPostingGroup dto = posting_group(o, FPF.EGRESOBCO.clip());
    dto.TABLACNS = record;
    rt::Queue<OrderEntry> orders;
    orders.buffer.CNSCIG = order;
    orders.add();
    rt::Queue<MchRecord> lines;
    // The posting, its bank movement and the movement's bank balances commit together.
    rt::Transaction unit;
    if (!unit.active()) return failed(err, "NO SE PUDO INICIAR LA TRANSACCION");
    const std::uint8_t result = CONT_CIG_1(orders, lines, dto);
    std::uint8_t balances = 0;
    if (result == 0) {
        if (read_movement(order)) {
            // The bank balances carried up to the end of the later of this month and the
            // movement's.
            auto month_end = [](rt::Date d) {
                return rt::make_date(rt::month_of(d) + 1, 1, rt::year_of(d)) - 1;
            };
            GLO.FCIERRE = std::max(month_end(rt::today()), month_end(MBC.FECHA));
            rt::Queue<BankAccountEntry> all;
            balances = OCONTROLBCO(1, all, 0, {});
        }
    }
    if (result != 0 || balances != 0) {
        unit.rollback();
        err << "Egreso " << dto.N_CBTE.clip() << ", cheque " << dto.N_CHEQUE.clip()
            << " (no quedaron)\n";
        return not_posted(err, " de la orden " + order);
    }
    if (!unit.commit()) return failed(err, "la contabilización no se pudo guardar", kStorage);
    out << "Orden " << order << " contabilizada: egreso " << dto.N_CBTE.clip() << ", cheque "
        << dto.N_CHEQUE.clip() << "\n";
    const std::string key = read_order(order) && !CIG.CNSCIGT.blank() ? CIG.CNSCIGT.clip() : order;
    nlohmann::ordered_json doc{
        {"orden", order}, {"egreso", dto.N_CBTE.clip()}, {"cheque", dto.N_CHEQUE.clip()}};
    return show_posting(o, key, doc, order, out, err);
}

int post_orders(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<std::string> orders;
    for (const std::string& given : o.orders) {
        if (!rt::trim(given).empty()) orders.push_back(rt::trim(given));
    }
    if (orders.empty()) return bad_input(err, "--ordenes no nombra ninguna orden");
    rt::OpenedHere cig(CIG), cigd(CIGD), fpf(FPF);
    for (const std::string& order : orders) {
        if (const int s = missing(load_order(order), "la orden de pago " + order, err)) return s;
    }
    if (const int s = bank_account_missing(o, err)) return s;
    // The buffers hold the last order and its item, as the posting reads them.
    load_order(orders.back());
    const std::string key = CIG.CNSCIGT.blank() ? orders.back() : CIG.CNSCIGT.clip();
    DtoPostingGroup dto = posting_group(o, FPF.EGRESOBCO.clip());
    dto.TABLACNS = rt::trim(o.movement);
    rt::Queue<OrderEntry> queue;
    for (const std::string& order : orders) {
        queue.buffer.CNSCIG = order;
        queue.add();
    }
    rt::Queue<QmchEntry> lines;
    if (CONT_CIG(queue, lines, dto) != 0) {
        return not_posted(err, "");
    }
    out << "Órdenes contabilizadas: egreso " << dto.N_CBTE.clip() << ", cheque "
        << dto.N_CHEQUE.clip() << "\n";
    nlohmann::ordered_json doc{
        {"ordenes", orders}, {"egreso", dto.N_CBTE.clip()}, {"cheque", dto.N_CHEQUE.clip()}};
    return show_posting(o, key, doc, "", out, err);
}

int post_bank_movement(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string key = rt::trim(o.movement);
    rt::OpenedHere mbc(MBC), fpf(FPF);
    if (const int s = missing(read_movement(key), "el movimiento bancario " + key, err)) return s;
    FPF.clear();
    FPF.FORMAPAGO = MBC.FORMAPAGO.clip();
    if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
    const std::string mode =
        rt::num_text(static_cast<int>(disbursement_mode(o, MBC.FORMAPAGO.clip())));
    if (CONT_MBC(mode) != 0) {
        return not_posted(err, " del movimiento " + key);
    }
    read_movement(key);
    out << "Movimiento " << key << " contabilizado: " << MBC.COMPROBANTE.clip() << " "
        << MBC.DOCUMENTO.clip() << ", egreso " << MBC.N_CBTE.clip() << "\n";
    nlohmann::ordered_json doc{{"movimiento_contabilizado", key}, {"egreso", MBC.N_CBTE.clip()}};
    return show_posting(o, key, doc, key, out, err);
}

int post_note(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string key = rt::trim(o.note);
    rt::OpenedHere ndc(NDC);
    NDC.clear();
    NDC.NDCCNS = key;
    if (const int s = missing(!key.empty() && NDC.get(NDC.NDCLLAVE), "la nota " + key, err))
        return s;
    DtoNoteGroup dto;
    dto.TIPO = o.note_mode;
    rt::Queue<MchRecord> lines;
    CONT_NDC(dto, lines);
    if (dto.ERROR != 0) {
        return not_posted(err, " de la nota " + key);
    }
    out << "Nota " << key << " contabilizada: " << dto.COMPROBANTE.clip() << " "
        << dto.DOCUMENTO.clip() << "\n";
    nlohmann::ordered_json doc{{"nota", key}};
    return show_posting(o, key, doc, "", out, err);
}

int post_order_lines(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string order = rt::trim(o.order);
    rt::OpenedHere cig(CIG);
    if (const int s = missing(read_order(order), "la orden de pago " + order, err)) return s;
    if (CONT_CIGH(o.lines_mode) != 0) {
        return not_posted(err, " de la orden " + order);
    }
    read_order(order);
    out << "Orden " << order << " contabilizada: " << CIG.COMPROBANTE.clip() << " "
        << CIG.DOCUMENTO.clip() << ", consecutivo " << CIG.N_CBTE.clip() << "\n";
    nlohmann::ordered_json doc{{"orden", order}, {"consecutivo", CIG.N_CBTE.clip()}};
    return show_posting(o, order, doc, "", out, err);
}

int post_invoice(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string key = rt::trim(o.invoice);
    rt::OpenedHere fct(FCT);
    if (const int s = missing(read_invoice(key), "la factura " + key, err)) return s;
    DtoInvoiceGroup dto;
    dto.TIPO = o.invoice_mode;
    dto.CONT_TIPO = o.commitment_type ? 1 : 0;
    dto.POL_CONTABLE = o.policy ? 1 : 0;
    dto.IND_GLOBAL = o.global ? 1 : 0;
    rt::Queue<MchRecord> lines;
    CONT_FCT(dto, lines);
    if (dto.ERROR != 0) {
        return not_posted(err, " de la factura " + key);
    }
    out << "Factura " << FCT.N_FACTURA.clip() << " (" << key
        << ") contabilizada: " << dto.COMPROBANTE.clip() << " " << dto.DOCUMENTO.clip()
        << ", período " << FCT.ANOCNT.clip() << FCT.MESCNT.clip() << "\n";
    nlohmann::ordered_json doc{{"factura", key}, {"numero", FCT.N_FACTURA.clip()}};
    return show_posting(o, key, doc, "", out, err);
}

int post_deferred_charge(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string key = rt::trim(o.instalment);
    rt::OpenedHere dfrp(DFRP), dfr(DFR);
    DFRP.clear();
    DFRP.CNSDFRP = key;
    if (const int s =
            missing(!key.empty() && DFRP.get(DFRP.DFRPLLAVE), "la cuota de diferido " + key, err))
        return s;
    DtoDeferredGroup dto;
    dto.TIPO = o.instalment_mode;
    dto.POL_CONTABLE = o.policy ? 1 : 0;
    rt::Queue<MchRecord> lines;
    CONT_DFRP(dto, lines);
    if (dto.ERROR != 0) {
        return not_posted(err, " de la cuota de diferido " + key);
    }
    DFR.clear();
    DFR.CNSDFR = DFRP.CNSDFR.clip();
    DFR.get(DFR.DFRLLAVE);
    const std::string voucher_key = DFRP.ANO.clip() + DFRP.MES.clip() + key;
    out << "Cuota " << key << " del diferido " << DFRP.CNSDFR.clip()
        << " contabilizada: " << dto.COMPROBANTE.clip() << " " << dto.DOCUMENTO.clip()
        << ", período " << DFRP.ANO.clip() << DFRP.MES.clip() << ", amortizado del diferido "
        << amount(DFR.ACUM_DIFER) << "\n";
    nlohmann::ordered_json doc{
        {"cuota", key}, {"diferido", DFRP.CNSDFR.clip()}, {"amortizado", DFR.ACUM_DIFER}};
    return show_posting(o, voucher_key, doc, "", out, err);
}

int post_deferred_items(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string charge = rt::trim(o.charge), key = rt::trim(o.invoice);
    rt::OpenedHere dfr(DFR), fct(FCT);
    DFR.clear();
    DFR.CNSDFR = charge;
    if (const int s =
            missing(!charge.empty() && DFR.get(DFR.DFRLLAVE), "el diferido " + charge, err))
        return s;
    if (const int s = missing(read_invoice(key), "la factura " + key, err)) return s;
    // The month of the session's period.
    GinGroup gin;
    gin.TIPO = o.items_mode;
    gin.ANO = GLO.ANO.clip();
    gin.MES = zero_filled(static_cast<long>(rt::to_long(GLO.MES.clip())), 2);
    const long failures = rt::failure_count();
    CONT_DFRI(gin.block());
    if (rt::failure_count() != failures) {
        return not_posted(err, " de los diferidos de la factura " + key);
    }
    out << "Diferidos de " << gin.ANO.clip() << "/" << gin.MES.clip() << " de la factura "
        << FCT.N_FACTURA.clip() << " (" << key << ") contabilizados: " << FCT.COMPROBANTEI.clip()
        << " " << FCT.DOCUMENTOI.clip() << "\n";
    nlohmann::ordered_json doc{{"diferido", charge}, {"factura", key}};
    return show_posting(o, key, doc, "", out, err);
}

int invoice_changes(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string key = rt::trim(o.invoice);
    rt::OpenedHere fct(FCT);
    if (const int s = missing(read_invoice(key), "la factura " + key, err)) return s;
    if (FN_CHGFCT() != 0) {
        return failed(err, "CAMBIOS DE LA FACTURA " + key +
                               " NO LLEVADOS del todo a sus órdenes de pago (vea la traza)");
    }
    out << "Factura " << FCT.N_FACTURA.clip() << " (" << key
        << "): cambios llevados a sus órdenes de pago sin pagar\n";
    return 0;
}

// The fields of one line of a comma-separated file; a field in double quotes may hold commas
// and doubled quotes.
std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                fields.back() += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            fields.emplace_back();
        } else if (ch != '\r') {
            fields.back() += ch;
        }
    }
    for (std::string& f : fields) f = rt::trim(f);
    return fields;
}

// The source row of an entry by its document's kind and key ("/" between the parts of a
// key of two); false when the kind is not one the file may name or the row is missing.
bool position_source_row(const std::string& kind, const std::string& key, std::string& why) {
    auto parts = [&](std::string& first, std::string& second) {
        const std::size_t at = key.find('/');
        if (at == std::string::npos) return false;
        first = rt::trim(key.substr(0, at));
        second = rt::trim(key.substr(at + 1));
        return !first.empty() && !second.empty();
    };
    std::string first, second;
    bool found = false;
    if (kind == "MVM") {
        rt::OpenedHere m(MVM);
        MVM.clear();
        MVM.CNSMVM = static_cast<std::int32_t>(rt::to_number(key));
        found = host::all_digits(key) && MVM.get(MVM.MVMLLAVE0);
    } else if (kind == "FAIJ") {
        rt::OpenedHere f(FAIJ), c(FACJ);
        FAIJ.clear();
        FAIJ.CNSFAIJ = static_cast<std::int32_t>(rt::to_number(key));
        found = host::all_digits(key) && FAIJ.get(FAIJ.FAIJLLAVE0);
        FACJ.clear();
        FACJ.CNSFACJ = FAIJ.CNSFACJ;
        if (found && !FACJ.get(FACJ.FACJLLAVE)) FACJ.clear();
    } else if (kind == "FCTI") {
        rt::OpenedHere f(FCTI);
        FCTI.clear();
        found = parts(first, second) && host::all_digits(second);
        FCTI.CNSFCT = first;
        FCTI.N_CUOTA = static_cast<std::int16_t>(rt::to_number(second));
        found = found && FCTI.get(FCTI.FCTILLAVE);
    } else if (kind == "NDCH") {
        rt::OpenedHere n(NDCH);
        NDCH.clear();
        found = parts(first, second) && host::all_digits(second);
        NDCH.NDCCNS = first;
        NDCH.N_CUOTA = static_cast<std::int16_t>(rt::to_number(second));
        found = found && NDCH.get(NDCH.NDCHLLAVE);
    } else if (kind == "MBCD") {
        rt::OpenedHere d(MBCD), m(MBC);
        MBCD.clear();
        found = parts(first, second);
        MBCD.CNSMBC = first;
        MBCD.ITEM = second;
        found = found && MBCD.get(MBCD.MBCDLLAVE);
        MBC.clear();
        MBC.CNSMBC = first;
        if (found && !MBC.get(MBC.MBCLLAVE0)) MBC.clear();
    } else if (kind == "CIGH") {
        // The payment order's imputation "order/invoice", with its order, detail, payment
        // form and invoice item.
        rt::OpenedHere h(CIGH), g(CIG), d(CIGD), p(FPF), i(FCTI);
        found = parts(first, second);
        CIGH.clear();
        CIGH.CNSCIG = first;
        CIGH.CNSFCT = second;
        found = found && CIGH.get(CIGH.CIGHLLAVE);
        CIG.clear();
        CIG.CNSCIG = first;
        if (found && !CIG.get(CIG.CIGLLAVE0)) CIG.clear();
        CIGD.clear();
        CIGD.CNSCIG = first;
        CIGD.CNSFCT = second;
        if (found && !CIGD.get(CIGD.CIGDLLAVE)) CIGD.clear();
        FPF.clear();
        FPF.FORMAPAGO = CIGD.FORMAPAGO.clip();
        if (found && !FPF.get(FPF.FPFLLAVE)) FPF.clear();
        FCTI.clear();
        FCTI.CNSFCT = second;
        FCTI.N_CUOTA = CIGH.N_CUOTA;
        if (found && !FCTI.get(FCTI.FCTILLAVE)) FCTI.clear();
    } else if (kind == "DFRI") {
        // The deferred charge's item "instalment/item", with its concept.
        rt::OpenedHere i(DFRI), c(CPD);
        found = parts(first, second) && host::all_digits(second);
        DFRI.clear();
        DFRI.CNSDFRP = first;
        DFRI.N_CUOTA = static_cast<std::int16_t>(rt::to_number(second));
        found = found && DFRI.get(DFRI.DFRILLAVE);
        CPD.clear();
        CPD.COMPANIA = GLO.CIAUSR.clip();
        CPD.CPTODFR = DFRI.CPTODFR.clip();
        if (found && !CPD.get(CPD.CPDLLAVE)) CPD.clear();
    } else if (kind == "OCPI" || kind == "OCPC") {
        // The order's item or charge, then the receipt: "item/receipt".
        rt::OpenedHere i(OCPI), c(OCPC), p(OCP), r(RMR);
        found = parts(first, second) && host::all_digits(first) && host::all_digits(second);
        std::int32_t order = 0;
        if (kind == "OCPI") {
            OCPI.clear();
            OCPI.CNSOCPI = static_cast<std::int32_t>(rt::to_number(first));
            found = found && OCPI.get(OCPI.OCPILLAVE0);
            order = OCPI.CNSOCP;
        } else {
            OCPC.clear();
            OCPC.CNSOCPC = static_cast<std::int32_t>(rt::to_number(first));
            found = found && OCPC.get(OCPC.OCPCLLAVE0);
            order = OCPC.CNSOCP;
        }
        OCP.clear();
        OCP.CNSOCP = order;
        if (found && !OCP.get(OCP.OCPLLAVE0)) OCP.clear();
        RMR.clear();
        RMR.CNSRMR = static_cast<std::int32_t>(rt::to_number(second));
        found = found && RMR.get(RMR.RMRLLAVE0);
    } else {
        why = "la clase " + kind +
              " no se toma de un archivo (MVM, FAIJ, FCTI, NDCH, MBCD, CIGH, DFRI, OCPI, OCPC)";
        return false;
    }
    rt::clear_error();
    if (!found) why = "no existe la fila " + key + " de " + kind;
    return found;
}

// The company's invoice settings of a class (its first commitment type) into CFTP's buffer.
void invoice_settings(const std::string& invoice_class) {
    rt::OpenedHere c(CFTP);
    CFTP.clear();
    const std::string sql =
        "SELECT * FROM CFTP WHERE CFTP.CLASE = " + FNSQLFMT(invoice_class) + " ORDER BY CFTP.TIPO";
    if (!CFTP.send_sql(sql) || !CFTP.next()) CFTP.clear();
    rt::clear_error();
}

// The value of a row of a file of module entries.
const rt::AmountRule kEntryValue{2, true, 1e15, true};

// The rows of a file of module entries, posted into their vouchers (OASIENTOSCON) or, with
// `invoices`, turned into invoices (OASIENTOSFIN); one unit for the whole file.
int module_entries_file(const AccountingOptions& o, bool invoices, std::ostream& out,
                        std::ostream& err) {
    std::ifstream f(o.entries_file, std::ios::binary);
    if (!f) return bad_input(err, "no se puede leer el archivo " + o.entries_file);
    std::stringstream whole;
    whole << f.rdbuf();
    const std::string text = whole.str();
    if (!rt::is_utf8(text)) return bad_input(err, o.entries_file + " no está en UTF-8");
    std::vector<std::string> rows;
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (!rt::trim(line).empty()) rows.push_back(line);
        }
    }
    if (rows.empty()) return bad_input(err, o.entries_file + " está vacío");
    // The header names the columns, in any order.
    const std::vector<std::string> names = csv_fields(rows.front());
    const char* wanted[] = {"clase", "comprobante", "documento", "fecha", "cuenta",
                            "tipo",  "valor",       "maestro",   "fila"};
    std::vector<std::size_t> at;
    for (const char* column : wanted) {
        std::size_t i = 0;
        while (i < names.size() && rt::lower(names[i]) != column) ++i;
        if (i == names.size()) {
            return bad_input(err, o.entries_file + ": falta la columna " + column);
        }
        at.push_back(i);
    }
    auto optional = [&](const char* column) {
        std::size_t i = 0;
        while (i < names.size() && rt::lower(names[i]) != column) ++i;
        return i;
    };
    const std::size_t entry_kind = optional("clase_asiento");
    const std::size_t create = optional("crear"), invoice_class = optional("clase_factura"),
                      third = optional("tercero"), currency = optional("moneda");
    if (invoices && create == names.size()) {
        return bad_input(err, o.entries_file + ": falta la columna crear");
    }
    // Every row of the file is one unit: a refused row undoes the file.
    rt::Transaction unit;
    if (!unit.active()) return failed(err, "no se pudo iniciar la contabilización");
    long posted = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> v = csv_fields(rows[r]);
        const std::string row = "fila " + std::to_string(r + 1) + " de " + o.entries_file;
        auto field = [&](std::size_t column) {
            return at[column] < v.size() ? v[at[column]] : std::string();
        };
        auto refuse = [&](const std::string& why, int status) {
            unit.rollback();
            err << "nomina: accounting: " << row << ": " << why
                << "; no se contabilizó ninguna fila del archivo\n";
            if (rt::failure_count() == 0) rt::count_failure();
            return status;
        };
        const std::string kind = rt::upper(field(0));
        std::string why;
        const rt::Date date = host::iso_date(field(3), why);
        if (date == rt::Date{}) return refuse("fecha: " + why, 2);
        // The entry's amount as every amount is read: pesos and centavos, a sign taken.
        double amount_given = 0;
        if (!rt::read_amount(field(6), kEntryValue, amount_given, why))
            return refuse("valor: " + why, 2);
        if (field(4).empty()) return refuse("falta la cuenta", 2);
        if (!position_source_row(kind, field(8), why)) return refuse(why, 2);
        QcuedEntry& e = data::module_entries().buffer;
        e = QcuedEntry{};
        e.CUENTA = field(4);
        e.TIPO = rt::upper(field(5));
        e.VALOR = amount_given;
        e.MAESTRO = field(7);
        e.CLASE = entry_kind < v.size() ? rt::upper(v[entry_kind]) : std::string();
        const std::string year = rt::num_text(static_cast<long>(rt::year_of(date)));
        const std::string month = zero_filled(rt::month_of(date), 2);
        auto optional_field = [&](std::size_t column, const std::string& otherwise) {
            return column < v.size() && !v[column].empty() ? v[column] : otherwise;
        };
        if (invoices) {
            if (kind != "MVM" && kind != "OCPI" && kind != "OCPC") {
                return refuse("una factura se hace de asientos MVM, OCPI u OCPC", 2);
            }
            const std::string klass = rt::upper(optional_field(invoice_class, "P"));
            invoice_settings(klass);
            const std::string source_third =
                kind == "MVM" ? MVM.IDTERCERO.clip() : OCP.IDTERCERO.clip();
            const std::string created = optional_field(create, "0");
            if (OASIENTOSFIN(kind, klass, date, optional_field(third, source_third),
                             optional_field(currency, "001"), created == "1" ? 1 : 0) != 1) {
                return refuse("factura rehusada: " + reasons_in_line(), 1);
            }
            ++posted;
            out << "Fila " << r + 1 << ": " << kind << " factura " << FCT.N_FACTURA.clip() << " "
                << field(4) << " " << e.TIPO.clip() << " " << amount(amount_given)
                << ", total de la factura " << amount(FCT.VR_FACTURA) << "\n";
            continue;
        }
        rt::Queue<MchRecord> lines;
        if (OASIENTOSCON(kind, field(1), field(2), date, year, month, 0, std::nullopt, lines) !=
            0) {
            return refuse("asiento rehusado: " + reasons_in_line(), 1);
        }
        ++posted;
        out << "Fila " << r + 1 << ": " << kind << " " << field(1) << " " << field(2) << " " << year
            << month << " " << field(4) << " " << e.TIPO.clip() << " " << amount(amount_given)
            << "\n";
    }
    if (!unit.commit()) return failed(err, "no se pudo guardar la contabilización");
    out << (invoices ? "Asientos llevados a facturas: " : "Asientos contabilizados: ") << posted
        << "\n";
    return 0;
}

int deferred_days(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    std::string why;
    const rt::Date start = host::iso_date(o.first_day, why);
    if (start == rt::Date{}) return bad_input(err, "--inicio: " + why);
    const rt::Date end = host::iso_date(o.last_day, why);
    if (end == rt::Date{}) return bad_input(err, "--fin: " + why);
    if (end < start) return bad_input(err, "--fin es anterior a --inicio");
    if (o.instalments < 1) return bad_input(err, "--cuotas debe ser 1 o más");
    rt::Queue<QdiasDfrEntry> q;
    q.buffer.TIPO_CAL = rt::upper(rt::trim(o.calendar));
    q.buffer.F_INICIAL = start;
    q.buffer.F_FINAL = end;
    q.buffer.AMORTIZA = o.instalments;
    q.add();
    DIAS_DFR(q);
    for (const QdiasDfrEntry& row : q.entries()) {
        out << rt::format_date(row.FECHA, "@D6.") << "\t" << row.NDIAS << "\n";
    }
    const QdiasDfrEntry& last = q.entries().back();
    out << "Meses " << q.records() << ", días " << last.TOTAL_DIAS << ", hasta "
        << rt::format_date(last.F_FINAL, "@D6.") << ", cuotas " << last.AMORTIZA << "\n";
    return 0;
}

// The order's state, paid amounts of its invoices and their items, as the undo commands
// show them before and after.
void show_order(const std::string& order, std::ostream& out) {
    read_order(order);
    out << "Orden " << order << " (" << CIG.N_ORDEN.clip() << "): estado " << CIG.ESTADO.clip()
        << ", valor " << amount(CIG.VALOR) << "\n";
    rt::OpenedHere fct(FCT);
    const std::string statement =
        "SELECT * FROM FCT WHERE FCT.CNSFCT IN (SELECT CIGD.CNSFCT FROM CIGD WHERE CIGD.CNSCIG = " +
        FNSQLFMT(order) + ") ORDER BY FCT.CNSFCT";
    if (!FCT.send_sql(statement)) return;
    while (FCT.next()) {
        out << "Factura " << FCT.N_FACTURA.clip() << " (" << FCT.CNSFCT.clip() << "): valor "
            << amount(FCT.VR_FACTURA) << ", total " << amount(FCT.VR_TOTAL) << ", pagado "
            << amount(FCT.ACUM_PAG) << "\n";
    }
}

// Annuls or reverts a payment order; a failure counted by the procedure is the exit.
int undo_order(const AccountingOptions& o, std::ostream& out, std::ostream& err) {
    const std::string order = rt::trim(o.order);
    rt::OpenedHere cig(CIG);
    if (const int s = missing(read_order(order), "la orden de pago " + order, err)) return s;
    const long failures = rt::failure_count();
    const bool annul = o.command == AccountingOptions::Command::AnnulOrder;
    if (annul) {
        O_ANULACIG(order, o.cash_fund);
    } else {
        GLO.TP_APLICACION = o.application_type;
        const std::uint8_t result = REVCIG(rt::trim(o.state));
        if (result != 0 && rt::failure_count() == failures) rt::count_failure();
    }
    if (rt::failure_count() != failures) {
        return failed(err, std::string(annul ? "ANULACION" : "REVERSION") +
                               " NO REALIZADA de la orden " + order + ": nada se cambió. " +
                               take_office_reasons());
    }
    show_order(order, out);
    return 0;
}

void declare_commands(CLI::App& accounting, AccountingOptions& o) {
    using Command = AccountingOptions::Command;
    auto json_flag = [&o](CLI::App* c) {
        c->add_flag("--json", o.json, "el resultado en JSON por la salida estándar");
    };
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
    json_flag(balances);
    balances->callback([&o] { o.command = Command::Balances; });

    auto* voucher = accounting.add_subcommand(
        "voucher", "el encabezado y las líneas de un comprobante contable");
    voucher->add_option("--clave", o.voucher_key, "clave del comprobante (MCPCNS)");
    voucher->add_option("--comprobante", o.type, "tipo de comprobante");
    voucher->add_option("--documento", o.number, "número del comprobante");
    json_flag(voucher);
    voucher->callback([&o] { o.command = Command::Voucher; });

    auto* post = accounting.add_subcommand(
        "post",
        "contabiliza una orden de pago, órdenes de un pago, una nota financiera o un movimiento "
        "bancario");
    post->require_subcommand(1);
    auto* order = post->add_subcommand(
        "payment-order",
        "contabiliza una orden de pago con su registro de pago: comprobante, cheque, número de "
        "egreso y movimiento bancario (CONT_CIG_1)");
    order->add_option("--orden", o.order, "el número de la orden de pago")->required();
    order->add_option("--registro-pago", o.payment_record, "el registro de pago CNSCHQT")
        ->required();
    auto bank_options = [&o, &json_flag](CLI::App* c) {
        c->add_option("--banco", o.bank, "banco de la cuenta que paga")->required();
        host::add_branch_option(*c, o.branch, "sucursal de la cuenta")->required();
        c->add_option("--cuenta", o.bank_account, "número de la cuenta bancaria")->required();
        c->add_option("--egreso", o.egreso,
                      "C cheque, T transferencia, I o M (por omisión: el de la forma de pago)");
        c->add_option("--modo-egreso", o.egreso_mode,
                      "modo del número de egreso (por omisión: el parámetro CIG:NRO_EGRESO de la "
                      "forma de pago, o CIG:NRO_EGRESO)");
        c->add_flag("--sin-comprobante-banco", o.without_bank_type,
                    "el tipo de comprobante de los parámetros, no el de la cuenta bancaria");
        c->add_flag("--detalle-tercero", o.third_detail,
                    "el detalle de cada línea es el nombre del tercero");
        json_flag(c);
    };
    bank_options(order);
    order->callback([&o] { o.command = Command::PostPaymentOrder; });
    auto* orders = post->add_subcommand(
        "order", "contabiliza órdenes (las de un pago global en un comprobante) (CONT_CIG)");
    orders
        ->add_option("--ordenes", o.orders,
                     "los números de las órdenes de pago, separados por comas")
        ->required()
        ->delimiter(',');
    orders->add_option("--movimiento", o.movement, "el número del movimiento bancario del pago");
    bank_options(orders);
    orders->callback([&o] { o.command = Command::PostOrders; });
    auto* note =
        post->add_subcommand("note", "contabiliza una nota financiera con sus líneas (CONT_NDC)");
    note->add_option("--nota", o.note, "la nota NDCCNS")->required();
    note->add_option("--modo", o.note_mode,
                     "N el tipo de comprobante de los parámetros, M el de la nota (por "
                     "omisión: N)");
    json_flag(note);
    note->callback([&o] { o.command = Command::PostNote; });
    auto* movement = post->add_subcommand(
        "bank-movement",
        "contabiliza un movimiento bancario con sus líneas, con su número de egreso (CONT_MBC)");
    movement->add_option("--movimiento", o.movement, "el número del movimiento bancario")
        ->required();
    movement->add_option("--modo-egreso", o.egreso_mode,
                         "modo del número de egreso (por omisión: el parámetro CIG:NRO_EGRESO de "
                         "la forma de pago, o CIG:NRO_EGRESO)");
    json_flag(movement);
    movement->callback([&o] { o.command = Command::PostBankMovement; });
    auto* order_lines = post->add_subcommand(
        "order-lines",
        "contabiliza las líneas contables de una orden de pago, una línea del comprobante por "
        "línea de la orden, con el consecutivo de la orden (CONT_CIGH)");
    order_lines->add_option("--orden", o.order, "el número de la orden de pago")->required();
    order_lines->add_option("--modo", o.lines_mode,
                            "N el tipo de comprobante de los parámetros, M el de una "
                            "contabilización anterior, con el aviso final (por omisión: N)");
    json_flag(order_lines);
    order_lines->callback([&o] { o.command = Command::PostOrderLines; });
    auto* invoice = post->add_subcommand(
        "invoice", "contabiliza una factura con sus ítems en un comprobante (CONT_FCT)");
    invoice->add_option("--factura", o.invoice, "la factura CNSFCT")->required();
    invoice->add_option("--modo", o.invoice_mode,
                        "N el tipo de comprobante de los parámetros, M el de una contabilización "
                        "anterior, con el aviso final y las órdenes de pago de la factura (por "
                        "omisión: N)");
    invoice->add_flag("--tipo-compromiso", o.commitment_type,
                      "el tipo de comprobante del tipo de compromiso de la factura (CFTP)");
    invoice->add_flag("--politica", o.policy,
                      "la cuenta de cada ítem por la política contable de su imputación "
                      "(la fila CUTP de la política con el tipo de asiento FCTI)");
    invoice->add_flag("--global", o.global,
                      "parte de una contabilización mayor: el comprobante anterior se deja");
    json_flag(invoice);
    invoice->callback([&o] { o.command = Command::PostInvoice; });
    auto* deferred = post->add_subcommand(
        "deferred-charge",
        "contabiliza una cuota de un diferido con sus ítems en un comprobante y la suma a lo "
        "amortizado del diferido (CONT_DFRP)");
    deferred->add_option("--cuota", o.instalment, "la cuota CNSDFRP")->required();
    deferred->add_option("--modo", o.instalment_mode,
                         "N el tipo de comprobante de los parámetros de diferidos, M el de una "
                         "contabilización anterior, con el aviso final (por omisión: N)");
    deferred->add_flag("--politica", o.policy,
                       "la cuenta de cada ítem por la política contable de su concepto");
    json_flag(deferred);
    deferred->callback([&o] { o.command = Command::PostDeferredCharge; });
    auto* items = post->add_subcommand(
        "deferred-items",
        "contabiliza los ítems de la factura de un diferido en un comprobante cuando los "
        "diferidos del mes cuadran (CONT_DFRI); el mes es el del periodo, --anio y --mes");
    items->add_option("--diferido", o.charge, "el diferido CNSDFR")->required();
    items->add_option("--factura", o.invoice, "la factura CNSFCT")->required();
    items
        ->add_option("--modo", o.items_mode,
                     "N el tipo de comprobante de los parámetros y un número nuevo; M el "
                     "comprobante anterior de la factura, con el aviso final")
        ->required();
    json_flag(items);
    items->callback([&o] { o.command = Command::PostDeferredItems; });
    auto* entries = post->add_subcommand(
        "entries",
        "contabiliza los asientos que otro módulo entrega, uno por fila de un archivo CSV "
        "(UTF-8; columnas clase, comprobante, documento, fecha, cuenta, tipo, valor, maestro, "
        "fila y, si hace falta, clase_asiento), cada uno en el comprobante de su documento "
        "(OASIENTOSCON); todo el archivo o nada");
    host::add_file_option(*entries, o.entries_file, "el archivo de asientos")->required();
    entries->callback([&o] { o.command = Command::PostEntries; });
    auto* invoice_entries = accounting.add_subcommand(
        "invoice-entries",
        "lleva a facturas los asientos de inventario o de compras que entrega otro módulo, uno "
        "por fila de un archivo CSV (las columnas de post entries y crear; clase_factura, "
        "tercero y moneda si hacen falta) (OASIENTOSFIN); todo el archivo o nada");
    host::add_file_option(*invoice_entries, o.entries_file, "el archivo de asientos")->required();
    invoice_entries->callback([&o] { o.command = Command::InvoiceEntries; });
    auto* changes = accounting.add_subcommand(
        "invoice-changes",
        "lleva el número y los ítems de una factura a sus órdenes de pago sin pagar y rehace "
        "sus movimientos bancarios (FN_CHGFCT)");
    changes->add_option("--factura", o.invoice, "la factura CNSFCT")->required();
    changes->callback([&o] { o.command = Command::InvoiceChanges; });
    auto* days = accounting.add_subcommand(
        "deferred-days",
        "los meses de amortización de un diferido y los días de cada uno (DIAS_DFR)");
    days->add_option("--inicio", o.first_day, "la fecha inicial, AAAA-MM-DD")->required();
    days->add_option("--fin", o.last_day, "la fecha final, AAAA-MM-DD")->required();
    days->add_option("--cuotas", o.instalments, "el número de cuotas")->required();
    days->add_option("--calendario", o.calendar,
                     "C meses comerciales de 30 días; otro valor el calendario (por omisión)");
    days->callback([&o] { o.command = Command::DeferredDays; });
    auto* annul = accounting.add_subcommand(
        "annul-order",
        "anula una orden de pago: devuelve a sus facturas lo que pagó, libera sus notas y la "
        "retira de la caja menor (O_ANULACIG)");
    annul->add_option("--orden", o.order, "el número de la orden de pago")->required();
    annul->add_option("--caja", o.cash_fund,
                      "la caja menor (FACJ) de la que se retiran sus facturas, o N (por "
                      "omisión: N)");
    annul->callback([&o] { o.command = Command::AnnulOrder; });
    auto* revert = accounting.add_subcommand(
        "revert-order",
        "lleva una orden de pago a otro estado devolviendo a sus facturas lo que pagó (REVCIG)");
    revert->add_option("--orden", o.order, "el número de la orden de pago")->required();
    revert->add_option("--estado", o.state, "el estado que toma la orden (un carácter)");
    revert->add_option("--tipo-aplicacion", o.application_type,
                       "tipo de aplicación de la tesorería; la reversión solo obra con 1 (por "
                       "omisión: 1)");
    revert->callback([&o] { o.command = Command::RevertOrder; });
    for (CLI::App* parent : {post, &accounting}) {
        for (CLI::App* command : parent->get_subcommands({})) {
            command->group("Órdenes");
            command->get_help_ptr()->group("Opciones");
            command->fallthrough();
        }
    }
}

int run_accounting(const AccountingOptions& o, host::Output& output) {
    std::ostream& out = o.json ? output.results() : output.text();
    std::ostream& err = output.err();
    if (GLO.USUARIO.blank()) GLO.USUARIO = WEP.USUARIO.str();
    // The procedures' notices of this run; their trace lines stay in the trace file.
    forget_office_notices();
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
        case AccountingOptions::Command::PostPaymentOrder:
            status = post_payment_order(o, out, err);
            break;
        case AccountingOptions::Command::PostOrders:
            status = post_orders(o, out, err);
            break;
        case AccountingOptions::Command::PostNote:
            status = post_note(o, out, err);
            break;
        case AccountingOptions::Command::PostBankMovement:
            status = post_bank_movement(o, out, err);
            break;
        case AccountingOptions::Command::PostOrderLines:
            status = post_order_lines(o, out, err);
            break;
        case AccountingOptions::Command::PostInvoice:
            status = post_invoice(o, out, err);
            break;
        case AccountingOptions::Command::InvoiceChanges:
            status = invoice_changes(o, out, err);
            break;
        case AccountingOptions::Command::DeferredDays:
            status = deferred_days(o, out, err);
            break;
        case AccountingOptions::Command::PostDeferredCharge:
            status = post_deferred_charge(o, out, err);
            break;
        case AccountingOptions::Command::PostDeferredItems:
            status = post_deferred_items(o, out, err);
            break;
        case AccountingOptions::Command::PostEntries:
            status = module_entries_file(o, false, out, err);
            break;
        case AccountingOptions::Command::InvoiceEntries:
            status = module_entries_file(o, true, out, err);
            break;
        case AccountingOptions::Command::AnnulOrder:
        case AccountingOptions::Command::RevertOrder:
            status = undo_order(o, out, err);
            break;
    }
    // The notices no refusal said, each once.
    for (const std::string& notice : office_notices()) output.text() << notice << "\n";
    forget_office_notices();
    return status;
}

class Accounting final : public host::Command {
  public:
    Accounting()
        : Command({"accounting",
                   host::Stage::Accounting,
                   10,
                   "contabilidad de documentos financieros: números de comprobante, "
                   "consecutivos, números de egreso, saldos de cuentas, comprobantes y la "
                   "contabilización de órdenes de pago, notas y facturas, y la anulación y "
                   "reversión de órdenes",
                   "Nomina:Contabilidad",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override { declare_commands(command, o_); }

    // What the options alone say is wrong, refused before anything is opened.
    std::string check() const override {
        const std::string why = options_refusal(o_);
        return why.empty() ? why : "accounting: " + why;
    }
    bool json() const override { return o_.json; }

    int run(host::Session& s) override {
        if (const int refused = host::refused_without_command_rights("accounting", s.output))
            return refused;
        return run_accounting(o_, s.output);
    }

  private:
    AccountingOptions o_;
};

const host::Registration<Accounting> registered;

}  // namespace
