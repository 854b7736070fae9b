/*
 * Binds each NOM column by name to a field of the record, so one row of payroll settings at a time
 * sits in plain members, and registers the table while the program's statics are initialized.
 */
#include "data/tables/nom.h"

#include "data/schema.h"

NomTable::NomTable() : rt::Table("NOM") {
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("DESCRIPCION", DESCRIPCION);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CUENTA", CUENTA);
    bind("TRANSACCION", TRANSACCION);
    bind("CALENDARIO", CALENDARIO);
    bind("TOPE_MIN_CHQ", TOPE_MIN_CHQ);
    bind("CPT_NOM", CPT_NOM);
    bind("APL_AJU", APL_AJU);
    bind("PLT_SLR", PLT_SLR);
    bind("ROT_OFC", ROT_OFC);
    bind("ROT_CCO", ROT_CCO);
    bind("CDGCIA", CDGCIA);
    bind("PLTBAS", PLTBAS);
    bind("MND_PATRON", MND_PATRON);
    bind("REDONDEO", REDONDEO);
    bind("OTRAMND", OTRAMND);
    bind("TIPOTASA", TIPOTASA);
    bind("LOGO", LOGO);
    bind("NIT", NIT);
    bind("RAZON_SOCIAL", RAZON_SOCIAL);
    bind("IND_DIAS", IND_DIAS);
    NOMLLAVE = add_key("NOMLLAVE", {"TIPO_NOM", "CLASE_NOM"}, true);
}

thread_local NomTable NOM;
namespace {
// The lambda names the thread-local NOM when it is called, so it hands back the calling thread's
// record.
const bool registered_nom = data::register_table([]() -> rt::Table& { return NOM; });
}
