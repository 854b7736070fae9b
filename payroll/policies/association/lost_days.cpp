// The association's days: the value prorated by the days lost in the period (absences,
// incapacities, vacations, days before a late entry), the ordinary days it is divided by,
// the counting range (the period, the month, the previous month, from an earlier period),
// and day 31 and February of the hours proration and of the vacation records.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/daytypes.h"
#include "common/periods.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation_days.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace association {

namespace {

// Day 30 of the month, or its last day in February.
rt::Date month_end_30(long month, long year) {
    const rt::Date first = rt::make_date(month, 1, year);
    // February ends on its real last day, 28 or 29. In the other months the range stops at 30, so
    // a day 31 stays outside it.
    return rt::make_date(month, month == 2 ? O_LASTDAY(first) : 30, year);
}

}  // namespace

// Chooses the range to look at, counts the days lost in it and reduces W_VLR_LIQ by the rule in
// "RestAusIncVac". The range lives in FINICIAL and FFINAL, which the counting methods read and may
// move. For "MA" the period in GLO is itself replaced during the count, so AJUSTAVAC must run
// before anything that needs the real period.
void Lq012::RESTAUSINCVAC() {
    // Absences and incapacities are accumulated by BUSCARAUSVACINC, so they have to start from 0
    // for each concept.
    wDiaAus = wDiaInc = wDiaVac = 0;
    wDiaing = 0;
    Diaing = 0;
    policy::read_param(TBC_.REVISAMES, "Revisames");
    const std::string range = up(TBC_.REVISAMES);
    if (range == "M") {
        FINICIAL = GLO.F_I;
        FFINAL = GLO.F_F;
    } else if (range == "MA") {
        // The previous month, with its vacation state.
        long month = rt::month_of(GLO.F_INICIAL) - 1;
        long year = rt::year_of(GLO.F_INICIAL);
        // January has no month 0: the range goes back to December of the year before.
        if (month == 0) {
            month = 12;
            --year;
        }
        FINICIAL = rt::make_date(month, 1, year);
        FFINAL = month_end_30(month, year);
        // The real period is set aside here for AJUSTAVAC to bring back.
        F_INICPR = GLO.F_INICIAL;
        F_FINCPR = GLO.F_FINAL;
        // Copies just the VacationContext part of GLO, and does so before O_VACACI runs for the
        // other month.
        kept_vacation = static_cast<const VacationContext&>(GLO);
        GLO.F_INICIAL = FINICIAL;
        GLO.F_FINAL = FFINAL;
        O_VACACI(GLO.GLOQVAC);
    } else {
        FINICIAL = GLO.F_INICIAL;
        FFINAL = GLO.F_FINAL;
        // Starts from the period itself; the concept's condition may widen the range.
        CONDICIONADOR();
    }
    // Hired before the period and not yet paid: the days since the entry are owed.
    if (first_payroll_pending() && EMP.F_ANTIGUEDAD < GLO.F_INICIAL) {
        FINICIAL = EMP.F_ANTIGUEDAD;
        if (rt::clip(NOM.CALENDARIO.str()) != "C") {
            // An entry on May 25 with a period from June 1 gives 7 days owed, the entry day
            // included.
            Diaing = GLO.F_INICIAL - EMP.F_ANTIGUEDAD;
        } else {
            Diaing = commercial_days_between(GLO.F_INICIAL, EMP.F_ANTIGUEDAD, false) -
                     (rt::day_of(GLO.F_INICIAL) > 30 ? 1 : 0);
        }
    }
    // Counts while GLO still holds the chosen month; the next call puts the period back.
    BUSCARAUSVACINC();
    AJUSTAVAC();
    policy::read_param(TBC_.RESTAUSINCVAC, "RestAusIncVac");
    const std::string rule = up(TBC_.RESTAUSINCVAC);
    RstDia = wDiaAus + wDiaInc + wDiaVac + wDiaing;
    if (rule == "P") {
        // "P" measures against a fixed month of 30 days: 6 days lost turn 300 into 240. Neither
        // "P" nor "T" adds the days owed in Diaing.
        GLO.W_VLR_LIQ = (30 - RstDia) * GLO.W_VLR_LIQ / 30;
    } else if (rule == "T") {
        // "T" measures against the period: with 15 days and 3 lost, 300 also becomes 240.
        GLO.W_VLR_LIQ = policy::quotient((TNM.DIAS_P - RstDia) * GLO.W_VLR_LIQ, TNM.DIAS_P,
                                         "LQ012 RESTAUSINCVAC");
    } else {
        // Sets wTtlDia, which this rule both divides by and pays. For 300 over 15 ordinary days,
        // with 5 days owed and 3 lost, the day is worth 20 and 17 days give 340.
        HALLARORD();
        DIVISORDIAS = wTtlDia;
        policy::read_param(TBC_.MNJDIATNM, "MnjDiaTNM");
        // Changes the divisor alone; the days paid still come from wTtlDia.
        if (up(TBC_.MNJDIATNM) == "S") DIVISORDIAS = TNM.DIAS_P;
        // Without ordinary days there is no value per day.
        VALORDIA = policy::quotient(GLO.W_VLR_LIQ, DIVISORDIAS, "LQ012 RESTAUSINCVAC");
        GLO.W_VLR_LIQ = VALORDIA * (wTtlDia + Diaing - RstDia);
        // Left net of the lost days; CONTROLINGRESO takes a positive wTtlDia as its number of
        // days.
        wTtlDia -= RstDia;
    }
    if (debugging())
        debug(" RESTAUSINCVAC " + trace_date(FINICIAL) + " " + trace_date(FFINAL) + " Ausencias " +
              num(wDiaAus) + " Incapacidades " + num(wDiaInc) + " Vacaciones " + num(wDiaVac) +
              " Ingreso " + num(wDiaing) + " Diaing# " + num(Diaing) + " Ordinarios " +
              num(wTtlDia) + " Valor dia " + num(VALORDIA) + " Valor " + num(GLO.W_VLR_LIQ));
}

void Lq012::BUSCARAUSVACINC() {
    policy::read_param(TBC_.TIPOSDEDIAS, "TiposdeDias");
    // The default is written into the field because HALLARORD reads the same list later.
    if (TBC_.TIPOSDEDIAS.blank()) TBC_.TIPOSDEDIAS = VSY.CLASE_DIA.str();
    policy::read_param(TBC_.TIPODIASREST, "TipoDiasRest");
    policy::read_param(TBC_.CTROLING, "CtrolIng");
    if (TBC_.CTROLING.blank()) TBC_.CTROLING = "S";
    policy::read_param(TBC_.TOPEINC, "topeInc");
    if (first_payroll_pending() && EMP.F_ANTIGUEDAD < GLO.F_INICIAL) FINICIAL = EMP.F_ANTIGUEDAD;
    // Hired inside the range: the days before the entry are lost.
    if (up(TBC_.CTROLING) == "S" && FINICIAL < EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= FFINAL) {
        // For a range from the 1st and an entry on the 10th, 9 days are lost. The start then moves
        // to the entry, so that losses are not looked for in those same days.
        wDiaing = EMP.F_ANTIGUEDAD - FINICIAL;
        FINICIAL = EMP.F_ANTIGUEDAD;
    }
    wDiaVac = 0;
    const std::string kinds = up(TBC_.TIPODIASREST);
    const bool absences = kinds == "A" || kinds == "AI" || kinds == "AV" || kinds == "T";
    const bool incapacities = kinds == "I" || kinds == "AI" || kinds == "IV" || kinds == "T";
    const bool vacations = kinds == "V" || kinds == "AV" || kinds == "IV" || kinds == "T";
    // Each letter is one day type and the results are added up, so a letter entered twice is
    // counted twice.
    for (const char c : rt::clip(TBC_.TIPOSDEDIAS.str())) {
        if (c == ' ') continue;
        PTIPDIA = std::string(1, c);
        if (absences) {
            // O_RSTAUS gives hours, while the other two counts are already in days.
            wDiaAus += policy::quotient(
                O_RSTAUS(EMP.EMPLEADO.str(), FINICIAL, FFINAL, PTIPDIA.str(), " ", " "),
                TNM.HRS_DIA, "LQ012 BUSCARAUSVACINC");
        }
        if (incapacities) wDiaInc += O_RSTINC(EMP.EMPLEADO.str(), FINICIAL, FFINAL, PTIPDIA.str());
        if (vacations) wDiaVac += vacation_days(FINICIAL, FFINAL, PTIPDIA.str());
    }
    // The first days of incapacity are not lost.
    if (TBC_.TOPEINC > 0) {
        wDiaInc -= TBC_.TOPEINC;
        if (wDiaInc <= 0) wDiaInc = 0;
    }
    if (debugging())
        debug(" BUSCARAUSVACINC " + trace_date(FINICIAL) + " " + trace_date(FFINAL) +
              " TiposdeDias " + TBC_.TIPOSDEDIAS.str() + " TipoDiasRest " +
              TBC_.TIPODIASREST.str() + " Ausencias " + num(wDiaAus) + " Incapacidades " +
              num(wDiaInc) + " Vacaciones " + num(wDiaVac) + " Ingreso " + num(wDiaing));
}

// Finds the ordinary days in wTtlDia by the rule "TpOrdinario", with "P" when it is blank. It
// relies on BUSCARAUSVACINC having read TIPOSDEDIAS and TIPODIASREST. A rule not listed below
// leaves wTtlDia as it was.
void Lq012::HALLARORD() {
    policy::read_param(TBC_.TPORDINARIO, "TpOrdinario");
    if (TBC_.TPORDINARIO.blank()) TBC_.TPORDINARIO = "P";
    policy::read_param(TBC_.QUITARSABADOS, "QuitarSabados");
    const std::string rule = up(TBC_.TPORDINARIO);
    const std::string types = rt::clip(TBC_.TIPOSDEDIAS.str());
    if (rule == "M") {
        // With 240 hours a month and 8 a day this gives 30 days.
        wTtlDia = policy::quotient(TNM.HORS_POR_MES, TNM.HRS_DIA, "LQ012 HALLARORD");
    } else if (rule == "P") {
        wTtlDia = TNM.DIAS_P;
    } else if (rule == "DH" || rule == "DHM") {
        wTtlDia = 0;
        for (const char c : types) {
            if (c == ' ') continue;
            // Walks the payroll period in GLO, both ends included, not the range FINICIAL to
            // FFINAL used for the losses.
            for (rt::Date d = GLO.F_INICIAL; d <= GLO.F_FINAL; ++d) {
                if (!rt::equal_text(O_TOMTIP(d), std::string(1, c))) continue;
                if (QUITARSABADOS(d)) ++wTtlDia;
            }
        }
    } else if (rule == "C") {
        // The period's days less the days of the types on which nothing was lost.
        const bool look_at_losses = up(TBC_.TIPODIASREST) == "T";
        double whole = 0;
        for (const char c : types) {
            // Type N is passed over, so its days are never taken off the period.
            if (c == ' ' || c == 'N' || c == 'n') continue;
            const std::string type(1, c);
            for (rt::Date d = GLO.F_INICIAL; d <= GLO.F_FINAL; ++d) {
                if (!rt::equal_text(O_TOMTIP(d), type)) continue;
                if (look_at_losses) {
                    const double lost =
                        policy::quotient(O_RSTAUS(EMP.EMPLEADO.str(), d, d, type, " ", " "),
                                         TNM.HRS_DIA, "LQ012 HALLARORD") +
                        O_RSTINC(EMP.EMPLEADO.str(), d, d, type) + vacation_days(d, d, type);
                    // A day with a loss is not taken off here, as RstDia already deducts it;
                    // otherwise it would be deducted twice.
                    if (lost > 0) continue;
                }
                ++whole;
            }
        }
        // A period of 15 days with two such days leaves 13.
        wTtlDia = TNM.DIAS_P - whole;
    }
    if (debugging())
        debug(" HALLARORD TpOrdinario " + TBC_.TPORDINARIO.str() + " QuitarSabados " +
              TBC_.QUITARSABADOS.str() + " wTtlDia$ " + num(wTtlDia));
}

// Tells whether the day is to be counted: true keeps it, false drops it. Unless the parameter is
// "S", every day is kept.
bool Lq012::QUITARSABADOS(rt::Date day) const {
    if (up(TBC_.QUITARSABADOS) != "S") return true;
    // Weekday 7 (day number modulo 7 plus 1) is a Saturday.
    return day.day_number() % 7 + 1 != 7;
}

// Decides whether the search for losses goes beyond the current period. Without a condition, or
// without "S" in "BusIncPrdAnt", FINICIAL and FFINAL stay as the caller set them.
void Lq012::CONDICIONADOR() {
    int on = 0;
    if (ASE.COND_PER > 0) {
        on = 1;
        // Keeps the low byte of the condition, as CONDPER is eight bits wide: 257 would become 1.
        CONDPER = static_cast<std::uint8_t>(ASE.COND_PER & 0xFF);
    }
    if (N_CON_PER != 0) {
        on = 1;
        // A nonzero N_CON_PER replaces the concept's own condition, so it has to be tested second.
        CONDPER = N_CON_PER;
    }
    if (on == 0) return;
    policy::read_param(TBC_.VERIFICACONPER, "VerificaConper");
    const std::string test = up(TBC_.VERIFICACONPER);
    // "E" goes on when O_CONPER is true, and otherwise lets RESTRICCIOVAC decide through EXIT. "N"
    // asks nothing. Any other text works the other way round and stops when O_CONPER is true.
    if (test == "E") {
        if (!O_CONPER(CONDPER)) {
            RESTRICCIOVAC();
            if (EXIT == 1) return;
        }
    } else if (test != "N") {
        if (O_CONPER(CONDPER)) return;
    }
    policy::read_param(TBC_.TIPODEDIASINC, "TipodeDiasInc");
    policy::read_param(TBC_.BUSINCPRDANT, "BusIncPrdAnt");
    if (up(TBC_.BUSINCPRDANT) != "S") return;
    if (up(TBC_.TIPODEDIASINC) == "M") {
        MES_();
    } else {
        PERIODO();
    }
}

// Sets the range to the month in which the period ends, from day 1 to day 30 or to the end of
// February.
void Lq012::MES_() {
    const long month = rt::month_of(GLO.F_FINAL);
    const long year = rt::year_of(GLO.F_FINAL);
    FINICIAL = rt::make_date(month, 1, year);
    FFINAL = month_end_30(month, year);
}

// FFINAL is left at the period's end, so just the start of the range can move.
void Lq012::PERIODO() {
    policy::latest_period_start(FINICIAL, " ");
}

void Lq012::AJUSTAVAC() {
    // The same test as the one that replaced the period; for other ranges F_INICPR and F_FINCPR
    // were not set by this call and must not be copied back.
    if (up(TBC_.REVISAMES) != "MA") return;
    GLO.F_INICIAL = F_INICPR;
    GLO.F_FINAL = F_FINCPR;
    // The period's vacation state and ranges come back for the employee's later concepts.
    // A "MA" that did not run the count puts back a blank state, as it always has.
    if (kept_vacation) {
        static_cast<VacationContext&>(GLO) = *kept_vacation;
    } else {
        static_cast<VacationContext&>(GLO) = VacationContext{};
    }
}

// Takes the 31st off the hours base w_Base_H when the period contains that day and nothing was
// lost on it. Fact and w_Base_H must be set before the call.
void Lq012::CTROLDIA31() {
    policy::read_param(TBC_.CTROLDIA31, "CtrolDia31");
    // Compared without changing case, so a lower-case "s" does not switch it on.
    if (TBC_.CTROLDIA31.clip() != "S") return;
    policy::read_param(TBC_.REVNOV31, "RevNov31");
    DIA31 = O_LASTDAY(GLO.F_FINAL);
    // A month without a day 31 has nothing to correct, and building the date below would make no
    // sense.
    if (DIA31 != 31) return;
    FECHA31 = rt::make_date(rt::month_of(GLO.F_FINAL), 31, rt::year_of(GLO.F_FINAL));
    if (GLO.F_INICIAL > FECHA31 || GLO.F_FINAL < FECHA31) return;
    // From here these two counters describe the 31st alone; what they held for the range is gone.
    wDiaVac = 0;
    wDiaInc = 0;
    double absent_days = 0;
    // With "N" the losses are not looked up, the counts stay 0 and the day's hours come off
    // regardless.
    if (TBC_.REVNOV31.clip() != "N") {
        const double hours = O_RSTAUS(EMP.EMPLEADO.str(), FECHA31, FECHA31, " ", " ", " ");
        wDiaInc = O_RSTINC(EMP.EMPLEADO.str(), FECHA31, FECHA31, " ");
        absent_days = policy::quotient(hours, TNM.HRS_DIA * Fact, "LQ012 CTROLDIA31");
        // An absence of part of the day does not count as lost: 4 hours of 8 give 0.5, which
        // becomes 0.
        if (absent_days < 1) absent_days = 0;
        VAC_ESP(FECHA31, FECHA31);
    }
    // Nothing lost on the 31st: a day's hours come off the hours base.
    if (absent_days + wDiaInc + wDiaVac <= 0) w_Base_H -= TNM.HRS_DIA * Fact;
    if (debugging())
        debug(" CTROLDIA31 " + trace_date(FECHA31) + " Ausencias " + num(absent_days) +
              " Incapacidades " + num(wDiaInc) + " Vacaciones " + num(wDiaVac) + " w_Base_H$ " +
              num(w_Base_H));
}

// Counts vacation days between the two dates into wDiaVac, for the day type PTIPDIA holds at the
// call. The February adjustment and the trace are handed over as functions, so the shared counting
// can call on this policy's state.
void Lq012::VAC_ESP(rt::Date from, rt::Date to) {
    std::string statement;
    const bool commercial = up(TBC_.TIPCLD) == "C";
    const bool read = vacation_days::count(
        from, to, PTIPDIA.str(), commercial,
        [this] {
            MANEJOFEBREROVAC();
            return EXTRA_FEB;
        },
        [this](const std::string& line) {
            if (debugging()) debug(line);
        },
        wDiaVac, statement);
    // A failed read ends in short_stop, so its count is not treated as a normal result.
    if (!read) short_stop();
}

void Lq012::MANEJOFEBREROVAC() {
    // Cleared before the check below, so a later call adds 0 and the completion is not counted
    // twice.
    EXTRA_FEB = 0;
    // Once per call of the policy.
    if (february_done) return;
    february_done = true;
    // Only a period that starts in February can get extra days. The flag is already set by then,
    // so the month is tested once as well.
    if (rt::month_of(GLO.F_INICIAL) != 2) return;
    policy::read_param(TBC_.RESTADIASVACFEB, "RestaDiasVacFeb");
    EXTRA_FEB = vacation_days::february_completion(TBC_.RESTADIASVACFEB.str());
}

}  // namespace association
