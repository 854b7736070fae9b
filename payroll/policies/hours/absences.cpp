// Hour novelties reduced by the employee's absences ("Pm1Ps2" "R"): by those of the
// novelty's day, or by those of the whole period with the days before the hiring date
// ("VerAusPrd" "S" for monthly salaries, "C" for all). With "C" the Sundays lost through an
// absence in their week are posted under "CptDiaRestar" and the other Sundays of the
// period are paid a surcharge under "CptDiaRdom", each Sunday once for the employee.
#include "common/absences.h"

#include <string>

#include "common/bram.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/hours/lq002.h"
#include "payroll/policies/sundays.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

namespace {

bool has_letter(const Lq002Params& tbc, char letter) {
    return up(tbc.TIPAUS.str()).find(letter) != std::string::npos;
}

}  // namespace

void Lq002::BUSCARAUSPRD(double& hours, double& value) {
    read_param(TBC.VERAUSPRD, "VerAusPrd");
    read_param(TBC.TIPAUS, "TipAus");
    const TabNEntry& n = GLO.TAB_N.buffer;
    const rt::Date date = TBC.REVF_NOVEDAD.clip() == "S" ? n.F_NOVEDAD : n.F_P_LIQ;
    const std::string day_type = O_TOMTIP(date);
    wHrsAusT = 0;
    const std::string kind = up(TBC.VERAUSPRD.str());
    if (kind == "S") {
        if (up(GLO.HSLTPSALARIO.str()) == "M") RESTARTIEMPO();
    } else if (kind == "C") {
        RESTARTIEMPO();
        wHrsAusT += PIERDEDIAS();
        PAGARECARGOSDOM();
    } else {
        REV_NOV(date, day_type);
    }
    if (debugging())
        debug(" BuscarAusPrd VerAusPrd " + TBC.VERAUSPRD.str() + " TipAus " + TBC.TIPAUS.str() +
              " wHrsAusT$ " + rt::num_text(wHrsAusT));
    // The absence hours out of the novelty, its value in proportion.
    if (wHrsAusT <= 0) return;
    const TabNEntry& b = GLO.TAB_N.buffer;
    if (b.HORAS <= 0) {
        value = b.VALOR - divide(b.VALOR, TNM.HRS_DIA, "horas por dia") * wHrsAusT;
    } else {
        if (TBC.CTROLHRSBAS.clip() == "S" && wHrsAusT == TNM.HRS_DIA) wHrsAusT = b.HORAS;
        hours = b.HORAS - wHrsAusT;
        value = b.VALOR - b.VALOR / b.HORAS * wHrsAusT;
    }
    if (hours < 0) hours = 0;
    if (value < 0) value = 0;
}

void Lq002::REV_NOV(rt::Date day, const std::string& day_type) {
    const std::string employee = EMP.EMPLEADO.str();
    const bool all = has_letter(TBC, 'T');
    const bool absences = has_letter(TBC, 'A');
    const bool incapacities = has_letter(TBC, 'I');
    const bool vacations = has_letter(TBC, 'V');
    double absence_hours = 0, incapacity_days = 0, vacation_days = 0;
    if (absences || all) absence_hours = O_RSTAUS(employee, day, day, day_type, "", "");
    if (incapacities || all) incapacity_days = O_RSTINC(employee, day, day, day_type);
    if (vacations || all) {
        if (GLO.W_VAC == 9) {
            // Every vacation range of the period, each with its own dates.
            const rt::Date sal = GLO.F_SAL_R, reg = GLO.F_REG_R;
            for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
                GLO.GLOQVAC.get(i);
                GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
                GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
                GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
                vacation_days += O_RSTVAC(employee, day, day, day_type);
            }
            GLO.W_VAC = 9;
            GLO.F_SAL_R = sal;
            GLO.F_REG_R = reg;
        } else {
            vacation_days = O_RSTVAC(employee, day, day, day_type);
        }
    }
    if (incapacities) wHrsAusT += incapacity_days * TNM.HRS_DIA;
    if (absences) wHrsAusT += absence_hours;
    if (vacations) wHrsAusT += vacation_days * TNM.HRS_DIA;
    if (all) wHrsAusT += (incapacity_days + vacation_days) * TNM.HRS_DIA + absence_hours;
}

void Lq002::RESTARTIEMPO() {
    // The days of the period before the hiring date.
    read_param(TBC.MNJDIASING, "MnjDiasIng");
    std::int32_t before_hiring = 0;
    if (rt::to_number(EMP.IND_P_LIQ.clip()) == 0 && GLO.F_INICIAL < EMP.F_ANTIGUEDAD)
        before_hiring = EMP.F_ANTIGUEDAD - GLO.F_INICIAL;
    for (rt::Date day = GLO.F_INICIAL; day <= GLO.F_FINAL; ++day) REV_NOV(day, O_TOMTIP(day));
    if (has_letter(TBC, 'G') || up(TBC.MNJDIASING.str()) == "S")
        wHrsAusT += before_hiring * TNM.HRS_DIA;
}

double Lq002::PIERDEDIAS() {
    // Absent the whole period: no Sunday to lose.
    double lost = 0;
    if (TNM.HRS_DIA <= 0 || TNM.DIAS_P <= wHrsAusT / TNM.HRS_DIA) return 0;
    read_param(TBC.CPTDIARESTAR, "CptDiaRestar");
    rt::Queue<QdomingoEntry>& queue = RUVAK::MOD.QDOMINGO;
    if (TBC.CPTDIARESTAR.blank() || queue.records() == 0) return 0;
    // A week with an absence loses its Sunday in the period that holds the Sunday: the weeks
    // of earlier periods were lost there, and a week begun before the period is not passed
    // over.
    for (long i = 1; i <= queue.records(); ++i) {
        QdomingoEntry& s = queue.entry(i);
        if (s.FF < GLO.F_INICIAL || s.FF > GLO.F_FINAL || s.DOMPERDIDO == 2) continue;
        double days = 0;
        for (rt::Date day = s.FI; day <= s.FF && days <= 0; ++day) days = O_AUSEBAS("", day, day);
        if (days <= 0) continue;
        const double hours = days * TNM.HRS_DIA;
        lost += hours;
        s.CPT = TBC.CPTDIARESTAR.str();
        s.HORAS = hours;
    }
    // Each lost Sunday is posted once for the employee, with its hours and no value.
    sundays::post_lost_sundays();
    return lost;
}

void Lq002::PAGARECARGOSDOM() {
    read_param(TBC.CPTDIARDOM, "CptDiaRdom");
    rt::Queue<QdomingoEntry>& queue = RUVAK::MOD.QDOMINGO;
    if (TBC.CPTDIARDOM.blank() || queue.records() == 0) return;
    // The Sundays of the period, each paid once for the employee whatever the number of
    // novelties reduced.
    sundays::pay_surcharges(TBC.CPTDIARDOM.str(), SALH_ACT);
}

}  // namespace hour_novelty
