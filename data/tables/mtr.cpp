/*
 * Binds the MTR columns to a per-thread record; the unique key on MOT_RETIRO gives each reason
 * code one row.
 */
#include "data/tables/mtr.h"

#include "data/schema.h"

MtrTable::MtrTable() : rt::Table("MTR") {
    bind("MOT_RETIRO", MOT_RETIRO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TERMINA", TERMINA);
    bind("JUSTA_CAUSA", JUSTA_CAUSA);
    MTRLLAVE = add_key("MTRLLAVE", {"MOT_RETIRO"}, true);
}

thread_local MtrTable MTR;
namespace {
const bool registered_mtr = data::register_table([]() -> rt::Table& { return MTR; });
}
