/*
 * Binds the payment and deduction rows and registers them.
 */
#include "data/tables/pgd.h"

#include "data/schema.h"

PgdTable::PgdTable() : rt::Table("PGD") {
    bind("SERVICIO", SERVICIO);
    bind("RENGLON", RENGLON);
    bind("DESCRIPCION", DESCRIPCION);
    bind("SIGNO", SIGNO);
    bind("COD_NOVEDAD", COD_NOVEDAD);
    bind("CTA_CONT", CTA_CONT);
    bind("NATURA_CONT", NATURA_CONT);
    // Row numbers can repeat between services: RENGLON 10 may exist under two of them, so a lookup
    // needs both parts.
    PGDLLAVE = add_key("PGDLLAVE", {"SERVICIO", "RENGLON"}, true);
}

thread_local PgdTable PGD;
namespace {
const bool registered_pgd = data::register_table([]() -> rt::Table& { return PGD; });
}
