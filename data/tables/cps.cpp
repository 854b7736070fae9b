#include "data/tables/cps.h"

#include "data/schema.h"

CpsTable::CpsTable() : rt::Table("CPS") {
    bind("CNSCCU", CNSCCU);
    bind_identity("CNSCPS", CNSCPS);
    bind("CONCEPTO", CONCEPTO);
    bind("CUENTA", CUENTA);
    bind("PRIORIDAD", PRIORIDAD);
    bind("P_INI", P_INI);
    bind("LONGITUD", LONGITUD);
    bind("VARIABLE_", VARIABLE_);
    bind("AGRUPACION", AGRUPACION);
    bind("DATO", DATO);
    bind("INDRESTRICCION", INDRESTRICCION);
    bind("INDICE", INDICE);
    bind("DATOINDICE", DATOINDICE);
    bind("NITALTERNO", NITALTERNO);
    bind("TIPOCOMP", TIPOCOMP);
    bind("CONCATENACON", CONCATENACON);
    bind("COMPROBANTE", COMPROBANTE);
    bind("TP_FTE", TP_FTE);
    bind("IDF_PRV", IDF_PRV);
    bind("TIPOCTAAMA", TIPOCTAAMA);
    bind("TIPO", TIPO);
    CPSLLAVE0 = add_key("CPSLLAVE0", {"CNSCPS"}, true);
    CPSLLAVE = add_key("CPSLLAVE", {"CNSCCU", "PRIORIDAD"}, false);
    keep_reads_during_run();  // no run changes it
}

thread_local CpsTable CPS;
namespace {
const bool registered_cps = data::register_table([]() -> rt::Table& { return CPS; });
}
