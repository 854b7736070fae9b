/*
 * Binds the payment detail lines and their two keys, one by id and one by payment row, and
 * registers the table.
 */
#include "data/tables/cch.h"

#include "data/schema.h"

CchTable::CchTable() : rt::Table("CCH") {
    bind_identity("CNSCCH", CNSCCH);
    bind("EMPLEADO", EMPLEADO);
    bind("EMP_SS", EMP_SS);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("VALOR", VALOR);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("RENGLON", RENGLON);
    bind("VLR_FACT", VLR_FACT);
    bind("VLR_LIQ", VLR_LIQ);
    bind("VLR_PAG", VLR_PAG);
    bind("DOCUMENTO", DOCUMENTO);
    bind("CTA_CONT", CTA_CONT);
    bind("NATURA_CONT", NATURA_CONT);
    bind("CTA_CRZ", CTA_CRZ);
    CCHLLAVE0 = add_key("CCHLLAVE0", {"CNSCCH"}, true);
    // The first five columns are those of the unique key of CCS, so they select the lines of one
    // payment row. Not unique: RENGLON may repeat there.
    CCHLLAVE =
        add_key("CCHLLAVE", {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO", "RENGLON"}, false);
}

thread_local CchTable CCH;
namespace {
const bool registered_cch = data::register_table([]() -> rt::Table& { return CCH; });
}
