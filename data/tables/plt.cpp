#include "data/tables/plt.h"

#include "data/schema.h"

PltTable::PltTable() : rt::Table("PLT") {
    bind("POLITICA", POLITICA);
    PLTLLAVE = add_key("PLTLLAVE", {"POLITICA"}, true);
}

thread_local PltTable PLT;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return PLT; });
}
