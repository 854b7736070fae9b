// docs/importing.md's column tables against the imports' own field rules: every column of
// every layout says what it is, each coded value what it means, and the document shows for
// each layout the table its rules write. A layout, a column or a rule that changes without
// the document fails here; NOMINA_UPDATE_DOCS=1 writes the document's tables anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "setup/import/fields.h"
#include "setup/import/import.h"
#include "testkit/testkit.h"

namespace {

std::string document_path() {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/importing.md";
}

std::string begin_mark(const import::Layout& l) {
    return std::string("<!-- columnas de ") + l.type +
           ": las escribe setup/import/fields.cpp -->\n";
}
std::string end_mark(const import::Layout& l) {
    return std::string("<!-- fin de las columnas de ") + l.type + " -->\n";
}

TEST(ImportFields, EveryColumnOfEveryLayoutSaysWhatItMeansAndEachCodeItsValue) {
    std::set<std::string> used;
    for (const import::Layout& l : import::layouts()) {
        const std::vector<std::string> columns = import::columns(l);
        EXPECT_FALSE(columns.empty()) << l.type;
        for (const std::string& column : columns) {
            SCOPED_TRACE(std::string(l.type) + "." + column);
            const import::FieldRule* rule = import::field_rule(l, column);
            // A configuration table's column may go by its caption or its name alone.
            if (!rule && l.from_definition) continue;
            ASSERT_NE(rule, nullptr) << "una columna sin significado";
            EXPECT_GT(std::string_view(rule->meaning).size(), 8u);
            for (const import::Code& c : rule->codes) {
                EXPECT_FALSE(std::string_view(c.meaning).empty()) << c.value;
            }
            // An internal column is safe left blank: its rule says what the blank gives.
            if (rule->internal) {
                EXPECT_NE(rule->blank, nullptr);
            }
            used.insert(std::string(rule->layouts) + "." + rule->field);
        }
    }
    // No rule is left over for a column no layout has.
    for (const import::FieldRule& r : import::field_rules()) {
        if (std::string_view(r.layouts) == "*") continue;
        EXPECT_TRUE(used.count(std::string(r.layouts) + "." + r.field))
            << "regla de una columna que ningún archivo tiene: " << r.layouts << "." << r.field;
    }
}

TEST(ImportFields, TheDocumentShowsEachLayoutsColumnsAsItsFieldRulesWriteThem) {
    std::string text = testkit::read_file(document_path());
    ASSERT_FALSE(text.empty());
    const bool update = std::getenv("NOMINA_UPDATE_DOCS") != nullptr;
    for (const import::Layout& l : import::layouts()) {
        SCOPED_TRACE(l.type);
        const std::string begin = begin_mark(l), end = end_mark(l);
        const std::size_t from = text.find(begin);
        ASSERT_NE(from, std::string::npos)
            << "docs/importing.md no tiene las columnas de " << l.type;
        const std::size_t inside = from + begin.size();
        const std::size_t to = text.find(end, inside);
        ASSERT_NE(to, std::string::npos) << "falta el fin de las columnas de " << l.type;
        EXPECT_EQ(text.find(begin, inside), std::string::npos) << "dos veces";
        const std::string table = import::field_table(l);
        if (update) {
            text.replace(inside, to - inside, table);
            continue;
        }
        EXPECT_EQ(text.substr(inside, to - inside), table);
    }
    if (update) std::ofstream(document_path(), std::ios::binary) << text;
}

// What an office reads of two columns whose blank the payroll decides: a blank is the safe
// value, and the document says so.
TEST(ImportFields, TheSystemsOwnSwitchesSayABlankIsDecidedFromWhatThePayrollPaid) {
    const struct {
        const char* type;
        const char* column;
        const char* blank;
    } cases[] = {
        {"EMP", "IND_P_LIQ", "Lo decide la nómina por lo que ya le pagó"},
        {"VAC", "INDPER", "Lo decide el periodo en que la nómina ya la pagó"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const import::Layout* l = import::layout(c.type);
        ASSERT_NE(l, nullptr);
        const import::FieldRule* rule = import::field_rule(*l, c.column);
        ASSERT_NE(rule, nullptr);
        EXPECT_TRUE(rule->internal);
        const std::string table = import::field_table(*l);
        const std::size_t row = table.find("| " + std::string(c.column) + " |");
        ASSERT_NE(row, std::string::npos);
        const std::string line = table.substr(row, table.find('\n', row) - row);
        EXPECT_NE(line.find("*Del sistema: la oficina no la llena.*"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("En blanco: ") + c.blank), std::string::npos) << line;
    }
}

}  // namespace

namespace import_fields_test {

// A type named as the help writes it, with its accents, or as the command line has always
// taken it: the same layout.
TEST(ImportFields, ATypeIsTakenByItsNameWithOrWithoutItsAccents) {
    const struct {
        const char* type;
        const char* written;
        const char* kept;
    } cases[] = {
        {"CES", "cesantías", "cesantias"},
        {"MSP", "PRÉSTAMOS", "prestamos"},
        {"PAIS", "países", "PAISES"},
        {"NELC", "conceptos-nómina-electrónica", "conceptos-nomina-electronica"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const import::Layout* l = import::layout(c.type);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(import::layout(c.written), l);
        EXPECT_EQ(import::layout(c.kept), l);
    }
    EXPECT_EQ(import::layout("cesantia"), nullptr);
}

}  // namespace import_fields_test
