#include "data/tables/ser.h"

#include "data/schema.h"

SerTable::SerTable() : rt::Table("SER") {
    bind("SERVICIO", SERVICIO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TIPO", TIPO);
    bind("PORC_FONDO", PORC_FONDO);
    bind("APORTE", APORTE);
    bind("IND_CT", IND_CT);
    bind("TABLAFND", TABLAFND);
    bind("TOPEMAXAPORT", TOPEMAXAPORT);
    bind("AJUSTA_MIN", AJUSTA_MIN);
    bind("TIEMPO_T", TIEMPO_T);
    bind("IND_CALC", IND_CALC);
    bind("TIPOCALCFND", TIPOCALCFND);
    bind("TOPE_MIN", TOPE_MIN);
    bind("TOPE_MAX", TOPE_MAX);
    SERLLAVE = add_key("SERLLAVE", {"SERVICIO"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local SerTable SER;
namespace {
const bool registered_ser = data::register_table([]() -> rt::Table& { return SER; });
}
