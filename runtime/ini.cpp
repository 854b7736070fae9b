#include "runtime/ini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include "runtime/errors.h"
#include "runtime/text.h"

// Only the narrow-character class is used, so none of the wide-character converters (which
// need sources that are not installed) are compiled in. The class is instantiated here, with
// this file's own name comparison, so nothing needs linking.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace rt {

namespace {

// Section and key names compare without regard to case. Besides ASCII letters this folds the
// accented capitals of the Latin-1 block (encoded in UTF-8 as 0xC3 0x80..0x9E, except the
// multiplication sign 0xC3 0x97), so that "[Configuración]" and "[CONFIGURACIÓN]" are one
// section. A byte is folded by looking only at itself and the byte before it, which keeps the
// comparison a plain lexicographic order of folded bytes.
struct Utf8NoCase {
    static unsigned char fold(unsigned char prev, unsigned char c) {
        if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
        if (prev == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97) {
            return static_cast<unsigned char>(c + 0x20);
        }
        return c;
    }
    bool operator()(const char* left, const char* right) const {
        auto l = reinterpret_cast<const unsigned char*>(left);
        auto r = reinterpret_cast<const unsigned char*>(right);
        unsigned char lprev = 0;
        unsigned char rprev = 0;
        for (; *l && *r; ++l, ++r) {
            const unsigned char lf = fold(lprev, *l);
            const unsigned char rf = fold(rprev, *r);
            if (lf != rf) return lf < rf;
            lprev = *l;
            rprev = *r;
        }
        return *r != 0;
    }
};

using Ini = CSimpleIniTempl<char, Utf8NoCase, SI_ConvertA<char>>;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string trimmed_ini(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return std::string(s.substr(first, last - first + 1));
}

void set_errno_error(int err) {
    const int code =
        (err == EACCES || err == EPERM || err == EROFS) ? kAccessDenied : kFileSystemError;
    set_error(code, std::system_category().message(err));
}

// An open descriptor that is closed on every path out.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own failure (a write can fail only at close on
    // some file systems).
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// Reads the whole file from the start; false with errno set on failure.
bool read_all(int fd, std::string& out) {
    out.clear();
    char buf[8192];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
        offset += n;
    }
}

bool write_all(int fd, std::string_view data) {
    off_t offset = 0;
    while (static_cast<size_t>(offset) < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + offset, data.size() - offset, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        offset += n;
    }
    return ::ftruncate(fd, offset) == 0;
}

bool lock(int fd, int how) {
    while (::flock(fd, how) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

void configure(Ini& ini) {
    ini.SetUnicode(true);
}

// The file's current contents, parsed into `ini`. An absent file is an empty one and leaves
// the error state alone; any other failure to read it sets the error state and gives false.
bool load_for_reading(const std::string& path, Ini& ini) {
    configure(ini);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        set_errno_error(errno);
        return false;
    }
    // Shared lock: a writer in another process rewrites the file in place.
    std::string data;
    if (!lock(fd.get(), LOCK_SH) || !read_all(fd.get(), data)) {
        set_errno_error(errno);
        return false;
    }
    // Text that is not UTF-8 is taken as Windows-1252, or refused when it cannot be.
    const OutsideText text = text_from_outside(data);
    if (!text.ok) {
        set_error(kFileSystemError, path + ": " + text.error);
        return false;
    }
    if (ini.LoadData(text.text) < 0) {
        set_error(kFileSystemError, "the file cannot be read as INI text");
        return false;
    }
    return true;
}

bool is_blank_or_comment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// A file's text split where its last section or key line ends. The INI class keeps a comment
// only with the entry that follows it, so the comments after the last entry are kept apart
// and written back after the entries.
struct SplitText {
    bool bom = false;
    std::string_view entries;  // up to and with the last section or key line
    std::string comments;      // the comment lines after it, blank lines inside kept
};

SplitText split_text(std::string_view text) {
    SplitText split;
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        split.bom = true;
        text.remove_prefix(kUtf8Bom.size());
    }
    size_t end = text.size();  // the end of the line being looked at
    size_t start = end;        // where the trailing blank and comment lines begin
    while (end > 0) {
        const size_t newline = text.rfind('\n', end - 1);
        const size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
        if (!is_blank_or_comment(text.substr(line_start, end - line_start))) break;
        start = line_start;
        end = line_start == 0 ? 0 : line_start - 1;
    }
    split.entries = text.substr(0, start);
    for (char c : text.substr(start)) {
        if (c != '\r') split.comments += c;
    }
    const auto first = split.comments.find_first_not_of(" \t\n");
    if (first == std::string::npos) {
        split.comments.clear();
    } else {
        split.comments.erase(0, split.comments.rfind('\n', first) + 1);
        split.comments.erase(split.comments.find_last_not_of(" \t\n") + 1);
    }
    return split;
}

// The file's new text: the entries as the INI class writes them, with the comments that
// followed the last entry after them (or before them, in a file that had no entries). A file
// that began with a byte order mark keeps it.
std::string joined_text(const SplitText& split, std::string entries) {
    std::string out(split.bom ? kUtf8Bom : std::string_view{});
    if (split.comments.empty()) return out + entries;
    if (split.entries.empty()) return out + split.comments + "\n\n\n" + entries;
    entries.erase(entries.find_last_not_of('\n') + 1);
    return out + entries + "\n\n" + split.comments + '\n';
}

// Names that would not read back as the same section or key once written.
const char* name_problem(const std::string& section, const std::string& key) {
    if (section.find_first_of("]\r\n") != std::string::npos) {
        return "an INI section name cannot hold ']' or a line break";
    }
    if (key.empty()) return "an INI key name cannot be empty";
    if (key.find_first_of("=\r\n") != std::string::npos || key[0] == ';' || key[0] == '#' ||
        key[0] == '[') {
        return "an INI key name cannot hold '=' or a line break, nor start with ';', '#' or '['";
    }
    return nullptr;
}

}  // namespace

IniFile::IniFile() = default;
IniFile::~IniFile() = default;

void IniFile::init(std::string path, long option1, long option2) {
    (void)option1;
    (void)option2;
    path_ = std::move(path);
}

void IniFile::kill() {
    path_.clear();
}

std::string IniFile::fetch(std::string_view section, std::string_view key,
                           std::string_view def) const {
    Ini ini;
    if (!load_for_reading(path_, ini)) return std::string(def);
    const char* value = ini.GetValue(trimmed_ini(section).c_str(), trimmed_ini(key).c_str());
    return value ? std::string(value) : std::string(def);
}

bool IniFile::has_key(std::string_view section, std::string_view key) const {
    Ini ini;
    return load_for_reading(path_, ini) &&
           ini.GetValue(trimmed_ini(section).c_str(), trimmed_ini(key).c_str()) != nullptr;
}

bool IniFile::update(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sec = trimmed_ini(section);
    const std::string k = trimmed_ini(key);
    if (const char* problem = name_problem(sec, k)) {
        set_error(kFileSystemError, problem);
        return false;
    }
    // A line break would turn the rest of the value into lines of their own, and a NUL would
    // cut it short.
    const std::string v(value);
    if (v.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        set_error(kFileSystemError, "an INI value cannot hold a line break");
        return false;
    }

    // Read, change and rewrite under one exclusive lock, so that two writers (threads or
    // processes) cannot lose each other's keys.
    Fd fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        set_errno_error(errno);
        return false;
    }
    std::string before;
    if (!lock(fd.get(), LOCK_EX) || !read_all(fd.get(), before)) {
        set_errno_error(errno);
        return false;
    }
    // A file written in Windows-1252 is read as UTF-8 and written back in Windows-1252, so
    // that the tools that made it still read it.
    const OutsideText text = text_from_outside(before);
    if (!text.ok) {
        set_error(kFileSystemError, path_ + ": " + text.error);
        return false;
    }
    const SplitText split = split_text(text.text);
    Ini ini;
    configure(ini);
    if (ini.LoadData(split.entries.data(), split.entries.size()) < 0) {
        set_error(kFileSystemError, "the file cannot be read as INI text");
        return false;
    }
    if (ini.SetValue(sec.c_str(), k.c_str(), v.c_str()) < 0) {
        set_error(kFileSystemError, "the INI key cannot be set");
        return false;
    }
    std::string entries;
    if (ini.Save(entries) < 0) {
        set_error(kFileSystemError, "the INI text cannot be written");
        return false;
    }
    std::string after = joined_text(split, std::move(entries));
    if (text.from_windows_1252) {
        std::string encoded;
        if (!utf8_to_windows_1252(after, encoded)) {
            set_error(kFileSystemError, path_ +
                                            ": the value has a character the file's encoding "
                                            "(Windows-1252) cannot hold");
            return false;
        }
        after = std::move(encoded);
    }
    if (after != before && !write_all(fd.get(), after)) {
        set_errno_error(errno);
        return false;
    }
    if (fd.close() != 0) {
        set_errno_error(errno);
        return false;
    }
    clear_error();
    return true;
}

}  // namespace rt
