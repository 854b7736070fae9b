#include "data/tables/cign.h"

#include "data/schema.h"

CignTable::CignTable() : rt::Table("CIGN") {
    bind("CNSCIG", CNSCIG);
    bind("CNSFCT", CNSFCT);
    bind("N_CUOTA", N_CUOTA);
    bind("IMPUTACION", IMPUTACION);
    bind("VALOR", VALOR);
    bind("VR_CIG", VR_CIG);
    bind("VR_CIGD", VR_CIGD);
    bind("VR_NDC", VR_NDC);
    bind("FACTOR", FACTOR);
    bind("DB_CR", DB_CR);
    bind("ESTADO", ESTADO);
    bind("NDCCNS", NDCCNS);
    bind("N_NDCH", N_NDCH);
    bind("CNSCIGT", CNSCIGT);
    bind("N_NOTA", N_NOTA);
    bind("CLASENOTA", CLASENOTA);
    CIGNLLAVE = add_key("CIGNLLAVE", {"CNSCIG", "CNSFCT"}, false);
}

thread_local CignTable CIGN;
namespace {
const bool registered_cign = data::register_table([]() -> rt::Table& { return CIGN; });
}
