// Whether a retired employee is still computed: by the employee's final settlements and
// the switch "liq:CtrolRet".
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace payroll_run {

void Run::VERLQE_ESTADO() {
    ENCONTRADOLQE_ESTADO = 0;
    PERACUM = "";
    FILTRADOOTRO = " SELECT * FROM LQE  WHERE  LQE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
                   " LQE.ESTADO   = " + FNSQLFMT(LQEESTADO);
    if (debugging()) debug("FILTRADO verificarlqe " + FILTRADOOTRO);
    bool ok = LQE.send_sql(FILTRADOOTRO);
    if (!ERROR_SQL(ok)) {
        while (LQE.next()) {
            if (LQE.F_RETIRO == EMP.F_RETIRO) {
                ENCONTRADOLQE_ESTADO = 1;
                RUVAK::MOD.CNSLQE = LQE.CNS;
                PERACUM = LQE.PER_PRO_ACUM.str();
                break;
            }
        }
    }
    if (debugging())
        debug(" ENCONTRADOLQE_ESTADO# " + rt::num_text(ENCONTRADOLQE_ESTADO) + " GLO:CNSLQE " +
              rt::num_text(RUVAK::MOD.CNSLQE) + " liq:CtrolRet " + CTROLRET + " LOC:LQEESTADO " +
              LQEESTADO + " LOC:PERACUM " + PERACUM);
}

void Run::search_lqe(const char* state) {
    LQE.clear();
    LQEESTADO = state;
    VERLQE_ESTADO();
}

void Run::VERIFICARLQE() {
    bool in_period = GLO.F_INICIAL <= EMP.F_RETIRO && EMP.F_RETIRO <= GLO.F_FINAL;
    auto retired_in_period_mark = [&] {
        Ret = 2;
        RUVAK::MOD.CTROLRET = 1;
    };
    search_lqe("1");
    if (ENCONTRADOLQE_ESTADO == 0) {
        LQE.clear();
        SEGUIR = 0;
    }
    Ret = 1;
    RUVAK::MOD.INDRET = 1;
    if (debugging())
        debug(" verificarlqe liq:CtrolRet " + CTROLRET + " SEGUIR# " + rt::num_text(SEGUIR) +
              " Ret# " + rt::num_text(Ret) + " LQE:F_Retiro " + trace_date(LQE.F_RETIRO));
    std::string c = rt::upper(rt::clip(CTROLRET));
    if (c == "A") {
        if (SEGUIR == 0) {
            search_lqe("2");
            if (ENCONTRADOLQE_ESTADO == 1) SEGUIR = 1;
        }
    } else if (c == "S") {
        search_lqe("2");
        if (ENCONTRADOLQE_ESTADO == 0 && in_period && SEGUIR == 0) {
            SEGUIR = 1;
            retired_in_period_mark();
        }
    } else if (c == "H") {
        if (SEGUIR == 1 && in_period) retired_in_period_mark();
    } else if (c == "X") {
        if (SEGUIR == 0) {
            search_lqe("X");
            if (ENCONTRADOLQE_ESTADO == 1) SEGUIR = 1;
        }
        if (SEGUIR == 1 && in_period) retired_in_period_mark();
    } else if (c == "U") {
        if (SEGUIR == 0) {
            search_lqe("1");
            if (ENCONTRADOLQE_ESTADO == 1) SEGUIR = 1;
        }
    } else if (c == "P") {
        search_lqe("1");
        if (ENCONTRADOLQE_ESTADO == 1) SEGUIR = 1;
        PERNOM = GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str();
        if (debugging())
            debug(" liq:CtrolRet por P 1 SEGUIR# " + rt::num_text(SEGUIR) + "  Periodo ACUM " +
                  PERACUM + " Periodo acumulacion Periodo NOM " + PERNOM);
        if (rt::clip(PERACUM) != rt::clip(PERNOM)) SEGUIR = 0;
    }
    if (debugging())
        debug(" liq:CtrolRet " + CTROLRET + " LQE:Estado " + LQE.ESTADO.str() + " LQE:Empleado " +
              LQE.EMPLEADO.str() + " LQE:F_Retiro " + trace_date(LQE.F_RETIRO) + " Ret# " +
              rt::num_text(Ret) + " LOC:LQEESTADO " + LQEESTADO);
}

bool Run::leaver_rule() const {
    const std::string c = rt::upper(rt::clip(CTROLRET));
    return c.empty() || c == "N";
}

std::string Run::paid_leaver_condition() const {
    return "(EMP.F_RETIRO >= " + FNSQLFMT(GLO.F_INICIAL) +
           " AND NOT EXISTS (SELECT 1 FROM LQE WHERE LQE.EMPLEADO = EMP.EMPLEADO" +
           " AND LQE.F_RETIRO = EMP.F_RETIRO AND (LQE.F_ULP IS NULL OR LQE.F_ULP < " +
           FNSQLFMT(GLO.F_INICIAL) + ")))";
}

bool Run::leaver_in_period(std::string& why_not) {
    cut_at_retirement = false;
    if (!leaver_rule() || !(EMP.F_RETIRO > rt::Date{})) return false;
    const std::string retired = "retirado el " + rt::format_date(EMP.F_RETIRO, "@D6");
    if (EMP.F_RETIRO < GLO.F_INICIAL) {
        // Marked retired, the retired employees' own rules decide (a novelty reported for
        // him after he left); still marked active, no period after his last day pays him.
        if (!EMP.ESTADO.blank()) return false;
        SEGUIR = 0;
        why_not = retired + ", antes del periodo";
        return true;
    }
    // His settlement headers of this retirement: one whose last payroll paid him before the
    // period pays the days since then itself.
    FILTRADOOTRO = " SELECT * FROM LQE  WHERE  LQE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                   " AND  LQE.F_RETIRO = " + FNSQLFMT(EMP.F_RETIRO) + " ORDER BY LQE.CNS";
    RUVAK::MOD.CNSLQE = 0;
    bool settled_here = false, pending = true, computed = false;
    if (!ERROR_SQL(LQE.send_sql(FILTRADOOTRO))) {
        while (LQE.next()) {
            RUVAK::MOD.CNSLQE = LQE.CNS;
            const std::string state = rt::clip(LQE.ESTADO.str());
            // Computed or not, a settlement that counts on this period paying him up to his
            // last payroll's day leaves the period to pay him (a period reopened and
            // computed again after the settlement).
            if (LQE.F_ULP && LQE.F_ULP >= GLO.F_INICIAL) continue;
            if (state == "1") computed = true;
            settled_here = true;
            pending = state.empty() || state == "0";
        }
    }
    LQE.clear();
    // A computed settlement that pays the days since before the period: its rules are the
    // retired employees' own (its novelties).
    if (computed) {
        RUVAK::MOD.CNSLQE = 0;
        return false;
    }
    if (settled_here) {
        SEGUIR = 0;
        why_not = retired + (pending ? ", con liquidación definitiva pendiente"
                                     : ", con liquidación definitiva");
        return true;
    }
    SEGUIR = 1;
    why_not.clear();
    if (EMP.F_RETIRO < GLO.F_FINAL) {
        // Paid up to his last day: the period ends there for every concept (a last day
        // that ends the period pays it whole, its 31st as the period's days).
        cut_at_retirement = true;
        Ret = 2;
        RUVAK::MOD.CTROLRET = 1;
        RUVAK::MOD.INDRET = 1;
    }
    if (debugging())
        debug(" Retiro en el periodo " + trace_date(EMP.F_RETIRO) + " GLO:CNSLQE " +
              rt::num_text(RUVAK::MOD.CNSLQE) + " hasta el retiro " +
              rt::num_text(cut_at_retirement ? 1 : 0));
    return true;
}

}  // namespace payroll_run
