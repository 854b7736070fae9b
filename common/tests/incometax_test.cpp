// The bracket lookup of the tax tables: which bracket holds a base, what stays in the
// buffer, the limits in another currency, the trace and the failure of the statement.
#include "common/incometax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/lqe.h"
#include "data/tables/mndc.h"
#include "data/tables/tim.h"
#include "data/tables/vld.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/contributions.h"
#include "demo/incometax.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using demo::TaxBracketRow;

// A bracket whose four values all carry its number, so a test sees which row it got.
TaxBracketRow bracket(const char* table_class, double lower, double upper, double mark) {
    TaxBracketRow b;
    b.table_class = table_class;
    b.lower = lower;
    b.upper = upper;
    b.values = {mark, mark * 10, mark * 100, mark * 1000};
    b.names = {"VALOR UNO", "VALOR DOS", "VALOR TRES", "VALOR CUATRO"};
    return b;
}

class IncomeTax : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();  // the concept variables come from the table
        TBC = TabCEntry{};
        TBC.CONCEPTO = "1100";
        LQE.clear();
        VLD.clear();
    }

    void brackets(const std::vector<TaxBracketRow>& rows) {
        for (const auto& r : rows) ASSERT_TRUE(demo::put_tax_bracket(r)) << rt::driver_message();
        TIM.close();
    }
    void variable(const char* name, const char* value) {
        ASSERT_TRUE(demo::put_concept_variable({"1100", "NO", "NO", name, value}))
            << rt::driver_message();
    }
    void exec(const std::string& sql) { ASSERT_TRUE(db().exec(sql)) << rt::driver_message(); }
    // The buffer is empty: what a caller reading it after a miss sees.
    void expect_cleared() {
        EXPECT_TRUE(TIM.CLASE_TIMP.blank());
        EXPECT_EQ(TIM.LIMITE_INF, 0);
        EXPECT_EQ(TIM.LIMITE_SUP, 0);
        EXPECT_EQ(TIM.VAR_IMP_01, 0);
        EXPECT_EQ(TIM.VAR_IMP_04, 0);
        EXPECT_TRUE(TIM.CAMPO_IMP_01.blank());
    }
};

TEST_F(IncomeTax, FirstBracketInOrderOfLowerLimitHoldingTheBaseWins) {
    // Stored out of order, with an overlapping bracket of a higher lower limit and
    // another class that would hold every base.
    brackets({bracket("01", 100, 200, 2), bracket("01", 0, 100, 1), bracket("01", 150, 400, 3),
              bracket("02", -1000, 1000, 9)});
    struct Case {
        const char* table_class;
        double base;
        int found;
        double mark;  // the bracket expected; 0 for none
    } cases[] = {
        {"01", 0, 1, 1},  // exactly the first lower limit
        {"01", 50, 1, 1},
        {"01", 100, 1, 1},  // on the shared edge: the smaller lower limit first
        {"01", 100.01, 1, 2},
        {"01", 175, 1, 2},  // also in the third bracket: the second starts lower
        {"01", 200, 1, 2},  // exactly an upper limit
        {"01", 200.5, 1, 3},
        {"01", 400, 1, 3},
        {"01", 400.01, 0, 0},  // above the last upper limit
        {"01", -1, 0, 0},      // negative, below a first bracket starting at 0
        {"02", -1, 1, 9},
        {"03", 50, 0, 0},  // a class without rows
        {"0'", 50, 0, 0},  // a quote is part of the class, not of the statement
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table_class) + " " + rt::num_text(c.base));
        EXPECT_EQ(O_TABIMP(c.table_class, c.base), c.found);
        if (c.found) {
            EXPECT_EQ(TIM.CLASE_TIMP.clip(), c.table_class);
            EXPECT_EQ(TIM.VAR_IMP_01, c.mark);
            EXPECT_EQ(TIM.VAR_IMP_02, c.mark * 10);
            EXPECT_EQ(TIM.VAR_IMP_03, c.mark * 100);
            EXPECT_EQ(TIM.VAR_IMP_04, c.mark * 1000);
            EXPECT_EQ(TIM.CAMPO_IMP_04.clip(), "VALOR CUATRO");
        } else {
            expect_cleared();
        }
    }
    EXPECT_TRUE(ui_->events.empty());
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_TRUE(trace().empty());  // no trace without "Debug"
}

TEST_F(IncomeTax, BracketsWithTheSameLowerLimitAreEachTried) {
    brackets({bracket("01", 0, 50, 1), bracket("01", 0, 100, 2)});
    EXPECT_EQ(O_TABIMP("01", 40), 1);
    EXPECT_EQ(TIM.VAR_IMP_01, 1);
    EXPECT_EQ(O_TABIMP("01", 80), 1);  // the first does not hold it: reading goes on
    EXPECT_EQ(TIM.VAR_IMP_01, 2);
}

TEST_F(IncomeTax, OpensTimOnlyWhenClosedAndTheRowOutlivesTheClose) {
    brackets({bracket("01", 0, 100, 1)});
    ASSERT_FALSE(TIM.is_open());
    EXPECT_EQ(O_TABIMP("01", 10), 1);
    EXPECT_FALSE(TIM.is_open());
    EXPECT_EQ(TIM.VAR_IMP_01, 1);

    ASSERT_TRUE(TIM.open());
    EXPECT_EQ(O_TABIMP("01", 500), 0);
    EXPECT_TRUE(TIM.is_open());
    expect_cleared();
}

TEST_F(IncomeTax, DebugTracesTheSearchBracketByBracket) {
    brackets({bracket("01", 0, 100, 1), bracket("01", 100, 200.5, 2)});
    variable("Debug", "1");
    EXPECT_EQ(O_TABIMP("01 ", 150.25), 1);
    EXPECT_EQ(O_TABIMP("01", 999), 0);
    const std::vector<std::string> expected = {
        " ---***INICIA O_TABIMP TABLA 01 Base_Imp 150.25",
        "SELECT * FROM TIM  WHERE TIM.CLASE_TIMP = '01' ORDER BY TIM.LIMITE_INF",
        " rangota# 1 Base_Imp 150.25 loc:TIMLimite_Inf 0 loc:TIMLimite_Sup 100",
        " rangota# 2 Base_Imp 150.25 loc:TIMLimite_Inf 100 loc:TIMLimite_Sup 200.5",
        " Encontro tope w_TImp# 1 Base_Imp 150.25 loc:TIMLimite_Inf 100 loc:TIMLimite_Sup 200.5",
        " ---***FIN O_TABIMP TABLA 01 Base_Imp 150.25 w_TImp#1",
        " ---***INICIA O_TABIMP TABLA 01 Base_Imp 999",
        "SELECT * FROM TIM  WHERE TIM.CLASE_TIMP = '01' ORDER BY TIM.LIMITE_INF",
        " rangota# 1 Base_Imp 999 loc:TIMLimite_Inf 0 loc:TIMLimite_Sup 100",
        " rangota# 2 Base_Imp 999 loc:TIMLimite_Inf 100 loc:TIMLimite_Sup 200.5",
        " ---***FIN O_TABIMP TABLA 01 Base_Imp 999 w_TImp#0",
    };
    EXPECT_EQ(trace(), expected);
}

TEST_F(IncomeTax, ARefusedStatementStopsOrIsTracedUnderTheWebHostAndFindsNothing) {
    brackets({bracket("01", 0, 100, 1)});
    EXPECT_EQ(O_TABIMP("01", 10), 1);  // leaves a row in the buffer
    exec("ALTER TABLE TIM RENAME COLUMN LIMITE_INF TO LIMITE_X");
    const std::string stmt =
        "SELECT * FROM TIM  WHERE TIM.CLASE_TIMP = '01' ORDER BY TIM.LIMITE_INF";

    EXPECT_EQ(O_TABIMP("01", 10), 0);
    expect_cleared();
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    const std::string& shown = ui_->events[0].text;
    EXPECT_EQ(shown.rfind(rt::error_text_for(rt::kBadStatement), 0), 0u) << shown;
    EXPECT_NE(shown.find("LIMITE_INF"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - stmt.size()), stmt);
    EXPECT_TRUE(trace().empty());

    set_web_host(true);
    TIM.VAR_IMP_01 = 7;
    EXPECT_EQ(O_TABIMP("01", 10), 0);
    expect_cleared();
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    auto lines = trace();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(" error ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - stmt.size()), stmt);
    EXPECT_EQ(rt::failure_count(), 2);
    EXPECT_FALSE(TIM.is_open());
}

// Limits kept in dollars, bases in pesos.
class IncomeTaxCurrency : public IncomeTax {
  protected:
    void SetUp() override {
        IncomeTax::SetUp();
        brackets({bracket("01", 0, 100, 1), bracket("01", 100, 200, 2)});
        // The current period takes the rate of 1 December; the retirement on 11 December.
        ASSERT_TRUE(demo::upsert(CPR, CPR.CPRLLAVE, [] {
            CPR.TIPO_NOM = "01";
            CPR.CLASE_NOM = "01";
            CPR.ANO = "2026";
            CPR.MES = "12";
            CPR.PERIODO = "1";
            CPR.F_INI = rt::make_date(12, 1, 2026);
            CPR.F_FIN = rt::make_date(12, 15, 2026);
            CPR.FECHATASA = rt::make_date(12, 1, 2026);
        }));
        rate(rt::make_date(12, 1, 2026), 3000);
        rate(rt::make_date(12, 10, 2026), 4000);
        rate(rt::make_date(12, 11, 2026), 5000);
        CPR.close();
        MNDC.close();
    }
    void rate(rt::Date day, double value) {
        ASSERT_TRUE(demo::upsert(MNDC, MNDC.MNDCLLAVE, [&] {
            MNDC.ORIGEN = "USD";
            MNDC.FECHA = day;
            MNDC.DESTINO = "COP";
            MNDC.TASA = value;
        }));
    }
    void currencies(const char* other, const char* table, const char* payment) {
        variable("TIMOtraMoneda", other);
        variable("TIMMND_PATRON", table);
        variable("TIMMND_PAGO", payment);
    }
    void settlement(bool retirement_day_included) {
        TBC.POL_DEF = "LDF01";
        LQE.F_RETIRO = rt::make_date(12, 11, 2026);
        VLD.F_RET_INCL = retirement_day_included ? "S" : "";
    }
};

TEST_F(IncomeTaxCurrency, ThePeriodsRateConvertsTheLimitsAndTheRowStaysAsStored) {
    currencies("1", "USD", "COP");
    // At 3000 the brackets are 0-300000 and 300000-600000.
    EXPECT_EQ(O_TABIMP("01", 450000), 1);
    EXPECT_EQ(TIM.LIMITE_INF, 100);
    EXPECT_EQ(TIM.LIMITE_SUP, 200);
    EXPECT_EQ(TIM.VAR_IMP_01, 2);
    EXPECT_EQ(TIM.VAR_IMP_04, 2000);
    EXPECT_EQ(O_TABIMP("01", 300000), 1);
    EXPECT_EQ(TIM.VAR_IMP_01, 1);
    EXPECT_EQ(O_TABIMP("01", 150), 1);  // a base in dollars is a small amount of pesos
    EXPECT_EQ(TIM.VAR_IMP_01, 1);
    EXPECT_EQ(O_TABIMP("01", 600001), 0);
    expect_cleared();
}

TEST_F(IncomeTaxCurrency, ASettlementConceptTakesTheRateOfTheLastDayWorked) {
    struct Case {
        bool day_included;
        double base;
        double mark;
    } cases[] = {
        {false, 450000, 1},  // 11 December, 5000: 0-500000
        {false, 550000, 2},
        {true, 450000, 2},  // 10 December, 4000: 400000-800000
        {true, 850000, 0},
    };
    currencies("1", "USD", "COP");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day_included ? "included " : "") + rt::num_text(c.base));
        settlement(c.day_included);
        EXPECT_EQ(O_TABIMP("01", c.base), c.mark ? 1 : 0);
        EXPECT_EQ(TIM.VAR_IMP_01, c.mark);
    }
}

TEST_F(IncomeTaxCurrency, LimitsStayAsStoredUnlessBothCurrenciesAreNamed) {
    struct Case {
        const char* other;
        const char* table;
        const char* payment;
    } cases[] = {
        {"0", "USD", "COP"},
        {"", "USD", "COP"},
        {"1", "", "COP"},
        {"1", "USD", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.other) + "/" + c.table + "/" + c.payment);
        currencies(c.other, c.table, c.payment);
        EXPECT_EQ(O_TABIMP("01", 150), 1);
        EXPECT_EQ(TIM.VAR_IMP_01, 2);
        EXPECT_EQ(O_TABIMP("01", 450000), 0);
    }
    // No rate was ever looked for: the missing-rate line of the conversion is absent.
    EXPECT_TRUE(trace().empty());
}

TEST_F(IncomeTaxCurrency, ConvertedLimitsAreRoundedToWholeUnits) {
    currencies("1", "USD", "COP");
    rate(rt::make_date(12, 1, 2026), 3.45678);  // 100 dollars: 345.678, compared as 346
    MNDC.close();
    EXPECT_EQ(O_TABIMP("01", 345.9), 1);
    EXPECT_EQ(TIM.VAR_IMP_01, 1);
    EXPECT_EQ(O_TABIMP("01", 346.2), 1);
    EXPECT_EQ(TIM.VAR_IMP_01, 2);
}

TEST_F(IncomeTaxCurrency, TheSettlementSwitchTracesTheCurrenciesAndDebugTheConversions) {
    currencies("1", "USD", "COP");
    variable("Ldf:Debug", "1");
    // A periodic concept does not read the settlement switch.
    EXPECT_EQ(O_TABIMP("01", 450000), 1);
    EXPECT_TRUE(trace().empty());

    settlement(false);
    EXPECT_EQ(O_TABIMP("01", 450000), 1);
    const std::vector<std::string> currency_lines = {
        " tbc:concepto 1100 TIMOtraMoneda 1 tbc:Pol_def LDF01",
        " tbc:concepto 1100 TIMMND_PATRON USD",
        " tbc:concepto 1100 TIMMND_PAGO COP Base_Imp 450000",
    };
    EXPECT_EQ(trace(), currency_lines);

    variable("Debug", "1");
    EXPECT_EQ(O_TABIMP("01", 450000), 1);
    auto lines = trace();
    lines.erase(lines.begin(), lines.begin() + 3);
    std::vector<std::string> expected = currency_lines;
    expected.insert(expected.end(),
                    {" ---***INICIA O_TABIMP TABLA 01 Base_Imp 450000",
                     "SELECT * FROM TIM  WHERE TIM.CLASE_TIMP = '01' ORDER BY TIM.LIMITE_INF",
                     "  fin convertir LOC:VALOR 0 MND_PATRON USD MND_PAGO COP",
                     "  fin convertir LOC:VALOR 500000 MND_PATRON USD MND_PAGO COP",
                     " rangota# 1 Base_Imp 450000 loc:TIMLimite_Inf 0 loc:TIMLimite_Sup 500000",
                     " Encontro tope w_TImp# 1 Base_Imp 450000 loc:TIMLimite_Inf 0"
                     " loc:TIMLimite_Sup 500000",
                     " ---***FIN O_TABIMP TABLA 01 Base_Imp 450000 w_TImp#1"});
    EXPECT_EQ(lines, expected);
}

// The demo's withholding table, in UVT: each legal band "over X up to Y" is a bracket
// from X to Y, so an income exactly on an edge belongs to the band that edge closes.
class IncomeTaxDemo : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();  // the concept variables come from the table
        TBC = TabCEntry{};
        TBC.CONCEPTO = "1100";
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
    }
};

TEST_F(IncomeTaxDemo, EveryBandEdgeFallsInTheBandItCloses) {
    struct Case {
        double uvt;
        double rate, subtracted, added;
    } cases[] = {
        {0, 0, 0, 0},
        {95, 0, 0, 0},         // up to 95: no withholding
        {95.0001, 19, 95, 0},  // just above
        {150, 19, 95, 0},
        {150.0001, 28, 150, 10},
        {360, 28, 150, 10},
        {360.0001, 33, 360, 69},
        {640, 33, 360, 69},
        {640.0001, 35, 640, 162},
        {945, 35, 640, 162},
        {945.0001, 37, 945, 268},
        {2300, 37, 945, 268},
        {2300.0001, 39, 2300, 770},
        {100000, 39, 2300, 770},  // the last band has no upper limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::num_text(c.uvt));
        ASSERT_EQ(O_TABIMP(demo::kWithholdingTableClass, c.uvt), 1);
        EXPECT_EQ(TIM.VAR_IMP_01, c.rate);
        EXPECT_EQ(TIM.VAR_IMP_02, c.subtracted);
        EXPECT_EQ(TIM.VAR_IMP_03, c.added);
    }
    EXPECT_EQ(O_TABIMP(demo::kWithholdingTableClass, -0.01), 0);
    EXPECT_TRUE(ui_->events.empty());
}

// The solidarity fund's bands in minimum wages: none under 4, 1 % from 4 to under 16, 0.2 %
// more for each wage from 16 to 20, 2 % above 20; a whole peso under a band's start stays
// in the band before.
TEST_F(IncomeTaxDemo, TheSolidarityFundByTheBandsOfItsTable) {
    const double peso = 1 / 1750905.0;
    struct Case {
        double wages;
        int found;
        double rate;  // a hundred times the percentage
    } cases[] = {
        {0, 0, 0},    {3.99, 0, 0},   {4, 1, 100},         {10, 1, 100},    {16 - peso, 1, 100},
        {16, 1, 120}, {16.5, 1, 120}, {17 - peso, 1, 120}, {17, 1, 140},    {18.2, 1, 160},
        {19, 1, 180}, {20, 1, 180},   {20 + peso, 1, 200}, {20.01, 1, 200}, {100, 1, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::num_text(c.wages));
        TIM.VAR_IMP_01 = 0;
        ASSERT_EQ(O_TABIMP(demo::kSolidarityFundRateTable, c.wages), c.found);
        if (c.found) {
            EXPECT_NEAR(TIM.VAR_IMP_01, c.rate, 1e-9);
        }
    }
}

TEST_F(IncomeTaxDemo, TheTableIsMadeOnceWhenTheDemoRunsAgain) {
    demo::Summary again;
    ASSERT_TRUE(demo::make_company(again)) << rt::driver_message();
    rt::OpenedHere tim(TIM);
    ASSERT_TRUE(TIM.send_sql("SELECT * FROM TIM ORDER BY TIM.CLASE_TIMP, TIM.LIMITE_INF"));
    std::vector<double> lower_limits;
    while (TIM.next()) lower_limits.push_back(TIM.LIMITE_INF);
    // The withholding table, the attendance bonus's two brackets, the one bracket of the
    // employer's pension, the self-assessment's and the payroll's solidarity-fund bands in
    // minimum wages, then the one bracket of the incapacity pay, of pension and of health.
    EXPECT_EQ(
        lower_limits,
        (std::vector<double>{0,  95, 150,        360, 640, 945, 2300, 0,  2000000.01, 0, 4, 16, 17,
                             18, 19, 20.0000001, 4,   16,  17,  18,   19, 20.0000001, 0, 0, 0}));
}

}  // namespace
