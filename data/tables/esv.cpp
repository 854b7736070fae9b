/*
 * Ties each ESV column name to a field of the record, declares the keys, and registers the calling
 * thread's record with the data layer during static initialization.
 */
#include "data/tables/esv.h"

#include "data/schema.h"

EsvTable::EsvTable() : rt::Table("ESV") {
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("APORTE", APORTE);
    bind("APORTE_TR", APORTE_TR);
    bind("TOPEMAXAPORT", TOPEMAXAPORT);
    bind("CODIGO", CODIGO);
    bind("CTA_EMP", CTA_EMP);
    bind("NATURA_EMP", NATURA_EMP);
    bind("CTA_TRAB", CTA_TRAB);
    bind("NATURA_TRAB", NATURA_TRAB);
    bind("CTA_FONDO", CTA_FONDO);
    bind("NATURA_FONDO", NATURA_FONDO);
    bind("CTA_CRZ_EMP", CTA_CRZ_EMP);
    bind("CTA_CRZ_TRAB", CTA_CRZ_TRAB);
    bind("CTA_CRZ_FONDO", CTA_CRZ_FONDO);
    bind("BANCO_G", BANCO_G);
    bind("SUCURSAL_G", SUCURSAL_G);
    bind("CTA_BCO_G", CTA_BCO_G);
    // The three keys are unique over the same columns, so they admit the same rows. Only the
    // leading column differs: entity here, then service, then branch.
    ESVLLAVE = add_key("ESVLLAVE", {"EMP_SS", "SUCURSAL", "SERVICIO"}, true);
    ESVLLAVE1 = add_key("ESVLLAVE1", {"SERVICIO", "EMP_SS", "SUCURSAL"}, true);
    ESVLLAVE2 = add_key("ESVLLAVE2", {"SUCURSAL", "EMP_SS", "SERVICIO"}, true);
}

thread_local EsvTable ESV;
namespace {
const bool registered_esv = data::register_table([]() -> rt::Table& { return ESV; });
}
