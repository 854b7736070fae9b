// The day-31 line: a concept paid by commercial 30-day months can ask for one more day
// when its period ends on a 31st that the employee works.
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "common/movement/recording.h"
#include "common/movement/switches.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace movement {

// Runs a chain of early returns, each one meaning that no extra line is due, then puts one day's
// value and hours in GLO and hands them on through m.PASADA(). The concept variables are read
// through TBC.CONCEPTO before that buffer may be switched to the other concept, so a read moved
// below the switch would ask about the wrong concept.
void add_day31_line(MvtLiq& m) {
    const std::string on = line_switch(TBC.CONCEPTO.str(), LineSwitch::AdiDia31);
    if (m.debugging()) m.debug(" AdiDia31 " + on + " Concepto " + TBC.CONCEPTO.str());
    if (on != "S") return;
    if (O_LASTDAY(GLO.F_FINAL) != 31) return;
    if (!m.ESTADO_VACACIONES(2)) return;
    const double condition = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "N_Con_PerDia31"));
    if (condition != 0 && O_CONPER(static_cast<std::uint8_t>(condition)) == 0) return;
    const rt::Date day31 = rt::make_date(rt::month_of(GLO.F_FINAL), 31, rt::year_of(GLO.F_FINAL));
    std::string indicator =
        rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AdiDiasLab"), 10));
    if (indicator.empty()) indicator = "PNDT";
    // The 31st is both ends of the range, so the answer covers that single day; zero or less means
    // there is no line.
    if (O_DIASLBNET(day31, day31, indicator, m.DEBUG ? 1 : 0) <= 0) return;

    const std::string fixed_base = rt::upper(rt::clip(m.variable("AdiTpBaseDia31", 4)));
    const double base_value = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AdiBaseDia31"));
    const std::string other =
        rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AdiCptDia31"), 4));
    const std::string apply_factor = rt::upper(rt::clip(m.variable("AdiAplFctDia31", 4)));
    // The line goes under the other concept, which stays in the buffer for the rest of the
    // concept's recording.
    if (!other.empty()) TBC.CONCEPTO = other;
    const double base = fixed_base == "S" ? base_value : GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    const double factor = apply_factor == "S" ? O_FACTOR(EMP.JORNADA.str()) : 1;
    double value = 0;
    if (TNM.HORS_POR_MES != 0) {
        // With a base of 240000, 240 hours a month, 8 hours a day and factor 1, this gives 240000
        // / 240 * 8 = 8000. Without a fixed base the month's hours cancel out, leaving W_SALH_ACT
        // times the day's hours and the factor. Zero monthly hours give value 0, yet the line
        // still goes on with its hours.
        value = base / TNM.HORS_POR_MES * TNM.HRS_DIA * factor;
    } else {
        trace_line("O_MVTLIQ dia 31 Empleado " + EMP.EMPLEADO.clip() + " Concepto " +
                   TBC.CONCEPTO.str() + " sin horas por mes: valor 0");
    }
    GLO.W_VLR_LIQ = value;
    GLO.W_HRS_LIQ = TNM.HRS_DIA * factor;
    if (m.debugging())
        m.debug(" Adiciona dia 31 Concepto " + TBC.CONCEPTO.str() + " Empleado " +
                EMP.EMPLEADO.clip() + " glo:w_vac " + rt::num_text(GLO.W_VAC) + " glo:w_vlr_liq " +
                rt::num_text(GLO.W_VLR_LIQ) + " glo:w_hrs_liq " + rt::num_text(GLO.W_HRS_LIQ));
    m.PASADA();
}

}  // namespace movement
