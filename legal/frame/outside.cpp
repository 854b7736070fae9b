// The libraries outside this system that the module chains: their start-up and shut-down
// are theirs; here each call is recorded with its arguments.
#include "legal/frame/outside.h"

#include <string>

#include "legal/frame/record.h"
#include "legal/settlements/contlqe.h"

namespace tosk_frame {

void outside_init(std::string_view library, rt::ErrorManager* errors, rt::IniFile* ini) {
    record_call(std::string(library) + ":INIT", errors, ini);
}

void outside_kill(std::string_view library) {
    record_call(std::string(library) + ":KILL", nullptr, nullptr);
}

}  // namespace tosk_frame

namespace PEKA {
namespace {
bool g_classification_completed = true;
}
bool WINCLA() {
    return g_classification_completed;
}
void set_classification_answer(bool completed) {
    g_classification_completed = completed;
}
}  // namespace PEKA
