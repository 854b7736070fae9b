/*
 * Binds the payment terms to the thread's record buffer, one row per company and term code, and
 * registers that buffer.
 */
#include "data/tables/trf.h"

#include "data/schema.h"

TrfTable::TrfTable() : rt::Table("TRF") {
    bind("COMPANIA", COMPANIA);
    bind("TRANSACCION", TRANSACCION);
    bind("PLAZO", PLAZO);
    bind("PERIODICIDAD", PERIODICIDAD);
    TRFLLAVE = add_key("TRFLLAVE", {"COMPANIA", "TRANSACCION"}, true);
}

thread_local TrfTable TRF;
namespace {
// The lambda names TRF only when called, so it returns the buffer of the calling thread.
const bool registered_trf = data::register_table([]() -> rt::Table& { return TRF; });
}
