/*
 * Maps the non-working days, looked up by calendar class and date, for reads that may be kept
 * through a run.
 */
#include "data/tables/dnh.h"

#include "data/schema.h"

DnhTable::DnhTable() : rt::Table("DNH") {
    bind("CLASE", CLASE);
    bind("F_NOHABIL", F_NOHABIL);
    bind("CLASE_DIA", CLASE_DIA);
    bind("IND_FEST", IND_FEST);
    bind("IND_HRSDIA", IND_HRSDIA);
    bind("HORASDIAS", HORASDIAS);
    // The class leads, so a date can be non-working in one calendar and have no row in another.
    DNHLLAVE = add_key("DNHLLAVE", {"CLASE", "F_NOHABIL"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local DnhTable DNH;
namespace {
const bool registered_dnh = data::register_table([]() -> rt::Table& { return DNH; });
}
