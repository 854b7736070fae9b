#include "legal/ledgers/balance.h"

#include <algorithm>

#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace ledgers {

std::optional<Unbalanced> first_unbalanced(const std::vector<BalanceRow>& rows) {
    std::vector<Unbalanced> codes;
    for (const BalanceRow& r : rows) {
        const std::string code = rt::clip(r.code);
        auto it = std::find_if(codes.begin(), codes.end(),
                               [&](const Unbalanced& u) { return u.code == code; });
        if (it == codes.end()) it = codes.insert(codes.end(), Unbalanced{code, 0, 0});
        (r.debit ? it->debits : it->credits) += r.amount;
    }
    for (const Unbalanced& u : codes) {
        if (rt::round_to(u.debits, 0.01) != rt::round_to(u.credits, 0.01)) return u;
    }
    return std::nullopt;
}

std::string unbalanced_text(const Unbalanced& u) {
    auto amount = [](double v) { return rt::trim(rt::format_number(v, "@N-21")); };
    return "ERROR EN COMPROBANTE " + u.code + " TOTAL DEBITOS " + amount(u.debits) +
           ", TOTAL CREDITOS " + amount(u.credits) + ", DIFERENCIA " + amount(u.debits - u.credits);
}

}  // namespace ledgers
