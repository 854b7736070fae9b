/*
 * Binds the receipt lines and registers them with two keys: the row's identity and the path by
 * loan, concept and receipt.
 */
#include "data/tables/pmcd.h"

#include "data/schema.h"

PmcdTable::PmcdTable() : rt::Table("PMCD") {
    bind_identity("CNSPMCD", CNSPMCD);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CONCEPTO", CONCEPTO);
    bind("TPCUOTA", TPCUOTA);
    bind("CNSPMCC", CNSPMCC);
    bind("DEBITO", DEBITO);
    bind("CREDITO", CREDITO);
    bind("MONEDA", MONEDA);
    bind("TASA", TASA);
    PMCDLLAVE0 = add_key("PMCDLLAVE0", {"CNSPMCD"}, true);
    // Not unique: one receipt may hold two lines of the same concept for a loan.
    PMCDLLAVE = add_key("PMCDLLAVE", {"N_PRESTAMO", "CONCEPTO", "CNSPMCC"}, false);
}

thread_local PmcdTable PMCD;
namespace {
const bool registered_pmcd = data::register_table([]() -> rt::Table& { return PMCD; });
}
