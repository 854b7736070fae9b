/*
 * Binds the withholding parameters and registers them; the one key is the row's identity, as the
 * payroll works with the first row.
 */
#include "data/tables/prf.h"

#include "data/schema.h"

PrfTable::PrfTable() : rt::Table("PRF") {
    bind_identity("CNSPRF", CNSPRF);
    bind("CLASE_TIMP", CLASE_TIMP);
    bind("PRC_DED", PRC_DED);
    bind("PRC_OBL", PRC_OBL);
    bind("N_VAR_TRAB", N_VAR_TRAB);
    bind("VRB_SLD", VRB_SLD);
    PRFLLAVE0 = add_key("PRFLLAVE0", {"CNSPRF"}, true);
}

thread_local PrfTable PRF;
namespace {
const bool registered_prf = data::register_table([]() -> rt::Table& { return PRF; });
}
