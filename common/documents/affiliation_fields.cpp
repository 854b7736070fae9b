// Merge fields of the employee's side tables: a social-security affiliation by its service,
// a named variable, a grouping, the first fund, and the descriptions of the location, group
// and subgroup kept in generic tables.
#include <string>
#include <string_view>

#include "common/documents/engine.h"
#include "common/generic.h"
#include "common/sql_literals.h"
#include "data/tables/ctr.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/fem.h"
#include "data/tables/fnc.h"
#include "data/tables/ogr.h"
#include "data/tables/suc.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

void MergeEngine::RELACION_ESE() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // The employee's affiliation to the service the option names.
    ESE.clear();
    ESE.EMPLEADO = rt::clip(EMP.EMPLEADO.str());
    ESE.SERVICIO = rt::clip(OPCION);
    if (!ESE.get(ESE.ESELLAVE2)) return;
    const auto look_up_branch = [] {
        SUC.clear();
        SUC.SUCURSAL = rt::clip(ESE.SUCURSAL.str());
        if (!SUC.get(SUC.SUCLLAVE)) SUC.clear();
    };
    if (field_is("Empresa")) {
        ESS.clear();
        ESS.EMP_SS = rt::clip(ESE.EMP_SS.str());
        if (!ESS.get(ESS.ESSLLAVE)) ESS.clear();
        found_text(ESS.DESCRIPCION.str());
    } else if (field_is("Sucursal")) {
        look_up_branch();
        found_text(SUC.NOMBRE_SUC.str());
    } else if (field_is("SucursalDsc")) {
        look_up_branch();
        found_text(SUC.DESCRIPCION.str());
    } else if (field_is("DatoSucursal")) {
        found_text(ESE.SUCURSAL.str());
    } else if (field_is("DatoEmpresa")) {
        found_text(ESE.EMP_SS.str());
    } else if (field_is("TarifaCT")) {
        // Without a work-risk centre the rate is 0.
        CTR.clear();
        CTR.CODIGO_CT = rt::clip(ESE.CODIGO_CT.str());
        if (!CTR.get(CTR.CTRLLAVE)) CTR.clear();
        found_number(CTR.APORTE);
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EMV() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    EMV.clear();
    EMV.EMPLEADO = rt::clip(EMP.EMPLEADO.str());
    EMV.VARIABLE_ = rt::clip(OPCION);
    if (!EMV.get(EMV.EMVLLAVE)) return;
    if (field_is("Dato"))
        found_text(EMV.DATO.str());
    else if (field_is("Codigo"))
        found_text(EMV.VARIABLE_.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_OGR() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // The employee's membership of the grouping the option names.
    OGR.clear();
    OGR.OFICIO = rt::clip(EMP.EMPLEADO.str());
    OGR.AGRUPACION = rt::clip(OPCION);
    if (!OGR.get(OGR.OGRLLAVE_AGRUPACION)) return;
    if (field_is("DATO"))
        found_text(OGR.DATO.str());
    else if (field_is("Descripcion"))
        found_text(OGR.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_FEM() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // The employee's fund of the lowest code.
    const std::string sql =
        " SELECT * FROM FEM  WHERE  FEM.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY FEM.FONDO";
    if (!FEM.send_sql(sql)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return;
    }
    if (!FEM.next()) return;
    FNC.clear();
    FNC.FONDO = rt::clip(FEM.FONDO.str());
    if (!FNC.get(FNC.FNCLLAVE)) return;
    if (field_is("Fondo"))
        found_text(FNC.FONDO.str());
    else if (field_is("Descripcion"))
        found_text(FNC.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_WAD() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // A code's description in the generic table the parameters name; the code itself when
    // there is none.
    const auto described = [this](std::string_view table, std::string_view code,
                                  std::string_view column) {
        ENCONTRADO = 1;
        const std::string text = rt::clip(VERTGE(table, code, column, 0, 0));
        found_text(text.empty() ? rt::clip(code) : text);
    };
    if (field_is("Ubicacion"))
        described("Tge:Ubg", EMP.UBICACION.str(), "Tge:UbgDescripcion");
    else if (field_is("Grupo"))
        described("Tge:GrupoEmp", EMP.GRUPO.str(), "Tge:GrupoEmpDesc");
    else if (field_is("Subgrupo"))
        described("Tge:SubGrupoEmp", EMP.SUBGRUPO.str(), "Tge:SubGrupoEmpDesc");
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EMPF() {
    // A code of older documents: nothing to write.
    RESULTADO.clear();
}

}  // namespace documents
