// The classifications a report or run may be restricted to, with the column each filters
// in the caller's table.
#include <string>

#include "common/bram.h"
#include "common/classification.h"
#include "data/globals.h"
#include "data/tables/dtr.h"
#include "data/tables/trc.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

constexpr const char* kClassifications[] = {"Tercero",
                                            "Area",
                                            "Ccosto",
                                            "Depto",
                                            "Grupo",
                                            "Producto",
                                            "Subgrupo",
                                            "Seccion",
                                            "Sucursal",
                                            "Ubicacion",
                                            "Proyecto",
                                            "Nivel",
                                            "ClaseEmpleado",
                                            "Division",
                                            "Subdivision",
                                            "Oficio",
                                            "TipoNomina",
                                            "ClaseNomina",
                                            "RelacionSindical",
                                            "RelacionLaboral",
                                            "ContratoTrabajo",
                                            "Nomina",
                                            "Caja",
                                            "Empleado"};

// Classifications that are fields of every employee, offered even when the company's
// structure does not define them.
bool fixed_employee_field(const std::string& upper_name) {
    for (const char* n : {"CONTRATOTRABAJO", "EMPLEADO", "OFICIO", "TIPONOMINA", "CLASENOMINA",
                          "RELACIONSINDICAL", "RELACIONLABORAL", "CAJA", "NOMINA"}) {
        if (upper_name == n) return true;
    }
    return false;
}

std::string column_of(const std::string& upper_name) {
    if (upper_name == "SUCURSAL") return "SUC_CIA";
    if (upper_name == "DEPTO" || upper_name == "DEPARTAMENTO") return "DPTO";
    if (upper_name == "TIPONOMINA") return "TIPO_NOM";
    if (upper_name == "CLASENOMINA") return "CLASE_NOM";
    if (upper_name == "RELACIONSINDICAL") return "Rel_Sindical";
    if (upper_name == "RELACIONLABORAL") return "Rel_Laboral";
    if (upper_name == "CLASEEMPLEADO") return "Clase_Emp";
    if (upper_name == "CONTRATOTRABAJO") return "TP_CONTR";
    if (upper_name == "CAJA") return "CDG_CCF";
    return upper_name;
}

bool by_company_mark(const QclEntry& a, const QclEntry& b) {
    return a.CNS_ORDEN < b.CNS_ORDEN;
}

}  // namespace

void O_CREARQCL(std::string_view group) {
    rt::OpenedHere trc(TRC);
    rt::OpenedHere dtr(DTR);
    GLO.QCL.free();
    const std::string prefix = rt::upper(rt::clip(group));
    const std::string company_index = rt::upper(rt::clip(GLO.TRCINDICECIA.str()));
    for (const char* name : kClassifications) {
        const std::string upper_name = rt::upper(name);
        QclEntry& q = GLO.QCL.buffer;
        q = QclEntry{};
        q.CLASIFICA = name;
        q.CLASIFICA_COPIA = name;
        q.PROMPT = name;
        q.ORIGEN = 1;
        TRC.clear();
        TRC.COMPANIA = GLO.CIAUSR.str();
        TRC.INDICE = name;
        if (!TRC.get(TRC.TRCLLAVE)) {
            q.ORIGEN = fixed_employee_field(upper_name) ? 2 : 0;
        } else {
            VERDTR(name);
            q.IND_CIA = static_cast<std::uint8_t>(DTR.IND_CIA);
            if (!DTR.DFPROMPT.blank()) q.PROMPT = DTR.DFPROMPT.str();
            if (company_index == upper_name) q.INDICE_CIA = GLO.TRCINDICECIA.str();
        }
        if (upper_name == "NOMINA") {
            q.CAMPO = prefix + ".TIPO_NOM," + prefix + ".CLASE_NOM";
        } else {
            q.CAMPO = prefix + "." + rt::upper(column_of(upper_name));
        }
        if (!company_index.empty() && company_index == upper_name && GLO.ACTIVAEMPRESTRUC != 0) {
            q.CNS = 1;
            q.CNS_ORDEN = 1;
            q.DESDE = GLO.CIA_TRC_D.str();
            q.HASTA = GLO.CIA_TRC_H.str();
        }
        GLO.QCL.add_sorted(by_company_mark);
    }
    if (GLO.ACTIVAEMPRESTRUC == 1) {
        GLO.QCL.sort(
            [](const QclEntry& a, const QclEntry& b) { return a.CNS_ORDEN > b.CNS_ORDEN; });
    }
}
