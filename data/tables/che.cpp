/*
 * Binds the savings classes and their two concepts, and registers the table.
 */
#include "data/tables/che.h"

#include "data/schema.h"

CheTable::CheTable() : rt::Table("CHE") {
    bind_identity("CNSCHE", CNSCHE);
    bind("CLASE_AHE", CLASE_AHE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CPTO_DEV", CPTO_DEV);
    bind("CONCEPTO", CONCEPTO);
    CHELLAVE0 = add_key("CHELLAVE0", {"CNSCHE"}, true);
    // A second unique key, so a class code leads to one row without its CNSCHE.
    CHELLAVE = add_key("CHELLAVE", {"CLASE_AHE"}, true);
}

thread_local CheTable CHE;
namespace {
const bool registered_che = data::register_table([]() -> rt::Table& { return CHE; });
}
