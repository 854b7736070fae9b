#include "data/tables/dtup.h"

#include "data/schema.h"

DtupTable::DtupTable() : rt::Table("DTUP") {
    bind_identity("CNSDTUP", CNSDTUP);
    bind("COMPANIA", COMPANIA);
    bind("INDICEPAPA", INDICEPAPA);
    bind("CODIGOPAPA", CODIGOPAPA);
    bind("INDICEHIJO", INDICEHIJO);
    bind("CODIGOHIJO", CODIGOHIJO);
    DTUPLLAVE0 = add_key("DTUPLLAVE0", {"CNSDTUP"}, true);
    DTUPLLAVE = add_key("DTUPLLAVE", {"COMPANIA", "INDICEPAPA", "CODIGOPAPA", "INDICEHIJO"}, false);
}

thread_local DtupTable DTUP;
namespace {
const bool registered_dtup = data::register_table([]() -> rt::Table& { return DTUP; });
}
