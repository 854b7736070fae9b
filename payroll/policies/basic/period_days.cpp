// The days of the period to pay: from the payroll type, a period variable or the period
// dates; a contract that expires inside the period ends it at the expiry; a retirement
// inside it counts the days up to the retirement. And the statement-error check of the
// routines.
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {
// Days from `from` to `to`, both included, commercial or calendar.
double inclusive_days(const Lq001& p, rt::Date from, rt::Date to) {
    if (up(p.CALENDARIO.str()) == "C") return commercial_days_between(to, from, false) + 1;
    return (to - from) + 1;
}
}  // namespace

void Lq001::VAR_SYS() {
    if (up(TBC.REVCNV.str()) == "S" && !up(GLO.CONVENIO.str()).empty()) return;
    VERVARSYS();
    CONTROLCONTRATO();
    CTROLRET();
}

void Lq001::VERVARSYS() {
    if (TBC.N_VAR_PER == 0 && DIAS_T_P <= 0) DIAS_T_P = TNM.DIAS_P;
    // A contract that expires by the period end may switch off the rest.
    if (EMP.F_VCMT_CONTR > rt::Date{} && EMP.F_VCMT_CONTR <= GLO.F_FINAL) {
        const std::string control = LEERVSV(
            "liq:CtlVcmtCtr", 0, "Control de Vencimiento de Contratos", "Alfanumerica", "N");
        if (up(control) == "A") return;
    }
    if (RUVAK::MOD.CTROLRET == 1) return;
    if (TBC.N_VAR_PER != 0) DIAS_T_P = DIAS_N_VAR_PER;
    read_param(TBC.AFECVARING, "AfecVarIng");
    if (DIAS_T_P <= 0 || (TBC.PM1PS5.str() == "O" && BUSCAROGR())) DIAS_T_P = TNM.DIAS_P;
    if (up(CALENDARIO.str()) == "C" && (!EMP.IND_P_LIQ.blank() || TBC.AFECVARING.clip() == "S")) {
        GLO.F_FINAL = GLO.F_INICIAL + static_cast<std::int32_t>(DIAS_T_P) - 1;
    }
    if (GLO.W_VAC != 0) {
        MANEJOFEB();
        GLO.F_FINAL = GLO.F_FINAL - DIASFEB;
    }
    if (debugging())
        debug(" VERVARSYS DIAS_T_P$ " + rt::num_text(DIAS_T_P) + " GLO:F_Final " +
              trace_date(GLO.F_FINAL));
}

void Lq001::CONTROLCONTRATO() {
    if (up(TBC.VCMTOCTR.str()) != "S" || !(EMP.F_VCMT_CONTR > rt::Date{})) return;
    if (TBC.FCTLCONTR <= 0) {
        TBC.FCTLCONTR = rt::month_of(GLO_F_FINALO) == rt::month_of(GLO.F_FINAL)
                            ? GLO.F_FINAL.day_number()
                            : GLO_F_FINALO.day_number();
    }
    if (EMP.F_VCMT_CONTR > GLO.F_FINAL || EMP.F_VCMT_CONTR.day_number() > TBC.FCTLCONTR) {
        return;
    }
    GLO.F_FINAL = EMP.F_VCMT_CONTR;
    if (EMP.F_VCMT_CONTR < GLO.F_INICIAL) {
        DIAS_T_P = 0;
        return;
    }
    if (up(CALENDARIO.str()) == "C") {
        dias_t_p_O = DIAS_T_P;
        DIAS_T_P = inclusive_days(*this, GLO.F_INICIAL, GLO.F_FINAL);
        if (GLO.W_VAC == 0 && dias_t_p_O <= DIAS_T_P) {
            revisafebporf_antg = 0;
            REVFEB();
            DIAS_T_P = DIAS_T_P - REVFEBias;
        }
    } else {
        DIAS_T_P = GLO.F_FINAL - GLO.F_INICIAL + 1;
    }
    if (debugging())
        debug(" CONTROLCONTRATO EMP:F_Vcmt_Contr " + trace_date(EMP.F_VCMT_CONTR) + " DIAS_T_P$ " +
              rt::num_text(DIAS_T_P));
}

void Lq001::CTROLRET() {
    if (RUVAK::MOD.CTROLRET == 1) DIAS_T_P = inclusive_days(*this, GLO.F_INICIAL, GLO.F_FINAL);
}

void Lq001::ERROR_SQL(bool ok) {
    if (!ok) web_aware_sql_failure(FILTRADO);
}

}  // namespace basic_salary
