#include "common/notices.h"

#include <algorithm>

namespace {

// Each thread runs its own command or window.
std::vector<std::string>& kept() {
    thread_local std::vector<std::string> notices;
    return notices;
}

}  // namespace

void office_notice(const std::string& words) {
    std::vector<std::string>& notices = kept();
    if (words.empty() || std::find(notices.begin(), notices.end(), words) != notices.end()) return;
    notices.push_back(words);
}

const std::vector<std::string>& office_notices() {
    return kept();
}

void forget_office_notices() {
    kept().clear();
}

std::string take_office_reasons() {
    std::string text;
    for (const std::string& notice : kept()) text += (text.empty() ? "" : " ") + notice;
    forget_office_notices();
    return text.empty() ? "El detalle está en el archivo de traza." : text;
}
