/*
 * Binds the variable definitions to the thread's buffer.
 */
#include "data/tables/vgs.h"

#include "data/schema.h"

VgsTable::VgsTable() : rt::Table("VGS") {
    bind("IDVARIABLE", IDVARIABLE);
    bind("USO", USO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TIPO", TIPO);
    bind("DEFECTO", DEFECTO);
    // USO leads the key though IDVARIABLE is bound first; the same variable name may recur under
    // another use.
    VGSIDVARIABLE = add_key("VGSIDVARIABLE", {"USO", "IDVARIABLE"}, true);
}

thread_local VgsTable VGS;
namespace {
const bool registered_vgs = data::register_table([]() -> rt::Table& { return VGS; });
}
