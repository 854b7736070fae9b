// The salary associations settled by the final settlement on Hugo Mejía (E008): the
// membership row found or not, its validity, the percentage bases, the fixed value whole
// and by the days of the retirement month, and the lines the policy leaves alone.
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/lqd.h"
#include "demo/affiliations.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/errors.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

class AssociationSettlementTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        ASSERT_TRUE(db().exec("DELETE FROM ASE WHERE EMPLEADO = 'E008'"));
        remove_lines();
        remove_settings("1060");
        dates(make_date(11, 30, 2026), make_date(12, 10, 2026));
    }
    // The concept 1060 of the employees' fund "FE" in the concept buffer, with its settings.
    void settle(const Settings& settings, double hand_value = 0) {
        remove_settings("1060");
        for (const auto& [name, value] : settings) put_variable("1060", name, value);
        position("1200", 990000);
        GLO.TAB_C.buffer.CONCEPTO = "1060";
        GLO.TAB_C.buffer.TIPO = "2";
        GLO.TAB_C.buffer.ASOCIACION = "FE";
        LQD.VALOR = hand_value;
        LDF18();
    }
    void member(double percent, double fixed, const std::string& concept_code = "1060") {
        ASSERT_TRUE(demo::put_membership("E008", "FE", concept_code, percent, fixed))
            << rt::driver_message();
    }
};

TEST_F(AssociationSettlementTest, TheMembershipIsValuedByItsBaseOrItsFixedValue) {
    struct Case {
        const char* what;
        double percent, fixed;
        Settings settings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"the monthly salary", 2, 0, {{"Ldf:TipoASE", "b"}}, "1060 0.0 19800.0 0.0"},
        {"one day's salary when no base is named", 10, 0, {}, "1060 0.0 3300.0 0.0"},
        {"a percentage of a fixed value",
         10,
         0,
         {{"Ldf:TipoASE", "F"}, {"ldf:VlrFijo", "5000000"}},
         "1060 0.0 5000.0 0.0"},
        {"a fixed value, once", 0, 50000, {}, "1060 0.0 50000.0 0.0"},
        // Retired on the 10th, the retirement day counting: 11 days of 30.
        {"a fixed value by the days of the month",
         0,
         30000,
         {{"ldf:ProyDed", "dm"}},
         "1060 0.0 11000.0 0.0"},
        {"a fixed value per pending period, none counted without a year picture",
         0,
         50000,
         {{"ldf:ProyDed", "S"}},
         ""},
        {"a membership of the equivalent concept",
         2,
         0,
         {{"Ldf:TipoASE", "B"}, {"Ldf:CptAsoEQ", "1061XX"}},
         ""},
        {"nothing to compute", 2, 0, {{"Ldf:TipoASE", "B"}, {"Ldf:Npag", "S"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM ASE WHERE EMPLEADO = 'E008'"));
        member(c.percent, c.fixed);
        remove_lines();
        settle(c.settings);
        EXPECT_EQ(lines(), c.expected);
    }
}

TEST_F(AssociationSettlementTest, NoRowNoValidityOrAHandEnteredLineRecordNothingNew) {
    settle({{"Ldf:TipoASE", "B"}});
    EXPECT_EQ(lines(), "");  // no membership row
    member(2, 0, "1061");
    settle({{"Ldf:TipoASE", "B"}, {"Ldf:CptAsoEQ", "1061XX"}});
    EXPECT_EQ(lines(), "1060 0.0 19800.0 0.0");  // the first four characters name the row
    remove_lines();
    member(2, 0);
    settle({{"Ldf:TipoASE", "B"}}, 5000);
    EXPECT_EQ(lines(), "");  // the hand-entered line stands
    // The validity range: a membership with no end date has not ended; one that ended
    // before the period or starts after the retirement is not settled.
    const std::vector<std::pair<std::string, std::string>> ranges = {
        {"FECHA_INI_DATE = '20260101', FECHA_FIN_DATE = 0", "1060 0.0 19800.0 0.0"},
        {"FECHA_INI_DATE = '20260101', FECHA_FIN_DATE = '20260630'", ""},
        {"FECHA_INI_DATE = '20270101', FECHA_FIN_DATE = 0", ""},
    };
    for (const auto& [range, expected] : ranges) {
        SCOPED_TRACE(range);
        remove_lines();
        ASSERT_TRUE(db().exec("UPDATE ASE SET " + range + " WHERE EMPLEADO = 'E008'"));
        settle({{"Ldf:TipoASE", "B"}, {"ldf:LiqFechas", "S"}});
        EXPECT_EQ(lines(), expected);
    }
}

TEST_F(AssociationSettlementTest, TheSettlementsLinesGiveTheBaseAndTheHours) {
    // A salary line of 990,000 and 120 hours in the grouping "FOND".
    ASSERT_TRUE(demo::put_grouping({"FOND", "0001", "Base fondo"}));
    const auto salary_line = [&] {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 10, 2026);
        l.concept_code = "0001";
        l.value = 990000;
        l.hours = 120;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    };
    struct Case {
        const char* what;
        double percent;
        Settings settings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a percentage of the grouping",
         2,
         {{"Ldf:TipoASE", "A"}, {"ldf:AgrupAse", "FOND"}},
         "1060 0.0 19800.0 0.0"},
        {"no grouping named", 2, {{"Ldf:TipoASE", "A"}}, ""},
        // The sum leaves E008's 7 hours a day and 210 a month: 120 hours are 17.14 days of
        // 33,000; 10 % of them.
        {"the grouping's hours at the day salary",
         10,
         {{"Ldf:TipoASE", "V"}, {"Ldf:AgrupAse", "FOND"}},
         "1060 0.0 56571.0 0.0"},
        {"a grouping less nothing deducted",
         2,
         {{"Ldf:TipoASE", "MA"}, {"Ldf:AgrupVlr", "FOND"}},
         ""},
        // 120 of the month's 210 hours of 19,800.
        {"prorated by the month's hours",
         2,
         {{"Ldf:TipoASE", "B"}, {"Ldf:Agrup_Cpt_BH", "FOND"}, {"Ldf:PromHrs", "m"}},
         "1060 0.0 11314.0 0.0"},
        {"no reference hours, no proration",
         2,
         {{"Ldf:TipoASE", "B"}, {"Ldf:Agrup_Cpt_BH", "FOND"}},
         "1060 0.0 19800.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM ASE WHERE EMPLEADO = 'E008'"));
        member(c.percent, 0);
        remove_lines();
        salary_line();
        settle(c.settings);
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, HORAS, VALOR, SAL_PRO FROM LQD WHERE "
                                        "CNS_LQE = " +
                                            std::to_string(header) + " AND CONCEPTO = '1060'",
                                        "{} {} {} {}"),
                  c.expected);
    }
}

}  // namespace
