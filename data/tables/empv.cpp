#include "data/tables/empv.h"

#include "data/schema.h"

EmpvTable::EmpvTable() : rt::Table("EMPV") {
    bind_identity("CNSEMPV", CNSEMPV);
    bind("EMPLEADO", EMPLEADO);
    bind("CONVENIO", CONVENIO);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("F_ANTIGUEDAD", F_ANTIGUEDAD);
    bind("F_RETIRO", F_RETIRO);
    EMPVLLAVE0 = add_key("EMPVLLAVE0", {"CNSEMPV"}, true);
    EMPVLLAVE = add_key("EMPVLLAVE", {"EMPLEADO", "CONVENIO"}, false);
}

thread_local EmpvTable EMPV;
namespace {
const bool registered_empv = data::register_table([]() -> rt::Table& { return EMPV; });
}
