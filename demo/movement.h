// The demo company's payroll movement and novelties of the first fortnight of December
// 2026, with the row builders the tests use too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace demo {

// One MLQ row. An id of 0 adds a new row; a given id replaces the row with that id.
struct MovementRow {
    std::int32_t id = 0;
    std::string employee;
    std::string concept_code;
    double quantity = 0;
    double hours = 0;
    double value = 0;
    std::string state;               // blank: ordinary; "1": pending deduction; "2": in kind
    std::string concept_kind = "1";  // "1" earning, "2" deduction
    std::string surnames;
    std::string agreement;
    std::int32_t agreement_contract = 0;
    rt::Date settlement_date;
    double hours_per_day = 0;
    std::string payroll_type = "01";
    std::string payroll_class = "01";
    std::string year = "2026";
    std::string month = "12";
    std::string period = "1";
    std::string cost_centre;
};

// One NVN row. An id of 0 adds a new row; a given id replaces the row with that id.
struct NoveltyRow {
    std::int32_t id = 0;
    std::string employee;
    std::string concept_code;
    double quantity = 0;
    double hours = 0;
    double value = 0;
    std::string operation;  // blank: reported for payment; "5": kept out of the run
    std::string agreement;
    std::int32_t agreement_contract = 0;
    rt::Date paid_on;
    rt::Date date;
    std::string cost_centre;
    std::string payroll_type = "01";
    std::string payroll_class = "01";
    std::string year = "2026";
    std::string month = "12";
    std::string period = "1";
    std::string loan;        // loan, aid or savings number
    std::string instalment;  // instalment number
    std::string associated;  // the concept an operation "3" takes its value from
    std::string labour;      // the labour of piece work (generic table "LABOR")
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_movement(const MovementRow& m);
bool put_novelty(const NoveltyRow& n);
// Removes the employee's movement and novelties of the payroll period, as the payroll run
// clears a period before it computes it again.
bool remove_period_movement(std::string_view employee, std::string_view payroll_type,
                            std::string_view payroll_class, std::string_view year,
                            std::string_view month, std::string_view period);

// The movement of Ana Gómez (E001) and Bernardo Ruiz (E002) in the first fortnight of
// December 2026 and the overtime novelty behind his, into the thread's database (open,
// with the schema); the caller decides the transaction.
bool make_movement_demo();

}  // namespace demo
