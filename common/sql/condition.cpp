// A person's condition over a table's columns, read token by token and written again from
// its parts, so that nothing but a condition over that table can reach a statement.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/sql_condition.h"
#include "common/sql_literals.h"
#include "runtime/text.h"

namespace {

// Keywords such as AND or LIKE get no kind of their own: they arrive as Word, like column names,
// and the reader tells them apart by position and text.
enum class SqlConditionKind { Word, Text, Number, Symbol };

struct Token {
    SqlConditionKind kind;
    std::string text;  // a word upper-cased; a text literal without its quotes
};

// Splits the whole text before any grammar is checked. Blank input succeeds with no tokens; on
// false, `out` may still hold the tokens read before the bad character, so the caller must drop
// it.
bool read_tokens(std::string_view s, std::vector<Token>& out, std::string& why) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '\'') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    // A doubled quote stands for one quote inside the text and must be tested
                    // before the closing quote: 'a''b' gives a'b. The quote is doubled again when
                    // the literal is written out.
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (!closed) {
                why = "texto sin cerrar";
                return false;
            }
            out.push_back({SqlConditionKind::Text, text});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() &&
                    std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // A minus sign belongs to a number only when a digit follows at once, so "-5" is one
            // token, while "- 5" and the comment mark "--" fall through to the refused characters.
            std::size_t j = i + 1;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            out.push_back({SqlConditionKind::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i + 1;
            while (j < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '.'))
                ++j;
            // Upper-casing makes keywords and column names match in any case. Dots stay in the
            // word, so "emp.code" is the single token EMP.CODE.
            out.push_back({SqlConditionKind::Word, rt::upper(s.substr(i, j - i))});
            i = j;
        } else if (c == '<' || c == '>') {
            std::string op(1, c);
            // The two-character operators are joined here, so "<=" never reaches the reader as "<"
            // and "=".
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) {
                op += s[i + 1];
            }
            out.push_back({SqlConditionKind::Symbol, op});
            i += op.size();
        } else if (c == '=' || c == '(' || c == ')' || c == ',') {
            out.push_back({SqlConditionKind::Symbol, std::string(1, c)});
            ++i;
        } else {
            why = std::string("carácter no admitido: ") + c;
            return false;
        }
    }
    return true;
}

// A recursive reader of: or := and {OR and}; and := not {AND not}; not := [NOT] primary;
// primary := "(" or ")" | column predicate.
struct Reader {
    // Both references are borrowed: the table and the token list must outlive the reader. `pos`
    // only moves forward, and `out` may hold a half-written condition after a failure.
    const rt::Table& table;
    const std::vector<Token>& t;
    std::size_t pos = 0;
    std::string why;
    std::string out;

    bool at_word(std::string_view w) const {
        return pos < t.size() && t[pos].kind == SqlConditionKind::Word && t[pos].text == w;
    }
    bool at_symbol(std::string_view s) const {
        return pos < t.size() && t[pos].kind == SqlConditionKind::Symbol && t[pos].text == s;
    }
    // Keeps the first reason given and returns false, so a caller can fail and leave in one
    // statement.
    bool fail(std::string reason) {
        if (why.empty()) why = std::move(reason);
        return false;
    }

    bool literal() {
        if (pos >= t.size()) return fail("falta un valor");
        const Token& k = t[pos];
        if (k.kind == SqlConditionKind::Text) {
            // The text is never copied as typed; FNSQLFMT quotes it again, so its content cannot
            // end the literal early.
            out += FNSQLFMT(k.text);
        } else if (k.kind == SqlConditionKind::Number) {
            // Numbers are copied unquoted, so this check is what guards them: the scanner takes
            // any run of digits and dots, and "1.2.3" arrives here as one token.
            if (!rt::is_number(k.text)) return fail("número no válido: " + k.text);
            out += k.text;
        } else {
            return fail("se esperaba un valor y se encontró " + k.text);
        }
        ++pos;
        return true;
    }

    bool column() {
        if (pos >= t.size() || t[pos].kind != SqlConditionKind::Word)
            return fail("se esperaba una columna");
        std::string name = t[pos].text;
        const std::string prefix = rt::upper(table.name()) + ".";
        // With a table EMP, both "code" and "emp.code" become CODE and are written as EMP.CODE. A
        // dot left after the prefix is removed means another table or a deeper name, and is
        // refused.
        if (name.starts_with(prefix)) name = name.substr(prefix.size());
        if (name.find('.') != std::string::npos || table.field(name) == nullptr) {
            return fail("columna desconocida: " + t[pos].text);
        }
        out += table.name() + "." + name;
        ++pos;
        return true;
    }

    // Reads one column and its test. The right-hand side is always a literal, so a column cannot
    // be compared with another column.
    bool predicate() {
        if (!column()) return false;
        if (at_word("IS")) {
            ++pos;
            out += " IS";
            if (at_word("NOT")) {
                ++pos;
                out += " NOT";
            }
            if (!at_word("NULL")) return fail("se esperaba NULL");
            ++pos;
            out += " NULL";
            return true;
        }
        bool negated = false;
        if (at_word("NOT")) {
            ++pos;
            negated = true;
        }
        if (at_word("LIKE")) {
            ++pos;
            out += negated ? " NOT LIKE " : " LIKE ";
            return literal();
        }
        if (at_word("IN")) {
            ++pos;
            out += negated ? " NOT IN (" : " IN (";
            if (!at_symbol("(")) return fail("se esperaba (");
            ++pos;
            // At least one value is required, so "IN ()" is refused, and so is a sub-query,
            // because SELECT is a word and not a literal.
            if (!literal()) return false;
            while (at_symbol(",")) {
                ++pos;
                out += ", ";
                if (!literal()) return false;
            }
            if (!at_symbol(")")) return fail("se esperaba )");
            ++pos;
            out += ")";
            return true;
        }
        if (at_word("BETWEEN")) {
            ++pos;
            out += negated ? " NOT BETWEEN " : " BETWEEN ";
            if (!literal()) return false;
            // This AND is consumed here, before all() can take it as a joining AND: in "A BETWEEN
            // 1 AND 5 AND B = 2" only the second one joins two conditions.
            if (!at_word("AND")) return fail("se esperaba AND");
            ++pos;
            out += " AND ";
            return literal();
        }
        // Past this point only comparison symbols remain, and NOT cannot stand before them: "A NOT
        // = 1" is refused.
        if (negated) return fail("NOT fuera de lugar");
        static constexpr std::string_view ops[] = {"=", "<>", "<", "<=", ">", ">="};
        // The order of the operators does not matter, since at_symbol compares the whole token.
        for (std::string_view op : ops) {
            if (at_symbol(op)) {
                ++pos;
                out += " " + std::string(op) + " ";
                return literal();
            }
        }
        return fail("se esperaba una comparación");
    }

    bool primary() {
        if (at_symbol("(")) {
            ++pos;
            out += "(";
            // Starts again from the loosest level, so a group may hold OR; the parentheses are
            // written out too, which keeps the grouping.
            if (!any()) return false;
            if (!at_symbol(")")) return fail("se esperaba )");
            ++pos;
            out += ")";
            return true;
        }
        return predicate();
    }
    // Takes one NOT at most; a second one in a row would be read as a column name.
    bool negation() {
        if (at_word("NOT")) {
            ++pos;
            out += "NOT ";
        }
        return primary();
    }
    bool all() {
        if (!negation()) return false;
        while (at_word("AND")) {
            ++pos;
            out += " AND ";
            if (!negation()) return false;
        }
        return true;
    }
    bool any() {
        if (!all()) return false;
        while (at_word("OR")) {
            ++pos;
            out += " OR ";
            if (!all()) return false;
        }
        return true;
    }
};

}  // namespace

std::optional<std::string> table_condition(const rt::Table& table, std::string_view rule,
                                           std::string* why) {
    std::vector<Token> tokens;
    std::string reason;
    if (!read_tokens(rule, tokens, reason)) {
        if (why) *why = reason;
        return std::nullopt;
    }
    if (tokens.empty()) {
        if (why) *why = "condición vacía";
        return std::nullopt;
    }
    Reader r{table, tokens, 0, {}, {}};
    // Reading can succeed and still leave tokens, as in "A = 1 B = 2", which stops before B. No
    // reason is recorded then, hence the separate message.
    if (!r.any() || r.pos != tokens.size()) {
        if (why) *why = r.why.empty() ? "texto de más al final de la condición" : r.why;
        return std::nullopt;
    }
    return r.out;
}
