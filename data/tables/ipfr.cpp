#include "data/tables/ipfr.h"

#include "data/schema.h"

IpfrTable::IpfrTable() : rt::Table("IPFR") {
    bind("COMPANIA", COMPANIA);
    bind("IMPUTACION", IMPUTACION);
    bind("INDICE", INDICE);
    IPFRLLAVE = add_key("IPFRLLAVE", {"COMPANIA", "IMPUTACION", "INDICE"}, true);
}

thread_local IpfrTable IPFR;
namespace {
const bool registered_ipfr = data::register_table([]() -> rt::Table& { return IPFR; });
}
