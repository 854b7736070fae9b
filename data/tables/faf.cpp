/*
 * Binds FAF to a per-thread record and registers it.
 */
#include "data/tables/faf.h"

#include "data/schema.h"

FafTable::FafTable() : rt::Table("FAF") {
    bind("CNSFACJ", CNSFACJ);
    bind("CNSFCT", CNSFCT);
    bind("VALOR", VALOR);
    // Bars repeating an invoice within one cash-fund record.
    FAFLLAVE = add_key("FAFLLAVE", {"CNSFACJ", "CNSFCT"}, true);
}

thread_local FafTable FAF;
namespace {
const bool registered_faf = data::register_table([]() -> rt::Table& { return FAF; });
}
