/*
 * Binds HAP to a per-thread record and registers it.
 */
#include "data/tables/hap.h"

#include "data/schema.h"

HapTable::HapTable() : rt::Table("HAP") {
    bind_identity("CNSHAP", CNSHAP);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CPTO_K", CPTO_K);
    bind("ESTADO", ESTADO);
    bind("TPABONO", TPABONO);
    bind("CUOTAS", CUOTAS);
    HAPLLAVE0 = add_key("HAPLLAVE0", {"CNSHAP"}, true);
    // Not unique: a loan can have several payments under one concept, told apart by CNSHAP.
    HAPLLAVE = add_key("HAPLLAVE", {"N_PRESTAMO", "CPTO_K"}, false);
}

thread_local HapTable HAP;
namespace {
const bool registered_hap = data::register_table([]() -> rt::Table& { return HAP; });
}
