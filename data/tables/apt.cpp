/*
 * Binds the absence types, looked up by their code, and marks the table as one whose reads can be
 * kept for the length of a run.
 */
#include "data/tables/apt.h"

#include "data/schema.h"

AptTable::AptTable() : rt::Table("APT") {
    bind("AUSENCIA", AUSENCIA);
    bind("DESCRIPCION", DESCRIPCION);
    bind("FORMA_PAGO", FORMA_PAGO);
    bind("HORARIO", HORARIO);
    bind("CONCEPTO", CONCEPTO);
    bind("RESTA_BASICO", RESTA_BASICO);
    bind("TUM_DOM", TUM_DOM);
    bind("HOR_DIA", HOR_DIA);
    bind("CLASE_DIA", CLASE_DIA);
    bind("HOR_BAS", HOR_BAS);
    bind("COMPENSADA", COMPENSADA);
    bind("AGRUP_COMP", AGRUP_COMP);
    bind("RESTA_TIEMPO", RESTA_TIEMPO);
    bind("CLAUSULA", CLAUSULA);
    APTLLAVE = add_key("APTLLAVE", {"AUSENCIA"}, true);
    // Holds only while runs leave APT alone: a run that wrote to it could go on using rows read
    // earlier.
    keep_reads_during_run();  // no run changes it
}

thread_local AptTable APT;
namespace {
const bool registered_apt = data::register_table([]() -> rt::Table& { return APT; });
}
