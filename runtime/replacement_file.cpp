#include "runtime/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>

#include "runtime/errors.h"
#include "runtime/system_errors.h"
#include "runtime/window.h"

namespace rt {

namespace {

constexpr const char* kEnd = ".parcial";

std::string folder_of(const std::string& target) {
    const std::filesystem::path p(target);
    return p.parent_path().empty() ? std::string(".") : p.parent_path().string();
}

std::string name_of(const std::string& target) {
    return std::filesystem::path(target).filename().string();
}

// This host's name as it goes into a temporary's name: letters, digits and hyphens.
std::string host_part() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return "equipo";
    std::string out;
    for (const char* c = buf; *c; ++c) {
        const bool plain =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        out += plain ? *c : '_';
    }
    return out.empty() ? "equipo" : out;
}

// ".<name>.<host>-" : what every temporary of `name` made on this host starts with.
std::string own_prefix(const std::string& name) {
    return "." + name + "." + host_part() + "-";
}

std::string random_part() {
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 8; ++i) out += kChars[gen() % (sizeof kChars - 1)];
    return out;
}

// The process of a temporary's name after the prefix ("1234.abcdefgh.parcial"); 0 when the
// rest is not that.
long owner_of(const std::string& rest) {
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos) return 0;
    long pid = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    // Then the random part, the end, and an extension of a few letters perhaps.
    const std::string tail = rest.substr(dot + 1);
    const std::size_t end = tail.find(kEnd);
    if (end == 0 || end == std::string::npos) return 0;
    std::string after = tail.substr(end + std::char_traits<char>::length(kEnd));
    // A database built at a temporary leaves its engine's files beside it when killed.
    for (const std::string_view companion : {"-journal", "-wal", "-shm"}) {
        if (after.size() >= companion.size() &&
            after.compare(after.size() - companion.size(), companion.size(), companion) == 0) {
            after.resize(after.size() - companion.size());
            break;
        }
    }
    if (!after.empty() && (after[0] != '.' || after.size() > 6)) return 0;
    return pid;
}

// The process's file-creation mask, read without changing it (umask() would, for every
// thread at once).
mode_t creation_mask() {
    FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return 022;
    char line[256];
    mode_t mask = 022;
    while (std::fgets(line, sizeof line, f)) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value);
            break;
        }
    }
    std::fclose(f);
    return mask;
}

bool gone(long pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

int remove_leftovers(const std::string& target) {
    const std::string folder = folder_of(target), name = name_of(target);
    const std::string prefix = own_prefix(name);
    // What the PILA export of earlier builds left: "<name>.<process>.parcial".
    const std::string earlier = name + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        long pid = 0;
        if (entry.rfind(prefix, 0) == 0) {
            pid = owner_of(entry.substr(prefix.size()));
        } else if (entry.rfind(earlier, 0) == 0) {
            const std::string rest = entry.substr(earlier.size());
            const std::size_t end = std::char_traits<char>::length(kEnd);
            if (rest.size() > end && rest.compare(rest.size() - end, end, kEnd) == 0 &&
                rest.find('.') == rest.size() - end)
                pid = owner_of(rest.substr(0, rest.size() - end) + ".x" + kEnd);
        }
        if (pid == 0 || pid == ::getpid() || !gone(pid)) continue;
        struct stat st {};
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(dfd, e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool write_whole_file(const std::string& target, std::string_view text, std::string& why,
                      ReplacementFile::Kind kind) {
    ReplacementFile out;
    if (out.open(target, {}, kind) && out.write(text.data(), text.size()) && out.commit())
        return true;
    why = out.error();
    return false;
}

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::fail(const std::string& what, int err) {
    error_ = "no se pudo " + what + " el archivo " + target_ + ": " + system_error_text(err);
    discard();
    return false;
}

bool ReplacementFile::open(const std::string& target, const std::string& extension, Kind kind) {
    discard();
    target_ = target;
    kind_ = kind;
    error_.clear();
    write_errno_ = 0;
    // A window's file only where its driver keeps them (never the desk's own folder).
    if (std::string why; !driver().may_write(target, why)) {
        error_ = why;
        return false;
    }
    if (kind == Kind::Kept) remove_leftovers(target);
    const std::string base =
        folder_of(target) + "/" + own_prefix(name_of(target)) + std::to_string(::getpid()) + ".";
    // Exclusive and never through a link: a name someone else made first is never used.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string name = base + random_part() + kEnd + extension;
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) return fail("crear", errno);
    }
    return fail("crear", EEXIST);
}

bool ReplacementFile::write(const void* data, std::size_t size) {
    if (fd_ < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            write_errno_ = errno;
            error_ = "no se pudo escribir el archivo " + target_ + ": " +
                     system_error_text(write_errno_);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacementFile::commit() {
    if (temporary_.empty()) {
        if (error_.empty()) error_ = "el archivo " + target_ + " no se abrió";
        return false;
    }
    // What a writer that opened the temporary by name wrote is on the same file.
    if (kind_ == Kind::Kept && ::fsync(fd_) != 0) return fail("guardar en el disco", errno);
    // The permissions a file the process creates gets (the temporary was made private).
    if (::fchmod(fd_, 0666 & ~creation_mask()) != 0) return fail("dar permisos a", errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return fail("cerrar", errno);
    // rename() replaces the folder's entry itself: a link at the target is never followed.
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return fail("reemplazar", errno);
    temporary_.clear();
    if (kind_ == Kind::RunOnly) return true;
    const int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void ReplacementFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace rt
