// The proportional hours by day type: the rest days of the period or the concept's reported
// hours, at the hourly salary in force or a grouping's hourly average, less the hours of a
// subtraction grouping (those not paid may go under another concept) and prorated by the
// hours of the period; posted through the restriction step and added to the period's
// Sunday and holiday hours.
#include "payroll/policies/daycount/lq29n.h"

#include <algorithm>
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/vacation_refusal.h"
#include "payroll/policies/daycount/worked_hours.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace hours_by_day_type {

namespace {

using policy::read_param;

std::string num(double v) {
    return rt::num_text(v);
}
template <class T>
std::string up(const T& field) {
    return rt::upper(rt::clip(field.str()));
}
template <class T>
bool up_is(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}
std::string employee() {
    return EMP.EMPLEADO.str();
}
double hours_of(const rt::String<4>& grouping) {
    return O_BASELQ(grouping.clip(), employee(), 1, GLO.WSUMAJU);
}
double value_of(const rt::String<4>& grouping) {
    return O_BASELQ(grouping.clip(), employee(), 0, GLO.WSUMAJU);
}
// A thousandths factor; 0 or less counts as 1.
double thousandths(std::string_view name) {
    const double f = policy::number(name) / 1000;
    return f > 0 ? f : 1;
}

}  // namespace

bool Lq29n::debugging() const {
    return TBC_.DEBUG != 0;
}

void Lq29n::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// GLO.F_FINAL may be replaced for the length of the run and is restored here, so INICIALIQ can
// return early at any point. F_FINT keeps the replaced date for the vacation checks.
void Lq29n::run() {
    GLOFINAL = GLO.F_FINAL;
    F_FINT = GLO.F_FINAL;
    // In February the last day is the period end the run recorded at its start.
    if (RUVAK::MOD.FFINTEM && rt::month_of(RUVAK::MOD.FFINTEM) == 2) {
        F_FINT = RUVAK::MOD.FFINTEM;
        GLO.F_FINAL = RUVAK::MOD.FFINTEM;
    }
    GLO.W_VLR_LIQ = 0;
    DOMPRD = FSTPRD = 0;
    read_param(TBC_.DEBUG, "Debug");
    INICIALIQ();
    GLO.F_FINAL = GLOFINAL;
}

bool Lq29n::ERROR_() const {
    return daycount_vacation::refused(F_FINT, up_is(RUVAK::MOD.VERIFICAVAC, "S"));
}

// Seeds value and hours with what is already there, lets LIQUIDA find the payment, RESTAR_ take
// hours off and PROPORCIONAL scale the rest, then posts only a value above 0. PROPORCIONAL relies
// on w_Sal_Hr and W_BASE_H, which are set under LIQUIDA.
void Lq29n::INICIALIQ() {
    if (ERROR_()) {
        if (debugging()) debug(" LQ29N No liquidado: vacaciones en el periodo");
        return;
    }
    W_REP = O_NOVREP(TBC.CONCEPTO.str());
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (W_REP > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    S = GLO.W_VLR + GLO.W_VLR_P;
    H = GLO.W_HRS + GLO.W_HRS_P;
    read_param(TBC_.MNJNOVREP, "MnjNovRep");
    read_param(TBC_.REPSINPROP, "RepSinProp");
    if (debugging())
        debug(" LQ29N Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str() +
              " Reportadas " + num(W_REP) + " Valor " + num(S) + " Horas " + num(H) +
              " MnjNovRep " + TBC_.MNJNOVREP.clip() + " RepSinProp " + TBC_.REPSINPROP.clip());
    // With MnjNovRep at S a reported concept is posted as reported: no subtraction, no proportion,
    // and nothing added to HORAS_DFS.
    if (up_is(TBC_.MNJNOVREP, "S") && W_REP > 0) {
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
        return;
    }
    LIQUIDA();
    RESTAR_();
    PROPORCIONAL();
    if (debugging())
        debug(" LQ29N FIN Valor " + num(GLO.W_VLR_LIQ) + " Horas " + num(GLO.W_HRS_LIQ));
    if (GLO.W_VLR_LIQ > 0) {
        // HORAS_DFS grows only after RESTAR_ has run. Its VSY kind subtracts HORAS_DFS, so adding
        // earlier would set these hours against themselves.
        GLO.HORAS_DFS += GLO.W_HRS_LIQ;
        MVTLIQ();
    }
}

// Chooses between the rest days, left to DOMIC, and what was reported. An Npag of S returns before
// SALARIO, leaving the seeded amounts to the steps that follow.
void Lq29n::LIQUIDA() {
    read_param(TBC_.NPAG, "Npag");
    if (rt::clip(TBC_.NPAG.str()) == "S") return;
    TBC_.FCTHORA = thousandths("FctHora");
    TBC_.FCTCPT = thousandths("FctCpt");
    read_param(TBC_.CTLDIAS, "CtlDias");
    read_param(TBC_.MNJFRA, "MnjFra");
    read_param(TBC_.RSTBAS, "Rstbas");
    SALARIO();
    read_param(TBC_.MANEJOREP, "ManejoRep");
    MANEJOREP = TBC_.MANEJOREP.clip();
    read_param(TBC_.MODREP, "ModRep");
    if (up_is(TBC_.MODREP, "V") && GLO.W_VAC == 2 && GLO.F_SAL_R > F_FINT) MANEJOREP = "C";
    const std::string mode = up(MANEJOREP);
    bool rest_days = false;
    // N takes the rest days when S holds no value, R when something was reported but without
    // value, and C when nothing was reported. Any other mode asks VERREPORTADO, which may also set
    // the payment itself.
    if (mode == "N") {
        rest_days = S <= 0;
    } else if (mode == "R") {
        rest_days = W_REP > 0 && S <= 0;
    } else if (mode == "C") {
        rest_days = W_REP <= 0;
    } else {
        rest_days = !VERREPORTADO();
    }
    if (debugging())
        debug(" LQ29N ManejoRep " + mode + " dias de descanso " + num(rest_days ? 1 : 0) +
              " FctHora " + num(TBC_.FCTHORA) + " FctCpt " + num(TBC_.FCTCPT));
    if (rest_days) DOMIC();
}

// Starts from the hourly salary in force, which stands when the hours are under HrsMin, no average
// is asked for or there are no hours to divide by. Otherwise the average takes its place: 800000
// over 160 hours gives 5000 an hour.
void Lq29n::SALARIO() {
    read_param(TBC_.APLICAFCTE, "AplicaFctE");
    Fact = O_FACTOR(EMP.JORNADA.str());
    HRSDIA = up_is(TBC_.APLICAFCTE, "N") ? TNM.HRS_DIA : TNM.HRS_DIA * Fact;
    w_Sal_Hr = GLO.W_SALH_ACT;
    read_param(TBC_.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    // Read before the returns below because PROPORCIONAL needs W_BASE_H in its mode S even when no
    // average is made.
    W_BASE_H = TBC_.AGRUP_CPT_BH.blank() ? 0 : hours_of(TBC_.AGRUP_CPT_BH);
    read_param(TBC_.HRSMIN, "HrsMin");
    if (TBC_.HRSMIN > 0 && W_BASE_H > 0 && TBC_.HRSMIN > W_BASE_H) return;
    read_param(TBC_.PROMEDIO, "Promedio");
    if (TBC_.PROMEDIO.str() != "P") return;
    read_param(TBC_.AJUSTA_BAS, "Ajusta_BAS");
    if (W_BASE_H <= 0) return;
    read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    // "PromTrabajados": the average of the days worked alone, the rest days left out.
    const double divisor = rt::upper(rt::clip(policy::variable("PromTrabajados"))) == "S"
                               ? daycount_worked::worked_hours(W_BASE_H)
                               : W_BASE_H;
    if (divisor <= 0) {
        // No day worked to average over: no average, never the hourly salary instead.
        w_Sal_Hr = 0;
        if (debugging()) debug(" LQ29N Promedio sin dias trabajados: salario hora 0");
        return;
    }
    w_Sal_Hr = value_of(TBC_.AGRUP_CPT_BA) / divisor;
    // Ajusta_BAS only lifts: an average under the salary in force is raised to it, a higher one
    // stays.
    if (TBC_.AJUSTA_BAS.str() == "S" && GLO.W_SALH_ACT >= w_Sal_Hr) w_Sal_Hr = GLO.W_SALH_ACT;
    if (debugging())
        debug(" LQ29N Promedio " + TBC_.AGRUP_CPT_BA.clip() + " / " + TBC_.AGRUP_CPT_BH.clip() +
              " horas " + num(W_BASE_H) + " salario hora " + num(w_Sal_Hr));
}

// True means the report settles the payment and DOMIC is not run. The code has a digit for value
// and one for hours: 01 is hours without value, while 10, 11 and 00 leave the seeded amounts
// alone. SALARIO must have run, as w_Sal_Hr is used.
bool Lq29n::VERREPORTADO() {
    if (W_REP <= 0) return false;
    const std::string code = std::string(S > 0 ? "1" : "0") + (H > 0 ? "1" : "0");
    if (code == "01") {
        // Hours without value: valued at the hourly salary, less a grouping's hours.
        RESTARREP();
        GLO.W_VLR_LIQ = H * w_Sal_Hr;
        GLO.W_HRS_LIQ = H;
    }
    if (debugging()) debug(" LQ29N Reportado " + code + " horas " + num(H));
    return true;
}

// Takes the grouping's hours off H but not below 0: 10 reported less 2 leaves 8 to be valued, and
// 10 less 12 leaves 0.
void Lq29n::RESTARREP() {
    read_param(TBC_.AGRRESTARREP, "AgrRestarRep");
    if (TBC_.AGRRESTARREP.blank()) return;
    reported_off = hours_of(TBC_.AGRRESTARREP);
    if (reported_off <= 0) return;
    H -= reported_off;
    if (H < 0) H = 0;
}

// T drops the whole payment as soon as there are hours to subtract. P keeps the remaining hours at
// w_Sal_Hr, VSY pays only up to the net hours of the period, and any other kind takes the
// grouping's value and hours off separately, so the rate of what remains can change. With nothing
// to subtract the payment is untouched.
void Lq29n::RESTAR_() {
    kept_value = kept_hours = 0;
    read_param(TBC_.TIPORESTA, "TipoResta");
    const std::string kind = up(TBC_.TIPORESTA);
    if (kind == "VSY") {
        W_H_rst = O_RESTBA(VSY.AGR_CP_B.clip(), employee(), 1);
    } else {
        read_param(TBC_.AGRUP_RSTA, "Agrup_Rsta");
        if (TBC_.AGRUP_RSTA.blank()) return;
        W_H_rst = hours_of(TBC_.AGRUP_RSTA);
    }
    if (W_H_rst <= 0) return;
    unpaid_hours = GLO.W_HRS_LIQ;
    if (kind == "T") {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
    } else if (kind == "P") {
        unpaid_hours = W_H_rst;
        GLO.W_HRS_LIQ = std::max(0.0, GLO.W_HRS_LIQ - W_H_rst);
        kept_hours = GLO.W_HRS_LIQ;
        GLO.W_VLR_LIQ = kept_hours * w_Sal_Hr;
        kept_value = GLO.W_VLR_LIQ;
    } else if (kind == "VSY") {
        // For 15 days of 8 hours, 24 hours off and 80 already in HORAS_DFS, 120 - 24 - 80 leaves
        // 16. Of 24 hours to pay, 16 are then paid and 8 go unpaid.
        HorasNetas = std::max(0.0, TNM.HRS_DIA * TNM.DIAS_P - W_H_rst - GLO.HORAS_DFS);
        // Only the hours above the net hours go unpaid; the rest stays paid.
        unpaid_hours = 0;
        if (GLO.W_HRS_LIQ > HorasNetas) {
            unpaid_hours = GLO.W_HRS_LIQ - HorasNetas;
            GLO.W_HRS_LIQ = HorasNetas;
            GLO.W_VLR_LIQ = HorasNetas * w_Sal_Hr;
        }
        kept_hours = GLO.W_HRS_LIQ;
        kept_value = GLO.W_VLR_LIQ;
    } else {
        unpaid_value = value_of(TBC_.AGRUP_RSTA);
        GLO.W_VLR_LIQ = std::max(0.0, GLO.W_VLR_LIQ - unpaid_value);
        kept_value = GLO.W_VLR_LIQ;
        unpaid_hours = W_H_rst;
        GLO.W_HRS_LIQ = std::max(0.0, GLO.W_HRS_LIQ - W_H_rst);
        kept_hours = GLO.W_HRS_LIQ;
    }
    if (debugging())
        debug(" LQ29N TipoResta " + kind + " horas a restar " + num(W_H_rst) + " no pagadas " +
              num(unpaid_hours) + " quedan " + num(GLO.W_HRS_LIQ) + " valor " + num(GLO.W_VLR_LIQ));
    read_param(TBC_.CPTNOPAG, "CptNoPag");
    if (TBC_.CPTNOPAG.blank() || !(unpaid_hours > 0)) return;
    // The hours not paid, without value, under their own concept.
    CONCEPTO = TBC.CONCEPTO.str();
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = unpaid_hours;
    // MVTLIQ takes no arguments, so the other concept is posted by changing TBC.CONCEPTO and the
    // GLO amounts for one call. All are put back after it, since PROPORCIONAL and the final
    // posting go on from the kept figures.
    TBC.CONCEPTO = TBC_.CPTNOPAG.clip();
    MVTLIQ();
    TBC.CONCEPTO = CONCEPTO.str();
    GLO.W_VLR_LIQ = kept_value;
    GLO.W_HRS_LIQ = kept_hours;
}

// Scales the hours by a share of the period and values them again at w_Sal_Hr, so a value set
// before is replaced: 96 of 120 hours turn 16 hours into 12.8. A blank Proporcional, an unlisted
// mode or, outside mode S, a blank AgrupProp leaves the payment as it is.
void Lq29n::PROPORCIONAL() {
    if (up_is(TBC_.REPSINPROP, "S") && W_REP > 0) return;
    read_param(TBC_.PROPORCIONAL, "Proporcional");
    read_param(TBC_.TOMAR31, "Tomar31");
    read_param(TBC_.APLICAFCTPROP, "AplicaFctProp");
    if (TBC_.PROPORCIONAL.blank()) return;
    Horasperiodo = TNM.HRS_DIA * TNM.DIAS_P;
    if (up_is(TBC_.APLICAFCTPROP, "S")) Horasperiodo *= Fact;
    count31 = 0;
    if (up_is(TBC_.TOMAR31, "S")) {
        DIA31 = O_LASTDAY(GLO.F_FINAL);
        rt::Date end = GLO.F_FINAL;
        // A period that closes on the 30th counts as reaching the 31st. In a month of 30 days the
        // step into the next month changes nothing, as DIA31 is then not 31.
        if (rt::day_of(end) == 30) end += 1;
        if (DIA31 == 31 && rt::day_of(GLO.F_INICIAL) <= 31 && rt::day_of(end) >= 31) {
            count31 = 1;
            Horasperiodo += TNM.HRS_DIA;
        }
    }
    const std::string mode = up(TBC_.PROPORCIONAL);
    const char* routine = "LQ29N PROPORCIONAL";
    if (mode == "S") {
        GLO.W_HRS_LIQ = policy::quotient(W_BASE_H, Horasperiodo, routine) * GLO.W_HRS_LIQ;
    } else if (mode == "A" || mode == "AH" || mode == "BL" || mode == "ON" || mode == "HL") {
        W_BASEH = 0;
        if (mode == "AH") {
            read_param(TBC_.TIPHRS, "TipHrs");
            if (up_is(TBC_.TIPHRS, "M")) Horasperiodo = TNM.HORS_POR_MES;
        }
        read_param(TBC_.AGRUPPROP, "AgrupProp");
        if (TBC_.AGRUPPROP.blank()) return;
        W_BASEH = hours_of(TBC_.AGRUPPROP);
        double divisor = Horasperiodo;
        if (mode == "BL") {
            if (W_BASEH <= 0) {
                GLO.W_HRS_LIQ = 0;
                GLO.W_VLR_LIQ = 0;
                return;
            }
            // The base is compared with the period less this concept's own hours: 120 less 16
            // leaves 104, so 104 base hours pay all 16.
            Horasperiodo -= GLO.W_HRS_LIQ;
            divisor = Horasperiodo;
        } else if (mode == "ON") {
            // A period of 120 hours less three days of 8 hours counted in DOMPRD and FSTPRD leaves
            // a divisor of 96.
            ORDPRD = Horasperiodo - (DOMPRD + FSTPRD) * TNM.HRS_DIA;
            divisor = ORDPRD;
        } else if (mode == "HL") {
            NORMALES();
            ORDPRD = wTtlDia * TNM.HRS_DIA;
            divisor = ORDPRD;
        }
        // A divisor of 0 pays nothing, with a trace line.
        GLO.W_HRS_LIQ = policy::quotient(W_BASEH, divisor, routine) * GLO.W_HRS_LIQ;
    } else {
        return;
    }
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * w_Sal_Hr;
    if (debugging())
        debug(" LQ29N Proporcional " + mode + " horas del periodo " + num(Horasperiodo) +
              " dia 31 " + num(count31) + " base " + num(mode == "S" ? W_BASE_H : W_BASEH) +
              " horas " + num(GLO.W_HRS_LIQ) + " valor " + num(GLO.W_VLR_LIQ));
}

// Counts the ordinary days for mode HL, where 12 days of 8 hours make a divisor of 96. Types are
// compared as written, upper and lower case apart.
void Lq29n::NORMALES() {
    wTtlDia = count31;
    const std::string ordinary = rt::clip(VSY.CLASE_DIA.str());
    for (rt::Date d = GLO.F_INICIAL; d <= GLO.F_FINAL; ++d) {
        if (rt::clip(O_TOMTIP(d)) == ordinary) wTtlDia += 1;
    }
}

void Lq29n::MVTLIQ() {
    policy::post_result();
}

}  // namespace hours_by_day_type

// A new object on each call, so nothing held in members passes from one run to the next; what does
// pass, such as HORAS_DFS, lives in GLO.
void LQ29N() {
    hours_by_day_type::Lq29n{}.run();
}
