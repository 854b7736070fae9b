// Proportional pay of the rest hours: in proportion to the hours the employee worked (an
// accumulated grouping) against the hours of the period, of the normal days or of another
// grouping, by the code of "Proporcional"; code "L" values the hours at the salary a
// percentage table gives, floored at the minimum wage. A divisor of 0 gives 0 and one
// trace line.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/policies/wage_table.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

void Lq030::PROPORCIONAL() {
    if (TBC.PROPORCIONAL.blank()) return;
    Horasperiodo = TNM.HRS_DIA * TNM.DIAS_P;
    const std::string code = up(TBC.PROPORCIONAL.str());
    const std::string employee = EMP.EMPLEADO.str();
    // The worked hours of "AgrupProp"; false when it is blank.
    const auto worked_hours = [&]() {
        W_BASEH = 0;
        read_param(TBC.AGRUPPROP, "AgrupProp");
        if (TBC.AGRUPPROP.blank()) return false;
        W_BASEH = O_BASELQ(TBC.AGRUPPROP.str(), employee, 1, GLO.WSUMAJU);
        return true;
    };
    const auto value_hours = [&] { GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * SALHORA; };
    if (debugging())
        debug(" PROPORCIONAL " + code + " antes GLO:W_HRS_LIQ " + rt::num_text(GLO.W_HRS_LIQ) +
              " GLO:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ));
    if (code == "S") {
        GLO.W_HRS_LIQ =
            divide(W_BASE_H, Horasperiodo, "PROPORCIONAL Horasperiodo$") * GLO.W_HRS_LIQ;
        value_hours();
    } else if (code == "A" || code == "AH") {
        if (!worked_hours()) return;
        TIPOHRSPROP_();
        GLO.W_HRS_LIQ = divide(W_BASEH, Horasperiodo, "PROPORCIONAL Horasperiodo$") * GLO.W_HRS_LIQ;
        value_hours();
    } else if (code == "BL") {
        if (!worked_hours()) return;
        if (W_BASEH <= 0) {
            GLO.W_HRS_LIQ = 0;
            return;
        }
        Horasperiodo -= GLO.W_HRS_LIQ;
        GLO.W_HRS_LIQ = divide(W_BASEH, Horasperiodo, "PROPORCIONAL Horasperiodo$") * GLO.W_HRS_LIQ;
        value_hours();
    } else if (code == "BD") {
        if (!worked_hours()) return;
        GLO.W_VLR_LIQ = (GLO.W_HRS_LIQ + std::max(0.0, W_BASEH)) * SALHORA;
    } else if (code == "HS") {
        read_param(TBC.HRSDOMSEM, "HrsDomSem");
        if (TBC.HRSDOMSEM <= 0) return;
        read_param(TBC.HRSHABSEM, "HrsHabSem");
        if (TBC.HRSHABSEM <= 0) return;
        if (!worked_hours()) return;
        // A lost rest day leaves the hours as computed.
        if (DOMPER > 0) return;
        GLO.W_HRS_LIQ = W_BASEH * TBC.HRSDOMSEM / TBC.HRSHABSEM;
        value_hours();
    } else if (code == "HL") {
        if (!worked_hours()) return;
        w_Hrs_Liq = static_cast<std::int32_t>(rt::truncate(GLO.W_HRS_LIQ));
        if (FI_NOR <= 0) FI_NOR = GLO.F_INICIAL.day_number();
        if (FF_NOR <= 0) FF_NOR = GLO.F_FINAL.day_number();
        NORMALES();
        ORDPRD = wTtlDia * TNM.HRS_DIA;
        const double kept = GLO.W_HRS_LIQ;
        GLO.W_HRS_LIQ = divide(W_BASEH, ORDPRD, "PROPORCIONAL LOC:ORDPRD") * GLO.W_HRS_LIQ;
        if (GLO.W_HRS_LIQ > kept) GLO.W_HRS_LIQ = kept;
        value_hours();
        // The hours are cut to their whole part; the value stays that of the hours above.
        if (GLO.W_HRS_LIQ > w_Hrs_Liq) GLO.W_HRS_LIQ = w_Hrs_Liq;
    } else if (code == "DP") {
        if (!worked_hours()) return;
        FI_NOR = GLO.F_INICIAL.day_number();
        FF_NOR = GLO.F_FINAL.day_number();
        DIAS_TOTALES();
        // The period's net working days less the rest days collected; no normal hours
        // leave the result as computed.
        ORDPRD = (wTtlDia - DOMPRD) * TNM.HRS_DIA;
        if (ORDPRD <= 0) return;
        GLO.W_HRS_LIQ = W_BASEH / ORDPRD * GLO.W_HRS_LIQ;
        value_hours();
    } else if (code == "DPA") {
        if (!worked_hours()) return;
        read_param(TBC.AGRUPLAB, "AgrupLab");
        if (TBC.AGRUPLAB.blank()) return;
        ORDPRD = O_BASELQ(TBC.AGRUPLAB.str(), employee, 1, GLO.WSUMAJU);
        if (ORDPRD <= 0) return;
        GLO.W_HRS_LIQ = W_BASEH / ORDPRD * GLO.W_HRS_LIQ;
        value_hours();
    } else if (code == "L") {
        PROPOR_PRUVIK();
    }
    if (debugging())
        debug(" PROPORCIONAL " + code + " despues GLO:W_HRS_LIQ " + rt::num_text(GLO.W_HRS_LIQ) +
              " GLO:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ) + " W_BASEH$ " +
              rt::num_text(W_BASEH) + " Horasperiodo$ " + rt::num_text(Horasperiodo));
}

void Lq030::TIPOHRSPROP_() {
    read_param(TBC.TIPHRS, "TipHrs");
    if (up_is(TBC.TIPHRS.str(), "M")) Horasperiodo = TNM.HORS_POR_MES;
}

void Lq030::NORMALES() {
    const std::string normal = VSY.CLASE_DIA.clip();
    for (std::int32_t d = FI_NOR; d <= FF_NOR; ++d) {
        if (O_TOMTIP(rt::Date::from_day_number(d)).substr(0, 1) == normal) wTtlDia += 1;
    }
}

void Lq030::DIAS_TOTALES() {
    wTtlDia = 0;
    read_param(TBC.DIASLABP, "DiasLabP");
    if (TBC.DIASLABP.blank()) TBC.DIASLABP = "NDV";
    LOC.DIASLAB = TBC.DIASLABP.clip();
    const double days = O_DIASLBNET(GLO.F_INICIAL, GLO.F_FINAL, LOC.DIASLAB.clip(), TBC.DEBUG);
    wTtlDia = days;
    DIALAB_F = days * LOC.HRSDIA;
    DIALAB = rt::round_to(DIALAB_F, 0.01);
}

void Lq030::PROPOR_PRUVIK() {
    read_param(TBC.TABLAPORC, "TablaPorc");
    read_param(TBC.AJUSTMIN, "AjustMin");
    if (TBC.TABLAPORC.blank()) return;
    SalMes = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
    const policy::TableSalary scaled =
        policy::monthly_salary_by_table(TBC.TABLAPORC.clip(), SalMes, TBC.AJUSTMIN.clip() == "S");
    wBaseT = scaled.percentage;
    SalMin = scaled.minimum;
    SalMesProp = scaled.salary;
    xw_SalH_Act =
        divide(SalMesProp, TNM.HORS_POR_MES * GLO.HSLFCT, "PROPOR_PRUVIK TNM:HORS_POR_MES");
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * xw_SalH_Act;
    if (debugging())
        debug(" PROPOR_PRUVIK SalMes$ " + rt::num_text(SalMes) + " wBaseT$ " +
              rt::num_text(wBaseT) + " SalMesProp$ " + rt::num_text(SalMesProp) + " xw_SalH_Act$ " +
              rt::num_text(xw_SalH_Act));
}

}  // namespace sunday_rest
