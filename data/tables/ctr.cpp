/*
 * Maps the work centres by code, for reads that may be kept through a whole payroll run.
 */
#include "data/tables/ctr.h"

#include "data/schema.h"

CtrTable::CtrTable() : rt::Table("CTR") {
    bind("CODIGO_CT", CODIGO_CT);
    bind("DESCRIPCION", DESCRIPCION);
    bind("APORTE", APORTE);
    bind("CODIGO_CT_EQ", CODIGO_CT_EQ);
    bind("CLASE_RIESGO", CLASE_RIESGO);
    bind("CODIGOCIIU", CODIGOCIIU);
    bind("CODIGOADIC", CODIGOADIC);
    CTRLLAVE = add_key("CTRLLAVE", {"CODIGO_CT"}, true);
    // A step of the run that wrote CTR could leave later reads with the old APORTE, so changes
    // belong between runs.
    keep_reads_during_run();  // no run changes it
}

thread_local CtrTable CTR;
namespace {
const bool registered_ctr = data::register_table([]() -> rt::Table& { return CTR; });
}
