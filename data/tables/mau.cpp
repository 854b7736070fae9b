/*
 * Binds the number, run and text of a warning line, adds two unique keys and registers each
 * thread's own MAU with the schema.
 */
#include "data/tables/mau.h"

#include "data/schema.h"

MauTable::MauTable() : rt::Table("MAU") {
    bind_identity("CNSMAU", CNSMAU);
    bind("CNSRUN", CNSRUN);
    bind("RECORD", RECORD);
    MAULLAVE0 = add_key("MAULLAVE0", {"CNSMAU"}, true);
    MAULLAVE = add_key("MAULLAVE", {"CNSRUN", "CNSMAU"}, true);
}

thread_local MauTable MAU;
namespace {
const bool registered_mau = data::register_table([]() -> rt::Table& { return MAU; });
}
