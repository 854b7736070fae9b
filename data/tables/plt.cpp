/*
 * Binds the export-policy row to its columns, gives it a unique key on the policy code and
 * registers the table for the schema.
 */
#include "data/tables/plt.h"

#include "data/schema.h"

PltTable::PltTable() : rt::Table("PLT") {
    bind("POLITICA", POLITICA);
    bind("DESCRIPCION", DESCRIPCION);
    bind("PTHDOC", PTHDOC);
    bind("INT_WORD", INT_WORD);
    bind("PRIORIDAD", PRIORIDAD);
    bind("FILTRO", FILTRO);
    bind("ORDEN", ORDEN);
    bind("ROMPIMIENTO", ROMPIMIENTO);
    bind("INSTRUCCION", INSTRUCCION);
    bind("FILTRO_EXPORTACION", FILTRO_EXPORTACION);
    bind("PRIMARIO", PRIMARIO);
    bind("TIPO", TIPO);
    bind("DEBITOS", DEBITOS);
    bind("CREDITOS", CREDITOS);
    PLTLLAVE = add_key("PLTLLAVE", {"POLITICA"}, true);
    keep_reads_during_run();  // no run changes it: the office's generic tables
}

// Each thread builds its own buffer, so a row read in one thread leaves the others' rows alone.
thread_local PltTable PLT;
namespace {
const bool registered_plt = data::register_table([]() -> rt::Table& { return PLT; });
}
