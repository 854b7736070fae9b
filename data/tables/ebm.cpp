#include "data/tables/ebm.h"

#include "data/schema.h"

EbmTable::EbmTable() : rt::Table("EBM") {
    bind_identity("CNSEBM", CNSEBM);
    bind("CNSEBE", CNSEBE);
    bind("EMPLEADO", EMPLEADO);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("IDBENEFICIARIO", IDBENEFICIARIO);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("VALOR", VALOR);
    bind("CONCEPTO", CONCEPTO);
    bind("EMBARGO", EMBARGO);
    bind("IDDEMANDANTE", IDDEMANDANTE);
    EBMLLAVE0 = add_key("EBMLLAVE0", {"CNSEBM"}, true);
    EBMLLAVE = add_key(
        "EBMLLAVE",
        {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "EMPLEADO", "CONCEPTO", "EMBARGO"},
        false);
}

thread_local EbmTable EBM;
namespace {
const bool registered_ebm = data::register_table([]() -> rt::Table& { return EBM; });
}
