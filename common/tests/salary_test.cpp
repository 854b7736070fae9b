// The salary in force, the salary change inside a period, the salary at a date and the
// working-time factors.
#include "demo/salary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/employee_reads.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empm.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/currency.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// An employee with what the salary procedures read of the record.
struct Worker {
    std::string code = "E100";
    rt::Date seniority = make_date(1, 1, 2020);
    // The default is the null date, meaning no salary change is recorded.
    rt::Date last_change;
    std::string settled_by_periods = "1";  // EMP.IND_P_LIQ
    std::string working_day;               // EMP.JORNADA
    double part_time_hours = 0;            // EMP.N_HRS_P
    // The id of the salary row in force, matched against HSL.CNSHSL. With 0, or an id that no row
    // has, O_CNSHSL has to look the row up by date.
    std::int32_t pointer = 0;              // EMP.CNSHSL

    // Each setter returns the object itself so that a test can name just the fields it cares
    // about. The chain usually starts from a temporary, so the reference must not be kept beyond
    // the statement.
    Worker& named(std::string c) {
        code = std::move(c);
        return *this;
    }
    Worker& since(rt::Date d) {
        seniority = d;
        return *this;
    }
    Worker& changed(rt::Date d) {
        last_change = d;
        return *this;
    }
    Worker& settled(std::string s) {
        settled_by_periods = std::move(s);
        return *this;
    }
    Worker& day(std::string d) {
        working_day = std::move(d);
        return *this;
    }
    Worker& hours(double h) {
        part_time_hours = h;
        return *this;
    }
    Worker& points(std::int32_t p) {
        pointer = p;
        return *this;
    }
};

// What the database keeps of an employee, read without disturbing EMP's buffer.
struct StoredEmployee {
    bool found = false;
    std::string code;
    rt::Date last_change;
    std::int32_t pointer = 0;
};

// The salary procedures pass their results through table buffers and GLO. The set-up blanks all of
// these, so what a test reads afterwards was put there by the test or by the call.
class SalaryTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        // Trace lines name this concept, and the concept variables of the teaching load are stored
        // under it.
        TBC.CONCEPTO = "0001";
        // The casts give the list one element type; four pointers to different table classes could
        // not form an initializer list.
        for (rt::Table* t : {static_cast<rt::Table*>(&EMP), static_cast<rt::Table*>(&HSL),
                             static_cast<rt::Table*>(&TNM), static_cast<rt::Table*>(&EMPM)}) {
            t->clear();
        }
        // Current salary, current hourly salary and working-time factor; the next lines blank
        // their counterparts before a change, and the change date.
        GLO.W_SALA_ACT = GLO.W_SALH_ACT = GLO.HSLFCT = 0;
        GLO.W_SALH_ANT = GLO.HSLFCTANT = 0;
        GLO.W_F_CAMBIO = rt::no_date;
        GLO.CARGAINI = 0;
    }
    void TearDown() override {
        GLO.QCVR.free();
        testkit::DbTest::TearDown();
    }

    // The order of arguments differs from that of the row, which takes hours per month first and
    // days last. All three are doubles, so a swap would compile without a word.
    static void payroll_type(const std::string& code, double days, double hours_per_day,
                             double hours_per_month) {
        ASSERT_TRUE(demo::put_payroll_type({code, "Prueba", hours_per_month, hours_per_day, days}))
            << rt::driver_message();
    }
    // Writes the employee and leaves the stored record in EMP's buffer.
    static void put_worker(const Worker& w) {
        // Works in two steps: the demo helper creates the employee, then the record is read back
        // and the fields that drive the salary procedures are written into it.
        demo::EmployeeRow e;
        e.code = w.code;
        e.first_name = "Nombre";
        e.last_name = "Apellido";
        e.document = "1";
        e.hired = w.seniority;
        ASSERT_TRUE(demo::put_employee(e)) << rt::driver_message();
        // The table is closed when the function ends, but the buffer keeps the record. The last
        // put_worker of a test therefore decides which employee the procedures find in EMP.
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = w.code;
        // The record has to be read first, so that the put below changes this stored record.
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMP.F_ULT_SALAR = w.last_change;
        EMP.IND_P_LIQ = w.settled_by_periods;
        EMP.JORNADA = w.working_day;
        EMP.N_HRS_P = w.part_time_hours;
        EMP.CNSHSL = w.pointer;
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
    }
    // Returns the id of the row, which tests give to points() or compare with HSL.CNSHSL.
    // Part-time hours of 0 mean that the row states none.
    static std::int32_t salary_row(const std::string& employee, rt::Date from, double salary,
                                   const std::string& type = "", const std::string& payroll = "01",
                                   double part_time_hours = 0, const std::string& load = "") {
        demo::SalaryRow r;
        r.employee = employee;
        r.from = from;
        r.salary = salary;
        r.salary_type = type;
        r.payroll_type = payroll;
        r.part_time_hours = part_time_hours;
        r.teaching_load = load;
        std::int32_t id = 0;
        // EXPECT_TRUE is needed here: ASSERT_TRUE returns without a value and would not compile in
        // a function that returns an id.
        EXPECT_TRUE(demo::put_salary(r, &id)) << rt::driver_message();
        return id;
    }
    static void parameter(const std::string& key, const std::string& value,
                          const char* type = "Alfanumerica") {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        p.type = type;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    static void concept_variable(const std::string& concept_code, const std::string& variable,
                                 const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", variable, value}))
            << rt::driver_message();
    }
    // Reads the record through the same shared buffer and then puts the buffer back, so that a
    // test can compare what is stored with what the buffer holds at the same moment.
    static StoredEmployee stored(const std::string& code) {
        // Taken before the table is touched; without it, reading another employee here would
        // change the one the next call works for.
        const rt::RecordSnapshot kept = EMP.snapshot();
        StoredEmployee s;
        {
            rt::OpenedHere emp(EMP);
            EMP.clear();
            EMP.EMPLEADO = code;
            s.found = EMP.get(EMP.EMPLLAVE);
            // Clipped, because the field can come back with trailing blanks.
            s.code = EMP.EMPLEADO.clip();
            s.last_change = EMP.F_ULT_SALAR;
            s.pointer = EMP.CNSHSL;
        }
        EMP.restore(kept);
        return s;
    }
    static void delete_salary_row(std::int32_t id) {
        rt::OpenedHere hsl(HSL);
        HSL.clear();
        HSL.CNSHSL = id;
        ASSERT_TRUE(HSL.get(HSL.HSLLLAVE0));
        ASSERT_TRUE(HSL.remove());
        HSL.clear();
    }
    long notices() const { return ui_->count(rt::UiEvent::Notice); }
};

// ---- The row in force -------------------------------------------------------------------

TEST_F(SalaryTest, RowInForceByThePointerOrRepairedFromTheDateOfTheLastChange) {
    payroll_type("01", 15, 8, 240);
    const rt::Date march = make_date(3, 1, 2026);
    // Two rows are needed: the pointer names one and the date of the last change the other, which
    // shows which of the two wins.
    const std::int32_t january = salary_row("E100", make_date(1, 1, 2026), 1000);
    const std::int32_t on_change = salary_row("E100", march, 1200);

    // A sound pointer: the row it names, even when the date of the last change says other.
    put_worker(Worker().changed(march).points(january));
    // The answer 0 means that the row is loaded and the pointer needs no further care.
    EXPECT_EQ(O_CNSHSL(), 0);
    EXPECT_EQ(HSL.CNSHSL, january);
    EXPECT_EQ(HSL.SALARIO, 1000);
    EXPECT_EQ(stored("E100").pointer, january);

    // A pointer to a deleted row: the row dated on the last change, and the pointer stored.
    put_worker(Worker().changed(march).points(999));
    EXPECT_EQ(O_CNSHSL(), 0);
    EXPECT_EQ(HSL.CNSHSL, on_change);
    // The repair reaches both the buffer and the stored record, so the next call finds a sound
    // pointer.
    EXPECT_EQ(EMP.CNSHSL, on_change);
    EXPECT_EQ(stored("E100").pointer, on_change);
    EXPECT_TRUE(trace().empty());
}

// The repair accepts only a row dated exactly on the last change. A row from the day before,
// though it would be the latest one, does not count.
TEST_F(SalaryTest, NoRowOnTheDateOfTheLastChangeClearsTheRowAndTracesTheEmployee) {
    payroll_type("01", 15, 8, 240);
    salary_row("E100", make_date(2, 28, 2026), 1000);  // one day before the change
    // No row has the id 77, so the lookup has to go by the date.
    put_worker(Worker().changed(make_date(3, 1, 2026)).points(77));
    HSL.SALARIO = 5;  // whatever the buffer held
    EXPECT_EQ(O_CNSHSL(), 2);
    // The row buffer is blanked rather than left with the 5, so a caller that ignores the answer 2
    // reads a salary of 0.
    EXPECT_EQ(HSL.CNSHSL, 0);
    EXPECT_EQ(HSL.SALARIO, 0);
    EXPECT_EQ(trace(), std::vector<std::string>{
                           "Error en Historia salarial Empleado E100 01.03.2026 Revise la "
                           "historia salarial HSL EMP:CNSHSL 77"});
    // With nothing to replace it, the broken pointer stays as it was stored.
    EXPECT_EQ(stored("E100").pointer, 77);
}

TEST_F(SalaryTest, ARepairThatCannotBeStoredLoadsTheRowAndAnswersOne) {
    payroll_type("01", 15, 8, 240);
    const rt::Date march = make_date(3, 1, 2026);
    const std::int32_t row = salary_row("E200", march, 1200);
    // A buffer that did not come from the table: there is no record to store it in.
    EMP.clear();
    EMP.EMPLEADO = "E200";
    EMP.F_ULT_SALAR = march;
    // The answer 1 is a partial success: the row is usable, but the pointer was not saved and the
    // next call will have to repair it again.
    EXPECT_EQ(O_CNSHSL(), 1);
    EXPECT_EQ(HSL.CNSHSL, row);
    EXPECT_EQ(HSL.SALARIO, 1200);
}

TEST_F(SalaryTest, ABlankEmployeeLooksNothingUp) {
    // A marker value: it must still be there afterwards, since for a blank employee the row buffer
    // is neither read into nor cleared.
    HSL.SALARIO = 5;
    EMP.clear();
    EXPECT_EQ(O_CNSHSL(), 0);
    EXPECT_EQ(HSL.SALARIO, 5);
    EXPECT_TRUE(trace().empty());
}

// ---- The salary change inside the period ----------------------------------------------------

// Rows of 1 January (1000, type blank) and 1 March (1200), the last change on 1 March, a
// payroll type of 15 days of 8 hours; the run has put the current salary in the globals.
class SalaryChangeTest : public SalaryTest {
  protected:
    void SetUp() override {
        SalaryTest::SetUp();
        // A period of 15 days of 8 hours has 120 hours, the divisor of the hourly salaries
        // expected below.
        payroll_type("01", 15, 8, 240);
        january_ = salary_row("E100", make_date(1, 1, 2026), 1000);
        march_ = salary_row("E100", make_date(3, 1, 2026), 1200);
        load_type("01");
    }
    // O_CHGSAL divides by the days and hours found in TNM's buffer. The buffer outlives the
    // closing of the table, and a test can call this again to change the type.
    static void load_type(const char* code) {
        rt::OpenedHere tnm(TNM);
        TNM.clear();
        TNM.TIPO_NOM = code;
        ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
    }
    // Plays the part of the run that calls O_CHGSAL: the current salary is 1200 and its hourly
    // value 1200 / 120 = 10. It has to be repeated before each call, because the call can
    // overwrite these globals.
    void run_set_up() const {
        GLO.W_SALA_ACT = 1200;
        GLO.W_SALH_ACT = 10;
        GLO.HSLFCT = 1;
        // What a previous employee left.
        GLO.W_SALH_ANT = 99;
        GLO.HSLFCTANT = 99;
        // An arbitrary but valid date, which shows that the change date of an earlier call is
        // always replaced.
        GLO.W_F_CAMBIO = rt::Date::from_day_number(99);
    }
    std::int32_t january_ = 0, march_ = 0;
};

TEST_F(SalaryChangeTest, ARaiseOnTheFirstOfMarchSeenFromThreePeriods) {
    // The expected hourly salary and factor before the change are 0 when no change is reported.
    // The last member tells which of the two rows the pointer in the buffer names afterwards.
    struct Case {
        const char* name;
        std::string settled_by_periods;
        rt::Date seniority, from, to;
        rt::Date result;
        double salh_ant, fct_ant, sala_act, salh_act;
        bool pointer_to_january;
    };
    const rt::Date march = make_date(3, 1, 2026);
    // The January salary is worth 1000 / 120 an hour. In the third case the period ends before the
    // raise, so no change is reported; instead the current salary itself is replaced by January's.
    // The last case has the same period as the second, but the review starts on 1 December 2025,
    // so the raise lies inside it.
    const Case cases[] = {
        {"16 Feb - 15 Mar: the change falls inside", "1", make_date(1, 1, 2020),
         make_date(2, 16, 2026), make_date(3, 15, 2026), march, 1000.0 / 120, 1, 1200, 10, false},
        {"1 - 15 Mar: a change on the first day is none", "1", make_date(1, 1, 2020),
         make_date(3, 1, 2026), make_date(3, 15, 2026), rt::no_date, 0, 0, 1200, 10, false},
        {"1 - 15 Feb again after the raise: paid with the salary before it", "1",
         make_date(1, 1, 2020), make_date(2, 1, 2026), make_date(2, 15, 2026), rt::no_date, 0, 0,
         1000, 1000.0 / 120, true},
        {"not settled by periods: reviewed from the seniority date", "", make_date(12, 1, 2025),
         make_date(3, 1, 2026), make_date(3, 15, 2026), march, 1000.0 / 120, 1, 1200, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The employee is written anew for each case, because the third one leaves the pointer in
        // the buffer on the January row.
        put_worker(Worker()
                       .since(c.seniority)
                       .changed(march)
                       .settled(c.settled_by_periods)
                       .points(march_));
        run_set_up();
        // The change date is both returned and left in W_F_CAMBIO; callers may use either.
        EXPECT_EQ(O_CHGSAL(c.from, c.to), c.result);
        EXPECT_EQ(GLO.W_F_CAMBIO, c.result);
        EXPECT_DOUBLE_EQ(GLO.W_SALH_ANT, c.salh_ant);
        EXPECT_DOUBLE_EQ(GLO.HSLFCTANT, c.fct_ant);
        EXPECT_DOUBLE_EQ(GLO.W_SALA_ACT, c.sala_act);
        EXPECT_DOUBLE_EQ(GLO.W_SALH_ACT, c.salh_act);
        EXPECT_EQ(GLO.HSLFCT, 1);
        EXPECT_EQ(EMP.CNSHSL, c.pointer_to_january ? january_ : march_);
        // The pointer moves in the buffer only; the record keeps the row in force.
        EXPECT_EQ(stored("E100").pointer, march_);
    }
    EXPECT_TRUE(trace().empty());
}

// Either missing end stops the review. The results of an earlier employee are still cleared, but
// the current salary set by the run is kept, so the settlement goes on as if nothing had changed.
TEST_F(SalaryChangeTest, AMissingPeriodDateIsTracedAndLeavesTheRunsSalary) {
    struct Case {
        rt::Date from, to;
        const char* line;
    };
    const Case cases[] = {
        {rt::no_date, make_date(3, 15, 2026),
         "*ERROR En o_chgsal F_ini viene en cero CAMBIO DE SALARIO NO REVISADO"},
        {make_date(2, 16, 2026), rt::no_date,
         "*ERROR En o_chgsal F_Fin viene en cero CAMBIO DE SALARIO NO REVISADO"},
    };
    put_worker(Worker().changed(make_date(3, 1, 2026)).points(march_));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run_set_up();
        EXPECT_EQ(O_CHGSAL(c.from, c.to), rt::no_date);
        EXPECT_EQ(trace().back(), c.line);
        EXPECT_EQ(GLO.W_F_CAMBIO, rt::no_date);
        EXPECT_EQ(GLO.W_SALH_ANT, 0);
        EXPECT_EQ(GLO.HSLFCTANT, 0);
        EXPECT_EQ(GLO.W_SALA_ACT, 1200);
        EXPECT_EQ(GLO.W_SALH_ACT, 10);
    }
    // One line for each missing date and nothing else.
    EXPECT_EQ(trace().size(), 2u);
}

TEST_F(SalaryChangeTest, ARowWorthNothingBeforeTheChangeReportsNoChange) {
    {
        // The row is changed in place and keeps its id and date, so it is still found as the row
        // before the raise.
        rt::OpenedHere hsl(HSL);
        HSL.clear();
        HSL.CNSHSL = january_;
        ASSERT_TRUE(HSL.get(HSL.HSLLLAVE0));
        HSL.SALARIO = 0;
        ASSERT_TRUE(HSL.put());
    }
    put_worker(Worker().changed(make_date(3, 1, 2026)).points(march_));
    run_set_up();
    // The raise does fall inside this period, as the earlier test shows; it goes unreported
    // because the salary before it is worth 0.
    EXPECT_EQ(O_CHGSAL(make_date(2, 16, 2026), make_date(3, 15, 2026)), rt::no_date);
    EXPECT_EQ(GLO.W_SALH_ANT, 0);
    EXPECT_EQ(GLO.HSLFCTANT, 0);
}

TEST_F(SalaryChangeTest, ARowPaidByTeachingSubjectsIsWorthItsLoadWhenTheLoadGivesAValue) {
    // The January row is paid per hour of subject ("D"); its load gives 10 an hour when the
    // subject belongs to the concept's grouping.
    {
        rt::OpenedHere hsl(HSL);
        HSL.clear();
        HSL.CNSHSL = january_;
        ASSERT_TRUE(HSL.get(HSL.HSLLLAVE0));
        // The row's own salary differs from the worth of its load, so the two ways of valuing it
        // can be told apart.
        HSL.SALARIO = 500;
        HSL.TPSALARIO = "D";
        HSL.CNSEMD = "L1";
        ASSERT_TRUE(HSL.put());
    }
    concept_variable("0001", "Prs:AgrupEMPMD", "CATD");
    concept_variable("0001", "Debug", "1");
    // The grouping holds subject 0101 only, which leaves the second subject and its 50 an hour out
    // of the load.
    ASSERT_TRUE(demo::put_grouping({"CATD", "0101", "Cátedra"}));
    ASSERT_TRUE(demo::put_teaching_subject({"E100", "L1", "0101", 10, "D", "1", 1}));
    ASSERT_TRUE(demo::put_teaching_subject({"E100", "L1", "0999", 50, "D", "1", 1}));  // not in it

    put_worker(Worker().changed(make_date(3, 1, 2026)).points(march_));
    run_set_up();
    // The period lies wholly before the raise, so the January row becomes the current salary: 10
    // an hour times 15 days of 8 hours gives 1200.
    EXPECT_EQ(O_CHGSAL(make_date(2, 1, 2026), make_date(2, 15, 2026)), rt::no_date);
    EXPECT_DOUBLE_EQ(GLO.W_SALA_ACT, 1200);
    EXPECT_DOUBLE_EQ(GLO.W_SALH_ACT, 10);
    EXPECT_EQ(GLO.HSLFCT, 1);
    // The amounts above equal those that run_set_up puts in place, so these two lines are the
    // evidence that the load was valued.
    const auto lines = trace();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " Ver O_Chgsal ASIGNATURA HSL:TPSALARIO D LOC:AGRUPA CATD"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "    FIN ASIGNATURA SALARIO PERIODO 1200 TNM:HRS_DIA 8 TNM:DIAS_P 15"),
              lines.end());

    // Without subjects in the grouping the row counts with its own salary.
    concept_variable("0001", "Prs:AgrupEMPMD", "OTRA");
    run_set_up();
    EXPECT_EQ(O_CHGSAL(make_date(2, 1, 2026), make_date(2, 15, 2026)), rt::no_date);
    // With no subject to value, the row's own 500 takes over, spread over the 120 hours of the
    // period.
    EXPECT_DOUBLE_EQ(GLO.W_SALA_ACT, 500);
    EXPECT_DOUBLE_EQ(GLO.W_SALH_ACT, 500.0 / 120);
}

TEST_F(SalaryChangeTest, APayrollTypeWithoutHoursGivesAnHourlySalaryOfZeroAndOneLine) {
    // Zero hours a day make the hours of the period 15 * 0 = 0, and the hourly salary would be a
    // division by zero.
    payroll_type("00", 15, 0, 0);
    load_type("00");
    put_worker(Worker().changed(make_date(3, 1, 2026)).points(march_));
    run_set_up();
    // The change is still reported with its date; only the hourly salary before it is 0.
    EXPECT_EQ(O_CHGSAL(make_date(2, 16, 2026), make_date(3, 15, 2026)), make_date(3, 1, 2026));
    EXPECT_EQ(GLO.W_SALH_ANT, 0);
    const auto lines = trace();
    // The replaced division leaves exactly one line, naming the procedure, the employee and the
    // concept so that the payroll type can be corrected.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("O_CHGSAL"), std::string::npos);
    EXPECT_NE(lines[0].find("Empleado E100"), std::string::npos);
    EXPECT_NE(lines[0].find("Concepto 0001"), std::string::npos);
}

TEST_F(SalaryChangeTest, AHistoryThatCannotBeReadStopsWithTheErrorNumberAndTheDriversWords) {
    put_worker(Worker().changed(make_date(3, 1, 2026)).points(march_));
    // Dropped only after the employee and the salary rows are stored, so that O_CHGSAL is the
    // first to meet the missing table.
    ASSERT_TRUE(db().exec("DROP TABLE HSL")) << rt::driver_message();
    run_set_up();
    EXPECT_EQ(O_CHGSAL(make_date(2, 16, 2026), make_date(3, 15, 2026)), rt::no_date);
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    const std::string& text = ui_->events.back().text;
    // This message opens with the error number, followed by the driver's own words.
    EXPECT_EQ(text.rfind(std::to_string(rt::kBadStatement) + " ", 0), 0u) << text;
    EXPECT_NE(
        text.find(testkit::by_engine("no such table: HSL", "relation \"hsl\" does not exist")),
        std::string::npos)
        << text;
    // No change is reported and the run's salary stays, so a failed read looks to the caller like
    // a period without a change.
    EXPECT_EQ(GLO.W_F_CAMBIO, rt::no_date);
    EXPECT_EQ(GLO.W_SALA_ACT, 1200);

    // The history factor reports in the traced form: under the web host a line, and the
    // factor of a row that could not be read.
    set_web_host(true);
    // Starts the count again, so that the 1 below belongs to the next call alone.
    rt::reset_failure_count();
    TNM.DIAS_P = 15;
    TNM.HRS_DIA = 8;
    EXPECT_EQ(O_FACTOR_HSL("", make_date(3, 1, 2026)), 1);
    // Still the one Stop of the call before; the web host adds none.
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(trace().back().rfind(" ERROR ", 0), 0u);
    EXPECT_NE(trace().back().find(" ERROR_SQL  SELECT * FROM HSL  WHERE  HSL.EMPLEADO = 'E100' "
                                  "ORDER BY  HSL.F_AUMENTO"),
              std::string::npos);
}

// ---- The salary at a date -------------------------------------------------------------------

TEST_F(SalaryTest, MonthlySalaryInEachForm) {
    // 960 for 30 days of 8 hours, 240 hours a month, and a part-time row of 120 hours.
    payroll_type("M1", 30, 8, 240);
    const rt::Date from = make_date(1, 1, 2026);
    // The row states 120 part-time hours, which replace the 240 monthly hours of the payroll type
    // in the monthly form.
    const std::int32_t row = salary_row("E100", from, 960, "", "M1", 120);
    put_worker(Worker().changed(from).points(row));
    struct Case {
        const char* form;
        double expected;
    };
    // One hour is worth 960 / 240 = 4. The month is 4 * 120 = 480 and the day 4 * 8 = 32; any
    // other form gives the row's salary as it stands. Case and trailing blanks of the form do not
    // matter.
    for (const Case& c : {Case{"M", 480}, Case{"m ", 480}, Case{"H", 4}, Case{"D", 32},
                          Case{"X", 960}, Case{"", 960}}) {
        SCOPED_TRACE(c.form);
        EXPECT_DOUBLE_EQ(O_SALARIOMEN("E100", make_date(6, 1, 2026), c.form, 1), c.expected);
    }
    // The monthly form is a whole amount, halves away from zero.
    salary_row("E100", from, 960.6, "", "M1", 120);
    EXPECT_EQ(O_SALARIOMEN("E100", make_date(6, 1, 2026), "M", 1), 480);  // 480.3
    salary_row("E100", from, 961, "", "M1", 120);
    EXPECT_EQ(O_SALARIOMEN("E100", make_date(6, 1, 2026), "M", 1), 481);  // 480.5
    EXPECT_EQ(notices(), 0);
}

// For a date on or after the last change the row in force applies, whatever later rows exist. An
// earlier date takes the latest row that is not after it, and a date older than the whole history
// falls back on the row in force.
TEST_F(SalaryTest, MonthlySalaryTakesTheRowInForceAtTheDateButNoneAfterTheLastChange) {
    payroll_type("01", 15, 8, 240);
    salary_row("E100", make_date(1, 1, 2026), 1000);
    const std::int32_t march = salary_row("E100", make_date(3, 1, 2026), 1200);
    salary_row("E100", make_date(6, 1, 2026), 1500);  // entered ahead, not yet in force
    put_worker(Worker().changed(make_date(3, 1, 2026)).points(march));
    struct Case {
        rt::Date date;
        double expected;
    };
    // Both edges are covered: 28 February still gives 1000, and 1 March, the day of the last
    // change, already gives 1200.
    const Case cases[] = {
        {make_date(2, 15, 2026), 1000},  // the January row was in force
        {make_date(1, 1, 2026), 1000},   // a row applies from its own date
        {make_date(2, 28, 2026), 1000},
        {make_date(3, 1, 2026), 1200},   // from the last change on: the row in force
        {make_date(7, 1, 2026), 1200},   // the June row is never taken
        {make_date(12, 1, 2025), 1200},  // before the history: the row in force
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::format_date(c.date, "@D6"));
        EXPECT_EQ(O_SALARIOMEN("E100", c.date, "X", 1), c.expected);
        EXPECT_EQ(EMP.EMPLEADO.clip(), "E100");
    }
}

TEST_F(SalaryTest, MonthlySalaryFetchesTheEmployeeAskedFor) {
    payroll_type("01", 15, 8, 240);
    const std::int32_t other = salary_row("E200", make_date(1, 1, 2026), 3000);
    put_worker(Worker().named("E200").changed(make_date(1, 1, 2026)).points(other));
    const std::int32_t mine = salary_row("E100", make_date(1, 1, 2026), 1000);
    // Written last, so the buffer holds E100 when E200 is asked for below.
    put_worker(Worker().changed(make_date(1, 1, 2026)).points(mine));
    EXPECT_EQ(O_SALARIOMEN("E200", make_date(2, 1, 2026), "X", 1), 3000);
    // The call leaves the employee asked for in EMP's buffer; a caller that was working on another
    // one has to read it again.
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E200");
    EXPECT_EQ(HSL.EMPLEADO.clip(), "E200");
}

TEST_F(SalaryTest, SalaryReaderFailuresAreToldOnlyWhenAskedAndUnderTheWebHostAsTraceLines) {
    payroll_type("01", 15, 8, 240);
    // E300 has no history; E400's row names a payroll type that does not exist.
    put_worker(Worker().named("E300").changed(make_date(1, 1, 2026)).points(5));
    // The row itself is sound, so the salary is found and only the lookup of its payroll type
    // fails.
    const std::int32_t row = salary_row("E400", make_date(1, 1, 2026), 1000, "", "ZZ");
    put_worker(Worker().named("E400").changed(make_date(1, 1, 2026)).points(row));

    // The call takes the flag that asks for the failure to be told. On the desktop it arrives as a
    // notice with a text and a caption; under the web host the same content is one trace line.
    struct Case {
        const char* name;
        std::function<double(std::uint8_t)> call;
        std::string web_line, text, caption;
    };
    const std::vector<Case> cases = {
        {"O_SALARIOMEN, no such employee",
         [](std::uint8_t r) { return O_SALARIOMEN("E999", make_date(2, 1, 2026), "M", r); },
         "O_SALRIOMEN Empleado no encontrado E999", "O_SALRIOMEN Empleado no encontrado ", "E999"},
        {"O_SALARIOMEN, no salary (the employee as passed)",
         [](std::uint8_t r) { return O_SALARIOMEN("E300 ", make_date(2, 1, 2026), "M", r); },
         "O_SALRIOMEN Empleado E300  sin salario definido Error de Informacion",
         "O_SALRIOMEN Empleado E300  sin salario definido", "Error de Informacion"},
        {"O_SALARIOMEN, the row's payroll type does not exist",
         [](std::uint8_t r) { return O_SALARIOMEN("E400", make_date(2, 1, 2026), "M", r); },
         "O_SALRIOMEN Tipo de Nomina no encontrada ZZ", "O_SALRIOMEN Tipo de Nomina no encontrada ",
         "ZZ"},
        {"O_SALARIO, the payroll type does not exist",
         [](std::uint8_t r) { return O_SALARIO("QQ ", "E400", make_date(1, 1, 2026), 0, "M", r); },
         "Tipo de Nomina no encontrada QQ", "Tipo de Nomina no encontrada", "QQ"},
        {"O_SALARIO, no salary",
         [](std::uint8_t r) { return O_SALARIO("01", "E300 ", make_date(1, 1, 2026), 0, "M", r); },
         "Empleado sin salario E300", "Empleado sin salario ", "E300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each failure is run four times: on the desktop and under the web host, first unasked and
        // then asked.
        for (bool web : {false, true}) {
            set_web_host(web);
            // notices() counts all recorded events, so those of the previous round have to go
            // first.
            ui_->events.clear();
            rt::reset_failure_count();
            // Unasked, the failure is only the answer 0 (and the lookups' own lines).
            const std::size_t before = trace().size();
            // Cleared before both calls, so that the second one repeats the same lookups and
            // leaves the same number of lines.
            EMP.clear();
            EXPECT_EQ(c.call(0), 0);
            EXPECT_EQ(notices(), 0);
            // Lines the lookups write on their own account. The asked call writes them again,
            // hence twice this number in the checks below, plus one line for the failure itself
            // under the web host.
            const std::size_t quiet = trace().size() - before;
            EMP.clear();
            EXPECT_EQ(c.call(1), 0);
            const auto lines = trace();
            if (web) {
                EXPECT_EQ(notices(), 0);
                EXPECT_EQ(lines.back(), c.web_line);
                EXPECT_EQ(lines.size(), before + 2 * quiet + 1);
                EXPECT_EQ(rt::failure_count(), 1);
            } else {
                // Asserted, because the next lines read the last event and the list must not be
                // empty.
                ASSERT_EQ(notices(), 1);
                EXPECT_EQ(ui_->events.back().text, c.text);
                EXPECT_EQ(ui_->events.back().caption, c.caption);
                EXPECT_EQ(lines.size(), before + 2 * quiet);
            }
        }
    }
}

// The row pays 1200 for a period of 15 days or 120 hours: 80 a day, 10 an hour and 10 * 240 = 2400
// a month.
TEST_F(SalaryTest, SalaryInEachFormAndTimesTheWorkingTimeFactor) {
    payroll_type("01", 15, 8, 240);
    const rt::Date from = make_date(1, 1, 2026);
    const std::int32_t row = salary_row("E100", from, 1200);
    struct Case {
        const char* form;
        std::uint8_t apply_factor;
        const char* working_day;
        double expected;
    };
    // The factor needs both the flag and a part-time working day: 60 of 120 hours halve the
    // amounts, while "d" with the flag but a blank working day stays at 80.
    const Case cases[] = {
        {"D", 0, "", 80}, {"M", 0, "", 2400}, {"H", 0, "", 10},    {"X", 0, "", 1200},
        {"d", 1, "", 80}, {"H", 1, "P", 5},   {"M", 1, "P", 1200}, {"X", 1, "P", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.working_day);
        // The 60 hours are stored in every case; with a blank working day they must have no
        // effect.
        put_worker(Worker().changed(from).day(c.working_day).hours(60).points(row));
        EXPECT_DOUBLE_EQ(O_SALARIO("01", "E100", from, c.apply_factor, c.form, 1), c.expected);
    }
    EXPECT_EQ(notices(), 0);
}

// The employee in the buffer is not the one asked for: the answer is never that employee's
// salary, and no employee record is written.
TEST_F(SalaryTest, SalaryOfAnotherEmployeeNeverTakesTheBuffersRowNorStoresTheEmployee) {
    payroll_type("01", 15, 8, 240);
    const rt::Date jan = make_date(1, 1, 2026);
    const rt::Date feb = make_date(2, 1, 2026);
    const std::int32_t e1_row = salary_row("E100", jan, 5000);
    const std::int32_t e2_jan = salary_row("E200", jan, 1000);
    const std::int32_t e2_feb = salary_row("E200", feb, 1100);
    // E200's pointer is broken: only the row dated at the date asked can be found.
    put_worker(Worker().named("E200").changed(feb).points(4242));
    // Stored second so that E100 is the one in the buffer. Its 30 hours would give a factor of 30
    // / 120 = 0.25, which turns 1000 into 250 if it were applied to E200.
    put_worker(Worker().named("E100").changed(jan).day("P").hours(30).points(e1_row));
    // The whole buffer is kept, so that a change to any field of it shows up after a call for
    // another employee.
    const rt::RecordSnapshot buffer = EMP.snapshot();

    struct Case {
        rt::Date date;
        double expected;
        std::int32_t row;
    };
    // For 15 January there is no row with that date. The January row would still be in force, but
    // with the pointer broken the search goes by exact date, so the answer is 0.
    for (const Case& c :
         {Case{jan, 1000, e2_jan}, Case{feb, 1100, e2_feb}, Case{make_date(1, 15, 2026), 0, 0}}) {
        SCOPED_TRACE(rt::format_date(c.date, "@D6"));
        // E200 works full time: E100's part-time factor must not apply to E200.
        EXPECT_DOUBLE_EQ(O_SALARIO("01", "E200", c.date, 1, "X", 0), c.expected);
        // The row buffer must match the answer: the row found or, when there is none, a blank one
        // instead of E100's.
        EXPECT_EQ(HSL.CNSHSL, c.row);
        if (c.row == 0) {
            EXPECT_TRUE(HSL.EMPLEADO.blank());
        }
        EXPECT_EQ(EMP.snapshot(), buffer);
    }
    const StoredEmployee e1 = stored("E100"), e2 = stored("E200");
    EXPECT_EQ(e1.code, "E100");
    EXPECT_EQ(e1.last_change, jan);
    EXPECT_EQ(e1.pointer, e1_row);
    EXPECT_EQ(e2.last_change, feb);
    // Unlike O_CNSHSL for the employee in the buffer, this call does not repair the pointer.
    EXPECT_EQ(e2.pointer, 4242);

    // An employee without a record: its own row dated at the date, and nothing written.
    salary_row("E300", jan, 700);
    EXPECT_DOUBLE_EQ(O_SALARIO("01", "E300", jan, 1, "X", 0), 700);
    // Asking for an employee with a salary history but no record must not create the record.
    EXPECT_FALSE(stored("E300").found);
    EXPECT_EQ(EMP.snapshot(), buffer);
}

// First both tables are closed beforehand and must be closed again; then HSL is opened by the
// caller and must stay open, while TNM is still closed by the call.
TEST_F(SalaryTest, TheReadersCloseOnlyTheTablesTheyOpened) {
    payroll_type("01", 15, 8, 240);
    const rt::Date from = make_date(1, 1, 2026);
    const std::int32_t row = salary_row("E100", from, 1200);
    put_worker(Worker().changed(from).points(row));
    EXPECT_EQ(O_SALARIOMEN("E100", from, "X", 1), 1200);
    EXPECT_FALSE(HSL.is_open());
    EXPECT_FALSE(TNM.is_open());
    ASSERT_TRUE(HSL.open());
    EXPECT_EQ(O_SALARIO("01", "E100", from, 0, "X", 1), 1200);
    EXPECT_TRUE(HSL.is_open());
    EXPECT_FALSE(TNM.is_open());
    // The buffers keep the rows read, whether or not the call closed the table.
    EXPECT_EQ(HSL.SALARIO, 1200);
    EXPECT_EQ(TNM.TIPO_NOM.clip(), "01");
}

// ---- Working-time factors -------------------------------------------------------------------

TEST_F(SalaryTest, FactorOfAPartTimeEmployee) {
    struct Case {
        const char* name;
        const char* type;
        const char* factor_jornada;  // nullptr: not set up (default "S")
        const char* hours_jor;       // nullptr: not set up (default "8")
        double hrs_dia;
        double expected;
    };
    // The factor is the employee's 60 hours over the days times the hours of a day: 60 / (15 * 8)
    // = 0.5. With "N" the day is the payroll type's, 60 / (15 * 7.5); with six hours it is 60 /
    // (15 * 6). Hours that are not a positive number count as eight.
    const Case cases[] = {
        {"defaults", "P", nullptr, nullptr, 7, 60.0 / 120},
        {"part-time hours per day", "P", "S", "8", 7, 0.5},
        {"the payroll type's hours", "P", "N", "8", 7.5, 60 / 112.5},
        {"lower case", "p", "s", "8", 7, 0.5},
        {"six hours", "P", "S", "6", 7, 60.0 / 90},
        {"zero hours read as eight", "P", "S", "0", 7, 0.5},
        {"negative hours read as eight", "P", "S", "-4", 7, 0.5},
        {"not a number reads as eight", "P", "S", "ocho", 7, 0.5},
        {"another type works full time", "C", "S", "8", 7, 1},
        {"blank type works full time", "", "S", "8", 7, 1},
    };
    put_worker(Worker().day("P").hours(60));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameters stay stored from one case to the next. The case that relies on the defaults
        // must therefore come first, before the others store a value.
        if (c.factor_jornada) parameter("LIQ:FactorJornada", c.factor_jornada);
        if (c.hours_jor) parameter("Sys:TNMHrs_JOR", c.hours_jor, "Numerica");
        TNM.DIAS_P = 15;
        TNM.HRS_DIA = c.hrs_dia;
        EXPECT_DOUBLE_EQ(O_FACTOR(c.type), c.expected);
    }
}

TEST_F(SalaryTest, FactorOverAPeriodWithoutDaysIsZeroWithOneTraceLine) {
    put_worker(Worker().day("P").hours(60));
    // No days give a period of 0 hours; the answer has to be 0 and not the result of a division by
    // zero.
    TNM.DIAS_P = 0;
    TNM.HRS_DIA = 8;
    EXPECT_EQ(O_FACTOR("P"), 0);
    const auto lines = trace();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("O_FACTOR"), std::string::npos);
    EXPECT_NE(lines[0].find("Empleado E100"), std::string::npos);
    EXPECT_NE(lines[0].find("Concepto 0001"), std::string::npos);
}

TEST_F(SalaryTest, FactorFromTheHistoryRowInForceAtTheDate) {
    const rt::Date june = make_date(6, 1, 2026);
    salary_row("E100", make_date(1, 1, 2026), 1000);  // full time
    // Over the 120 hours of the period these 96 give a factor of 0.8, distinct from the 0.5 of the
    // employee's own 60 hours.
    salary_row("E100", june, 1000, "", "01", 96);     // 96 hours of 120 from June
    struct Case {
        const char* name;
        const char* type;
        rt::Date date;
        const char* from_history;  // "Sys:FactorHSL"
        double expected;
    };
    // With a date, the latest row not after it decides: its hours if it states some, otherwise
    // full time, even for a part-time employee. The employee's own hours come in only when there
    // is no date or the parameter says "N" in either case; a blank parameter leaves the history
    // on.
    const Case cases[] = {
        {"a row on the date gives its hours", "", june, "", 0.8},
        {"a row dated the day after is not taken", "", june - 1, "", 1},
        {"any later date", "", make_date(12, 1, 2026), "", 0.8},
        {"a part-time employee whose row gives none works full", "P", june - 1, "", 1},
        {"the history over the part-time employee's own hours", "P", june, "", 0.8},
        {"no date: the employee's factor", "P", rt::no_date, "", 0.5},
        {"history switched off", "P", june, "n", 0.5},
        {"history switched off, full time", "", june, "N", 1},
    };
    put_worker(Worker().day("P").hours(60));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parameter("Sys:FactorHSL", c.from_history);
        TNM.DIAS_P = 15;
        TNM.HRS_DIA = 8;
        EXPECT_DOUBLE_EQ(O_FACTOR_HSL(c.type, c.date), c.expected);
    }
}

// Inside a computation the history already read may be reused. These cases check that a reused
// answer cannot be told from a fresh one: same factor, same row left in the buffer, same error
// state and same open or closed table.
TEST_F(SalaryTest, FactorFromTheHistoryKeptInTheComputationFollowsTheEmployeeAndTheDate) {
    const rt::Date june = make_date(6, 1, 2026), december = make_date(12, 1, 2026);
    salary_row("E100", make_date(1, 1, 2026), 1000);  // full time
    const std::int32_t part_time = salary_row("E100", june, 1000, "", "01", 96);
    const std::int32_t other = salary_row("E200", make_date(1, 1, 2026), 1000, "", "01", 60);
    put_worker(Worker());
    TNM.HRS_DIA = 8;
    constexpr int past_end = rt::kNoRecordAvailable;
    struct Case {
        const char* name;
        // Runs after the days are set back to 15, so that a case can override them or switch the
        // employee.
        std::function<void()> before;
        rt::Date date;
        double expected;
        std::int32_t row_left;  // the history row in the buffer after the call
        int code;               // the error state the reading leaves
    };
    // The kept data must follow the employee and the date, and what is kept has to be the hours,
    // not the factor: with 10 days instead of 15 the same 96 hours give 96 / 80 = 1.2. For the day
    // before June the reading has to fetch the June row to know where to stop, so that row stays
    // in the buffer.
    const Case cases[] = {
        {"the row in force, read to the end", [] {}, june, 0.8, part_time, past_end},
        {"the day before it: the reading stops at the later row", [] {}, june - 1, 1, part_time,
         rt::kNoError},
        {"the same date again", [] {}, june, 0.8, part_time, past_end},
        {"another employee's history", [] { EMP.EMPLEADO = "E200"; }, june, 0.5, other, past_end},
        {"the first employee again", [] { EMP.EMPLEADO = "E100"; }, june, 0.8, part_time, past_end},
        {"fewer days in the period", [] { TNM.DIAS_P = 10; }, june, 1.2, part_time, past_end},
    };
    // Lives to the end of the test, so the calls after the loop also run inside the same
    // computation.
    employee_reads::Scope computation;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNM.DIAS_P = 15;
        c.before();
        // Emptied before each call; the row found afterwards must have been put there by the call,
        // even when the history was not read again.
        HSL.clear();
        EXPECT_DOUBLE_EQ(O_FACTOR_HSL("", c.date), c.expected);
        EXPECT_EQ(HSL.CNSHSL, c.row_left);
        EXPECT_FALSE(HSL.is_open());
        EXPECT_EQ(rt::error_code(), c.code);
    }
    // With the history open (as a run keeps it) the kept hours are given alike, and the
    // table stays open.
    EMP.EMPLEADO = "E100";
    TNM.DIAS_P = 15;
    EXPECT_DOUBLE_EQ(O_FACTOR_HSL("", december), 0.8);
    ASSERT_TRUE(HSL.open());
    HSL.clear();
    EXPECT_DOUBLE_EQ(O_FACTOR_HSL("", december), 0.8);
    EXPECT_EQ(HSL.CNSHSL, part_time);
    EXPECT_EQ(rt::error_code(), past_end);
    EXPECT_TRUE(HSL.is_open());
    // The test opened the table itself, so the test closes it.
    HSL.close();
}

TEST_F(SalaryTest, FactorOfATeachingLoadWithAndWithoutItsCap) {
    // 20 hours times 1.5 and 10 hours whose factor does not count: 40 hours of 240.
    ASSERT_TRUE(demo::put_teaching_subject({"E100", "L1", "0101", 20, "H", "1", 1.5}));
    ASSERT_TRUE(demo::put_teaching_subject({"E100", "L1", "0102", 10, "H", "0", 7}));
    // Belongs to another load, so its 99 hours must stay out of the sum.
    ASSERT_TRUE(demo::put_teaching_subject({"E100", "L2", "0103", 99, "H", "1", 1}));
    put_worker(Worker());
    // With 8 hours a day this makes a period of 240 hours, the divisor of the factors below.
    TNM.DIAS_P = 30;
    TNM.HRS_DIA = 8;
    HSL.SALARIO = 2400;  // 10 an hour: the load is worth 400
    EXPECT_DOUBLE_EQ(O_FCTHSL("E100", "L1", "H"), 40.0 / 240);
    // Without a cap the share in CARGAINI is not touched.
    EXPECT_EQ(GLO.CARGAINI, 0);

    // A cap of 300 cuts the load to 30 hours.
    parameter("Liq:CptoTopeCat", "CTOP");
    concept_variable("CTOP", "TopeCat", "300");
    // The load of 40 hours at 10 is worth 400. A cap of 300 pays for 300 / 10 = 30 hours, and
    // CARGAINI receives the share that is left, 30 / 40 = 0.75.
    EXPECT_DOUBLE_EQ(O_FCTHSL("E100", "L1", "h"), 30.0 / 240);
    EXPECT_DOUBLE_EQ(GLO.CARGAINI, 0.75);
    EXPECT_EQ(trace().back(), "--------FACTOR CATEDRA---------------------");

    // A cap above the load's worth leaves it whole.
    concept_variable("CTOP", "TopeCat", "500");
    EXPECT_DOUBLE_EQ(O_FCTHSL("E100", "L1", "H"), 40.0 / 240);
    // A cap that does not bite still sets the share, to 1; this differs from having no cap at all,
    // which leaves the old value.
    EXPECT_EQ(GLO.CARGAINI, 1);

    // "SinTope" switches the cap off.
    concept_variable("CTOP", "TopeCat", "300");
    concept_variable("CTOP", "SinTope", "S");
    // Blanked so that the check below can tell an untouched share from the 1 of the call before.
    GLO.CARGAINI = 0;
    EXPECT_DOUBLE_EQ(O_FCTHSL("E100", "L1", "H"), 40.0 / 240);
    EXPECT_EQ(GLO.CARGAINI, 0);

    // No rows in the load: factor 0.
    EXPECT_EQ(O_FCTHSL("E100", "L9", "H"), 0);
}

TEST_F(SalaryTest, FactorOfASalaryTypeNotPaidByTeachingHoursIsOne) {
    // The load has rows, so a factor of 1 comes from the salary type and not from an empty load,
    // which would give 0.
    ASSERT_TRUE(demo::put_teaching_subject({"E100", "L1", "0101", 20, "H", "1", 1}));
    TNM.DIAS_P = 30;
    TNM.HRS_DIA = 8;
    // Among these are "D" and a blank type: of the types tried in these tests, only "H", in either
    // case, is measured by its load.
    for (const char* type : {"N", "F", "", " ", "D", "M", "C", "I", "d", "m"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(O_FCTHSL("E100", "L1", type), 1);
    }
}

TEST_F(SalaryTest, FactorOfATeachingLoadCappedOnASalaryOfZeroIsZeroWithTraceLines) {
    ASSERT_TRUE(demo::put_teaching_subject({"E100", "L1", "0101", 20, "H", "1", 1}));
    parameter("Liq:CptoTopeCat", "CTOP");
    // The cap is what brings the salary into the calculation: it is turned into hours by dividing
    // by the hourly salary, which is 0 here.
    concept_variable("CTOP", "TopeCat", "300");
    put_worker(Worker());
    TNM.DIAS_P = 30;
    TNM.HRS_DIA = 8;
    HSL.SALARIO = 0;
    EXPECT_EQ(O_FCTHSL("E100", "L1", "H"), 0);
    const auto lines = trace();
    ASSERT_EQ(lines.size(), 2u);  // the cap's line and the hourly salary of zero
    EXPECT_NE(lines[1].find("O_FCTHSL"), std::string::npos);
    EXPECT_NE(lines[1].find("Empleado E100"), std::string::npos);
    EXPECT_NE(lines[1].find("Concepto 0001"), std::string::npos);
}

TEST_F(SalaryTest, HoursPerDayOfThePayrollTypeForTheEmployee) {
    // Seven hours a day, so that the type's own value can be told from the eight used for a
    // part-time employee.
    payroll_type("01", 15, 7, 210);
    put_worker(Worker().day("P").hours(60));
    // A part-time employee: the part-time hours replace the type's in the buffer only.
    EXPECT_EQ(O_CALCHRSDIA("01 ", "1", "O_SALRIO", 1), 8);
    // The answer is also left in TNM's buffer, where later calculations of the hours of the period
    // read it.
    EXPECT_EQ(TNM.HRS_DIA, 8);
    // The employee code is traced at its full width, with 16 blanks after the four characters.
    EXPECT_EQ(trace().back(), " Modificando las horas por Dia 8 EMP:EMPLEADO E100" +
                                  std::string(16, ' ') + " Sys:TNMHrs_JOR 8 In:Proceso O_SALRIO");
    // Without the trace switch there is no line.
    const auto lines = trace().size();
    EXPECT_EQ(O_CALCHRSDIA("01", "1", "O_SALRIO", 0), 8);
    EXPECT_EQ(trace().size(), lines);

    put_worker(Worker());
    // A full-time employee keeps the hours of the payroll type.
    EXPECT_EQ(O_CALCHRSDIA("01", "1", "X", 1), 7);
    // Without the fetch, whatever the buffer holds.
    TNM.HRS_DIA = 6.5;
    // Without a fetch the code is not looked up, so even a type that does not exist gives the
    // buffer's 6.5.
    EXPECT_EQ(O_CALCHRSDIA("ZZ", "0", "X", 1), 6.5);
    // A type that does not exist.
    EXPECT_EQ(O_CALCHRSDIA("ZZ", " 1", "X", 1), -1);
    // The failure is marked in the buffer as well: a caller that goes on regardless would
    // calculate with -1 hours a day.
    EXPECT_EQ(TNM.HRS_DIA, -1);
    EXPECT_EQ(trace().back(), "Tipo de Nomina no encontrada ZZ");

    // The fetch flag is read as a number: every spelling of 1 fetches, anything else does not.
    for (const char* fetch : {"1.0", "01", " 1"}) {
        SCOPED_TRACE(fetch);
        // Neither the type's 7 nor the part-time 8, so the answer shows whether the type was
        // fetched.
        TNM.HRS_DIA = 6.5;
        EXPECT_EQ(O_CALCHRSDIA("01", fetch, "X", 0), 7);
    }
    for (const char* fetch : {"", "2", "x", "0.5"}) {
        SCOPED_TRACE(fetch);
        TNM.HRS_DIA = 6.5;
        EXPECT_EQ(O_CALCHRSDIA("01", fetch, "X", 0), 6.5);
    }
    // The part-time day in lower case and with blanks after it.
    put_worker(Worker().day("p ").hours(60));
    // The type was fetched with 7 hours, so 8 proves that "p " was taken as part-time.
    EXPECT_EQ(O_CALCHRSDIA("01", "1", "X", 0), 8);
}

// ---- The demo company -------------------------------------------------------------------------

class SalaryDemoTest : public SalaryTest {
  protected:
    // Asks the base fixture for the demo company's data; the salary fixture's own set-up still
    // runs on top of it.
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        // The base set-up blanks the buffers and the salary globals, so it has to come before the
        // demo company is put in use.
        SalaryTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
    }
    static void load_employee(const char* code) {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
};

TEST_F(SalaryDemoTest, EveryEmployeeHasASalaryInForce) {
    for (const char* code :
         {"E001", "E002", "E003", "E004", "E005", "E006", "E007", "E008", "E009", "E010"}) {
        SCOPED_TRACE(code);
        load_employee(code);
        EXPECT_EQ(O_CNSHSL(), 0);
        EXPECT_EQ(HSL.EMPLEADO.clip(), code);
        // The pointer and the date of the last change must name the same row; O_CNSHSL would
        // accept a sound pointer even if the two disagreed.
        EXPECT_EQ(HSL.F_AUMENTO, EMP.F_ULT_SALAR);
        EXPECT_GT(HSL.SALARIO, 0);
    }
    // An empty trace shows that every pointer or its repair led to a row.
    EXPECT_TRUE(trace().empty());
}

TEST_F(SalaryDemoTest, FelipeDiazIsRaisedOnTheTenthOfDecember) {
    // 2,000,000 a month until 9 December, 2,300,000 from the 10th. The fortnightly type
    // has 15 days of 7 hours and 210 hours a month.
    const rt::Date ninth = make_date(12, 9, 2026), tenth = make_date(12, 10, 2026);
    struct Case {
        rt::Date date;
        const char* form;
        double expected;
    };
    // The rows hold the salary of a fortnight. For the 9th, 1,000,000 over 15 * 7 = 105 hours,
    // times 210 hours, gives 2,000,000 a month.
    const Case cases[] = {
        {ninth, "M", 2000000},         {ninth, "D", 1000000.0 / 15}, {ninth, "H", 1000000.0 / 105},
        {ninth, "X", 1000000},         {tenth, "M", 2300000},        {tenth, "D", 1150000.0 / 15},
        {tenth, "H", 1150000.0 / 105}, {tenth, "X", 1150000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::format_date(c.date, "@D6") + " " + c.form);
        EXPECT_DOUBLE_EQ(O_SALARIOMEN("E006", c.date, c.form, 1), c.expected);
    }
    EXPECT_DOUBLE_EQ(O_SALARIO("01", "E006", tenth, 1, "M", 1), 2300000);

    // The run of 1-15 December: the current salary, then the change inside the period.
    load_employee("E006");
    // The order matters: this loads the salary row into HSL, the next call loads the payroll type
    // and sets its hours, and only then can the factor and the hourly salary be worked out.
    // O_CHGSAL comes last because it compares with these values.
    ASSERT_EQ(O_CNSHSL(), 0);
    ASSERT_GT(O_CALCHRSDIA("01", "1", "O_LQD", 0), 0);
    GLO.SALARIO = HSL.SALARIO;
    GLO.HSLFCT = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    GLO.W_SALA_ACT = GLO.SALARIO;
    // 1,150,000 over 105 hours, the salary from the 10th on.
    GLO.W_SALH_ACT = GLO.SALARIO / (TNM.DIAS_P * TNM.HRS_DIA);
    // The run's own dates are used; the 10th lies inside them, so the change is reported.
    EXPECT_EQ(O_CHGSAL(GLO.F_INICIAL, GLO.F_FINAL), tenth);
    EXPECT_DOUBLE_EQ(GLO.W_SALH_ANT, 1000000.0 / 105);
    EXPECT_EQ(GLO.HSLFCTANT, 1);
    EXPECT_EQ(GLO.HSLFCT, 1);
    // By hand: 9 days at 2,000,000 / 30 and 6 days at 2,300,000 / 30.
    const double fortnight = GLO.W_SALH_ANT * TNM.HRS_DIA * 9 + GLO.W_SALH_ACT * TNM.HRS_DIA * 6;
    // 9 days at 66,666.67 make 600,000 and 6 days at 76,666.67 make 460,000. The tolerance allows
    // for the rounding of the hourly values in binary.
    EXPECT_NEAR(fortnight, 600000 + 460000, 1e-6);
    EXPECT_TRUE(trace().empty());
}

}  // namespace
