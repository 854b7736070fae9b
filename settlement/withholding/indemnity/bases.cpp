// The indemnity withholding's lookups: the window's income, the indemnity (with an earlier
// settlement's on a re-settlement), pension and health, and the withholding at the effective
// rate of the income-tax table in tax value units.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/lqe.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/indemnity/ldf91.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

// Reads the employee and payroll type from the EMP buffer, so EMP must already stand on the person
// being settled.
double Ldf91::accumulated(std::string_view grouping, rt::Date from, rt::Date to) const {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    0);
}

// BASELQD hands its result back through the shared ZELOT::MOD.LDV.VLRLQD, so the value is taken
// out at once, before another call for a different grouping replaces it.
double Ldf91::settled(std::string_view grouping) const {
    BASELQD(TBC.CONCEPTO.str(), grouping);
    return ZELOT::MOD.LDV.VLRLQD;
}

namespace {
// The settlement's own pension and health lines count unless the window ends before it.
bool lines_count(std::string_view last_period) {
    // "S" and "M" end the window at a closed period or at the previous month end, so this
    // settlement's lines fall outside it. Blank, "MC" and other values count them.
    const std::string v = up(last_period);
    return v != "S" && v != "M";
}
}  // namespace

void Ldf91::SALARIO() {
    VALORAC = 0;
    VALORDEF = 0;
    if (TBD.AGRUP_CPT_AC.blank()) return;
    const std::string kind = up(TBD.TIPSAL.str());
    // With 10,000,000 accumulated and 2,000,000 settled, kind "D" gives 2,000,000, "C" gives
    // 12,000,000, and other kinds, blank included, give 10,000,000.
    if (kind != "D") VALORAC = accumulated(TBD.AGRUP_CPT_AC.str(), FCHINIACU, FCHFINACU);
    if (kind == "C" || kind == "D") {
        VALORDEF = settled(TBD.AGRUP_CPT_AC.str());
        VALORAC += VALORDEF;
    }
    if (debugging())
        debug(" SALARIO LOC:VALORAC " + rt::num_text(VALORAC) + " LOC:VALORDEF " +
              rt::num_text(VALORDEF));
}

void Ldf91::BUSIDEMNIZ_() {
    VlrIndAnterior = 0;
    if (TBD.AGRUP_CPT_BA.blank()) return;
    // Only a re-settlement, INDRELIQ "1", adds what the window already holds: 5,000,000 settled
    // now over 20,000,000 before makes VALORBA 25,000,000.
    if (LQE.INDRELIQ.clip() == "1")
        VlrIndAnterior = accumulated(TBD.AGRUP_CPT_BA.str(), FCHINIACU, FCHFINACU);
    VALORBA = settled(TBD.AGRUP_CPT_BA.str()) + VlrIndAnterior;
    if (debugging())
        debug(" BUSIDEMNIZ LOC:VALORBA " + rt::num_text(VALORBA) + " VlrIndAnterior$ " +
              rt::num_text(VlrIndAnterior));
}

void Ldf91::BUSPENSION() {
    if (TBD.AGRUP_CPT_DE.blank()) return;
    VALORDE = accumulated(TBD.AGRUP_CPT_DE.str(), FCHINIACU, FCHFINACU);
    // VALORDEF is shared with SALARIO: after this line it holds the settled pension part and no
    // longer the settled salary.
    VALORDEF = lines_count(TBD.ULTPERCER.str()) ? settled(TBD.AGRUP_CPT_DE.str()) : 0;
    VALORDE += VALORDEF;
    if (debugging()) debug(" BUSPENSION LOC:VALORDE " + rt::num_text(VALORDE));
}

void Ldf91::BUSPENSIONSTOP() {
    // Cleared ahead of the blank test, so a settlement without this grouping ends with zero here.
    VALORSTOP = 0;
    if (TBD.DED_STP.blank()) return;
    VALORSTOP = accumulated(TBD.DED_STP.str(), FCHINIACU, FCHFINACU);
    VALORSTOPF = lines_count(TBD.ULTPERCER.str()) ? settled(TBD.DED_STP.str()) : 0;
    VALORSTOP += VALORSTOPF;
    if (debugging()) debug(" BUSPENSIONSTOP LOC:VALORSTOP " + rt::num_text(VALORSTOP));
}

void Ldf91::BUSSALUD() {
    wDedSalACt = 0;
    if (!TBD.AGRUP_CPT_SL.blank()) {
        wDedSalACt = accumulated(TBD.AGRUP_CPT_SL.str(), FCHINIACU, FCHFINACU);
        wDedSalACtf = lines_count(TBD.ULTPERCER.str()) ? settled(TBD.AGRUP_CPT_SL.str()) : 0;
        wDedSal = wDedSalACt + wDedSalACtf;
    }
    // Runs even with a blank health grouping, in which case it divides the wDedSal already held,
    // such as the one VAR_SALUD leaves. With DIVISOR2 at 12, 6,000,000 becomes 500,000; a zero
    // divisor gives 0.
    if (up(TBD.PROCANUAL.str()) == "S") wDedSal = ratio(wDedSal, DIVISOR2, "LOC:DIVISOR2");
    if (debugging()) debug(" BUSSALUD wDedSal$ " + rt::num_text(wDedSal));
}

void Ldf91::VAR_SALUD() {
    wDedSal = 0;
    if (VARIBSLDOBL.blank()) return;
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.str();
    EMV.VARIABLE_ = VARIBSLDOBL.clip();
    // The amount is the employee's own user variable, stored as text. When the row is not found,
    // health stays at 0 and the trace names the employee.
    if (EMV.get(EMV.EMVLLAVE)) {
        wDedSal = rt::to_number(EMV.DATO.clip());
    } else {
        trace_line("   EMPLEADO " + EMP.EMPLEADO.clip() +
                   " SIN VARIABLE DE USUARIO PARA SALUD REVISE ");
    }
}

void Ldf91::CONVERTIRAUVT() {
    // Cleared before the lookup so that a base the table does not cover cannot keep the rates of
    // an earlier call.
    TASAMARG = DSCTOUVT = ADICCUVT = RFTE_ACT = 0;
    wBaseT = ratio(wBaseconvertir, TBD.VLRUVT, "valor UVT");
    const TableTax t = table_tax(TBD.TBL_IMP.str(), wBaseT);
    w_TImp = t.found;
    // w_TImp tells the caller whether a table row was found; POTABLADEIMPTOS tests it before using
    // the rate.
    if (w_TImp == 0) return;
    TASAMARG = t.marginal;
    DSCTOUVT = t.subtracted;
    ADICCUVT = t.added;
    Impuesto = t.tax;
    RFTE_ACT = t.rate;
    if (debugging())
        debug(" CONVERTIRAUVT wBaseT$ " + rt::num_text(wBaseT) + " Impuesto$ " +
              rt::num_text(Impuesto) + " LOC:RFTE_ACT " + rt::num_text(RFTE_ACT));
}

void Ldf91::POTABLADEIMPTOS() {
    // RANGO, the base in money, must be set before this call; CONVERTIRAUVT divides it by the
    // unit's value.
    wBaseconvertir = RANGO;
    CONVERTIRAUVT();
    VLRRTEIND = 0;
    if (w_TImp > 0) {
        W_HORAS = 0;
        // A table rate of 19 with DIVTBLIMP 100 and PORRETFTE 1 gives a factor of 0.19, which is
        // applied to the whole indemnity and not only to the part above a bracket.
        Dias_Porc = TBD.PORRETFTE * (RFTE_ACT / TBD.DIVTBLIMP);
        VLRRTEIND = VALORBA * Dias_Porc;
        if (up(TBD.MUTUOACUERDO.str()) == "S") {
            // Read again on each call because the line below turns it from units into money in
            // place; a kept value would be multiplied twice.
            TBD.TOPDEDE = settlement::variable_number("Ldf:TopDedE");
            if (!(TBD.TOPDEDE > 0)) {
                VLRRTEIND *= wPrcDev;
            } else {
                TBD.TOPDEDE *= TBD.VLRUVT;
                DEDUCE = (1 - wPrcDev) * VALORBA;
                // With VALORBA 100,000,000 and wPrcDev 0.75 the deduction is 25,000,000; a cap of
                // 20,000,000 leaves 80,000,000, and at 0.19 the withholding is 15,200,000. Without
                // a cap it would be 19,000,000 times 0.75, or 14,250,000.
                if (DEDUCE > TBD.TOPDEDE) DEDUCE = TBD.TOPDEDE;
                VLRRTEIND = (VALORBA - DEDUCE) * Dias_Porc;
            }
        }
    }
    LOC.PORC = Dias_Porc;
    if (debugging())
        debug(" POTABLADEIMPTOS Dias_Porc$ " + rt::num_text(Dias_Porc) + " VLRRTEIND " +
              rt::num_text(VLRRTEIND));
}

}  // namespace settlement_withholding
