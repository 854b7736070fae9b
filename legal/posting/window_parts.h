// What the posting windows of the module show alike: the "Tabla de Variables" list of the
// procedure's named parameters, and the progress of a run while its window is open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/queues_params.h"

namespace rt {
class Date;
class Window;
struct Binding;
}  // namespace rt

namespace posting {

// The parameters GLO.QVSV holds for the procedure key, debug and "Visualizar" rows first
// (each part in the queue's order), copied for the window's list.
std::vector<QvsvEntry> parameter_rows(std::string_view process);

// Adds the list "?List:LQVSV" of `rows` under the tab `parent`, its nine columns filled.
void add_parameter_list(rt::Window& w, const std::vector<QvsvEntry>& rows, std::string parent);

// Adds the list "?List:QCN" of GLO.QCN under the tab `parent`: type, class, year, month,
// period, state, description and the two dates.
void add_period_list(rt::Window& w, std::string parent);
// "Borrar Nomina": the highlighted period of that list leaves GLO.QCN (still in key order;
// emptied, it is freed).
void remove_selected_period(rt::Window& w);

// The accounting calendar browse of the user's company; true when a row was chosen (it is
// in CPC's buffer).
bool calendar_browse(int rights_sum);
// The accounting period typed in the window's year entry "?glo:ano_a" (its calendar row,
// else the browse) or chosen with the browse (`direct`): the month follows the row and the
// period list GLO.QCN is emptied. False when the browse was cancelled (the focus is back on
// the year). A blank year typed looks up nothing.
bool accounting_period_entry(rt::Window& w, int rights_sum, bool direct);
// The target currency typed (looked up in MND, its browse when not found) or chosen with the
// browse (`direct`); false when the browse was cancelled.
bool currency_entry(int rights_sum, std::string& currency, bool direct);

// The window's accounting period (TOSK::MOD.ANO_A and MES_M) on the month its posting comes
// to next, read as the window opens: the month after the last one posted in `voucher` (any
// voucher when blank), up to that of the payroll last paid of the globals' type and class,
// that one when nothing was posted. Blank, and false, when the calendar gives none.
bool open_on_office_month(const std::string& voucher = {});
// The payroll period globals (GLO.ANO, MES and PRD, of the globals' type and class, 01 and
// 01 when blank) on the period last paid, when they are blank.
void open_on_paid_period();
// The first and last dates of the window's accounting month in the company's accounting
// calendar; false, both untouched, when the calendar has no such month.
bool accounting_month_dates(rt::Date& from, rt::Date& to);
// The accounting period globals on the month last posted (the export's), else on the month
// the office posts next.
void open_on_last_posted_month();

// A check box's variable over a flag.
rt::Binding bind_flag(bool& flag);

// The run's progress in GLO.TREG (`done` in `scale` parts of `total`, 0 for no total) shown
// in the window the run started from, with one pass of the event loop.
void show_progress(long done, long total, long scale);

}  // namespace posting
