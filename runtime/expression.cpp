/*
 * Turns the text of an expression into a tree of nodes and works out its value against a record.
 * The parser reads one token ahead and has one method for each level of binding, from OR, the
 * loosest, through AND, NOT, comparison and "&" to single values and parentheses. Field names
 * become indexes while parsing, through the resolver; evaluation hands those indexes to a fetcher,
 * so both must number the fields alike. A refused text leaves no tree, and evaluating then gives
 * the empty text.
 */
#include "runtime/expression.h"

#include <cctype>
#include <utility>
#include <vector>

#include "runtime/table.h"
#include "runtime/text.h"

namespace rt {

std::string ExpressionValue::as_text() const {
    return is_number ? num_text(number) : text;
}

double ExpressionValue::as_number() const {
    return is_number ? number : to_number(text);
}

// The text "0" is true, since it is not blank, while the number 0 is false.
bool ExpressionValue::truth() const {
    return is_number ? number != 0 : !clip(text).empty();
}

// `literal` counts only for Literal, `field` for Field and `comparison` for Compare. Not uses `a`
// alone; the other operators need both branches. A node left at its defaults is the empty text,
// which parse() uses for a blank expression.
struct Expression::Node {
    enum class Op { Literal, Field, Join, Compare, And, Or, Not } op = Op::Literal;
    ExpressionValue literal;
    int field = -1;
    std::string comparison;  // "=", "<>", "<", ">", "<=", ">="
    std::unique_ptr<Node> a, b;
};

namespace {

using Node = Expression::Node;

ExpressionValue boolean(bool v) {
    ExpressionValue r;
    r.is_number = true;
    r.number = v ? 1 : 0;
    return r;
}

// Two values compared: numerically when either is a number, else as texts without their
// trailing blanks.
int compare(const ExpressionValue& x, const ExpressionValue& y) {
    // One number is enough to compare as numbers: the text '10' against the number 9 is greater.
    // As two texts, '10' is less than '9', because "1" comes before "9".
    if (x.is_number || y.is_number) {
        const double a = x.as_number(), b = y.as_number();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const std::string a = clip(x.text), b = clip(y.text);
    return a < b ? -1 : (a > b ? 1 : 0);
}

ExpressionValue eval(const Node& n, const Expression::Fetcher& fetch) {
    switch (n.op) {
        case Node::Op::Literal:
            return n.literal;
        case Node::Op::Field:
            return fetch(n.field);
        case Node::Op::Join: {
            ExpressionValue r;
            // The result is a text even when both sides are numbers, so comparing it with another
            // text goes character by character.
            r.text = eval(*n.a, fetch).as_text() + eval(*n.b, fetch).as_text();
            return r;
        }
        case Node::Op::Compare: {
            const int c = compare(eval(*n.a, fetch), eval(*n.b, fetch));
            const std::string& op = n.comparison;
            if (op == "=") return boolean(c == 0);
            if (op == "<>") return boolean(c != 0);
            if (op == "<") return boolean(c < 0);
            if (op == ">") return boolean(c > 0);
            if (op == "<=") return boolean(c <= 0);
            return boolean(c >= 0);
        }
        case Node::Op::And:
            // The right side is not evaluated when the left is false, so its fields are not
            // fetched; OR likewise stops at a true left side.
            return boolean(eval(*n.a, fetch).truth() && eval(*n.b, fetch).truth());
        case Node::Op::Or:
            return boolean(eval(*n.a, fetch).truth() || eval(*n.b, fetch).truth());
        case Node::Op::Not:
            return boolean(!eval(*n.a, fetch).truth());
    }
    return {};
}

// `text` holds a literal without its quotes, a Word in capitals, and a Name as it was written.
struct Token {
    enum class Kind { End, Name, Text, Number, Word, Symbol } kind = Kind::End;
    std::string text;
};

// Recursive descent over `tok_`, the token not yet used up. A method that returns null has already
// recorded a reason with fail(), and its callers pass the null up. The text and the resolver are
// only referred to, so both must outlive the parser.
class Parser {
  public:
    Parser(std::string_view s, const Expression::Resolver& resolve) : s_(s), resolve_(resolve) {
        // The parse methods expect a token to be ready, so the first one is read here.
        advance();
    }

    std::unique_ptr<Node> parse_all(std::string& why) {
        auto n = parse_or();
        // A whole expression may be followed by something left over, as in "1 2": the tree for 1
        // is built and the 2 is refused here.
        if (n && tok_.kind != Token::Kind::End) fail("no se esperaba \"" + tok_.text + "\"");
        // The reason is tested, not the tree: in "1 # 2" the bad character ends the tokens early
        // and leaves a good tree for 1, which must still be refused.
        if (!why_.empty()) {
            why = why_;
            return nullptr;
        }
        return n;
    }

  private:
    void fail(const std::string& why) {
        // The first reason is kept; later ones tend to follow from it, such as an early end after
        // a character that was refused.
        if (why_.empty()) why_ = why;
    }

    static bool name_char(char c) {
        // The colon keeps PREFIX:NAME in one token, and bytes from 0x80 up keep UTF-8 letters such
        // as "ñ" whole. The casts are needed because isalnum() is undefined for a negative char.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' ||
               static_cast<unsigned char>(c) >= 0x80;
    }

    void advance() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        // The token is End until one is read, so running out of text or meeting an unclosed quote
        // stops the parser.
        tok_ = {};
        if (pos_ >= s_.size()) return;
        const char c = s_[pos_];
        if (c == '\'' || c == '"') {
            std::string text;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size()) {
                    fail("texto sin cerrar");
                    return;
                }
                // Only the quote that opened the text closes it: 'D''A' gives D'A, "D'A" gives the
                // same, and '' is the empty text.
                if (s_[pos_] == c) {
                    // A doubled quote stands for itself.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == c) {
                        text += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += s_[pos_++];
            }
            tok_ = {Token::Kind::Text, text};
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos_ + 1 < s_.size() &&
             std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
            const std::size_t start = pos_;
            while (pos_ < s_.size() &&
                   (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) {
                ++pos_;
            }
            // Digits that run into a name character are the start of a name, so a prefix may begin
            // with a digit: "2AB:X" is one Name, not the number 2 and a name.
            if (pos_ < s_.size() && name_char(s_[pos_])) {
                while (pos_ < s_.size() && name_char(s_[pos_])) ++pos_;
                tok_ = {Token::Kind::Name, std::string(s_.substr(start, pos_ - start))};
                return;
            }
            tok_ = {Token::Kind::Number, std::string(s_.substr(start, pos_ - start))};
            return;
        }
        if (name_char(c)) {
            const std::size_t start = pos_;
            while (pos_ < s_.size() && name_char(s_[pos_])) ++pos_;
            std::string word(s_.substr(start, pos_ - start));
            const std::string up = upper(word);
            // The whole token is compared, so "and" is the operator while "MCN:AND" remains a
            // field name.
            if (up == "AND" || up == "OR" || up == "NOT") {
                tok_ = {Token::Kind::Word, up};
            } else {
                tok_ = {Token::Kind::Name, word};
            }
            return;
        }
        // Tried before the single characters; otherwise "<=" would be read as "<" and "=", and the
        // comparison would be refused at the "=".
        for (const char* two : {"<>", "<=", ">="}) {
            if (s_.substr(pos_, 2) == two) {
                tok_ = {Token::Kind::Symbol, two};
                pos_ += 2;
                return;
            }
        }
        if (c == '=' || c == '<' || c == '>' || c == '&' || c == '(' || c == ')') {
            tok_ = {Token::Kind::Symbol, std::string(1, c)};
            ++pos_;
            return;
        }
        // A sign comes here too: there is no minus, so "-5" is refused and a negative number has
        // to be quoted or come from a field.
        fail(std::string("carácter no permitido \"") + c + "\"");
        // End and the jump to the end of the text keep the parser from reading on past the refused
        // character.
        tok_ = {Token::Kind::End, {}};
        pos_ = s_.size();
    }

    // The kind is checked as well as the text, so a quoted '(' is not taken for a parenthesis.
    bool symbol(const char* s) const { return tok_.kind == Token::Kind::Symbol && tok_.text == s; }
    bool word(const char* w) const { return tok_.kind == Token::Kind::Word && tok_.text == w; }

    static std::unique_ptr<Node> binary(Node::Op op, std::unique_ptr<Node> a,
                                        std::unique_ptr<Node> b) {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    // AND is gathered one level down, so "A OR B AND C" groups as A OR (B AND C). Operators of one
    // level group from the left.
    std::unique_ptr<Node> parse_or() {
        auto a = parse_and();
        while (a && word("OR")) {
            advance();
            auto b = parse_and();
            if (!b) return nullptr;
            a = binary(Node::Op::Or, std::move(a), std::move(b));
        }
        return a;
    }

    std::unique_ptr<Node> parse_and() {
        auto a = parse_not();
        while (a && word("AND")) {
            advance();
            auto b = parse_not();
            if (!b) return nullptr;
            a = binary(Node::Op::And, std::move(a), std::move(b));
        }
        return a;
    }

    // NOT takes in a whole comparison: "NOT A = B" is NOT (A = B). To the right of a comparison it
    // needs parentheses, since parse_primary() refuses a bare NOT.
    std::unique_ptr<Node> parse_not() {
        if (word("NOT")) {
            advance();
            auto a = parse_not();
            if (!a) return nullptr;
            return binary(Node::Op::Not, std::move(a), nullptr);
        }
        return parse_compare();
    }

    // Takes one comparison at most: in "1 < 2 < 3" the second "<" is left over and refused.
    // Joining binds tighter, so 'A' & 'B' = 'AB' compares the joined text and is true.
    std::unique_ptr<Node> parse_compare() {
        auto a = parse_join();
        if (!a) return nullptr;
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="}) {
            if (symbol(op)) {
                advance();
                auto b = parse_join();
                if (!b) return nullptr;
                auto n = binary(Node::Op::Compare, std::move(a), std::move(b));
                n->comparison = op;
                return n;
            }
        }
        return a;
    }

    std::unique_ptr<Node> parse_join() {
        auto a = parse_primary();
        while (a && symbol("&")) {
            advance();
            auto b = parse_primary();
            if (!b) return nullptr;
            a = binary(Node::Op::Join, std::move(a), std::move(b));
        }
        return a;
    }

    std::unique_ptr<Node> parse_primary() {
        auto n = std::make_unique<Node>();
        switch (tok_.kind) {
            case Token::Kind::Text:
                n->literal.text = tok_.text;
                advance();
                return n;
            case Token::Kind::Number:
                n->literal.is_number = true;
                n->literal.number = to_number(tok_.text);
                advance();
                return n;
            case Token::Kind::Name: {
                // Resolved once, here; evaluation sees only the index. The name is still needed
                // for the message, so advance() comes after the check.
                const int index = resolve_(tok_.text);
                if (index < 0) {
                    fail("\"" + tok_.text + "\" no es un campo del registro");
                    return nullptr;
                }
                n->op = Node::Op::Field;
                n->field = index;
                advance();
                return n;
            }
            case Token::Kind::Symbol:
                if (tok_.text == "(") {
                    advance();
                    auto inner = parse_or();
                    if (!inner) return nullptr;
                    if (!symbol(")")) {
                        fail("falta \")\"");
                        return nullptr;
                    }
                    advance();
                    // Parentheses leave no node of their own: the inner tree already holds the
                    // grouping.
                    return inner;
                }
                break;
            default:
                break;
        }
        fail(tok_.kind == Token::Kind::End ? std::string("la expresión termina antes de tiempo")
                                           : "no se esperaba \"" + tok_.text + "\"");
        return nullptr;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    const Expression::Resolver& resolve_;
    Token tok_;
    std::string why_;
};

}  // namespace

// These are defined here, where Node is complete, because the header only declares it and
// unique_ptr needs the full type to delete it.
Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

bool Expression::parse(std::string_view text, const Resolver& resolve, std::string& why) {
    // The tree from an earlier parse goes first, so a refused text does not leave the old
    // expression in force.
    root_.reset();
    why.clear();
    if (clip(text).empty()) {
        root_ = std::make_unique<Node>();
        return true;
    }
    Parser p(text, resolve);
    root_ = p.parse_all(why);
    if (!root_) {
        // The parser's reason goes last: "1 +" gives: expresión no válida "1 +": carácter no
        // permitido "+".
        why = "expresión no válida \"" + clip(text) + "\": " + why;
        return false;
    }
    return true;
}

bool Expression::parse(std::string_view text, const Table& record, std::string& why) {
    const std::string prefix = upper(record.name()) + ":";
    const auto& fields = record.fields();
    return parse(
        text,
        [&](std::string_view name) -> int {
            const std::string up = upper(name);
            // A test for "starts with": for a table MCN, "mcn:valor" becomes "MCN:VALOR", passes,
            // and leaves "VALOR". Only the name asked for is put in capitals, so it matches fields
            // declared in capitals.
            if (up.rfind(prefix, 0) != 0) return -1;
            const std::string field = up.substr(prefix.size());
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].name == field) return static_cast<int>(i);
            }
            return -1;
        },
        why);
}

ExpressionValue Expression::evaluate(const Fetcher& fetch) const {
    // No tree means nothing parsed yet, a refused text or an expression moved from: the value is
    // the empty text, which is false.
    if (!root_) return {};
    return eval(*root_, fetch);
}

ExpressionValue Expression::evaluate(const Table& record) const {
    const auto& fields = record.fields();
    return evaluate([&](int index) {
        ExpressionValue v;
        // The index is a position in the field list used at parsing and is not checked here, so
        // the record must declare its fields in the same order as the one parsed against.
        const Field& f = fields[static_cast<std::size_t>(index)];
        v.text = record.field_text(f);
        // Dates and times stay texts, so two of them compare by the characters of their field
        // text, not as numbers.
        v.is_number = f.kind == FieldKind::Long || f.kind == FieldKind::Short ||
                      f.kind == FieldKind::Byte || f.kind == FieldKind::Real;
        if (v.is_number) v.number = to_number(v.text);
        return v;
    });
}

}  // namespace rt
