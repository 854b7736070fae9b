#include "data/tables/empb.h"

#include "data/schema.h"

EmpbTable::EmpbTable() : rt::Table("EMPB") {
    bind("CNSEMPB", CNSEMPB);
    bind("EMPLEADO", EMPLEADO);
    bind("PLANTILLAPATRON", PLANTILLAPATRON);
    bind("DESCRIPCION", DESCRIPCION);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("ESTADO", ESTADO);
    bind("CDGCIA", CDGCIA);
    bind("NROCONTRATO", NROCONTRATO);
    bind("CNSEMPBP", CNSEMPBP);
    EMPBLLAVE = add_key("EMPBLLAVE", {"EMPLEADO", "CNSEMPB"}, true);
}

thread_local EmpbTable EMPB;
namespace {
const bool registered_empb = data::register_table([]() -> rt::Table& { return EMPB; });
}
