/*
 * Keeps byte strings end to end in a temporary file without a name, or in a memory string when no
 * file could be made, and hands them back by offset and size. New bytes gather in a pending buffer
 * that belongs right after the bytes already written; with a file, a read sends that buffer out
 * first, then answers from one cached block or, for scattered rows, straight from the file. The
 * first error is kept and makes later puts and gets fail until a reset.
 */
#include "legal/provisions/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace DEMLA {
namespace {

constexpr std::size_t kBlock = 1 << 16;  // bytes gathered before each write

// A new file of the temporary folder, already removed from it; -1 when none could be made.
int unnamed_file() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    int fd = -1;
#ifdef O_TMPFILE
    // This open fails on a file system without O_TMPFILE; the named file below is then tried
    // instead.
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string path = folder + "/nomina-lineas-XXXXXX";
    fd = ::mkstemp(path.data());
    if (fd < 0) return -1;
    ::unlink(path.c_str());
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

}  // namespace

LineFile::~LineFile() {
    reset();
}

void LineFile::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    tried_ = false;
    memory_.clear();
    memory_.shrink_to_fit();
    pending_.clear();
    pending_.shrink_to_fit();
    written_ = 0;
    block_.clear();
    block_.shrink_to_fit();
    block_at_ = 0;
    error_.clear();
}

bool LineFile::flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
                                   static_cast<off_t>(written_ + done));
        // A signal stopped the call before it wrote anything, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? std::strerror(errno) : "no se escribió nada";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Moves on only once the whole buffer is out, so places given by put stay right: with 100
    // bytes written and 30 pending, the next place is 130 before the flush and after it.
    written_ += pending_.size();
    pending_.clear();
    return true;
}

bool LineFile::put(std::string_view bytes, std::uint64_t& at) {
    // A file that failed once is not trusted again.
    if (!error_.empty()) return false;
    // The file is tried for once, at the first put, so all the places given until a reset belong
    // to one store, file or memory.
    if (!tried_) {
        tried_ = true;
        fd_ = unnamed_file();
    }
    if (fd_ < 0) {
        at = memory_.size();
        memory_.append(bytes);
        return true;
    }
    at = written_ + pending_.size();
    pending_.append(bytes);
    return pending_.size() < kBlock || flush();
}

bool LineFile::get(std::uint64_t at, std::uint32_t size, std::string& bytes) {
    if (!error_.empty()) return false;
    if (fd_ < 0) {
        if (at + size > memory_.size()) {
            error_ = "fuera del archivo";
            return false;
        }
        bytes.assign(memory_, static_cast<std::size_t>(at), size);
        return true;
    }
    if (!pending_.empty() && !flush()) return false;
    // Written bytes are not changed afterwards, so a cached block stays right while the file
    // grows; a row past its end just brings a new read.
    if (at < block_at_ || at + size > block_at_ + block_.size()) {
        // The block starts 32768 bytes before the row, so neighbours on both sides come with it: a
        // row at 100000 reads from 67232.
        const std::uint64_t start = at > kBlock / 2 ? at - kBlock / 2 : 0;
        if (!read_block(start, std::max<std::size_t>(kBlock, at + size - start))) return false;
        if (at + size > block_at_ + block_.size()) {
            error_ = "fuera del archivo";
            return false;
        }
    }
    bytes.assign(block_, static_cast<std::size_t>(at - block_at_), size);
    return true;
}

bool LineFile::get_alone(std::uint64_t at, std::uint32_t size, std::string& bytes) {
    if (!error_.empty()) return false;
    // A scattered row outside the cached block is read without replacing that block.
    if (fd_ < 0 || (at >= block_at_ && at + size <= block_at_ + block_.size()))
        return get(at, size, bytes);
    if (!pending_.empty() && !flush()) return false;
    if (at + size > written_) {
        error_ = "fuera del archivo";
        return false;
    }
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? std::strerror(errno) : "fuera del archivo";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool LineFile::read_block(std::uint64_t at, std::size_t size) {
    // Up to `size` bytes from `at`, fewer at the file's end.
    if (at + size > written_) size = static_cast<std::size_t>(written_ > at ? written_ - at : 0);
    block_.resize(size);
    block_at_ = at;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd_, block_.data() + done, size - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? std::strerror(errno) : "fuera del archivo";
            block_.clear();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace DEMLA
