#include "runtime/error_manager.h"

#include "runtime/ui.h"

namespace rt {

long ErrorManager::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

std::string ErrorManager::last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void ErrorManager::report(std::string_view what) {
    {
        std::lock_guard lock(mutex_);
        ++reports_;
        last_ = std::string(what);
    }
    // The stop counts the failure and lets the person end the run (it then throws Halt).
    rt::stop(what);
}

}  // namespace rt
