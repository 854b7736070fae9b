/*
 * Binds the batches to the thread's buffer, keyed under the article they belong to.
 */
#include "data/tables/artl.h"

#include "data/schema.h"

ArtlTable::ArtlTable() : rt::Table("ARTL") {
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ARTICULO", ARTICULO);
    bind("LOTENROINTERNO", LOTENROINTERNO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("F_VENCE", F_VENCE);
    // The first three columns are ART's own key, so they alone select the batches of one article.
    ARTLLLAVE = add_key("ARTLLLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO"}, true);
}

thread_local ArtlTable ARTL;
namespace {
const bool registered_artl = data::register_table([]() -> rt::Table& { return ARTL; });
}
