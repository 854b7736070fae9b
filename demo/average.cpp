#include "demo/average.h"

#include <string>
#include <vector>

#include "data/tables/acu.h"
#include "data/tables/emr.h"
#include "data/tables/vac.h"
#include "demo/company_files.h"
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

bool make_average_demo() {
    // The fortnights the demo did not run, closed in its calendar before December 2026: Carla
    // Pérez's twelve months from December 2025 (12,000,000 a month, half of it each fortnight,
    // the hours of the working week in force, overtime in three fortnights) and the 2026
    // fortnights of Ana Gómez, Bernardo Ruiz and Hugo Mejía, each dated by its period's last
    // day, which the averages select by: the demo's file of accumulations, through the
    // history's import.
    std::vector<std::string> faults;
    return load_company_files({"ACU"}, faults);
}

}  // namespace demo
