// The distribution of posted lines over a cost-centre template: the shares as loaded (cut,
// filled, skipped), the lines rewritten and added, what it leaves alone, a failed write
// undone whole, a voucher list that cannot become SQL, a second call, and two
// distributions at once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/mcn.h"
#include "lookup/toska.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Shares = std::vector<std::pair<const char*, double>>;

// Each test starts with the three tables open and request id 77 in WEP. line() writes run 5
// instead, so CNSVORN tells an added line from a rewritten one. WEP is a global: the id goes back
// to 0 afterwards so that no later test inherits it.
struct Distribution : testkit::DbTest {
    void SetUp() override {
        DbTest::SetUp();
        WEP.ID_WEB = 77;
        MCN.open();
        DNOM.open();
        DNOX.open();
    }
    void TearDown() override {
        WEP.ID_WEB = 0;
        DbTest::TearDown();
    }
    // Writes one template: its header in DNOM and a DNOX row for each share, tied by the same
    // CNSDNOM. The default type and index are the pair the distribution picks its templates by. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void templ(const char* id, const char* cost_centre, const Shares& shares,
               const char* type = "Estructura", const char* index = "CCOSTO") {
        DNOM.clear();
        DNOM.CNSDNOM = id;
        DNOM.TIPO = type;
        DNOM.INDICETRC = index;
        DNOM.CODIGO = cost_centre;
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
        for (const auto& [target, percent] : shares) {
            DNOX.clear();
            DNOX.CNSDNOM = id;
            DNOX.CODIGODIST = target;
            DNOX.PORCENTAJE = percent;
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    }
    // Adds one posted line and returns the CNSMCN found in the buffer after the add, so a test can
    // find the line again once its cost centre has changed. EXPECT is used because gtest's ASSERT
    // cannot stand in a function that returns a value.
    std::int32_t line(double amount, const char* cost_centre = "100", const char* voucher = "NOM",
                      const char* year = "2026", const char* month = "12") {
        MCN.clear();
        MCN.ANO = year;
        MCN.MES = month;
        MCN.COMPROBANTE = voucher;
        MCN.CCOSTO = cost_centre;
        MCN.VALOR = amount;
        MCN.EMPLEADO = "E001";
        MCN.CONCEPTO = "0001";
        MCN.COD_CONTABLE = "510506";
        MCN.TIPO = "DB";
        MCN.CNSVORN = 5;
        EXPECT_TRUE(MCN.add()) << rt::driver_message();
        return MCN.CNSMCN;
    }
    // The lines, "cost centre:amount" in cost-centre and amount order, amounts to the cent.
    std::string lines(const std::string& where = "1 = 1") const {
        std::string out;
        for (const auto& r : testkit::query("SELECT CCOSTO, VALOR FROM MCN WHERE " + where +
                                            " ORDER BY CCOSTO, VALOR DESC, CNSMCN")) {
            char amount[64];
            std::snprintf(amount, sizeof amount, "%.2f", r[1].real);
            out += (out.empty() ? "" : " ") + r[0].text + ":" + amount;
        }
        return out;
    }
    double total() const { return std::stod(testkit::query_value("SELECT SUM(VALOR) FROM MCN")); }
};

TEST_F(Distribution, TemplatesSpreadTheLinesOfTheirCostCentre) {
    // The first part of a spread amount goes on the line itself and each further part on a new
    // line, so two parts mean 1 rewritten and 1 added, three parts 1 and 2.
    struct Case {
        const char* what;
        Shares shares;
        double amount;
        const char* expected;
        long rewritten, added;
    };
    // Shares are taken in code order until they reach 100. With 70 and 50 only 30 is left for the
    // second, so 1000 gives 700 and 300. With 30 and 30 the missing 40 becomes a third part of 400
    // on 300. With 33.33 three times each part is 411.48 and together 1234.44, so 0.13 of 1234.57
    // stays unposted.
    const Case cases[] = {
        {"60 and 40", {{"200", 60}, {"300", 40}}, 1000, "200:600.00 300:400.00", 1, 1},
        {"70 and 50: the second cut to 30",
         {{"200", 70}, {"300", 50}},
         1000,
         "200:700.00 300:300.00",
         1,
         1},
        {"30 and 30: the filler of 40 on the last share's cost centre",
         {{"200", 30}, {"300", 30}},
         1000,
         "200:300.00 300:400.00 300:300.00",
         1,
         2},
        {"33.33 three times: no filler, 0.01 % undistributed",
         {{"200", 33.33}, {"300", 33.33}, {"400", 33.33}},
         1234.57,
         "200:411.48 300:411.48 400:411.48",
         1,
         2},
        {"a single share of 100", {{"200", 100}}, 1234.57, "200:1234.57", 1, 0},
        {"only zero and negative shares", {{"200", 0}, {"300", -5}}, 1000, "100:1000.00", 0, 0},
        {"shares given in another order come in code order",
         {{"300", 40}, {"200", 60}},
         1234.57,
         "200:740.74 300:493.83",
         1,
         1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM MCN"));
        ASSERT_TRUE(db().exec("DELETE FROM DNOX"));
        ASSERT_TRUE(db().exec("DELETE FROM DNOM"));
        templ(("T" + std::to_string(++n)).c_str(), "100", c.shares);
        const std::int32_t id = line(c.amount);
        // The trace grows over the cases, and 60/40 ends with the same counts as 70/50; counting
        // from here keeps an earlier case's closing message out.
        const std::size_t before = trace().size();
        TOSKA::DISTRIBMCN("2026", "12", {"NOM"});
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(
            trace_count(" FIN DISTRIBUCION POR ESTRUCTURA NROADD# " + std::to_string(c.added) +
                            " NROMOD# " + std::to_string(c.rewritten),
                        before),
            1);
        // The rewritten line keeps its id and run; only the added ones take the request's.
        if (c.rewritten) {
            // The line itself takes the lowest code among the shares. The last case lists 300
            // before 200, so there the expected cost centre is 200 and not the first one listed.
            EXPECT_EQ(
                testkit::query_value("SELECT CCOSTO FROM MCN WHERE CNSMCN = " + std::to_string(id)),
                c.shares[0].first == std::string("300") ? "200" : c.shares[0].first);
            EXPECT_EQ(testkit::query_value("SELECT CNSVORN FROM MCN WHERE CNSMCN = " +
                                           std::to_string(id)),
                      "5");
        }
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE CNSVORN = 77"),
                  std::to_string(c.added));
        // Every other field of an added line is the line's.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COD_CONTABLE <> '510506' "
                                       "OR EMPLEADO <> 'E001' OR TIPO <> 'DB'"),
                  "0");
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(Distribution, OnlyTheListedVouchersOfTheMonthAndOtherTemplatesOwnTotals) {
    templ("A", "100", {{"200", 50}, {"300", 50}});
    // Loaded from 0: not cut by the first template's total.
    templ("B", "500", {{"600", 60}, {"700", 40}});
    // Not of type "Estructura" on "CCOSTO": not a template of this distribution.
    templ("C", "800", {{"900", 100}}, "CONCEPTO");
    // The first two lines fall under A and B. The third is in a listed voucher, but its cost
    // centre has only template C. The last three each miss by one key alone: the voucher, the
    // month or the year.
    line(1000);
    line(1000, "500", "PRV");
    line(1000, "800");
    line(1000, "100", "OTRO");
    line(1000, "100", "NOM", "2026", "11");
    line(1000, "100", "NOM", "2025", "12");
    TOSKA::DISTRIBMCN("2026", "12", TOSKA::voucher_codes("'NOM', 'PRV'"));
    EXPECT_EQ(lines("ANO = '2026' AND MES = '12' AND COMPROBANTE IN ('NOM', 'PRV')"),
              "200:500.00 300:500.00 600:600.00 700:400.00 800:1000.00");
    EXPECT_EQ(lines("NOT (ANO = '2026' AND MES = '12' AND COMPROBANTE IN ('NOM', 'PRV'))"),
              "100:1000.00 100:1000.00 100:1000.00");
}

TEST_F(Distribution, AVoucherListNeverBecomesSQL) {
    EXPECT_EQ(TOSKA::voucher_codes("'NOM','PRV'"), (std::vector<std::string>{"NOM", "PRV"}));
    // Outer quotes and surrounding blanks are dropped, a doubled quote becomes one, and empty
    // entries between commas give no code.
    EXPECT_EQ(TOSKA::voucher_codes(" NOM , 'O''B' ,, "), (std::vector<std::string>{"NOM", "O'B"}));
    templ("A", "100", {{"200", 50}, {"300", 50}});
    line(1000, "100", "NOM");
    line(1000, "100", "O'B");
    for (const char* text : {"') OR ('1'='1", "NOM') OR ('1'='1", "x'y"}) {
        SCOPED_TRACE(text);
        TOSKA::DISTRIBMCN("2026", "12", TOSKA::voucher_codes(text));
        EXPECT_EQ(lines(), "100:1000.00 100:1000.00");
    }
    EXPECT_EQ(rt::failure_count(), 0);
    // A code with a quote is a code like any other.
    TOSKA::DISTRIBMCN("2026", "12", TOSKA::voucher_codes("'O''B'"));
    EXPECT_EQ(lines(), "100:1000.00 200:500.00 300:500.00");
}

TEST_F(Distribution, AFailedAddUndoesTheWholeLineAndTheRestGoesOn) {
    templ("A", "100", {{"200", 60}, {"300", 40}});
    line(1000);
    line(2000);
    // The line of 1000 is split into 600 and 400, and the refused insert is the 400, so the 600
    // meant for the line itself must not remain. The line of 2000 gives 1200 and 800 and never
    // meets the refusal.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "disco lleno", "NEW.VALOR = 400"));
    TOSKA::DISTRIBMCN("2026", "12", {"NOM"});
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    // The line of 1000 stays whole on its cost centre; the line of 2000 is spread.
    EXPECT_EQ(lines(), "100:1000.00 200:1200.00 300:800.00");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(trace_has("la linea queda sin distribuir"));
    EXPECT_TRUE(trace_has(" FIN DISTRIBUCION POR ESTRUCTURA NROADD# 1 NROMOD# 1"));
}

TEST_F(Distribution, ASecondCallSpreadsAgainWhatStillCarriesTheTemplatesCostCentre) {
    // Half of each line stays on the template's own cost centre.
    templ("A", "100", {{"100", 50}, {"200", 50}});
    line(1000);
    TOSKA::DISTRIBMCN("2026", "12", {"NOM"});
    EXPECT_EQ(lines(), "100:500.00 200:500.00");
    // Nothing marks a line as already distributed. The 500 left on 100 is halved again into 250
    // and 250, while the 500 on 200 has no template and stays.
    TOSKA::DISTRIBMCN("2026", "12", {"NOM"});
    EXPECT_EQ(lines(), "100:250.00 200:500.00 200:250.00");
    EXPECT_DOUBLE_EQ(total(), 1000);
}

TEST_F(Distribution, TwoDistributionsAtOnceSpreadEachLineOnce) {
    templ("A", "100", {{"200", 60}, {"300", 40}});
    const int count = 30;
    for (int i = 0; i < count; ++i) line(1000, "100", i % 2 ? "NOM" : "PRV");
    line(1000, "100", "OTRO");
    // Two over the same vouchers, a third over one of them only.
    std::vector<std::thread> runs;
    for (const auto& vouchers :
         {std::vector<std::string>{"NOM", "PRV"}, std::vector<std::string>{"PRV", "NOM"},
          std::vector<std::string>{"NOM"}}) {
        // Each thread needs its own copy of the list: the loop's lists are gone before the threads
        // are joined.
        runs.emplace_back([vouchers] { TOSKA::DISTRIBMCN("2026", "12", vouchers); });
    }
    for (auto& t : runs) t.join();
    // 30 lines of 1000 must give exactly 30 parts of 600 and 30 of 400. A line spread twice would
    // leave an extra part, which the counts or the total of 31000 would show.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE CCOSTO = '200' AND VALOR = 600"),
              std::to_string(count));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE CCOSTO = '300' AND VALOR = 400"),
              std::to_string(count));
    EXPECT_EQ(lines("CCOSTO = '100'"), "100:1000.00");
    EXPECT_DOUBLE_EQ(total(), (count + 1) * 1000.0);
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
