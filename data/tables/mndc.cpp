#include "data/tables/mndc.h"

#include "data/schema.h"

MndcTable::MndcTable() : rt::Table("MNDC") {
    bind("FECHA", FECHA);
    bind("ORIGEN", ORIGEN);
    bind("TASA", TASA);
    bind("DESTINO", DESTINO);
    // One rate per pair and day: the exact-date lookup takes the row of the key.
    MNDCLLAVE = add_key("MNDCLLAVE", {"ORIGEN", "FECHA", "DESTINO"}, true);
}

thread_local MndcTable MNDC;
namespace {
const bool registered_mndc = data::register_table([]() -> rt::Table& { return MNDC; });
}
