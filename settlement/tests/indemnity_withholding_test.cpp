// The withholding on the indemnity, called straight on Hugo Mejía's (E008) demo header: the
// accumulation window and its divisor, the table's effective rate and the mutual agreement,
// the previous rule's and the new resolution's fixed rate, the untaxed limit moving the
// indemnity to another concept, and the worksheet row each call leaves.
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/policies.h"
#include "settlement/withholding/indemnity/ldf91.h"
#include "settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

Settings operator+(Settings a, const Settings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class IndemnityWithholdingTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        remove_lines();
        remove_settings("1100");
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        // A bracket of 19 % above 95 UVT.
        ASSERT_TRUE(
            db().exec("INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, "
                      "VAR_IMP_02, VAR_IMP_03) VALUES ('I9', 0, 999999999, 19, 95, 0)"));
    }
    void place(rt::Date retired, const Settings& settings) {
        for (const auto& [name, value] : settings) put_variable("1100", name, value);
        dates(retired - 11, retired);
        position("1100");
        TBC.REDONDEO = "";
    }
    void add_line(const char* concept_code, double value, const char* manual = "") {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = concept_code;
        l.value = value;
        l.manual = manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    std::string line_of(const std::string& concept_code) const {
        const std::string v = testkit::query_joined(
            "SELECT CAST(VALOR AS BIGINT) FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO = '" + concept_code + "' ORDER BY CNS",
            "{}");
        return v.empty() ? "none" : v;
    }
    std::string meft_rows() const { return testkit::query_value("SELECT COUNT(*) FROM MEFT"); }
    double meft_value(const std::string& column) const {
        return rt::to_number(testkit::query_value("SELECT " + column + " FROM MEFT"));
    }
};

// The window and its divisor by calendar, end and hiring date.
TEST_F(IndemnityWithholdingTest, TheAccumulationWindow) {
    struct Case {
        const char* what;
        Settings settings;
        rt::Date retired, hired;
        rt::Date from, to;
        std::int32_t days;
        double divisor;
    };
    const rt::Date hugo = make_date(3, 23, 2021), dec11 = make_date(12, 11, 2026);
    const Settings enabled = {{"Ldf:tbl_imp", "I9"}};
    const std::vector<Case> cases = {
        {"calendar: 365 days back, 366 counted", enabled + Settings{{"Ldf:TipCld", "J"}}, dec11,
         hugo, make_date(12, 11, 2025), dec11, 366, 12},
        {"commercial: 360 days back", enabled + Settings{{"Ldf:TipCld", "C"}}, dec11, hugo,
         make_date(12, 12, 2025), dec11, 360, 12},
        {"hired in July: the window starts there", enabled + Settings{{"Ldf:TipCld", "J"}}, dec11,
         make_date(7, 1, 2026), make_date(7, 1, 2026), dec11, 164, 164.0 / 365 * 12},
        {"a year of 180 days", enabled + Settings{{"Ldf:TipCld", "J"}, {"Ldf:DiasAno", "180"}},
         dec11, hugo, make_date(6, 14, 2026), dec11, 181, 12},
        {"M in March, commercial: February's end completed",
         enabled + Settings{{"Ldf:TipCld", "C"}, {"Ldf:UltPerCer", "M"}}, make_date(3, 15, 2026),
         hugo, make_date(3, 1, 2025), make_date(2, 28, 2026), 360, 12},
        {"M in March of a leap year",
         enabled + Settings{{"Ldf:TipCld", "C"}, {"Ldf:UltPerCer", "M"}}, make_date(3, 15, 2024),
         hugo, make_date(3, 1, 2023), make_date(2, 29, 2024), 360, 12},
        {"M in August, calendar", enabled + Settings{{"Ldf:TipCld", "J"}, {"Ldf:UltPerCer", "m"}},
         make_date(8, 20, 2026), hugo, make_date(7, 31, 2025), make_date(7, 31, 2026), 366, 12},
        {"M in August, commercial: the 30th",
         enabled + Settings{{"Ldf:TipCld", "C"}, {"Ldf:UltPerCer", "M"}}, make_date(8, 20, 2026),
         hugo, make_date(8, 1, 2025), make_date(7, 30, 2026), 360, 12},
        {"MC: the retirement month",
         enabled + Settings{{"Ldf:TipCld", "J"}, {"Ldf:UltPerCer", "MC"}}, dec11, hugo,
         make_date(12, 1, 2026), dec11, 11, 11.0 / 365 * 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("1100");
        place(c.retired, c.settings);
        EMP.F_ANTIGUEDAD = c.hired;
        settlement_withholding::Ldf91 p;
        p.run();
        EXPECT_EQ(p.FCHINIACU, c.from) << rt::format_date(p.FCHINIACU, "@D6");
        EXPECT_EQ(p.FCHFINACU, c.to) << rt::format_date(p.FCHFINACU, "@D6");
        EXPECT_EQ(p.DIASTOT, c.days);
        EXPECT_NEAR(p.DIVISOR, c.divisor, 1e-9);
    }
}

// The table's rate: 200 UVT in the bracket of 19 % above 95 is 19.95 UVT, 9.975 %; applied
// to the indemnity whole, or on a mutual agreement less its exempt quarter capped at 10 UVT.
TEST_F(IndemnityWithholdingTest, TheTableRateAndTheMutualAgreement) {
    place(make_date(12, 11, 2026), {{"Ldf:TopDedE", "10"}});
    struct Case {
        const char* agreement;
        double indemnity, withheld;
    };
    for (const Case& c : {Case{"", 1000000, 99750}, Case{"s", 4000000, 3600000 * 0.09975}}) {
        SCOPED_TRACE(c.agreement);
        settlement_withholding::Ldf91 p;
        p.TBD.TBL_IMP = "I9";
        p.TBD.VLRUVT = 40000;
        p.TBD.PORRETFTE = 1;
        p.TBD.DIVTBLIMP = 100;
        p.TBD.MUTUOACUERDO = c.agreement;
        p.wPrcDev = 0.75;
        p.RANGO = 200 * 40000;
        p.VALORBA = c.indemnity;
        p.POTABLADEIMPTOS();
        EXPECT_NEAR(p.Impuesto, 19.95, 1e-9);
        EXPECT_NEAR(p.RFTE_ACT, 9.975, 1e-9);
        EXPECT_NEAR(p.Dias_Porc, 0.09975, 1e-12);
        EXPECT_NEAR(p.VLRRTEIND, c.withheld, 1e-6);
    }
}

// The demo's settlement lines (salary 990,000, the indemnity 11,195,000, health and pension
// 39,600 each) and the indemnity's withholding by each rule. The exempt share is 25 %.
TEST_F(IndemnityWithholdingTest, TheRulesOnTheDemoSettlement) {
    struct Case {
        const char* what;
        Settings settings;
        const char* line;                  // the 1100 line
        const char* moved;                 // the 1020 line
        double rate, withheld, indemnity;  // the row's TARIFA, VALOR2 and BASE
    };
    const Settings common = {{"Ldf:TipCld", "J"},          {"Ldf:Agrup_Cpt_AC", "LQOR"},
                             {"LDF:TipSal", "C"},          {"Ldf:Agrup_Cpt_BA", "LQEX"},
                             {"Ldf:Agrup_Cpt_DE", "LQPE"}, {"Ldf:Agrup_Cpt_Sl", "LQSL"}};
    const std::vector<Case> cases = {
        // 11,195,000 x 20 % x 75 %.
        {"previous rule, a fixed 20",
         common + Settings{{"Ldf:tbl_imp", "I9"}, {"Ldf:PorRetFijo", "20"}}, "1679250", "none", 20,
         1679250, 0},
        {"new resolution above the limit, a fixed 20",
         common + Settings{{"Ldf:NuevaRes", "S"}, {"Ldf:TopeUVT", "1"}, {"Ldf:PorRetFijo", "20"}},
         "1679250", "none", 20, 1679250, 8396250},
        {"new resolution within the limit: the indemnity moves",
         common +
             Settings{{"Ldf:NuevaRes", "S"}, {"Ldf:TopeUVT", "100000"}, {"Ldf:Grb_Cpt", "1020"}},
         "none", "11195000", 0, 0, 0},
        {"within the limit and nowhere to move it",
         common + Settings{{"Ldf:NuevaRes", "S"}, {"Ldf:TopeUVT", "100000"}}, "none", "none", 0, 0,
         0},
        {"neither a limit nor a table", common, "none", "none", 0, 0, 0},
        {"Npag S", common + Settings{{"Ldf:tbl_imp", "I9"}, {"Ldf:Npag", "S"}}, "none", "none", 0,
         0, 0},
    };
    add_line("0001", 990000);
    add_line("0420", 11195000);
    add_line("1001", 39600);
    add_line("1002", 39600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                              " AND CONCEPTO IN ('1100', '1020')"));
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        remove_settings("1100");
        place(make_date(12, 11, 2026), c.settings);
        LDF91();
        EXPECT_EQ(line_of("1100"), c.line);
        EXPECT_EQ(line_of("1020"), c.moved);
        ASSERT_EQ(meft_rows(), "1");
        EXPECT_EQ(testkit::query_value("SELECT TIPO_RET FROM MEFT"), "IND/BON");
        EXPECT_NEAR(meft_value("TARIFA"), c.rate, 1e-9);
        EXPECT_NEAR(meft_value("VALOR2"), c.withheld, 1e-6);
        EXPECT_NEAR(meft_value("BASE"), c.indemnity, 1e-6);
        EXPECT_EQ(TBC.CONCEPTO.clip(), "1100");
    }
}

// A line entered by hand stands: no computation and no worksheet row.
TEST_F(IndemnityWithholdingTest, AHandEnteredLineStandsWithoutARow) {
    add_line("0420", 11195000);
    add_line("1100", 5000, "S");
    place(make_date(12, 11, 2026), {{"Ldf:tbl_imp", "I9"}, {"Ldf:PorRetFijo", "20"}});
    LQD.MANUAL_ = "S";
    LQD.VALOR = 5000;
    LDF91();
    EXPECT_EQ(line_of("1100"), "5000");
    EXPECT_EQ(meft_rows(), "0");
}

// The worker variables of the new resolution and their caps in UVT (of 40,000): housing
// 5,000,000 capped at 100 UVT, or at 100 UVT a month over a 12-month window with "A";
// dependants at 10 % of an income of 30,000,000, capped at 32 UVT; a variable of 0 none.
TEST_F(IndemnityWithholdingTest, TheWorkerVariablesAndTheirCaps) {
    struct Case {
        const char* what;
        int kind;
        double value;
        const char* scale;
        double deducted;
    };
    const std::vector<Case> cases = {
        {"housing", 1, 5000000, "", 4000000},
        {"housing over a year's window", 1, 5000000, "A", 5000000},
        {"prepaid health capped at 16 UVT", 2, 900000, "", 640000},
        {"dependants by the income", 3, 1, "", 1280000},
        {"a variable of 0", 1, 0, "", 0},
    };
    place(make_date(12, 11, 2026), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EMP.VAR_TRA_05 = c.value;
        settlement_withholding::Ldf91 p;
        p.TBD.VLRUVT = 40000;
        p.TBD.PROCANUAL = c.scale;
        p.DIVISOR = 12;
        p.ING_BRUT = 30000000;
        p.TOMARVRBTRBN(c.kind, 5);
        EXPECT_NEAR(p.wDedExn, c.deducted, 1e-6);
    }
}

// Food tickets of 2,000,000 on a salary for tickets of 10,000,000 (under 310 UVT of
// 40,000): 41 UVT, 1,640,000, leave the income; "+" deducts nothing above the limit, a
// blank control deducts nothing, and a salary above the limit deducts nothing.
TEST_F(IndemnityWithholdingTest, TheFoodTicketsLeaveTheIncome) {
    struct Case {
        const char* what;
        Settings settings;
        double salary, left;
    };
    const Settings tickets = {{"Ldf:AgrupTiket", "LQEX"}, {"Ldf:AgrBaseTiket", "LQVD"}};
    const std::vector<Case> cases = {
        {"capped at 41 UVT", tickets, 10000000, 20000000 - 1640000},
        {"+ above the limit", tickets + Settings{{"Ldf:OperTiket", "+"}}, 10000000, 20000000},
        {"no control", tickets, 10000000, 20000000},
        {"a salary above 310 UVT", tickets, 12400001, 20000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        add_line("0420", 2000000);
        add_line("0410", c.salary);
        remove_settings("1100");
        place(make_date(12, 11, 2026), c.settings);
        settlement_withholding::Ldf91 p;
        p.TBD.VLRUVT = 40000;
        p.TBD.CTROLTIKET = std::string(c.what) == "no control" ? "" : "S";
        p.FCHINIACU = make_date(12, 11, 2025);
        p.FCHFINACU = make_date(12, 11, 2026);
        p.VALORAC = 20000000;
        p.BONOS();
        EXPECT_NEAR(p.VALORAC, c.left, 1e-6);
    }
}

// The year rules of the new resolution compare the period year as text: up to "2022" the
// exempt salary's cap is 240 UVT and the overall cap 5,040 UVT, after it 790 and 1,340;
// "ProcDed" 100 leaves exempt income and deductions uncapped.
TEST_F(IndemnityWithholdingTest, TheYearRulesAndTheOverallCap) {
    struct Case {
        const char* year;
        Settings settings;
        double exempt_cap, overall_cap, deductions;
    };
    // UVT 40,000; a base of 1,000,000,000 and deductions of 500,000,000.
    const std::vector<Case> cases = {
        {"2022", {}, 240 * 40000.0, 5040 * 40000.0, 5040 * 40000.0},
        {"2023", {}, 790 * 40000.0, 1340 * 40000.0, 1340 * 40000.0},
        {"2023", {{"ProcDed", "100"}}, 790 * 40000.0, 0, 500000000},
        {"2023", {{"ProcDed", "10"}}, 790 * 40000.0, 1340 * 40000.0, 1340 * 40000.0},
        {"2023", {{"ProcDed", "1"}}, 790 * 40000.0, 10000000, 10000000},
    };
    const std::string year = GLO.ANO.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + (c.settings.empty() ? "" : c.settings[0].second));
        remove_settings("1100");
        ASSERT_TRUE(db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ = 'ProcDed'"));
        place(make_date(12, 11, 2026), c.settings);
        GLO.ANO = c.year;
        settlement_withholding::Ldf91 p;
        p.TBD.VLRUVT = 40000;
        p.wPrcDev = 0.75;
        p.LOC.BASEGRV = 1000000000;
        p.MANTOPEMAXEXCN();
        EXPECT_NEAR(p.LOC.TOPE_EX, c.exempt_cap, 1e-6);
        EXPECT_NEAR(p.SlrExc, c.exempt_cap, 1e-6);  // a quarter of the base is above the cap
        p.w_Base_Vorg = 1000000000;
        p.LOC.TOTALDEDUC = 500000000;
        p.TOPE_DEDUCC();
        EXPECT_NEAR(p.LOC.TOPE40, c.overall_cap, 1e-6);
        EXPECT_NEAR(p.LOC.TOTALDEDUC, c.deductions, 1e-6);
    }
    GLO.ANO = year;
}

// A retirement year without its tax unit: one trace line, a row of zero amounts, no line.
TEST_F(IndemnityWithholdingTest, AYearWithoutItsTaxUnitComputesNothing) {
    place(make_date(3, 15, 2028), {{"Ldf:tbl_imp", "I9"}, {"Ldf:PorRetFijo", "20"}});
    LDF91();
    EXPECT_TRUE(traced("Tabla ESSO ValorUVT No encontrado , para el AÑO YEAR(LQE:F_RETIRO) 2028"));
    EXPECT_EQ(line_of("1100"), "none");
    EXPECT_EQ(meft_rows(), "1");
    EXPECT_NEAR(meft_value("VALOR2"), 0, 1e-9);
}

}  // namespace
