/*
 * Maps the payment term, policy text and account that an accounting policy gives, looked up by
 * company, policy and type of entry.
 */
#include "data/tables/cutp.h"

#include "data/schema.h"

CutpTable::CutpTable() : rt::Table("CUTP") {
    bind("COMPANIA", COMPANIA);
    bind("POLCONTABLE", POLCONTABLE);
    bind("TPASIENTO", TPASIENTO);
    bind("TRANSACCION", TRANSACCION);
    bind("POLITICA", POLITICA);
    bind("CUENTA", CUENTA);
    // The type is in the key, so one policy holds separate rows for "CXP" and "FCTI".
    CUTPLLAVE = add_key("CUTPLLAVE", {"COMPANIA", "POLCONTABLE", "TPASIENTO"}, true);
}

thread_local CutpTable CUTP;
namespace {
const bool registered_cutp = data::register_table([]() -> rt::Table& { return CUTP; });
}
