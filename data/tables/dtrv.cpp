#include "data/tables/dtrv.h"

#include "data/schema.h"

DtrvTable::DtrvTable() : rt::Table("DTRV") {
    bind_identity("CNSDTRV", CNSDTRV);
    bind("ENTIDAD", ENTIDAD);
    bind("CODIGOENTIDAD", CODIGOENTIDAD);
    bind("INDICE", INDICE);
    bind("DATOINDICEA", DATOINDICEA);
    bind("DATOINDICE", DATOINDICE);
    bind("FCAMBIO", FCAMBIO);
    bind("FVIGENCIA", FVIGENCIA);
    DTRVLLAVE0 = add_key("DTRVLLAVE0", {"CNSDTRV"}, true);
    DTRVLLAVE = add_key("DTRVLLAVE", {"ENTIDAD", "CODIGOENTIDAD", "INDICE", "FCAMBIO"}, false);
}

thread_local DtrvTable DTRV;
namespace {
const bool registered_dtrv = data::register_table([]() -> rt::Table& { return DTRV; });
}
