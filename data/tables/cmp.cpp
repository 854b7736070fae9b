#include "data/tables/cmp.h"

#include "data/schema.h"

CmpTable::CmpTable() : rt::Table("CMP") {
    bind_identity("CNSCMP", CNSCMP);
    bind("CLASE_PRE", CLASE_PRE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CPTO_PAG", CPTO_PAG);
    bind("CPTO_K", CPTO_K);
    bind("CPTO_I", CPTO_I);
    bind("CPTO_S", CPTO_S);
    bind("CPTO_IM", CPTO_IM);
    bind("VLR_I_EXC", VLR_I_EXC);
    bind("FACTOR_I", FACTOR_I);
    bind("FACTOR", FACTOR);
    bind("PORSPREED", PORSPREED);
    bind("PORSPREED_IM", PORSPREED_IM);
    bind("MONEDAINT", MONEDAINT);
    bind("MONEDAINTM", MONEDAINTM);
    CMPLLAVE0 = add_key("CMPLLAVE0", {"CNSCMP"}, true);
    CMPLLAVE = add_key("CMPLLAVE", {"CLASE_PRE"}, true);
}

thread_local CmpTable CMP;
namespace {
const bool registered_cmp = data::register_table([]() -> rt::Table& { return CMP; });
}
