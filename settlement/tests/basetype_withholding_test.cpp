// The base-type policy's withholding of the settlement on Hugo Mejía's (E008) demo header:
// the concept's own grouping "WT" (0995 plus, 0996 minus), the minimum grouping "WM"
// (0997), the earlier deductions "WP" (0998) paid in November, and the codes the line may
// go under: 0992 (minimum), 0993 (own) and 0994 (refund).
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/policies.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

class BaseTypeWithholdingTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"WT", "0995", "Retencion propia"}));
        ASSERT_TRUE(demo::put_grouping({"WT", "0996", "Retencion propia", "-"}));
        ASSERT_TRUE(demo::put_grouping({"WM", "0997", "Retencion minima"}));
        ASSERT_TRUE(demo::put_grouping({"WP", "0998", "Descontado"}));
        ASSERT_TRUE(demo::put_grouping({"PM", "0989", "Minima descontada"}));
        for (const char* code :
             {"0989", "0992", "0993", "0994", "0995", "0996", "0997", "0998", "0999"}) {
            ASSERT_TRUE(demo::put_concept({code, "Retencion", "2", "", ""}));
        }
        GLO.QCAD.free();
        load_buffers();
        accumulate("0995", "12", 50);
        accumulate("0998", "11", 100);
    }
    // "concept value" of the header's lines of the codes, or "none".
    std::string lines_of(const std::string& codes) const {
        const std::string v = testkit::query_joined(
            "SELECT CONCEPTO, VALOR FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO IN (" + codes + ") ORDER BY CNS",
            "{} {}");
        return v.empty() ? "none" : v;
    }
    void accumulate(const char* concept_code, const char* month, double value) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = month;
        a.period = "1";
        a.value = value;
        a.hours_per_day = 7;
        const long m = std::stol(month);
        a.start_date = make_date(m, 1, 2026);
        a.end_date = make_date(m, 15, 2026);
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    // A settlement line with its base and base percentage.
    void line(const char* concept_code, double value, double base, double percent) {
        add_line(concept_code, value, 0, "");
        ASSERT_TRUE(db().exec("UPDATE LQD SET BASE = " + rt::num_text(base) + ", POR_BASE = " +
                              rt::num_text(percent) + " WHERE CNS_LQE = " + std::to_string(header) +
                              " AND CONCEPTO = '" + concept_code + "'"));
    }
    // The lines of the own grouping: 500 and 100 subtracted; 50 accumulated in December.
    void prepare_lines(const Settings& settings, double minimum) {
        prepare(settings);
        line("0995", 500, 10000, 5);
        line("0996", 100, 2000, 1);
        if (minimum != 0) line("0997", minimum, 9000, 3);
        GLO.F_I = make_date(11, 1, 2026);
        GLO.F_F = make_date(11, 30, 2026);
        GLO.MLQBASE = GLO.MLQPRO_BASE = 0;
        LQD.clear();  // no hand-entered line of the concept
    }
};

TEST_F(BaseTypeWithholdingTest, TheGroupingsTotalOfLinesAndTheMonth) {
    prepare_lines({}, 0);
    basetype::Ldf90 p;
    const basetype::WithholdingTotal t = basetype::BASE_RETENCION(p, "WT");
    EXPECT_EQ(t.BASE, 12000) << "bases add whatever the sign";
    EXPECT_EQ(t.PORC, 6);
    EXPECT_EQ(t.VALOR, 400) << "a member of sign \"-\" subtracts";
    EXPECT_EQ(t.VALORACU, 50);
    EXPECT_EQ(t.CPTOACU, "0995");
}

TEST_F(BaseTypeWithholdingTest, TheGreatestWithholdingLine) {
    prepare_lines({}, 0);
    basetype::Ldf90 p;
    p.TBD.AGRUP_CPT_AC = "WT";
    basetype::RETENCION_LQD(p);
    EXPECT_EQ(p.VALOR, 500) << "the greatest line, not the sum";
    EXPECT_EQ(GLO.MLQBASE, 10000);
    EXPECT_EQ(GLO.MLQPRO_BASE, 5);
    basetype::Ldf90 none;
    none.TBD.AGRUP_CPT_AC = "WP";
    basetype::RETENCION_LQD(none);
    EXPECT_EQ(none.VALOR, 0) << "no line of the grouping";
    // Through the policy: the line of the greatest value.
    prepare_lines({{"ldf:TpBase", "RET"}, {"Ldf:Agrup_Cpt_AC", "WT"}}, 0);
    LDF90();
    EXPECT_NE(computed().find("0990 500.0"), std::string::npos) << computed();
}

TEST_F(BaseTypeWithholdingTest, TheGreaterWithholdingLessWhatWasDeducted) {
    const Settings settings = {{"Ldf:Agrup_Cpt_Min", "WM"},
                               {"Ldf:Agrup_Cpt_Pag", "WP"},
                               {"Ldf:Cpt_Min", "0992"},
                               {"Ldf:Cpt_Tra", "0993"}};
    const auto reta = [&](const Settings& s, double minimum, double earlier) {
        if (earlier != 100) accumulate("0998", "11", earlier);
        prepare_lines(s, minimum);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "WT";
        basetype::TPBASE_RETA(p);
        const std::string got = std::to_string(p.ERROR) + " " + TBC.CONCEPTO.clip() + " " +
                                TBC.TIPO.clip() + " " + rt::num_text(p.w_vlr) + " " +
                                rt::num_text(GLO.MLQBASE) + " " + rt::num_text(GLO.MLQPRO_BASE);
        if (earlier != 100) accumulate("0998", "11", 100);
        return got;
    };
    // The own 450 against a minimum of 300, less 100 deducted.
    EXPECT_EQ(reta(settings, 300, 100), "0 0993 1 350 12000 6");
    EXPECT_EQ(reta(settings, 450, 100), "0 0992 1 350 9000 3") << "a tie takes the minimum";
    EXPECT_EQ(reta(settings, 600, 100), "0 0992 1 500 9000 3") << "the greater minimum";
    EXPECT_EQ(reta(settings, 300, 600), "0 0993 1 0 12000 6") << "without a refund concept";
    // The refund concept is a variable of the concept the line goes under by then.
    settlement_kit::put_variable("0993", "Ldf:CptDev", "0994");
    EXPECT_EQ(reta(settings, 300, 600), "0 0994 2 150 12000 6")
        << "more deducted than due: a refund with the other type";
    Settings own_code = settings;
    own_code.pop_back();
    own_code.emplace_back("Ldf:CptDev", "0994");
    EXPECT_EQ(reta(own_code, 300, 600), "0 0994 2 150 12000 6")
        << "the line under the concept's own code";
    EXPECT_EQ(reta({{"Ldf:Agrup_Cpt_Min", "WM"}}, 300, 100).substr(0, 1), "1")
        << "no grouping of earlier deductions";
}

TEST_F(BaseTypeWithholdingTest, TheRetirementMonthsWithholdingWithRefunds) {
    // December's first fortnight closed, so that its payroll counts as paid before.
    demo::PeriodRow r;
    r.year = "2026";
    r.month = "12";
    r.period = "1";
    r.first_day = make_date(12, 1, 2026);
    r.last_day = make_date(12, 15, 2026);
    r.state = "1";
    ASSERT_TRUE(demo::put_period(r)) << rt::driver_message();
    const Settings settings = {
        {"ldf:TpBase", "RETF"},       {"Ldf:Agrup_Cpt_AC", "WT"},   {"Ldf:Agrup_Cpt_Min", "WM"},
        {"Ldf:Agrup_Cpt_PagM", "PM"}, {"Ldf:Agrup_Cpt_PagT", "WP"}, {"Ldf:Cpt_Min", "0992"},
        {"Ldf:Cpt_Tra", "0993"},      {"Ldf:CptDevMin", "0994"},    {"Ldf:CptDevTra", "0999"}};
    const auto retf = [&](double minimum) {
        prepare_lines(settings, minimum);
        GLO.MES = "11";
        LDF90();
        return lines_of("'0992','0993','0994','0999','0990'");
    };
    // The own 450 governs over a minimum of 300; 120 of minimum withheld before comes back.
    accumulate("0989", "12", 120);
    EXPECT_EQ(retf(300), "0994 120.0 0993 450.0");
    EXPECT_EQ(GLO.MES.clip(), "12") << "the retirement date's period for the concepts after it";
    EXPECT_EQ(GLO.F_I, make_date(12, 1, 2026));
    // A minimum of 600 governs: 200 of own withholding before comes back first, then the
    // minimum less the 120 withheld of it.
    accumulate("0998", "12", 200);
    EXPECT_EQ(retf(600), "0999 200.0 0992 480.0");
    // 700 of minimum withheld before: 100 more than due, refunded once under its concept.
    accumulate("0989", "12", 700);
    EXPECT_EQ(retf(600), "0999 200.0 0994 100.0");
}

TEST_F(BaseTypeWithholdingTest, TheWithholdingByTheEmployeesProcedure) {
    // The month withheld 50 under the own grouping (0995) and 50 under 0998, the first
    // procedure's concept.
    accumulate("0998", "12", 50);
    const Settings settings = {{"Ldf:Agrup_Cpt_Min", "WM"}, {"Ldf:Agrup_Cpt_Tra", "WT"},
                               {"Ldf:Agrup_Cpt_Pag", "WP"}, {"Cpt_Pro1", "0998"},
                               {"Cpt_Pro2", "0993"},        {"Ldf:CptDevPr1", "0994"},
                               {"Ldf:CptDevMin", "0999"}};
    const auto retp = [&](const char* procedure, double minimum) {
        prepare_lines(settings, minimum);
        EMP.PROCEDIMTO = procedure;
        basetype::Ldf90 p;
        basetype::TPBASE_RETP(p);
        return std::to_string(p.ERROR) + " " + TBC.CONCEPTO.clip() + " " + rt::num_text(p.w_vlr) +
               " | " + lines_of("'0994','0999'");
    };
    // 450 due less the 50 withheld, under the first procedure's concept, the line written.
    EXPECT_EQ(retp("1", 300), "0 0998 400 | none");
    // The second procedure: the first one's 50 come back under the refund concept that
    // the second procedure's concept names; the concept takes the whole 450.
    EXPECT_EQ(retp("2", 300), "0 0993 450 | none") << "no refund concept: no line";
    EXPECT_TRUE(traced("LDF90 devolucion sin concepto Empleado E008 Valor 50"));
    settlement_kit::put_variable("0993", "Ldf:CptDevPr1", "0994");
    EXPECT_EQ(retp("2", 300), "0 0993 450 | 0994 50.0");
    EXPECT_EQ(retp("1", 450), "1 0990 0 | none") << "equal totals: no line";
    // 80 of minimum withheld before, above the procedure's 50: refunded, the total due.
    accumulate("0997", "12", 80);
    EXPECT_EQ(retp("1", 300), "0 0990 450 | 0999 80.0");
    EXPECT_EQ(retp("1", 0).substr(0, 2), "0 ");
    prepare({{"Ldf:Agrup_Cpt_Tra", "WT"}});
    basetype::Ldf90 p;
    basetype::TPBASE_RETP(p);
    EXPECT_EQ(p.ERROR, 1) << "no minimum grouping";
}

TEST_F(BaseTypeWithholdingTest, TheWithholdingPaidAboveTheProceduresTotal) {
    // The lines give -20 (80 less 100) and December withheld 50: a total of 30 against the 50
    // paid under the first procedure, so 20 come back and the concept itself is not settled.
    const Settings settings = {{"Ldf:Agrup_Cpt_Min", "WM"},
                               {"Ldf:Agrup_Cpt_Tra", "WT"},
                               {"Ldf:Agrup_Cpt_Pag", "WP"},
                               {"Ldf:CptDevPr1", "0994"}};
    prepare(settings);
    line("0995", 80, 1600, 5);
    line("0996", 100, 2000, 5);
    GLO.F_I = make_date(11, 1, 2026);
    GLO.F_F = make_date(11, 30, 2026);
    LQD.clear();
    EMP.PROCEDIMTO = "1";
    basetype::Ldf90 p;
    basetype::TPBASE_RETP(p);
    EXPECT_EQ(std::to_string(p.ERROR) + " " + TBC.CONCEPTO.clip() + " " + rt::num_text(p.w_vlr) +
                  " | " + lines_of("'0994','0999'"),
              "1 0990 0 | 0994 20.0");
}

}  // namespace
