#include "data/tables/meft.h"

#include "data/schema.h"

MeftTable::MeftTable() : rt::Table("MEFT") {
    bind_identity("CNSMEFT", CNSMEFT);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("TIPO", TIPO);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    MEFTLLAVE0 = add_key("MEFTLLAVE0", {"CNSMEFT"}, true);
}

thread_local MeftTable MEFT;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return MEFT; });
}
