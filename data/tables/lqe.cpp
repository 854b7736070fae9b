#include "data/tables/lqe.h"

#include "data/schema.h"

LqeTable::LqeTable() : rt::Table("LQE") {
    bind_identity("CNS", CNS);
    bind("EMPLEADO", EMPLEADO);
    bind("F_RETIRO", F_RETIRO);
    bind("F_LIQ", F_LIQ);
    bind("ESTADO", ESTADO);
    bind("MOT_RETIRO", MOT_RETIRO);
    bind("PER_PRO_ACUM", PER_PRO_ACUM);
    bind("INDRELIQ", INDRELIQ);
    bind("CNS_RELIQ", CNS_RELIQ);
    bind("CNSHSL", CNSHSL);
    bind("SUCURSALAMA", SUCURSALAMA);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("DPTO", DPTO);
    bind("PRODUCTO", PRODUCTO);
    bind("CCOSTO", CCOSTO);
    bind("SECCION", SECCION);
    bind("AREA", AREA);
    bind("NIVEL", NIVEL);
    bind("SUCURSAL", SUCURSAL);
    bind("UBICACION", UBICACION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PROYECTO", PROYECTO);
    bind("CDG_CCF", CDG_CCF);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("CLASE_EMP", CLASE_EMP);
    bind("OFICIO", OFICIO);
    LQELLAVE0 = add_key("LQELLAVE0", {"CNS"}, true);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("LQEEMPLEADO", {"EMPLEADO"}, false);
}

thread_local LqeTable LQE;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return LQE; });
}
