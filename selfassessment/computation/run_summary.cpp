#include "selfassessment/computation/run_summary.h"

#include "selfassessment/qirna.h"

namespace QIRNA {

std::vector<std::string> undeclared_lines(const RunRecord& r) {
    std::vector<std::string> out;
    if (r.undeclared.empty()) return out;
    out.push_back("Empleados sin autoliquidar (fallas): " + std::to_string(r.undeclared.size()));
    for (const Undeclared& u : r.undeclared)
        out.push_back("  " + u.employee + (u.name.empty() ? "" : " " + u.name) + ": " + u.missing);
    return out;
}

}  // namespace QIRNA
