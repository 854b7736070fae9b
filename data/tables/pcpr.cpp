/*
 * Binds the loan calendar row and registers it.
 */
#include "data/tables/pcpr.h"

#include "data/schema.h"

PcprTable::PcprTable() : rt::Table("PCPR") {
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("F_VENCE", F_VENCE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("MENSAJE", MENSAJE);
    // The period alone repeats: period 1 of month 01 and of month 02 are two rows, told apart by
    // MES.
    PCPRLLAVE = add_key("PCPRLLAVE", {"ANO", "MES", "PERIODO"}, true);
}

thread_local PcprTable PCPR;
namespace {
const bool registered_pcpr = data::register_table([]() -> rt::Table& { return PCPR; });
}
