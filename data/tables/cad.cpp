/*
 * Binds the concept groupings and lets their reads be kept during a run.
 */
#include "data/tables/cad.h"

#include "data/schema.h"

CadTable::CadTable() : rt::Table("CAD") {
    bind("AGRUPACION", AGRUPACION);
    bind("CONCEPTO", CONCEPTO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("SIGNO", SIGNO);
    bind("PORCENT", PORCENT);
    bind("CAMPO2", CAMPO2);
    // A concept has one row in a grouping, hence one sign, percentage and cost centre there;
    // AGRUPACION alone selects the grouping's concepts.
    CADLLAVE = add_key("CADLLAVE", {"AGRUPACION", "CONCEPTO"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local CadTable CAD;
namespace {
const bool registered_cad = data::register_table([]() -> rt::Table& { return CAD; });
}
