// A line of payroll movement (MLQ) and a novelty (NVN) as a test writes them into its own
// fixture: the demo company's movement is made by running its payroll, never written.
#pragma once

#include <cstdint>
#include <string>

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
    rt::Date from, to;  // the dates of the novelty the line pays (FECHA_INICIO, FECHA_FINAL)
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

}  // namespace demo
