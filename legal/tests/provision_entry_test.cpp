// The provision posting's days of an employee without movement in the period: the entry
// line of one who joined in it, the leaving line by the mode of "Tosk:PRVRetBasico", the
// vacation days of the period in 30-day months (February completed to 30), and the daily
// salary of the weekly control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Fixture for the routines that add a basic-salary line when the employee has no movement:
// INGBASICO, RETBASICO, CTROL_ING and VERVACA. They read the employee and the period from the EMP
// and CPR buffers and add their lines to p->QLMLQL, so the tests change those buffers in memory
// and look at the queue, not at a table.
class ProvisionEntry : public testkit::DbTest {
  protected:
    std::unique_ptr<DEMLA::PrvCcoSm> p;
    DEMLA::ProvisionRun run;
    // The employee's entry that p->current_emp points to; its REGISTROSMLQ says how many movements
    // the run has already met for him.
    DEMLA::PrvCcoSm::EmpEntry entry;

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        GLO.TIPPRV = "V";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        // Without this the demo company's own movements would suppress the entry line, and its
        // vacations would add days to those of the cases.
        testkit::query("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        testkit::query("DELETE FROM VAC WHERE EMPLEADO = 'E001'");
        VSY.clear();
        // The basic-salary concept, which comes back as the 0001 of every expected line.
        VSY.CPTO_BAS = "0001";
        fresh();
        period("1");
    }
    // The tests overwrite these buffers in place, so they are emptied before the next test can
    // read them.
    void TearDown() override {
        EMP.clear();
        CPR.clear();
        CPC.clear();
        VSY.clear();
        DbTest::TearDown();
    }
    // Starts a case over: new object, run and entry, and the employee read again from the
    // database. Changes to EMP, the entry or the options must therefore follow this call, or they
    // are lost.
    void fresh() {
        p = std::make_unique<DEMLA::PrvCcoSm>();
        run = DEMLA::ProvisionRun{};
        p->out = &run;
        p->TIPPROC = "M";
        entry = DEMLA::PrvCcoSm::EmpEntry{};
        p->current_emp = &entry;
        rt::OpenedHere e(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
        // From here the record is changed in the buffer only: an active employee of long standing
        // with no leaving date, whom each test then turns into the one it needs.
        EMP.ESTADO = "";
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        EMP.F_RETIRO = rt::Date{};
    }
    // The period of payroll 01/01 in the period globals, its calendar row in CPR's buffer.
    void period(const char* prd, const char* month = "12") {
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = month;
        GLO.PRD = prd;
        rt::OpenedHere c(CPR);
        CPR.clear();
        CPR.TIPO_NOM = "01";
        CPR.CLASE_NOM = "01";
        CPR.ANO = "2026";
        CPR.MES = month;
        CPR.PERIODO = prd;
        ASSERT_TRUE(CPR.get(CPR.CPRLLAVE)) << rt::driver_message();
    }
    // The basic-salary lines added: "number days" each, the days as computed.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& m : p->QLMLQL) out.push_back(m.NROINTERNO + " " + m.CONCEPTO);
        return out;
    }
};

TEST_F(ProvisionEntry, TheEntryLine) {
    struct Case {
        const char* what;
        const char* prd;
        const char* month;
        rt::Date joined;
        bool movement;     // a row of the month for the employee
        long earlier = 0;  // movement entries of an earlier period of the run
        // Both ends count: from the 20th to the 31st are 12 days, to the 30th 11.
        double days;       // 0: no line
    };
    const std::vector<Case> cases = {
        {"joined on the 20th of a period ending on the 31st", "2", "12", make_date(12, 20, 2026),
         false, 0, 12},
        {"joined on the 20th of a period ending on the 30th", "2", "11", make_date(11, 20, 2026),
         false, 0, 11},
        {"movement in the month", "2", "12", make_date(12, 20, 2026), true, 0, 0},
        {"movement in an earlier period of the run", "2", "12", make_date(12, 20, 2026), false, 3,
         0},
        {"joined before the period", "2", "12", make_date(12, 10, 2026), false, 0, 0},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        if (c.movement) {
            // The row belongs to period 1 while the run is of period 2: movement anywhere in the
            // month is enough to suppress the line.
            testkit::query(std::string("INSERT INTO MLQ (EMPLEADO, TIPO_NOM, CLASE_NOM, ANO, MES, "
                                       "PERIODO, CONCEPTO, VALOR) VALUES ('E001', '01', '01', "
                                       "'2026', '") +
                           c.month + "', '1', '0001', 100)");
        }
        fresh();
        period(c.prd, c.month);
        // Set after fresh(), which puts the joining date back to 2020 and the entry's count to 0.
        EMP.F_ANTIGUEDAD = c.joined;
        entry.REGISTROSMLQ = static_cast<std::int32_t>(c.earlier);
        p->opts["Tosk:PRVIngBasico"] = "S";
        p->INGBASICO();
        if (c.days == 0) {
            EXPECT_TRUE(lines().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(lines(), std::vector<std::string>{"INGE001 0001"}) << c.what;
        EXPECT_DOUBLE_EQ(p->DIASLAB, c.days) << c.what;
        ASSERT_EQ(p->QLMLQL.size(), 1u);
        EXPECT_GT(p->QLMLQL[0].VALOR, 0) << c.what;
        // The line carries the salary the routine worked out for the days, not the whole month's.
        EXPECT_DOUBLE_EQ(p->QLMLQL[0].VALOR, p->SalarioIng) << c.what;
    }
}

TEST_F(ProvisionEntry, TheLeavingLineByItsMode) {
    struct Case {
        const char* what;
        const char* mode;
        const char* grouping;  // "Tosk:PRVAgrRet"
        const char* kind;      // CPR.TIPOPERIODO of the period
        const char* liquidation;
        rt::Date joined;
        // He leaves on the 15th, and that day counts: from the 1st are 15 days, and from a joining
        // on the 10th are 15 - 10 + 1 = 6. 0 stands for no line.
        double days;
    };
    const rt::Date before = make_date(1, 1, 2020), tenth = make_date(12, 10, 2026);
    const std::vector<Case> cases = {
        {"mode T, joined before", "T", "RET", "", "", before, 15},
        {"mode T, joined on the 10th", "T", "RET", "", "", tenth, 6},
        {"mode I", "I", "RET", "", "", before, 15},
        {"mode B", "B", "RET", "", "", before, 15},
        {"mode T without the grouping", "T", "", "", "", before, 0},
        {"mode T in a special period", "T", "RET", "F", "D", before, 0},
        {"mode S in an ordinary period", "S", "RET", "", "", before, 0},
        {"mode S in a special period", "S", "RET", "F", "D", before, 15},
        {"another mode", "N", "RET", "", "", before, 0},
    };
    for (const Case& c : cases) {
        // The kind is changed in the table because period() reloads the buffer from it. Both
        // columns are written in every case, so a special period does not last into the next one.
        testkit::query(std::string("UPDATE CPR SET TIPOPERIODO = '") + c.kind + "', TIPOLIQ = '" +
                       c.liquidation +
                       "' WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = "
                       "'12' AND PERIODO = '1'");
        fresh();
        period("1");
        // fresh() has just blanked the state and the leaving date, so the leaver is made here, in
        // the buffer only.
        EMP.ESTADO = "R";
        EMP.F_RETIRO = make_date(12, 15, 2026);
        EMP.F_ANTIGUEDAD = c.joined;
        p->opts["Tosk:PRVRetBasico"] = c.mode;
        p->opts["Tosk:PRVAgrRet"] = c.grouping;
        p->RETBASICO();
        if (c.days == 0) {
            EXPECT_TRUE(lines().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(lines(), std::vector<std::string>{"INGE001 0001"}) << c.what;
        EXPECT_DOUBLE_EQ(p->DIASLAB, c.days) << c.what;
    }
}

// Mode "A": the days of the employee's self-assessment record of the accounting month,
// whatever his state and dates.
TEST_F(ProvisionEntry, TheLeavingLineOfTheSelfAssessmentDays) {
    {
        rt::OpenedHere a(AMA);
        AMA.clear();
        AMA.ANO = "2026";
        AMA.MES = "12";
        AMA.EMPLEADO = "E001";
        // The identity document comes from the employee that SetUp left in EMP's buffer.
        AMA.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
        AMA.DIAS_COT = 20;
        ASSERT_TRUE(AMA.add()) << rt::driver_message();
    }
    p->opts["Tosk:PRVRetBasico"] = "A";
    // The employee is still active and has no leaving date, so the 20 days can only come from the
    // record.
    p->RETBASICO();
    EXPECT_EQ(lines(), std::vector<std::string>{"INGE001 0001"});
    EXPECT_DOUBLE_EQ(p->DIASLAB, 20);
    // The added line counts as a movement on his entry, the same count that keeps INGBASICO from
    // adding another.
    EXPECT_EQ(entry.REGISTROSMLQ, 1);
}

// Mode "M" checks the entry when the employees are loaded: its days to the end of the
// accounting month and its salary kept on the employee's entry, and no line added.
TEST_F(ProvisionEntry, TheEntryCheckOfModeMKeepsItsResultOnly) {
    p->opts["Tosk:PRVIngBasico"] = "M";
    p->CPCF_INI = make_date(12, 1, 2026);
    p->CPCF_FIN = make_date(12, 31, 2026);
    EMP.F_ANTIGUEDAD = make_date(12, 20, 2026);
    // An entry apart from current_emp: CTROL_ING keeps its result on the one it is handed.
    DEMLA::PrvCcoSm::EmpEntry e;
    p->CTROL_ING(e);
    EXPECT_EQ(e.CTROLING, 1);
    EXPECT_DOUBLE_EQ(p->DIASLAB, 12);
    EXPECT_GT(e.SALARIO, 0);
    EXPECT_GT(e.HORASING, 0);
    EXPECT_TRUE(lines().empty());
    // Joined before the month: nothing kept.
    EMP.F_ANTIGUEDAD = make_date(11, 20, 2026);
    // The same entry is passed again, still holding the first result, so the call has to clear it
    // and not merely skip it.
    p->CTROL_ING(e);
    EXPECT_EQ(e.CTROLING, 0);
    EXPECT_EQ(e.SALARIO, 0);
}

// A contributions run reads none of the switches: no entry line, whatever they say.
TEST_F(ProvisionEntry, AContributionsRunAddsNoEntryLine) {
    demo::ParameterRow r;
    r.key = "Tosk:PRVIngBasico";
    r.value = "S";
    ASSERT_TRUE(demo::put_parameter(r)) << rt::driver_message();
    // Emptied between storing the parameter and reading it, so that LEE_PARAMETROS does not meet a
    // value loaded earlier.
    GLO.QVSV.free();
    period("2");
    EMP.F_ANTIGUEDAD = make_date(12, 20, 2026);
    GLO.TIPPRV = "P";
    // The switch goes through the stored parameter here, not straight into p->opts as in the other
    // tests, because the reading itself is what depends on the kind of run.
    p->LEE_PARAMETROS();
    p->INGBASICO();
    EXPECT_TRUE(lines().empty());
    GLO.TIPPRV = "V";
    // Same employee, period and parameter, with only the kind of run changed: the line that now
    // appears shows that the run of kind "P" was what held it back.
    p->LEE_PARAMETROS();
    p->INGBASICO();
    EXPECT_EQ(lines(), std::vector<std::string>{"INGE001 0001"});
}

TEST_F(ProvisionEntry, TheVacationDaysOfThePeriod) {
    struct Case {
        const char* what;
        rt::Date from, to;         // the period
        rt::Date month;            // the accounting month's first day
        // The day of return is not a vacation day: leaving on the 5th and returning on the 20th
        // makes 15.
        rt::Date leaves, returns;  // the vacation
        const char* state;
        // "S" counts the days and adds the line; "D" counts them and adds none.
        const char* check;  // "Tosk:PRVVerVaca"
        double days;
        bool line;
    };
    // A vacation that runs past the period is counted to day 30: from 20 January are 30 - 20 + 1 =
    // 11, although January has 31. From 10 February 2023 the 19 days to the 28th gain 2 and make
    // 21.
    const std::vector<Case> cases = {
        {"a return on 5 February, period of January", make_date(1, 1, 2026), make_date(1, 31, 2026),
         make_date(1, 1, 2026), make_date(1, 20, 2026), make_date(2, 5, 2026), "1", "S", 11, true},
        {"February completed to 30", make_date(2, 1, 2023), make_date(2, 28, 2023),
         make_date(2, 1, 2023), make_date(2, 10, 2023), make_date(3, 10, 2023), "1", "S", 21, true},
        {"the 5th to a return on the 20th", make_date(11, 1, 2026), make_date(11, 30, 2026),
         make_date(11, 1, 2026), make_date(11, 5, 2026), make_date(11, 20, 2026), "2", "S", 15,
         true},
        {"days only", make_date(11, 1, 2026), make_date(11, 30, 2026), make_date(11, 1, 2026),
         make_date(11, 5, 2026), make_date(11, 20, 2026), "1", "D", 15, false},
        {"a record of state blank is not counted", make_date(11, 1, 2026), make_date(11, 30, 2026),
         make_date(11, 1, 2026), make_date(11, 5, 2026), make_date(11, 20, 2026), "", "S", 0,
         false},
    };
    for (const Case& c : cases) {
        // Each case adds its record under the same year and number, and an earlier one left in
        // place would be counted as well.
        testkit::query("DELETE FROM VAC WHERE EMPLEADO = 'E001'");
        {
            rt::OpenedHere v(VAC);
            VAC.clear();
            VAC.EMPLEADO = "E001";
            VAC.ANO = 2026;
            VAC.CNS = 1;
            VAC.F_SAL_R = c.leaves;
            VAC.F_REG_R = c.returns;
            VAC.ESTADO = c.state;
            ASSERT_TRUE(VAC.add()) << rt::driver_message();
        }
        fresh();
        // The dates go straight into the buffers, without period(), so a case can use a month of
        // 2023 without a calendar row for it.
        CPR.F_INI = c.from;
        CPR.F_FIN = c.to;
        CPC.FECHAINI = c.month;
        p->opts["Tosk:PRVVerVaca"] = c.check;
        p->VERVACA();
        EXPECT_DOUBLE_EQ(p->DIASVAC, c.days) << c.what;
        // The flag follows the days, not the line: it is 1 with "D" too.
        EXPECT_EQ(p->vervaca, c.days > 0 ? 1 : 0) << c.what;
        EXPECT_EQ(lines().size(), c.line ? 1u : 0u) << c.what;
        if (c.line) {
            EXPECT_EQ(lines().front(), "VACE001 0001") << c.what;
            EXPECT_GT(p->VALORVACA, 0) << c.what;
        }
    }
}

// Without a salary record in force the employee is flagged and counted, with no line.
TEST_F(ProvisionEntry, AVacationWithoutASalaryRecordAddsNoLine) {
    // VERVACA takes the salary from this history; with no row the 5 days remain (from the 5th to a
    // return on the 10th) but have no value.
    testkit::query("DELETE FROM HSL WHERE EMPLEADO = 'E001'");
    {
        rt::OpenedHere v(VAC);
        VAC.clear();
        VAC.EMPLEADO = "E001";
        VAC.ANO = 2026;
        VAC.CNS = 1;
        VAC.F_SAL_R = make_date(12, 5, 2026);
        VAC.F_REG_R = make_date(12, 10, 2026);
        VAC.ESTADO = "1";
        ASSERT_TRUE(VAC.add()) << rt::driver_message();
    }
    p->opts["Tosk:PRVVerVaca"] = "S";
    p->VERVACA();
    EXPECT_EQ(p->vervaca, 1);
    EXPECT_DOUBLE_EQ(p->DIASVAC, 5);
    EXPECT_TRUE(lines().empty());
    EXPECT_DOUBLE_EQ(p->VALORVACA, 0);
}

// The daily salary of the weekly control, to the peso.
TEST_F(ProvisionEntry, TheDailySalaryOfTheWeeklyControl) {
    const double days =
        rt::to_number(testkit::query_value("SELECT DIAS_P FROM TNM WHERE TIPO_NOM = '01'"));
    // With 0 days the salary built below would be 0 and the division would prove nothing.
    ASSERT_GT(days, 0);
    // The salary is made a multiple of the type's days, so that the daily one comes to 12345.6
    // whatever the demo data say; 12346 then shows rounding, where cutting the decimals would give
    // 12345.
    testkit::query("UPDATE HSL SET SALARIO = " + rt::num_text(12345.6 * days) +
                   ", TPSALARIO = 'N' WHERE EMPLEADO = 'E001'");
    testkit::query("UPDATE EMP SET JORNADA = '' WHERE EMPLEADO = 'E001'");
    fresh();
    CPC.FECHAINI = make_date(12, 1, 2026);
    p->opts["Tosk:PRVCtrolSem"] = "M";
    p->CARGAR_QEMPB();
    // Loaded twice on purpose: the second load must not queue the employee again, as the size of 1
    // checks.
    p->CARGAR_QEMPB();
    ASSERT_EQ(p->QEMPB.size(), 1u);
    EXPECT_EQ(p->QEMPB[0].EMPLEADO, "E001");
    EXPECT_DOUBLE_EQ(p->QEMPB[0].SALARIOD, 12346);
}

// A payroll type without days per period: the daily salary is 0, with one trace line that
// names the routine and the employee, and no inf or NaN reaches the queue.
TEST_F(ProvisionEntry, APayrollTypeWithoutDaysGivesADailySalaryOf0) {
    // The days are the divisor of the daily salary, so this makes the division one by 0.
    testkit::query("UPDATE TNM SET DIAS_P = 0 WHERE TIPO_NOM = '01'");
    fresh();
    CPC.FECHAINI = make_date(12, 1, 2026);
    p->opts["Tosk:PRVCtrolSem"] = "M";
    p->CARGAR_QEMPB();
    ASSERT_EQ(p->QEMPB.size(), 1u);
    EXPECT_DOUBLE_EQ(p->QEMPB[0].SALARIOD, 0);
    EXPECT_TRUE(trace_has(" CARGAR_QEMPB: divisor 0, cociente 0 empleado E001"));
}

}  // namespace
