// The alphanumeric keyword evaluator: the keyword table, and the routines that may blank a
// constant default when no keyword matched.
#include "legal/policyexport/alpha.h"

#include <set>
#include <string>

#include "legal/tests/policyexport/fixture.h"

namespace {

using policytest::Engine;
using policytest::Field;

// Two keywords differing only in letter case would compete for one lookup, so the set holds them
// in upper case and each insert must succeed. Comparing addresses shows that the lookup returns
// the table's own row, not a copy or another row.
TEST(AlphaKeywords, EveryKeywordIsOneRowAndFoundWhateverItsCase) {
    const auto& all = DEMLA::policy::alpha_keywords();
    std::set<std::string> seen;
    for (const auto& k : all) {
        EXPECT_TRUE(seen.insert(rt::upper(k.keyword)).second) << k.keyword;
        EXPECT_EQ(DEMLA::policy::alpha_keyword(rt::upper(k.keyword)), &k) << k.keyword;
    }
    // A keyword added to or removed from the table changes this count, and the number has to
    // follow.
    EXPECT_EQ(all.size(), 106u);
    // Matched only whole: a keyword inside a longer text is no keyword.
    EXPECT_EQ(DEMLA::policy::alpha_keyword("XNRODOCTO"), nullptr);
    // The lookup does not trim a trailing blank, so a caller has to pass the exact text.
    EXPECT_EQ(DEMLA::policy::alpha_keyword("NRODOCTO "), nullptr);
}

// Each marker blanks the constant for its own fiscal code: Cod_FiscalAX1 for CONTABILIDAD,
// Cod_FiscalAX2 for PROVEEDOR. With both, either code blanks it and OTRO still prints. Letter case
// does not matter, nor does the blank after "contabilidad ". Of the indicators tried with
// %PROPAX%, only 8 lets the constant print.
TEST_F(Engine, ConstantsBlankedByFiscalCodeIndicatorAndCondition) {
    struct Case {
        const char* description;
        const char* fiscal;
        const char* indicator;
        const char* expected;
    } cases[] = {
        // No marker: printed unchanged, cut to the width.
        {"", "CONTABILIDAD", "1", "CONSTA"},
        {"Cod_FiscalAX1", "contabilidad ", "1", ""},
        {"Cod_FiscalAX1", "PROVEEDOR", "1", "CONSTA"},
        {"cod_fiscalax2", "Proveedor", "1", ""},
        {"cod_fiscalax2", "CONTABILIDAD", "1", "CONSTA"},
        {"Cod_FiscalAX1 Cod_FiscalAX2", "CONTABILIDAD", "1", ""},
        {"Cod_FiscalAX1 Cod_FiscalAX2", "PROVEEDOR", "1", ""},
        {"Cod_FiscalAX1 Cod_FiscalAX2", "OTRO", "1", "CONSTA"},
        {"%propax%", "", "8", "CONSTA"},
        {"%PROPAX%", "", "7", ""},
        {"%PROPAX%", "", "", ""},
        // No fiscal code, or a zero one, blanks the field.
        {"%CondCampo%", "", "1", ""},
        {"%condcampo%", "0", "1", ""},
        {"%CondCampo%", "31", "1", "CONSTA"},
    };
    for (const Case& c : cases) {
        line.COD_FISCAL = c.fiscal;
        line.IND_APLICA = c.indicator;
        EXPECT_EQ(
            one({.width = 6, .description = c.description, .defecto = "S", .val_a = "CONSTANTE"}),
            c.expected)
            << c.description << " / " << c.fiscal << " / " << c.indicator;
    }
}

}  // namespace

namespace {

using policytest::Engine;

// %TransCode% goes by the voucher, turning nomi into NOMI and SEGS into SEGU; NOM has no code of
// its own, so the document 0102 stays. The combined row uses document 0101, which %DOCUMENTOESP%
// prints as NQ in the first row, so PROV shows which keyword won.
TEST_F(Engine, DocumentColumnCodesAndTheFirstLineOnlyDate) {
    struct Case {
        const char* description;
        const char* voucher;
        const char* document;
        const char* expected;
    } cases[] = {
        {"%DOCUMENTOESP%", "NOM", "0101", "NQ"},
        {"%DOCUMENTOESP%", "NOM", "0102", "SP"},
        {"%TransCode%", "nomi", "0101", "NOMI"},
        {"%TransCode%", "SEGS", "0101", "SEGU"},
        {"%TransCode%", "APOR", "0101", "APOR"},
        {"%TransCode%", "NOM", "0102", "0102"},
        // In one field the transaction code wins.
        {"%DOCUMENTOESP% %TransCode%", "PROV", "0101", "PROV"},
    };
    for (const Case& c : cases) {
        line.COMPROBANTE = c.voucher;
        line.DOCUMENTO = c.document;
        EXPECT_EQ(one({.column = "DOCUMENTO",
                       .width = 6,
                       .description = c.description,
                       .psc_ini = 1,
                       .lng_rel = 6}),
                  c.expected)
            << c.description << " " << c.voucher;
    }
}

}  // namespace
