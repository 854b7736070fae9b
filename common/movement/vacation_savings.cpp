// What a final settlement pays back of the employee's vacation savings, and the value of a
// concept when a settlement reliquidates an earlier one.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Sums the employee's AHE rows, then records the refund and its interest as two separate concepts
// by overwriting the current entry in TBC and the amounts in GLO. The order is fixed: check what
// the grouping already paid, read the savings, find their class in CHE, record the refund, then
// the interest. TBC and GLO are not put back here, so a caller finds them as the last recorded
// concept left them. O_VALORRELIQ stands apart from this path: it only reads LQD rows and returns
// a figure.
std::string num_vacation_savings(double v) {
    return rt::num_text(v);
}

}  // namespace

// Counts both end days: a deposit on 1 March with a period end on 31 March gives 30 + 1 = 31
// calendar days. The cap of 360 limits interest to one full year, however old the deposit is.
// There is no lower limit, so a deposit after the period end can give zero or less.
long savings_interest_days(rt::Date deposit, rt::Date period_end, bool commercial) {
    long days = 0;
    if (commercial) {
        days = commercial_days_between(period_end, deposit, false) + 1;
    } else {
        days = static_cast<long>(period_end - deposit) + 1;
    }
    return std::min(days, 360L);
}

namespace {

// The state of one call. O_AHORROVACA makes a new one each time, which matters because
// read_savings adds to ACUMULADO without resetting it.
struct AhorroVaca {
    bool payroll_mode = false;
    std::string CPTAHORRO, AGRAHORRO, CPTINTAHORRO;
    double ACUMULADO = 0;
    rt::Date F_DEPOSITO{};
    std::string CLASE_AHE;
    std::string N_AHORRO;

    // Records the current concept (TBC) with GLO.W_VLR_LIQ, by the call's mode.
    void record(const std::string& concept_code) {
        // Payroll mode passes no arguments, so TBC and the GLO amounts must be set before the
        // call; the other mode passes the code and the value itself.
        if (payroll_mode) {
            O_MVTLIQ();
        } else {
            GRABARLQD(concept_code, 0, 0, GLO.W_VLR_LIQ, 0);
        }
    }

    // The employee's savings of the savings concept: their balance, the earliest deposit and
    // the class and number of the last one read. False when the query failed.
    bool read_savings() {
        const std::string sql =
            " SELECT * FROM AHE WHERE  AHE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
            " AHE.CPTO = " + FNSQLFMT(CPTAHORRO) + " ORDER BY AHE.N_AHORRO";
        if (!AHE.send_sql(sql)) {
            short_stop();
            return false;
        }
        // A far-future start lets the first row's date win the minimum. Without rows the date
        // stays there, but ACUMULADO is then 0 and run stops before using it.
        F_DEPOSITO = rt::Date::from_day_number(9999999);
        while (AHE.next()) {
            ACUMULADO += AHE.ACUMULADO;
            F_DEPOSITO = std::min(F_DEPOSITO, AHE.F_DEPOSITO);
            CLASE_AHE = AHE.CLASE_AHE.clip();
            N_AHORRO = AHE.N_AHORRO.clip();
        }
        // Checked after the loop, so that run does not pay out a partial sum when the statement
        // turned out bad.
        return rt::error_code() != rt::kBadStatement;
    }

    void run(std::string_view mode) {
        payroll_mode = rt::clip(mode) == "1";
        const char* savings_var = payroll_mode ? "CptAhorro" : "ldf:CptAhorro";
        const char* grouping_var = payroll_mode ? "AgrAhorro" : "ldf:AgrAhorro";
        const char* interest_var = payroll_mode ? "CptIntAhorro" : "ldf:CptIntAhorro";
        CPTAHORRO = rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", savings_var), 5));
        if (CPTAHORRO.empty()) return;
        AGRAHORRO = rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", grouping_var), 5));
        const double paid =
            payroll_mode ? O_BASELQ(AGRAHORRO, EMP.EMPLEADO.clip(), 0, GLO.WSUMAJU)
                         : O_BASELD(EMP.EMPLEADO.clip(), EMP.F_RETIRO, AGRAHORRO, CPTAHORRO, 0);
        // Anything already paid under the grouping ends the call, which keeps the savings from
        // being refunded twice.
        if (paid > 0) return;

        rt::OpenedHere ahe(AHE);
        rt::OpenedHere che(CHE);
        if (!read_savings()) return;
        if (!(ACUMULADO > 0)) return;
        CHE.clear();
        CHE.CLASE_AHE = CLASE_AHE;
        if (!CHE.get(CHE.CHELLAVE)) return;
        const std::string refund = CHE.CPTO_DEV.clip();
        // Only payroll mode looks for a reported novelty of the refund concept; finding one leaves
        // a message and records neither refund nor interest.
        if (payroll_mode && O_NOVREP(refund) > 0) {
            O_CREAMG("Hay Ahorro reportado ");
            return;
        }
        // The interest concept is the savings concept's own variable, as the savings and the
        // grouping are: read before the entry turns into the refund concept.
        CPTINTAHORRO =
            rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", interest_var), 5));

        TBC.CONCEPTO = refund;
        TBC.TIPO = "1";
        // TBW carries the savings number with the refund; GrabMvto::load_structure reads
        // N_PRESTAMO from its first 12 characters. It is emptied again before the interest is
        // recorded.
        GLO.TBW = N_AHORRO;
        GLO.W_VLR_LIQ = ACUMULADO + GLO.VALOR_A;
        GLO.W_HRS_LIQ = 0;
        record(refund);

        if (CPTINTAHORRO.empty()) return;
        const long days =
            savings_interest_days(F_DEPOSITO, GLO.F_FINAL, rt::upper(NOM.CALENDARIO.clip()) == "C");
        // FACTOR is a yearly percentage over 360 days: 12 for 90 days on 1,000,000 gives 0.12 × 90
        // / 360 × 1,000,000 = 30,000. The base is ACUMULADO alone, without the VALOR_A that was
        // added to the refund.
        GLO.W_VLR_LIQ = TBC.FACTOR / 100 * static_cast<double>(days) / 360 * ACUMULADO;
        if (!(GLO.W_VLR_LIQ > 0)) return;
        TBC.CONCEPTO = CPTINTAHORRO;
        TBC.TIPO = "1";
        GLO.TBW = "";
        GLO.W_HRS_LIQ = 0;
        record(CPTINTAHORRO);
    }
};

}  // namespace

void O_AHORROVACA(std::string_view mode) {
    AhorroVaca{}.run(mode);
}

// Takes off only the part of to_subtract that the reliquidated settlement's rows do not cover:
// value 500, to_subtract 300 and rows adding up to 120 give 500 - (300 - 120) = 320. If the query
// fails the sum stays 0, and the result is 500 - 300 = 200.
double O_VALORRELIQ(double to_subtract, double value, std::uint8_t trace) {
    const bool debug = trace != 0;
    if (debug) {
        trace_line("");
        trace_line(" O_VALORRELIQ valor " + num_vacation_savings(value) + " valor a restar " +
                   num_vacation_savings(to_subtract));
    }
    rt::OpenedHere lqd(LQD);
    const std::string sql = " SELECT * FROM LQD WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) +
                            " AND " + " LQD.CONCEPTO = " + FNSQLFMT(TBC.CONCEPTO) + " AND " +
                            " LQD.CNS_LQE  = " + std::to_string(LQE.CNS_RELIQ);
    double reliquidated = 0;
    if (!LQD.send_sql(sql)) {
        web_aware_sql_failure(sql);
    } else {
        while (LQD.next()) {
            if (LQD.CNS <= 0) continue;
            // Each row is fetched again by its key before its value counts; one that cannot be
            // fetched is traced and left out of the sum.
            if (!LQD.get(LQD.LQDLLAVE0)) {
                trace_line(" ERROR()  " + rt::error_text() + " FILEERROR() & " +
                           rt::driver_message());
                continue;
            }
            reliquidated += LQD.VALOR;
            if (debug) {
                trace_line(" linea " + std::to_string(LQD.CNS) + " concepto " +
                           LQD.CONCEPTO.clip() + " valor " + num_vacation_savings(LQD.VALOR));
            }
        }
    }
    const double result = value - (to_subtract - reliquidated);
    // Blanks what the last row read left in the shared LQD buffer, so that its MANUAL_ and ESTADO
    // do not reach later users of the buffer.
    LQD.MANUAL_ = "";
    LQD.ESTADO = "";
    if (debug) {
        trace_line(" suma reliquidado " + num_vacation_savings(reliquidated) + " valor a restar " +
                   num_vacation_savings(to_subtract) + " lqe:cns_reliq " +
                   std::to_string(LQE.CNS_RELIQ) + " lqe:per_pro_acum " + LQE.PER_PRO_ACUM.clip() +
                   " resultado " + num_vacation_savings(result));
        trace_line("");
    }
    return result;
}
