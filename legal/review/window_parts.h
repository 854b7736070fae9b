// What the review windows share: the payroll restriction of the globals in force, the
// check boxes that act as buttons, the selected row of a queue's list, and the rows of the
// control queues as list cells and export rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/weplo.h"
#include "legal/review/controls.h"
#include "legal/tosk.h"

namespace rt {
class Window;
struct Control;
}  // namespace rt

namespace TOSK::review {

// The restriction of the mode with the payroll, period and classification in force.
Restriction restriction_in_force(std::string_view mode);

// A check box over a flag that acts as a button: its click runs the action, then the box
// is cleared again (the window's TakeAccepted does both).
rt::Control& add_button_check(rt::Window& w, std::string name, std::string text,
                              std::uint8_t& flag);

// The row highlighted in a list, 0 when none (or past the queue's end).
std::size_t selected_row(rt::Window& w, std::string_view list, long records);

// The row texts of the queues (numbers as plain text, as an export takes them).
std::vector<std::string> cells(const QcbtEntry& e);
std::vector<std::string> cells(const QcptEntry& e);
std::vector<std::string> cells(const QmcnEntry& e);

// A list over a queue under a tab, its headings and widths those of its export.
rt::Control& add_list(rt::Window& w, const char* name, const char* parent,
                      const std::vector<weplo::ExportHeading>& columns);

// The status text beside the progress (`done` of `total` in GLO.TREG, in thousandths); the
// window shows it and the event loop makes one pass every 100 rows and at the last.
void status(std::string_view text, long done = 0, long total = 0);

}  // namespace TOSK::review
