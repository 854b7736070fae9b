/*
 * Adds group access to an existing file through stat and chmod, silently doing nothing when a
 * check fails.
 */
#include "runtime/shared_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace rt {

void share_with_folder_group(const std::string& path) {
    std::error_code ec;
    // Made absolute first: a bare "trace.log" has an empty parent path, which stat refuses.
    std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec) return;
    struct stat dir {};
    struct stat file {};
    if (::stat(folder.c_str(), &dir) != 0 || (dir.st_mode & S_ISGID) == 0) return;
    if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid())
        return;
    const mode_t shared = file.st_mode | S_IRGRP | S_IWGRP;
    // 0644 becomes 0664; the mask drops the file type bits st_mode also carries.
    if (shared != file.st_mode) ::chmod(path.c_str(), shared & 07777);
}

}  // namespace rt
