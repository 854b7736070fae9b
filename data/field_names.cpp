/*
 * Splits the text at each "&", finds the table and field of each piece and appends the field's
 * current value. The answer is all or nothing: one bad piece discards the values gathered before
 * it.
 */
#include "data/field_names.h"

#include <vector>

#include "data/tables/ama.h"
#include "data/tables/are.h"
#include "data/tables/cco.h"
#include "data/tables/dpt.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/plt.h"
#include "data/tables/rel.h"
#include "data/tables/rsi.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/wad.h"
#include "runtime/text.h"

namespace data {

namespace {
rt::Table* named_table(std::string_view name) {
    // A table can be named only if it is listed here; its header must be included too.
    rt::Table* const tables[] = {&AMA, &ARE, &CCO, &DPT, &EMP, &ESS, &NOM,
                                 &OFI, &PLT, &REL, &RSI, &SER, &SUC, &WAD};
    const std::string upper = rt::upper(rt::trim(name));
    for (rt::Table* t : tables)
        if (rt::upper(t->name()) == upper) return t;
    return nullptr;
}
}  // namespace

std::string field_names_value(std::string_view names) {
    if (names.find(',') != std::string_view::npos) return "";
    std::string out;
    std::size_t from = 0;
    // The bound includes the end of the text so that an empty last piece is still examined. In
    // "EMP:AREA&" the second piece starts at 9, the length; it has no colon, so the result is
    // blank.
    while (from <= names.size()) {
        const std::size_t amp = names.find('&', from);
        const std::string_view name =
            names.substr(from, amp == std::string_view::npos ? std::string_view::npos : amp - from);
        const auto colon = name.find(':');
        if (colon == std::string_view::npos) return "";
        rt::Table* t = named_table(name.substr(0, colon));
        const std::string field = rt::trim(name.substr(colon + 1));
        if (!t || field.empty() || !t->field(field)) return "";
        out += rt::clip(t->field_text(field));
        if (amp == std::string_view::npos) break;
        from = amp + 1;
    }
    return out;
}

}  // namespace data
