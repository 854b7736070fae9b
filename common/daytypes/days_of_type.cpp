// The days of one day type in the current period (Sundays, holidays or any class of the
// non-working-day calendar), less the days the employee is on vacation.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/vacation.h"
#include "common/variables.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string up_days_of_type(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// The clipped text upper-cased is v; two texts clipped and upper-cased are the same.
bool is_days_of_type(std::string_view s, std::string_view v) {
    return rt::upper_equals(rt::clip_view(s), v);
}
bool same_days_of_type(std::string_view a, std::string_view b) {
    return rt::same_upper(rt::clip_view(a), rt::clip_view(b));
}
std::string num_days_of_type(double v) {
    return rt::num_text(v);
}
std::string day(rt::Date d) {
    return rt::format_date(d, "@D6");
}

struct DiaFd {
    std::string tipo;  // the day type asked, clipped
    int debug = 0;
    std::string RevFecDNH, DNHFija, DNHReem;
    double DIAS = 0;
    std::int32_t DiaPrd = 0;
    rt::Date F_FINAL{};
    rt::Date F_Ini{};
    // State 9: the ranges of the period and the day vector of the first one. Made only in
    // that state: both are large, and an employee in another state never reads them.
    struct Ranges {
        GloqvacQueue vacations;
        GloqvacEntry vector_copy{};
    };
    std::optional<Ranges> state_9;

    std::string variable(std::string_view name, std::size_t width) const {
        return std::string(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), width));
    }
    void trace(const std::string& line) const {
        if (debug != 0) trace_line(line);
    }
    // The day loop's lines are built only while traced: formatting them for every date was
    // most of the loop's work.
    bool tracing() const { return debug != 0; }

    void read_variables() {
        debug = static_cast<int>(rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DebugAPE")));
        RevFecDNH = rt::clip(variable("LIQ:RevFecDNH", 5));
        DNHFija = variable("Liq:DNHFija", 4);
        DNHReem = variable("Liq:DNHReem", 4);
    }

    void length_of_count() {
        if (!is_days_of_type(NOM.CALENDARIO.str(), "J")) {
            const double n = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "N_Var_Per"));
            if (n >= 1 && n <= 255) {
                const std::int32_t value = LEERVRBPRD(static_cast<std::uint8_t>(n));
                if (value > 0) {
                    DiaPrd = value;
                    F_FINAL = GLO.F_INICIAL + value;
                }
            }
            if (RevFecDNH == "S") DiaPrd = static_cast<std::int32_t>(F_FINAL - GLO.F_INICIAL) + 1;
            if (tracing())
                trace(" LIQ:RevFecDNH " + RevFecDNH + " DiaPrd# " + num_days_of_type(DiaPrd));
        } else {
            DiaPrd = static_cast<std::int32_t>(GLO.F_FINAL - GLO.F_INICIAL) + 1;
            if (tracing()) trace(" DiaPrd# " + num_days_of_type(DiaPrd));
        }
    }

    std::string calendar_class() const {
        std::string clase =
            is_days_of_type(VSY.MNJ_VACAC.str(), "E") ? EMP.CLASE_VAC.clip() : EMP.CLASE_NOM.clip();
        if (same_days_of_type(DNHFija, clase) && !rt::clip(DNHReem).empty()) {
            clase = rt::clip(DNHReem);
            trace_line(" NUEVO DNH:Clase " + clase + " EMP:CLASE_VAC " + EMP.CLASE_VAC.str() +
                       " Liq:DNHFija " + DNHFija + " Liq:DNHReem " + DNHReem);
        }
        return clase;
    }

    // Whether the date, of the type asked, is a day the employee works by his vacation
    // state.
    bool counted_by_state(rt::Date D) const {
        const bool away = GLO.F_SAL_R <= D && D < GLO.F_REG_R;
        const std::string kind = up_days_of_type(CPR.TIPOPERIODO.str());
        const bool keeps_paid = is_days_of_type(GLO.BAS_PEN_V.str(), "S");
        switch (GLO.W_VAC) {
            case 2:
                if (kind != "V") return !away;
                return keeps_paid ? !(D < GLO.F_SAL_R) : !(D >= GLO.F_SAL_R);
            case 3:
                if (away) return false;
                return !(D < GLO.F_SAL_R && kind.empty() &&
                         is_days_of_type(GLO.BAS_PEN_V.str(), "N"));
            case 4:
                return !away;
            case 5:
                return !(D < GLO.F_REG_R);
            default:
                return true;
        }
    }

    // State 9: the ranges of the queue in turn set the vacation globals; the date counts
    // unless the day vector marks it a vacation day.
    bool counted_in_vector(rt::Date D) {
        for (const GloqvacEntry& e : state_9->vacations.entries()) {
            GLO.W_VAC = e.W_VAC;
            GLO.F_SAL_R = e.F_SAL_R;
            GLO.F_REG_R = e.F_REG_R;
        }
        GLO.W_VAC = 9;
        for (const GloqvacDay& d : state_9->vector_copy.FECHAS) {
            if (d.FECHA > rt::Date{} && d.FECHA == D && d.VACACIONES.str() == "V") {
                if (tracing())
                    trace(" SUMARR EN BUSCAR_EN_VECTOR " + day(D) + " vacaciones: no se cuenta");
                return false;
            }
        }
        return true;
    }

    std::int32_t run() {
        read_variables();
        tipo = rt::clip(tipo);
        DIAS = 0;
        F_Ini = GLO.F_INICIAL;
        DiaPrd = static_cast<std::int32_t>(TNM.DIAS_P);
        F_FINAL = GLO.F_FINAL;
        if (tracing())
            trace(" ------- INICIA O_DIA_FD PARA Tipo_Dia " + tipo + " periodo " +
                  day(GLO.F_INICIAL) + " - " + day(GLO.F_FINAL) + " VSY:MNJ_VACAC " +
                  VSY.MNJ_VACAC.str() + " NOM:CALENDARIO " + NOM.CALENDARIO.str());
        length_of_count();
        if ((EMP.IND_P_LIQ.blank() || rt::to_number(EMP.IND_P_LIQ.str()) == 0) &&
            EMP.F_ANTIGUEDAD > GLO.F_INICIAL) {
            // Hired inside the period: the dates before the hiring are not his.
            F_Ini = EMP.F_ANTIGUEDAD;
            DiaPrd -= static_cast<std::int32_t>(EMP.F_ANTIGUEDAD - GLO.F_INICIAL);
        }
        if (GLO.W_VAC == 9) {
            Ranges& nine = state_9.emplace();
            O_VACACI(nine.vacations);
            if (nine.vacations.records() > 0) nine.vector_copy = nine.vacations.entries().front();
            GLO.W_VAC = 9;
            if (debug == 2) {
                for (std::size_t i = 0; i < kVacationDays; ++i) {
                    const GloqvacDay& d = nine.vector_copy.FECHAS[i];
                    trace_line(" GLOQVAC:Fecha[VEFC#] " +
                               num_days_of_type(static_cast<double>(i + 1)) + " " + day(d.FECHA) +
                               " " + d.VACACIONES.str());
                }
            }
        }
        rt::OpenedHere dnh(DNH);
        for (std::int32_t pass = 0; pass < DiaPrd; ++pass, F_Ini = F_Ini + 1) {
            if (F_Ini > F_FINAL) continue;
            const std::string clase = calendar_class();
            if (tracing())
                trace(" Tipo de Dias " + tipo + " DNH:Clase " + clase + " --F_Ini$ " + day(F_Ini));
            DNH.clear();
            DNH.CLASE = clase;
            DNH.F_NOHABIL = F_Ini;
            if (!DNH.get(DNH.DNHLLAVE)) continue;
            if (DNH.CLASE_DIA.clip() != tipo) continue;
            bool counted;
            if (GLO.W_VAC == 9) {
                // A state 9 without ranges, or one the ranges were never read for, has no
                // vacation day to leave out.
                counted = !state_9 || state_9->vacations.records() == 0 || counted_in_vector(F_Ini);
            } else {
                if (tracing())
                    trace(" INICIA VE_DIA F_Ini$ " + day(F_Ini) + " GLO:W_VAC " +
                          num_days_of_type(GLO.W_VAC));
                counted = counted_by_state(F_Ini);
                if (tracing())
                    trace(" FIN VE_DIA F_Ini$ " + day(F_Ini) +
                          (counted ? " se cuenta" : " no se cuenta"));
            }
            if (counted) DIAS += 1;
        }
        if (tracing()) trace(" ------- FIN O_DIA_FD Dias$ " + num_days_of_type(DIAS));
        return static_cast<std::int32_t>(std::trunc(DIAS));
    }
};

}  // namespace

std::int32_t O_DIA_FD(std::string_view day_type) {
    DiaFd d;
    d.tipo = std::string(day_type);
    return d.run();
}
