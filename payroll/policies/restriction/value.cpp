// The restriction value routines: the proration of a concept's period value by hours, the
// leave proration, the total after the period, and the whole-period advance with its search
// of the payroll periods around a vacation.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace restriction {

namespace {
std::string num(double v) {
    return rt::num_text(v);
}
}  // namespace

bool debugging() {
    return RUVAK::MOD.RT_DEBUG != 0;
}

void debug(std::string_view line) {
    if (debugging()) trace_line(line);
}

std::string concept_code() {
    return TBC.CONCEPTO.str();
}

std::string setting(std::string_view name, std::size_t width) {
    return std::string(
        rt::first_chars(rt::clip(VARCPTGEN(concept_code(), "No", "No", name, 0)), width));
}

double setting_number(std::string_view name) {
    return rt::to_number(VARCPTGEN(concept_code(), "No", "No", name, 0));
}

double quotient(double n, double d, std::string_view routine) {
    if (d != 0) return n / d;
    trace_line(std::string(routine) + " divisor 0: no pagado EMPLEADO " + EMP.EMPLEADO.clip() +
               " Concepto " + concept_code());
    return 0;
}

void add_entry(std::uint8_t vernov) {
    QrcallEntry& e = RUVAK::MOD.QRCALL.buffer;
    e = QrcallEntry{};
    e.POL_RESTRIC = TBC.POL_RESTRIC.str();
    e.CONCEPTO = TBC.CONCEPTO.str();
    e.W_VLR_PRO = GLO.W_VLR_PRO;
    e.W_VLR_LIQ = GLO.W_VLR_LIQ;
    e.W_VAC = GLO.W_VAC;
    e.VERNOV = vernov;
    e.STRING = rt::clip(GLO.STRING.str());
    RUVAK::MOD.QRCALL.add();
}

// ---- Whole periods ------------------------------------------------------------------------

void WholePeriods::BUSCARCPR() {
    rt::OpenedHere cpr(CPR);
    GLO.FILTRADO = "SELECT * FROM CPR  WHERE CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) + " AND " +
                   "CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) +
                   " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (!CPR.send_sql(GLO.FILTRADO.str())) short_stop();
    while (CPR.next()) {
        if (CPR.F_FIN >= FchBsq) {
            FchIniCPR = CPR.F_INI;
            FchFnlCPR = CPR.F_FIN;
            break;
        }
    }
}

void WholePeriods::CAMBIARFCH() {
    // The period of the leave date.
    FchIni = GLO.F_SAL_R;
    FchBsq = FchIni;
    BUSCARCPR();
    // A leave in the first half of another period counts that period; one in its second
    // half, or in the current period, starts at the next.
    if (GLO.F_INICIAL != FchIniCPR) {
        DiaPrd = FchFnlCPR - FchIniCPR + 1;
        P = rt::round_to(quotient(FchIni - FchIniCPR, DiaPrd, "CAMBIARFCH"), 1);
        FchIni = P <= 0.5 ? FchIniCPR : FchFnlCPR + 1;
    } else {
        FchIni = FchFnlCPR + 1;
    }
    // The period of the end of the range.
    FchBsq = FchFnl;
    BUSCARCPR();
    // A return in the first half of its period ends the range before it.
    if (FchIniCPR != GLO.F_FINAL) {
        DiaPrd = FchFnlCPR - FchIniCPR + 1;
        P = rt::round_to(quotient(FchFnl - FchIniCPR, DiaPrd, "CAMBIARFCH"), 1);
        FchFnl = P < 0.5 ? FchIniCPR - 1 : FchFnlCPR;
    }
}

void WholePeriods::pay_periods(bool traced) {
    if (FchIni == GLO.F_INICIAL || FchFnl == GLO.F_FINAL) return;
    P = rt::round_to(quotient(FchFnl - FchIni, TNM.DIAS_P, "REG_SEC"), 1);
    GLO.W_HRS = P * TNM.DIAS_P * TNM.HRS_DIA;
    if (traced) {
        if (debugging())
            debug(" REG_SEC FchIni " + trace_date(FchIni) + " FchFnl " + trace_date(FchFnl) +
                  " Periodos " + num(P) + " GLO:W_HRS " + num(GLO.W_HRS));
    }
    VLR_NETO();
    GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    if (traced) {
        if (debugging())
            debug(" REG_SEC GLO:W_VLR_PRO " + num(GLO.W_VLR_PRO) + " GLO:W_VLR_LIQ " +
                  num(GLO.W_VLR_LIQ));
    }
}

void WholePeriods::REG_SEC() {
    FchIni = GLO.F_FINAL + 1;
    FchFnl = GLO.F_REG_R;
    P = 0;
    if (rt::clip(GLO.BAS_PEN_V.str()) == "S" && (!leave_condition || GLO.F_SAL_R > GLO.F_FINAL)) {
        CAMBIARFCH();
        if (leave_condition) {
            if (debugging())
                debug(" RTPSN FchIni " + trace_date(FchIni) + " FchFnl " + trace_date(FchFnl) +
                      " FchIniCPR " + trace_date(FchIniCPR) + " FchFnlCPR " +
                      trace_date(FchFnlCPR));
        }
    }
    pay_periods(false);
}

void WholePeriods::BUSCARCPRPNN() {
    if (debugging()) debug(" BUSCARCPR Fecha " + trace_date(FchBsq));
    BUSCARCPR();
    if (debugging())
        debug(" BUSCARCPR Periodo " + trace_date(FchIniCPR) + " a " + trace_date(FchFnlCPR));
}

void WholePeriods::REG_NOR() {
    if (rt::clip(GLO.BAS_PEN_V.str()) == "S") CAMBIARFCHPNN();
    if (debugging())
        debug(" REG_NOR FchIni " + trace_date(FchIni) + " FchFnl " + trace_date(FchFnl));
}

void WholePeriods::CAMBIARFCHPNN() {
    FchIni = GLO.F_SAL_R;
    FchBsq = FchIni;
    BUSCARCPRPNN();
    // A leave before the current period leaves the start as it is.
    if (GLO.F_INICIAL <= FchIni) {
        if (GLO.F_INICIAL != FchIniCPR) {
            DiaPrd = FchFnlCPR - FchIniCPR + 1;
            P = rt::round_to(quotient(FchIni - FchIniCPR, DiaPrd, "CAMBIARFCHPNN"), 0.01);
            FchIni = P <= 0.5 ? FchIniCPR : FchFnlCPR + 1;
        } else {
            FchIni = FchFnlCPR + 1;
        }
    }
    if (FchFnl < GLO.F_SAL_R) FchFnl = GLO.F_SAL_R;
    FchBsq = FchFnl;
    BUSCARCPRPNN();
    // The share of the return's period from the return to its end.
    if (FchFnlCPR >= FchFnl && FchIniCPR != GLO.F_FINAL) {
        DiaPrd = FchFnlCPR - FchIniCPR + 1;
        P = rt::round_to(quotient(FchFnlCPR - FchFnl + 1, DiaPrd, "CAMBIARFCHPNN"), 0.01);
        FchFnl = P <= 0.5 ? FchFnlCPR : FchIniCPR - 1;
    }
}

void WholePeriods::REG_SECPNN() {
    FchIni = GLO.F_FINAL + 1;
    FchFnl = GLO.F_REG_R;
    if (rt::upper(rt::clip(NOM.CALENDARIO.str())) == "C" && rt::day_of(FchIni) == 31) FchIni += 1;
    P = 0;
    if (!per_comp) {
        REG_NOR();
    } else {
        // A leave and a return inside one period: that period in advance when more than
        // half of it lies after the return.
        FchIni = GLO.F_SAL_R;
        FchBsq = FchIni;
        BUSCARCPRPNN();
        const bool inside = FchIniCPR <= GLO.F_SAL_R && GLO.F_SAL_R <= FchFnlCPR &&
                            FchIniCPR <= GLO.F_REG_R && GLO.F_REG_R <= FchFnlCPR;
        if (!inside) {
            REG_NOR();
        } else {
            D = FchFnlCPR - GLO.F_REG_R + 1;
            DiaPrd = FchFnlCPR - FchIniCPR + 1;
            P = rt::round_to(quotient(D, DiaPrd, "REG_SECPNN"), 0.01);
            if (P <= 0.5) {
                FchIni = GLO.F_INICIAL;
                FchFnl = GLO.F_FINAL;
            } else {
                FchIni = FchIniCPR;
                FchFnl = FchFnlCPR;
            }
        }
    }
    pay_periods(true);
}

void WholePeriods::CONTAR_VFECDISFRUTADOS() {
    for (GloqvacDay& day : RUVAK::MOD.VECTORFECHA) {
        if (day.FECHA.day_number() > 0 && day.VACACIONES.str() == "V" && VEFC_INI <= day.FECHA &&
            day.FECHA <= VEFC_FIN) {
            GLO.W_HRS += TNM.HRS_DIA;
            if (RUVAK::MOD.RT_DEBUG == 2) {
                if (debugging()) debug(" Dia de vacaciones " + trace_date(day.FECHA));
            }
            day.FECHA = rt::no_date;
        }
    }
}

}  // namespace restriction

// ---- The exported value routines --------------------------------------------------------

using restriction::quotient;

void VLR_NETO() {
    if (!(GLO.W_HRS > 0)) return;
    const double period_hours = TNM.HRS_DIA * TNM.DIAS_P;
    if (period_hours == 0) {
        // Without hours in a period the vacation hours have no value: nothing of them is paid.
        quotient(GLO.W_HRS, 0, "VLR_NETO");
        GLO.W_VLR = 0;
        GLO.W_VLR_PRO = 0;
        return;
    }
    GLO.W_VLR = GLO.W_HRS * GLO.W_VLR_LIQ / period_hours;
    GLO.W_VLR_PRO = rt::round_to(GLO.W_VLR, 1);
}

void PROPORC() {
    // The vacation days from the leave up to the day before the return.
    GLO.W_HRS = (GLO.F_REG_R - GLO.F_SAL_R) * TNM.HRS_DIA;
    if (GLO.W_HRS <= TNM.HRS_DIA * TNM.DIAS_P) {
        // Not longer than a period: the days are added when the vacation goes past the end.
        if (GLO.F_REG_R <= GLO.F_FINAL) return;
        VLR_NETO();
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
        return;
    }
    // A longer vacation: its days replace the period value when it starts in the period.
    VLR_NETO();
    if (GLO.F_SAL_R <= GLO.F_FINAL) {
        GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
    } else {
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    }
}

void TOTAL() {
    GLO.W_VLR_PRO = 0;
    // The vacation days after the period end, up to the day before the return.
    GLO.W_HRS = (GLO.F_REG_R - (GLO.F_FINAL + 1)) * TNM.HRS_DIA;
    VLR_NETO();
    if (GLO.W_HRS > TNM.HRS_DIA * TNM.DIAS_P || GLO.F_REG_R > GLO.F_FINAL) {
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    }
}
