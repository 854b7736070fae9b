// The module's browses and forms with the window frame at Init: the procedure key's right,
// the update rights of the user, the control security, Alt+F11 and Alt+F12.
#pragma once

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/weplo.h"
#include "runtime/browse.h"
#include "runtime/form.h"

namespace QIRNA {

// A control's binding to a field of a table's buffer, by the field's name.
inline rt::Binding field_binding(rt::Table& t, std::string name) {
    return {[&t, name] { return t.field_text(name); },
            [&t, name](const std::string& v) { t.set_field_text(name, v); }};
}

class FramedBrowse : public rt::BrowseWindow {
  public:
    using rt::BrowseWindow::BrowseWindow;
    weplo::Frame frame;
    std::vector<std::string> secured;
    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(), secured)) return false;
        rights_sum = frame.rights_sum;
        may_add = WEP.A_ADI != 0;
        may_change = WEP.A_MOD != 0;
        may_delete = WEP.A_BOR != 0;
        return rt::BrowseWindow::Init();
    }
};

class FramedForm : public rt::UpdateForm {
  public:
    using rt::UpdateForm::UpdateForm;
    weplo::Frame frame;
    std::vector<std::string> secured;
    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(), secured, rt::global_request() == rt::kChangeRecord))
            return false;
        return rt::UpdateForm::Init();
    }
};

}  // namespace QIRNA
