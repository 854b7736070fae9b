#include "data/tables/tim.h"

#include "data/schema.h"

TimTable::TimTable() : rt::Table("TIM") {
    bind("CLASE_TIMP", CLASE_TIMP);
    bind("LIMITE_INF", LIMITE_INF);
    bind("LIMITE_SUP", LIMITE_SUP);
    bind("VAR_IMP_01", VAR_IMP_01);
    bind("VAR_IMP_02", VAR_IMP_02);
    bind("VAR_IMP_03", VAR_IMP_03);
    bind("VAR_IMP_04", VAR_IMP_04);
    bind("CAMPO_IMP_01", CAMPO_IMP_01);
    bind("CAMPO_IMP_02", CAMPO_IMP_02);
    bind("CAMPO_IMP_03", CAMPO_IMP_03);
    bind("CAMPO_IMP_04", CAMPO_IMP_04);
    TIMLLAVE = add_key("TIMLLAVE", {"CLASE_TIMP", "LIMITE_INF", "LIMITE_SUP"}, false);
    keep_reads_during_run();  // no run changes it
}

thread_local TimTable TIM;
namespace {
const bool registered_tim = data::register_table([]() -> rt::Table& { return TIM; });
}
