/*
 * Binds the FPF columns to a per-thread record, declares the payment form code as its unique key
 * and registers the record at start-up.
 */
#include "data/tables/fpf.h"

#include "data/schema.h"

FpfTable::FpfTable() : rt::Table("FPF") {
    bind("FORMAPAGO", FORMAPAGO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("NTZ", NTZ);
    bind("TIPORELBCO", TIPORELBCO);
    bind("CPTBCO", CPTBCO);
    bind("EGRESOBCO", EGRESOBCO);
    bind("IND_BCO", IND_BCO);
    bind("IND_SUCURSAL", IND_SUCURSAL);
    bind("IND_CTA", IND_CTA);
    bind("IND_DOCTO", IND_DOCTO);
    bind("DISPONIBLE", DISPONIBLE);
    bind("BANCO_C", BANCO_C);
    bind("SUCURSAL_C", SUCURSAL_C);
    bind("CTA_BCO_C", CTA_BCO_C);
    bind("COMISION", COMISION);
    bind("IND_CREDITO", IND_CREDITO);
    bind("PLAZO", PLAZO);
    bind("AMORTIZACION", AMORTIZACION);
    bind("TRANSACCION", TRANSACCION);
    bind("INDCONSG", INDCONSG);
    bind("INDIMPCT", INDIMPCT);
    bind("FMTCBTE", FMTCBTE);
    bind("FMTCHQ", FMTCHQ);
    bind("PAGOPOS", PAGOPOS);
    bind("POLCONTABLE", POLCONTABLE);
    bind("CLASE_PRE", CLASE_PRE);
    bind("MODULO_", MODULO_);
    bind("CPTCONC", CPTCONC);
    bind("FUENTE", FUENTE);
    bind("DLL_FMTO", DLL_FMTO);
    bind("REQ_BANCO", REQ_BANCO);
    bind("MULTIPLESCTAS", MULTIPLESCTAS);
    bind("SUMARIZAMULTC", SUMARIZAMULTC);
    bind("COD_CONTABLE", COD_CONTABLE);
    bind("FMT_CHQ", FMT_CHQ);
    bind("POL_ACUM", POL_ACUM);
    bind("TIPO_PAGO", TIPO_PAGO);
    bind("BANCO_G", BANCO_G);
    bind("SUCURSAL_G", SUCURSAL_G);
    bind("CTA_BCO_G", CTA_BCO_G);
    bind("TIPO_PROCESO", TIPO_PROCESO);
    bind("FORM_PAG", FORM_PAG);
    bind("FMTO_REMIS", FMTO_REMIS);
    bind("CNS_FACES", CNS_FACES);
    // One row per payment form: the form code alone finds the bank, branch and account.
    FPFLLAVE = add_key("FPFLLAVE", {"FORMAPAGO"}, true);
}

// A row loaded into this record by one thread is not seen through FPF in another, so code that
// moves to a new thread has to read its row again there.
thread_local FpfTable FPF;
namespace {
// The flag exists for its initializer, which makes the registration run.
const bool registered_fpf = data::register_table([]() -> rt::Table& { return FPF; });
}
