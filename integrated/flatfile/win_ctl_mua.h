// The review window "Revisión de Autoliquidación Integrada" (TOSK4:WIN_CTL_MUA): the lines
// of the module's period with their employees, through the line form.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/weplo.h"
#include "runtime/browse.h"
#include "runtime/text.h"

namespace TOSK4 {

struct WinCtlMua : rt::BrowseWindow {
    WinCtlMua();
    weplo::Frame frame;
    rt::String<20> LOCATOR;  // the entry locator on the employee
    // Surname, names and document of each employee listed, read once per load.
    std::map<std::string, std::vector<std::string>> NAMES;

    bool Init() override;
    void TakeAccepted(rt::Control& c) override;
    // The procedure of that number run with the request, as the window manager runs it:
    // 1 the accounting-period lookup, 2 the line form.
    int Run(int number, int request);
    using rt::BrowseWindow::Run;
    // " PER_APO = " and the literal of the module's year and month.
    std::string period_filter() const;
    void reload();
    std::vector<std::string> employee(const std::string& code);
};

}  // namespace TOSK4
