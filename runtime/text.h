// Text values of the runtime: fixed-width blank-padded text, zero-terminated text of a
// maximum length, and the text functions the libraries use. Text is UTF-8; every width
// and position counts characters (code points), never bytes.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// ---- UTF-8 ---------------------------------------------------------------------------
// Number of characters of a UTF-8 text.
std::size_t char_count(std::string_view s);
// Byte offset of the character at index `chars` (0-based); the size when past the end.
std::size_t byte_offset(std::string_view s, std::size_t chars);
// The first `chars` characters of s (never cuts inside a character).
std::string_view first_chars(std::string_view s, std::size_t chars);

// ---- Text from outside ---------------------------------------------------------------
// True when s is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool is_utf8(std::string_view s);
// Text that enters from outside the system (a file it reads, an import), as UTF-8. Text that
// is valid UTF-8 is taken as it is (a UTF-8 byte order mark stays); any other text is taken
// as Windows-1252, what older tools here write, and transcoded, so "PE\xD1A" becomes
// "PEÑA". Refused, with the reason, where no transcoding can be right: a byte Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), text that mixes UTF-8 characters with
// bytes that are not UTF-8, or text that says it is UTF-8 (a byte order mark) and is not.
// No byte is ever replaced by a stand-in character.
struct OutsideText {
    bool ok = false;
    bool from_windows_1252 = false;  // the text was transcoded
    std::string text;                // UTF-8 when ok
    std::string error;               // why it was refused
};
OutsideText text_from_outside(std::string_view bytes);
// UTF-8 text in Windows-1252, for writing back a file that came in it; false (out untouched)
// when a character has no byte there or the text is not UTF-8.
bool utf8_to_windows_1252(std::string_view utf8, std::string& out);

// ---- The text functions --------------------------------------------------------------
// Trailing blanks removed.
std::string_view clip_view(std::string_view s);
std::string clip(std::string_view s);
// Leading and trailing blanks removed.
std::string trim(std::string_view s);
// Upper and lower case, accented letters included (É and é are one letter in two cases).
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// upper(s) == v and upper(a) == upper(b), for every text, without making the upper-cased
// texts when they are ASCII.
bool upper_equals(std::string_view s, std::string_view v);
bool same_upper(std::string_view a, std::string_view b);
// Characters from position `start` (1-based) on, `length` of them; out of range gives
// what is inside the text, possibly empty.
std::string sub(std::string_view s, long start, long length);
// Position (1-based, in characters) of `needle` in `hay`, starting at character `start`
// and trying every `step`-th position; 0 when absent.
long instring(std::string_view needle, std::string_view hay, long step = 1, long start = 1);
// `pattern` repeated until it makes `count` characters.
std::string all(std::string_view pattern, long count);
// Justification within `width` characters (the text's own length when width < 0):
// left moves leading blanks to the end, right moves trailing blanks to the front.
std::string left(std::string_view s, long width = -1);
std::string right(std::string_view s, long width = -1);
std::string center(std::string_view s, long width = -1);
// Text compared as the runtime compares: trailing blanks do not count, case does.
int compare_text(std::string_view a, std::string_view b);
bool equal_text(std::string_view a, std::string_view b);
// Blank-padded or cut text of exactly `width` characters.
std::string fit_fixed(std::string_view s, std::size_t width);
// A month (or a day) as the tables keep it, however it was typed: "1" and " 1 " are "01"; any
// other text trimmed and as it is.
std::string two_digits(std::string_view typed);
// At most `max_chars` characters, unpadded.
std::string fit_at_most(std::string_view s, std::size_t max_chars);
// The same, written into `out` in the room it already has (`s` may be a view of `out`).
void fit_fixed_into(std::string& out, std::string_view s, std::size_t width);
void fit_at_most_into(std::string& out, std::string_view s, std::size_t max_chars);
// Replace every occurrence of `from` by `to`.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

// ---- Numbers as text -----------------------------------------------------------------
// Plain number text: no grouping, no exponent, no trailing zeros, no decimal point for a
// whole number ("2023", "0.5", "-12.75"); the shortest text that reads back the same.
std::string num_text(double v);
std::string num_text(long long v);
inline std::string num_text(int v) {
    return num_text(static_cast<long long>(v));
}
inline std::string num_text(long v) {
    return num_text(static_cast<long long>(v));
}
inline std::string num_text(unsigned v) {
    return num_text(static_cast<long long>(v));
}
inline std::string num_text(short v) {
    return num_text(static_cast<long long>(v));
}
inline std::string num_text(unsigned char v) {
    return num_text(static_cast<long long>(v));
}
// A text read as a number: blanks around it are allowed; blank or not a number reads 0.
double to_number(std::string_view s);
// True when the text (blanks around it allowed) is a number.
bool is_number(std::string_view s);
// The whole-number part of a text read as a number.
long long to_long(std::string_view s);

// ---- Fixed-width and zero-terminated text ---------------------------------------------
struct TextTag {};

// The storage both kinds of text share, so that a record binding can reach any text
// field without knowing its width.
class TextStorage {
  public:
    const std::string& str() const { return s_; }
    std::string clip() const { return rt::clip(s_); }
    bool blank() const { return clip_view(s_).empty(); }
    // Character at position i (1-based) as text; empty when outside.
    std::string at(long i) const { return sub(s_, i, 1); }
    // Assigns keeping the field's rule: fixed (blank-padded to width) or at most width.
    void assign_as(std::string_view v, std::size_t width, bool fixed) {
        if (fixed) {
            fit_fixed_into(s_, v, width);
        } else {
            fit_at_most_into(s_, v, width);
        }
    }
    // What assign_as("", width, fixed) leaves: blanks to the width, or no text.
    void assign_empty(std::size_t width, bool fixed) {
        if (fixed) {
            fit_fixed_into(s_, std::string_view(), width);
        } else {
            s_.clear();
        }
    }
    // Takes back a value this same field held (a record snapshot's): already fitted.
    void assign_fitted(const std::string& v) { s_ = v; }

  protected:
    TextStorage() = default;
    explicit TextStorage(std::string s) : s_(std::move(s)) {}
    std::string s_;
};

// A null pointer taken as text is empty text.
inline std::string_view text_or_empty(const char* v) {
    return v ? std::string_view(v) : std::string_view();
}

// A number or a null pointer is not text: `s = 0` and `String<5> s = 0` do not compile
// (0 would otherwise be taken as a null pointer to text). A char is one character (ASCII:
// a byte above 0x7F is not a character of UTF-8 text); numbers become text only through
// num_text, said where it is wanted. Each text type deletes the constructors and
// assignments from numbers and from nullptr for this.
// STRING(N): always N characters, blank-padded on the right; assignment cuts at N.
template <std::size_t N>
class String : public TextStorage {
  public:
    using rt_text_tag = TextTag;
    static constexpr std::size_t width = N;
    String() : TextStorage(std::string(N, ' ')) {}
    String(std::string_view v) : TextStorage(fit_fixed(v, N)) {}
    String(const char* v) : TextStorage(fit_fixed(text_or_empty(v), N)) {}
    String(const std::string& v) : TextStorage(fit_fixed(v, N)) {}
    String(char c) : TextStorage(fit_fixed(std::string_view(&c, 1), N)) {}
    template <std::integral I>
    String(I) = delete;
    template <std::integral I>
    String& operator=(I) = delete;
    template <std::floating_point F>
    String(F) = delete;
    template <std::floating_point F>
    String& operator=(F) = delete;
    String(std::nullptr_t) = delete;
    String& operator=(std::nullptr_t) = delete;
    String& operator=(std::string_view v) {
        fit_fixed_into(s_, v, N);
        return *this;
    }
    String& operator=(const char* v) {
        fit_fixed_into(s_, text_or_empty(v), N);
        return *this;
    }
    String& operator=(char c) {
        fit_fixed_into(s_, std::string_view(&c, 1), N);
        return *this;
    }
    String& operator=(const std::string& v) {
        fit_fixed_into(s_, v, N);
        return *this;
    }
    operator std::string_view() const { return s_; }
    void clear() { s_.assign(N, ' '); }
};

// CSTRING(N): at most N-1 characters, unpadded.
template <std::size_t N>
class CString : public TextStorage {
    static_assert(N >= 1, "a zero-terminated text needs room for its terminator");

  public:
    using rt_text_tag = TextTag;
    static constexpr std::size_t capacity = N - 1;
    CString() = default;
    CString(std::string_view v) : TextStorage(fit_at_most(v, N - 1)) {}
    CString(const char* v) : TextStorage(fit_at_most(text_or_empty(v), N - 1)) {}
    CString(const std::string& v) : TextStorage(fit_at_most(v, N - 1)) {}
    CString(char c) : TextStorage(fit_at_most(std::string_view(&c, 1), N - 1)) {}
    template <std::integral I>
    CString(I) = delete;
    template <std::integral I>
    CString& operator=(I) = delete;
    template <std::floating_point F>
    CString(F) = delete;
    template <std::floating_point F>
    CString& operator=(F) = delete;
    CString(std::nullptr_t) = delete;
    CString& operator=(std::nullptr_t) = delete;
    CString& operator=(std::string_view v) {
        fit_at_most_into(s_, v, N - 1);
        return *this;
    }
    CString& operator=(const char* v) {
        fit_at_most_into(s_, text_or_empty(v), N - 1);
        return *this;
    }
    CString& operator=(char c) {
        fit_at_most_into(s_, std::string_view(&c, 1), N - 1);
        return *this;
    }
    CString& operator=(const std::string& v) {
        fit_at_most_into(s_, v, N - 1);
        return *this;
    }
    operator std::string_view() const { return s_; }
    void clear() { s_.clear(); }
};

template <class T>
concept RtText = requires {
    typename T::rt_text_tag;
};
template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view>;

// Concatenation and comparison of the runtime's texts with each other and with any
// other text. Comparison ignores trailing blanks, as the runtime compares.
template <TextLike A, TextLike B>
requires(RtText<A> || RtText<B>) std::string operator+(const A& a, const B& b) {
    std::string r(static_cast<std::string_view>(a));
    r += static_cast<std::string_view>(b);
    return r;
}
template <TextLike A, TextLike B>
requires(RtText<A> || RtText<B>) bool operator==(const A& a, const B& b) {
    return equal_text(static_cast<std::string_view>(a), static_cast<std::string_view>(b));
}
template <TextLike A, TextLike B>
requires(RtText<A> || RtText<B>) std::strong_ordering operator<=>(const A& a, const B& b) {
    int c = compare_text(static_cast<std::string_view>(a), static_cast<std::string_view>(b));
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

}  // namespace rt
