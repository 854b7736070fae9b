#include "common/notices.h"

#include <unordered_set>

namespace {

// Each thread runs its own command or window; the set finds a repeated notice at once, however
// many a long run keeps.
struct Kept {
    std::vector<std::string> notices;
    std::unordered_set<std::string> seen;
};
Kept& kept() {
    thread_local Kept k;
    return k;
}

}  // namespace

void office_notice(const std::string& words) {
    Kept& k = kept();
    if (words.empty() || !k.seen.insert(words).second) return;
    k.notices.push_back(words);
}

const std::vector<std::string>& office_notices() {
    return kept().notices;
}

void forget_office_notices() {
    kept().notices.clear();
    kept().seen.clear();
}

std::string take_office_reasons() {
    std::string text;
    for (const std::string& notice : kept().notices) text += (text.empty() ? "" : " ") + notice;
    forget_office_notices();
    return text.empty() ? "El detalle está en el archivo de traza." : text;
}
