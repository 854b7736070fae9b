/*
 * Maps each company's accounts with their withholding marks, for reads that may be kept through a
 * run.
 */
#include "data/tables/cue.h"

#include "data/schema.h"

CueTable::CueTable() : rt::Table("CUE") {
    bind("COMPANIA", COMPANIA);
    bind("CUENTA", CUENTA);
    bind("DESCRIPCION", DESCRIPCION);
    bind("IND_APLICA", IND_APLICA);
    bind("INDRETENCION", INDRETENCION);
    bind("CPTORETEN", CPTORETEN);
    bind("NEMONICO", NEMONICO);
    bind("CUENTAFISCAL", CUENTAFISCAL);
    // The company is part of the key, so the same CUENTA can stand in two companies with a
    // different INDRETENCION or CPTORETEN.
    CUELLAVE = add_key("CUELLAVE", {"COMPANIA", "CUENTA"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local CueTable CUE;
namespace {
const bool registered_cue = data::register_table([]() -> rt::Table& { return CUE; });
}
