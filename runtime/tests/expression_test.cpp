/*
 * Checks an expression evaluator against one small record. Parsing asks a callback to turn each
 * field's name into a number, and evaluating hands such numbers to a second callback that returns
 * the field's value; Record supplies both ends. One test compares results as text, the other
 * checks that a bad expression is refused with a reason naming the trouble.
 */
#include "runtime/expression.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A record of three fields: two texts and a number.
struct Record {
    std::map<std::string, rt::ExpressionValue> fields;
    // The position in this list is the number a name resolves to: "MCN:CUENTA" gives 1, and
    // fetch(1) goes back through the list to the map. A name added here needs an entry in fields
    // too, or at() throws.
    std::vector<std::string> names{"MCN:TIPO", "MCN:CUENTA", "MCN:VALOR"};

    Record(std::string tipo, std::string cuenta, double valor) {
        fields["MCN:TIPO"].text = std::move(tipo);
        fields["MCN:CUENTA"].text = std::move(cuenta);
        fields["MCN:VALOR"].is_number = true;
        fields["MCN:VALOR"].number = valor;
    }
    int resolve(std::string_view name) const {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return static_cast<int>(i);
        }
        // -1 tells the parser that the name is no field of the record.
        return -1;
    }
    rt::ExpressionValue fetch(int i) const { return fields.at(names[static_cast<std::size_t>(i)]); }
};

rt::ExpressionValue run(const std::string& text, const Record& r) {
    rt::Expression e;
    std::string why;
    // A failed parse is recorded with its reason but does not stop the helper, so evaluate still
    // runs after it.
    EXPECT_TRUE(e.parse(
        text, [&](std::string_view n) { return r.resolve(n); }, why))
        << text << ": " << why;
    return e.evaluate([&](int i) { return r.fetch(i); });
}

TEST(Expression, TextsAndTruthOverOneRecord) {
    // The blank in "DB " shows in the joined text "DB 510506", yet does not spoil the comparison
    // with 'DB'.
    const Record r("DB ", "510506", 875453);
    struct Case {
        const char* text;
        const char* expected;  // the value as text
    } cases[] = {
        {"MCN:TIPO & MCN:CUENTA", "DB 510506"},
        {"MCN:CUENTA & '-' & MCN:VALOR", "510506-875453"},
        {"", ""},
        {"MCN:TIPO = 'DB'", "1"},  // trailing blanks do not count
        {"MCN:TIPO = 'db'", "0"},  // case counts
        {"MCN:VALOR > 1000 AND MCN:TIPO <> 'CR'", "1"},
        {"MCN:VALOR < 1000 OR NOT (MCN:CUENTA = '510506')", "0"},
        {"NOT MCN:VALOR >= 875454", "1"},
        {"'It''s'", "It's"},
        {"MCN:VALOR = '875453'", "1"},  // a number against a text compares as numbers
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.text, r).as_text(), c.expected) << c.text;
}

TEST(Expression, RefusesWhatIsNotAFieldOrNotWellFormed) {
    const Record r("DB", "5105", 1);
    struct Case {
        const char* text;
        const char* named;  // a part of the reason
    } cases[] = {
        {"MCN:TIPO & MCN:NOEXISTE", "\"MCN:NOEXISTE\" no es un campo del registro"},
        {"EMP:NOMBRE", "\"EMP:NOMBRE\" no es un campo"},
        {"MCN:TIPO &", "termina antes de tiempo"},
        {"(MCN:TIPO", "falta \")\""},
        {"MCN:TIPO; DROP TABLE MCN", "carácter no permitido \";\""},
        {"'abc", "texto sin cerrar"},
        {"MCN:TIPO MCN:CUENTA", "no se esperaba \"MCN:CUENTA\""},
    };
    for (const Case& c : cases) {
        rt::Expression e;
        std::string why;
        EXPECT_FALSE(e.parse(
            c.text, [&](std::string_view n) { return r.resolve(n); }, why))
            << c.text;
        EXPECT_NE(why.find(c.named), std::string::npos) << c.text << ": " << why;
    }
}

}  // namespace
