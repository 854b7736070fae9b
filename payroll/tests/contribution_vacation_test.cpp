// The vacation of the month in the contribution base: the 90-day vacation vector and its
// counts, the vacation records chosen for it with the salary before a leave and the days
// before a later leave, and the vacation days and value of the month by "IndVac".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contribution_kit.h"
#include "data/tables/cpr.h"
#include "data/tables/vac.h"
#include "demo/affiliations.h"
#include "demo/periods.h"
#include "payroll/ruvak.h"
#include "testkit/movement.h"

namespace {

class ContributionVacationTest : public ContributionBaseTest {
  protected:
    void SetUp() override {
        ContributionBaseTest::SetUp();
        start();
    }
    // The second fortnight of December 2026, the commercial calendar off, an empty vector.
    void start(int fortnight = 2) {
        reset(fortnight);
        NOM.clear();
        VSY.S_SYS_11 = "";
        rt::OpenedHere vac(VAC);
        ASSERT_TRUE(VAC.send_sql("DELETE FROM VAC")) << rt::driver_message();
        VAC.clear();
        for (GloqvacDay& d : RUVAK::MOD.VECTORFECHA) d = GloqvacDay{};
    }
    // A vacation record of the employee, in the table and in the VAC buffer.
    static VacRecord vacation(rt::Date leave, rt::Date back, const char* paid_month = "",
                              const char* paid_period = "", const char* payment_type = "") {
        static std::int16_t sequence = 0;
        rt::OpenedHere vac(VAC);
        VAC.clear();
        VAC.EMPLEADO = kContributionEmployee;
        VAC.ANO = 2026;
        VAC.CNS = ++sequence;
        VAC.F_SAL_R = leave;
        VAC.F_REG_R = back;
        VAC.FSALR = leave;
        VAC.ESTADO = "1";
        if (*paid_month) {
            VAC.INDPER = "1";
            VAC.ANOP = "2026";
            VAC.MESP = paid_month;
            VAC.PRDP = paid_period;
        }
        VAC.TIPO_PAG = payment_type;
        EXPECT_TRUE(VAC.add()) << rt::driver_message();
        return VAC.record();
    }
    // The run's vacation range as the vacation state leaves it.
    static void range(const VacRecord& v, std::uint8_t state) {
        GLO.GLOQVAC.buffer = GloqvacEntry{};
        static_cast<VacRecord&>(GLO.GLOQVAC.buffer) = v;
        GLO.GLOQVAC.buffer.W_VAC = state;
        GLO.GLOQVAC.add();
        GLO.W_VAC = state;
        GLO.F_SAL_R = v.F_SAL_R;
        GLO.F_REG_R = v.F_REG_R;
    }
    // The entries of the vector still holding a day.
    static long days_left() {
        long n = 0;
        for (const GloqvacDay& d : RUVAK::MOD.VECTORFECHA)
            if (d.FECHA.day_number() > 0) ++n;
        return n;
    }
};

// The vector laid from one record and counted, each case from a cleared vector.
TEST_F(ContributionVacationTest, TheVacationVector) {
    struct Case {
        const char* name;
        int fortnight;
        rt::Date leave, back;
        const char *way, *paid, *day31, *payment_type;
        rt::Date period_end;  // 0: the fortnight's
        double days, in_period, next;
    };
    const rt::Date no{};
    for (const Case& c : {
             // Inside the fortnight's window: the 14th and 15th of a vacation to the 21st.
             Case{"dentro del mes", 1, make_date(12, 14, 2026), make_date(12, 22, 2026), "", "", "",
                  "", no, 2, 2, 0},
             // "PagVacMes" "S" counts the whole month; a 31st only with "VAC:DIA31" "2".
             Case{"mes completo", 2, make_date(12, 28, 2026), make_date(1, 5, 2027), "", "S", "",
                  "", no, 3, 3, 0},
             Case{"mes completo con el 31", 2, make_date(12, 28, 2026), make_date(1, 5, 2027), "",
                  "S", "2", "", no, 4, 4, 0},
             // Paid by month, way "T": laid to the period's end, the 31st added at the end of
             // a month whose last period ends on the 30th.
             Case{"por mes hasta el 30", 2, make_date(12, 25, 2026), make_date(1, 4, 2027), "T",
                  "N", "", "S", make_date(12, 30, 2026), 6, 6, 0},
             Case{"por mes con el 31", 2, make_date(12, 25, 2026), make_date(1, 4, 2027), "T", "N",
                  "2", "S", make_date(12, 30, 2026), 7, 6, 1},
             // Way "C" counts the days after the period of a vacation in course up to its end.
             Case{"despues del periodo", 2, make_date(12, 28, 2026), make_date(1, 5, 2027), "C",
                  "S", "", "", no, 7, 3, 4},
         }) {
        SCOPED_TRACE(c.name);
        start(c.fortnight);
        if (c.period_end.day_number() > 0) {
            GLO.F_F = c.period_end;
            GLO.F_FINAL = c.period_end;
        }
        contribution::Lq67s p;
        p.TBC.BSCVAC_VECT = c.way;
        p.TBC.PAGVACMES = c.paid;
        p.TBC.VAC31 = c.day31;
        const VacRecord v = vacation(c.leave, c.back, "", "", c.payment_type);
        range(v, 1);
        p.CREARVECTORFECHAS();
        p.CONTAR_VFEC();
        EXPECT_DOUBLE_EQ(p.w_Dias, c.days);
        EXPECT_EQ(p.LOC.DIASMESACT, c.in_period);
        EXPECT_DOUBLE_EQ(p.W_DIASSIG, c.next);
        EXPECT_EQ(p.LOC.DIASMESSAL + p.LOC.DIASMESREG, c.days);
    }
}

// The counts by the way a vacation is paid and by the vacation state of each day.
TEST_F(ContributionVacationTest, TheCountsByPaymentAndState) {
    // "PagVacMes" "N", state 2, way blank: to the day before a return after the month, and
    // only the days the vacation state marked with state 2.
    contribution::Lq67s p;
    p.TBC.PAGVACMES = "N";
    GLO.W_VAC = 2;
    GLO.F_REG_R = make_date(1, 5, 2027);
    auto& days = RUVAK::MOD.VECTORFECHA;
    for (int i = 0; i < 5; ++i) {
        days[static_cast<std::size_t>(i)].FECHA = make_date(12, 16, 2026) + i;
        days[static_cast<std::size_t>(i)].VACACIONES = "V";
        days[static_cast<std::size_t>(i)].WVAC = i == 2 ? "3" : "2";
    }
    days[5].FECHA = make_date(1, 5, 2027);
    days[5].VACACIONES = "V";
    days[5].WVAC = "2";
    p.CONTAR_VFEC();
    EXPECT_DOUBLE_EQ(p.w_Dias, 4);  // the 16th, 17th, 19th and 20th
    EXPECT_EQ(days_left(), 2);      // the 18th and the return day stay
    // Way "H" counts every vacation day of the window, whatever its state.
    contribution::Lq67s h;
    h.TBC.PAGVACMES = "N";
    h.TBC.BSCVAC_VECT = "H";
    h.CONTAR_VFEC();
    EXPECT_DOUBLE_EQ(h.w_Dias, 1);
    EXPECT_EQ(days[5].FECHA, make_date(1, 5, 2027));

    // Several ranges: from the leave to the return day itself, way blank; from the period's
    // start to the day before the return, way "H".
    for (const auto& [way, left] :
         {std::pair{"", make_date(12, 19, 2026)}, std::pair{"H", make_date(12, 25, 2026)}}) {
        SCOPED_TRACE(way);
        start();
        GLO.W_VAC = 9;
        TNM.DIAS_P = 30;
        GLO.F_SAL_R = make_date(12, 20, 2026);
        GLO.F_REG_R = make_date(12, 25, 2026);
        for (int i = 0; i < 7; ++i) {
            days[static_cast<std::size_t>(i)].FECHA = make_date(12, 19, 2026) + i;
            days[static_cast<std::size_t>(i)].VACACIONES = "V";
        }
        contribution::Lq67s q;
        q.TBC.PAGVACMES = "N";
        q.TBC.BSCVAC_VECT = way;
        q.CONTAR_VFEC();
        EXPECT_DOUBLE_EQ(q.w_Dias, 6);
        ASSERT_EQ(days_left(), 1);
        for (const GloqvacDay& d : days) {
            if (d.FECHA.day_number() > 0) {
                EXPECT_EQ(d.FECHA, left);
            }
        }
    }

    // A record paid in an earlier month counts each day also as paid earlier (way "C"), and
    // a record of an earlier month its days as carried over.
    start();
    contribution::Lq67s c;
    c.TBC.BSCVAC_VECT = "C";
    c.LOC.PERIDOANT = 1;
    const VacRecord v = vacation(make_date(12, 21, 2026), make_date(12, 24, 2026), "11", "2");
    range(v, 2);
    c.CREARVECTORFECHAS();
    c.CONTAR_VFEC();
    EXPECT_DOUBLE_EQ(c.w_Dias, 3);
    EXPECT_DOUBLE_EQ(c.W_DIASVA, 3);
    EXPECT_DOUBLE_EQ(c.W_DIASANT, 3);
}

// The vector holds 90 days; a day already laid is marked again, not laid twice.
TEST_F(ContributionVacationTest, TheVectorsNinetyDays) {
    contribution::Lq67s p;
    vacation(make_date(12, 1, 2026), make_date(12, 11, 2026));
    p.CREARVECTORFECHAS();
    vacation(make_date(12, 6, 2026), make_date(12, 16, 2026));
    p.CREARVECTORFECHAS();
    EXPECT_EQ(days_left(), 15);
    EXPECT_DOUBLE_EQ(p.LOC.F_SALINI, make_date(12, 1, 2026).day_number());
    vacation(make_date(12, 1, 2026), make_date(12, 1, 2026) + 120);
    p.CREARVECTORFECHAS();
    EXPECT_EQ(days_left(), 90);
    EXPECT_EQ(RUVAK::MOD.VECTORFECHA[89].FECHA, make_date(12, 1, 2026) + 89);
}

// February's missing days of a commercial month, by the vacation over its end.
TEST_F(ContributionVacationTest, FebruarysDaysInTheCount) {
    GLO.ANO = "2027";
    GLO.MES = "02";
    GLO.F_I = make_date(2, 1, 2027);
    GLO.F_F = make_date(2, 28, 2027);
    GLO.F_INICIAL = make_date(2, 16, 2027);
    GLO.F_FINAL = make_date(2, 28, 2027);
    NOM.CALENDARIO = "C";
    for (const auto& [back, days] :
         {std::pair{make_date(3, 1, 2027), 11.0}, std::pair{make_date(2, 27, 2027), 7.0}}) {
        for (GloqvacDay& d : RUVAK::MOD.VECTORFECHA) d = GloqvacDay{};
        contribution::Lq67s p;
        vacation(make_date(2, 20, 2027), back);
        GLO.F_SAL_R = make_date(2, 20, 2027);
        GLO.F_REG_R = back;
        p.CREARVECTORFECHAS();
        p.CONTAR_VFEC();
        EXPECT_DOUBLE_EQ(p.w_Dias, days);
        EXPECT_EQ(p.LOC.DIASMESACT, days);
        EXPECT_EQ(p.LOC.DIASMESSAL, days);
    }
}

// The records the vector rule takes, with continuity, the salary of the days before a
// leave paid in an earlier period and of the days before a later leave.
TEST_F(ContributionVacationTest, TheRecordsChosen) {
    // "T" with "LiqContinuidad": two records of this month's period, the second leaving on
    // the first's return, are one vacation with the first's dates.
    for (const auto& [continuity, chain_leave] :
         {std::pair{"S", make_date(12, 1, 2026)}, std::pair{"N", rt::Date{}}}) {
        SCOPED_TRACE(continuity);
        start();
        GLO.W_VAC = 1;
        vacation(make_date(12, 1, 2026), make_date(12, 16, 2026), "12", "1");
        vacation(make_date(12, 16, 2026), make_date(12, 31, 2026), "12", "1");
        contribution::Lq67s p;
        p.TBC.BSCVAC_VECT = "T";
        p.TBC.LIQCONTINUIDAD = continuity;
        p.MOVER_VAC_VECT();
        EXPECT_EQ(p.LOCQVAC.records(), 2);
        EXPECT_EQ(p.FECHASAL, chain_leave.day_number());
        EXPECT_EQ(p.FSALREALO, chain_leave.day_number());
        EXPECT_EQ(days_left(), 30);
    }
    // "A1" takes none; "H" without a vacation state drops a record of an earlier month.
    for (const auto& [rule, taken] : {std::pair{"A1", 0L}, std::pair{"H", 0L}}) {
        SCOPED_TRACE(rule);
        start();
        vacation(make_date(12, 20, 2026), make_date(12, 24, 2026), "11", "2");
        contribution::Lq67s p;
        p.TBC.BSCVAC_VECT = rule;
        p.MOVER_VAC_VECT();
        EXPECT_EQ(p.LOCQVAC.records(), taken);
    }
    // "C": a leave on the 31st is taken as the 30th for a month that ends on the 30th.
    start();
    GLO.F_F = make_date(12, 30, 2026);
    GLO.W_VAC = 2;
    vacation(make_date(12, 31, 2026), make_date(1, 10, 2027), "12", "2");
    contribution::Lq67s last;
    last.TBC.BSCVAC_VECT = "C";
    last.MOVER_VAC_VECT();
    EXPECT_EQ(last.LOCQVAC.records(), 1);

    // "C" with a vacation paid in November's second fortnight leaving on 10 December: the
    // 9 days before it at November's ordinary salary, 1,050,000 for 105 hours, 63 hours
    // of 7: 630,000; the range of the month before ends on the 9th. Its days are not summed
    // to this month, nor paid in it.
    start();
    run_kit::put_grouping_entry("ORD", "0001");
    run_kit::put_accumulation(kContributionEmployee, "0001", "11", "2", 1'050'000, 105);
    GLO.W_VAC = 2;
    vacation(make_date(12, 10, 2026), make_date(12, 20, 2026), "11", "2");
    contribution::Lq67s c;
    c.TBC.BSCVAC_VECT = "C";
    c.TBC.AGRUP_CPT_ORD = "ORD";
    c.Fact = 1;
    {
        rt::OpenedHere cpr(CPR);
        CPR.clear();
        CPR.ANO = "2026";
        CPR.MES = "12";
        CPR.PERIODO = "2";
    }
    c.MOVER_VAC_VECT();
    ASSERT_EQ(c.LOCQVAC.records(), 1);
    EXPECT_DOUBLE_EQ(c.W_DIASA, 9);
    EXPECT_DOUBLE_EQ(c.W_BasSalAnt, 630'000);
    EXPECT_DOUBLE_EQ(c.FchIniIBC, make_date(12, 1, 2026).day_number());
    EXPECT_DOUBLE_EQ(c.FchFinIBC, make_date(12, 9, 2026).day_number());
    EXPECT_EQ(c.LOCQVAC.entries()[0].SUMA.clip(), "0");
    EXPECT_EQ(c.LOCQVAC.entries()[0].PAGO.clip(), "0");
    EXPECT_EQ(c.LOCQVAC.entries()[0].MES.str(), "12");
    // The period record the run had stays in the buffer.
    EXPECT_EQ(CPR.PERIODO.clip(), "2");
    EXPECT_EQ(CPR.MES.clip(), "12");

    // The cut-off date's hours per day: periods up to it had 8-hour days, so November's
    // 1,050,000 for 105 hours gives 9 days of 8 hours, 720,000, and the days stay 9.
    start();
    GLO.W_VAC = 2;
    vacation(make_date(12, 10, 2026), make_date(12, 20, 2026), "11", "2");
    contribution::Lq67s cut;
    cut.TBC.BSCVAC_VECT = "C";
    cut.TBC.AGRUP_CPT_ORD = "ORD";
    cut.TBC.F_CORTE = make_date(12, 31, 2026).day_number();
    cut.Fact = 1;
    cut.MOVER_VAC_VECT();
    EXPECT_DOUBLE_EQ(cut.W_BasSalAnt, 720'000);
    EXPECT_DOUBLE_EQ(cut.W_DIASA, 9);
    EXPECT_DOUBLE_EQ(cut.TBC.HRSDIACORTE, 8);

    // Paid in this period, leaving after the month: the days from the 1st of January to
    // the leave at the hourly salary (a leave on a 31st counts that day).
    for (const auto& [leave, days] :
         {std::pair{make_date(1, 5, 2027), 4.0}, std::pair{make_date(1, 31, 2027), 31.0}}) {
        start();
        vacation(leave, leave + 10, "12", "2");
        contribution::Lq67s s;
        s.TBC.BSCVAC_VECT = "C";
        s.Fact = 1;
        s.MOVER_VAC_VECT();
        EXPECT_EQ(s.LOCQVAC.records(), 1);
        EXPECT_DOUBLE_EQ(s.LOC.DIAS_SAL_SIG, days);
        EXPECT_DOUBLE_EQ(s.LOC.VLR_SAL_SIG, days * 7 * 10'000);
        EXPECT_EQ(s.LOC.ININOVEDAD, make_date(1, 1, 2027).day_number());
    }
}

// The vacation of the month by "IndVac", on one vacation from the 20th of December back on
// the 5th of January, in the second fortnight: 12 days of the period (20 to 31).
TEST_F(ContributionVacationTest, TheVacationOfTheMonthByIndVac) {
    run_kit::put_grouping_entry("VACA", "0150");
    struct Case {
        const char *mode, *grouping;
        double days, value;
    };
    for (const Case& c : {
             Case{"N", "VACA", 0, 0},
             Case{"P", "", 0, 0},
             Case{"ZZ", "", 0, 0},
             // At the hourly salary: 10,000 x 7 x 12.
             Case{"V", "", 12, 840'000},
             Case{"HB", "", 12, 840'000},
             // At the vacation grouping's average of the period: 1,050,000 for 70 hours.
             Case{"P", "VACA", 12, 1'260'000},
             Case{"ZZ", "VACA", 12, 1'260'000},
             // Begun inside the period, "VV" counts as the standard way.
             Case{"VV", "VACA", 12, 1'260'000},
         }) {
        SCOPED_TRACE(c.mode);
        start();
        testkit::record_line("0150", 1'050'000, 70);
        const VacRecord v = vacation(make_date(12, 20, 2026), make_date(1, 5, 2027));
        range(v, 2);
        contribution::Lq67s p;
        p.TBC.INDVAC = c.mode;
        p.TBC.AGRUP_CPT_VC = c.grouping;
        p.Fact = 1;
        p.BUSCARVACMES();
        EXPECT_DOUBLE_EQ(p.w_Dias, c.days);
        EXPECT_NEAR(p.VVac, c.value, 1e-6);
    }
    // "VV" for a vacation begun before the period: the days and value of its movement.
    start();
    testkit::record_line("0150", 700'000, 70);
    range(vacation(make_date(11, 25, 2026), make_date(12, 22, 2026)), 3);
    contribution::Lq67s late;
    late.TBC.INDVAC = "VV";
    late.TBC.AGRUP_CPT_VC = "VACA";
    late.Fact = 1;
    late.BUSCARVACMES();
    EXPECT_DOUBLE_EQ(late.w_Dias, 10);
    EXPECT_DOUBLE_EQ(late.VVac, 700'000);

    // The commercial calendar counts a 31st like any day of the formula.
    start();
    NOM.CALENDARIO = "C";
    range(vacation(make_date(12, 20, 2026), make_date(1, 5, 2027)), 2);
    contribution::Lq67s commercial;
    commercial.TBC.INDVAC = "V";
    commercial.Fact = 1;
    commercial.BUSCARVACMES();
    EXPECT_DOUBLE_EQ(commercial.w_Dias, 12);

    // "RstDiasVac": the days of the period before the leave and after the return are taken
    // off; never below none.
    start();
    range(vacation(make_date(12, 20, 2026), make_date(12, 25, 2026)), 2);
    contribution::Lq67s off;
    off.TBC.INDVAC = "HB";
    off.TBC.RSTDIASVAC = "S";
    off.Fact = 1;
    off.BUSCARVACMES();
    EXPECT_DOUBLE_EQ(off.VVac, 5 * 70'000);
    EXPECT_DOUBLE_EQ(off.w_Dias, 0);  // 5 - 12 - 9

    // "Salfijo" "RSV" skips the records of state "3": nothing left counts nothing.
    start();
    {
        rt::OpenedHere vac(VAC);
        vacation(make_date(12, 20, 2026), make_date(1, 5, 2027));
        VAC.ESTADO = "3";
        ASSERT_TRUE(VAC.put());
    }
    GLO.F_SAL_R = make_date(12, 20, 2026);
    GLO.F_REG_R = make_date(1, 5, 2027);
    contribution::Lq67s rsv;
    rsv.TBC.INDVAC = "V";
    rsv.TBC.SALFIJO = "RSV";
    rsv.Fact = 1;
    rsv.BUSCARVACMES();
    EXPECT_DOUBLE_EQ(rsv.w_Dias, 0);
    EXPECT_DOUBLE_EQ(rsv.FchSalVac, 0);
}

// A record paid by month is split at the end of its leave month.
TEST_F(ContributionVacationTest, ARecordPaidByMonthInTwoEntries) {
    range(vacation(make_date(12, 20, 2026), make_date(1, 5, 2027), "", "", "S"), 2);
    contribution::Lq67s p;
    p.TOMARVACMES();
    ASSERT_EQ(p.LOCQVAC.records(), 2);
    EXPECT_EQ(p.LOCQVAC.entries()[0].F_REG_R, make_date(12, 31, 2026));
    EXPECT_EQ(p.LOCQVAC.entries()[1].F_SAL_R, make_date(1, 1, 2027));
    EXPECT_EQ(p.LOC.F_SAL_R, make_date(1, 1, 2027).day_number());
}

// The days paid by the payment period, and a last day on the 30th moved to the 31st only
// in a month of 31 days.
TEST_F(ContributionVacationTest, ThePaidPeriodsDays) {
    struct Case {
        int month;
        rt::Date leave, back;
        double days;
        std::int32_t moved;
    };
    for (const Case& c : {Case{3, make_date(3, 16, 2027), make_date(3, 31, 2027), 16, 1},
                          Case{4, make_date(4, 16, 2027), make_date(5, 1, 2027), 15, 0}}) {
        SCOPED_TRACE(c.month);
        start();
        GLO.ANO = "2027";
        GLO.MES = c.month == 3 ? "03" : "04";
        GLO.F_I = make_date(c.month, 1, 2027);
        GLO.F_F = make_date(c.month, c.month == 3 ? 31 : 30, 2027);
        GLO.F_INICIAL = make_date(c.month, 16, 2027);
        GLO.F_FINAL = GLO.F_F;
        {
            rt::OpenedHere vac(VAC);
            vacation(c.leave, c.back, c.month == 3 ? "03" : "04", "1");
            VAC.ANO = 2027;
            ASSERT_TRUE(VAC.put());
        }
        contribution::Lq67s p;
        p.TBC.INDVAC = "VA1";
        p.TBC.PAGAVACDIA31 = "S";
        p.BUSCARVACMES();
        EXPECT_DOUBLE_EQ(p.w_Dias, c.days);
        EXPECT_EQ(p.LOC.DIA31, c.moved);
    }
}

// The self-assessment way: the vector from the vacation table, its days and the base of
// the month before the leave (November's declared 3,150,000: 105,000 a day).
TEST_F(ContributionVacationTest, TheBaseOfTheMonthBeforeTheLeave) {
    demo::AffiliationRow a;
    a.employee = kContributionEmployee;
    a.document = EMP.DOCTO_IDENT.str();
    a.entity = "AFP01";
    a.service = "PE";
    ASSERT_TRUE(demo::put_affiliation(a)) << rt::driver_message();
    demo::DeclaredMonthRow m;
    m.year = "2026";
    m.month = "11";
    m.entity = "AFP01";
    m.service = "PE";
    m.employee = kContributionEmployee;
    m.document = EMP.DOCTO_IDENT.str();
    m.base = 3'150'000;
    ASSERT_TRUE(demo::put_declared_month(m)) << rt::driver_message();
    start();
    RUVAK::MOD.QESE.buffer.SERVICIO = "PE";
    range(vacation(make_date(12, 20, 2026), make_date(1, 5, 2027)), 2);
    contribution::Lq67s p;
    p.TBC.INDVAC = "AMA";
    p.TBC.BSCVAC_VECT = "T";
    p.TBC.VLR_1 = 30;
    p.Fact = 1;
    p.BUSCARVACMES();
    EXPECT_DOUBLE_EQ(p.w_Dias, 12);
    EXPECT_DOUBLE_EQ(p.VVac, 12 * 105'000);
    EXPECT_EQ(p.LOCQVAC.records(), 1);
    ASSERT_EQ(p.QIBC.records(), 1);
    EXPECT_EQ(p.QIBC.entries()[0].PERIODO.str(), "202611");
    // "BscVac_vect" "N": the days from the movement's hours instead of the vector.
    run_kit::put_grouping_entry("VACA", "0150");
    start();
    testkit::record_line("0150", 0, 35);
    RUVAK::MOD.QESE.buffer.SERVICIO = "PE";
    range(vacation(make_date(12, 20, 2026), make_date(1, 5, 2027)), 2);
    contribution::Lq67s n;
    n.TBC.INDVAC = "AMA";
    n.TBC.BSCVAC_VECT = "N";
    n.TBC.AGRUP_CPT_VC = "VACA";
    n.Fact = 1;
    n.BUSCARVACMES();
    EXPECT_DOUBLE_EQ(n.w_Dias, 5);
    EXPECT_DOUBLE_EQ(n.VVac, 5 * 105'000);
    // Another way, with a vacation in course: the vector of the run's vacation ranges, its
    // days of state 2 counted (the 31st is no vacation day by default): 11.
    start();
    RUVAK::MOD.QESE.buffer.SERVICIO = "PE";
    range(vacation(make_date(12, 20, 2026), make_date(1, 5, 2027)), 2);
    for (int i = 0; i < 16; ++i) {
        GloqvacDay& d = GLO.GLOQVAC.buffer.FECHAS[static_cast<std::size_t>(i)];
        d.FECHA = make_date(12, 20, 2026) + i;
        d.VACACIONES = "V";
        d.WVAC = "2";
    }
    ASSERT_TRUE(GLO.GLOQVAC.put());
    contribution::Lq67s runs;
    runs.TBC.INDVAC = "AMA";
    runs.TBC.BSCVAC_VECT = "R";
    runs.Fact = 1;
    runs.BUSCARVACMES();
    EXPECT_EQ(runs.LOCQVAC.records(), 1);
    EXPECT_DOUBLE_EQ(runs.w_Dias, 11);
    EXPECT_DOUBLE_EQ(runs.VVac, 11 * 105'000);
    // Without an affiliation to the service there is no base of the month before.
    start();
    RUVAK::MOD.QESE.buffer.SERVICIO = "SALUD";
    range(vacation(make_date(12, 20, 2026), make_date(1, 5, 2027)), 2);
    contribution::Lq67s none;
    none.TBC.INDVAC = "AMA";
    none.TBC.BSCVAC_VECT = "T";
    none.Fact = 1;
    none.BUSCARVACMES();
    EXPECT_DOUBLE_EQ(none.w_Dias, 12);
    EXPECT_DOUBLE_EQ(none.VVac, 0);
}

// The walk over the records: two records of one payment period, the second continuing the
// first, valued with the first's real leave date; the sum, or the last value.
TEST_F(ContributionVacationTest, TheWalkOverTheRecords) {
    for (const auto& [way, review, summed] :
         {std::tuple{"", "S", true}, std::tuple{"", "", false}, std::tuple{"C", "", true}}) {
        SCOPED_TRACE(std::string(way) + "/" + review);
        start();
        contribution::Lq67s p;
        p.TBC.INDVAC = "AMA_M";
        p.TBC.BSCVAC_VECT = way;
        p.TBC.REVISAVACIND = review;
        p.TBC.VLR_1 = 30;
        p.TBC.CAMBIAFECHAIBC = "";
        p.Fact = 1;
        const VacRecord first =
            vacation(make_date(12, 16, 2026), make_date(12, 21, 2026), "12", "2");
        const VacRecord second =
            vacation(make_date(12, 21, 2026), make_date(12, 24, 2026), "12", "2");
        for (const VacRecord& r : {first, second}) {
            p.LOCQVAC.buffer = contribution::LocqvacEntry{};
            static_cast<VacRecord&>(p.LOCQVAC.buffer) = r;
            p.LOCQVAC.buffer.REGREAL = r.F_SAL_R;
            p.LOCQVAC.buffer.SUMA = "1";
            p.LOCQVAC.buffer.PAGO = "1";
            p.LOCQVAC.add();
        }
        GLO.F_SAL_R = make_date(12, 16, 2026);
        GLO.F_REG_R = make_date(12, 24, 2026);
        p.w_Dias = 8;
        p.REVISAR_VAC();
        // No declared month: each record at the basic salary's day of 70,000, its days.
        const double last = 3 * 70'000.0;
        EXPECT_DOUBLE_EQ(p.VVac, summed ? 8 * 70'000.0 : last);
        EXPECT_DOUBLE_EQ(p.w_Dias, 8);  // put back
        EXPECT_EQ(GLO.F_REG_R, make_date(12, 24, 2026));
        if (std::string(way) == "C") {
            EXPECT_EQ(p.FSalReal, make_date(12, 16, 2026).day_number());
        }
    }
}

}  // namespace
