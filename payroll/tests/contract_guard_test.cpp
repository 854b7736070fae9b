// The contract guard over the payroll: each employee's finished lines read again against his
// contract, apart from the concepts that computed them. A table of breaches built with the
// kit's builders, each a failure naming the employee, the concept, the figure and the rule;
// the same lines inside the contract with no notice; a run that pays past the hire on the
// master row counted as failed; the demo company's December with no breach.
#include "guard/contract_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/params_kept.h"
#include "data/tables/ecnc.h"
#include "data/tables/mua.h"
#include "demo/company.h"
#include "demo/movement.h"
#include "demo/salary.h"
#include "payroll/contract_checks.h"
#include "payroll/tests/run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace {

using rt::make_date;

contract_guard::PayPeriod first_fortnight() {
    contract_guard::PayPeriod p;
    p.payroll_type = "01";
    p.payroll_class = "01";
    p.year = "2026";
    p.month = "12";
    p.period = "1";
    p.first = make_date(12, 1, 2026);
    p.last = make_date(12, 15, 2026);
    p.hours_per_day = 7;
    return p;
}

class ContractGuardTest : public run_kit::RunTest {
  protected:
    // An employee of payroll 01/01 with his contract's dates and a fortnight's salary.
    void put_person(const char* code, rt::Date hired, rt::Date retired = rt::no_date,
                    double fortnight_salary = 1000000) {
        demo::EmployeeRow e;
        e.code = code;
        e.first_name = "Prueba";
        e.last_name = code;
        e.document = std::string("9") + code;
        e.hired = hired;
        e.retired = retired;
        ASSERT_TRUE(demo::put_employee(e)) << rt::driver_message();
        demo::SalaryRow s;
        s.employee = code;
        s.from = hired;
        s.salary = fortnight_salary;
        ASSERT_TRUE(demo::put_salary(s)) << rt::driver_message();
        ASSERT_TRUE(demo::point_at_salary_in_force(code)) << rt::driver_message();
    }
    // A line of the first fortnight of December 2026.
    void put_line(const char* code, const char* concept_code, double hours, double value,
                  const char* kind = "1", rt::Date from = rt::no_date, rt::Date to = rt::no_date) {
        demo::MovementRow m;
        m.employee = code;
        m.concept_code = concept_code;
        m.hours = hours;
        m.value = value;
        m.concept_kind = kind;
        m.hours_per_day = 7;
        m.from = from;
        m.to = to;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    // The first fortnight of December 2026 run over the whole payroll, as the payroll command
    // sets its run up; true when it reached its end.
    bool pay_first_fortnight() {
        const params::KeptParameters kept_parameters;
        const rt::KeptTableReads kept_tables;
        GLO.QCPR.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.TAB_C.free();
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        if (!fetch_current_period() || payroll_run::prepare_ordinary_run() <= 0) return false;
        O_LQD(argument());
        return RUVAK::last_run().completed;
    }
    // The guard's breaches of the first fortnight, every employee's at once.
    std::vector<contract_guard::Breach> guarded() {
        contract_guard::PayRules rules;
        std::vector<contract_guard::Breach> found;
        EXPECT_TRUE(contract_guard::read_pay_rules(first_fortnight(), rules))
            << rt::driver_message();
        EXPECT_TRUE(contract_guard::check_period_pay(rules, first_fortnight(), {}, found))
            << rt::driver_message();
        return found;
    }
};

std::vector<std::string> texts_of(const std::vector<contract_guard::Breach>& found,
                                  const std::string& employee) {
    std::vector<std::string> out;
    for (const contract_guard::Breach& b : found)
        if (b.employee == employee) out.push_back(b.text());
    return out;
}

TEST_F(ContractGuardTest, EachBreachIsNamedAndTheSameFortnightInsideTheContractPassesSilently) {
    const rt::Date dec1 = make_date(12, 1, 2026), dec3 = make_date(12, 3, 2026),
                   dec5 = make_date(12, 5, 2026), dec10 = make_date(12, 10, 2026);
    const rt::Date old_hire = make_date(2, 1, 2020);
    // Hired on the 10th, paid the whole fortnight: 6 days of contract.
    put_person("G01", dec10);
    put_line("G01", "0001", 105, 1000000);
    // Retired on the 5th, his basic salary to his day, his transport for the fortnight.
    put_person("G02", old_hire, dec5);
    put_line("G02", "0001", 35, 333333);
    put_line("G02", "0020", 105, 124547);
    // Hired on the 10th, an overtime novelty of the 3rd paid.
    put_person("G03", dec10);
    put_line("G03", "0001", 42, 400000);
    put_line("G03", "0030", 2, 20000, "1", dec3, dec3);
    // 400 hours of overtime in a fortnight of 15 days (360 hours at most).
    put_person("G04", old_hire);
    put_line("G04", "0001", 105, 1000000);
    put_line("G04", "0030", 400, 400000);
    // A loan instalment above the fortnight's pay.
    put_person("G05", old_hire);
    put_line("G05", "0001", 105, 1000000);
    put_line("G05", "1200", 0, 1500000, "2");
    // Ten salaries in a fortnight, nothing that explains them.
    put_person("G06", old_hire);
    put_line("G06", "0001", 105, 1000000);
    put_line("G06", "0071", 0, 9000000);
    // The same ten salaries for a reported bonus: its novelty explains them.
    put_person("G07", old_hire);
    put_line("G07", "0001", 105, 1000000);
    put_line("G07", "0071", 0, 9000000);
    demo::NoveltyRow n;
    n.employee = "G07";
    n.concept_code = "0071";
    n.value = 9000000;
    n.paid_on = dec1;
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    // The fortnight of an ordinary employee: salary, transport, overtime, a deduction.
    put_person("G08", old_hire);
    put_line("G08", "0001", 105, 1000000);
    put_line("G08", "0020", 105, 124547);
    put_line("G08", "0030", 4, 40000, "1", dec3, dec3);
    put_line("G08", "1001", 0, 40000, "2");
    const std::vector<contract_guard::Breach> found = guarded();

    struct Case {
        const char* employee;
        const char* breach;  // empty: none
    };
    const Case cases[] = {
        {"G01",
         "empleado G01, concepto 0001: 15 días de salario básico pagados, más que los 6 días de su "
         "contrato en el periodo (del 10/12/2026 al 15/12/2026)"},
        {"G02",
         "empleado G02, concepto 0020: 15 días de auxilio de transporte pagados, más que los 5 "
         "días de su contrato en el periodo (del 01/12/2026 al 05/12/2026)"},
        {"G03",
         "empleado G03, concepto 0030: una línea fechada el 03/12/2026, antes de su ingreso "
         "(ingreso el 10/12/2026)"},
        {"G04",
         "empleado G04, concepto 0030: 400 horas, más que 24 horas por cada uno de los 15 días de "
         "su contrato en el periodo (360 horas)"},
        {"G05",
         "empleado G05: un neto de -$ 500.000, negativo: sus deducciones ($ 1.500.000) pasan sus "
         "devengos ($ 1.000.000)"},
        {"G06",
         "empleado G06, concepto 0071: $ 10.000.000 de devengos sin novedad, liquidación ni prima "
         "que los explique, más que 3 veces su salario de los 15 días de contrato en el periodo "
         "($ 1.000.000: hasta $ 3.000.000)"},
        {"G07", ""},
        {"G08", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        const std::vector<std::string> said = texts_of(found, c.employee);
        if (*c.breach == '\0') {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.front());
            EXPECT_EQ(said.front(), c.breach);
        }
    }
    // The demo company's own employees have no line in the period: nothing of theirs.
    EXPECT_EQ(found.size(), 6u);
}

// Past the period's own days, the month's days up to its end that its earlier periods did not
// pay: a hire recorded after his first fortnight closed is paid them once; a veteran paid the
// month again in its second fortnight is not. What other months and other payrolls paid in
// their first fortnights is not the month's.
TEST_F(ContractGuardTest, TheMonthsUnpaidDaysArePaidOnceInItsNextPeriod) {
    put_person("G11", make_date(12, 5, 2026));
    put_person("G12", make_date(2, 1, 2020));
    const auto line = [&](const char* code, const char* prd, double hours, const char* month = "12",
                          const char* type = "01") {
        demo::MovementRow m;
        m.employee = code;
        m.concept_code = "0001";
        m.hours = hours;
        m.value = hours * 10000;
        m.hours_per_day = 7;
        m.period = prd;
        m.month = month;
        m.payroll_type = type;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    };
    line("G11", "2", 182);  // the 5th to the 30th, 26 days
    line("G11", "1", 105, "11");
    line("G11", "1", 105, "12", "02");
    line("G12", "1", 105, "11");
    line("G12", "1", 105);
    line("G12", "2", 210);
    contract_guard::PayPeriod second = first_fortnight();
    second.period = "2";
    second.first = make_date(12, 16, 2026);
    second.last = make_date(12, 31, 2026);
    contract_guard::PayRules rules;
    ASSERT_TRUE(contract_guard::read_pay_rules(second, rules)) << rt::driver_message();
    std::vector<contract_guard::Breach> found;
    ASSERT_TRUE(contract_guard::check_period_pay(rules, second, {}, found)) << rt::driver_message();
    std::vector<std::string> said;
    for (const contract_guard::Breach& b : found) said.push_back(b.text());
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "empleado G12, concepto 0001: 30 días de salario básico pagados, más que "
                  "los 15 días de su contrato en el periodo (del 16/12/2026 al 31/12/2026)"}));
}

// The contract's days by the payroll's calendar of 30-day months.
TEST(ContractGuardCalendar, ContractDaysInsideAPeriodCountThirtyDayMonths) {
    struct Case {
        rt::Date hired, retired, first, last;
        double days;
    };
    const Case cases[] = {
        // A second fortnight of 16 days counts 15; one of February's 13 counts 15.
        {make_date(1, 1, 2020), rt::no_date, make_date(12, 16, 2026), make_date(12, 31, 2026), 15},
        {make_date(1, 1, 2020), rt::no_date, make_date(2, 16, 2027), make_date(2, 28, 2027), 15},
        {make_date(1, 1, 2020), rt::no_date, make_date(2, 16, 2028), make_date(2, 29, 2028), 15},
        // A hire on the 31st served that day; one on the 10th from it.
        {make_date(12, 31, 2026), rt::no_date, make_date(12, 16, 2026), make_date(12, 31, 2026), 1},
        {make_date(12, 10, 2026), rt::no_date, make_date(12, 1, 2026), make_date(12, 15, 2026), 6},
        // A retirement on February's last day ends the month; on the 20th, 20 days.
        {make_date(1, 1, 2020), make_date(2, 28, 2027), make_date(2, 1, 2027),
         make_date(2, 28, 2027), 30},
        {make_date(1, 1, 2020), make_date(1, 20, 2027), make_date(1, 1, 2027),
         make_date(1, 31, 2027), 20},
        // An earlier contract's retirement does not end a rehire's.
        {make_date(3, 1, 2026), make_date(1, 15, 2026), make_date(12, 1, 2026),
         make_date(12, 15, 2026), 15},
    };
    for (const Case& c : cases) {
        rt::Date from{}, to{};
        ASSERT_TRUE(contract_guard::contract_inside(c.hired, c.retired, c.first, c.last, from, to));
        EXPECT_EQ(contract_guard::commercial_days(from, to), c.days)
            << rt::format_date(c.first, "@D6") << " " << rt::format_date(c.hired, "@D6");
    }
    rt::Date from{}, to{};
    EXPECT_FALSE(contract_guard::contract_inside(make_date(12, 20, 2026), rt::no_date,
                                                 make_date(12, 1, 2026), make_date(12, 15, 2026),
                                                 from, to));
}

// A master row whose hire is later than the seniority date the payroll pays from: the run
// pays the whole fortnight, the guard counts the days past the contract as a failure.
TEST_F(ContractGuardTest, ARunThatPaysPastTheHireIsAFailureNamingTheEmployee) {
    ASSERT_TRUE(pay_first_fortnight()) << RUVAK::last_run().end_reason;
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_TRUE(RUVAK::contract_breaches().empty()) << RUVAK::contract_breaches().front().text();
    {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMP.F_INGRESO = make_date(12, 5, 2026);
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
    }
    const long before = rt::failure_count();
    ASSERT_TRUE(pay_first_fortnight()) << RUVAK::last_run().end_reason;
    std::vector<std::string> said;
    for (const contract_guard::Breach& b : RUVAK::contract_breaches()) said.push_back(b.text());
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "empleado E001, concepto 0001: 15 días de salario básico pagados, más que los 11 "
                  "días de su contrato en el periodo (del 05/12/2026 al 15/12/2026)",
                  "empleado E001, concepto 0020: 15 días de auxilio de transporte pagados, más que "
                  "los 11 días de su contrato en el periodo (del 05/12/2026 al 15/12/2026)"}));
    EXPECT_EQ(rt::failure_count(), before + static_cast<long>(said.size()));
    EXPECT_TRUE(trace_has("GUARDA DEL CONTRATO empleado E001, concepto 0001: 15 días"));
}

}  // namespace

namespace {

// The declaration of a month against the contract: a leaver declared a month later, days
// past the contract, a salary that is not the payroll's, an integral salary on 100 %; and
// the months of a hire, a raise and an integral salary on its 70 % with no breach.
TEST(ContractGuardDeclaration, EachLineIsHeldToTheContractsDaysAndSalaryOfTheMonth) {
    using contract_guard::DeclaredContract;
    using contract_guard::DeclaredLine;
    const contract_guard::DeclaredYear year{1423500, 30};
    const auto contract = [](const char* code, rt::Date hired, rt::Date retired,
                             std::vector<double> salaries, bool integral = false) {
        DeclaredContract c;
        c.employee = code;
        c.hired = hired;
        c.retired = retired;
        c.monthly_salaries = std::move(salaries);
        c.integral = integral;
        return c;
    };
    const auto line = [](long days, double salary, double base) {
        DeclaredLine l;
        l.pension_days = l.health_days = l.risk_days = l.fund_days = days;
        l.salary = salary;
        l.pension_base = l.health_base = base;
        return l;
    };
    const rt::Date old_hire = make_date(2, 1, 2020), jan20 = make_date(1, 20, 2027);
    struct Case {
        const char* situation;
        rt::Date first, last;
        DeclaredContract contract;
        std::vector<DeclaredLine> lines;
        const char* breach;  // empty: none
    };
    const rt::Date jan1 = make_date(1, 1, 2027), jan31 = make_date(1, 31, 2027),
                   feb1 = make_date(2, 1, 2027), feb28 = make_date(2, 28, 2027);
    const Case cases[] = {
        {"a waiter retired on 20 January, declared in February",
         feb1,
         feb28,
         contract("W01", old_hire, jan20, {1600000}),
         {line(30, 1600000, 1600000)},
         "empleado W01: declarado en 02/2027, después del mes de su retiro (retiro el 20/01/2027)"},
        {"the same waiter declared for the whole of January",
         jan1,
         jan31,
         contract("W01", old_hire, jan20, {1600000}),
         {line(30, 1600000, 1600000)},
         "empleado W01: 30 días declarados de pensión, salud, riesgos laborales y caja de "
         "compensación, más que los 20 días de su contrato en el mes (del 01/01/2027 al "
         "20/01/2027)"},
        {"a salary field holding the minimum wage",
         jan1,
         jan31,
         contract("W02", old_hire, rt::no_date, {2000000}),
         {line(30, 1423500, 2000000)},
         "empleado W02: un salario declarado de $ 1.423.500, que no es su salario del mes en la "
         "nómina ($ 2.000.000)"},
        {"an integral salary declared on 100 %",
         jan1,
         jan31,
         contract("W03", old_hire, rt::no_date, {20000000}, true),
         {line(30, 20000000, 20000000)},
         "empleado W03: una base de cotización de $ 20.000.000 por 30 días, más que el 70 % de su "
         "salario integral ($ 14.000.000 de $ 20.000.000 al mes)"},
        {"the integral salary on its 70 %",
         jan1,
         jan31,
         contract("W03", old_hire, rt::no_date, {20000000}, true),
         {line(30, 20000000, 14000000)},
         ""},
        {"a hire on the 13th declared his 18 days",
         jan1,
         jan31,
         contract("W04", make_date(1, 13, 2027), rt::no_date, {1600000}),
         {line(18, 1600000, 960000)},
         ""},
        {"a raise on the 16th, each half on its salary",
         jan1,
         jan31,
         contract("W05", old_hire, rt::no_date, {1600000, 1800000}),
         {line(15, 1600000, 800000), line(15, 1800000, 900000)},
         ""},
        {"a leaver on 28 February declared for its 30 days",
         feb1,
         feb28,
         contract("W06", old_hire, feb28, {1600000}),
         {line(30, 1600000, 1600000)},
         ""},
        {"a salary below the minimum declared on the minimum",
         jan1,
         jan31,
         contract("W07", old_hire, rt::no_date, {800000}),
         {line(30, 1423500, 1423500)},
         ""},
        {"a line of no days, with no salary, beside his month's line",
         jan1,
         jan31,
         contract("W08", old_hire, rt::no_date, {2000000}),
         {line(0, 0, 0), line(30, 2000000, 2000000)},
         ""},
        {"the same with its days declared on no salary",
         jan1,
         jan31,
         contract("W08", old_hire, rt::no_date, {2000000}),
         {line(0, 0, 0), line(30, 0, 2000000)},
         "empleado W08: un salario declarado de $ 0, que no es su salario del mes en la nómina "
         "($ 2.000.000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const std::vector<contract_guard::Breach> found =
            contract_guard::check_declaration(c.first, c.last, year, c.contract, c.lines);
        if (*c.breach == '\0') {
            EXPECT_TRUE(found.empty()) << found.front().text();
        } else {
            ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found.front().text());
            EXPECT_EQ(found.front().text(), c.breach);
        }
    }
}

}  // namespace

namespace {

// A salary paid by its hours declares what the hours paid, not its salary row: an hour-lecture
// salary, a part-time salary, a part-time day and a contract paid by hours each pass the
// month's declaration with no notice, beside a fixed salary whose line holds another salary.
TEST_F(ContractGuardTest, ASalaryPaidByItsHoursIsNotHeldToItsSalaryRow) {
    const rt::Date old_hire = make_date(2, 1, 2020);
    struct Case {
        const char* code;
        const char* salary_type;
        double part_time_hours;
        const char* working_day;  // EMP.JORNADA
        bool contract_by_hours;   // ECNC.PAGAHORAS "S"
        const char* breach;       // empty: none
    };
    const Case cases[] = {
        {"H01", "H", 0, "", false, ""},
        {"H02", "N", 48, "", false, ""},
        {"H03", "N", 0, "P", false, ""},
        {"H04", "N", 0, "", true, ""},
        {"H05", "N", 0, "", false,
         "empleado H05: un salario declarado de $ 2.345.000, que no es su salario del mes en la "
         "nómina ($ 2.000.000)"},
    };
    for (const Case& c : cases) {
        demo::EmployeeRow e;
        e.code = c.code;
        e.first_name = "Prueba";
        e.last_name = c.code;
        e.document = std::string("9") + c.code;
        e.hired = old_hire;
        ASSERT_TRUE(demo::put_employee(e)) << rt::driver_message();
        demo::SalaryRow row;
        row.employee = c.code;
        row.from = old_hire;
        row.salary = 1000000;
        row.salary_type = c.salary_type;
        row.part_time_hours = c.part_time_hours;
        ASSERT_TRUE(demo::put_salary(row)) << rt::driver_message();
        ASSERT_TRUE(demo::point_at_salary_in_force(c.code)) << rt::driver_message();
        if (*c.working_day) {
            rt::OpenedHere emp(EMP);
            EMP.clear();
            EMP.EMPLEADO = c.code;
            ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
            EMP.JORNADA = c.working_day;
            ASSERT_TRUE(EMP.put()) << rt::driver_message();
        }
        if (c.contract_by_hours) {
            rt::OpenedHere ecnc(ECNC);
            ECNC.clear();
            ECNC.EMPLEADO = c.code;
            ECNC.TP_CONTR = "TI";
            ECNC.F_INICIO_CONTR = old_hire;
            ECNC.F_VCMT_CONTR = make_date(12, 31, 9999);
            ECNC.PAGAHORAS = "S";
            ASSERT_TRUE(ECNC.add()) << rt::driver_message();
        }
        // His December declared for 30 days on a salary his hours paid.
        rt::OpenedHere mua(MUA);
        MUA.clear();
        MUA.EMPLEADO = c.code;
        MUA.TIPO_REG = "02";
        MUA.PER_APO = "202612";
        MUA.SUCURSAL = "PRINCIPAL";
        MUA.DIAS_PENS = MUA.DIAS_SALUD = MUA.DIAS_ARP = MUA.DIAS_CCF = 30;
        MUA.SALARIO = 2345000;
        MUA.IBC_PENSION = MUA.IBC_SALUD = 2345000;
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
    }
    std::vector<contract_guard::Breach> found;
    ASSERT_TRUE(contract_guard::check_month_declaration("2026", "12", "PRINCIPAL", found))
        << rt::driver_message();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::vector<std::string> said = texts_of(found, c.code);
        if (*c.breach == '\0') {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            EXPECT_EQ(said, std::vector<std::string>{c.breach});
        }
    }
}

}  // namespace
