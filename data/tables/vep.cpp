/*
 * Binds the variable catalogue, unique by VARIABLE_, whose trailing underscore is part of the
 * column name as well as the field's.
 */
#include "data/tables/vep.h"

#include "data/schema.h"

VepTable::VepTable() : rt::Table("VEP") {
    bind("VARIABLE_", VARIABLE_);
    bind("TP_VARIABLE", TP_VARIABLE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("DLL_LIQ", DLL_LIQ);
    VEPLLAVE = add_key("VEPLLAVE", {"VARIABLE_"}, true);
}

thread_local VepTable VEP;
namespace {
const bool registered_vep = data::register_table([]() -> rt::Table& { return VEP; });
}
