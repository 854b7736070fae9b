/*
 * Maps one vacation record to the thread's VAC buffer and declares its two keys. The bound fields
 * belong to the VacRecord base, so assigning through record() refills them in place.
 */
#include "data/tables/vac.h"

#include "data/schema.h"

VacTable::VacTable() : rt::Table("VAC") {
    bind_identity("CNSVAC", CNSVAC);
    bind("EMPLEADO", EMPLEADO);
    bind("ANO", ANO);
    bind("CNS", CNS);
    bind("F_SAL_P", F_SAL_P);
    bind("DIAS_VAC", DIAS_VAC);
    bind("F_SAL_R", F_SAL_R);
    bind("F_REG_R", F_REG_R);
    bind("ESTADO", ESTADO);
    bind("IND_SUSP", IND_SUSP);
    bind("IND_DINERO", IND_DINERO);
    bind("DIAS_DIN", DIAS_DIN);
    bind("F_ID", F_ID);
    bind("F_FD", F_FD);
    bind("INDPER", INDPER);
    bind("ANOP", ANOP);
    bind("MESP", MESP);
    bind("PRDP", PRDP);
    bind("HRS_DIA", HRS_DIA);
    bind("DIAS_T", DIAS_T);
    bind("FSALR", FSALR);
    bind("DIAS_P", DIAS_P);
    bind("INDIAD", INDIAD);
    bind("NROCONTRATO", NROCONTRATO);
    bind("TIPO_PAG", TIPO_PAG);
    bind("FLIMITE", FLIMITE);
    bind("F_REG_P", F_REG_P);
    bind("DIAS_DINERO", DIAS_DINERO);
    bind("PER_RELIQUIDAR", PER_RELIQUIDAR);
    VACLLAVE0 = add_key("VACLLAVE0", {"CNSVAC"}, true);
    // Not unique: the key allows two rows with the same EMPLEADO, ANO and CNS, so only CNSVAC
    // singles out a row.
    VACLLAVE = add_key("VACLLAVE", {"EMPLEADO", "ANO", "CNS"}, false);
    // A computation that came to write VAC would have to drop this call.
    keep_reads_during_employee();  // no employee's computation changes it
}

thread_local VacTable VAC;
namespace {
const bool registered_vac = data::register_table([]() -> rt::Table& { return VAC; });
}
