// A loan's balance and its arrears, for the loan documents: from the loan record or from
// the instalment ledger kept outside the system (receipts, their lines, the loan periods
// and the payments made outside the instalments). Nothing is written.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/hap.h"
#include "data/tables/hip.h"
#include "data/tables/msp.h"
#include "data/tables/pcpr.h"
#include "data/tables/pmcc.h"
#include "data/tables/pmcd.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// As a day number it lies later than the due dates it is compared with, so the first instalment in
// arrears replaces it through std::min. O_MORAMSP's kind 4 gives this number back as it stands
// when nothing is in arrears.
constexpr std::int32_t kNoArrears = 9999999;

std::string num_loan_balance(double v) {
    return rt::num_text(v);
}

std::string up_loan_balance(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}

// The character `n` (1-based) of GLO.SALDOMSP, clipped and upper-cased.
std::string saldomsp_char(std::size_t n) {
    return up_loan_balance(rt::sub(GLO.SALDOMSP.str(), static_cast<long>(n), 1));
}

// Builds its message from the current error state, so it has to run before another statement
// changes that state. Callers go on afterwards and return what they had gathered.
void ledger_stop() {
    write_stop(rt::error_text() + " PMCD " + rt::driver_message());
}

// The ordinary instalment lines of the loan, of one concept (every concept when blank),
// in the ledger's order when asked.
std::string ledger_lines(std::string_view loan, std::string_view concept_code, bool ordered) {
    // Each optional condition brings its own closing AND, and the TPCUOTA condition always comes
    // last, so the text is well formed with or without a concept.
    std::string sql = "SELECT * FROM PMCD  WHERE  PMCD.N_PRESTAMO = " + FNSQLFMT(loan) + " AND ";
    if (!concept_code.empty()) sql += " PMCD.CONCEPTO = " + FNSQLFMT(concept_code) + " AND ";
    sql += " PMCD.TPCUOTA = " + FNSQLFMT("N");
    if (ordered) sql += " ORDER BY PMCD.CNSPMCC";
    return sql;
}

// The receipt of the line in PMCD's buffer, when it is there and in force.
bool receipt_in_force() {
    // PMCC's buffer is left on the receipt found. The callers rely on that: they read its
    // replacement, its out-of-cycle date and its period straight after this returns true.
    PMCC.clear();
    PMCC.CNSPMCC = PMCD.CNSPMCC.str();
    return PMCC.get(PMCC.PMCCLLAVE) && PMCC.ESTADO.clip() == "3";
}

// The ledger sum of one concept of the loan: the debits (kind 6) or the credits (any other
// kind); with `net` set, debits less credits. A replaced receipt's credits and an
// out-of-cycle receipt's debits do not count.
double ledger_sum(std::string_view loan, std::string_view concept_code, std::uint8_t kind,
                  bool net) {
    const std::string sql = ledger_lines(loan, rt::clip(concept_code), false);
    if (!PMCD.send_sql(sql)) {
        ledger_stop();
        return 0;
    }
    double sum = 0;
    while (PMCD.next()) {
        if (!receipt_in_force()) continue;
        // The two marks void opposite sides. With a debit of 100 and a credit of 40, a replaced
        // receipt nets 100 and an out-of-cycle one nets -40; a receipt with both marks nets 0.
        const double credit = PMCC.REEMPLAZO.blank() ? PMCD.CREDITO : 0;
        const double debit = PMCC.F_FUERACICLO ? 0 : PMCD.DEBITO;
        if (!net) {
            sum += kind == 6 ? debit : credit;
            continue;
        }
        sum += debit - credit;
        if (GLO.PE.clip() == "MSP") {
            // The balance traced is the running sum after voiding, while the debit and credit are
            // the line's raw amounts, so the figures need not add up on a voided line.
            trace_line(" O_SLDMSP " + PMCC.ANO.clip() + "-" + PMCC.MES.clip() + "-" +
                       PMCC.PERIODO.clip() + " concepto " + rt::clip(concept_code) + " saldo " +
                       num_loan_balance(sum) + " debito " + num_loan_balance(PMCD.DEBITO) +
                       " credito " + num_loan_balance(PMCD.CREDITO) + " reemplazo " +
                       PMCC.REEMPLAZO.clip() + " fuera de ciclo " + trace_date(PMCC.F_FUERACICLO));
        }
    }
    // The loop ends in the same way on the last row and on a failure, so the error code tells them
    // apart. The sum of the rows read before a failure is still returned.
    if (rt::error_code() == rt::kBadStatement) ledger_stop();
    return sum;
}

// The six amounts of a loan, from either loan book.
struct LoanAmounts {
    double total = 0, value = 0, paid = 0, insurance = 0, default_interest = 0, interest = 0;
};

// With a total of 1200, a value of 1000 and 300 paid, kind 0 gives 900, kind 2 gives the 200 above
// the value, and kind 1 gives 100, what was paid beyond those 200. Kind 1 goes negative while less
// than that has been paid. The type letter matters to kind 0 alone.
double record_balance(const LoanAmounts& a, std::uint8_t kind, const std::string& type) {
    switch (kind) {
        case 0: {
            double balance = a.total - a.paid;
            if (type == "S") balance += a.insurance;
            if (type == "T") balance += a.insurance + a.default_interest;
            if (type == "I") balance += a.default_interest;
            return balance;
        }
        case 1:
            return a.paid - (a.total - a.value);
        case 2:
            return a.total - a.value;
        case 3:
            return a.insurance;
        case 4:
            return a.default_interest;
        case 5:
            return a.interest;
        default:
            return 0;
    }
}

// The instalments the loan's payments outside the cycle cover, of the payment types given.
bool hap_instalments(std::string_view loan, std::string_view concept_code, const std::string& types,
                     bool less_one, long& out) {
    // The types are pasted in as they come, so the caller passes a list already quoted for SQL,
    // such as 'P', 'A'.
    const std::string sql = "SELECT * FROM HAP  WHERE  HAP.N_PRESTAMO = " + FNSQLFMT(loan) +
                            " AND " + " HAP.CPTO_K = " + FNSQLFMT(rt::clip(concept_code)) +
                            " AND " + " HAP.ESTADO = " + FNSQLFMT("1") + " AND " +
                            " HAP.TPABONO IN (" + types + ")";
    // Zeroed before the statement is sent, because the callers ignore the returned flag and use
    // the count even after a failure.
    out = 0;
    if (!HAP.send_sql(sql)) {
        ledger_stop();
        return false;
    }
    while (HAP.next()) out += less_one ? std::max(0, HAP.CUOTAS - 1) : HAP.CUOTAS;
    if (rt::error_code() == rt::kBadStatement) ledger_stop();
    return true;
}

}  // namespace

double O_SLDMSP(std::string_view loan, std::string_view concept_code, std::uint8_t kind,
                std::uint8_t source, std::uint8_t ledger_balance) {
    std::string mode = saldomsp_char(1);
    if (mode.empty()) mode = "N";
    const std::string type = saldomsp_char(2);
    if (mode == "N") {
        // The loan record has no ledger balance to give, and a blank concept is answered with 0
        // here, before any amount is looked at.
        if (rt::clip(concept_code).empty() || ledger_balance != 0) return 0;
        LoanAmounts a;
        if (source == 0) {
            // No read is made: the amounts come from the buffer as the caller left it, so the loan
            // must already be loaded in MSP, or in HIP for source 1.
            a = {MSP.MONTO_T, MSP.VALOR, MSP.ACUM_PAG, MSP.ACUM_SEG, MSP.ACUM_IM, MSP.ACUM_IC};
        } else if (source == 1) {
            a = {HIP.MONTO_T, HIP.VALOR, HIP.ACUM_PAG, HIP.ACUM_SEG, HIP.ACUM_IM, HIP.ACUM_IC};
        } else {
            return 0;
        }
        return record_balance(a, kind, type);
    }
    if (mode != "C") return 0;

    rt::OpenedHere pmcc(PMCC);
    rt::OpenedHere pmcd(PMCD);
    const bool net = ledger_balance != 0;
    const double s = ledger_sum(loan, concept_code, kind, net);
    if (kind >= 1 && kind <= 5) return s;
    if (kind != 0 && kind != 6) return 0;
    // Ledger mode too takes the loan's amount from MSP's buffer, whatever the source argument
    // says.
    const double m = MSP.MONTO_T;
    if (type == "S") return m + ledger_sum(loan, CMP.CPTO_S.clip(), kind, net) - s;
    if (type == "T") {
        return m + ledger_sum(loan, CMP.CPTO_S.clip(), kind, net) +
               ledger_sum(loan, CMP.CPTO_IM.clip(), kind, net) - s;
    }
    if (type == "I") return m + ledger_sum(loan, CMP.CPTO_IM.clip(), kind, net) - s;
    // Without the net flag, kind 0 has summed credits: an amount of 1000 with credits of 400
    // leaves 600. With it, the sum is already debits less credits and is the balance itself.
    return net ? s : m - s;
}

// One walk of the ledger gathers every figure, and the kind then picks which to return. Kind 8
// needs only HAP and returns before the walk.
double O_MORAMSP(std::string_view loan, std::string_view concept_code, std::uint8_t kind) {
    rt::OpenedHere hap(HAP);
    if (kind == 8) {
        long advanced = 0;
        hap_instalments(loan, concept_code, "'A'", false, advanced);
        return static_cast<double>(advanced);
    }
    rt::OpenedHere pmcc(PMCC);
    rt::OpenedHere pmcd(PMCD);
    rt::OpenedHere pcpr(PCPR);
    // The walk loads a period into PCPR for the receipts it weighs, so the caller's row is saved
    // here and put back on both ways out below.
    const rt::RecordSnapshot period_before = PCPR.snapshot();

    // Kind 6 drops the concept so that all the loan's ordinary lines count. The order matters: the
    // balance runs from line to line and decides which are covered.
    const std::string sql = ledger_lines(loan, kind == 6 ? "" : rt::clip(concept_code), true);
    double paid = 0, balance = 0;
    long in_arrears = 0, covered = 0, due = 0, future = 0;
    rt::Date since = rt::Date::from_day_number(kNoArrears);
    if (!PMCD.send_sql(sql)) {
        ledger_stop();
        PCPR.restore(period_before);
        return 0;
    }
    const bool voids_both = kind == 1 || kind == 6 || kind == 9;
    while (PMCD.next()) {
        if (!receipt_in_force()) continue;
        // Counted before the out-of-cycle and period checks, so a line skipped further down is
        // still due but never future; kind 9 compares the two counts.
        ++due;
        const bool out_of_cycle = static_cast<bool>(PMCC.F_FUERACICLO);
        const bool replaced = !PMCC.REEMPLAZO.blank();
        double debit = PMCD.DEBITO;
        double credit = PMCD.CREDITO;
        if (voids_both) {
            if (replaced) credit = 0;
            if (out_of_cycle) debit = 0;
        } else {
            // The other kinds drop the whole out-of-cycle line, its credit included, where the
            // kinds above void only its debit.
            if (out_of_cycle) continue;
            if (kind == 10 && replaced) credit = 0;
        }
        PCPR.clear();
        PCPR.ANO = PMCC.ANO.str();
        PCPR.MES = PMCC.MES.str();
        PCPR.PERIODO = PMCC.PERIODO.str();
        if (!PCPR.get(PCPR.PCPRLLAVE)) continue;
        // A period starting on GLO.F_ID itself is already future: its amounts touch neither the
        // balance nor what is paid.
        if (PCPR.F_INI < GLO.F_ID) {
            paid += credit;
            balance += debit - credit;
            // Judged on the running balance, not on the line alone. Debits of 100 and 100 with
            // credits of 0 and 200 give balances of 100 and 0: one line in arrears, then one
            // covered, and the first count stays.
            if (balance <= 0) {
                ++covered;
            } else {
                ++in_arrears;
                // Keeps the earliest due date among the lines in arrears; a period without F_VENCE
                // falls due at its end.
                since = std::min(since, PCPR.F_VENCE ? PCPR.F_VENCE : PCPR.F_FIN);
            }
        } else {
            ++future;
        }
    }
    if (rt::error_code() == rt::kBadStatement) ledger_stop();

    // With nothing in arrears there are no days in arrears (the start date is only the
    // mark of none).
    long days = 0;
    if (in_arrears > 0) {
        if (up_loan_balance(MSP.CALENDAR.str()) == "C") {
            days = commercial_days_between(GLO.F_ID, since, false) + 1;
        } else {
            // Both ends count: a due date ten days before GLO.F_ID gives 11 days, and the same day
            // gives 1.
            days = static_cast<long>(GLO.F_ID - since) + 1;
        }
    }

    double result = 0;
    switch (kind) {
        case 1:
        case 6:
            result = balance;
            break;
        case 2:
        case 10:
            result = static_cast<double>(in_arrears);
            break;
        case 3:
            result = static_cast<double>(days);
            break;
        case 4:
            result = static_cast<double>(since.day_number());
            break;
        case 7: {
            long extra = 0;
            // Each payment counts for one instalment less than its CUOTAS, never below zero: 3
            // adds 2, while 1 and 0 add nothing.
            hap_instalments(loan, concept_code, "'P', 'A'", true, extra);
            result = static_cast<double>(covered + extra);
            break;
        }
        case 9:
            // When every line in force is still to come the answer is 0, not the whole amount.
            // Otherwise the credits of the periods already started are taken from MSP's amount.
            result = due == future ? 0 : MSP.MONTO_T - paid;
            break;
        default:
            break;
    }
    PCPR.restore(period_before);
    return result;
}
