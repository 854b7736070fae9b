// The base-type policy's bases from a legal table or an employee variable: a table
// percentage of the monthly salary by the salary in minimum wages, the table value of one
// employee variable or of two in two steps, the reported value times the seniority factor
// or times an employee variable, and last month's payments adjusted to a table percentage.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/incometax.h"
#include "common/periods.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/lqe.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_tables_variables(double v) {
    return rt::num_text(v);
}

// The employee's variable as a number; false when the employee has none of that name.
bool employee_variable(std::string_view name, double& value) {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.str();
    EMV.VARIABLE_ = rt::clip(name);
    if (!EMV.get(EMV.EMVLLAVE)) return false;
    value = rt::to_number(EMV.DATO.str());
    return true;
}

// The bracket of `table` that holds the amount; false (with its trace) when none does.
bool bracket(const Ldf90& p, std::string_view table, double amount, const std::string& what) {
    if (O_TABIMP(table, amount)) return true;
    if (p.debugging())
        p.debug(rt::clip(table) + " No liquidado por Valor de Tabla de Impuestos  no encontrado " +
                what + num_tables_variables(amount));
    return false;
}

double reported_tables_variables(const Ldf90& p) {
    return O_BASENV(p.TBD.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
}

// "Ldf:FACTOR" as it is, 1 when not above 0.
double divisor_setting(const Ldf90& p) {
    const double v = p.number_setting("Ldf:FACTOR");
    return v <= 0 ? 1.0 : v;
}

}  // namespace

void TPBASE_TIC(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TABLAIMP = p.setting("Ldf:TABLAIMP", 4);
    BASELQD(TBC.CONCEPTO.str(), t.AGRUP_CPT_AC.str());
    p.w_vlr = p.LDV.VLRLQD;
    if (t.TABLAIMP.blank() || !(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    const double SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    const double SALMIN = p.divided(SALARIOMES, VSY.SAL_MIN_LEGA, "TPBASE_TIC salario minimo");
    // Without the year's minimum wage the salary has no place in the table.
    if (VSY.SAL_MIN_LEGA == 0) {
        p.ERROR = 1;
        return;
    }
    if (!O_TABIMP(t.TABLAIMP.str(), SALMIN)) {
        if (p.debugging())
            p.debug(t.TABLAIMP.str() +
                    " No liquidado por Valor de Tabla de Impuestos  no encontrado " +
                    "Para salario " + num_tables_variables(SALARIOMES) + " SALMIN$ " +
                    num_tables_variables(SALMIN) + " Vsy:SAL_MIN_LEGA " +
                    num_tables_variables(VSY.SAL_MIN_LEGA));
        p.ERROR = 1;
        return;
    }
    p.w_vlr = SALARIOMES * TIM.VAR_IMP_01 / 100;
    if (!(p.w_vlr > 0)) p.ERROR = 1;
}

void TPBASE_TIMP(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.VAREMV = p.setting("Ldf:VarEMV", 35);
    t.TABLAIMP = p.setting("Ldf:TABLAIMP", 4);
    t.FACTORD = divisor_setting(p);
    if (t.VAREMV.blank() || t.TABLAIMP.blank()) {
        p.ERROR = 1;
        return;
    }
    double DATO_EMV = 0;
    // No such variable: the concept has no base, and nothing is flagged.
    if (!employee_variable(t.VAREMV.str(), DATO_EMV)) return;
    DATO_EMV = DATO_EMV / t.FACTORD;
    if (!(DATO_EMV > 0)) {
        p.ERROR = 1;
        return;
    }
    if (!bracket(p, t.TABLAIMP.str(), DATO_EMV, " Dato o Factor ")) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = TIM.VAR_IMP_01;
}

void TPBASE_TIM2(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.VAREMV = p.setting("Ldf:VarEMV", 35);
    t.VAREMV2 = p.setting("Ldf:VarEMV2", 35);
    t.TABLAIMP = p.setting("Ldf:TABLAIMP", 4);
    t.FACTORD = divisor_setting(p);
    if (t.VAREMV.blank() || t.VAREMV2.blank() || t.TABLAIMP.blank()) {
        p.ERROR = 1;
        return;
    }
    double DATO_EMV = 0, DATO_EMV2 = 0;
    if (!employee_variable(t.VAREMV.str(), DATO_EMV)) return;
    DATO_EMV = DATO_EMV / t.FACTORD;
    if (!(DATO_EMV > 0)) {
        p.ERROR = 1;
        return;
    }
    if (!employee_variable(t.VAREMV2.str(), DATO_EMV2)) return;
    DATO_EMV2 = DATO_EMV2 / t.FACTORD;
    if (!(DATO_EMV2 > 0)) {
        p.ERROR = 1;
        return;
    }
    if (!bracket(p, t.TABLAIMP.str(), DATO_EMV, " valor ")) {
        p.ERROR = 1;
        return;
    }
    // The first bracket names the second table.
    t.TABLAIMP2 = rt::clip(TIM.CAMPO_IMP_01.str());
    if (p.debugging())
        p.debug(" Ldf:TABLAIMP2 " + t.TABLAIMP2.str() + " Dato o Factor " +
                num_tables_variables(DATO_EMV2));
    if (rt::clip(t.TABLAIMP2.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    if (!bracket(p, t.TABLAIMP2.str(), DATO_EMV2, " valor ")) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = TIM.VAR_IMP_01;
}

void TPBASE_TAG(Ldf90& p) {
    Grptbc& t = p.TBD;
    if (p.debugging()) p.debug(" TGA Ldf:Agrup_Cpt_AC " + t.AGRUP_CPT_AC.str());
    // The period globals move to the retirement period, for the concepts after this one too.
    O_PERIODOS(LQE.F_RETIRO, t.DEBUG, 2);
    const double value = reported_tables_variables(p);
    if (!(value > 0)) {
        p.ERROR = 1;
        return;
    }
    t.DIAS_ANTG = p.number_setting("Ldf:Dias_antg");
    if (t.DIAS_ANTG <= 0) t.DIAS_ANTG = 360;
    t.TABLAANTG = p.setting("Ldf:TablaAntg", 4);
    if (!t.TABLAANTG.blank()) GLO.CLASE_ANTG = t.TABLAANTG.str();
    if (rt::clip(GLO.CLASE_ANTG.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    const bool found =
        O_TBANTG(GLO.F_FINAL, EMP.F_ANTIGUEDAD, settlement::to_long(t.DIAS_ANTG)) != 0;
    if (p.debugging())
        p.debug(" Tabla de Antiguedad " + GLO.CLASE_ANTG.str() +
                (found ? " encontrada" : " no encontrada"));
    // Without a bracket the buffer holds an unrelated row: nothing is paid.
    if (!found) {
        p.ERROR = 1;
        return;
    }
    t.FACTORD = TAG.VAR_ANTG_01;
    p.w_vlr = value * t.FACTORD / 100;
}

void TPBASE_EMV(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.VAREMV = p.setting("Ldf:VarEMV", 35);
    O_PERIODOS(LQE.F_RETIRO, t.DEBUG, 2);
    const double value = reported_tables_variables(p);
    if (t.VAREMV.blank() || !(value > 0)) {
        p.ERROR = 1;
        return;
    }
    double DATO_EMV = 0;
    if (!employee_variable(t.VAREMV.str(), DATO_EMV)) return;
    if (DATO_EMV > 0) {
        p.w_vlr = value * DATO_EMV;
    } else {
        p.ERROR = 1;
    }
}

void TPBASE_SV(Ldf90& p) {
    Grptbc& t = p.TBD;
    p.w_vlr = reported_tables_variables(p);
    t.TABLAIMP = p.setting("Ldf:TABLAIMP", 4);
    if (t.TABLAIMP.blank()) {
        p.ERROR = 1;
        return;
    }
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    t.PORCSAL = p.number_setting("Ldf:PorcSal", 100);
    t.TIPSALARIO = p.setting("Ldf:Tipsalario", 4);
    if (t.PORCSAL <= 0) t.PORCSAL = 0.85;
    if (rt::clip(t.CPTOPAGO.str()).empty() || !(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    if (p.debugging())
        p.debug(" Buscar Tabla de Impuestos " + t.TABLAIMP.str() + " VALOR A PAGAR W_VLR$ " +
                num_tables_variables(p.w_vlr));
    if (!bracket(p, t.TABLAIMP.str(), p.w_vlr, "Para Valor ")) {
        p.ERROR = 1;
        return;
    }
    double paid = 0;
    if (rt::upper(rt::clip(t.TIPSALARIO.str())) == "MA") {
        // The month before the retirement month.
        const rt::Date start =
            rt::make_date(rt::month_of(LQE.F_RETIRO) - 1, 1, rt::year_of(LQE.F_RETIRO));
        const rt::Date end =
            rt::make_date(rt::month_of(LQE.F_RETIRO), 1, rt::year_of(LQE.F_RETIRO)) - 1;
        paid = O_SALPRO(t.CPTOPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                        EMP.CLASE_NOM.str(), start, end, 0);
        if (t.DEBUG != 0) {
            const double hours = O_SALPRO(t.CPTOPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                          EMP.CLASE_NOM.str(), start, end, 1);
            if (p.debugging())
                p.debug(" VALOR LIQUIDADO " + num_tables_variables(paid) + " HORAS " +
                        num_tables_variables(hours));
        }
    }
    if (!(paid > 0)) {
        p.ERROR = 1;
        return;
    }
    // The table holds hundredths of a percent: 8500 is 0.85.
    const double factor = TIM.VAR_IMP_01 / 10000;
    if (rt::same_decimal(t.PORCSAL, factor)) {
        p.w_vlr = 0;
    } else {
        const double whole = paid / t.PORCSAL;
        p.w_vlr = whole * factor - paid;
        if (p.debugging())
            p.debug(" FACTOR  w_vlrNVN$ " + num_tables_variables(factor) + " VALOR TOTAL AL 100 " +
                    num_tables_variables(whole) + " VALOR TOTAL CALCULADO " +
                    num_tables_variables(whole * factor));
    }
    if (p.debugging()) p.debug(" VALOR LIQUIDADO FINAL " + num_tables_variables(p.w_vlr));
}

}  // namespace basetype
