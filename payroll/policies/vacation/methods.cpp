// The vacation policy's valuation methods of an entry: the average-salary service's
// average, the look-up of the previous month's contribution base, last year's average for
// an entry paid in time (the current hourly salary combined with the hourly average of a
// grouping over the year before the leave, raised for an integral salary) and the salary in
// force for a money entry.
#include <algorithm>
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/declared_contributions.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_pay {

using policy::read_param;

namespace {

// Works out what one QVAC entry is worth, in steps that pass results through Lq034's fields.
// CALCULA_PROM_VACACIONES leaves an hourly average in w_Sal_Hr and an extra in wVlrAgn, which
// LIQUIDE_CAL_PROM combines with the current salary; OPROMSAL leaves PROMMES, which
// LIQUIDE_PROMSAL turns into money. DINERO works from a salary record or hands over to
// SALARIO_DINERO. The paying methods add to GLO.W_VLR_LIQ and need GLO.W_HRS_LIQ set beforehand.
std::string up_methods(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_methods(double v) {
    return rt::num_text(v);
}

}  // namespace

// Relies on state set by CALCULA_PROM_VACACIONES: "TipoBase" must have been read and F_INI and
// F_FIN set. Under "L" the window is not used and GLO.WSUMAJU goes along instead.
double Lq034::grouping_sum(const std::string& grouping, std::uint8_t hours) const {
    if (up_methods(TBC.TIPOBASE.str()) == "L") {
        return O_BASELQ(grouping, EMP.EMPLEADO.str(), hours, GLO.WSUMAJU);
    }
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), F_INI,
                    F_FIN, hours);
}

// Finds the hourly average of last year's pay. The results are reset first, so an entry without
// pay in the window does not inherit the figures of the one before.
void Lq034::CALCULA_PROM_VACACIONES() {
    wVlrAgn = w_Vlr = w_Hrs = w_Sal_Hr = 0;
    // The year before the leave date, not before the seniority date.
    F_FIN = QVAC.buffer.F_SAL_R;
    // A leave on 1 July 2024 with a VLR_1 of 360 starts the window on 7 July 2023; an employee
    // whose seniority dates from 1 January 2024 gets that date instead.
    F_INI = F_FIN - static_cast<std::int32_t>(rt::to_whole(TBC.VLR_1));
    if (F_INI < EMP.F_ANTIGUEDAD) F_INI = EMP.F_ANTIGUEDAD;
    read_param(TBC.TIPOBASE, "TipoBase");
    read_param(TBC.DIVISOR, "Divisor");
    if (!TBC.AGRUP_CPT_AH.blank()) w_Hrs = grouping_sum(TBC.AGRUP_CPT_AH.str(), 1);
    if (wOtrTip == 1) {
        // An hourly salary of 8,000 gives 8,000 * 1.5 / 12 = 1,000 as the extra; in this mode the
        // AGRUP_CPT_BA grouping takes the place of AGRUP_CPT_AC.
        wVlrAgn = GLO.W_SALH_ACT * 1.5 / 12;
        if (!TBC.AGRUP_CPT_BA.blank()) w_Vlr = grouping_sum(TBC.AGRUP_CPT_BA.str(), 0);
    } else if (!TBC.AGRUP_CPT_AC.blank()) {
        w_Vlr = grouping_sum(TBC.AGRUP_CPT_AC.str(), 0);
    }
    if (w_Vlr > 0) VERIFICA_VALOR();
    if (debugging())
        debug(" LQ034 CALCULA_PROM_VACACIONES " + trace_date(F_INI) + " " + trace_date(F_FIN) +
              " valor " + num_methods(w_Vlr) + " horas " + num_methods(w_Hrs) + " promedio hora " +
              num_methods(w_Sal_Hr) + " adicional " + num_methods(wVlrAgn));
}

// Picks the first usable divisor. With 1,440,000 of pay, a "Divisor" of 2,880 gives 500 an hour;
// without one, 1,920 counted hours give 750; with neither, 360 days of 8 hours give 500. If none
// is above 0, w_Sal_Hr keeps the 0 from CALCULA_PROM_VACACIONES.
void Lq034::VERIFICA_VALOR() {
    if (TBC.DIVISOR > 0) {
        w_Sal_Hr = w_Vlr / TBC.DIVISOR;
    } else if (w_Hrs > 0) {
        // w_Vlr changes meaning here, from the window's total to the value of one day: 750 an hour
        // times 8 is 6,000.
        w_Vlr = w_Vlr / w_Hrs * TNM.HRS_DIA;
        w_Sal_Hr = policy::quotient(w_Vlr, TNM.HRS_DIA, "LQ034 VERIFICA_VALOR");
    } else if (TBC.VLR_1 > 0) {
        w_Sal_Hr = policy::quotient(w_Vlr, TBC.VLR_1 * TNM.HRS_DIA, "LQ034 VERIFICA_VALOR");
    }
}

// Raises LOC_W_SALH_ACT in place, so it must run once after that field is loaded; a second run
// would compound the raise. The employee's own percentage wins over the general one when above 0:
// with 30, 10,000 becomes 13,000.
void Lq034::INTEGRAL() {
    if (!rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str())) return;
    if (rt::clip(TBC.FACT_PRES.str()) != "S") return;
    double p = VSY.PORC_SAL_INT;
    if (EMP.FACT_PREST > 0) p = EMP.FACT_PREST;
    if (p > 0) LOC_W_SALH_ACT = (p / 100 + 1) * LOC_W_SALH_ACT;
}

void Lq034::LIQUIDE_CAL_PROM() {
    LOC_W_SALH_ACT = GLO.W_SALH_ACT;
    INTEGRAL();
    if (rt::clip(TBC.PM1PS1.str()) == "A") {
        // Salary and average compete here instead of adding up: 10,000 against 750 pays 10,000,
        // plus the extra. PM1PS2 is not looked at in this case.
        wsalh = std::max(LOC_W_SALH_ACT, w_Sal_Hr) + wVlrAgn;
    } else {
        const std::string rule = up_methods(TBC.PM1PS2.str());
        if (rule == "F") {
            read_param(TBC.FACTSALNUM, "FACTSALNum");
            read_param(TBC.FACTSALDEN, "FACTSALDem");
            // A setting is in hundredths, so 1400 means 14, while the fallback is already whole.
            // At 14 over 12, an hourly 12,000 becomes 14,000; the average and the extra are left
            // out.
            const double numerator = TBC.FACTSALNUM <= 0 ? 14 : TBC.FACTSALNUM / 100;
            const double denominator = TBC.FACTSALDEN <= 0 ? 12 : TBC.FACTSALDEN / 100;
            wsalh = policy::quotient(numerator, denominator, "LQ034 FACTSALDem") * LOC_W_SALH_ACT;
        } else if (rule == "S") {
            wsalh = LOC_W_SALH_ACT + wVlrAgn;
        } else if (rule == "L") {
            wsalh = w_Sal_Hr + wVlrAgn;
        } else {
            // With a salary of 10,000, an average of 750 and no extra, this default pays 10,750;
            // "S" would pay 10,000 and "L" 750.
            wsalh = LOC_W_SALH_ACT + w_Sal_Hr + wVlrAgn;
        }
    }
    GLO.W_VLR_LIQ += GLO.W_HRS_LIQ * wsalh;
    GLO.MLQSALPRO = wsalh * TNM.HORS_POR_MES * Fact;
    LOC_W_VLR = GLO.W_HRS_LIQ * wsalh;
    if (debugging())
        debug(" LQ034 LIQUIDE_CAL_PROM salario hora " + num_methods(LOC_W_SALH_ACT) + " pagado " +
              num_methods(wsalh) + " horas " + num_methods(GLO.W_HRS_LIQ) + " valor " +
              num_methods(LOC_W_VLR));
}

void Lq034::OPROMSAL() {
    read_param(TBC.REVEXTPRD, "RevExtPrd");
    if (!TBC.AGRUP_CPT_BSV.blank() && TBC.DIASBSV <= 0) {
        TBC.DIASBSV = static_cast<std::int32_t>(rt::to_whole(TBC.VLR_1));
    }
    if (TBC.EXT_DIV > 0 && TBC.VLR_1 < TBC.EXT_DIV) TBC.EXT_DIV = TBC.VLR_1;
    // Filled in before the test below, which sets it back to 0 together with the other extras when
    // they are dropped.
    if (TBC.EXTF_FIN <= 0) TBC.EXTF_FIN = FechaProm.day_number();
    // The separate extras are dropped for a period after the averaging month.
    if (up_methods(TBC.REVEXTPRD.str()) == "S" && GLO.F_INICIAL > FchFnl) {
        TBC.EXT_AGRUP = "";
        TBC.EXT_APLIC = "";
        TBC.EXT_FTE = "";
        TBC.EXTF_FIN = 0;
        TBC.EXT_DIAS = 0;
        TBC.EXT_DIV = 0;
    }
    // Must come before the group is filled, because DiasAusencia is copied into DIASAUSE.
    AUSENCIAS();
    RUVAK::clear_average_group();
    PrsGroup& prs = RUVAK::MOD.LOCGRPPRS;
    prs.CPTPAG = GLO.TAB_C.buffer.CONCEPTO.str();
    prs.TIPO_SAL = TBC.TIPO_SAL.str();
    prs.AGRUP_CPT_BA = TBC.AGRUP_CPT_AC.str();
    // Type "H" ends the average at the planned leave, other types at FechaProm. The test reads the
    // group's own TIPO_SAL, so that field must be set first.
    prs.F_FIN = up_methods(prs.TIPO_SAL.str()) == "H" ? QVAC.buffer.F_SAL_P : FechaProm;
    prs.DIASLRPRM = static_cast<std::int32_t>(rt::to_whole(TBC.VLR_1));
    prs.AGRUP_CPT_BH = TBC.AGRUP_CPT_AH.str();
    prs.TIPCLD = TBC.CALENDARIO.str();
    prs.DIASCHGSAL = 0;
    prs.DIASMENOS = TBC.DIASMENOS;
    prs.TIPDMENOS = TBC.TIPDMENOS.str();
    prs.VAR_TOPSUB = TBC.VAR_TOPSUB;
    prs.VLRSUB = TBC.VLRSUB;
    prs.AGRUP_CPT_BSV = TBC.AGRUP_CPT_BSV.str();
    prs.DIASBSV = TBC.DIASBSV;
    prs.FACTOR_BSV = TBC.FACTOR_BSV;
    prs.TIPPROY = TBC.TIPPROY.str();
    prs.DIASPRY = TBC.DIASPRY;
    prs.AGRUP_CPT_PRY = TBC.AGRUP_CPT_PRY.str();
    prs.POR_EXCESO = TBC.POR_EXCESO;
    prs.VLR_EXCESO = 0;
    prs.CLASESAL = rt::first_chars(TBC.CLASESAL.str(), 1);
    prs.EXT_AGRUP = TBC.EXT_AGRUP.str();
    prs.EXT_APLIC = TBC.EXT_APLIC.str();
    prs.EXTF_FIN = rt::Date::from_day_number(TBC.EXTF_FIN);
    prs.EXT_DIAS = TBC.EXT_DIAS;
    prs.EXT_FTE = TBC.EXT_FTE.str();
    prs.EXT_DIV = TBC.EXT_DIV;
    prs.DIASAUSE = DiasAusencia;
    prs.DEBUG = TBC.DEBUG;
    prs.TIPO_PROM = TBC.TIPO_PROM.str();
    prs.FECHABSV = rt::Date{};
    prs.FECHAIBSV = rt::Date{};
    prs.TIPPOREXC = "";
    prs.FECHASALARIO = FECHASALARIO;
    PROMMES = O_PROMSAL(prs);
    if (up_methods(TBC.APLICFACTJOR.str()) == "S") {
        // Divides the two factors out of the average: 1,000,000 with factors 0.5 and 1 becomes
        // 2,000,000.
        PROMMES = policy::quotient(PROMMES, Fact * GLO.HSLFCT, "LQ034 AplicFactJor");
    }
    if (debugging())
        debug(" LQ034 OPROMSAL fin " + trace_date(prs.F_FIN) + " dias " +
              num_methods(prs.DIASLRPRM) + " ausencias " + num_methods(DiasAusencia) +
              " promedio " + num_methods(PROMMES));
}

// Leaves in DiasAusencia the absence days for the average. A blank "TipAu" or "N" ends with 0 and
// reads no dates.
void Lq034::AUSENCIAS() {
    DiasAusencia = 0;
    read_param(TBC.TIPAU, "TipAu");
    if (TBC.TIPAU.blank() || up_methods(TBC.TIPAU.str()) == "N") return;
    read_param(TBC.FI_AU, "Fi_Au");
    read_param(TBC.FF_AU, "Ff_Au");
    read_param(TBC.AGRUP_CPT_AU, "Agrup_Cpt_AU");
    const auto year_days = static_cast<std::int32_t>(rt::to_whole(TBC.VLR_1));
    if (TBC.FI_AU <= 0) {
        // The added day makes the window count both ends: 30 calendar days up to 30 June start on
        // 1 June. Calendar "C" counts back through O_FCHCOMERCIAL instead.
        rt::Date first = TBC.CALENDARIO.str() == "C" ? O_FCHCOMERCIAL(FechaProm, year_days, "-") + 1
                                                     : FechaProm - year_days + 1;
        if (first < EMP.F_ANTIGUEDAD) first = EMP.F_ANTIGUEDAD;
        TBC.FI_AU = first.day_number();
    }
    if (TBC.FF_AU <= 0) TBC.FF_AU = FechaProm.day_number();
    const rt::Date first = rt::Date::from_day_number(TBC.FI_AU);
    const rt::Date last = rt::Date::from_day_number(TBC.FF_AU);
    DiasAusencia = O_REVAPE(TBC.TIPAU.str(), first, last, TBC.AGRUP_CPT_AU.str(), TBC.DEBUG);
    if (debugging())
        debug(" LQ034 AUSENCIAS " + TBC.TIPAU.str() + " " + trace_date(first) + " " +
              trace_date(last) + " dias " + num_methods(DiasAusencia));
}

// Checks whether the month before FechaProm has a contribution base and traces the period when it
// finds none above 0. It leaves early, without that trace, when "Servicio" is blank or the
// employee has no ESE record for it.
void Lq034::BUSCARIBCAMA_ANTERIOR() {
    TBC.SERVICIO = VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", "Servicio", 1);
    const std::string service = rt::clip(TBC.SERVICIO.str());
    if (service.empty()) return;
    rt::OpenedHere ese(ESE);
    ESE.clear();
    ESE.EMPLEADO = EMP.EMPLEADO.str();
    ESE.SERVICIO = service;
    if (!ESE.get(ESE.ESELLAVE2)) return;
    // The first day of the month before the average date.
    long month = rt::month_of(FechaProm) - 1, year = rt::year_of(FechaProm);
    // January gives month 0: an average date in January 2024 looks up 1 December 2023, traced as
    // "202312".
    if (month == 0) {
        month = 12;
        year -= 1;
    }
    const rt::Date first = rt::make_date(month, 1, year);
    const QeseEntry& q = RUVAK::MOD.QESE.buffer;
    const double VVac = O_IBCAMA(EMP.DOCTO_IDENT.str(), q.EMP_SS.str(), ESE.SUCURSAL.str(),
                                 q.SERVICIO.str(), first, first, "", "D", TBC.DEBUG);
    if (VVac > 0) return;
    const std::string month_text = std::string(month < 10 ? "0" : "") + std::to_string(month);
    const std::string period = std::to_string(year) + month_text;
    trace_line(" NO SE ENCONTRO EL IBC PARA  empleado " + rt::clip(EMP.EMPLEADO.str()) +
               " Periodo " + period + " al " + period + " servicio " + q.SERVICIO.str());
    trace_line(" FIN BUSCARIBCAMA_ANTERIOR w_Dias$ 0 w_diasvac$ 0 VVac$ " + num_methods(VVac));
}

// Pays the entry from PROMMES, read as an hourly, daily or monthly average according to "ClaseSal"
// and "SalRd", so OPROMSAL must have run first.
void Lq034::LIQUIDE_PROMSAL() {
    const std::string days_taken = up_methods(TBC.PAGADIAST.str());
    if (days_taken == "S" || days_taken == "E") {
        // Paying 5 of 15 days gives a share of one third: 120 hours at 2,400,000 over 240 monthly
        // hours are 1,200,000, and 400,000 is added. Under "S" the hours to pay shrink to 40 as
        // well, while "E" keeps 120.
        const double share = policy::quotient(TBC.DIASPAGAR, QVAC.buffer.DIAS_P, "LQ034 DiasPagar");
        GLO.W_VLR_LIQ += share * policy::quotient(GLO.W_HRS_LIQ * PROMMES, TNM.HORS_POR_MES,
                                                  "LQ034 LIQUIDE_PROMSAL");
        GLO.MLQSALPRO = PROMMES;
        LOC_W_VLR = GLO.W_VLR_LIQ;
        W_HORAS_PAGAR = days_taken == "S" ? share * GLO.W_HRS_LIQ : GLO.W_HRS_LIQ;
        return;
    }
    const std::string kind = up_methods(TBC.CLASESAL.str()).substr(0, 1);
    if (kind == "H") {
        LOC_W_VLR = GLO.W_HRS_LIQ * PROMMES;  // an hourly average
        GLO.W_VLR_LIQ += LOC_W_VLR;
        GLO.MLQSALPRO = PROMMES * TNM.HORS_POR_MES;
    } else if (up_methods(TBC.SALRD.str()) == "R") {
        // A daily average over a fixed 8-hour day, whatever the payroll type's hours per day.
        GLO.MLQSALPRO = PROMMES / 8;
        GLO.W_VLR_LIQ += GLO.W_HRS_LIQ * GLO.MLQSALPRO;
        LOC_W_VLR = GLO.W_VLR_LIQ;
    } else {
        LOC_W_VLR =
            policy::quotient(PROMMES, TNM.HORS_POR_MES, "LQ034 LIQUIDE_PROMSAL") * GLO.W_HRS_LIQ;
        GLO.W_VLR_LIQ += LOC_W_VLR;
        GLO.MLQSALPRO = PROMMES;
    }
}

// Values a money entry from the salary record in force at the planned leave when "BasicoCaus" is
// "S"; otherwise SALARIO_DINERO does the work.
void Lq034::DINERO() {
    read_param(TBC.BASICOCAUS, "BasicoCaus");
    if (up_methods(TBC.BASICOCAUS.str()) != "S") {
        SALARIO_DINERO();
        return;
    }
    LOC_FCTJOR = 1.0;
    if (EMP.JORNADA.str() == "P") LOC_FCTJOR = O_FACTOR(EMP.JORNADA.str());
    // Starting values for an employee with no raise on or before the planned leave: the raise date
    // and salary record kept in EMP are used.
    LOC_FCHULTSLR = EMP.F_ULT_SALAR;
    std::int32_t record = EMP.CNSHSL;
    {
        // The raise in force at the planned leave date, not at the period.
        rt::OpenedHere hsl(HSL);
        FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " ORDER BY  HSL.F_AUMENTO ";
        if (!HSL.send_sql(FILTRADO)) {
            trace_line(" ERROR EN CONCEPTO " + GLO.TAB_C.buffer.CONCEPTO.str() + " O_PROMSAL HSL " +
                       std::to_string(rt::error_code()) + " " + rt::clip(rt::driver_message()) +
                       " " + rt::clip(FILTRADO));
            // Valuing on a salary of 0 would pay nothing as if it were right.
            RUVAK::report_run_failure(
                "las vacaciones no se valoraron: no se pudo leer el salario de su fecha: " +
                rt::error_text());
            ++sql_failures;
            return;
        }
        while (HSL.next()) {
            // Rows come in date order, so the last one accepted wins: with raises on 1 January
            // 2023, 1 January 2024 and 1 July 2024, a leave on 10 March 2024 takes the second.
            if (HSL.F_AUMENTO > QVAC.buffer.F_SAL_P) continue;
            LOC_FCHULTSLR = HSL.F_AUMENTO;
            record = HSL.CNSHSL;
        }
        // The loop may have read past the chosen row, so that record is fetched again by its key.
        HSL.clear();
        HSL.CNSHSL = record;
        if (!HSL.get(HSL.HSLLLAVE0)) HSL.clear();
        LOC_SLRBSCPRD = HSL.SALARIO;
        const double factor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
        // Brings a pay-period salary to a month: 1,200,000 for 15 days of 8 hours, with 240 hours
        // a month, is doubled to 2,400,000 before the two factors.
        SalBasMes = LOC_SLRBSCPRD *
                    policy::quotient(TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA, "LQ034 DINERO") *
                    LOC_FCTJOR * factor;
    }
    LOC_W_VLR = policy::quotient(SalBasMes, TNM.HORS_POR_MES, "LQ034 DINERO") * GLO.W_HRS_LIQ;
    GLO.W_VLR_LIQ += LOC_W_VLR;
    GLO.MLQSALPRO = SalBasMes;
    if (debugging())
        debug(" LQ034 DINERO aumento " + trace_date(LOC_FCHULTSLR) + " salario " +
              num_methods(LOC_SLRBSCPRD) + " mes " + num_methods(SalBasMes) + " valor " +
              num_methods(LOC_W_VLR));
}

// Pays the hourly salary plus the hourly average of AGRUP_CPT_AC over a window that ends on the
// period's first day, not on the leave. INTEGRAL is not applied here.
void Lq034::SALARIO_DINERO() {
    const rt::Date last = GLO.F_INICIAL;
    const auto year_days = static_cast<std::int32_t>(rt::to_whole(TBC.VLR_1));
    rt::Date first = last - year_days;
    // Taken from the full window, so a start moved to the seniority date does not shrink the
    // divisor; "J" counts one day more.
    const double divisor_days = TBC.CALENDARIO.str() == "J" ? TBC.VLR_1 + 1 : TBC.VLR_1;
    if (first < EMP.F_ANTIGUEDAD) first = EMP.F_ANTIGUEDAD;
    double average = 0;
    if (!TBC.AGRUP_CPT_AC.blank()) {
        average = O_SALPRO(TBC.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                           EMP.CLASE_NOM.str(), first, last, 0);
        if (divisor_days > 0) {
            // With 1,440,000 over 360 days of 8 hours, the average is 500; a salary of 10,000 then
            // gives 10,500 an hour.
            average = policy::quotient(average, divisor_days * TNM.HRS_DIA, "LQ034 SALARIO_DINERO");
        }
    }
    wsalh = GLO.W_SALH_ACT + average;
    LOC_W_VLR = GLO.W_HRS_LIQ * wsalh;
    GLO.W_VLR_LIQ += LOC_W_VLR;
    GLO.MLQSALPRO = wsalh * TNM.HORS_POR_MES * Fact;
    if (debugging())
        debug(" LQ034 SALARIO_DINERO " + trace_date(first) + " " + trace_date(last) + " promedio " +
              num_methods(average) + " salario hora " + num_methods(wsalh) + " valor " +
              num_methods(LOC_W_VLR));
}

}  // namespace vacation_pay
