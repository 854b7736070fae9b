// The severance policy: the severance owed at the end of the employment under either
// regime (annual consolidation or retroactive), less what was already paid or
// consolidated, and the interest fraction on it, into one settlement line, the header's
// buffer and the LDV group; or the figures of the consolidation records as they stand.
#include <string>
#include <vector>

#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/ces.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/pce.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/benefits/severance/ldf01.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace severance {

namespace {

std::string num_severance(double v) {
    return rt::num_text(v);
}
std::string up_severance(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Date settings are stored as day numbers; one that is not set reads as 0, which callers test with
// day_number().
rt::Date date_of(double v) {
    return rt::Date::from_day_number(settlement::to_long(v));
}
// A rate or a number of days held as a whole number times its scale.
double scaled(std::string_view text, double scale) {
    // 120000 at a scale of 1000000 gives 0.12, and 3000 at 100 gives 30. Rounding to 1e-12 trims
    // the tail the binary division may leave.
    return rt::round_to(number_of(text) / scale, 1e-12);
}

}  // namespace

// Goes through settlement::variable, so it answers for the concept being settled at the moment of
// the call.
std::string setting(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number_of(std::string_view text) {
    return rt::to_number(text);
}

bool Ldf01::debugging() const {
    return TBD.DEBUG != 0;
}

void Ldf01::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// When true, callers step back one day from the retirement date to get the last day that counts.
bool Ldf01::retirement_day_worked() const {
    return rt::clip(VLD.F_RET_INCL.str()) == "S";
}

// Keeps a zero in the payroll tables from spreading infinities into the amounts: the result is 0
// and the trace line is written even with debugging off.
double Ldf01::divided(double n, double d, std::string_view what) const {
    if (d != 0) return n / d;
    trace_line("LDF01 division por cero (" + std::string(what) + ") Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
    return 0;
}

// The commercial count takes the later date first, hence the swapped arguments. With "J" it is a
// plain difference: from day 1000 to day 1010 there are 10 days.
double Ldf01::days_between(rt::Date a, rt::Date b) const {
    if (up_severance(TBD.TIPCLD.str()) == "J") return b - a;
    return commercial_days_between(b, a, false);
}

// Settles one employee's severance concept and writes its line. The header's retirement date and
// the employee's seniority date are shared buffers that the calculation may change, so both are
// saved here and restored at the end; an exit added after LIQUIDAR has to restore them too.
void Ldf01::run() {
    TBD = Grptbd{};
    MANUAL = 0;
    W_VALOR = LQD.VALOR;
    W_HORAS = 0;
    GLQEF_RETIRO = LQE.F_RETIRO;
    F_ANTG = EMP.F_ANTIGUEDAD;
    VLR_INT_PAG = 0;
    // Read before the other settings because every debug() call depends on it.
    TBD.DEBUG = static_cast<std::uint8_t>(settlement::to_long(number_of(setting("ldf:Debug", 20))));
    if (debugging())
        debug(" Inicia Ldf01 Empleado " + EMP.EMPLEADO.clip() + " Fecha Antiguedad " +
              trace_date(EMP.F_ANTIGUEDAD) + " LQD:manual_ " + LQD.MANUAL_.str());
    // The regime: annual consolidation by the concept's setting or the labour relation.
    EMPLEY50 = 0;
    // Either condition is enough for annual consolidation: "S" in the concept's setting, or an
    // employee whose labour relation is the one named in the system settings. CALCULARFECHAINI and
    // CES_PAGA branch on the result.
    TBD.LEY50 = setting("Ldf:Ley50", 1);
    if (up_severance(TBD.LEY50.str()) == "S") EMPLEY50 = 1;
    if (debugging())
        debug(" Ldf:Ley50 " + TBD.LEY50.str() + " LOC:EMPLEY50 " + num_severance(EMPLEY50) +
              " EMP:Rel_Laboral " + EMP.REL_LABORAL.str() + " VSY:Rel_Ley50 " +
              VSY.REL_LEY50.str() + " LQE:F_ULP " + trace_date(LQE.F_ULP));
    if (EMP.REL_LABORAL.str() == VSY.REL_LEY50.str()) EMPLEY50 = 1;
    LIQUIDAR();
    // Nothing has to be restored on this exit: LIQUIDAR sets MANUAL before it reads the settings
    // or changes any date.
    if (MANUAL == 1) return;
    if (W_VALOR > 0) {
        if (debugging())
            debug(" fin Ldf01 grabar " + TBC.CONCEPTO.clip() + " Fecha Retiro " +
                  trace_date(LQE.F_RETIRO) + " TNM:Hrs_Dia " + num_severance(TNM.HRS_DIA) +
                  " LQD:manual_ " + LQD.MANUAL_.str());
        if (debugging()) debug(" ");
        // The daily average becomes a monthly salary.
        LDV.SAL_PRO_CPT = divided(LDV.SAL_PRO_CPT, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES;
        LDV.SAL_BAS_INT = LDV.SAL_PRO_CPT;
        if (debugging())
            debug(" W_HORAS " + num_severance(W_HORAS) + " dias_d$ " + num_severance(DIAS_D) +
                  " TNM:Hrs_Dia " + num_severance(TNM.HRS_DIA) + " LDV:FctJor " +
                  num_severance(LDV.FCTJOR));
        if (W_HORAS <= 0) {
            // The line's hours are the days of pay themselves when LIQDIAS is "S". Otherwise 30
            // days at 8 hours and a working-time factor of 1 give 240; a zero product leaves the
            // hours at 0.
            if (rt::clip(TBD.LIQDIAS.str()) == "S") {
                W_HORAS = DIAS_D;
            } else if (TNM.HRS_DIA * LDV.FCTJOR > 0) {
                W_HORAS = DIAS_D * TNM.HRS_DIA * LDV.FCTJOR;
            }
        }
        GRABARLQD(TBC.CONCEPTO.str(), DIAS_D, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
    }
    // Reached whether or not a line was written, so the concepts and employees after this one see
    // the original dates.
    LQE.F_RETIRO = GLQEF_RETIRO;
    EMP.F_ANTIGUEDAD = F_ANTG;
}

// Loads the settings into TBD and fills their defaults. F_ULT_CONS must be set first, as it
// supplies the missing dates. The order inside matters as well: TIPCLD is settled before the
// values that depend on the calendar.
void Ldf01::read_settings() {
    Grptbd& t = TBD;
    t.MNJFECHASINF = setting("Ldf:MnjFechasInf", 20);
    t.MNJDIASALPRO = setting("Ldf:MnjDiaSalpro", 4);
    t.DIAS_SAL_PRO = settlement::to_long(number_of(setting("Ldf:Dias_Sal_Pro", 20)));
    t.DIAINT = settlement::to_long(number_of(setting("Ldf:DiaInt", 20)));
    t.DIACES = settlement::to_long(number_of(setting("Ldf:DiaCes", 20)));
    t.CALDIAST = setting("Ldf:caldiasT", 4);
    t.TIPCLD = setting("Ldf:TipCld", 1);
    // With no calendar of its own the concept follows the payroll's.
    if (t.TIPCLD.blank()) t.TIPCLD = NOM.CALENDARIO.str();
    t.TIPAU = setting("Ldf:TipAu", 1);
    t.FULTCONS = date_of(number_of(setting("Ldf:FultCons", 20)));
    t.F_INIACU = date_of(number_of(setting("Ldf:F_INIACU", 20)));
    t.FI_AU = date_of(number_of(setting("Ldf:Fi_Au", 20)));
    t.FF_AU = date_of(number_of(setting("Ldf:Ff_Au", 20)));
    t.RESPDIAST = setting("Ldf:RespDiasT", 5);
    t.LIQDIAS = setting("Ldf:LiqDias", 1);
    if (debugging())
        debug(" INICIA LIQUIDAR CESNATIAS Empleado " + EMP.EMPLEADO.clip() + " " +
              trace_date(EMP.F_ANTIGUEDAD) + " " + t.MNJFECHASINF.clip() + " " +
              trace_date(F_ULT_CONS));
    if (debugging())
        debug(" antes de MnjFechasInf Empleado " + EMP.EMPLEADO.clip() + " " +
              trace_date(t.FULTCONS) + " " + trace_date(t.FF_AU) + " " + trace_date(t.FI_AU) + " " +
              trace_date(t.F_INIACU));
    // Under half-yearly or yearly consolidation a date setting of 99 is derived from the
    // last consolidation.
    const std::string dates = up_severance(t.MNJFECHASINF.str());
    // For a last consolidation on 31 December 2023, FULTCONS becomes 31 December 2023 with "J" and
    // 30 December 2023 otherwise, while FI_AU and F_INIACU become 1 January 2024. The 99 is tested
    // as a day number, and any other value is kept as the date it stands for.
    if (dates == "SEMESTRE" || dates == "ANUAL") {
        const long month = rt::month_of(F_ULT_CONS), year = rt::year_of(F_ULT_CONS);
        const rt::Date next_year = rt::make_date(1, 1, year + 1);
        if (t.FULTCONS.day_number() == 99) {
            t.FULTCONS = rt::make_date(month, up_severance(t.TIPCLD.str()) == "J" ? 31 : 30, year);
        }
        // Absences run to the last day that counts, which is the day before the retirement when
        // F_RET_INCL is "S".
        if (t.FF_AU.day_number() == 99) {
            t.FF_AU = LQE.F_RETIRO;
            if (retirement_day_worked()) t.FF_AU = t.FF_AU - 1;
        }
        if (t.FI_AU.day_number() == 99) t.FI_AU = next_year;
        if (t.F_INIACU.day_number() == 99) t.F_INIACU = next_year;
        if (debugging())
            debug(" en MnjFechasInf Empleado " + EMP.EMPLEADO.clip() + " " +
                  trace_date(t.FULTCONS) + " " + trace_date(t.FF_AU) + " " + trace_date(t.FI_AU) +
                  " " + trace_date(t.F_INIACU));
    }
    // Comes after the block above so that a 99 has already been replaced; what is still below 1
    // was never set.
    if (t.FULTCONS.day_number() < 1) t.FULTCONS = F_ULT_CONS;
    t.AGRUP_CPT_AU = settlement::grouped_variable("Ldf:Agrup_Cpt_AU", 4);
    t.F_CONGL = date_of(number_of(setting("Ldf:F_Congl", 20)));
    t.DIAS_MINIMOS = settlement::to_long(number_of(setting("Ldf:Dias_Minimos", 20)));
    t.APLICAAU = setting("Ldf:APlicaAu", 1);
    t.N_VAR_TRAB = settlement::to_long(number_of(setting("Ldf:N_Var_Trab", 20)));
    // Held in hundredths, so 3000 means 30 days. Zero is left as it is, because DIASAPAGAR
    // supplies the default.
    t.DIAS_PAG = scaled(setting("Ldf:Dias_Pag", 20), 100);
    t.AUPROMEDIO = setting("Ldf:AUPromedio", 1);
    t.AUINTCES = setting("Ldf:AUINTCES", 1);
    t.FRETFIJA = date_of(number_of(setting("Ldf:FRetFija", 20)));
    t.CLDPROM = setting("Ldf:CldProm", 1);
    // The average follows the service calendar unless told otherwise. That equality is also what
    // allows CALCULARFECHAINI to cap the service days.
    if (t.CLDPROM.blank()) t.CLDPROM = t.TIPCLD.str();
    t.CONSOLIDADOANT = setting("Ldf:ConsolidadoAnt", 5);
    t.DIASAUS = settlement::to_long(number_of(setting("Ldf:DiasAus", 20)));
    t.INDIA31 = setting("Ldf:InDia31", 5);
    t.TOMARCESCON = setting("Ldf:TomarCesCon", 5);
    t.CESACU = setting("Ldf:CesAcu", 5);
    t.AGRUPCPTCES = setting("Ldf:AgrupCptCES", 4);
    t.AGRUPCPTINT = setting("Ldf:AgrupCptINT", 4);
    t.TPDIASPAG = setting("Ldf:TpDiasPag", 5);
    t.TABLA_ANT = setting("Ldf:Tabla_ant", 21);
    t.DIASANO = number_of(setting("Ldf:DiasAno", 20));
    if (t.DIASANO <= 0) t.DIASANO = 360;
    // Held in millionths: 120000 is 0.12 a year. A missing or negative rate becomes 12%.
    t.PORCINT = scaled(setting("Ldf:PorcInt", 20), 1000000);
    if (t.PORCINT <= 0) t.PORCINT = 0.12;
    t.APLICAAUCTR = setting("Ldf:APlicaAUCtr", 1);
    t.MNJFF_FPAGOS = setting("Ldf:MnjfF_FPagos", 5);
    t.REDONDEARDIAS = setting("Ldf:RedondearDias", 1);
    t.REVINTCOMP = setting("Ldf:RevIntComp", 4);
    // The year's length follows the calendar and replaces values below 1, so DIAINT and DIACES
    // leave here positive and can serve as divisors.
    const std::int32_t year = up_severance(t.TIPCLD.str()) == "J" ? 365 : 360;
    if (t.DIAS_SAL_PRO < 1) t.DIAS_SAL_PRO = year;
    if (t.DIAINT < 1) t.DIAINT = year;
    if (t.DIACES < 1) t.DIACES = year;
    if (debugging())
        debug(" Para El Empleado " + EMP.EMPLEADO.clip() + " Ldf:TipCld " + t.TIPCLD.str() +
              " Ldf:CldProm " + t.CLDPROM.str() + " Ldf:InDia31 " + t.INDIA31.clip() +
              " Ldf:TomarCesCon " + t.TOMARCESCON.clip() + " Ldf:CesAcu " + t.CESACU.clip() +
              " Ldf:AgrupCptCES " + t.AGRUPCPTCES.clip() + " Ldf:AgrupCptINT " +
              t.AGRUPCPTINT.clip() + " Ldf:PorcInt " + num_severance(t.PORCINT));
    if (debugging())
        debug(" Ldf:Dias_Sal_Pro " + num_severance(t.DIAS_SAL_PRO) + " Ldf:DiaInt " +
              num_severance(t.DIAINT) + " Ldf:DiaCes " + num_severance(t.DIACES));
}

// Decides whether the concept is calculated at all, fixes the last consolidation and hands over to
// one of two paths: the records as they stand or a fresh calculation.
void Ldf01::LIQUIDAR() {
    MANUAL = 0;
    TBD.NPAG = setting("Ldf:Npag", 4);
    if (TBD.NPAG.clip() == "S") return;
    // A value or a manual mark already on the line wins: MANUAL makes run() leave without writing
    // anything.
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        MANUAL = 1;
        return;
    }
    // A re-settlement counts from a year before a consolidation that is not before its
    // retirement; the settings' own date stays for the employees and concepts after it.
    F_ULT_CONS = PCE.F_ULT_CONS;
    if (rt::clip(LQE.INDRELIQ.str()) == "1") {
        FlqeRetiro = LQE.F_RETIRO;
        if (retirement_day_worked()) FlqeRetiro = FlqeRetiro - 1;
        // With a consolidation on 31 December 2023 and a last day of 15 December 2023, the date
        // moves to 30 December 2022; otherwise the service period would start after it ended. A
        // consolidation before the last day stays.
        if (!(F_ULT_CONS < FlqeRetiro)) {
            const long month = rt::month_of(F_ULT_CONS);
            const long year = rt::year_of(F_ULT_CONS) - 1;
            // Day 30, or the month's last day when it has fewer (February).
            const long last = O_LASTDAY(rt::make_date(month, 1, year));
            F_ULT_CONS = rt::make_date(month, last < 30 ? last : 30, year);
            if (debugging())
                debug(" POR RELIQUIDACION mover PCE:F_Ult_Cons " + trace_date(F_ULT_CONS) +
                      " FlqeRetiro$ " + trace_date(FlqeRetiro));
        }
    }
    // Must follow the move above, since the settings take their default and derived dates from
    // F_ULT_CONS.
    read_settings();
    // CES_PAGA adds to several of these record by record, so they have to start at 0.
    Ces_Cons = Ces_pagar = ces_intpagar = Por_Int = Dias_T_T = 0;
    if (debugging()) debug(" Ldf:TomarCesCon " + TBD.TOMARCESCON.clip());
    // Set before either path runs: rounded_days, CES_PAGA and CALCUPROCENTAJEINTERES all behave
    // differently according to it.
    consolidated_path = up_severance(TBD.TOMARCESCON.str()) == "S";
    if (consolidated_path) {
        consolidated();
    } else {
        computed();
    }
}

// The code picks the rounding step: T to hundredths, U to whole days, D to tens, C to hundreds, M
// to thousands. So 41.666 gives 41.67 with T, 42 with U and 40 with D. An unknown or blank code
// leaves the days unrounded.
double Ldf01::rounded_days(double days) const {
    const std::string code = up_severance(TBD.REDONDEARDIAS.str());
    if (code == "U") return rt::round_to(days, 1);
    if (code == "D") return rt::round_to(days, 10);
    if (code == "C") return rt::round_to(days, 100);
    if (code == "M") return rt::round_to(days, 1000);
    if (code == "T") return rt::round_to(days, 0.01);
    // The tiny subtraction pushes an exact half down: 150 goes to 100 instead of 200.
    if (code == "A") return rt::round_to(days - 0.00000001, 100);
    // Code 4 rounds in the consolidated path alone; a computed severance keeps its exact days with
    // it.
    if (code == "4" && consolidated_path) return rt::round_to(days - 0.0001, 100);
    return days;
}

// Calculates the severance from dates, salary and earlier payments. The steps feed each other:
// dates, absences, earlier payments, net service days, average salary, days of pay, amount,
// interest. Moving one changes what the next reads from the shared LQE, LDV and GLO buffers.
void Ldf01::computed() {
    LQEF_RETIRO = LQE.F_RETIRO;
    // Severance can be counted to another retirement date than the header's own: "S" takes
    // F_RET_ANT and "A" takes FCH_RETAUTO.
    const std::string which = up_severance(TBD.MNJFF_FPAGOS.str());
    if (which == "S") {
        LQEF_RETIRO = LQE.F_RET_ANT;
    } else if (which == "A") {
        LQEF_RETIRO = LQE.FCH_RETAUTO.date;
    }
    // A fixed retirement date can shorten the period but not extend it. The header is changed too
    // because AUSENCIAS reads LQE.F_RETIRO; GRABAR and run() put the real date back.
    if (TBD.FRETFIJA.day_number() > 0 && TBD.FRETFIJA < LQEF_RETIRO) {
        LQEF_RETIRO = TBD.FRETFIJA;
        LQE.F_RETIRO = TBD.FRETFIJA;
    }
    if (debugging()) debug(" VA A Ces_Paga loc:lqeF_retiro " + trace_date(LQEF_RETIRO));
    lqeF_Retiro = LQEF_RETIRO;
    // Runs first because AUSENCIAS, CES_ACU and BUSCAR_PAGO use F_Ini, and CES_PAGA skips records
    // by the seniority date that may be raised here.
    CALCULARFECHAINI();
    AUSENCIAS();
    if (up_severance(TBD.CESACU.str()) == "S") {
        CES_ACU();
    } else {
        CES_PAGA();
    }
    if (debugging())
        debug("Despues de Cesantias Pagadas Para el Empleado " + EMP.EMPLEADO.clip() + " " +
              num_severance(LQE.VLR_CES_PAR));
    // From here on Dias_T_T is net of absences, so the construction minimum, the general minimum
    // and the severance itself are all judged on days really served.
    Dias_T_T = Dias_T_T - DiaAus;
    if (debugging())
        debug(" Restar AUsencias Empleado " + EMP.EMPLEADO.clip() + " " + num_severance(DiaAus) +
              " " + num_severance(Dias_T_T));
    CONSTRUCCION_();
    // Too little service pays nothing. W_VALOR stays at or below 0, so run() writes no line, and
    // INT_PAGAR is cleared because the interest concept takes it from the header. With a minimum
    // of 30, 29 days stop here and 30 go on.
    if (TBD.DIAS_MINIMOS > Dias_T_T) {
        LQE.INT_PAGAR = 0;
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " No Liquidado por dias minimos " +
                  num_severance(TBD.DIAS_MINIMOS) + " Dias calculados " + num_severance(Dias_T_T));
        return;
    }
    // The discounted time the header shows.
    const std::string discounted = up_severance(TBD.APLICAAUCTR.str());
    if (discounted == "A") {
        LQE.TIEMP_DSCTO = diasAuUlta;
        LDV.TIEMP_DSCTO = diasAuUlta;
    } else if (discounted == "T") {
        LQE.TIEMP_DSCTO = DIAAUS;
        LDV.TIEMP_DSCTO = DIAAUS;
    } else {
        LQE.TIEMP_DSCTO = DiaAus;
    }
    // Codes other than A and T set the header alone; the LDV figure then follows it unless an
    // earlier concept left a positive one.
    if (LDV.TIEMP_DSCTO <= 0) LDV.TIEMP_DSCTO = LQE.TIEMP_DSCTO;
    const std::string average_absences = up_severance(TBD.AUPROMEDIO.str());
    // The absences taken out of the salary average are chosen apart from those taken off the
    // service days. Here any code but A and N means the total.
    if (average_absences == "A") {
        DiasDeausencia = diasAuUlta;
    } else if (average_absences == "N") {
        DiasDeausencia = 0;
    } else {
        DiasDeausencia = DIAAUS;
    }
    TIPCLD = TBD.TIPCLD.str();
    if (!TBD.CLDPROM.blank()) TIPCLD = TBD.CLDPROM.str();
    if (debugging())
        debug(" ANTES DE SALARIO Empleado " + EMP.EMPLEADO.clip() + " " + TIPCLD + " " +
              trace_date(lqeF_Retiro) + " " + num_severance(TBD.DIAS_SAL_PRO) + " Loc:DiaAus " +
              num_severance(DIAAUS));
    if (debugging()) debug("     ausencias antes de salario " + num_severance(DiasDeausencia));
    // The average covers the DIAS_SAL_PRO days that CAL_DIAS or the settings fixed. The severance
    // below is priced on LDV.SAL_PRO_CPT as it stands after this call.
    SALARIO(TIPCLD, lqeF_Retiro, TBD.DIAS_SAL_PRO, DiasDeausencia, TBD.DEBUG);
    // Needs the net Dias_T_T, which the employee's variable is compared with, and any DIAS_PAG
    // that CONSTRUCCION_ replaced.
    DIASAPAGAR();
    if (debugging())
        debug(" DESPUES DE DIASAPAGAR Empleado " + EMP.EMPLEADO.clip() + " " +
              num_severance(DIAS_M));
    CALCULADIAS = setting("Prs:CalculaDias", 5);
    // The service days can be replaced by a global count. This comes after DIASAPAGAR, so it
    // changes the proportion below and the days stored, but not the choice of DIAS_M.
    if (up_severance(CALCULADIAS.str()) == "S") Dias_T_T = GLO.W_DIASCALCTT;
    // 180 service days at 30 days of pay over a year of 360 give 15 days of pay.
    DIAS_D = rounded_days(divided(Dias_T_T * DIAS_M, TBD.DIACES, "dias del ano de cesantias"));
    if (debugging()) debug(" dias_d$ " + num_severance(DIAS_D));
    // The worksheet row of the average, stamped with the service days.
    settlement::stamp_average_row("C", Dias_T_T, TBD.DEBUG);
    // 15 days at a daily average of 100000 make 1500000. Ces_Caus keeps this gross amount for the
    // alternative interest further down.
    Ces_Cons = LDV.SAL_PRO_CPT * DIAS_D;
    Ces_Caus = Ces_Cons;
    if (debugging())
        debug("     Empleado " + EMP.EMPLEADO.clip() + " Cesantias Consolidadas " +
              num_severance(Ces_Cons));
    // An assignment, not a sum: the computed severance starts the count that a consolidated
    // concept after it adds its own days to. The interest concept divides by it when it grosses
    // up.
    LDV.DIAS_P_C = Dias_T_T;
    LQE.F_ANTG_C = F_Ini;
    LQE.F_ULT_P_C = GLO.F_ID;
    // Must come after CES_PAGA or CES_ACU, which leave the last payment date in GLO.F_ID, and
    // before Por_Int is used.
    CALCUPROCENTAJEINTERES();
    LQE.CES_CON = Ces_Cons;
    // With 500000 already paid, 1500000 leaves 1000000 to pay, and a fraction of 0.06 gives 60000
    // of interest.
    LQE.CES_PAGAR = Ces_Cons - LQE.VLR_CES_PAR;
    LQE.INT_PAGAR = LQE.CES_PAGAR * Por_Int;
    if (debugging()) debug(" LQE:Int_Pagar " + num_severance(LQE.INT_PAGAR));
    if (rt::clip(TBD.REVINTCOMP.str()) == "S") {
        // Interest on the whole accrued severance less the interest already paid.
        LQE.INT_PAGAR = Ces_Caus * Por_Int;
        if (VLR_INT_PAG > 0) LQE.INT_PAGAR -= VLR_INT_PAG;
        if (debugging()) debug(" 2. LQE:Int_Pagar " + num_severance(LQE.INT_PAGAR));
    }
    // The header holds a percentage and Por_Int a fraction, so 0.06 is stored as 6.
    LQE.POR_INT = Por_Int * 100;
    // Fills TBD.INTERESES, so it has to run before the subtraction on the next line.
    BUSCAR_PAGO();
    LQE.INT_PAGAR = LQE.INT_PAGAR - TBD.INTERESES;
    if (debugging())
        debug(" Despues de buscar_pago Empleado " + EMP.EMPLEADO.clip() + " Cesantias A pagar " +
              num_severance(LQE.CES_PAGAR) + " intereses a pagar " + num_severance(LQE.INT_PAGAR) +
              " Intereses%  " + num_severance(LQE.POR_INT) + " intereses pagados" +
              num_severance(TBD.INTERESES));
    GRABAR();
}

// Pays what the consolidation records at TBD.FULTCONS say instead of calculating it. The header
// figures are overwritten on the way and either confirmed through GRABAR or put back at the end.
void Ldf01::consolidated() {
    // A consolidation that pays nothing leaves the header's severance figures as the
    // concepts before it left them (the severance computed since the consolidation).
    const double kept_con = LQE.CES_CON, kept_pay = LQE.CES_PAGAR, kept_rate = LQE.POR_INT;
    const rt::Date kept_from = LQE.F_ANTG_C, kept_paid = LQE.F_ULT_P_C;
    LQEF_RETIRO = LQE.F_RETIRO;
    DIASAPAGAR();
    CALCULARFECHAINI();
    LQE.F_ANTG_C = F_Ini;
    if (debugging()) debug(" Antes buscar CES Para El Empleado " + EMP.EMPLEADO.clip());
    if (up_severance(TBD.CESACU.str()) == "S") {
        CES_ACU();
    } else {
        CES_PAGA();
    }
    // GLO.F_ID was set by whichever search ran just above, so this cannot move before it.
    LQE.F_ULT_P_C = GLO.F_ID;
    if (debugging())
        debug(" Despues buscar CES Para El Empleado " + EMP.EMPLEADO.clip() + " " +
              num_severance(Ces_pagar) + " " + num_severance(ces_intpagar));
    CALCUPROCENTAJEINTERES();
    // The flags cancel amounts already added up while the records were read. Interest and
    // severance are cancelled separately, because a fund may have received one and not the other.
    if (PAGA_INT == 0) {
        Por_Int = 0;
        ces_intpagar = 0;
    }
    if (PAGA_CES == 0) {
        Ces_Cons = 0;
        Ces_pagar = 0;
    }
    GLQEF_RETIRO = LQE.F_RETIRO;
    LQE.CES_CON = Ces_Cons;
    LQE.CES_PAGAR = Ces_pagar;
    LQE.INT_PAGAR = ces_intpagar;
    LQE.POR_INT = Por_Int * 100;
    // Here Dias_T_T is the time stored in the consolidation record, not a count of dates.
    DIAS_D = rounded_days(divided(Dias_T_T * DIAS_M, TBD.DIACES, "dias del ano de cesantias"));
    // Without a record at the last consolidation there is nothing to take either, and the
    // office is told so as when the record pays nothing.
    if (consolidation_found && (LQE.CES_PAGAR > 0 || PAGA_INT != 0)) {
        // Its days beside those of a severance computed since it.
        LDV.DIAS_P_C += Dias_T_T;
        GRABAR();
        return;
    }
    LQE.CES_CON = kept_con;
    LQE.CES_PAGAR = kept_pay;
    LQE.POR_INT = kept_rate;
    LQE.F_ANTG_C = kept_from;
    LQE.F_ULT_P_C = kept_paid;
    // The interest concept after it takes nothing from a consolidation that pays nothing.
    LQE.INT_PAGAR = 0;
    trace_line(" ATENCION No encontro Consolidados Empleado " + EMP.EMPLEADO.clip() + " CONCEPTO " +
               TBC.CONCEPTO.clip() + "  en la fecha Ldf:FultCons " + trace_date(TBD.FULTCONS));
}

// Reads the employee's CES records for two purposes. In the consolidated path it collects the
// amounts, days and salary at the last consolidation; in the computed path it adds up severance
// and interest already paid. In both it leaves in GLO.F_ID the date from which interest runs.
void Ldf01::CES_PAGA() {
    GLO.F_ID = TBD.FULTCONS;
    PAGA_INT = 1;
    PAGA_CES = 1;
    // Stays false on the early returns below, so a consolidated re-settlement or a failed query
    // ends in the notice that nothing was found.
    consolidation_found = false;
    if (debugging())
        debug("---Inicia Ces_Paga Para el Empleado " + EMP.EMPLEADO.clip() + " Ldv:VLR_CES_PAR " +
              num_severance(LDV.VLR_CES_PAR) + " LQE:VLR_CES_PAR " +
              num_severance(LQE.VLR_CES_PAR) + " Ldf:TomarCesCon " + TBD.TOMARCESCON.clip() +
              " LQE:INDRELIQ " + LQE.INDRELIQ.str());
    LQE.VLR_CES_PAR = 0;
    // A re-settlement subtracts nothing already paid.
    if (rt::clip(LQE.INDRELIQ.str()) == "1") return;
    // Within a state the records come in date order, so in the computed path, which accepts state
    // 3 alone, the last F_LIQ copied to GLO.F_ID is the latest one.
    const std::string FILTRADO =
        " SELECT * FROM CES  WHERE  CES.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
        " ORDER BY CES.ESTADO,CES.F_LIQ ";
    if (debugging()) debug(" FILTRADO CES " + rt::clip(FILTRADO));
    rt::OpenedHere ces(CES);
    // Shared by the two points where the reading can fail: sending the statement, and a loop that
    // ended for some reason other than running out of records.
    const auto failed = [&] {
        settlement::statement_failed(rt::num_text(rt::error_code()) + " CES " +
                                         rt::driver_message() + " " + rt::clip(FILTRADO),
                                     FILTRADO);
    };
    if (!CES.send_sql(rt::clip(FILTRADO))) {
        failed();
        return;
    }
    const bool from_records = consolidated_path;
    while (CES.next()) {
        // Payments before the seniority date belong to an earlier period of service.
        // CALCULARFECHAINI may have raised that date to the frozen one, which excludes more
        // records.
        if (CES.F_LIQ < EMP.F_ANTIGUEDAD) continue;
        const std::string state = up_severance(CES.ESTADO.str());
        if (from_records) {
            if (CES.F_LIQ != TBD.FULTCONS) continue;
            // A consolidation deposited in a fund is not paid again.
            if (state == "2") {
                if (!CES.FNCFONDO.blank()) PAGA_CES = PAGA_INT = 0;
                if (!CES.FONDO.blank()) PAGA_CES = 0;
            } else if (state == "3") {
                PAGA_INT = 0;
                if (!CES.FNCFONDO.blank() || !CES.FONDO.blank()) PAGA_CES = 0;
            } else {
                continue;
            }
            consolidation_found = true;
            // The record holds a monthly salary. It is turned into the daily figure that run()
            // converts back: 3000000 / 240 * 8 = 100000.
            LDV.SAL_PRO_CPT =
                divided(CES.SAL_PRO_CES, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA;
            // Amounts add up over the records of the date, but days, salary and absences are
            // assigned, so those of the last record read remain.
            Dias_T_T = CES.TIEMPO;
            Ces_Cons += CES.CES_CON;
            Ces_pagar += CES.CES_CON - CES.CES_PAG;
            ces_intpagar += CES.INT_CON;
            LDV.TIEMP_DSCTO = CES.DIAS_AUSE;
            LQE.TIEMP_DSCTO = CES.DIAS_AUSE;
        } else {
            if (state != "3") continue;
            // Under the retroactive regime every state 3 record since the seniority date counts as
            // paid. Annual consolidation narrows this to what came after the last consolidation.
            if (EMPLEY50 == 1) {
                const std::string earlier = up_severance(TBD.CONSOLIDADOANT.str());
                if (earlier.empty() || earlier == "S" || earlier == "E") {
                    if (CES.F_LIQ < TBD.FULTCONS) continue;
                    // On the consolidation date itself the severance paid closed the previous
                    // period, so it is not deducted, while the record's INT_PAG is still added
                    // below. The zero goes into the buffer of the row just read.
                    if (CES.F_LIQ == TBD.FULTCONS) CES.CES_PAG = 0;
                } else if (!(CES.F_LIQ > TBD.FULTCONS)) {
                    // With any other CONSOLIDADOANT, records on the consolidation date are left
                    // out altogether, interest included.
                    continue;
                }
                if (EMP.FCH_L50.day_number() > 0 && CES.F_LIQ < EMP.FCH_L50) continue;
            }
        }
        LQE.VLR_CES_PAR += CES.CES_PAG;
        VLR_INT_PAG += CES.INT_PAG;
        // Interest restarts after the latest payment unless PAG_INT is "N", which keeps it running
        // from the consolidation. Consolidated records are dated exactly FULTCONS and so never
        // move the date.
        if (up_severance(PCE.PAG_INT.str()) != "N" && CES.F_LIQ > TBD.FULTCONS)
            GLO.F_ID = CES.F_LIQ;
    }
    if (rt::error_code() != rt::kNoRecordAvailable) failed();
    if (debugging())
        debug("--- Fin Ces_Paga Para el Empleado " + EMP.EMPLEADO.clip() + " Ldv:VLR_CES_PAR " +
              num_severance(LDV.VLR_CES_PAR) + " LQE:VLR_CES_PAR " +
              num_severance(LQE.VLR_CES_PAR) + " Ces_pagar$ " + num_severance(Ces_pagar) +
              " ces_intpagar$ " + num_severance(ces_intpagar) + " LOC:Vlr_Int_Pag " +
              num_severance(VLR_INT_PAG));
}

// Alternative to CES_PAGA: the severance already paid is the total O_SALPRO gives for a grouping
// of concepts between F_Ini and the retirement. It reads no CES record, so VLR_INT_PAG stays 0 and
// consolidation_found stays false.
void Ldf01::CES_ACU() {
    // The last payment known is the last consolidation, as when the records are read: the
    // interest must not start from whatever an earlier employee or concept left here.
    GLO.F_ID = TBD.FULTCONS;
    if (rt::clip(TBD.AGRUPCPTCES.str()).empty()) return;
    LQE.VLR_CES_PAR = O_SALPRO(TBD.AGRUPCPTCES.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), F_Ini, LQEF_RETIRO, 0);
    if (debugging())
        debug("--- Fin Ces_ACU Para el Empleado " + EMP.EMPLEADO.clip() + " Tbd:AgrupCptCES " +
              TBD.AGRUPCPTCES.clip() + " DEL " + trace_date(F_Ini) + " AL " +
              trace_date(LQEF_RETIRO) + " Ldv:VLR_CES_PAR " + num_severance(LDV.VLR_CES_PAR) +
              " LQE:VLR_CES_PAR " + num_severance(LQE.VLR_CES_PAR));
}

// Leaves in Por_Int the share of the severance owed as interest: days, less absences, over DIAINT,
// times the yearly rate. 180 days over 360 at 0.12 give 0.06. The caller multiplies by 100 for the
// header.
void Ldf01::CALCUPROCENTAJEINTERES() {
    rt::Date start, end;
    // In the consolidated path the days come from the record, so these two dates appear just in
    // the trace, and the absences are those CES_PAGA copied from the record.
    if (consolidated_path) {
        start = TBD.FRETFIJA;
        end = TBD.FULTCONS;
        DiasAusInt = LDV.TIEMP_DSCTO;
    } else {
        // The last payment covered its own day, so interest starts the day after, or at the
        // seniority date if that is later.
        start = GLO.F_ID + 1;
        end = LQEF_RETIRO;
        const std::string which = up_severance(TBD.AUINTCES.str());
        // AUINTCES chooses the absences for interest independently of the service days and the
        // average; any code but A and T takes none off.
        DiasAusInt = which == "A" ? diasAuUlta : which == "T" ? DIAAUS : 0;
    }
    if (start < EMP.F_ANTIGUEDAD) start = EMP.F_ANTIGUEDAD;
    if (debugging())
        debug(" CALCUPROCENTAJEINTERES Empleado " + EMP.EMPLEADO.clip() + " " + trace_date(start) +
              " " + trace_date(end));
    if (consolidated_path || up_severance(TBD.CALDIAST.str()) == "HT") {
        Por_Int = Dias_T_T;
    } else if (up_severance(TBD.TIPCLD.str()) == "J") {
        Por_Int = end - start;
    } else {
        // DIA31_ was set while the average's days were counted and is added here so that interest
        // also covers a final 31st.
        Por_Int = commercial_days_between(end, start, false) + DIA31_;
    }
    if (debugging())
        debug(" en CALCUPROCENTAJEINTERES Empleado " + EMP.EMPLEADO.clip() + " " +
              num_severance(Por_Int));
    Por_Int = Por_Int - DiasAusInt;
    if (debugging())
        debug(" Despues de quitar ausencias Empleado " + EMP.EMPLEADO.clip() + " " +
              num_severance(Por_Int));
    if (TBD.PORCINT <= 0) TBD.PORCINT = 0.12;
    if (debugging()) debug(" Ldf:PorcInt " + num_severance(TBD.PORCINT));
    Por_Int = divided(Por_Int, TBD.DIAINT, "dias del ano de intereses") * TBD.PORCINT;
    // The same code that rounds the days also rounds this fraction, with steps of its own. For 175
    // days over 360 at 0.12, 0.058333 becomes 0.058 with U and 0.0583 with T; a blank code keeps
    // it whole.
    const std::string code = up_severance(TBD.REDONDEARDIAS.str());
    if (code == "U") {
        Por_Int = rt::round_to(Por_Int, 0.001);
    } else if (code == "D") {
        Por_Int = rt::round_to(Por_Int, 0.1);
    } else if (code == "C") {
        Por_Int = rt::round_to(Por_Int, 1);
    } else if (code == "M") {
        Por_Int = rt::round_to(Por_Int, 10);
    } else if (code == "T") {
        Por_Int = rt::round_to(Por_Int, 0.0001);
    } else if (code == "A") {
        Por_Int = rt::round_to(Por_Int - 0.00000001, 1);
    }
    if (debugging())
        debug(" al final CALCUPROCENTAJEINTERES Empleado " + EMP.EMPLEADO.clip() +
              " Porcentaje de Intereses " + num_severance(Por_Int) + " Ldf:PorcInt " +
              num_severance(TBD.PORCINT) + " Ldf:DiaInt " + num_severance(TBD.DIAINT) +
              " Ldf:RedondearDias " + TBD.REDONDEARDIAS.str());
}

// Finds the interest already paid under the grouping AGRUPCPTINT, from F_Ini to the retirement.
// Without a grouping the result is 0 and the caller's subtraction changes nothing.
void Ldf01::BUSCAR_PAGO() {
    TBD.INTERESES = 0;
    if (!rt::clip(TBD.AGRUPCPTINT.str()).empty()) {
        TBD.INTERESES = O_SALPRO(TBD.AGRUPCPTINT.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                 EMP.CLASE_NOM.str(), F_Ini, LQEF_RETIRO, 0);
    }
    if (debugging())
        debug(" BUSCAR PAGOS Intereses Empleado " + EMP.EMPLEADO.clip() + " Tbd:AgrupCptINT " +
              TBD.AGRUPCPTINT.clip() + " DEL " + trace_date(F_Ini) + " AL " +
              trace_date(LQEF_RETIRO) + " TBD:INTERESES " + num_severance(TBD.INTERESES));
}

// Writes no record itself. It hands the amount to run() through W_VALOR and adds the header's
// figures to the LDV totals, which are sums because more than one severance concept can contribute
// to a settlement.
void Ldf01::GRABAR() {
    if (debugging())
        debug(" inicia grabar Empleado " + EMP.EMPLEADO.clip() + " Cesantias a Pagar " +
              num_severance(Ces_Cons) + " Anticipos " + num_severance(LQE.VLR_CES_PAR) +
              " LQE:Ces_Pagar " + num_severance(LQE.CES_PAGAR) + " LQE:Int_Pagar " +
              num_severance(LQE.INT_PAGAR) + " LQE:Por_Int " + num_severance(LQE.POR_INT));
    LDV.VLR_CES_PAR += LQE.VLR_CES_PAR;
    // Undoes a fixed retirement date before the header is used by anything after this concept.
    LQE.F_RETIRO = GLQEF_RETIRO;
    // When just interest is owed this is 0: run() writes no severance line, but INT_PAGAR stays in
    // the header for the interest concept.
    W_VALOR = LQE.CES_PAGAR;
    LDV.CES_CON += LQE.CES_CON;
    LDV.CES_PAGAR += LQE.CES_PAGAR;
    LDV.INT_PAGAR += LQE.INT_PAGAR;
    LDV.POR_INT += LQE.POR_INT;
    if (debugging())
        debug("--- Fin grabar Para el Empleado " + EMP.EMPLEADO.clip() + " Ldv:VLR_CES_PAR " +
              num_severance(LDV.VLR_CES_PAR) + " LQE:VLR_CES_PAR " +
              num_severance(LQE.VLR_CES_PAR));
}

}  // namespace severance

void LDF01() {
    // A new object for each call, so no working value passes from one employee or concept to the
    // next except through the shared buffers.
    severance::Ldf01 policy;
    policy.run();
}
