#include "data/tables/cigh.h"

#include "data/schema.h"

CighTable::CighTable() : rt::Table("CIGH") {
    bind("CNSCIG", CNSCIG);
    bind("CNSFCT", CNSFCT);
    bind("N_CUOTA", N_CUOTA);
    bind("IMPUTACION", IMPUTACION);
    bind("VALOR", VALOR);
    bind("DB_CR", DB_CR);
    bind("MONEDA", MONEDA);
    bind("ESTADO", ESTADO);
    bind("TRM", TRM);
    bind("NDCCNS", NDCCNS);
    bind("N_NDCH", N_NDCH);
    bind("CNSCIGT", CNSCIGT);
    bind("TP_APLICACION", TP_APLICACION);
    bind("CXP_CXC", CXP_CXC);
    bind("IND_RET", IND_RET);
    bind("CCOSTO", CCOSTO);
    bind("PROYECTO", PROYECTO);
    bind("UBICACION", UBICACION);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("SUCURSAL", SUCURSAL);
    bind("SECCION", SECCION);
    bind("PRODUCTO", PRODUCTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("IDTERCERO", IDTERCERO);
    bind("NDC_APL", NDC_APL);
    bind("N_NOTA", N_NOTA);
    bind("CLASENOTA", CLASENOTA);
    bind("N_FACTURA", N_FACTURA);
    bind("BASE", BASE);
    bind("TASA", TASA);
    bind("CPTORETEN", CPTORETEN);
    bind("MCPCNS", MCPCNS);
    bind("DETALLE", DETALLE);
    bind("NTZ", NTZ);
    bind("CNSMBC", CNSMBC);
    bind("N_CHEQUE", N_CHEQUE);
    bind("NIVEL", NIVEL);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("REMISION", REMISION);
    bind("FCH_PRG_DATE", FCH_PRG_DATE);
    bind("FCH_PRG_TIME", FCH_PRG_TIME);
    bind("F_O_EGRESO_DATE", F_O_EGRESO_DATE);
    bind("F_O_EGRESO_TIME", F_O_EGRESO_TIME);
    bind("F_A_ORDENDEPAGO_DATE", F_A_ORDENDEPAGO_DATE);
    bind("F_A_ORDENDEPAGO_TIME", F_A_ORDENDEPAGO_TIME);
    bind("FCH_PAGO_DATE", FCH_PAGO_DATE);
    bind("FCH_PAGO_TIME", FCH_PAGO_TIME);
    bind("ELABORO_O_EGRESO", ELABORO_O_EGRESO);
    bind("A_ORDENDEPAGO", A_ORDENDEPAGO);
    bind("ELABORO_PAGO", ELABORO_PAGO);
    CIGHLLAVE = add_key("CIGHLLAVE", {"CNSCIG", "CNSFCT"}, false);
}

thread_local CighTable CIGH;
namespace {
const bool registered_cigh = data::register_table([]() -> rt::Table& { return CIGH; });
}
