// The basic salary around a leave for vacation: the days worked before the leave (paid
// in advance up to the leave when it falls after the period), the days after a return
// inside the period, a late leave with the basic salary pending, and a vacation settled
// late. The vacation days themselves are the vacation concepts'.
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {
bool pending_basic_vacation_leave() {
    return up(GLO.BAS_PEN_V.str()) == "S";
}
bool vacation_period() {
    return RUVAK::MOD.TIPOPERIODO.str() == "V";
}
}  // namespace

void Lq001::VERENVIOVAC() {
    sumHORASENVIOVAC = 0;
    // A year that names no vacation batch has none: a blank code would take every novelty
    // sent without a batch (an overtime's hours) for the hours of the days worked.
    if (rt::clip(VSY.ENVIO_VACAC.str()).empty()) return;
    FILTRADO = "SELECT * FROM NVN  WHERE NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
               "  AND " + "NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + "  AND " +
               "NVN.ANO = " + FNSQLFMT(GLO.ANO.str()) + "  AND " +
               "NVN.MES = " + FNSQLFMT(GLO.MES.str()) + "  AND " +
               "NVN.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + "  AND " +
               "NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + "  AND " +
               "NVN.ENVIO = " + FNSQLFMT(VSY.ENVIO_VACAC.str()) + "  AND " + "NVN.OPERACION <> " +
               FNSQLFMT("5") + " ORDER BY NVN.CONCEPTO,NVN.CCOSTO";
    if (debugging()) debug(" FILTRADO NVN PARA ENVIO DE VACACIONES " + FILTRADO);
    rt::OpenedHere nvn(NVN);
    if (!NVN.send_sql(FILTRADO)) {
        short_stop();
        return;
    }
    // Every row counts whole: a fraction of an hour is never lost on the way (rows of 7.5
    // and 7.5 hours give 15).
    while (NVN.next()) sumHORASENVIOVAC += NVN.HORAS;
}

void Lq001::SALIODESPUESPERIODO() {
    if (pending_basic_vacation_leave()) {
        // The whole period is paid.
        if (DIAS_T_P <= 0) DIAS_T_P = TNM.DIAS_P;
        VAR_SYS();
        if (RUVAK::MOD.W_VAC == 9) {
            VEFC_INI = GLO.F_INICIAL;
            VEFC_FIN = GLO.F_FINAL;
            CONTAR_VFEC();
        } else {
            GLO.W_HRS += HRSDIA * DIAS_T_P;
        }
        return;
    }
    // The days up to the leave are paid in advance.
    if (RUVAK::MOD.W_VAC == 9) {
        VEFC_INI = GLO_F_REG_C > rt::Date{} ? GLO_F_REG_C : GLO.F_INICIAL;
        VEFC_FIN = GLO.F_SAL_R;
        CONTAR_VFEC();
    } else {
        const std::int32_t days = days_before(*this, GLO.F_INICIAL, GLO.F_SAL_R);
        if (up(CALENDARIO.str()) == "C") DIAS_T_P = days;
        GLO.W_HRS += days * HRSDIA;
    }
    SALIODESPUES = 1;
    MANEJOFEBRERO_PORVAC();
    GLO.W_HRS += sumHORAS;
    SALIDASINCAMBIO();
}

void Lq001::SALIDASINCAMBIO() {
    // A salary change has rules of its own for these days.
    if (GLO.W_F_CAMBIO > rt::Date{}) return;
    FchIni = GLO.F_FINAL + 1;
    if (up(CALENDARIO.str()) == "C" && rt::day_of(FchIni) > 30) FchIni = FchIni + 1;
    FchRstFin = GLO.F_SAL_R - 1;
    if (rt::month_of(GLO.F_INICIAL) == 2 && GLO.F_FINAL <= FchRstFin) FchIni = GLO.F_FINAL;
    TIPOSDEDIAS = TBC.PM1PS1.clip() + TBC.PM2PS1.clip();
    DiaRst = 0;
    // The rest days between the period end and the leave.
    if (RUVAK::MOD.W_VAC != 9) {
        RESTAROTRORD();
    } else {
        VEFC_INI = FchIni;
        VEFC_FIN = FchRstFin;
        for (const VectorDay& d : VECTORFECHA) {
            if (d.NORMAL.str() != "N" || d.VACACIONES.str() == "V") continue;
            if (d.FECHA < VEFC_INI || d.FECHA > VEFC_FIN) continue;
            VEFC_INI = d.FECHA;
            VEFC_FIN = d.FECHA;
            RESTAROTRORD();
        }
    }
    GLO.W_HRS = GLO.W_HRS - DiaRst;
    if (debugging())
        debug(" SALIDASINCAMBIO DiaRst$ " + rt::num_text(DiaRst) + " GLO:w_hrs " +
              rt::num_text(GLO.W_HRS));
}

void Lq001::SALIOANTESPERIODO() {
    if (up(RUVAK::MOD.VERIFICAVAC.str()) == "S" && vacation_period()) return;
    // A return inside the period pays the days from the return; one before the period (a
    // vacation that ended in an earlier period) pays the whole period, never a day of that
    // earlier period again.
    if (GLO.F_REG_R <= GLO.F_FINAL) {
        const rt::Date back = GLO.F_REG_R > GLO.F_INICIAL ? GLO.F_REG_R : GLO.F_INICIAL;
        if (RUVAK::MOD.W_VAC == 9) {
            VEFC_INI = GLO.F_REG_R >= GLO.F_INICIAL ? GLO.F_REG_R + 1 : GLO.F_INICIAL;
            VEFC_FIN = GLO.F_FINAL;
            CONTAR_VFEC();
        } else if (up(CALENDARIO.str()) == "C") {
            DIAS_T_P = commercial_dates(back, GLO.F_FINAL);
            GLO.W_HRS += DIAS_T_P * HRSDIA;
        } else {
            GLO.W_HRS += (GLO.F_FINAL - back + 1) * HRSDIA;
        }
        DsctaHrsAntes = 0;
        read_param(TBC.DSCTAHRSANTES, "DsctaHrsAntes");
        if (up(TBC.DSCTAHRSANTES.str()) == "S" && GLO.F_SAL_R < GLO.F_INICIAL) {
            DsctaHrsAntes = days_before(*this, GLO.F_SAL_R, GLO.F_INICIAL) * HRSDIA;
        }
        GLO.W_HRS = GLO.W_HRS - DsctaHrsAntes;
        if (GLO.W_HRS <= 0) GLO.W_HRS = 0;
    }
    MANEJOFEBRERO_PORVAC();
    if (TBC.VACPAR.clip() == "S" && sumHORAS == 0) REVFEBRERO_PORVAC();
    GLO.W_HRS += sumHORAS;
}

void Lq001::SALIOENPERIODO() {
    if (sumHORASENVIOVAC > 0) {
        // The vacation batch decides the hours.
        if (HRSDIA == 0) {
            trace_line("LQ001 SALIOENPERIODO HRSDIA$ 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                       " Concepto " + concept_code() + ": dias del envio de vacaciones 0");
        }
        DIAS_T_P = rt::safe_divide(sumHORASENVIOVAC, HRSDIA);
        GLO.W_HRS = sumHORASENVIOVAC;
    } else {
        // Whether the days before the leave are paid.
        PAGAVCA = 1;
        if (!vacation_period()) {
            read_param(TBC.FORZA_BAS_PEN, "ForZa_bas_pen");
            if (up(TBC.FORZA_BAS_PEN.str()) == "V" && !pending_basic_vacation_leave()) PAGAVCA = 0;
        } else if (pending_basic_vacation_leave()) {
            read_param(TBC.FORZA_BAS_PEN, "ForZa_bas_pen");
            if (up(TBC.FORZA_BAS_PEN.str()) != "S") PAGAVCA = 0;
        }
        POR_PAGAVCA();
    }
    // A return inside the period too.
    if (LOC_F_FINAL >= GLO.F_REG_R) {
        REGMES = 1;
        SALIOENPRD_REGRESOANTES();
    }
    MANEJOFEBRERO_PORVAC();
    GLO.W_HRS += sumHORAS;
}

void Lq001::POR_PAGAVCA() {
    if (PAGAVCA != 1) return;
    if (RUVAK::MOD.W_VAC == 9) {
        VEFC_INI = GLO.F_INICIAL;
        VEFC_FIN = GLO.F_SAL_R;
        CONTAR_VFEC();
    } else {
        const std::int32_t days = days_before(*this, GLO.F_INICIAL, GLO.F_SAL_R);
        if (up(CALENDARIO.str()) == "C") DIAS_T_P = days;
        GLO.W_HRS += days * HRSDIA;
    }
    SIEMPREFEB();
    GLO.W_HRS += DIASFEB * HRSDIA;
    if (debugging())
        debug(" POR_PAGAVCA GLO:w_hrs " + rt::num_text(GLO.W_HRS) + " DIASFEB# " +
              rt::num_text(DIASFEB));
}

void Lq001::SALE4() {
    REVFEBRERO_PORVAC();
    // A leave on or before the period start: only the February completion.
    if (GLO.F_SAL_R <= GLO.F_INICIAL) {
        if (sumHORAS > 0) GLO.W_HRS += sumHORAS;
        return;
    }
    FchSldR = GLO.F_SAL_R - 1;
    if (VSY.S_SYS_12.clip() == "E" && FchSldR > GLO.F_FINAL) FchSldR = GLO.F_FINAL;
    if (RUVAK::MOD.W_VAC == 9) {
        VEFC_INI = GLO.F_INICIAL;
        VEFC_FIN = FchSldR;
        CONTAR_VFEC();
    } else if (up(CALENDARIO.str()) == "C") {
        DIAS_T_P = commercial_days_between(FchSldR, GLO.F_INICIAL, false) + 1;
        GLO.W_HRS += DIAS_T_P * HRSDIA;
        REVFEBRERO_PORVAC();
        GLO.W_HRS += sumHORAS;
    } else {
        GLO.W_HRS += (FchSldR - GLO.F_INICIAL + 1) * HRSDIA;
    }
}

void Lq001::PAGARCOLASALIDA() {
    if (up(TBC.PAGACOMPLETO.str()) == "S") return;
    if (RUVAK::MOD.W_VAC == 9) {
        if (RUVAK::MOD.TIPOPERIODO.clip() == "V") {
            VEFC_INI = GLO.F_SAL_R;
            VEFC_FIN = GLO_F_REG_R_O - 1;
        } else {
            rt::Date start = GLO.F_REG_R;
            if (LOC_F_REG_R_O > GLO.F_REG_R && LOC_F_REG_R_O <= VEFC_FIN) start = LOC_F_REG_R_O;
            VEFC_INI = start;
            VEFC_FIN = GLO.F_FINAL;
        }
        CONTAR_VFEC();
        if (GLO.W_HRS > 0) RUVAK::MOD.W_VACX = 5;
        return;
    }
    if (up(CALENDARIO.str()) == "C") {
        DIAS_T_P = commercial_dates(GLO.F_REG_R, GLO.F_FINAL);
        GLO.W_HRS += DIAS_T_P * HRSDIA;
        MANEJOFEB();
        GLO.W_HRS += DIASFEB * HRSDIA;
    } else {
        GLO.W_HRS += (GLO.F_FINAL - GLO.F_REG_R + 1) * HRSDIA;
    }
}

void Lq001::VACAATRASADAS() {
    DIAS_T_P = TNM.DIAS_P;
    VAR_SYS();
    read_param(TBC.PAGSIEMPRE, "PagSiempre");
    if (up(TBC.PAGACOMPLETO.str()) != "S" && vacation_period()) return;
    if (up(TBC.PAGSIEMPRE.str()) != "S") {
        // The vacation days already taken are not paid again.
        if (RUVAK::MOD.W_VAC == 9) {
            VEFC_INI = GLO.F_INICIAL;
            VEFC_FIN = GLO.F_FINAL;
            CONTAR_VFEC();
            VEFC_INI = GLO.F_SAL_R;
            VEFC_FIN = GLO.F_REG_R;
            CONTAR_VFECDISFRUTADOS();
            GLO.W_HRS -= DDisfrutados;
        } else {
            DDisfrutados = days_before(*this, GLO.F_SAL_R, GLO.F_REG_R);
            GLO.W_HRS += (DIAS_T_P - DDisfrutados) * HRSDIA;
        }
        if (GLO.W_HRS <= 0) GLO.W_HRS = 0;
    } else if (RUVAK::MOD.W_VAC == 9) {
        // The whole period.
        VEFC_INI = GLO.F_INICIAL;
        VEFC_FIN = GLO.F_FINAL;
        CONTAR_VFEC();
    } else {
        GLO.W_HRS += HRSDIA * DIAS_T_P;
    }
}

}  // namespace basic_salary
