/*
 * Lays the MchRecord fields over the voucher lines table and declares the ways of reading it: one
 * line, an account's month, or a whole voucher. The fields come from a base class, already
 * constructed when the constructor body binds them, so a queue of bare MchRecord copies shares the
 * layout without the bindings or keys.
 */
#include "data/tables/mch.h"

#include "data/schema.h"

MchTable::MchTable() : rt::Table("MCH") {
    bind("COMPANIA", COMPANIA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("UBICACION", UBICACION);
    bind("MCPCNS", MCPCNS);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("NROASIENTO", NROASIENTO);
    bind("FECHACTABLE", FECHACTABLE);
    bind("CUENTA", CUENTA);
    bind("IDTERCERO", IDTERCERO);
    bind("DETALLE", DETALLE);
    bind("VALOR", VALOR);
    bind("CANTIDAD", CANTIDAD);
    // Sums must take the sign from this column: a VALOR of 500 with "DB" and one of 200 with "CR"
    // net to 300 debit, not 700.
    bind("TIPO", TIPO);
    bind("MONEDA", MONEDA);
    bind("TASA", TASA);
    bind("VALOROTRO", VALOROTRO);
    bind("VALORBASE", VALORBASE);
    bind("PORCENTAJE", PORCENTAJE);
    bind("CPTORETEN", CPTORETEN);
    bind("REFERENCIA2", REFERENCIA2);
    bind("REFERENCIA1", REFERENCIA1);
    bind("CCOSTO", CCOSTO);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PRODUCTO", PRODUCTO);
    bind("SECCION", SECCION);
    bind("SUCURSAL", SUCURSAL);
    bind("BANCO_G", BANCO_G);
    bind("SUCURSAL_G", SUCURSAL_G);
    bind("CTA_BCO_G", CTA_BCO_G);
    bind("N_CHEQUE", N_CHEQUE);
    bind("USUARIO", USUARIO);
    bind("FECHA_MDF_DATE", FECHA_MDF_DATE);
    bind("FECHA_MDF_TIME", FECHA_MDF_TIME);
    bind("PROGRAMA", PROGRAMA);
    bind("AUXILIAR", AUXILIAR);
    bind("TABLA", TABLA);
    bind("CNSTABLA", CNSTABLA);
    bind("PROYECTO", PROYECTO);
    bind("NIVEL", NIVEL);
    bind("IDSEDE", IDSEDE);
    bind("CNSPUC", CNSPUC);
    bind("DIA", DIA);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("N_CUOTA", N_CUOTA);
    bind("IDMANUAL", IDMANUAL);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("LOTE_SUMINISTRO", LOTE_SUMINISTRO);
    bind("FCH_PRG_DATE", FCH_PRG_DATE);
    bind("FCH_PRG_TIME", FCH_PRG_TIME);
    bind("REMISION", REMISION);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("INDCPTORET", INDCPTORET);
    bind("ANO_CAUS", ANO_CAUS);
    bind("MES_CAUS", MES_CAUS);
    bind("DOCUMENTOEQ", DOCUMENTOEQ);
    bind("LIBRO", LIBRO);
    bind("IMPUTACION", IMPUTACION);
    // NROASIENTO must differ within a company's voucher but may repeat in another voucher.
    // COMPANIA leads, so this key does not serve a read that knows only MCPCNS.
    MCHLLAVE = add_key("MCHLLAVE", {"COMPANIA", "MCPCNS", "NROASIENTO"}, true);
    // Keeps the lines of one account in one month together, however many there are, hence not
    // unique.
    MCHLLAVE1 = add_key("MCHLLAVE1", {"COMPANIA", "ANO", "MES", "CUENTA"}, false);
    // The export reads each voucher header's lines by the header alone while it adds them.
    add_key("MCHCABECERA", {"MCPCNS"}, false);
}

thread_local MchTable MCH;
namespace {
const bool registered_mch = data::register_table([]() -> rt::Table& { return MCH; });
}
