/*
 * Maps documents with their dates and value, looked up by document number.
 */
#include "data/tables/dcpt.h"

#include "data/schema.h"

DcptTable::DcptTable() : rt::Table("DCPT") {
    bind("CNSDCPT", CNSDCPT);
    bind("EMPLEADO", EMPLEADO);
    bind("FCH_TRAMITE_DATE", FCH_TRAMITE_DATE);
    bind("FCH_VENCE_DATE", FCH_VENCE_DATE);
    bind("VALOR", VALOR);
    // The employee is outside the key, so DCPTLLAVE serves a caller that already has the document
    // number.
    DCPTLLAVE = add_key("DCPTLLAVE", {"CNSDCPT"}, true);
}

thread_local DcptTable DCPT;
namespace {
const bool registered_dcpt = data::register_table([]() -> rt::Table& { return DCPT; });
}
