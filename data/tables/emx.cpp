#include "data/tables/emx.h"

#include "data/schema.h"

EmxTable::EmxTable() : rt::Table("EMX") {
    bind_identity("CNSEMX", CNSEMX);
    bind("EMPLEADO", EMPLEADO);
    bind("IDEMPLEADO", IDEMPLEADO);
    bind("TIPO_REL", TIPO_REL);
    bind("RELACION", RELACION);
    bind("ESTADO", ESTADO);
    EMXLLAVE0 = add_key("EMXLLAVE0", {"CNSEMX"}, true);
    EMXLLAVE = add_key("EMXLLAVE", {"EMPLEADO", "IDEMPLEADO", "TIPO_REL"}, false);
}

thread_local EmxTable EMX;
namespace {
const bool registered_emx = data::register_table([]() -> rt::Table& { return EMX; });
}
