/*
 * Binds the cheque batch record and registers the table. Its single key is the batch id.
 */
#include "data/tables/chqc.h"

#include "data/schema.h"

ChqcTable::ChqcTable() : rt::Table("CHQC") {
    bind_identity("CNSCHQC", CNSCHQC);
    bind("FECHA", FECHA);
    bind("VALOR", VALOR);
    bind("FUENTE", FUENTE);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("ESTADO", ESTADO);
    bind("USUARIO", USUARIO);
    // Together with RUTA this links the batch to its payments in CHQT; neither column has a key
    // here, so CHQCLLAVE0 does not serve a search by them.
    bind("NROTRANS", NROTRANS);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("DIA", DIA);
    bind("MONEDA", MONEDA);
    bind("RUTA", RUTA);
    CHQCLLAVE0 = add_key("CHQCLLAVE0", {"CNSCHQC"}, true);
}

thread_local ChqcTable CHQC;
namespace {
const bool registered_chqc = data::register_table([]() -> rt::Table& { return CHQC; });
}
