#include "demo/movement.h"

#include <vector>

#include "data/tables/mlq.h"
#include "data/tables/nvn.h"
#include "demo/rows.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace demo {

bool put_movement(const MovementRow& m) {
    return upsert(MLQ, MLQ.MLQLLAVE0, [&] {
        MLQ.CNSMLQ = m.id;
        MLQ.TIPO_NOM = m.payroll_type;
        MLQ.CLASE_NOM = m.payroll_class;
        MLQ.ANO = m.year;
        MLQ.MES = m.month;
        MLQ.PERIODO = m.period;
        MLQ.EMPLEADO = m.employee;
        MLQ.APELLIDO = m.surnames;
        MLQ.CONCEPTO = m.concept_code;
        MLQ.TIPO_C = m.concept_kind;
        MLQ.CANTIDAD = m.quantity;
        MLQ.HORAS = m.hours;
        MLQ.VALOR = m.value;
        MLQ.F_LIQ = rt::DateTime{m.settlement_date, rt::no_time};
        MLQ.ESTADO = m.state;
        MLQ.CONVENIO = m.agreement;
        MLQ.CNSEMPZ = m.agreement_contract;
        MLQ.HRS_DIA = m.hours_per_day;
        MLQ.CCOSTO = m.cost_centre;
    });
}

bool put_novelty(const NoveltyRow& n) {
    return upsert(NVN, NVN.NVNLLAVE0, [&] {
        NVN.CNSNVN = n.id;
        NVN.TIPO_NOM = n.payroll_type;
        NVN.CLASE_NOM = n.payroll_class;
        NVN.ANO = n.year;
        NVN.MES = n.month;
        NVN.PERIODO = n.period;
        NVN.EMPLEADO = n.employee;
        NVN.CONCEPTO = n.concept_code;
        NVN.CANTIDAD = n.quantity;
        NVN.HORAS = n.hours;
        NVN.VALOR = n.value;
        NVN.OPERACION = n.operation;
        NVN.CONVENIO = n.agreement;
        NVN.CNSEMPZ = n.agreement_contract;
        NVN.F_P_LIQ = n.paid_on;
        NVN.F_NOVEDAD = n.date;
        NVN.CCOSTO = n.cost_centre;
        NVN.N_PRESTAMO = n.loan;
        NVN.CUOTA_P = n.instalment;
        NVN.CPTO_ASOC = n.associated;
        NVN.LABOR = n.labour;
    });
}

bool remove_period_movement(std::string_view employee, std::string_view payroll_type,
                            std::string_view payroll_class, std::string_view year,
                            std::string_view month, std::string_view period) {
    auto same = [&](const auto& t) {
        return t.EMPLEADO == employee && t.TIPO_NOM == payroll_type &&
               t.CLASE_NOM == payroll_class && t.ANO == year && t.MES == month &&
               t.PERIODO == period;
    };
    return remove_rows(MLQ, MLQ.MLQLLAVE0, MLQ.CNSMLQ, [&] { return same(MLQ); }) &&
           remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, [&] { return same(NVN); });
}

bool make_movement_demo() {
    // The first fortnight of December 2026 as the run records it: 15 days of seven hours
    // under the 42-hour week, the transport subsidy of both (below two minimum wages), his
    // four hours of daytime overtime at 125 %, and the employee's 4 % of health and of
    // pension on the salary part.
    const rt::Date end = rt::make_date(12, 15, 2026);
    const double transport = rt::round_to(249095.0 / 2, 0.01);
    struct Person {
        const char* employee;
        const char* surnames;
        double monthly;
        double overtime_hours;
    };
    const Person people[] = {{"E001", "Gómez", 1750905, 0}, {"E002", "Ruiz", 3200000, 4}};
    for (const Person& p : people) {
        // Made again over itself, the fortnight's lines are replaced; its novelties are kept.
        const auto same = [&] {
            return MLQ.EMPLEADO == p.employee && MLQ.TIPO_NOM == "01" && MLQ.CLASE_NOM == "01" &&
                   MLQ.ANO == "2026" && MLQ.MES == "12" && MLQ.PERIODO == "1";
        };
        if (!remove_rows(MLQ, MLQ.MLQLLAVE0, MLQ.CNSMLQ, same)) return false;
        MovementRow m;
        m.employee = p.employee;
        m.surnames = p.surnames;
        m.settlement_date = end;
        m.hours_per_day = 7;
        const double salary = rt::round_to(p.monthly / 2, 0.01);
        const double overtime = rt::round_to(p.monthly / 210 * 1.25 * p.overtime_hours, 0.01);
        const double contribution = rt::round_to((salary + overtime) * 0.04, 0.01);
        struct Line {
            const char* concept_code;
            const char* kind;
            double quantity, hours, value;
        };
        std::vector<Line> lines = {{"0001", "1", 15, 15 * 7, salary},
                                   {"0020", "1", 15, 0, transport}};
        if (p.overtime_hours > 0) {
            lines.push_back({"0030", "1", p.overtime_hours, p.overtime_hours, overtime});
        }
        lines.push_back({"1001", "2", 0, 0, contribution});
        lines.push_back({"1002", "2", 0, 0, contribution});
        for (const Line& l : lines) {
            m.concept_code = l.concept_code;
            m.concept_kind = l.kind;
            m.quantity = l.quantity;
            m.hours = l.hours;
            m.value = l.value;
            if (!put_movement(m)) return false;
        }
    }
    // The company's novelties of December (his overtime and Sunday hours, Karen Londoño's
    // hours, the bonuses, the on-call hours, the achievement, the piece work...) are the demo's
    // file of them (docs/demo-company/NVN.csv), loaded with the garnishment order they name.
    return true;
}

}  // namespace demo
