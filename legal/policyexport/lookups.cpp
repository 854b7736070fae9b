// The lookups the alphanumeric defaults share: the line's employee, third party, payroll
// class and period into their tables' buffers, each cleared when the row is missing, and
// left filled for later fields and lines.
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/pro.h"
#include "legal/policyexport/alpha.h"
#include "runtime/table.h"

namespace DEMLA::policy {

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
        NOM.TIPO_NOM = r.RGTR->TIPO_NOM.clip();
        NOM.CLASE_NOM = r.RGTR->CLASE_NOM.clip();
        NOM.DESCRIPCION = " No encontrado";
    }
}

void CARGAR_CPR(ExportRun& r) {
    rt::OpenedHere cpr(CPR);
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

}  // namespace DEMLA::policy
