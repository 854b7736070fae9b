#include "data/tables/empm.h"

#include "data/schema.h"

EmpmTable::EmpmTable() : rt::Table("EMPM") {
    bind("EMPLEADO", EMPLEADO);
    bind("CNSEMPH", CNSEMPH);
    bind("ASIGNATRURA", ASIGNATRURA);
    bind("TIPO", TIPO);
    bind("VALOR", VALOR);
    bind("IND_FACTOR", IND_FACTOR);
    bind("FACTOR", FACTOR);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("UBICACION", UBICACION);
    bind("NIVEL", NIVEL);
    bind("SECCION", SECCION);
    bind("SUC_CIA", SUC_CIA);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("PRODUCTO", PRODUCTO);
    bind("CLASE_EMP", CLASE_EMP);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("HORAS", HORAS);
    bind("ACUM_PAG", ACUM_PAG);
    bind("HORARIO", HORARIO);
    bind("OBSERVACION", OBSERVACION);
    bind("LUGAR_ACT", LUGAR_ACT);
    EMPMLLAVE = add_key("EMPMLLAVE", {"EMPLEADO", "CNSEMPH", "ASIGNATRURA"}, false);
}

thread_local EmpmTable EMPM;
namespace {
const bool registered_empm = data::register_table([]() -> rt::Table& { return EMPM; });
}
