// Two rules of the day-value policy: the surcharge for the employee's title, experience and
// training on a number of hours, and the weekend rest days paid at the hourly salary when
// the retirement falls on a Friday or a Saturday and the employee is marked for them.
#include <cstdint>
#include <string>

#include "common/salary.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/earnings/day_value/ldf92.h"
#include "settlement/zelot.h"

namespace day_value {

namespace {

std::string num_rest_days(double v) {
    return rt::num_text(v);
}
std::uint8_t variable_index(std::string_view name) {
    return static_cast<std::uint8_t>(settlement::variable_number(name));
}

// The paid hours by the month's hours or a grouping's lines, then the rest days.
void VERPROP(Ldf92& p, double& paid_hours) {
    if (settlement::variable_upper("Ldf:TipoProp", 5) == "V")
        paid_hours = TNM.HORS_POR_MES * p.FACTOR;
    const std::string grouping = rt::clip(settlement::grouped_variable("Ldf:AgrupPaga", 21));
    if (!grouping.empty()) {
        BASELQD(TBC.CONCEPTO.str(), rt::fit_at_most(grouping, 4));
        paid_hours = ZELOT::MOD.LDV.HRSLQD;
    }
    DESCANSOREC(p);
}

}  // namespace

void VARIABLES_(Ldf92& p) {
    if (p.TIPVAR.empty() || p.TIPVAR == "N") return;
    double total = 0;
    if (p.TIPVAR == "M") {
        const double title = LEERVRBTRB(variable_index("Ldf:titulo"));
        const double experience = LEERVRBTRB(variable_index("Ldf:Experiencia"));
        const double training = LEERVRBTRB(variable_index("Ldf:Capacitacion"));
        double training_cap = settlement::variable_number("Ldf:topeCapacitacion");
        if (!(training_cap > 0)) training_cap = 1;
        const double training_rate = settlement::variable_number("Ldf:PorcCapacitacion", 100);
        double experience_cap = settlement::variable_number("Ldf:topeexperiencia");
        if (!(experience_cap > 0)) experience_cap = 1;
        const double experience_rate = settlement::variable_number("Ldf:Porcexperiencia", 100);
        total = title + training * training_rate / training_cap +
                experience * experience_rate / experience_cap;
        if (p.debugging())
            p.debug(" Titulo " + num_rest_days(title) + " Experiencia " +
                    num_rest_days(experience) + " Capacitacion " + num_rest_days(training) +
                    " Total " + num_rest_days(total));
    }
    if (!(total > 0)) return;
    double paid_hours = 1;
    if (settlement::variable_upper("Ldf:FormaPago", 5) != "S") return;
    const double rate = total / 100;
    VERPROP(p, paid_hours);
    const double surcharge = GLO.W_SALH_ACT * rate * paid_hours;
    p.W_VALOR += surcharge;
    if (p.debugging())
        p.debug(" Horas pagadas " + num_rest_days(paid_hours) + " Recargo " +
                num_rest_days(surcharge));
}

namespace {
// The weekday as the date modulo 7, 0 being a Sunday.
bool BUSCAVIERNES(rt::Date retirement, std::int32_t friday_days, std::int32_t& days) {
    if (rt::weekday_of(retirement) != 5) return false;
    days = friday_days;
    return true;
}
bool BUSCASABADO(rt::Date retirement, std::int32_t saturday_days, std::int32_t& days) {
    if (rt::weekday_of(retirement) != 6) return false;
    days = saturday_days;
    return true;
}
}  // namespace

void DESCANSOREC(Ldf92& p) {
    if (p.DESCANSOREC.empty() || p.DESCANSOREC == "N") return;
    p.W_HORAS = 0;
    auto friday_days = static_cast<std::int32_t>(settlement::variable_number("Ldf:DiaXVier"));
    auto saturday_days = static_cast<std::int32_t>(settlement::variable_number("Ldf:DiaXSab"));
    const auto marker = static_cast<std::int32_t>(settlement::variable_number("Ldf:NroVarEmp"));
    if (friday_days < 1) friday_days = 2;
    if (saturday_days < 1) saturday_days = 1;
    if (marker < 1) return;
    const double marked = LEERVRBTRB(static_cast<std::uint8_t>(marker));
    rt::Date retirement = LQE.F_RETIRO;
    if (rt::clip(VLD.F_RET_INCL.str()) == "S") retirement = retirement - 1;
    if (marked != 1) return;
    // Two rest days for a Friday, one for a Saturday, unless set otherwise.
    std::int32_t days = 0;
    if (!BUSCAVIERNES(retirement, friday_days, days)) BUSCASABADO(retirement, saturday_days, days);
    if (p.debugging())
        p.debug(" Retiro dia de la semana " +
                num_rest_days(static_cast<double>(rt::weekday_of(retirement))) + " dias " +
                num_rest_days(days));
    if (days < 1) return;
    const double factor = O_FACTOR(EMP.JORNADA.str());
    p.W_HORAS = TNM.HRS_DIA * days * factor;
    p.W_VALOR = GLO.W_SALH_ACT * p.W_HORAS;
    LQE.CES_PAGAR = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
}

}  // namespace day_value
