/*
 * Binds three voucher types per document class; CLASE alone is the unique key, as the row carries
 * no company.
 */
#include "data/tables/vcf.h"

#include "data/schema.h"

VcfTable::VcfTable() : rt::Table("VCF") {
    bind("CLASE", CLASE);
    bind("CBTE_FCT", CBTE_FCT);
    bind("CBTE_NDC", CBTE_NDC);
    bind("CBTE_DFR", CBTE_DFR);
    VCFLLAVE = add_key("VCFLLAVE", {"CLASE"}, true);
}

thread_local VcfTable VCF;
namespace {
const bool registered_vcf = data::register_table([]() -> rt::Table& { return VCF; });
}
