/*
 * Builds the lists of locks that postings, payments, the vacation closing and exports ask for, and
 * takes them. Each builder puts the company and the period into a scope text and wraps it in asks;
 * processes that share a helper ask under the same text and so meet on the same scope. Some lists
 * also ask to read payrolls, found through GLO.QCN, a list of periods or the month. Builders read
 * the globals when called, so company and queue must be set beforehand; the finished list then
 * goes to take_process_locks.
 */
#include "legal/process_locks.h"

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/writer_locks.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// The payroll posting's accounting month.
data::LockAsk posting_month(const std::string& year, const std::string& month) {
    const std::string company = GLO.CIAUSR.clip();
    // The month enters the text as passed: "2024" and "03" end it in "2024-03", while "3" would
    // name a different scope, so callers must spell it alike.
    return data::company_units("Contabilización " + company + " " + year + "-" + month, company);
}

// Every employee of each payroll period of `periods`, read: never beside a payroll of one
// still writing the lines the run reads (other readers go side by side).
void add_payrolls_read(std::vector<data::LockAsk>& asks, const std::vector<QcnEntry>& periods) {
    // Appends one ask per entry after those already in the list; with no entries the list stays as
    // it was.
    for (const QcnEntry& e : periods) {
        asks.push_back(data::employee_units(
            data::reading_scope(data::payroll_scope(e.TIPO_NOM.clip(), e.CLASE_NOM.clip(),
                                                    e.ANO.clip(), e.MES.clip(), e.PERIODO.clip())),
            " EMP.EMPLEADO <> ''"));
    }
}

// The same for each payroll period registered in GLO.QCN.
void add_registered_payrolls(std::vector<data::LockAsk>& asks) {
    add_payrolls_read(asks, GLO.QCN.entries());
}

}  // namespace

std::vector<data::LockAsk> payroll_posting_locks(const std::string& year,
                                                 const std::string& month) {
    std::vector<data::LockAsk> asks = {posting_month(year, month)};
    // Taken from the queue as it stands now, so a period registered in GLO.QCN after this call is
    // not covered.
    add_registered_payrolls(asks);
    return asks;
}

std::vector<data::LockAsk> reversal_locks(const std::string& year, const std::string& month) {
    // The same ask that opens payroll_posting_locks, so a reversal and a payroll posting of one
    // company and month compete for one scope. No payroll is asked for reading.
    return {posting_month(year, month)};
}

std::vector<data::LockAsk> novelty_posting_locks(const std::string& post_year,
                                                 const std::string& post_month) {
    const std::string company = GLO.CIAUSR.clip();
    return {data::company_units(
        "Contabilización de novedades " + company + " " + post_year + "-" + post_month, company)};
}

std::vector<data::LockAsk> adjustment_posting_locks(
    const std::string& type, const std::string& payroll_class, const std::string& payroll_year,
    const std::string& payroll_month, const std::string& period, const std::string& year,
    const std::string& month) {
    const std::string company = GLO.CIAUSR.clip();
    // Both periods are in the text, the adjusted payroll's and, after " en ", the accounting
    // month's: one payroll adjusted into 2024-03 and into 2024-04 gives two different scopes.
    return {data::company_units(
        "Contabilización de ajustes " + company + " " +
            data::payroll_scope(type, payroll_class, payroll_year, payroll_month, period) + " en " +
            year + "-" + month,
        company)};
}

std::string payments_lock_scope(const std::string& type, const std::string& payroll_class,
                                const std::string& year, const std::string& month,
                                const std::string& period) {
    std::string m = rt::trim(month);
    // Pads a one-digit month after trimming, so " 3" and "03" give the same text; an empty month
    // stays empty. Payments and their posting must agree on this text to meet on the same lock.
    if (m.size() == 1) m = "0" + m;
    return "Pagos de la nómina " + GLO.CIAUSR.clip() + " " +
           data::payroll_scope(rt::trim(type), rt::trim(payroll_class), rt::trim(year), m,
                               rt::trim(period));
}

std::vector<data::LockAsk> payments_locks(const std::string& type, const std::string& payroll_class,
                                          const std::string& year, const std::string& month,
                                          const std::string& period) {
    return {data::company_units(payments_lock_scope(type, payroll_class, year, month, period),
                                GLO.CIAUSR.clip())};
}

std::vector<data::LockAsk> payment_posting_locks(const std::string& year, const std::string& month,
                                                 const std::vector<QcnEntry>& periods) {
    const std::string company = GLO.CIAUSR.clip();
    std::vector<data::LockAsk> asks = {data::company_units(
        "Contabilización de cheques y transferencias " + company + " " + year + "-" + month,
        company)};
    for (const QcnEntry& e : periods) {
        // Reuses the asks of the payments process itself, so posting a period's payments competes
        // with a payments run of that period. The list returned lives until the loop ends, which
        // lets its elements be moved out.
        for (data::LockAsk& a : payments_locks(e.TIPO_NOM.clip(), e.CLASE_NOM.clip(), e.ANO.clip(),
                                               e.MES.clip(), e.PERIODO.clip()))
            asks.push_back(std::move(a));
    }
    return asks;
}

std::string provision_lock_scope(const std::string& kind, const std::string& year,
                                 const std::string& month) {
    // Only "P" selects "Parafiscales"; any other kind, a lowercase "p" or an empty one included,
    // falls under "Provisiones".
    return "Contabilización de " + std::string(kind == "P" ? "Parafiscales" : "Provisiones") + " " +
           GLO.CIAUSR.clip() + " " + year + "-" + month;
}

std::vector<data::LockAsk> provision_locks(const std::string& kind, const std::string& year,
                                           const std::string& month) {
    std::vector<data::LockAsk> asks = {
        data::company_units(provision_lock_scope(kind, year, month), GLO.CIAUSR.clip())};
    add_registered_payrolls(asks);
    return asks;
}

std::vector<data::LockAsk> settlement_posting_locks(const std::string& year,
                                                    const std::string& month,
                                                    const std::string& day,
                                                    const std::string& voucher,
                                                    bool rule_vouchers) {
    // When the rules name the vouchers, the voucher argument is ignored and a fixed phrase takes
    // its place, so two such runs of one day share a scope whatever voucher was passed.
    return {data::company_units(
        "Contabilización de liquidaciones " + GLO.CIAUSR.clip() + " " + year + "-" + month + "-" +
            day + " " + (rule_vouchers ? std::string("(comprobantes de las reglas)") : voucher),
        GLO.CIAUSR.clip())};
}

std::vector<data::LockAsk> pila_posting_locks(const std::string& year, const std::string& month,
                                              long calendar) {
    // The calendar number separates the postings of one month, while the second ask covers that
    // month's payrolls and is the same for each calendar.
    return {data::company_units("Contabilización del PILA " + GLO.CIAUSR.clip() + " " + year + "-" +
                                    month + " planilla " + std::to_string(calendar),
                                GLO.CIAUSR.clip()),
            data::month_payroll_units(year, month)};
}

std::vector<data::LockAsk> vacation_closing_locks(const std::string& year,
                                                  const std::string& month) {
    const std::string company = GLO.CIAUSR.clip();
    // The unit's key has a limit of 20 characters: "ECSE", a four-digit year and a two-digit month
    // use ten, which leaves ten for the company.
    return {data::one_unit("Cierre de Consolidado Vacaciones " + company + " " + year + "-" + month,
                           rt::fit_at_most("ECSE" + year + month + company, 20))};
}

std::string export_lock_scope(const std::string& company) {
    return "Exportación contable " + company;
}

std::vector<data::LockAsk> export_locks(const std::string& company) {
    return {data::company_units(export_lock_scope(company), company)};
}

std::vector<data::LockAsk> special_export_locks(const std::string& company) {
    return {data::company_units("Exportación especial " + company, company)};
}

std::vector<data::LockAsk> export_payroll_locks(const std::string& year, const std::string& month,
                                                const std::vector<QcnEntry>& periods) {
    // Without a list of periods the whole month is asked for, its month brought to two digits;
    // otherwise only the listed payrolls are, and year and month go unused.
    if (periods.empty()) return {data::month_payroll_units(rt::trim(year), rt::two_digits(month))};
    std::vector<data::LockAsk> asks;
    add_payrolls_read(asks, periods);
    return asks;
}

QcnEntry chosen_payroll_period() {
    QcnEntry e;
    e.TIPO_NOM = GLO.TIPO_NOM.clip();
    e.CLASE_NOM = GLO.CLASE_NOM.clip();
    e.ANO = GLO.ANO.clip();
    // Two digits here keep the entry's month in one form when it becomes part of a payroll scope.
    e.MES = rt::two_digits(GLO.MES.clip());
    e.PERIODO = GLO.PRD.clip();
    return e;
}

data::WriterLocks::Outcome take_process_locks(data::WriterLocks& locks, const std::string& process,
                                              const std::vector<data::LockAsk>& asks,
                                              const std::string& refused, std::string& why,
                                              bool tell) {
    why.clear();
    const auto outcome = locks.take(process, asks);
    if (outcome == data::WriterLocks::Outcome::Taken) return outcome;
    why = locks.refusal();
    // The reason is in why whether or not it is shown; with tell false nothing is counted or
    // displayed, and the caller must act on the outcome. After Taken, why is empty.
    if (tell) {
        rt::count_failure();
        rt::notice(refused + ": " + why, "Atención", rt::Icon::Hand);
    }
    return outcome;
}

}  // namespace DEMLA
