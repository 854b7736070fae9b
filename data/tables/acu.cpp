/*
 * Declares ACU, whose rows are numbered by an identity and also found by employee, concept and
 * period, and registers it at load.
 */
#include "data/tables/acu.h"

#include "data/schema.h"

AcuTable::AcuTable() : rt::Table("ACU") {
    bind_identity("CNSACU", CNSACU);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("CANTIDAD", CANTIDAD);
    bind("HORAS", HORAS);
    bind("VALOR", VALOR);
    bind("CANTIDADMND", CANTIDADMND);
    bind("HORASMND", HORASMND);
    bind("VALORMND", VALORMND);
    bind("NROCONTRATO", NROCONTRATO);
    // One stored column; the header's _DATE and _TIME members refer into this same value and are
    // not bound themselves.
    bind("FECHA_INICIO", FECHA_INICIO);
    bind("FECHA_FINAL", FECHA_FINAL);
    bind("HRS_DIA", HRS_DIA);
    bind("DIVISION", DIVISION);
    bind("F_P", F_P);
    bind("SUCURSALAMA", SUCURSALAMA);
    ACULLAVE0 = add_key("ACULLAVE0", {"CNSACU"}, true);
    // Not unique: several rows may share employee, concept and period, and CNSACU tells them
    // apart.
    ACULLAVE = add_key("ACULLAVE", {"EMPLEADO", "CONCEPTO", "ANO", "MES", "PERIODO"}, false);
}

thread_local AcuTable ACU;
namespace {
const bool registered_acu = data::register_table([]() -> rt::Table& { return ACU; });
}
