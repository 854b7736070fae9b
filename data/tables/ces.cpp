/*
 * Binds the severance records, keyed by id and by employee and date, and registers the table.
 */
#include "data/tables/ces.h"

#include "data/schema.h"

CesTable::CesTable() : rt::Table("CES") {
    bind_identity("CNS", CNS);
    bind("EMPLEADO", EMPLEADO);
    bind("F_LIQ", F_LIQ);
    bind("ESTADO", ESTADO);
    bind("SAL_PRO_CES", SAL_PRO_CES);
    bind("TIEMPO", TIEMPO);
    bind("DIAS_AUSE", DIAS_AUSE);
    bind("CES_CON", CES_CON);
    bind("CES_PAG", CES_PAG);
    bind("INT_CON", INT_CON);
    bind("INT_PAG", INT_PAG);
    bind("FONDO", FONDO);
    bind("FNCFONDO", FNCFONDO);
    bind("CES_CON_CAU", CES_CON_CAU);
    bind("CES_PAR_PAG", CES_PAR_PAG);
    bind("SAL_BAS_MES", SAL_BAS_MES);
    bind("F_SOLICITUD", F_SOLICITUD);
    bind("CAUSA", CAUSA);
    bind("RESOLUCION", RESOLUCION);
    bind("FCHULTINT", FCHULTINT);
    bind("CESPAGACT", CESPAGACT);
    CESLLAVE0 = add_key("CESLLAVE0", {"CNS"}, true);
    // Two records of an employee may have the same date, for example a consolidation with ESTADO
    // "2" and a payment with "3". Code that needs one of them must check more than this key, or
    // use CNS.
    CESLLAVE = add_key("CESLLAVE", {"EMPLEADO", "F_LIQ"}, false);
}

thread_local CesTable CES;
namespace {
const bool registered_ces = data::register_table([]() -> rt::Table& { return CES; });
}
