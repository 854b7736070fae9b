#include "data/tables/inc.h"

#include "data/schema.h"

IncTable::IncTable() : rt::Table("INC") {
    bind("INCAPC", INCAPC);
    bind("DESCRIPCION", DESCRIPCION);
    bind("PORCENT", PORCENT);
    bind("CONCEPTO", CONCEPTO);
    bind("PARENTAL_FLEX", PARENTAL_FLEX);
    bind("ORIGEN", ORIGEN);
    bind("CONCEPTO_EMP", CONCEPTO_EMP);
    bind("DIAS_EMP", DIAS_EMP);
    INCLLAVE = add_key("INCLLAVE", {"INCAPC"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local IncTable INC;
namespace {
const bool registered_inc = data::register_table([]() -> rt::Table& { return INC; });
}
