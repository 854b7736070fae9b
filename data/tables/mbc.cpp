/*
 * Ties the bank movement row to its columns and puts the table in the schema. The constructor
 * pairs each column name with a field of the object, then adds two keys over those names, one for
 * a single movement and one for the document it came from. Each thread works on its own MBC, so a
 * value set in one thread's fields is not seen in another's.
 */
#include "data/tables/mbc.h"

#include "data/schema.h"

MbcTable::MbcTable() : rt::Table("MBC") {
    bind("CNSMBC", CNSMBC);
    bind("COMPANIA", COMPANIA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("N_CHEQUE", N_CHEQUE);
    bind("CPTBCO", CPTBCO);
    bind("BENEFICIARIO", BENEFICIARIO);
    bind("FECHA", FECHA);
    bind("DB_CR", DB_CR);
    bind("VALOR", VALOR);
    bind("MONEDA", MONEDA);
    bind("CONCILIADO", CONCILIADO);
    bind("ESTADO_C", ESTADO_C);
    bind("UBICACION", UBICACION);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("SECCION", SECCION);
    bind("SUCCIA", SUCCIA);
    bind("CCOSTO", CCOSTO);
    bind("PRODUCTO", PRODUCTO);
    bind("TABLA", TABLA);
    bind("TABLACNS", TABLACNS);
    bind("BANCOT", BANCOT);
    bind("SUCURSALT", SUCURSALT);
    bind("CTA_BCOT", CTA_BCOT);
    bind("MCPCNS", MCPCNS);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PROYECTO", PROYECTO);
    bind("ESTADO", ESTADO);
    bind("IND_BENEF", IND_BENEF);
    bind("NOM_BENEFICIARIO", NOM_BENEFICIARIO);
    bind("OBSERVACION", OBSERVACION);
    bind("N_CBTE", N_CBTE);
    bind("ANOCNT", ANOCNT);
    bind("MESCNT", MESCNT);
    bind("USUARIO", USUARIO);
    bind("GRUPOUS", GRUPOUS);
    bind("DIA", DIA);
    bind("TOTALDEBITO", TOTALDEBITO);
    bind("TOTALCREDITO", TOTALCREDITO);
    bind("CUOTA", CUOTA);
    bind("TP_APLICACION", TP_APLICACION);
    bind("VR_GASTO", VR_GASTO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("IND_TASA", IND_TASA);
    bind("CPTCONC", CPTCONC);
    bind("IND_ANTICIPO", IND_ANTICIPO);
    bind("PAGO_ANTICIPO", PAGO_ANTICIPO);
    bind("OTRO_MOV", OTRO_MOV);
    bind("IND_CONVENIO", IND_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("REFERENCIA1", REFERENCIA1);
    bind("REFERENCIA2", REFERENCIA2);
    bind("DETALLE", DETALLE);
    bind("INDIMPRESO", INDIMPRESO);
    bind("NIVEL", NIVEL);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("IDSEDE", IDSEDE);
    bind("CNSMBCC", CNSMBCC);
    // CNSMBC is bound as plain text and not as an identity, so the writer has to fill it before
    // inserting, and no two movements may share a number.
    MBCLLAVE0 = add_key("MBCLLAVE0", {"CNSMBC"}, true);
    // Not unique, since one source document may leave several movements. Both columns are needed
    // because two kinds of document can carry the same number.
    MBCTABLA = add_key("MBCTABLA", {"TABLA", "TABLACNS"}, false);
}

thread_local MbcTable MBC;
namespace {
const bool registered_mbc = data::register_table([]() -> rt::Table& { return MBC; });
}
