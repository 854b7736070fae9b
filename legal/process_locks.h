// The run locks the accounting library's writing processes take, for their commands and their
// windows alike: which scopes each one holds while it writes, and the taking with its refusal
// said as the command says it. A window's run refused here writes nothing.
#pragma once

#include <string>
#include <vector>

#include "data/context/posting.h"
#include "data/writer_locks.h"

namespace DEMLA {

// The payroll posting into an accounting month: the month of the company, and each payroll
// period of GLO.QCN with every employee, as its payroll run takes it (a payroll that is still
// running keeps its posting out, and a posting keeps out the payroll of its periods).
std::vector<data::LockAsk> payroll_posting_locks(const std::string& year, const std::string& month);
// The reversal and redistribution of an accounting month's payroll posting: the month the
// posting holds, whose lines it reads and replaces.
std::vector<data::LockAsk> reversal_locks(const std::string& year, const std::string& month);
// The novelties' posting into the accounting period it posts to.
std::vector<data::LockAsk> novelty_posting_locks(const std::string& post_year,
                                                 const std::string& post_month);
// The adjustments' posting of one payroll period into an accounting month.
std::vector<data::LockAsk> adjustment_posting_locks(
    const std::string& type, const std::string& payroll_class, const std::string& payroll_year,
    const std::string& payroll_month, const std::string& period, const std::string& year,
    const std::string& month);
// The payments (cheques and transfers) of one payroll period, which their authorisation
// rewrites and their posting reads: "Pagos de la nómina CIA 01/01 2026-12-1".
std::string payments_lock_scope(const std::string& type, const std::string& payroll_class,
                                const std::string& year, const std::string& month,
                                const std::string& period);
std::vector<data::LockAsk> payments_locks(const std::string& type, const std::string& payroll_class,
                                          const std::string& year, const std::string& month,
                                          const std::string& period);
// The cheques' and transfers' posting of an accounting month: the month, and the payments of
// each payroll period it posts.
std::vector<data::LockAsk> payment_posting_locks(const std::string& year, const std::string& month,
                                                 const std::vector<QcnEntry>& periods);
// The provisions ("V") or parafiscal contributions ("P") of an accounting month, and their
// adjustment, which takes the same scope; with every employee of the payroll periods
// registered in GLO.QCN, whose lines they read: never beside a payroll of one still running.
std::string provision_lock_scope(const std::string& kind, const std::string& year,
                                 const std::string& month);
std::vector<data::LockAsk> provision_locks(const std::string& kind, const std::string& year,
                                           const std::string& month);
// The final settlements' posting of an accounting day and voucher (or the rules' vouchers).
std::vector<data::LockAsk> settlement_posting_locks(const std::string& year,
                                                    const std::string& month,
                                                    const std::string& day,
                                                    const std::string& voucher, bool rule_vouchers);
// The integrated return's posting of an accounting period and return calendar.
std::vector<data::LockAsk> pila_posting_locks(const std::string& year, const std::string& month,
                                              long calendar);
// The closing of the vacations' consolidated balances of an accounting month.
std::vector<data::LockAsk> vacation_closing_locks(const std::string& year,
                                                  const std::string& month);
// The company's accounting export (a removal of its batch holds the same).
std::string export_lock_scope(const std::string& company);
std::vector<data::LockAsk> export_locks(const std::string& company);
// The company's special export (its file written whole by one run at a time).
std::vector<data::LockAsk> special_export_locks(const std::string& company);
// The payroll an accounting export of `year`-`month` reads the posted lines of (the export and
// the special export alike), held for reading: each of `periods` (an export by payroll period),
// or every payroll period of the month when none is given. Never beside a payroll of one of
// them still computing its lines; other readers go side by side.
std::vector<data::LockAsk> export_payroll_locks(const std::string& year, const std::string& month,
                                                const std::vector<QcnEntry>& periods);
// The one payroll period of the window's GLO.TIPO_NOM, CLASE_NOM, ANO, MES and PRD.
QcnEntry chosen_payroll_period();

// Takes `asks` for `process`: Taken, or the refusal (Held, Failed), its reason (the holder
// named) in `why`; when `tell`, also said in the window as "`refused`: why" (traced under the
// web host) and counted as a failure (a command that says it itself and exits refused passes
// false).
data::WriterLocks::Outcome take_process_locks(data::WriterLocks& locks, const std::string& process,
                                              const std::vector<data::LockAsk>& asks,
                                              const std::string& refused, std::string& why,
                                              bool tell = true);

}  // namespace DEMLA
