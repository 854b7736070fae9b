#include "setup/import/law_checks.h"

#include <cstdlib>
#include <string>

#include "data/tables/cnm.h"
#include "data/tables/pce.h"
#include "data/tables/ppr.h"
#include "data/tables/prf.h"
#include "data/tables/pss.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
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
        // The UVT the range subtracts before its rate (more withholds less) and adds after it.
        w.unit = LawUnit::Uvt;
        w.key = "RETENCION_RESTADAS";
        w.lawful = Lawful::Less;
        meets_law(row, "VAR_IMP_02", TIM.VAR_IMP_02, w);
        w.key = "RETENCION_SUMADAS";
        w.lawful = Lawful::More;
        meets_law(row, "VAR_IMP_03", TIM.VAR_IMP_03, w);
        return true;
    }
    // The pension's solidarity fund by the base in minimum wages: in hundredths of a
    // percentage (FS), or in thousandths with its two subaccounts, which make the whole (FP).
    if (cls == "FS" || cls == "FP") {
        const double scale = cls == "FS" ? 100 : 1000;
        if (!percentage(row, "VAR_IMP_01", TIM.VAR_IMP_01, scale)) return true;
        LawWeighing w = from_today("FONDO_SOLIDARIDAD", Lawful::Neither, LawUnit::Percent, scale);
        w.low = TIM.LIMITE_INF;
        w.high = TIM.LIMITE_SUP;
        w.by_smlv = true;
        meets_law(row, "VAR_IMP_01", TIM.VAR_IMP_01, w);
        if (cls == "FP" && rt::round_to(TIM.VAR_IMP_02 + TIM.VAR_IMP_03, 0.01) !=
                               rt::round_to(TIM.VAR_IMP_01, 0.01)) {
            row.fault("VAR_IMP_03", "las subcuentas de solidaridad (" +
                                        rt::num_text(TIM.VAR_IMP_02) + ") y de subsistencia (" +
                                        rt::num_text(TIM.VAR_IMP_03) + ") no suman el fondo (" +
                                        rt::num_text(TIM.VAR_IMP_01) + ")");
        }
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

bool check_provision(const RowCheck& row) {
    if (rt::upper(PPR.TIPO.clip()) != "P") return true;
    // A parafiscal contribution of the PILA file by its kind, and the posted ones of the
    // standard configuration by their concept: the law's rate and no other.
    const char* key = PPR.TIPO_CCF == 1   ? "SENA"
                      : PPR.TIPO_CCF == 2 ? "ICBF"
                      : PPR.TIPO_CCF == 3 ? "CAJA"
                                          : nullptr;
    if (key && percentage(row, "PORCENTAJE", PPR.PORCENTAJE))
        meets_law(row, "PORCENTAJE", PPR.PORCENTAJE,
                  from_today(key, Lawful::Neither, LawUnit::Percent));
    const std::string code = PPR.CODIGO.clip();
    const char* posted = code == "0830"   ? "CAJA"
                         : code == "0831" ? "ICBF"
                         : code == "0832" ? "SENA"
                                          : nullptr;
    if (PPR.TIPO_CCF == 0 && posted && percentage(row, "PORC_SU", PPR.PORC_SU))
        meets_law(row, "PORC_SU", PPR.PORC_SU,
                  from_today(posted, Lawful::Neither, LawUnit::Percent));
    return true;
}

bool check_severance_options(const RowCheck& row) {
    // Up to 360 the year counts months of 30 days; above, the calendar's days, never more
    // than a year's: a longer year pays less than a month a year.
    if (PCE.DIAS_ANO > 360)
        meets_law(row, "DIAS_ANO", PCE.DIAS_ANO,
                  from_today("CESANTIAS_DIAS_ANO", Lawful::Less, LawUnit::Days));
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
