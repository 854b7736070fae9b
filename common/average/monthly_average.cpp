// The month-by-month average of salary type "H": every calendar month the averaging period
// touches is summed whole, and the average is the total over the months (or a fixed
// divisor), optionally replaced by the best month.
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary_average {

namespace {
// Folds case so that the setting and calendar codes can be compared with upper-case letters.
std::string up_monthly_average(std::string_view s) {
    return rt::upper(rt::clip(s));
}
template <class T>
std::string num_monthly_average(T v) {
    return rt::num_text(v);
}
std::string d6(rt::Date d) {
    return rt::format_date(d, "@D6.");
}
}  // namespace

// Works in stages that depend on their order: fix the period, fill QMESACU month by month, add the
// extralegal payments, then choose the divisor and the result. The early returns do not assign
// SAL_PRO_LIQ, so it keeps the value it had before the call.
void Promsal::TIPO_PANAMA() {
    const bool settlement = !TBC.POL_DEF.blank();
    VLRACU = 0;
    HRSACU = 0;
    if (PRS.AGRUP_CPT_BA.blank()) {
        if (debugging()) debug(" Agrupacion Agrup_Cpt_BA No existe ");
        return;
    }
    if (debugging())
        debug("Iniciando TipoPANAMA Fecha Final Transferida  " + d6(PRS.F_FIN) +
              " prs:Agrup_Cpt_BA " + PRS.AGRUP_CPT_BA.clip() + " Vac:F_sal_p " + d6(VAC.F_SAL_P));
    // Without a final date a payroll concept averages up to the vacation leave.
    if (PRS.F_FIN < rt::Date::from_day_number(1) && !settlement) PRS.F_FIN = VAC.F_SAL_P;
    if (PRS.F_FIN < rt::Date::from_day_number(1)) return;
    FCHFNL = PRS.F_FIN;
    if (debugging())
        debug("Fecha Final Calculada  = Transferida " + d6(FCHFNL) + " Prs:DiaSlrPrm " +
              num_monthly_average(PRS.DIASLRPRM));
    if (PRS.DIASLRPRM < 1) return;
    // The final day belongs to the period, so 30 days ending on 30 June start on 1 June.
    FCHINI = FCHFNL - PRS.DIASLRPRM + 1;
    DIATTLPRM = PRS.DIASLRPRM;
    // Must follow the default start and day count, which it replaces when it finds a return from
    // vacation.
    if (settlement) BUSCAR_VAC();
    if (debugging())
        debug("Prs:DiaSlrPrm " + num_monthly_average(PRS.DIASLRPRM) + " TBC:POL_DEF " +
              TBC.POL_DEF.clip() + " Loc:FchIni " + d6(FCHINI));
    // The commercial calendar completes February and counts the period back again.
    const bool commercial = up_monthly_average(PRS.TIPCLD.str()) == "C";
    if (commercial) {
        SUMDIAFEBRERO();
        DIATTLPRM += sumdiafebrerol;
        // The completed count feeds the start date only up to 360 days: 358 + 2 is stored as 360,
        // while 360 + 2 leaves PRS.DIASLRPRM unchanged. DIATTLPRM keeps the larger figure either
        // way.
        if (DIATTLPRM <= 360) PRS.DIASLRPRM = static_cast<std::int32_t>(rt::truncate(DIATTLPRM));
        FCHINI = O_FCHCOMERCIAL(FCHFNL, PRS.DIASLRPRM, "-");
        if (debugging())
            debug(" Tipo panama dias salario promedio " + num_monthly_average(DIATTLPRM) +
                  " Prs:DiaSlrPrm " + num_monthly_average(PRS.DIASLRPRM) + " sumdiafebrerol# " +
                  num_monthly_average(sumdiafebrerol) + " Prs:sumdiafebrero " + sumdiafebrero_var);
        if (debugging())
            debug("Fecha Inicial " + d6(FCHINI) + " fecha final " + d6(FCHFNL) +
                  " dias salario promedio " + num_monthly_average(DIATTLPRM));
    }
    if (debugging())
        debug("Fecha Inicial " + d6(FCHINI) + " fecha final " + d6(FCHFNL) +
              " dias salario promedio " + num_monthly_average(DIATTLPRM) + " EMP:F_Antiguedad " +
              d6(EMP.F_ANTIGUEDAD) + " Prs:TipCld " + PRS.TIPCLD.clip() + " empleado: " +
              EMP.EMPLEADO.clip() + " sumdiafebrerol# " + num_monthly_average(sumdiafebrerol) +
              " Loc:DiaTtlPrm " + num_monthly_average(DIATTLPRM));
    // Hired inside the period: it starts on the seniority date.
    if (FCHINI < EMP.F_ANTIGUEDAD) {
        FCHINI = EMP.F_ANTIGUEDAD;
        if (commercial) {
            DIATTLPRM = static_cast<double>(commercial_days_between(FCHFNL, FCHINI, false) + 1 +
                                            sumdiafebrero);
        } else {
            DIATTLPRM = static_cast<double>(FCHFNL - FCHINI) + 1;
        }
        if (debugging())
            debug("Dias Totales Calculados por Ingreso " + num_monthly_average(DIATTLPRM) +
                  " Fecha Antiguedad " + d6(EMP.F_ANTIGUEDAD) + " sumdiafebrero# " +
                  num_monthly_average(sumdiafebrero));
    }
    // The months, each taken whole.
    const long first_year = rt::year_of(FCHINI);
    long mes = rt::month_of(FCHINI);
    finiclt = rt::make_date(mes, 1, first_year);
    fFINclt = rt::make_date(mes, O_LASTDAY(finiclt), first_year);
    VlrAcut = 0;
    // The table is shared with tomarext_ and COMPARAR_MAYOR, so entries of an earlier calculation
    // must be gone before the first month is added.
    QMESACU.free();
    TOMAREXT = rt::fit_at_most(variable(var("Ldf:TomarEXT")), 5);
    const std::string tomarext = up_monthly_average(TOMAREXT);
    // The test looks at the first day of the month, so a month the period only touches is still
    // summed to its last day. A period from 15 March to 10 May takes March, April and May whole
    // and stops at 1 June.
    while (FCHFNL >= finiclt) {
        const double value = O_SALPRO(PRS.AGRUP_CPT_BA.str(), EMP.EMPLEADO.str(),
                                      EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), finiclt, fFINclt, 0);
        VlrAcut += value;
        const auto days = static_cast<double>(rt::day_of(fFINclt));
        // Under "T" a month without value gets no entry and so does not count in the divisor. A
        // total of 12000 over 12 months, two of them empty, averages 1200 under "T" and 1000
        // otherwise.
        if (tomarext != "T" || value > 0) {
            QMESACU.buffer = QmesacuEntry{static_cast<std::int32_t>(mes), value, days};
            QMESACU.add();
        }
        if (debugging())
            debug(" QMESACU:MES " + num_monthly_average(mes) + " QMESACU:VLR " +
                  num_monthly_average(value) + " QMESACU:DIAS " + num_monthly_average(days) +
                  " finiclt$ " + d6(finiclt) + " fFINclt$ " + d6(fFINclt) + " VlrAcut$ " +
                  num_monthly_average(VlrAcut) + " Ldf:TomarEXT " + TOMAREXT);
        ++mes;
        // The date builder carries month 13 into January of the next year.
        finiclt = rt::make_date(mes, 1, first_year);
        fFINclt = rt::make_date(mes, O_LASTDAY(finiclt), first_year);
    }
    // tomarext_ may return without assigning either field, and fills just one when it does, so old
    // amounts would otherwise enter the total.
    w_Vlr = 0;
    w_VlrL = 0;
    if (tomarext.empty() || tomarext == "P" || tomarext == "T") tomarext_();
    VlrAcut += w_Vlr + w_VlrL;
    // Counted after tomarext_, which can add a month of its own.
    const double TOTALM = static_cast<double>(QMESACU.records());
    double divisor = TOTALM;
    UTILIZADIVISOR = rt::fit_at_most(variable(var("Ldf:UtilizaDivisor")), 5);
    VACDIVISOR = number(var("Ldf:VacDivisor"));
    // The fixed divisor replaces the month count in settlements only. Under "F" it is left out
    // here because COMPARAR_MAYOR applies it to its own result.
    if (up_monthly_average(UTILIZADIVISOR) != "F" && settlement && VACDIVISOR > 0)
        divisor = VACDIVISOR;
    if (TOTALM <= 0 || VlrAcut <= 0 || divisor <= 0) {
        trace_line("No existen promedios entre   Loc:FchIni " + d6(FCHINI) + " Loc:FchFnl " +
                   d6(FCHFNL));
        return;
    }
    VLRPROMEDIOACU = VlrAcut / divisor;
    // COMPARAR_MAYOR sets these two only when a month beats the mean and then tests Diasmes, so a
    // value left from an earlier employee would pass for a best month.
    Promes = 0;
    Diasmes = 0;
    const std::string comparar =
        up_monthly_average(rt::fit_at_most(variable(var("Ldf:CompararMayor")), 5));
    // A payroll concept is compared with the best month whatever the setting says; a settlement
    // only when it is "S". Otherwise the mean itself is the result.
    if (comparar == "S" || !settlement) {
        COMPARAR_MAYOR();
    } else {
        Promes = VLRPROMEDIOACU;
        SAL_PRO_LIQ = Promes;
    }
    if (debugging())
        debug(" VLRPROMEDIOACU$ " + num_monthly_average(VLRPROMEDIOACU) + " VlrAcut$  " +
              num_monthly_average(VlrAcut) + " TOTALM$ " + num_monthly_average(TOTALM) +
              " Promes$ " + num_monthly_average(Promes) + " Diasmes$ " +
              num_monthly_average(Diasmes) + " Prs:VacDivisor " + num_monthly_average(VACDIVISOR) +
              " Ldf:UtilizaDivisor " + UTILIZADIVISOR);
    if (debugging())
        debug("Fin TipoPANAMA Loc:Sal_Pro_Liq " + num_monthly_average(SAL_PRO_LIQ) + " Diasmes$ " +
              num_monthly_average(Diasmes) + " VlrAcut$ " + num_monthly_average(VlrAcut) +
              " Promes$ " + num_monthly_average(Promes) + " Loc:DiaTtlPrm " +
              num_monthly_average(DIATTLPRM) + " TBC:POL_DEF " + TBC.POL_DEF.clip());
}

}  // namespace salary_average
