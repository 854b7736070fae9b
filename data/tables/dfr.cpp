/*
 * Maps the head row of a deferred charge: its amount, term and posting state. Its instalments are
 * in DFRP and their accounting lines in DFRI, both of which carry CNSDFR back to this row.
 */
#include "data/tables/dfr.h"

#include "data/schema.h"

DfrTable::DfrTable() : rt::Table("DFR") {
    bind("CNSDFR", CNSDFR);
    bind("COMPANIA", COMPANIA);
    bind("IDTERCERO", IDTERCERO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CNSFCT", CNSFCT);
    bind("F_INICIAL", F_INICIAL);
    bind("F_FINAL", F_FINAL);
    bind("TIPO_CAL", TIPO_CAL);
    bind("N_CUOTAS", N_CUOTAS);
    bind("VR_DIFERIDO", VR_DIFERIDO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("EST_CONTAB", EST_CONTAB);
    bind("MCPCNS", MCPCNS);
    bind("COMPROBANTE", COMPROBANTE);
    // Moves with the postings: a charge of 1200 in 12 equal instalments stands at 300 once three
    // are posted.
    bind("ACUM_DIFER", ACUM_DIFER);
    bind("REFERENCIA", REFERENCIA);
    DFRLLAVE = add_key("DFRLLAVE", {"CNSDFR"}, true);
}

thread_local DfrTable DFR;
namespace {
const bool registered_dfr = data::register_table([]() -> rt::Table& { return DFR; });
}
