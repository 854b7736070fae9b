/*
 * Maps the training courses, a plain lookup from course code to name, and registers the table.
 */
#include "data/tables/cur.h"

#include "data/schema.h"

CurTable::CurTable() : rt::Table("CUR") {
    bind("CURSO", CURSO);
    bind("NOMBRE", NOMBRE);
    CURLLAVE = add_key("CURLLAVE", {"CURSO"}, true);
}

thread_local CurTable CUR;
namespace {
const bool registered_cur = data::register_table([]() -> rt::Table& { return CUR; });
}
