#include "data/tables/trd.h"

#include "data/schema.h"

TrdTable::TrdTable() : rt::Table("TRD") {
    bind("COMPANIA", COMPANIA);
    bind("TIPO", TIPO);
    bind("DESCRIPCION", DESCRIPCION);
    TRDLLAVE = add_key("TRDLLAVE", {"COMPANIA", "TIPO"}, true);
}

thread_local TrdTable TRD;
namespace {
const bool registered_trd = data::register_table([]() -> rt::Table& { return TRD; });
}
