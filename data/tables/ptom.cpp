/*
 * Maps PTOM's columns onto one record per thread and registers that record with the schema. The
 * constructor names the columns first and then the key built on one of them.
 */
#include "data/tables/ptom.h"

#include "data/schema.h"

PtomTable::PtomTable() : rt::Table("PTOM") {
    // Bound as the identity: the number comes from the database on insert, not from the code that
    // fills the record.
    bind_identity("CNSPTOM", CNSPTOM);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("HORASP", HORASP);
    bind("VALORP", VALORP);
    bind("HORASR", HORASR);
    bind("VALORR", VALORR);
    bind("F_LIQ", F_LIQ);
    bind("UBICACION", UBICACION);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("OFICIO", OFICIO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("NIVEL", NIVEL);
    bind("SECCION", SECCION);
    bind("SUC_CIA", SUC_CIA);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("CLASE_EMP", CLASE_EMP);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    bind("TASA", TASA);
    PTOMLLAVE0 = add_key("PTOMLLAVE0", {"CNSPTOM"}, true);
}

thread_local PtomTable PTOM;
namespace {
// Initialising this constant is what runs the registration; the lambda names PTOM when called, so
// it yields the calling thread's record.
const bool registered_ptom = data::register_table([]() -> rt::Table& { return PTOM; });
}
