#include "data/tables/tcot.h"

#include "data/schema.h"

TcotTable::TcotTable() : rt::Table("TCOT") {
    bind("TIPO_COTIZANTE", TIPO_COTIZANTE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("PENSIONADO", PENSIONADO);
    bind("COD_TIPO", COD_TIPO);
    bind("COD_SUBTIPO", COD_SUBTIPO);
    bind("COMPARTIDA", COMPARTIDA);
    bind("TOPE_SMLV", TOPE_SMLV);
    bind("COT_PARAFISCALES", COT_PARAFISCALES);
    bind("PEN_RES_EXT", PEN_RES_EXT);
    bind("PEN_PAG_EXT", PEN_PAG_EXT);
    bind("SALUD", SALUD);
    bind("PENSION", PENSION);
    bind("RIESGOS", RIESGOS);
    bind("CAJA", CAJA);
    bind("PRESTACIONES", PRESTACIONES);
    bind("F_DESDE", F_DESDE);
    bind("F_HASTA", F_HASTA);
    TCOTLLAVE = add_key("TCOTLLAVE", {"TIPO_COTIZANTE"}, true);
    keep_reads_during_employee();  // no employee's computation changes it
}

thread_local TcotTable TCOT;
namespace {
const bool registered_tcot = data::register_table([]() -> rt::Table& { return TCOT; });
}
