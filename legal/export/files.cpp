#include "legal/export/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/trace.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

std::string folder_of(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string(".") : name.substr(0, slash);
}

std::string base_of(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::size_t ExportFiles::width(Slot s) {
    static constexpr std::size_t widths[kSlots] = {5000, 5000, 6000, 333, 467, 848, 893};
    return widths[s];
}

const char* ExportFiles::label(Slot s) {
    static constexpr const char* labels[kSlots] = {"ARC",  "ARCT", "ARC1", "ARC2",
                                                   "ARC3", "ARC4", "ARC5"};
    return labels[s];
}

ExportFiles::~ExportFiles() {
    discard();
}

bool ExportFiles::fail(const std::string& operation, const std::string& name, int err) {
    why_ = "No se pudo " + operation + " el archivo " + name + ": " + std::strerror(err);
    return false;
}

bool ExportFiles::make_temp(const std::string& name, Pending& p) {
    std::string pattern = folder_of(name) + "/." + base_of(name) + ".XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) return fail("crear", name, errno);
    ::fchmod(fd, 0644);
    ::close(fd);
    p.temp = buf.data();
    return true;
}

bool ExportFiles::empty(Slot s, const std::string& name) {
    close(s);
    auto it = pending_.find(name);
    if (it != pending_.end()) {
        FILE* f = std::fopen(it->second.temp.c_str(), "wb");
        if (f == nullptr) return fail("vaciar", name, errno);
        std::fclose(f);
        it->second.lines = 0;
        return true;
    }
    Pending p;
    if (!make_temp(name, p)) return false;
    p.order = next_order_++;
    pending_[name] = p;
    return true;
}

bool ExportFiles::open(Slot s, const std::string& name) {
    close(s);
    auto it = pending_.find(name);
    if (it == pending_.end()) {
        // The earlier file is carried on: its copy takes the new lines.
        FILE* in = std::fopen(name.c_str(), "rb");
        if (in == nullptr) return fail("abrir", name, errno);
        Pending p;
        if (!make_temp(name, p)) {
            std::fclose(in);
            return false;
        }
        FILE* out = std::fopen(p.temp.c_str(), "wb");
        bool ok = out != nullptr;
        char buf[65536];
        std::size_t n;
        while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
            ok = std::fwrite(buf, 1, n, out) == n;
        }
        const int err = errno;
        std::fclose(in);
        if (out != nullptr && std::fclose(out) != 0) ok = false;
        if (!ok) {
            ::unlink(p.temp.c_str());
            return fail("abrir", name, err);
        }
        p.order = next_order_++;
        it = pending_.emplace(name, p).first;
    }
    FILE* f = std::fopen(it->second.temp.c_str(), "ab");
    if (f == nullptr) return fail("abrir", name, errno);
    open_[s] = f;
    open_name_[s] = name;
    return true;
}

bool ExportFiles::is_open(Slot s) const {
    return open_[s] != nullptr;
}

bool ExportFiles::add(Slot s, const std::string& line) {
    if (open_[s] == nullptr) {
        why_ = std::string("No se pudo agregar una línea al archivo ") + label(s) +
               ": el archivo no está abierto";
        return false;
    }
    std::string missing;
    std::string bytes = to_latin1(rt::clip(rt::fit_at_most(line, width(s))), missing);
    if (!missing.empty()) {
        trace_line(" Caracteres sin forma de un byte escritos como ? en " + open_name_[s] + ": " +
                   missing);
    }
    bytes += '\n';
    if (std::fwrite(bytes.data(), 1, bytes.size(), open_[s]) != bytes.size() ||
        std::fflush(open_[s]) != 0) {
        return fail("agregar una línea al", open_name_[s], errno);
    }
    ++pending_[open_name_[s]].lines;
    return true;
}

void ExportFiles::close(Slot s) {
    if (open_[s] != nullptr) std::fclose(open_[s]);
    open_[s] = nullptr;
    open_name_[s].clear();
}

bool ExportFiles::commit() {
    for (int s = 0; s < kSlots; ++s) close(static_cast<Slot>(s));
    for (auto& [name, p] : pending_) {
        if (p.temp.empty()) continue;
        // rename() replaces the directory entry itself: a link there is never followed.
        if (std::rename(p.temp.c_str(), name.c_str()) != 0) return fail("reemplazar", name, errno);
        p.temp.clear();
    }
    return true;
}

void ExportFiles::discard() {
    for (int s = 0; s < kSlots; ++s) close(static_cast<Slot>(s));
    for (auto& [name, p] : pending_) {
        if (!p.temp.empty()) ::unlink(p.temp.c_str());
        p.temp.clear();
    }
}

std::vector<ExportFiles::Written> ExportFiles::written() const {
    std::vector<std::pair<long, Written>> all;
    for (const auto& [name, p] : pending_) all.push_back({p.order, {name, p.lines}});
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Written> out;
    for (auto& [order, w] : all) out.push_back(w);
    return out;
}

std::string to_latin1(const std::string& utf8, std::string& missing) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = 0;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = 0x10000;  // beyond a single byte
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = 0x10000;
        } else {
            cp = 0x10000;
        }
        if (cp < 0x100) {
            out += static_cast<char>(cp);
        } else {
            out += '?';
            if (!missing.empty()) missing += ' ';
            missing += utf8.substr(i, std::min(len, utf8.size() - i));
        }
        i += len;
    }
    return out;
}

}  // namespace DEMLA
