// Vacation days by seniority, from a seniority table named by the concept's variables and
// prorated inside a bracket.
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tag.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

struct OVacaTag {
    rt::Date FECHA;
    std::string CONCEPTO;
    std::uint8_t DEBUG = 0;
    std::string TABLA;
    std::string TIPOLIMITE;  // "Savo:TipoLimite", clipped
    std::string TPCLD;       // "TAG:TpCld", clipped
    double LIMITE_SUP = 0;   // top limit of the table
    double DIAS_ANTG = 0;    // days per year of the count
    double ANO_ANTG = 0;     // seniority reached
    std::uint8_t W_TANT = 0;
    double DIAS = 0;  // vacation days found

    // The lookup reads the concept's variables through the current concept and the table
    // through the class in force; the caller gets both back as it had them, however the
    // call ends, so the concept it is computing and its own table are not lost.
    struct Keep {
        rt::String<4> concept_code = TBC.CONCEPTO;
        rt::String<2> table_class = GLO.CLASE_ANTG;
        ~Keep() {
            TBC.CONCEPTO = concept_code;
            GLO.CLASE_ANTG = table_class;
        }
    };

    std::string variable(const char* name) const {
        return VARCPTGEN(TBC.CONCEPTO, "No", "No", name);
    }
    std::string employee() const { return EMP.EMPLEADO.clip(); }
    bool in_days() const { return rt::upper(TIPOLIMITE) == "H"; }
    bool calendar_days() const { return rt::upper(TPCLD) == "J"; }

    double run() {
        Keep keep;
        TBC.CONCEPTO = CONCEPTO;
        if (TABLA.empty()) TABLA = rt::clip(variable("Savo:TablaAntgVac"));
        {
            rt::OpenedHere guard(TAG);
            if (TABLA.empty()) {
                trace_line(" EN OVACATAG Savo:TablaAntgVac no definida ");
                // Shown under the web host too: without a table no vacation days are due.
                rt::notice("Atención Savo:TablaAntgVac no definida " + employee(),
                           "Atención revise Savo:TablaAntgVac ", rt::Icon::Exclamation);
            } else {
                DIAS_DE_VACACIONES();
            }
        }
        if (DEBUG) {
            trace_line("------------ FIN OVACATAG Savo:TipoLimite  " + TIPOLIMITE +
                       " Savo:TablaAntgVac " + TABLA + " in:concepto " + CONCEPTO + " In:Debug " +
                       rt::num_text(DEBUG) + " loc:dias " + rt::num_text(DIAS));
            trace_line("");
        }
        return DIAS;
    }

    void DIAS_DE_VACACIONES() {
        TIPOLIMITE = rt::clip(variable("Savo:TipoLimite"));
        TPCLD = rt::clip(variable("TAG:TpCld"));
        GLO.CLASE_ANTG = TABLA;
        if (DEBUG) {
            trace_line("------------------ Inicia OVACATAG Savo:TipoLimite  " + TIPOLIMITE +
                       " Savo:TablaAntgVac " + TABLA + " in:concepto " + CONCEPTO + " In:Debug " +
                       rt::num_text(DEBUG) + " TAG:TpCld " + TPCLD);
        }
        if (!in_days()) TOPE_DE_LA_TABLA();
        DIAS_ANTG = rt::to_number(variable("Savo:Dias_antg"));
        if (!(DIAS_ANTG > 0)) DIAS_ANTG = calendar_days() ? 365 : 360;
        if (in_days()) DIAS_ANTG = 1;
        if (DEBUG) {
            const std::string line = " Savo:TipoLimite " + TIPOLIMITE + " Savo:Dias_antg " +
                                     rt::num_text(DIAS_ANTG) + " IN:f_sal_p " + trace_date(FECHA) +
                                     " EMP:f_antiguedad " + trace_date(EMP.F_ANTIGUEDAD);
            trace_line(line);
            trace_line(" ");
            trace_line(" Antes de O_TbAntg " + line);
        }
        W_TANT =
            O_TBANTG(FECHA, EMP.F_ANTIGUEDAD, static_cast<std::int32_t>(rt::truncate(DIAS_ANTG)));
        if (!W_TANT) {
            trace_line(" EN OVACATAG Atención tabla de Antiguedad Savo:TablaAntgVac " + TABLA +
                       " Para el Empleado " + employee() + " rango no encontrado");
            return;
        }
        const double days =
            calendar_days()
                ? static_cast<double>(FECHA - EMP.F_ANTIGUEDAD)
                : static_cast<double>(commercial_days_between(FECHA, EMP.F_ANTIGUEDAD, false));
        ANO_ANTG = days / DIAS_ANTG;
        if (in_days()) LIMITE_SUP = ANO_ANTG;
        if (DEBUG) {
            trace_line(" 4-. EN OVACATAG Savo:TipoLimite  " + TIPOLIMITE + " Savo:Dias_antg " +
                       rt::num_text(DIAS_ANTG) + " Ano_Antg$ " + rt::num_text(ANO_ANTG) +
                       " loc:LIMITE_SUP " + rt::num_text(LIMITE_SUP) + " TAG:LIMITE_SUP " +
                       rt::num_text(TAG.LIMITE_SUP) + " TAG:Var_AntG_01 " +
                       rt::num_text(TAG.VAR_ANTG_01) + " w_TAnt# " + rt::num_text(W_TANT) +
                       " TAG:TpCld " + TPCLD);
        }
        if (TAG.LIMITE_SUP == LIMITE_SUP) {
            // The last bracket has no end: its days are due whole.
            DIAS = TAG.VAR_ANTG_01;
        } else if (!(TAG.LIMITE_SUP > 0)) {
            trace_line(" EN OVACATAG ERROR Savo:TipoLimite " + TIPOLIMITE + " TAG:Var_AntG_01 " +
                       rt::num_text(TAG.VAR_ANTG_01) + " Ano_Antg$ " + rt::num_text(ANO_ANTG) +
                       " TAG:LIMITE_SUP " + rt::num_text(TAG.LIMITE_SUP));
            DIAS = 0;
        } else {
            // Inside a bracket the days grow with the seniority reached.
            DIAS = ANO_ANTG * TAG.VAR_ANTG_01 / TAG.LIMITE_SUP;
        }
        if (!(DIAS > 0)) {
            trace_line(
                " 5-. EN OVACATAG  Dias de Vacaciones No Ubicados tabla de Antiguedad "
                "Savo:TablaAntgVac " +
                TABLA + " Para el Empleado " + employee() + "Atención revise");
        }
    }

    // The upper limit of the table's last bracket in lower-limit order.
    void TOPE_DE_LA_TABLA() {
        const std::string statement =
            "SELECT * FROM TAG  WHERE TAG.CLASE_ANTG = " + FNSQLFMT(GLO.CLASE_ANTG) +
            " ORDER BY TAG.LIMITE_INF";
        if (!TAG.send_sql(statement)) short_stop();
        while (TAG.next()) LIMITE_SUP = TAG.LIMITE_SUP;
    }
};

}  // namespace

double OVACATAG(rt::Date date, std::string_view concept_code, std::uint8_t trace,
                std::string_view table) {
    OVacaTag p;
    p.FECHA = date;
    p.CONCEPTO = std::string(concept_code);
    p.DEBUG = trace;
    p.TABLA = rt::clip(table);
    return p.run();
}
