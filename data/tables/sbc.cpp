/*
 * Binds the columns and key of SBC and registers the per-thread record.
 */
#include "data/tables/sbc.h"

#include "data/schema.h"

SbcTable::SbcTable() : rt::Table("SBC") {
    bind("COMPANIA", COMPANIA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    // SALDO goes with INGRESOS and EGRESOS, and SALDO_INICIA with the two _OK columns; a balance
    // worked out from both sets would mix plain and reconciled money.
    bind("SALDO", SALDO);
    bind("SALDO_INICIA", SALDO_INICIA);
    bind("INGRESOS_OK", INGRESOS_OK);
    bind("EGRESOS_OK", EGRESOS_OK);
    bind("INGRESOS", INGRESOS);
    bind("EGRESOS", EGRESOS);
    SBCLLAVE =
        add_key("SBCLLAVE", {"COMPANIA", "ANO", "MES", "BANCO", "SUCURSAL", "CTA_BCO"}, true);
}

thread_local SbcTable SBC;
namespace {
const bool registered_sbc = data::register_table([]() -> rt::Table& { return SBC; });
}
