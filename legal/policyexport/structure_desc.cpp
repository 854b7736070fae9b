// Keywords of the level, sub-group, area and department columns: the description of a
// structure value, the tax number or company name of the line's sub-group, the profit
// centre and controlling codes of the area and department, and fixed codes for the balance
// accounts. An area or department of "." is no value, for this field and the line's later
// ones.
#include <string>

#include "common/structure.h"
#include "common/trace.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::account_class;
using policy::account_group;
using policy::one_of;

void ExportRun::DESC_ESTRUCT() {
    SINDICE_ = 0;
    const std::string description = policy::BUSCAR_ESTRUCTURA(*this);
    if (SINDICE_ != 1) {
        PALABRA = rt::clip(description);
        return;
    }
    // The raw code stays; the office is told whatever the trace switch.
    trace_always("PARA LOC:INDICE " + rt::clip(INDICE) + " LOC:DATO " + rt::clip(DATO) +
                 " NO EXISTE - REVISE");
}

namespace {

// The line's sub-group among the structure values: 1 company-independent, 2 the
// company's, 0 none (both buffers blank).
std::int32_t sub_group(ExportRun& r) {
    r.PALABRA.clear();
    rt::OpenedHere dtr(DTR), dts(DTS), dtx(DTX);
    r.X_ = O_TRAEDST_DTX("RGT", r.RGTR->SUBGRUPO.clip(), "SUBGRUPO");
    if (r.X_ == 0) {
        DTS.clear();
        DTX.clear();
    }
    return r.X_;
}

}  // namespace

void ExportRun::SUBG_NIT() {
    PALABRA = sub_group(*this) == 1 ? DTS.NIT.clip() : DTX.NIT.clip();
    policy::trace(*this, " SUBG_NIT PALABRA " + PALABRA + " X# " + std::to_string(X_));
}

void ExportRun::SUBG_RAZONSOCIAL() {
    PALABRA = sub_group(*this) == 1 ? DTS.RAZON_SOCIAL.clip() : DTX.RAZON_SOCIAL.clip();
    policy::trace(*this, " SUBG_RAZONSOCIAL PALABRA " + PALABRA + " X# " + std::to_string(X_));
}

void ExportRun::Cebes() {
    if (RGTR->AREA.clip() == ".") RGTR->AREA = "";
    PALABRA = account_group(*this) == "42" ? RGTR->AREA.clip() : "";
}

void ExportRun::Cod_FiscalAX3() {
    PALABRA = account_class(*this) == "2" ? RGTR->COD_FISCAL.clip() : RGTR->AREA.clip();
}

void ExportRun::Cebes2() {
    const bool none = one_of(account_group(*this), {"51", "23", "75"}) ||
                      rt::upper(RGTR->TIPOTERCERO.clip()) == "31";
    PALABRA = none ? "" : RGTR->AREA.clip();
}

void ExportRun::Con_Macola() {
    PALABRA = one_of(account_class(*this), {"1", "2"}) ? "00" : RGTR->DPTO.clip();
}

void ExportRun::Controlling() {
    PALABRA = one_of(account_group(*this), {"51", "52", "72", "73"}) ? RGTR->DPTO.clip() : "";
}

void ExportRun::Controling() {
    if (RGTR->DPTO.clip() == ".") RGTR->DPTO = "";
    PALABRA = RGTR->DPTO.clip();
}

void ExportRun::DPTODES() {
    const std::string voucher = rt::upper(RGTR->COMPROBANTE.clip());
    policy::trace(*this, " DPTODES RGT:COMPROBANTE " + voucher + " RGT:DPTO " + RGTR->DPTO.clip() +
                             " RGT:NIT " + RGTR->NIT.clip() + " RGT:COD_CONTABLE " +
                             RGTR->COD_CONTABLE.clip());
    if (!one_of(voucher, {"PARAFISCALES", "AUTOLIQUIDAC", "PROVISIONES"})) {
        // Only an employee's line has a department to describe.
        EMP.clear();
        EMP.EMPLEADO = RGTR->NIT.clip();
        if (!EMP.get(EMP.EMPLLAVE)) {
            EMP.clear();
            PALABRA.clear();
            policy::trace(*this, " DPTODES EMPLEADO NO ENCONTRADO NIT PARTICULAR " +
                                     RGTR->NIT.clip() + " PALABRA " + PALABRA);
            return;
        }
    } else if (!one_of(account_group(*this), {"51", "52"})) {
        PALABRA.clear();
        policy::trace(*this,
                      " SALIR COMPROBANTE DE PARAFISCALES O AUTOLIQUIDACION CON CUENTA DIF 51 O "
                      "52 PALABRA " +
                          PALABRA);
        return;
    }
    INDICE = "Depto";
    DATO = rt::fit_at_most(RGTR->DPTO.clip(), 20);
    policy::trace(*this, " BUSCAR DPTO INDICE " + INDICE + " " + DATO);
    rt::OpenedHere dtr(DTR), dts(DTS), dtx(DTX);
    policy::BUSCAR_ESTRUCTURA(*this);
    PALABRA = DTR.IND_CIA != 0 ? DTX.DESCRIPCION.clip() : DTS.DESCRIPCION.clip();
    policy::trace(*this, " DTR:IND_CIA " + std::to_string(DTR.IND_CIA) + " DTX:DESCRIPCION " +
                             DTX.DESCRIPCION.clip() + " DTS:DESCRIPCION " + DTS.DESCRIPCION.clip());
}

}  // namespace DEMLA
