/*
 * Binds the OBR columns to a per-thread record keyed by work code; the cost centre travels in
 * FAX_OBR.
 */
#include "data/tables/obr.h"

#include "data/schema.h"

ObrTable::ObrTable() : rt::Table("OBR") {
    bind("CDG_OBR", CDG_OBR);
    bind("NOMBRE", NOMBRE);
    bind("FAX_OBR", FAX_OBR);
    OBRLLAVE = add_key("OBRLLAVE", {"CDG_OBR"}, true);
}

thread_local ObrTable OBR;
namespace {
const bool registered_obr = data::register_table([]() -> rt::Table& { return OBR; });
}
