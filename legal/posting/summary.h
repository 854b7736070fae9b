// What the accounting library's posting runs did, in the lines their commands print and their
// windows end with: each period posted with its vouchers, the totals, the failures, and
// "Nada que hacer" with the reason where a run wrote nothing.
#pragma once

#include <string>
#include <vector>

#include "legal/adjustments/contaje.h"
#include "legal/export/tab_separated.h"
#include "legal/payments/contchq.h"
#include "legal/provision_adjustment/ajusprvcco.h"
#include "legal/provisions/prvcco.h"
#include "legal/reversal/contrev.h"
#include "legal/tosk.h"
#include "runtime/dates.h"

namespace DEMLA {

// The accounting movement's lines (MCN) of an accounting month from one payroll period, under
// the reference `reference`, as a condition of a statement.
std::string period_movement_lines(const std::string& year, const std::string& month,
                                  const std::string& type, const std::string& payroll_class,
                                  const std::string& payroll_year, const std::string& payroll_month,
                                  const std::string& period, const std::string& reference);

// A run the person cancelled while it wrote: "Contabilización cancelada: se deshizo lo que
// escribió; la contabilización anterior queda como estaba" (`cancelled`, then what stays).
std::string cancelled_run_line(const std::string& cancelled, const std::string& kept);
inline std::string cancelled_posting_line() {
    return cancelled_run_line("Contabilización cancelada", "la contabilización anterior");
}

// A posted period: "Periodo 01/01 2027-01-1: OK Procesado, líneas anteriores borradas 0,
// líneas escritas 120", its notes indented, and why nothing was posted when it wrote nothing.
std::vector<std::string> posted_period_lines(const PostedPeriod& p);
// A voucher's sides: "Comprobante NOM: débitos $ 1.000, créditos $ 1.000, cuadrado" (or
// "descuadrado por $ 10").
std::string voucher_balance_line(const std::string& voucher, double debits, double credits);
// A voucher a run wrote: "Comprobante PRV: 12 líneas, débitos $ 1.000, créditos $ 1.000,
// cuadrado" (or "diferencia $ 10").
std::string voucher_total_line(const std::string& voucher, long lines, double debits,
                               double credits);

// The payroll posting of an accounting month as its window ends: the heading, each period
// with its vouchers, "Nada que hacer" when no period had payroll to post, or why it did not
// run; and the failures counted.
std::vector<std::string> payroll_posting_summary(const PostingRun& run, const std::string& year,
                                                 const std::string& month, long failures);

// The novelties' posting of an accounting month's payroll periods into the period it posts to,
// as its window ends: the heading, each period with its vouchers, the totals or "Nada que
// hacer", why it did not run; and the failures counted.
std::vector<std::string> novelty_posting_summary(const PostingRun& run, const std::string& year,
                                                 const std::string& month,
                                                 const std::string& post_year,
                                                 const std::string& post_month, long failures);

// Whether a final settlements' posting that ran found nothing to post: no line written, none
// of an earlier posting deleted, no settlement line left without its rules. No failure; a run
// that deleted an earlier posting with nothing in its place, or left lines unposted, is one.
bool settlement_posting_found_nothing(const SettlementPosting& run);
// What a final settlements' posting did after its heading, as its command prints it: each
// settlement's lines, the lines deleted and written, the lines without rules, why it did not
// post, and "Nada que hacer" when it found nothing to post.
std::vector<std::string> settlement_posting_lines(const SettlementPosting& run);
// The same as its window ends: the heading, the lines above, each voucher's sides and the
// failures; "Nada que hacer" when no approved settlement fell in the range.
std::vector<std::string> settlement_posting_summary(const SettlementPosting& run,
                                                    const std::string& year,
                                                    const std::string& month, rt::Date from,
                                                    rt::Date to, const std::string& voucher,
                                                    bool rule_vouchers);

// What an integrated return's posting did, as its command prints it: undone or not, the lines
// deleted and written, each voucher's totals, each employee's service when `entries`, the
// parafiscal and current-account lines and its notices.
std::vector<std::string> pila_posting_lines(const PilaPosting& run, bool entries);
// The same as its window ends: the heading, the lines above (the employees counted), the
// failures; "Nada que hacer" when it wrote nothing.
std::vector<std::string> pila_posting_summary(const PilaPosting& run, const std::string& year,
                                              const std::string& month,
                                              const std::string& pila_year,
                                              const std::string& pila_month, long failures);

// A provisions run's status of a period with what to review: "OK Procesado,Sinembargo
// Revise" says the lines written are to be checked against the payroll's, "OK Procesado,No
// generado Revise" that the period gave no line.
std::string provision_status_text(const ProvisionPeriod& p);
// What a provisions (or contributions) run did after its lists, as its command prints it: each
// period, the lines written and deleted, each voucher's and account's totals, its last message.
std::vector<std::string> provision_run_lines(const ProvisionRun& run);
// The same as its window ends: the heading, the counts loaded, the lines above, the failures.
std::vector<std::string> provision_summary(const ProvisionRun& run, const std::string& kind,
                                           const std::string& year, const std::string& month,
                                           long failures);

// What a cheques' and transfers' posting did, as its command prints it: the heading, why it
// did not run or was undone, the periods, payments and lines, and the bank movement.
std::vector<std::string> payment_posting_lines(const PaymentPosting& run, const std::string& year,
                                               const std::string& month, const std::string& voucher,
                                               const std::string& transfer_voucher,
                                               const std::string& debit_account,
                                               bool transfers_only);
// "Nada que hacer" with its reason when such a posting ran and found no payment to post and
// no earlier posting to replace (no failure); empty otherwise.
std::string payment_posting_nothing(const PaymentPosting& run);
// The failure of a posting that deleted the earlier one's `deleted` lines and wrote none in
// their place: "Contabilización de pagos no generada: se borró la anterior (3 líneas) y …".
std::string replaced_by_nothing(const std::string& what, long long deleted);
// The movement's lines (MCN) such a posting writes in an accounting month, as a condition.
std::string payment_posting_movement(const std::string& year, const std::string& month);
// The same as its window ends: the lines above, each voucher's sides, its notices, "Nada que
// hacer" when no payment was there to post, and the failures.
std::vector<std::string> payment_posting_summary(const PaymentPosting& run, const std::string& year,
                                                 const std::string& month,
                                                 const std::string& voucher,
                                                 const std::string& transfer_voucher,
                                                 const std::string& debit_account,
                                                 bool transfers_only);

// What an adjustments' posting did, as its command prints it: "Ajustes AJTE0101: OK Procesado,
// líneas anteriores borradas 0, líneas escritas 2" and its notes.
std::vector<std::string> adjustment_posting_lines(const AdjustmentPosting& run);
// Its heading, window's and command's: the payroll period in words and the accounting month.
std::string adjustment_posting_heading(const std::string& type, const std::string& payroll_class,
                                       const std::string& payroll_year,
                                       const std::string& payroll_month, const std::string& period,
                                       const std::string& year, const std::string& month);
// "Nada que hacer" with its reason when such a posting ran and found no adjustment to post
// and no earlier posting to replace (no failure); empty otherwise.
std::string adjustment_posting_nothing(const AdjustmentPosting& run);
// The same as its window ends, for the payroll period and accounting month it posted: the
// heading, the lines above or why it did not run, each voucher's sides, "Nada que hacer" when
// the period had no adjustment, and the failures.
std::vector<std::string> adjustment_posting_summary(
    const AdjustmentPosting& run, const std::string& type, const std::string& payroll_class,
    const std::string& payroll_year, const std::string& payroll_month, const std::string& period,
    const std::string& year, const std::string& month);

// A period a reversal worked, as its command prints it: its state, the lines deleted, the
// reversal's and the distribution's lines, and its notes.
std::vector<std::string> reversed_period_lines(const PostedPeriod& p, long reversed, long shares);
// The movement's lines a reversal wrote for a period into the final voucher, as a condition.
std::string reversed_period_movement(const PostedPeriod& p, const std::string& year,
                                     const std::string& month, const std::string& final_voucher);
// A reversal as its window ends: the heading, each period with its vouchers, the lines left
// whole, "Nada que hacer" when nothing was there to reverse or why it did not run, and the
// failures.
std::vector<std::string> reversal_summary(const ReversalPosting& run, const std::string& year,
                                          const std::string& month, const std::string& voucher,
                                          const std::string& final_voucher, long failures);

// What a contributions' (or provisions') adjustment did in the end, as its command prints it:
// undone or not, the lines deleted and written.
std::vector<std::string> contribution_adjustment_counts(const TOSK::ContributionAdjustmentRun& run);
// The same as its window ends: the heading, what it loaded, each employee recomputed, the
// lines above, "Nada que hacer" when no employee entered and left, why it did not run, and
// the failures.
std::vector<std::string> contribution_adjustment_summary(const TOSK::ContributionAdjustmentRun& run,
                                                         const std::string& kind,
                                                         const std::string& year,
                                                         const std::string& month, long failures);

// A special export as its window ends: the heading, the file and its lines, "Nada que hacer"
// when no line was written, why it did not run, and the failures.
std::vector<std::string> special_export_summary(const SpecialWindowOutcome& window,
                                                const SpecialOutcome& run, const std::string& year,
                                                const std::string& month,
                                                const std::string& voucher, long failures);

}  // namespace DEMLA
