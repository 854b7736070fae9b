// The withholding on the indemnity, called straight on Hugo Mejía's (E008) demo header: the
// accumulation window and its divisor, the table's effective rate and the mutual agreement,
// the previous rule's and the new resolution's fixed rate, the untaxed limit moving the
// indemnity to another concept, and the worksheet row each call leaves.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "demo/absences.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/policies.h"
#include "settlement/withholding/indemnity/ldf91.h"
#include "settlement/zelot.h"
#include "settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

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
        // the 31st stored, the retirement day counted: presented on 1 January 2027
        {"a retirement presented on 1 January", enabled + Settings{{"Ldf:TipCld", "J"}},
         make_date(12, 31, 2026), hugo, make_date(12, 31, 2025), make_date(12, 31, 2026), 366, 12},
        {"S: the end of the last closed period",
         enabled + Settings{{"Ldf:TipCld", "J"}, {"Ldf:UltPerCer", "S"}}, dec11, hugo,
         make_date(11, 30, 2025), make_date(11, 30, 2026), 366, 12},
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

// Two unpaid days (2 and 3 December) leave the window and move its start earlier when
// "Ldf:APlicaAu" takes the year's ("A") or the stated range's ("T"); the absences are left
// in the module either way, and the divisor follows the days left.
TEST_F(IndemnityWithholdingTest, AbsencesLeaveTheWindow) {
    ASSERT_TRUE(demo::put_absence_type(
        {"LNT", "Licencia que resta tiempo", "N", "S", "S", 7, 7, "", "", "", "", "", "S"}));
    ASSERT_TRUE(demo::put_absence({"E008", "LNT", "AUS-E008", make_date(12, 2, 2026), 14, 0, 14}));
    const auto day = [](rt::Date d) { return std::to_string(d.day_number()); };
    const Settings absences = {{"Ldf:tbl_imp", "I9"}, {"Ldf:TipCld", "J"}, {"Ldf:TipAu", "M"}};
    const rt::Date dec11 = make_date(12, 11, 2026);
    struct Case {
        const char* what;
        Settings settings;
        rt::Date hired;
        rt::Date from;
        std::int32_t days;
        double divisor, year_absences, range_absences;
    };
    const std::vector<Case> cases = {
        {"the year's absences", absences + Settings{{"Ldf:APlicaAu", "a"}}, make_date(3, 23, 2021),
         make_date(12, 9, 2025), 364, 364.0 / 365 * 12, 2, 2},
        {"the range's absences, one of them inside",
         absences + Settings{{"Ldf:APlicaAu", "T"}, {"Ldf:FI_Au", day(make_date(12, 3, 2026))}},
         make_date(3, 23, 2021), make_date(12, 10, 2025), 365, 12, 2, 1},
        {"counted but not applied", absences, make_date(3, 23, 2021), make_date(12, 11, 2025), 366,
         12, 2, 2},
        {"no absence type",
         Settings{{"Ldf:tbl_imp", "I9"}, {"Ldf:TipCld", "J"}, {"Ldf:APlicaAu", "A"}},
         make_date(3, 23, 2021), make_date(12, 11, 2025), 366, 12, 0, 0},
        {"hired in July: the divisor by the days left", absences + Settings{{"Ldf:APlicaAu", "A"}},
         make_date(7, 1, 2026), make_date(6, 29, 2026), 162, 162.0 / 365 * 12, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("1100");
        place(dec11, c.settings);
        EMP.F_ANTIGUEDAD = c.hired;
        settlement_withholding::Ldf91 p;
        p.run();
        EXPECT_EQ(p.FCHINIACU, c.from) << rt::format_date(p.FCHINIACU, "@D6");
        EXPECT_EQ(p.DIASTOT, c.days);
        EXPECT_NEAR(p.DIVISOR, c.divisor, 1e-9);
        EXPECT_DOUBLE_EQ(ZELOT::MOD.AUSEUA, c.year_absences);
        EXPECT_DOUBLE_EQ(ZELOT::MOD.AUSETTL, c.range_absences);
    }
}

// The settlement's own pension counts in the window unless the window ends before the
// settlement ("Ldf:UltPerCer" "S" or "M").
TEST_F(IndemnityWithholdingTest, TheSettlementsPensionByTheWindowsEnd) {
    add_line("1002", 39600);
    for (const auto& [last, pension] : std::vector<std::pair<const char*, double>>{
             {"", 39600}, {"MC", 39600}, {"S", 0}, {"M", 0}}) {
        SCOPED_TRACE(last);
        remove_settings("1100");
        place(make_date(12, 11, 2026),
              {{"Ldf:tbl_imp", "I9"}, {"Ldf:UltPerCer", last}, {"Ldf:Agrup_Cpt_DE", "LQPE"}});
        settlement_withholding::Ldf91 p;
        p.FCHINIACU = make_date(12, 1, 2026);
        p.FCHFINACU = make_date(12, 11, 2026);
        p.TBD.AGRUP_CPT_DE = "LQPE";
        p.TBD.ULTPERCER = last;
        p.BUSPENSION();
        EXPECT_NEAR(p.VALORDE, pension, 1e-9);
    }
}

// A re-settlement adds the indemnity its window already paid (here 1,000,000 in November).
TEST_F(IndemnityWithholdingTest, AResettlementAddsTheIndemnityAlreadyPaid) {
    add_line("0420", 11195000);
    demo::AccumulationRow a;
    a.employee = "E008";
    a.concept_code = "0420";
    a.year = "2026";
    a.month = "11";
    a.period = "1";
    a.value = 1000000;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    for (const auto& [mark, indemnity] :
         std::vector<std::pair<const char*, double>>{{"", 11195000}, {"1", 12195000}}) {
        SCOPED_TRACE(mark);
        place(make_date(12, 11, 2026), {});
        LQE.INDRELIQ = mark;
        settlement_withholding::Ldf91 p;
        p.FCHINIACU = make_date(12, 11, 2025);
        p.FCHFINACU = make_date(12, 11, 2026);
        p.TBD.AGRUP_CPT_BA = "LQEX";
        p.BUSIDEMNIZ_();
        EXPECT_NEAR(p.VALORBA, indemnity, 1e-9);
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

// Art. 401-3 ET withholds 20 % of the indemnity "para trabajadores que devenguen ingresos
// superiores al equivalente de doscientas cuatro (204) UVT", and DIAN's Concepto 30573 de 2015
// compares the month's labour income less its untaxed income (the 8 % of contributions) with
// those 204 UVT: 204 x 52,374 = 10,684,296 in 2026. At 12,000,000 a month the income less
// 480,000 of health and 480,000 of pension is 11,040,000, above the limit though its taxed
// 75 % (8,280,000) is not: 124.3889 days at 400,000 give 49,755,556, taxed at 75 % and 20 %,
// 7,463,333. At 11,000,000 the income less contributions is 10,120,000, within the limit, and
// the indemnity moves untaxed to 1020.
TEST_F(IndemnityWithholdingTest, TheLimitOfUvtMeetsTheIncomeLessContributions) {
    struct Case {
        const char* what;
        double salary;
        const char* line;   // the 1100 line
        const char* moved;  // the 1020 line
    };
    const Case cases[] = {
        {"11,040,000 above the limit, its taxed share within", 12000000, "7463333", "none"},
        {"10,120,000 within the limit", 11000000, "none", "49755556"},
        {"above the limit either way", 16000000, "7463333", "none"},
    };
    const Settings settings = {{"Ldf:TipCld", "J"},          {"Ldf:Agrup_Cpt_AC", "LQOR"},
                               {"LDF:TipSal", "C"},          {"Ldf:Agrup_Cpt_BA", "LQEX"},
                               {"Ldf:Agrup_Cpt_DE", "LQPE"}, {"Ldf:Agrup_Cpt_Sl", "LQSL"},
                               {"Ldf:NuevaRes", "S"},        {"Ldf:TopeUVT", "204"},
                               {"Ldf:PorRetFijo", "20"},     {"Ldf:Grb_Cpt", "1020"}};
    // The month's income is the settlement's lines alone: no earlier month in the window.
    ASSERT_TRUE(db().exec("DELETE FROM ACU WHERE EMPLEADO = 'E008'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        remove_settings("1100");
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        add_line("0001", c.salary);
        add_line("0420", 49755556);
        add_line("1001", c.salary * 0.04);
        add_line("1002", c.salary * 0.04);
        place(make_date(12, 11, 2026), settings);
        LDF91();
        EXPECT_EQ(line_of("1100"), c.line);
        EXPECT_EQ(line_of("1020"), c.moved);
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

// The previous rule's switches on a salary line (with the payroll's 29,700,000 of the
// window, eleven months of 2,700,000, and the settlement's pension), the indemnity of
// 11,195,000 and the table of 19 % above 95 UVT (52,374), over a window of 12 months: the
// income less pension times the exempt share twice (once on a mutual agreement) sets the
// monthly range and the table's effective rate on the indemnity, or the indemnity itself
// is averaged with "Ldf:Calindem".
TEST_F(IndemnityWithholdingTest, ThePreviousRulesSwitches) {
    struct Case {
        const char* what;
        Settings settings;
        double salary, pension;
        double range, indemnity, withheld;
    };
    // (149,700,000 - 39,600) x 56.25 % / 12; the rate of 7,015,331.25 (133.95 UVT) is
    // 5.52450 %.
    const double rate = 0.055245037431411376;
    const std::vector<Case> cases = {
        {"the table's rate", {}, 120000000, 39600, 7015331.25, 11195000, 11195000 * rate},
        {"a fixed rate of 0 takes the table",
         {{"Ldf:PorRetFijo", "0"}},
         120000000,
         39600,
         7015331.25,
         11195000,
         11195000 * rate},
        {"a fixed rate of 20",
         {{"Ldf:PorRetFijo", "20"}},
         120000000,
         39600,
         7015331.25,
         11195000,
         1679250},
        // the exempt share once, 9,353,775 (178.60 UVT), and on the indemnity's taxed share
        {"a mutual agreement",
         {{"Ldf:MutuoAcuerdo", "S"}},
         120000000,
         39600,
         9353775,
         11195000,
         746710.23415011587},
        // (11,195,000 - 39,600) x 75 % / 12 at the same rate
        {"the indemnity averaged",
         {{"Ldf:Calindem", "S"}},
         120000000,
         39600,
         7015331.25,
         697212.5,
         697212.5 * rate},
        {"the table's divisor",
         {{"Ldf:divTblimp", "200"}},
         120000000,
         39600,
         7015331.25,
         11195000,
         11195000 * rate / 2},
        // the range halved, 12,640,331.25 / 2, and its rate too
        {"a withholding share of 50",
         {{"Ldf:PorRetFte", "50"}},
         240000000,
         39600,
         6320165.625,
         11195000,
         0},
        // a pension of 50,000,000 capped at 30 % of the income
        {"the pension capped",
         {{"LDF:BusTopMaxPen", "S"}},
         120000000,
         50000000,
         4912031.25,
         11195000,
         -1},
        {"the pension whole", {}, 120000000, 50000000, 4673437.5, 11195000, -1},
        // the monthly salary of 2,700,000 against ten minimum wages: nothing; against one
        {"the monthly salary under its minimum",
         {{"Ldf:BusSalMen", "S"}, {"Ldf:TopeSalMin", "10"}, {"Ldf:TipSalMin", "VSY"}},
         120000000,
         39600,
         0,
         0,
         0},
        {"the monthly salary above its minimum",
         {{"Ldf:BusSalMen", "S"}, {"Ldf:TopeSalMin", "1"}, {"Ldf:TipSalMin", "VSY"}},
         120000000,
         39600,
         124706.25,
         11195000,
         -1},
    };
    const Settings common = {{"Ldf:TipCld", "J"},          {"Ldf:Agrup_Cpt_AC", "LQOR"},
                             {"LDF:TipSal", "C"},          {"Ldf:Agrup_Cpt_BA", "LQEX"},
                             {"Ldf:Agrup_Cpt_DE", "LQPE"}, {"Ldf:tbl_imp", "I9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        remove_settings("1100");
        add_line("0001", c.salary);
        add_line("0420", 11195000);
        add_line("1002", c.pension);
        place(make_date(12, 11, 2026), common + c.settings);
        settlement_withholding::Ldf91 p;
        p.run();
        EXPECT_NEAR(p.RANGO, c.range, 1e-6);
        EXPECT_NEAR(p.VALORBA, c.indemnity, 1e-6);
        if (std::string(c.what) == "a withholding share of 50") {
            // 120.67 UVT: 4.04231 %, halved by the share
            const double b = 6320165.625 / 52374, r = (b - 95) * 0.19 / b * 100;
            EXPECT_NEAR(p.Dias_Porc, 0.5 * r / 100, 1e-12);
        } else if (c.withheld >= 0) {
            EXPECT_NEAR(p.VLRRTEIND, c.withheld, 1e-6);
        }
    }
}

// The new resolution's switches on a salary of 120,000,000 (and the window's 29,700,000)
// with health and pension of 4,000,000 each, the indemnity of 11,195,000 and a housing variable of
// 1,000,000: health and the worker variables skipped by "Ldf:NoApliRetNor", the scale of
// "Ldf:ProcAnual" (the window's totals, monthly averages, or the total base averaged), the pension
// within 30 % of the income and its cap of 317 UVT a month or 3,800 a year less what the year
// already deducted.
TEST_F(IndemnityWithholdingTest, TheNewResolutionsSwitches) {
    struct Case {
        const char* what;
        Settings settings;
        double health, housing, pension, base;
    };
    // The exempt quarter of the base after the deductions, within 790 UVT (41,375,460), and
    // the overall cap of 40 % of the base before them (within 1,340 UVT, 70,181,160).
    const auto final_base = [](double before, double deductions) {
        const double exempt = std::min((before - deductions) * 0.25, 790 * 52374.0);
        return before - std::min(deductions + exempt, std::min(before * 0.4, 1340 * 52374.0));
    };
    const std::vector<Case> cases = {
        {"everything", {}, 4000000, 1000000, 4000000, final_base(145700000, 5000000)},
        {"no health nor variables",
         {{"Ldf:NoApliRetNor", "S"}},
         0,
         0,
         4000000,
         final_base(149700000, 4000000)},
        {"health, no variables",
         {{"Ldf:NoApliRetNor", "SO"}},
         4000000,
         0,
         4000000,
         final_base(145700000, 4000000)},
        // monthly averages over the 12 months: the caps of a month
        {"monthly averages",
         {{"Ldf:ProcAnual", "S"}},
         4000000.0 / 12,
         1000000,
         4000000.0 / 12,
         final_base((149700000 - 4000000) / 12.0, 1000000 + 4000000.0 / 12)},
        {"the total averaged",
         {{"Ldf:ProcAnual", "A"}},
         4000000,
         1000000,
         4000000,
         final_base(145700000, 5000000) / 12},
        // the year's 3,800 UVT used up by 200,000,000 deducted in November
        {"the yearly cap used up",
         {{"Ldf:TipDed", "A"}, {"Ldf:Agrup_Cpt_Ded", "LQPD"}},
         4000000,
         1000000,
         0,
         final_base(145700000, 1000000)},
    };
    ASSERT_TRUE(demo::put_grouping({"LQPD", "1021", "Deducciones del año"}));
    demo::AccumulationRow a;
    a.employee = "E008";
    a.concept_code = "1021";
    a.year = "2026";
    a.month = "11";
    a.period = "1";
    a.value = 200000000;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    ASSERT_TRUE(db().exec("UPDATE PRF SET N_VAR_TRAB = 1"));
    const Settings common = {{"Ldf:TipCld", "J"},          {"Ldf:Agrup_Cpt_AC", "LQOR"},
                             {"LDF:TipSal", "C"},          {"Ldf:Agrup_Cpt_BA", "LQEX"},
                             {"Ldf:Agrup_Cpt_DE", "LQPE"}, {"Ldf:Agrup_Cpt_Sl", "LQSL"},
                             {"Ldf:NuevaRes", "S"},        {"Ldf:TopeUVT", "100000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        remove_settings("1100");
        ASSERT_TRUE(db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ = 'ProcDed'"));
        add_line("0001", 120000000);
        add_line("0420", 11195000);
        add_line("1001", 4000000);
        add_line("1002", 4000000);
        place(make_date(12, 11, 2026), common + c.settings);
        EMP.VAR_TRA_01 = 1000000;
        settlement_withholding::Ldf91 p;
        p.run();
        EXPECT_NEAR(p.LOC.DED_SALUD, c.health, 1e-6);
        EXPECT_NEAR(p.LOC.VAR_VIVI, c.housing, 1e-6);
        EXPECT_NEAR(p.VALORDE, c.pension, 1e-6);
        EXPECT_NEAR(p.LOC.BASEGRV, c.base, 1e-4);
    }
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
