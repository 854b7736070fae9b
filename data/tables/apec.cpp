/*
 * Binds the compensated-leave hours to one buffer per thread and registers the table. Pending
 * hours have no column: a reader works them out from the three bound counters, so 10 owed, 6 given
 * back and 1 reversed leave 3.
 */
#include "data/tables/apec.h"

#include "data/schema.h"

ApecTable::ApecTable() : rt::Table("APEC") {
    bind_identity("CNSAPEC", CNSAPEC);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("N_AUSENCIA", N_AUSENCIA);
    bind("HORAS", HORAS);
    bind("HRS_DEB", HRS_DEB);
    bind("HRS_CRE", HRS_CRE);
    bind("HRS_REV", HRS_REV);
    bind("CNSAPE", CNSAPE);
    bind("AUSENCIA", AUSENCIA);
    bind("CPTO_COMP_APL", CPTO_COMP_APL);
    bind("HRS_ORIG", HRS_ORIG);
    bind("VALOR_ORIG", VALOR_ORIG);
    bind("CONCEPTO", CONCEPTO);
    bind("CPTO_REV", CPTO_REV);
    bind("VLR_DEB", VLR_DEB);
    bind("VLR_CRE", VLR_CRE);
    bind("NROCONTRATO", NROCONTRATO);
    bind("CDGCIA", CDGCIA);
    bind("FECHA_MDF", FECHA_MDF);
    bind("USUARIO", USUARIO);
    // This handle is kept in a member for callers; the employee key below is declared without
    // storing what add_key returns.
    APECLLAVE0 = add_key("APECLLAVE0", {"CNSAPEC"}, true);
    // The payroll clears and sums the hours one employee at a time while it adds them.
    add_key("APECEMPLEADO", {"EMPLEADO"}, false);
}

thread_local ApecTable APEC;
namespace {
const bool registered_apec = data::register_table([]() -> rt::Table& { return APEC; });
}
