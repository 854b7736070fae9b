/*
 * Binds the columns of RQU and registers the per-thread record; CNSRQU, the identity, is the
 * number RQUI's items carry.
 */
#include "data/tables/rqu.h"

#include "data/schema.h"

RquTable::RquTable() : rt::Table("RQU") {
    bind_identity("CNSRQU", CNSRQU);
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ESTADO", ESTADO);
    bind("F_RQU", F_RQU);
    RQULLAVE0 = add_key("RQULLAVE0", {"CNSRQU"}, true);
}

thread_local RquTable RQU;
namespace {
const bool registered_rqu = data::register_table([]() -> rt::Table& { return RQU; });
}
