/*
 * Maps the instalments, the middle level between a charge (DFR) and its lines (DFRI), with one key
 * for each direction of access: an instalment by its own number, or the instalments of a charge.
 */
#include "data/tables/dfrp.h"

#include "data/schema.h"

DfrpTable::DfrpTable() : rt::Table("DFRP") {
    bind("CNSDFR", CNSDFR);
    bind("CNSDFRP", CNSDFRP);
    bind("N_CUOTA", N_CUOTA);
    bind("COMPANIA", COMPANIA);
    bind("IDTERCERO", IDTERCERO);
    bind("N_DOCUMENTO", N_DOCUMENTO);
    bind("F_CONTAB", F_CONTAB);
    bind("VR_CUOTA", VR_CUOTA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("EST_CONTAB", EST_CONTAB);
    bind("MCPCNS", MCPCNS);
    bind("ACUM_DIFER", ACUM_DIFER);
    DFRPLLAVE = add_key("DFRPLLAVE", {"CNSDFRP"}, true);
    // Groups a charge's instalments in order of number; N_CUOTA is an integer, so 10 comes after 9
    // and not after 1.
    DFRPLLAVE1 = add_key("DFRPLLAVE1", {"CNSDFR", "N_CUOTA"}, false);
}

thread_local DfrpTable DFRP;
namespace {
const bool registered_dfrp = data::register_table([]() -> rt::Table& { return DFRP; });
}
