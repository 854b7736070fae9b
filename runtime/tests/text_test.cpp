#include "runtime/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

using rt::CString;
using rt::String;

TEST(FixedText, PadsCutsAndComparesWithoutTrailingBlanks) {
    String<5> s("ab");
    EXPECT_EQ(s.str(), "ab   ");
    s = "abcdefg";
    EXPECT_EQ(s.str(), "abcde");
    EXPECT_TRUE(s == "abcde   ");
    EXPECT_TRUE(String<3>("ab") == CString<10>("ab"));
    EXPECT_FALSE(String<3>("ab") == "AB");  // case counts
    EXPECT_TRUE(String<3>("ab") < "b");
    String<10> copy(s);  // a wider field keeps the text and pads
    EXPECT_EQ(copy.str(), "abcde     ");
    EXPECT_EQ(std::string("x") + s + "|", "xabcde|");
}

TEST(FixedText, WidthsCountCharactersNotBytes) {
    String<4> s("Niño Pérez");
    EXPECT_EQ(s.str(), "Niño");
    String<6> t("Gómez");
    EXPECT_EQ(t.str(), "Gómez ");
    CString<4> c("ÁÉÍÓÚ");  // three characters fit beside the terminator
    EXPECT_EQ(c.str(), "ÁÉÍ");
    EXPECT_EQ(rt::char_count("Díaz"), 4u);
    // Never cut inside a character.
    EXPECT_EQ(rt::sub("añob", 2, 2), "ño");
}

TEST(ZeroTerminatedText, HoldsAtMostNMinusOneUnpadded) {
    CString<5> c("ab");
    EXPECT_EQ(c.str(), "ab");
    c = "abcdef";
    EXPECT_EQ(c.str(), "abcd");
    c = std::string("ab\0cd", 5);  // the text ends at its terminator
    EXPECT_EQ(c.str(), "ab");
    EXPECT_TRUE(c.blank() == false);
    c = "   ";
    EXPECT_TRUE(c.blank());
}

TEST(TextFunctions, CaseSubstringsAndSearch) {
    EXPECT_EQ(rt::upper("vorn.exe ñandú é"), "VORN.EXE ÑANDÚ É");
    EXPECT_EQ(rt::lower("ÉSTA"), "ésta");
    EXPECT_EQ(rt::clip("  a b  "), "  a b");
    EXPECT_EQ(rt::trim("  a b  "), "a b");
    struct Sub {
        const char* s;
        long start, len;
        const char* want;
    } subs[] = {{"abcdef", 2, 3, "bcd"}, {"abc", 3, 5, "c"}, {"abc", 4, 1, ""},
                {"abc", 0, 2, "a"},      {"abc", 1, 0, ""},  {"abc", -1, 4, "ab"}};
    for (const auto& c : subs) EXPECT_EQ(rt::sub(c.s, c.start, c.len), c.want) << c.s << c.start;
    EXPECT_EQ(rt::instring("b", "abcabc"), 2);
    EXPECT_EQ(rt::instring("b", "abcabc", 1, 3), 5);
    EXPECT_EQ(rt::instring("z", "abc"), 0);
    EXPECT_EQ(rt::instring("c", "ñañc"), 4);           // positions count characters
    EXPECT_EQ(rt::instring("ab", "xxabab", 2, 1), 3);  // only every second position
    EXPECT_EQ(rt::all("*", 5), "*****");
    EXPECT_EQ(rt::all("ab", 5), "ababa");
    EXPECT_EQ(rt::left("  ab", 5), "ab   ");
    EXPECT_EQ(rt::right("ab  ", 5), "   ab");
    EXPECT_EQ(rt::center("ab", 6), "  ab  ");
    EXPECT_EQ(rt::replace_all("a,b,,c", ",", "||"), "a||b||||c");
}

TEST(NumbersAsText, PlainTextAndReadingBack) {
    EXPECT_EQ(rt::num_text(2023.0), "2023");
    EXPECT_EQ(rt::num_text(0.5), "0.5");
    EXPECT_EQ(rt::num_text(-12.75), "-12.75");
    EXPECT_EQ(rt::num_text(1750905.0), "1750905");
    EXPECT_EQ(rt::num_text(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(rt::num_text(-0.0), "0");
    EXPECT_EQ(rt::num_text(123456789012LL), "123456789012");
    struct Read {
        const char* text;
        double want;
    } reads[] = {{"12", 12}, {" 12.5 ", 12.5}, {"-3", -3},   {"+4", 4},  {".5", 0.5},
                 {"", 0},    {"   ", 0},       {"12abc", 0}, {"abc", 0}, {"1,000", 0},
                 {"--1", 0}, {"inf", 0},       {"nan", 0}};
    for (const auto& r : reads) EXPECT_DOUBLE_EQ(rt::to_number(r.text), r.want) << r.text;
    EXPECT_TRUE(rt::is_number(" 7 "));
    EXPECT_FALSE(rt::is_number("7 7"));
    EXPECT_EQ(rt::to_long("-7.9"), -7);
}

// Reading a number and writing one give, bit for bit, what the library conversions give:
// plain digits and decimals of up to fifteen digits, and past it; whole numbers up to 2^53,
// and past it.
TEST(NumbersAsText, ShortcutsGiveWhatTheLibraryConversionsGive) {
    const std::vector<std::string> texts = {"0",
                                            "00",
                                            "7",
                                            "0.1",
                                            "0.3",
                                            "1.5",
                                            "2.675",
                                            "123456789012345",
                                            "1234567890123456",
                                            "999999999999999",
                                            "0.000000000000001",
                                            "9007199254740993",
                                            "1.00000000000001",
                                            "76880.695",
                                            "1e5",
                                            "1.",
                                            ".5",
                                            "5.5.5",
                                            "12.345678901234567",
                                            "000000000000000012",
                                            "4.35",
                                            "0.07",
                                            "1750905.33"};
    for (const std::string& t : texts) {
        double want = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), want);
        const bool read = r.ec == std::errc() && r.ptr == t.data() + t.size();
        const double plus = read ? want : 0.0, minus = read ? -want : 0.0;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(rt::to_number(t)),
                  std::bit_cast<std::uint64_t>(plus))
            << t;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(rt::to_number("-" + t)),
                  std::bit_cast<std::uint64_t>(minus))
            << t;
    }
    for (double v :
         {1.0, -1.0, 10.0, 1e15, -1e15, 123456789012345.0, 9007199254740991.0, -9007199254740991.0,
          9007199254740992.0, 9007199254740994.0, 1e16, 1e23, 0.5, -2.25, 1e-7}) {
        char buf[512];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        EXPECT_EQ(rt::num_text(v), std::string(buf, r.ptr)) << v;
    }
}

// A number or a null pointer is not text: assigning one does not compile (0 would
// otherwise be a null pointer to text, and the program would crash where it runs).
template <class T, class V>
concept AssignableFrom = requires(T& t, V v) {
    t = v;
};
template <class T>
concept ZeroAssignable = requires(T& t) {
    t = 0;
};
template <class T>
concept NullAssignable = requires(T& t) {
    t = nullptr;
};
static_assert(!ZeroAssignable<String<5>> && !ZeroAssignable<CString<5>>);
static_assert(!NullAssignable<String<5>> && !NullAssignable<CString<5>>);
static_assert(!AssignableFrom<String<5>, int> && !AssignableFrom<CString<5>, long>);
static_assert(!AssignableFrom<String<5>, double> && !AssignableFrom<CString<5>, bool>);
static_assert(!std::is_constructible_v<String<5>, int> &&
              !std::is_constructible_v<CString<5>, int>);
static_assert(!std::is_constructible_v<String<5>, std::nullptr_t>);
static_assert(AssignableFrom<String<5>, const char*> && AssignableFrom<String<5>, std::string>);
static_assert(AssignableFrom<String<5>, std::string_view> && AssignableFrom<CString<5>, char>);

TEST(TextGuard, TextAndCharactersAssignNumbersOnlyThroughTheirText) {
    String<5> s;
    s = 'A';
    EXPECT_EQ(s.str(), "A    ");
    CString<3> c('B');
    EXPECT_EQ(c.str(), "B");
    s = rt::num_text(2026);  // a number becomes text only when said so
    EXPECT_EQ(s.str(), "2026 ");
    const char* none = nullptr;  // a null pointer that reaches a text at run time is empty
    s = none;
    EXPECT_TRUE(s.blank());
    EXPECT_EQ(CString<4>(none).str(), "");
}

// Outside text: UTF-8 stays, Windows-1252 is transcoded byte by byte into its own
// characters (never one stand-in for all), and what no reading can make right is refused.
TEST(OutsideText, Windows1252IsTranscodedAndWhatCannotBeRightIsRefused) {
    struct Case {
        std::string bytes;
        bool ok;
        bool transcoded;
        std::string text;  // when ok; otherwise a piece of the reason
    };
    const std::vector<Case> cases = {
        {"PEÑA", true, false, "PEÑA"},
        {"PLAIN 123", true, false, "PLAIN 123"},
        {"\xEF\xBB\xBF"
         "Año",
         true, false,
         "\xEF\xBB\xBF"
         "Año"},
        {"PE\xD1"
         "A",
         true, true, "PEÑA"},
        {"PE\xC1"
         "A",
         true, true, "PEÁA"},
        {"Mu\xF1oz \xC9"
         "bano \x80"
         "5 \x93"
         "cita\x94 \x8A",
         true, true, "Muñoz Ébano €5 “cita” Š"},
        {"\xFF\xA0", true, true, "ÿ\u00A0"},
        {"caf\x81", false, false, "0x81"},
        {"\x9D", false, false, "0x9D"},
        {"Ñ y \xD1", false, false, "mixes UTF-8"},
        {"\xEF\xBB\xBF\xD1", false, false, "byte order mark"},
        {"\xC0\xAF", true, true, "À¯"},            // an overlong form is not UTF-8
        {"\xED\xA0\x80", true, true, "í\u00A0€"},  // nor is a surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const rt::OutsideText r = rt::text_from_outside(c.bytes);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.from_windows_1252, c.transcoded);
            EXPECT_EQ(r.text, c.text);
            EXPECT_TRUE(rt::is_utf8(r.text));
        } else {
            EXPECT_NE(r.error.find(c.text), std::string::npos) << r.error;
        }
    }
    // "PEÑA" and "PEÁA" stay two texts.
    EXPECT_NE(rt::text_from_outside("PE\xD1"
                                    "A")
                  .text,
              rt::text_from_outside("PE\xC1"
                                    "A")
                  .text);
    // Back to Windows-1252 for a file that came in it; a character it lacks is refused.
    std::string back;
    ASSERT_TRUE(rt::utf8_to_windows_1252("Muñoz €5 “cita”", back));
    EXPECT_EQ(back,
              "Mu\xF1oz \x80"
              "5 \x93"
              "cita\x94");
    EXPECT_FALSE(rt::utf8_to_windows_1252("日本", back));
    EXPECT_FALSE(rt::utf8_to_windows_1252("\xD1", back));
}

// Counting, cutting and case folding give what a character-at-a-time walk gives, wherever
// the accented characters, stray continuation bytes and blanks fall against the
// eight-byte steps of the fast paths for plain ASCII.
TEST(TextFunctions, AsciiFastPathsAgreeWithACharacterWalk) {
    auto walk_count = [](std::string_view s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    auto walk_offset = [](std::string_view s, std::size_t chars) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
            if (seen++ == chars) return i;
        }
        return s.size();
    };
    const std::vector<std::string> pieces = {"a", "Z",    " ", "ñ",
                                             "É", "\x80", "€", std::string(1, '\0')};
    std::vector<std::string> texts;
    for (std::size_t len : {0u, 7u, 8u, 9u, 16u, 17u, 31u}) {
        for (std::size_t at = 0; at <= len; at += 3) {
            for (const std::string& odd : pieces) {
                std::string t(len, 'x');
                t.insert(at, odd);
                texts.push_back(t);
                texts.push_back(t + std::string(13, ' '));
            }
        }
    }
    // Padding of blanks and NULs mixed, across the eight-byte steps of clipping.
    for (std::size_t len : {1u, 2u, 3u, 4u, 5u, 8u, 9u}) {
        for (const std::string& pad : {std::string("\0 \0\0  \0 ", 9), std::string(8, '\0'),
                                       std::string(" \0", 2) + std::string(14, ' ')}) {
            for (std::size_t at = 0; at <= pad.size(); at += 3) {
                std::string t = std::string(len, 'y') + pad;
                t.insert(len + at, "z");
                texts.push_back(t);
                texts.push_back(std::string(len, 'y') + pad.substr(0, at));
            }
        }
    }
    for (const std::string& t : texts) {
        EXPECT_EQ(rt::char_count(t), walk_count(t)) << t;
        for (std::size_t c = 0; c <= t.size() + 1; ++c) {
            ASSERT_EQ(rt::byte_offset(t, c), walk_offset(t, c)) << t << " " << c;
        }
        std::string clipped = t;
        while (!clipped.empty() && (clipped.back() == ' ' || clipped.back() == '\0')) {
            clipped.pop_back();
        }
        EXPECT_EQ(rt::clip(t), clipped) << t;
        // The same text after an accented letter takes the way of text that is not ASCII.
        EXPECT_EQ(rt::is_utf8(t), rt::is_utf8("é" + t)) << t;
        EXPECT_EQ("É" + rt::upper(t), rt::upper("é" + t)) << t;
    }
    EXPECT_EQ(rt::upper("abcdefghijklmnñopqrstuvwxyz áé{}~"), "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ ÁÉ{}~");
    EXPECT_EQ(rt::lower("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ ÁÉ[]@"), "abcdefghijklmnñopqrstuvwxyz áé[]@");
    EXPECT_EQ(rt::upper("a\x80z"), "A\x80Z");  // a byte that is no character stays as it is
}

// Upper-casing folds every ASCII byte as a walk over the letters does ('`' and '{' sit next
// to them), wherever it falls.
TEST(TextFunctions, UpperFoldsEveryAsciiByteAtEveryPlace) {
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
    for (std::size_t shift = 0; shift < 8; ++shift) {
        const std::string t = std::string(shift, '`') + ascii + std::string(shift, '{');
        std::string walked = t;
        for (char& c : walked) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        EXPECT_EQ(rt::upper(t), walked) << shift;
    }
}

// The case-blind comparisons answer what comparing the upper-cased texts answers, for
// every pair: ASCII of every length against the eight-byte steps, letters outside ASCII
// that fold to ASCII or to another length ("ı" and "ſ" fold to "I" and "S", "µ" to the
// Greek capital), letters that have no upper case, and bytes that are no character.
TEST(TextFunctions, CaseBlindComparisonsAnswerAsTheUpperCasedTexts) {
    const std::vector<std::string> texts = {
        "",          "s",         "S",          "si",         "SI",       "Si ",
        "ı",         "I",         "ſ",          "ſi",         "SI ",      "ß",
        "SS",        "µ",         "μ",          "Μ",          "ñ",        "Ñ",
        "ña",        "ÑA",        "ÑB",         "é",          "\x80",     "a\x80",
        "A\x80",     "\xC3",      "aé",         "Aé",         "AÉ",       "abcdefghi",
        "ABCDEFGHI", "ABCDEFGHJ", "abcdefghiñ", "ABCDEFGHIÑ", "ABCDEFGH", "abcdefgh\x80"};
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            EXPECT_EQ(rt::upper_equals(a, b), rt::upper(a) == b) << a << " | " << b;
            EXPECT_EQ(rt::same_upper(a, b), rt::upper(a) == rt::upper(b)) << a << " | " << b;
        }
    }
    // The pairs where only folding the text itself gives the answer.
    EXPECT_TRUE(rt::upper_equals("ı", "I"));
    EXPECT_TRUE(rt::same_upper("ſi", "SI"));
    EXPECT_TRUE(rt::same_upper("µ", "μ"));
    EXPECT_FALSE(rt::same_upper("ñ", "N"));
}

// Fitting into a field gives what fitting anew gives, whatever the field held before: the
// value itself, the value with a NUL where a blank pads it, another value, or the text
// being fitted (a view of the field itself).
TEST(TextFunctions, FittingIntoAFieldGivesWhatFittingAnewGives) {
    const std::vector<std::string> texts = {"",       "ab",     "abcd",
                                            "abcdef", "ñandú",  std::string("ab\0cd", 5),
                                            "  ",     "É\x80z", std::string("a \0", 3)};
    for (const std::string& t : texts) {
        for (std::size_t width : {0u, 1u, 3u, 4u, 6u, 9u, 20u, 31u, 32u, 40u}) {
            const std::string fixed = rt::fit_fixed(t, width);
            const std::string at_most = rt::fit_at_most(t, width);
            std::vector<std::string> before = {
                "", fixed, at_most, "zz", std::string(width, ' '), fixed + " ", t};
            if (!fixed.empty()) before.push_back(fixed.substr(0, fixed.size() - 1) + '\0');
            for (const std::string& b : before) {
                std::string out = b;
                rt::fit_fixed_into(out, t, width);
                EXPECT_EQ(out, fixed) << t << " " << width << " " << b;
                out = b;
                rt::fit_at_most_into(out, t, width);
                EXPECT_EQ(out, at_most) << t << " " << width << " " << b;
            }
            std::string self = t;
            rt::fit_fixed_into(self, self, width);
            EXPECT_EQ(self, fixed) << t << " " << width;
            // The field's own bytes from its third on, moved to its start.
            self = "xy" + t;
            rt::fit_fixed_into(self, std::string_view(self).substr(2), width);
            EXPECT_EQ(self, fixed) << t << " " << width;
            self = t;
            rt::fit_at_most_into(self, self, width);
            EXPECT_EQ(self, at_most) << t << " " << width;
        }
    }
}

namespace text_test {
// The fitting rules walked a character at a time: a character starts at every byte but a
// continuation byte (10xxxxxx); a zero-terminated text ends at its first NUL.
std::size_t walk_offset(std::string_view s, std::size_t chars) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (seen++ == chars) return i;
    }
    return s.size();
}
std::string walk_fixed(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, walk_offset(s, width)));
    std::size_t n = 0;
    for (unsigned char c : out) n += (c & 0xC0) != 0x80;
    return out + std::string(width - n, ' ');
}
std::string walk_at_most(std::string_view s, std::size_t max_chars) {
    s = s.substr(0, std::min(s.size(), s.find('\0')));
    return std::string(s.substr(0, walk_offset(s, max_chars)));
}
}  // namespace text_test

// Fitting cuts plain ASCII by its bytes and counts it by its size: it gives what the
// character walk gives wherever an accented letter, a stray continuation byte or a NUL
// falls against the width (just before the cut, at it, just after it) and against the
// eight-byte steps, for texts shorter than the width, exactly as wide and wider, and empty.
TEST(TextFunctions, FittingCutsAsTheCharacterWalkWhereverAsciiEnds) {
    const std::vector<std::string> pieces = {"é", "€", "\x80", std::string(1, '\0'),
                                             "\xF0\x9F\x98\x80"};
    std::vector<std::string> texts = {""};
    for (std::size_t len : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u}) {
        texts.push_back(std::string(len, 'a'));
        for (std::size_t at = 0; at <= len; ++at) {
            for (const std::string& odd : pieces) {
                std::string t(len, 'a');
                t.insert(at, odd);
                texts.push_back(t);
            }
        }
    }
    for (const std::string& t : texts) {
        for (std::size_t width : {0u, 1u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 20u, 23u, 24u, 25u}) {
            const std::string fixed = text_test::walk_fixed(t, width);
            const std::string at_most = text_test::walk_at_most(t, width);
            ASSERT_EQ(rt::fit_fixed(t, width), fixed) << t << " " << width;
            ASSERT_EQ(rt::fit_at_most(t, width), at_most) << t << " " << width;
            // Into a field of the same size (written over), of another size and empty.
            for (const std::string& before : {fixed, std::string(width + 3, 'z'), std::string()}) {
                std::string out = before;
                rt::fit_fixed_into(out, t, width);
                ASSERT_EQ(out, fixed) << t << " " << width << " " << before;
                out = before;
                rt::fit_at_most_into(out, t, width);
                ASSERT_EQ(out, at_most) << t << " " << width << " " << before;
            }
        }
    }
    // The fields themselves, a wide one (its text outside the object) among them.
    String<20> wide("Peña Gómez, María del Mar");
    EXPECT_EQ(wide.str(), "Peña Gómez, María de");
    wide = "exactly twenty chars";
    EXPECT_EQ(wide.str(), "exactly twenty chars");
    wide = "";
    EXPECT_EQ(wide.str(), std::string(20, ' '));
    EXPECT_TRUE(wide.blank());
    CString<21> code(std::string("CODE\0REST", 9));
    EXPECT_EQ(code.str(), "CODE");
    code = "twenty one characters";  // one more than it holds
    EXPECT_EQ(code.str(), "twenty one character");
    code = "ñandú ñandú ñandú ñandú";
    EXPECT_EQ(code.str(), "ñandú ñandú ñandú ña");
}
