/*
 * Binds the closing date by company; the unique key leaves one FECHACIERRE for each company.
 */
#include "data/tables/vct.h"

#include "data/schema.h"

VctTable::VctTable() : rt::Table("VCT") {
    bind("COMPANIA", COMPANIA);
    bind("FECHACIERRE", FECHACIERRE);
    VCTLLAVE = add_key("VCTLLAVE", {"COMPANIA"}, true);
}

thread_local VctTable VCT;
namespace {
const bool registered_vct = data::register_table([]() -> rt::Table& { return VCT; });
}
