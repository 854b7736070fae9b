/*
 * Binds the MSP columns to the members of a per-thread record and declares the keys that find its
 * rows. The constructor runs for each thread's own MSP, so the key pointers it stores belong to
 * that thread's table. Registration hands the schema a function that reaches the table, not the
 * table itself.
 */
#include "data/tables/msp.h"

#include "data/schema.h"

MspTable::MspTable() : rt::Table("MSP") {
    bind_identity("CNSMSP", CNSMSP);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("EMPLEADO", EMPLEADO);
    bind("CLASE_PRE", CLASE_PRE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("F_PRESTAMO", F_PRESTAMO);
    bind("F_APROBADO", F_APROBADO);
    bind("F_INICIO", F_INICIO);
    bind("VALOR", VALOR);
    bind("MONTO_T", MONTO_T);
    bind("CUOTA", CUOTA);
    bind("VLR_SOLICITA", VLR_SOLICITA);
    bind("ACUM_PAG", ACUM_PAG);
    bind("ACUM_SEG", ACUM_SEG);
    bind("F_ULT_DSCTO", F_ULT_DSCTO);
    bind("F_ULT_INT", F_ULT_INT);
    bind("PLAZO", PLAZO);
    bind("POR_INTERES", POR_INTERES);
    bind("VLR_SEGURO", VLR_SEGURO);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ESTADO", ESTADO);
    bind("IND_PAG", IND_PAG);
    bind("FORMAPAGO", FORMAPAGO);
    bind("REMISION", REMISION);
    bind("USUARIO", USUARIO);
    bind("OBSERVACION", OBSERVACION);
    bind("TP_AMORTIZA", TP_AMORTIZA);
    bind("ACUM_IM", ACUM_IM);
    bind("ACUM_IC", ACUM_IC);
    bind("CALENDAR", CALENDAR);
    bind("I", I);
    bind("AMORTIZACION", AMORTIZACION);
    bind("PER_I", PER_I);
    bind("PER_GR_K", PER_GR_K);
    bind("PROVEEDOR", PROVEEDOR);
    bind("NRO_REL", NRO_REL);
    bind("CUOTAS_PAG", CUOTAS_PAG);
    MSPLLAVE0 = add_key("MSPLLAVE0", {"CNSMSP"}, true);
    // Unique by itself: a loan number can appear once in the whole table, not once per employee.
    MSPLLAVE = add_key("MSPLLAVE", {"N_PRESTAMO"}, true);
    // The settlement reads each employee's loans: without an index every header would scan
    // the loans of the whole company. No keyed read goes by it.
    add_key("MSPEMPLEADO", {"EMPLEADO"}, false);
}

thread_local MspTable MSP;
namespace {
// MSP is thread_local and named inside the lambda, so a call yields the calling thread's table,
// whichever thread registered it.
const bool registered_msp = data::register_table([]() -> rt::Table& { return MSP; });
}
