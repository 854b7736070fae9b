/*
 * Maps the rule rows of an agreement's concept variables, with the agreement code in front of the
 * columns that key CVR.
 */
#include "data/tables/cvrv.h"

#include "data/schema.h"

CvrvTable::CvrvTable() : rt::Table("CVRV") {
    bind("CONVENIO", CONVENIO);
    bind("CONCEPTO", CONCEPTO);
    bind("RELACION", RELACION);
    bind("ARGUMENTO", ARGUMENTO);
    bind("VARIABLE_", VARIABLE_);
    bind("TP_VARIABLE", TP_VARIABLE);
    bind("DATO", DATO);
    // After the agreement the order is that of CVRLLAVE, so the same rule of a concept can exist
    // under two agreements with a different DATO.
    CVRVLLAVE =
        add_key("CVRVLLAVE", {"CONVENIO", "CONCEPTO", "RELACION", "ARGUMENTO", "VARIABLE_"}, true);
}

thread_local CvrvTable CVRV;
namespace {
const bool registered_cvrv = data::register_table([]() -> rt::Table& { return CVRV; });
}
