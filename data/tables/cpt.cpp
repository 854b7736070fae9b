#include "data/tables/cpt.h"

#include "data/schema.h"

CptTable::CptTable() : rt::Table("CPT") {
    bind("CONCEPTO", CONCEPTO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("DES_CORTA", DES_CORTA);
    bind("TIPO", TIPO);
    bind("POL_PERIOD", POL_PERIOD);
    bind("POL_RESTRIC", POL_RESTRIC);
    bind("POL_DEF", POL_DEF);
    bind("POL_CONSOL", POL_CONSOL);
    bind("REDONDEO", REDONDEO);
    bind("FACTOR", FACTOR);
    bind("MOD_PREST", MOD_PREST);
    bind("MOD_AHORRO", MOD_AHORRO);
    bind("DSCT_PEND", DSCT_PEND);
    bind("AGRUP_TRAB", AGRUP_TRAB);
    bind("DATO", DATO);
    bind("TABLA", TABLA);
    bind("VALOR", VALOR);
    bind("TIEMPO", TIEMPO);
    bind("IND_FECHA", IND_FECHA);
    CPTLLAVE = add_key("CPTLLAVE", {"CONCEPTO"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local CptTable CPT;
namespace {
const bool registered_cpt = data::register_table([]() -> rt::Table& { return CPT; });
}
