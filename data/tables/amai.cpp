/*
 * Ties the AMAI row buffer to its columns and two lookup keys, and registers the table while the
 * program starts.
 */
#include "data/tables/amai.h"

#include "data/schema.h"

AmaiTable::AmaiTable() : rt::Table("AMAI") {
    bind("ANO", ANO);
    bind("MES", MES);
    bind("CNSCAT", CNSCAT);
    bind("EMPLEADO", EMPLEADO);
    bind("EJECUCION", EJECUCION);
    AMAILLAVE = add_key("AMAILLAVE", {"ANO", "MES", "CNSCAT", "EMPLEADO"}, false);
    // Finds the rows one run left, whatever their month; several employees can share one
    // EJECUCION, so the key is not unique.
    AMAILLAVE1 = add_key("AMAILLAVE1", {"EJECUCION"}, false);
}

thread_local AmaiTable AMAI;
namespace {
const bool registered_amai = data::register_table([]() -> rt::Table& { return AMAI; });
}  // namespace
