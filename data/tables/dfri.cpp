/*
 * Maps the accounting lines of a deferred charge's instalments and registers the table. The bound
 * fields are inherited from DfriRecord, so a line can be held or queued as a bare record, without
 * the keys and bindings of a table.
 */
#include "data/tables/dfri.h"

#include "data/schema.h"

DfriTable::DfriTable() : rt::Table("DFRI") {
    // These binds tie columns to the record part of this DFRI object; a line held in a separate
    // DfriRecord has to be copied into it before the table can write it.
    bind("CNSDFR", CNSDFR);
    bind("CNSDFRP", CNSDFRP);
    bind("N_CUOTA", N_CUOTA);
    bind("CPTODFR", CPTODFR);
    bind("IDMANUAL", IDMANUAL);
    bind("VR_TOTAL", VR_TOTAL);
    bind("DB_CR", DB_CR);
    bind("F_CONTAB", F_CONTAB);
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
    bind("MCPCNS", MCPCNS);
    bind("FACTOR", FACTOR);
    bind("TASA", TASA);
    bind("BASE", BASE);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("DIA", DIA);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("TP_APLICACION", TP_APLICACION);
    bind("IND_DIFERIDO", IND_DIFERIDO);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("DETALLE", DETALLE);
    // The key starts at the instalment, not the charge: CNSDFRP leads straight to its lines, while
    // those of a whole charge are reached through its DFRP rows.
    DFRILLAVE = add_key("DFRILLAVE", {"CNSDFRP", "N_CUOTA"}, true);
}

thread_local DfriTable DFRI;
namespace {
const bool registered_dfri = data::register_table([]() -> rt::Table& { return DFRI; });
}
