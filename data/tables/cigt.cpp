#include "data/tables/cigt.h"

#include "data/schema.h"

CigtTable::CigtTable() : rt::Table("CIGT") {
    bind("COMPANIA", COMPANIA);
    bind("CNSCIGT", CNSCIGT);
    bind("CLASE", CLASE);
    bind("N_CBTE", N_CBTE);
    bind("IDTERCERO", IDTERCERO);
    bind("FECHA", FECHA);
    bind("TIPO_DOC", TIPO_DOC);
    bind("CAJA", CAJA);
    bind("TURNO", TURNO);
    bind("USUARIO", USUARIO);
    bind("ORIGEN", ORIGEN);
    bind("VALOR", VALOR);
    bind("N_ORDEN", N_ORDEN);
    bind("ESTADO", ESTADO);
    bind("ANOCNT", ANOCNT);
    bind("MESCNT", MESCNT);
    bind("IND_BENEF", IND_BENEF);
    bind("NOM_BENEFICIARIO", NOM_BENEFICIARIO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("DIA", DIA);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    CIGTLLAVE0 = add_key("CIGTLLAVE0", {"CNSCIGT"}, true);
}

thread_local CigtTable CIGT;
namespace {
const bool registered_cigt = data::register_table([]() -> rt::Table& { return CIGT; });
}
