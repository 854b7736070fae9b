/*
 * Binds the PSS row, mostly NOVED_ columns, and registers it; no key is declared here, so there is
 * none to seek a row by.
 */
#include "data/tables/pss.h"

#include "data/schema.h"

PssTable::PssTable() : rt::Table("PSS") {
    bind("NOVED_ING", NOVED_ING);
    bind("NOVED_RET", NOVED_RET);
    bind("NOVED_TDA", NOVED_TDA);
    bind("NOVED_VSP", NOVED_VSP);
    bind("NOVED_VST", NOVED_VST);
    bind("NOVED_SLN", NOVED_SLN);
    bind("NOVED_IGE", NOVED_IGE);
    bind("NOVED_LMA", NOVED_LMA);
    bind("NOVED_VAC", NOVED_VAC);
    bind("NOVED_AVP", NOVED_AVP);
    bind("NOVED_IRP", NOVED_IRP);
    bind("NOVED_ARP", NOVED_ARP);
    bind("NOVED_CTR", NOVED_CTR);
    bind("TOPE_SALMAX", TOPE_SALMAX);
    bind("POR_SAL_INT", POR_SAL_INT);
    bind("ARP", ARP);
    bind("OCULTA_BENEF", OCULTA_BENEF);
}

// The constructor runs again for each thread that uses PSS, and binds that thread's own fields.
thread_local PssTable PSS;
namespace {
const bool registered_pss = data::register_table([]() -> rt::Table& { return PSS; });
}
