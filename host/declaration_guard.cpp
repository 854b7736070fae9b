// The contract guard over a month's declaration, as the commands run it.
#include "host/declaration_guard.h"

#include "common/trace.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace host {

// Every branch is checked before any breach is reported: they gather in a local list, so a check
// that returns false ends the call with nothing written to err here and found as it came. On
// success the breaches are appended to found, which is not cleared first; an empty employee keeps
// them all.
bool declaration_breaches(const std::string& year, const std::string& month, std::int32_t calendar,
                          const std::vector<std::string>& branches, const std::string& employee,
                          std::ostream& err, std::vector<contract_guard::Breach>& found) {
    std::vector<contract_guard::Breach> all;
    if (branches.empty()) {
        if (!contract_guard::check_month_declaration(year, month, {}, all, calendar)) return false;
    } else {
        for (const std::string& b : branches)
            if (!contract_guard::check_month_declaration(year, month, b, all, calendar))
                return false;
    }
    for (contract_guard::Breach& b : all) {
        if (!employee.empty() && !rt::same_upper(b.employee, employee)) continue;
        // Both uses of the text come before the move below, which may leave b emptied.
        err << "nomina: " << b.text() << "\n";
        trace_line("GUARDA DEL CONTRATO " + b.text());
        rt::count_failure();
        found.push_back(std::move(b));
    }
    return true;
}

// Two breaches give "2 declaraciones pasan..." with the text of the first alone in parentheses; an
// empty list gives an empty string.
std::string declaration_breaches_text(const std::vector<contract_guard::Breach>& found) {
    if (found.empty()) return {};
    const std::size_t n = found.size();
    return std::to_string(n) +
           (n == 1 ? " declaración pasa el contrato de su empleado"
                   : " declaraciones pasan el contrato de sus empleados") +
           " (" + found.front().text() + ")";
}

}  // namespace host
