/*
 * Reads and writes byte ranges of one existing file through a POSIX descriptor that holds an flock
 * lock while it is open. open has to succeed first, since read and write fail with kFileNotOpen
 * while fd_ is -1. A failed system call ends in set_system_error, which turns errno into a runtime
 * code and its text.
 */
#include "runtime/binfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace rt {

namespace {
void set_system_error(int err) {
    // EROFS counts as a denial: opening for writing on a read-only mount gives kAccessDenied.
    const int code = err == ENOENT                                     ? kFileNotFound
                     : (err == EACCES || err == EPERM || err == EROFS) ? kAccessDenied
                                                                       : kFileSystemError;
    set_error(code, system_error_text(err));
}
}  // namespace

BinaryFile::~BinaryFile() {
    close();
}

bool BinaryFile::open(const std::string& path, Access access) {
    close();
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        set_system_error(errno);
        return false;
    }
    // flock waits until the lock is granted. It belongs to this open, not to the process, so a
    // thread that keeps a reader open and opens a writer on the same file waits on itself.
    if (::flock(fd, access == Access::Read ? LOCK_SH : LOCK_EX) != 0) {
        // Kept before ::close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        set_system_error(err);
        return false;
    }
    fd_ = fd;
    clear_error();
    return true;
}

void BinaryFile::close() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    fd_ = -1;
}

bool BinaryFile::read(std::size_t offset, std::size_t size, std::string& out) {
    out.clear();
    if (fd_ < 0) {
        set_error(kFileNotOpen);
        return false;
    }
    out.resize(size);
    std::size_t got = 0;
    // pread may give less than asked: at offset 100 for 50 bytes, a first 20 leaves 30 to ask for
    // at 120.
    while (got < size) {
        const ssize_t n =
            ::pread(fd_, out.data() + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            out.clear();
            set_system_error(err);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A short tail is a success: 10 bytes left of a 64-byte record give true and an `out` of 10.
    out.resize(got);
    if (got == 0 && size > 0) {
        set_error(kNoRecordAvailable);
        return false;
    }
    clear_error();
    return true;
}

bool BinaryFile::write(std::size_t offset, std::string_view bytes) {
    if (fd_ < 0) {
        set_error(kFileNotOpen);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            set_system_error(errno);
            // Bytes written by earlier turns of the loop stay in the file.
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    clear_error();
    return true;
}

}  // namespace rt
