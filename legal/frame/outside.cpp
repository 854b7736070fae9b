// The libraries outside this system that the module chains: their start-up and shut-down
// are theirs; here each call is recorded with its arguments.
#include "legal/frame/outside.h"

#include <string>

#include "legal/frame/record.h"

namespace tosk_frame {

void outside_init(std::string_view library, rt::ErrorManager* errors, rt::IniFile* ini) {
    record_call(std::string(library) + ":INIT", errors, ini);
}

void outside_kill(std::string_view library) {
    record_call(std::string(library) + ":KILL", nullptr, nullptr);
}

}  // namespace tosk_frame
