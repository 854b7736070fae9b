// The pending salary of the final settlement on Hugo Mejía (E008, 2,700,000 a month, 7-hour
// days, 210 hours a month): where its amount comes from, how the days of the stretch are
// counted and subtracted, the salary change, the re-settlement and the lines it records.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/periods.h"
#include "runtime/trace.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Runs the pending salary policy LDF06 for concept 0001 and compares the recorded lines as text:
// concept, hours, value and base of each. The steps keep one order: settings and table rows, then
// dates() with the last paid day and the retirement, then position(), then whatever a case changes
// in the buffers, then LDF06. A change made in the buffers before position() could be lost when it
// fills them.
class PendingSalaryTest : public settlement_kit::PolicyCallTest {
  protected:
    void put_settings(const Settings& settings) {
        // The earlier settings go first, so put_settings({}) leaves the concept with none, which
        // the closing checks of several tests depend on.
        remove_settings("0001");
        for (const auto& [name, value] : settings) put_variable("0001", name, value);
    }
    // A line of the header in the table, by hand or not.
    void add_line(const char* concept_code, double hours, double value, const char* manual) {
        // This writes the table and not the LQD buffer; a case that wants the policy to meet the
        // line as the concept's own also has to read it into LQD. The retirement date is fixed at
        // 11 December, whatever dates the case runs with.
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = concept_code;
        l.hours = hours;
        l.value = value;
        l.manual = manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    void add_novelty(const char* concept_code, double hours, double value) {
        // The row belongs to the first period of December 2026, the same period that one case
        // names through "Ldf:Ano", "Ldf:Mes" and "Ldf:Prd". Hours with a value of 0 are left for
        // the policy to value.
        ASSERT_TRUE(db().exec(
            "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
            "VALOR, F_NOVEDAD, F_P_LIQ) VALUES ('01', '01', '2026', '12', '1', 'E008', '" +
            std::string(concept_code) + "', " + std::to_string(hours) + ", " +
            std::to_string(value) + ", '20261210', '20261210')"));
    }
};

TEST_F(PendingSalaryTest, TheAmountComesFromTheHandEnteredLineTheNoveltiesOrTheDays) {
    ASSERT_TRUE(demo::put_grouping({"NOVP", "0030", "Horas reportadas"}));
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;  // after the buffers are positioned
        rt::Date last_paid;
        std::string lines;
        // Left empty, the trace is not checked for that case.
        const char* trace = "";
    };
    const rt::Date nov30 = make_date(11, 30, 2026);
    // From 1 to 11 December there are 11 days: 11 x 7 = 77 hours and 11 x 2,700,000 / 30 =
    // 990,000. An hour is worth 2,700,000 / 210, so 14 hours make 180,000, whether entered by hand
    // or reported. A reported value is kept as it is: 7 hours would be worth 90,000, but the
    // 123,456 reported is what the line carries.
    const Case cases[] = {
        {"the days from the last payment", {}, nullptr, nov30, "0001 77.0 990000.0 2700000.0"},
        {"a hand-entered value stands",
         {},
         [&] {
             // The value stands without hours, yet the line ends with the base of 2,700,000, which
             // is not set here: the policy fills it in. The row must be fetched by next(), since a
             // query sent without it would leave no line in the buffer to govern.
             add_line("0001", 0, 500000, "1");
             rt::OpenedHere lqd(LQD);
             ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0001'") && LQD.next());
         },
         nov30,
         "0001 0.0 500000.0 2700000.0"},
        {"hand-entered hours at the hourly salary",
         {},
         [&] {
             // With hours and no value, the amount is 14 x 2,700,000 / 210 = 180,000 and the 11
             // days of the stretch are not counted.
             add_line("0001", 14, 0, "1");
             rt::OpenedHere lqd(LQD);
             ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0001'") && LQD.next());
         },
         nov30,
         "0001 14.0 180000.0 2700000.0"},
        {"a hand-entered line of nothing computes nothing",
         {},
         [&] {
             // The hand mark alone is enough to stop the calculation: the line keeps its zeros,
             // base included, and the policy does not fall back on the 990,000 of the days.
             add_line("0001", 0, 0, "1");
             rt::OpenedHere lqd(LQD);
             ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0001'") && LQD.next());
         },
         nov30,
         "0001 0.0 0.0 0.0"},
        {"reported hours of the grouping, valued",
         {{"Ldf:AgrupaValor", "NOVP"}},
         [&] { add_novelty("0030", 14, 0); },
         nov30,
         "0001 14.0 180000.0 2700000.0"},
        {"a reported value, of the period the settings name",
         {{"Ldf:AgrupaValor", "NOVP"}, {"Ldf:Ano", "2026"}, {"Ldf:Mes", "12"}, {"Ldf:Prd", "1"}},
         [&] { add_novelty("0030", 7, 123456); },
         nov30,
         "0001 7.0 123456.0 2700000.0"},
        {"only what is reported, and nothing is",
         {{"Ldf:AgrupaValor", "NOVP"}, {"Ldf:NpagRep", "S"}},
         nullptr,
         nov30,
         ""},
        {"nothing reported: the days",
         {{"Ldf:AgrupaValor", "NOVP"}},
         nullptr,
         nov30,
         "0001 77.0 990000.0 2700000.0"},
        {"not paid", {{"Ldf:Npag", "S"}}, nullptr, nov30, ""},
        {"no date of last payment",
         {},
         nullptr,
         rt::no_date,
         "",
         "Indique ultimo pago de nomina POLTICA LDF06"},
        {"a whole month",
         {{"Ldf:Completo", "S"}},
         nullptr,
         nov30,
         "0001 210.0 2700000.0 2700000.0"},
        {"a whole month, but the payroll paid up to the end of pay",
         {{"Ldf:Completo", "S"}, {"Ldf:CtrolFUlPago", "s"}},
         nullptr,
         make_date(12, 11, 2026),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_settings(c.settings);
        remove_lines();
        // Two cases report hours under concept 0030 in the same period; a row left behind would
        // change the amount of the cases that follow.
        ASSERT_TRUE(db().exec("DELETE FROM NVN WHERE EMPLEADO = 'E008'"));
        // Emptied for each case, so that a message found afterwards was written by this call.
        rt::empty_trace_file();
        dates(c.last_paid, make_date(12, 11, 2026));
        position("0001");
        // The hand-entered cases leave their row in LQD, so they must run after position() and
        // directly before the policy.
        if (c.setup) c.setup();
        LDF06();
        EXPECT_EQ(lines(), c.lines);
        if (*c.trace) {
            EXPECT_TRUE(traced(c.trace));
        }
    }
}

TEST_F(PendingSalaryTest, TheDaysOfTheStretch) {
    // The absence is in the table for all the cases, but it shows just where "Ldf:DiasLab" asks
    // for it: 14 at 7 a day are two days, and 11 - 2 = 9. The other cases on the same stretch
    // still start from 11 days.
    ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-H73", make_date(12, 2, 2026), 14}));
    ASSERT_TRUE(demo::put_grouping({"NOVP", "0030", "Horas reportadas"}));
    ASSERT_TRUE(demo::put_grouping({"LQDR", "0031", "Horas pagadas en la liquidación"}));
    struct Case {
        const char* what;
        rt::Date last_paid, retired;
        Settings settings;
        // The one figure expected of a case; the line's hours and value are worked out from it in
        // the loop.
        double days;
        std::function<void()> setup = nullptr;
    };
    const rt::Date nov30 = make_date(11, 30, 2026), dec11 = make_date(12, 11, 2026);
    // The names leave out the year: this 31 December is of 2025, so that January 2026 is the whole
    // stretch, while `dec31` in the test of the recorded lines is of 2026.
    const rt::Date dec31 = make_date(12, 31, 2025), jan31 = make_date(1, 31, 2026);
    const rt::Date jan15 = make_date(1, 15, 2026), jan15_28 = make_date(1, 15, 2028);
    // In months of 30, from 16 January to 28 February are 15 + 30 = 45 days, because the last day
    // of February completes the month; to the 27th they are 15 + 27 = 42, and to the 28th of a
    // leap year 15 + 28 = 43. In calendar days they are 16 + 28 = 44. Hired on 5 December, he is
    // paid 5 to 11, 7 days; a contract ending on the 8th gives 8. With the absence and the holiday
    // both taken off, 11 - 2 - 1 = 8.
    const Case cases[] = {
        {"a 31-day month in months of 30", dec31, jan31, {}, 30},
        {"a 31-day month in calendar days", dec31, jan31, {{"Ldf:TipCld", "J"}}, 31},
        {"the 31st counted on request", dec31, jan31, {{"Ldf:InDia31", "s"}}, 31},
        {"the 31st request in calendar days",
         dec31,
         jan31,
         {{"Ldf:InDia31", "S"}, {"Ldf:TipCld", "J"}},
         31},
        {"February completed on its last day", jan15, make_date(2, 28, 2026), {}, 45},
        {"February not completed before it", jan15, make_date(2, 27, 2026), {}, 42},
        {"February of a leap year on the 29th", jan15_28, make_date(2, 29, 2028), {}, 45},
        {"the 28th of a leap February", jan15_28, make_date(2, 28, 2028), {}, 43},
        {"February in calendar days", jan15, make_date(2, 28, 2026), {{"Ldf:TipCld", "J"}}, 44},
        {"paid to the 30th of a 31-day month: from the 1st",
         make_date(12, 30, 2025),
         make_date(1, 10, 2026),
         {},
         10},
        {"the same in calendar days: from the 31st",
         make_date(12, 30, 2025),
         make_date(1, 10, 2026),
         {{"Ldf:TipCld", "J"}},
         11},
        {"hired after the last payment",
         nov30,
         dec11,
         {},
         7,
         [] { EMP.F_ANTIGUEDAD = make_date(12, 5, 2026); }},
        {"the contract ends before the end of pay",
         nov30,
         dec11,
         {{"Ldf:VcmtoCtr", "S"}},
         8,
         [] { EMP.F_VCMT_CONTR = make_date(12, 8, 2026); }},
        {"checked on a date before the contract's end",
         nov30,
         dec11,
         {{"Ldf:VcmtoCtr", "S"},
          {"Ldf:FctlContr", std::to_string(make_date(12, 1, 2026).day_number())}},
         11,
         [] { EMP.F_VCMT_CONTR = make_date(12, 8, 2026); }},
        {"the absence through the net working days", nov30, dec11, {{"Ldf:DiasLab", "A ND"}}, 9},
        {"net working days above the count leave it", dec31, jan31, {{"Ldf:DiasLab", "ND"}}, 30},
        {"a listed day type: the holiday of 8 December",
         nov30,
         dec11,
         {{"Ldf:TiposdeDias", "F"}},
         10},
        {"a listed day type only when it is a net working day",
         nov30,
         dec11,
         {{"Ldf:TiposdeDias", "FX"}, {"Ldf:DiasLab", "A ND"}},
         8},
        {"reported hours subtracted",
         nov30,
         dec11,
         {{"Ldf:Pm1Ps2", "a"}, {"Ldf:AgrupaRst", "NOVP"}},
         9,
         [this] {
             // The row carries hours and no value: 14 hours are two days of 7, and 11 - 2 = 9.
             ASSERT_TRUE(db().exec(
                 "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
                 "HORAS, F_NOVEDAD, F_P_LIQ) VALUES ('01', '01', '2026', '12', '1', 'E008', "
                 "'0030', 14, '20261210', '20261210')"));
         }},
        {"hours another line of the settlement pays",
         nov30,
         dec11,
         {{"Ldf:Agrup_Rst", "LQDR"}},
         9,
         [this] {
             // Concept 0031 belongs to the grouping LQDR, so its 14 hours take two days off the
             // 11. This line stays in the table and is read back with the policy's own, which is
             // why the loop compares the end of the text.
             demo::SettlementLineRow l;
             l.header = header;
             l.employee = "E008";
             l.retired = make_date(12, 11, 2026);
             l.concept_code = "0031";
             l.hours = 14;
             l.value = 1;
             l.manual = "1";
             ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
             LQD.clear();  // the concept has no hand-entered line of its own
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_settings(c.settings);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM NVN WHERE EMPLEADO = 'E008'"));
        dates(c.last_paid, c.retired);
        position("0001");
        // The hiring and contract dates are put in EMP after position() so that the policy meets
        // them. The loop does not put them back itself: the contract case expects 8 days, counted
        // from the 1st, right after a case that set the hiring to the 5th, so the calls above have
        // to renew the row.
        if (c.setup) c.setup();
        LDF06();
        // Each day is 7 hours and 90,000; the other line of the case, if any, comes first.
        const std::string line = "0001 " + rt::num_text(c.days * 7) + ".0 " +
                                 rt::num_text(c.days * 90000) + ".0 2700000.0";
        const std::string all = lines();
        // The length is compared first because the subtraction is unsigned: with a text shorter
        // than the line it would wrap to a huge position and substr would throw. Starting at 0
        // instead, the case fails with both texts shown.
        EXPECT_EQ(all.substr(all.size() < line.size() ? 0 : all.size() - line.size()), line);
    }

    // The retirement day counted by the settings or not: the policy takes its own copies
    // back, so the stretch is the same.
    for (const char* included : {"S", ""}) {
        SCOPED_TRACE(included);
        VLD.F_RET_INCL = included;
        // The loop's last case leaves "Ldf:Agrup_Rst" set; it is removed so that nothing but the
        // retirement day setting differs between the two passes.
        put_settings({});
        remove_lines();
        dates(nov30, dec11);
        position("0001");
        LDF06();
        EXPECT_EQ(lines(), "0001 77.0 990000.0 2700000.0");
    }
}

TEST_F(PendingSalaryTest, TheSalaryItIsPaidAt) {
    struct Case {
        const char* what;
        Settings settings;
        double salary;
        std::string lines;
    };
    // The starting amount is 990,000 for 11 days. With "n" the 90,000 is already a day's salary
    // and is not divided by 30, though the base recorded is then 90,000. A factor of 1500
    // thousandths gives 990,000 x 1.5 = 1,485,000, and 30 % taken off leaves 990,000 x 0.7 =
    // 693,000. The hours stay at 77 in each of these lines.
    const Case cases[] = {
        {"the month's salary divided by 30", {}, 2700000, "0001 77.0 990000.0 2700000.0"},
        {"a daily salary", {{"Ldf:DivideMes", "n"}}, 90000, "0001 77.0 990000.0 90000.0"},
        {"times a factor in thousandths",
         {{"Ldf:factor", "1500"}},
         2700000,
         "0001 77.0 1485000.0 2700000.0"},
        {"the prestational factor of the year taken off",
         {{"ldf:DescFact_Prest", "S"}},
         2700000,
         "0001 77.0 693000.0 2700000.0"},
        {"the split at the salary change computes nothing here",
         {{"Ldf:CtrFCambio", "T"}},
         2700000,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_settings(c.settings);
        remove_lines();
        dates(make_date(11, 30, 2026), make_date(12, 11, 2026));
        position("0001", c.salary);
        // Set for each case, but it changes the amount just where "ldf:DescFact_Prest" asks for
        // it; the others show that the factor is not applied unasked.
        VSY.PORC_SAL_INT = 30;
        LDF06();
        EXPECT_EQ(lines(), c.lines);
    }
    // The employee's own prestational factor before the year's.
    put_settings({{"ldf:DescFact_Prest", "S"}});
    remove_lines();
    position("0001");
    // Taking off the employee's 20 % leaves 990,000 x 0.8 = 792,000; the year's 30 % would give
    // the 693,000 of the case above. The dates are still those of the loop's last pass.
    EMP.FACT_PREST = 20;
    LDF06();
    EXPECT_EQ(lines(), "0001 77.0 792000.0 2700000.0");
}

TEST_F(PendingSalaryTest, ASalaryChangeInsideTheStretchPaysEachSideAtItsHourlySalary) {
    put_settings({{"Ldf:CtrFCambio", "S"}});
    dates(make_date(11, 30, 2026), make_date(12, 30, 2026));
    position("0001");
    // The change date and both hourly salaries go in after position(), directly into the globals
    // the policy reads. The 16th is the first day at the new salary, so the 15th is still paid at
    // the old one.
    GLO.W_F_CAMBIO = make_date(12, 16, 2026);
    GLO.W_SALH_ANT = 10000;
    GLO.W_SALH_ACT = 12000;
    LDF06();
    // 15 days of 7 hours before the change at 10,000 and 15 from it at 12,000; the base is
    // the average month of the two.
    EXPECT_EQ(GLO.W_HRS_A, 105);
    EXPECT_EQ(GLO.W_HRS_D, 105);
    // 105 x 10,000 + 105 x 12,000 = 2,310,000. The base is the average hour, 2,310,000 / 210 =
    // 11,000, times the 210 hours of a month, so here it equals the value.
    EXPECT_EQ(lines(), "0001 210.0 2310000.0 2310000.0");

    // Without a change the days are counted as always.
    remove_lines();
    // No change date is set after this call, though "Ldf:CtrFCambio" is still S: the setting
    // without a date must give the plain 30 days at 90,000.
    position("0001");
    LDF06();
    EXPECT_EQ(lines(), "0001 210.0 2700000.0 2700000.0");

    // Paid beyond the end of pay, no hours on either side: nothing, and the average's
    // division by no hours is traced, never infinite.
    remove_lines();
    rt::empty_trace_file();
    // Paid through the 20th with the end of pay on the 11th, the stretch is empty, so the total
    // hours that divide the average are zero.
    dates(make_date(12, 20, 2026), make_date(12, 11, 2026));
    position("0001");
    GLO.W_F_CAMBIO = make_date(12, 15, 2026);
    LDF06();
    EXPECT_EQ(lines(), "");
    EXPECT_TRUE(traced("LDF06 división por cero: W_HORAS en cero, Empleado E008"));
}

TEST_F(PendingSalaryTest, ReSettlementTurnsAnOverpaymentIntoADeduction) {
    // Paid through the 15th, the end of pay on the 10th: five days too many.
    const rt::Date paid = make_date(12, 15, 2026), retired = make_date(12, 10, 2026);
    struct Case {
        const char* what;
        Settings settings;
        const char* reliquidation;  // LQE.INDRELIQ
        std::string lines;
        const char* concept_after;
    };
    // A deduction needs three things together: "Ldf:Reliquida", a concept in "Ldf:CptoRel" and a
    // header that is not itself a re-settlement. Each later case takes one of them away. The five
    // days are recorded as positive amounts, 5 x 7 = 35 hours and 5 x 90,000 = 450,000; what makes
    // them a deduction is the concept and its type.
    const Case cases[] = {
        {"a deduction under the re-settlement concept",
         {{"Ldf:Reliquida", "s"}, {"Ldf:CptoRel", "1003"}},
         "",
         "1003 35.0 450000.0 2700000.0",
         "1003"},
        {"no re-settlement concept: nothing", {{"Ldf:Reliquida", "S"}}, "", "", "0001"},
        {"not a re-settlement: nothing", {{"Ldf:CptoRel", "1003"}}, "", "", "0001"},
        {"a header that re-settles: nothing",
         {{"Ldf:Reliquida", "S"}, {"Ldf:CptoRel", "1003"}},
         "1",
         "",
         "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_settings(c.settings);
        remove_lines();
        dates(paid, retired);
        position("0001");
        LQE.INDRELIQ = c.reliquidation;
        LDF06();
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(TBC.CONCEPTO.clip(), c.concept_after) << "the row keeps the concept it wrote";
        if (std::string(c.concept_after) == "1003") {
            // The policy changes the concept row in the buffer as well as the line: after the
            // switch to 1003 the row carries type 2, so code that reads TBC after the call sees
            // the deduction's concept and not 0001.
            EXPECT_EQ(TBC.TIPO.str(), "2");
        }
    }

    // "R": the last paid period (16 to 30 November) is settled again and what payroll paid
    // for it comes off.
    ASSERT_TRUE(demo::put_grouping({"RELQ", "0001", "Salario pagado"}));
    // What payroll paid for the second period of November: 70 hours and 900,000, that is 10 of its
    // 15 days. The row has to match the period named in LQE.PER_PRO_ULP below and a concept of the
    // grouping RELQ to be taken off.
    demo::AccumulationRow a;
    a.employee = "E008";
    a.concept_code = "0001";
    a.year = "2026";
    a.month = "11";
    a.period = "2";
    a.hours = 70;
    a.value = 900000;
    a.hours_per_day = 7;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    put_settings({{"Ldf:Reliquida", "R"}, {"Ldf:AgrupRel", "RELQ"}});
    remove_lines();
    // The last paid day and the retirement coincide, so without "R" no day would be pending; the
    // 15 days come from going back to the start of the last paid period.
    dates(make_date(11, 30, 2026), make_date(11, 30, 2026));
    position("0001");
    LQE.PER_PRO_ULP = "2026112";
    LDF06();
    // 15 days, 1,350,000 and 105 hours, less 900,000 and 70 hours.
    EXPECT_EQ(lines(), "0001 35.0 450000.0 2700000.0");
    // "r" in lower case does not restart the period: nothing is owed.
    put_settings({{"Ldf:Reliquida", "r"}, {"Ldf:AgrupRel", "RELQ"}});
    remove_lines();
    position("0001");
    // The same period is set again after position(), so that the letter's case is the one
    // difference from the call above.
    LQE.PER_PRO_ULP = "2026112";
    LDF06();
    EXPECT_EQ(lines(), "");
}

TEST_F(PendingSalaryTest, TheLinesItRecords) {
    struct Case {
        const char* what;
        Settings settings;
        // `paid_to` is the end of pay handed to dates() as its third argument; where it is later
        // than `retired`, the days between them are the pending ones.
        rt::Date retired, paid_to;
        std::string lines;
        const char* concept_after;
    };
    const rt::Date nov30 = make_date(11, 30, 2026), dec11 = make_date(12, 11, 2026);
    const rt::Date dec31 = make_date(12, 31, 2026);
    // From 12 to 14 December are 3 days: 21 hours and 270,000 under the other concept, or, without
    // one, 14 days in a single line, 98 hours and 1,260,000. From 31 December to 2 January are
    // also 3 days, or 2 when the 31st is not paid. The split at the minimum wage leaves 2,700,000
    // - 1,750,905 = 949,095 on a second line with no hours, so that the month's hours are not
    // counted twice.
    const Case cases[] = {
        {"three days after the retirement under another concept",
         {{"Ldf:PagOtrCpt", "S"}, {"Ldf:OtrCpt", "0002"}},
         dec11,
         make_date(12, 14, 2026),
         "0001 77.0 990000.0 2700000.0 0002 21.0 270000.0 2700000.0",
         "0002"},
        {"the pending days less their 31st",
         {{"Ldf:PagOtrCpt", "S"}, {"Ldf:OtrCpt", "0002"}, {"Ldf:SinPaga31", "S"}},
         make_date(12, 30, 2026),
         make_date(1, 2, 2027),
         "0001 210.0 2700000.0 2700000.0 0002 14.0 180000.0 2700000.0",
         "0002"},
        {"the pending days with their 31st",
         {{"Ldf:PagOtrCpt", "S"}, {"Ldf:OtrCpt", "0002"}},
         make_date(12, 30, 2026),
         make_date(1, 2, 2027),
         "0001 210.0 2700000.0 2700000.0 0002 21.0 270000.0 2700000.0",
         "0002"},
        {"no other concept: paid to the end of pay",
         {{"Ldf:PagOtrCpt", "S"}},
         dec11,
         make_date(12, 14, 2026),
         "0001 98.0 1260000.0 2700000.0",
         "0001"},
        {"the minimum wage and the rest: exactly two lines, no day-31 line",
         {{"Ldf:PagarSMin", "s"},
          {"Ldf:CptoRMin", "0003"},
          {"ldf:AdiDia31", "S"},
          {"ldf:AdiCptDia31", "0004"}},
         dec31,
         dec31,
         "0001 210.0 1750905.0 2700000.0 0003 0.0 949095.0 2700000.0",
         "0001"},
        {"the day-31 line before the concept's",
         {{"ldf:AdiDia31", "S"}, {"ldf:AdiCptDia31", "0004"}},
         dec31,
         dec31,
         "0004 7.0 84000.0 2700000.0 0001 210.0 2700000.0 2700000.0",
         "0001"},
        {"the day-31 line on a base of its own, at the working-time factor",
         {{"ldf:AdiDia31", "S"},
          {"ldf:AdiCptDia31", "0004"},
          {"ldf:AdiTpBaseDia31", "S"},
          {"ldf:AdiBaseDia31", "3000000"},
          {"ldf:AdiAplFctDia31", "S"}},
         dec31,
         dec31,
         "0004 7.0 100000.0 2700000.0 0001 210.0 2700000.0 2700000.0",
         "0001"},
        {"no day-31 line for a retirement on the 30th",
         {{"ldf:AdiDia31", "S"}, {"ldf:AdiCptDia31", "0004"}},
         make_date(12, 30, 2026),
         make_date(12, 30, 2026),
         "0001 210.0 2700000.0 2700000.0",
         "0001"},
        {"below the minimum wage: no split",
         {{"Ldf:PagarSMin", "S"}, {"Ldf:CptoRMin", "0003"}},
         dec11,
         dec11,
         "0001 77.0 641667.0 1750000.0",
         "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_settings(c.settings);
        remove_lines();
        dates(nov30, c.retired, c.paid_to);
        // The salary is chosen by the first word of the case's description, so rewording "below"
        // would run that case at 2,700,000. Its 1,750,000 is just under the 1,750,905 of the
        // minimum wage, and 11 days of it are 641,666.67, recorded as 641,667.
        const bool low = std::string(c.what).rfind("below", 0) == 0;
        position("0001", low ? 1750000 : 2700000);
        // The day-31 line is paid from this hourly salary: 7 x 12,000 = 84,000, where the month's
        // salary would give 90,000. With a base of its own it is 3,000,000 / 30 = 100,000 instead.
        GLO.W_SALH_ACT = 12000;
        LDF06();
        EXPECT_EQ(lines(), c.lines);
        // The row ends on the other concept when pending days were recorded under it, but on 0001
        // after a minimum wage or day-31 line.
        EXPECT_EQ(TBC.CONCEPTO.clip(), c.concept_after);
    }
    // The line's hours carry the salary record's hour factor.
    put_settings({});
    remove_lines();
    dates(nov30, dec11);
    position("0001");
    // The factor is set after position() and scales the hours alone: 77 x 0.5 = 38.5, while the
    // value stays at 990,000.
    ZELOT::MOD.FACTORHSL = 0.5;
    LDF06();
    EXPECT_EQ(lines(), "0001 38.5 990000.0 2700000.0");
}

}  // namespace
