/*
 * Binds the code and description of RFM, keyed uniquely by the code, and registers the per-thread
 * record.
 */
#include "data/tables/rfm.h"

#include "data/schema.h"

RfmTable::RfmTable() : rt::Table("RFM") {
    bind("PARENTESCO", PARENTESCO);
    bind("DESCRIPCION", DESCRIPCION);
    RFMLLAVE = add_key("RFMLLAVE", {"PARENTESCO"}, true);
}

thread_local RfmTable RFM;
namespace {
const bool registered_rfm = data::register_table([]() -> rt::Table& { return RFM; });
}
