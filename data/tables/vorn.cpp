/*
 * Binds a process row's number and the four pieces of its file name.
 */
#include "data/tables/vorn.h"

#include "data/schema.h"

VornTable::VornTable() : rt::Table("VORN") {
    bind("CNSVORN", CNSVORN);
    bind("NOMBRE1", NOMBRE1);
    bind("NOMBRE2", NOMBRE2);
    bind("NOMBRE3", NOMBRE3);
    // Shorter than the pieces before it: a full name is 4 + 4 + 4 + 2 = 14 characters.
    bind("NOMBRE4", NOMBRE4);
    VORNLLAVE0 = add_key("VORNLLAVE0", {"CNSVORN"}, true);
}

thread_local VornTable VORN;
namespace {
const bool registered_vorn = data::register_table([]() -> rt::Table& { return VORN; });
}
