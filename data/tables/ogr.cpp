/*
 * Describes the groupings of each trade, where one trade and grouping can hold several DATO
 * values.
 */
#include "data/tables/ogr.h"

#include "data/schema.h"

OgrTable::OgrTable() : rt::Table("OGR") {
    bind("OFICIO", OFICIO);
    bind("AGRUPACION", AGRUPACION);
    bind("DATO", DATO);
    bind("DESCRIPCION", DESCRIPCION);
    OGRLLAVE = add_key("OGRLLAVE", {"OFICIO", "AGRUPACION", "DATO"}, true);
    // The first two fields of the unique key, for reaching a grouping's rows without knowing DATO.
    OGRLLAVE_AGRUPACION = add_key("OGRLLAVE_AGRUPACION", {"OFICIO", "AGRUPACION"}, false);
    keep_reads_during_employee();  // no employee's computation changes it
}

thread_local OgrTable OGR;
namespace {
const bool registered_ogr = data::register_table([]() -> rt::Table& { return OGR; });
}
