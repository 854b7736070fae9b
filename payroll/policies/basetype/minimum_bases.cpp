// Minimum-value base types by worked days: a minimum for the period ("ValorMin", or the
// period salary) prorated by the hours the employee worked in a window caps a reported
// value (DB), is topped up against what was paid (AMD), or leaves the room under which a
// reported value is spread over up to three other concepts (DBO).
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/movement.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

double text_number(std::string_view text) {
    return rt::to_number(rt::clip(text));
}

}  // namespace

// ValorMin carries two implied decimals, so 150000 reads as 1500. Zero or less falls back to
// W_SALH_ACT times HRS_DIA times DIAS_P. The result travels as text in TBC.VALORMIN, which the
// callers convert back with text_number.
void Lq090::minimum_value() {
    double minimum = policy::number("ValorMin") / 100;
    if (minimum <= 0) minimum = GLO.W_SALH_ACT * TNM.HRS_DIA * TNM.DIAS_P;
    TBC.VALORMIN = rt::num_text(minimum);
    if (debugging()) debug(" Valor minimo " + TBC.VALORMIN.clip());
}

void Lq090::worked_days_setting() {
    read_param(TBC.DIASLAB, "DiasLab");
    if (TBC.DIASLAB.blank()) TBC.DIASLAB = "T";
}

// F_INILAB and F_FINLAB must be set and TBC.DIASLAB filled beforehand. Both ends of the window
// count: the 1st to the 15th at 8 hours a day gives 120 total hours.
void Lq090::DIASLABPRD() {
    W_HRS = O_DIASLBNET(F_INILAB, F_FINLAB, TBC.DIASLAB.clip(), TBC.DEBUG) * TNM.HRS_DIA;
    TOTAL_HRS = static_cast<double>(F_FINLAB - F_INILAB + 1) * TNM.HRS_DIA;
    if (debugging())
        debug(" Horas laboradas " + num(W_HRS) + " horas totales " + num(TOTAL_HRS) + " del " +
              trace_date(F_INILAB) + " al " + trace_date(F_FINLAB));
}

// Needs the window dates set and minimum_value run first. Both results are zeroed at the start, so
// an early return leaves a minimum of 0 with nothing paid.
void Lq090::CONTROL_DIAS() {
    MINIMO_PRORR = 0;
    PAGADO_MIN = 0;
    double minimum = text_number(TBC.VALORMIN.str());
    if (minimum <= 0) return;
    worked_days_setting();
    DIASMES = static_cast<double>(F_FINLAB - F_INILAB + 1);
    const double period_days = static_cast<double>(GLO.F_FINAL - GLO.F_INICIAL + 1);
    // The period's minimum scaled to the window.
    minimum = minimum / period_days * DIASMES;
    // Replaces the period's minimum with the scaled one, so a second call without minimum_value in
    // between would scale it again.
    TBC.VALORMIN = rt::num_text(minimum);
    DIASLABPRD();
    if (TOTAL_HRS <= 0) return;
    // With a 15-day period, a minimum of 600 and a 30-day window, the scaled minimum is 1200; 200
    // worked hours of 240 prorate it to 1000. Fractions are dropped, not rounded.
    MINIMO_PRORR = static_cast<std::int32_t>(rt::truncate(minimum / TOTAL_HRS * W_HRS));
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (debugging())
        debug(" Minimo escalado " + num(minimum) + " prorrateado " + num(MINIMO_PRORR));
    // Without a payment concept PAGADO_MIN stays 0, and the whole prorated minimum counts as
    // unpaid.
    if (TBC.CPTOPAGO.blank()) return;
    PAGADO_MIN = payroll_base(TBC.CPTOPAGO.clip(), 0) +
                 accumulated(TBC.CPTOPAGO.clip(), F_INILAB, F_FINLAB, 0);
    if (debugging()) debug(" Pagado " + num(PAGADO_MIN));
}

bool Lq090::TP_DB() {
    W_VLR = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    if (W_VLR <= 0) return false;
    minimum_value();
    worked_days_setting();
    F_INILAB = GLO.F_INICIAL;
    F_FINLAB = GLO.F_FINAL;
    DIASLABPRD();
    if (TOTAL_HRS <= 0) return false;
    // The window is the payroll period itself, so the minimum needs no scaling as in CONTROL_DIAS.
    const double cap = rt::round_to(text_number(TBC.VALORMIN.str()) / TOTAL_HRS * W_HRS, 1);
    if (debugging()) debug(" DB reportado " + num(W_VLR) + " tope " + num(cap));
    // W_HRS held the worked hours for the cap; cleared, they do not reach the common end as base
    // hours.
    W_HRS = 0;
    if (W_VLR > cap) W_VLR = cap;
    return true;
}

bool Lq090::TP_AMD() {
    minimum_value();
    F_INILAB = GLO.F_I;
    F_FINLAB = GLO.F_F;
    CONTROL_DIAS();
    // Equality also ends here, since no top-up is left to pay.
    if (PAGADO_MIN >= MINIMO_PRORR) {
        W_VLR = 0;
        return false;
    }
    W_HRS = 0;
    W_VLR = MINIMO_PRORR - PAGADO_MIN;
    return true;
}

bool Lq090::TP_DBO() {
    W_VLR = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    if (W_VLR <= 0) return false;
    minimum_value();
    F_INILAB = GLO.F_INICIAL;
    F_FINLAB = GLO.F_FINAL;
    CONTROL_DIAS();
    // Unlike AMD, equality goes on: the room is then 0 and the reported value passes to the second
    // and third concepts.
    if (PAGADO_MIN > MINIMO_PRORR) {
        W_VLR = 0;
        return false;
    }
    HOLGURA = MINIMO_PRORR - PAGADO_MIN;
    DISTRIBUIR_CPTOS();
    return true;
}

void Lq090::DISTRIBUIR_CPTOS() {
    read_param(TBC.OTROCPT, "OtroCpt");
    read_param(TBC.TIPOCPT, "TipoCpt");
    read_param(TBC.OTROCPT2, "OtroCpt2");
    read_param(TBC.TIPOCPT2, "TipoCpt2");
    read_param(TBC.OTROCPT3, "OtroCpt3");
    read_param(TBC.TIPOCPT3, "TipoCpt3");
    if (W_VLR <= 0) return;
    GLO.W_HRS_LIQ = 0;
    TabCEntry& entry = GLO.TAB_C.buffer;
    // Posts through the current entry, whose code and type stay as last written. W_VLR is lowered
    // before each call so the trace shows what is still pending.
    const auto record = [&](const auto& code, const auto& kind, double value) {
        GLO.W_VLR_LIQ = value;
        entry.CONCEPTO = code.str();
        entry.TIPO = kind.str();
        if (debugging())
            debug(" DBO concepto " + code.clip() + " tipo " + kind.clip() + " valor " + num(value) +
                  " pendiente " + num(W_VLR));
        O_MVTLIQ();
    };
    // A value of 1000 with room for 400 posts 400, 300 and 300. The third line takes the
    // remainder, which absorbs the rounding of the half.
    if (W_VLR > HOLGURA) {
        W_VLR -= HOLGURA;
        record(TBC.OTROCPT, TBC.TIPOCPT, HOLGURA);
        const double half = rt::round_to(W_VLR / 2, 1);
        W_VLR -= half;
        record(TBC.OTROCPT2, TBC.TIPOCPT2, half);
        const double rest = rt::round_to(W_VLR, 1);
        W_VLR = 0;
        record(TBC.OTROCPT3, TBC.TIPOCPT3, rest);
    } else {
        const double all = W_VLR;
        W_VLR = 0;
        record(TBC.OTROCPT, TBC.TIPOCPT, all);
    }
    // The frame's own posting posts nothing more.
    GLO.W_VLR_LIQ = 0;
}

}  // namespace base_type
