#include "data/tables/lib.h"

#include "data/schema.h"

LibTable::LibTable() : rt::Table("LIB") {
    bind_identity("CNSLIB", CNSLIB);
    bind("EMPLEADO", EMPLEADO);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CUOTA_P", CUOTA_P);
    bind("CPTO_ASOC", CPTO_ASOC);
    bind("VALOR", VALOR);
    bind("ACUM_PAG", ACUM_PAG);
    bind("VAL_POR", VAL_POR);
    bind("PORCENT", PORCENT);
    LIBLLAVE0 = add_key("LIBLLAVE0", {"CNSLIB"}, true);
    LIBLLAVE = add_key("LIBLLAVE", {"EMPLEADO", "N_PRESTAMO", "CUOTA_P"}, true);
}

thread_local LibTable LIB;
namespace {
const bool registered_lib = data::register_table([]() -> rt::Table& { return LIB; });
}
