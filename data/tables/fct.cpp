#include "data/tables/fct.h"

#include "data/schema.h"

FctTable::FctTable() : rt::Table("FCT") {
    bind("CNSFCT", CNSFCT);
    bind("MONEDA", MONEDA);
    bind("COMPANIA", COMPANIA);
    bind("N_FACTURA", N_FACTURA);
    bind("CLASE", CLASE);
    bind("IDTERCERO", IDTERCERO);
    bind("FECHA", FECHA);
    bind("VALOR", VALOR);
    bind("VR_FACTURA", VR_FACTURA);
    bind("VR_TOTAL", VR_TOTAL);
    bind("ACUM_PAG", ACUM_PAG);
    bind("IDAFILIADO", IDAFILIADO);
    bind("EMPLEADO", EMPLEADO);
    bind("F_FACTURA", F_FACTURA);
    bind("TIPO", TIPO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("COMPROBANTEI", COMPROBANTEI);
    bind("DOCUMENTOI", DOCUMENTOI);
    bind("EST_CONTAB", EST_CONTAB);
    bind("ANOCNT", ANOCNT);
    bind("MESCNT", MESCNT);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("F_VENCE", F_VENCE);
    bind("TRANSACCION", TRANSACCION);
    bind("PLAZO", PLAZO);
    bind("PERIODICIDAD", PERIODICIDAD);
    bind("TIPOTER", TIPOTER);
    bind("CBTE_ORIGEN", CBTE_ORIGEN);
    bind("POLITICA", POLITICA);
    bind("TIPO_CAL", TIPO_CAL);
    bind("ESTADO", ESTADO);
    bind("USUARIO", USUARIO);
    bind("GRUPO", GRUPO);
    bind("ANO_FAC", ANO_FAC);
    bind("MES_FAC", MES_FAC);
    bind("DIA_FAC", DIA_FAC);
    bind("IDMANUAL", IDMANUAL);
    bind("COMPROBANTE", COMPROBANTE);
    bind("PERIODO", PERIODO);
    bind("DETALLE", DETALLE);
    bind("SALDO", SALDO);
    bind("VENDEDOR", VENDEDOR);
    bind("COBRADOR", COBRADOR);
    bind("REFERENCIA1", REFERENCIA1);
    bind("REFERENCIA2", REFERENCIA2);
    bind("VR_LOTE_1", VR_LOTE_1);
    bind("VR_LOTE_2", VR_LOTE_2);
    FCTLLAVE0 = add_key("FCTLLAVE0", {"CNSFCT"}, true);
    // The payables of a company by third party and invoice, as their consultation lists them.
    FCTLLAVE = add_key("FCTLLAVE", {"COMPANIA", "IDTERCERO", "N_FACTURA"}, false);
    // The export counts, clears and reads its batch's payables by the batch's identity while it
    // adds them; one column, so that the rows of a batch come in the order they were written.
    add_key("FCTLOTE", {"IDAFILIADO"}, false);
}

thread_local FctTable FCT;
namespace {
const bool registered_fct = data::register_table([]() -> rt::Table& { return FCT; });
}
