/*
 * Binds the code and description of RSI, with the code as its unique key, and registers the
 * per-thread record.
 */
#include "data/tables/rsi.h"

#include "data/schema.h"

RsiTable::RsiTable() : rt::Table("RSI") {
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("DESCRIPCION", DESCRIPCION);
    RSILLAVE = add_key("RSILLAVE", {"REL_SINDICAL"}, true);
}

thread_local RsiTable RSI;
namespace {
const bool registered_rsi = data::register_table([]() -> rt::Table& { return RSI; });
}
