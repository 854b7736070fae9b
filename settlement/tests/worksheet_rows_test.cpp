// The worksheet rows of a payroll period kept for a computation: read once, the rows it adds
// and writes through MEFT taken in, read again after anything else sent through MEFT or an
// undoing, and never kept outside one.
#include "common/average/worksheet_rows.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "data/tables/meft.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "settlement_kit.h"

namespace {

class SettlementWorksheetRows : public settlement_kit::SettlementTest {
  protected:
    // The question of the period 2026-12-01 of `employee`, kind PROM, for `concept_code`.
    static worksheet_rows::Question question(const char* concept_code,
                                             const char* employee = "E008") {
        return {"PROM", "QUIN", "NORM", "2026", "12", "01", employee, "DEFINITIVA", concept_code};
    }
    // The row's number the question finds (0: none), whether it sent a statement, and the
    // row's days (SLD_CCF) as the buffer holds it.
    struct Answer {
        std::int32_t number = 0;
        bool sent = false;
        double days = 0;
    };
    Answer ask(const char* concept_code, const char* employee = "E008") {
        const long long before = db().statements_sent();
        rt::OpenedHere meft(MEFT);
        MEFT.clear();
        const std::optional<bool> found =
            worksheet_rows::last_row(question(concept_code, employee));
        Answer a;
        EXPECT_TRUE(found.has_value());
        a.sent = db().statements_sent() > before;
        if (found && *found) {
            a.number = MEFT.CNSMEFT;
            a.days = MEFT.SLD_CCF;
        }
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable) << "as the read's end leaves it";
        return a;
    }
    // A row of the period for `concept_code`, noted or not.
    std::int32_t add_row(const char* concept_code, double days, bool noted,
                         const char* employee = "E008") {
        rt::OpenedHere meft(MEFT);
        MEFT.clear();
        MEFT.TIPO = "prom";  // compared as the database compares codes
        MEFT.TIPO_NOM = "QUIN";
        MEFT.CLASE_NOM = "NORM";
        MEFT.ANO = "2026";
        MEFT.MES = "12";
        MEFT.PERIODO = "01";
        MEFT.EMPLEADO = employee;
        MEFT.TIPO_RET = "DEFINITIVA";
        MEFT.CONCEPTO = concept_code;
        MEFT.SLD_CCF = days;
        EXPECT_TRUE(MEFT.add()) << rt::driver_message();
        if (noted) worksheet_rows::note_written();
        return MEFT.CNSMEFT;
    }
    void put_days(std::int32_t number, double days) {
        rt::OpenedHere meft(MEFT);
        MEFT.clear();
        MEFT.CNSMEFT = number;
        ASSERT_TRUE(MEFT.get(MEFT.MEFTLLAVE0)) << rt::driver_message();
        MEFT.SLD_CCF = days;
        ASSERT_TRUE(MEFT.put()) << rt::driver_message();
        worksheet_rows::note_written();
    }
};

TEST_F(SettlementWorksheetRows, ReadOnceAndKeptWithTheRowsWritten) {
    {
        rt::OpenedHere meft(MEFT);
        EXPECT_FALSE(worksheet_rows::last_row(question("X901")).has_value())
            << "outside a computation that keeps them, the caller reads";
    }
    worksheet_rows::KeptWorksheetRows computation;
    std::int32_t first = 0, second = 0, third = 0;
    struct Step {
        const char* name;
        std::function<void()> before;
        const char* concept_code;
        std::function<std::int32_t()> number;
        double days;
        bool to_database;
    };
    const auto none = [] { return 0; };
    const std::vector<Step> steps = {
        {"first question", [] {}, "X901", none, 0, true},
        {"asked again", [] {}, "X901", none, 0, false},
        {"a row added and noted", [&] { first = add_row("X901", 3, true); }, "X901",
         [&] { return first; }, 3, false},
        {"another concept", [] {}, "X902", none, 0, false},
        {"a second row of the concept", [&] { second = add_row("X901", 5, true); }, "X901",
         [&] { return second; }, 5, false},
        {"the first written again",
         [&] {
             put_days(first, 7);
             put_days(second, 9);
         },
         "X901", [&] { return second; }, 9, false},
        {"a row added and not noted", [&] { third = add_row("X901", 11, false); }, "X901",
         [&] { return third; }, 11, true},
        {"a statement through the table",
         [&] {
             rt::OpenedHere meft(MEFT);
             ASSERT_TRUE(
                 MEFT.send_sql("DELETE FROM MEFT WHERE CNSMEFT = " + std::to_string(third)));
         },
         "X901", [&] { return second; }, 9, true},
        {"a row added and undone",
         [&] {
             rt::Transaction undone;
             add_row("X901", 13, true);
             EXPECT_EQ(ask("X901").days, 13);
             undone.rollback();
         },
         "X901", [&] { return second; }, 9, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        const Answer a = ask(step.concept_code);
        EXPECT_EQ(a.number, step.number());
        EXPECT_EQ(a.days, step.days);
        EXPECT_EQ(a.sent, step.to_database);
    }
}

// A noted row goes to the kept period whose codes the database holds equal to its own (a
// code in another case is the same code); a row of another employee's period goes to none.
TEST_F(SettlementWorksheetRows, ANotedRowGoesToItsPeriodAsTheDatabaseComparesCodes) {
    worksheet_rows::KeptWorksheetRows computation;
    EXPECT_EQ(ask("X901").number, 0);
    EXPECT_EQ(ask("X901", "E009").number, 0);
    const std::int32_t lower = add_row("X901", 3, true, "e008");
    const std::int32_t other = add_row("X902", 5, true, "E009");
    struct Case {
        const char* concept_code;
        const char* employee;
        std::int32_t number;
        double days;
    };
    const std::vector<Case> cases = {
        {"X901", "E008", lower, 3},
        {"X902", "E008", 0, 0},
        {"X902", "E009", other, 5},
        {"X901", "E009", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.concept_code) + " " + c.employee);
        const Answer a = ask(c.concept_code, c.employee);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.days, c.days);
        EXPECT_FALSE(a.sent);
    }
}

// A row of a kind no question asks for (the movement's, "MLQ") is noted without its values: a
// question of that kind that finds it is left to its caller, one of the averages' kind is
// still answered from what is kept.
TEST_F(SettlementWorksheetRows, ARowOfAnotherKindFoundIsReadByTheCaller) {
    worksheet_rows::KeptWorksheetRows computation;
    EXPECT_EQ(ask("X901").number, 0);
    {
        rt::OpenedHere meft(MEFT);
        MEFT.clear();
        MEFT.TIPO = "MLQ";
        MEFT.TIPO_NOM = "QUIN";
        MEFT.CLASE_NOM = "NORM";
        MEFT.ANO = "2026";
        MEFT.MES = "12";
        MEFT.PERIODO = "01";
        MEFT.EMPLEADO = "E008";
        MEFT.TIPO_RET = "DEFINITIVA";
        MEFT.CONCEPTO = "X901";
        ASSERT_TRUE(MEFT.add()) << rt::driver_message();
        worksheet_rows::note_written();
    }
    worksheet_rows::Question other = question("X901");
    other.kind = "MLQ";
    {
        rt::OpenedHere meft(MEFT);
        EXPECT_FALSE(worksheet_rows::last_row(other).has_value());
    }
    const Answer a = ask("X901");
    EXPECT_EQ(a.number, 0);
    EXPECT_FALSE(a.sent);
}

// A block of employees' rows of the period read in one statement when the first of them
// asks, each computation after taking its employee's from there; one that sent something
// through MEFT first, an employee outside the block, or a block whose rows an undo may have
// changed since its read, reads as before.
TEST_F(SettlementWorksheetRows, ABlocksRowsAreReadOnceForTheComputationsOfItsEmployees) {
    const std::int32_t kept = add_row("X901", 3, false, "E009");
    employee_rows::EmployeeRowsAhead ahead({}, {"E008", "E009", "E010"}, 2);
    worksheet_rows::KeptBlockRows block(ahead, "QUIN", "NORM", "2026", "12", "01");
    ahead.before(0);
    struct Step {
        const char* name;
        const char* employee;
        std::function<void()> before;  // inside the employee's computation
        std::int32_t number;
        bool to_database;
    };
    const std::vector<Step> steps = {
        {"the block's first question", "E008", [] {}, 0, true},
        {"another employee of the block", "E009", [] {}, kept, false},
        {"a computation whose writes were undone", "E009",
         [&] {
             rt::Transaction undone;
             add_row("X902", 5, false, "E008");
             undone.rollback();
         },
         kept, true},
        {"the block read again after the undo", "E008", [] {}, 0, true},
        {"a computation that wrote first", "E009", [&] { add_row("X902", 7, false, "E009"); }, kept,
         true},
        {"a computation whose row waits to be added", "E008",
         [] { worksheet_rows::note_written(); }, 0, true},
        {"an employee outside the block", "E010", [] {}, 0, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        worksheet_rows::KeptWorksheetRows computation;
        step.before();
        const Answer a = ask("X901", step.employee);
        EXPECT_EQ(a.number, step.number);
        EXPECT_EQ(a.sent, step.to_database);
    }
}

}  // namespace
