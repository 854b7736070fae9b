#include "data/tables/cvr.h"

#include "data/schema.h"

CvrTable::CvrTable() : rt::Table("CVR") {
    bind("CONCEPTO", CONCEPTO);
    bind("RELACION", RELACION);
    bind("ARGUMENTO", ARGUMENTO);
    bind("VARIABLE_", VARIABLE_);
    bind("TP_VARIABLE", TP_VARIABLE);
    bind("DATO", DATO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("REGLA", REGLA);
    bind("CDGCIA", CDGCIA);
    CVRLLAVE = add_key("CVRLLAVE", {"CONCEPTO", "RELACION", "ARGUMENTO", "VARIABLE_"}, true);
    // One variable of a concept in its rules' order, without walking the concept's other
    // variables (per-employee rules make those grow with the company).
    CVRVARIABLE = add_key("CVRVARIABLE", {"CONCEPTO", "VARIABLE_", "RELACION", "ARGUMENTO"}, false);
}

thread_local CvrTable CVR;
namespace {
const bool registered_cvr = data::register_table([]() -> rt::Table& { return CVR; });
}
