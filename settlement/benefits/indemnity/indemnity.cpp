// The dismissal indemnity policy: whether the concept is paid, the calendar, the salary
// window and its absences, the monthly and daily salary, the service days of an open-ended
// contract or the days left of a fixed-term one, the comparison with another concept of the
// settlement and the one line it writes.
#include <string>
#include <vector>

#include "common/absences.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/retirement_reason.h"
#include "data/globals.h"
#include "data/tables/ctb.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mtr.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/benefits/indemnity/ldf05.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace indemnity {

namespace {

std::string num_indemnity(double v) {
    return rt::num_text(v);
}
// Flags read through this helper match whatever their case or trailing blanks, so "s " counts as
// "S". Flags compared straight from their field must match exactly.
std::string up_indemnity(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

std::string setting(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number_setting(std::string_view name) {
    return settlement::variable_number(name);
}
// The setting holds a day number, not a written date. Callers take a day number of zero or less as
// "no date given".
rt::Date date_setting(std::string_view name) {
    return rt::Date::from_day_number(settlement::to_long(number_setting(name)));
}

bool Ldf05::debugging() const {
    return TBD.DEBUG != 0;
}

// Callers test debugging() themselves before building a line, so the text is not put together when
// tracing is off.
void Ldf05::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// A zero divisor yields 0 instead of stopping the run, and the trace names the divisor, the
// employee and the concept. The trace does not depend on the debug setting, so a zero in the hours
// tables shows up in any run.
double Ldf05::divided(double n, double d, std::string_view what) const {
    if (d != 0) return n / d;
    trace_line("LDF05 division por cero (" + std::string(what) + ") Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
    return 0;
}

// When this holds, callers take one day off the retirement date before using it: a retirement
// dated 1 April then ends on 31 March. Only the exact value "S" counts.
bool Ldf05::retirement_day_worked() const {
    return rt::clip(VLD.F_RET_INCL.str()) == "S";
}

// Takes the dates in calendar order and hands them on reversed, since commercial_days_between
// wants the later date first. The false flag selects the count for service, as opposed to the days
// left of a term.
double Ldf05::commercial_days(rt::Date from, rt::Date to) {
    return commercial_days_between(to, from, false);
}

// Sets the starting state, lets LIQUIDA work out the amount and writes the line. TBD is emptied
// first so that no setting stays from an earlier run, and DEBUG is read next because every later
// trace tests it.
void Ldf05::run() {
    TBD = Grptbd{};
    TBD.DEBUG = static_cast<std::uint8_t>(settlement::to_long(number_setting("Ldf:Debug")));
    TBD.ANO_FIJO = setting("Ldf:Ano_fijo", 4);
    W_VALOR = LQD.VALOR;
    W_HORAS = 0;
    LIQUIDA();
    // LIQUIDA reports through fields, not a return value. MANUAL at 1 means a hand-entered line
    // governs and must not be doubled; an amount of zero, as when the comparison cancels this
    // concept, writes nothing.
    if (MANUAL != 1 && W_VALOR > 0) {
        GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
    }
}

// Decides from the retirement reason whether the indemnity is due. A settlement with no reason
// counts as owed; a reason that MTR does not hold counts as not owed, is traced and adds to the
// failure count.
bool Ldf05::owed_by_the_retirement() const {
    const std::string reason = LQE.MOT_RETIRO.clip();
    if (reason.empty()) return true;
    rt::OpenedHere mtr(MTR);
    MTR.clear();
    MTR.MOT_RETIRO = reason;
    if (!MTR.get(MTR.MTRLLAVE)) {
        rt::clear_error();
        trace_line("LDF05 Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip() +
                   ": el motivo de retiro " + reason + " no existe (MTR); no se liquida");
        rt::count_failure();
        return false;
    }
    const std::string ended_by = up_indemnity(MTR.TERMINA.str());
    // Just cause is judged from two sources together, the flag of the retirement reason and the
    // flag of this settlement.
    const bool just_cause =
        with_just_cause(up_indemnity(MTR.JUSTA_CAUSA.str()), up_indemnity(LQE.JUSTA_CAUSA.str()));
    const bool owed = indemnity_owed(ended_by, just_cause);
    if (!owed)
        trace_line("LDF05 Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip() +
                   ": el retiro (" + reason + " " + MTR.DESCRIPCION.clip() +
                   (just_cause ? ", con justa causa" : "") + ") no causa indemnización");
    return owed;
}

// Sets task_contract and fills CRTFIJO from the contract type. With an empty or unknown type,
// task_contract stays false and CRTFIJO keeps what the setting gave, so the contract is fixed-term
// only if the setting says so.
void Ldf05::contract_kind() {
    task_contract = false;
    rt::OpenedHere ctb(CTB);
    CTB.clear();
    CTB.TP_CONTR = EMP.TP_CONTR.clip();
    if (EMP.TP_CONTR.clip().empty() || !CTB.get(CTB.CTBLLAVE)) {
        rt::clear_error();
        return;
    }
    task_contract = up_indemnity(CTB.OBRA.str()) == "S";
    // Only a blank CRTFIJO is filled, so an explicit "N" in the setting wins over the contract
    // type. A task contract is handled as fixed-term even if FIJO is not "S".
    if (TBD.CRTFIJO.blank() && (task_contract || up_indemnity(CTB.FIJO.str()) == "S"))
        TBD.CRTFIJO = "S";
}

// Loads the settings that the steps of LIQUIDA share. Others are read later, next to the step that
// uses them, such as those for the comparison or for February.
void Ldf05::read_settings() {
    Grptbd& t = TBD;
    t.TIPCLD = setting("Ldf:TipCld", 1);
    // The employee's payroll calendar is the fallback. It has to be in place before the end of
    // this method, where TIPCLD in turn becomes the fallback for CLDPROM.
    if (t.TIPCLD.blank()) t.TIPCLD = NOM.CALENDARIO.str();
    t.TIPAU = setting("Ldf:TipAu", 1);
    t.FI_AU = date_setting("Ldf:Fi_Au");
    t.FF_AU = date_setting("Ldf:Ff_Au");
    t.AGRUP_CPT_AU = setting("Ldf:Agrup_Cpt_AU", 4);
    t.APLICAAU = setting("Ldf:APlicaAU", 1);
    t.SUSTLAB = setting("Ldf:Sustlab", 1);
    t.NSLMIN = number_setting("Ldf:Nslmin");
    t.DIAS_SAL_PRO = settlement::to_long(number_setting("Ldf:Dias_Sal_Pro"));
    t.DIAS_MINIMOS = settlement::to_long(number_setting("Ldf:Dias_Minimos"));
    t.FORZASALMES = setting("Ldf:ForzaSalMes", 1);
    t.DIAS_PAG = settlement::variable_number("Ldf:Dias_pag", 100);
    t.TABLA_ANT = setting("Ldf:Tabla", 2);
    t.TBL_COND = setting("Ldf:Tbl_Cond", 2);
    t.TBL_ADIC = setting("Ldf:Tbl_Adic", 2);
    t.OTRTBL = setting("Ldf:OtrTbl", 2);
    t.POR_EXCESO = number_setting("Ldf:Por_Exceso");
    t.TPINDEMN = setting("Ldf:TpIndemn", 5);
    t.CRTFIJO = setting("Ldf:CrtFijo", 1);
    t.AUPROMEDIO = setting("Ldf:AUPromedio", 1);
    t.DIAS_INDEM = settlement::to_long(number_setting("Ldf:Dias_Indem"));
    t.OTRTBL3 = setting("Ldf:OtrTbl3", 2);
    t.OTRTBL4 = setting("Ldf:OtrTbl4", 2);
    t.COMPARA = setting("Ldf:Compara", 4);
    t.INDIA31 = setting("Ldf:InDia31", 4);
    t.CLDPROM = setting("Ldf:CldProm", 1);
    t.PRIANOPROP = setting("Ldf:PriAnoProp", 1);
    t.OPERACION = setting("Ldf:Operacion", 5);
    t.TOPEDIAS = setting("Ldf:TopeDias", 5);
    t.REDONDEARDIAS = setting("Ldf:RedondearDias", 1);
    t.MANEJFING = setting("Ldf:ManejFIng", 1);
    t.POR_EXCESO = number_setting("Ldf:Por_ExcesoI");
    t.HRSEXCESO = setting("Ldf:HrsExceso", 4);
    // TIPCLD rules the count of service and CLDPROM the salary days. They may differ, and a blank
    // CLDPROM follows TIPCLD.
    if (t.CLDPROM.blank()) t.CLDPROM = t.TIPCLD.str();
}

// Runs the whole calculation in a fixed order: the reasons not to pay, settings, windows,
// absences, salary, days, amount, comparison. Each step reads fields left by earlier ones, so
// moving one changes the result without any error.
void Ldf05::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = setting("Ldf:Npag", 4);
    if (debugging())
        debug(" Tipo de Contrato  " + TBD.CRTFIJO.str() + " No Pagar " + TBD.NPAG.str() +
              " EMP:TP_CONTR " + EMP.TP_CONTR.str());
    if (TBD.NPAG.clip() == "S") return;
    if (settlement::hand_entered_line_governs()) {
        MANUAL = 1;
        return;
    }
    if (!owed_by_the_retirement()) return;
    read_settings();
    // Must follow read_settings, which assigns CRTFIJO from its setting and would overwrite a
    // value derived from the contract type.
    contract_kind();
    // From here on the seniority date is this field, not the employee record: the hiring date when
    // MANEJFING is "S", the recorded seniority date otherwise. It bounds the windows below.
    EMPF_ANTIGUEDAD = up_indemnity(TBD.MANEJFING.str()) == "S" ? EMP.F_INGRESO : EMP.F_ANTIGUEDAD;
    if (debugging())
        debug(" **Para El Empleado " + EMP.EMPLEADO.clip() + " tbd:TipCld " + TBD.TIPCLD.str() +
              " Ldf:CldProm " + TBD.CLDPROM.str() + " Ldf:Dias_Sal_Pro " +
              num_indemnity(TBD.DIAS_SAL_PRO) + " Ldf:TpIndemn " + TBD.TPINDEMN.str() +
              " Tbd:PriAnoProp " + TBD.PRIANOPROP.str());
    const bool real_days = TBD.TIPCLD.str() == "J";
    DiaAno = real_days ? 365 : 360;
    if (TBD.DIAS_SAL_PRO <= 0) TBD.DIAS_SAL_PRO = DiaAno;
    cambidiassalpro = 0;
    // Two starts are kept. F_INI follows TIPCLD and opens the absence window; FINIACU, set further
    // down, follows CLDPROM and serves to recount the salary days.
    F_INI = LQE.F_RETIRO - TBD.DIAS_SAL_PRO;
    if (TBD.TIPCLD.str() == "C") F_INI = O_FCHCOMERCIAL(LQE.F_RETIRO, TBD.DIAS_SAL_PRO, "-");
    TBD.F_INIACU = date_setting("Ldf:F_IniAcu");
    TBD.MNJFECHASINF = setting("Ldf:MnjFechasInf", 12);
    if (!TBD.MNJFECHASINF.blank()) {
        f_ctlf_inisem = LQE.F_RETIRO;
        if (retirement_day_worked()) f_ctlf_inisem = f_ctlf_inisem - 1;
    }
    // The salary window from the start of the half-year or of the year.
    const std::string dates = up_indemnity(TBD.MNJFECHASINF.str());
    if (dates == "SEMESTRE") {
        // The half-year is that of the adjusted date. A retirement on 1 July whose day is taken
        // off falls on 30 June, so the window opens on 1 January and not on 1 July.
        MONTHF_inisEM = rt::month_of(f_ctlf_inisem) <= 6 ? 1 : 7;
        CALCULE_F_INISEM();
    } else if (dates == "ANUAL" || dates == "ANO FISCAL") {
        MONTHF_inisEM = 1;
        CALCULE_F_INISEM();
    }
    // An explicit or computed start replaces the one found by going back DIAS_SAL_PRO days. The
    // number of days then no longer matches the window, and cambidiassalpro asks for a recount.
    if (TBD.F_INIACU.day_number() > 0) {
        FINIACU = TBD.F_INIACU;
        cambidiassalpro = 1;
    } else {
        FINIACU = TBD.CLDPROM.str() == "C" ? O_FCHCOMERCIAL(LQE.F_RETIRO, TBD.DIAS_SAL_PRO, "-")
                                           : LQE.F_RETIRO - TBD.DIAS_SAL_PRO;
    }
    // Neither start lies before the seniority date.
    if (EMPF_ANTIGUEDAD > F_INI) F_INI = EMPF_ANTIGUEDAD;
    if (EMPF_ANTIGUEDAD > FINIACU) {
        FINIACU = EMPF_ANTIGUEDAD;
        cambidiassalpro = 1;
    }
    // Recounts the salary days over the shortened window, so that a recent employee's average is
    // not spread over a full year. With calendar "J", 1 March to 31 March gives 30 days.
    if (cambidiassalpro == 1) {
        TBD.DIAS_SAL_PRO = TBD.CLDPROM.str() == "J"
                               ? LQE.F_RETIRO - FINIACU
                               : static_cast<std::int32_t>(commercial_days(FINIACU, LQE.F_RETIRO));
    }
    // In a commercial calendar a closing 31st may add a day, but the year stays at 360: 360 + 1 is
    // cut back to 360.
    if (TBD.CLDPROM.str() != "J") {
        DIA31();
        TBD.DIAS_SAL_PRO = settlement::to_long(TBD.DIAS_SAL_PRO + DIA31_);
        if (TBD.DIAS_SAL_PRO > 360) TBD.DIAS_SAL_PRO = 360;
    }
    AUSENCIAS();
    const std::string on_average = rt::upper(TBD.AUPROMEDIO.str());
    // "A" passes the absences of the salary window and "N" passes none. Any other value, blank
    // included, passes the total over the configured absence range.
    average_absences = on_average == "A" ? salary_window_absences : on_average == "N" ? 0 : DIAAUS;
    // Runs after the 360-day limit and may replace DIAS_SAL_PRO, so it must stay ahead of SALARIO,
    // which receives that number.
    MANEJODIASSALPRO();
    if (debugging()) debug(" Antes de buscar Salario Ldf:TpIndemn " + TBD.TPINDEMN.str());
    if (up_indemnity(TBD.TPINDEMN.str()) == "EC2") {
        SALARIO_ESP();
    } else {
        SALARIO(TBD.CLDPROM.str(), LQE.F_RETIRO, TBD.DIAS_SAL_PRO, average_absences, TBD.DEBUG);
        if (debugging())
            debug(" Fin Salario Promedio " + num_indemnity(LDV.SAL_PRO_CPT) + " Fecha de Retiro " +
                  trace_date(LQE.F_RETIRO));
        TBD.TIPOSAL = setting("Ldf:TipoSal", 4);
        // The daily average becomes a monthly salary.
        LDV.SAL_PRO_CPT = divided(LDV.SAL_PRO_CPT, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES;
        if (debugging())
            debug(" DESPUES DE SALARIO PROMEDIO LDV:Sal_Pro_Cpt " + num_indemnity(LDV.SAL_PRO_CPT));
    }
    SlrMes = LDV.SAL_PRO_CPT;
    SlrDia = divided(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA;
    // The basic salary replaces SlrMes and SlrDia only. LDV.SAL_PRO_CPT keeps the average, and
    // that is the figure run() hands to the line writer.
    if (up_indemnity(TBD.TIPOSAL.str()) == "B") {
        SlrDia = divided(LQE.SAL_BAS_MES, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA;
        SlrMes = LQE.SAL_BAS_MES;
    }
    if (debugging())
        debug(" Salario Promedio Mes " + num_indemnity(LDV.SAL_PRO_CPT) + " SlrMes$ " +
              num_indemnity(SlrMes) + " TNM:Hrs_Dia " + num_indemnity(TNM.HRS_DIA));
    TABLA_ESPECIAL();
    if (TBD.CRTFIJO.str() == "S") {
        // A fixed-term contract may be settled as an open-ended one.
        TBD.REVCTRFIJO = setting("Ldf:RevCtrFijo", 4);
        TBD.REVANTCTRFIJO = number_setting("Ldf:RevAntCtrFijo");
        TBD.CTRFIJOEXCESO = setting("Ldf:CtrFijoExceso", 4);
        if (TBD.CTRFIJOEXCESO.clip() == "S") TBD.POR_EXCESO = 0;
        if (TBD.REVCTRFIJO.clip() == "S") TBD.CRTFIJO = "N";
        // REVANTCTRFIJO arrives in years and is turned into days here: 2 years in a 360-day
        // calendar are 720. Service of exactly 720 days already makes the contract open-ended.
        if (TBD.REVANTCTRFIJO > 0) {
            F_FIN = LQE.F_RETIRO;
            if (retirement_day_worked()) F_FIN = F_FIN - 1;
            F_INI = TBD.SUSTLAB.str() == "I" ? EMP.F_INGRESO : EMPF_ANTIGUEDAD;
            count_days(false);
            TBD.REVANTCTRFIJO = TBD.REVANTCTRFIJO * DiaAno;
            if (Dias_T_T >= TBD.REVANTCTRFIJO) TBD.CRTFIJO = "N";
        }
    }
    effective_retirement = LQE.F_RETIRO;
    if (TBD.CRTFIJO.str() == "S") {
        if (retirement_day_worked()) effective_retirement = effective_retirement - 1;
        // Without an end date there are no days left to count. A task contract goes on with 0
        // days, while another fixed-term contract is traced and left without calculating an
        // amount.
        if (EMP.F_VCMT_CONTR.day_number() <= 0 && task_contract) {
            // A task whose end nobody can tell: its least.
            Dias_T_T = 0;
        } else if (EMP.F_VCMT_CONTR.day_number() <= 0) {
            trace_line(" Ldf:CrtFijo " + TBD.CRTFIJO.str() + " f_ini$ " + trace_date(F_INI) +
                       " F_fin$ " + trace_date(F_FIN) + " EMP:F_Vcmt_Contr " +
                       trace_date(EMP.F_VCMT_CONTR) + " en cero No Liquidado ");
            return;
        } else {
            // For a fixed term the interval runs forward from the retirement to the contract's
            // end. It replaces any service interval counted above for the change to open-ended.
            F_INI = effective_retirement;
            F_FIN = EMP.F_VCMT_CONTR;
            count_days(true);
        }
    } else {
        // Service ends on the retirement date as recorded; the one-day adjustment is made only in
        // the fixed-term branch.
        F_FIN = effective_retirement;
        F_INI = TBD.SUSTLAB.str() == "I" ? EMP.F_INGRESO : EMPF_ANTIGUEDAD;
        count_days(false);
    }
    TopMxm = 0;
    // The default is the final DIAS_SAL_PRO, so this has to come after every step that recounts
    // the salary days.
    if (TBD.DIAS_INDEM <= 0) TBD.DIAS_INDEM = TBD.DIAS_SAL_PRO;
    if (debugging())
        debug(" Ldf:Dias_Indem " + num_indemnity(TBD.DIAS_INDEM) + " Ldf:Dias_Sal_Pro " +
              num_indemnity(TBD.DIAS_SAL_PRO));
    if (DiaAus > 0) LDV.TIEMP_DSCTO = DiaAus;
    if (TBD.CRTFIJO.str() == "S") {
        FIJO();
    } else {
        NO_FIJO();
    }
    // Comes last because it weighs the finished W_VALOR against the other concept, and may lower
    // it, cancel it or delete the other lines.
    COMPARA();
}

// Fills Dias_T_T from F_INI to F_FIN, which the caller must set first. With calendar "J" it is the
// plain difference in days, with no correction for the 31st or for February.
void Ldf05::count_days(bool days_left) {
    if (TBD.TIPCLD.str() == "J") {
        Dias_T_T = F_FIN - F_INI;
    } else {
        // The days left of a term are those after the last day worked to its end, in months
        // of 30: a 31st, worked or ending the term, is its month's 30th, so 31 March to 30
        // June leaves 90. Service counts from the first day to the last as they are.
        Dias_T_T = days_left ? commercial_days_between(F_FIN, F_INI, true)
                             : commercial_days(F_INI, F_FIN) + DIA31_;
        // Must run before the test below: it reads TPFECHCTLFEB as well as setting sumdiafebrero.
        MANEJOFEBRERO();
        // February is rounded to 30 days. An interval ending on 28 February gains 2 days when the
        // setting is "S"; otherwise one starting on that day loses 2.
        if (up_indemnity(TBD.TPFECHCTLFEB.str()) == "S") {
            Dias_T_T += sumdiafebrero;
        } else {
            Dias_T_T -= sumdiafebrero;
        }
    }
    if (debugging())
        debug(" Dias Totales " + num_indemnity(Dias_T_T) + " del " + trace_date(F_INI) + " y  el " +
              trace_date(F_FIN) + " DIA31$ " + num_indemnity(DIA31_) + " sumdiafebrero# " +
              num_indemnity(sumdiafebrero) + " Ldf:TpFechCtlFeb " + TBD.TPFECHCTLFEB.str());
}

// Day number 99 in the setting is a marker meaning "work out the start". Any other value, zero
// included, is left alone. The caller must have set MONTHF_inisEM and f_ctlf_inisem.
void Ldf05::CALCULE_F_INISEM() {
    if (TBD.F_INIACU.day_number() == 99) {
        TBD.F_INIACU = rt::make_date(MONTHF_inisEM, 1, rt::year_of(f_ctlf_inisem));
    }
}

// DIA31_ is 1 only if INDIA31 is "S" and the adjusted last day is a 31st. It is added both to the
// salary days and to the service days.
void Ldf05::DIA31() {
    DIA31_ = 0;
    if (up_indemnity(TBD.INDIA31.str()) != "S") return;
    F_retiro = LQE.F_RETIRO;
    if (retirement_day_worked()) F_retiro = F_retiro - 1;
    if (rt::day_of(F_retiro) == 31) DIA31_ = 1;
}

// Makes two counts, one over the configured range and one over the salary window. DIAAUS and
// DiaAus are different fields: the first is the configured total, the second the days chosen for
// discount. A blank TIPAU leaves them all at 0.
void Ldf05::AUSENCIAS() {
    DIAAUS = 0;
    DiaAus = 0;
    salary_window_absences = 0;
    if (!TBD.TIPAU.blank()) {
        FCHINIAU = F_INI;
        // Missing limits fall back to the salary window's start and the retirement date, and the
        // range never opens before the seniority date. With neither limit given, both counts cover
        // the same dates.
        if (TBD.FI_AU.day_number() <= 0) TBD.FI_AU = FCHINIAU;
        if (TBD.FI_AU < EMPF_ANTIGUEDAD) TBD.FI_AU = EMPF_ANTIGUEDAD;
        if (TBD.FF_AU.day_number() <= 0) TBD.FF_AU = LQE.F_RETIRO;
        DIAAUS = O_REVAPE(TBD.TIPAU.str(), TBD.FI_AU, TBD.FF_AU, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        if (debugging())
            debug(" Dias de Ausencia Totales " + num_indemnity(DIAAUS) + " DEL " +
                  trace_date(TBD.FI_AU) + " AL " + trace_date(TBD.FF_AU));
        salary_window_absences =
            O_REVAPE(TBD.TIPAU.str(), FCHINIAU, LQE.F_RETIRO, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        if (debugging())
            debug(" Dias de Ausencia Ultimo Ano " + num_indemnity(salary_window_absences) +
                  " DEL " + trace_date(FCHINIAU) + " AL " + trace_date(LQE.F_RETIRO));
        // "A" discounts the absences of the salary window and "T" the configured total; with any
        // other value DiaAus stays 0.
        const std::string applied = rt::upper(TBD.APLICAAU.str());
        if (applied == "A") {
            DiaAus = salary_window_absences;
        } else if (applied == "T") {
            DiaAus = DIAAUS;
        }
        if (debugging())
            debug(" Dias de Ausencia  " + num_indemnity(DiaAus) + " ldf:APlicaAU " +
                  TBD.APLICAAU.str() + " ldf:TipAu " + TBD.TIPAU.str());
    }
    // Published even when both counts are 0, so that values from an earlier calculation do not
    // remain.
    ZELOT::MOD.AUSEUA = salary_window_absences;
    ZELOT::MOD.AUSETTL = DIAAUS;
}

// Any non-blank MNJDIASALPRO makes the salary days run from a given date, or from 1 January of the
// retirement year if none is given. In a common year with calendar "J", retiring on 15 August
// gives 226 days, fewer if seniority starts later.
void Ldf05::MANEJODIASSALPRO() {
    TBD.MNJDIASALPRO = setting("Ldf:MnjDiaSalpro", 4);
    if (rt::clip(TBD.MNJDIASALPRO.str()).empty()) return;
    TBD.FINISALRO = date_setting("Ldf:FiniSalpro");
    if (debugging()) debug(" ");
    if (debugging()) debug(" INICIA manejodiasSalpro tbd:FiniSalro " + trace_date(TBD.FINISALRO));
    if (TBD.FINISALRO.day_number() <= 0) {
        TBD.FINISALRO = rt::make_date(1, 1, rt::year_of(LQE.F_RETIRO));
    }
    FINISALPRO = TBD.FINISALRO;
    if (FINISALPRO < EMPF_ANTIGUEDAD) FINISALPRO = EMPF_ANTIGUEDAD;
    TBD.DIAS_SAL_PRO = TBD.CLDPROM.str() == "J"
                           ? LQE.F_RETIRO - FINISALPRO
                           : static_cast<std::int32_t>(commercial_days(FINISALPRO, LQE.F_RETIRO));
    if (debugging())
        debug(" FIN manejodiasSalpro Empleado " + EMP.EMPLEADO.clip() + " Ldf:Dias_Sal_Pro " +
              num_indemnity(TBD.DIAS_SAL_PRO));
    if (debugging()) debug(" ");
}

// Takes the employee's best month as the salary. ACU amounts are weighted by the percentage and
// sign of their concept in the group: 1000 added at 100 % and 200 subtracted at 50 % net 900. No
// rows, or a failed query, leave the salary at 0.
void Ldf05::SALARIO_ESP() {
    TBD.AGRUP_CPT_AC = setting("Ldf:Agrup_Cpt_AC", 4);
    LDV.SAL_PRO_CPT = 0;
    const std::string FILTRADO = " SELECT ACU.ANO,ACU.MES,SUM(CASE CAD.SIGNO WHEN " +
                                 FNSQLFMT("+") + " THEN ACU.VALOR * CAD.PORCENT / 100 ELSE " +
                                 " (ACU.VALOR * CAD.PORCENT / 100) * -1 END) VALOR_NETO" +
                                 " FROM ACU INNER JOIN CAD ON ACU.CONCEPTO = CAD.CONCEPTO " +
                                 " WHERE " + " ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
                                 " CAD.AGRUPACION = " + FNSQLFMT(TBD.AGRUP_CPT_AC) +
                                 " GROUP BY ACU.ANO,ACU.MES" + " ORDER BY VALOR_NETO DESC";
    if (debugging()) debug(" SALARIO_ESP FILTRADO ACU " + FILTRADO);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(FILTRADO)) {
        settlement::statement_failed(
            " error " + rt::error_text() + " " + rt::driver_message() + " " + rt::clip(FILTRADO),
            FILTRADO);
        return;
    }
    // The rows come highest first, so one read is enough. The third column is VALOR_NETO.
    if (WDUM.next()) LDV.SAL_PRO_CPT = rt::to_number(WDUM.C3.str());
    if (debugging()) debug(" FIN SALARIO_ESP LDV:Sal_Pro_Cpt " + num_indemnity(LDV.SAL_PRO_CPT));
}

// Finds how many days the last day of February lacks to reach 30: 2 for the 28th in a common year,
// 1 for the 29th. It is 0 for any other day, so 28 February of a leap year gets nothing, and for
// any calendar but "C".
void Ldf05::MANEJOFEBRERO() {
    sumdiafebrero = 0;
    FechCtlFeb = F_INI;
    TBD.TPFECHCTLFEB = setting("Ldf:TpFechCtlFeb", 5);
    if (up_indemnity(TBD.TPFECHCTLFEB.str()) == "S") FechCtlFeb = F_FIN;
    if (up_indemnity(TBD.TIPCLD.str()) != "C" || rt::month_of(FechCtlFeb) != 2) return;
    const long last = O_LASTDAY(FechCtlFeb);
    datefeb = rt::make_date(2, last, rt::year_of(FechCtlFeb));
    if (FechCtlFeb == datefeb) sumdiafebrero = static_cast<std::int32_t>(30 - last);
}

// Settles which of two concepts is paid. If the other is worth more, this one drops to 0. If not,
// either this one pays the difference or the other's automatic lines are deleted. An absent or
// non-positive other amount changes nothing.
void Ldf05::COMPARA() {
    if (up_indemnity(TBD.COMPARA.str()) != "S") return;
    TBD.CPTOOTR = setting("Ldf:CptoOtr", 4);
    TBD.TIPCOMP = setting("Ldf:TipComp", 4);
    if (rt::clip(TBD.CPTOOTR.str()).empty()) return;
    LQEF_RETIRO = LQE.F_RETIRO;
    if (retirement_day_worked()) LQEF_RETIRO = LQEF_RETIRO - 1;
    bool found = false;
    VLROTRCPT = 0;
    const std::string FILTRADO =
        " SELECT * FROM LQD  WHERE  LQD.EMPLEADO   = " + FNSQLFMT(LQE.EMPLEADO) + " AND " +
        " LQD.CNS_LQE    = " + rt::num_text(LQE.CNS) + " AND " +
        " LQD.CONCEPTO   = " + FNSQLFMT(TBD.CPTOOTR);
    if (debugging()) debug(" FILTARDO LQD " + FILTRADO);
    // The other concept's lines are read whole before any is deleted; the buffer is left
    // empty, as the concept loop left it, so the line writer adds a line of its own.
    std::vector<std::int32_t> automatic;
    rt::OpenedHere lqd(LQD);
    const auto failed = [&] {
        settlement::statement_failed(
            rt::error_text() + " LQD " + rt::driver_message() + " " + rt::clip(FILTRADO), FILTRADO);
    };
    if (!LQD.send_sql(FILTRADO)) {
        failed();
        return;
    }
    std::string other = TBD.CPTOOTR.str();
    while (LQD.next()) {
        // Only lines carrying the adjusted retirement date take part; those of another date in the
        // same settlement are neither added nor deleted.
        if (LQD.F_RETIRO != LQEF_RETIRO) continue;
        found = true;
        VLROTRCPT += LQD.VALOR;
        // A hand-entered line survives every computation: it is compared, never deleted.
        if (LQD.MANUAL_.blank()) automatic.push_back(LQD.CNS);
    }
    // The loop also ends when a read fails. Only the "no more records" code proves that the sum is
    // complete, and nothing may be compared or deleted on a partial one.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        failed();
        return;
    }
    LQD.clear();
    if (!found) {
        if (debugging())
            debug(" No encontro definitivas por el concepto " + other + " LQEF_Retiro " +
                  trace_date(LQEF_RETIRO));
        return;
    }
    if (VLROTRCPT <= 0) return;
    // The comparison is strict. With 300 here and 400 in the other concept this one becomes 0, but
    // with 300 in both this one goes on to the steps below.
    if (VLROTRCPT > W_VALOR) {
        W_VALOR = 0;
        if (debugging()) debug(" ESTE CONCEPTO NO SE LIQUIDA " + num_indemnity(W_VALOR));
        return;
    }
    // With 300 here and 100 already in the other concept, 200 is paid and the other lines stay.
    // Equal amounts leave 0, so no line is written.
    if (up_indemnity(TBD.TIPCOMP.str()) == "C") {
        W_VALOR = W_VALOR - VLROTRCPT;
        if (debugging())
            debug(" SE PAGA DIFERENCIA " + num_indemnity(W_VALOR) + " LOC:VLROTRCPT " +
                  num_indemnity(VLROTRCPT));
        return;
    }
    // Each line is fetched again by its own key before removal. One that is no longer found is
    // skipped, while a failed removal ends the loop with those before it already deleted.
    for (std::int32_t id : automatic) {
        LQD.clear();
        LQD.CNS = id;
        if (!LQD.get(LQD.LQDLLAVE0)) continue;
        if (!LQD.remove()) {
            failed();
            return;
        }
        if (debugging())
            debug(" SE BORRA ESTE CONCEPTO " + other + " LOC:VLROTRCPT " +
                  num_indemnity(VLROTRCPT));
    }
    LQD.clear();
}

}  // namespace indemnity

// Builds a new policy object for each call, so its fields carry nothing from one settlement to the
// next.
void LDF05() {
    indemnity::Ldf05 policy;
    policy.run();
}
