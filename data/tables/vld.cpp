/*
 * Binds the single settlement setting and declares no key to read it by.
 */
#include "data/tables/vld.h"

#include "data/schema.h"

VldTable::VldTable() : rt::Table("VLD") {
    bind("F_RET_INCL", F_RET_INCL);
}

thread_local VldTable VLD;
namespace {
const bool registered_vld = data::register_table([]() -> rt::Table& { return VLD; });
}
