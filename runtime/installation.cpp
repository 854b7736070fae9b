#include "runtime/installation.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <system_error>

namespace rt {

std::string installation_library_folder() {
    namespace fs = std::filesystem;
    Dl_info info{};
    link_map* map = nullptr;
    if (!::dladdr1(reinterpret_cast<void*>(&installation_library_folder), &info,
                   reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) ||
        !info.dli_fname) {
        return {};
    }
    std::error_code ec;
    // Linked into the program itself (the loader names the program ""): the installation's
    // library folder is the lib/ beside the program's folder.
    if (map && map->l_name && map->l_name[0] == '\0') {
        const fs::path program = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return {};
        return (program.parent_path().parent_path() / "lib").string();
    }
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
