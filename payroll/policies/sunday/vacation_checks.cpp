// The vacation checks of the Sunday, holiday and piece-work policy: rest days are paid
// only for time the employee was not on vacation. Before computing, the period condition
// with its vacation exception and the exclusion of a window wholly on vacation; while
// computing, with "DiasVac", the window narrowed to the days outside the vacation.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/caches.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sunday_rest {

namespace {

// Applies the check to each vacation range of GLOQVAC with the global leave, return and
// state set from it; the state goes back to 9, the dates keep the last range's. Gives the
// number of ranges for which the check did not set its flag.
template <class Check>
long ranges_not_flagged(std::int32_t& flag, Check check) {
    long clear = 0;
    for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
        GLO.GLOQVAC.get(i);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        flag = 0;
        check();
        if (flag == 0) ++clear;
    }
    GLO.W_VAC = 9;
    return clear;
}

}  // namespace

void Lq030::VERCONDICIONADOR_VAC() {
    exit = 0;
    if (O_CONPER(TBC.N_CON_PER)) return;
    const std::string rule = up(TBC.RESTVAC.str());
    if (rule.empty() || rule == "N") {
        exit = 1;
        return;
    }
    SALIRPORVAC = 0;
    if (GLO.W_VAC != 9) {
        VERVACACIONES();
        if (SALIRPORVAC == 1) exit = 1;
    } else if (ranges_not_flagged(SALIRPORVAC, [this] { VERVACACIONES(); }) == 0) {
        exit = 1;
    }
}

void Lq030::VERVACACIONES() {
    const std::string rule = up(TBC.RESTVAC.str());
    // "I": kept only for an employee who leaves on vacation in the period; "E": only for
    // one on vacation the whole period.
    if (rule == "I") {
        if (GLO.W_VAC != 2) SALIRPORVAC = 1;
    } else if (rule == "E") {
        if (GLO.W_VAC != 1) SALIRPORVAC = 1;
    }
}

void Lq030::VERIFICAVAC() {
    VACTOTAL = 0;
    if (TBC.FECTIEMPO.clip() == "S" || up_is(TBC.RESTVAC.str(), "N")) return;
    SALIRPORVAC = 0;
    if (GLO.W_VAC != 9) {
        VER_VACACIONES();
        if (SALIRPORVAC == 1) VACTOTAL = 1;
    } else if (ranges_not_flagged(SALIRPORVAC, [this] { VER_VACACIONES(); }) == 0) {
        VACTOTAL = 1;
    }
    if (VACTOTAL == 1) {
        if (debugging())
            debug("No Liquidado por vACACIONES Glo:W_VAC " + rt::num_text(GLO.W_VAC) +
                  " GLO:F_SAL_R " + trace_date(GLO.F_SAL_R) + " GLO:F_REG_R " +
                  trace_date(GLO.F_REG_R));
    }
}

void Lq030::VER_VACACIONES() {
    if (GLO.W_VAC == 1 ||
        (GLO.W_VAC == 2 && GLO.F_SAL_R == GLO.F_INICIAL && GLO.F_REG_R >= F_FINT) ||
        (GLO.W_VAC == 3 && GLO.F_REG_R > F_FINT)) {
        SALIRPORVAC = 1;
    }
}

void Lq030::VERVAC() {
    if (debugging())
        debug(" TBC:DiasVac " + TBC.DIASVAC.clip() + " GLO:W_VAC " + rt::num_text(GLO.W_VAC) +
              " GLO:F_SAL_R " + trace_date(GLO.F_SAL_R));
    if (!up_is(TBC.DIASVAC.str(), "S")) return;
    if (GLO.W_VAC != 9) {
        GLOVER_VAC();
    } else {
        std::int32_t unused = 0;
        ranges_not_flagged(unused, [this] { GLOVER_VAC(); });
    }
    if (debugging())
        debug(" FIN VERVAC GLO:W_VAC " + rt::num_text(GLO.W_VAC) +
              " Ver Dias de Vacaciones Desde " + trace_date(FchIni) +
              " Ver Dias de Vacaciones Hasta " + trace_date(FchFnl));
}

void Lq030::GLOVER_VAC() {
    const std::string kind = RUVAK::MOD.TIPOPERIODO.clip();
    const bool kept_paid = up_is(GLO.BAS_PEN_V.str(), "S");
    switch (GLO.W_VAC) {
        case 1:
            PROCEDURERETURN = 1;
            break;
        case 2:
            if (kind == "V") {
                if (GLO.F_SAL_R <= GLO.F_FINAL) {
                    if (!kept_paid) {
                        FchFnl = GLO.F_SAL_R - 1;
                    } else {
                        FchIni = GLO.F_SAL_R;
                    }
                }
            } else if (GLO.F_SAL_R > GLO.F_FINAL && !kept_paid) {
                FchFnl = GLO.F_SAL_R - 1;
            }
            break;
        case 3:
            VAC_SUS();
            if (GLO.F_REG_R) FchIni = GLO.F_REG_R;
            if (SUSP == 1) {
                FchIni = GLO.F_INICIAL;
            } else if (kind.empty() && kept_paid && GLO.F_SAL_R > GLO.F_INICIAL &&
                       GLO.F_SAL_R <= GLO.F_FINAL) {
                FchIni = GLO.F_INICIAL;
            }
            break;
        case 5:
            FchIni = GLO.F_REG_R;
            break;
        default:
            break;
    }
    if (debugging())
        debug("Ver Dias de Vacaciones Del " + trace_date(FchIni) + " al " + trace_date(FchFnl) +
              " GLO:W_VAC " + rt::num_text(GLO.W_VAC));
}

void Lq030::VAC_SUS() {
    SUSP = 0;
    std::vector<std::int32_t> vacations;
    {
        rt::OpenedHere vac(VAC);
        LOC.FILTRADO =
            "SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str()) +
            " ORDER BY VAC.ANO,VAC.CNS";
        if (!VAC.send_sql(LOC.FILTRADO)) ERROR_SQL();
        while (VAC.next()) vacations.push_back(VAC.CNSVAC);
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable)
            ERROR_SQL();
    }
    rt::OpenedHere vac(VAC);
    for (std::int32_t number : vacations) {
        VAC.clear();
        VAC.CNSVAC = number;
        if (!VAC.get(VAC.VACLLAVE0)) continue;  // a record that cannot be fetched
        if (debugging())
            debug("   inicia REVISAVAC VAC:ANO " + rt::num_text(VAC.ANO) + " VAC:CNS " +
                  rt::num_text(VAC.CNS) + " VAC:SUSP " + VAC.IND_SUSP.clip());
        if (VAC.F_REG_R > GLO.F_INICIAL && VAC.F_SAL_R <= GLO.F_FINAL &&
            VAC.IND_SUSP.clip() == "1") {
            SUSP = 1;
        }
    }
    if (debugging()) debug("   FINAL VAC_SUS LOC:SUSP " + rt::num_text(SUSP));
}

void Lq030::ERROR_SQL() {
    // Outside the web host a stop; under it a counted failure in the trace and a run
    // message. Either way the concept pays nothing on partial vacation rows.
    web_aware_sql_failure(LOC.FILTRADO);
    if (is_web_host()) O_CREAMG("Vacaciones no leídas, concepto " + rt::clip(concept_code()));
    throw Stopped{};
}

}  // namespace sunday_rest
