// Little-endian numbers inside byte texts, as the legacy binary files hold them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace little_endian {

// The unsigned number of `n` bytes at `offset` (bytes past the end read as 0).
inline std::uint64_t read_unsigned(std::string_view bytes, std::size_t offset, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = offset + i;
        const auto b = at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u;
        v |= static_cast<std::uint64_t>(b) << (8 * i);
    }
    return v;
}

inline void append_unsigned(std::string& out, std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline double read_double(std::string_view bytes, std::size_t offset) {
    const std::uint64_t bits = read_unsigned(bytes, offset, 8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void append_double(std::string& out, double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    append_unsigned(out, bits, 8);
}

}  // namespace little_endian
