/*
 * Binds the third-party row and registers it with two ways in, by code and by NIT.
 */
#include "data/tables/pro.h"

#include "data/schema.h"

ProTable::ProTable() : rt::Table("PRO") {
    bind("IDTERCERO", IDTERCERO);
    bind("NIT", NIT);
    bind("IDALTERNA1", IDALTERNA1);
    bind("RAZON_SOCIAL", RAZON_SOCIAL);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("TIPO_CTA", TIPO_CTA);
    bind("CLASE_DOCTO", CLASE_DOCTO);
    bind("DIRECCION", DIRECCION);
    bind("DV", DV);
    bind("TIPO_ID", TIPO_ID);
    bind("CIUDAD", CIUDAD);
    bind("FECHA", FECHA);
    PROLLAVE = add_key("PROLLAVE", {"IDTERCERO"}, true);
    // Two third-party codes may carry the same NIT, so a search by it can find more than one row.
    PROLLAVE_NIT = add_key("PROLLAVE_NIT", {"NIT"}, false);
}

thread_local ProTable PRO;
namespace {
const bool registered_pro = data::register_table([]() -> rt::Table& { return PRO; });
}
