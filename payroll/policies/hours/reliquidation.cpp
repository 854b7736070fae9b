// Reliquidation of reported hours ("Reliquida"): the hours of an accumulation range, those
// paid earlier (from the accumulations of the concept grouping "Agrup_Cpt_RE") and this
// period's, end up paid at the current hourly salary. This period's lines are held while
// the concept is valued; the reliquidated value less what was paid before is then spread
// over them by their hours, in whole units, the last line taking what the units leave.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies/hours/lq002.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace hour_novelty {

void Lq002::RELIQUIDA() {
    if (up(TBC.RELIQUIDA.str()) != "S") return;
    QrelEntry& e = QREL.buffer;
    e = QrelEntry{};
    e.CCOSTO = GLO.W_CCOSTO.str();
    e.N_PRESTAMO = loan_of_line();
    e.HORAS = HELD_HOURS;
    e.VALOR = GLO.W_VLR_LIQ;
    QREL.add_sorted([](const QrelEntry& a, const QrelEntry& b) {
        const std::string ca = a.CCOSTO.clip(), cb = b.CCOSTO.clip();
        if (ca != cb) return ca < cb;
        return a.N_PRESTAMO.clip() < b.N_PRESTAMO.clip();
    });
    HRS_REL += HELD_HOURS;
    VLR_REL += GLO.W_VLR_LIQ;
}

void Lq002::REV_RELIQU() {
    if (up(TBC.RELIQUIDA.str()) != "S") return;
    TBC.AGRUP_CPT_RE = VARCPTGEN(concept_code(), "Ag", "Ag", "Agrup_Cpt_RE");
    const long held = QREL.records();
    auto not_posted = [&](const std::string& why) {
        if (held == 0) return;
        trace_line(" Reliquida " + why + ": no se graban " + rt::num_text(held) +
                   " lineas, horas " + rt::num_text(HRS_REL) + " valor " + rt::num_text(VLR_REL) +
                   " Empleado " + EMP.EMPLEADO.clip() + " Concepto " + concept_code());
    };
    if (TBC.AGRUP_CPT_RE.blank()) {
        not_posted("sin Agrup_Cpt_RE");
        return;
    }
    // What the range's hours are worth now, less what was paid for them before.
    const std::string grouping = TBC.AGRUP_CPT_RE.str();
    const auto earlier = [&](std::uint8_t kind) {
        return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        TBC.FINIACU, TBC.FFINACU, kind);
    };
    const double earlier_value = earlier(0);
    const double earlier_hours = earlier(1);
    const double hours = earlier_hours + HRS_REL;
    const double reliquidated = rt::round_to(hours * W_SALHACT * wFctPag, 1);
    const double paid = earlier_value + VLR_REL;
    DIFERREL = reliquidated - paid;
    const double to_post = VLR_REL + DIFERREL;
    if (debugging())
        debug(" Rev_Reliqu Agrup_Cpt_RE " + grouping + " valor anterior " +
              rt::num_text(earlier_value) + " horas anteriores " + rt::num_text(earlier_hours) +
              " LOC:HRS_REL " + rt::num_text(HRS_REL) + " LOC:VLR_REL " + rt::num_text(VLR_REL) +
              " reliquidado " + rt::num_text(reliquidated) + " VALORTOTACT$ " +
              rt::num_text(to_post));
    const bool no_hours = up(TBC.NOPAGHRS.str()) == "S";
    // No novelty this period: the difference alone, on the employee's cost centre.
    if (held == 0) {
        if (to_post <= 0) return;
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_LIQ = to_post;
        GLO.W_CCOSTO = EMP.CCOSTO.str();
        set_loan("");
        O_MVTLIQ_();
        return;
    }
    if (to_post <= 0) {
        not_posted("sin valor a pagar " + rt::num_text(to_post));
        return;
    }
    // Each held line its share by hours (by value when none has hours), cut to whole
    // units; the last line with a share takes the rest, so the lines add up to the amount.
    const bool by_hours = HRS_REL > 0;
    const double weights = by_hours ? HRS_REL : VLR_REL;
    long last = held;
    if (weights > 0) {
        while (last > 1 && (by_hours ? QREL.entry(last).HORAS : QREL.entry(last).VALOR) <= 0)
            --last;
    }
    double posted = 0;
    for (long i = 1; i <= held; ++i) {
        const QrelEntry e = QREL.entry(i);
        const double weight = weights > 0 ? (by_hours ? e.HORAS : e.VALOR) : 0;
        double amount = 0;
        if (i == last) {
            amount = to_post - posted;
        } else if (weights > 0) {
            amount = rt::truncate(weight * to_post / weights);
        }
        if (amount <= 0) continue;
        posted += amount;
        GLO.W_HRS_LIQ = no_hours ? 0 : e.HORAS;
        GLO.W_VLR_LIQ = amount;
        GLO.W_CCOSTO = e.CCOSTO.str();
        set_loan(e.N_PRESTAMO.str());
        O_MVTLIQ_();
    }
}

}  // namespace hour_novelty
