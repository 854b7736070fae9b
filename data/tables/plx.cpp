#include "data/tables/plx.h"

#include "data/schema.h"

PlxTable::PlxTable() : rt::Table("PLX") {
    bind("POLITICA", POLITICA);
    bind("CNS", CNS);
    bind("NOM_CAMPO", NOM_CAMPO);
    bind("LLAVE", LLAVE);
    bind("REGLA", REGLA);
    bind("VAL_A", VAL_A);
    bind("DESCRIPCION", DESCRIPCION);
    PLXLLAVE = add_key("PLXLLAVE", {"POLITICA", "CNS"}, true);
}

thread_local PlxTable PLX;
thread_local PlxTable A_PLX;  // an alias: the schema comes from PLX alone
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return PLX; });
}
