#include "data/tables/emv.h"

#include "data/schema.h"

EmvTable::EmvTable() : rt::Table("EMV") {
    bind("EMPLEADO", EMPLEADO);
    bind("VARIABLE_", VARIABLE_);
    bind("DATO", DATO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    EMVLLAVE = add_key("EMVLLAVE", {"EMPLEADO", "VARIABLE_"}, true);
    // Not unique: one person may have been hired under more than one employee code.
    EMVLLAVE2 = add_key("EMVLLAVE2", {"DOCTO_IDENT", "VARIABLE_"}, false);
}

thread_local EmvTable EMV;
namespace {
const bool registered_emv = data::register_table([]() -> rt::Table& { return EMV; });
}
