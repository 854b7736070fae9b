/*
 * Maps the classes of identity document, so that the class held by an employee or dependant leads
 * to its PILA code.
 */
#include "data/tables/dct.h"

#include "data/schema.h"

DctTable::DctTable() : rt::Table("DCT") {
    bind("CLASE_DOCTO", CLASE_DOCTO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("COD_PILA", COD_PILA);
    DCTLLAVE = add_key("DCTLLAVE", {"CLASE_DOCTO"}, true);
}

thread_local DctTable DCT;
namespace {
const bool registered_dct = data::register_table([]() -> rt::Table& { return DCT; });
}
