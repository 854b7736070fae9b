/*
 * Binds the employees' association memberships and registers the table.
 */
#include "data/tables/ase.h"

#include "data/schema.h"

AseTable::AseTable() : rt::Table("ASE") {
    bind("EMPLEADO", EMPLEADO);
    bind("ASOCIACION", ASOCIACION);
    bind("CONCEPTO", CONCEPTO);
    bind("PORCENT", PORCENT);
    bind("VR_FIJO", VR_FIJO);
    bind("COND_PER", COND_PER);
    bind("CONVENIO", CONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("FECHA_INI_DATE", FECHA_INI_DATE);
    bind("FECHA_FIN_DATE", FECHA_FIN_DATE);
    // The dates, CONVENIO and CNSEMPZ stay outside the key, so a second period of the same
    // employee, association and concept cannot have a row of its own.
    ASELLAVE = add_key("ASELLAVE", {"EMPLEADO", "ASOCIACION", "CONCEPTO"}, true);
}

thread_local AseTable ASE;
namespace {
const bool registered_ase = data::register_table([]() -> rt::Table& { return ASE; });
}
