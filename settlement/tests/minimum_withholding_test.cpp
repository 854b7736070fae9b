// The settlement's withholding by its variant, against the procedure's policy on the same
// cases: the frame's differences, the minimum mode's qualification and table, the caps,
// worker variables and exempt salary of its ordinary mode, and the line alone it leaves.
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "demo/company.h"
#include "demo/incometax.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "settlement/policies.h"
#include "withholding_kit.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

class MinimumWithholdingTest : public settlement_kit::WithholdingTest {
  protected:
    // Every setting a case may put goes before the next case.
    void reset() {
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN ("
                      "'Ldf:SiempProc1', 'ldf:Campo_2', 'RetMinima', 'ManejDeclar', 'TopeIngr', "
                      "'PRF:Vrb_Ing', 'PRF:Vrb_dec', 'PRF:Vrb_Emp', 'Ldf:MnjTopExc', "
                      "'Ldf:TopeExc', 'TipDed', 'PRF:Vrb_Dep', 'TipValorDep', 'PorcDep')"));
        GLO.QCVR.free();
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
    }
    // The minimum table of class "RM", limits in UVT: a fixed tax in hundredths of a UVT
    // (first value), or a percentage (second) of the base less a discount in hundredths of
    // a UVT (third).
    void minimum_table(const std::vector<demo::TaxBracketRow>& rows) {
        ASSERT_TRUE(db().exec("DELETE FROM TIM WHERE CLASE_TIMP = 'RM'"));
        for (demo::TaxBracketRow r : rows) {
            r.table_class = "RM";
            ASSERT_TRUE(demo::put_tax_bracket(r)) << rt::driver_message();
        }
    }
    double value_of(const std::string& concept_code) const {
        return rt::to_number(
            testkit::query_value("SELECT VALOR FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                                 " AND CONCEPTO = '" + concept_code + "'"));
    }
};

// The demo's settlement by the variant's ordinary mode: 990,000 + 11,195,000 + 2,321,250
// less health and pension (39,600 each) is 14,427,050; the exempt quarter 3,606,762.50
// is under its one ceiling of 240 UVT (LDF74's later years cap it at 790 / 12 UVT), so the
// base is 10,820,287.50, 206.60 UVT in the band of 28 %: 25.847 UVT, 1,353,712.50. The
// bonus is taxed apart whole (25.18 UVT, in the band of 0 %). Only the line is left.
TEST_F(MinimumWithholdingTest, TheDemoSettlementLeavesTheLineAlone) {
    add_demo_lines();
    place();
    LDF94();
    EXPECT_EQ(line_of("1100"), "1353713");
    EXPECT_NEAR(GLO.MLQBASE, 10820287.5, 1e-6);
    EXPECT_NEAR(GLO.MLQPRO_BASE, 0.28, 1e-12);
    EXPECT_NEAR(
        rt::to_number(testkit::query_value("SELECT BASE FROM LQD WHERE CNS_LQE = " +
                                           std::to_string(header) + " AND CONCEPTO = '1100'")),
        10820287.5, 1e-6);
    EXPECT_EQ(meft_rows(), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " +
                                   std::to_string(header) + " AND CONCEPTO <> '1100'"),
              "6");
}

// The frame's four differences, each policy on the same case.
TEST_F(MinimumWithholdingTest, TheFramesDifferences) {
    struct Case {
        const char* what;
        Settings settings;
        const char* procedure;
        bool resettlement;
        const char* rounding;
        const char* ldf74;  // the 1100 lines after each policy
        const char* ldf94;
        double value94;  // the variant's value as stored
    };
    const std::vector<Case> cases = {
        {"a re-settlement sent to procedure 1 before the procedure is tested",
         {{"Ldf:SiempProc1", "S"}},
         "",
         true,
         "U",
         "none",
         "1353713",
         1353713},
        {"the same without the re-settlement",
         {{"Ldf:SiempProc1", "S"}},
         "",
         false,
         "U",
         "none",
         "none",
         0},
        // (the lines as read are cut to the peso)
        {"the rounding code T keeps the decimals",
         {},
         "1",
         false,
         "T",
         "1398179",
         "1353712",
         1353712.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool variant : {false, true}) {
            reset();
            add_demo_lines();
            put_settings(c.settings);
            place(c.procedure);
            TBC.REDONDEO = c.rounding;
            if (c.resettlement) LQE.INDRELIQ = "1";
            variant ? LDF94() : LDF74();
            EXPECT_EQ(line_of("1100"), variant ? c.ldf94 : c.ldf74) << variant;
            if (variant) {
                EXPECT_NEAR(value_of("1100"), c.value94, 1e-6);
                EXPECT_EQ(meft_rows(), "0");
            }
            EXPECT_EQ(EMP.PROCEDIMTO.clip(), c.procedure);
        }
    }
}

// The month's earlier withholding (a retirement on 20 December, the first fortnight
// withheld): subtracted whole, also in a re-settlement; what exceeds the tax goes back on
// "ldf:Campo_2", whose code stays in the concept row but not in the concept queue; procedure
// "2" without a percentage goes on and only refunds.
TEST_F(MinimumWithholdingTest, TheMonthsEarlierWithholdingWhole) {
    struct Case {
        const char* what;
        double earlier;
        const char* procedure;
        Settings settings;
        bool resettlement;
        const char* line_1100;
        const char* line_1020;
        const char* row_code;  // the concept row's code after the call
    };
    const std::vector<Case> cases = {
        {"less than the tax", 500000, "1", {}, false, "853713", "none", "1100"},
        {"a re-settlement subtracts it whole", 500000, "1", {}, true, "853713", "none", "1100"},
        {"more than the tax, no refund concept", 2000000, "1", {}, false, "none", "none", "1100"},
        {"more than the tax, refunded",
         2000000,
         "1",
         {{"ldf:Campo_2", "1020"}},
         false,
         "none",
         "646287",
         "1020"},
        {"procedure 2 at 0 %, refunded",
         500000,
         "2",
         {{"ldf:Campo_2", "1020"}},
         false,
         "none",
         "500000",
         "1020"},
    };
    std::int32_t earlier_header = add_header("E008", make_date(12, 11, 2026), "1");
    retire_after_first_fortnight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        first_fortnight_withheld(c.earlier);
        add_demo_lines();
        put_settings({{"ldf:Pm1Ps2", "A"}});
        put_settings(c.settings);
        place_after_first_fortnight(c.procedure);
        EMP.PORC_RFTE = 0;
        TBC.REDONDEO = "U";
        if (c.resettlement) {
            LQE.INDRELIQ = "1";
            LQE.CNS_RELIQ = earlier_header;
        }
        LDF94();
        EXPECT_EQ(line_of("1100"), c.line_1100);
        EXPECT_EQ(line_of("1020"), c.line_1020);
        EXPECT_EQ(TBC.CONCEPTO.clip(), c.row_code);
        // The next header takes the concept from the queue under its own code.
        for (long i = 1; i <= GLO.TAB_C.records(); ++i) {
            GLO.TAB_C.get(i);
            if (TBC.POL_DEF.clip() == "LDF74") break;
        }
        EXPECT_EQ(TBC.CONCEPTO.clip(), "1100");
        EXPECT_EQ(meft_rows(), "0");
    }
}

// Who is taxed by the minimum table (one fixed 1.16 UVT, 60,753.84, for every base): a
// salary of 10,000,000; the worker variables 1 income, 2 declarant, 3 category; the
// threshold 403 UVT of 52,374 (21,106,722) rounded to 21,107,000, or "TopeIngr" 100 UVT.
TEST_F(MinimumWithholdingTest, TheMinimumWithholdingsQualification) {
    minimum_table({{"", 0, 1000000, {116, 0, 0, 0}, {}}});
    struct Case {
        const char* what;
        Settings settings;
        const char* procedure;
        double income, declarant, category;
        const char* line;
    };
    const Settings declarants = {{"PRF:Vrb_Ing", "1"}, {"PRF:Vrb_dec", "2"}, {"PRF:Vrb_Emp", "3"}};
    // The ordinary mode taxes 7,500,000 (143.20 UVT, 19 % above 95): 9.158 UVT.
    const std::vector<Case> cases = {
        {"S without conditions", {{"RetMinima", "S"}}, "1", 0, 0, 0, "60754"},
        {"s is the ordinary mode", {{"RetMinima", "s"}}, "1", 0, 0, 0, "479649"},
        {"S by declarant, procedure 1",
         {{"RetMinima", "S"}, {"ManejDeclar", "S"}},
         "1",
         30000000,
         1,
         0,
         "none"},
        {"S by declarant, income at the threshold",
         {{"RetMinima", "S"}, {"ManejDeclar", "S"}},
         "2",
         21107000,
         1,
         0,
         "60754"},
        {"S by declarant, a peso below",
         {{"RetMinima", "S"}, {"ManejDeclar", "S"}},
         "2",
         21106999,
         1,
         0,
         "none"},
        {"S by declarant, not a declarant",
         {{"RetMinima", "S"}, {"ManejDeclar", "S"}},
         "2",
         30000000,
         0,
         0,
         "none"},
        {"S by declarant, a threshold of its own",
         {{"RetMinima", "S"}, {"ManejDeclar", "S"}, {"TopeIngr", "100"}},
         "3",
         5237000,
         1,
         0,
         "60754"},
        {"E without a category", {{"RetMinima", "S"}, {"ManejDeclar", "E"}}, "1", 0, 1, 0, "none"},
        {"E with a category", {{"RetMinima", "S"}, {"ManejDeclar", "E"}}, "1", 0, 1, 1, "60754"},
        {"procedure 2 by the table, not its percentage",
         {{"RetMinima", "S"}},
         "2",
         0,
         0,
         0,
         "60754"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        add_line("0001", 10000000, 210);
        put_settings(declarants);
        put_settings(c.settings);
        place(c.procedure, 7);
        TBC.TABLA = "RM";
        EMP.VAR_TRA_01 = c.income;
        EMP.VAR_TRA_02 = c.declarant;
        EMP.VAR_TRA_03 = c.category;
        LDF94();
        EXPECT_EQ(line_of("1100"), c.line);
    }
}

// The minimum table's forms at a UVT of 50,000: a fixed tax for the range, a percentage of
// the base less a discount, no row; the base and the effective rate in whole percent left
// for the line.
TEST_F(MinimumWithholdingTest, TheMinimumTablesForms) {
    ASSERT_TRUE(demo::put_yearly_value("2026", "UVT", 50000));
    minimum_table({{"", 1, 50, {146.8, 0, 0, 0}, {}},
                   {"", 50.01, 300, {0, 27, 2000, 0}, {}},
                   {"", 300.01, 1000, {116, 0, 0, 0}, {}}});
    struct Case {
        double salary;
        const char* line;
        double rate;
    };
    const std::vector<Case> cases = {
        {1000000, "73400", 7},      // 20 UVT: 1.468 UVT
        {10000000, "1700000", 17},  // 200 UVT: 27 % less 20 UVT, 34 UVT
        {20000000, "58000", 0},     // 400 UVT: 1.16 UVT
        {20000, "none", 0},         // 0.4 UVT: no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salary);
        reset();
        add_line("0001", c.salary, 210);
        put_settings({{"RetMinima", "S"}});
        place();
        TBC.TABLA = "RM";
        LDF94();
        EXPECT_EQ(line_of("1100"), c.line);
        EXPECT_NEAR(GLO.MLQBASE, c.salary, 1e-6);
        EXPECT_NEAR(GLO.MLQPRO_BASE, c.rate, 1e-9);
    }
}

// The ordinary mode's base by its caps (UVT 52,374): the pension cap by kind ("TA" and "P"
// monthly like any kind but "A"), dependants always by the earlier rule, one exempt
// ceiling of 240 UVT (12,569,760); the minimum mode takes off the pension alone.
TEST_F(MinimumWithholdingTest, TheOrdinaryBaseByItsCaps) {
    struct Case {
        const char* what;
        Settings settings;
        double salary, health, pension;
        double housing, dependants;  // worker variables 1 and 3
        double base;
    };
    const std::vector<Case> cases = {
        {"the exempt quarter", {}, 10000000, 0, 0, 0, 0, 7500000},
        {"no exempt salary", {{"Ldf:MnjTopExc", "N"}}, 10000000, 0, 0, 0, 0, 10000000},
        {"the exempt ceiling", {}, 60000000, 0, 0, 0, 0, 47430240},
        {"an exempt ceiling of its own", {{"Ldf:TopeExc", "10"}}, 10000000, 0, 0, 0, 0, 9476260},
        // 317 UVT (16,602,558) of the 20,000,000 of pension
        {"the pension cap of a month", {}, 100000000, 0, 20000000, 0, 0, 70827682},
        {"TA is a month's", {{"TipDed", "TA"}}, 100000000, 0, 20000000, 0, 0, 70827682},
        {"P is a month's", {{"TipDed", "P"}}, 100000000, 0, 20000000, 0, 0, 70827682},
        {"A is the year's 3,800 UVT", {{"TipDed", "A"}}, 100000000, 0, 20000000, 0, 0, 67430240},
        // 10 % of the gross income, under 32 UVT (1,675,968), the base loses it
        {"dependants by percentage", {{"PRF:Vrb_Dep", "3"}}, 10000000, 0, 0, 0, 1, 6750000},
        {"dependants by value, capped",
         {{"PRF:Vrb_Dep", "3"}, {"TipValorDep", "V"}},
         10000000,
         0,
         0,
         0,
         2000000,
         6243024},
        // 100 UVT (5,237,400)
        {"housing, capped", {}, 10000000, 0, 0, 6000000, 0, 3571950},
        {"health, housing and dependants ignored by the minimum mode",
         {{"RetMinima", "S"}, {"PRF:Vrb_Dep", "3"}},
         10000000,
         400000,
         400000,
         6000000,
         1,
         9600000},
    };
    ASSERT_TRUE(db().exec("UPDATE PRF SET N_VAR_TRAB = 1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        add_line("0001", c.salary, 210);
        if (c.health > 0) add_line("1001", c.health);
        if (c.pension > 0) add_line("1002", c.pension);
        put_settings(c.settings);
        place();
        TBC.TABLA = "RM";
        EMP.VAR_TRA_01 = c.housing;
        EMP.VAR_TRA_03 = c.dependants;
        LDF94();
        EXPECT_NEAR(GLO.MLQBASE, c.base, 1e-4);
        EXPECT_EQ(meft_rows(), "0");
        EXPECT_EQ(line_of("1021"), "none");
    }
}

// A retirement on 31 December counted as worked is presented on 1 January: the variant
// takes the tax unit of that date's year (LDF74 the year that ends).
TEST_F(MinimumWithholdingTest, TheTaxUnitOfTheDateAsPresented) {
    ASSERT_TRUE(demo::put_yearly_value("2027", "UVT", 55000));
    minimum_table({{"", 0, 1000000, {116, 0, 0, 0}, {}}});
    lines_retired = make_date(12, 31, 2026);
    add_line("0001", 10000000, 210);
    put_settings({{"RetMinima", "S"}});
    dates(make_date(12, 15, 2026), make_date(12, 31, 2026));
    position("1100");
    EMP.PROCEDIMTO = "1";
    TBC.REDONDEO = "U";
    TBC.TABLA = "RM";
    LDF94();
    EXPECT_EQ(line_of("1100"), "63800");  // 1.16 UVT of 55,000
}

// No tax unit for the year: the trace line and nothing recorded.
TEST_F(MinimumWithholdingTest, NoTaxUnitForTheYear) {
    ASSERT_TRUE(db().exec("DELETE FROM ESSO WHERE ANO = '2026' AND SERVICIO = 'UVT'"));
    add_demo_lines();
    place();
    LDF94();
    EXPECT_EQ(line_of("1100"), "none");
    EXPECT_TRUE(traced("Tabla ESSO ValorUVT No encontrado , para el AÑO YEAR(LQE:F_RETIRO) 2026"));
}

}  // namespace
