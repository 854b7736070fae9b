/*
 * Binds the job-description row and registers it; TIPO stays outside the key, so a trade has one
 * text per indicator.
 */
#include "data/tables/oid.h"

#include "data/schema.h"

OidTable::OidTable() : rt::Table("OID") {
    bind("OFICIO", OFICIO);
    bind("IND_DESCR", IND_DESCR);
    bind("TIPO", TIPO);
    bind("TEXTO", TEXTO);
    OIDLLAVE = add_key("OIDLLAVE", {"OFICIO", "IND_DESCR"}, true);
}

thread_local OidTable OID;
namespace {
const bool registered_oid = data::register_table([]() -> rt::Table& { return OID; });
}
