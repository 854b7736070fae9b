// The hours valuation policy: the hours of the employee's vacation leave in the period, or
// the vacation days paid in money, at the hourly salary in force (raised by the benefits
// factor of an integral salary), scaled by the concept's factor over a divisor when the
// employee's worker grouping matches the concept's; the concept's reported novelties
// instead when it has any.
#include <string>

#include "common/salary.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/worktime/worktime.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace worktime {
namespace {

using policy::num;
using policy::read_param;
using policy::upper_clip;

struct Lq005 {
    std::int32_t DIVISOR = 0;
    std::uint8_t DEBUG = 0;
    rt::String<4> PAGVADI, PAGPRDI;
    double FACT = 0, HOURS = 0;

    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    void run() {
        const std::uint8_t reported = policy::take_reported_values();
        read_param(DEBUG, "Debug");
        if (reported == 0) LIQUIDAR();
        if (debugging())
            debug(" LQ005 Concepto " + GLO.TAB_C.buffer.CONCEPTO.str() + " glo:w_vlr_liq " +
                  num(GLO.W_VLR_LIQ) + " glo:w_hrs_liq " + num(GLO.W_HRS_LIQ));
        if (GLO.W_VLR_LIQ > 0) policy::post_result();
    }

    void LIQUIDAR() {
        FACT = O_FACTOR(EMP.JORNADA.str());
        GLO.W_PRIMA_V = 1;
        read_param(PAGVADI, "PagVacDinero");
        read_param(PAGPRDI, "PagPriDinero");
        HOURS = 0;
        if (GLO.W_VAC == 9) {
            const auto kept = GLO.W_VAC;
            const std::string kept_money = GLO.IND_DINERO.str();
            for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
                GLO.GLOQVAC.get(i);
                GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
                GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
                GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
                GLO.IND_DINERO = GLO.GLOQVAC.buffer.IND_DINERO.str();
                LOCHRSVAC_();
            }
            GLO.W_VAC = kept;
            GLO.IND_DINERO = kept_money;
        } else {
            LOCHRSVAC_();
        }
        if (debugging()) debug(" Horas " + num(HOURS) + " factor jornada " + num(FACT));
        if (HOURS <= 0) return;
        GLO.W_HRS_LIQ = HOURS;
        CONTINUALIQ();
    }

    void LOCHRSVAC_() {
        if (GLO.W_VAC == 2) {
            // The calendar days from the leave up to the day before the return.
            HOURS += static_cast<double>(GLO.F_REG_R - GLO.F_SAL_R) * TNM.HRS_DIA * FACT;
        } else if (GLO.IND_DINERO.clip() == "1" && upper_clip(PAGVADI.str()) == "S") {
            HOURS += GLO.DIAS_DIN * TNM.HRS_DIA;
            if (upper_clip(PAGPRDI.str()) != "S") GLO.W_PRIMA_V = 0;
        }
    }

    void CONTINUALIQ() {
        read_param(DIVISOR, "Divisor");
        if (DIVISOR <= 0) DIVISOR = 1;
        if (!rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str())) {
            GLO.W_VLR_LIQ += GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
        } else {
            const double benefits = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : 0;
            GLO.W_VLR_LIQ += (benefits / 100 + 1) * GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
            if (debugging()) debug(" Salario integral factor prestacional " + num(benefits));
        }
        const TabCEntry& entry = GLO.TAB_C.buffer;
        if (!entry.AGRUP_TRAB.blank() &&
            in_worker_grouping(entry.AGRUP_TRAB.str(), entry.DATO.str())) {
            GLO.W_VLR_LIQ = entry.FACTOR / DIVISOR * GLO.W_VLR_LIQ;
            if (debugging()) debug(" Factor " + num(entry.FACTOR) + " divisor " + num(DIVISOR));
        }
    }
};

}  // namespace
}  // namespace worktime

void LQ005() {
    worktime::Lq005 procedure;
    procedure.run();
}
