/*
 * Maps the head row of a distribution template; its DNOX rows hold the codes and percentages.
 */
#include "data/tables/dnom.h"

#include "data/schema.h"

DnomTable::DnomTable() : rt::Table("DNOM") {
    bind("CNSDNOM", CNSDNOM);
    bind("TIPO", TIPO);
    bind("INDICETRC", INDICETRC);
    bind("CODIGO", CODIGO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TPDISTRIBUYE", TPDISTRIBUYE);
    bind("FCH_VINI", FCH_VINI);
    bind("FCH_VFIN", FCH_VFIN);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    // The template number is the whole key, so finding the template of an employee or concept
    // means selecting on TIPO, CODIGO, the validity dates and the period.
    DNOMLLAVE = add_key("DNOMLLAVE", {"CNSDNOM"}, true);
}

thread_local DnomTable DNOM;
namespace {
const bool registered_dnom = data::register_table([]() -> rt::Table& { return DNOM; });
}
