/*
 * Binds the cost centre columns and registers the table under its one key.
 */
#include "data/tables/cco.h"

#include "data/schema.h"

CcoTable::CcoTable() : rt::Table("CCO") {
    bind("CCOSTO", CCOSTO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CCO_EQV", CCO_EQV);
    bind("SUB_TPORTE", SUB_TPORTE);
    bind("COD_CONTABLE", COD_CONTABLE);
    bind("GRUPO", GRUPO);
    // Only the code is unique; several cost centres may share a CCO_EQV.
    CCOLLAVE = add_key("CCOLLAVE", {"CCOSTO"}, true);
}

thread_local CcoTable CCO;
namespace {
const bool registered_cco = data::register_table([]() -> rt::Table& { return CCO; });
}
