#include "data/tables/empt.h"

#include "data/schema.h"

EmptTable::EmptTable() : rt::Table("EMPT") {
    bind_identity("CNSEMPT", CNSEMPT);
    bind("EMPLEADO", EMPLEADO);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("TIPO_CTA", TIPO_CTA);
    bind("PROP_CTA", PROP_CTA);
    bind("IDTERCERO", IDTERCERO);
    bind("TIPOVLR", TIPOVLR);
    bind("FUENTEPORC", FUENTEPORC);
    bind("PRIORIDAD", PRIORIDAD);
    bind("VALOR", VALOR);
    bind("ESTADO", ESTADO);
    bind("OTRAMND", OTRAMND);
    bind("MND_PATRON", MND_PATRON);
    bind("MND_PAGO", MND_PAGO);
    bind("REDONDEO", REDONDEO);
    bind("AGRUPACION", AGRUPACION);
    bind("F_TASA_DATE", F_TASA_DATE);
    bind("F_TASA_TIME", F_TASA_TIME);
    bind("IND_FECHA_TASA", IND_FECHA_TASA);
    bind("CDGCIA", CDGCIA);
    bind("NROCONTRATO", NROCONTRATO);
    EMPTLLAVE0 = add_key("EMPTLLAVE0", {"CNSEMPT"}, true);
    EMPTEMPLEADO = add_key("EMPTEMPLEADO", {"EMPLEADO", "PRIORIDAD"}, false);
}

thread_local EmptTable EMPT;
namespace {
const bool registered_empt = data::register_table([]() -> rt::Table& { return EMPT; });
}
