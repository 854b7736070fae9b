#include "selfassessment/classification/columns.h"

#include <vector>

#include "data/dialect.h"
#include "runtime/text.h"

namespace QIRNA {

namespace {
bool qualified_column(std::string_view s) {
    const auto dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool word =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!word && i != dot) return false;
    }
    return true;
}
}  // namespace

std::string classification_column(std::string_view columns) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : rt::clip(columns)) {
        if (c == ',') {
            parts.push_back(rt::trim(part));
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(rt::trim(part));
    if (parts.size() > 2) return "";
    for (const auto& p : parts)
        if (!qualified_column(p)) return "";
    if (parts.size() == 1) return parts[0];
    return parts[0] + " " + data::concat_operator() + " " + parts[1];
}

}  // namespace QIRNA
