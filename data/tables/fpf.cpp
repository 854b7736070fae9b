#include "data/tables/fpf.h"

#include "data/schema.h"

FpfTable::FpfTable() : rt::Table("FPF") {
    bind("FORMAPAGO", FORMAPAGO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("BANCO_G", BANCO_G);
    bind("SUCURSAL_G", SUCURSAL_G);
    bind("CTA_BCO_G", CTA_BCO_G);
    bind("REQ_BANCO", REQ_BANCO);
    FPFLLAVE = add_key("FPFLLAVE", {"FORMAPAGO"}, true);
}

thread_local FpfTable FPF;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return FPF; });
}
