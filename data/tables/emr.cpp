#include "data/tables/emr.h"

#include "data/schema.h"

EmrTable::EmrTable() : rt::Table("EMR") {
    bind_identity("CNSEMR", CNSEMR);
    bind("EMPLEADO", EMPLEADO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("F_ANTIGUEDAD", F_ANTIGUEDAD);
    bind("F_RETIRO", F_RETIRO);
    EMRLLAVE0 = add_key("EMRLLAVE0", {"CNSEMR"}, true);
}

thread_local EmrTable EMR;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return EMR; });
}
