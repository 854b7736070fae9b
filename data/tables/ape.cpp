/*
 * Binds the absence columns to the fields inherited from ApeRecord, so assigning a cached entry
 * through record() refills the very fields bound here.
 */
#include "data/tables/ape.h"

#include "data/schema.h"

ApeTable::ApeTable() : rt::Table("APE") {
    bind_identity("CNSAPE", CNSAPE);
    bind("N_AUSENCIA", N_AUSENCIA);
    bind("EMPLEADO", EMPLEADO);
    bind("AUSENCIA", AUSENCIA);
    bind("F_INI", F_INI);
    bind("HORAS", HORAS);
    bind("ACUM_PAG", ACUM_PAG);
    bind("FINIR", FINIR);
    bind("HRS_DIA", HRS_DIA);
    bind("COMPENSADA", COMPENSADA);
    bind("PER_RELIQUIDAR", PER_RELIQUIDAR);
    APELLAVE0 = add_key("APELLAVE0", {"CNSAPE"}, true);
    // The absence number comes last, so the leading two columns select one employee's absences of
    // a type.
    APELLAVE = add_key("APELLAVE", {"EMPLEADO", "AUSENCIA", "N_AUSENCIA"}, true);
}

thread_local ApeTable APE;
namespace {
const bool registered_ape = data::register_table([]() -> rt::Table& { return APE; });
}
