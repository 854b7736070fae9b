/*
 * Describes the head of a purchase order; rows of OCPC and OCPI carry its database-given CNSOCP to
 * point back to it.
 */
#include "data/tables/ocp.h"

#include "data/schema.h"

OcpTable::OcpTable() : rt::Table("OCP") {
    bind_identity("CNSOCP", CNSOCP);
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("TRAMITE", TRAMITE);
    bind("F_OC", F_OC);
    bind("IDTERCERO", IDTERCERO);
    OCPLLAVE0 = add_key("OCPLLAVE0", {"CNSOCP"}, true);
}

thread_local OcpTable OCP;
namespace {
const bool registered_ocp = data::register_table([]() -> rt::Table& { return OCP; });
}
