// Two adjustments of every hour-novelty line about to be recorded: the part of the line
// the legal minimum wage pays for its hours stays under the concept and the rest goes to
// another concept ("PagarSMin", "CptoRMin"); and the line is paid in proportion to the
// days worked in the period, counted from the seniority date, with the days that complete
// February under a commercial calendar, or priced again before and from a salary change.
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/hours/lq002.h"
#include "payroll/policies/sundays.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

void Lq002::record_under(std::string_view code) {
    sundays::record_under(code);
}

void Lq002::PAGARSMIN() {
    if (up(TBC.PAGARSMIN.str()) != "S" || VSY.SAL_MIN_LEGA <= 0 || TBC.CPTORMIN.blank()) return;
    // A payroll type without hours in the month has no minimum per hour: no split.
    const double per_hour = divide(VSY.SAL_MIN_LEGA, TNM.HORS_POR_MES, "horas del mes");
    if (per_hour <= 0) return;
    MINIMO = per_hour * GLO.W_HRS_LIQ;
    if (debugging())
        debug(" PagarSMin VSY:SAL_MIN_LEGA " + rt::num_text(VSY.SAL_MIN_LEGA) + " LOC:MINIMO " +
              rt::num_text(MINIMO) + " glo:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ));
    if (MINIMO >= GLO.W_VLR_LIQ) return;
    // The minimum with the hours under the concept, the rest without hours under the
    // other one.
    POSTED = true;
    RETOSAL = GLO.W_VLR_LIQ - MINIMO;
    GLO.W_VLR_LIQ = MINIMO;
    O_MVTLIQ();
    GLO.W_VLR_LIQ = RETOSAL;
    GLO.W_HRS_LIQ = 0;
    record_under(TBC.CPTORMIN.str());
}

void Lq002::PROPORCIONAL() {
    if (EMP.ESTADO.clip() == "R") return;
    const bool proportional = up(TBC.PROPORCIONAL.str()) == "S";
    if (!proportional && !(up(TBC.PROPDTRV.str()) == "S" && RUVAK::MOD.INDDTRV != 0)) return;
    // The absence step of the period already takes off the days before the hiring.
    read_param(TBC.VERAUSPRD, "VerAusPrd");
    const bool before_hiring_counted =
        TBC.PM1PS2.clip() == "R" && proportional && up(TBC.VERAUSPRD.str()) == "C";
    F_INI = GLO.F_INICIAL;
    if (!before_hiring_counted && F_INI < EMP.F_ANTIGUEDAD) F_INI = EMP.F_ANTIGUEDAD;
    const std::int32_t february = MANEJOFEBRERO();
    DIASLAB = GLO.F_FINAL + february - F_INI + 1;
    if (DIASLAB <= 0) DIASLAB = 1;
    if (TNM.DIAS_P <= 0) TNM.DIAS_P = 1;
    VALORPROP = GLO.W_VLR_LIQ / TNM.DIAS_P * DIASLAB;
    HORASPROP = GLO.W_HRS_LIQ / TNM.DIAS_P * DIASLAB;
    if (proportional) CONTROLF_CAMBIO();
    if (debugging())
        debug(" Proporcional LOC:F_INI " + trace_date(F_INI) + " DIASFEB# " +
              rt::num_text(february) + " LOC:DIASLAB " + rt::num_text(DIASLAB) + " LOC:VALORPROP " +
              rt::num_text(VALORPROP) + " LOC:HORASPROP " + rt::num_text(HORASPROP));
    GLO.W_VLR_LIQ = VALORPROP;
    GLO.W_HRS_LIQ = HORASPROP;
    TabNEntry& n = GLO.TAB_N.buffer;
    n.AREA = EMP.AREA.str();
    n.DPTO = EMP.DPTO.str();
    n.SUBGRUPO = EMP.SUBGRUPO.str();
    if (proportional) {
        n.CCOSTO = EMP.CCOSTO.str();
        GLO.W_CCOSTO = EMP.CCOSTO.str();
    }
}

std::int32_t Lq002::MANEJOFEBRERO() {
    if (rt::month_of(GLO.F_INICIAL) != 2) return 0;
    read_param(TBC.PAGADIASFEB, "PagaDiasFeb");
    const std::string pays = up(TBC.PAGADIASFEB.str());
    if (pays.empty() || pays == "N") return 0;
    if (up(TBC.TIPCLD.str()) != "C") return 0;
    // A period that ends on February's last day counts the days up to the 30th.
    const rt::Date last_day = february_last_day(GLO.F_INICIAL);
    return last_day == GLO.F_FINAL ? february_completion_days(last_day) : 0;
}

void Lq002::CONTROLF_CAMBIO() {
    read_param(TBC.CTRFCAMBIO, "CtrFCambio");
    if (TBC.CTRFCAMBIO.clip() != "S") return;
    // The change date splits the hours of the rest of the call too.
    O_CHGSAL(GLO.F_INICIAL - 1, GLO.F_FINAL);
    XW_F_CAMBIO = GLO.W_F_CAMBIO;
    SALH_ACT = GLO.W_SALH_ACT * JORN_FACT;
    SALH_ANT = GLO.W_SALH_ANT * JORN_FACT;
    if (!XW_F_CAMBIO) return;
    const std::int32_t before_days = XW_F_CAMBIO - F_INI;
    if (before_days <= 0) return;
    // The days before the change at the earlier hourly salary.
    const double hours_before = before_days * TNM.HRS_DIA;
    const double hours_after = (DIASLAB - before_days) * TNM.HRS_DIA;
    VALORPROP = hours_before * w_SalH_Ant + hours_after * SALH_ACT;
    HORASPROP = hours_before + hours_after;
    if (debugging())
        debug(" ControlF_Cambio GLO:Xw_F_Cambio$ " + trace_date(XW_F_CAMBIO) + " w_DA$ " +
              rt::num_text(before_days) + " w_DD$ " + rt::num_text(DIASLAB - before_days));
}

}  // namespace hour_novelty
