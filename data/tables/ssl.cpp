#include "data/tables/ssl.h"

#include "data/schema.h"

SslTable::SslTable() : rt::Table("SSL") {
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("CNSPSL", CNSPSL);
    bind("F_SELECCION", F_SELECCION);
    bind("SELECCIONADOR", SELECCIONADOR);
    bind("PNTJE_TOTAL", PNTJE_TOTAL);
    bind("CATEGORIA", CATEGORIA);
    bind("PROMEDIO", PROMEDIO);
    SSLLLAVE = add_key("SSLLLAVE", {"CNSPSL", "DOCTO_IDENT"}, true);
}

thread_local SslTable SSL;
namespace {
const bool registered_ssl = data::register_table([]() -> rt::Table& { return SSL; });
}
