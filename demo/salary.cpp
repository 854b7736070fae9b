#include "demo/salary.h"

#include <string>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "demo/company_files.h"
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
    // The salary history is the demo's file (docs/demo-company/HSL.csv): monthly salaries, "01"
    // the salary at hire, "02" a raise, "03" the yearly minimum-wage adjustment; the import
    // points each employee at the salary in force.
    // David Torres's benefits template, an achievement bonus (0501) weighing 10 % of his
    // salary on a budget of 1,000,000, is the demo's files of templates and their concepts.
    std::vector<std::string> faults;
    return load_company_files({"HSL", "EMPB", "EMPC"}, faults);
}

}  // namespace demo
