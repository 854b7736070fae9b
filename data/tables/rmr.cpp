/*
 * Binds the columns of the receipts table RMR and registers the per-thread record.
 */
#include "data/tables/rmr.h"

#include "data/schema.h"

RmrTable::RmrTable() : rt::Table("RMR") {
    bind_identity("CNSRMR", CNSRMR);
    bind("COMPANIA", COMPANIA);
    bind("CNSOCP", CNSOCP);
    bind("N_FACTURA", N_FACTURA);
    bind("REFERENCIA1", REFERENCIA1);
    bind("REFERENCIA2", REFERENCIA2);
    bind("F_RECIBO", F_RECIBO);
    // Unique on the row number alone, so several receipts can carry the same CNSOCP or N_FACTURA.
    RMRLLAVE0 = add_key("RMRLLAVE0", {"CNSRMR"}, true);
}

thread_local RmrTable RMR;
namespace {
const bool registered_rmr = data::register_table([]() -> rt::Table& { return RMR; });
}
