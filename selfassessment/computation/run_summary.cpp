/*
 * Turns the run's two lists of failed employees into text, each as a heading with its count and
 * then one indented line per employee; an empty list gives no lines, not even its heading.
 */
#include "selfassessment/computation/run_summary.h"

#include "selfassessment/qirna.h"

namespace QIRNA {

std::vector<std::string> undeclared_lines(const RunRecord& r) {
    std::vector<std::string> out;
    const auto list = [&out](const std::string& heading, const std::vector<Undeclared>& who) {
        if (who.empty()) return;
        out.push_back(heading + std::to_string(who.size()));
        for (const Undeclared& u : who)
            out.push_back("  " + u.employee + (u.name.empty() ? "" : " " + u.name) + ": " +
                          u.missing);
    };
    list("Empleados sin autoliquidar (fallas): ", r.undeclared);
    list("Empleados autoliquidados con fallas: ", r.misdeclared);
    return out;
}

}  // namespace QIRNA
