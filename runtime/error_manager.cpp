#include "runtime/error_manager.h"

#include "runtime/ui.h"

namespace rt {

void ErrorManager::report(std::string_view what) {
    ++reports_;
    last_ = std::string(what);
    // The stop counts the failure and lets the person end the run (it then throws Halt).
    rt::stop(what);
}

}  // namespace rt
