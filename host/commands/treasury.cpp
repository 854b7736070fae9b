// nomina treasury: payment records of a payroll period, a settlement, a garnishment payment,
// a payment order or a bank movement; the net pay split over an employee's accounts; the
// monthly balances of a bank account; the annulment of a bank movement; the global payment
// of payment orders.
#include "common/treasury.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/money.h"
#include "common/notices.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/lock_words.h"
#include "data/roles.h"
#include "data/run_lock.h"
#include "data/tables/bct.h"
#include "data/tables/chqc.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/lqe.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/mcp.h"
#include "data/tables/sbc.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/engine_words.h"
#include "host/option_checks.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "host/voucher_view.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

// Runs the treasury subcommands: CLI11 callbacks note the chosen one in a TreasuryOptions, check()
// rejects contradictory options, and run() tests the rights, sets GLO.FCIERRE and dispatches to a
// function for that subcommand. Those functions mostly validate the input, load shared table
// buffers and GLO fields, call a procedure such as O_GENCHQT or CREAR_MBC that works from them,
// then read the tables again to report what was written. Results go to out.results(), messages to
// out.text() and the JSON document, when asked for, to out.document(). Procedure notices gather in
// a shared list that run() empties before the command and prints after it.
constexpr int kCommandsTreasuryBadInput = 2;
// The exit status when another holder has the lock, so that a script can tell a run worth
// repeating later from bad input (2) or a storage failure (5).
constexpr int kRefused = 4;
constexpr int kCommandsTreasuryStorage = 5;
// A net to split is below a million million pesos.
constexpr double kNetBound = 1e12;
// A net to split: pesos and centavos, zero taken.
const host::AmountRule kNet{2, true, kNetBound};

// One set of options serves all the subcommands, so a field can have several uses: movement is a
// payment source in payments and the movement to annul in annul. Numbers stay as typed text, which
// lets the messages quote them and lets check() test them before they are converted.
struct TreasuryOptions {
    enum class Command {
        Payments,
        Split,
        Balances,
        Annul,
        PayOrders,
        BankMovement,
        Batch,
        BatchOrder
    };
    Command command = Command::Payments;
    std::string employees, settlement, garnishment, order, movement;
    bool trace = false;
    bool regenerate = false;
    std::string employee, net;
    std::string bank, branch, account;
    std::string closing;
    std::string from_month;
    std::string voucher_type, document, description, orders;
    bool json = false;
    // batch
    bool create = false, older = false, post = false;
    std::string batch, date;
};

// Returns the status as well as printing, so a caller can leave with a single return statement.
// Unlike failed_commands_treasury it leaves the failure count alone.
int bad_input_commands_treasury(std::ostream& err, const std::string& message) {
    err << "nomina: treasury: " << message << "\n";
    return kCommandsTreasuryBadInput;
}

// For work that was refused or went wrong after the input was accepted. The status is 1 unless the
// caller passes kRefused or kCommandsTreasuryStorage.
int failed_commands_treasury(std::ostream& err, const std::string& message, int status = 1) {
    err << "nomina: treasury: " << message << "\n";
    // Counts a failure only when the runtime has none yet, so that one already counted by a
    // procedure is not counted twice.
    if (rt::failure_count() == 0) rt::count_failure();
    return status;
}

// Splits at commas, trims the items and drops blank ones; repeated items are kept, in the order
// given.
std::vector<std::string> split_list(const std::string& s) {
    std::vector<std::string> out;
    std::string item;
    // The added comma closes the last item through the same branch as the others: "E001, ,E002"
    // becomes "E001, ,E002," and gives E001 and E002, while an empty text gives an empty list.
    for (char c : s + ",") {
        if (c == ',') {
            if (!rt::trim(item).empty()) out.push_back(rt::trim(item));
            item.clear();
        } else {
            item += c;
        }
    }
    return out;
}

// Digits and nothing else: an empty text, a sign, a blank or a decimal point gives false, so "12"
// passes and "-12" or "1.5" does not.
bool whole_number(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// An amount as the office reads it ("$ 1.792.048"), whole pesos as the payments are.
std::string money(double v) {
    // Rounding touches only the printed text; totals are summed from the stored values, and the
    // JSON documents carry those values unrounded.
    return amounts::money(rt::round_to(v, 1));
}

// Works in a fixed order: validate the source, take the run lock, take the payroll reading lock
// for MLQ, note the last payment number, generate, report, and only then choose the exit status.
// The new records are found by their number, since O_GENCHQT does not hand them back here.
int payments(const TreasuryOptions& o, host::Output& out) {
    std::ostream& err = out.text();
    // MLQ, the payroll of the period in GLO, stands unless a document option replaces it. check()
    // admits at most one of the four options, so the order of the tests below does not matter.
    std::string source = "MLQ", key;
    std::int32_t number = 0;
    // LQE and EBE are identified by a number and CIG and MBC by a text key. The comma operator
    // keeps both assignments under the one condition.
    if (!o.settlement.empty())
        source = "LQE", number = static_cast<std::int32_t>(rt::to_long(o.settlement));
    if (!o.garnishment.empty())
        source = "EBE", number = static_cast<std::int32_t>(rt::to_long(o.garnishment));
    if (!o.order.empty()) source = "CIG", key = o.order;
    if (!o.movement.empty()) source = "MBC", key = o.movement;
    const std::string type = GLO.TIPO_NOM.clip(), klass = GLO.CLASE_NOM.clip(),
                      year = GLO.ANO.clip(), month = GLO.MES.clip(), period = GLO.PRD.clip();
    rt::Queue<QbceEntry> selection;
    // Starts with the whole payroll type and class; --empleados narrows it and a settlement
    // replaces it further down.
    std::string lock_employees =
        " EMP.TIPO_NOM = " + FNSQLFMT(type) + " AND EMP.CLASE_NOM = " + FNSQLFMT(klass);
    std::string scope;
    std::string said;  // what is generated, as the office reads it
    if (source == "MLQ") {
        std::string why;
        // Only a payroll run depends on the period, so the calendar is checked in this branch and
        // not for the document sources.
        if (!host::period_in_calendar(why)) return bad_input_commands_treasury(err, why);
        std::string in_list;
        for (const std::string& code : split_list(o.employees)) {
            if (!host::employee_exists(code, why)) return bad_input_commands_treasury(err, why);
            // A fresh entry before each add, so that no field of the previous employee is carried
            // into the next one.
            selection.buffer = QbceEntry{};
            selection.buffer.EMPLEADO = code;
            selection.add();
            // The first code gets no comma before it. With no codes the list stays empty, and the
            // lock condition keeps covering the whole type and class.
            in_list += (in_list.empty() ? "" : ",") + FNSQLFMT(code);
        }
        if (!in_list.empty()) lock_employees += " AND EMP.EMPLEADO IN (" + in_list + ")";
        // For type N, class 1, year 2026, month 12 and period 1 this reads "O_GENCHQT MLQ N 1
        // 2026-12-1". The employees are not part of the name; they go to the lock through
        // lock_employees.
        scope = "O_GENCHQT MLQ " + type + " " + klass + " " + year + "-" + month + "-" + period;
        said =
            "de la nómina " + type + "/" + klass + " de " + rt::period_words(year, month, period);
    } else if (source == "LQE") {
        rt::OpenedHere lqe(LQE);
        // The lookup takes its key from the record buffer, so the buffer is cleared and the key
        // field set before get(). The other lookups by key below follow the same pattern.
        LQE.clear();
        LQE.CNS = number;
        if (!LQE.get(LQE.LQELLAVE0)) {
            return bad_input_commands_treasury(err,
                                               "la liquidación " + o.settlement + " no existe");
        }
        // Replaces the payroll condition instead of adding to it: a settlement concerns one
        // employee, who need not belong to the type and class held in GLO.
        lock_employees = " EMP.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.clip());
        scope = "O_GENCHQT LQE " + o.settlement;
        said = "de la liquidación definitiva " + o.settlement;
    } else {
        // EBE has no text key, so the number as typed takes its place: --embargo 15 gives
        // "O_GENCHQT EBE 15", and an order gives "O_GENCHQT CIG " followed by its key.
        scope = "O_GENCHQT " + source + " " + (key.empty() ? o.garnishment : key);
        said = "de " + source + " " + (key.empty() ? o.garnishment : key);
    }
    // Declared at function level, so that the lock object lives through the generation and the
    // report that follows it.
    data::RunLock lock;
    // MLQ and LQE lock the employees that match the condition. The other sources have no such
    // condition, so they lock a single unit made from the first 20 characters of the scope;
    // "O_GENCHQT CIG " uses 14 of them, which leaves six for the key.
    const auto taken =
        source == "MLQ" || source == "LQE"
            ? lock.take(rt::thread_connection(), "O_GENCHQT", scope, WEP.USUARIO.clip(),
                        lock_employees)
            : lock.take_units(rt::thread_connection(), "O_GENCHQT", scope, WEP.USUARIO.clip(),
                              "SELECT " + FNSQLFMT(scope.substr(0, 20)) + " AS UNIDAD");
    // Another run holds the lock and nothing has been written yet, so the command leaves with its
    // own status and tells who the holder is and what to do about it.
    if (taken == data::RunLock::Outcome::Held) {
        return failed_commands_treasury(err,
                                        "PAGOS NO GENERADOS: otra generación de pagos de " + scope +
                                            " está en curso (" + data::holder_text(lock.holder()) +
                                            "); " + data::wait_advice(lock.holder()),
                                        kRefused);
    }
    // The lock could not be tried at all, which differs from finding it held: the status is 5 if
    // the storage failed and 1 otherwise.
    if (taken == data::RunLock::Outcome::Failed) {
        if (rt::storage_failed())
            return failed_commands_treasury(err, lock.why(), kCommandsTreasuryStorage);
        return failed_commands_treasury(
            err, "no se pudo tomar el bloqueo de la generación de pagos: " + lock.why());
    }
    // The period's payroll lines read: never beside that payroll still computing them.
    data::WriterLocks payroll_read;
    if (source == "MLQ") {
        // Uses the same employee condition as the run lock, so that both locks cover the same
        // people. Here the scope gets the month through two_digits, while the run lock's scope
        // above uses it as GLO has it.
        const auto read = payroll_read.take(
            "O_GENCHQT",
            {data::employee_units(data::reading_scope(data::payroll_scope(
                                      type, klass, year, rt::two_digits(month), period)),
                                  lock_employees)});
        // Three ways out: a payroll run that holds the lines gives 4, a storage failure gives 5,
        // and other refusals give 1. The holder is tested first, so a plain wait is not reported
        // as a failure.
        if (read != data::WriterLocks::Outcome::Taken) {
            if (payroll_read.refused_by_holder())
                return failed_commands_treasury(
                    err, "PAGOS NO GENERADOS: " + payroll_read.refusal(), kRefused);
            if (rt::storage_failed())
                return failed_commands_treasury(err, payroll_read.why(), kCommandsTreasuryStorage);
            return failed_commands_treasury(err, "PAGOS NO GENERADOS: " + payroll_read.refusal());
        }
    }
    // Stays 0 when the table has no rows, and the query after the generation then lists every
    // record numbered above 0.
    std::int32_t last_before = 0;
    {
        rt::OpenedHere chqt(CHQT);
        // Descending order puts the highest number first, so a single next() is enough.
        if (CHQT.send_sql("SELECT * FROM CHQT ORDER BY CHQT.CNSCHQT DESC") && CHQT.next()) {
            last_before = CHQT.CNSCHQT;
        }
    }
    // Noted before the generation, so that trace_lines_after returns what was appended from here
    // on and not the lines of earlier runs.
    const long trace_from = rt::trace_file_size();
    err << "Generación de pagos " << said << "\n";
    // The eighth argument tells whether the queue names chosen employees: 1 with --empleados, 0
    // for the whole type and class. Number and key stay 0 and empty unless a document option has
    // set them.
    O_GENCHQT(source, type, klass, year, month, period, "", selection.records() > 0 ? 1 : 0,
              selection, number, key, o.trace ? 1 : 0);
    // The counts of deleted and kept records, the employees without payment and the reasons for
    // stopping come from this outcome, because the CHQT rows read below cannot show them.
    const PaymentRecordsOutcome& r = last_payment_records();
    err << "Avance: " << GLO.TREG << " %\n";
    nlohmann::ordered_json doc;
    doc["fuente"] = source;
    doc["pagos"] = nlohmann::ordered_json::array();
    double total = 0;
    long count = 0;
    {
        rt::OpenedHere chqt(CHQT);
        // If the last number was 120 and the run wrote 121 to 123, these three rows are listed;
        // payments with lower numbers, the kept ones among them, are left out.
        if (CHQT.send_sql("SELECT * FROM CHQT WHERE CHQT.CNSCHQT > " + FNSQLFMT(last_before) +
                          " ORDER BY CHQT.CNSCHQT")) {
            while (CHQT.next()) {
                ++count;
                // Summed from the stored values, not from the rounded texts, so the printed total
                // can differ slightly from the sum of the printed lines.
                total += CHQT.VALOR;
                out.results() << "  " << CHQT.EMPLEADO.clip() << "  banco " << CHQT.BANCO.clip()
                              << "/" << CHQT.SUCURSAL.clip() << "/" << CHQT.CTA_BCO.clip()
                              << "  desde " << CHQT.BANCO_G.clip() << "/" << CHQT.SUCURSAL_G.clip()
                              << "/" << CHQT.CTA_BCO_G.clip() << "  forma " << CHQT.FORMAPAGO.clip()
                              << (CHQT.ESTADO.blank() ? "" : "  estado " + CHQT.ESTADO.clip())
                              << "  valor " << money(CHQT.VALOR) << "\n";
                // The document only when asked: a record of each employee of the company.
                if (!o.json) continue;
                doc["pagos"].push_back({{"registro", CHQT.CNSCHQT},
                                        {"empleado", CHQT.EMPLEADO.clip()},
                                        {"banco", CHQT.BANCO.clip()},
                                        {"sucursal", CHQT.SUCURSAL.clip()},
                                        {"cuenta", CHQT.CTA_BCO.clip()},
                                        {"banco_pagador", CHQT.BANCO_G.clip()},
                                        {"sucursal_pagadora", CHQT.SUCURSAL_G.clip()},
                                        {"cuenta_pagadora", CHQT.CTA_BCO_G.clip()},
                                        {"forma_pago", CHQT.FORMAPAGO.clip()},
                                        {"estado", CHQT.ESTADO.clip()},
                                        {"valor", CHQT.VALOR}});
            }
        }
    }
    // The count and the total cover the new rows alone; the replaced and kept figures are those
    // the procedure reported.
    out.results() << "Registros de pago: " << count << ", total " << money(total)
                  << "; reemplazados " << r.deleted << ", conservados " << r.kept << "\n";
    doc["total"] = total;
    doc["reemplazados"] = r.deleted;
    doc["conservados"] = r.kept;
    doc["sin_pago"] = nlohmann::ordered_json::array();
    // Employees whom the procedure reported as left without a payment record, with their net, so
    // that the office can follow them up. The JSON list exists even when nobody is in it.
    for (const auto& [code, net] : r.without_payment) {
        out.results() << "  sin pago: " << code << " neto " << money(net) << "\n";
        doc["sin_pago"].push_back({{"empleado", code}, {"neto", net}});
    }
    if (o.trace) {
        for (const std::string& line : host::trace_lines_after(trace_from))
            err << "  " << host::office_words(line).text << "\n";
    }
    // Given out before the two failure checks below, so a run that was blocked or failed still
    // delivers its document beside the error status.
    if (o.json) out.document(doc);
    // Tested before the general failure because it has a more useful message: it names the
    // employee and the state of the record that stopped the run.
    if (r.blocked) {
        return failed_commands_treasury(
            err, "PAGOS NO GENERADOS: el registro de pago de " + r.blocking_employee +
                     " ya está en estado " + r.blocking_state + "; no se borró ni se generó nada");
    }
    // take_office_reasons supplies the explanation in the message, so the text ends with whatever
    // the procedure noted as its cause.
    if (r.failed)
        return failed_commands_treasury(
            err, "PAGOS NO GENERADOS: la generación falló. " + take_office_reasons());
    return 0;
}

// Prepares EMP and FPF, lets O_MULTICTAS fill a queue with the split, and prints that queue. No
// table is read back afterwards, unlike in the commands that write.
int split(const TreasuryOptions& o, host::Output& out) {
    std::ostream& err = out.text();
    std::string why;
    if (!host::employee_exists(o.employee, why)) return bad_input_commands_treasury(err, why);
    double net = 0;
    if (!host::read_amount_option("--neto", o.net, kNet, net, why))
        return bad_input_commands_treasury(err, why);
    rt::OpenedHere emp(EMP), fpf(FPF);
    // The return value of this get() is not needed, because employee_exists has already confirmed
    // the code.
    EMP.clear();
    EMP.EMPLEADO = o.employee;
    EMP.get(EMP.EMPLLAVE);
    FPF.clear();
    FPF.FORMAPAGO = EMP.FORMAPAGO.clip();
    // An employee whose payment form has no record leaves FPF blank, instead of holding the code
    // that was tried.
    if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
    const long trace_from = rt::trace_file_size();
    rt::Queue<AccountRow> rows;
    // The employee and the net are passed as arguments, and the rows come back in the queue, one
    // for each part of the net.
    O_MULTICTAS(o.employee, net, 0, 0, rows, o.trace ? 1 : 0);
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const AccountRow& r : rows.entries()) {
        out.results() << "  " << r.EMPLEADO.clip() << "  banco " << r.BANCO.clip() << "/"
                      << r.SUCURSAL.clip() << "/" << r.CTA_BCO.clip() << " (" << r.TIPO_CTA.clip()
                      << ")  forma " << r.FORMAPAGO.clip() << "  valor " << money(r.NETO) << "\n";
        // Carries both amounts of the row, unrounded: NETO, which is also the printed one, and
        // NETOORIG, which appears only here.
        doc.push_back({{"empleado", r.EMPLEADO.clip()},
                       {"banco", r.BANCO.clip()},
                       {"sucursal", r.SUCURSAL.clip()},
                       {"cuenta", r.CTA_BCO.clip()},
                       {"valor", r.NETO},
                       {"valor_origen", r.NETOORIG}});
    }
    // Asked for, the procedure's lines; its notices always, in words.
    if (o.trace) {
        for (const std::string& line : host::trace_lines_after(trace_from))
            err << "  " << host::office_words(line).text << "\n";
    }
    // Printed and then forgotten at once, so that run() does not print the same notices a second
    // time when this function returns.
    for (const std::string& notice : office_notices()) err << notice << "\n";
    forget_office_notices();
    if (o.json) out.document(doc);
    return 0;
}

// Lists one line per SBC row of the account in the year held in GLO, limited to the company in
// GLO.CIAUSR. It only reads.
int balances_commands_treasury(const TreasuryOptions& o, host::Output& out) {
    std::ostream& err = out.text();
    rt::OpenedHere bct(BCT), sbc(SBC);
    BCT.clear();
    BCT.BANCO = o.bank;
    BCT.SUCURSAL = o.branch;
    BCT.CTA_BCO = o.account;
    // Looking the account up first separates a mistyped account, which ends with status 2, from an
    // existing account without balances, which prints just the heading and ends with 0.
    if (!BCT.get(BCT.BCTLLAVE)) {
        return bad_input_commands_treasury(
            err, "la cuenta bancaria " + o.bank + "/" + o.branch + "/" + o.account + " no existe");
    }
    const std::string year = GLO.ANO.clip();
    std::string statement =
        "SELECT * FROM SBC WHERE SBC.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
        " AND SBC.ANO = " + FNSQLFMT(year) + " AND SBC.BANCO = " + FNSQLFMT(o.bank) +
        " AND SBC.SUCURSAL = " + FNSQLFMT(o.branch) + " AND SBC.CTA_BCO = " + FNSQLFMT(o.account);
    // Without --mes the condition is left out and the whole year is listed; with it, the typed
    // number goes through month_text before it is compared with the MES column.
    if (!o.from_month.empty()) {
        statement += " AND SBC.MES >= " + FNSQLFMT(treasury::month_text(rt::to_long(o.from_month)));
    }
    statement += " ORDER BY SBC.MES";
    if (!SBC.send_sql(statement)) return failed_commands_treasury(err, rt::driver_message());
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    out.results() << "Saldos de la cuenta " << o.bank << "/" << o.branch << "/" << o.account
                  << " en " << year << "\n";
    while (SBC.next()) {
        // The final balance is worked out here, not read from a column: an opening 1000 with 500
        // in and 200 out gives 1300.
        const double final_balance = SBC.SALDO + SBC.INGRESOS - SBC.EGRESOS;
        out.results() << "  " << year << "-" << SBC.MES.clip() << "  inicial " << money(SBC.SALDO)
                      << "  ingresos " << money(SBC.INGRESOS) << "  egresos " << money(SBC.EGRESOS)
                      << "  final " << money(final_balance) << "\n";
        doc.push_back({{"ano", year},
                       {"mes", SBC.MES.clip()},
                       {"inicial", SBC.SALDO},
                       {"ingresos", SBC.INGRESOS},
                       {"egresos", SBC.EGRESOS},
                       {"final", final_balance}});
    }
    if (o.json) out.document(doc);
    return 0;
}

// Works in two steps. INVER_MBC makes the mirror movement and gives its number back, then
// OCONTROLBCO moves the balances from that new record. The second step can fail after the first
// has succeeded, and the output shows both numbers in that case too.
int annul(const TreasuryOptions& o, host::Output& out) {
    std::ostream& err = out.text();
    {
        // Confined to its own block, so that this handle on MBC ends before INVER_MBC starts its
        // work.
        rt::OpenedHere mbc(MBC);
        MBC.clear();
        MBC.CNSMBC = o.movement;
        if (!MBC.get(MBC.MBCLLAVE0)) {
            return bad_input_commands_treasury(
                err, "el movimiento bancario " + o.movement + " no existe");
        }
    }
    DtoAnnulmentGroup dto;
    dto.CNSMBC = o.movement;
    dto.COMPROBANTE = o.voucher_type;
    dto.DOCUMENTO = o.document;
    dto.DSC_FPF = o.description;
    std::string annulling;
    // Zero means success, and only then is the number in annulling used below.
    if (INVER_MBC(dto, &annulling) != 0) {
        return failed_commands_treasury(err, "ANULACION NO REALIZADA del movimiento " + o.movement +
                                                 ": " + take_office_reasons());
    }
    // The annulling movement moves the bank balances in its own unit.
    rt::OpenedHere mbc(MBC);
    // OCONTROLBCO is given no movement number, so the annulling movement has to be the current
    // record in MBC when it is called. Leaving the original movement there would move the balances
    // from the wrong record.
    MBC.clear();
    MBC.CNSMBC = annulling;
    if (!MBC.get(MBC.MBCLLAVE0))
        return failed_commands_treasury(err, "el movimiento de anulación no se encontró");
    rt::Queue<BankAccountEntry> none;
    // The result is kept and tested at the end, because by now the annulling movement exists and
    // its number has to be reported whatever happens to the balances.
    const std::uint8_t balances_commands_treasury = OCONTROLBCO(1, none, 0, {});
    out.results() << "Movimiento anulado: " << o.movement << "\n"
                  << "Movimiento de anulación: " << annulling << "\n";
    nlohmann::ordered_json doc{{"anulado", o.movement}, {"anulacion", annulling}};
    if (o.json) out.document(doc);
    // Reached after the numbers and the document are out, so the user can see which movement still
    // lacks its effect on the balances.
    if (balances_commands_treasury != 0)
        return failed_commands_treasury(
            err, "los saldos bancarios no se actualizaron: " + take_office_reasons());
    return 0;
}

// The shared queue GLO.QGCIG carries data both ways: it goes into CREAR_CIGT with one entry per
// order and comes back with a single marked entry that holds the number of the global payment.
int pay_orders(const TreasuryOptions& o, host::Output& out) {
    std::ostream& err = out.text();
    const std::vector<std::string> orders = split_list(o.orders);
    // Catches a text such as "," which satisfies the required option but names no order.
    if (orders.empty())
        return bad_input_commands_treasury(err, "--ordenes no nombra ninguna orden");
    // The queue is global, so entries left from earlier work would otherwise be paid together with
    // these orders.
    GLO.QGCIG.free();
    {
        rt::OpenedHere cig(CIG);
        for (const std::string& order : orders) {
            CIG.clear();
            CIG.CNSCIG = order;
            if (!CIG.get(CIG.CIGLLAVE0)) {
                // Emptied again before leaving, so that the orders already added do not stay
                // behind in the global queue.
                GLO.QGCIG.free();
                return bad_input_commands_treasury(err, "la orden de pago " + order + " no existe");
            }
            // A blank entry for each order, with its mark unset; the test after the call depends
            // on the mark being put there by the procedure.
            GLO.QGCIG.buffer = QgcigEntry{};
            GLO.QGCIG.buffer.CNSCIG = order;
            GLO.QGCIG.buffer.IDTERCERO = CIG.IDTERCERO.clip();
            GLO.QGCIG.buffer.VALOR = CIG.VALOR;
            GLO.QGCIG.add();
        }
    }
    CREAR_CIGT();
    // The count alone would not do: with --ordenes naming one order the queue has one record
    // before the call as well, so the mark "G" is what shows that the payment was made.
    const bool paid = GLO.QGCIG.records() == 1 && GLO.QGCIG.entries()[0].MARCA.clip() == "G";
    if (!paid) {
        GLO.QGCIG.free();
        return failed_commands_treasury(
            err, "PAGO NO GENERADO: nada se escribió. " + take_office_reasons());
    }
    // The number is copied out before the queue is freed, since the entry goes away with it.
    const std::string payment = GLO.QGCIG.entries()[0].CNSCIG.clip();
    GLO.QGCIG.free();
    rt::OpenedHere cigt(CIG);
    double total = 0;
    // The queue no longer holds the orders at this point, so the total is added up from their CIG
    // records: orders of 300 and 200 give 500. An order that cannot be read adds nothing.
    for (const std::string& order : orders) {
        CIG.clear();
        CIG.CNSCIG = order;
        if (CIG.get(CIG.CIGLLAVE0)) total += CIG.VALOR;
    }
    out.results() << "Pago global: " << payment << ", total " << money(total) << "\n";
    nlohmann::ordered_json doc{{"pago", payment}, {"total", total}};
    if (o.json) out.document(doc);
    return 0;
}

// Counts the existing movements, lets CREAR_MBC replace them inside one transaction, and then
// reads MBC and MBCD to show what the order has now. The earlier state has to be measured first
// because it cannot be recovered after the call.
int bank_movement(const TreasuryOptions& o, host::Output& out) {
    std::ostream& err = out.text();
    {
        rt::OpenedHere cig(CIG);
        CIG.clear();
        CIG.CNSCIG = o.order;
        if (!CIG.get(CIG.CIGLLAVE0))
            return bad_input_commands_treasury(err, "la orden de pago " + o.order + " no existe");
    }
    const std::string literal = FNSQLFMT(o.order);
    // Runs a counting query through the work table WDUM, whose first column arrives as text. A
    // query that fails gives -1, which the "greater than 0" tests below treat like no rows.
    auto count = [&](const std::string& sql) {
        WDUM.clear();
        if (!WDUM.send_sql(sql) || !WDUM.next()) return -1LL;
        return static_cast<long long>(rt::to_long(WDUM.C1.clip()));
    };
    // Taken before CREAR_MBC runs, since afterwards the earlier movements are gone and the count
    // would show the new one.
    const long before = count("SELECT COUNT(*) FROM MBC WHERE TABLACNS = " + literal);
    // Counts the order's items that carry a posting number; a column that is empty or holds a
    // blank counts as not posted.
    const long posted = count("SELECT COUNT(*) FROM CIGD WHERE CNSCIG = " + literal +
                              " AND MCPCNS <> ' ' AND MCPCNS <> ''");
    // What the movement writes and the balances it moves commit together.
    rt::Transaction unit;
    if (!unit.active())
        return failed_commands_treasury(err, "NO SE PUDO INICIAR LA TRANSACCION",
                                        kCommandsTreasuryStorage);
    // CREAR_MBC gets an empty text and a flag as its arguments, so the order reaches it through
    // this buffer. It is set again here, after the lookup above, to hold the key and nothing else.
    CIG.clear();
    CIG.CNSCIG = o.order;
    const std::uint8_t result = CREAR_MBC("", o.regenerate ? 1 : 0);
    // Committed before the report, so that the rows listed below are the saved ones.
    if (!unit.commit())
        return failed_commands_treasury(err, "el movimiento no se pudo guardar",
                                        kCommandsTreasuryStorage);
    // Worked out from the counts, not told by the procedure: with --regenerar, one earlier
    // movement, two posted items and result 0 it is true; without the option, or with no posted
    // item, it is false.
    const bool posted_again = o.regenerate && before > 0 && posted > 0 && result == 0;
    nlohmann::ordered_json doc{
        {"orden", o.order}, {"removidos", before}, {"contabilizada_de_nuevo", posted_again}};
    out.results() << "Orden " << o.order << ": movimientos anteriores removidos " << before << "\n";
    {
        rt::OpenedHere mbc(MBC), mbcd(MBCD);
        const std::string headers = "SELECT * FROM MBC WHERE MBC.TABLACNS = " + literal;
        // The numbers are collected first so that the detail lines are read in a second pass,
        // after the header rows are finished. An empty list also tells that the order has no
        // movement.
        std::vector<std::string> numbers;
        if (MBC.send_sql(headers)) {
            while (MBC.next()) {
                numbers.push_back(MBC.CNSMBC.clip());
                out.results() << "Movimiento " << MBC.CNSMBC.clip() << " del "
                              << rt::format_date(MBC.FECHA, "@D6") << ": " << MBC.BANCO.clip()
                              << "/" << MBC.SUCURSAL.clip() << "/" << MBC.CTA_BCO.clip() << " "
                              << MBC.DB_CR.clip() << " " << money(MBC.VALOR) << " "
                              << MBC.FORMAPAGO.clip() << "\n";
                doc["movimiento"] = {
                    {"cnsmbc", MBC.CNSMBC.clip()},     {"banco", MBC.BANCO.clip()},
                    {"sucursal", MBC.SUCURSAL.clip()}, {"cuenta", MBC.CTA_BCO.clip()},
                    {"db_cr", MBC.DB_CR.clip()},       {"valor", MBC.VALOR}};
            }
        }
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        for (const std::string& n : numbers) {
            if (!MBCD.send_sql("SELECT * FROM MBCD WHERE MBCD.CNSMBC = " + FNSQLFMT(n) +
                               " ORDER BY MBCD.ITEM")) {
                continue;
            }
            while (MBCD.next()) {
                out.results() << "  " << MBCD.ITEM.clip() << " " << MBCD.CONCEPTO.clip() << " "
                              << MBCD.DB_CR.clip() << " " << money(MBCD.VALOR) << "\n";
                lines.push_back({{"item", MBCD.ITEM.clip()},
                                 {"concepto", MBCD.CONCEPTO.clip()},
                                 {"db_cr", MBCD.DB_CR.clip()},
                                 {"valor", MBCD.VALOR}});
            }
        }
        doc["lineas"] = lines;
        if (numbers.empty()) out.results() << "Ningún movimiento hecho\n";
    }
    // Said only when regeneration was asked for; the JSON document has the same answer in both
    // cases.
    if (o.regenerate) {
        out.results() << "Contabilizada de nuevo: " << (posted_again ? "sí" : "no") << "\n";
    }
    if (o.json) out.document(doc);
    // Tested last, so that whatever the order now has is shown before the command ends with status
    // 1.
    if (result != 0) {
        return failed_commands_treasury(
            err, "MOVIMIENTO BANCARIO NO REALIZADO por completo: " + take_office_reasons());
    }
    return 0;
}

// The payments of a batch, as a list and as JSON.
void show_batch_payments(const std::string& transaction, host::Output& out,
                         nlohmann::ordered_json& doc) {
    // Reads the payments from the table by transaction number, so the state and movement shown are
    // those stored at the time of the call, not what the caller believes it wrote.
    rt::OpenedHere chqt(CHQT);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (CHQT.send_sql("SELECT * FROM CHQT WHERE CHQT.NROTRANS = " + FNSQLFMT(transaction) +
                      " ORDER BY CHQT.CNSCHQT")) {
        while (CHQT.next()) {
            out.results() << "  pago " << CHQT.CNSCHQT << "  " << CHQT.EMPLEADO.clip() << "  "
                          << CHQT.FUENTE.clip() << "  estado " << CHQT.ESTADO.clip() << "  valor "
                          << money(CHQT.VALOR)
                          << (CHQT.CNSMBC.blank() ? "" : "  movimiento " + CHQT.CNSMBC.clip())
                          << "\n";
            list.push_back({{"registro", CHQT.CNSCHQT},
                            {"empleado", CHQT.EMPLEADO.clip()},
                            {"fuente", CHQT.FUENTE.clip()},
                            {"estado", CHQT.ESTADO.clip()},
                            {"valor", CHQT.VALOR},
                            {"movimiento", CHQT.CNSMBC.clip()}});
        }
    }
    // Set outside the query's branch, so the document has a "pagos" list even when no payment was
    // found or the query failed.
    doc["pagos"] = list;
}

// The stand-in of the module that gathers a period's payments into a batch: a new batch of
// the date with every payment record of the period not yet authorised, now authorised and
// carrying the batch's transaction number. One unit.
int create_batch(const TreasuryOptions& o, host::Output& out) {
    // The steps depend on one another: lock, read the free payments, write the batch, mark the
    // payments with its transaction number, commit. The batch is shown only after the commit.
    std::ostream& err = out.text();
    rt::Date date = rt::today();
    if (!o.date.empty()) {
        std::string why;
        date = host::iso_date(o.date, why);
        if (date == rt::no_date) return bad_input_commands_treasury(err, "--fecha: " + why);
    }
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip(), period = GLO.PRD.clip();
    // Picks the period's payments whose state is empty or a single blank. The loop below sets the
    // state to "2", so a payment gathered once no longer matches and cannot enter a second batch.
    const std::string condition =
        " WHERE CHQT.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
        " AND CHQT.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
        " AND CHQT.ANO = " + FNSQLFMT(year) + " AND CHQT.MES = " + FNSQLFMT(month) +
        " AND CHQT.PERIODO = " + FNSQLFMT(period) + " AND (CHQT.ESTADO = '' OR CHQT.ESTADO = ' ')";
    rt::OpenedHere chqc(CHQC), chqt(CHQT);
    rt::Transaction unit;
    // One batch made at a time: a second waits and finds the payments the first took.
    if (!unit.active() || !rt::thread_connection().lock_in_transaction("CHQC NUEVO")) {
        return failed_commands_treasury(err,
                                        "NO SE PUDO INICIAR LA TRANSACCION " + rt::driver_message(),
                                        rt::storage_failed() ? kCommandsTreasuryStorage : 1);
    }
    // The rows are copied out first because the update loop uses the same CHQT buffer and changes
    // ESTADO, the very column this query selects by.
    std::vector<rt::RecordSnapshot> payments;
    if (!CHQT.send_sql("SELECT * FROM CHQT" + condition + " ORDER BY CHQT.CNSCHQT")) {
        return failed_commands_treasury(
            err, "no se pudieron leer los registros de pago: " + rt::driver_message());
    }
    double total = 0;
    while (CHQT.next()) {
        payments.push_back(CHQT.snapshot());
        total += CHQT.VALOR;
    }
    // Without payments there is nothing to take a bank or currency from, so the transaction is
    // undone before a batch is written and the command ends as bad input.
    if (payments.empty()) {
        unit.rollback();
        return bad_input_commands_treasury(
            err, "no hay registros de pago sin autorizar del periodo " + GLO.TIPO_NOM.clip() + "/" +
                     GLO.CLASE_NOM.clip() + " " + year + "-" + month + "-" + period +
                     "; no se hizo ningún lote");
    }
    // The batch header takes its currency, paying account and payment form from the payment with
    // the lowest number, which is first because of the query's order.
    CHQT.restore(payments.front());
    CHQC.clear();
    CHQC.FECHA = date;
    // Year, month and day of the batch date are also stored apart as text, all taken from the same
    // date so that they agree with FECHA.
    CHQC.ANO = rt::num_text(static_cast<long>(rt::year_of(date)));
    CHQC.MES = treasury::month_text(rt::month_of(date));
    CHQC.DIA = treasury::month_text(rt::day_of(date));
    // Built from the payroll period and not from the batch date: year 2026, month 12 and period 1
    // give "TRF-2026121". This text ties the payments to the batch.
    CHQC.NROTRANS = "TRF-" + year + month + period;
    CHQC.FUENTE = "N";
    // The sum of the payments gathered above, so the header and its payments agree.
    CHQC.VALOR = total;
    CHQC.MONEDA = CHQT.MONEDA.clip();
    CHQC.BANCO = CHQT.BANCO_G.clip();
    CHQC.SUCURSAL = CHQT.SUCURSAL_G.clip();
    CHQC.CTA_BCO = CHQT.CTA_BCO_G.clip();
    CHQC.FORMAPAGO = CHQT.FORMAPAGO.clip();
    CHQC.USUARIO = WEP.USUARIO.clip();
    if (!CHQC.add())
        return failed_commands_treasury(err,
                                        "el lote no se pudo escribir: " + rt::driver_message());
    // The clock is read once, so that the payments of the batch share one authorisation time
    // however long the loop takes.
    const rt::Time now = rt::clock_now();
    for (const rt::RecordSnapshot& row : payments) {
        // Brings back the complete row before changing it; put() writes from the buffer, which
        // would otherwise still hold the previous payment's values.
        CHQT.restore(row);
        CHQT.ESTADO = "2";
        CHQT.FCH_AUTORIZA_DATE = rt::today();
        CHQT.FCH_AUTORIZA_TIME = now;
        CHQT.USR_AUTORIZA = WEP.USUARIO.clip();
        // Taken from the batch record and not built again, so both sides hold the same text and
        // show_batch_payments can find the payments by it.
        CHQT.NROTRANS = CHQC.NROTRANS.clip();
        if (!CHQT.put()) {
            return failed_commands_treasury(
                err, "el registro de pago " + rt::num_text(static_cast<long>(CHQT.CNSCHQT)) +
                         " no se pudo autorizar: " + rt::driver_message() +
                         "; no se hizo ningún lote");
        }
    }
    if (!unit.commit())
        return failed_commands_treasury(err, "el lote no se pudo guardar",
                                        kCommandsTreasuryStorage);
    out.results() << "Lote " << CHQC.CNSCHQC << " del " << rt::format_date(date, "@D6")
                  << ": transacción " << CHQC.NROTRANS.clip() << ", " << payments.size()
                  << " pagos, total " << money(total) << "\n";
    // The batch number comes from the CHQC buffer, which still holds the record just added.
    nlohmann::ordered_json doc{{"lote", CHQC.CNSCHQC},
                               {"fecha", trace_date(date)},
                               {"nrotrans", CHQC.NROTRANS.clip()},
                               {"fuente", CHQC.FUENTE.clip()},
                               {"valor", total}};
    show_batch_payments(CHQC.NROTRANS.clip(), out, doc);
    if (o.json) out.document(doc);
    return 0;
}

// The bank movement of a batch, its lines, the payments it marked and its voucher.
int batch_movement(const TreasuryOptions& o, host::Output& out) {
    // Loads the batch into CHQC, runs the chosen form of the procedure, and then looks for the
    // movement by the number it is expected to have. What is shown depends on the tables; the exit
    // status depends on the procedure's result.
    std::ostream& err = out.text();
    if (!whole_number(o.batch))
        return bad_input_commands_treasury(err, "--lote debe ser un número: \"" + o.batch + "\"");
    rt::OpenedHere chqc(CHQC), mbc(MBC), mbcd(MBCD);
    CHQC.clear();
    CHQC.CNSCHQC = static_cast<std::int32_t>(rt::to_long(o.batch));
    // Besides checking that the batch exists, this leaves its record in CHQC, where the procedure
    // finds it: the call below does not name the batch.
    if (!CHQC.get(CHQC.CHQCLLAVE0))
        return bad_input_commands_treasury(err, "el lote " + o.batch + " no existe");
    // Copied before the call, so that the listing of payments does not depend on what the
    // procedure leaves in CHQC.
    const std::string transaction = CHQC.NROTRANS.clip();
    const long trace_from = rt::trace_file_size();
    // Both forms take the same arguments and give a result of the same kind, so the report after
    // them is shared.
    const std::uint8_t result = o.older ? CREAR_MBC_CHQC_BAK21072014("", 0) : CREAR_MBC_CHQC("", 0);
    // The movement's number follows from the batch: --lote 15 gives "CHQC15". The voucher below is
    // loaded by the same number.
    const std::string number = "CHQC" + o.batch;
    nlohmann::ordered_json doc{{"lote", rt::to_long(o.batch)}, {"resultado", result}};
    MBC.clear();
    MBC.CNSMBC = number;
    // Decided by whether the record exists, apart from the result, so a failed run still shows a
    // movement that is in the table.
    if (MBC.get(MBC.MBCLLAVE0)) {
        out.results() << "Movimiento " << number << " del " << MBC.ANO.clip() << "-"
                      << MBC.MES.clip() << "-" << MBC.DIA.clip() << ": " << MBC.BANCO.clip() << "/"
                      << MBC.SUCURSAL.clip() << "/" << MBC.CTA_BCO.clip() << " " << MBC.DB_CR.clip()
                      << " " << money(MBC.VALOR) << ", beneficiario " << MBC.BENEFICIARIO.clip()
                      << ", egreso " << MBC.N_CBTE.clip() << "\n";
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        if (MBCD.send_sql("SELECT * FROM MBCD WHERE MBCD.CNSMBC = " + FNSQLFMT(number) +
                          " ORDER BY MBCD.ITEM")) {
            while (MBCD.next()) {
                out.results() << "  " << MBCD.ITEM.clip() << " " << MBCD.CONCEPTO.clip() << " "
                              << MBCD.DB_CR.clip() << " " << money(MBCD.VALOR) << " "
                              << MBCD.IDTERCERO.clip() << "\n";
                lines.push_back({{"item", MBCD.ITEM.clip()},
                                 {"concepto", MBCD.CONCEPTO.clip()},
                                 {"db_cr", MBCD.DB_CR.clip()},
                                 {"valor", MBCD.VALOR},
                                 {"tercero", MBCD.IDTERCERO.clip()},
                                 {"documento", MBCD.DOCUMENTO.clip()}});
            }
        }
        doc["movimiento"] = {{"cnsmbc", number},
                             {"ano", MBC.ANO.clip()},
                             {"mes", MBC.MES.clip()},
                             {"dia", MBC.DIA.clip()},
                             {"banco", MBC.BANCO.clip()},
                             {"sucursal", MBC.SUCURSAL.clip()},
                             {"cuenta", MBC.CTA_BCO.clip()},
                             {"db_cr", MBC.DB_CR.clip()},
                             {"valor", MBC.VALOR},
                             {"vr_gasto", MBC.VR_GASTO},
                             {"beneficiario", MBC.BENEFICIARIO.clip()},
                             {"egreso", MBC.N_CBTE.clip()},
                             {"lineas", lines}};
    } else {
        out.results() << "Ningún movimiento del lote " << o.batch << "\n";
    }
    // Listed whether or not there is a movement, so that the payments' states can be seen after a
    // failure too.
    show_batch_payments(transaction, out, doc);
    host::VoucherView view;
    std::string why;
    // Zero means that the voucher was loaded. Otherwise it is left out of the text and the
    // document, and the command does not fail because of it.
    if (host::load_voucher(number, "", "", view, why) == 0) {
        for (const std::string& line : view.text) out.results() << line << "\n";
        doc["comprobante"] = view.doc;
    }
    // The procedure's lines stay in the trace file; the document keeps them, and its words.
    doc["traza"] = host::trace_lines_after(trace_from);
    // Copied without forgetting them, so run() still prints the same notices as text after this
    // function returns.
    doc["avisos"] = office_notices();
    if (o.json) out.document(doc);
    // The result is also in the document as "resultado"; here it turns into the exit status, after
    // everything found has been shown.
    if (result != 0) {
        return failed_commands_treasury(
            err, "MOVIMIENTO DEL LOTE " + o.batch + " NO REALIZADO: " + take_office_reasons());
    }
    return 0;
}

// The bank movement of a payment order's item paid by a batch: the order and its first item
// loaded as the outside modules leave them, then the movement and, when asked, the posting.
int batch_order(const TreasuryOptions& o, host::Output& out) {
    // Leaves the batch in CHQC, the order in CIG and its first item in CIGD before calling the
    // procedure. Afterwards it reads that same item again, because the number of the movement is
    // stored there.
    std::ostream& err = out.text();
    if (!whole_number(o.batch))
        return bad_input_commands_treasury(err, "--lote debe ser un número: \"" + o.batch + "\"");
    rt::OpenedHere chqc(CHQC), cig(CIG), cigd(CIGD), mbc(MBC), mbcd(MBCD);
    CHQC.clear();
    CHQC.CNSCHQC = static_cast<std::int32_t>(rt::to_long(o.batch));
    if (!CHQC.get(CHQC.CHQCLLAVE0))
        return bad_input_commands_treasury(err, "el lote " + o.batch + " no existe");
    CIG.clear();
    CIG.CNSCIG = o.order;
    if (!CIG.get(CIG.CIGLLAVE0))
        return bad_input_commands_treasury(err, "la orden de pago " + o.order + " no existe");
    CIGD.clear();
    // Ordering by invoice makes the choice of item repeatable, and next() leaves that item in the
    // CIGD buffer. An order without items stops here, before anything is written.
    if (!CIGD.send_sql("SELECT * FROM CIGD WHERE CIGD.CNSCIG = " + FNSQLFMT(o.order) +
                       " ORDER BY CIGD.CNSFCT") ||
        !CIGD.next()) {
        return bad_input_commands_treasury(err, "la orden de pago " + o.order + " no tiene ítems");
    }
    // Kept so that the same item can be found again after the call, whatever record the procedure
    // leaves in CIGD.
    const std::string invoice = CIGD.CNSFCT.clip();
    const long trace_from = rt::trace_file_size();
    // The arguments are an empty text and the posting flag, so batch, order and item reach the
    // procedure through the three buffers loaded above.
    const std::uint8_t result = CREAR_MBC_CHQTACT("", o.post ? 1 : 0);
    CIGD.clear();
    CIGD.CNSCIG = o.order;
    CIGD.CNSFCT = invoice;
    // The order and the invoice together form the key. If the item can no longer be read, the
    // number is empty and the report says that there is no movement.
    const std::string number = CIGD.get(CIGD.CIGDLLAVE) ? CIGD.TABLACNS.clip() : std::string();
    nlohmann::ordered_json doc{{"lote", rt::to_long(o.batch)},
                               {"orden", o.order},
                               {"resultado", result},
                               {"movimiento", number}};
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    MBC.clear();
    MBC.CNSMBC = number;
    // The test for an empty number comes first, so that MBC is not searched with a blank key for
    // an item without a movement.
    if (!number.empty() && MBC.get(MBC.MBCLLAVE0)) {
        out.results() << "Movimiento " << number << " de la orden " << o.order << ": "
                      << MBC.BANCO.clip() << "/" << MBC.SUCURSAL.clip() << "/" << MBC.CTA_BCO.clip()
                      << " " << MBC.DB_CR.clip() << " " << money(MBC.VALOR) << "\n";
        doc["valor"] = MBC.VALOR;
        if (MBCD.send_sql("SELECT * FROM MBCD WHERE MBCD.CNSMBC = " + FNSQLFMT(number) +
                          " ORDER BY MBCD.ITEM")) {
            while (MBCD.next()) {
                out.results() << "  " << MBCD.ITEM.clip() << " " << MBCD.CONCEPTO.clip() << " "
                              << MBCD.DB_CR.clip() << " " << money(MBCD.VALOR) << "\n";
                lines.push_back({{"item", MBCD.ITEM.clip()},
                                 {"concepto", MBCD.CONCEPTO.clip()},
                                 {"db_cr", MBCD.DB_CR.clip()},
                                 {"valor", MBCD.VALOR}});
            }
        }
    } else {
        out.results() << "Ningún movimiento de la orden " << o.order << "\n";
    }
    // Added in both cases, as an empty list when there is no movement; "valor" is in the document
    // only when one was found.
    doc["lineas"] = lines;
    doc["traza"] = host::trace_lines_after(trace_from);
    doc["avisos"] = office_notices();
    if (o.json) out.document(doc);
    // Tested after the document is out, so that the trace and the notices of a failed run reach
    // the reader of the JSON.
    if (result != 0) {
        return failed_commands_treasury(
            err, "MOVIMIENTO DE LA ORDEN " + o.order + " NO REALIZADO: " + take_office_reasons());
    }
    return 0;
}

// Holds the parsed options and connects them to the functions above. The host reaches it through
// the overridden methods; which function runs is settled by the subcommand that CLI11 recognised.
class Treasury final : public host::Command {
  public:
    Treasury()
        : Command(
              {"treasury",
               host::Stage::Treasury,
               10,
               "tesorería: registros de pago de la nómina y las liquidaciones, reparto del "
               "neto en las cuentas del empleado, saldos bancarios, anulaciones y pagos globales",
               "O_GENCHQT",
               {host::common_library()}}) {}

    // Binds the options straight to the fields of o_. Several subcommands share a field, which
    // works because a run accepts a single subcommand, whose callback records the choice.
    void declare(CLI::App& command) override {
        // Exactly one subcommand: none, or two in the same command line, is a parsing error.
        command.require_subcommand(1);
        // Belongs to treasury itself and not to a subcommand, because run() sets the closing date
        // for whichever one was chosen.
        command.add_option("--cierre", o_.closing,
                           "día hasta el que se arrastran los saldos bancarios (AAAA-MM-DD; por "
                           "omisión el último día del mes en curso)");
        auto* p = command.add_subcommand(
            "payments", "genera los registros de pago (CHQT) de un periodo o de un documento");
        p->add_option("--empleados", o_.employees, "solo estos empleados (E001,E002)");
        p->add_option("--liquidacion", o_.settlement, "la liquidación definitiva NUMERO");
        p->add_option("--embargo", o_.garnishment, "el pago de embargo NUMERO");
        p->add_option("--orden", o_.order, "el número de la orden de pago");
        p->add_option("--movimiento", o_.movement, "el número del movimiento bancario");
        p->add_flag("--traza", o_.trace, "muestra las líneas de traza de la generación");
        p->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        p->callback([this] { o_.command = TreasuryOptions::Command::Payments; });
        auto* s = command.add_subcommand(
            "split", "reparte un neto en las cuentas del empleado, sin escribir nada");
        host::add_employee_option(*s, o_.employee, "el empleado")->required();
        host::amount_option(*s, "--neto", o_.net, kNet, "el neto a repartir")->required();
        s->add_flag("--traza", o_.trace, "muestra las líneas de traza del reparto");
        s->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        s->callback([this] { o_.command = TreasuryOptions::Command::Split; });
        auto* b = command.add_subcommand("balances", "los saldos mensuales de una cuenta bancaria");
        b->add_option("--banco", o_.bank, "el banco")->required();
        host::add_branch_option(*b, o_.branch, "la sucursal")->required();
        b->add_option("--cuenta", o_.account, "la cuenta")->required();
        // The range check happens while parsing, so balances can convert the text to a number
        // without testing it again.
        host::add_month_option(*b, o_.from_month, "desde este mes (por omisión: todo el año)")
            ->check(host::in_range(1, 12));
        b->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        b->callback([this] { o_.command = TreasuryOptions::Command::Balances; });
        auto* a = command.add_subcommand(
            "annul", "anula un movimiento bancario con su movimiento espejo y mueve los saldos");
        a->add_option("--movimiento", o_.movement, "el número del movimiento bancario a anular")
            ->required();
        a->add_option("--comprobante", o_.voucher_type, "tipo de comprobante de la anulación")
            ->required();
        a->add_option("--documento", o_.document, "número del comprobante de la anulación")
            ->required();
        a->add_option("--descripcion", o_.description, "texto de la observación");
        a->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        a->callback([this] { o_.command = TreasuryOptions::Command::Annul; });
        auto* g = command.add_subcommand("pay-orders",
                                         "paga juntas varias órdenes de pago con un pago global");
        g->add_option("--ordenes", o_.orders,
                      "los números de las órdenes de pago, separados por comas")
            ->required();
        g->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        g->callback([this] { o_.command = TreasuryOptions::Command::PayOrders; });
        auto* m = command.add_subcommand(
            "bank-movement",
            "hace el movimiento bancario de una orden de pago y quita los anteriores");
        m->add_option("--orden", o_.order, "el número de la orden de pago")->required();
        m->add_flag("--regenerar", o_.regenerate,
                    "solo si la orden ya tenía movimiento; la vuelve a contabilizar si lo estaba");
        m->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        m->callback([this] { o_.command = TreasuryOptions::Command::BankMovement; });
        auto* l = command.add_subcommand(
            "batch",
            "hace un lote con los pagos del periodo (--crear) o el movimiento bancario de un lote");
        // Neither --crear nor --lote is marked as required, since exactly one of them is needed;
        // check() sees to that.
        l->add_flag("--crear", o_.create,
                    "autoriza los registros de pago del periodo y los reúne en un lote nuevo");
        host::add_date_option(*l, o_.date, "fecha del lote nuevo (AAAA-MM-DD; por omisión hoy)");
        l->add_option("--lote", o_.batch, "el lote NUMERO del que se hace el movimiento");
        l->add_flag("--antiguo", o_.older, "con la forma anterior del procedimiento");
        l->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        l->callback([this] { o_.command = TreasuryOptions::Command::Batch; });
        auto* bo = command.add_subcommand(
            "batch-order", "el movimiento bancario de una orden de pago pagada por un lote");
        bo->add_option("--lote", o_.batch, "el lote NUMERO que paga la orden")->required();
        bo->add_option("--orden", o_.order, "el número de la orden de pago")->required();
        bo->add_flag("--contabilizar", o_.post,
                     "vuelve a contabilizar la orden si su ítem ya estaba contabilizado");
        bo->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        bo->callback([this] { o_.command = TreasuryOptions::Command::BatchOrder; });
    }

    // Covers what the option declarations cannot express: choices that exclude each other and
    // texts that must be numbers. An empty text means that the options are accepted.
    std::string check() const override {
        if (o_.command == TreasuryOptions::Command::Batch) {
            // Both sides are equal in just the two wrong cases: with --crear and --lote both are
            // true, and with neither both are false. Exactly one of the options makes them differ.
            if (o_.create == !o_.batch.empty()) return "indique --crear o --lote";
            if (!o_.create && !o_.date.empty()) return "--fecha solo vale con --crear";
            if (o_.create && o_.older) return "--antiguo solo vale con --lote";
            return {};
        }
        // Its batch and order are both required while parsing, and batch_order checks the number
        // itself, so the tests for payment sources do not concern it.
        if (o_.command == TreasuryOptions::Command::BatchOrder) return {};
        // The other subcommands pass through here as well: bank-movement sets only the order and
        // annul only the movement, so each counts one source and is accepted.
        int sources = 0;
        for (const std::string* s : {&o_.settlement, &o_.garnishment, &o_.order, &o_.movement}) {
            if (!s->empty()) ++sources;
        }
        if (sources > 1) {
            return "treasury: indique una sola fuente: --liquidacion, --embargo, --orden o "
                   "--movimiento";
        }
        // A document already determines whom it pays, so a list of employees makes sense only for
        // the period's payroll.
        if (sources == 1 && !o_.employees.empty()) {
            return "treasury: --empleados solo vale para los pagos de un periodo";
        }
        // payments() converts this text with to_long and has no check of its own, so a text that
        // is not a number has to be stopped here. The garnishment below follows the same rule.
        if (!o_.settlement.empty() && !whole_number(o_.settlement)) {
            return "treasury: --liquidacion debe ser un número: \"" + o_.settlement + "\"";
        }
        if (!o_.garnishment.empty() && !whole_number(o_.garnishment)) {
            return "treasury: --embargo debe ser un número: \"" + o_.garnishment + "\"";
        }
        return {};
    }
    bool json() const override { return o_.json; }

    // Sets the shared state that the procedures read before any of them is called, and surrounds
    // the command with the clearing and printing of notices.
    int run(host::Session& s) override {
        // A status other than 0 means that the right is missing and ends the run before any shared
        // state is changed.
        if (const int refused =
                host::refused_without_rights({data::command_right("treasury")}, s.output))
            return refused;
        if (!o_.closing.empty()) {
            std::string why;
            const rt::Date d = host::iso_date(o_.closing, why);
            if (d == rt::no_date)
                return bad_input_commands_treasury(s.output.text(), "--cierre: " + why);
            // Stored in GLO because the procedures are not given the closing date as an argument.
            GLO.FCIERRE = d;
        } else {
            const rt::Date t = rt::today();
            // The day before the first of next month is the last of this one: in November 2026 it
            // takes 1 December and goes back to 30 November, without knowing the month's length.
            // In December the month passed is 13, so this relies on make_date carrying over into
            // the next year.
            GLO.FCIERRE = rt::make_date(rt::month_of(t) + 1, 1, rt::year_of(t)) - 1;
        }
        // The procedures' notices of this run, said once; their lines stay in the trace file.
        forget_office_notices();
        const int status = command(s);
        // Prints what the command left in the list. split has already printed and cleared its own,
        // so nothing is repeated.
        for (const std::string& notice : office_notices()) s.output.text() << notice << "\n";
        forget_office_notices();
        return status;
    }

  private:
    int command(host::Session& s) {
        switch (o_.command) {
            case TreasuryOptions::Command::Split:
                return split(o_, s.output);
            case TreasuryOptions::Command::Balances:
                return balances_commands_treasury(o_, s.output);
            case TreasuryOptions::Command::Annul:
                return annul(o_, s.output);
            case TreasuryOptions::Command::PayOrders:
                return pay_orders(o_, s.output);
            case TreasuryOptions::Command::BankMovement:
                return bank_movement(o_, s.output);
            case TreasuryOptions::Command::BatchOrder:
                return batch_order(o_, s.output);
            case TreasuryOptions::Command::Batch:
                // check() has made sure that either --crear or --lote was given, so without
                // --crear there is a batch number to work on.
                return o_.create ? create_batch(o_, s.output) : batch_movement(o_, s.output);
            // Shares its branch with default, so the function returns a status for every value of
            // the enumeration.
            case TreasuryOptions::Command::Payments:
            default:
                return payments(o_, s.output);
        }
    }

    TreasuryOptions o_;
};

// Constructing this object at program start registers the command; nothing else here refers to it
// by name.
const host::Registration<Treasury> registered_commands_treasury;

}  // namespace
