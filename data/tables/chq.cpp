/*
 * Describes the cheque detail record to the runtime and makes it reachable through the table
 * registry. The constructor binds each column to a member, then adds keys for three ways in: the
 * row itself, its payment record, and the employee's payroll period. The keys name columns as
 * text, so a column renamed in a binding must be renamed in the keys too.
 */
#include "data/tables/chq.h"

#include "data/schema.h"

ChqTable::ChqTable() : rt::Table("CHQ") {
    bind_identity("CNSCHQ", CNSCHQ);
    bind("CNSCHQT", CNSCHQT);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("HORAS", HORAS);
    bind("VALOR", VALOR);
    bind("CANTIDAD", CANTIDAD);
    bind("SALPRO", SALPRO);
    bind("N_CHEQUE", N_CHEQUE);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("IDTERCERO", IDTERCERO);
    bind("NROTRANS", NROTRANS);
    bind("ESTADO", ESTADO);
    bind("TIPO_C", TIPO_C);
    bind("ESTADO_MLQ", ESTADO_MLQ);
    bind("FORMAPAGO", FORMAPAGO);
    bind("MONEDA", MONEDA);
    bind("TASA", TASA);
    bind("BASE", BASE);
    bind("POR_BASE", POR_BASE);
    bind("DPTO", DPTO);
    bind("AREA", AREA);
    bind("CCOSTO", CCOSTO);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("OFICIO", OFICIO);
    bind("CDG_CCF", CDG_CCF);
    bind("UBICACION", UBICACION);
    bind("NIVEL", NIVEL);
    bind("SECCION", SECCION);
    bind("SUC_CIA", SUC_CIA);
    bind("CLASE_EMP", CLASE_EMP);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("PRODUCTO", PRODUCTO);
    bind("TP_CONTR", TP_CONTR);
    bind("RUTA", RUTA);
    bind("CDGCIA", CDGCIA);
    bind("FCH_TRANS_DATE", FCH_TRANS_DATE);
    bind("FCH_TRANS_TIME", FCH_TRANS_TIME);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("N_TRANS", N_TRANS);
    bind("CNSEMPZ", CNSEMPZ);
    bind("IND_CHQ", IND_CHQ);
    bind("CNSMLQ", CNSMLQ);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CUOTA_P", CUOTA_P);
    bind("SALDO_P", SALDO_P);
    bind("NROCONTRATO", NROCONTRATO);
    CHQLLAVE0 = add_key("CHQLLAVE0", {"CNSCHQ"}, true);
    // Not unique, since one payment record gathers many detail rows.
    CHQCNSCHQT = add_key("CHQCNSCHQT", {"CNSCHQT"}, false);
    // Column order matters: the payroll period comes first and EMPLEADO last, so the rows of a
    // period lie together, grouped by employee.
    CHQPERIODO = add_key("CHQPERIODO",
                         {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "EMPLEADO"}, false);
}

thread_local ChqTable CHQ;
namespace {
// The lambda names CHQ only when it is called, so it yields the record of the calling thread and
// not that of the thread that registered it.
const bool registered_chq = data::register_table([]() -> rt::Table& { return CHQ; });
}
