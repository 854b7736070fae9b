#include "runtime/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace rt {

namespace {

bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Maps every code point of s through `f`, re-encoding as UTF-8. Bytes that are not valid
// UTF-8 are kept as they are.
// `ascii` maps a byte below 0x80 as `f` maps that code point, without decoding it.
template <class A, class F>
std::string map_code_points(std::string_view s, A ascii, F f) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    int32_t i = 0;
    const auto n = static_cast<int32_t>(s.size());
    while (i < n) {
        if (p[i] < 0x80) {
            out += ascii(static_cast<char>(p[i]));
            ++i;
            continue;
        }
        int32_t start = i;
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) {
            out.append(
                s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        UChar32 m = f(c);
        char buf[4];
        int32_t len = 0;
        UBool err = false;
        U8_APPEND(reinterpret_cast<uint8_t*>(buf), len, 4, m, err);
        if (err) {
            out.append(
                s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        } else {
            out.append(buf, static_cast<std::size_t>(len));
        }
    }
    return out;
}

}  // namespace

namespace {

// Windows-1252 bytes 0x80..0x9F (0 where the encoding leaves the byte undefined); the bytes
// from 0xA0 on are the code points of the same value.
constexpr UChar32 kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

void append_utf8(std::string& out, UChar32 c) {
    char buf[4];
    int32_t len = 0;
    UBool err = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), len, 4, c, err);
    (void)err;  // every code point appended here is a valid one
    out.append(buf, static_cast<std::size_t>(len));
}

std::string hex_byte(unsigned char b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 0xF];
}

}  // namespace

namespace {
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t word_at_text(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The bytes at the start of s below 0x80, eight at a time, up to `limit`.
std::size_t ascii_prefix(std::string_view s, std::size_t limit) {
    limit = std::min(limit, s.size());
    std::size_t i = 0;
    while (i + 8 <= limit && (word_at_text(s.data() + i) & kHighBits) == 0) i += 8;
    while (i < limit && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}
}  // namespace

bool is_utf8(std::string_view s) {
    // The ASCII bytes at the start are UTF-8 as they are: decoded from the first other one.
    const std::size_t ascii = ascii_prefix(s, s.size());
    if (ascii == s.size()) return true;
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const auto n = static_cast<int32_t>(s.size());
    auto i = static_cast<int32_t>(ascii);
    while (i < n) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

OutsideText text_from_outside(std::string_view bytes) {
    OutsideText r;
    if (is_utf8(bytes)) {
        r.ok = true;
        r.text = std::string(bytes);
        return r;
    }
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        r.error = "the text begins as UTF-8 (a byte order mark) but is not valid UTF-8";
        return r;
    }
    // A valid multi-byte character beside bytes that are not UTF-8: parts of the text come
    // in one encoding and parts in another, and no single reading is right.
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto n = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c >= 0x80) {
            r.error = "the text mixes UTF-8 characters with bytes that are not UTF-8 (at byte " +
                      std::to_string(start + 1) + ")";
            return r;
        }
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        const UChar32 c = b >= 0xA0 ? b : kWindows1252High[b - 0x80];
        if (c == 0) {
            r.error = "the byte " + hex_byte(b) + " at byte " + std::to_string(i + 1) +
                      " is neither UTF-8 nor Windows-1252 text";
            return r;
        }
        append_utf8(out, c);
    }
    r.ok = true;
    r.from_windows_1252 = true;
    r.text = std::move(out);
    return r;
}

bool utf8_to_windows_1252(std::string_view utf8, std::string& out) {
    std::string r;
    r.reserve(utf8.size());
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto n = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) return false;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            r += static_cast<char>(static_cast<unsigned char>(c));
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k) {
            if (kWindows1252High[k] == c) found = k;
        }
        if (found < 0) return false;
        r += static_cast<char>(static_cast<unsigned char>(0x80 + found));
    }
    out = std::move(r);
    return true;
}

namespace {
// The counting and cutting the fitting routines share, called without the library's own
// entry points (which another library could take over, so each call of them from here
// would go through the loader's table).

std::size_t count_chars(std::string_view s) {
    // Every byte but the continuation bytes (10xxxxxx) of a character, eight at a time: the
    // high bit of each such byte of a word, kept where `mask` has it.
    const auto continuations_in = [](std::uint64_t w, std::uint64_t mask) {
        const std::uint64_t high = w & mask;
        if (high == 0) return std::size_t{0};
        return static_cast<std::size_t>(std::popcount(high & ~((w << 1) & kHighBits)));
    };
    std::size_t continuations = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        continuations += continuations_in(word_at_text(s.data() + i), kHighBits);
    }
    const std::size_t rest = s.size() - i;
    if (rest > 0 && s.size() >= 8) {
        // The last eight bytes, less the ones the steps above counted: the low bytes of a
        // little-endian word, the high ones of a big-endian one.
        const unsigned counted = static_cast<unsigned>(8 - rest) * 8;
        const std::uint64_t mask = std::endian::native == std::endian::little
                                       ? kHighBits & (~0ULL << counted)
                                       : kHighBits & (~0ULL >> counted);
        continuations += continuations_in(word_at_text(s.data() + s.size() - 8), mask);
    } else {
        for (; i < s.size(); ++i) {
            if (is_continuation(static_cast<unsigned char>(s[i]))) ++continuations;
        }
    }
    return s.size() - continuations;
}

// Byte offset of character `chars`, the first `ascii` bytes known to be ASCII.
std::size_t offset_after_ascii(std::string_view s, std::size_t chars, std::size_t ascii) {
    std::size_t seen = ascii;
    for (std::size_t i = ascii; i < s.size(); ++i) {
        if (!is_continuation(static_cast<unsigned char>(s[i]))) {
            if (seen == chars) return i;
            ++seen;
        }
    }
    return s.size();
}

std::size_t offset_of(std::string_view s, std::size_t chars) {
    // A text of no more bytes than `chars` has fewer characters still: nothing to find.
    if (chars >= s.size()) return s.size();
    // Up to the first byte that is not ASCII, characters are bytes.
    return offset_after_ascii(s, chars, ascii_prefix(s, chars));
}

// What fitting s to `width` characters keeps: its first bytes and how many characters they
// are. ASCII text, the common case, is cut and counted by its bytes.
struct Cut {
    std::string_view text;
    std::size_t chars;
};

Cut cut_to(std::string_view s, std::size_t width) {
    // Not cut: counted a word at a time.
    if (s.size() <= width) return {s, count_chars(s)};
    const std::size_t ascii = ascii_prefix(s, width);
    // `width` ASCII bytes, the next one starting a character of its own (a stray
    // continuation byte goes with the text before it, as the character walk has it).
    if (ascii == width && !is_continuation(static_cast<unsigned char>(s[width]))) {
        return {s.substr(0, width), width};
    }
    const std::size_t end = offset_after_ascii(s, width, ascii);
    return {s.substr(0, end), end < s.size() ? width : count_chars(s)};
}

// What a zero-terminated field of at most `max_chars` characters keeps of s: up to its
// first NUL, at most `max_chars` characters; a text of no more bytes than that is not cut.
std::string_view at_most(std::string_view s, std::size_t max_chars) {
    const auto z = s.find('\0');
    if (z != std::string_view::npos) s = s.substr(0, z);
    if (s.size() <= max_chars) return s;
    return s.substr(0, offset_of(s, max_chars));
}

}  // namespace

std::size_t char_count(std::string_view s) {
    return count_chars(s);
}

std::size_t byte_offset(std::string_view s, std::size_t chars) {
    return offset_of(s, chars);
}

std::string_view first_chars(std::string_view s, std::size_t chars) {
    return s.substr(0, offset_of(s, chars));
}

std::string_view clip_view(std::string_view s) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    std::size_t e = s.size();
    // Eight bytes at a time: a byte is a blank or a NUL when it ORs with 0x20 to 0x20.
    // Fixed-width fields are mostly padding.
    while (e >= 8) {
        const std::uint64_t other = (word_at_text(s.data() + e - 8) | kBlanks) ^ kBlanks;
        if (other != 0) {
            // The bytes after the last one that is neither: the high ones of a little-endian
            // word, the low ones of a big-endian one.
            const int after = std::endian::native == std::endian::little ? std::countl_zero(other)
                                                                         : std::countr_zero(other);
            e -= static_cast<std::size_t>(after) / 8;
            return s.substr(0, e);
        }
        e -= 8;
    }
    while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
    return s.substr(0, e);
}

std::string clip(std::string_view s) {
    return std::string(clip_view(s));
}

std::string trim(std::string_view s) {
    s = clip_view(s);
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

namespace {

char upper_ascii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string upper(std::string_view s) {
    // Plain ASCII: one copy folded in place, in one pass that stops at the first byte that
    // is not ASCII (then the whole text is mapped by code point). Eight bytes at a time
    // while they are ASCII: a byte below 0x80 is a small letter when adding 0x1F carries it
    // to 0x80 and adding 0x05 does not (no byte carries into the next), and loses 0x20.
    std::string out(s);
    char* p = out.data();
    std::size_t i = 0;
    for (; i + 8 <= out.size(); i += 8) {
        const std::uint64_t w = word_at_text(p + i);
        if (w & kHighBits) break;
        const std::uint64_t from_a = w + 0x1F1F1F1F1F1F1F1FULL;
        const std::uint64_t past_z = w + 0x0505050505050505ULL;
        const std::uint64_t small = from_a & ~past_z & kHighBits;
        const std::uint64_t folded = w ^ (small >> 2);
        std::memcpy(p + i, &folded, sizeof folded);
    }
    for (; i < out.size(); ++i) {
        char& c = p[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            return map_code_points(s, upper_ascii, [](UChar32 cp) { return u_toupper(cp); });
        }
        c = upper_ascii(c);
    }
    return out;
}

bool upper_equals(std::string_view s, std::string_view v) {
    // ASCII maps byte for byte, so a difference inside the ASCII start of s is a difference
    // of the upper-cased text; from the first other byte on, the text itself is folded (a
    // letter outside ASCII may fold to ASCII, or to another length).
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80) return upper(s) == v;
        if (i >= v.size() || upper_ascii(s[i]) != v[i]) return false;
    }
    return s.size() == v.size();
}

bool same_upper(std::string_view a, std::string_view b) {
    // As upper_equals: through the ASCII start of both, byte for byte.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(a[i]) >= 0x80 || static_cast<unsigned char>(b[i]) >= 0x80) {
            return upper(a) == upper(b);
        }
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    }
    // Equal up to the end of the shorter: every character the longer one has past it folds
    // to one byte or more.
    return a.size() == b.size();
}

std::string lower(std::string_view s) {
    return map_code_points(
        s, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; },
        [](UChar32 c) { return u_tolower(c); });
}

std::string sub(std::string_view s, long start, long length) {
    if (length <= 0) return {};
    if (start < 1) {
        length += start - 1;
        start = 1;
        if (length <= 0) return {};
    }
    std::size_t b = byte_offset(s, static_cast<std::size_t>(start - 1));
    std::string_view rest = s.substr(b);
    return std::string(first_chars(rest, static_cast<std::size_t>(length)));
}

long instring(std::string_view needle, std::string_view hay, long step, long start) {
    if (needle.empty() || step < 1) return 0;
    if (start < 1) start = 1;
    // Walk character positions; compare bytes at each candidate.
    long pos = 1;
    for (std::size_t i = 0; i < hay.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(hay[i]))) continue;
        if (pos >= start && (pos - start) % step == 0 && hay.substr(i, needle.size()) == needle) {
            return pos;
        }
        ++pos;
    }
    return 0;
}

std::string all(std::string_view pattern, long count) {
    std::string out;
    if (pattern.empty() || count <= 0) return out;
    std::size_t pc = char_count(pattern);
    std::size_t want = static_cast<std::size_t>(count);
    while (char_count(out) + pc <= want) out += pattern;
    std::size_t have = char_count(out);
    if (have < want) out += first_chars(pattern, want - have);
    return out;
}

namespace {
std::size_t width_or_own(std::string_view s, long width) {
    return width < 0 ? char_count(s) : static_cast<std::size_t>(width);
}
std::string pad_right(std::string s, std::size_t width) {
    std::size_t n = char_count(s);
    if (n < width) s.append(width - n, ' ');
    return std::string(first_chars(s, width));
}
}  // namespace

std::string left(std::string_view s, long width) {
    std::size_t w = width_or_own(s, width);
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return pad_right(std::string(s.substr(b)), w);
}

std::string right(std::string_view s, long width) {
    std::size_t w = width_or_own(s, width);
    std::string_view c = clip_view(s);
    std::size_t n = char_count(c);
    if (n >= w) {
        // Keep the rightmost characters of the text that fit.
        return std::string(c.substr(byte_offset(c, n - w)));
    }
    return std::string(w - n, ' ') + std::string(c);
}

std::string center(std::string_view s, long width) {
    std::size_t w = width_or_own(s, width);
    std::string t = trim(s);
    std::size_t n = char_count(t);
    if (n >= w) return std::string(first_chars(t, w));
    std::size_t lead = (w - n) / 2;
    return pad_right(std::string(lead, ' ') + t, w);
}

int compare_text(std::string_view a, std::string_view b) {
    a = clip_view(a);
    b = clip_view(b);
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool equal_text(std::string_view a, std::string_view b) {
    return clip_view(a) == clip_view(b);
}

namespace {
// n blanks written from p: eight at a time where the run is short, else one call.
void fill_blanks(char* p, std::size_t n) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    if (n >= 32) {
        std::memset(p, ' ', n);
        return;
    }
    for (; n >= 8; p += 8, n -= 8) std::memcpy(p, &kBlanks, 8);
    for (; n > 0; ++p, --n) *p = ' ';
}

bool same_bytes(const std::string& out, std::string_view v) {
    return out.size() == v.size() &&
           (v.empty() || std::memcmp(out.data(), v.data(), v.size()) == 0);
}

// Whether v lies in out's bytes.
bool lies_in(const std::string& out, std::string_view v) {
    const auto b = reinterpret_cast<std::uintptr_t>(out.data());
    const auto p = reinterpret_cast<std::uintptr_t>(v.data());
    return p >= b && p <= b + out.size();
}
}  // namespace

std::string two_digits(std::string_view typed) {
    const std::string t = trim(typed);
    return t.size() == 1 ? "0" + t : t;
}

std::string fit_fixed(std::string_view s, std::size_t width) {
    // Made at its size at once: blanks, the kept bytes written over the first of them.
    const Cut cut = cut_to(s, width);
    std::string out(cut.text.size() + (width - cut.chars), ' ');
    if (!cut.text.empty()) std::memcpy(out.data(), cut.text.data(), cut.text.size());
    return out;
}

void fit_fixed_into(std::string& out, std::string_view s, std::size_t width) {
    if (s.empty()) {
        // Blanks only, written over the field's own bytes when it has the room.
        if (out.size() == width) {
            fill_blanks(out.data(), width);
        } else {
            out.assign(width, ' ');
        }
        return;
    }
    // A text of no more bytes than the width is not cut; a cut one keeps `width` characters.
    const Cut cut = cut_to(s, width);
    const std::size_t pad = width - cut.chars;
    const std::size_t size = cut.text.size() + pad;
    // A field of the value's size takes it over its own bytes: writing the padding costs
    // less than reading it to see whether it is there. `s` may be a view of the field.
    if (out.size() == size) {
        char* d = out.data();
        if (d != cut.text.data()) std::memmove(d, cut.text.data(), cut.text.size());
        fill_blanks(d + cut.text.size(), pad);
        return;
    }
    if (lies_in(out, cut.text)) {
        // A view of the field itself: the library's assignment keeps what it reads.
        out.assign(cut.text.data(), cut.text.size());
        out.append(pad, ' ');
        return;
    }
    // Any other: sized once (room it has is reused), then written.
    out.resize(size);
    char* d = out.data();
    std::memcpy(d, cut.text.data(), cut.text.size());
    fill_blanks(d + cut.text.size(), pad);
}

void fit_at_most_into(std::string& out, std::string_view s, std::size_t max_chars) {
    const std::string_view cut = at_most(s, max_chars);
    if (same_bytes(out, cut)) return;
    out.assign(cut.data(), cut.size());
}

std::string fit_at_most(std::string_view s, std::size_t max_chars) {
    return std::string(at_most(s, max_chars));
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t i = 0;
    while (true) {
        std::size_t j = s.find(from, i);
        if (j == std::string_view::npos) break;
        out.append(s.substr(i, j - i));
        out.append(to);
        i = j + from.size();
    }
    out.append(s.substr(i));
    return out;
}

std::string num_text(double v) {
    if (!std::isfinite(v)) return "0";
    if (v == 0) return "0";
    char buf[64];
    // A whole number below 2^53 is its own digits in fixed notation.
    if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v)) {
        auto w = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, w.ptr);
    }
    // Fixed notation, shortest digits that read back as the same double.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

std::string num_text(long long v) {
    return std::to_string(v);
}

namespace {
// Digits, or digits, a point and digits, fifteen digits at most: the value is a whole
// number below 2^53 over a power of ten of at most 10^15, both exact as doubles, so their
// quotient is the double nearest the decimal, what from_chars reads from the text.
bool plain_decimal(std::string_view s, double& out) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    std::size_t count = 0, point = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (c == '.' && point == s.size() && i > 0 && i + 1 < s.size()) {
            point = i;
        } else {
            return false;
        }
    }
    const std::size_t fraction = point == s.size() ? 0 : s.size() - point - 1;
    out = static_cast<double>(digits) / kPowers[fraction];
    return true;
}

bool parse_number(std::string_view s, double& out) {
    s = clip_view(s);
    std::size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
    s = s.substr(b);
    if (s.empty()) return false;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        s = s.substr(1);
    }
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    double v = 0;
    if (plain_decimal(s, v)) {
        out = neg ? -v : v;
        return true;
    }
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    out = neg ? -v : v;
    return true;
}
}  // namespace

double to_number(std::string_view s) {
    double v = 0;
    return parse_number(s, v) ? v : 0.0;
}

bool is_number(std::string_view s) {
    double v = 0;
    return parse_number(s, v);
}

long long to_long(std::string_view s) {
    double v = to_number(s);
    if (v >= 9.2e18 || v <= -9.2e18) return 0;
    return static_cast<long long>(v);
}

}  // namespace rt
