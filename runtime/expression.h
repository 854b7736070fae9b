// Expressions over the fields of one record, written with PREFIX:NAME names: text and
// number literals, "&" joining texts, comparisons, AND, OR, NOT and parentheses. A name is
// resolved when the expression is parsed, so an expression can only ever read field values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Table;

// A value while an expression is evaluated: a text, or a number.
struct ExpressionValue {
    bool is_number = false;
    double number = 0;
    std::string text;
    // The value as text (a number in the runtime's number text).
    std::string as_text() const;
    // The value as a number (a text that is blank or not a number is 0).
    double as_number() const;
    // Non-zero number, or non-blank text.
    bool truth() const;
};

class Expression {
  public:
    // The index of a field for a name ("MCN:VALOR"), or -1 when the record has no such field.
    using Resolver = std::function<int(std::string_view name)>;
    // The value of the field of that index in the record as it is now.
    using Fetcher = std::function<ExpressionValue(int index)>;

    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Parses `text`; false and `why` (in Spanish, naming the part refused) when it is not a
    // well-formed expression or names something that is not a field. An empty (blank)
    // text is a well-formed expression whose value is the empty text.
    bool parse(std::string_view text, const Resolver& resolve, std::string& why);
    // Over the fields of a table's record buffer: names are the table's name, ":" and one of
    // its fields, in any case.
    bool parse(std::string_view text, const Table& record, std::string& why);

    ExpressionValue evaluate(const Fetcher& fetch) const;
    ExpressionValue evaluate(const Table& record) const;
    std::string text(const Table& record) const { return evaluate(record).as_text(); }
    bool truth(const Table& record) const { return evaluate(record).truth(); }

    struct Node;

  private:
    std::unique_ptr<Node> root_;
};

}  // namespace rt
