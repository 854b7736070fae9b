// The vacation days of a vacation record laid into the library's 90-day vector and counted:
// the days of the period, of the leave month and of other months, of earlier months and of
// vacations paid in an earlier month, inside a window that depends on how the vacation is
// paid and on the employee's vacation state, with a day 31 and February's missing days;
// and the walk over the records moved out of the vector, each valued at the base of the
// month before its leave.
#include <string>

#include "common/conceptvars.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/contribution/lq67s_text.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using lq67s_text::as_date;
using lq67s_text::date;
using lq67s_text::num;
using lq67s_text::up;

namespace {

// A one-character mark read as a number (blank is 0).
long long mark_lq67s_vacation_vector(std::string_view text) {
    // WVAC and COLA hold their marks as text, so the count compares them as numbers through this
    // conversion.
    return rt::to_whole(rt::to_number(text));
}

// The three payment fields are joined into one key. REVISAR_VAC compares it to tell whether two
// records share a payment period, and an empty key means that the record carries no payment period
// at all.
std::string payment_period_lq67s_vacation_vector(const VacRecord& v) {
    return v.ANOP.clip() + v.MESP.clip() + v.PRDP.clip();
}

}  // namespace

// Lays the record held in VAC, from its leave date to the day before its return, one entry per
// date. The range comes from VAC, but GLO.F_SAL_R is also settled here because CONTAR_VFEC later
// reads the leave date from there. Run it before CONTAR_VFEC, which counts only dates present in
// the vector. A leave on 10 March with a return on 15 March lays the five days 10 to 14.
void Lq67s::CREARVECTORFECHAS() {
    auto& days = RUVAK::MOD.VECTORFECHA;
    const std::string way = up(TBC.BSCVAC_VECT.str());
    if (debugging())
        debug(" --INICIA CREARVECTORFECHAS TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    if (debugging())
        debug("   LOC:F_SALINI " + date(LOC.F_SALINI) + " VAC:F_Sal_R " + date(VAC.F_SAL_R) +
              " GLO:F_Sal_R " + date(GLO.F_SAL_R) + " VAC:F_Reg_R " + date(VAC.F_REG_R) +
              " LOCQVAC:REGREAL " + num(LOCQVAC.buffer.REGREAL.day_number()));
    // Filled only while unset, so when several records are laid in turn the first one supplies the
    // value and later ones leave it alone.
    if (LOC.F_SALINI <= 0) LOC.F_SALINI = VAC.F_SAL_R.day_number();
    if (GLO.F_SAL_R.day_number() < 1) GLO.F_SAL_R = VAC.F_SAL_R;
    // For way A the record's own leave date replaces even a date already set; the other ways keep
    // what is there unless it is empty.
    if (way == "A") GLO.F_SAL_R = VAC.F_SAL_R;
    if (debugging())
        debug(" --GLO:F_Sal_R " + date(GLO.F_SAL_R) + " VAC:F_Sal_R " + date(VAC.F_SAL_R) +
              " VAC:F_Reg_R " + date(VAC.F_REG_R) + " BscVac_vect " + way);
    // With no return date this gives -1, and the laying loop below then runs zero times.
    FFIN = VAC.F_REG_R.day_number() - 1;  // the last vacation day
    if (debugging())
        debug(" 1-.INICIO CREARVECTORFECHAS VAC:F_Sal_R " + date(VAC.F_SAL_R) + " VAC:F_Reg_R " +
              date(VAC.F_REG_R) + " FFIN$ " + date(FFIN) + " BscVac_vect " + way +
              " VAC:TIPO_PAG " + VAC.TIPO_PAG.clip() + " GLO:F_Final " + date(GLO.F_FINAL));
    // A record paid by month is laid only to the period's end, and its 31st when it goes on.
    if ((way == "T" || way == "C") && up(VAC.TIPO_PAG.str()) == "S") {
        // Stays 0 when the cut drops only ordinary days of the same month, and then no 31st is
        // considered.
        sepaso = 0;
        if (FFIN > GLO.F_FINAL.day_number()) {
            const rt::Date last = as_date(FFIN);
            // With a period ending 30 March and a last vacation day of 31 March the month is the
            // same, but the day 31 sets the flag. With a period ending on the 15th and a last day
            // of the 28th, the range is simply cut to the 15th.
            if (rt::month_of(last) != rt::month_of(GLO.F_FINAL) || rt::day_of(last) == 31)
                sepaso = 1;
            FFIN = GLO.F_FINAL.day_number();
        }
        // VERIFICADIA31 takes the month to look at from VEFC_FIN, so it must be set before that
        // call. CONTAR_VFEC gives it a new value for its own window.
        VEFC_FIN = FFIN;
        sumdia31 = 0;
        if (sepaso == 1) {
            VERIFICADIA31();
            // Continuing the 30 March example, sumdia31 of 1 moves the end back to the 31st; with
            // 0 the range stops at the 30th.
            FFIN += sumdia31;
        }
        if (debugging())
            debug(" NUEVA FECHA FFIN$ " + date(FFIN) + " BscVac_vect " + way + " sepaso# " +
                  num(sepaso) + " VAC:TIPO_PAG " + VAC.TIPO_PAG.clip() + " GLO:F_Final " +
                  date(GLO.F_FINAL) + " sumdia31$ " + num(sumdia31));
    }
    if (debugging())
        debug(" 2-.iNICIO CREARVECTORFECHAS  VAC:F_Sal_R " + date(VAC.F_SAL_R) + " VAC:F_Reg_R " +
              date(VAC.F_REG_R) + " FFIN$ " + date(FFIN) + " LOC:F_SALINI " + date(LOC.F_SALINI) +
              " sumdia31$ " + num(sumdia31) + " VALIDAR SI YA ESTA OCUPADO ");
    XF = 0;
    // A day number of 0 or less marks a free entry: only real dates are laid.
    const double first = VAC.F_SAL_R.day_number() > 0 ? VAC.F_SAL_R.day_number() : 1;
    // FCTL walks whole day numbers, so month and year boundaries need no handling here.
    for (FCTL = first; FCTL <= FFIN; FCTL += 1) {
        const rt::Date day = as_date(FCTL);
        bool present = false;
        // The whole vector is searched for the date before a free entry is taken. Two overlapping
        // records therefore share one entry for a common day, and that day is not counted twice.
        for (auto& d : days) {
            if (d.FECHA == day) {
                // An entry that already exists gets the vacation mark but keeps its COLA, so its
                // earlier-month mark is still that of whoever laid it first.
                d.VACACIONES = "V";
                present = true;
                break;
            }
        }
        if (present) continue;
        // XF is a position starting at 1, which leaves 0 to mean that no free entry was found.
        XF = 0;
        // The search restarts from the beginning for each day because CONTAR_VFEC empties counted
        // entries anywhere in the vector, so free places need not be at the end.
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (days[i].FECHA.day_number() < 1) {
                XF = static_cast<std::int32_t>(i + 1);
                break;
            }
        }
        // Every entry used: the record's remaining days are not laid.
        if (XF == 0) break;
        GloqvacDay& d = days[static_cast<std::size_t>(XF - 1)];
        d.FECHA = day;
        d.VACACIONES = "V";
        // CONTAR_VFEC adds a day to W_DIASANT when this mark reads as 1, so LOC.PERIDOANT must be
        // set before the record is laid.
        d.COLA = std::to_string(LOC.PERIDOANT);
        if (debugging())
            debug(" CARGAR VECTORFECHAS XF# " + num(XF) + " Fecha[XF#] " + date(d.FECHA) +
                  " FCTL$ " + date(FCTL) + " COLA[XF#] " + d.COLA.clip() + " VACACIONES[XF#] " +
                  d.VACACIONES.clip());
    }
}

// Leaves 0 or 1 in sumdia31 and does not touch the end date itself; each caller adds the result to
// its own end. VEFC_FIN must already hold the date whose month is being examined.
void Lq67s::VERIFICADIA31() {
    if (debugging())
        debug(" --Inicia verificadia31 TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    if (debugging())
        debug(" Inicial verificadia31 VAC:DIA31 " + TBC.VAC31.clip() + " GLo:VAC31 " +
              GLO.VAC31.clip());
    // Cleared on entry so that a 1 left by an earlier record cannot extend the present one.
    sumdia31 = 0;
    // O_LASTDAY gives the day of the month, 31 for March and 30 for April. A shorter month
    // therefore fails the test below whatever the concept says.
    dayFnl = O_LASTDAY(as_date(VEFC_FIN));
    if (debugging())
        debug("  tbc:VAC31 " + TBC.VAC31.clip() + " dayFnl$ " + num(dayFnl) + " VEFC_FIN$ " +
              date(VEFC_FIN));
    if (debugging()) debug("  GLO:F_FINAL " + date(GLO.F_FINAL) + "  GLO:F_F " + date(GLO.F_F));
    // The 31st counts as a vacation day at the end of the month's last period.
    if (TBC.VAC31.clip() == "2" && GLO.F_FINAL == GLO.F_F && dayFnl > 30) sumdia31 += 1;
    if (debugging())
        debug(" Final verificadia31 tbc:VAC31 " + TBC.VAC31.clip() + " GLo:VAC31 " +
              GLO.VAC31.clip() + " sumdia31$ " + num(sumdia31));
}

// Chooses a date window, decides whether the record counts at all, then counts the marked days
// inside the window and adds February's days. w_Dias, W_DIASSIG, W_DIASVA and the LOC month
// counters are added to and not cleared here, so a caller wanting the figures of one record must
// zero them first. Counting a day empties its entry, so a second call finds nothing until days are
// laid again.
void Lq67s::CONTAR_VFEC() {
    auto& days = RUVAK::MOD.VECTORFECHA;
    const std::string way = up(TBC.BSCVAC_VECT.str());
    const std::string paid = up(TBC.PAGVACMES.str());
    // Way T does not consult this flag: there a 31st that was laid and lies in the window is
    // counted.
    const bool day31_counts = TBC.VAC31.clip() == "2";
    if (debugging())
        debug(" --Inicia CONTAR_VFEC TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    // The current period is the window when PagVacMes is neither S nor N; both of those replace it
    // with F_I to F_F and adjust from there.
    VEFC_INI = GLO.F_INICIAL.day_number();
    VEFC_FIN = GLO.F_FINAL.day_number();
    if (debugging())
        debug(std::string(40, ' ') + "  1-.**CONTAR_VFEC VEFC_INI$ " + date(VEFC_INI) +
              "  VEFC_FIN$ " + date(VEFC_FIN) + " w_Dias$ " + num(w_Dias) + " PagVacMes " + paid);
    // For these ways VAC is reloaded from the GLOQVAC buffer, so the buffer must hold the record
    // to be counted. REVISAR_VAC fills both with the same record for this reason.
    if (way == "T" || way == "C" || way == "A")
        static_cast<VacRecord&>(VAC) = static_cast<const VacRecord&>(GLO.GLOQVAC.buffer);
    if (debugging())
        debug("  2-.  GLO:F_Sal_R " + date(GLO.F_SAL_R) + " GLO:F_REG_R " + date(GLO.F_REG_R) +
              " GLO:F_FINAL " + date(GLO.F_FINAL) + " GLO:W_VAC " + num(GLO.W_VAC) +
              " VAC:INDPER " + VAC.INDPER.clip() + " VAC:ANOP " + VAC.ANOP.clip() + " VAC:MESP " +
              VAC.MESP.clip());
    if (debugging())
        debug("  3-.  GLO:F_I " + date(GLO.F_I) + " GLO:F_F " + date(GLO.F_F) + " VAC:TIPO_PAG " +
              VAC.TIPO_PAG.clip() + " BscVac_vect " + way + " PagVacMes " + paid + " GLO:W_VAC " +
              num(GLO.W_VAC));
    // Starts at 1 and is only ever lowered below, so one failed test is enough to drop the record.
    siguevac = 1;
    const double f_i = GLO.F_I.day_number();
    const double f_f = GLO.F_F.day_number();
    const double leave = GLO.F_SAL_R.day_number();
    // This is the day of return, hence the last vacation day is back - 1 in the windows below.
    const double back = GLO.F_REG_R.day_number();
    // Only a vacation paid in the current month's period counts.
    const auto payment_period_test = [&] {
        // A record with a blank INDPER passes without its payment year and month being looked at.
        if (VAC.INDPER.blank()) return;
        if (up(VAC.ANOP.str()) != up(GLO.ANO.str())) siguevac = 0;
        if (up(VAC.MESP.str()) != up(GLO.MES.str())) siguevac = 0;
    };
    if (paid == "S") {
        VEFC_INI = f_i;
        VEFC_FIN = f_f;
        if (way == "C" || way == "A") {
            if (debugging())
                debug("  3.1-.  GLO:W_VAC " + num(GLO.W_VAC) + " GLO:F_REG_R " + date(GLO.F_REG_R) +
                      " GLO:F_F " + date(GLO.F_F) + " VEFC_FIN$ " + date(VEFC_FIN));
            if (GLO.W_VAC == 9) {
                // A leave before the month's end opens the window at F_I, a later one at the leave
                // date itself. For a month of 1 to 30 June, a leave on 20 June gives 1 June as the
                // start, and a leave on 3 July gives 3 July.
                VEFC_INI = leave < f_f ? f_i : leave;
                VEFC_FIN = back - 1;
            } else if (GLO.W_VAC == 1 || GLO.W_VAC == 2) {
                // The end is only ever moved later: a return inside the month leaves it at F_F.
                if (f_f < back - 1) VEFC_FIN = back - 1;
            }
            if (debugging())
                debug("  3.1.1-.  GLO:W_VAC " + num(GLO.W_VAC) + " VEFC_INI$ " + date(VEFC_INI) +
                      " VEFC_FIN$ " + date(VEFC_FIN));
        }
    } else if (paid == "N") {
        VEFC_INI = f_i;
        VEFC_FIN = f_f;
        if (way == "T" || way == "C") {
            if (up(VAC.TIPO_PAG.str()) == "S") {
                // VEFC_FIN was set to F_F just above, and the check depends on it. For these ways
                // the window grows by the 31st at most and does not follow the return date into
                // the next month.
                VERIFICADIA31();
                VEFC_FIN += sumdia31;
            }
        } else {
            // Reached by way A, way H, a blank way and any other value; T and C were settled
            // above. A state without a case keeps the plain month F_I to F_F.
            switch (GLO.W_VAC) {
                case 2:
                    // With F_F on 30 April and a return on 4 May the window ends on 3 May; with a
                    // return on 20 April it stays at 30 April.
                    if (f_f < back) VEFC_FIN = back - 1;
                    break;
                // State 4 shares the handling of state 1, including the payment period test.
                case 4:
                case 1:
                    if (f_f < back) VEFC_FIN = back - 1;
                    payment_period_test();
                    break;
                case 3:
                    // Unlike states 1, 2 and 4, the end is set without comparing, so a return
                    // inside the month shortens the window.
                    VEFC_FIN = back - 1;
                    if (way != "H" && way != "A" && !way.empty()) {
                        // A vacation that began before the month is dropped here even when its
                        // payment period matches.
                        if (leave < f_i) siguevac = 0;
                        payment_period_test();
                    }
                    if (debugging())
                        debug(" BscVac_vect " + way + " siguevac# " + num(siguevac) +
                              " GLO:W_VAC " + num(GLO.W_VAC) + " GLO:F_Sal_R " + date(GLO.F_SAL_R) +
                              " GLO:F_I " + date(GLO.F_I));
                    break;
                case 9:
                    if (way == "H" || way == "A") {
                        VEFC_INI = f_i;
                        VEFC_FIN = back - 1;
                    } else {
                        // The window opens at the leave date, so days of the month before the
                        // leave that other records laid stay out of the count.
                        VEFC_INI = leave;
                        VEFC_FIN = back;
                    }
                    break;
                default:
                    break;
            }
        }
    }
    if (debugging())
        debug(" evaluar contar vector siguevac# " + num(siguevac) + " PagVacMes " + paid +
              " BscVac_vect " + way + " GLO:W_VAC " + num(GLO.W_VAC) + " VEFC_INI$ " +
              date(VEFC_INI) + " VEFC_FIN$ " + date(VEFC_FIN));
    // The laid days remain in the vector and no counter has changed, W_DIASANT included.
    if (siguevac == 0) return;
    if (debugging())
        debug(std::string(40, ' ') + " --ANTES DEL LOOP CONTAR_VFEC VEFC_INI$ " + date(VEFC_INI) +
              " VEFC_FIN$ " + date(VEFC_FIN) + " GLO:F_Sal_R " + date(GLO.F_SAL_R) +
              " GLO:F_REG_R " + date(GLO.F_REG_R) + " w_Dias$ " + num(w_Dias));
    W_DIASANT = 0;
    // Year and month are compared as text, which orders correctly because the year comes first:
    // 202312 is below 202401. The payment period within the month plays no part in this
    // comparison.
    const std::string record_month = VAC.ANOP.clip() + VAC.MESP.clip();
    const std::string current_month = GLO.ANO.clip() + GLO.MES.clip();
    const bool paid_earlier =
        !payment_period_lq67s_vacation_vector(VAC).empty() && record_month < current_month;
    // Only the month number is kept, so the split between leave month and other months does not
    // look at the year.
    const auto leave_month = rt::month_of(GLO.F_SAL_R);
    const bool verbose = TBC.DEBUG == 2;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // The entry is taken by reference because its date is emptied once counted, which also
        // makes the place available to CREARVECTORFECHAS. Days skipped by the tests below keep
        // their date.
        GloqvacDay& d = days[i];
        VEFC = static_cast<std::int32_t>(i + 1);
        if (verbose)
            trace_line(" CONTANDO  VEFC# " + num(VEFC) + " Fecha[VEFC#] " + date(d.FECHA) +
                       " Normal[VEFC#] " + d.NORMAL.clip() + " VACACIONES[VEFC#] " +
                       d.VACACIONES.clip() + " w_Dias$ " + num(w_Dias));
        const double day = d.FECHA.day_number();
        // Both ends of the window are included. Free entries have a day number below 1 and drop
        // out here too.
        if (day < 1 || d.VACACIONES.clip() != "V" || day < VEFC_INI || day > VEFC_FIN) continue;
        if (verbose)
            trace_line("   Fecha[VEFC#] " + date(d.FECHA) + " GLO:F_FINAL " + date(GLO.F_FINAL) +
                       " WVAC[VEFC#] " + d.WVAC.clip());
        // A 31st is a vacation day only where the concept says so.
        if (way != "T" && rt::day_of(d.FECHA) == 31 && !day31_counts) {
            if (debugging())
                debug(std::string(way == "C" || way == "A" ? "  **VAC:DIA31 " : "  VAC:DIA31 ") +
                      TBC.VAC31.clip() + " dayFnl$ " + num(dayFnl) + " Fecha[VEFC#] " +
                      date(d.FECHA));
            continue;
        }
        // The per-day state mark WVAC matters only outside ways T, C and A; there the record was
        // already chosen as a whole.
        if (way != "T" && way != "C" && way != "A") {
            if (GLO.W_VAC == 2 && way != "H" &&
                mark_lq67s_vacation_vector(d.WVAC.str()) != GLO.W_VAC)
                continue;
            // In state 9 a day marked 3 is left out unless DIAS_P is 30.
            if (GLO.W_VAC == 9 && d.WVAC.clip() == "3" && TNM.DIAS_P != 30) continue;
        }
        if ((way == "C" || way == "A") && paid_earlier) {
            // These days also go into w_Dias below, so W_DIASVA is a part of the total and not an
            // addition to it.
            W_DIASVA += 1;
            if (verbose)
                trace_line("   VAC:ANOP & VAC:MESP & VAC:PRDP " +
                           payment_period_lq67s_vacation_vector(VAC) +
                           " GLO:ANO & GLO:MES & GLO:PRD " + GLO.ANO.clip() + GLO.MES.clip() +
                           GLO.PRD.clip() + " W_DIASVA$ " + num(W_DIASVA));
        }
        // The counters overlap. Take April as the month, a leave on 28 April, a return on 4 May
        // and a window reaching 3 May: w_Dias gets 6, W_DIASSIG 3, LOC.DIASMESACT 3,
        // LOC.DIASMESSAL 3 and LOC.DIASMESREG 3.
        w_Dias += 1;
        if (day > f_f) W_DIASSIG += 1;
        if (mark_lq67s_vacation_vector(d.COLA.str()) == 1) W_DIASANT += 1;
        if (day >= f_i && day <= f_f) LOC.DIASMESACT += 1;
        if (rt::month_of(d.FECHA) == leave_month)
            LOC.DIASMESSAL += 1;
        else
            LOC.DIASMESREG += 1;
        if (verbose)
            trace_line("   Blanquea Fecha[VEFC#] " + date(d.FECHA) + " VEFC_INI$ " +
                       date(VEFC_INI) + " VEFC_FIN$ " + date(VEFC_FIN) + " VEFC# " + num(VEFC) +
                       " WVAC[VEFC#] " + d.WVAC.clip() + " w_Dias$ " + num(w_Dias) +
                       " COLA[VEFC#] " + d.COLA.clip() + " W_DIASANT$ " + num(W_DIASANT) +
                       " GLO:F_F " + date(GLO.F_F) + " W_DIASVA$ " + num(W_DIASVA) +
                       " LOC:DIASMESACT " + num(LOC.DIASMESACT));
        // Each day is counted once.
        d.FECHA = rt::Date{};
    }
    if (debugging())
        debug("  DESPUES DE CONTAR_VFEC w_Dias$ " + num(w_Dias) + " antes de ver febrero " +
              " W_DIASANT$ " + num(W_DIASANT) + " W_DIASSIG$ " + num(W_DIASSIG) + " W_DIASVA$ " +
              num(W_DIASVA) + " LOC:DIASMESACT " + num(LOC.DIASMESACT) + " LOC:DIASMESSAL " +
              num(LOC.DIASMESSAL) + " LOC:DIASMESREG " + num(LOC.DIASMESREG));
    // Without a counted day February adds nothing, so a record outside the window cannot gain days
    // from it.
    if (w_Dias <= 0) return;
    // February's missing days of a 30-day month.
    sumdia = 0;
    // Any value of MNJFEB other than S, blank included, takes the path that checks calendar and
    // return date.
    if (TBC.MNJFEB.clip() != "S")
        CUENTEFEBREROPORVACACIONES();
    else
        FEBRERO();
    w_Dias += sumdia;
    // The same days are spread over the month counters so that the leave-month and other-month
    // figures keep pace with w_Dias. If sumdia is 2 and the leave was in January, both go to
    // LOC.DIASMESREG.
    if (sumdia > 0) {
        if (rt::month_of(GLO.F_SAL_R) == 2)
            LOC.DIASMESSAL += sumdia;
        else
            LOC.DIASMESREG += sumdia;
        // The current month's count takes the days only when that month is February, whatever the
        // month of leave.
        if (GLO.MES.clip() == "02") LOC.DIASMESACT += sumdia;
    }
    if (debugging())
        debug("  FIN CONTAR_VFEC w_Dias$ " + num(w_Dias) + " SUMO FEBRERO sumdia# " + num(sumdia) +
              " LOC:DIASMESSAL " + num(LOC.DIASMESSAL) + " LOC:DIASMESREG " + num(LOC.DIASMESREG) +
              " LOC:DIASMESACT " + num(LOC.DIASMESACT));
}

// Leaves sumdia at 0 unless every condition holds: the period ends in February, FebreroenBas is
// not N, the calendar is C and the return date is not before the month's last day. MANEJOFEBRERO
// is called only then.
void Lq67s::CUENTEFEBREROPORVACACIONES() {
    sumdia = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_FINAL));
    if (Mes != 2) return;
    // Read after the month test, so outside February the parameter is not fetched and
    // TBC.FEBREROENBAS keeps its earlier value.
    TBC.FEBREROENBAS = VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", "FebreroenBas");
    if (debugging())
        debug("  cuentefebreroPorVacaciones w_Dias$ " + num(w_Dias) + " Nom:Calendario " +
              NOM.CALENDARIO.clip() + " GLO:F_Reg_R " + date(GLO.F_REG_R) + " FebreroenBas " +
              TBC.FEBREROENBAS.clip());
    if (up(TBC.FEBREROENBAS.str()) == "N" || up(NOM.CALENDARIO.str()) != "C") return;
    DayF = O_LASTDAY(GLO.F_FINAL);
    // The last day is worked out for the year of the period's end, so leap years are covered: 29
    // February in 2024, 28 February in 2023. A return on that very day passes the test below; in
    // 2024 a return on the 28th does not.
    datefeb = rt::make_date(2, O_LASTDAY(rt::make_date(2, 1, rt::year_of(GLO.F_FINAL))),
                            rt::year_of(GLO.F_FINAL))
                  .day_number();
    if (RUVAK::MOD.LOCGRPPRS.DEBUG != 0)
        trace_line(" Despues de DayF$ " + num(DayF) + " datefeb$ " + date(datefeb) +
                   " GLO:F_FINAL " + date(GLO.F_FINAL) + " GLO:F_Reg_R " + date(GLO.F_REG_R));
    // The vacation reaches the end of February.
    if (GLO.F_REG_R.day_number() >= datefeb) MANEJOFEBRERO();
}

// Takes the LOCQVAC records in order and for each one loads it, settles its real leave date, lays
// its days, counts them and calls CALCULAIBC, summing the resulting VVac. The order of records
// matters because a continuation is recognised by comparing with the one before. The GLO dates and
// w_Dias are put back afterwards, while VAC, the GLOQVAC buffer and the LOC month counters stay as
// the last record left them.
void Lq67s::REVISAR_VAC() {
    const std::string way = up(TBC.BSCVAC_VECT.str());
    const bool by_payment = way == "C" || way == "A";
    if (debugging()) debug(std::string(14, ' '));
    if (debugging()) debug(" ----INICIA REVISAR_VAC--------");
    if (debugging())
        debug(" ----Por C - A - T RECORDS(LOCQVAC) " + num(static_cast<double>(LOCQVAC.records())) +
              " GLO:F_Sal_R " + date(GLO.F_SAL_R) + " GLO:F_Reg_R " + date(GLO.F_REG_R) +
              " w_diasvac$ " + num(w_diasvac) + " w_Dias$ " + num(w_Dias) + "  W_DIASVA$ " +
              num(W_DIASVA));
    F_SAL_R_WALK = GLO.F_SAL_R;
    F_REG_R_WALK = GLO.F_REG_R;
    // The walk zeroes w_Dias for each record, so the caller's total is held here until the end.
    const double days_before = w_Dias;
    VVacAcu = 0;
    // The memory of a previous record is cleared so that the first record is not taken for a
    // continuation of one from an earlier call.
    LOC.PERIODO1 = "";
    LOC.F_REGRESO = 0;
    LOC.FSALIDAR = 0;
    FSALREALANT = 0;
    // With nothing in the list CALCULAIBC runs once on the days already counted, using FSALREALO
    // as the real leave date.
    if (LOCQVAC.records() == 0) {
        FSalReal = FSALREALO;
        CALCULAIBC();
        VVacAcu += VVac;
        if (debugging())
            debug("     ---2. DESPUES CALCULAIBC VVac$ " + num(VVac) + " VVacAcu$ " + num(VVacAcu) +
                  " W_BasSalAnt$ " + num(W_BasSalAnt));
    } else {
        for (long i = 1; i <= LOCQVAC.records(); ++i) {
            if (!LOCQVAC.get(i)) continue;
            // This is a reference to the queue's buffer, so its fields belong to the current
            // record only until the next get.
            const LocqvacEntry& e = LOCQVAC.buffer;
            static_cast<VacRecord&>(VAC) = static_cast<const VacRecord&>(e);
            // Needed alongside the copy into VAC: CONTAR_VFEC reloads VAC from this buffer for
            // ways T, C and A and would otherwise count under another record's data.
            static_cast<VacRecord&>(GLO.GLOQVAC.buffer) = static_cast<const VacRecord&>(e);
            GLO.F_SAL_R = VAC.F_SAL_R;
            GLO.F_REG_R = VAC.F_REG_R;
            if (debugging()) debug("     ----------------");
            if (debugging())
                debug("     GLO:FSalReal " + date(FSalReal) + " LOC:F_REGRESO " +
                      date(LOC.F_REGRESO) + " LOC:PERIODO1 " + LOC.PERIODO1.clip() +
                      " VAC:ANOP & VAC:MESP & VAC:PRDP " +
                      payment_period_lq67s_vacation_vector(VAC));
            // For ways other than T, C and A this value survives when the record continues the
            // previous one. Way T skips it, so there a continuing record keeps the date carried
            // over from the record before.
            if (way != "T") FSalReal = VAC.FSALR.day_number();
            LOC.DIASMESACT = 0;
            LOC.DIASMESSAL = 0;
            LOC.DIASMESREG = 0;
            LOC.FSALIDAR = VAC.FSALR.day_number();
            if (debugging())
                debug("      VAC:F_SAL_R " + date(VAC.F_SAL_R) + " GLO:F_Reg_R " +
                      date(GLO.F_REG_R) + " GLO:W_VAC " + num(GLO.W_VAC) + " VAC:FSALR " +
                      date(VAC.FSALR) + " LOC:FSALIDAR " + date(LOC.FSALIDAR) +
                      " LOCQVAC:REGREAL " + date(e.REGREAL) + " BscVac_vect " + way +
                      " LOC:F_REGRESO " + date(LOC.F_REGRESO) + " GLO:FSalRealAnt " +
                      date(FSALREALANT));
            // A record that continues the previous one keeps its real leave date.
            const bool continues = VAC.F_SAL_R.day_number() == LOC.F_REGRESO;
            if (by_payment) {
                // For C and A adjoining dates are not enough; the payment period must match as
                // well. If one record returns on 16 May and the next leaves on 16 May in the same
                // payment period, the second keeps the first one's real date.
                if (payment_period_lq67s_vacation_vector(VAC) != LOC.PERIODO1.clip() ||
                    !continues) {
                    FSalReal = e.REGREAL.day_number();
                    FSALREALANT = FSalReal;
                } else {
                    // FSALREALANT is not changed in this branch, so a chain of three or more
                    // records keeps the date of its first.
                    FSalReal = static_cast<std::int32_t>(FSALREALANT);
                }
                if (debugging())
                    debug("     1. GLO:FSalReal " + date(FSalReal) + " LOCQVAC:REGREAL " +
                          date(e.REGREAL) + " GLO:FSalRealAnt " + date(FSALREALANT));
            } else {
                if (debugging())
                    debug("     2.0 LOC:F_REGRESO " + date(LOC.F_REGRESO) + " VAC:F_SAL_R " +
                          date(VAC.F_SAL_R) + " GLO:FSalReal " + date(FSalReal) + " LOC:FSALIDAR " +
                          date(LOC.FSALIDAR) + " LOCQVAC:REGREAL " + date(e.REGREAL));
                if (!continues) FSalReal = e.REGREAL.day_number();
                if (debugging())
                    debug("     2. GLO:FSalReal " + date(FSalReal) + " LOCQVAC:REGREAL " +
                          date(e.REGREAL));
            }
            // CONTAR_VFEC adds to w_Dias, so without this the days of earlier records would be
            // valued again.
            w_Dias = 0;
            CREARVECTORFECHAS();
            if (debugging())
                debug("     ---IR CONTAR_VFEC GLO:F_Sal_R " + date(GLO.F_SAL_R) + " GLO:F_Reg_R " +
                      date(GLO.F_REG_R) + " w_Dias$ " + num(w_Dias) + " GLO:FSalReal " +
                      date(FSalReal));
            CONTAR_VFEC();
            if (debugging())
                debug("     ---IR CALCULAIBC GLO:F_Sal_R " + date(GLO.F_SAL_R) + " GLO:F_Reg_R " +
                      date(GLO.F_REG_R) + " w_Dias$ " + num(w_Dias) + " VVacAcu$ " + num(VVacAcu) +
                      " W_BasSalAnt$ " + num(W_BasSalAnt));
            // Called even when CONTAR_VFEC dropped the record; w_Dias is then 0.
            CALCULAIBC();
            VVacAcu += VVac;
            if (debugging())
                debug("     ---1. DESPUES CALCULAIBC VVac$ " + num(VVac) + " VVacAcu$ " +
                      num(VVacAcu) + " W_BasSalAnt$ " + num(W_BasSalAnt));
            // Stored after the record is valued, for the continuation test of the next one;
            // setting them earlier would make a record be compared with itself.
            LOC.PERIODO1 = payment_period_lq67s_vacation_vector(VAC);
            LOC.F_REGRESO = VAC.F_REG_R.day_number();
            LOC.FSALIDAR = VAC.FSALR.day_number();
        }
        // The walk overwrote both dates with those of each record, and code running after this
        // method would otherwise see the last one's.
        GLO.F_SAL_R = F_SAL_R_WALK;
        GLO.F_REG_R = F_REG_R_WALK;
        w_Dias = days_before;
    }
    if (debugging())
        debug("     ---3. BscVac_vect " + way + " VVac$ " + num(VVac) + " VVacAcu$ " +
              num(VVacAcu) + " W_BasSalAnt$ " + num(W_BasSalAnt) + " RevisaVacInd " +
              TBC.REVISAVACIND.clip());
    // With two records valued at 100 and 50 and W_BasSalAnt at 30, ways C and A give 180. Other
    // ways give 150 when REVISAVACIND is S; otherwise VVac stays at 50, the value of the last
    // record alone.
    if (by_payment) {
        VVac = VVacAcu + W_BasSalAnt;
        W_DLABANT += W_DIASA;
    } else if (TBC.REVISAVACIND.clip() == "S") {
        VVac = VVacAcu;
    }
    if (debugging())
        debug("    VVac$ " + num(VVac) + " VVacAcu$ " + num(VVacAcu) + " W_BasSalAnt$ " +
              num(W_BasSalAnt) + " W_DLABANT$ " + num(W_DLABANT) + " W_DIASA$ " + num(W_DIASA));
}

}  // namespace contribution
