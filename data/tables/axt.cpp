/*
 * Binds the kinds of aid, so that the AUXILIO code of an AXE row leads to the concept that pays
 * it.
 */
#include "data/tables/axt.h"

#include "data/schema.h"

AxtTable::AxtTable() : rt::Table("AXT") {
    bind("AUXILIO", AUXILIO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CONCEPTO", CONCEPTO);
    bind("COND_PER", COND_PER);
    AXTLLAVE = add_key("AXTLLAVE", {"AUXILIO"}, true);
}

thread_local AxtTable AXT;
namespace {
const bool registered_axt = data::register_table([]() -> rt::Table& { return AXT; });
}
