/*
 * Declares ACUC and registers it at load.
 */
#include "data/tables/acuc.h"

#include "data/schema.h"

AcucTable::AcucTable() : rt::Table("ACUC") {
    // A plain column, not an identity: the number comes from the ACU row, and the unique key below
    // lets it be recorded once.
    bind("CNSACU", CNSACU);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    ACUCLLAVE0 = add_key("ACUCLLAVE0", {"CNSACU"}, true);
    ACUCLLAVE = add_key("ACUCLLAVE", {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO"}, false);
}

thread_local AcucTable ACUC;
namespace {
const bool registered_acuc = data::register_table([]() -> rt::Table& { return ACUC; });
}
