#include "data/tables/emph.h"

#include "data/schema.h"

EmphTable::EmphTable() : rt::Table("EMPH") {
    bind("CNSEMPH", CNSEMPH);
    bind("EMPLEADO", EMPLEADO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("ESTADO", ESTADO);
    EMPHLLAVE = add_key("EMPHLLAVE", {"EMPLEADO", "CNSEMPH"}, true);
}

thread_local EmphTable EMPH;
namespace {
const bool registered_emph = data::register_table([]() -> rt::Table& { return EMPH; });
}
