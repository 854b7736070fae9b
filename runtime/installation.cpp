#include "runtime/installation.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace rt {

std::string installation_library_folder() {
    namespace fs = std::filesystem;
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&installation_library_folder), &info) ||
        !info.dli_fname) {
        return {};
    }
    std::error_code ec;
    fs::path lib = fs::weakly_canonical(fs::absolute(info.dli_fname, ec), ec);
    if (ec) return {};
    return lib.parent_path().string();
}

std::string installation_data_folder() {
    namespace fs = std::filesystem;
    const std::string lib = installation_library_folder();
    if (lib.empty()) return {};
    return (fs::path(lib).parent_path() / "share").string();
}

}  // namespace rt
