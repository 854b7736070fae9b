/*
 * Binds the yearly values of the parameters to the thread's buffer.
 */
#include "data/tables/vsvv.h"

#include "data/schema.h"

VsvvTable::VsvvTable() : rt::Table("VSVV") {
    // A plain bind, because this is the number of the owning VSV row; a VSVV row's own identity is
    // CNSVSVV.
    bind("CNSVSV", CNSVSV);
    bind_identity("CNSVSVV", CNSVSVV);
    bind("IDVARIABLE", IDVARIABLE);
    bind("ANO", ANO);
    bind("DATO", DATO);
    VSVVLLAVE0 = add_key("VSVVLLAVE0", {"CNSVSVV"}, true);
    VSVVLLAVE1 = add_key("VSVVLLAVE1", {"CNSVSV", "ANO"}, false);
}

thread_local VsvvTable VSVV;
namespace {
const bool registered_vsvv = data::register_table([]() -> rt::Table& { return VSVV; });
}
