#include "data/tables/cnm.h"

#include "data/schema.h"

CnmTable::CnmTable() : rt::Table("CNM") {
    bind("CLASE_NOM", CLASE_NOM);
    bind("DESCRIPCION", DESCRIPCION);
    bind("DIAS_VAC", DIAS_VAC);
    bind("PRIM_VAC", PRIM_VAC);
    bind("TP_PRIM", TP_PRIM);
    bind("DIAS_P_SERV", DIAS_P_SERV);
    bind("TIPO_P_SERV", TIPO_P_SERV);
    bind("CLASE_ANTG", CLASE_ANTG);
    bind("BAS_PEN_V", BAS_PEN_V);
    bind("N_PER", N_PER);
    bind("TP_PRGVAC", TP_PRGVAC);
    bind("APARTIR", APARTIR);
    CNMLLAVE = add_key("CNMLLAVE", {"CLASE_NOM"}, true);
}

thread_local CnmTable CNM;
namespace {
const bool registered_cnm = data::register_table([]() -> rt::Table& { return CNM; });
}
