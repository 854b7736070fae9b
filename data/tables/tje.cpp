#include "data/tables/tje.h"

#include "data/schema.h"

TjeTable::TjeTable() : rt::Table("TJE") {
    bind("CODIGO", CODIGO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CONTABILIZA", CONTABILIZA);
    bind("BANCO", BANCO);
    TJELLAVE = add_key("TJELLAVE", {"CODIGO"}, true);
}

thread_local TjeTable TJE;
namespace {
const bool registered_tje = data::register_table([]() -> rt::Table& { return TJE; });
}
