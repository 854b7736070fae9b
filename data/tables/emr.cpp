#include "data/tables/emr.h"

#include "data/schema.h"

EmrTable::EmrTable() : rt::Table("EMR") {
    bind_identity("CNSEMR", CNSEMR);
    bind("EMPLEADO", EMPLEADO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("F_ANTIGUEDAD", F_ANTIGUEDAD);
    bind("F_RETIRO", F_RETIRO);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("REL_LABORAL", REL_LABORAL);
    bind("TP_CONTR", TP_CONTR);
    bind("DPTO", DPTO);
    bind("OFICIO", OFICIO);
    bind("CCOSTO", CCOSTO);
    bind("NOMBRE", NOMBRE);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("SALARIO", SALARIO);
    bind("MOT_RETIRO", MOT_RETIRO);
    EMRLLAVE0 = add_key("EMRLLAVE0", {"CNSEMR"}, true);
}

thread_local EmrTable EMR;
namespace {
const bool registered_emr = data::register_table([]() -> rt::Table& { return EMR; });
}
