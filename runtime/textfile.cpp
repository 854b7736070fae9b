#include "runtime/textfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "runtime/errors.h"
#include "runtime/system_errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace rt {

namespace {

constexpr std::size_t kReadAhead = 64 * 1024;

void set_system_error_textfile(int err) {
    const int code = err == ENOENT ? kFileNotFound
                     : (err == EACCES || err == EPERM || err == EROFS || err == ELOOP)
                         ? kAccessDenied
                         : kFileSystemError;
    set_error(code, system_error_text(err));
}

// The code point of the UTF-8 character at s[i], advancing i; -1 for a byte that starts no
// well-formed character (i then moves past that one byte).
long next_code_point(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t extra = 0;
    long cp = 0;
    long least = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07, least = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + extra >= s.size()) {
        ++i;
        return -1;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

Clip clip_option(std::string_view driver_options) {
    std::string compact;
    for (const char c : upper(driver_options)) {
        if (c != ' ') compact += c;
    }
    return compact.find("/CLIP=OFF") != std::string::npos ? Clip::Off : Clip::On;
}

std::string utf8_to_latin1(std::string_view utf8, std::vector<std::string>* unmapped) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const long cp = next_code_point(utf8, i);
        if (cp >= 0 && cp <= 0xFF) {
            out += static_cast<char>(static_cast<unsigned char>(cp));
            continue;
        }
        out += '?';
        if (unmapped) unmapped->emplace_back(utf8.substr(start, i - start));
    }
    return out;
}

std::string latin1_to_utf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 8);
    for (const char ch : latin1) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

TextFile::TextFile(TextFileDeclaration declaration) : declaration_(declaration) {}

TextFile::~TextFile() {
    close();
}

void TextFile::set_name(std::string path) {
    if (path != name_) close();
    name_ = std::move(path);
}

bool TextFile::create() {
    close();
    struct stat st {};
    // A link under the name is replaced by the new file, so nothing is written through it.
    if (::lstat(name_.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(name_.c_str()) != 0) {
        set_system_error_textfile(errno);
        return false;
    }
    const int fd =
        ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        set_system_error_textfile(errno);
        return false;
    }
    ::close(fd);
    clear_error();
    return true;
}

bool TextFile::remove() {
    close();
    if (::unlink(name_.c_str()) != 0) {
        set_system_error_textfile(errno);
        return false;
    }
    clear_error();
    return true;
}

bool TextFile::exists() const {
    struct stat st {};
    return ::stat(name_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long TextFile::size() {
    struct stat st {};
    const int rc = fd_ >= 0 ? ::fstat(fd_, &st) : ::stat(name_.c_str(), &st);
    if (rc != 0) {
        set_system_error_textfile(errno);
        return 0;
    }
    clear_error();
    return static_cast<long long>(st.st_size);
}

bool TextFile::open(Access access) {
    close();
    const bool write = access == Access::ReadWrite;
    const int fd = ::open(name_.c_str(), (write ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        set_system_error_textfile(errno);
        return false;
    }
    // Writers of this driver hold the file alone; another is refused at once.
    if (write && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            set_error(kAccessDenied, "el archivo está abierto para escritura por otro proceso");
        } else {
            set_system_error_textfile(err);
        }
        return false;
    }
    fd_ = fd;
    writable_ = write;
    end_ = -1;
    rewind();
    clear_error();
    return true;
}

void TextFile::close() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    fd_ = -1;
    writable_ = false;
    end_ = -1;
    rewind();
}

void TextFile::rewind() {
    next_line_ = 0;
    current_line_ = -1;
    current_length_ = 0;
    buffer_.clear();
    buffer_start_ = 0;
}

bool TextFile::require_open() {
    if (fd_ < 0) {
        set_error(kFileNotOpen);
        return false;
    }
    if (!writable_) {
        set_error(kAccessDenied, "el archivo está abierto solo para lectura");
        return false;
    }
    return true;
}

bool TextFile::write_at(long long offset, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + static_cast<long long>(done)));
        if (n < 0) {
            if (errno == EINTR) continue;
            set_system_error_textfile(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();  // what was read ahead may be stale now
    clear_error();
    return true;
}

std::string TextFile::encode(std::string_view record) {
    std::vector<std::string> unmapped;
    std::string bytes = utf8_to_latin1(first_chars(record, declaration_.record_width), &unmapped);
    for (const auto& ch : unmapped) {
        append_trace_line(
            "Archivo plano " + name_ + ": el carácter \"" + ch +
            "\" no tiene forma en ISO-8859-1 y se escribe \"?\" en la línea: " + clip(record));
    }
    return bytes;
}

bool TextFile::append(std::string_view record) {
    if (!require_open()) return false;
    std::string bytes = encode(record);
    if (declaration_.clip == Clip::On) {
        bytes.erase(clip_view(bytes).size());
    } else if (bytes.size() < declaration_.record_width) {
        bytes.append(declaration_.record_width - bytes.size(), ' ');
    }
    bytes += "\r\n";
    // The end is read once an opening: no other writer holds the file while it is open.
    if (end_ < 0) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            set_system_error_textfile(errno);
            return false;
        }
        end_ = static_cast<long long>(st.st_size);
    }
    if (!write_at(end_, bytes)) {
        end_ = -1;  // a write cut short leaves the end unknown
        return false;
    }
    end_ += static_cast<long long>(bytes.size());
    return true;
}

bool TextFile::next(std::string& record) {
    record.clear();
    if (fd_ < 0) {
        set_error(kFileNotOpen);
        return false;
    }
    // The line runs from `next_line_` to its LF (or the end of the file).
    std::string line;
    long long at = next_line_;
    bool ended = false;
    while (!ended) {
        const long long in_buffer = at - buffer_start_;
        if (buffer_.empty() || in_buffer < 0 ||
            in_buffer >= static_cast<long long>(buffer_.size())) {
            buffer_.resize(kReadAhead);
            ssize_t n;
            do {
                n = ::pread(fd_, buffer_.data(), kReadAhead, static_cast<off_t>(at));
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                const int err = errno;
                buffer_.clear();
                set_system_error_textfile(err);
                return false;
            }
            buffer_.resize(static_cast<std::size_t>(n));
            buffer_start_ = at;
            if (n == 0) break;  // the end of the file
            continue;
        }
        const auto from = static_cast<std::size_t>(in_buffer);
        const std::size_t lf = buffer_.find('\n', from);
        const std::size_t to = lf == std::string::npos ? buffer_.size() : lf;
        // Only the record's width is kept; the rest of a longer line is passed over.
        if (line.size() < declaration_.record_width) {
            line.append(buffer_, from,
                        std::min(to - from, declaration_.record_width - line.size()));
        }
        at += static_cast<long long>(to - from);
        if (lf != std::string::npos) {
            ended = true;
            ++at;
        }
    }
    if (at == next_line_) {
        set_error(kNoRecordAvailable);
        return false;
    }
    // The line's length without its end: LF or CR LF.
    long long length = at - next_line_ - (ended ? 1 : 0);
    if (ended && length > 0) {
        char last = 0;
        const long long cr_at = next_line_ + length - 1;
        if (cr_at - buffer_start_ >= 0 &&
            cr_at - buffer_start_ < static_cast<long long>(buffer_.size())) {
            last = buffer_[static_cast<std::size_t>(cr_at - buffer_start_)];
        } else if (::pread(fd_, &last, 1, static_cast<off_t>(cr_at)) != 1) {
            last = 0;
        }
        if (last == '\r') --length;
    }
    current_line_ = next_line_;
    current_length_ = static_cast<std::size_t>(length);
    next_line_ = at;
    line.resize(std::min({line.size(), current_length_, declaration_.record_width}));
    record = latin1_to_utf8(line);
    clear_error();
    return true;
}

bool TextFile::rewrite(std::string_view record) {
    if (!require_open()) return false;
    if (current_line_ < 0) {
        set_error(kNoRecordAvailable);
        return false;
    }
    const std::size_t width = std::min(current_length_, declaration_.record_width);
    std::string bytes = encode(record);
    bytes.resize(width, ' ');
    return write_at(current_line_, bytes);
}

TextFile& thread_text_file(const TextFileDeclaration& declaration) {
    thread_local std::map<const TextFileDeclaration*, std::unique_ptr<TextFile>> files;
    auto& file = files[&declaration];
    if (!file) file = std::make_unique<TextFile>(declaration);
    return *file;
}

}  // namespace rt
