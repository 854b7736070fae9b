/*
 * Binds the NEL columns, adds three keys and registers the calling thread's NEL object, so that a
 * row can be reached by its identity, by period and employee, or by prefix and consecutive number.
 */
#include "data/tables/nel.h"

#include "data/schema.h"

NelTable::NelTable() : rt::Table("NEL") {
    bind_identity("CNS", CNS);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("EMPLEADO", EMPLEADO);
    bind("SECUENCIA", SECUENCIA);
    bind("TIPO_XML", TIPO_XML);
    bind("TIPO_NOTA", TIPO_NOTA);
    bind("PREFIJO", PREFIJO);
    bind("CONSECUTIVO", CONSECUTIVO);
    bind("NUMERO", NUMERO);
    bind("CUNE", CUNE);
    bind("CNS_PREDECESOR", CNS_PREDECESOR);
    bind("NUMERO_PRED", NUMERO_PRED);
    bind("CUNE_PRED", CUNE_PRED);
    bind("FECHA_GEN", FECHA_GEN);
    bind("HORA_GEN", HORA_GEN);
    bind("AMBIENTE", AMBIENTE);
    bind("DEVENGADO", DEVENGADO);
    bind("DEDUCIDO", DEDUCIDO);
    bind("TOTAL", TOTAL);
    bind("ESTADO", ESTADO);
    bind("MENSAJES", MENSAJES);
    bind("HISTORIAL", HISTORIAL);
    bind("TRACK_ID", TRACK_ID);
    bind("QR", QR);
    bind("XML", XML);
    bind("USUARIO", USUARIO);
    bind("F_ESTADO", F_ESTADO);
    NELLLAVE0 = add_key("NELLLAVE0", {"CNS"}, true);
    // SECUENCIA lets one employee have several rows in the same year and month. The three columns
    // before it are enough to reach all of them together.
    NELLLAVE1 = add_key("NELLLAVE1", {"ANO", "MES", "EMPLEADO", "SECUENCIA"}, true);
    NELLLAVE2 = add_key("NELLLAVE2", {"PREFIJO", "CONSECUTIVO"}, true);
}

thread_local NelTable NEL;
namespace {
const bool registered_nel = data::register_table([]() -> rt::Table& { return NEL; });
}
