/*
 * Maps CPTV with two ways in, the identity number or the concept with its agreement, and registers
 * it.
 */
#include "data/tables/cptv.h"

#include "data/schema.h"

CptvTable::CptvTable() : rt::Table("CPTV") {
    bind_identity("CNSCPTV", CNSCPTV);
    bind("CONCEPTO", CONCEPTO);
    bind("CONVENIO", CONVENIO);
    CPTVLLAVE0 = add_key("CPTVLLAVE0", {"CNSCPTV"}, true);
    CPTVLLAVE = add_key("CPTVLLAVE", {"CONCEPTO", "CONVENIO"}, true);
}

thread_local CptvTable CPTV;
namespace {
// The bool exists for its initialiser, which registers the table as the program loads.
const bool registered_cptv = data::register_table([]() -> rt::Table& { return CPTV; });
}
