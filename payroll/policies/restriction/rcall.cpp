// The restriction step: when an employee has vacation in the period, the concept's
// restriction policy decides what part of the value just computed is paid. The policy is
// called once, or once per vacation range, and what its calls decided to pay is summed into
// the value to record; GLO.STRING says whether to record it.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/movement.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

using restriction::debug;
using restriction::debugging;

std::string num_rcall(double v) {
    return rt::num_text(v);
}
std::string up_rcall(std::string_view s) {
    return rt::upper(rt::clip(s));
}

struct Rcall {
    RuvakModule& MOD = RUVAK::MOD;
    std::string grouping;  // "Rt:Agrup_Cpt_BH"
    double S = 0;

    void run() {
        // The step's own trace switch.
        const long long d = rt::to_whole(policy::number("Debug"));
        MOD.RT_DEBUG = d == 0 ? 0 : (d > 0 && d <= 255 ? static_cast<std::uint8_t>(d) : 1);
        grouping = std::string(rt::first_chars(policy::variable("Rt:Agrup_Cpt_BH"), 4));
        if (debugging()) debug("");
        if (debugging())
            debug(" RCALL GLO:W_VAC " + num_rcall(GLO.W_VAC) + " Pol_Restric " +
                  TBC.POL_RESTRIC.str() + " Concepto " + restriction::concept_code() +
                  " GLO:W_VLR_LIQ " + num_rcall(GLO.W_VLR_LIQ) + " RT:N_RCALL " +
                  num_rcall(MOD.N_RCALL) + " Rt:Agrup_Cpt_BH " + grouping);
        // The employee's vacation was already paid through the basic salary's grouping.
        if (MOD.N_RCALL == 1) {
            GLO.STRING = "";
            return;
        }
        // Reported novelties are posted as the policy valued them.
        if (up_rcall(rt::first_chars(policy::variable("Rt:RsptNRep"), 5)) == "S" &&
            O_NOVREP(restriction::concept_code()) > 0) {
            return;
        }
        MOD.RCAL_W_VLR_LIQ = GLO.W_VLR_LIQ;
        MOD.REGQVAC = 0;
        MOD.W_VAC = 0;
        MOD.QRCALL.free();
        S = 0;
        if (hourly_path_applies()) {
            hourly_path();
        } else {
            if (GLO.W_VAC == 9) {
                walk_ranges();
            } else {
                LLAMADOGLOBAL();
            }
            sum_entries();
        }
        // A total that is not above 0 is never recorded.
        if (S > 0) {
            GLO.W_VLR_LIQ = S;
            GLO.STRING = "1";
        } else {
            GLO.STRING = "";
        }
        MOD.QRCALL.free();
        if (debugging())
            debug(" RCALL FIN Pol_Restric " + TBC.POL_RESTRIC.str() + " Concepto " +
                  restriction::concept_code() + " Valor " + num_rcall(S) + " GLO:STRING " +
                  GLO.STRING.str());
        if (debugging()) debug("");
    }

    // A concept paid through an association keeps the ordinary path.
    bool hourly_path_applies() const {
        if (rt::clip(grouping).empty()) return false;
        const bool association = up_rcall(TBC.POL_PERIOD.str()) == "LQ012" && ASE.COND_PER > 0 &&
                                 !rt::clip(ASE.CONCEPTO.str()).empty();
        return !association;
    }

    // The value in proportion to the hours the grouping accumulates in the period,
    // whatever the vacation state.
    void hourly_path() {
        const double F = O_FACTOR(EMP.JORNADA.str());
        const double H = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        const double T = TNM.DIAS_P * TNM.HRS_DIA * F;
        if (H > 0) S = restriction::quotient(GLO.W_VLR_LIQ * H, T, "RCALL");
        if (debugging())
            debug(" RCALL Horas " + num_rcall(H) + " GLO:W_VLR_LIQ " + num_rcall(GLO.W_VLR_LIQ) +
                  " Factor " + num_rcall(F) + " Horas periodo " + num_rcall(T) + " Valor " +
                  num_rcall(S));
    }

    // Each range in turn, each call starting from the value the previous one left.
    void walk_ranges() {
        MOD.W_VAC = 9;
        const long ranges = GLO.GLOQVAC.records();
        for (long i = 1; i <= ranges; ++i) {
            const GloqvacEntry& e = GLO.GLOQVAC.entries()[static_cast<std::size_t>(i - 1)];
            GLO.F_SAL_R = e.F_SAL_R;
            GLO.F_REG_R = e.F_REG_R;
            GLO.W_VAC = e.W_VAC;
            if (i == 1) {
                MOD.VECTORFECHA = e.FECHAS;
                if (MOD.RT_DEBUG == 2) {
                    for (const GloqvacDay& day : MOD.VECTORFECHA) {
                        if (debugging())
                            debug(" VECTORFECHA " + trace_date(day.FECHA) + " NORMAL " +
                                  day.NORMAL.str() + " VACACIONES " + day.VACACIONES.str());
                    }
                }
            }
            MOD.REGQVAC += 1;
            LLAMADOGLOBAL();
        }
        GLO.W_VAC = 9;
    }

    // The restriction policy the concept names, compared upper-cased.
    void LLAMADOGLOBAL() {
        TBC.POL_RESTRIC = up_rcall(TBC.POL_RESTRIC.str());
        const std::string code = TBC.POL_RESTRIC.str();
        if (code == "RTGEN") {
            RTGEN();
        } else if (code == "RTPNI") {
            RTPNI();
        } else if (!run_fixed_restriction(code)) {
            trace_line("Politica de Restricción " + rt::clip(code) + " No encontrada " +
                       " Liquidacion Concepto " + restriction::concept_code());
        }
    }

    void sum_entries() {
        S = 0;
        if (debugging())
            debug(" RCALL Entradas " + num_rcall(static_cast<double>(MOD.QRCALL.records())));
        for (const QrcallEntry& e : MOD.QRCALL.entries()) {
            if (debugging())
                debug(" RCALL Entrada " + e.POL_RESTRIC.str() + " W_VAC " + num_rcall(e.W_VAC) +
                      " VERNOV " + num_rcall(e.VERNOV) + " STRING " + e.STRING.str() +
                      " W_VLR_LIQ " + num_rcall(e.W_VLR_LIQ) + " W_VLR_PRO " +
                      num_rcall(e.W_VLR_PRO));
            if (!rt::clip(e.STRING.str()).empty() && e.VERNOV != 0) {
                S += e.W_VLR_LIQ;
                if (debugging())
                    debug(" RCALL Suma " + num_rcall(e.W_VLR_LIQ) + " Total " + num_rcall(S));
            }
        }
    }
};

}  // namespace

void RCALL() {
    Rcall{}.run();
}
