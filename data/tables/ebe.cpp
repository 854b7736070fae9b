#include "data/tables/ebe.h"

#include "data/schema.h"

EbeTable::EbeTable() : rt::Table("EBE") {
    bind_identity("CNSEBE", CNSEBE);
    bind("EMPLEADO", EMPLEADO);
    bind("EMBARGO", EMBARGO);
    bind("CONCEPTO", CONCEPTO);
    bind("RESOLUCION", RESOLUCION);
    bind("F_RESOLUCION", F_RESOLUCION);
    bind("F_INI", F_INI);
    bind("VALOR", VALOR);
    bind("FORMA_D", FORMA_D);
    bind("AGR_DVG", AGR_DVG);
    bind("SLD_MXM", SLD_MXM);
    bind("PAG_ACM", PAG_ACM);
    bind("ESTADO", ESTADO);
    bind("JUZGADO", JUZGADO);
    bind("POR_MAX", POR_MAX);
    bind("NRO_PROCESO", NRO_PROCESO);
    EBELLAVE0 = add_key("EBELLAVE0", {"CNSEBE"}, true);
    // The payroll reads each employee's standing orders: without an index every employee
    // would scan the orders of the whole company. No keyed read goes by it.
    add_key("EBEEMPLEADO", {"EMPLEADO"}, false);
}

thread_local EbeTable EBE;
namespace {
const bool registered_ebe = data::register_table([]() -> rt::Table& { return EBE; });
}
