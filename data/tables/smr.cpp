#include "data/tables/smr.h"

#include "data/schema.h"

SmrTable::SmrTable() : rt::Table("SMR") {
    bind_identity("CNSSMR", CNSSMR);
    bind("CODIGOEMP", CODIGOEMP);
    bind("FCH_ING", FCH_ING);
    bind("FCH_RET", FCH_RET);
    bind("IDF_CTR", IDF_CTR);
    bind("CDG_OBR", CDG_OBR);
    SMRLLAVE0 = add_key("SMRLLAVE0", {"CNSSMR"}, true);
    add_key("SMRCODIGOEMP", {"CODIGOEMP", "FCH_RET"}, false);
}

thread_local SmrTable SMR;
namespace {
const bool registered_smr = data::register_table([]() -> rt::Table& { return SMR; });
}
