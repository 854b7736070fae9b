// The base-type policy's bases over the whole retirement month on Hugo Mejía's (E008) demo
// header: the non-salary payments above their share (salary 0991 in "GS", non-salary 0992
// in "NS", earlier excess payments 0993 in "NP", refunds under 0994), and the rest hours
// of December (Sundays "D", the 8th a holiday "F", the other days "H") in proportion to the
// pending salary's 77 hours (grouping "GL").
#include <string>

#include "data/globals.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

class BaseTypeMonthTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GS", "0991", "Salarial"}));
        ASSERT_TRUE(demo::put_grouping({"NS", "0992", "No salarial"}));
        ASSERT_TRUE(demo::put_grouping({"NP", "0993", "Exceso pagado"}));
        ASSERT_TRUE(demo::put_grouping({"GZ", "0995", "Nada"}));
        for (const char* code : {"0992", "0993", "0994", "0995"}) {
            ASSERT_TRUE(demo::put_concept({code, "Otro", "1", "", ""}));
        }
        GLO.QCAD.free();
        load_buffers();
        // November's payroll: 1,000,000 of salary and 900,000 not.
        accumulate("0991", 1000000);
        accumulate("0992", 900000);
    }
    void accumulate(const char* concept_code, double value) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "11";
        a.period = "1";
        a.value = value;
        a.hours_per_day = 7;
        a.start_date = make_date(11, 1, 2026);
        a.end_date = make_date(11, 15, 2026);
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    // BNS with the settlement's 200,000 of salary and 300,000 not: "error concept type
    // value" after the routine.
    std::string bns(const Settings& settings, rt::Date retired = make_date(11, 20, 2026),
                    const char* day_worked = "S", const char* grouping = "GS") {
        EXPECT_TRUE(demo::put_settlement_settings(day_worked));
        VLD.F_RET_INCL = day_worked;
        prepare(settings, retired);
        // A re-settlement of the earlier header, when the case names one.
        if (reliquidated_ != 0) {
            LQE.INDRELIQ = "1";
            LQE.CNS_RELIQ = reliquidated_;
        }
        add_line("0991", 200000, 0, "");
        add_line("0992", 300000, 0, "");
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = grouping;
        basetype::TPBASE_BNS(p);
        const std::string got = std::to_string(p.ERROR) + " " + TBC.CONCEPTO.clip() + " " +
                                TBC.TIPO.clip() + " " + rt::num_text(p.w_vlr);
        EXPECT_TRUE(demo::put_settlement_settings("S"));
        VLD.F_RET_INCL = "S";
        return got;
    }

    std::int32_t reliquidated_ = 0;
};

TEST_F(BaseTypeMonthTest, TheNonSalaryPaymentsAboveTheirShare) {
    // 2,400,000 in the month: 40 % is 960,000 of the 1,200,000 not salary.
    const Settings ns = {{"Ldf:Agrup_Cpt_NS", "NS"}};
    const auto with = [&](Settings more) {
        Settings s = ns;
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    EXPECT_EQ(bns(ns), "0 0990 1 240000") << "the default 40 %";
    EXPECT_EQ(bns(with({{"Ldf:PorcNS", "4500"}})), "0 0990 1 120000") << "a share of 45 %";
    EXPECT_EQ(
        bns(with({{"Ldf:PorcNS", "6000"}, {"Ldf:Agrup_Cpt_Pag", "NP"}, {"Ldf:CptDev", "0994"}})),
        "0 0990 1 0")
        << "under the cap, nothing paid before: no refund";
    // The retirement on 1 December with its day counted: November's payroll.
    EXPECT_EQ(bns(ns, make_date(11, 30, 2026)), "0 0990 1 240000") << "the day before's month";
    // Retired on 1 December, not counted: December's, without payroll: 500,000, 40 % of it
    // 200,000 of the 300,000 not salary.
    EXPECT_EQ(bns(ns, make_date(12, 1, 2026), "N"), "0 0990 1 100000") << "December";
    EXPECT_EQ(bns({}), "1 0990 1 0") << "no non-salary grouping";
    EXPECT_EQ(bns(ns, make_date(11, 20, 2026), "S", ""), "0 0990 1 0")
        << "no salary grouping: no line, nothing flagged";
    EXPECT_EQ(bns({{"Ldf:Agrup_Cpt_NS", "GZ"}}, make_date(11, 20, 2026), "S", "GZ"), "1 0990 1 0")
        << "no remuneration in the month";
    // 300,000 paid of it before in November: 60,000 come back.
    accumulate("0993", 300000);
    const Settings earlier = with({{"Ldf:Agrup_Cpt_Pag", "NP"}, {"Ldf:CptDev", "0994"}});
    EXPECT_EQ(bns(earlier), "0 0994 2 60000") << "paid above the excess: a refund";
    EXPECT_EQ(bns(with({{"Ldf:Agrup_Cpt_Pag", "NP"}})), "0 0990 1 -60000")
        << "without a refund concept no line";
    EXPECT_EQ(bns(with({{"Ldf:Agrup_Cpt_Pag", "NP"}, {"Ldf:PorcNS", "3000"}})), "0 0990 1 180000")
        << "less what was paid before";
}

TEST_F(BaseTypeMonthTest, TheRestHoursOfTheMonth) {
    // Retired on 20 December with the day counted: 1 to 21 December, 21 days of 7 hours;
    // 17 of them "H", the 8th "F", three Sundays.
    const auto com = [&](const Settings& settings) {
        prepare(settings, make_date(12, 20, 2026));
        GLO.W_SALH_ACT = 10000;
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "GL";
        basetype::TPBASE_COM(p);
        return p.ERROR != 0 ? std::string("not settled")
                            : rt::num_text(rt::round_to(p.w_Hrs, 0.0001)) + " " +
                                  rt::num_text(rt::round_to(p.w_vlr, 0.01));
    };
    const auto want = [](double rest, double business) {
        const double hours = 77 * rest / business;
        return rt::num_text(rt::round_to(hours, 0.0001)) + " " +
               rt::num_text(rt::round_to(hours * 10000, 0.01));
    };
    EXPECT_EQ(com({{"Ldf:TiposdeDias", "H"}, {"Ldf:Factor", "700"}}), want(147 - 119, 119));
    EXPECT_EQ(com({{"Ldf:TiposdeDias", "HF"}, {"Ldf:Factor", "700"}}), want(147 - 126, 126))
        << "two day types";
    EXPECT_EQ(com({{"Ldf:TiposdeDias", "H"}, {"Ldf:Factor", "800"}}), want(147 - 136, 136))
        << "8 hours a business day";
    // From the payroll period's start, 16 December: six days, five of them "H".
    EXPECT_EQ(com({{"Ldf:TiposdeDias", "H"}, {"Ldf:Factor", "700"}, {"Ldf:TipDias", "p"}}),
              want(42 - 35, 35))
        << "from the period's start";
    EXPECT_EQ(com({{"Ldf:TiposdeDias", "H"}}), "not settled") << "no hours a business day";
    EXPECT_EQ(com({{"Ldf:TiposdeDias", "X"}, {"Ldf:Factor", "700"}}), "not settled")
        << "no business day";
    EXPECT_TRUE(traced("TPBASE_COM horas habiles) Empleado E008 Concepto 0990"));
}

TEST_F(BaseTypeMonthTest, AReSettlementRefundsOnlyTheDifference) {
    // November's payroll shows 300,000 paid of the excess, all of it by the earlier settlement.
    const std::int32_t earlier = add_header("E008", make_date(11, 20, 2026), "1");
    demo::SettlementLineRow l;
    l.header = earlier;
    l.employee = "E008";
    l.retired = make_date(11, 20, 2026);
    l.concept_code = "0990";
    l.value = 300000;
    ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    accumulate("0993", 300000);
    const Settings settings = {
        {"Ldf:Agrup_Cpt_NS", "NS"}, {"Ldf:Agrup_Cpt_Pag", "NP"}, {"Ldf:CptDev", "0994"}};
    reliquidated_ = earlier;
    // O_VALORRELIQ puts back what the earlier settlement paid (240,000 - (300,000 - 300,000));
    // paid above the new excess of 240,000, the 60,000 above it come back.
    EXPECT_EQ(bns(settings), "0 0994 2 60000");
    // Paid less than the new excess: no refund, the excess as computed again.
    accumulate("0993", 100000);
    ASSERT_TRUE(
        db().exec("UPDATE LQD SET VALOR = 100000 WHERE CNS_LQE = " + std::to_string(earlier)));
    EXPECT_EQ(bns(settings), "0 0990 1 240000");
    reliquidated_ = 0;
    EXPECT_EQ(bns(settings), "0 0990 1 140000") << "outside a re-settlement: less the paid";
}

}  // namespace
