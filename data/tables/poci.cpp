/*
 * Binds the article composition row and registers it.
 */
#include "data/tables/poci.h"

#include "data/schema.h"

PociTable::PociTable() : rt::Table("POCI") {
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ARTICULO", ARTICULO);
    bind("TIPO", TIPO);
    bind("SUBPRODUCTO", SUBPRODUCTO);
    bind("ARTICULOP", ARTICULOP);
    bind("CANTIDAD", CANTIDAD);
    bind("UNIDAD", UNIDAD);
    bind("VALOR", VALOR);
    // Within one COMPANIA, BODEGA, ARTICULO and TIPO, a component has a single row, whatever its
    // SUBPRODUCTO; a second quantity cannot be added as another row.
    POCILLAVE = add_key("POCILLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "TIPO", "ARTICULOP"}, true);
}

thread_local PociTable POCI;
namespace {
const bool registered_poci = data::register_table([]() -> rt::Table& { return POCI; });
}
