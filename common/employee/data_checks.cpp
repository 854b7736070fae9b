// Structure values of an employee by the names the data-access entries use, and whether a
// concept grouping or an AFD pair exists.
#include <string>

#include "common/employee.h"
#include "data/tables/afd.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Answers questions from single rows of EMP, CAD and AFD through their shared table buffers.
// O_VERDATEMP fetches an employee if asked and then has structure_value pick the field of EMP's
// current row that belongs to an upper-case name. O_VERCAD and O_VERAFD look up one key and return
// 0 when the row exists; a found row stays in the buffer, and a miss clears it.
std::string structure_value(const std::string& name) {
    if (name == "DEPARTAMENTO") return EMP.DPTO.str();
    if (name == "RELSINDICAL") return EMP.REL_SINDICAL.str();
    if (name == "NOMINA") return EMP.TIPO_NOM.str() + EMP.CLASE_NOM.str();
    if (name == "RELLABORAL") return EMP.REL_LABORAL.str();
    if (name == "SUCURSAL") return EMP.SUC_CIA.str();
    if (name == "CLASEEMPLEADO") return EMP.CLASE_EMP.str();
    if (name == "AREA") return EMP.AREA.str();
    if (name == "HORARIO") return EMP.HORARIO.str();
    if (name == "GRUPO") return EMP.GRUPO.str();
    if (name == "SUBGRUPO") return EMP.SUBGRUPO.str();
    if (name == "NIVEL") return EMP.NIVEL.str();
    if (name == "OFICIO") return EMP.OFICIO.str();
    if (name == "CCOSTO") return EMP.CCOSTO.str();
    if (name == "SECCION") return EMP.SECCION.str();
    if (name == "TURNO") return EMP.TURNO.str();
    if (name == "UBICACION") return EMP.UBICACION.str();
    if (name == "COMPANIA") return EMP.CDGCIA.str();
    if (name == "IDTERCERO") return EMP.TERCERO.str();
    if (name == "DIVISION") return EMP.DIVISION.str();
    if (name == "SUBDIVISION") return EMP.SUBDIVISION.str();
    if (name == "PROYECTO") return EMP.PROYECTO.str();
    return "";  // "Empleado", "Producto", "Usuario", "GrupoUsuario" and unknown names
}

}  // namespace

std::string O_VERDATEMP(std::string_view employee, std::string_view structure,
                        std::uint8_t by_identity, std::uint8_t load) {
    rt::OpenedHere emp(EMP);
    // Without `load`, or with a blank employee, the value comes from whatever row EMP's buffer
    // already holds.
    if (load && !rt::clip(employee).empty()) {
        EMP.clear();
        bool found;
        if (by_identity) {
            EMP.DOCTO_IDENT = employee;
            found = EMP.get(EMP.EMPLLAVE7);
        } else {
            EMP.EMPLEADO = employee;
            found = EMP.get(EMP.EMPLLAVE);
        }
        // The buffer still carries the code searched for; clearing it keeps a missing employee
        // from looking like a loaded one to later readers.
        if (!found) EMP.clear();
    }
    // Upper-casing lets "Ccosto" match the "CCOSTO" that structure_value compares with.
    return rt::clip(rt::fit_at_most(structure_value(rt::upper(rt::clip(structure))), 20));
}

std::uint8_t O_VERCAD(std::string_view concept_code, std::string_view grouping) {
    rt::OpenedHere cad(CAD);
    CAD.clear();
    // Both key parts are cut to four characters, so longer arguments with the same beginning find
    // the same row.
    CAD.AGRUPACION = rt::first_chars(grouping, 4);
    CAD.CONCEPTO = rt::first_chars(concept_code, 4);
    if (CAD.get(CAD.CADLLAVE)) return 0;
    CAD.clear();
    return 1;
}

// The second code comes first in the parameters. Both have the same type, so swapped arguments
// would compile and simply search for another pair.
std::uint8_t O_VERAFD(std::string_view second_code, std::string_view first_code) {
    rt::OpenedHere afd(AFD);
    AFD.clear();
    AFD.CODIGO1 = rt::first_chars(first_code, 4);
    AFD.CODIGO2 = rt::first_chars(second_code, 8);
    if (AFD.get(AFD.AFDLLAVE)) return 0;
    AFD.clear();
    return 1;
}
