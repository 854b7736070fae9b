/*
 * Binds the selection process row, with its dates, requirements and long texts, and registers it.
 */
#include "data/tables/psl.h"

#include "data/schema.h"

PslTable::PslTable() : rt::Table("PSL") {
    bind("CNSPSL", CNSPSL);
    bind("F_SELECCION", F_SELECCION);
    bind("SELECCIONADOR", SELECCIONADOR);
    bind("F_I", F_I);
    bind("F_F", F_F);
    bind("IND_SEXO", IND_SEXO);
    bind("EDAD_I", EDAD_I);
    bind("EDAD_F", EDAD_F);
    bind("IND_ESTADO", IND_ESTADO);
    bind("CARGO", CARGO);
    bind("IND_EMPLEADO", IND_EMPLEADO);
    bind("MOTIVO", MOTIVO);
    bind("OBSERVACION", OBSERVACION);
    bind("JUSTIFICACION", JUSTIFICACION);
    PSLLLAVE = add_key("PSLLLAVE", {"CNSPSL"}, true);
}

thread_local PslTable PSL;
namespace {
// Runs at static initialization; the lambda returns the buffer of whichever thread calls it.
const bool registered_psl = data::register_table([]() -> rt::Table& { return PSL; });
}
