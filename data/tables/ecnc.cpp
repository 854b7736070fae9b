#include "data/tables/ecnc.h"

#include "data/schema.h"

EcncTable::EcncTable() : rt::Table("ECNC") {
    bind("EMPLEADO", EMPLEADO);
    bind("TP_CONTR", TP_CONTR);
    bind("F_VCMT_CONTR", F_VCMT_CONTR);
    bind("F_INICIO_CONTR", F_INICIO_CONTR);
    bind("NROCONTRATO", NROCONTRATO);
    bind("DIAS_PRUEBA", DIAS_PRUEBA);
    bind("CCOSTO", CCOSTO);
    bind("DURACIONDIAS", DURACIONDIAS);
    bind("TPCALENDAR", TPCALENDAR);
    bind("NRORENOVACIONES", NRORENOVACIONES);
    bind("OBSERVACION", OBSERVACION);
    bind("VLRPPTO", VLRPPTO);
    bind("SALMES", SALMES);
    bind("PAGAHORAS", PAGAHORAS);
    bind("NROHORAS", NROHORAS);
    bind("HORASXLIQ", HORASXLIQ);
    ECNCLLAVE = add_key("ECNCLLAVE", {"EMPLEADO", "TP_CONTR", "F_VCMT_CONTR"}, true);
}

thread_local EcncTable ECNC;
namespace {
const bool registered_ecnc = data::register_table([]() -> rt::Table& { return ECNC; });
}
