// The contract guard over a month's declaration, as the commands and the windows run it.
#include "guard/declaration_breaches.h"

#include "common/trace.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace contract_guard {

bool declaration_breaches(const std::string& year, const std::string& month, std::int32_t calendar,
                          const std::vector<std::string>& branches, const std::string& employee,
                          std::ostream& err, std::vector<Breach>& found) {
    std::vector<Breach> all;
    if (branches.empty()) {
        if (!check_month_declaration(year, month, {}, all, calendar)) return false;
    } else {
        for (const std::string& b : branches)
            if (!check_month_declaration(year, month, b, all, calendar)) return false;
    }
    for (Breach& b : all) {
        if (!employee.empty() && !rt::same_upper(b.employee, employee)) continue;
        err << "nomina: " << b.text() << "\n";
        trace_line("GUARDA DEL CONTRATO " + b.text());
        rt::count_failure();
        found.push_back(std::move(b));
    }
    return true;
}

std::string declaration_unread() {
    return "no se pudieron revisar las líneas de la planilla integrada contra los contratos: " +
           rt::driver_message();
}

std::string with_each_breach(const std::string& said, const std::vector<Breach>& found) {
    std::string all = said;
    for (const Breach& b : found) all += "\n" + b.text();
    return all;
}

std::string declaration_breaches_text(const std::vector<Breach>& found) {
    if (found.empty()) return {};
    const std::size_t n = found.size();
    return std::to_string(n) +
           (n == 1 ? " declaración pasa el contrato de su empleado"
                   : " declaraciones pasan el contrato de sus empleados") +
           " (" + found.front().text() + ")";
}

}  // namespace contract_guard
