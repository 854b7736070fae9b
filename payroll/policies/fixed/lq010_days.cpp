// The fixed monthly value's lost days: the value turned into a value per day and paid only
// for the days left after the absences, incapacities and vacations of the chosen day types
// and the days outside the employment; the counting range (the period, the month, or from
// the last period with a state).
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/fixed/lq010.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation_ranges.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace fixed_value {

namespace {

std::string num_lq010_days(double v) {
    return rt::num_text(v);
}
template <class T>
std::string up_lq010_days(const T& field) {
    return rt::upper(rt::clip(field.str()));
}
template <class T>
bool up_is_lq010_days(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}

}  // namespace

// Turns the value into a value per day and pays it for the days left. W_VLR_LIQ holds the value
// per day between the division and the final product. For example, 300000 over 15 days is 20000 a
// day, and 2 lost days leave 13 days, or 260000.
void Lq010::RESTAUSINCVAC() {
    // The searches only add to wHrsAus and wDiaInc, so both start from 0 here. wDiaAus needs no
    // reset because BUSCARAUSVACINC overwrites it.
    wHrsAus = wDiaInc = wDiaVac = 0;
    // A value other than M, blank included, counts over the payroll period, and only that range
    // can then be moved by CONDICIONADOR.
    if (!up_is_lq010_days(TBC_.REVISAMES, "M")) {
        FINICIAL = GLO.F_INICIAL;
        FFINAL = GLO.F_FINAL;
        CONDICIONADOR();
    } else {
        FINICIAL = GLO.F_I;
        FFINAL = GLO.F_F;
    }
    BUSCARAUSVACINC();
    if (debugging())
        debug(" RESTAUSINCVAC Ausencias " + num_lq010_days(wDiaAus) + " Incapacidades " +
              num_lq010_days(wDiaInc) + " Vacaciones " + num_lq010_days(wDiaVac));
    HALLARORD_DIASTTL();
    // Without days in the period there is no value per day.
    GLO.W_VLR_LIQ = policy::quotient(GLO.W_VLR_LIQ, wTtlDia, "LQ010 RESTAUSINCVAC");
    RstDia = wDiaAus + wDiaInc + wDiaVac;
    if (debugging())
        debug(" RESTAUSINCVAC Valor dia " + num_lq010_days(GLO.W_VLR_LIQ) + " wTtlDia$ " +
              num_lq010_days(wTtlDia) + " TpOrdinario " + TBC_.TPORDINARIO.str() + " RstDia$ " +
              num_lq010_days(RstDia));
    // Cleared first because VERINGRESO runs only when Ctl_Ing is A. CONTROLINGRESO acts only on S,
    // so entry and retirement days are not applied a second time there.
    dIASiNG = 0;
    if (up_is_lq010_days(TBC_.CTL_ING, "A")) VERINGRESO();
    // dIASiNG is negative on a first payroll, which adds days: 15 total days, none lost and
    // dIASiNG at -3 pay 18 days.
    GLO.W_VLR_LIQ = (wTtlDia - RstDia - dIASiNG) * GLO.W_VLR_LIQ;
    if (debugging())
        debug(" RESTAUSINCVAC dIASiNG$ " + num_lq010_days(dIASiNG) + " Valor " +
              num_lq010_days(GLO.W_VLR_LIQ));
}

void Lq010::BUSCARAUSVACINC() {
    policy::read_param(TBC_.TIPOSDEDIAS, "TiposdeDias");
    policy::read_param(TBC_.TIPODIASREST, "TipoDiasRest");
    if (TBC_.TIPOSDEDIAS.blank()) TBC_.TIPOSDEDIAS = VSY.CLASE_DIA.str();
    // The absence and incapacity counts add onto what the caller left.
    wDiaVac = 0;
    const std::string kinds = up_lq010_days(TBC_.TIPODIASREST);
    // Each letter of TiposdeDias is one day type, handed to the two search routines through
    // PTIPDIA. A letter written twice is searched and added twice.
    for (const char c : rt::clip(TBC_.TIPOSDEDIAS.str())) {
        if (c == ' ') continue;
        PTIPDIA = std::string(1, c);
        if (kinds == "A" || kinds == "AI" || kinds == "T") O_RSTAUS();
        if (kinds == "I" || kinds == "AI" || kinds == "T") O_RSTINC();
        if (kinds == "V" || kinds == "T") {
            wDiaVac += policy::vacation_days(EMP.EMPLEADO.str(), FINICIAL, FFINAL, PTIPDIA.str());
        }
    }
    wDiaAus = wHrsAus;
    if (debugging())
        debug(" BUSCARAUSVACINC " + trace_date(FINICIAL) + " " + trace_date(FFINAL) + " wHrsAus$ " +
              num_lq010_days(wHrsAus) + " wDiaInc$ " + num_lq010_days(wDiaInc) + " wDiaVac$ " +
              num_lq010_days(wDiaVac) + " TipoDiasRest " + TBC_.TIPODIASREST.str());
}

// The leading :: calls the global function of the same name, which this member hides. Its result
// is divided by a day's hours, so wHrsAus accumulates days: 16 hours at 8 a day add 2.
void Lq010::O_RSTAUS() {
    wHrsAus +=
        policy::quotient(::O_RSTAUS(EMP.EMPLEADO.str(), FINICIAL, FFINAL, PTIPDIA.str(), " ", " "),
                         TNM.HRS_DIA, "LQ010 O_RSTAUS");
    if (debugging()) debug(" O_RSTAUS " + PTIPDIA.str() + " wHrsAus$ " + num_lq010_days(wHrsAus));
}

void Lq010::O_RSTINC() {
    wDiaInc += ::O_RSTINC(EMP.EMPLEADO.str(), FINICIAL, FFINAL, PTIPDIA.str());
    if (debugging()) debug(" O_RSTINC " + PTIPDIA.str() + " wDiaInc$ " + num_lq010_days(wDiaInc));
}

// Sets the days that the value is divided by. M takes the month's hours over a day's hours, as 240
// / 8 = 30; P, also used for a blank, takes the period's days.
void Lq010::HALLARORD_DIASTTL() {
    policy::read_param(TBC_.TPORDINARIO, "TpOrdinario");
    if (TBC_.TPORDINARIO.blank()) TBC_.TPORDINARIO = "P";
    const std::string rule = up_lq010_days(TBC_.TPORDINARIO);
    if (rule == "M") {
        wTtlDia = policy::quotient(TNM.HORS_POR_MES, TNM.HRS_DIA, "LQ010 HALLARORD_DIASTTL");
    } else if (rule == "P") {
        wTtlDia = TNM.DIAS_P;
    }
}

// May replace the period range set by RESTAUSINCVAC with an earlier start or a whole month.
// Without a condition on the concept or on the template line, the range stays as it is.
void Lq010::CONDICIONADOR() {
    if (debugging())
        debug(" CONDICIONADOR EMPC:COND_PER " + num_lq010_days(EMPC.COND_PER) + " TBC:N_CON_PER " +
              num_lq010_days(N_CON_PER));
    int on = 0;
    if (EMPC.COND_PER > 0) {
        on = 1;
        // CONDPER is one byte, so only the low eight bits of COND_PER are kept.
        CONDPER = static_cast<std::uint8_t>(EMPC.COND_PER & 0xFF);
    }
    // The concept's condition wins over the template line's.
    if (N_CON_PER != 0) {
        on = 1;
        CONDPER = N_CON_PER;
    }
    if (on == 0) return;
    policy::read_param(TBC_.VERIFICACONPER, "VerificaConper");
    const std::string test = up_lq010_days(TBC_.VERIFICACONPER);
    // E goes on only when the condition does not hold, N goes on without testing it, and any other
    // value, blank included, goes on only when it holds.
    if (test == "E") {
        if (O_CONPER(CONDPER)) return;
    } else if (test != "N") {
        if (!O_CONPER(CONDPER)) return;
    }
    policy::read_param(TBC_.BUSINCPRDANT, "BusIncPrdAnt");
    if (!up_is_lq010_days(TBC_.BUSINCPRDANT, "S")) return;
    policy::read_param(TBC_.TIPODEDIASINC, "TipodeDiasInc");
    if (up_is_lq010_days(TBC_.TIPODEDIASINC, "M")) {
        MES_();
    } else {
        PERIODO();
    }
    if (debugging())
        debug(" CONDICIONADOR BusIncPrdAnt " + TBC_.BUSINCPRDANT.str() + " TipodeDiasInc " +
              TBC_.TIPODEDIASINC.str() + " CONDPER " + num_lq010_days(CONDPER));
}

// Only FINICIAL is handed over; FFINAL stays at the end of the payroll period.
void Lq010::PERIODO() {
    policy::latest_period_start(FINICIAL, " CPR ");
}

// Takes the month of the period's end date, whatever month the period began in. February runs to
// its real last day, 28 or 29, and other months stop at the 30th.
void Lq010::MES_() {
    const long month = rt::month_of(GLO.F_FINAL);
    const long year = rt::year_of(GLO.F_FINAL);
    FINICIAL = rt::make_date(month, 1, year);
    // The 31st of a long month is outside the range.
    FFINAL = rt::make_date(month, month == 2 ? O_LASTDAY(GLO.F_FINAL) : 30, year);
}

}  // namespace fixed_value
