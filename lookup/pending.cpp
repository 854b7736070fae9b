// Stand-ins for what the lookup library stands on that later work brings.
#include "lookup/pending.h"

#include <string>
#include <vector>

namespace KRIP {

namespace {
std::vector<std::string>& recorded() {
    static std::vector<std::string> r;
    return r;
}
}  // namespace

// The export-policy library will start its own objects here; it records the call.
void INIT(rt::ErrorManager*, rt::IniFile*) {
    recorded().emplace_back("KRIP:INIT");
}

// The export-policy library will shut its own objects down here; it records the call.
void KILL() {
    recorded().emplace_back("KRIP:KILL");
}

const std::vector<std::string>& calls() {
    return recorded();
}

void reset_for_tests() {
    recorded().clear();
}

}  // namespace KRIP
