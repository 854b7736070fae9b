// Retroactive pay on a raise inside the period: the daily difference between the new and
// the previous salary times the commercial days from the start of a cut to the day before
// the raise; and the seniority bonus paid every two months: the monthly salary plus what a
// grouping accumulated in the two calendar months before the current pair, over a factor,
// times the employee's row of a seniority table.
#include <string>

#include "common/commercial_dates.h"
#include "common/seniority.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

bool Lq090::TP_RETR() {
    if (!(GLO.F_INICIAL <= EMP.F_ULT_SALAR && EMP.F_ULT_SALAR <= GLO.F_FINAL)) return false;
    // The change is the one the salary history shows before the last raise: a change the
    // period records without an earlier row has no previous salary to take the difference
    // from, so it pays nothing.
    if (!CAMBIO_SALARIO()) return false;
    W_VLR = (GLO.W_SALH_ACT - SALARIOH) * TNM.HRS_DIA;
    if (debugging())
        debug(" RETR salario hora actual " + num(GLO.W_SALH_ACT) + " anterior " + num(SALARIOH) +
              " diferencia dia " + num(W_VLR));
    if (W_VLR <= 0) return false;
    const double per_day = W_VLR;
    read_param(TBC.TIPO_CPT, "Tipo_Cpt");
    F_FINPAG = EMP.F_ULT_SALAR - 1;
    if (rt::day_of(F_FINPAG) == 31) F_FINPAG = F_FINPAG - 1;
    const long year = rt::to_long(GLO.ANO.clip());
    std::string cut = up(TBC.TIPO_CPT.str());
    if (cut.empty()) cut = "C";
    if (cut == "C") {
        F_INICORT = rt::make_date(1, 1, year);
    } else if (cut == "S") {
        F_INICORT = rt::make_date(GLO.MES.clip() > std::string("06") ? 7 : 1, 1, year);
    } else if (cut == "V") {
        F_INICORT = rt::Date{};
    } else {
        F_INICORT = anniversary_in_year(EMP.F_ANTIGUEDAD, year - 1);
    }
    F_INIPAG = F_INICORT < EMP.F_ANTIGUEDAD ? EMP.F_ANTIGUEDAD : F_INICORT;
    // Both days of the month as they are: only the last day was moved off a 31st.
    DIAS = commercial_days_between(F_FINPAG, F_INIPAG, false) + 1;
    W_VLR = per_day * DIAS;
    if (W_VLR <= 0) W_VLR = 0;
    if (debugging())
        debug(" RETR corte " + cut + " desde " + trace_date(F_INIPAG) + " hasta " +
              trace_date(F_FINPAG) + " dias " + num(DIAS) + " valor " + num(W_VLR));
    return true;
}

bool Lq090::CAMBIO_SALARIO() {
    SALARIOP = 0;
    SALARIOH = 0;
    F_AUMENTO_ANT = rt::Date{};
    FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY  HSL.F_AUMENTO ";
    {
        rt::OpenedHere hsl(HSL);
        if (!HSL.send_sql(FILTRADO)) {
            coded_stop(" ");
            end();
        }
        while (HSL.next() && HSL.F_AUMENTO < EMP.F_ULT_SALAR) {
            SALARIOP = HSL.SALARIO;
            F_AUMENTO_ANT = HSL.F_AUMENTO;
        }
        if (read_failed()) {
            coded_stop(" ");
            end();
        }
    }
    if (SALARIOP == 0) {
        trace_line("LQ090 RETR sin salario anterior al " + trace_date(EMP.F_ULT_SALAR) +
                   " Empleado " + EMP.EMPLEADO.clip() + " Concepto " + concept_code() +
                   ": sin retroactivo");
        return false;
    }
    if (TNM.DIAS_P * TNM.HRS_DIA == 0) {
        divide(SALARIOP, 0, "RETR");
        return false;
    }
    SALARIOH = SALARIOP / (TNM.DIAS_P * TNM.HRS_DIA);
    if (debugging())
        debug(" RETR salario anterior " + num(SALARIOP) + " del " + trace_date(F_AUMENTO_ANT));
    return true;
}

bool Lq090::TP_BDM() {
    TBC.FACTORD = policy::number("Factor") / 100;
    if (TBC.FACTORD <= 0) TBC.FACTORD = 30;
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    read_param(TBC.TABLAANTG, "TablaAntg");
    if (!TBC.TABLAANTG.blank()) GLO.CLASE_ANTG = TBC.TABLAANTG.clip();
    const double two_months = ACUMULADOS_MEX();
    if (GLO.CLASE_ANTG.blank()) return false;
    W_TANT = O_TBANTG(GLO.F_FINAL, EMP.F_ANTIGUEDAD, 0);
    if (W_TANT == 0) {
        if (debugging()) debug(" BDM sin fila de la tabla de antiguedad " + GLO.CLASE_ANTG.str());
        return false;
    }
    TBC.TABLAINT = TAG.VAR_ANTG_01;
    W_VLR = (SALARIOMES + two_months) / TBC.FACTORD * TBC.TABLAINT;
    if (debugging())
        debug(" BDM salario " + num(SALARIOMES) + " acumulado " + num(two_months) + " factor " +
              num(TBC.FACTORD) + " tabla " + num(TBC.TABLAINT) + " valor " + num(W_VLR));
    return true;
}

double Lq090::ACUMULADOS_MEX() {
    const long year = rt::to_long(GLO.ANO.clip());
    const long month = rt::to_long(GLO.MES.clip());
    PERINI = "";
    PERFIN = "";
    if (month >= 1 && month <= 12) {
        // The pair of months before the pair the period's month belongs to.
        const long first = month <= 2 ? 11 : ((month - 1) / 2) * 2 - 1;
        const long y = month <= 2 ? year - 1 : year;
        auto yyyymm = [](long yy, long mm) {
            return std::to_string(yy) + (mm < 10 ? "0" : "") + std::to_string(mm);
        };
        PERINI = yyyymm(y, first);
        PERFIN = yyyymm(y, first + 1);
    }
    FINICPR = rt::Date::from_day_number(999999);
    FFINCPR = rt::Date{};
    if (GLO.QCPR.records() > 0) {
        CPRCOLA();
    } else {
        CPRARCHIV();
    }
    if (debugging())
        debug(" BDM meses " + PERINI.str() + " a " + PERFIN.str() + " desde " +
              trace_date(FINICPR) + " hasta " + trace_date(FFINCPR));
    return accumulated(TBC.AGRUP_CPT_AC.str(), FINICPR, FFINCPR, 0);
}

void Lq090::CPRCOLA() {
    const std::string type = up(EMP.TIPO_NOM.str());
    const std::string payroll_class = up(EMP.CLASE_NOM.str());
    for (long i = 1; i <= GLO.QCPR.records(); ++i) {
        if (!GLO.QCPR.get(i)) continue;
        const QcprEntry& p = GLO.QCPR.buffer;
        const std::string month = p.ANO.clip() + p.MES.clip();
        if (up(p.TIPO_NOM.str()) != type || up(p.CLASE_NOM.str()) != payroll_class) continue;
        if (month < PERINI.clip() || month > PERFIN.clip() || !p.TIPOPERIODO.blank()) continue;
        if (p.F_INI < FINICPR) FINICPR = p.F_INI;
        if (p.F_FIN > FFINCPR) FFINCPR = p.F_FIN;
    }
}

void Lq090::CPRARCHIV() {
    const std::string cat = " " + rt::clip(GLO.DRIVERPEGAR.str()) + " ";
    FILTRADO = " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.str()) +
               " AND  CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.str()) +
               " AND ( CPR.TIPOPERIODO = " + FNSQLFMT(std::string_view{}) +
               " OR CPR.TIPOPERIODO = 'N' ) AND  CPR.ANO" + cat +
               "CPR.MES >= " + FNSQLFMT(PERINI.clip()) + " AND  CPR.ANO" + cat +
               "CPR.MES <= " + FNSQLFMT(PERFIN.clip()) + " ORDER BY CPR.F_INI";
    if (debugging()) debug(" BDM " + FILTRADO);
    // The run keeps its own period in CPR's buffer: the rows are read apart.
    const rt::RecordSnapshot period = CPR.snapshot();
    {
        rt::OpenedHere cpr(CPR);
        if (!CPR.send_sql(FILTRADO)) {
            CPR.restore(period);
            coded_stop(" CPR ");
            end();
        }
        while (CPR.next()) {
            if (CPR.F_INI < FINICPR) FINICPR = CPR.F_INI;
            if (CPR.F_FIN > FFINCPR) FFINCPR = CPR.F_FIN;
        }
        const bool failed = read_failed();
        CPR.restore(period);
        if (failed) {
            coded_stop(" CPR ");
            end();
        }
    }
}

}  // namespace base_type
