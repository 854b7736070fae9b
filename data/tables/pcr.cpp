/*
 * Binds the course schedule row and registers it.
 */
#include "data/tables/pcr.h"

#include "data/schema.h"

PcrTable::PcrTable() : rt::Table("PCR") {
    bind("CURSO", CURSO);
    bind("CNSPCR", CNSPCR);
    bind("F_INICIO", F_INICIO);
    bind("F_FINAL", F_FINAL);
    bind("INSTITUCION", INSTITUCION);
    bind("INSTRUCTOR", INSTRUCTOR);
    bind("CIUDAD", CIUDAD);
    // CNSPCR tells apart the schedules of one course, so a course can be given several times.
    PCRLLAVE = add_key("PCRLLAVE", {"CURSO", "CNSPCR"}, true);
}

thread_local PcrTable PCR;
namespace {
const bool registered_pcr = data::register_table([]() -> rt::Table& { return PCR; });
}
