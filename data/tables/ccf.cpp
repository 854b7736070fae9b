/*
 * Sets up the fund record and its key, then registers the table.
 */
#include "data/tables/ccf.h"

#include "data/schema.h"

CcfTable::CcfTable() : rt::Table("CCF") {
    bind("CDG_CCF", CDG_CCF);
    bind("DSC_CCF", DSC_CCF);
    bind("PORC_CCF", PORC_CCF);
    // From here on come the members added later, bound last to keep the order of the class.
    bind("IDTERCERO", IDTERCERO);
    bind("CIU_UBC", CIU_UBC);
    bind("NIT", NIT);
    bind("DV", DV);
    CCFLLAVE = add_key("CCFLLAVE", {"CDG_CCF"}, true);
}

thread_local CcfTable CCF;
namespace {
const bool registered_ccf = data::register_table([]() -> rt::Table& { return CCF; });
}
