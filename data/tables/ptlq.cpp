/*
 * Ties the members of PtlqTable to the columns of table PTLQ and enters the calling thread's
 * record in the schema's registry.
 */
#include "data/tables/ptlq.h"

#include "data/schema.h"

PtlqTable::PtlqTable() : rt::Table("PTLQ") {
    bind_identity("CNSPTLQ", CNSPTLQ);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("F_NOVEDAD", F_NOVEDAD);
    bind("HORAS", HORAS);
    bind("VALOR", VALOR);
    bind("HORAS_AUT", HORAS_AUT);
    bind("VALOR_AUT", VALOR_AUT);
    bind("CCOSTO", CCOSTO);
    bind("HORARIO", HORARIO);
    // The one key is the row number, so it does not stop two novelties alike in employee, concept
    // and date.
    PTLQLLAVE0 = add_key("PTLQLLAVE0", {"CNSPTLQ"}, true);
}

thread_local PtlqTable PTLQ;
namespace {
const bool registered_ptlq = data::register_table([]() -> rt::Table& { return PTLQ; });
}
