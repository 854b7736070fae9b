/*
 * Answers which period an office works next by running ordered queries over the calendars and the
 * accounting movement and reducing their rows to one period. payroll_calendar feeds
 * payroll_next_period and last_paid; last_paid feeds posting_next_month and
 * payroll_last_paid_period; next_posting_month starts from posting_next_month. Each query opens
 * the shared table buffer, snapshots it, reads, clears the error state and restores the snapshot,
 * so values must be copied out before the restore. `out` is written only when the answer is true.
 */
#include "data/office_period.h"

#include <optional>
#include <string>

#include "data/tables/cat.h"
#include "data/tables/cpr.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace data {

namespace {

// The payroll calendar of the type and class in period order: the first open period after the
// last closed one, and the last closed one.
bool payroll_calendar(const std::string& type, const std::string& payroll_class,
                      std::optional<OfficePeriod>& first_open,
                      std::optional<OfficePeriod>& last_closed) {
    rt::OpenedHere cpr(CPR);
    // The buffer as the caller left it: a window's handlers read what it holds.
    const rt::RecordSnapshot kept = CPR.snapshot();
    // The loop below decides by position, so it depends on this order.
    const bool read =
        CPR.send_sql("SELECT * FROM CPR WHERE CPR.TIPO_NOM = " + rt::sql_text_literal(type) +
                     " AND CPR.CLASE_NOM = " + rt::sql_text_literal(payroll_class) +
                     " ORDER BY CPR.ANO, CPR.MES, CPR.PERIODO");
    while (read && CPR.next()) {
        OfficePeriod p{CPR.ANO.clip(), CPR.MES.clip(), CPR.PERIODO.clip()};
        // A non-blank ESTADO counts as closed, and a closed row discards any open one before it.
        // With 01 closed, 02 open, 03 closed, 04 and 05 open, the result is 03 as last closed and
        // 04 as first open; the gap at 02 is passed over.
        if (!CPR.ESTADO.blank()) {
            last_closed = p;
            first_open.reset();
        } else if (!first_open) {
            first_open = p;
        }
    }
    // A failed read is told by the returned value alone; an empty calendar still returns true,
    // with both periods unset.
    rt::clear_error();
    CPR.restore(kept);
    return read;
}

}  // namespace

bool payroll_next_period(const std::string& type, const std::string& payroll_class,
                         OfficePeriod& out) {
    std::optional<OfficePeriod> open, closed;
    if (!payroll_calendar(type, payroll_class, open, closed) || !open) return false;
    out = *open;
    return true;
}

bool self_assessment_next_month(OfficePeriod& out) {
    rt::OpenedHere cat(CAT);
    const rt::RecordSnapshot kept = CAT.snapshot();
    std::optional<OfficePeriod> first_open;
    const bool read = CAT.send_sql(
        "SELECT * FROM CAT WHERE CAT.TIPO_PLANILLA = 'I' ORDER BY CAT.ANO, CAT.MES, CAT.CNSCAT");
    // A month may have several rows, taken in CNSCAT order: if its first is open and its second
    // closed, the month is dropped and the search goes on. A failed read skips the loop and ends
    // as no open month.
    while (read && CAT.next()) {
        if (!CAT.ESTADO.blank()) {
            first_open.reset();
        } else if (!first_open) {
            first_open = OfficePeriod{CAT.ANO.clip(), CAT.MES.clip(), {}};
        }
    }
    rt::clear_error();
    CAT.restore(kept);
    if (!first_open) return false;
    out = *first_open;
    return true;
}

namespace {

// The payroll period last paid: the open one once its payroll has results, else the last
// closed one; none when the calendar gives neither. Before any payroll (nothing closed nor
// computed), the first open one when `first_when_none`.
std::optional<OfficePeriod> last_paid(const std::string& type, const std::string& payroll_class,
                                      bool first_when_none) {
    std::optional<OfficePeriod> open, closed;
    if (!payroll_calendar(type, payroll_class, open, closed)) return std::nullopt;
    bool computed = false;
    // With nothing closed and `first_when_none` set, the open period is the answer whether
    // computed or not, so the count is skipped.
    if (open && (closed || !first_when_none)) {
        rt::OpenedHere wdum(WDUM);
        const rt::RecordSnapshot kept = WDUM.snapshot();
        // The inner LIMIT 1 makes this an existence test, counting 0 or 1. A failed query leaves
        // `computed` false, and the last closed period is preferred.
        computed =
            WDUM.send_sql(
                "SELECT COUNT(*) FROM (SELECT MLQ.EMPLEADO FROM MLQ WHERE MLQ.PERIODO = " +
                rt::sql_text_literal(open->period) +
                " AND MLQ.MES = " + rt::sql_text_literal(open->month) +
                " AND MLQ.ANO = " + rt::sql_text_literal(open->year) +
                " AND MLQ.TIPO_NOM = " + rt::sql_text_literal(type) +
                " AND MLQ.CLASE_NOM = " + rt::sql_text_literal(payroll_class) + " LIMIT 1) M") &&
            WDUM.next() && rt::clip(WDUM.C1.str()) != "0";
        rt::clear_error();
        WDUM.restore(kept);
    }
    if (computed) return open;
    if (closed) return closed;
    return first_when_none ? open : std::nullopt;
}

}  // namespace

bool posting_next_month(const std::string& type, const std::string& payroll_class,
                        OfficePeriod& out) {
    const std::optional<OfficePeriod> at = last_paid(type, payroll_class, true);
    if (!at) return false;
    out = OfficePeriod{at->year, at->month, {}};
    return true;
}

bool payroll_last_paid_period(const std::string& type, const std::string& payroll_class,
                              OfficePeriod& out) {
    const std::optional<OfficePeriod> at = last_paid(type, payroll_class, false);
    if (!at) return false;
    out = *at;
    return true;
}

bool last_posted_month(OfficePeriod& out) {
    rt::OpenedHere wdum(WDUM);
    const rt::RecordSnapshot kept = WDUM.snapshot();
    const bool found = WDUM.send_sql(
                           "SELECT MCN.ANO, MCN.MES FROM MCN ORDER BY MCN.ANO DESC, MCN.MES DESC "
                           "LIMIT 1") &&
                       WDUM.next() && !rt::clip(WDUM.C1.str()).empty();
    // Taken before the restore, which puts the caller's row back in the same buffer.
    if (found) out = OfficePeriod{rt::clip(WDUM.C1.str()), rt::clip(WDUM.C2.str()), {}};
    rt::clear_error();
    WDUM.restore(kept);
    return found;
}

bool next_posting_month(const std::string& type, const std::string& payroll_class,
                        const std::string& voucher, OfficePeriod& out) {
    OfficePeriod paid;
    if (!posting_next_month(type, payroll_class, paid)) return false;
    // The default answer, kept by each early return below.
    out = paid;
    rt::OpenedHere wdum(WDUM);
    const rt::RecordSnapshot kept = WDUM.snapshot();
    const std::string in_voucher =
        rt::clip(voucher).empty()
            ? std::string()
            : " WHERE MCN.COMPROBANTE = " + rt::sql_text_literal(rt::clip(voucher));
    const bool found = WDUM.send_sql("SELECT MCN.ANO, MCN.MES FROM MCN" + in_voucher +
                                     " ORDER BY MCN.ANO DESC, MCN.MES DESC LIMIT 1") &&
                       WDUM.next() && !rt::clip(WDUM.C1.str()).empty();
    const std::string year = found ? rt::clip(WDUM.C1.str()) : std::string();
    const std::string month = found ? rt::clip(WDUM.C2.str()) : std::string();
    rt::clear_error();
    WDUM.restore(kept);
    if (!found || rt::to_number(year) < 1 || rt::to_number(month) < 1) return true;
    // Months compared as numbers: a month may be stored with or without its leading zero.
    const auto index = [](const std::string& y, const std::string& m) {
        // Consecutive months differ by one across a year's end: 2023/12 gives 24287 and 2024/01
        // gives 24288.
        return static_cast<int>(rt::to_number(y)) * 12 + static_cast<int>(rt::to_number(m)) - 1;
    };
    const int posted = index(year, month), next = index(paid.year, paid.month);
    // Posting that has reached the month before the payroll's, or gone further, leaves the
    // payroll's month as the answer.
    if (posted + 1 >= next) return true;
    const int after = posted + 1;
    // Undoes the index: posted 2023/12 with payroll at 2024/03 gives 24288, hence year 2024,
    // remainder 0, month "01".
    const int m = after % 12 + 1;
    out = OfficePeriod{std::to_string(after / 12), (m < 10 ? "0" : "") + std::to_string(m), {}};
    return true;
}

}  // namespace data
