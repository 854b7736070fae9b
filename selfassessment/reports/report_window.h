// "Informes de Autoliquidación": the period, the kind of report, its ranges and whether the
// novelty codes print as letters; "Informe" checks the ranges and starts the report by
// administrator, branch and service, by employee, or the classified report after the
// classification window.
#pragma once

#include <string>

#include "data/weplo.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace BENO2 {

class Aut600 : public rt::Window {
  public:
    Aut600();
    rt::CString<26> TPINF_AUTL;  // the kind as the drop list shows it

    bool Init() override;
    void Kill() override;
    void TakeAccepted(rt::Control& c) override;

    // The kind's ranges shown, the others hidden (the kind compared exactly).
    void apply_visibility();
    // "Informe": false when the range is inverted (the message shown, nothing printed).
    bool print_report();
    // The classified path: the classification window, the condition and order, the report.
    void classified();

  private:
    void employee_bound(bool lower, bool button);
    bool employee_lookup();
    weplo::Frame frame_;
    bool in_view_ = false;
    bool opened_cat_ = false, opened_emp_ = false, opened_lnv_ = false;
};

// Opens the window; its answer.
int AUT600();

// A report window's controls of the period (the calendar's description, dates, year and
// month, read only), and of the ranges: the "Desde" and "Hasta" captions and the
// administrator (with its lookups), branch and service rows.
void add_period_displays(rt::Window& w);
void add_administrator_ranges(rt::Window& w);

// A report window's administrator bound accepted, typed or through its "..." button: a typed
// value ESV lacks opens BENO1:BRWESV (cancelled: the cursor back in the field, nothing else);
// then the bound's branch and service take the ESV buffer's, and a blank upper administrator
// takes the three lower values. The lookup runs in view mode as the window's rights say.
void accept_administrator_bound(rt::Window& w, int rights_sum, bool in_view, bool lower,
                                bool button);

}  // namespace BENO2
