#include "data/tables/vsy.h"

#include "data/schema.h"

VsyTable::VsyTable() : rt::Table("VSY") {
    bind_identity("CNSVSY", CNSVSY);
    bind("ANO", ANO);
    bind("SAL_MIN_LEGA", SAL_MIN_LEGA);
    bind("SAL_MIN_EMPR", SAL_MIN_EMPR);
    bind("SAL_MIN_CONV", SAL_MIN_CONV);
    VSYLLAVE0 = add_key("VSYLLAVE0", {"CNSVSY"}, true);
    VSYLLAVE = add_key("VSYLLAVE", {"ANO"}, true);
}

thread_local VsyTable VSY;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return VSY; });
}
