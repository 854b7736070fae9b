// The review of a posted movement on the demo company with lines of the test's own: the
// vouchers and their observation, the payroll restriction, the concepts, the detail kinds,
// the lines in error, the concepts without accounts and the deletion of a posting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cui.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/export/account_indexes.h"
#include "legal/review/controls.h"
#include "legal/tests/review_fixture.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

using review_fixture::Line;
using review_fixture::R;
using review_fixture::Review;
using TOSK::review::DetailKind;
using TOSK::review::Restriction;

// Checks, per mode, whether the restriction is complete and which condition text it yields. The
// unknown mode "X" counts as complete and adds no condition, so its type does not reach the
// statement. The "s" case shows a mode accepted in small letters, with the blank type compared
// with ' '. The filter of mode "C" loses its trailing blanks and gains a leading AND.
TEST(ReviewRestriction, ConditionsByMode) {
    struct Case {
        Restriction r;
        bool complete;
        std::string sql;
    } cases[] = {
        {R("N"), true, ""},
        {R("S", "01", "01"), true, " AND  MCN.TIPO_NOM = '01' AND  MCN.CLASE_NOM = '01'"},
        {R("s", "", "01"), false, " AND  MCN.TIPO_NOM = ' ' AND  MCN.CLASE_NOM = '01'"},
        {R("P", "01", "01", "2026", "12", "2"), true,
         " AND  MCN.TIPO_NOM = '01' AND  MCN.CLASE_NOM = '01' AND  MCN.ANO_N = '2026' AND  "
         "MCN.MES_N = '12' AND  MCN.PERIODO_N = '2'"},
        {R("P", "01", "01", "2026", "12", ""), false, ""},
        {R("C", "", "", "", "", "", "MCN.CCOSTO = '100'  "), true, " AND MCN.CCOSTO = '100'"},
        {R("C"), false, ""},
        {R("X", "'; DROP", ""), true, ""},
        // A typed value is a literal, never part of the statement.
        {R("S", "0'1", "01"), true, " AND  MCN.TIPO_NOM = '0''1' AND  MCN.CLASE_NOM = '01'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TOSK::review::restriction_complete(c.r), c.complete) << c.r.mode;
        // An incomplete restriction is compared only where the table gives its text, as for "s";
        // for "P" without a period and "C" without a filter the text is left open.
        if (!c.sql.empty() || c.complete) {
            EXPECT_EQ(TOSK::review::restriction_sql(c.r), c.sql) << c.r.mode;
        }
    }
}

// The sums are compared in cents, not as raw doubles: 0.1 + 0.2 is slightly more than 0.3 in
// binary, yet it must give "OK". One cent, 1000.01 against 1000.00, is already a difference. Two
// sums of zero get their own text instead of "OK".
TEST(ReviewObservation, CentsDecide) {
    struct Case {
        double db, cr, dif;
        const char* obs;
    } cases[] = {
        {100.00, 150.00, -50.00, "Descuadrado"},
        {0, 0, 0, "Revise Valores en Cero"},
        {0.1 + 0.2, 0.3, 0, "OK"},
        {1000.01, 1000.00, 0.01, "Descuadrado"},
        {97616688.0, 97616688.0, 0, "OK"},
        {0, 5, -5, "Descuadrado"},
    };
    for (const auto& c : cases) {
        TOSK::review::ControlRow row;
        row.debits = c.db;
        row.credits = c.cr;
        TOSK::review::observe(row);
        EXPECT_EQ(row.observation, c.obs) << c.db << " " << c.cr;
        // The comparison is exact, so the difference must come out rounded: 1000.01 - 1000.00 has
        // to equal the literal 0.01, without the residue of the subtraction.
        EXPECT_EQ(row.difference, c.dif) << c.db << " " << c.cr;
    }
}

TEST_F(Review, VoucherSearch) {
    // No lines in the month: an empty list, no failure.
    auto empty = TOSK::review::search_vouchers("2026", "12", {}, false);
    EXPECT_TRUE(empty.ok) << empty.error;
    EXPECT_TRUE(empty.rows.empty());

    // The three vouchers cover the three observations: NOM is 50.00 short in debits, ZER has lines
    // that sum to zero on both sides, and AUT balances only after rounding to cents.
    add({"NOM", "E001", "0001", "510506", "DB", 100.00});
    add({"NOM", "E001", "0001", "250505", "CR", 150.00});
    add({"ZER", "E001", "0001", "510506", "DB", 0});
    add({"ZER", "E001", "0001", "250505", "CR", 0});
    add({"AUT", "E001", "0001", "510506", "DB", 0.1});
    add({"AUT", "E001", "0001", "510506", "DB", 0.2});
    add({"AUT", "E001", "0001", "250505", "CR", 0.3});
    add({"NOM", "E001", "0001", "510506", "DB", 999, "", "11"});  // another month

    auto all = TOSK::review::search_vouchers("2026", "12", {}, false);
    ASSERT_TRUE(all.ok) << all.error;
    // The rows come by voucher code, not in the order they were added, and the checks below index
    // them on that basis: 0 is AUT, 1 is NOM, 2 is ZER.
    EXPECT_EQ(codes(all), (std::vector<std::string>{"AUT OK", "NOM Descuadrado",
                                                    "ZER Revise Valores en Cero"}));
    EXPECT_EQ(all.rows[1].description, "Nómina");
    EXPECT_EQ(all.rows[1].difference, -50.00);
    EXPECT_EQ(all.rows[0].difference, 0.0);
    EXPECT_EQ(all.rows[2].description, "No definido");

    // The last argument drops the vouchers observed as "OK"; a zero voucher is not "OK" and stays.
    auto unbalanced = TOSK::review::search_vouchers("2026", "12", {}, true);
    EXPECT_EQ(codes(unbalanced),
              (std::vector<std::string>{"NOM Descuadrado", "ZER Revise Valores en Cero"}));

    // Missing inputs end the search without a statement.
    EXPECT_TRUE(TOSK::review::search_vouchers("", "12", {}, false).rows.empty());
    // Mode "S" without a type is incomplete, so it gives no rows rather than those of the class
    // alone.
    EXPECT_TRUE(TOSK::review::search_vouchers("2026", "12", R("S", "", "01"), false).rows.empty());
}

// Four lines of one voucher tell the restrictions apart by their sums: unrestricted, debits are 10
// + 20 + 40 = 70; type 01 keeps 10 + 20 = 30; its period 2 keeps 20 alone. The credit of 10
// belongs to type 01, period 1, so it counts only where both are admitted.
TEST_F(Review, PayrollRestriction) {
    add({"NOM", "E001", "0001", "510506", "DB", 10, "", "12", "01", "1"});
    add({"NOM", "E001", "0001", "250505", "CR", 10, "", "12", "01", "1"});
    add({"NOM", "E002", "0001", "510506", "DB", 20, "", "12", "01", "2"});
    add({"NOM", "E003", "0001", "510506", "DB", 40, "", "12", "02", "1"});
    struct Case {
        Restriction r;
        double debits, credits;
    } cases[] = {
        {R("N"), 70, 10},
        {R("S", "01", "01"), 30, 10},
        {R("S", "02", "01"), 40, 0},
        {R("P", "01", "01", "2026", "12", "1"), 10, 10},
        {R("P", "01", "01", "2026", "12", "2"), 20, 0},
        {R("C", "", "", "", "", "", "MCN.EMPLEADO IN ('E002','E003')"), 60, 0},
    };
    for (const Case& c : cases) {
        auto l = TOSK::review::search_vouchers("2026", "12", c.r, false);
        ASSERT_TRUE(l.ok) << l.error;
        // An assertion, not an expectation: the next lines read row 0 and would run past an empty
        // list.
        ASSERT_EQ(l.rows.size(), 1u) << c.r.mode;
        EXPECT_EQ(l.rows[0].debits, c.debits) << c.r.mode << c.r.type << c.r.period;
        EXPECT_EQ(l.rows[0].credits, c.credits) << c.r.mode << c.r.type << c.r.period;
    }
    // A payroll type without lines gives no row at all, not a voucher with zero sums.
    EXPECT_TRUE(
        TOSK::review::search_vouchers("2026", "12", R("S", "09", "01"), false).rows.empty());
}

// Within a voucher the sums are kept per concept: the 7.00 debit of 9Z9Z has no credit to meet it
// and stands out although the other two balance. A code absent from the concepts is still listed,
// with "No encontrado" as its description.
TEST_F(Review, ConceptControl) {
    add({"NOM", "E001", "0001", "510506", "DB", 1500});
    add({"NOM", "E001", "0001", "250505", "CR", 1500});
    add({"NOM", "E001", "9Z9Z", "510506", "DB", 7});
    add({"NOM", "E001", "1001", "250505", "DB", 80});
    add({"NOM", "E001", "1001", "237005", "CR", 80});
    auto l = TOSK::review::search_concepts("NOM", "2026", "12", {}, false);
    ASSERT_TRUE(l.ok) << l.error;
    EXPECT_EQ(codes(l), (std::vector<std::string>{"0001 OK", "1001 OK", "9Z9Z Descuadrado"}));
    EXPECT_EQ(l.rows[2].description, "No encontrado");
    EXPECT_EQ(l.rows[0].debits, 1500);
    EXPECT_EQ(codes(TOSK::review::search_concepts("NOM", "2026", "12", {}, true)),
              (std::vector<std::string>{"9Z9Z Descuadrado"}));
    EXPECT_TRUE(TOSK::review::search_concepts("XXX", "2026", "12", {}, false).rows.empty());
}

TEST_F(Review, DetailKinds) {
    // E001 differs by 300.00; E002 balances; E003 differs by 100.00.
    add({"NOM", "E001", "0001", "510506", "DB", 1500, "", "12", "01", "1", "a", "D1"});
    add({"NOM", "E001", "0001", "250505", "CR", 1200, "", "12", "01", "1", "b", "D1"});
    add({"NOM", "E002", "0001", "510506", "DB", 1000});
    add({"NOM", "E002", "0001", "250505", "CR", 1000});
    add({"NOM", "E003", "0001", "510506", "DB", 1000});
    add({"NOM", "E003", "0001", "250505", "CR", 900});

    DetailKind kind{};
    ASSERT_TRUE(TOSK::review::detail_kind("diferencias", kind));
    // The text is matched whatever its case.
    EXPECT_EQ(kind, DetailKind::Differences);
    EXPECT_FALSE(TOSK::review::detail_kind("Otro", kind));

    auto normal = TOSK::review::concept_details("NOM", "0001", "2026", "12", {}, DetailKind::Normal,
                                                "Division");
    ASSERT_TRUE(normal.ok) << normal.error;
    // Six lines and one totals row for each of the three employees make nine, so the totals rows
    // stand at 2, 5 and 8.
    ASSERT_EQ(normal.rows.size(), 9u);
    EXPECT_EQ(normal.rows[0].index, "Division");
    EXPECT_EQ(normal.rows[0].index_code, "D1");
    EXPECT_EQ(normal.rows[2].name, " Total Empleado ");
    EXPECT_EQ(normal.rows[2].employee, "");
    // On a totals row the account column carries the employee's difference instead of an account:
    // 1500 - 1200 = 300.00, right-aligned in twelve characters.
    EXPECT_EQ(normal.rows[2].account, "      300.00");  // the picture n-12.2
    EXPECT_EQ(normal.rows[2].debit, 1500);
    EXPECT_EQ(normal.rows[2].credit, 1200);

    auto totals = TOSK::review::concept_details("NOM", "0001", "2026", "12", {}, DetailKind::Totals,
                                                "Ccosto");
    // One row per employee, the balanced one included.
    ASSERT_EQ(totals.rows.size(), 3u);
    EXPECT_EQ(totals.rows[1].employee, "E002");
    EXPECT_EQ(totals.rows[1].account, "        0.00");

    auto diff = TOSK::review::concept_details("NOM", "0001", "2026", "12", {},
                                              DetailKind::Differences, "Ccosto");
    // E001 and E003 give a totals row and two lines each, so E003 starts at row 3.
    ASSERT_EQ(diff.rows.size(), 6u);
    EXPECT_EQ(diff.rows[3].employee, "E003");
    EXPECT_EQ(diff.rows[3].account, "      100.00");
    // His lines follow by account.
    EXPECT_EQ(diff.rows[4].account, "250505");
    EXPECT_EQ(diff.rows[5].account, "510506");
    for (const auto& r : diff.rows) EXPECT_NE(r.employee, "E002");
}

TEST_F(Review, LinesInError) {
    // Account 237005 must ask for a third party, and the NIT 900123456 must be on file, before the
    // lines are read: E004 is listed for lack of a NIT, and E005, on the same account, is not.
    require_third_party("237005");
    known_third_party("900123456");
    struct Case {
        Line line;
        const char* shown;  // nullptr: not listed
    } cases[] = {
        {{"NOM", "E001", "0001", "519999", "DB", 10}, "Error No en PUC"},
        {{"NOM", "E002", "0001", "", "DB", 10}, "Error No en PUC"},
        {{"NOM", "E003", "0001", "510506", "DB", 10, "", "12", "01", "1", "Reversion con error"},
         "Reversion con error"},
        {{"NOM", "E004", "1001", "237005", "CR", 10}, "Error Sin Tercero"},
        {{"NOM", "E005", "1001", "237005", "CR", 10, "900123456"}, nullptr},
        {{"NOM", "E006", "0001", "510506", "DB", 10}, nullptr},
    };
    for (const Case& c : cases) add(c.line);
    auto l = TOSK::review::error_lines("NOM", "2026", "12", {}, "Ccosto");
    ASSERT_TRUE(l.ok) << l.error;
    std::vector<std::string> got, want;
    for (const auto& r : l.rows) got.push_back(r.employee + " " + r.description);
    // The expected list follows the table's order. Each case has an employee of its own, in rising
    // order, so a list sorted by employee matches it.
    for (const Case& c : cases) {
        if (c.shown) want.push_back(std::string(c.line.employee) + " " + c.shown);
    }
    EXPECT_EQ(got, want);

    // A voucher whose lines are all sound lists nothing.
    add({"AUT", "E001", "0001", "510506", "DB", 10});
    add({"AUT", "E001", "1001", "237005", "CR", 10, "900123456"});
    auto sound = TOSK::review::error_lines("AUT", "2026", "12", {}, "Ccosto");
    ASSERT_TRUE(sound.ok) << sound.error;
    EXPECT_TRUE(sound.rows.empty());
    EXPECT_TRUE(TOSK::review::account_requires_third_party(demo::kDemoCompany, "237005"));
    // The requirement belongs to the company and the account together: another account, or the
    // same account in another company, does not have it.
    EXPECT_FALSE(TOSK::review::account_requires_third_party(demo::kDemoCompany, "510506"));
    EXPECT_FALSE(TOSK::review::account_requires_third_party("OTRA", "237005"));
}

// Of the five lines, the first deletion takes the 250505 line of period 2 and leaves four. The
// unrestricted one then takes the two NOM lines left in December, types 01 and 02, and leaves
// November's line and AUT's.
TEST_F(Review, Deletion) {
    add({"NOM", "E001", "0001", "510506", "DB", 10, "", "12", "01", "1"});
    add({"NOM", "E001", "0001", "250505", "CR", 10, "", "12", "01", "2"});
    add({"NOM", "E002", "0001", "510506", "DB", 20, "", "12", "02", "1"});
    add({"NOM", "E001", "0001", "510506", "DB", 30, "", "11", "01", "1"});
    add({"AUT", "E001", "0001", "510506", "DB", 30, "", "12", "01", "1"});

    // Only that period's lines.
    auto p =
        TOSK::review::delete_posting("NOM", "2026", "12", R("P", "01", "01", "2026", "12", "2"));
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.lines, 1);
    EXPECT_EQ(lines(), 4);
    // Every payroll's lines of the voucher in the month; other months and vouchers stay. A
    // closed line (state "1") goes as well: the deletion does not look at the state.
    testkit::query("UPDATE MCN SET ESTADO = '1' WHERE COMPROBANTE = 'NOM' AND TIPO_NOM = '02'");
    auto n = TOSK::review::delete_posting("NOM", "2026", "12", {});
    ASSERT_TRUE(n.ok) << n.error;
    EXPECT_EQ(n.lines, 2);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'NOM'"), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'AUT'"), "1");
    EXPECT_TRUE(trace_has("Borrada la contabilizacion del comprobante NOM 2026/12: 2 lineas"));

    // A refused statement leaves every line in place.
    const long before = lines();
    // The filter names a field the table lacks, so the database refuses the deletion.
    auto bad = TOSK::review::delete_posting("AUT", "2026", "12",
                                            R("C", "", "", "", "", "", "MCN.NO_SUCH_FIELD = 1"));
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("WDUM"), std::string::npos) << bad.error;
    EXPECT_EQ(lines(), before);
}

TEST_F(Review, ConceptsWithoutAccounts) {
    // A failed assertion inside this lambda returns from the lambda only; the test itself goes on.
    auto mlq = [](const char* concept_code, double value, const char* month = "12") {
        rt::OpenedHere t(MLQ);
        MLQ.clear();
        MLQ.TIPO_NOM = "01";
        MLQ.CLASE_NOM = "01";
        MLQ.ANO = "2026";
        MLQ.MES = month;
        MLQ.PERIODO = "1";
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = concept_code;
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    };
    // The payroll movement is emptied so that the demo's own concepts cannot join the list.
    testkit::query("DELETE FROM MLQ");
    testkit::query("DELETE FROM CCU WHERE CONCEPTO IN ('0030','0040')");
    // The data sets three conditions apart: a policy code, no rule and a positive value. The three
    // concepts get the code first and 0050 loses it again, so 0030 meets all three conditions,
    // 0040 lacks only the value and 0050 only the code.
    testkit::query("UPDATE CPT SET POL_PERIOD = 'P1' WHERE CONCEPTO IN ('0030','0040','0050')");
    testkit::query("UPDATE CPT SET POL_PERIOD = '' WHERE CONCEPTO = '0050'");
    testkit::query("DELETE FROM CCU WHERE CONCEPTO = '0050'");
    mlq("0001", 100);  // has rules
    mlq("0030", 50);   // no rule: listed
    mlq("0040", 0);    // only a zero value
    mlq("0040", -5);
    mlq("0050", 10);  // no policy code
    auto l = TOSK::review::concepts_without_accounts("2026", "12");
    ASSERT_TRUE(l.ok) << l.error;
    ASSERT_EQ(l.rows.size(), 1u);
    EXPECT_EQ(l.rows[0].code, "0030");
    EXPECT_TRUE(TOSK::review::concepts_without_accounts("2026", "11").rows.empty());
}

TEST_F(Review, TheThirdPartyRuleIsTheExportsRule) {
    // The index names of an account, upper-cased and run together, require a name that
    // occurs in them, whatever case they were stored in.
    const struct {
        // The match is by occurrence, not by whole name: "SUBGRUPO" requires "Grupo" because it
        // contains GRUPO. An empty name, which occurs in any text, has to be answered with false
        // on its own.
        const char* indexes;
        const char* name;
        bool required;
    } cases[] = {{"CCOSTOTERCERO", "Tercero", true},
                 {"CCOSTO", "Tercero", false},
                 {"SUBGRUPO", "Grupo", true},
                 {"", "Tercero", false},
                 {"TERCERO", "", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(DEMLA::indexes_require(c.indexes, c.name), c.required) << c.indexes << c.name;
    }
    rt::OpenedHere cui(CUI);
    CUI.clear();
    CUI.COMPANIA = demo::kDemoCompany;
    CUI.CUENTA = "519595";
    // Stored in capitals here, while the fixture stores "Tercero"; both spellings must make the
    // account require a third party.
    CUI.INDICE = "TERCERO";
    ASSERT_TRUE(CUI.add()) << rt::driver_message();
    EXPECT_TRUE(TOSK::review::account_requires_third_party(demo::kDemoCompany, "519595"));
    EXPECT_FALSE(TOSK::review::account_requires_third_party(demo::kDemoCompany, "510506"));
}

}  // namespace
