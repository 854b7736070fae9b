// The second monthly withholding policy against the first on the same employee: equal where
// both compute alike, apart where the second keeps its own rules (whole-number hours, its
// projection gates, no rounding step, one gross-up recomputation); and its minimum
// withholding of declarants on the concept's own table class.
#include "demo/incometax.h"
#include "withholding_kit.h"

namespace {

constexpr const char* kMinimumClass = "RM";

class SecondWithholdingTest : public WithholdingTest {
  protected:
    // Runs the policy on the period as reset, with the lines given, and returns what it
    // recorded under the withholding concept (-1: nothing).
    double run(void (*policy)(), double base, double hours = 105) {
        line("0001", base, hours);
        policy();
        return recorded(kWithholding);
    }
    void procedure(const char* code, double percent) {
        ASSERT_TRUE(db().exec(std::string("UPDATE EMP SET PROCEDIMTO = '") + code +
                              "', PORC_RFTE = " + rt::num_text(percent) +
                              " WHERE EMPLEADO = 'E200'"));
    }
    // The minimum table: a fixed 0.13 UVT up to 50 UVT; above, 1 % of the base in UVT less
    // 0.2 UVT.
    static void minimum_table() {
        demo::TaxBracketRow low;
        low.table_class = kMinimumClass;
        low.lower = 0;
        low.upper = 50;
        low.values = {13, 0, 0, 0};
        ASSERT_TRUE(demo::put_tax_bracket(low)) << rt::driver_message();
        demo::TaxBracketRow high = low;
        high.lower = 50;
        high.upper = 9999999;
        high.values = {0, 1, 20, 0};
        ASSERT_TRUE(demo::put_tax_bracket(high)) << rt::driver_message();
    }
};

// Where both policies compute alike: the table projected to the month, procedure 2's fixed
// rate, and the exempt quarter under its legal monthly cap (790 / 12 UVT = 3,447,955, not
// the month's 210 hours taken as UVT).
TEST_F(SecondWithholdingTest, EqualWhereThePoliciesAgree) {
    struct Case {
        const char* name;
        const char* procedure;
        double percent;
        const char* exempt;  // "MnjTopExc"
        double base;
        double expected;
    };
    const Case cases[] = {
        // 12,000,000 a month: 1,684,032, half of it in the fortnight.
        {"table", "1", 0, "N", 6'000'000, 842'016},
        // 12 % of 100 UVT.
        {"fixed rate", "2", 12, "N", 100 * kUvt2026, 628'488},
        // 20,000,000 less the capped exempt quarter, 16,552,045 a fortnight, 33,104,090 a
        // month at 632.06 UVT: (632.06 - 360) x 33 % + 69 UVT.
        {"exempt cap", "1", 0, "", 20'000'000, 4'158'062},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        procedure(c.procedure, c.percent);
        variable("Pm1Ps1", c.procedure[0] == '1' ? "P" : "");
        variable("MnjTopExc", c.exempt);
        reset();
        EXPECT_DOUBLE_EQ(run(&LQ074, c.base), c.expected);
        const double base74 = GLO.MLQBASE, rate74 = GLO.MLQPRO_BASE;
        reset();
        EXPECT_DOUBLE_EQ(run(&LQ74A, c.base), c.expected);
        EXPECT_DOUBLE_EQ(GLO.MLQBASE, base74);
        EXPECT_DOUBLE_EQ(GLO.MLQPRO_BASE, rate74);
    }
}

// Where the second policy keeps its own rules.
TEST_F(SecondWithholdingTest, ApartWhereTheSecondKeepsItsOwnRules) {
    // Whole-number hours: 112.5 hours paid of 225 stand for 112 in the second policy, so
    // 6,000,000 projects to 12,053,571.43 a month instead of 12,000,000.
    reset();
    TNM.HRS_DIA = 7.5;
    TNM.HORS_POR_MES = 225;
    EXPECT_DOUBLE_EQ(run(&LQ074, 6'000'000, 112.5), 842'016);
    reset();
    TNM.HRS_DIA = 7.5;
    TNM.HORS_POR_MES = 225;
    EXPECT_DOUBLE_EQ(run(&LQ74A, 6'000'000, 112.5), 845'740);

    // "ProyectarRet" "N" with "Pm1Ps3" "C": the first projects the table base to the month,
    // the second leaves it (6,000,000 is 114.56 UVT: 3.72 UVT, 3.24 %).
    variable("ProyectarRet", "N");
    variable("Pm1Ps3", "C");
    reset();
    EXPECT_DOUBLE_EQ(run(&LQ074, 6'000'000), 842'016);
    reset();
    EXPECT_DOUBLE_EQ(run(&LQ74A, 6'000'000), 194'649);
    variable("ProyectarRet", "");
    variable("Pm1Ps3", "");

    // Procedure 2 with "ProyectarRet" "ME" in the period that ends the month ("BuscaMes"
    // finds it): the first leaves 12 % of 100 UVT whole, the second prorates it by the
    // hours of the month, 105 of 210.
    procedure("2", 12);
    variable("Pm1Ps1", "");
    variable("ProyectarRet", "ME");
    variable("BuscaMes", "S");
    reset(2);
    EXPECT_DOUBLE_EQ(run(&LQ074, 100 * kUvt2026), 628'488);
    reset(2);
    EXPECT_DOUBLE_EQ(run(&LQ74A, 100 * kUvt2026), 314'244);
    variable("ProyectarRet", "");
    variable("BuscaMes", "");
    variable("Pm1Ps1", "P");
    procedure("1", 0);

    // The concept's "REDONDEO" (to the ten) is the first policy's rounding step; the second
    // records with the entry's own code.
    variable("REDONDEO", "D");
    reset();
    EXPECT_DOUBLE_EQ(run(&LQ074, 6'000'000), 842'020);
    reset();
    EXPECT_DOUBLE_EQ(run(&LQ74A, 6'000'000), 842'016);
    variable("REDONDEO", "");

    // An entry rounding code "T" keeps the decimals in the second policy.
    reset();
    const double to_peso = run(&LQ74A, 6'000'070);
    reset();
    TBC.REDONDEO = "T";
    const double kept = run(&LQ74A, 6'000'070);
    EXPECT_NE(kept, to_peso);
    EXPECT_NEAR(kept, to_peso, 0.5);
    EXPECT_DOUBLE_EQ(to_peso, rt::round_to(to_peso, 1));
}

// The month's projection of the deductions: the first policy projects those without cap
// and, unasked, not the capped ones; the second the capped ones only. Procedure 2 at 10 %,
// a first fortnight of 5,000,000 projected to 10,000,000 ("ProyMes" "A") and brought back
// to the fortnight, 200,000 of pension projected to 400,000 or not.
TEST_F(SecondWithholdingTest, TheDeductionsProjectedByEachPolicy) {
    procedure("2", 10);
    variable("Pm1Ps1", "");
    variable("ProyMes", "A");
    struct Case {
        const char* grouping;  // the variable that holds the pension's grouping
        double first, second;
    };
    const Case cases[] = {
        {"Ded_STp", 480'000, 490'000},
        {"Ded_Top", 490'000, 480'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grouping);
        variable(c.grouping, "LQPE");
        reset();
        line("1002", 200'000);
        EXPECT_DOUBLE_EQ(run(&LQ074, 5'000'000), c.first);
        reset();
        line("1002", 200'000);
        EXPECT_DOUBLE_EQ(run(&LQ74A, 5'000'000), c.second);
        variable(c.grouping, "");
    }
}

// The second policy's gross-up needs no employee switch and recomputes once: 10 % of the
// recorded base 5,000,000, the allowance grouping's 100,000 and the first withholding
// 500,000 is 560,000, and the allowance concept receives the 60,000 it added. The first
// policy, without its employee switch, does not gross up.
TEST_F(SecondWithholdingTest, TheGrossUpRecomputedOnce) {
    procedure("2", 10);
    run_kit::put_grouping_entry("RFAX", "0801");
    variable("Pm1Ps1", "");
    variable("CptAuxilio", "0800");
    variable("AgrupCptAuxilio", "RFAX");
    reset();
    line("0801", 100'000);
    EXPECT_DOUBLE_EQ(run(&LQ074, 5'000'000), 500'000);
    EXPECT_DOUBLE_EQ(recorded("0800"), -1);
    reset();
    line("0801", 100'000);
    EXPECT_DOUBLE_EQ(run(&LQ74A, 5'000'000), 560'000);
    EXPECT_DOUBLE_EQ(recorded("0800"), 60'000);
    long lines = 0;
    for (const QmlqEntry& e : GLO.QMLQ.entries())
        lines += e.CONCEPTO.clip() == kWithholding ? 1 : 0;
    EXPECT_EQ(lines, 1);

    // With the exempt quarter, its cap prorated to the fortnight (3,447,955 x 105 / 210):
    // the computation withholds 10 % of 3,750,000; the gross-up takes the quarter once off
    // 5,000,000 + 100,000 + 375,000 (1,368,750, under the cap prorated once), 410,625.
    variable("MnjTopExc", "");
    variable("VarAlMes", "S");
    reset();
    line("0801", 100'000);
    EXPECT_DOUBLE_EQ(run(&LQ74A, 5'000'000), 410'625);
    EXPECT_DOUBLE_EQ(recorded("0800"), 35'625);
    variable("MnjTopExc", "N");
    variable("VarAlMes", "");
}

// Who the second policy computes: in its normal mode a blank procedure or procedure 2
// without a percentage gets nothing; in the minimum mode a blank procedure is computed and
// procedure 2 without a percentage only when "CtrolMinima" is not "S".
TEST_F(SecondWithholdingTest, WhoTheSecondPolicyComputes) {
    minimum_table();
    variable("Pm1Ps1", "");
    variable("Debug", "1");
    struct Case {
        const char* procedure;
        double percent;
        const char* minimum;  // "RetMinima"
        const char* control;  // "CtrolMinima"
        double expected;
    };
    const Case cases[] = {
        {"", 0, "", "", -1},      {"2", 0, "", "", -1},   {"", 0, "S", "", 6'809},
        {"2", 0, "S", "", 6'809}, {"2", 0, "S", "S", -1}, {"2", 4, "S", "S", 6'809},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.minimum + " " + c.control);
        procedure(c.procedure, c.percent);
        variable("RetMinima", c.minimum);
        variable("CtrolMinima", c.control);
        reset(2);
        TBC.TABLA = kMinimumClass;
        EXPECT_DOUBLE_EQ(run(&LQ74A, 1'000'000), c.expected);
        if (c.procedure[0] == '\0' && c.minimum[0] == '\0') {
            EXPECT_TRUE(trace_has("Empleado sin Procedimiento "));
        }
    }
    variable("Debug", "");
}

// The minimum withholding: the base projected to a whole month unless the period ends it
// or "ProyectarRet" says "N", looked up in the concept's own table class, the result
// brought back to the period; the run's class is back in the parameters afterwards.
TEST_F(SecondWithholdingTest, TheMinimumWithholdingOnTheConceptsTable) {
    minimum_table();
    procedure("2", 4);
    variable("Pm1Ps1", "");
    variable("RetMinima", "S");
    struct Case {
        const char* name;
        int fortnight;
        const char* projection;  // "ProyectarRet"
        double base;
        double expected;
    };
    const Case cases[] = {
        // 1,000,000 a fortnight is 2,000,000 a month, 38.19 UVT: the fixed 0.13 UVT
        // (6,808.62) a month, half of it in the fortnight.
        {"first fortnight", 1, "", 1'000'000, 3'404},
        {"not projected", 1, "N", 1'000'000, 6'809},
        {"last fortnight", 2, "", 1'000'000, 6'809},
        // 5,000,000 is 95.47 UVT: 0.95 - 0.2 UVT = 39,525.20.
        {"share of the base", 2, "", 5'000'000, 39'525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("ProyectarRet", c.projection);
        reset(c.fortnight);
        TBC.TABLA = kMinimumClass;
        EXPECT_DOUBLE_EQ(run(&LQ74A, c.base), c.expected);
        EXPECT_DOUBLE_EQ(GLO.MLQBASE, c.base);
        EXPECT_EQ(PRF.CLASE_TIMP.clip(), "01");
    }
    // The same employee by the first policy: its own table and procedure, 4 %.
    variable("ProyectarRet", "");
    reset(2);
    TBC.TABLA = kMinimumClass;
    EXPECT_DOUBLE_EQ(run(&LQ074, 1'000'000), 40'000);
}

// The declarants the minimum withholding is for: by "ManejDeclar" "S" an employee of
// procedure 2 who declares, with income above the cap (403 UVT, 21,106,722, is
// 21,107,000 to the thousand); by "E" one who declares and has a category; blank, everyone
// admitted.
TEST_F(SecondWithholdingTest, TheDeclarantsOfTheMinimumWithholding) {
    minimum_table();
    variable("Pm1Ps1", "");
    variable("RetMinima", "S");
    variable("PRF:Vrb_Ing", "5");
    variable("PRF:Vrb_dec", "6");
    variable("PRF:Vrb_Emp", "7");
    struct Case {
        const char* handling;
        const char* procedure;
        double income, declares, category;
        double expected;
    };
    const Case cases[] = {
        {"S", "1", 22'000'000, 1, 0, -1}, {"S", "2", 22'000'000, 0, 0, -1},
        {"S", "2", 21'106'800, 1, 0, -1}, {"S", "2", 22'000'000, 1, 0, 6'809},
        {"E", "1", 0, 1, 0, -1},          {"E", "1", 0, 1, 3, 6'809},
        {"E", "2", 0, 0, 3, -1},          {"", "1", 0, 0, 0, 6'809},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handling) + " " + c.procedure + " " + rt::num_text(c.income) +
                     " " + rt::num_text(c.declares) + " " + rt::num_text(c.category));
        procedure(c.procedure, 4);
        variable("ManejDeclar", c.handling);
        reset(2);
        EMP.VAR_TRA_05 = c.income;
        EMP.VAR_TRA_06 = c.declares;
        EMP.VAR_TRA_07 = c.category;
        TBC.TABLA = kMinimumClass;
        EXPECT_DOUBLE_EQ(run(&LQ74A, 1'000'000), c.expected);
    }
}

}  // namespace
