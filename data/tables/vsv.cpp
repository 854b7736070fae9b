/*
 * Binds the named parameters and gives each row two unique keys, its own number and its qualified
 * name.
 */
#include "data/tables/vsv.h"

#include "data/schema.h"

VsvTable::VsvTable() : rt::Table("VSV") {
    bind_identity("CNSVSV", CNSVSV);
    bind("IDVARIABLE", IDVARIABLE);
    bind("RELACION", RELACION);
    bind("ARGUMENTO", ARGUMENTO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TP_VARIABLE", TP_VARIABLE);
    bind("DATO", DATO);
    bind("VIGENCIA", VIGENCIA);
    bind("PROCESO", PROCESO);
    bind("DATO_DF", DATO_DF);
    bind("PRIORIDAD", PRIORIDAD);
    VSVLLAVE0 = add_key("VSVLLAVE0", {"CNSVSV"}, true);
    // One IDVARIABLE may have several rows if RELACION or ARGUMENTO differs, so a lookup by name
    // alone can meet more than one.
    VSVLLAVE1 = add_key("VSVLLAVE1", {"IDVARIABLE", "RELACION", "ARGUMENTO"}, true);
}

thread_local VsvTable VSV;
namespace {
const bool registered_vsv = data::register_table([]() -> rt::Table& { return VSV; });
}
