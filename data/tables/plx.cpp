/*
 * Binds the fields of an export policy and registers the table once, though each thread holds two
 * buffers over it, PLX and A_PLX.
 */
#include "data/tables/plx.h"

#include "data/schema.h"

PlxTable::PlxTable() : rt::Table("PLX") {
    bind("POLITICA", POLITICA);
    bind("CNS", CNS);
    bind("NOM_CAMPO", NOM_CAMPO);
    bind("LLAVE", LLAVE);
    bind("REGLA", REGLA);
    bind("VAL_A", VAL_A);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CAMPO_REL", CAMPO_REL);
    bind("LONGITUD", LONGITUD);
    bind("DECIMALES", DECIMALES);
    bind("TIPO", TIPO);
    bind("DEFECTO", DEFECTO);
    bind("VAL_N", VAL_N);
    bind("PSC_INI", PSC_INI);
    bind("LNG_REL", LNG_REL);
    // CNS is unique within its policy and not across policies: field 1 of two policies makes two
    // rows.
    PLXLLAVE = add_key("PLXLLAVE", {"POLITICA", "CNS"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local PlxTable PLX;
thread_local PlxTable A_PLX;  // an alias: the schema comes from PLX alone
namespace {
const bool registered_plx = data::register_table([]() -> rt::Table& { return PLX; });
}
