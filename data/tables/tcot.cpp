#include "data/tables/tcot.h"

#include "data/schema.h"

TcotTable::TcotTable() : rt::Table("TCOT") {
    bind("TIPO_COTIZANTE", TIPO_COTIZANTE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("PENSIONADO", PENSIONADO);
    TCOTLLAVE = add_key("TCOTLLAVE", {"TIPO_COTIZANTE"}, true);
    keep_reads_during_employee();  // no employee's computation changes it
}

thread_local TcotTable TCOT;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return TCOT; });
}
