// The one reader of amounts a person types: an option, a file's number, a desk field.
#include "runtime/typed_amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Tables of typed texts are run through rt::read_amount, once for texts it must accept with their
// exact value and once for texts it must refuse with a reason. A last table checks the rule that
// rt::amount_rule_of_picture derives from a picture string. The rules here are shared by the first
// two tables; their fields run decimals, zero allowed, limit, negative allowed and noun, and a
// rule that leaves out the fourth refuses a minus sign.
constexpr rt::AmountRule kPesos{0, true, 1e15};
// With at most two decimals, a point before three digits can only group: "1.500" reads as 1500,
// while "12.5" stays 12.5.
constexpr rt::AmountRule kCents{2, true, 1e15, true};
// Five decimals leave room for three, so "4.350" is 4.35 here and not 4350. The limit itself is
// outside the range: "1000" is refused. The noun replaces "un valor en pesos" in the refusals.
constexpr rt::AmountRule kRate{5, false, 1000, false, "una tarifa"};

TEST(TypedAmount, AnAmountAsAnOfficeWritesIt) {
    struct Case {
        const char* typed;
        // Each row carries its own rule because the same text can be good under one and refused
        // under another: "-1.500" needs a rule that allows negatives.
        rt::AmountRule rule;
        double value;
    } cases[] = {
        {"1423500", kPesos, 1423500},
        {"1.423.500", kPesos, 1423500},
        {"$ 1.423.500", kPesos, 1423500},
        {"$1.423.500", kPesos, 1423500},
        {"  $ 1.423.500 ", kPesos, 1423500},
        {"$\xC2\xA0"
         "1.423.500",
         kPesos, 1423500},        // a spreadsheet's non-breaking blank
        {"1.500", kPesos, 1500},  // a point and three digits group
        {"0", kPesos, 0},
        {"000123", kPesos, 123},
        {"1.423.500,50", kCents, 1423500.5},
        {"$ 1.423.500,5", kCents, 1423500.5},
        {"1423500,50", kCents, 1423500.5},
        {"1423500.50", kCents, 1423500.5},
        {"1.500", kCents, 1500},
        {"12.5", kCents, 12.5},
        {"-1.500", kCents, -1500},
        {"-$ 1.500,25", kCents, -1500.25},
        {"$ -1.500", kCents, -1500},
        {"1900000,00", kPesos, 1900000},  // centavos of zero are whole pesos
        {"999999999999999", kPesos, 999999999999999},
        // A rate takes three decimals: a point and three digits is its decimal mark.
        {"5.22", kRate, 5.22},
        {"5,22", kRate, 5.22},
        {"4.350", kRate, 4.35},
        {"125", kRate, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // No row expects -1, so a reader that returned true without storing a value would fail the
        // comparison below.
        double v = -1;
        std::string why;
        EXPECT_TRUE(rt::read_amount(c.typed, c.rule, v, why)) << why;
        // Exact equality, with no tolerance: "5,22" must give the same double as the literal 5.22.
        EXPECT_EQ(v, c.value);
    }
    double v = -1;
    std::string why;
    ASSERT_TRUE(rt::read_amount("-0", kCents, v, why));
    // -0.0 == 0.0 holds, so comparing values would miss the sign; only signbit tells them apart.
    EXPECT_FALSE(std::signbit(v)) << "never a negative zero";
}

TEST(TypedAmount, WhatIsNoAmountIsRefusedWithItsReason) {
    struct Case {
        const char* typed;
        // Rules written inline in the rows reach the bounds. A zero under {0, false, 0} gets the
        // "mayor que cero" reason although the limit is 0 too, and -2.000.000 against a limit of
        // 1000000 shows that the limit holds for the size of a negative amount.
        rt::AmountRule rule;
        const char* why;
    } cases[] = {
        {"inf", kCents, "'inf' no es un valor en pesos (se escribe como 1.423.500 o $ 1.423.500"},
        {"-inf", kCents, "'-inf' no es un valor en pesos"},
        {"nan", kCents, "'nan' no es un valor en pesos"},
        {"1e300", kCents, "'1e300' no es un valor en pesos"},
        {"1e3", kPesos, "'1e3' no es un valor en pesos"},
        {"0x10", kPesos, "'0x10' no es un valor en pesos"},
        {"1,423,500", kPesos, "'1,423,500' no es un valor en pesos"},
        {"12.34.567", kPesos, "'12.34.567' no es un valor en pesos"},
        {"1.423.500.50", kCents, "'1.423.500.50' no es un valor en pesos"},
        {"1 423 500", kPesos, "'1 423 500' no es un valor en pesos"},
        {"$", kPesos, "'$' no es un valor en pesos"},
        {"$$5", kPesos, "'$$5' no es un valor en pesos"},
        {"", kPesos, "'' no es un valor en pesos"},
        {"5.", kCents, "'5.' no es un valor en pesos"},
        {",5", kCents, "',5' no es un valor en pesos"},
        {"--5", kCents, "'--5' no es un valor en pesos"},
        {"+5", kPesos, "'+5' no es un valor en pesos"},
        {"\xD9\xA1\xD9\xA2", kPesos, "no es un valor en pesos"},  // digits of another script
        {"-5", kPesos,
         "'-5' no es un valor en pesos (se escribe como 1.423.500 o $ 1.423.500, "
         "sin signo)"},
        {"1234567890123456", kPesos,
         "'1234567890123456' tiene demasiadas cifras para un valor "
         "en pesos"},
        {"9223372036854775808000", kPesos, "tiene demasiadas cifras"},
        {"1500,5", kPesos, "'1500,5' no es un valor en pesos enteros (sin centavos)"},
        {"1.5", kPesos, "'1.5' no es un valor en pesos enteros (sin centavos)"},
        {"0.125", kCents, "'0.125' tiene fracciones de centavo (a lo sumo 2 decimales)"},
        {"0", {0, false, 0}, "el valor debe ser mayor que cero"},
        {"0,00", {0, false, 0}, "el valor debe ser mayor que cero"},
        {"100.000.000",
         {0, false, 100000000},
         "$ 100.000.000 no es un valor posible (debe ser menor que $ 100.000.000)"},
        {"-2.000.000", {0, true, 1000000, true}, "-$ 2.000.000 no es un valor posible"},
        {"1000", kRate, "'1000' no es una tarifa posible (debe ser menor que 1000)"},
        {"x", kRate, "'x' no es una tarifa (se escribe en cifras, con los decimales tras la coma"},
        {"5,123456", kRate, "'5,123456' tiene más decimales (a lo sumo 5 decimales)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        double v = -1;
        std::string why;
        EXPECT_FALSE(rt::read_amount(c.typed, c.rule, v, why));
        // A substring match, so a row may give just the part of the message that matters to it,
        // such as "tiene demasiadas cifras".
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // A refusal must leave the caller's variable as it was, so an earlier value survives a bad
        // entry.
        EXPECT_EQ(v, -1) << "nothing read";
    }
}

TEST(TypedAmount, AWindowsNumberPictureGivesItsRule) {
    struct Case {
        const char* picture;
        int decimals;
        bool negative;
        const char* noun;
    } cases[] = {
        {"@N$-15.2", 2, true, "un valor en pesos"}, {"@N$15", 0, false, "un valor en pesos"},
        {"@N6.2b", 2, false, "un número"},          {"@N_4", 0, false, "un número"},
        {"@N-15.2", 2, true, "un número"},          {"@n10.4", 4, false, "un número"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The digits after the picture's point give the decimals, "-" allows negatives and "$"
        // picks the pesos noun: "@N$-15.2" gives 2, true and "un valor en pesos". A trailing "b",
        // a "_" or a lower-case "n" changes none of these.
        const rt::AmountRule r = rt::amount_rule_of_picture(c.picture);
        EXPECT_EQ(r.decimals, c.decimals);
        EXPECT_EQ(r.negative, c.negative);
        // Zero is accepted under each picture here, even "@N6.2b".
        EXPECT_TRUE(r.zero);
        EXPECT_EQ(std::string(r.noun), c.noun);
    }
}

}  // namespace
