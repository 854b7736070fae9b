/*
 * Declares AHE and registers it at load.
 */
#include "data/tables/ahe.h"

#include "data/schema.h"

AheTable::AheTable() : rt::Table("AHE") {
    bind("EMPLEADO", EMPLEADO);
    bind("N_AHORRO", N_AHORRO);
    bind("CPTO", CPTO);
    bind("ACUMULADO", ACUMULADO);
    bind("ESTADO", ESTADO);
    bind("CLASE_AHE", CLASE_AHE);
    bind("F_DEPOSITO", F_DEPOSITO);
    bind("VR_CUOTA", VR_CUOTA);
    AHELLAVE = add_key("AHELLAVE", {"EMPLEADO", "N_AHORRO", "CPTO"}, true);
    // AHELLAVE starts with the employee, so a search by saving number alone needs this key; it is
    // not unique, as different employees or concepts may share a number.
    AHELLAVE_N = add_key("AHELLAVE_N", {"N_AHORRO"}, false);
}

thread_local AheTable AHE;
namespace {
const bool registered_ahe = data::register_table([]() -> rt::Table& { return AHE; });
}
