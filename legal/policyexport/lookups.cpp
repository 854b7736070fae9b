// The lookups the alphanumeric defaults share: the line's employee, third party, payroll
// class and period into their tables' buffers, each cleared when the row is missing, and
// left filled for later fields and lines.
#include "common/trace.h"
#include "data/context/installation.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/cpr.h"
#include "data/tables/dep.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/pro.h"
#include "legal/policyexport/alpha.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA::policy {

// Loads the employee named by the line. The buffer is cleared before the key is set, so nothing
// from an earlier line mixes in, and cleared again on a miss, so callers read blank fields and
// need no result.
void CARGAR_EMP(ExportRun& r) {
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = r.RGTR->EMPLEADO.clip();
    if (!EMP.get(EMP.EMPLLAVE)) EMP.clear();
}

void CARGAR_PRO(ExportRun& r) {
    rt::OpenedHere pro(PRO);
    PRO.clear();
    PRO.IDTERCERO = r.RGTR->NIT.clip();
    if (!PRO.get(PRO.PROLLAVE)) PRO.clear();
}

void CARGAR_NOM(ExportRun& r) {
    rt::OpenedHere nom(NOM);
    NOM.clear();
    NOM.TIPO_NOM = r.RGTR->TIPO_NOM.clip();
    NOM.CLASE_NOM = r.RGTR->CLASE_NOM.clip();
    if (!NOM.get(NOM.NOMLLAVE)) {
        // A missing class keeps its key and says so in its description.
        NOM.clear();
        // The clear above wiped the key as well, so both codes are copied again; tipo_n, clase_n
        // and Nomina therefore still give the line's own codes for a class that has no row.
        NOM.TIPO_NOM = r.RGTR->TIPO_NOM.clip();
        NOM.CLASE_NOM = r.RGTR->CLASE_NOM.clip();
        NOM.DESCRIPCION = " No encontrado";
    }
}

void CARGAR_CPR(ExportRun& r) {
    rt::OpenedHere cpr(CPR);
    // Used twice, before the read and after a miss, so that CPR then holds just the line's five
    // key fields plus the text set below; cpr_prd still gives the line's period.
    auto key = [&] {
        CPR.clear();
        CPR.TIPO_NOM = r.RGTR->TIPO_NOM.clip();
        CPR.CLASE_NOM = r.RGTR->CLASE_NOM.clip();
        CPR.ANO = r.RGTR->ANO_N.clip();
        CPR.MES = r.RGTR->MES_N.clip();
        CPR.PERIODO = r.RGTR->PERIODO_N.clip();
    };
    key();
    if (!CPR.get(CPR.CPRLLAVE)) {
        key();
        CPR.DESCRIPCION = " No encontrado";
    }
}

// Takes the city from PRO's buffer, not from the line, so CARGAR_PRO has to run first for the same
// line.
void CARGAR_CIU() {
    rt::OpenedHere ciu(CIU);
    CIU.clear();
    CIU.CIUDAD = PRO.CIUDAD.clip();
    if (!CIU.get(CIU.CIULLAVE)) CIU.clear();
}

// Last link of the chain: the department comes from the CIU row, so the order is CARGAR_PRO,
// CARGAR_CIU, CARGAR_DEP.
void CARGAR_DEP() {
    rt::OpenedHere dep(DEP);
    const std::string department = CIU.DPTO.clip();
    DEP.clear();
    DEP.DPTO = department;
    if (!DEP.get(DEP.DEPLLAVE)) DEP.clear();
}

}  // namespace DEMLA::policy

namespace DEMLA::policy {

// Returns the description of code DATO under INDICE. DTR tells which table holds the codes: DTX,
// keyed by company too, when IND_CIA is not zero, otherwise DTS.
std::string BUSCAR_ESTRUCTURA(ExportRun& r) {
    const std::string index = rt::clip(r.INDICE), code = rt::clip(r.DATO);
    // Reset on every call, so a miss on an earlier field does not carry over. A missing code and a
    // row with a blank description both return empty text; this flag tells them apart.
    r.SINDICE_ = 0;
    rt::OpenedHere dtr(DTR), dts(DTS), dtx(DTX);
    DTR.clear();
    DTR.INDICE = index;
    if (!DTR.get(DTR.DTRLLAVE)) DTR.clear();
    if (r.VISUALIZAR != 0) {
        trace_line(" DTR:INDICE " + DTR.INDICE.str() + " DTR:IND_CIA " +
                   std::to_string(DTR.IND_CIA) + " GLO:CIAUSR " + GLO.CIAUSR.str() +
                   " LOC:INDICE " + r.INDICE + " LOC:DATO " + r.DATO);
    }
    // An index with codes per company reads the company's own.
    if (DTR.IND_CIA != 0) {
        DTX.clear();
        DTX.COMPANIA = GLO.CIAUSR.clip();
        DTX.INDICE = index;
        DTX.CODIGO = code;
        if (!DTX.get(DTX.DTXLLAVE)) {
            DTX.clear();
            r.SINDICE_ = 1;
        }
        // Leaves before DTS is touched, so that buffer keeps what an earlier call put there.
        return DTX.DESCRIPCION.clip();
    }
    DTS.clear();
    DTS.INDICE = index;
    DTS.CODIGO = code;
    if (!DTS.get(DTS.DTSLLAVE)) {
        DTS.clear();
        r.SINDICE_ = 1;
    }
    if (r.VISUALIZAR != 0) {
        trace_line(" LOC:INDICE " + r.INDICE + " LOC:DATO " + r.DATO + " SINDICE# " +
                   std::to_string(r.SINDICE_) + " DTS:INDICE " + DTS.INDICE.str() + " DTS:CODIGO " +
                   DTS.CODIGO.str() + " DTS:DESCRIPCION " + DTS.DESCRIPCION.str());
    }
    return DTS.DESCRIPCION.clip();
}

}  // namespace DEMLA::policy
