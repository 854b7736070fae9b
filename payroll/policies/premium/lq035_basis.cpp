// The vacation premium's computation, first half: the fraction of the premium this vacation
// earns ("Divisor"), the share of the year not lost to absences, and the salary basis (the
// salary, a share of the minimum wage, a fixed daily value or the average salary, adjusted
// by a fraction, a replacement salary and an employee variable).
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/daytypes.h"
#include "common/employee.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/nom.h"
#include "data/tables/osa.h"
#include "data/tables/ree.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies/params.h"
#include "payroll/policies/premium/lq035.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_premium {

using policy::num;
using policy::read_failed;
using policy::up;

// Type AH never reaches fraction_and_basis, so AHORRO cannot rely on the fraction, the absence
// factor or the hourly basis. For the other types the order is fixed, because amount_by_type
// multiplies by what fraction_and_basis stores.
void Lq035::PAGARPRIMA() {
    if (up(TBC_.TP_PRIMA) == "AH") {
        AHORRO();
        return;
    }
    if (!fraction_and_basis()) return;
    amount_by_type();
}

// Fills wDivVac, FACTORAUS, w_sal_HR and GLO.MLQSALPRO in that order. False stops the premium
// altogether. A fraction of 0 does not: the computation goes on, and the addition or the minimum
// can still give a value.
bool Lq035::fraction_and_basis() {
    policy::read_param(TBC_.DIAS_VAC, "Dias_Vac");
    // The concept's own vacation days come first, then those in GLO. The value is the denominator
    // of Divisor PV, CS, PH and ESP, hence the stop when neither source is positive.
    if (TBC_.DIAS_VAC <= 0) TBC_.DIAS_VAC = GLO.DIAS_VAC;
    if (TBC_.DIAS_VAC <= 0) {
        if (debugging())
            debug(" No liquidado: sin dias de vacaciones en la clase de nomina ni en Dias_Vac");
        return false;
    }
    policy::read_param(TBC_.TIPCLD, "TipCld");
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    const bool commercial = TBC_.TIPCLD.str() == "C";
    policy::read_param(TBC_.DIASLRPRM, "DiaSlrPrm");
    // The year's length follows the calendar unless the concept gives one. It fixes both how far
    // back the window starts and the denominator of FACTORAUS.
    if (TBC_.DIASLRPRM < 1) TBC_.DIASLRPRM = commercial ? 360 : 365;
    // The start of the averaging year, commercial or calendar.
    const rt::Date year_back = commercial ? O_FCHCOMERCIAL(GLO.F_INICIAL, TBC_.DIASLRPRM, "-")
                                          : GLO.F_INICIAL - TBC_.DIASLRPRM;
    // The full premium is the starting point. A blank or unlisted Divisor keeps it, and so do AN,
    // PT, ESP2, ESP3 and FC when their conditions are not met.
    wDivVac = 1;
    policy::read_param(TBC_.DIVISOR, "Divisor");
    policy::read_param(TBC_.PAGSOLDIS, "PagSolDis");
    const std::string divisor = up(TBC_.DIVISOR);
    const bool in_money = GLO.IND_DINERO.str() == "1";
    if (divisor == "P") {
        double days = 0;
        if (up(TBC_.PAGSOLDIS) == "S") {
            // Only the days enjoyed in time.
            days = in_money ? GLO.DIAS_VR - GLO.DIAS_DIN : GLO.DIAS_VR;
            if (days <= 0) days = 0;
        } else {
            days = in_money ? GLO.DIAS_DIN : GLO.DIAS_VR;
        }
        // Dividing by the premium days makes a day-based premium follow the vacation: 15 days over
        // a Dias_Prima of 30 give 0.5, and type D then pays 0.5 * 30 = 15 days.
        wDivVac = policy::quotient(days, TBC_.DIAS_PRIMA, "LQ035 Divisor P");
    } else if (divisor == "PV" || divisor == "CS") {
        // The days paid in money count only when they reach DIAS_VR and the vacation is marked as
        // paid in money. With DIAS_DIN 5, DIAS_VR 10 and Dias_Vac 15 the fraction is 10 / 15.
        const double days =
            GLO.DIAS_DIN < GLO.DIAS_VR ? GLO.DIAS_VR : (in_money ? GLO.DIAS_DIN : GLO.DIAS_VR);
        wDivVac = policy::quotient(days, TBC_.DIAS_VAC, "LQ035 Divisor PV");
    } else if (divisor == "PH") {
        if (RUVAK::MOD.INDDINERO.str() == "1") {
            policy::read_param(TBC_.AGRUPCPTDIN, "AgrupCptDin");
            AGRUPACIONVAC = rt::clip(TBC_.AGRUPCPTDIN.str());
        } else {
            policy::read_param(TBC_.AGRUPCPTVAC, "AgrupCptVac");
            AGRUPACIONVAC = rt::clip(TBC_.AGRUPCPTVAC.str());
        }
        if (AGRUPACIONVAC.empty()) {
            if (debugging())
                debug(" No liquidado: Divisor PH sin agrupacion de horas de vacaciones");
            return false;
        }
        // Hours are turned into days before they are compared with the vacation days: 60 hours at
        // 8 a day are 7.5 days, and over 15 days the fraction is 0.5.
        whrsPVac = O_BASELQ(AGRUPACIONVAC, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        wDivVac = policy::quotient(policy::quotient(whrsPVac, TNM.HRS_DIA, "LQ035 Divisor PH"),
                                   TBC_.DIAS_VAC, "LQ035 Divisor PH");
    } else if (divisor == "AN" || divisor == "PT") {
        // Proration applies when the averaging year would start before the seniority date, that
        // is, to someone without a full year. 180 days over a Dias_Max of 360 give 0.5; with
        // longer seniority the fraction stays 1.
        if (year_back < EMP.F_ANTIGUEDAD) {
            ANTIGUEDAD();
            wDivVac = policy::quotient(DiasAntg, TBC_.DIAS_MAX, "LQ035 Divisor AN");
        }
    } else if (divisor == "NP") {
        // This is a count, not a share, and can exceed 1; addition_and_minimum scales the minimum
        // by it for that reason.
        wDivVac = RUVAK::MOD.NVACTOM;
    } else if (divisor == "ESP") {
        wDivVac = policy::quotient(RUVAK::MOD.VACESP, TBC_.DIAS_VAC, "LQ035 Divisor ESP");
    } else if (divisor == "ESP2") {
        // ESP2, like ESP3 below, is a switch: the fraction is either 1 or 0.
        if (RUVAK::MOD.VACPCOM <= 0) wDivVac = 0;
    } else if (divisor == "ESP3") {
        if (RUVAK::MOD.VACESP <= 0 || RUVAK::MOD.NVACTOM <= 0) wDivVac = 0;
    } else if (divisor == "FCAU") {
        if (!RESTADIASCAUSACION()) return false;
        // The days counted over the pending vacations cannot exceed those of this one: 18 counted
        // against a DIAS_VR of 15 leave 15.
        if (DiasReal > GLO.DIAS_VR) DiasReal = GLO.DIAS_VR;
        wDivVac = policy::quotient(DiasReal, TBC_.DIAS_PRIMA, "LQ035 Divisor FCAU");
        if (wDivVac <= 0) wDivVac = 0;
    } else if (divisor == "FC") {
        // Without extra days on a completed year the fraction stays 1, it does not fall to 0.
        if (RUVAK::MOD.VACEXTCUMP == 1 && RUVAK::MOD.DIASVACEXT > 0)
            wDivVac = policy::quotient(RUVAK::MOD.DIASVACEXT, TBC_.DIAS_PRIMA, "LQ035 Divisor FC");
    }
    if (debugging())
        debug(" Divisor " + TBC_.DIVISOR.str() + " wDivVac " + num(wDivVac) + " Dias_Vac " +
              num(TBC_.DIAS_VAC) + " GLO:DIAS_VR " + num(GLO.DIAS_VR) + " GLO:DIAS_DIN " +
              num(GLO.DIAS_DIN));
    // The average salary's settings.
    policy::read_average_settings(AVERAGE);
    policy::read_param(TBC_.TIPAU, "TipAu");
    policy::read_param(TBC_.FI_AU, "Fi_Au");
    policy::read_param(TBC_.FF_AU, "Ff_Au");
    policy::read_param(TBC_.AGRUP_CPT_AU, "Agrup_Cpt_AU");
    policy::read_param(TBC_.APLICAAU, "APlicaAu");
    policy::read_param(TBC_.TBL_ANTG, "tbl_antg");
    policy::read_param(TBC_.DIAS_ANTG, "Dias_antg");
    policy::read_param(TBC_.SINPROMEDIO, "SinPromedio");
    // The window cannot start before the employee's seniority: the later of the two dates is
    // taken.
    FCHINIACM = year_back < EMP.F_ANTIGUEDAD ? EMP.F_ANTIGUEDAD : year_back;
    // The absences of the window and of the last year.
    DIAAUS = 0;
    absences_for_average = 0;
    if (!TBC_.TIPAU.blank()) {
        // Explicit dates in the concept win, a missing start takes the window's and a missing end
        // takes the closing date. The start is then raised to the seniority date, even if it was
        // entered.
        if (TBC_.FI_AU < 1) TBC_.FI_AU = FCHINIACM.day_number();
        if (TBC_.FI_AU < EMP.F_ANTIGUEDAD.day_number()) TBC_.FI_AU = EMP.F_ANTIGUEDAD.day_number();
        if (TBC_.FF_AU < 1) TBC_.FF_AU = GLO.F_CIERRE.day_number();
        DIAAUS =
            O_REVAPE(TBC_.TIPAU.str(), rt::Date::from_day_number(TBC_.FI_AU),
                     rt::Date::from_day_number(TBC_.FF_AU), TBC_.AGRUP_CPT_AU.str(), TBC_.DEBUG);
        absences_last_year = O_REVAPE(TBC_.TIPAU.str(), FCHINIACM, GLO.F_CIERRE,
                                      TBC_.AGRUP_CPT_AU.str(), TBC_.DEBUG);
        // "A" uses the absences of the averaging year, "T" those of the configured dates. With
        // another value the absences are still measured, but count as 0 for the average and for
        // FACTORAUS.
        const std::string applies = up(TBC_.APLICAAU);
        if (applies == "A")
            absences_for_average = absences_last_year;
        else if (applies == "T")
            absences_for_average = DIAAUS;
    }
    FACTORAUS = 1;
    policy::read_param(TBC_.MNJAUSENCIAS, "MnjAusencias");
    // 36 days of absence in a year of 360 give 324 / 360 = 0.9. The factor reaches the amount in
    // the types that multiply by it, such as D; V, P and MP do not.
    if (up(TBC_.MNJAUSENCIAS) == "P")
        FACTORAUS = policy::quotient(TBC_.DIASLRPRM - absences_for_average, TBC_.DIASLRPRM,
                                     "LQ035 MnjAusencias");
    if (debugging())
        debug(" FchIniAcm " + trace_date(FCHINIACM) + " DiaAus " + num(DIAAUS) +
              " Ausencias promedio " + num(absences_for_average) + " FACTORAUS " + num(FACTORAUS));
    // The salary basis.
    const std::string basis = up(TBC_.SINPROMEDIO);
    if (basis == "S") {
        // The current hourly salary is the default here; HSL_CAUS replaces PROMMES when BasicoCaus
        // is "S", so this line must come before the call.
        PROMMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
        if (!HSL_CAUS()) return false;
    } else if (basis == "F") {
        policy::read_param(TBC_.FACTORMIN, "FactorMin");
        // FactorMin is a percentage: 50 takes half of the minimum wage, and without a value 0.4
        // applies.
        TBC_.FACTORMIN /= 100;
        if (TBC_.FACTORMIN <= 0) TBC_.FACTORMIN = 0.4;
        PROMMES = VSY.SAL_MIN_LEGA * TBC_.FACTORMIN;
    } else if (basis == "VF") {
        // VlrFijo is a daily value and the month counts 30 days here, whatever TNM.DIAS_P holds.
        PROMMES = policy::number("VlrFijo") * 30;
    } else {
        OPROMSAL();
    }
    if (PROMMES <= 0) {
        trace_line("Empleado sin Salario Calculado Revise LQ035  " + EMP.EMPLEADO.str() + " " +
                   EMP.APELLIDO.str() + " CONCEPTO " + TBC.CONCEPTO.str());
        return false;
    }
    PROMHRA = policy::quotient(PROMMES, TNM.HORS_POR_MES, "LQ035 PROMHRA");
    // PROMHRA stays as the unadjusted basis, which BUSCARREE uses as its floor; the adjustments
    // below work on w_sal_HR.
    w_sal_HR = PROMHRA;
    policy::read_param(TBC_.TIPOPROMEDIO, "TipoPromedio");
    if (up(TBC_.TIPOPROMEDIO) == "F") {
        policy::read_param(TBC_.FACTSALNUM, "FACTSALNum");
        // Both terms are entered times 100 and default to 14 and 12: an hourly basis of 12 becomes
        // 14 / 12 * 12 = 14, as with fourteen salaries spread over twelve months.
        TBC_.FACTSALNUM /= 100;
        if (TBC_.FACTSALNUM <= 0) TBC_.FACTSALNUM = 14;
        policy::read_param(TBC_.FACTSALDEN, "FACTSALDem");
        TBC_.FACTSALDEN /= 100;
        if (TBC_.FACTSALDEN <= 0) TBC_.FACTSALDEN = 12;
        w_sal_HR = TBC_.FACTSALNUM / TBC_.FACTSALDEN * w_sal_HR;
    }
    policy::read_param(TBC_.SALREEMP, "SalReemp");
    // Comes after the fraction above because BUSCARREE assigns w_sal_HR from PROMHRA or the
    // replacement salary. For an employee of the configured union relation the result therefore
    // takes the place of the fraction's.
    if (up(TBC_.SALREEMP) == "R" && !BUSCARREE()) return false;
    double hourly_addition = 0;
    policy::read_param(TBC_.N_VAR_TRAB, "N_Var_Trab");
    if (TBC_.N_VAR_TRAB != 0)
        hourly_addition =
            policy::quotient(rt::to_number(O_VAREMP(EMP.EMPLEADO.str(), "N_Var_Trab", 0)),
                             TNM.HORS_POR_MES, "LQ035 N_Var_Trab");
    // The employee's monthly variable, spread over the month's hours, is added last, so neither
    // the fraction nor the replacement salary alters it.
    w_sal_HR += hourly_addition;
    // The adjusted basis goes back to a month for TABIMP, which looks up its table with it.
    GLO.MLQSALPRO = w_sal_HR * TNM.HORS_POR_MES;
    if (debugging())
        debug(" SinPromedio " + TBC_.SINPROMEDIO.str() + " PromMes " + num(PROMMES) + " PromHra " +
              num(PROMHRA) + " w_sal_HR " + num(w_sal_HR) + " adicion " + num(hourly_addition));
    return true;
}

void Lq035::ANTIGUEDAD() {
    policy::read_param(TBC_.DIAS_MAX, "Dias_Max");
    if (TBC_.DIAS_MAX <= 0) TBC_.DIAS_MAX = up(TBC_.TIPCLD) == "C" ? 360 : 365;
    // Both ends count, hence the + 1: from the 1st to the 10th of a month are 10 days.
    DiasAntg = TBC_.TIPCLD.str() == "C"
                   ? commercial_days_between(GLO.F_FINAL, EMP.F_ANTIGUEDAD, false) + 1
                   : GLO.F_FINAL - EMP.F_ANTIGUEDAD + 1;
}

// Adds up over the employee's vacations in state "1" and leaves the total in DiasReal, reset here
// so that a repeated call does not accumulate. F_CUMP keeps the anniversary of the last such row,
// and CTL_PRIM reads it in mode CUM.
bool Lq035::RESTADIASCAUSACION() {
    DiasReal = 0;
    const std::string statement =
        "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(statement)) {
        short_stop();
        return false;
    }
    while (VAC.next()) {
        if (VAC.ESTADO.str() != "1") continue;
        // Taken before its causation year was completed.
        F_CUMP = anniversary_in_year(VAC.F_SAL_P, rt::year_of(VAC.F_SAL_P) + 1);
        if (VAC.F_SAL_R < F_CUMP) NORMALES();
    }
    if (read_failed()) {
        short_stop();
        return false;
    }
    return true;
}

void Lq035::NORMALES() {
    // The return day is outside the range: leaving on the 1st and returning on the 8th examines
    // seven days, and those whose type equals VSY.CLASE_DIA add one.
    for (rt::Date d = VAC.F_SAL_R; d < VAC.F_REG_R; ++d)
        if (O_TOMTIP(d) == VSY.CLASE_DIA.str()) DiasReal += 1;
}

void Lq035::OPROMSAL() {
    policy::read_param(TBC_.ULTPERCER, "UltPerCer");
    const std::string mode = up(TBC_.ULTPERCER);
    auto month_before = [&](rt::Date from) {
        long month = rt::month_of(from) - 1;
        long year = rt::year_of(from);
        // The month before January is December of the previous year.
        if (month == 0) {
            month = 12;
            year -= 1;
        }
        const std::int32_t last = O_LASTDAY(rt::make_date(month, 1, year));
        // In the commercial calendar a month ends on the 30th, so 31 becomes 30; February keeps
        // its 28 or 29.
        FFINACU = rt::make_date(month, TBC_.TIPCLD.str() == "C" && last == 31 ? 30 : last, year);
    };
    if (mode == "S")
        FFINACU = O_PRDULT(GLO.F_SAL_R);
    else if (mode == "MA")
        month_before(GLO.F_SAL_R);
    else if (mode == "MAP")
        month_before(GLO.F_INICIAL);
    else
        FFINACU = GLO.F_INICIAL;
    // Must precede the stamp, which receives the settings as they stand. An end date set in the
    // concept is kept.
    if (AVERAGE.EXTF_FIN <= 0) AVERAGE.EXTF_FIN = FFINACU.day_number();
    PrsGroup& prs = policy::stamp_average_group(AVERAGE);
    prs.F_FIN = FFINACU;
    prs.DIASLRPRM = TBC_.DIASLRPRM;
    prs.TIPCLD = TBC_.TIPCLD.str();
    prs.DIASAUSE = absences_for_average;
    prs.DEBUG = TBC_.DEBUG;
    PROMMES = O_PROMSAL(prs);
    if (debugging())
        debug(" UltPerCer " + TBC_.ULTPERCER.str() + " F_Fin " + trace_date(FFINACU) +
              " Promedio " + num(PROMMES));
}

bool Lq035::HSL_CAUS() {
    policy::read_param(TBC_.BASICOCAUS, "BasicoCaus");
    if (up(TBC_.BASICOCAUS) != "S") return true;
    Fact = O_FACTOR(EMP.JORNADA.str());
    // The salary record named in the employee's row is the fallback when no increase is dated on
    // or before the leave date.
    FCHULTSLR = EMP.F_ULT_SALAR;
    std::int32_t record = EMP.CNSHSL;
    GLO.FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " ORDER BY  HSL.F_AUMENTO ";
    const std::string statement = GLO.FILTRADO.str();
    rt::OpenedHere hsl(HSL);
    bool failed = !HSL.send_sql(statement);
    if (!failed) {
        // The last increase on or before the leave date.
        while (HSL.next()) {
            // The rows come by ascending date, so the first one after the leave date ends the
            // search; without that order the break could miss a valid increase.
            if (HSL.F_AUMENTO > GLO.F_SAL_R) break;
            FCHULTSLR = HSL.F_AUMENTO;
            record = HSL.CNSHSL;
        }
        failed = read_failed();
    }
    if (failed) {
        // A stale salary is never paid: the failure is counted and reported to the office.
        trace_line(" ERROR EN CONCEPTO " + TBC.CONCEPTO.str() + " O_PROMSAL HSL " +
                   std::to_string(rt::error_code()) + " " + rt::clip(rt::driver_message()) + " " +
                   statement);
        RUVAK::report_run_failure(
            "la prima de vacaciones no se liquidó: no se pudo leer el salario: " +
            rt::error_text());
        O_CREAMG("Prima de vacaciones " + TBC.CONCEPTO.str() + ": salario no leído");
        PROMMES = 0;
        GLO.W_VLR_LIQ = 0;
        return false;
    }
    HSL.clear();
    HSL.CNSHSL = record;
    // The loop may have stopped on a later increase, so the buffer is cleared and the chosen
    // record read again by its key.
    if (!HSL.get(HSL.HSLLLAVE0)) HSL.clear();
    SLRBSCPRD = HSL.SALARIO;
    // Rescales the salary from DIAS_P * HRS_DIA hours to HORS_POR_MES: 2400 for 30 * 8 = 240 hours
    // becomes 2200 when the month has 220, before the two factors.
    PROMMES =
        policy::quotient(SLRBSCPRD * TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA, "LQ035 HSL_CAUS") *
        Fact * GLO.HSLFCT;
    if (debugging())
        debug(" BasicoCaus F_Aumento " + trace_date(FCHULTSLR) + " Salario " + num(SLRBSCPRD) +
              " PromMes " + num(PROMMES));
    return true;
}

// True means that the computation may go on, also when the union relation differs and nothing was
// changed; false is kept for a failed read.
bool Lq035::BUSCARREE() {
    policy::read_param(TBC_.REL_SINDICAL, "Rel_Sindical");
    if (EMP.REL_SINDICAL.str() != rt::clip(TBC_.REL_SINDICAL.str())) return true;
    policy::read_param(TBC_.VLR_1, "Vlr_1");
    policy::read_param(TBC_.DIAS_MINIMOS, "Dias_Minimos");
    // Starting from the unadjusted monthly basis means that a lower trade salary cannot reduce the
    // premium.
    double highest = PROMHRA * TNM.HORS_POR_MES;
    double days = 0;
    const std::string statement =
        "SELECT * FROM REE  WHERE  REE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY REE.F_INI";
    rt::OpenedHere ree(REE);
    rt::OpenedHere osa(OSA);
    if (!REE.send_sql(statement)) {
        short_stop();
        return false;
    }
    while (REE.next()) {
        if (REE.F_INI > GLO.F_SAL_R) break;
        // The trade's salary for the employee's union relation.
        OSA.clear();
        OSA.OFICIO = REE.OFICIO_R.str();
        OSA.DATOINDICE = EMP.REL_SINDICAL.str();
        // A missing row, or one of another index, is cleared so that its salary does not enter the
        // comparison.
        if (!OSA.get(OSA.OSALLAVE) || OSA.INDICEOSA.str() != "Rel_Sindical") OSA.clear();
        if (OSA.SAL_MES > highest) highest = OSA.SAL_MES;
        // Both ends count and the whole replacement is taken, even if it ends after the leave
        // date; periods that overlap add up twice.
        days += REE.F_FIN - REE.F_INI + 1;
    }
    if (read_failed()) {
        short_stop();
        return false;
    }
    // The highest salary found counts only if the replacements together reach Dias_Minimos: 20 and
    // 15 days satisfy a minimum of 30.
    if (days >= TBC_.DIAS_MINIMOS) {
        w_sal_HR = policy::quotient(highest, TNM.HORS_POR_MES, "LQ035 BUSCARREE");
        if (w_sal_HR < PROMHRA) w_sal_HR = PROMHRA;
    } else {
        w_sal_HR = PROMHRA;
    }
    if (debugging())
        debug(" SalReemp dias " + num(days) + " salario mayor " + num(highest) + " w_sal_HR " +
              num(w_sal_HR));
    return true;
}

}  // namespace vacation_premium
