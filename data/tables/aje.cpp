/*
 * Declares AJE and registers it at load, with the adjusted period and the period of the adjustment
 * in separate columns.
 */
#include "data/tables/aje.h"

#include "data/schema.h"

AjeTable::AjeTable() : rt::Table("AJE") {
    bind_identity("CNSAJE", CNSAJE);
    bind("CONCEPTO", CONCEPTO);
    bind("EMPLEADO", EMPLEADO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("ANO_ACT", ANO_ACT);
    bind("MES_ACT", MES_ACT);
    bind("VALOR", VALOR);
    bind("HORAS", HORAS);
    bind("DIVISION", DIVISION);
    bind("PERIODO_ACT", PERIODO_ACT);
    bind("PERIODO", PERIODO);
    bind("CCOSTO", CCOSTO);
    bind("CPTO_PD", CPTO_PD);
    bind("TIPO_AJUSTE", TIPO_AJUSTE);
    bind("CUENTA", CUENTA);
    AJELLAVE0 = add_key("AJELLAVE0", {"CNSAJE"}, true);
    // Goes by the adjusted period: an adjustment made in 2024-01 for 2023-12 is found under 2023,
    // 12. Not unique, so a period can be adjusted repeatedly.
    AJELLAVE = add_key("AJELLAVE", {"EMPLEADO", "CONCEPTO", "ANO", "MES"}, false);
}

thread_local AjeTable AJE;
namespace {
const bool registered_aje = data::register_table([]() -> rt::Table& { return AJE; });
}
