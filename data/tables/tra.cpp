#include "data/tables/tra.h"

#include "data/schema.h"

TraTable::TraTable() : rt::Table("TRA") {
    bind("COMPANIA", COMPANIA);
    bind("TRANS", TRANS);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TIPO", TIPO);
    bind("PRIORIDAD", PRIORIDAD);
    bind("AFEC_COSTO", AFEC_COSTO);
    bind("DB_CR", DB_CR);
    bind("IND_REF", IND_REF);
    bind("IND_PRV", IND_PRV);
    bind("SOL_CANTIDAD", SOL_CANTIDAD);
    bind("SOL_COSTO", SOL_COSTO);
    bind("IND_R_COSTO", IND_R_COSTO);
    bind("TP_COSTO", TP_COSTO);
    bind("IND_UNIDAD", IND_UNIDAD);
    bind("CTL_EXIST", CTL_EXIST);
    bind("INDLOTE", INDLOTE);
    bind("INDPAGO", INDPAGO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("FMTOTRAN", FMTOTRAN);
    bind("INDCNS", INDCNS);
    bind("POLCONTABLE", POLCONTABLE);
    bind("IMPUTACION", IMPUTACION);
    TRALLAVE = add_key("TRALLAVE", {"COMPANIA", "TRANS"}, true);
}

thread_local TraTable TRA;
namespace {
const bool registered_tra = data::register_table([]() -> rt::Table& { return TRA; });
}
