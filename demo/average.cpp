#include "demo/average.h"

#include "data/tables/acu.h"
#include "data/tables/emr.h"
#include "data/tables/vac.h"
#include "demo/rows.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace demo {

bool put_dated_accumulation(const AccumulationRow& a, rt::Date accumulated_on) {
    rt::OpenedHere acu(ACU);
    if (!put_accumulation(a)) return false;
    ACU.F_P = accumulated_on;
    return ACU.put();
}

bool put_vacation(const VacationRow& v) {
    return upsert(VAC, VAC.VACLLAVE0, [&] {
        VAC.CNSVAC = v.id;
        VAC.EMPLEADO = v.employee;
        VAC.ANO = v.year;
        VAC.CNS = v.sequence;
        VAC.F_SAL_P = v.leave;
        VAC.F_SAL_R = v.leave;
        VAC.F_REG_R = v.back;
        VAC.DIAS_VAC = v.days;
        VAC.ESTADO = v.state;
        VAC.INDPER = v.paid_year.empty() ? "" : "1";
        VAC.ANOP = v.paid_year;
        VAC.MESP = v.paid_month;
        VAC.PRDP = v.paid_period;
        VAC.FSALR = v.second_leave;
        VAC.DIAS_P = v.taken;
        VAC.DIAS_T = v.taken;
        if (v.money_days > 0) {
            VAC.IND_DINERO = "1";
            VAC.DIAS_DIN = v.money_days;
            VAC.F_ID = v.money_from;
            VAC.F_FD = v.money_to;
            if (v.leave <= rt::Date{}) VAC.F_SAL_P = v.money_from;
        }
    });
}

bool put_earlier_employment(const EarlierEmploymentRow& e) {
    rt::OpenedHere emr(EMR);
    EMR.clear();
    EMR.EMPLEADO = e.employee;
    EMR.F_ANTIGUEDAD = e.seniority;
    EMR.F_RETIRO = e.retired;
    return EMR.add();
}

bool date_undated_accumulations() {
    rt::OpenedHere acu(ACU);
    return ACU.send_sql(
        "UPDATE ACU SET F_P = (SELECT CPR.F_FIN FROM CPR WHERE CPR.TIPO_NOM = ACU.TIPO_NOM"
        " AND CPR.CLASE_NOM = ACU.CLASE_NOM AND CPR.ANO = ACU.ANO AND CPR.MES = ACU.MES"
        " AND CPR.PERIODO = ACU.PERIODO) WHERE ACU.F_P IS NULL");
}

bool make_average_demo() {
    // 12,000,000 a month, half of it each fortnight, the hours of the working week in force
    // (44 until the first fortnight of July 2026, 42 after it); overtime in three fortnights.
    for (long n = 0; n < 24; ++n) {
        const long month = (11 + n / 2) % 12 + 1;
        const long year = n < 2 ? 2025 : 2026;
        const long period = n % 2 + 1;
        const bool short_week = year == 2026 && (month > 7 || (month == 7 && period == 2));
        const double hours_per_day = short_week ? 7 : rt::round_to(44.0 / 6, 0.01);
        const rt::Date first = rt::make_date(month, period == 1 ? 1 : 16, year);
        const rt::Date last =
            period == 1 ? rt::make_date(month, 15, year) : rt::make_date(month + 1, 0, year);
        AccumulationRow a;
        a.employee = "E003";
        a.year = rt::num_text(year);
        a.month = rt::format_number(static_cast<double>(month), "@N02");
        a.period = rt::num_text(period);
        a.hours_per_day = hours_per_day;
        a.start_date = first;
        a.end_date = last;
        a.concept_code = "0001";
        a.quantity = 15;
        a.hours = rt::round_to(15 * hours_per_day, 0.01);
        a.value = 6000000;
        if (!put_dated_accumulation(a, last)) return false;
        if ((year == 2026 && month == 3 && period == 2) || (year == 2026 && month == 8)) {
            a.concept_code = "0030";
            a.quantity = 6;
            a.hours = 6;
            // Daytime overtime: the hourly salary of 240 hours a month, 25 % more.
            a.value = rt::round_to(12000000.0 / 240 * 1.25 * 6, 1);
            if (!put_dated_accumulation(a, last)) return false;
        }
    }
    return date_undated_accumulations();
}

}  // namespace demo
