#include "data/tables/hsl.h"

#include "data/schema.h"

HslTable::HslTable() : rt::Table("HSL") {
    bind_identity("CNSHSL", CNSHSL);
    bind("EMPLEADO", EMPLEADO);
    bind("F_AUMENTO", F_AUMENTO);
    bind("SALARIO", SALARIO);
    bind("COD_MOTIVO", COD_MOTIVO);
    bind("TIPO_NOM", TIPO_NOM);
    bind("N_HRS_P", N_HRS_P);
    bind("FACT_PREST", FACT_PREST);
    bind("OTRAMND", OTRAMND);
    bind("MONEDA", MONEDA);
    bind("POLITICA", POLITICA);
    bind("TPSALARIO", TPSALARIO);
    bind("CNSEMD", CNSEMD);
    bind("POLITICAEMD", POLITICAEMD);
    bind("CNSEMPB", CNSEMPB);
    bind("PLUS", PLUS);
    bind("PORCDESAL", PORCDESAL);
    bind("SALARIOFIJO", SALARIOFIJO);
    bind("USR_MDF", USR_MDF);
    bind("FCH_MDF", FCH_MDF);
    bind("TIPOCREA", TIPOCREA);
    bind("MNJ_TOPE", MNJ_TOPE);
    bind("TOPE_SAL", TOPE_SAL);
    bind("CPT_TOPE", CPT_TOPE);
    bind("NROCONTRATO", NROCONTRATO);
    bind("HRS_DIA", HRS_DIA);
    bind("PER_RELIQUIDAR", PER_RELIQUIDAR);
    HSLLLAVE0 = add_key("HSLLLAVE0", {"CNSHSL"}, true);
    HSLLLAVE = add_key("HSLLLAVE", {"EMPLEADO", "F_AUMENTO"}, false);
    keep_reads_during_employee();  // no employee's computation changes it
}

thread_local HslTable HSL;
namespace {
const bool registered_hsl = data::register_table([]() -> rt::Table& { return HSL; });
}
