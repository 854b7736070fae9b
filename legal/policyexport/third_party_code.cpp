// Keyword routines of the third party's code column: the kind of identification, the code
// only for employees, the alternate or tax identifier with its check digit, a field of the
// third parties' master, an employee variable; and the two that blank a field by the line's
// fiscal code, which many other columns also run.
#include <string>

#include "common/trace.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::employee_by_code;

namespace {

std::string code(const ExportRun& r) {
    return r.RGTR->IDTERCERO.clip();
}

// The third party of that code; every PRO field blank when there is none.
bool third_party_third_party_code(ExportRun& r, std::string_view id) {
    rt::OpenedHere pro(PRO);
    PRO.clear();
    PRO.IDTERCERO = rt::clip(id);
    if (policy::kept_read(r, PRO, *PRO.PROLLAVE, "PROLLAVE " + PRO.IDTERCERO.str())) return true;
    PRO.clear();
    return false;
}

std::string fiscal_code(const ExportRun& r) {
    return rt::upper(r.RGTR->COD_FISCAL.clip());
}

}  // namespace

void ExportRun::EvaluarEMV() {
    // The employee's alternate code, when the third party is an employee that has one. The
    // form for other ledgers' lines by kind of third party is not offered: the one-character
    // default switch that would select it cannot hold its value.
    if (!employee_by_code(*this, code(*this))) return;
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = RGTR->EMPLEADO.clip();
    EMV.VARIABLE_ = "CodigoAlterno";
    if (EMV.get(EMV.EMVLLAVE)) PALABRA = EMV.DATO.clip();
}

void ExportRun::TIPO_NIT() {
    PALABRA = employee_by_code(*this, code(*this)) ? "CC" : "NIT";
}

void ExportRun::EMPCOND() {
    const std::string c = code(*this);
    PALABRA = employee_by_code(*this, c) ? c : "";
}

void ExportRun::NITCOND() {
    BUSC_PRO();
    const bool employee = employee_by_code(*this, code(*this));
    const bool marked = policy::has(*this, "%EMPLEADO%");
    PALABRA = employee == marked ? rt::clip(Val_A) : "";
    policy::trace(*this, " NITCOND PALABRA " + PALABRA + " RGT:IDTERCERO " + code(*this) +
                             " RGT:NIT " + RGTR->NIT.clip());
}

void ExportRun::NIT_ALTERNAVAL2() {
    third_party_third_party_code(*this, code(*this));
    Val_A = PRO.NIT.clip() + PRO.DV.clip();
    PALABRA = rt::clip(Val_A);
}

void ExportRun::NIT_ALTERNAVAL() {
    third_party_third_party_code(*this, code(*this));
    Val_A = PRO.IDALTERNA1.clip();
    PALABRA = rt::clip(Val_A);
    // The alternate identifier goes on the credit lines only.
    if (RGTR->TIPO.clip() == "DB") PALABRA.clear();
}

void ExportRun::CAMPOSPRO() {
    Val_A.clear();
    const bool found = third_party_third_party_code(*this, code(*this));
    const std::string field = rt::upper(PLX.VAL_A.clip());
    if (field == "PRO:TIPO_ID") {
        PALABRA = PRO.TIPO_ID.clip();
    } else if (field == "PRO:RAZONSOCIAL") {
        PALABRA = PRO.RAZON_SOCIAL.clip();
    } else if (field == "PRO:NIT") {
        PALABRA = found ? PRO.NIT.clip() : "";
    }
    policy::trace(*this, "fin CAMPOSPRO Palabra Despues de RGT:IDTERCERO " + PALABRA +
                             " PLX:VAL_A " + PLX.VAL_A.clip());
}

void ExportRun::Cod_FiscalAX1() {
    if (fiscal_code(*this) == "CONTABILIDAD") PALABRA.clear();
}

void ExportRun::Cod_FiscalAX2() {
    if (fiscal_code(*this) == "PROVEEDOR") PALABRA.clear();
}

}  // namespace DEMLA
