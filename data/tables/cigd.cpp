#include "data/tables/cigd.h"

#include "data/schema.h"

CigdTable::CigdTable() : rt::Table("CIGD") {
    bind("CNSCIG", CNSCIG);
    bind("CNSFCT", CNSFCT);
    bind("N_FACTURA", N_FACTURA);
    bind("FORMAPAGO", FORMAPAGO);
    bind("CAJA", CAJA);
    bind("COBRADOR", COBRADOR);
    bind("VENDEDOR", VENDEDOR);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("N_CHEQUE", N_CHEQUE);
    bind("F_CHEQUE", F_CHEQUE);
    bind("NCUOTAS", NCUOTAS);
    bind("PLAZO", PLAZO);
    bind("AMORTIZACION", AMORTIZACION);
    bind("VALOR", VALOR);
    bind("BANCOT", BANCOT);
    bind("SUCURSALT", SUCURSALT);
    bind("CTA_BCOT", CTA_BCOT);
    bind("MCPCNS", MCPCNS);
    bind("NROASIENTO", NROASIENTO);
    bind("ESTADO", ESTADO);
    bind("TABLA", TABLA);
    bind("TABLACNS", TABLACNS);
    bind("NDCCNS", NDCCNS);
    bind("N_NOTA", N_NOTA);
    bind("DB_CR", DB_CR);
    bind("CNSCIGT", CNSCIGT);
    bind("SALDO_FCT", SALDO_FCT);
    bind("SALDO_NDC", SALDO_NDC);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("REFERENCIA1", REFERENCIA1);
    bind("REFERENCIA2", REFERENCIA2);
    bind("DOCUMENTOEQ", DOCUMENTOEQ);
    bind("LOTE_SUMINISTRO", LOTE_SUMINISTRO);
    bind("FECHAREF", FECHAREF);
    bind("REMISION", REMISION);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("FCH_PRG_DATE", FCH_PRG_DATE);
    bind("FCH_PRG_TIME", FCH_PRG_TIME);
    bind("F_O_EGRESO_DATE", F_O_EGRESO_DATE);
    bind("F_O_EGRESO_TIME", F_O_EGRESO_TIME);
    bind("ELABORO_O_EGRESO", ELABORO_O_EGRESO);
    bind("F_A_ORDENDEPAGO_DATE", F_A_ORDENDEPAGO_DATE);
    bind("F_A_ORDENDEPAGO_TIME", F_A_ORDENDEPAGO_TIME);
    bind("A_ORDENDEPAGO", A_ORDENDEPAGO);
    bind("FCH_PAGO_DATE", FCH_PAGO_DATE);
    bind("FCH_PAGO_TIME", FCH_PAGO_TIME);
    bind("ELABORO_PAGO", ELABORO_PAGO);
    bind("CNSEMPZ", CNSEMPZ);
    CIGDLLAVE = add_key("CIGDLLAVE", {"CNSCIG", "CNSFCT"}, false);
}

thread_local CigdTable CIGD;
namespace {
const bool registered_cigd = data::register_table([]() -> rt::Table& { return CIGD; });
}
