// Table and employee-variable bases: a value from a bracket table (looked up by the hours
// paid, the salary in minimum wages or an employee's variable), from the seniority table,
// or from a value kept per employee or per structure code. G is the concept's base
// grouping ("Agrup_Cpt_AC").
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vgsd.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// "FACTOR", 1 when not positive.
double factor_variable() {
    // The result is used as a divisor in LEERVAR and TP_TIM2, so a zero or negative parameter must
    // not get through.
    const double factor = policy::number("FACTOR");
    return factor <= 0 ? 1 : factor;
}

}  // namespace

// Leaves in DATO_EMV the variable's value divided by TBC.FACTORD: a stored 250 with a factor of
// 100 gives 2.5. The caller sets TBC.FACTORD and reads TBC.TIPVAR first, as TP_TIMP and TP_EMV do;
// both take a result of zero or less as nothing to pay.
void Lq090::LEERVAR() {
    // Reset before anything else, so that the early return for a blank structure code reports 0
    // and not the value left by an earlier call.
    DATO_EMV = 0;
    // Every type other than DTR, a blank one included, reads the employee's own variable.
    if (!up_is(TBC.TIPVAR.str(), "DTR")) {
        read_param(TBC.VAREMV, "VarEMV");
        rt::OpenedHere emv(EMV);
        fetch_employee_variable(TBC.VAREMV.clip());
        DATO_EMV = rt::to_number(EMV.DATO.clip()) / TBC.FACTORD;
        if (debugging()) debug(" VarEMV " + TBC.VAREMV.clip() + " Dato " + EMV.DATO.clip());
        return;
    }
    // The value of the employee's code in a structure.
    read_param(TBC.VAREMV, "VarDTR");
    read_param(TBC.INDICE, "Indice");
    // Fills TBC.CODIGOIND, the second part of the key built below, from the index just read.
    BUSCAR_ESTR();
    if (TBC.CODIGOIND.blank()) return;
    rt::OpenedHere vgsd(VGSD);
    VGSD.clear();
    VGSD.USO = TBC.INDICE.clip();
    VGSD.IDENTIFICADOR = TBC.CODIGOIND.clip();
    VGSD.IDVARIABLE = TBC.VAREMV.clip();
    VGSD.COMPLEMENTO = "";
    // A failed lookup empties the record, so the number below is not taken from a row that was not
    // found.
    if (!VGSD.get(VGSD.VGSDIDENTIFICADOR)) VGSD.clear();
    DATO_EMV = rt::to_number(VGSD.DATO.clip()) / TBC.FACTORD;
    if (debugging())
        debug(" Indice " + TBC.INDICE.str() + " Codigo " + TBC.CODIGOIND.clip() + " VarDTR " +
              TBC.VAREMV.clip() + " Dato " + VGSD.DATO.clip());
}

// Turns the index name into the employee's own code for that structure: "depto" in any case gives
// EMP.DPTO. TBC.CODIGOIND is written only when a name matches; a blank or unknown index leaves it
// as it was.
void Lq090::BUSCAR_ESTR() {
    if (TBC.INDICE.blank()) return;
    struct Structure {
        const char* index;
        // A function and not a value: the static table is built once, while EMP must be read at
        // each call to get the current employee's code.
        std::string (*field)();
    };
    // Names must be in upper case, because the index is upper-cased before an exact comparison.
    // Supporting another structure takes just one more row.
    static const Structure structures[] = {
        {"AREA", [] { return EMP.AREA.clip(); }},
        {"CCOSTO", [] { return EMP.CCOSTO.clip(); }},
        {"CLASEEMPLEADO", [] { return EMP.CLASE_EMP.clip(); }},
        {"CONTRATOTRABAJO", [] { return EMP.TP_CONTR.clip(); }},
        {"DEPTO", [] { return EMP.DPTO.clip(); }},
        {"DIVISION", [] { return EMP.DIVISION.clip(); }},
        {"GRUPO", [] { return EMP.GRUPO.clip(); }},
        {"NIVEL", [] { return EMP.NIVEL.clip(); }},
        {"OFICIO", [] { return EMP.OFICIO.clip(); }},
        {"PRODUCTO", [] { return EMP.PRODUCTO.clip(); }},
        {"PROYECTO", [] { return EMP.PROYECTO.clip(); }},
        {"RELACIONLABORAL", [] { return EMP.REL_LABORAL.clip(); }},
        {"RELACIONSINDICAL", [] { return EMP.REL_SINDICAL.clip(); }},
        {"SECCION", [] { return EMP.SECCION.clip(); }},
        {"SUBDIVISION", [] { return EMP.SUBDIVISION.clip(); }},
        {"SUBGRUPO", [] { return EMP.SUBGRUPO.clip(); }},
        {"SUCURSAL", [] { return EMP.SUC_CIA.clip(); }},
        {"UBICACION", [] { return EMP.UBICACION.clip(); }},
    };
    const std::string index = up(TBC.INDICE.str());
    for (const Structure& s : structures) {
        if (index == s.index) {
            TBC.CODIGOIND = s.field();
            return;
        }
    }
}

// The hours the base grouping paid choose the row, and the row gives the hours to pay at the
// current hourly salary. Without hours, a table name or a matching row nothing is paid.
bool Lq090::TP_THN() {
    read_param(TBC.TABLAIMP, "TABLAIMP");
    const double hours = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    if (hours <= 0 || TBC.TABLAIMP.blank()) return false;
    if (!O_TABIMP(TBC.TABLAIMP.str(), hours)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para Nro de Horas " + num(hours));
        return false;
    }
    // The row keeps hours in hundredths: 150 pays 1.5 hours.
    W_HRS = TIM.VAR_IMP_01 / 100;
    W_VLR = GLO.W_SALH_ACT * W_HRS;
    if (debugging())
        debug(" Horas Pagadas " + num(hours) + " Horas a Pagar " + num(W_HRS) + " Valor " +
              num(W_VLR));
    return true;
}

bool Lq090::TP_TIC() {
    read_param(TBC.TABLAIMP, "TABLAIMP");
    // The base serves only as a condition here: it must be positive for the concept to pay, and
    // the amount is replaced further down.
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (TBC.TABLAIMP.blank() || W_VLR <= 0) return false;
    // The monthly salary in legal minimum wages chooses the row.
    SALARIOMES = rt::round_to(GLO.W_SALH_ACT * TNM.HORS_POR_MES, 1);
    // With a monthly salary of 3000 and a minimum wage of 1000, the table is searched with 3.
    SALMIN = divide(SALARIOMES, VSY.SAL_MIN_LEGA, "TIC");
    if (!O_TABIMP(TBC.TABLAIMP.str(), SALMIN)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para salario " + num(SALMIN));
        return false;
    }
    // The row's value is a percentage of the monthly salary, not of the base: 5 on 3000 pays 150.
    W_VLR = SALARIOMES * TIM.VAR_IMP_01 / 100;
    if (debugging())
        debug(" Salario Mes " + num(SALARIOMES) + " Salarios Minimos " + num(SALMIN) + " Valor " +
              num(W_VLR));
    return W_VLR > 0;
}

bool Lq090::TP_TIMP() {
    // Must be set before LEERVAR, which divides by it.
    TBC.FACTORD = factor_variable();
    read_param(TBC.TIPVAR, "TipVar");
    LEERVAR();
    if (DATO_EMV <= 0) return false;
    read_param(TBC.TABLAIMP, "TABLAIMP");
    read_param(TBC.NROVARTIM, "NroVarTim");
    if (TBC.NROVARTIM.blank()) TBC.NROVARTIM = "1";
    if (TBC.TABLAIMP.blank()) return false;
    if (!O_TABIMP(TBC.TABLAIMP.str(), DATO_EMV)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + num(DATO_EMV));
        return false;
    }
    const std::string n = TBC.NROVARTIM.clip();
    // Compared as text, so only "1" to "4" select a column; anything else, such as "01", gives 0
    // and the method still returns true.
    W_VLR = n == "1"   ? TIM.VAR_IMP_01
            : n == "2" ? TIM.VAR_IMP_02
            : n == "3" ? TIM.VAR_IMP_03
            : n == "4" ? TIM.VAR_IMP_04
                       : 0;
    if (debugging()) debug(" Dato " + num(DATO_EMV) + " NroVarTim " + n + " Valor " + num(W_VLR));
    return true;
}

bool Lq090::TP_TIM2() {
    read_param(TBC.VAREMV, "VarEMV");
    read_param(TBC.VAREMV2, "VarEMV2");
    read_param(TBC.TABLAIMP, "TABLAIMP");
    TBC.FACTORD = factor_variable();
    if (TBC.VAREMV.blank() || TBC.VAREMV2.blank() || TBC.TABLAIMP.blank()) return false;
    {
        rt::OpenedHere emv(EMV);
        if (!fetch_employee_variable(TBC.VAREMV.clip())) return false;
        // Both variables are read through the same EMV record, so the first value is saved before
        // the second fetch replaces it.
        DATO_EMV = rt::to_number(EMV.DATO.clip()) / TBC.FACTORD;
        if (DATO_EMV <= 0) return false;
        if (!fetch_employee_variable(TBC.VAREMV2.clip())) return false;
        DATO_EMV2 = rt::to_number(EMV.DATO.clip()) / TBC.FACTORD;
        if (DATO_EMV <= 0 || DATO_EMV2 <= 0) return false;
    }
    // The first table's row names the second table.
    if (!O_TABIMP(TBC.TABLAIMP.str(), DATO_EMV)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + num(DATO_EMV));
        return false;
    }
    // Copied out of TIM before the second search, which leaves its own row there for W_VLR.
    TBC.TABLAIMP2 = TIM.CAMPO_IMP_01.clip();
    if (TBC.TABLAIMP2.blank()) return false;
    if (!O_TABIMP(TBC.TABLAIMP2.str(), DATO_EMV2)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP2.str() +
                  " no encontrado " + num(DATO_EMV2));
        return false;
    }
    W_VLR = TIM.VAR_IMP_01;
    if (debugging())
        debug(" Dato " + num(DATO_EMV) + " Dato 2 " + num(DATO_EMV2) + " Tabla 2 " +
              TBC.TABLAIMP2.str() + " Valor " + num(W_VLR));
    return true;
}

bool Lq090::TP_EMV() {
    TBC.FACTORD = factor_variable();
    read_param(TBC.TIPVAR, "TipVar");
    LEERVAR();
    if (DATO_EMV <= 0) return false;
    W_VLRNVN = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    if (W_VLRNVN <= 0) return false;
    // With a stored value of 50 and a FACTOR of 100, DATO_EMV is 0.5, and a base of 800 pays 400.
    W_VLR = W_VLRNVN * DATO_EMV;
    if (debugging())
        debug(" Novedad " + num(W_VLRNVN) + " Dato " + num(DATO_EMV) + " Valor " + num(W_VLR));
    return true;
}

bool Lq090::TP_TAG() {
    W_VLRNVN = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    if (W_VLRNVN <= 0) return false;
    read_param(TBC.DIAS_ANTG, "Dias_antg");
    if (TBC.DIAS_ANTG <= 0) TBC.DIAS_ANTG = 360;
    read_param(TBC.TABLAANTG, "TablaAntg");
    // The table named stays the one in force for the rest of the run.
    if (!TBC.TABLAANTG.blank()) GLO.CLASE_ANTG = TBC.TABLAANTG.clip();
    const rt::Date end_of_period = GLO.F_FINAL;
    const rt::Date seniority = EMP.F_ANTIGUEDAD;
    // Without a table of its own the concept uses the one already in GLO.CLASE_ANTG, which TP_BDM
    // may also have set, so the order of concepts matters.
    if (GLO.CLASE_ANTG.blank()) return false;
    W_TANT =
        O_TBANTG(end_of_period, seniority, static_cast<std::int32_t>(rt::to_whole(TBC.DIAS_ANTG)));
    if (W_TANT == 0) {
        if (debugging())
            debug(" No liquidado por Tabla de Antiguedad " + GLO.CLASE_ANTG.str() +
                  " no encontrado");
        return false;
    }
    // FACTORD holds a percentage here, not a divisor as in LEERVAR: 15 on a base of 800 pays 120.
    TBC.FACTORD = TAG.VAR_ANTG_01;
    W_VLR = W_VLRNVN * TBC.FACTORD / 100;
    if (debugging())
        debug(" Novedad " + num(W_VLRNVN) + " Porcentaje " + num(TBC.FACTORD) + " Valor " +
              num(W_VLR));
    return true;
}

}  // namespace base_type
