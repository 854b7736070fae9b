/*
 * Describes CBT to the runtime as the record is constructed, column by column and then its key,
 * and registers the table as the program initialises.
 */
#include "data/tables/cbt.h"

#include "data/schema.h"

CbtTable::CbtTable() : rt::Table("CBT") {
    bind("COMPANIA", COMPANIA);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("OBLIGATORIO", OBLIGATORIO);
    bind("USAPREFIJO", USAPREFIJO);
    bind("PREFIJO", PREFIJO);
    bind("NUMERO", NUMERO);
    bind("PERIODOCTBLE", PERIODOCTBLE);
    // Unique, so a voucher type has a single row, and a single NUMERO, per company.
    CBTLLAVE = add_key("CBTLLAVE", {"COMPANIA", "COMPROBANTE"}, true);
}

thread_local CbtTable CBT;
namespace {
const bool registered_cbt = data::register_table([]() -> rt::Table& { return CBT; });
}
