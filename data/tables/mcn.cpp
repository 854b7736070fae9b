/*
 * Binds the payroll's accounting lines to their columns and sets up four keys: the line's own
 * number, the voucher in a month, the employee in a month, and the provision type. Only the first
 * is unique. The object has one set of fields, hence one current row per thread: code that reads
 * another line while it still needs this one must copy the values out first.
 */
#include "data/tables/mcn.h"

#include "data/schema.h"

McnTable::McnTable() : rt::Table("MCN") {
    // Bound apart from the other columns because the database gives the number; a writer does not
    // choose it.
    bind_identity("CNSMCN", CNSMCN);
    bind("COMPANIA", COMPANIA);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("COD_CONTABLE", COD_CONTABLE);
    bind("F_TRANS", F_TRANS);
    bind("DESCRIPCION", DESCRIPCION);
    bind("DOCTO_REF", DOCTO_REF);
    bind("IDTERCERO", IDTERCERO);
    bind("NIT", NIT);
    bind("N_FACTURA", N_FACTURA);
    bind("O_COMPRA", O_COMPRA);
    bind("RMR", RMR);
    bind("VALOR", VALOR);
    bind("TIPO", TIPO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("DIA", DIA);
    // The payroll's own period is kept apart from ANO and MES, which are the accounting month. A
    // March payroll posted to April has MES_N "03" and MES "04", and the keys below that use the
    // month find it under April.
    bind("ANO_N", ANO_N);
    bind("MES_N", MES_N);
    bind("PERIODO_N", PERIODO_N);
    bind("CCOSTO", CCOSTO);
    bind("ESTADO", ESTADO);
    bind("COD_FISCAL", COD_FISCAL);
    bind("UBICACION", UBICACION);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("BANCO_G", BANCO_G);
    bind("SUCURSAL_G", SUCURSAL_G);
    bind("CTA_BCO_G", CTA_BCO_G);
    bind("N_CHEQUE", N_CHEQUE);
    bind("TIPO_PPR", TIPO_PPR);
    bind("CODIGO_PPR", CODIGO_PPR);
    bind("GRUPO_PPR", GRUPO_PPR);
    bind("AGRUPA_TRAPR", AGRUPA_TRAPR);
    bind("DPTO", DPTO);
    bind("AREA", AREA);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PRODUCTO", PRODUCTO);
    bind("PROYECTO", PROYECTO);
    bind("SECCION", SECCION);
    bind("SUCURSAL", SUCURSAL);
    bind("NRO_MAQUINA", NRO_MAQUINA);
    bind("ACTIVACION", ACTIVACION);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("BASE", BASE);
    bind("FACTOR", FACTOR);
    bind("CCO_EQV", CCO_EQV);
    bind("MCPCNS", MCPCNS);
    bind("MONEDA", MONEDA);
    bind("TASA", TASA);
    bind("VLROTRAMND", VLROTRAMND);
    bind("HORAS", HORAS);
    bind("OFICIO", OFICIO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("CLASE_EMP", CLASE_EMP);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TIPOTERCERO", TIPOTERCERO);
    bind("CDG_CCF", CDG_CCF);
    bind("NIVEL", NIVEL);
    bind("IDSEDE", IDSEDE);
    bind("CNSPUC", CNSPUC);
    bind("CPTORET", CPTORET);
    bind("IND_APLICA", IND_APLICA);
    bind("TP_CONTR", TP_CONTR);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("REMISION", REMISION);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("NDIAS", NDIAS);
    bind("CNSEMPZ", CNSEMPZ);
    bind("CNSEMPP", CNSEMPP);
    bind("VALOR_CREE", VALOR_CREE);
    bind("BASICO", BASICO);
    bind("DEVENGADO", DEVENGADO);
    bind("CNSPPR", CNSPPR);
    bind("NROINTERNOMLQ", NROINTERNOMLQ);
    bind("CNSFCT", CNSFCT);
    bind("CDGCIA", CDGCIA);
    bind("NROCONTRATO", NROCONTRATO);
    bind("IND_SUST_P", IND_SUST_P);
    bind("FCH_CREA", FCH_CREA);
    bind("FCH_MDF", FCH_MDF);
    bind("USUARIO", USUARIO);
    bind("CNSCAT", CNSCAT);
    bind("TIPO_PLANILLA", TIPO_PLANILLA);
    bind("CNSVORN", CNSVORN);
    bind("ORIGEN", ORIGEN);
    bind("IND_TERCERO", IND_TERCERO);
    bind("IND_CCO", IND_CCO);
    bind("CNSCCU", CNSCCU);
    MCNLLAVE0 = add_key("MCNLLAVE0", {"CNSMCN"}, true);
    // COMPROBANTE leads, so a read that knows only the month gains nothing from this key.
    MCNLLAVE = add_key("MCNLLAVE", {"COMPROBANTE", "ANO", "MES"}, false);
    // The postings count, sum and clear the accounting month's lines, the integrated return's
    // posting what the month accrued for each employee, and the provisions their provision
    // type's, while they add lines: without these each would read every month ever posted
    // (or, per employee, the whole month). Equal keys come in the order the lines were
    // written, as a read of the whole table gives them.
    add_key("MCNEMPLEADO", {"ANO", "MES", "EMPLEADO"}, false);
    // Holds no month, so a read by it covers the type's lines of every period and has to test ANO
    // and MES itself when it wants just one.
    add_key("MCNPROVISION", {"TIPO_PPR"}, false);
}

thread_local McnTable MCN;
namespace {
// The lambda names MCN when it is called, so the caller gets its own thread's table, built by its
// first use there. A reference taken at registration would tie every thread to the table of the
// one that registered.
const bool registered_mcn = data::register_table([]() -> rt::Table& { return MCN; });
}
