// An advance paid for a period the employment does not reach, taken back when it ends:
// the whole advance found in its search window (unless a deduction grouping shows it was
// already taken back), or the part for the days from the retirement to the end of the
// period the advance covered. At most one line.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"

namespace {

std::string num(double v) {
    return rt::num_text(v);
}
std::string date_text(rt::Date d) {
    return rt::format_date(d, "@D6");
}
// A variable of the concept read with the grouping relation.
std::string grouping_variable(std::string_view name, std::size_t width) {
    return rt::clip(settlement::grouped_variable(name, width));
}
// The setting carries a day number as text, not a formatted date, so a small number such as 99 can
// travel in the same field as a marker and be recognised later through day_number().
rt::Date date_variable(std::string_view name) {
    return rt::Date::from_day_number(
        settlement::to_long(rt::to_number(grouping_variable(name, 20))));
}
// The marker of a date setting that stands for the retirement month.
constexpr std::int32_t kRetirementMonth = 99;

// The working state of one call: LIQUIDA fills W_VALOR and MANUAL, and run decides from those two
// whether the line is written. The remaining fields pass the settings and the covered period on to
// BUSCAR_DESCUENTO and PROPORCIONAL.
struct Ldf93 {
    bool DEBUG = false;
    double W_VALOR = 0;
    std::int32_t MANUAL = 0;
    std::string AGRUPANTICIPO, ANTICIPOPROP, TIPCLD, TIPOCPT;
    rt::Date FINIBSQACU, FFINBSQACU, FFINANTICIPO, FPAGANTICIPO;
    rt::Date retirement, covered_from, covered_to;
    double base = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }

    void run() {
        DEBUG = settlement::debug_on();
        W_VALOR = LQD.VALOR;
        LIQUIDA();
        if (debugging()) debug(" Valor a descontar " + num(W_VALOR));
        if (MANUAL != 1 && W_VALOR > 0) GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, 0);
    }

    // Days from `from` to `to`, both counted, in 30-day months under "C".
    double days_between(rt::Date from, rt::Date to) const {
        if (TIPCLD == "C") {
            return static_cast<double>(commercial_days_between(to, from, false) + 1);
        }
        return static_cast<double>(to - from + 1);
    }

    void LIQUIDA() {
        MANUAL = 0;
        // Only an upper-case "S" stops the computation.
        if (settlement::variable_clipped("Ldf:Npag", 4) == "S") return;
        // A positive amount or a mark in MANUAL_ means the line is already settled, and MANUAL = 1
        // keeps run from writing it again. Past this point W_VALOR is not positive, so each later
        // return leaves nothing to write.
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
            MANUAL = 1;
            return;
        }
        AGRUPANTICIPO = grouping_variable("Ldf:AgrupAnticipo", 4);
        FINIBSQACU = date_variable("Ldf:FINIbsqAcu");
        FFINBSQACU = date_variable("Ldf:FfNIbsqAcu");
        FFINANTICIPO = date_variable("Ldf:FfINAnticipo");
        FPAGANTICIPO = date_variable("Ldf:FPagAnticipo");
        ANTICIPOPROP = rt::upper(grouping_variable("Ldf:AnticipoProp", 4));
        TIPCLD = grouping_variable("Ldf:TipCld", 1);
        if (TIPCLD.empty()) TIPCLD = rt::clip(NOM.CALENDARIO.str());
        retirement = LQE.F_RETIRO;
        if (rt::clip(VLD.F_RET_INCL.str()) == "S") retirement = retirement - 1;
        // This has to follow the step back above: a retirement on 1 August counted inclusively
        // becomes 31 July, and then 30 July in 30-day months.
        if (TIPCLD == "C" && rt::day_of(retirement) > 30) retirement = retirement - 1;
        TIPOCPT = rt::upper(settlement::variable_clipped("Ldf:TipoCPT", 4));
        if (debugging())
            debug(" Ldf:AgrupAnticipo " + AGRUPANTICIPO + " Ldf:TipoCPT " + TIPOCPT +
                  " Ldf:TipCld " + TIPCLD + " retiro " + date_text(retirement));
        if (AGRUPANTICIPO.empty()) return;
        if (TIPOCPT == "P") {
            const rt::Date first =
                rt::make_date(rt::month_of(retirement), 1, rt::year_of(retirement));
            long length = O_LASTDAY(first);
            // The period's end is capped at 30 just as the retirement was. If the retirement alone
            // stayed at 31, it would fall after a period ending on the 30th and the advance would
            // be dropped below. A shorter February keeps its own length.
            if (TIPCLD == "C" && length > 30) length = 30;
            const rt::Date last =
                rt::make_date(rt::month_of(retirement), length, rt::year_of(retirement));
            // The marker is looked for in the opening date alone, and when found it replaces both
            // ends, whatever the closing setting held. The search window and the covered period
            // are resolved independently.
            if (FINIBSQACU.day_number() == kRetirementMonth) {
                FINIBSQACU = first;
                FFINBSQACU = last;
            }
            if (FPAGANTICIPO.day_number() == kRetirementMonth) {
                FPAGANTICIPO = first;
                FFINANTICIPO = last;
            }
        }
        // The retirement must fall inside the covered period: after its first day and no later
        // than its last. Retiring on the last day still goes on, while retiring on the first day
        // ends here.
        if (FFINANTICIPO < retirement) return;
        if (FPAGANTICIPO.day_number() <= 0 || !(FPAGANTICIPO < retirement)) return;
        rt::Date from = FINIBSQACU;
        if (from < EMP.F_ANTIGUEDAD) from = EMP.F_ANTIGUEDAD;
        base = O_SALPRO(AGRUPANTICIPO, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        from, FFINBSQACU, 0);
        if (debugging())
            debug(" Anticipo del " + date_text(from) + " al " + date_text(FFINBSQACU) + " " +
                  num(base));
        if (!(base > 0)) return;
        covered_to = FFINANTICIPO;
        covered_from = FPAGANTICIPO;
        // A later start shortens the divisor and so raises the value of a day: 300 over days 1 to
        // 30 is 10 a day, but 15 a day when the start moves to the 11th.
        if (ANTICIPOPROP == "P" && covered_from < EMP.F_ANTIGUEDAD) covered_from = EMP.F_ANTIGUEDAD;
        if (TIPOCPT == "P") {
            // The search must come before the assignment, since it reports an advance already
            // taken back by setting base to zero.
            BUSCAR_DESCUENTO();
            W_VALOR = base;
        } else {
            PROPORCIONAL();
        }
    }

    void BUSCAR_DESCUENTO() {
        const std::string grouping = grouping_variable("Ldf:AgrupDAnticipos", 4);
        if (grouping.empty()) return;
        // The window is the period the advance covered, not the one in which the advance itself
        // was searched. With a positive total the recovery is cancelled outright rather than
        // reduced: 100 found against an advance of 500 leaves 0.
        const double deducted = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                         EMP.CLASE_NOM.str(), covered_from, covered_to, 0);
        if (deducted > 0) {
            if (debugging()) debug(" ANTICIPO YA DESCONTADO " + num(deducted));
            base = 0;
        }
    }

    void PROPORCIONAL() {
        const double divisor = days_between(covered_from, covered_to);
        // Moving the start to EMP.F_ANTIGUEDAD can put it past the end of the period; the division
        // is then skipped and W_VALOR stays as it was.
        if (!(divisor > 0)) return;
        const double per_day = base / divisor;
        // The retirement day itself is among the days taken back. An advance of 300 for 1 to 30
        // June with retirement on the 21st gives 10 a day for 10 days, so 100.
        const double days = days_between(retirement, covered_to);
        W_VALOR = per_day * days;
        if (debugging())
            debug(" Divisor " + num(divisor) + " valor dia " + num(per_day) + " dias " + num(days));
    }
};

}  // namespace

void LDF93() {
    Ldf93{}.run();
}
