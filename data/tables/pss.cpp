#include "data/tables/pss.h"

#include "data/schema.h"

PssTable::PssTable() : rt::Table("PSS") {
    bind("NOVED_ING", NOVED_ING);
    bind("NOVED_RET", NOVED_RET);
    bind("NOVED_TDA", NOVED_TDA);
    bind("NOVED_VSP", NOVED_VSP);
    bind("TOPE_SALMAX", TOPE_SALMAX);
}

thread_local PssTable PSS;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return PSS; });
}
