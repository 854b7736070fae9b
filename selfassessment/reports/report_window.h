// "Informes de Autoliquidacion": the period, the kind of report, its ranges and whether the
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
    void administrator_lower(bool button);
    void administrator_upper(bool button);
    void employee_bound(bool lower, bool button);
    bool esv_lookup();
    bool employee_lookup();
    weplo::Frame frame_;
    bool in_view_ = false;
    bool opened_cat_ = false, opened_emp_ = false, opened_lnv_ = false;
};

// Opens the window; its answer.
int AUT600();

}  // namespace BENO2
