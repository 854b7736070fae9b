/*
 * Binds the MSPS columns to a per-thread record and declares unique keys by application and by
 * applicant.
 */
#include "data/tables/msps.h"

#include "data/schema.h"

MspsTable::MspsTable() : rt::Table("MSPS") {
    bind("CNSMSPS", CNSMSPS);
    bind("EMPLEADO", EMPLEADO);
    bind("CLASE_PRE", CLASE_PRE);
    bind("ESTADO", ESTADO);
    bind("NUMCUOTAS", NUMCUOTAS);
    bind("FCH_ACTA_DATE", FCH_ACTA_DATE);
    bind("NUMACTA", NUMACTA);
    bind("TASA", TASA);
    bind("VLRAPROBADO", VLRAPROBADO);
    bind("CPTDEDUCCION", CPTDEDUCCION);
    bind("CNSPMO", CNSPMO);
    bind("CNSPMR", CNSPMR);
    bind("VLRUTILIZADO", VLRUTILIZADO);
    bind("CUOTA", CUOTA);
    MSPSLLAVE = add_key("MSPSLLAVE", {"CNSMSPS"}, true);
    // CNSMSPS alone is already unique; EMPLEADO goes first so that one applicant's rows can be
    // read together, in the order of CNSMSPS.
    MSPSLLAVE1 = add_key("MSPSLLAVE1", {"EMPLEADO", "CNSMSPS"}, true);
}

thread_local MspsTable MSPS;
namespace {
const bool registered_msps = data::register_table([]() -> rt::Table& { return MSPS; });
}
