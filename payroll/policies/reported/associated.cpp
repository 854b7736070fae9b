// Novelties that take their value from another concept already computed for the employee
// in the period (operation "3"): what that concept recorded, less what other concepts took
// of it, pays a loan instalment (an amount or a percentage of it), a savings percentage or
// the value reported, recorded as one line per novelty.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/lib.h"
#include "data/tables/mlq.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

namespace {

std::string employee_period() {
    return " MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
           " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
           " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
           " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
           " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
           " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str());
}

bool read_failed() {
    return rt::error_code() != 0 && rt::error_code() != rt::kNoRecordAvailable;
}

// An instalment number as the plan compares it: three digits.
std::string instalment_number(std::string_view text) {
    return rt::format_number(rt::to_number(text), "@N03");
}

}  // namespace

void Lq003::CONCEPTOSASOCIADOS() {
    if (HayAsociados.blank()) return;
    TabNQueue& q = GLO.TAB_N;
    const std::string code = concept_code();
    if (!q.get_first([&](const TabNEntry& e) { return rt::clip(e.CONCEPTO.str()) == code; }))
        return;
    w_hrs = 0;
    w_VLR = 0;
    GLO.W_HRS_P = 0;
    GLO.W_VLR_P = 0;
    for (N_N = static_cast<std::int32_t>(q.pointer()); N_N <= GLO.N_NVN; ++N_N) {
        if (!q.get(N_N)) break;
        GLO.W_VLR_LIQ = 0;
        const TabNEntry n = q.buffer;
        if (rt::clip(n.CONCEPTO.str()) != code || rt::clip(n.OPERACION.str()) != "3" ||
            n.CPTO_ASOC.blank()) {
            continue;
        }
        set_tbw(n.N_PRESTAMO.str(), n.CUOTA_P.str(), n.CPTO_ASOC.str());
        V_Aso = 0;
        V_AsoOrg = 0;
        VE_CPTO_ASOC();
        if (V_Aso <= 0) continue;
        GLO.W_VLR_ASO = n.VALOR;
        VERMODULOS();
        if (GLO.W_VLR_ASO <= 0) continue;
        GLO.MLQBASE = n.BASE;
        if (debugging())
            debug(" --ANTES MvtLiq TBN:Concepto " + n.CONCEPTO.str() + " TBC:Concepto " + code +
                  " GLO:MLQBASE " + num(GLO.MLQBASE) + " TBN:BASE " + num(n.BASE));
        MVTLIQ();
    }
}

void Lq003::VE_CPTO_ASOC() {
    const std::string associated = tbw_associated();
    rt::OpenedHere mlq(MLQ);
    // What the associated concept recorded in the period.
    FILTRADO = "SELECT * FROM MLQ  WHERE " + employee_period() + " AND " +
               " MLQ.CONCEPTO = " + FNSQLFMT(associated);
    if (debugging()) debug(" Ve_Cpto_Asoc FILTRADO " + FILTRADO);
    if (!MLQ.send_sql(FILTRADO)) {
        sql_failure(rt::error_text() + " " + rt::driver_message());
        return;
    }
    while (MLQ.next()) V_Aso += MLQ.VALOR;
    if (read_failed()) {
        sql_failure(rt::error_text() + " " + rt::driver_message());
        return;
    }
    V_AsoOrg = V_Aso;
    if (debugging()) debug(" V_Aso$ " + num(V_Aso) + " V_AsoOrg$ " + num(V_AsoOrg));
    // What other concepts already took of it.
    V_AsoACU = 0;
    FILTRADO = "SELECT * FROM MLQ  WHERE " + employee_period() + " AND " +
               " MLQ.ESTADO = " + FNSQLFMT("") + " AND " + " MLQ.CONCEPTO <> " +
               FNSQLFMT(associated) + " AND " + " MLQ.CPTO_ASOC = " + FNSQLFMT(associated);
    if (debugging()) debug(" FILTRADO " + FILTRADO);
    if (!MLQ.send_sql(FILTRADO)) {
        sql_failure(rt::error_text() + " " + rt::driver_message());
        return;
    }
    while (MLQ.next()) V_AsoACU += MLQ.VALOR;
    if (read_failed()) {
        sql_failure(rt::error_text() + " " + rt::driver_message());
        return;
    }
    if (debugging()) debug(" V_Aso$ " + num(V_Aso) + " V_AsoACU$ " + num(V_AsoACU));
    V_Aso -= V_AsoACU;
    if (V_Aso <= 0) V_Aso = 0;
    if (debugging()) debug(" Nuevo V_Aso$ " + num(V_Aso) + " V_AsoACU$ " + num(V_AsoACU));
}

void Lq003::VERMODULOS() {
    const TabNEntry& n = GLO.TAB_N.buffer;
    // Not a loan concept: a savings concept may take a percentage of what is available.
    if (!up_is(GLO.TAB_C.buffer.MOD_PREST.str(), "S")) {
        rt::OpenedHere cpt(CPT);
        CPT.clear();
        CPT.CONCEPTO = concept_code();
        if (!CPT.get(CPT.CPTLLAVE) || CPT.MOD_AHORRO.clip() != "S") return;
        read_param(TBC.AHEPORC, "AhePorc");
        if (up_is(TBC.AHEPORC.str(), "S")) GLO.W_VLR_ASO = V_Aso * n.VALOR / 100;
        return;
    }
    // A loan concept pays the line's instalment.
    HALLARASCLIB();
    if (debugging())
        debug(" LIB:Val_Por " + LIB.VAL_POR.str() + " GLO:w_Vlr_Aso " + num(GLO.W_VLR_ASO) +
              " TBN:Valor " + num(n.VALOR) + " V_Aso$ " + num(V_Aso) + " V_AsoOrg$ " +
              num(V_AsoOrg) + " LIB:Porcent " + num(LIB.PORCENT));
    if (LIB.VAL_POR.clip() == "P") {
        // A percentage of what the associated concept recorded.
        GLO.W_VLR_ASO = V_AsoOrg * n.VALOR / 100;
        if (n.VALOR <= 0) GLO.W_VLR_ASO = V_AsoOrg * LIB.PORCENT / 100;
        if (debugging())
            debug(" GLO:w_Vlr_Aso " + num(GLO.W_VLR_ASO) + " V_Aso$ " + num(V_Aso) + " V_AsoOrg$ " +
                  num(V_AsoOrg));
        if (GLO.W_VLR_ASO > V_Aso) GLO.W_VLR_ASO = V_Aso;
        if (debugging()) debug(" Nuevo GLO:w_Vlr_Aso " + num(GLO.W_VLR_ASO));
    } else if (GLO.W_VLR_ASO > V_Aso) {
        // An amount: at most what is available.
        GLO.W_VLR_ASO = V_Aso;
    }
    if (debugging()) debug(" GLO:w_Vlr_Aso " + num(GLO.W_VLR_ASO));
}

void Lq003::HALLARASCLIB() {
    const std::string associated = tbw_associated();
    const std::string wanted = instalment_number(tbw_instalment());
    rt::OpenedHere lib(LIB);
    FILTRO = "SELECT * FROM LIB  WHERE  LIB.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
             " LIB.N_PRESTAMO = " + FNSQLFMT(tbw_loan()) + " ORDER BY LIB.CUOTA_P";
    if (!LIB.send_sql(FILTRO)) {
        sql_failure(rt::error_text() + " " + rt::driver_message());
        LIB.clear();
        return;
    }
    // The line's instalment, still unpaid, paid by the associated concept.
    bool found = false;
    while (LIB.next()) {
        if (debugging())
            debug(" *****LIB LIB:Cuota_P " + LIB.CUOTA_P.str() + " Tbw:Cuota_P " +
                  tbw_instalment() + " LIB:Valor " + num(LIB.VALOR) + " LIB:Acum_Pag " +
                  num(LIB.ACUM_PAG) + " LIB:Cpto_Asoc " + LIB.CPTO_ASOC.str() + " TBN:Cpto_Asoc " +
                  associated);
        if (instalment_number(LIB.CUOTA_P.str()) != wanted) continue;
        SldCuo = LIB.VALOR - LIB.ACUM_PAG;
        if (debugging())
            debug(" LIB:Acum_Pag " + num(LIB.ACUM_PAG) + " SldCuo$ " + num(SldCuo) +
                  " LIB:Cpto_Asoc " + LIB.CPTO_ASOC.str() + " TBN:Cpto_Asoc " + associated);
        if (LIB.ACUM_PAG > 0 && SldCuo <= 0) continue;
        if (rt::clip(LIB.CPTO_ASOC.str()) == associated) {
            found = true;
            break;
        }
    }
    if (!found && read_failed()) sql_failure(rt::error_text() + " " + rt::driver_message());
    // No instalment of the plan answers: the line is an amount.
    if (!found) LIB.clear();
}

}  // namespace reported_values
