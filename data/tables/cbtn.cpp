/*
 * Builds the CBTN record with its columns and key, and registers an accessor to it.
 */
#include "data/tables/cbtn.h"

#include "data/schema.h"

CbtnTable::CbtnTable() : rt::Table("CBTN") {
    bind("COMPANIA", COMPANIA);
    bind("COMPROBANTE", COMPROBANTE);
    bind("ANO", ANO);
    bind("CONSECUTIVO", CONSECUTIVO);
    bind("USUARIO", USUARIO);
    bind("FECHA", FECHA);
    // With ANO in the key, number 1 can be drawn again under each new numbering key.
    CBTNLLAVE = add_key("CBTNLLAVE", {"COMPANIA", "COMPROBANTE", "ANO", "CONSECUTIVO"}, true);
}

thread_local CbtnTable CBTN;
namespace {
const bool registered_cbtn = data::register_table([]() -> rt::Table& { return CBTN; });
}
