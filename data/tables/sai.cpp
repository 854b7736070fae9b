/*
 * Binds the many columns of SAI to a per-thread record, declares its keys and registers it. The
 * keys give three ways to a balance besides the row number: by month, by article through the
 * months, and by the full set of dimensions that makes a row unique.
 */
#include "data/tables/sai.h"

#include "data/schema.h"

SaiTable::SaiTable() : rt::Table("SAI") {
    bind_identity("CNSSAI", CNSSAI);
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("ARTICULO", ARTICULO);
    bind("GRUPOART", GRUPOART);
    bind("SUBGRUPOART", SUBGRUPOART);
    bind("Q_INICIAL", Q_INICIAL);
    bind("EXIST", EXIST);
    bind("Q_SAL_PEND", Q_SAL_PEND);
    bind("Q_VIA", Q_VIA);
    bind("COSTO_I", COSTO_I);
    bind("COSTO", COSTO);
    bind("AJUSTE_I", AJUSTE_I);
    bind("AJUSTE", AJUSTE);
    bind("SUC_CIA", SUC_CIA);
    bind("AREA", AREA);
    bind("SECCION", SECCION);
    bind("UBICACION", UBICACION);
    bind("DPTO", DPTO);
    bind("OFICIO", OFICIO);
    bind("NIVEL", NIVEL);
    bind("CCOSTO", CCOSTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("LOTENROINTERNO", LOTENROINTERNO);
    bind("PRODUCTO", PRODUCTO);
    bind("PROYECTO", PROYECTO);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("IDTERCERO", IDTERCERO);
    bind("Q_FINAL", Q_FINAL);
    bind("Q_FINALR", Q_FINALR);
    bind("EXIST_R", EXIST_R);
    bind("Q_INICIALR", Q_INICIALR);
    bind("LIBRO", LIBRO);
    bind("CARACTERISTICAS", CARACTERISTICAS);
    bind("DATOCARACTERISTICAS", DATOCARACTERISTICAS);
    bind("ATRIBUTO", ATRIBUTO);
    bind("DATOATRIBUTO", DATOATRIBUTO);
    bind("CNSART", CNSART);
    bind("CDGCIA", CDGCIA);
    SAILLAVE0 = add_key("SAILLAVE0", {"CNSSAI"}, true);
    // Not unique: an article has a row per combination of dimensions and batch, so its stock in a
    // month is spread over the rows found here.
    SAILLAVE = add_key("SAILLAVE", {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO"}, false);
    // The article comes before the year and month, so its months follow one another. MES is text:
    // "02" sorts before "10", but "2" would sort after it.
    SAILLAVE1 = add_key("SAILLAVE1", {"COMPANIA", "BODEGA", "ARTICULO", "ANO", "MES"}, false);
    // Dimensions left out of this key, such as PROYECTO or PRODUCTO, do not separate rows: two
    // balances that differ in PROYECTO alone collide.
    SAILLAVE2 = add_key("SAILLAVE2",
                        {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "UBICACION", "CCOSTO",
                         "AREA", "DPTO", "GRUPO", "SUBGRUPO", "SECCION", "LOTENROINTERNO"},
                        true);
}

thread_local SaiTable SAI;
namespace {
const bool registered_sai = data::register_table([]() -> rt::Table& { return SAI; });
}
