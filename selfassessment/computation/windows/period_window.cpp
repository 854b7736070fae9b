/*
 * Finds the first open period of the chosen return type and keeps a window's year, month, dates
 * and buttons in step with it. The period lives in shared state, not in the window: GLO holds the
 * year and month, CAT's buffer the dates, and QIRNA::MOD.CNSCAT the calendar for what is started.
 * after_period copies the calendar and month out of CAT's buffer, so the chosen row must be there
 * before it is called.
 */
#include "selfassessment/computation/windows/period_window.h"

#include <utility>

#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "selfassessment/qirna.h"

namespace BENO2 {

OpenPeriod find_open_period(const std::string& statement) {
    if (!CAT.send_sql(statement)) return OpenPeriod::ReadFailed;
    const std::string type = QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
    // A blank ESTADO means open. The loop stops at the first match, so the statement's order
    // decides which period wins.
    bool found = false;
    while (!found && CAT.next()) found = CAT.TIPO_PLANILLA.clip() == type && CAT.ESTADO.blank();
    if (!found) {
        // The loop also ends when a read fails; only the end of the rows, or no error at all,
        // means that no period is open.
        if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0)
            return OpenPeriod::ReadFailed;
        CAT.clear();
        return OpenPeriod::NoneOpen;
    }
    GLO.ANO = CAT.ANO.clip();
    GLO.MES = CAT.MES.clip();
    // Read again by its key: still open.
    CAT.clear();
    CAT.ANO = GLO.ANO.clip();
    CAT.MES = GLO.MES.clip();
    CAT.TIPO_PLANILLA = type;
    if (!CAT.get(CAT.CATLLAVE) || !CAT.ESTADO.blank()) {
        CAT.clear();
        GLO.ANO = "";
        GLO.MES = "";
        return OpenPeriod::Closed;
    }
    return OpenPeriod::Found;
}

PeriodWindow::PeriodWindow(std::string key, std::string title,
                           std::vector<std::string> dated_buttons)
    : rt::Window(std::move(key), std::move(title)), dated_(std::move(dated_buttons)) {}

void PeriodWindow::add_period_controls(const PeriodControls& look) {
    add(rt::ControlKind::Prompt, look.prompt_name, look.prompt);
    auto& year = add(rt::ControlKind::Entry, "?GLO:ANO");
    year.var = rt::bind_var(GLO.ANO);
    if (!look.year_picture.empty()) year.picture = look.year_picture;
    auto& month = add(rt::ControlKind::Entry, "?GLO:MES");
    month.var = rt::bind_var(GLO.MES);
    if (!look.month_picture.empty()) month.picture = look.month_picture;
    add(rt::ControlKind::Button, "?CallLookup", "...");
    auto& from = add(rt::ControlKind::Display, "?CAT:F_INI", look.from_caption);
    from.var = rt::bind_var(CAT.F_INI);
    from.picture = look.date_picture;
    auto& to = add(rt::ControlKind::Display, "?CAT:F_FIN", look.to_caption);
    to.var = rt::bind_var(CAT.F_FIN);
    to.picture = look.date_picture;
}

bool PeriodWindow::Ask() {
    enable_buttons();
    return rt::Window::Ask();
}

void PeriodWindow::enable_buttons() {
    // One missing part is enough to turn the buttons off; a day number of zero or less counts as
    // no date.
    const bool off = GLO.ANO.blank() || GLO.MES.blank() || CAT.F_INI.day_number() <= 0 ||
                     CAT.F_FIN.day_number() <= 0;
    for (const std::string& b : dated_) disable(b, off);
}

bool PeriodWindow::period_list() {
    const int answer = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                            [] { run_outside_lookup("BENO1:BRWCAT"); });
    return answer == rt::kRequestCompleted;
}

void PeriodWindow::after_period() {
    QIRNA::MOD.CNSCAT = CAT.CNSCAT;
    GLO.MES = CAT.MES.clip();
    enable_buttons();
    Display();
}

void PeriodWindow::choose_period() {
    CAT.TIPO_PLANILLA = QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
    CAT.ANO = GLO.ANO.clip();
    if (period_list()) GLO.ANO = CAT.ANO.clip();
    after_period();
}

}  // namespace BENO2
