#include "data/tables/ofi.h"

#include "data/schema.h"

OfiTable::OfiTable() : rt::Table("OFI") {
    bind("OFICIO", OFICIO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("INDICEOSA", INDICEOSA);
    bind("PORC1", PORC1);
    bind("PORC2", PORC2);
    OFILLAVE = add_key("OFILLAVE", {"OFICIO"}, true);
}

thread_local OfiTable OFI;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return OFI; });
}
