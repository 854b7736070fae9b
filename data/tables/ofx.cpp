/*
 * Matches an outside position to a trade; the key is CARGO alone, so several positions may share
 * one OFICIO.
 */
#include "data/tables/ofx.h"

#include "data/schema.h"

OfxTable::OfxTable() : rt::Table("OFX") {
    bind("CARGO", CARGO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("OFICIO", OFICIO);
    OFXLLAVE = add_key("OFXLLAVE", {"CARGO"}, true);
}

thread_local OfxTable OFX;
namespace {
const bool registered_ofx = data::register_table([]() -> rt::Table& { return OFX; });
}
