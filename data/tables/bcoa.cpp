/*
 * Binds the interbank codes, one per ordered pair of banks.
 */
#include "data/tables/bcoa.h"

#include "data/schema.h"

BcoaTable::BcoaTable() : rt::Table("BCOA") {
    bind("BANCO", BANCO);
    bind("BANCOD", BANCOD);
    bind("CDGACH", CDGACH);
    // The paying bank comes first; swapping the two values asks for a different code.
    BCOALLAVE = add_key("BCOALLAVE", {"BANCO", "BANCOD"}, true);
}

thread_local BcoaTable BCOA;
namespace {
const bool registered_bcoa = data::register_table([]() -> rt::Table& { return BCOA; });
}
