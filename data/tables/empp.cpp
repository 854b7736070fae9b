#include "data/tables/empp.h"

#include "data/schema.h"

EmppTable::EmppTable() : rt::Table("EMPP") {
    bind("EMPLEADO", EMPLEADO);
    bind("CNSEMPH", CNSEMPH);
    bind("ASIGNATURA", ASIGNATURA);
    bind("CNSEMPP", CNSEMPP);
    bind("VALOR", VALOR);
    bind("F_PAGO", F_PAGO);
    EMPPLLAVE = add_key("EMPPLLAVE", {"EMPLEADO", "CNSEMPH", "ASIGNATURA", "CNSEMPP"}, true);
}

thread_local EmppTable EMPP;
namespace {
const bool registered_empp = data::register_table([]() -> rt::Table& { return EMPP; });
}
