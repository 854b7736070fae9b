// The projection of an average computed before the end of the period it stands for: the
// days still to come are valued at the accumulated earnings of a projection grouping, or
// at the salary of the period, and combined with the average built so far.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

std::string up_projection(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_projection(double v) {
    return rt::num_text(v);
}

}  // namespace

void Promsal::ventana_proyeccion(rt::Date end_variable) {
    const bool commercial = rt::clip(PRS.TIPCLD.str()) == "C";
    auto window_from = [&](rt::Date end) {
        F_FIN_w = end;
        f_ini = commercial ? O_FCHCOMERCIAL(end, PRS.DIASPRY, "-") : end - PRS.DIASPRY;
        DiasDiv = PRS.DIASPRY;
    };
    window_from(FCHFNL);
    if (end_variable.day_number() > 0) window_from(end_variable);
    // Never before the seniority date: the days from it to the window's end.
    if (f_ini < EMP.F_ANTIGUEDAD) {
        f_ini = EMP.F_ANTIGUEDAD;
        DiasDiv = commercial ? commercial_days_between(F_FIN_w, f_ini, false) + 1 + sumdiafebrero
                             : F_FIN_w - f_ini + 1;
    }
    if (debugging())
        debug(" Proyeccion del " + trace_date(f_ini) + " al " + trace_date(F_FIN_w) + " DiasDiv$ " +
              num_projection(DiasDiv) + " Prs:DiasPry " + std::to_string(PRS.DIASPRY));
}

void Promsal::Proyecta_ACU() {
    if (rt::clip(PRS.AGRUP_CPT_PRY.str()).empty() || PRS.DIASPRY <= 0) return;
    ventana_proyeccion({});
    w_Vlr = O_SALPRO(PRS.AGRUP_CPT_PRY.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), f_ini, F_FIN_w, 0);
    DiasDiv = std::min<double>(DiasDiv, PRS.DIASPRY);
    DiasPry = DiasDiv + DIATTLPRM;
    BasePry = divide(w_Vlr, DiasDiv, "dias proyectados");
    // The daily value joins the average; the monthly one stays in VLRACU, which also keeps
    // the basic salary from standing in for an average that was found.
    VLRACU = divide(BasePry, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES * FCTJOR;
    SAL_PRO_LIQ += BasePry;
    if (debugging())
        debug("Salario Promedio + Proyeccion Acumulados " + num_projection(SAL_PRO_LIQ) +
              " w_Vlr$ " + num_projection(w_Vlr) + " BasePry$ " + num_projection(BasePry) +
              " Loc:VlrAcu " + num_projection(VLRACU));
}

void Promsal::Proyecta_DIAS() {
    if (PRS.DIASPRY < 1) return;
    const rt::Date end_variable =
        rt::Date::from_day_number(static_cast<std::int32_t>(number(var("Prs:f_finpry"))));
    ventana_proyeccion(end_variable);
    // A vacation still open that returns after the projection's end: nothing to project.
    ESTADOVAC = "";
    VerVaca();
    if (rt::clip(ESTADOVAC.str()) == "X") {
        if (debugging())
            debug(" Proyecta_DIAS vacaciones abiertas despues de " + trace_date(F_FIN_w) +
                  ": no se proyecta");
        return;
    }
    DiasDiv = std::min<double>(DiasDiv, PRS.DIASPRY);
    if (DIATTLPRM < 0) DIATTLPRM = 0;
    DiasPry = DiasDiv + DIATTLPRM;
    BasePry = divide(SLRBSCPRD, TNM.DIAS_P, "dias del periodo") * DiasDiv;
    const std::string combination =
        up_projection(rt::first_chars(variable(var("Prs:TipSalProy")), 1));
    // A combination whose divisor is 0 leaves the average as it was.
    const auto monthly_with_subsidy = [&] {
        PryBasMes = divide(SLRBSCPRD * TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA,
                           "dias y horas del periodo") *
                    FCTJOR * hslfactor;
        BasePry = PryBasMes;
        Valsubtope = PryBasMes;
        TOPESUBISIO();
        BasePry += PRS.VLRSUB;
    };
    if (combination == "B" || combination == "A") {
        if (DiasPry > 0) {
            VLRACU = (VlrAcuPry + BasePry) / DiasPry;
            SAL_PRO_LIQ = divide(VLRACU, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES *
                          (combination == "B" ? FCTJOR : 1.0);
        }
    } else if (combination == "T") {
        monthly_with_subsidy();
        if (DiasDiv > 0) {
            BasePry = divide(BasePry, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES / DiasDiv;
            SAL_PRO_LIQ += BasePry;
        }
    } else if (combination == "D") {
        if (DIATTLPRM > 0) {
            PryBas = BasePry / DIATTLPRM;
            BasePry = divide(PryBas, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES * FCTJOR;
            SAL_PRO_LIQ += BasePry;
        }
    } else if (combination == "P") {
        BasePry = BasePry * FCTJOR;
        HrsPry = DiasDiv;
    } else if (combination == "X") {
        monthly_with_subsidy();
        BasePry = BasePry / 30 * DiasDiv;
        if (DIASDIVPRY == 0) DiasDiv = 0;
        if (DIATTLPRM + DIASDIVPRY > 0) {
            SAL_PRO_LIQ -= VLRACU;
            VLRACU = VlrAcuPry + BasePry;
            DIATTLPRM += DIASDIVPRY;
            VLRACU = divide(VLRACU / DIATTLPRM, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES;
            SAL_PRO_LIQ += VLRACU;
        }
    } else {
        SAL_PRO_LIQ += BasePry;
    }
    if (debugging())
        debug(" Proyecta_DIAS Prs:TipSalProy " + combination + " DiasDiv$ " +
              num_projection(DiasDiv) + " DiasPry$ " + num_projection(DiasPry) + " BasePry$ " +
              num_projection(BasePry) + " Loc:VlrAcu " + num_projection(VLRACU) +
              " Loc:Sal_Pro_Liq " + num_projection(SAL_PRO_LIQ));
}

}  // namespace salary_average
