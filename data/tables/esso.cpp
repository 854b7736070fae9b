#include "data/tables/esso.h"

#include "data/schema.h"

EssoTable::EssoTable() : rt::Table("ESSO") {
    bind_identity("CNS", CNS);
    bind("ANO", ANO);
    bind("SERVICIO", SERVICIO);
    bind("VALOR1", VALOR1);
    bind("VALOR2", VALOR2);
    bind("VALOR3", VALOR3);
    bind("DESCRIPCION", DESCRIPCION);
    ESSOLLAVE0 = add_key("ESSOLLAVE0", {"CNS"}, true);
    ESSOLLAVE1 = add_key("ESSOLLAVE1", {"ANO", "SERVICIO"}, false);
    keep_reads_during_run();  // no run changes it
}

thread_local EssoTable ESSO;
namespace {
const bool registered_esso = data::register_table([]() -> rt::Table& { return ESSO; });
}
