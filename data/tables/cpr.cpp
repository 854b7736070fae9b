#include "data/tables/cpr.h"

#include "data/schema.h"

CprTable::CprTable() : rt::Table("CPR") {
    bind_identity("CNSCPR", CNSCPR);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("F_INI", F_INI, rt::FieldKind::Date);
    bind("F_FIN", F_FIN, rt::FieldKind::Date);
    bind("MES_CONTABLE", MES_CONTABLE);
    CPRLLAVE0 = add_key("CPRLLAVE0", {"CNSCPR"}, true);
    CPRLLAVE = add_key("CPRLLAVE", {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO"}, true);
}

thread_local CprTable CPR;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return CPR; });
}
