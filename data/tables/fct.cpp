#include "data/tables/fct.h"

#include "data/schema.h"

FctTable::FctTable() : rt::Table("FCT") {
    bind("CNSFCT", CNSFCT);
    bind("MONEDA", MONEDA);
    FCTLLAVE0 = add_key("FCTLLAVE0", {"CNSFCT"}, true);
}

thread_local FctTable FCT;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return FCT; });
}
