/*
 * Maps the yearly system record to the thread's VSY buffer, so that a year's legal values, batch
 * codes and concept codes are read from one row. The binds follow the order of the declarations in
 * the header, and a new column takes the same place in both.
 */
#include "data/tables/vsy.h"

#include "data/schema.h"

VsyTable::VsyTable() : rt::Table("VSY") {
    bind_identity("CNSVSY", CNSVSY);
    bind("ANO", ANO);
    bind("SAL_MIN_LEGA", SAL_MIN_LEGA);
    bind("SAL_MIN_EMPR", SAL_MIN_EMPR);
    bind("SAL_MIN_CONV", SAL_MIN_CONV);
    // Six separate fields, not an array: a seventh variable needs its own field and its own bind.
    bind("VAR_SYS_01", VAR_SYS_01);
    bind("VAR_SYS_02", VAR_SYS_02);
    bind("VAR_SYS_03", VAR_SYS_03);
    bind("VAR_SYS_04", VAR_SYS_04);
    bind("VAR_SYS_05", VAR_SYS_05);
    bind("VAR_SYS_06", VAR_SYS_06);
    bind("CPTO_BAS", CPTO_BAS);
    bind("S_SYS_12", S_SYS_12);
    bind("CLASE_DIA", CLASE_DIA);
    bind("MNJ_VACAC", MNJ_VACAC);
    bind("POL_03", POL_03);
    bind("ENVIO_VACAC", ENVIO_VACAC);
    bind("ENVIO_VIN", ENVIO_VIN);
    bind("ENVIO_PEN", ENVIO_PEN);
    bind("REL_SALIN", REL_SALIN);
    bind("PORC_SAL_INT", PORC_SAL_INT);
    bind("S_SYS_11", S_SYS_11);
    bind("AGR_CP_B", AGR_CP_B);
    bind("ENVIO_PREST", ENVIO_PREST);
    bind("ENVIO_TURNO", ENVIO_TURNO);
    bind("ENVIO_EMB", ENVIO_EMB);
    bind("ENVIO_INCAP", ENVIO_INCAP);
    bind("ENVIO_AUX", ENVIO_AUX);
    bind("ENVIO_AUS", ENVIO_AUS);
    bind("ENVIO_IMP", ENVIO_IMP);
    bind("ENVIO_AJU", ENVIO_AJU);
    bind("ENVIO_AHE", ENVIO_AHE);
    bind("CPTO_PARM", CPTO_PARM);
    bind("REL_LEY50", REL_LEY50);
    bind("VR_TOPE_RFTE", VR_TOPE_RFTE);
    bind("PORC_EXC_RFT", PORC_EXC_RFT);
    bind("CPTO_PAG_SI", CPTO_PAG_SI);
    VSYLLAVE0 = add_key("VSYLLAVE0", {"CNSVSY"}, true);
    // ANO is text and unique, so a year such as "2027" finds at most one row.
    VSYLLAVE = add_key("VSYLLAVE", {"ANO"}, true);
}

thread_local VsyTable VSY;
namespace {
const bool registered_vsy = data::register_table([]() -> rt::Table& { return VSY; });
}
