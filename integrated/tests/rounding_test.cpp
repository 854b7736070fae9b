// The rounding of the parafiscal base and contributions of a line by the parameters' modes,
// the offset, the fixed CCF base and the legal minimums for the line's days.
#include <gtest/gtest.h>

#include <string>

#include "common/contributions.h"
#include "fixture.h"
#include "runtime/numbers.h"
#include "testkit/testkit.h"

namespace {

using tosk4_test::Company;

struct Rounding : Company {
    TOSK4::Wingenmua17 w;
    void SetUp() override {
        Company::SetUp();
        set_web_host(true);
        w.WEB = 1;
        w.LEER_VARIABLES();
        TOSK4::VAR.ANO_A = "2026";
        w.DIAS_LAB = 30;
        w.DIAS_AMA = 30;
        w.MINIMO = 1423500;
    }
    // The minimums of the year from its minimum wage (the rounding of Decreto 1990).
    void minimums_from_the_wage() {
        O_REDMIN("IBC", "2026", 30);  // creates the parameter where the service reads it
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'Autol:NuevRedon'"));
        GLO.QVSV.free();
    }
    double base(const char* mode, double value, double offset = 0) {
        w.P.Tosk_PRFMCNRoundB = mode;
        w.P.Autol_Redondeo = offset;
        w.BASEROUND = value;
        w.REDONDEAR_BASE();
        return w.BASEROUND;
    }
    double contribution(const char* mode, double b, double percent, const char* kind = "3") {
        w.P.Tosk_PRFMCNRound = mode;
        w.BASEROUND = b;
        w.porcetaje = percent;
        w.TIPO_CCF = kind;
        w.Vlr_Cta = 0;
        w.REDONDEAR_APORTE_PRF();
        return w.Vlr_Cta;
    }
};

TEST_F(Rounding, TheBaseByMode) {
    struct Case {
        const char* mode;
        double value, offset, expected;
    };
    const Case cases[] = {
        {"A", 1234499, 0, 1234000},       {"A", 1234500, 0, 1235000},
        {"A", 1234000, 5000000, 1234000}, {"A", 1234999.99, 5000000, 1234000},
        {"D", 1234.5678, 0, 1234.57},     {"U", 1234.5, 0, 1235},
        {"x", 1234.4, 0, 1234},           {"E", 1750905.2, 0, 1750906},
    };
    w.P.Tosk4_ParafAjustMin = "N";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + rt::num_text(c.value));
        EXPECT_DOUBLE_EQ(base(c.mode, c.value, c.offset), c.expected);
    }
}

TEST_F(Rounding, TheMinimumBaseForTheDays) {
    // Mode "M" with the normal rule: the minimum of 30 days is the year's minimum wage.
    minimums_from_the_wage();
    w.P.Tosk_AjustMin = "N";
    w.Tosk_AjustMin2 = "N";
    const double minimum = base("M", 1000);
    ASSERT_GT(minimum, 0);
    EXPECT_EQ(w.EXITR, 1);
    EXPECT_DOUBLE_EQ(base("M", minimum - 600), minimum);
    EXPECT_DOUBLE_EQ(base("M", minimum + 600), rt::round_to(minimum + 600, 1000));
    EXPECT_EQ(w.EXITR, 0);
    // "S": no minimum; the fixed CCF base is only rounded to 1000.
    w.Tosk_AjustMin2 = "S";
    EXPECT_DOUBLE_EQ(base("M", 1000), 1000);
    w.Tosk_AjustMin2 = "N";
    w.P.Tosk4_ValorFijoIBC = 12345;
    EXPECT_DOUBLE_EQ(base("M", 12345.4), 12000);
    EXPECT_EQ(w.MINFIJ, 1);
    // Mode "E" raises the base to the minimum only with "Tosk4:ParafAjustMin" "A".
    w.P.Tosk4_ParafAjustMin = "S";
    EXPECT_DOUBLE_EQ(base("E", 1000.2), 1001);
    w.P.Tosk4_ParafAjustMin = "A";
    EXPECT_DOUBLE_EQ(base("E", 1000.2), minimum);
}

TEST_F(Rounding, TheContributionByMode) {
    struct Case {
        const char* mode;
        double base, percent, expected;
    };
    const Case cases[] = {
        {"A", 1750905, 4, 70000},    {"D", 1750905, 4, 70036.2}, {"U", 1750905, 4, 70036},
        {"otro", 1750905, 4, 70036}, {"E", 1750905, 4, 70100},   {"A", 1750905, 0, 0},
        {"C", 17500000, 4, 700000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + rt::num_text(c.base));
        EXPECT_DOUBLE_EQ(contribution(c.mode, c.base, c.percent), c.expected);
    }
}

TEST_F(Rounding, TheFixedBaseAndTheMinimumContribution) {
    // The fixed CCF base: the unit, or the hundred above when the last two digits pass 50.
    w.MINFIJ = 1;
    EXPECT_DOUBLE_EQ(contribution("C", 308775, 4), 12351 - 51 + 100);
    EXPECT_EQ(TOSK4::module_state().ULTDIG, 51);
    EXPECT_DOUBLE_EQ(contribution("C", 308750, 4), 12350);
    EXPECT_EQ(TOSK4::module_state().LONG, 5);
    w.MINFIJ = 0;
    // The normal rule: the fund's minimum for the days when it passes the unit contribution.
    minimums_from_the_wage();
    w.P.Tosk_AjustMin = "N";
    const double low = contribution("C", 1000, 4, "3");
    EXPECT_GT(low, 40);
    EXPECT_EQ(w.APORMIN, 1);
    // Cooperative: above its minimum the default rounding to the hundred.
    w.P.Tosk_AjustMin = "C";
    w.IBCMIN = 1000000;
    EXPECT_DOUBLE_EQ(contribution("C", 2000000, 4), 80000);
    EXPECT_EQ(w.APORMIN, 0);
    // "S": no minimum.
    w.P.Tosk_AjustMin = "S";
    EXPECT_DOUBLE_EQ(contribution("C", 1000, 4), 0);
    // "Autol:NuevRedon" "S" turns both modes to "E" for the rest of the run.
    w.P.Autol_NuevRedon = "S";
    w.P.Tosk4_ParafAjustMin = "N";
    EXPECT_DOUBLE_EQ(base("A", 1234499.2), 1234500);
    EXPECT_EQ(w.P.Tosk_PRFMCNRoundB.str(), "E");
    EXPECT_DOUBLE_EQ(contribution("A", 1750905, 4), 70100);
    EXPECT_EQ(w.P.Tosk_PRFMCNRound.str(), "E");
}

}  // namespace
