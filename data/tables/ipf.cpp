#include "data/tables/ipf.h"

#include "data/schema.h"

IpfTable::IpfTable() : rt::Table("IPF") {
    bind("COMPANIA", COMPANIA);
    bind("IMPUTACION", IMPUTACION);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TP_IMPT", TP_IMPT);
    bind("DB_CR", DB_CR);
    bind("POLCONTABLE", POLCONTABLE);
    bind("CLASE_CXP", CLASE_CXP);
    bind("IND_APLICA", IND_APLICA);
    IPFLLAVE = add_key("IPFLLAVE", {"COMPANIA", "IMPUTACION"}, true);
}

thread_local IpfTable IPF;
namespace {
const bool registered_ipf = data::register_table([]() -> rt::Table& { return IPF; });
}
