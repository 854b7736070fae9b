/*
 * Binds the articles of a warehouse to the thread's buffer and registers the table.
 */
#include "data/tables/art.h"

#include "data/schema.h"

ArtTable::ArtTable() : rt::Table("ART") {
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ARTICULO", ARTICULO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("UND", UND);
    bind("INDCONTROL", INDCONTROL);
    bind("PORCENTAJE1", PORCENTAJE1);
    // Held as text, unlike PORCENTAJE1, which is a double: the two cannot be added or compared
    // without a conversion.
    bind("PORCENTAJE2", PORCENTAJE2);
    bind("PRECIO", PRECIO);
    bind("F_ULTTRANS", F_ULTTRANS);
    ARTLLAVE = add_key("ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}, true);
}

thread_local ArtTable ART;
namespace {
const bool registered_art = data::register_table([]() -> rt::Table& { return ART; });
}
