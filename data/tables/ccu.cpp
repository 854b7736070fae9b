/*
 * Binds the posting rules, gives them an id key and a lookup key by concept and account, and
 * registers the table.
 */
#include "data/tables/ccu.h"

#include "data/schema.h"

CcuTable::CcuTable() : rt::Table("CCU") {
    bind_identity("CNSCCU", CNSCCU);
    bind("CONCEPTO", CONCEPTO);
    bind("CUENTA", CUENTA);
    bind("TIPO", TIPO);
    bind("IND_TERCERO", IND_TERCERO);
    bind("NIT", NIT);
    bind("COD_FISCAL", COD_FISCAL);
    bind("COMPROBANTE", COMPROBANTE);
    bind("TP_FTE", TP_FTE);
    bind("CUENTA_DIF", CUENTA_DIF);
    bind("IDF_PRV", IDF_PRV);
    bind("IND_CCO", IND_CCO);
    bind("CCOSTO", CCOSTO);
    bind("CCO_EQ", CCO_EQ);
    bind("TIPOCTAAMA", TIPOCTAAMA);
    bind("TIPOTERCERO", TIPOTERCERO);
    bind("ESTRUCTURA", ESTRUCTURA);
    bind("IND_APLICA", IND_APLICA);
    bind("CDGCIA", CDGCIA);
    bind("USUARIO", USUARIO);
    CCULLAVE0 = add_key("CCULLAVE0", {"CNSCCU"}, true);
    // A concept may post to the same account more than once, say with TIPO "D" in one rule and
    // credit in another, so a lookup must expect several rows. CNSCCU tells them apart.
    CCULLAVE = add_key("CCULLAVE", {"CONCEPTO", "CUENTA"}, false);
}

thread_local CcuTable CCU;
namespace {
const bool registered_ccu = data::register_table([]() -> rt::Table& { return CCU; });
}
