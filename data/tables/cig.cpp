#include "data/tables/cig.h"

#include "data/schema.h"

CigTable::CigTable() : rt::Table("CIG") {
    bind("COMPANIA", COMPANIA);
    bind("CNSCIG", CNSCIG);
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
    bind("CNSCIGT", CNSCIGT);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("IND_MANUAL", IND_MANUAL);
    bind("VALOR_PAGADO", VALOR_PAGADO);
    bind("IND_ESTADO", IND_ESTADO);
    bind("EST_CONTAB", EST_CONTAB);
    bind("IND_IMPRESO", IND_IMPRESO);
    CIGLLAVE0 = add_key("CIGLLAVE0", {"CNSCIG"}, true);
}

thread_local CigTable CIG;
namespace {
const bool registered_cig = data::register_table([]() -> rt::Table& { return CIG; });
}
