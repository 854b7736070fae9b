// Two early decisions of the configurable restriction policy: the search for the paid
// vacation that overlaps the period, whose state and the month rule "Rt:PrdMes" let the
// options run or end the call unpaid, and the special payment, which on leaving pays the
// concept once per payroll period of the vacation that carries its period condition.
#include <string>

#include "common/conceptvars.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/policies/restriction/rtgen.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace general_restriction {

namespace {

using restriction::debug;
using restriction::debugging;
using restriction::setting;
using restriction::setting_number;

std::string num_search(double v) {
    return rt::num_text(v);
}
std::string up_search(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::uint8_t condition_number() {
    return static_cast<std::uint8_t>(rt::to_whole(setting_number("N_Con_Per")) & 0xFF);
}

// The vacation found by the search.
struct Found {
    bool any = false;
    std::string ANOVAC, MESVAC, PRDVAC, ESTADO;
    rt::Date F_SALR{}, F_REGR{};
};

// A paid vacation record (in the VAC buffer) that overlaps the period becomes the one found;
// a later one replaces an earlier one.
void SIGUE_VAC(Found& found) {
    const std::string period =
        rt::clip(VAC.ANOP.str()) + rt::clip(VAC.MESP.str()) + rt::clip(VAC.PRDP.str());
    if (debugging())
        debug(" SIGUE_VAC " + std::to_string(VAC.ANO) + "-" + std::to_string(VAC.CNS) + " Salida " +
              trace_date(VAC.F_SAL_R) + " Regreso " + trace_date(VAC.F_REG_R) + " Estado " +
              VAC.ESTADO.str() + " Periodo " + period);
    if (period.empty() || VAC.F_REG_R < GLO.F_INICIAL || VAC.F_SAL_R > GLO.F_FINAL) return;
    found.any = true;
    found.ANOVAC = rt::clip(VAC.ANOP.str());
    found.MESVAC = rt::clip(VAC.MESP.str());
    found.PRDVAC = rt::clip(VAC.PRDP.str());
    found.F_SALR = VAC.F_SAL_R;
    found.F_REGR = VAC.F_REG_R;
    found.ESTADO = rt::clip(VAC.ESTADO.str());
}

}  // namespace

void Rtgen::BUSPRDVAC() {
    if (up_search(RT.BUSPRDVAC) != "S") return;
    CONDICPRD = 0;
    if (O_CONPER(N_CON_PER) != 0) {
        CONDICPRD = 1;
        if (rt::clip(RUVAK::MOD.TIPOPERIODO.str()) == "V") return;
    }
    RT.PRDMES = setting("Rt:PrdMes", 1);
    RT.RESTNOV = setting("Rt:RestNov", 2);
    RT.TIPOSDEDIAS = setting("Rt:TiposdeDias", 12);
    RT.TIPBASE = setting("Rt:TipBase", 12);
    Found found;
    if (RUVAK::MOD.W_VAC == 9 && RUVAK::MOD.REGQVAC >= 1 &&
        RUVAK::MOD.REGQVAC <= static_cast<std::int32_t>(GLO.GLOQVAC.records())) {
        // The record of the range being restricted.
        const GloqvacEntry& e =
            GLO.GLOQVAC.entries()[static_cast<std::size_t>(RUVAK::MOD.REGQVAC - 1)];
        VAC.clear();
        VAC.CNSVAC = e.CNSVAC;
        VAC.EMPLEADO = e.EMPLEADO.str();
        VAC.ANO = e.ANO;
        VAC.CNS = e.CNS;
        VAC.F_SAL_R = e.F_SAL_R;
        VAC.F_REG_R = e.F_REG_R;
        VAC.ESTADO = e.ESTADO.str();
        VAC.INDPER = e.INDPER.str();
        VAC.ANOP = e.ANOP.str();
        VAC.MESP = e.MESP.str();
        VAC.PRDP = e.PRDP.str();
        SIGUE_VAC(found);
    } else {
        const std::string sql =
            "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " ORDER BY VAC.ANO,VAC.CNS";
        if (debugging()) debug(" FILTRADO VAC " + sql);
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(sql)) {
            full_sql_stop(sql);
            return;
        }
        while (VAC.next()) SIGUE_VAC(found);
    }
    if (!found.any) {
        if (debugging()) debug(" BUSPRDVAC sin vacacion pagada en el periodo");
        return;
    }
    ANOVAC = found.ANOVAC;
    MESVAC = found.MESVAC;
    PRDVAC = found.PRDVAC;
    F_SALR = found.F_SALR;
    F_REGR = found.F_REGR;
    ESTADO = found.ESTADO;
    PERIODO = ANOVAC + MESVAC + PRDVAC;
    const bool by_month = up_search(RT.PRDMES) == "S";
    const bool back_inside = GLO.F_REG_R >= GLO.F_INICIAL && GLO.F_REG_R <= GLO.F_FINAL;
    bool runs = true;
    bool blank_answer = false;
    if (ESTADO == "2") {
        runs = by_month ? back_inside : CONDICPRD == 1;
        blank_answer = !runs;
    } else if (ESTADO == "3") {
        runs = !by_month;
        blank_answer = by_month;
    } else if (ESTADO == "1") {
        // Not by month: the call ends without an entry (the hours the search could work
        // out would not be entered, so they are not computed).
        runs = by_month;
    }
    if (debugging())
        debug(" BUSPRDVAC Estado " + ESTADO + " Rt:PrdMes " + RT.PRDMES + " Periodo " + PERIODO +
              " Condicion " + num_search(CONDICPRD) + (runs ? " sigue" : " sin entrada"));
    if (runs) return;
    if (blank_answer) GLO.STRING = "";
    SIGE = 0;
}

void Rtgen::PAGO_ESPECIAL() {
    GLO.W_VLR_PRO = 0;
    switch (GLO.W_VAC) {
        case 1:
        case 3:
        case 4:
        case 5:
            VERNOV = 0;
            GLO.W_VLR_LIQ = 0;
            break;
        case 2:
            BUSCAR_CPR_SAL();
            break;
        default:
            break;
    }
    GLO.W_HRS = 0;
    if (debugging())
        debug(" PAGO_ESPECIAL estado " + num_search(GLO.W_VAC) + " VERNOV " + num_search(VERNOV) +
              " valor " + num_search(GLO.W_VLR_LIQ));
    if (VERNOV != 0) {
        GLO.STRING = "1";
        add_entry();
    } else {
        GLO.STRING = "";
    }
}

void Rtgen::BUSCAR_CPR_SAL() {
    std::int32_t NroPeriodo = 0, PeriodoFin = 0;
    N_CON_PER = condition_number();
    const std::uint8_t n = N_CON_PER;
    if (debugging())
        debug(" BUSCAR_CPR_SAL QCPR1 " +
              num_search(static_cast<double>(RUVAK::MOD.QCPR1.records())));
    if (RUVAK::MOD.QCPR1.records() == 0) return;
    for (const Qcpr1Entry& e : RUVAK::MOD.QCPR1.entries()) {
        if (e.F_FIN < GLO.F_SAL_R) continue;
        if (GLO.F_REG_R < e.F_INI) break;
        PeriodoFin = 0;
        // Condition field n, or the eighth for a number outside 1 to 10.
        const rt::String<2>& field = e.CON_PER[n >= 1 && n <= 10 ? n - 1 : 7];
        if (debugging())
            debug(" BUSCAR_CPR_SAL " + e.ANO.str() + e.MES.str() + e.PRD.str() + " condicion " +
                  field.str());
        if (!rt::clip(field.str()).empty()) {
            ++NroPeriodo;
            PeriodoFin = 1;
        }
    }
    // A return in the first week of a period without the condition adds one more.
    const long back_day = rt::day_of(GLO.F_REG_R);
    if (PeriodoFin == 0 && back_day >= 1 && back_day <= 7) ++NroPeriodo;
    if (NroPeriodo > 0) {
        GLO.W_VLR_LIQ *= NroPeriodo;
        GLO.STRING = "1";
        VERNOV = 1;
    }
    if (debugging())
        debug(" BUSCAR_CPR_SAL periodos " + num_search(NroPeriodo) + " valor " +
              num_search(GLO.W_VLR_LIQ) + " GLO:STRING " + GLO.STRING.str());
}

}  // namespace general_restriction
