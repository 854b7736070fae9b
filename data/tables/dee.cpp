/*
 * Maps an employee's dependants with their identity, relationship and family subsidy data, and
 * registers the table.
 */
#include "data/tables/dee.h"

#include "data/schema.h"

DeeTable::DeeTable() : rt::Table("DEE") {
    bind("EMPLEADO", EMPLEADO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("APELLIDO", APELLIDO);
    bind("NOMBRE", NOMBRE);
    bind("SEXO", SEXO);
    bind("CLASE_DOCTO", CLASE_DOCTO);
    bind("F_NACE", F_NACE);
    bind("GRUPO_RH", GRUPO_RH);
    bind("PARENTESCO", PARENTESCO);
    bind("GRP_FML", GRP_FML);
    bind("RCB_SBF", RCB_SBF);
    bind("VLRUPC", VLRUPC);
    // The document is keyed under the employee, so a child of two employees can have a row under
    // each, with its own GRP_FML and RCB_SBF.
    DEELLAVE = add_key("DEELLAVE", {"EMPLEADO", "DOCTO_IDENT"}, true);
}

thread_local DeeTable DEE;
namespace {
const bool registered_dee = data::register_table([]() -> rt::Table& { return DEE; });
}
