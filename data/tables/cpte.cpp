/*
 * Binds the single column of CPTE, keys it by concept and registers the table with the schema.
 */
#include "data/tables/cpte.h"

#include "data/schema.h"

CpteTable::CpteTable() : rt::Table("CPTE") {
    bind("CONCEPTO", CONCEPTO);
    CPTELLAVE = add_key("CPTELLAVE", {"CONCEPTO"}, true);
}

thread_local CpteTable CPTE;
namespace {
// The lambda names the thread_local object when called, so it returns the calling thread's own
// instance.
const bool registered_cpte = data::register_table([]() -> rt::Table& { return CPTE; });
}
