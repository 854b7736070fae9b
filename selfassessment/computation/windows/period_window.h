// A window of the self-assessment that works on one period of its calendar (the main window,
// the novelties menu): its dated buttons only with a period that has its dates, the
// calendar's list, and what a chosen period sets.
#pragma once

#include <string>
#include <vector>

#include "data/weplo.h"
#include "runtime/window.h"

namespace BENO2 {

// How a window shows its period: the prompt's control and text, the pictures of the year
// and month entries (blank: none), the captions of the calendar's dates and their picture.
struct PeriodControls {
    std::string prompt_name, prompt;
    std::string year_picture, month_picture;
    std::string from_caption, to_caption, date_picture;
};

// What the search for the period a window opens on found.
enum class OpenPeriod {
    Found,       // GLO.ANO and GLO.MES set, its row in CAT's buffer
    NoneOpen,    // no open period of the return type in the calendar (CAT's buffer empty)
    Closed,      // the period found is not open when read again (it and CAT's buffer emptied)
    ReadFailed,  // the calendar could not be read (the error as the read left it)
};

// The first open period of the window's return type in the calendar, its rows read by
// `statement` in the order it gives.
OpenPeriod find_open_period(const std::string& statement);

class PeriodWindow : public rt::Window {
  public:
    PeriodWindow(std::string key, std::string title, std::vector<std::string> dated_buttons);
    bool Ask() override;

  protected:
    // The period's prompt, the year and month entries, the "..." of the calendar's list and
    // the calendar's dates.
    void add_period_controls(const PeriodControls& look);
    // The dated buttons enabled only for a period with its year, month and dates.
    void enable_buttons();
    // The calendar's list; true when a row was chosen (it is in CAT's buffer).
    bool period_list();
    // The period chosen: its calendar for what the window starts, its month, the buttons.
    void after_period();
    // "...": the calendar's list from the year typed, for the window's return type.
    void choose_period();

    weplo::Frame frame;

  private:
    std::vector<std::string> dated_;
};

}  // namespace BENO2
