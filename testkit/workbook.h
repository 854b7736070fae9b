// Reading back a workbook the list export wrote (.xlsx): its first sheet's name, its cells
// as text with their kind and number format, and the columns' widths.
#pragma once

#include <string>
#include <vector>

namespace testkit {

struct WorkbookCell {
    std::string text;    // a text's characters, a number's or a date's stored value
    char kind = 's';     // 's' text, 'n' number (dates are numbers with a date format)
    std::string format;  // the number format ("#,##0.00", "dd/mm/yyyy"); empty: general
};
struct Workbook {
    bool read = false;
    std::string sheet;                            // the first sheet's name
    std::vector<std::vector<WorkbookCell>> rows;  // from the first row, each from column A
    std::vector<double> widths;                   // per column, 0 when not set
    // The rows as lines, the cells' texts joined by ",".
    std::string text() const;
};
Workbook read_workbook(const std::string& path);

}  // namespace testkit
