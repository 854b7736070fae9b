#include "data/tables/ebm.h"

#include "data/schema.h"

EbmTable::EbmTable() : rt::Table("EBM") {
    bind_identity("CNSEBM", CNSEBM);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("EMBARGO", EMBARGO);
    bind("IDDEMANDANTE", IDDEMANDANTE);
    bind("VALOR", VALOR);
    EBMLLAVE0 = add_key("EBMLLAVE0", {"CNSEBM"}, true);
    EBMLLAVE = add_key(
        "EBMLLAVE",
        {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "EMPLEADO", "CONCEPTO", "EMBARGO"},
        false);
}

thread_local EbmTable EBM;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return EBM; });
}
