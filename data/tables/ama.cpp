#include "data/tables/ama.h"

#include "data/schema.h"

AmaTable::AmaTable() : rt::Table("AMA") {
    bind_identity("CNSAMA", CNSAMA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("EMPLEADO", EMPLEADO);
    bind("DIAS_COT", DIAS_COT);
    bind("IBC", IBC);
    bind("FONDO_SOLI", FONDO_SOLI);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("NOVEDAD", NOVEDAD);
    bind("CDG_CCF", CDG_CCF);
    bind("ANOS", ANOS);
    bind("MESS", MESS);
    bind("NROCONTRATO", NROCONTRATO);
    bind("CNSCAT", CNSCAT);
    AMALLAVE0 = add_key("AMALLAVE0", {"CNSAMA"}, true);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("AMAEMPLEADO", {"EMPLEADO"}, false);
    // The declared base of a contribution reads a document's months of one service, in
    // month order, once per employee and service: by this index, not a scan of every month
    // of the company.
    add_key("AMADOCTO", {"DOCTO_IDENT", "SERVICIO", "ANO", "MES"}, false);
}

thread_local AmaTable AMA;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return AMA; });
}
