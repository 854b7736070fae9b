// The salary associations settled by the final settlement on Hugo Mejía (E008): the
// membership row found or not, its validity, the percentage bases, the fixed value whole
// and by the days of the retirement month, a re-settlement against what the payroll paid,
// and the lines the policy leaves alone.
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/lqd.h"
#include "demo/affiliations.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/errors.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

Settings with(Settings s, const Settings& more) {
    s.insert(s.end(), more.begin(), more.end());
    return s;
}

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
        // The open periods of 2026 up to the month's end: December's two fortnights.
        {"a fixed value per pending period, the year zero-filled",
         0,
         50000,
         {{"ldf:ProyDed", "S"}, {"ldf:tipo_prd", "N"}},
         "1060 0.0 100000.0 0.0"},
        {"a fixed value per pending period, the year blank-filled",
         0,
         50000,
         {{"ldf:ProyDed", "S"}, {"ldf:tipo_prd", "e"}},
         "1060 0.0 100000.0 0.0"},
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

// The fixed value of 30,000 by the days of the retirement month (1 to 11 December, the
// retirement day counting): a start of service on the 4th takes off the three days before
// it; "Ldf:DiasLab" caps the days at the net working days of the month.
TEST_F(AssociationSettlementTest, TheMonthsDaysLessThoseBeforeTheStart) {
    member(0, 30000);
    const Settings by_days = {{"ldf:ProyDed", "DM"}};
    settle(by_days);
    EXPECT_EQ(lines(), "1060 0.0 11000.0 0.0");
    // Working days of the types "T" only: the Sundays (6th) and the holiday (8th) left out.
    remove_lines();
    settle(with(by_days, {{"Ldf:DiasLab", "T"}}));
    EXPECT_EQ(lines(), "1060 0.0 9000.0 0.0");
    remove_lines();
    ASSERT_TRUE(db().exec("UPDATE EMP SET F_ANTIGUEDAD = '20261204' WHERE EMPLEADO = 'E008'"));
    settle(by_days);
    EXPECT_EQ(lines(), "1060 0.0 8000.0 0.0") << "8 days from the 4th";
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

// A re-settlement of the fixed value by the days of the month (30,000 x 11 / 30 = 11,000):
// what the payroll already paid of the grouping in December comes off; a remainder below
// one peso is dropped; an excess already deducted is a refund under the related concept,
// and without one no line.
TEST_F(AssociationSettlementTest, AReSettlementNetsWhatThePayrollPaid) {
    ASSERT_TRUE(demo::put_grouping({"FPAG", "1060", "Fondo ya deducido"}));
    // December's first fortnight closed, so that what it paid counts.
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    const Settings again = {
        {"ldf:ProyDed", "DM"}, {"Ldf:Reliquida", "S"}, {"Ldf:AgrCptoRel", "FPAG"}};
    struct Case {
        const char* what;
        double paid;  // December's first fortnight, in the accumulations
        Settings settings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"nothing paid", 0, again, "1060 0.0 11000.0 0.0"},
        {"part paid", 5000, again, "1060 0.0 6000.0 0.0"},
        {"a remainder below one peso", 10999.5, again, ""},
        {"an excess refunded", 15000, with(again, {{"Ldf:CptoRel", "1061"}}),
         "1061 0.0 4000.0 0.0"},
        {"an excess without a related concept", 15000, again, ""},
        {"no re-settlement", 5000, {{"ldf:ProyDed", "DM"}}, "1060 0.0 11000.0 0.0"},
        {"no grouping of what was paid",
         5000,
         {{"ldf:ProyDed", "DM"}, {"Ldf:Reliquida", "S"}},
         "1060 0.0 11000.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM ACU WHERE EMPLEADO = 'E008' AND CONCEPTO = '1060'"));
        if (c.paid > 0) {
            demo::AccumulationRow a;
            a.employee = "E008";
            a.concept_code = "1060";
            a.year = "2026";
            a.month = "12";
            a.period = "1";
            a.value = c.paid;
            ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        }
        GLO.QACU.free();  // the accumulations are read again
        ASSERT_TRUE(db().exec("DELETE FROM ASE WHERE EMPLEADO = 'E008'"));
        member(0, 30000);
        remove_lines();
        settle(c.settings);
        EXPECT_EQ(lines(), c.expected);
    }
}

// The novelties reported for the concept's grouping in the retirement's period (7,000)
// are added to the membership's fixed value with "Ldf:MnjNovRep" "S", and only then.
TEST_F(AssociationSettlementTest, TheReportedNoveltiesAreAdded) {
    ASSERT_TRUE(demo::put_grouping({"NFON", "1060", "Fondo reportado"}));
    demo::NoveltyRow n;
    n.employee = "E008";
    n.concept_code = "1060";
    n.value = 7000;
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    member(0, 50000);
    for (const auto& [settings, expected] : std::vector<std::pair<Settings, std::string>>{
             {{{"Ldf:MnjNovRep", "s"}, {"Ldf:AgrupaValor", "NFON"}}, "1060 0.0 57000.0 0.0"},
             {{{"Ldf:AgrupaValor", "NFON"}}, "1060 0.0 50000.0 0.0"},
             {{{"Ldf:MnjNovRep", "S"}}, "1060 0.0 50000.0 0.0"}}) {
        SCOPED_TRACE(expected);
        remove_lines();
        settle(settings);
        EXPECT_EQ(lines(), expected);
    }
}

TEST_F(AssociationSettlementTest, TheSettlementsLinesGiveTheBaseAndTheHours) {
    // A salary line of 990,000 and 120 hours in the grouping "FOND", and 5,000 already
    // deducted for the fund in the grouping "DFON".
    ASSERT_TRUE(demo::put_grouping({"FOND", "0001", "Base fondo"}));
    ASSERT_TRUE(demo::put_grouping({"DFON", "1061", "Fondo ya deducido"}));
    const auto salary_line = [&] {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 10, 2026);
        l.concept_code = "0001";
        l.value = 990000;
        l.hours = 120;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        l.concept_code = "1061";
        l.value = 5000;
        l.hours = 0;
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
        {"a grouping less what was deducted",
         2,
         {{"Ldf:TipoASE", "MA"}, {"Ldf:AgrupVlr", "FOND"}, {"Ldf:AgrupDed", "DFON"}},
         "1060 0.0 14800.0 0.0"},
        // not an integral salary: the grouping whole
        {"a grouping less the prestational part",
         2,
         {{"Ldf:TipoASE", "AF"}, {"Ldf:AgrupVlr", "FOND"}, {"Ldf:FACT_PRES", "S"}},
         "1060 0.0 19800.0 0.0"},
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

// The period condition "ldf:N_Con_Per" 3 of December's periods: failing, it stops the
// policy unless "ldf:ProporCond" is "S"; holding with "S", the line is prorated by the
// grouping's hours over the month's 210, whatever "Ldf:PromHrs" says (120 hours of 19,800).
TEST_F(AssociationSettlementTest, ThePeriodConditionAndItsProration) {
    ASSERT_TRUE(demo::put_grouping({"FOND", "0001", "Base fondo"}));
    const Settings base = {
        {"Ldf:TipoASE", "B"}, {"ldf:N_Con_Per", "3"}, {"Ldf:Agrup_Cpt_BH", "FOND"}};
    struct Case {
        const char* what;
        const char* condition;  // the periods' third condition
        Settings settings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"failing", "", base, ""},
        {"failing, gone on with", "", with(base, {{"ldf:ProporCond", "s"}}),
         "1060 0.0 19800.0 0.0"},
        {"holding", "S", base, "1060 0.0 19800.0 0.0"},
        {"holding, prorated", "S", with(base, {{"ldf:ProporCond", "S"}}), "1060 0.0 11314.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec(std::string("UPDATE CPR SET CON_PER_03 = '") + c.condition +
                              "' WHERE ANO = '2026' AND MES = '12'"));
        ASSERT_TRUE(db().exec("DELETE FROM ASE WHERE EMPLEADO = 'E008'"));
        member(2, 0);
        remove_lines();
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 10, 2026);
        l.concept_code = "0001";
        l.value = 990000;
        l.hours = 120;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        settle(c.settings);
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, HORAS, VALOR, SAL_PRO FROM LQD WHERE "
                                        "CNS_LQE = " +
                                            std::to_string(header) + " AND CONCEPTO = '1060'",
                                        "{} {} {} {}"),
                  c.expected);
    }
}

}  // namespace
