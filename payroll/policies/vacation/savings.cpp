// The vacation savings refund: once the vacation policy has paid vacation in the period, the
// savings of the plan the concept names come back under the refund concept of their class,
// with their interest under a second concept, unless the savings grouping already has a value
// in the period.
#include <algorithm>
#include <string>

#include "common/basis.h"
#include "common/caches.h"
#include "common/movement.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/vacation/lq034.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_pay {

void Lq034::AHORROVACA() {
    TBC.CPTAHORRO = policy::variable("CptAhorro");
    if (TBC.CPTAHORRO.blank()) return;
    TBC.AGRAHORRO = policy::variable("AgrAhorro");
    const double base = O_BASELQ(TBC.AGRAHORRO.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (base > 0) {
        if (debugging()) debug(" Concepto Ahorro Vacacional Ya Liquidado");
        return;
    }
    // The concept entry gets back its own code and type after the refund's lines.
    TabCEntry& cpt = GLO.TAB_C.buffer;
    const std::string code = cpt.CONCEPTO.str(), kind = cpt.TIPO.str();
    LIQUIDA_AHE();
    cpt.CONCEPTO = code;
    cpt.TIPO = kind;
}

void Lq034::LIQUIDA_AHE() {
    std::string CLASE_AHE, number;
    rt::Date earliest = rt::Date::from_day_number(9999999);
    double total = 0;
    rt::OpenedHere ahe(AHE), che(CHE);
    const std::string sql = "SELECT * FROM AHE  WHERE  AHE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                            " AND " + " AHE.CPTO = " + FNSQLFMT(TBC.CPTAHORRO.clip()) +
                            " ORDER BY AHE.CLASE_AHE,AHE.F_DEPOSITO";
    if (debugging()) debug(" LQ034 LIQUIDA_AHE " + sql);
    if (!AHE.send_sql(sql)) {
        write_stop(rt::error_text() + " AHE " + rt::driver_message());
        return;
    }
    while (AHE.next()) {
        earliest = std::min(earliest, AHE.F_DEPOSITO);
        total += AHE.ACUMULADO;
        CLASE_AHE = AHE.CLASE_AHE.clip();
        number = AHE.N_AHORRO.clip();
    }
    if (rt::error_code() == rt::kBadStatement) {
        write_stop(rt::error_text() + " AHE " + rt::driver_message());
        return;
    }
    if (!(total > 0)) return;
    CHE.clear();
    CHE.CLASE_AHE = CLASE_AHE;
    if (!CHE.get(CHE.CHELLAVE)) return;
    const std::string refund = CHE.CPTO_DEV.clip();
    if (O_NOVREP(refund) > 0) {
        O_CREAMG("Hay Ahorro reportado ");
        return;
    }
    // The interest concept is the vacation concept's variable, as the savings concept and
    // the grouping are: read before the entry turns into the refund concept.
    TBC.CPTINTAHORRO = policy::variable("CptIntAhorro");
    TabCEntry& cpt = GLO.TAB_C.buffer;
    cpt.CONCEPTO = refund;
    cpt.TIPO = "1";
    GLO.TBW = number;
    GLO.W_VLR_LIQ = total + GLO.VALOR_A;
    GLO.W_HRS_LIQ = 0;
    O_MVTLIQ();
    if (debugging())
        debug(" LQ034 Devolucion ahorro " + refund + " " + rt::num_text(GLO.W_VLR_LIQ));
    if (TBC.CPTINTAHORRO.blank()) return;
    const long days =
        savings_interest_days(earliest, GLO.F_FINAL, rt::upper(NOM.CALENDARIO.clip()) == "C");
    GLO.W_VLR_LIQ = cpt.FACTOR / 100 * (static_cast<double>(days) / 360) * total;
    if (!(GLO.W_VLR_LIQ > 0)) return;
    cpt.CONCEPTO = TBC.CPTINTAHORRO.clip();
    cpt.TIPO = "1";
    GLO.TBW = "";
    O_MVTLIQ();
    if (debugging())
        debug(" LQ034 Intereses ahorro " + TBC.CPTINTAHORRO.clip() + " dias " +
              rt::num_text(static_cast<double>(days)) + " " + rt::num_text(GLO.W_VLR_LIQ));
}

}  // namespace vacation_pay
