/*
 * Binds the columns of the financial notes, keys them by NDCCNS alone and registers the calling
 * thread's NDC object; NDCCNS is text bound like the other columns, not through bind_identity.
 */
#include "data/tables/ndc.h"

#include "data/schema.h"

NdcTable::NdcTable() : rt::Table("NDC") {
    bind("NDCCNS", NDCCNS);
    bind("COMPANIA", COMPANIA);
    bind("CLASE", CLASE);
    bind("N_NOTA", N_NOTA);
    bind("IDTERCERO", IDTERCERO);
    bind("FECHA", FECHA);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("REFERENCIA2", REFERENCIA2);
    bind("EST_CONTAB", EST_CONTAB);
    bind("ANOCNT", ANOCNT);
    bind("MESCNT", MESCNT);
    bind("VR_APLICADO", VR_APLICADO);
    NDCLLAVE = add_key("NDCLLAVE", {"NDCCNS"}, true);
}

thread_local NdcTable NDC;
namespace {
const bool registered_ndc = data::register_table([]() -> rt::Table& { return NDC; });
}
