#include "data/tables/ecse.h"

#include "data/schema.h"

EcseTable::EcseTable() : rt::Table("ECSE") {
    bind_identity("CNSECSE", CNSECSE);
    bind("EMPLEADO", EMPLEADO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PRD", PRD);
    bind("CONCEPTO", CONCEPTO);
    bind("F_CONS", F_CONS);
    bind("INDICE", INDICE);
    bind("DATOINDICE", DATOINDICE);
    bind("PRDAPRACT", PRDAPRACT);
    bind("VLRAPRACT", VLRAPRACT);
    bind("PRDPAGACU", PRDPAGACU);
    bind("VLRPAGACU", VLRPAGACU);
    bind("ESTADO", ESTADO);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("SECCION", SECCION);
    bind("AREA", AREA);
    bind("NIVEL", NIVEL);
    bind("UBICACION", UBICACION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PROYECTO", PROYECTO);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("SUCURSAL", SUCURSAL);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("PRODUCTO", PRODUCTO);
    bind("OFICIO", OFICIO);
    bind("CLASE_EMP", CLASE_EMP);
    bind("CDG_CCF", CDG_CCF);
    bind("TP_CONTR", TP_CONTR);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO_PAG", ANO_PAG);
    bind("MES_PAG", MES_PAG);
    bind("PRD_PAG", PRD_PAG);
    bind("PRDPAG", PRDPAG);
    bind("VLRPAG", VLRPAG);
    ECSELLAVE0 = add_key("ECSELLAVE0", {"CNSECSE"}, true);
    ECSELLAVE = add_key("ECSELLAVE", {"EMPLEADO", "CONCEPTO", "F_CONS"}, false);
}

thread_local EcseTable ECSE;
namespace {
const bool registered_ecse = data::register_table([]() -> rt::Table& { return ECSE; });
}
