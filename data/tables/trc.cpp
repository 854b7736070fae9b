#include "data/tables/trc.h"

#include "data/schema.h"

TrcTable::TrcTable() : rt::Table("TRC") {
    bind("COMPANIA", COMPANIA);
    bind("INDICE", INDICE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("FORMACONCT", FORMACONCT);
    bind("REEMPLAZA", REEMPLAZA);
    bind("INDJERARQUIA", INDJERARQUIA);
    bind("AATRXDIMID", AATRXDIMID);
    bind("INDCIA", INDCIA);
    TRCLLAVE = add_key("TRCLLAVE", {"COMPANIA", "INDICE"}, true);
}

thread_local TrcTable TRC;
namespace {
const bool registered_trc = data::register_table([]() -> rt::Table& { return TRC; });
}
