// The policies' view of the employee's reported novelties: the totals of one concept and
// the hours of a grouping's concepts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Totals the novelties in GLO.TAB_N, of which the first GLO.N_NVN count, in two ways. O_NOVREP
// takes one concept, leaves its hours and values in globals and returns how many entries were for
// payment; it moves the queue's current entry as it goes. O_RESTBA takes a grouping, weighs each
// of its concepts by the sign and percentage in CAD, and returns one chosen total without touching
// the queue's position. Both split amounts around GLO.W_F_CAMBIO when that date is set.
std::string up_reported_novelties(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}

// A blank operation counts as payment, as do "7" and "8".
bool for_payment(std::string_view operation) {
    const std::string op = up_reported_novelties(operation);
    return op.empty() || op == "7" || op == "8";
}

// The line reference's loan number (positions 1 to 12), the rest kept.
void put_loan(std::string_view loan) {
    GLO.TBW = rt::fit_fixed(loan, 12) + rt::sub(GLO.TBW.str(), 13, 18);
}

}  // namespace

std::uint8_t O_NOVREP(std::string_view concept_code) {
    // Cleared before the early returns, so a concept that was not reported shows zeros rather than
    // the previous concept's totals.
    GLO.W_HRS = 0;
    GLO.W_VLR = 0;
    GLO.W_HRS_BASA = 0;
    GLO.W_HRS_BASD = 0;
    GLO.W_HRS_P = 0;
    GLO.W_VLR_P = 0;
    if (GLO.N_NVN <= 0) return 0;
    TabNQueue& q = GLO.TAB_N;
    const std::string code = rt::clip(concept_code);
    if (!q.get_first([&](const TabNEntry& e) { return e.CONCEPTO == code; })) return 0;
    const TabNEntry& first = q.buffer;
    // Has to be built before the loop, because first refers to the queue's buffer, which each
    // later read overwrites. The pieces fill 12, 3 and 4 positions, and the old text is kept from
    // position 20.
    GLO.TBW = rt::fit_fixed(first.N_PRESTAMO.str(), 12) + rt::fit_fixed(first.CUOTA_P.str(), 3) +
              rt::fit_fixed(first.CPTO_ASOC.str(), 4) + rt::sub(GLO.TBW.str(), 20, 11);
    // The count is a BYTE; callers only ask whether the concept came reported, so it stops
    // at 255 rather than wrapping round to "not reported".
    unsigned count = 0;
    const long last = GLO.N_NVN;
    // Starts at the entry get_first found, as earlier ones cannot match.
    for (long i = q.pointer(); i <= last; ++i) {
        if (!q.get(i)) break;
        const TabNEntry& n = q.buffer;
        if (!(n.CONCEPTO == code)) continue;
        // Only a cost centre different from the employee's is passed on; with several, the last
        // one stays.
        if (!(n.CCOSTO == EMP.CCOSTO.str())) GLO.W_CCOSTO = n.CCOSTO.str();
        if (for_payment(n.OPERACION.str())) {
            if (count < 255) ++count;
            GLO.W_HRS += n.HORAS;
            GLO.W_VLR += n.VALOR;
            if (GLO.W_F_CAMBIO > rt::Date{}) {
                // A novelty dated on the change day belongs to the later part: with a change on
                // the 16th, the 15th adds to W_HRS_BASA and the 16th to W_HRS_BASD.
                if (n.F_P_LIQ < GLO.W_F_CAMBIO) {
                    GLO.W_HRS_BASA += n.HORAS;
                } else {
                    GLO.W_HRS_BASD += n.HORAS;
                }
            }
        } else if (up_reported_novelties(n.OPERACION.str()) == "2") {
            // Operation "2" has its own totals and does not raise the count, so a concept with
            // only such novelties returns 0. Its loan number replaces the one taken from the first
            // entry.
            GLO.W_HRS_P += n.HORAS;
            GLO.W_VLR_P += n.VALOR;
            if (!n.N_PRESTAMO.blank()) put_loan(n.N_PRESTAMO.clip());
        }
    }
    return static_cast<std::uint8_t>(count);
}

double O_RESTBA(std::string_view grouping, std::string_view /*employee*/, std::uint8_t kind) {
    // Total value, total hours; value and hours before the salary change; from it.
    double value = 0, hours = 0, value_before = 0, hours_before = 0, value_from = 0, hours_from = 0;
    long concepts = 0;
    rt::OpenedHere cad(CAD);
    const std::string statement =
        "SELECT CAD.AGRUPACION,CAD.CONCEPTO FROM CAD  WHERE  CAD.AGRUPACION = " +
        FNSQLFMT(rt::clip(grouping)) + " ORDER BY CAD.CONCEPTO";
    // A failed query is traced and skips the loop, which leaves concepts at 0 and ends in the
    // return of 0 below.
    bool read = CAD.send_sql(statement);
    if (!read) {
        trace_line(" ERROR LEER CAD " + statement + " ERROR - " + rt::error_text() + " " +
                   rt::driver_message());
    }
    while (read && CAD.next()) {
        // The query brings only the grouping and the concept; the percentage and sign used below
        // need the full record, read by its key.
        if (!CAD.get(CAD.CADLLAVE)) continue;
        if (CAD.CONCEPTO.blank()) continue;
        ++concepts;
        const double p = CAD.PORCENT / 100;
        // Anything but "+" subtracts, a blank included. With "-" and 50 percent, a novelty of 8
        // hours contributes -4.
        const double sign = CAD.SIGNO == "+" ? 1.0 : -1.0;
        const auto& novelties = GLO.TAB_N.entries();
        // Bounded by both the count and the real size, since entries are indexed directly here,
        // from 0.
        const long last = std::min<long>(GLO.N_NVN, static_cast<long>(novelties.size()));
        for (long i = 0; i < last; ++i) {
            const TabNEntry& n = novelties[static_cast<std::size_t>(i)];
            // Narrower than O_NOVREP: only a blank operation counts, and an entry without positive
            // hours is skipped even for the value totals.
            if (!(n.CONCEPTO == CAD.CONCEPTO.str()) || !n.OPERACION.blank() || n.HORAS <= 0) {
                continue;
            }
            const double v = sign * n.VALOR * p;
            const double h = sign * n.HORAS * p;
            value += v;
            hours += h;
            if (GLO.W_F_CAMBIO > rt::Date{}) {
                if (n.F_P_LIQ < GLO.W_F_CAMBIO) {
                    value_before += v;
                    hours_before += h;
                } else {
                    value_from += v;
                    hours_from += h;
                }
            }
        }
    }
    // Tells an empty grouping from one whose concepts simply had no novelties, which also gives 0
    // but without this trace.
    if (concepts == 0) {
        trace_line("En o_restaba Agrupación " + rt::clip(grouping) +
                   " Sin Conceptos - Revise Para el concepto " + TBC.CONCEPTO.str());
        return 0;
    }
    // Kinds 2 to 5 give 0 when no change date is set; an unknown kind gets the total hours.
    switch (kind) {
        case 0:
            return value;
        case 1:
            return hours;
        case 2:
            return value_before;
        case 3:
            return hours_before;
        case 4:
            return value_from;
        case 5:
            return hours_from;
        default:
            return hours;
    }
}
