#include "data/tables/cpr.h"

#include "data/schema.h"

CprTable::CprTable() : rt::Table("CPR") {
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("MENSAJE", MENSAJE);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("MES_CONTABLE", MES_CONTABLE);
    bind("F_CIERRE", F_CIERRE);
    bind("CON_PER_01", CON_PER_01);
    bind("CON_PER_02", CON_PER_02);
    bind("CON_PER_03", CON_PER_03);
    bind("CON_PER_04", CON_PER_04);
    bind("CON_PER_05", CON_PER_05);
    bind("CON_PER_06", CON_PER_06);
    bind("CON_PER_07", CON_PER_07);
    bind("CON_PER_08", CON_PER_08);
    bind("CON_PER_09", CON_PER_09);
    bind("CON_PER_10", CON_PER_10);
    bind("VAR_PER_01", VAR_PER_01);
    bind("VAR_PER_02", VAR_PER_02);
    bind("VAR_PER_03", VAR_PER_03);
    bind("VAR_PER_04", VAR_PER_04);
    bind("VAR_PER_05", VAR_PER_05);
    bind("VAR_PER_06", VAR_PER_06);
    bind("VAR_PER_07", VAR_PER_07);
    bind("VAR_PER_08", VAR_PER_08);
    bind("VAR_PER_09", VAR_PER_09);
    bind("VAR_PER_10", VAR_PER_10);
    bind("ESTADO", ESTADO);
    bind("TIPOPERIODO", TIPOPERIODO);
    bind("TIPOLIQ", TIPOLIQ);
    bind("FECHATASA", FECHATASA);
    bind("FCH_INI_TUR", FCH_INI_TUR);
    bind("FCH_FIN_TUR", FCH_FIN_TUR);
    bind("D_P", D_P);
    bind("D_N", D_N);
    bind("ESTADO_TUR", ESTADO_TUR);
    bind("DIVIDEMESCTBLE", DIVIDEMESCTBLE);
    bind("CDGCIA", CDGCIA);
    bind("IND_UNIFICA", IND_UNIFICA);
    bind("ANO_UNIF", ANO_UNIF);
    bind("MES_UNIF", MES_UNIF);
    bind("PERIODO_UNIF", PERIODO_UNIF);
    bind_identity("CNSCPR", CNSCPR);
    CPRLLAVE0 = add_key("CPRLLAVE0", {"CNSCPR"}, true);
    CPRLLAVE = add_key("CPRLLAVE", {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO"}, true);
    keep_reads_during_run();  // no run changes it: closing a period is a command of its own
}

rt::CString<3>* CprTable::condition(long n) {
    rt::CString<3>* const all[] = {&CON_PER_01, &CON_PER_02, &CON_PER_03, &CON_PER_04, &CON_PER_05,
                                   &CON_PER_06, &CON_PER_07, &CON_PER_08, &CON_PER_09, &CON_PER_10};
    return n >= 1 && n <= 10 ? all[n - 1] : nullptr;
}

const rt::CString<3>* CprTable::condition(long n) const {
    return const_cast<CprTable*>(this)->condition(n);
}

thread_local CprTable CPR;
namespace {
const bool registered_cpr = data::register_table([]() -> rt::Table& { return CPR; });
}
