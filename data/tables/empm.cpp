#include "data/tables/empm.h"

#include "data/schema.h"

EmpmTable::EmpmTable() : rt::Table("EMPM") {
    bind("EMPLEADO", EMPLEADO);
    bind("CNSEMPH", CNSEMPH);
    bind("ASIGNATRURA", ASIGNATRURA);
    bind("TIPO", TIPO);
    bind("VALOR", VALOR);
    bind("IND_FACTOR", IND_FACTOR);
    bind("FACTOR", FACTOR);
    EMPMLLAVE = add_key("EMPMLLAVE", {"EMPLEADO", "CNSEMPH", "ASIGNATRURA"}, false);
}

thread_local EmpmTable EMPM;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return EMPM; });
}
