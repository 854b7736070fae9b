/*
 * Describes PUCR, with one key for the row itself and one for finding an account's rules, and
 * registers the per-thread record.
 */
#include "data/tables/pucr.h"

#include "data/schema.h"

PucrTable::PucrTable() : rt::Table("PUCR") {
    bind_identity("CNSPUCR", CNSPUCR);
    bind("CUENTA", CUENTA);
    bind("INDMODULO", INDMODULO);
    bind("COMPROBANTE", COMPROBANTE);
    bind("IND_TERCERO", IND_TERCERO);
    bind("NIT", NIT);
    bind("IMPUTACION", IMPUTACION);
    bind("TP_IMPT", TP_IMPT);
    PUCRLLAVE0 = add_key("PUCRLLAVE0", {"CNSPUCR"}, true);
    // Not unique: an account and module can have several rules, told apart by COMPROBANTE, so a
    // reader must walk them.
    PUCRLLAVE = add_key("PUCRLLAVE", {"CUENTA", "INDMODULO"}, false);
    keep_reads_during_run();  // no run changes it
}

thread_local PucrTable PUCR;
namespace {
const bool registered_pucr = data::register_table([]() -> rt::Table& { return PUCR; });
}
