#include "data/tables/cpd.h"

#include "data/schema.h"

CpdTable::CpdTable() : rt::Table("CPD") {
    bind("COMPANIA", COMPANIA);
    bind("CPTODFR", CPTODFR);
    bind("DESCRIPCION", DESCRIPCION);
    bind("POLITICA", POLITICA);
    CPDLLAVE = add_key("CPDLLAVE", {"COMPANIA", "CPTODFR"}, true);
}

thread_local CpdTable CPD;
namespace {
const bool registered_cpd = data::register_table([]() -> rt::Table& { return CPD; });
}
