// The payroll run over the demo company: who is computed and who is passed over, the
// clean-up of the period's earlier results, what a failed clean-up does, and the salaries
// the per-employee route leaves for the concepts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "demo/company.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "payroll/tests/run_kit.h"
#include "runtime/table.h"
#include "testkit/fortnight.h"

namespace {

using rt::make_date;

class RunTest : public run_kit::RunTest {
  protected:
    // An employee of the payroll with a fortnightly salary in force since 2025.
    void put_person(const char* code, const char* last_name, rt::Date hired,
                    rt::Date retired = rt::Date{}, const char* payroll_type = "01") {
        demo::EmployeeRow e{code, "Prueba", last_name, code, hired, retired};
        ASSERT_TRUE(demo::put_employee(e, payroll_type));
        demo::SalaryRow s;
        s.employee = code;
        s.from = make_date(1, 1, 2025) < hired ? hired : make_date(1, 1, 2025);
        s.salary = 1000000;
        s.payroll_type = payroll_type;
        ASSERT_TRUE(demo::put_salary(s));
        ASSERT_TRUE(demo::point_at_salary_in_force(code));
    }
    void change_employee(const char* code, const std::function<void()>& change) {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        change();
        ASSERT_TRUE(EMP.put());
    }
    void put_settlement(const char* employee, rt::Date retired, const char* state) {
        exec("INSERT INTO LQE (EMPLEADO, F_RETIRO, ESTADO) VALUES ('" + std::string(employee) +
             "', '" + rt::sql_date_text(retired) + "', '" + state + "')");
    }
};

TEST_F(RunTest, WhoIsComputedAndWhoIsPassedOver) {
    // Every state in one pass, so that the retired employees reach the decision.
    set_parameter("Liq:CicloxEstado", "N");
    const rt::Date dec10 = make_date(12, 10, 2026);
    put_person("T01", "Uno", make_date(12, 20, 2026));
    change_employee("T01", [] { EMP.IND_P_LIQ = ""; });
    put_person("T02", "Dos", make_date(12, 20, 2026));  // marked "1", as paid before
    put_person("T03", "Tres", make_date(1, 1, 2020), make_date(8, 1, 2026));
    put_settlement("T03", make_date(8, 1, 2026), "1");
    put_person("T04", "Cuatro", make_date(1, 1, 2020), dec10);
    put_settlement("T04", dec10, "1");
    put_person("T05", "Cinco", make_date(1, 1, 2020), dec10);
    put_person("T06", "Seis", make_date(1, 1, 2020), dec10);
    put_settlement("T06", make_date(12, 9, 2026), "1");  // another retirement
    put_person("T07", "Siete", make_date(1, 1, 2020), make_date(11, 20, 2026));
    put_settlement("T07", make_date(11, 20, 2026), "1");
    struct Case {
        const char* employee;
        const char* situation;
        const char* reason;  // empty: computed
    };
    const Case cases[] = {
        {"T01", "hired after the period, first payroll pending", "ingresa después del periodo"},
        // The mark is the payroll's own: no period pays a day before the hire.
        {"T02", "hired after the period, marked as paid before", "ingresa después del periodo"},
        {"T03", "retired more than 90 days before the period", "retirado antes del periodo"},
        {"T04", "retired inside the period, with its settlement", ""},
        // Paid up to his last day, whatever his state says.
        {"T05", "retired inside the period, without a settlement", ""},
        {"T06", "retired inside the period, settlement of another retirement", ""},
        {"T07", "retired 11 days before the period, with its settlement", ""},
    };
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + ": " + c.situation);
        EXPECT_EQ(reason_for(c.employee), c.reason);
        EXPECT_EQ(computed(c.employee), std::string(c.reason).empty());
    }
    // Under "S" a retirement inside the period without any settlement is computed; under
    // "U" only one with a computed settlement, as an office's own control says.
    set_parameter("liq:CtrolRet", "S");
    O_LQD(argument());
    EXPECT_TRUE(computed("T05"));
    EXPECT_FALSE(computed("T03"));
    set_parameter("liq:CtrolRet", "U");
    O_LQD(argument());
    EXPECT_TRUE(computed("T04"));
    EXPECT_FALSE(computed("T05"));
    EXPECT_EQ(reason_for("T05"), "retirado sin liquidación definitiva que lo permita");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(RunTest, TheDemoFortnightPassesOverTheNewHireAndLeavesTheRetiredWithoutNovelties) {
    O_LQD(argument());
    const RUVAK::RunReport& r = RUVAK::last_run();
    ASSERT_TRUE(r.completed) << r.end_reason;
    EXPECT_EQ(r.selected, 11);  // the active employees and Hugo Mejía, retired on the 11th
    EXPECT_EQ(r.computed, 9);
    ASSERT_EQ(r.passed_over.size(), 2u);
    EXPECT_EQ(r.passed_over[0].employee, "E005");
    // Retired, his settlement pending, without novelties: named with why, never computed.
    EXPECT_EQ(r.passed_over[1].employee, "E008");
    EXPECT_EQ(r.passed_over[1].reason,
              "retirado el 11/12/2026, con liquidación definitiva pendiente");
    EXPECT_TRUE(trace_has("NORMALCICLOEMPLEADOS NO Existen empleadoS RETIRADOS CON NOVEDADE"));
    EXPECT_TRUE(trace_has(" ********INICIA LIQUIDACION Glo:HraIni "));
    EXPECT_EQ(GLO.TREG, 1000);
    // The run's switches exist now, with their defaults.
    EXPECT_EQ(value_of("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Liq:CajaCFF0101'"), "N");
    EXPECT_EQ(value_of("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Wexa:Remision'"), "ADC_PALTEN");
    EXPECT_EQ(value_of("SELECT PROCESO FROM VSV WHERE IDVARIABLE = 'Liq:Debug'").find("O_lqd") !=
                  std::string::npos,
              true);
}

TEST_F(RunTest, TheRetiredArePaidAgainOnlyByNoveltiesOfTheirOwnInThePeriod) {
    // Retired before the period with a computed settlement: only the run's pass over the
    // retired with novelties of the period takes them.
    const rt::Date nov20 = make_date(11, 20, 2026);
    struct Case {
        const char* employee;
        const char* novelty_employee;  // empty: no novelty
        const char* operation;
        const char* period;
        bool taken;
    };
    const Case cases[] = {
        {"N01", "N01", "", "1", true},
        {"N02", "n02", "", "1", true},    // his code written in small letters
        {"N03", "N03", "5", "1", false},  // kept out of the run
        {"N04", "N04", "", "2", false},   // the next fortnight's
        {"N05", "", "", "1", false},
    };
    for (const Case& c : cases) {
        put_person(c.employee, "Retirado", make_date(1, 1, 2020), nov20);
        put_settlement(c.employee, nov20, "1");
        if (*c.novelty_employee) {
            demo::NoveltyRow n;
            n.employee = c.novelty_employee;
            n.concept_code = "0001";
            n.quantity = 1;
            n.operation = c.operation;
            n.period = c.period;
            ASSERT_TRUE(demo::put_novelty(n));
        }
    }
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        EXPECT_EQ(computed(c.employee) || !reason_for(c.employee).empty(), c.taken);
    }
}

class CleanUpTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        // The period's results of an earlier run, and beside them what it must not touch.
        ASSERT_TRUE(testkit::pay_demo_first_fortnight());
        put_person("X01", "Otra", make_date(1, 1, 2020), rt::Date{}, "02");
        demo::MovementRow other;
        other.employee = "X01";
        other.concept_code = "0001";
        other.value = 500000;
        other.payroll_type = "02";
        ASSERT_TRUE(demo::put_movement(other));
        demo::MovementRow next_period;
        next_period.employee = "E001";
        next_period.concept_code = "0001";
        next_period.value = 875452.5;
        next_period.period = "2";
        ASSERT_TRUE(demo::put_movement(next_period));
        for (const char* row : {"'01','01','E001','MLQ'", "'01','01','E001','PROM'",
                                "'01','01','E001','OTRO'", "'02','01','X01','MLQ'"}) {
            exec(
                "INSERT INTO MEFT (TIPO_NOM, CLASE_NOM, EMPLEADO, TIPO, ANO, MES, PERIODO) "
                "VALUES (" +
                std::string(row) + ", '2026', '12', '1')");
        }
        for (const char* row : {"'01','01','E001','DESC_EXT'", "'01','01','E001','AUS1'",
                                "'02','01','X01','DESC_EXT'"}) {
            exec(
                "INSERT INTO APEC (TIPO_NOM, CLASE_NOM, EMPLEADO, N_AUSENCIA, ANO, MES, "
                "PERIODO) VALUES (" +
                std::string(row) + ", '2026', '12', '1')");
        }
        exec(
            "INSERT INTO MGL (EMPLEADO, MENSAJE) VALUES ('E001', 'Mensaje anterior'), "
            "('X01', 'Mensaje de otra nómina')");
        // Two loans of a negative balance carried by payroll lines of the period: one made
        // by this period's earlier run, one by November's.
        exec(
            "INSERT INTO MSP (N_PRESTAMO, EMPLEADO, OBSERVACION) VALUES "
            "('P1', 'E001', 'Saldo Rojo 2026121 O_Mvtliq'), "
            "('P2', 'E001', 'Saldo Rojo 2026112 O_Mvtliq')");
        for (const char* loan : {"P1", "P2"}) {
            exec(
                "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
                "N_PRESTAMO) VALUES ('01', '01', '2026', '12', '1', 'E001', '0900', '" +
                std::string(loan) + "')");
        }
        set_parameter("Liq:SaldoRojo", "S");
    }
    long period_rows(const char* employee) {
        return count(
            "SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '12' AND PERIODO = "
            "'1' AND EMPLEADO = '" +
            std::string(employee) + "'");
    }
};

TEST_F(CleanUpTest, ReplacesThePeriodsResultsOfThePayrollAndNothingElse) {
    ASSERT_GT(period_rows("E001"), 0);
    ASSERT_GT(period_rows("E002"), 0);
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_TRUE(
        trace_has("NORMALCICLOEMPLEADOS Existe Mvto liquidado - Borrar y Continuar !! POR WEB"));
    EXPECT_EQ(period_rows("E001"), 0);
    EXPECT_EQ(period_rows("E002"), 0);
    EXPECT_EQ(period_rows("X01"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE PERIODO = '2'"), 1);
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, TIPO FROM MEFT ORDER BY EMPLEADO, TIPO",
                                    "{}:{}", ","),
              "E001:OTRO,X01:MLQ");
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, N_AUSENCIA FROM APEC ORDER BY EMPLEADO",
                                    "{}:{}", ","),
              "E001:AUS1,X01:DESC_EXT");
    EXPECT_EQ(
        testkit::query_joined("SELECT N_PRESTAMO FROM MSP WHERE N_PRESTAMO LIKE 'P%'", "{}", ","),
        "P2");
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO FROM MGL", "{}", ","), "X01");
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_GT(RUVAK::last_run().deleted_rows, 0);
}

TEST_F(CleanUpTest, AClassificationRangeCleansOnlyItsEmployees) {
    change_employee("E001", [] { EMP.AREA = "A"; });
    change_employee("E002", [] { EMP.AREA = "B"; });
    long e002 = period_rows("E002");
    O_LQD(argument("Area", "A", "A"));
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_EQ(RUVAK::last_run().selected, 1);
    EXPECT_EQ(period_rows("E001"), 0);
    EXPECT_EQ(period_rows("E002"), e002);
}

// With the company's statistics taken, a server seeks a small range's earlier lines by its
// employees' codes: the same lines go as on SQLite, the range's edges in and its codes in any
// case, and nobody else's.
TEST_F(CleanUpTest, ARangesCleanUpTakesItsEdgesAndItsCodesInAnyCaseAndNoOneElse) {
    exec("UPDATE EMP SET AREA = 'Z'");
    change_employee("E001", [] { EMP.AREA = "A"; });
    change_employee("E002", [] { EMP.AREA = "b"; });
    change_employee("E003", [] { EMP.AREA = "C"; });
    for (const char* employee : {"E001", "e002", "E002", "e003", "E004", "X01"}) {
        exec(
            "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO) "
            "VALUES ('01', '01', '2026', '12', '1', '" +
            std::string(employee) + "', '9999')");
        exec(
            "INSERT INTO MEFT (TIPO_NOM, CLASE_NOM, EMPLEADO, TIPO, CONCEPTO, ANO, MES, "
            "PERIODO) VALUES ('01', '01', '" +
            std::string(employee) + "', 'MLQ', '9999', '2026', '12', '1')");
    }
    exec("ANALYZE EMP");
    const long outside = period_rows("E003");
    O_LQD(argument("Area", "A", "B"));
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_EQ(RUVAK::last_run().selected, 2);
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO FROM MLQ WHERE CONCEPTO = '9999' ORDER BY EMPLEADO", "{}", ","),
              "e003,E004,X01");
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO FROM MEFT WHERE CONCEPTO = '9999' ORDER BY EMPLEADO", "{}", ","),
              "e003,E004,X01");
    EXPECT_EQ(period_rows("E003"), outside);
}

TEST_F(CleanUpTest, AFailedDeleteEndsTheRunAsAFailureBeforeAnyEmployee) {
    exec("DROP TABLE MEFT");
    for (bool web : {true, false}) {
        SCOPED_TRACE(web ? "web host" : "interactive, the operator goes on");
        set_web_host(web);
        rt::reset_failure_count();
        O_LQD(argument());
        const RUVAK::RunReport& r = RUVAK::last_run();
        EXPECT_FALSE(r.completed);
        EXPECT_NE(
            r.end_reason.find("no se pudo borrar la liquidación anterior del periodo en MEFT"),
            std::string::npos)
            << r.end_reason;
        EXPECT_EQ(r.reached, 0);
        EXPECT_GE(rt::failure_count(), 1);
        // The rows of the failed earlier steps must not look like a success: nothing new.
        EXPECT_EQ(period_rows("E002"), 0);
        // Put some rows back for the second pass.
        demo::MovementRow m;
        m.employee = "E002";
        m.concept_code = "0001";
        ASSERT_TRUE(demo::put_movement(m));
    }
}

TEST_F(CleanUpTest, InteractivelyAnsweringNoDeletesNothing) {
    set_web_host(false);
    // The demo's modules have sent no batch for the period: the run asks first whether to
    // go on without them.
    ui_->question_answers = {true, false};
    long rows = count("SELECT COUNT(*) FROM MLQ");
    O_LQD(argument());
    EXPECT_FALSE(RUVAK::last_run().completed);
    EXPECT_EQ(GLO.DSCCPT.clip(), "Proceso no Continuado EN NORMALCICLOEMPLEADOS");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ"), rows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MSP WHERE N_PRESTAMO LIKE 'P%'"), 2);
    ASSERT_EQ(ui_->events.size(), 2u);
    EXPECT_EQ(ui_->events[0].caption, "REVISE POR FAVOR");
    EXPECT_EQ(ui_->events[1].text, "Existe Mvto liquidado - Borrar y Continuar ?");
    EXPECT_EQ(ui_->events[1].caption, "Liquidacion de Nomina");
    EXPECT_EQ(ui_->events[0].buttons, rt::Buttons::OkNo);  // OK goes on, No stops
    EXPECT_EQ(ui_->events[1].buttons, rt::Buttons::OkNo);
}

TEST_F(RunTest, ARunOfOneEmployeeCleansOnlyThatEmployee) {
    ASSERT_TRUE(testkit::pay_demo_first_fortnight());
    GLO.TIPPRC = "R";
    GLO.E_D = "E002";
    exec("INSERT INTO MGL (EMPLEADO, MENSAJE) VALUES ('E001', 'Uno'), ('E002', 'Dos')");
    long e001 = count("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E001'");
    ASSERT_GT(e001, 0);
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_EQ(RUVAK::last_run().computed_employees, (std::vector<std::string>{"E002"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E002' AND PERIODO = '1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E001'"), e001);
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO FROM MGL", "{}", ","), "E001");
}

TEST_F(RunTest, HourlySalaryOfAFullTimeAndAPartTimeEmployee) {
    // Ana Gómez earns 875,452.50 a fortnight; the fortnight has 15 days of 7 hours, and a
    // part-time day counts "Sys:TNMHrs_JOR" hours (8) when "LIQ:FactorJornada" is "S".
    struct Case {
        const char* jornada;
        const char* factor_jornada;
        double hourly;
        double hours_per_day;
    };
    const Case cases[] = {
        {"", "S", 875452.5 / 105, 7},
        {"P", "S", 875452.5 / 120, 8},
        {"P", "N", 875452.5 / 105, 7},
    };
    GLO.TIPPRC = "R";
    GLO.E_D = "E001";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("jornada '") + c.jornada + "', FactorJornada " + c.factor_jornada);
        change_employee("E001", [&] { EMP.JORNADA = c.jornada; });
        set_parameter("LIQ:FactorJornada", c.factor_jornada);
        O_LQD(argument());
        ASSERT_TRUE(computed("E001")) << reason_for("E001");
        EXPECT_NEAR(GLO.W_SALH_ACT, c.hourly, 1e-6);
        EXPECT_DOUBLE_EQ(TNM.HRS_DIA, c.hours_per_day);
        EXPECT_NEAR(RUVAK::MOD.SAL_DIA, 875452.5 / 15, 1e-6);
        EXPECT_NEAR(RUVAK::MOD.SALH_8, 875452.5 / 15 / 8, 1e-6);
        EXPECT_NEAR(WEP.SALMES, c.hourly * 210, 1e-4);
        EXPECT_DOUBLE_EQ(GLO.W_SALA_ACT, 875452.5);
    }
}

TEST_F(RunTest, APayrollTypeWithoutHoursPassesEveryoneOverWithAMessage) {
    ASSERT_TRUE(demo::put_payroll_type({"01", "Quincenal", 210, 0, 15}));
    O_LQD(argument());
    const RUVAK::RunReport& r = RUVAK::last_run();
    ASSERT_TRUE(r.completed) << r.end_reason;
    EXPECT_EQ(r.computed, 0);
    EXPECT_EQ(reason_for("E001"), "tipo de nómina sin días u horas por periodo");
    EXPECT_TRUE(std::isfinite(GLO.W_SALH_ACT));
    EXPECT_EQ(GLO.W_SALH_ACT, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE MENSAJE = 'Tipo de nómina sin días u horas'"),
              9);
    EXPECT_TRUE(
        trace_has(" RUTA_LIQ EMPLEADO E001 CONCEPTO  Tipo de Nomina 01 sin dias por periodo"));
}

TEST_F(RunTest, AnEmployeeWithoutSalaryGetsARunMessageOutsideTheWebHost) {
    exec("UPDATE HSL SET SALARIO = 0 WHERE EMPLEADO = 'E003'");
    set_web_host(false);
    O_LQD(argument());
    EXPECT_EQ(reason_for("E003"), "sin salario definido");
    EXPECT_EQ(value_of("SELECT MENSAJE FROM MGL WHERE EMPLEADO = 'E003'"),
              "Empleado sin salario definido");
    EXPECT_TRUE(trace_has(" EMPLEADO E003"));
}

}  // namespace
