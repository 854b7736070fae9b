/*
 * Binds the payment rows of the current account and registers the table with the key that
 * identifies each row.
 */
#include "data/tables/ccs.h"

#include "data/schema.h"

CcsTable::CcsTable() : rt::Table("CCS") {
    bind("ANO", ANO);
    bind("MES", MES);
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("VLR_FACT", VLR_FACT);
    bind("VLR_LIQ", VLR_LIQ);
    bind("VLR_PAG", VLR_PAG);
    bind("CAJA", CAJA);
    bind("FORM_PAGO", FORM_PAGO);
    bind("F_PAGO", F_PAGO);
    // CCHLLAVE in CCH starts with these same five columns, so a change here affects how detail
    // lines are matched.
    CCSLLAVE1 = add_key("CCSLLAVE1", {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO"}, true);
}

thread_local CcsTable CCS;
namespace {
const bool registered_ccs = data::register_table([]() -> rt::Table& { return CCS; });
}
