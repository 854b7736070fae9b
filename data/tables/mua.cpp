/*
 * Binds the line number and the employee's classification fields of MUA to a per-thread record,
 * and registers that record with the schema.
 */
#include "data/tables/mua.h"

#include "data/schema.h"

MuaTable::MuaTable() : rt::Table("MUA") {
    bind_identity("CNSMUA", CNSMUA);
    bind("EMPLEADO", EMPLEADO);
    bind("CDG_CCF", CDG_CCF);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("SECCION", SECCION);
    bind("UBICACION", UBICACION);
    bind("NIVEL", NIVEL);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("OFICIO", OFICIO);
    bind("SUC_CIA", SUC_CIA);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("REL_LABORAL", REL_LABORAL);
    bind("CLASE_EMP", CLASE_EMP);
    bind("TP_CONTR", TP_CONTR);
    bind("PRODUCTO", PRODUCTO);
    // The key holds the line number alone, so it does not stop an employee from having several
    // lines in the same month.
    MUALLAVE0 = add_key("MUALLAVE0", {"CNSMUA"}, true);
}

thread_local MuaTable MUA;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return MUA; });
}
