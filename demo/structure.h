// The demo company's organisational structure: its branch, cost centres and areas, with
// the row builders the tests use too. Every builder replaces the row with its key when it
// is already there, so the demo can be made again over itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace demo {

// The company code the demo's per-company structure rows are kept under (the code of its
// one branch, which is also the employees' division): the session's company.
inline constexpr const char* kDemoCompany = "PRINCIPAL";

struct DimensionRow {
    std::string index;
    std::string description;
    std::int16_t per_company = 0;  // not 0: codes are also kept per company (DTX)
    std::string prompt;
};

// A code of a dimension: a DTS row when `company` is empty, otherwise that company's DTX
// row.
struct StructureCodeRow {
    std::string index;
    std::string code;
    std::string description;
    std::string company;
    std::string nit;
    std::string company_name;
    std::string logo;
    std::string equivalent;  // equivalent code in the ledger
    std::string accounting_code;
    std::string accounting_group;
    std::string city;  // city indicator
    double factor = 0;
};

// One change in an employee's structure history: the index (for example "CCOSTO") held
// `before` from `since` and holds `after` from `effective` on.
struct StructureChangeRow {
    std::string employee;
    std::string index;
    std::string before;
    std::string after;
    rt::Date since;
    rt::Date effective;
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_structure_change(const StructureChangeRow& c);
bool put_dimension(const DimensionRow& d);
bool put_structure_code(const StructureCodeRow& c);
// `ledger_dimension`: the outside ledger's analytic dimension the index maps to (TRC's
// AATRXDIMID), blank for none.
bool put_company_dimension(std::string_view company, std::string_view index,
                           std::string_view description = {},
                           std::string_view ledger_dimension = {});
bool put_account_dimension(std::string_view company, std::string_view account,
                           std::string_view index);

// The demo company's main branch "PRINCIPAL" with its NIT and name.
bool make_structure_demo();

}  // namespace demo
