/*
 * Binds the receipt row of the loan ledger, from its period and state to its loan and amount, and
 * registers it.
 */
#include "data/tables/pmcc.h"

#include "data/schema.h"

PmccTable::PmccTable() : rt::Table("PMCC") {
    bind("CNSPMCC", CNSPMCC);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("ESTADO", ESTADO);
    bind("REEMPLAZO", REEMPLAZO);
    bind("F_FUERACICLO", F_FUERACICLO);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("EMPLEADO", EMPLEADO);
    bind("FECHA", FECHA);
    bind("NROINTERNO", NROINTERNO);
    bind("NRO_RECIBO", NRO_RECIBO);
    bind("TIPODOCTO", TIPODOCTO);
    bind("PDC", PDC);
    bind("SDC", SDC);
    bind("ID_MONEDA", ID_MONEDA);
    bind("VALOR", VALOR);
    bind("USUARIO", USUARIO);
    // The loan period is outside the key, so a replaced receipt and its replacement can both stay
    // for the same period.
    PMCCLLAVE = add_key("PMCCLLAVE", {"CNSPMCC"}, true);
}

thread_local PmccTable PMCC;
namespace {
const bool registered_pmcc = data::register_table([]() -> rt::Table& { return PMCC; });
}
