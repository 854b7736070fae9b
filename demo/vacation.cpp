#include "demo/vacation.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_vacation_demo() {
    // The vacation in time is the standard concept 0140, which selects the records of the
    // period (Gloria Rojas's). The vacation's Sundays paid again at the hourly salary under a
    // concept of their own, counted over the range without changing the vacation's hours; a
    // vacation that returns after the period keeps them as a pending vacation novelty for a later
    // period. Its concept 0141 and the settings of 0140 that pay them are rows of the demo's files
    // (docs/demo-company/CPT.csv, CVR.csv).
    // Gloria Rojas's leave of December, Bernardo Ruiz's five days in money and the 15 days Hugo
    // Mejía enjoyed in each April of his first four service years (his settlement pays the
    // rest) are the demo's file of vacations, loaded once the calendar is there: a vacation
    // paid in a period names an open one.
    std::vector<std::string> faults;
    return load_company_files({"VAC"}, faults);
}

}  // namespace demo
