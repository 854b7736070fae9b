/*
 * Binds the neighbourhoods, keyed from department to city to neighbourhood, so that the two
 * leading columns select one city's list.
 */
#include "data/tables/brr.h"

#include "data/schema.h"

BrrTable::BrrTable() : rt::Table("BRR") {
    bind("DPTO", DPTO);
    bind("CIUDAD", CIUDAD);
    bind("BARRIO", BARRIO);
    bind("NOMBRE", NOMBRE);
    BRRLLAVE = add_key("BRRLLAVE", {"DPTO", "CIUDAD", "BARRIO"}, true);
}

thread_local BrrTable BRR;
namespace {
const bool registered_brr = data::register_table([]() -> rt::Table& { return BRR; });
}
