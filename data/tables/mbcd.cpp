/*
 * Maps the lines of a bank movement, joined to their MBC row by the CNSMBC text that both tables
 * carry, and registers a per-thread MBCD with the schema.
 */
#include "data/tables/mbcd.h"

#include "data/schema.h"

MbcdTable::MbcdTable() : rt::Table("MBCD") {
    bind("CNSMBC", CNSMBC);
    bind("ITEM", ITEM);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    bind("DB_CR", DB_CR);
    bind("DOCUMENTO", DOCUMENTO);
    bind("UBICACION", UBICACION);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("SECCION", SECCION);
    bind("SUCCIA", SUCCIA);
    bind("CCOSTO", CCOSTO);
    bind("PRODUCTO", PRODUCTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PROYECTO", PROYECTO);
    bind("TP_APLICACION", TP_APLICACION);
    bind("CXP_CXC", CXP_CXC);
    bind("BASE", BASE);
    bind("TASA", TASA);
    bind("CPTORETEN", CPTORETEN);
    bind("IDTERCERO", IDTERCERO);
    bind("DETALLE", DETALLE);
    bind("MCPCNS", MCPCNS);
    bind("IND_MANUAL", IND_MANUAL);
    bind("NIVEL", NIVEL);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("REFERENCIA1", REFERENCIA1);
    bind("REFERENCIA2", REFERENCIA2);
    bind("IDSEDE", IDSEDE);
    bind("CNSEMPZ", CNSEMPZ);
    // ITEM is four digits of text with leading zeros, so the key gives a movement's lines in
    // number order: "0009" comes before "0010", whereas a bare "9" would come after "10". The key
    // does not stop two lines from sharing a number.
    MBCDLLAVE = add_key("MBCDLLAVE", {"CNSMBC", "ITEM"}, false);
}

thread_local MbcdTable MBCD;
namespace {
const bool registered_mbcd = data::register_table([]() -> rt::Table& { return MBCD; });
}
