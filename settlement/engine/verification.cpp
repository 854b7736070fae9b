// Before a header is computed: the employee is read again and checked (missing, no longer
// active, pensioner, hand-made re-settlement, payroll missing), the accumulation period the
// header names and the employee's affiliations are loaded, and a retirement on a Friday or
// Saturday has its week paid up to the Sunday.
#include <string>
#include <vector>

#include "common/absences.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/periods.h"
#include "common/surcharges.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/engine/ldfnw.h"

namespace settlement {

void Ldfnw::reject_with(const std::string& line) {
    trace_line(line);
    if (reject == 0) reject_reason = line;
    reject = 1;
}

void Ldfnw::VERIFICAR() {
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.str();
    if (!EMP.get(EMP.EMPLLAVE)) {
        EMP.clear();
        EMP.EMPLEADO = LQE.EMPLEADO.str();
        reject_with("Empleado no ubicado " + LQE.EMPLEADO.clip() + " No definido " + "Revise");
    }
    // A hand-made re-settlement is never computed, whatever the employee's state.
    if (up(LQE.INDRELIQ.str()) == "2") {
        reject_with("Empleado En reliquidacion Manual  " + LQE.EMPLEADO.clip() + " No se Liquda ");
        return;
    }
    if (!EMP.ESTADO.blank()) {
        if (up(LQE.INDRELIQ.str()) == "1") {
            EMP.F_RETIRO = rt::Date{};
        } else {
            const std::string rule = up(LIQRET.str());
            if (rule == "S") {
                trace_line("Empleado Retirado " + LQE.EMPLEADO.clip() +
                           " Liquidado por variable Lqe:LiqRet " + LIQRET.str());
                EMP.F_RETIRO = rt::Date{};
            } else if (rule == "L") {
                EMP.F_RETIRO = rt::Date{};
            } else {
                reject_with("Empleado no activo " + LQE.EMPLEADO.clip() +
                            " Revise Variable variable de Usuario Lqe:LiqRet ");
            }
        }
    }
    if (EMP.F_JUBILADO && rt::year_of(EMP.F_JUBILADO) != 1900) {
        reject_with("Empleado JUBILADO " + LQE.EMPLEADO.clip() + " - No se Liquida" + " Revise");
    }
    TNM.clear();
    TNM.TIPO_NOM = EMP.TIPO_NOM.str();
    if (!TNM.get(TNM.TNMLLAVE)) {
        reject_with("Empleado Sin Nomina Definida " + EMP.EMPLEADO.str() + " " +
                    EMP.APELLIDO.str() + " Revise");
    }
    // The hours of the month and of the day of the law in force on the last day worked.
    surcharges::put_working_time(LQE.F_RETIRO);
    CNM.clear();
    CNM.CLASE_NOM = EMP.CLASE_NOM.str();
    if (!CNM.get(CNM.CNMLLAVE)) {
        reject_with("Empleado Sin Clase Definida " + EMP.EMPLEADO.str() + " " + EMP.APELLIDO.str() +
                    "Revise");
    }
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.str();
    NOM.CLASE_NOM = EMP.CLASE_NOM.str();
    if (!NOM.get(NOM.NOMLLAVE)) {
        reject_with("Empleado Sin NOMINA Definida " + EMP.EMPLEADO.str() + " " +
                    EMP.APELLIDO.str() + "Revise");
    }
    GLO.IND_DIAS = NOM.IND_DIAS;
    copy_agreement_structure();
    PER_PRO_ACUM();
    MATRICULAESE();
    if (ZELOT::MOD.QESE.records() == 0) {
        trace_line("Empleado Sin Registro de Seguridad Social " + EMP.EMPLEADO.str() + " " +
                   EMP.APELLIDO.str() + "Revise");
    }
}

void Ldfnw::PER_PRO_ACUM() {
    const std::string p = rt::fit_fixed(LQE.PER_PRO_ACUM.str(), 8);
    GLO.ANO = rt::sub(p, 1, 4);
    GLO.MES = rt::sub(p, 5, 2);
    GLO.PRD = rt::sub(p, 7, 2);
    if (debugging())
        debug(" PER_PRO_ACUM LQE:PER_PRO_ACUM " + LQE.PER_PRO_ACUM.clip() + " NOMINA " +
              EMP.TIPO_NOM.clip() + "/" + EMP.CLASE_NOM.clip() + " PERIODO " + GLO.ANO.clip() +
              GLO.MES.clip() + GLO.PRD.clip());
    CPR.clear();
    CPR.TIPO_NOM = EMP.TIPO_NOM.str();
    CPR.CLASE_NOM = EMP.CLASE_NOM.str();
    CPR.ANO = GLO.ANO.str();
    CPR.MES = GLO.MES.str();
    CPR.PERIODO = GLO.PRD.str();
    if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
    ZelotModule& m = ZELOT::MOD;
    GLO.TIPO_NOM = CPR.TIPO_NOM.str();
    GLO.CLASE_NOM = CPR.CLASE_NOM.str();
    m.ANO_O = CPR.ANO.str();
    m.MES_O = CPR.MES.str();
    m.PRD_O = CPR.PERIODO.str();
    GLO.ANO = CPR.ANO.str();
    GLO.MES = CPR.MES.str();
    GLO.PRD = CPR.PERIODO.str();
    m.F_INI_O = CPR.F_INI;
    m.F_FIN_O = CPR.F_FIN;
    m.F_CIERRE_O = CPR.F_CIERRE.date;
    m.MES_CONT_O = CPR.MES_CONTABLE.str();
    m.FCH_INI_TUR = CPR.FCH_INI_TUR;
    m.FCH_FIN_TUR = CPR.FCH_FIN_TUR;
    O_PRDACT();
    m.F_I_O = GLO.F_I;
    m.F_F_O = GLO.F_F;
    if (debugging())
        debug(" PER_PRO_ACUM PERIODO " + m.ANO_O.clip() + m.MES_O.clip() + m.PRD_O.clip() + " " +
              trace_date(m.F_INI_O) + " " + trace_date(m.F_FIN_O) + " " + trace_date(m.F_I_O) +
              " " + trace_date(m.F_F_O) + " Ldf:TipCPR " + m.TIPCPR.clip() + " GLO:FCH_INI_TUR " +
              trace_date(m.FCH_INI_TUR) + " GLO:FCH_FIN_TUR " + trace_date(m.FCH_FIN_TUR));
}

void Ldfnw::MATRICULAESE() {
    rt::Queue<QeseEntry>& q = ZELOT::MOD.QESE;
    q.free();
    FILTRADO = "SELECT * FROM ESE  WHERE ESE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
               " ORDER BY ESE.EMP_SS,ESE.SERVICIO,ESE.SUCURSAL";
    rt::OpenedHere ese(ESE);
    if (!ERROR_SQL(ESE.send_sql(FILTRADO), FILTRADO)) return;
    while (ESE.next()) {
        bool known = false;
        for (const QeseEntry& e : q.entries()) {
            known = known || (e.EMP_SS.clip() == ESE.EMP_SS.clip() &&
                              e.SERVICIO.clip() == ESE.SERVICIO.clip());
        }
        if (known) continue;
        q.buffer = QeseEntry{};
        q.buffer.EMP_SS = ESE.EMP_SS.str();
        q.buffer.SERVICIO = ESE.SERVICIO.str();
        q.buffer.SAL_FIJO = rt::num_text(static_cast<long>(ESE.SAL_FIJO));
        q.buffer.SAL_REP = ESE.SAL_REP;
        q.buffer.ESTADO = ESE.ESTADO.str();
        q.buffer.MNJACAI = ESE.MNJACAI.str();
        q.buffer.CODIGOACAI = ESE.CODIGOACAI.str();
        q.add_sorted([](const QeseEntry& a, const QeseEntry& b) {
            if (a.EMP_SS.clip() != b.EMP_SS.clip()) return a.EMP_SS.clip() < b.EMP_SS.clip();
            return a.SERVICIO.clip() < b.SERVICIO.clip();
        });
        trace_line(" EMP:EMPLEADO " + EMP.EMPLEADO.str() + " QESE:SERVICIO " +
                   q.buffer.SERVICIO.str() + " QESE:MNJACAI " + q.buffer.MNJACAI.str());
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false, FILTRADO);
}

// A fresh header's dates of the last week and of the self-assessment default to the
// retirement date before the week is looked at, so that the first computation completes
// the week as the later ones would.
void Ldfnw::default_week_dates() {
    if (!LQE.F_RET_ANT) LQE.F_RET_ANT = LQE.F_RETIRO;
    if (!LQE.FCH_RETAUTO.date) LQE.FCH_RETAUTO.date = LQE.F_RETIRO;
}

double Ldfnw::BUSCARAPE() {
    trace_line(" BuscarAPE Ldf:AgrupAuse " + AGRUPAUSE);
    double absences = 0;
    if (!AGRUPAUSE.empty()) {
        absences = O_AUSEBAS(AGRUPAUSE, F_INI_S, F_FIN_S);
        trace_line(" FIN BuscarAPE Dias Ausencia " + rt::num_text(absences) + " De la Agrupacion " +
                   AGRUPAUSE + " del " + trace_date(F_INI_S) + " al " + trace_date(F_FIN_S));
    }
    return absences;
}

void Ldfnw::PAGA_SEM_COM() {
    default_week_dates();
    trace_line(" **PAGA_SEM_COM Ldf:RevPagSemC " + REVPAGSEMC + " LQE:F_RET_ANT " +
               trace_date(LQE.F_RET_ANT) + " LQE:F_RETIRO " + trace_date(LQE.F_RETIRO));
    if (REVPAGSEMC != "S" || LQE.F_RET_ANT != LQE.F_RETIRO) return;
    TBC.CONCEPTO = VSY.CPTO_BAS.str();
    CTROLPAGSEM = rt::clip(concept_variable(TBC.CONCEPTO.str(), "Ldf:CtrolPagSem", 4));
    DIAFR = LQE.F_RETIRO.day_number() % 7;
    F_RET_ANTO = LQE.F_RETIRO;
    trace_line(" PAGA_SEM_COM Ldf:RevPagSemC " + REVPAGSEMC + " LOC:DIAFR " + rt::num_text(DIAFR) +
               " Tbc:concepto " + TBC.CONCEPTO.str() + " EMP:EMPLEADO " + EMP.EMPLEADO.str() +
               " EMP:JORNADA " + EMP.JORNADA.str() + " Ldf:CtrolPagSem " + CTROLPAGSEM);
    int days = 0;
    if (DIAFR == 6) days = 1;
    if (DIAFR == 5 && CTROLPAGSEM != "S") days = 2;
    if (days == 0) return;
    F_RET_ANTO = LQE.F_RETIRO + days;
    F_INI_S = F_RET_ANTO - 6;
    F_FIN_S = F_RET_ANTO;
    trace_line(" LQE:F_RET_ANTO " + trace_date(F_RET_ANTO) + " LQE:F_RET_ANT " +
               trace_date(LQE.F_RET_ANT) + " LOC:F_INI_S " + trace_date(F_INI_S) + " LOC:F_FIN_S " +
               trace_date(F_FIN_S) + " Ldf:AgrupAuse " + AGRUPAUSE);
    const double absences = BUSCARAPE();
    if (absences > 0) return;
    LQE.F_RET_ANT = F_RET_ANTO;
    if (!LQE.put()) {
        give_up_header("no se pudo grabar la semana completa en el encabezado: " +
                       rt::driver_message());
        return;
    }
    trace_line(" ACTUALIZA LQE LQE:F_RET_ANT " + trace_date(LQE.F_RET_ANT) + " LQE:F_RETIRO " +
               trace_date(LQE.F_RETIRO) + " DiasAPE$ " + rt::num_text(absences));
}

}  // namespace settlement
