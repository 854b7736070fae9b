// The month table of the month-by-month average: the extralegal payments of the payroll or
// settlement being computed added to the month of the end date, the best month of the
// table (or the total over a divisor) as the average, and, in a settlement, the period of
// the average started on the employee's last return from vacation.
#include <string>

#include "common/average/promsal.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

// Settings pass through here before they are compared, so a lower-case "t" matches the "T" tested
// below.
std::string up_month_table(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_month_table(double v) {
    return rt::num_text(v);
}

}  // namespace

// Leaves the payments in w_Vlr or w_VlrL and, for "T" only, adds them to the month table too.
// TIPO_PANAMA zeroes both fields before the call and adds them to VlrAcut after it, so each early
// return here still leaves a usable total.
void Promsal::tomarext_() {
    if (rt::clip(PRS.EXT_AGRUP.str()).empty()) return;
    const std::string grouping = rt::clip(PRS.EXT_AGRUP.str());
    // A blank POL_DEF means a payroll, otherwise a settlement. Just one of the two fields is
    // filled per call, which is why their sum can be used below without counting a payment twice.
    if (rt::clip(TBC.POL_DEF.str()).empty())
        w_VlrL = O_BASELQ(grouping, EMP.EMPLEADO.str(), 0, 0);
    else
        w_Vlr = O_BASELD(EMP.EMPLEADO.str(), PRS.F_FIN, grouping, PRS.CPTPAG.str(), 0);
    const std::string tomar = up_month_table(variable(var("Ldf:TomarEXT")));
    if (debugging())
        debug(" Ext_Agrup " + grouping + " VlrAcut$ " + num_month_table(VlrAcut) + " TBC:POL_DEF " +
              TBC.POL_DEF.clip() + " Prs:F_fin " + trace_date(PRS.F_FIN) + " w_Vlr$ " +
              num_month_table(w_Vlr) + " w_VlrL$ " + num_month_table(w_VlrL) + " Ldf:TomarEXT " +
              tomar);
    // With an empty setting or "P" the payments raise the total but no single month, so they
    // cannot make a month the best one.
    if (tomar != "T") return;
    const double sum = w_Vlr + w_VlrL;
    if (sum <= 0) return;
    PUT = 1;
    const long month = rt::month_of(PRS.F_FIN);
    finiclt = rt::make_date(month, 1, rt::year_of(FCHINI));
    DayF = O_LASTDAY(finiclt);
    fFINclt = rt::make_date(month, static_cast<long>(DayF), rt::year_of(finiclt));
    // The month's entry, or a new one in month order.
    bool found = false;
    for (long i = 1; i <= QMESACU.records(); ++i) {
        // get loads the entry into the shared buffer and put writes that buffer back, so the
        // change must happen between the two.
        QMESACU.get(i);
        if (QMESACU.buffer.MES != month) continue;
        QMESACU.buffer.VLR += sum;
        QMESACU.put();
        found = true;
        break;
    }
    // Under "T" TIPO_PANAMA leaves out months without value, so the month may have no entry yet.
    // The one added here also raises the record count that becomes the divisor: 11 paid months
    // plus this one give 12.
    if (!found) {
        QMESACU.buffer = QmesacuEntry{static_cast<std::int32_t>(month), sum, DayF};
        QMESACU.add_sorted(
            [](const QmesacuEntry& a, const QmesacuEntry& b) { return a.MES < b.MES; });
        PUT = 2;
    }
    if (debugging())
        debug(" tomarext_ QMESACU:MES " + std::to_string(month) + " QMESACU:VLR " +
              num_month_table(QMESACU.buffer.VLR) + " QMESACU:DIAS " +
              num_month_table(QMESACU.buffer.DIAS) + " finiclt$ " + trace_date(finiclt) +
              " fFINclt$ " + trace_date(fFINclt) + " VlrAcut$ " + num_month_table(VlrAcut) +
              " PUT$ " + num_month_table(PUT));
}

void Promsal::COMPARAR_MAYOR() {
    // The best month above the mean; the first of equal best months wins.
    for (long i = 1; i <= QMESACU.records(); ++i) {
        QMESACU.get(i);
        // VLRPROMEDIOACU enters as the mean and then holds the running maximum. With months of
        // 900, 1200 and 1200 the mean is 1100: the second month replaces it, and the third is not
        // greater.
        if (QMESACU.buffer.VLR > VLRPROMEDIOACU) {
            Promes = QMESACU.buffer.VLR;
            Diasmes = QMESACU.buffer.DIAS;
            VLRPROMEDIOACU = Promes;
        }
    }
    const std::string utiliza = up_month_table(variable(var("Ldf:UtilizaDivisor")));
    double vac_divisor = number(var("Ldf:VacDivisor"));
    if (utiliza != "F") {
        // Diasmes is still 0 when no month beat the mean, for example when all months are equal.
        if (Diasmes <= 0)
            SAL_PRO_LIQ = divide(VlrAcut, DIATTLPRM, "dias del promedio");
        else
            SAL_PRO_LIQ = Promes;
    } else {
        // A missing or negative divisor becomes 1 and leaves the value whole. A best month of 1200
        // gives 40 with a divisor of 30.
        if (vac_divisor <= 0) vac_divisor = 1;
        SAL_PRO_LIQ = VLRPROMEDIOACU / vac_divisor;
    }
    debug(" Ldf:CompararMayor " + variable(var("Ldf:CompararMayor")) + " Ldf:UtilizaDivisor " +
          utiliza + " VLRPROMEDIOACU$ " + num_month_table(VLRPROMEDIOACU) + " Ldf:VacDivisor " +
          num_month_table(vac_divisor) + " VlrAcut$ " + num_month_table(VlrAcut) + " Promes$ " +
          num_month_table(Promes) + " Loc:DiaTtlPrm " + num_month_table(DIATTLPRM));
}

// Relies on FCHFNL, FCHINI and DIATTLPRM being set by the caller. When no return date qualifies,
// the start and the day count stay as they were.
void Promsal::BUSCAR_VAC() {
    rt::Date back;
    const std::string statement =
        "SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
        " ORDER BY VAC.F_REG_R";
    // A reader of its own: VAC's buffer keeps the caller's vacation.
    VacTable vacations;
    rt::OpenedHere open(vacations);
    if (!vacations.send_sql(statement)) {
        rechazada(" ERROR VAC " + std::to_string(rt::error_code()) + " " + rt::driver_message() +
                      " " + statement,
                  "las vacaciones");
        return;
    }
    while (vacations.next()) {
        // The statement selects only CNSVAC, so the record is read by its key before ESTADO and
        // F_REG_R are used.
        if (!vacations.get(vacations.VACLLAVE0)) continue;
        // Rows come in order of F_REG_R, so the last one that passes leaves the latest return in
        // back.
        if (rt::clip(vacations.ESTADO.str()) >= "2" && vacations.F_REG_R.day_number() > 0)
            back = vacations.F_REG_R;
    }
    if (back.day_number() <= 0) return;
    FCHINI = back;
    // Both ends count, hence the + 1: 1 to 30 June is 29 + 1 = 30 days.
    DIATTLPRM = rt::clip(PRS.TIPCLD.str()) == "C"
                    ? commercial_days_between(FCHFNL, FCHINI, false) + 1 + sumdiafebrero
                    : FCHFNL - FCHINI + 1;
    if (debugging())
        debug(" BUSCAR_VAC Loc:FchIni " + trace_date(FCHINI) + " Loc:DiaTtlPrm " +
              num_month_table(DIATTLPRM));
}

}  // namespace salary_average
