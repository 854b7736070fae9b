/*
 * Describes the job titles, one row per OFICIO code, and registers the calling thread's OFI record
 * with the schema.
 */
#include "data/tables/ofi.h"

#include "data/schema.h"

OfiTable::OfiTable() : rt::Table("OFI") {
    bind("OFICIO", OFICIO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("INDICEOSA", INDICEOSA);
    bind("NRO_PLAZAS", NRO_PLAZAS);
    bind("OCUPADAS", OCUPADAS);
    bind("TABLA1", TABLA1);
    bind("TABLA2", TABLA2);
    bind("NIVELOF", NIVELOF);
    // PORC1 and PORC2 are percentages, so a 60 % share is held as 60, not 0.6.
    bind("PORC1", PORC1);
    bind("PORC2", PORC2);
    bind("RESPONSABLE", RESPONSABLE);
    bind("CARGOINM", CARGOINM);
    bind("DIAS_CONTRATAR", DIAS_CONTRATAR);
    OFILLAVE = add_key("OFILLAVE", {"OFICIO"}, true);
}

thread_local OfiTable OFI;
namespace {
const bool registered_ofi = data::register_table([]() -> rt::Table& { return OFI; });
}
