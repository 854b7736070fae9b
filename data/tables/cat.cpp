/*
 * Binds the self-assessment calendar, reached by its id or by month and planilla type.
 */
#include "data/tables/cat.h"

#include "data/schema.h"

CatTable::CatTable() : rt::Table("CAT") {
    bind_identity("CNSCAT", CNSCAT);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("DESCRIPCION", DESCRIPCION);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("F_LGAP", F_LGAP);
    bind("F_LPAP", F_LPAP);
    bind("ESTADO", ESTADO);
    bind("TIPO_PLANILLA", TIPO_PLANILLA);
    CATLLAVE0 = add_key("CATLLAVE0", {"CNSCAT"}, true);
    // TIPO_PLANILLA is in the key, so a month may have several calendars; ESTADO is not, so a
    // closed calendar still takes up its month and type.
    CATLLAVE = add_key("CATLLAVE", {"ANO", "MES", "TIPO_PLANILLA"}, true);
}

thread_local CatTable CAT;
namespace {
const bool registered_cat = data::register_table([]() -> rt::Table& { return CAT; });
}
