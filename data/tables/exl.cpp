/*
 * Binds the EXL columns to a per-thread record and registers it at start-up.
 */
#include "data/tables/exl.h"

#include "data/schema.h"

ExlTable::ExlTable() : rt::Table("EXL") {
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("CARGO", CARGO);
    bind("EMPRESA", EMPRESA);
    bind("MESES", MESES);
    bind("FCHINI", FCHINI);
    bind("FCHFNL", FCHFNL);
    bind("JEFEINMEDIATO", JEFEINMEDIATO);
    bind("SUELDOFINAL", SUELDOFINAL);
    bind("COD_MOTIVO", COD_MOTIVO);
    bind("CNSEXL", CNSEXL);
    // Uniqueness is on the pair, so the same CNSEXL may recur under another DOCTO_IDENT.
    EXLLLAVE = add_key("EXLLLAVE", {"DOCTO_IDENT", "CNSEXL"}, true);
}

thread_local ExlTable EXL;
namespace {
const bool registered_exl = data::register_table([]() -> rt::Table& { return EXL; });
}
