// The benefit share of an integral salary: an integral salary pays, in one amount, the
// salary and the benefits it stands for, and the benefit share (the benefits factor, a
// percentage) is shown as a concept of its own. The share is taken of a base grouping, of
// the grouping's hours at the hourly salary, or of the hours at the benefit part of one
// hour, and posted with the basic hours the basic-salary concept left.
#include <cstdint>
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/salary/quotient.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

struct Lq056 {
    // The concept's settings.
    rt::String<4> AGRUP_CPT_AC;
    rt::String<1> PM1PS1, PM1PS2, PM1PS3;
    std::uint8_t DEBUG = 0;
    rt::String<5> TIPCAL;
    rt::String<1> TPFACT_PRES;
    // Working values.
    double FACT_PREST = 0;  // FACT_PREST$: benefits factor in percent
    double W_HRS = 0;       // W_HRS$, W_VLR$: hours and value of the base
    double W_VLR = 0;
    double SALARIOPRESTACIONAL_ = 0;  // SALARIOPRESTACIONAL$: benefit part of one hour
    double WFCTPRS = 0;               // WFCTPRS$
    double WBSETTL = 0;               // WBSETTL$
    double SalarioFactor = 0;         // SalarioFactor$
    double SALARIOMES = 0;

    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }
    double divide(double n, double d, std::string_view divisor) const {
        return salary::guarded_quotient(n, d, "LQ056", EMP.EMPLEADO.str(), divisor);
    }
    double grouping(std::uint8_t hours) const {
        return O_BASELQ(AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), hours, GLO.WSUMAJU);
    }

    void run() {
        DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
        trace("VSY:Rel_Salin " + VSY.REL_SALIN.str() + " EMP:Rel_Laboral " + EMP.REL_LABORAL.str());
        if (!rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) return;
        PM1PS2 = policy::variable("Pm1Ps2");
        TIPCAL = policy::variable("TipCal");
        if (PM1PS2.str() != "V" && EMP.FACT_PREST <= 0) return;
        FACT_PREST = VSY.PORC_SAL_INT;
        if (EMP.FACT_PREST > 0) FACT_PREST = EMP.FACT_PREST;
        // An undefined base grouping is reported when obligatory variables are checked.
        AGRUP_CPT_AC = rt::clip(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Agrup_Cpt_AC", 1));

        const std::string tipcal = rt::clip(TIPCAL.str());
        if (tipcal == "H") {
            W_HRS = grouping(1);
            W_VLR = W_HRS * GLO.W_SALH_ACT;
        } else if (tipcal == "F") {
            W_HRS = grouping(1);
            SALARIOPRESTACIONAL();
        } else {
            W_VLR = grouping(0);
        }
        PM1PS1 = policy::variable("Pm1Ps1");
        if (tipcal == "F") {
            GLO.W_VLR_LIQ = W_HRS * SALARIOPRESTACIONAL_;
            GLO.W_HRS_LIQ = W_HRS;
        } else if (PM1PS1.str() == "I") {
            // The base is the salary part alone: the whole integral amount is found first.
            WFCTPRS = 1 - FACT_PREST / 100;
            WBSETTL = divide(W_VLR, WFCTPRS, "parte salarial (factor prestacional de 100)");
            GLO.W_VLR_LIQ = WBSETTL * FACT_PREST / 100;
        } else {
            GLO.W_VLR_LIQ = W_VLR * FACT_PREST / 100;
        }
        PM1PS3 = policy::variable("Pm1Ps3");
        trace(" GLO:w_Vlr_Liq " + rt::num_text(GLO.W_VLR_LIQ) + " w_Vlr$ " + rt::num_text(W_VLR) +
              " Fact_Prest$ " + rt::num_text(FACT_PREST) + " wFctPrs$ " + rt::num_text(WFCTPRS) +
              " wBseTtl$ " + rt::num_text(WBSETTL) + " Pm1Ps3 " + PM1PS3.str() + " GLO:Horas_Bas " +
              rt::num_text(GLO.HORAS_BAS) + " w_Hrs$ " + rt::num_text(W_HRS) +
              " SalarioPrestacional$ " + rt::num_text(SALARIOPRESTACIONAL_));
        if (GLO.W_VLR_LIQ <= 0) return;
        if (tipcal != "F") {
            GLO.W_HRS_LIQ = 0;
            const std::string hours = rt::upper(rt::clip(PM1PS3.str()));
            if (hours.empty())
                GLO.W_HRS_LIQ = GLO.HORAS_BAS + GLO.HORAS_DFS;
            else if (hours == "B")
                GLO.W_HRS_LIQ = GLO.HORAS_BAS;
            else if (hours == "F")
                GLO.W_HRS_LIQ = GLO.HORAS_BAS * FACT_PREST / 100;
            else if (hours == "T")
                GLO.W_HRS_LIQ = (GLO.HORAS_BAS + GLO.HORAS_DFS) * FACT_PREST / 100;
            else if (hours == "A")
                GLO.W_HRS_LIQ = grouping(1);
        }
        trace(" GLO:w_Vlr_Liq " + rt::num_text(GLO.W_VLR_LIQ) + " GLO:w_Hrs_Liq " +
              rt::num_text(GLO.W_HRS_LIQ));
        policy::post_result();
    }

    // The benefit part of one hour: the monthly salary less its salary part, over the
    // month's hours.
    void SALARIOPRESTACIONAL() {
        TPFACT_PRES = policy::variable("TpFACT_PRES");
        SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
        trace(" Inicia salarioPrestacional LOC:SALARIOMES " + rt::num_text(SALARIOMES) +
              " Factor Prestacional " + rt::num_text(FACT_PREST / 100) + " TpFACT_PRES  " +
              TPFACT_PRES.str() + " GLO:HSLFCT " + rt::num_text(GLO.HSLFCT));
        if (FACT_PREST <= 0) return;
        const std::string kind = rt::upper(rt::clip(TPFACT_PRES.str()));
        if (kind.empty() || kind == "S")
            SalarioFactor = (1 - FACT_PREST / 100) * SALARIOMES;
        else if (kind == "D")
            SalarioFactor = SALARIOMES / (FACT_PREST / 100 + 1);
        SALARIOPRESTACIONAL_ = divide(SALARIOMES - SalarioFactor, TNM.HORS_POR_MES * GLO.HSLFCT,
                                      "horas por mes por factor del salario");
        trace(" Fin salarioPrestacional por Hora " + rt::num_text(SALARIOPRESTACIONAL_));
    }
};

}  // namespace

void LQ056() {
    Lq056{}.run();
}
