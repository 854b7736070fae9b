#include "data/tables/ese.h"

#include "data/schema.h"

EseTable::EseTable() : rt::Table("ESE") {
    bind("EMPLEADO", EMPLEADO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("SAL_FIJO", SAL_FIJO);
    bind("SAL_REP", SAL_REP);
    bind("ESTADO", ESTADO);
    bind("MNJACAI", MNJACAI);
    bind("CODIGOACAI", CODIGOACAI);
    bind("CODIGO_CT", CODIGO_CT);
    bind("SAL_ANT", SAL_ANT);
    bind("F_VIGENCIA", F_VIGENCIA);
    bind("SAL_INT", SAL_INT);
    bind("COT_VOLAF", COT_VOLAF);
    bind("COT_VOLAP", COT_VOLAP);
    ESELLAVE = add_key("ESELLAVE", {"DOCTO_IDENT", "SERVICIO"}, false);
    // The self-assessment run fetches an employee's affiliation to a service by the code.
    ESELLAVE2 = add_key("ESELLAVE2", {"EMPLEADO", "SERVICIO"}, false);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("ESEEMPLEADO", {"EMPLEADO"}, false);
}

thread_local EseTable ESE;
namespace {
const bool registered_ese = data::register_table([]() -> rt::Table& { return ESE; });
}
