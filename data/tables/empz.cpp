#include "data/tables/empz.h"

#include "data/schema.h"

EmpzTable::EmpzTable() : rt::Table("EMPZ") {
    bind_identity("CNSEMPZ", CNSEMPZ);
    bind("EMPLEADO", EMPLEADO);
    bind("CONVENIO", CONVENIO);
    EMPZLLAVE0 = add_key("EMPZLLAVE0", {"CNSEMPZ"}, true);
}

thread_local EmpzTable EMPZ;
namespace {
const bool registered_empz = data::register_table([]() -> rt::Table& { return EMPZ; });
}
