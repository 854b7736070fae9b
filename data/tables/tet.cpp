#include "data/tables/tet.h"

#include "data/schema.h"

TetTable::TetTable() : rt::Table("TET") {
    bind("ESTUDIO", ESTUDIO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TITULO", TITULO);
    TETLLAVE = add_key("TETLLAVE", {"ESTUDIO"}, true);
}

thread_local TetTable TET;
namespace {
const bool registered_tet = data::register_table([]() -> rt::Table& { return TET; });
}
