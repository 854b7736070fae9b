#include "data/tables/cns.h"

#include "data/schema.h"

CnsTable::CnsTable() : rt::Table("CNS") {
    bind_identity("CNSCNS", CNSCNS);
    bind("MODULO_", MODULO_);
    bind("CONSECUTIVO", CONSECUTIVO);
    CNSLLAVE = add_key("CNSLLAVE", {"MODULO_"}, true);
}

thread_local CnsTable CNS;
namespace {
const bool registered_cns = data::register_table([]() -> rt::Table& { return CNS; });
}
