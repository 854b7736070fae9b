#include "data/tables/meft.h"

#include "data/schema.h"

MeftTable::MeftTable() : rt::Table("MEFT") {
    bind_identity("CNSMEFT", CNSMEFT);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("TIPO", TIPO);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    bind("CCOSTO", CCOSTO);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("OFICIO", OFICIO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("UBICACION", UBICACION);
    bind("SUC_CIA", SUC_CIA);
    bind("SECCION", SECCION);
    bind("NIVEL", NIVEL);
    bind("PRODUCTO", PRODUCTO);
    bind("PROYECTO", PROYECTO);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("CLASE_EMP", CLASE_EMP);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TURNO", TURNO);
    bind("HORARIO", HORARIO);
    MEFTLLAVE0 = add_key("MEFTLLAVE0", {"CNSMEFT"}, true);
}

thread_local MeftTable MEFT;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return MEFT; });
}
