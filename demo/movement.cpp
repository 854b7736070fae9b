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
        if (!remove_period_movement(p.employee, "01", "01", "2026", "12", "1")) return false;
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
        if (p.overtime_hours > 0) {
            // His novelties of the fortnight: the overtime on Friday 4, worked for the
            // administration (cost centre 100), and two hours worked on Sunday 6 December in
            // his own cost centre.
            NoveltyRow n;
            n.employee = p.employee;
            n.cost_centre = "100";
            n.concept_code = "0030";
            n.quantity = p.overtime_hours;
            n.hours = p.overtime_hours;
            n.date = rt::make_date(12, 4, 2026);
            n.paid_on = n.date;
            if (!put_novelty(n)) return false;
            n.cost_centre = "200";
            n.concept_code = "0031";
            n.quantity = 2;
            n.hours = 2;
            n.date = rt::make_date(12, 6, 2026);
            n.paid_on = n.date;
            if (!put_novelty(n)) return false;
        }
    }
    // Karen Londoño is paid by the hours she reports under the basic salary: 80 hours in the
    // first fortnight and 96 in the second, in her cost centre.
    for (const auto& [period, hours] : {std::pair{"1", 80.0}, std::pair{"2", 96.0}}) {
        if (!remove_period_movement("E011", "01", "01", "2026", "12", period)) return false;
        NoveltyRow n;
        n.employee = "E011";
        n.cost_centre = "200";
        n.concept_code = "0001";
        n.quantity = hours;
        n.hours = hours;
        n.period = period;
        n.date = rt::make_date(12, std::string(period) == "1" ? 15 : 31, 2026);
        n.paid_on = n.date;
        if (!put_novelty(n)) return false;
    }
    // His non-salary bonus of the second fortnight, reported for payment.
    auto bonus = [](const auto& t) {
        return t.EMPLEADO == "E002" && t.ANO == "2026" && t.MES == "12" && t.PERIODO == "2" &&
               t.CONCEPTO == "0050";
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, [&] { return bonus(NVN); })) return false;
    NoveltyRow n;
    n.employee = "E002";
    n.cost_centre = "200";
    n.concept_code = "0050";
    n.value = 1500000;
    n.period = "2";
    n.date = rt::make_date(12, 18, 2026);
    n.paid_on = n.date;
    if (!put_novelty(n)) return false;
    // Felipe Díaz's on-call hours of the second fortnight, reported in two cost centres: 4
    // hours on Saturday 19 and 6 on Saturday 26 December; David Torres's achievement of
    // 950,000 against his template's budget (replaced when the demo is made again).
    const auto reported = [] {
        return NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" && NVN.ANO == "2026" &&
               NVN.MES == "12" && NVN.PERIODO == "2" &&
               ((NVN.EMPLEADO == "E006" && NVN.CONCEPTO == "0500") ||
                (NVN.EMPLEADO == "E004" && NVN.CONCEPTO == "0501"));
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, reported)) return false;
    struct OnCall {
        const char* cost_centre;
        double hours;
        rt::Date date;
    };
    for (const OnCall& o : {OnCall{"100", 4, rt::make_date(12, 19, 2026)},
                            OnCall{"200", 6, rt::make_date(12, 26, 2026)}}) {
        NoveltyRow c;
        c.employee = "E006";
        c.cost_centre = o.cost_centre;
        c.concept_code = "0500";
        c.period = "2";
        c.quantity = o.hours;
        c.hours = o.hours;
        c.date = o.date;
        c.paid_on = o.date;
        if (!put_novelty(c)) return false;
    }
    NoveltyRow achieved;
    achieved.employee = "E004";
    achieved.cost_centre = "100";
    achieved.concept_code = "0501";
    achieved.period = "2";
    achieved.value = 950000;
    achieved.date = rt::make_date(12, 31, 2026);
    achieved.paid_on = achieved.date;
    if (!put_novelty(achieved)) return false;
    // His piece work of the second fortnight, in his cost centre: 120 boxes packed on
    // Thursday 17 and 4 tonnes loaded on Friday 18 December (replaced when the demo is made
    // again, nothing else of the fortnight touched).
    const auto piece_work = [] {
        return NVN.EMPLEADO == "E002" && NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" &&
               NVN.ANO == "2026" && NVN.MES == "12" && NVN.PERIODO == "2" && NVN.CONCEPTO == "0032";
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, piece_work)) return false;
    struct Pieces {
        const char* labour;
        double units;
        rt::Date date;
    };
    for (const Pieces& p : {Pieces{"EMPQ", 120, rt::make_date(12, 17, 2026)},
                            Pieces{"CARG", 4, rt::make_date(12, 18, 2026)}}) {
        NoveltyRow n;
        n.employee = "E002";
        n.cost_centre = "200";
        n.concept_code = "0032";
        n.period = "2";
        n.quantity = p.units;
        n.hours = p.units;
        n.labour = p.labour;
        n.date = p.date;
        n.paid_on = p.date;
        if (!put_novelty(n)) return false;
    }
    return true;
}

}  // namespace demo
