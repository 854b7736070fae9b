#include "setup/import/law_checks.h"

#include <cstdlib>
#include <string>

#include "data/tables/cnm.h"
#include "data/tables/prf.h"
#include "data/tables/pss.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/text.h"
#include "setup/import/law.h"
#include "setup/import/rows.h"

namespace import {

bool check_system_values(const RowCheck& row) {
    const long year = std::atol(VSY.ANO.clip().c_str());
    if (year < 1900) return true;
    LawWeighing w;
    w.from = rt::make_date(1, 1, year);
    w.until = rt::make_date(12, 31, year);
    // The legal minimum wage is the year's decree's or more (a decree later than the law's
    // files); the company's and the agreement's, when given, are never below it.
    w.key = "SALARIOS";
    w.unit = LawUnit::Pesos;
    meets_law(row, "SAL_MIN_LEGA", VSY.SAL_MIN_LEGA, w);
    if (VSY.SAL_MIN_EMPR != 0) meets_law(row, "SAL_MIN_EMPR", VSY.SAL_MIN_EMPR, w);
    if (VSY.SAL_MIN_CONV != 0) meets_law(row, "SAL_MIN_CONV", VSY.SAL_MIN_CONV, w);
    // The contribution base's cap is the law's (none: no cap of the system's own).
    w.unit = LawUnit::MinimumWages;
    w.key = "TOPE_IBC";
    w.lawful = Lawful::Neither;
    if (VSY.VAR_SYS_01 != 0) meets_law(row, "VAR_SYS_01", VSY.VAR_SYS_01, w);
    // The transport subsidy may reach further than the law's two minimum wages.
    w.key = "SUBSIDIO_SMLV";
    w.lawful = Lawful::More;
    if (VSY.VAR_SYS_02 != 0) meets_law(row, "VAR_SYS_02", VSY.VAR_SYS_02, w);
    w.key = "FACTOR_INTEGRAL";
    w.unit = LawUnit::Percent;
    if (VSY.PORC_SAL_INT != 0 && percentage(row, "PORC_SAL_INT", VSY.PORC_SAL_INT))
        meets_law(row, "PORC_SAL_INT", VSY.PORC_SAL_INT, w);
    return true;
}

bool check_range_table(const RowCheck& row) {
    const std::string cls = rt::upper(TIM.CLASE_TIMP.clip());
    // The withholding table is the class the withholding's parameters name (01 without them).
    Rows named;
    if (!query("SELECT CLASE_TIMP FROM PRF", named)) return false;
    bool withholding = named.empty() && cls == "01";
    for (const std::vector<std::string>& r : named)
        withholding = withholding || rt::upper(r[0]) == cls;
    if (withholding) {
        if (!percentage(row, "VAR_IMP_01", TIM.VAR_IMP_01)) return true;
        LawWeighing w = from_today("RETENCION", Lawful::More, LawUnit::Percent);
        w.low = TIM.LIMITE_INF;
        w.high = TIM.LIMITE_SUP;
        meets_law(row, "VAR_IMP_01", TIM.VAR_IMP_01, w);
        return true;
    }
    // The contributions' shares, in hundredths of a percentage: the law's and no other.
    const char* key = cls == "SL"   ? "SALUD_TRABAJADOR"
                      : cls == "PE" ? "PENSION_TRABAJADOR"
                      : cls == "EP" ? "PENSION_EMPLEADOR"
                                    : nullptr;
    if (key && percentage(row, "VAR_IMP_01", TIM.VAR_IMP_01, 100))
        meets_law(row, "VAR_IMP_01", TIM.VAR_IMP_01,
                  from_today(key, Lawful::Neither, LawUnit::Percent, 100));
    // The incapacity's share of the salary.
    if (cls == "IN" && percentage(row, "VAR_IMP_01", TIM.VAR_IMP_01))
        meets_law(row, "VAR_IMP_01", TIM.VAR_IMP_01,
                  from_today("INC_GENERAL", Lawful::More, LawUnit::Percent));
    return true;
}

bool check_seniority_table(const RowCheck& row) {
    const std::string cls = rt::upper(TAG.CLASE_ANTG.clip());
    const char* key = cls == "VA"   ? "VACACIONES"
                      : cls == "ID" ? "INDEMNIZACION"
                      : cls == "IS" ? "INDEMNIZACION_10SMLV"
                                    : nullptr;
    if (!key) return true;
    LawWeighing w = from_today(key, Lawful::More, LawUnit::Days);
    w.low = TAG.LIMITE_INF;
    w.high = TAG.LIMITE_SUP;
    meets_law(row, "VAR_ANTG_01", TAG.VAR_ANTG_01, w);
    return true;
}

bool check_class_days(const RowCheck& row) {
    meets_law(row, "DIAS_VAC", CNM.DIAS_VAC, from_today("VACACIONES", Lawful::More, LawUnit::Days));
    meets_law(row, "DIAS_P_SERV", CNM.DIAS_P_SERV,
              from_today("PRIMA_SERVICIOS", Lawful::More, LawUnit::Days));
    return true;
}

bool check_self_assessment_options(const RowCheck& row) {
    meets_law(row, "TOPE_SALMAX", PSS.TOPE_SALMAX,
              from_today("TOPE_IBC", Lawful::Neither, LawUnit::MinimumWages));
    if (percentage(row, "POR_SAL_INT", PSS.POR_SAL_INT))
        meets_law(row, "POR_SAL_INT", PSS.POR_SAL_INT,
                  from_today("INTEGRAL_NO_COTIZA", Lawful::Neither, LawUnit::Percent));
    return true;
}

bool check_withholding_parameters(const RowCheck& row) {
    // More exempt income withholds less than the law: its share is a most.
    if (percentage(row, "PRC_DED", PRF.PRC_DED))
        meets_law(row, "PRC_DED", PRF.PRC_DED,
                  from_today("RENTA_EXENTA", Lawful::Less, LawUnit::Percent));
    percentage(row, "PRC_OBL", PRF.PRC_OBL);
    return true;
}

}  // namespace import
