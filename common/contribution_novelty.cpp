/*
 * Copies a fixed list of fields as text from EMP's buffer to NVS's; the caller loads EMP
 * beforehand and saves NVS afterwards.
 */
#include "common/contribution_novelty.h"

#include "data/tables/emp.h"
#include "data/tables/nvs.h"

namespace contributions {

namespace {

// Each name addresses both the source and the target, so a field added here must exist in both
// tables.
const char* const kEmployeeCopies[] = {
    "TIPO_NOM", "CLASE_NOM", "REL_LABORAL", "REL_SINDICAL",   "GRUPO",      "SUBGRUPO",
    "AREA",     "OFICIO",    "DPTO",        "CCOSTO",         "CDG_CCF",    "UBICACION",
    "NIVEL",    "SECCION",   "SUC_CIA",     "CLASE_EMP",      "DIVISION",   "SUBDIVISION",
    "PROYECTO", "PRODUCTO",  "TP_CONTR",    "TIPO_COTIZANTE", "NROCONTRATO"};

}  // namespace

void take_employee_fields() {
    for (const char* f : kEmployeeCopies) NVS.set_field_text(f, EMP.field_text(f));
}

}  // namespace contributions
