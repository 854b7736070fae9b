// A reported novelty reduced by the employee's absences ("Pm1Ps1" "R"): by those of the
// novelty's day, or by those of the whole period with the days before the hire ("VerAusPrd"
// "S" for monthly salaries, "C" for all). With "C" the Sundays lost through an absence in
// their week are posted under "CptDiaRestar" and the other Sundays of the period are paid a
// surcharge under "CptDiaRdom", each Sunday once for the employee.
#include "common/absences.h"

#include <string>

#include "common/daytypes.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/policies/sundays.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

namespace {

bool has_letter(const Lq003Params& tbc, char letter) {
    return up(tbc.TIPAUS.str()).find(letter) != std::string::npos;
}

}  // namespace

void Lq003::BUSCARAUSPRD() {
    read_param(TBC.VERAUSPRD, "VerAusPrd");
    read_param(TBC.TIPAUS, "TipAus");
    const TabNEntry& n = GLO.TAB_N.buffer;
    const rt::Date date = up_is(TBC.REVF_NOVEDAD.str(), "S") ? n.F_NOVEDAD : n.F_P_LIQ;
    const std::string day_type = O_TOMTIP(date);
    if (debugging()) debug(" ");
    if (debugging())
        debug(" --En BuscarausPrd FECHA NOVEDAD " + trace_date(date) + " wTipDia\" " +
              rt::clip(day_type) + " VerAusPrd " + TBC.VERAUSPRD.str() + " TipAus " +
              TBC.TIPAUS.str() + " TBN:F_P_Liq " + trace_date(n.F_P_LIQ) + " TBN:F_Novedad " +
              trace_date(n.F_NOVEDAD));
    wHrsAusT = 0;
    wDiaIng = 0;
    const std::string kind = up(TBC.VERAUSPRD.str());
    if (kind == "S") {
        if (up_is(GLO.HSLTPSALARIO.str(), "M")) RESTARTIEMPO();
    } else if (kind == "C") {
        RESTARTIEMPO();
        PIERDEDIAS();
        wHrsAusT += HRSPERDIDAS;
        PAGARECARGOSDOM();
    } else {
        REV_NOV(date, day_type);
    }
    // The absence hours out of the novelty, its value in proportion.
    const bool plain = up_is(TBC.MNJNEG.str(), "S");
    if (wHrsAusT > 0) {
        if (plain) {
            HORASNOV = n.HORAS - wHrsAusT;
            VALORNOV =
                n.VALOR - policy::quotient(n.VALOR, n.HORAS, "LQ003 BUSCARAUSPRD") * wHrsAusT;
        } else {
            double per_hour = 0;
            if (n.HORAS <= 0) {
                per_hour = policy::quotient(n.VALOR, TNM.HRS_DIA, "LQ003 BUSCARAUSPRD");
            } else {
                HORASNOV = n.HORAS - wHrsAusT;
                per_hour = n.VALOR / n.HORAS;
            }
            VALORNOV = n.VALOR - per_hour * wHrsAusT;
        }
    }
    if (!plain) {
        if (HORASNOV < 0) HORASNOV = 0;
        if (VALORNOV < 0) VALORNOV = 0;
    }
    if (debugging()) debug(" ");
    if (debugging())
        debug(" Fin BuscarAusPrd Concepto " + concept_code() + " Horas " + num(HORASNOV) +
              " Valor " + num(VALORNOV) + " Pm1Ps1 " + TBC.PM1PS1.str() + " TBN:Horas " +
              num(n.HORAS) + " wHrsAusT$ " + num(wHrsAusT) + " MnjNeg " + TBC.MNJNEG.str());
    if (debugging()) debug(" ");
}

void Lq003::REV_NOV(rt::Date day, const std::string& day_type) {
    const std::string employee = EMP.EMPLEADO.str();
    const bool all = has_letter(TBC, 'T');
    const bool absences = has_letter(TBC, 'A');
    const bool incapacities = has_letter(TBC, 'I');
    const bool vacations = has_letter(TBC, 'V');
    if (debugging()) debug(" INICIO REV_NOV REVISAR EL DIA " + trace_date(day));
    if (absences || all) wHrsAus = O_RSTAUS(employee, day, day, day_type, " ", " ");
    if (incapacities || all) wDiaInc = O_RSTINC(employee, day, day, day_type);
    if (vacations || all) {
        wDiaVac = 0;
        if (GLO.W_VAC == 9) {
            // Every vacation range of the period, each with its own dates.
            for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
                GLO.GLOQVAC.get(i);
                GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
                GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
                GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
                if (debugging())
                    debug("    ANTES DE O_RstVac EMP:Empleado " + EMP.EMPLEADO.clip() +
                          " GLO:F_SAL_R " + trace_date(GLO.F_SAL_R) + " GLO:F_REG_R " +
                          trace_date(GLO.F_REG_R) + " FNOVEDAD$ " + trace_date(day) +
                          " GLO:W_VAC " + num(GLO.W_VAC));
                wDiaVac += O_RSTVAC(employee, day, day, day_type);
                if (debugging())
                    debug("    DESPUES DE O_RstVac EMP:Empleado " + EMP.EMPLEADO.clip() +
                          " wDiaVac$ " + num(wDiaVac) + " wTipDia\" " + rt::clip(day_type));
            }
            GLO.W_VAC = 9;
        } else {
            wDiaVac = O_RSTVAC(employee, day, day, day_type);
        }
    }
    if (debugging())
        debug("    TipAus " + TBC.TIPAUS.str() + " wHrsAus$ " + num(wHrsAus) + " wDiaInc$ " +
              num(wDiaInc) + " wDiaVac$ " + num(wDiaVac) + " wHrsAusT$ " + num(wHrsAusT) +
              " Ver31Vac " + TBC.VER31VAC.str() + " FNOVEDAD$ " + trace_date(day) +
              " GLO:F_SAL_R " + trace_date(GLO.F_SAL_R));
    // A 31st on vacation counts only when it is the leave date itself.
    if (up_is(TBC.VER31VAC.str(), "S") && rt::day_of(day) == 31 && day != GLO.F_SAL_R) wDiaVac = 0;
    if (debugging())
        debug("    DIAS DE VACACIONES DESPUES DE EVALUAR 31 " + trace_date(day) + " " +
              trace_date(GLO.F_SAL_R) + " Tbc:VER31VAC " + TBC.VER31VAC.str());
    // Each letter adds its share ("TA" counts the absence hours twice).
    if (incapacities) wHrsAusT += wDiaInc * TNM.HRS_DIA;
    if (absences) wHrsAusT += wHrsAus;
    if (vacations) wHrsAusT += wDiaVac * TNM.HRS_DIA;
    if (all) wHrsAusT += (wDiaInc + wDiaVac) * TNM.HRS_DIA + wHrsAus;
    if (debugging())
        debug(" FIN REV_NOV AUSENCIA TOTALES " + num(wHrsAus) + " " + num(wDiaInc) + " " +
              num(wDiaVac));
}

void Lq003::RESTARTIEMPO() {
    read_param(TBC.MNJDIASING, "MnjDiasIng");
    // The days of the period before the hire.
    wDiaIng = 0;
    if (rt::to_number(EMP.IND_P_LIQ.clip()) == 0 && GLO.F_INICIAL < EMP.F_ANTIGUEDAD)
        wDiaIng = EMP.F_ANTIGUEDAD - GLO.F_INICIAL;
    if (debugging())
        debug(" Inicio RestarTiempo FchIni$ " + trace_date(GLO.F_INICIAL) + " FchFnl$ " +
              trace_date(GLO.F_FINAL) + " VerAusPrd " + TBC.VERAUSPRD.str());
    if (debugging())
        debug("      MnjDiasIng " + TBC.MNJDIASING.str() + " wDiaIng$ " + num(wDiaIng) +
              " TipAus " + TBC.TIPAUS.str());
    rt::Queue<QdomingoEntry>& queue = RUVAK::MOD.QDOMINGO;
    for (rt::Date day = GLO.F_INICIAL; day <= GLO.F_FINAL; ++day) {
        wHrsAus = 0;
        wDiaInc = 0;
        wDiaVac = 0;
        REV_NOV(day, O_TOMTIP(day));
        if (wHrsAus + wDiaInc + wDiaVac <= 0) continue;
        // Absent on a Sunday: that Sunday is not lost through its week.
        for (long i = 1; i <= queue.records(); ++i) {
            QdomingoEntry& s = queue.entry(i);
            if (s.FDOMINGO != day) continue;
            s.DOMPERDIDO = 2;
            if (debugging()) debug(" Domingo Perdido FchIni$ " + trace_date(day));
        }
    }
    const std::string kinds = up(TBC.TIPAUS.str());
    if (debugging())
        debug("    ANTES DE TipAus " + num(wDiaIng) + " " + num(wHrsAusT) + " TNM:Hrs_Dia " +
              num(TNM.HRS_DIA));
    if (kinds == "G" || kinds == "T" || up_is(TBC.MNJDIASING.str(), "S"))
        wHrsAusT += wDiaIng * TNM.HRS_DIA;
    if (debugging()) debug(" ");
    if (debugging())
        debug(" Fin RestarTiempo wHrsAusT$ " + num(wHrsAusT) + " wDiaIng$ " + num(wDiaIng) +
              " MnjDiasIng " + TBC.MNJDIASING.str() + " TipAus " + TBC.TIPAUS.str());
    if (debugging()) debug(" ");
}

void Lq003::PIERDEDIAS() {
    HRSPERDIDAS = 0;
    const double absent_days = policy::quotient(wHrsAusT, TNM.HRS_DIA, "LQ003 PIERDEDIAS");
    // Absent the whole period (or no hours per day): no Sunday to lose.
    if (TNM.HRS_DIA <= 0 || absent_days >= TNM.DIAS_P) return;
    read_param(TBC.CPTDIARESTAR, "CptDiaRestar");
    rt::Queue<QdomingoEntry>& queue = RUVAK::MOD.QDOMINGO;
    if (debugging())
        debug(" Inicia Pierdedias DiaRestar " + TBC.DIARESTAR.str() + " CptDiaRestar " +
              TBC.CPTDIARESTAR.str() + " records(Qdomingo) " +
              num(static_cast<double>(queue.records())));
    if (TBC.CPTDIARESTAR.blank() || queue.records() == 0) return;
    double lost_days = 0;
    // A week with absence days loses its Sunday in the period that holds the Sunday: the
    // weeks of earlier periods were lost there, and a week begun before the period is not
    // passed over.
    for (long i = 1; i <= queue.records(); ++i) {
        QdomingoEntry& s = queue.entry(i);
        if (s.FF < GLO.F_INICIAL || s.FF > GLO.F_FINAL || s.DOMPERDIDO == 2) continue;
        const double days = O_AUSEBAS("", s.FI, s.FF);
        if (days <= 0) continue;
        const double hours = days * TNM.HRS_DIA;
        HRSPERDIDAS += hours;
        lost_days += days;
        s.CPT = TBC.CPTDIARESTAR.str();
        s.HORAS = hours;
        if (debugging())
            debug("   Entre las fechas del " + trace_date(s.FI) + " Y EL" + trace_date(s.FF) +
                  " wdiasAus$ " + num(days) + " DiasPerdidos$ " + num(lost_days));
    }
    sundays::post_lost_sundays();
    if (debugging())
        debug(" FIN Pierdedias DiaRestar " + TBC.DIARESTAR.str() + " CptDiaRestar " +
              TBC.CPTDIARESTAR.str() + " DiasPerdidos$ " + num(lost_days));
    if (debugging()) debug(" ");
}

void Lq003::PAGARECARGOSDOM() {
    read_param(TBC.CPTDIARDOM, "CptDiaRdom");
    if (debugging()) debug(" Inicia Pierdedias PagaRecargosDom " + TBC.CPTDIARDOM.str());
    if (TBC.CPTDIARDOM.blank() || RUVAK::MOD.QDOMINGO.records() == 0) return;
    // The period's Sundays once for the employee, whatever the novelties reduced.
    sundays::pay_surcharges(TBC.CPTDIARDOM.str(), GLO.W_SALH_ACT);
}

}  // namespace reported_values
