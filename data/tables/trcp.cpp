#include "data/tables/trcp.h"

#include "data/schema.h"

TrcpTable::TrcpTable() : rt::Table("TRCP") {
    bind("COMPANIA", COMPANIA);
    bind("INDICEPAPA", INDICEPAPA);
    bind("INDICEHIJO", INDICEHIJO);
    TRCPLLAVE = add_key("TRCPLLAVE", {"COMPANIA", "INDICEPAPA", "INDICEHIJO"}, true);
}

thread_local TrcpTable TRCP;
namespace {
const bool registered_trcp = data::register_table([]() -> rt::Table& { return TRCP; });
}
