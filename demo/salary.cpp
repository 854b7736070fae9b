#include "demo/salary.h"

#include <vector>

#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "demo/currency.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace demo {

bool put_salary(const SalaryRow& r, std::int32_t* id) {
    bool ok = upsert(HSL, HSL.HSLLLAVE, [&] {
        HSL.EMPLEADO = r.employee;
        HSL.F_AUMENTO = r.from;
        HSL.SALARIO = r.salary;
        HSL.TIPO_NOM = r.payroll_type;
        HSL.TPSALARIO = r.salary_type;
        HSL.COD_MOTIVO = r.reason;
        HSL.N_HRS_P = r.part_time_hours;
        HSL.MONEDA = r.currency;
        HSL.CNSEMD = r.teaching_load;
        HSL.CNSEMPB = r.fixed_concepts;
        HSL.PORCDESAL = r.percent;
        HSL.USR_MDF = "DEMO";
    });
    if (ok && id) *id = HSL.CNSHSL;
    return ok;
}

bool point_at_salary_in_force(std::string_view employee) {
    rt::OpenedHere hsl(HSL);
    rt::OpenedHere emp(EMP);
    // The latest row; of two rows of one date, the one added last.
    std::int32_t row = 0;
    rt::Date from;
    HSL.clear();
    if (!HSL.set(HSL.HSLLLAVE)) return false;
    while (HSL.next()) {
        if (!(HSL.EMPLEADO == employee)) continue;
        row = HSL.CNSHSL;
        from = HSL.F_AUMENTO;
    }
    EMP.clear();
    EMP.EMPLEADO = employee;
    if (!EMP.get(EMP.EMPLLAVE)) return false;
    EMP.CNSHSL = row;
    EMP.F_ULT_SALAR = from;
    EMP.IND_P_LIQ = "1";
    return EMP.put();
}

bool make_salary_demo() {
    using rt::make_date;
    const rt::Date y2025 = make_date(1, 1, 2025);
    const rt::Date y2026 = make_date(1, 1, 2026);
    // Monthly salaries; the rows keep half of each, the salary of a fortnight. "01" is the
    // salary at hire, "02" a raise, "03" the yearly minimum-wage adjustment.
    struct Change {
        const char* employee;
        rt::Date from;
        double monthly;
        const char* reason;
        const char* type = "N";
        const char* fixed_concepts = "";  // the benefits template in force
    };
    const std::vector<Change> history = {
        {"E001", y2025, 1423500, "03"},
        {"E001", y2026, 1750905, "03"},
        {"E002", y2025, 3000000, "02"},
        {"E002", y2026, 3200000, "02"},
        {"E003", y2025, 11200000, "02"},
        {"E003", y2026, 12000000, "02"},
        {"E004", y2025, 23500000, "02", "I"},
        {"E004", y2026, 25000000, "02", "I", "PB-E004"},
        {"E005", make_date(12, 21, 2026), 2100000, "01"},
        {"E006", y2025, 1850000, "02"},
        {"E006", y2026, 2000000, "02"},
        {"E006", make_date(12, 10, 2026), 2300000, "02"},
        {"E007", y2025, 2600000, "02"},
        {"E007", y2026, 2800000, "02"},
        {"E008", y2025, 2500000, "02"},
        {"E008", y2026, 2700000, "02"},
        {"E009", make_date(9, 1, 2024), 1750000, "01"},
        {"E009", y2026, 1900000, "02"},
        {"E010", y2025, 1423500, "03"},
        {"E010", y2026, 1750905, "03"},
        {"E011", y2025, 1900000, "02"},
        {"E011", y2026, 2100000, "02"},
    };
    for (const Change& c : history) {
        SalaryRow r;
        r.employee = c.employee;
        r.from = c.from;
        r.salary = c.monthly / 2;
        r.reason = c.reason;
        r.salary_type = c.type;
        r.fixed_concepts = c.fixed_concepts;
        if (!put_salary(r)) return false;
    }
    // David Torres's benefits template: an achievement bonus (0501) weighing 10 % of his
    // salary, on a budget of 1,000,000.
    if (!put_benefits_template({"E004", "PB-E004", "Plantilla de beneficios 2026"})) return false;
    if (!put_fixed_concept({"E004", "PB-E004", "0501", 10, 1000000, ""})) return false;
    for (const char* e :
         {"E001", "E002", "E003", "E004", "E005", "E006", "E007", "E008", "E009", "E010", "E011"}) {
        if (!point_at_salary_in_force(e)) return false;
    }
    return true;
}

}  // namespace demo
