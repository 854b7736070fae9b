// Individual valuation of hour novelties: every novelty of the concept on a line of its
// own, with its own cost centre, loan number and extra fields, its hours priced at the
// hourly salary of its date (before or from the salary change, or an average).
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/hours/lq002.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

void Lq002::LIQUIDA_IND() {
    read_param(TBC.SALDIASEM, "SalDiaSem");
    const std::string code = concept_code();
    long pos = POS;
    const long turns = GLO.N_NVN - POS + 1;
    for (long turn = 0; turn < turns; ++turn) {
        TabNEntry& n = GLO.TAB_N.buffer;
        // a.
        if (rt::clip(n.CONCEPTO.str()) != code) return;
        if (n.HORAS <= 0 && n.VALOR <= 0) night_hours_of_schedule(n);
        // b. Nothing to value: the next novelty.
        if (rt::clip(n.OPERACION.str()) == "3" ||
            (TBC.PROCNEG.clip() != "S" && n.HORAS <= 0 && n.VALOR <= 0)) {
            ++pos;
            if (pos <= GLO.N_NVN) {
                GLO.TAB_N.get(pos);
                CARGA_TBN();
            }
            continue;
        }
        // c.
        DIVISION_FAILED = false;
        const double hours = n.HORAS;
        const double value = n.VALOR;
        TBNGRUPO = extras_with_percentage(n);
        // The novelty's own shift decides its surcharge.
        const double shift = shift_factor(n.TURNO.str());
        // d.
        read_param(TBC.PAGFRACCION, "PagFraccion");
        if (TBC.PAGFRACCION.blank()) TBC.PAGFRACCION = "S";
        // e.
        GLO.W_CCOSTO = n.CCOSTO.str();
        set_loan(n.N_PRESTAMO.str());
        LABOR = n.LABOR.str();
        // f. The next novelty is read ahead and prepared.
        ++pos;
        const bool within = pos <= GLO.N_NVN;
        if (within) {
            GLO.TAB_N.get(pos);
            CARGA_TBN();
        }
        // g.
        put_extras(TBNGRUPO, GLO.TAB_N.buffer);
        TabNEntry& b = GLO.TAB_N.buffer;
        // h.
        if (up(TBC.GRABAFNVN.str()) == "S" && b.F_NOVEDAD) {
            if (!b.FECHA_INICIO_DATE) b.FECHA_INICIO_DATE = b.F_NOVEDAD;
            if (!b.FECHA_FINAL_DATE) b.FECHA_FINAL_DATE = b.F_NOVEDAD;
        }
        // i. and j. The law's surcharges at the rate of the novelty's own date.
        double pay_factor = wFctPag;
        if (!TBC.RECARGOSLEY.blank()) {
            const rt::Date day = b.F_NOVEDAD ? b.F_NOVEDAD : b.F_P_LIQ;
            if (!rest_day_rate_allowed(b.F_NOVEDAD) ||
                !legal_factor(day ? day : GLO.F_INICIAL, pay_factor)) {
                put_extras(TBNIGRUPO, GLO.TAB_N.buffer);
                if (!within || rt::clip(GLO.TAB_N.buffer.CONCEPTO.str()) != code) return;
                continue;
            }
        }
        const double f = pay_factor * shift;
        const double l = FACTOR;
        const double whole = rt::truncate(hours);
        const double fraction = hours - whole;
        // k.
        double h = W_SALHACT;
        bool averaged_here = false;
        if (value > 0) {
            GLO.W_VLR_LIQ = value;
        } else {
            const rt::Date date = TBC.REVF_NOVEDAD.clip() == "S" ? b.F_NOVEDAD : b.F_P_LIQ;
            const std::string change = up(TBC.FCAMBIO.str());
            if (change == "A") {
                h = w_SalH_Ant;
            } else if (change == "H") {
                W_SALHACT = SALH_ACT;
                PROMEDIOS_();
                averaged_here = true;
                h = W_SALHACT;
            } else {
                h = XW_F_CAMBIO && date <= XW_F_CAMBIO ? w_SalH_Ant : W_SALHACT;
            }
            if (up(TBC.SALDIASEM.str()) == "S") {
                // The 6-hour rate on the weekday "Liq:Dia6" names (0 Sunday to 6
                // Saturday); its default 7 names none.
                const bool six = b.F_NOVEDAD && rt::weekday_of(b.F_NOVEDAD) == RUVAK::MOD.DIA6;
                h = six ? RUVAK::MOD.SALH_6 : RUVAK::MOD.SALH_8;
            }
            // The law's hours are priced by the salary and the week of the hour's own day.
            const double p =
                TBC.RECARGOSLEY.blank() ? h : hourly_on(b.F_NOVEDAD ? b.F_NOVEDAD : b.F_P_LIQ, h);
            GLO.W_VLR_LIQ = whole * p * f * l;
            if (up(TBC.PAGFRACCION.str()) == "S" && fraction > 0)
                GLO.W_VLR_LIQ += fraction * p * f * l;
        }
        // l.
        GLO.W_HRS_LIQ = hours;
        // m.
        if (GLO.W_VLR_LIQ > 0) {
            GLO.MLQBASE = h * TNM.HORS_POR_MES * Fact;
            if (wFctPag == 100 && TBC.PROMEDIO.clip() == "VF" && TBC.MNJVLRFIJO.clip() == "V")
                GLO.MLQBASE *= wFctPag;
            if (DIVISION_FAILED || (CALL_DIVISION_FAILED && !averaged_here)) {
                pass_over_line();
            } else {
                MVTLIQ();
            }
        }
        // n.
        put_extras(TBNIGRUPO, GLO.TAB_N.buffer);
        // o.
        if (!within || rt::clip(GLO.TAB_N.buffer.CONCEPTO.str()) != code) return;
    }
}

}  // namespace hour_novelty
