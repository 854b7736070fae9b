/*
 * Binds the stored procedures' text and registers the table; NOMBRE alone is the key, so one name
 * cannot have variants by argument count.
 */
#include "data/tables/procedimiento.h"

#include "data/schema.h"

ProcedimientoTable::ProcedimientoTable() : rt::Table("PROCEDIMIENTO") {
    bind("NOMBRE", NOMBRE);
    bind("PARAMETROS", PARAMETROS);
    bind("CUERPO", CUERPO);
    PROCEDIMIENTOLLAVE = add_key("PROCEDIMIENTOLLAVE", {"NOMBRE"}, true);
}

thread_local ProcedimientoTable PROCEDIMIENTO;
namespace {
const bool registered_procedimiento =
    data::register_table([]() -> rt::Table& { return PROCEDIMIENTO; });
}
