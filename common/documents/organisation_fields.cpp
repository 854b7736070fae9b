// Merge fields of the code tables that classify an employee, of cities, loan classes and
// dependants.
#include <string>
#include <string_view>

#include "common/documents/engine.h"
#include "data/tables/are.h"
#include "data/tables/bco.h"
#include "data/tables/cco.h"
#include "data/tables/ciu.h"
#include "data/tables/cmp.h"
#include "data/tables/cnm.h"
#include "data/tables/ctb.h"
#include "data/tables/dee.h"
#include "data/tables/dep.h"
#include "data/tables/dpt.h"
#include "data/tables/emp.h"
#include "data/tables/ofi.h"
#include "data/tables/pais.h"
#include "data/tables/rel.h"
#include "data/tables/rfm.h"
#include "data/tables/rsi.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace documents {

namespace {

// Reads a code table's row by the employee's code; false (the result blank, no message)
// when there is none.
template <class T, class F>
bool read_code_row(T& table, F& key_field, std::string_view code, const rt::Key* key) {
    table.clear();
    key_field = rt::clip(code);
    return table.get(key);
}

}  // namespace

void MergeEngine::RELACION_DPT() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(DPT, DPT.DPTO, EMP.DPTO.str(), DPT.DPTLLAVE)) return;
    if (field_is("DPTO"))
        found_result(DPT.DPTO.str());
    else if (field_is("Descripcion"))
        found_result(DPT.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_ARE() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(ARE, ARE.AREA, EMP.AREA.str(), ARE.ARELLAVE)) return;
    if (field_is("AREA"))
        found_result(ARE.AREA.str());
    else if (field_is("Descripcion"))
        found_result(ARE.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CNM() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(CNM, CNM.CLASE_NOM, EMP.CLASE_NOM.str(), CNM.CNMLLAVE)) return;
    if (field_is("Clase") || field_is("Clase_NOM"))
        found_result(CNM.CLASE_NOM.str());
    else if (field_is("Descripcion"))
        found_result(CNM.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_TNM() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(TNM, TNM.TIPO_NOM, EMP.TIPO_NOM.str(), TNM.TNMLLAVE)) {
        TNM.clear();
        return;
    }
    if (field_is("Tipo") || field_is("Tipo_NOM"))
        found_result(TNM.TIPO_NOM.str());
    else if (field_is("Descripcion"))
        found_result(TNM.DESCRIPCION.str());
    else if (field_is("Hors_Por_Mes"))
        found_result(rt::format_number(TNM.HORS_POR_MES, "@N_11.4"));
    else if (field_is("Hrs_Dia"))
        found_result(rt::format_number(TNM.HRS_DIA, "@N_11.2"));
    else if (field_is("Dias_P"))
        found_result(rt::format_number(TNM.DIAS_P, "@N_11"));
    else if (field_is("Dscto_Min"))
        found_result(rt::format_number(TNM.DSCTO_MIN, "@N_11"));
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_REL() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(REL, REL.REL_LABORAL, EMP.REL_LABORAL.str(), REL.RELLLAVE)) return;
    if (field_is("Rel_Laboral"))
        found_result(REL.REL_LABORAL.str());
    else if (field_is("Descripcion"))
        found_result(REL.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_RSI() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(RSI, RSI.REL_SINDICAL, EMP.REL_SINDICAL.str(), RSI.RSILLAVE)) return;
    if (field_is("Rel_Sindical"))
        found_result(RSI.REL_SINDICAL.str());
    else if (field_is("Descripcion"))
        found_result(RSI.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_BCO() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(BCO, BCO.BANCO, EMP.BANCO.str(), BCO.BCOLLAVE)) return;
    if (field_is("Banco"))
        found_result(BCO.BANCO.str());
    else if (field_is("Descripcion"))
        found_result(BCO.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CCO() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(CCO, CCO.CCOSTO, EMP.CCOSTO.str(), CCO.CCOLLAVE)) return;
    if (field_is("CCosto"))
        found_result(CCO.CCOSTO.str());
    else if (field_is("Descripcion"))
        found_result(CCO.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_OFI() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(OFI, OFI.OFICIO, EMP.OFICIO.str(), OFI.OFILLAVE)) return;
    if (field_is("Oficio"))
        found_result(OFI.OFICIO.str());
    else if (field_is("Nro_Plazas"))
        found_result(rt::format_number(OFI.NRO_PLAZAS, "@N_3"));
    else if (field_is("Ocupadas"))
        found_result(rt::format_number(OFI.OCUPADAS, "@N_3"));
    else if (field_is("Descripcion"))
        found_result(OFI.DESCRIPCION.str());
    else if (field_is("TABLA1"))
        found_result(OFI.TABLA1.str());
    else if (field_is("TABLA2"))
        found_result(OFI.TABLA2.str());
    else if (field_is("NIVELOF"))
        found_result(OFI.NIVELOF.str());
    else if (field_is("PORC1"))
        found_result(rt::num_text(OFI.PORC1));
    else if (field_is("PORC2"))
        found_result(rt::num_text(OFI.PORC2));
    else if (field_is("RESPONSABLE"))
        found_result(OFI.RESPONSABLE.str());
    else if (field_is("CARGOINM"))
        found_result(OFI.CARGOINM.str());
    else if (field_is("DIAS_CONTRATAR"))
        found_result(rt::num_text(OFI.DIAS_CONTRATAR));
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CTB() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (!read_code_row(CTB, CTB.TP_CONTR, EMP.TP_CONTR.str(), CTB.CTBLLAVE)) return;
    if (field_is("Tp_Contr"))
        found_result(CTB.TP_CONTR.str());
    else if (field_is("Descripcion"))
        found_result(CTB.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CIU() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // A city code in the option names the city; otherwise the city in the buffer.
    if (!rt::clip(OPCION).empty()) {
        CIU.clear();
        CIU.CIUDAD = rt::clip(OPCION);
        if (!CIU.get(CIU.CIULLAVE)) CIU.clear();
    }
    if (field_is("Codigo")) {
        found_result(CIU.CIUDAD.str());
    } else if (field_is("Descripcion")) {
        found_result(CIU.NOMBRE.str());
    } else if (field_is("DepDescripcion") || field_is("DepCodigo") || field_is("PaisCodigo") ||
               field_is("PaisNombre")) {
        DEP.clear();
        DEP.DPTO = std::string(rt::first_chars(rt::clip(CIU.CIUDAD.str()), 2));
        if (!DEP.get(DEP.DEPLLAVE)) return;
        if (field_is("DepDescripcion")) {
            found_result(DEP.NOMBRE.str());
        } else if (field_is("DepCodigo")) {
            found_result(DEP.DPTO.str());
        } else {
            PAIS.clear();
            PAIS.PAIS = rt::clip(DEP.PAIS.str());
            if (!PAIS.get(PAIS.PAISLLAVE)) return;
            found_result(field_is("PaisCodigo") ? PAIS.PAIS.str() : PAIS.NOMBRE.str());
        }
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CMP() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (field_is("FACTOR"))
        found_result(rt::num_text(CMP.FACTOR));
    else if (field_is("PORSPREED"))
        found_result(rt::num_text(CMP.PORSPREED));
    else if (field_is("PORSPREED_IM"))
        found_result(rt::num_text(CMP.PORSPREED_IM));
    else if (field_is("MONEDAINT"))
        found_result(CMP.MONEDAINT.str());
    else if (field_is("MONEDAINTM"))
        found_result(CMP.MONEDAINTM.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_RFM() {
    // Loads the relationship of the dependant in DEE's buffer; writes nothing.
    RFM.clear();
    RFM.PARENTESCO = rt::clip(DEE.PARENTESCO.str());
    if (!RFM.get(RFM.RFMLLAVE)) RFM.clear();
}

void MergeEngine::RELACION_DEE() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    const std::string surnames = rt::clip(DEE.APELLIDO.str());
    const std::string names = rt::clip(DEE.NOMBRE.str());
    if (field_is("Empleado"))
        found_text(DEE.EMPLEADO.str());
    else if (field_is("Apellido"))
        found_text(surnames);
    else if (field_is("Nombre"))
        found_text(names);
    else if (field_is("ApellidoNombre"))
        found_text(surnames + " " + names);
    else if (field_is("NombreApellido"))
        found_text(names + " " + surnames);
    else if (field_is("Sexo"))
        found_text(DEE.SEXO.str());
    else if (field_is("Docto_ident"))
        found_text(DEE.DOCTO_IDENT.str());
    else if (field_is("Clase_docto"))
        found_text(DEE.CLASE_DOCTO.str());
    else if (field_is("f_nace"))
        found_date(DEE.F_NACE);
    else if (field_is("Grupo_rh"))
        found_text(DEE.GRUPO_RH.str());
    else if (field_is("Parentesco"))
        found_text(DEE.PARENTESCO.str());
    else if (field_is("DescParentesco")) {
        RELACION_RFM();
        found_text(RFM.DESCRIPCION.str());
    } else if (field_is("grp_fml"))
        found_text(DEE.GRP_FML.str());
    else if (field_is("rcb_sbf"))
        found_text(DEE.RCB_SBF.str());
    trace_result();
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
