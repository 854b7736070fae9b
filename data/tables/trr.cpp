/*
 * Ties the TRR columns to their fields; the unique key lets one transaction type carry several
 * INDICE rows, none twice.
 */
#include "data/tables/trr.h"

#include "data/schema.h"

TrrTable::TrrTable() : rt::Table("TRR") {
    bind("COMPANIA", COMPANIA);
    bind("TRANS", TRANS);
    bind("INDICE", INDICE);
    TRRLLAVE = add_key("TRRLLAVE", {"COMPANIA", "TRANS", "INDICE"}, true);
}

thread_local TrrTable TRR;
namespace {
const bool registered_trr = data::register_table([]() -> rt::Table& { return TRR; });
}
