// The value-per-day policy of the final settlement on Hugo Mejía (E008, 2,700,000 a month,
// 7-hour days, 210 hours a month, 2026's transport subsidy 249,095 and minimum wage
// 1,750,905): where the value per day comes from, the salary cap, the days of each calendar
// code and their controls, the re-settlement and the refund under a related concept.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

// A value per day of 1,000 that is not the transport subsidy: the days read off the value.
const Settings kThousandADay = {{"Ldf:LiqESSO", "N"}, {"Ldf:VlrDia", "100000"}};

// A REAL as the database gives it back.
std::string real_text(double v) {
    // Forty characters hold a whole value with one decimal, or 15 significant digits with sign,
    // point and exponent.
    char buf[40];
    // Whole values keep one decimal, so 77 becomes "77.0", while 17.5 stays "17.5". The cast to
    // long long needs a value within that type's range, which the hours and pesos here are far
    // inside.
    if (v == static_cast<double>(static_cast<long long>(v))) {
        std::snprintf(buf, sizeof buf, "%.1f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.15g", v);
    }
    return buf;
}

// The second list goes after the first and nothing is removed, so a name can appear twice.
// put_settings writes them in this order, and the cases that override a setting, such as
// Ldf:EmpAsociacion, count on the later value winning.
Settings with_value_per_day_test(Settings base, const Settings& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Runs the policy LDF10 on concept 0020 and compares the settlement lines it leaves, as text. The
// helpers put rows in the tables or values in the global buffers. settle resets the state between
// cases, because the cases of one test share one fixture and one database.
class ValuePerDayTest : public settlement_kit::PolicyCallTest {
  protected:
    // The base class prepares first, then three groupings are added. HRSL holds concept 0030, NOVT
    // 0031 and SUBP 0020, so a case feeds a grouping by adding a line, novelty or accumulation of
    // its concept.
    void SetUp() override {
        PolicyCallTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"HRSL", "0030", "Horas de la liquidación"}));
        ASSERT_TRUE(demo::put_grouping({"NOVT", "0031", "Novedades del subsidio"}));
        ASSERT_TRUE(demo::put_grouping({"SUBP", "0020", "Subsidio pagado"}));
    }
    // The concept's settings are removed first, or one left by the previous case, such as a cap,
    // would still act on this one. A name given twice is written twice, in the order of the list.
    void put_settings(const Settings& settings) {
        remove_settings("0020");
        for (const auto& [name, value] : settings) put_variable("0020", name, value);
    }
    // A line of the header in the table, by hand or not.
    void add_line(const char* concept_code, double hours, double value, const char* manual = "",
                  rt::Date retired = make_date(12, 11, 2026)) {
        demo::SettlementLineRow l;
        // The line hangs from the fixture's header and carries its own retirement date, 11
        // December by default. A case that retires on another day passes that date, as the 30
        // December cases do.
        l.header = header;
        l.employee = "E008";
        l.retired = retired;
        l.concept_code = concept_code;
        l.hours = hours;
        l.value = value;
        l.manual = manual;
        // A failed ASSERT leaves only add_line. The calling test goes on and fails later on its
        // lines.
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        // The insert leaves the line in the table only. hand_entered loads it into the buffer
        // afterwards, when a case needs it there.
        LQD.clear();
    }
    // The concept's hand-entered line in LQD's buffer, as the concept loop leaves it.
    void hand_entered(double hours, double value) {
        // The "1" marks the line as entered by hand. add_line clears LQD, so the line has to be
        // read back after it.
        add_line("0020", hours, value, "1");
        rt::OpenedHere lqd(LQD);
        // The query filters by concept alone, so it relies on settle having removed the previous
        // case's lines before the setup runs. next() must find the row, or the buffer would not
        // hold the hand-entered line.
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0020'") && LQD.next());
    }
    // A novelty of the first fortnight of December, the period of the retirement date.
    void add_novelty(const char* concept_code, double hours, double value) {
        // Year, month and period are fixed at 2026, 12 and 1, so only settlements that look at
        // that fortnight find the novelty. std::to_string writes six decimals, 14 as 14.000000,
        // which SQL takes as a number.
        ASSERT_TRUE(db().exec(
            "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
            "VALOR, F_NOVEDAD, F_P_LIQ) VALUES ('01', '01', '2026', '12', '1', 'E008', '" +
            std::string(concept_code) + "', " + std::to_string(hours) + ", " +
            std::to_string(value) + ", '20261201', '20261215')"));
    }
    // The policy on the concept with these settings and dates; its lines.
    std::string settle(const Settings& settings, rt::Date last_paid, rt::Date retired,
                       const std::function<void()>& setup = nullptr, double salary = 2700000) {
        // The order matters. Settings, lines, novelties and trace are reset first, then the dates
        // and the employee's position are set, and the case's setup runs last, just before the
        // policy. A setup can thus change a buffer such as TBC, TNM or LQE without the preparation
        // overwriting it.
        put_settings(settings);
        remove_lines();
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(db().exec("DELETE FROM NVN WHERE EMPLEADO = 'E008'"));
        // The trace is emptied before the run, so a later traced() answers for this settlement and
        // not for an earlier case.
        rt::empty_trace_file();
        dates(last_paid, retired);
        position("0020", salary);
        // The payroll type and class are copied from the employee before the setup, so a case
        // could still change them.
        GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        // An empty std::function tests as false, so cases without a setup pass nullptr.
        if (setup) setup();
        LDF10();
        return lines();
    }
};

// The day of the last payment is not counted and the day of the retirement is. From 30 November to
// 11 December there are thus 11 days, 1 to 11 December, or 77 hours at 7 a day.
const rt::Date kNov30 = make_date(11, 30, 2026);
const rt::Date kDec11 = make_date(12, 11, 2026);

// A line reads concept, hours, value and a last figure that, for computed values, is 30 days at
// the value per day. With 1,000 a day, 11 days give "0020 77.0 11000.0 30000.0".
TEST_F(ValuePerDayTest, TheValuePerDay) {
    // An empty trace means that no message is checked. An empty lines text means that the
    // settlement must leave no line at all.
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        std::string lines;
        const char* trace = "";
    };
    // Ldf:VlrDia is in hundredths: 100 is one value a day, 200 two. The value is rounded to the
    // peso but the last figure is not: half the subsidy gives 45,667.42, recorded as 45667.0,
    // beside 124547.5. The concept's 1,500 as multiplier gives 1,500 x 249,095 = 373,642,500 a
    // month. Reported hours without a value are paid at the hourly salary: 2,700,000 / 210 x 14 =
    // 180,000.
    const Case cases[] = {
        // 249,095 x 7 / 210 = 8,303.1667 a day, 11 days.
        {"one day's subsidy a day", {{"Ldf:VlrDia", "100"}}, nullptr, "0020 77.0 91335.0 249095.0"},
        {"two days' subsidy a day",
         {{"Ldf:VlrDia", "200"}},
         nullptr,
         "0020 77.0 182670.0 498190.0"},
        {"half the subsidy",
         {{"Ldf:VlrDia", "100"}, {"Ldf:PorcSub", "50"}},
         nullptr,
         "0020 77.0 45667.0 124547.5"},
        // The demo concept's own value, 1,500, taken as the multiplier of the subsidy.
        {"the concept's value multiplies the subsidy",
         {},
         nullptr,
         "0020 77.0 137002250.0 373642500.0"},
        {"the concept's value as it is",
         {{"Ldf:LiqESSO", "N"}},
         nullptr,
         "0020 77.0 16500.0 45000.0"},
        {"a fixed value when the concept has none",
         {{"Ldf:LiqESSO", "V"}, {"Ldf:ValorFijo", "250000"}},
         [] { TBC.VALOR = 0; },
         "0020 77.0 27500.0 75000.0"},
        {"a value per employee grouping",
         with_value_per_day_test(kThousandADay,
                                 {{"Ldf:AgrupEmp", "S"}, {"Ldf:VlrAgrupEmp", "300000"}}),
         nullptr, "0020 77.0 33000.0 90000.0"},
        {"not paid", with_value_per_day_test(kThousandADay, {{"Ldf:Npag", "S"}}), nullptr, ""},
        {"not paid is an upper-case S", with_value_per_day_test(kThousandADay, {{"Ldf:Npag", "s"}}),
         nullptr, "0020 77.0 11000.0 30000.0"},
        {"no date of the last payment", kThousandADay, [] { LQE.F_ULP = rt::no_date; }, "",
         "Indique ultimo pago de nomina POLITICA LDF10"},
        {"a hand-entered value recorded again",
         {{"Ldf:VlrDia", "100"}, {"Ldf:RespNovRep", "S"}},
         [this] { hand_entered(14, 50000); },
         "0020 14.0 50000.0 50000.0"},
        {"a hand-entered value not recorded again",
         {{"Ldf:VlrDia", "100"}},
         [this] { hand_entered(14, 50000); },
         "0020 14.0 50000.0 0.0"},
        {"a hand-entered line of nothing computes nothing",
         {{"Ldf:VlrDia", "100"}},
         [this] { hand_entered(0, 0); },
         "0020 0.0 0.0 0.0"},
        {"reported hours at the hourly salary",
         {{"Ldf:VlrDia", "100"}, {"Ldf:AgrupaValor", "NOVT"}, {"Ldf:RespNovRep", "S"}},
         [this] { add_novelty("0031", 14, 0); },
         "0020 14.0 180000.0 0.0"},
        {"a reported value of the settings' period",
         {{"Ldf:VlrDia", "100"},
          {"Ldf:AgrupaValor", "NOVT"},
          {"Ldf:RespNovRep", "S"},
          {"Ldf:Ano", "2026"},
          {"Ldf:Mes", "12"},
          {"Ldf:Prd", "1"}},
         [this] { add_novelty("0031", 7, 12345); },
         "0020 7.0 12345.0 0.0"},
        {"nothing reported: computed",
         {{"Ldf:VlrDia", "100"}, {"Ldf:AgrupaValor", "NOVT"}},
         nullptr,
         "0020 77.0 91335.0 249095.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole text is compared, so a second line or a change in the hours fails the case as
        // well.
        EXPECT_EQ(settle(c.settings, kNov30, kDec11, c.setup), c.lines);
        if (*c.trace) {
            EXPECT_TRUE(traced(c.trace));
        }
    }
}

// The year of the retirement selects the subsidy, and 2027 has none here. The lookup comes before
// the choice of source, so even a value of 1,000 a day that does not use the subsidy ends without
// a line.
TEST_F(ValuePerDayTest, AYearWithoutASubsidyPaysNothingWhateverTheSource) {
    for (const Settings& s :
         {Settings{{"Ldf:VlrDia", "100"}}, kThousandADay,
          with_value_per_day_test(kThousandADay, {{"Ldf:MnjDevolucion", "S"}})}) {
        // The last payment is on 31 December 2026 and the retirement in January 2027, so the year
        // in the message can only be that of the retirement.
        EXPECT_EQ(settle(s, make_date(12, 31, 2026), make_date(1, 10, 2027)), "");
        EXPECT_TRUE(
            traced("Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO "
                   "year(LQE:F_RETIRO) 2027"));
    }
}

// The employee is a member of TRSP with the datum "A" and of no grouping OTRA. Each case names a
// grouping on the concept and checks whether the settlement goes ahead.
TEST_F(ValuePerDayTest, TheEmployeeGrouping) {
    ASSERT_TRUE(demo::put_grouping_member("E008", "TRSP", "A", "Subsidio"));
    struct Case {
        const char* what;
        const char* grouping;
        const char* datum;
        Settings settings;
        bool paid;
    };
    // With Ldf:Pm1Ps1 "I" only members are paid. Without it, or with a lower-case "i", members are
    // left out and the others are paid. The datum is compared only when Ldf:Pm1Ps2 is "D", so "B"
    // does not stop a member whose datum is "A" unless it is asked for.
    const Case cases[] = {
        {"a member, included", "TRSP", "", {{"Ldf:Pm1Ps1", "I"}}, true},
        {"not a member, included", "OTRA", "", {{"Ldf:Pm1Ps1", "I"}}, false},
        {"a member, excluded", "TRSP", "", {}, false},
        {"not a member, excluded", "OTRA", "", {}, true},
        {"the datum matches", "TRSP", "A", {{"Ldf:Pm1Ps1", "I"}, {"Ldf:Pm1Ps2", "D"}}, true},
        {"another datum", "TRSP", "B", {{"Ldf:Pm1Ps1", "I"}, {"Ldf:Pm1Ps2", "D"}}, false},
        {"the datum unless asked for", "TRSP", "B", {{"Ldf:Pm1Ps1", "I"}}, true},
        {"included is an upper-case I", "TRSP", "", {{"Ldf:Pm1Ps1", "i"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got =
            settle(with_value_per_day_test(kThousandADay, c.settings), kNov30, kDec11, [&] {
                // The grouping and datum go into TBC from the setup, after the position has been
                // set. The lambda holds c by reference, which is sound because settle calls it
                // before returning.
                TBC.AGRUP_TRAB = c.grouping;
                TBC.DATO = c.datum;
            });
        EXPECT_EQ(got, c.paid ? "0020 77.0 11000.0 30000.0" : "");
    }
}

// The cap decides whether the concept is paid, not how much: a salary up to and including the cap
// leaves the usual 11,000, and one above it leaves no line.
TEST_F(ValuePerDayTest, TheSalaryCap) {
    ASSERT_TRUE(demo::put_grouping({"BSAL", "0030", "Salario comparado"}));
    ASSERT_TRUE(demo::put_grouping({"PROM", "0031", "Promedio"}));
    // With this setting the cap comes out at two minimum wages. Cases that add Ldf:TpTope or a
    // grouping change either the cap or the salary compared with it.
    const Settings cap = with_value_per_day_test(kThousandADay, {{"Ldf:N_Var_Sys", "2"}});
    struct Case {
        const char* what;
        Settings settings;
        double salary;
        std::function<void()> setup;
        bool paid;
    };
    // Most cases come in pairs around a limit. The average joins the salary as 3,000,000 + 501,810
    // = 3,501,810, just at the cap, and one peso more goes over. Alone, the average of 501,811
    // replaces the salary of 9,000,000, so it is paid. A working-time factor of 0.5 lowers the cap
    // to 1,750,905, below 3,000,000.
    const Case cases[] = {
        // 2 x 1,750,905 = 3,501,810.
        {"at the cap", cap, 3501810, nullptr, true},
        {"a peso above it", cap, 3501811, nullptr, false},
        {"no cap without a system variable", kThousandADay, 9000000, nullptr, true},
        // 250 hundredths: 2.5 minimum wages, 4,377,262.50.
        {"the variable in hundredths",
         with_value_per_day_test(kThousandADay, {{"Ldf:N_Var_Sys", "3"}, {"Ldf:TpTope", "Z"}}),
         4377262, [] { VSY.VAR_SYS_03 = 250; }, true},
        {"above the cap in hundredths",
         with_value_per_day_test(kThousandADay, {{"Ldf:N_Var_Sys", "3"}, {"Ldf:TpTope", "Z"}}),
         4377263, [] { VSY.VAR_SYS_03 = 250; }, false},
        // The salary compared is the settlement's lines of the grouping (and the month's
        // payroll of it, nothing in December).
        {"the grouping's salary below the cap",
         with_value_per_day_test(cap, {{"Ldf:TpTope", "A"}, {"Ldf:Agrup_Cpt_BA", "BSAL"}}), 9000000,
         [this] { add_line("0030", 0, 3000000); }, true},
        {"the grouping's salary above it",
         with_value_per_day_test(cap, {{"Ldf:TpTope", "A"}, {"Ldf:Agrup_Cpt_BA", "BSAL"}}), 1000000,
         [this] { add_line("0030", 0, 3600000); }, false},
        // Prorated to the 11 days of a 15-day period: 3,501,810 / 105 x 11 x 7 = 2,567,994.
        {"prorated to the days", with_value_per_day_test(cap, {{"Ldf:TpTope", "CM"}}), 2567994,
         nullptr, true},
        {"above the prorated cap", with_value_per_day_test(cap, {{"Ldf:TpTope", "CM"}}), 2567995,
         nullptr, false},
        // The average of the retirement month's lines of a grouping joins the base salary.
        {"the average within the cap", with_value_per_day_test(cap, {{"Ldf:Agrup_Cpt_AC", "PROM"}}),
         3000000, [this] { add_line("0031", 0, 501810); }, true},
        {"the average above the cap", with_value_per_day_test(cap, {{"Ldf:Agrup_Cpt_AC", "PROM"}}),
         3000000, [this] { add_line("0031", 0, 501811); }, false},
        {"the average alone",
         with_value_per_day_test(cap, {{"Ldf:Agrup_Cpt_AC", "PROM"}, {"Ldf:TpPromedio", "CM"}}),
         9000000, [this] { add_line("0031", 0, 501811); }, true},
        {"the cap times the working-time factor",
         with_value_per_day_test(cap, {{"Ldf:ProyJorn", "S"}}), 3000000,
         [] { ZELOT::MOD.LDV.FCTJOR = 0.5; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // c.salary goes in as the employee's salary. In the grouping cases it is set on the other
        // side of the cap from the lines added, which shows that the lines are what is compared.
        const std::string got = settle(c.settings, kNov30, kDec11, c.setup, c.salary);
        if (c.paid) {
            // The text is searched, not compared whole, because some setups add lines of 0030 or
            // 0031 that stay in the result. The trailing space keeps "0020 " to the concept at the
            // head of a line.
            EXPECT_NE(got.find("0020 "), std::string::npos) << got;
            EXPECT_NE(got.find(" 11000.0 30000.0"), std::string::npos) << got;
        } else {
            EXPECT_EQ(got.find("0020 "), std::string::npos) << got;
        }
    }
}

// The employee belongs to association FOND through concept 0050. The policy then leaves the
// concept unsettled and says so in the trace.
TEST_F(ValuePerDayTest, AnAssociationMemberIsNotSettled) {
    ASSERT_TRUE(
        db().exec("INSERT INTO ASE (EMPLEADO, ASOCIACION, CONCEPTO) VALUES ('E008', "
                  "'FOND', '0050')"));
    // The settings carry FONDO and 00501, each one character longer than what the table row holds,
    // and the match is still expected.
    const Settings association =
        with_value_per_day_test(kThousandADay, {{"Ldf:TpPromedio", "AS"},
                                                {"Ldf:TipoPromedio", "AS"},
                                                {"Ldf:Agrup_Cpt_AC", "PROM"},
                                                {"Ldf:CptAso", "00501"},
                                                {"Ldf:EmpAsociacion", "FONDO"}});
    EXPECT_EQ(settle(association, kNov30, kDec11), "");
    EXPECT_TRUE(traced(" Empleado E008 NO LIQUIDADO POR ASOCIACION"));
    // The same settings with another association, added after the first, settle as usual. This
    // shows that the membership alone does not stop the payment.
    EXPECT_EQ(settle(with_value_per_day_test(association, {{"Ldf:EmpAsociacion", "OTRA"}}), kNov30,
                     kDec11),
              "0020 77.0 11000.0 30000.0");
}

// The value per day stays at 1,000 throughout, so the value of the line shows the days counted.
// The settings choose the count, and the dates are picked so that neighbouring rules give
// different numbers.
TEST_F(ValuePerDayTest, TheDaysOfEachCalendarCode) {
    // The days are a double because a count taken from hours can be a fraction, such as 2.5. Zero
    // stands for no line.
    struct Case {
        const char* what;
        rt::Date last_paid, retired;
        Settings settings;
        double days;
        std::function<void()> setup = nullptr;
    };
    // These dates sit on the edges of the month: 16 to 31 March has 16 days with the 31st and 15
    // without, and February's 28 days become 30 when filled.
    const rt::Date mar15 = make_date(3, 15, 2026), mar31 = make_date(3, 31, 2026);
    const rt::Date jan31 = make_date(1, 31, 2026), feb28 = make_date(2, 28, 2026);
    const rt::Date dec15 = make_date(12, 15, 2026), dec20 = make_date(12, 20, 2026);
    // Counts from hours divide by the day: 210 / 7 = 30 for the month, 35 / 7 = 5 and 21 / 7 = 3
    // for the grouping, but 20 / 8 = 2.5 with code CW. Code MA adds the month before, 30 + 20 =
    // 50, if the period carries the condition, and gives 20 if it does not. A seniority date of 5
    // December leaves 5 to 11 December, 7 days.
    const Case cases[] = {
        {"months of 30: the 31st not counted", mar15, mar31, {{"Ldf:TipCld", "C"}}, 15},
        {"the 31st counted on request",
         mar15,
         mar31,
         {{"Ldf:TipCld", "C"}, {"Ldf:InDia31", "s"}},
         16},
        {"February filled to 30", jan31, feb28, {{"Ldf:TipCld", "C"}}, 30},
        {"February not filled on request",
         jan31,
         feb28,
         {{"Ldf:TipCld", "C"}, {"Ldf:CtrolFeb", "N"}},
         28},
        {"February not filled is an upper-case N",
         jan31,
         feb28,
         {{"Ldf:TipCld", "C"}, {"Ldf:CtrolFeb", "n"}},
         30},
        {"February without the calendar type", jan31, feb28, {}, 28, [] { NOM.CALENDARIO = ""; }},
        {"the payroll class's calendar", jan31, feb28, {}, 30},
        {"calendar days", make_date(2, 28, 2026), mar31, {{"Ldf:TipCld", "J"}}, 31},
        {"calendar days and the 31st",
         make_date(2, 28, 2026),
         mar31,
         {{"Ldf:TipCld", "J"}, {"Ldf:InDia31", "S"}},
         32},
        {"the hours of the month", kNov30, kDec11, {{"Ldf:CalDias", "V"}}, 30},
        {"to the end of the payroll period", kNov30, kDec11, {{"Ldf:CalDias", "P"}}, 15},
        {"the month of the retirement",
         make_date(12, 5, 2026),
         kDec11,
         {{"Ldf:CalDias", "MC"}},
         11},
        {"the month, from the last payment",
         make_date(12, 5, 2026),
         kDec11,
         {{"Ldf:CalDias", "MC"}, {"Ldf:VerF_UltPag", "S"}},
         6},
        // The second fortnight of December carries condition 1 and is open.
        {"the conditioned period from the first of the month",
         dec15,
         dec20,
         {{"Ldf:N_Con_Per", "1"}},
         20},
        {"a condition the period does not carry", dec15, dec20, {{"Ldf:N_Con_Per", "2"}}, 5},
        {"the month before in a conditioned period",
         dec15,
         dec20,
         {{"Ldf:CalDias", "MA"}, {"Ldf:N_Con_Per", "1"}},
         50},
        {"the month alone without a condition",
         dec15,
         dec20,
         {{"Ldf:CalDias", "MA"}, {"Ldf:N_Con_Per", "2"}},
         20},
        {"no month without a conditioner number", dec15, dec20, {{"Ldf:CalDias", "MA"}}, 0},
        {"the settlement's hours over 8",
         kNov30,
         kDec11,
         {{"Ldf:CalDias", "CW"}, {"ldf:AgrupDiasMT", "HRSL"}},
         2.5,
         [this] { add_line("0030", 20, 1); }},
        {"the settlement's hours per day",
         kNov30,
         kDec11,
         {{"Ldf:CalDias", "CM"}, {"ldf:AgrupHrs", "HRSL"}},
         5,
         [this] { add_line("0030", 35, 1); }},
        {"the hours of the settlement and the month's payroll",
         kNov30,
         kDec11,
         {{"Ldf:CalDias", "HR"}, {"Ldf:AgrupHrs", "HRSL"}},
         3,
         [this] { add_line("0030", 21, 1); }},
        {"the start no earlier than the seniority date",
         kNov30,
         kDec11,
         {},
         7,
         [] { EMP.F_ANTIGUEDAD = make_date(12, 5, 2026); }},
        {"nothing when the start is after the end", kDec11, make_date(12, 10, 2026), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got = settle(with_value_per_day_test(kThousandADay, c.settings),
                                       c.last_paid, c.retired, c.setup);
        // Only concept 0020 must be missing here. The rest of the loop would build a line of
        // zeros, which is not what a count of zero leaves.
        if (c.days == 0) {
            EXPECT_EQ(got.find("0020"), std::string::npos) << got;
            continue;
        }
        // Hours and value follow the days, but the last figure stays at 30,000 because it is a
        // month at the value per day: 2.5 days give "0020 17.5 2500.0 30000.0".
        const std::string line =
            "0020 " + real_text(c.days * 7) + " " + real_text(c.days * 1000) + " 30000.0";
        EXPECT_NE(got.find(line), std::string::npos) << got;
    }
}

// The days are first counted by the calendar, then a control replaces or limits them. A control
// without what it needs, or with an unknown code, leaves the count as it was.
TEST_F(ValuePerDayTest, TheDayControls) {
    // The bracket from 10 to 12 gives 9 days. The 11 days to 11 December fall inside it and become
    // 9, while the 15 days to 30 December fall outside and stay.
    ASSERT_TRUE(
        db().exec("INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
                  "('DL', 10, 12, 9)"));
    const rt::Date dec15 = make_date(12, 15, 2026), dec30 = make_date(12, 30, 2026);
    struct Case {
        const char* what;
        rt::Date last_paid, retired;
        Settings settings;
        double days;
        std::function<void()> setup = nullptr;
    };
    // The proportion is 60 / 120 x 15 = 7.5, cut to 7. Control A takes the days from the
    // grouping's hours, 28 / 7 = 4. The limit of net working days only lowers a count: 11 becomes
    // 9, but 4 stays 4. The cases on 30 December pass that date to add_line so the added line
    // matches their retirement.
    const Case cases[] = {
        // 60 hours of the grouping for 120 hours of the full days: half of 15, in whole days.
        {"in proportion to the hours",
         dec15,
         dec30,
         {{"ldf:CtlDias", "T"}, {"ldf:AgrupCtlDias", "HRSL"}, {"ldf:DiasCtlHrs", "120"}},
         7,
         [this, dec30] { add_line("0030", 60, 1, "", dec30); }},
        {"no hours for the full days: the count stands",
         dec15,
         dec30,
         {{"ldf:CtlDias", "T"}, {"ldf:AgrupCtlDias", "HRSL"}},
         15,
         [this, dec30] { add_line("0030", 60, 1, "", dec30); }},
        {"the days of the table's bracket",
         kNov30,
         kDec11,
         {{"ldf:CtlDias", "I"}, {"ldf:TABLA", "DL"}},
         9},
        {"outside every bracket: the count stands",
         dec15,
         dec30,
         {{"ldf:CtlDias", "I"}, {"ldf:TABLA", "DL"}},
         15},
        {"the grouping's hours in days",
         kNov30,
         kDec11,
         {{"ldf:CtlDias", "A"}, {"ldf:AgrupHrs", "HRSL"}},
         4,
         [this] { add_line("0030", 28, 1); }},
        {"a control not known", kNov30, kDec11, {{"ldf:CtlDias", "X"}}, 11},
        // The net working days of 1 to 11 December are 9 (Sunday the 6th and the holiday of
        // the 8th are not), 7 less the unpaid leave of the 2nd and the 3rd.
        {"limited to the net working days",
         kNov30,
         kDec11,
         {{"Ldf:DiasLab", "T"}},
         7,
         [] {
             // The 14 hours of leave are two days of 7, which take the net working days from 9 to
             // 7.
             ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-V1", make_date(12, 2, 2026), 14}));
         }},
        {"limited without the leave", kNov30, kDec11, {{"Ldf:DiasLab", "T"}}, 9},
        {"a count below the net working days stays",
         kNov30,
         kDec11,
         {{"Ldf:DiasLab", "T"}, {"ldf:CtlDias", "A"}, {"ldf:AgrupHrs", "HRSL"}},
         4,
         [this] { add_line("0030", 28, 1); }},
        {"no limit with code N",
         kNov30,
         kDec11,
         {{"Ldf:DiasLab", "T"}, {"Ldf:CalDias", "N"}},
         11,
         [] {
             // The same leave is present here, so a count of 11 shows that code N skips the limit
             // altogether.
             ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-V1", make_date(12, 2, 2026), 14}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The leave is a table row that settle does not remove. Left over, it would turn the 9
        // days of the case without leave into 7.
        ASSERT_TRUE(db().exec("DELETE FROM APE WHERE EMPLEADO = 'E008' AND N_AUSENCIA = 'AUS-V1'"));
        const std::string got = settle(with_value_per_day_test(kThousandADay, c.settings),
                                       c.last_paid, c.retired, c.setup);
        const std::string line =
            "0020 " + real_text(c.days * 7) + " " + real_text(c.days * 1000) + " 30000.0";
        EXPECT_NE(got.find(line), std::string::npos) << got;
    }
}

// What the payroll paid is taken off both the value and the hours, while the last figure keeps the
// month at the full value per day, 30 x 4,000 = 120,000.
TEST_F(ValuePerDayTest, TheReSettlementSubtractsWhatThePayrollPaid) {
    // 21 to 30 November at 4,000 a day; the payroll paid the grouping "HRSL" in November's
    // second fortnight.
    const Settings four_thousand = {{"Ldf:LiqESSO", "N"},
                                    {"Ldf:VlrDia", "400000"},
                                    {"Ldf:Reliquida", "S"},
                                    {"Ldf:AgrCptoRel", "HRSL"}};
    const rt::Date nov20 = make_date(11, 20, 2026), nov30 = make_date(11, 30, 2026);
    // Writes what the payroll paid in that fortnight, before the policy runs. The year, month and
    // period stay the same, so from one case to the next only the value and the hours change.
    auto paid = [](double value, double hours) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = "0030";
        a.year = "2026";
        a.month = "11";
        a.period = "2";
        a.value = value;
        a.hours = hours;
        a.start_date = make_date(11, 16, 2026);
        a.end_date = make_date(11, 30, 2026);
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        // QACU is shared and outlives a case, so it is freed after the change and holds nothing of
        // the previous amount.
        GLO.QACU.free();
    };
    // The type is what TBC must hold after the run: "1" as the concept has it, or "2" once the
    // policy has turned it into a refund.
    struct Case {
        const char* what;
        Settings settings;
        double value, hours;  // paid
        std::string lines;
        const char* type = "1";
    };
    // Paid 45,000 against 40,000 leaves -5,000. With a related concept it becomes 5,000 under
    // 0031; with Ldf:MnjDevolucion "S" it stays negative under 0020; with neither there is no
    // line. Paid 39,999.6 leaves 0.4, which is dropped. Without a grouping to look up, the 25,000
    // paid are ignored.
    const Case cases[] = {
        {"nothing paid: the value stands", four_thousand, 0, 0, "0020 70.0 40000.0 120000.0"},
        // 40,000 less 25,000, 10 days less 35 / 7.
        {"the rest", four_thousand, 25000, 35, "0020 35.0 15000.0 120000.0"},
        {"an overpayment refunded under the related concept",
         with_value_per_day_test(four_thousand, {{"Ldf:CptoRel", "0031"}}), 45000, 35,
         "0031 35.0 5000.0 120000.0", "2"},
        {"an overpayment without a related concept", four_thousand, 45000, 35, ""},
        {"an overpayment recorded as it is",
         with_value_per_day_test(four_thousand, {{"Ldf:MnjDevolucion", "S"}}), 45000, 35,
         "0020 35.0 -5000.0 120000.0"},
        {"less than a peso left", four_thousand, 39999.6, 35, ""},
        {"no grouping: no re-settlement",
         {{"Ldf:LiqESSO", "N"}, {"Ldf:VlrDia", "400000"}, {"Ldf:Reliquida", "S"}},
         25000,
         35,
         "0020 70.0 40000.0 120000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paid(c.value, c.hours);
        EXPECT_EQ(settle(c.settings, nov20, nov30), c.lines);
        // The policy changes the concept's buffer for a refund, so the type is read there after
        // settle returns.
        EXPECT_EQ(TBC.TIPO.clip(), c.type);
        // The concept queue keeps the concept as it was.
        for (const TabCEntry& e : GLO.TAB_C.entries()) {
            // This holds for the refund too, where TBC ends with type "2": the entry of the queue
            // must still carry 0020 and type "1".
            if (e.POL_DEF.clip() == "LDF10") {
                EXPECT_EQ(e.CONCEPTO.clip(), "0020");
                EXPECT_EQ(e.TIPO.clip(), "1");
            }
        }
    }
}

// The last payment can be later than the retirement. The days between the two are then owed back,
// and they are recorded only if there is a related concept to carry them.
TEST_F(ValuePerDayTest, APeriodPaidBeyondTheRetirementIsRefunded) {
    const rt::Date apr20 = make_date(4, 20, 2026), apr30 = make_date(4, 30, 2026);
    // Ldf:CtrolFUlPago turns the control on. The cases with "R" add it after this "S", so the
    // later value counts.
    const Settings controlled = with_value_per_day_test(kThousandADay, {{"Ldf:CtrolFUlPago", "S"}});
    struct Case {
        const char* what;
        Settings settings;
        rt::Date last_paid, retired;
        std::string lines;
    };
    // A refund has 0 as its last figure, unlike a payment. With "R" the salary cap applies to it
    // too: 2,700,000 is under 3,501,810, so it is recorded. With a conditioner, 1 to 10 April are
    // counted as 10 days to pay, although the payment reached the 15th. A payment up to the 19th
    // leaves just the 20th.
    const Case cases[] = {
        // 10 days paid too many, 21 to 30 April.
        {"a refund of the days paid too many",
         with_value_per_day_test(controlled, {{"Ldf:CptoRel", "0031"}}), apr30, apr20,
         "0031 70.0 10000.0 0.0"},
        {"no refund without a related concept", controlled, apr30, apr20, ""},
        {"the refund under the cap",
         with_value_per_day_test(
             controlled,
             {{"Ldf:CptoRel", "0031"}, {"Ldf:CtrolFUlPago", "R"}, {"Ldf:N_Var_Sys", "2"}}),
         apr30, apr20, "0031 70.0 10000.0 0.0"},
        // The condition of a period and a payment to the 15th: the month up to the
        // retirement is counted.
        {"the month of the retirement with a conditioner",
         with_value_per_day_test(controlled, {{"Ldf:N_Con_Per", "1"}}), make_date(4, 15, 2026),
         make_date(4, 10, 2026), "0020 70.0 10000.0 30000.0"},
        {"paid to the day before the retirement: one day", controlled, make_date(4, 19, 2026),
         apr20, "0020 7.0 1000.0 30000.0"},
        {"paid to the retirement: nothing", controlled, apr20, apr20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, c.last_paid, c.retired), c.lines);
    }
    // Above the cap the refund goes.
    EXPECT_EQ(settle(with_value_per_day_test(controlled, {{"Ldf:CptoRel", "0031"},
                                                          {"Ldf:CtrolFUlPago", "R"},
                                                          {"Ldf:N_Var_Sys", "2"}}),
                     apr30, apr20, nullptr, 4000000),
              "");
}

// Ldf:Reliquida "R" settles the whole last period again instead of only the days after it. It
// needs the last paid period in the header, which the setup writes once the dates are in place.
TEST_F(ValuePerDayTest, TheWholeLastPeriodSettledAgain) {
    // Paid up to 30 November, the second fortnight of November ("2026112"), retired on the
    // 25th: the last payment goes back to the 15th, and 16 to 25 November is counted again
    // less what the payroll paid of the subsidy in that fortnight (124,547.50).
    const Settings again = {{"Ldf:LiqESSO", "N"},
                            {"Ldf:VlrDia", "1500000"},
                            {"Ldf:Reliquida", "R"},
                            {"Ldf:AgrCptoRel", "SUBP"},
                            {"Ldf:CptoRel", "0031"}};
    // The difference is 25,452.50, recorded as 25453.0, and the last figure is 30 x 15,000 =
    // 450,000. The hours stay at 70 for the 10 days.
    const std::string lines = settle(again, make_date(11, 30, 2026), make_date(11, 25, 2026),
                                     [] { LQE.PER_PRO_ULP = "2026112"; });
    // 10 days at 15,000 = 150,000 less 124,547.50.
    EXPECT_EQ(lines, "0020 70.0 25453.0 450000.0");
    // This reads the global buffer as settle left it, so it must come before the next settle,
    // which sets the dates again.
    EXPECT_EQ(trace_date(LQE.F_ULP), "15.11.2026") << "the header's buffer keeps the move";
    // As entered: a lower-case "r" does not move the last payment.
    EXPECT_EQ(
        settle(with_value_per_day_test(again, {{"Ldf:Reliquida", "r"}}), make_date(11, 30, 2026),
               make_date(11, 25, 2026), [] { LQE.PER_PRO_ULP = "2026112"; }),
        "");
    // The last payment stays on 30 November, after the retirement on the 25th, so no days are left
    // to count and no line comes out.
    EXPECT_EQ(trace_date(LQE.F_ULP), "30.11.2026");
}

// Each case sets one divisor to zero after the position is in place. The policy must leave concept
// 0020 without a line and name the divisor, the employee and the concept in the trace.
TEST_F(ValuePerDayTest, AZeroDivisorPaysNothingAndSaysWhere) {
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        const char* trace;
    };
    // The divisors belong to different steps: the hours a month turn the subsidy into a value per
    // day, and the hours a day turn the month's or the grouping's hours into days. The last case
    // names LOC:HRSDIA, although the setup clears TNM.HRS_DIA.
    const Case cases[] = {
        {"no hours a month for the day's subsidy",
         {{"Ldf:VlrDia", "100"}},
         [] { TNM.HORS_POR_MES = 0; },
         "LDF10 división por cero: TNM:HORS_POR_MES en cero, Empleado E008 Concepto 0020"},
        {"no hours a day for the month's days",
         with_value_per_day_test(kThousandADay, {{"Ldf:CalDias", "V"}}), [] { TNM.HRS_DIA = 0; },
         "LDF10 división por cero: TNM:HRS_DIA en cero, Empleado E008 Concepto 0020"},
        {"no hours a day for the grouping's hours",
         with_value_per_day_test(kThousandADay, {{"Ldf:CalDias", "CM"}, {"ldf:AgrupHrs", "HRSL"}}),
         [this] {
             // The 35 hours would be 5 days at 7 a day, so the zero below is what stops the
             // payment and not a lack of hours.
             add_line("0030", 35, 1);
             TNM.HRS_DIA = 0;
         },
         "LDF10 división por cero: LOC:HRSDIA en cero, Empleado E008 Concepto 0020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only 0020 is looked for, because the last case leaves its own line of 0030 in the
        // result.
        EXPECT_EQ(settle(c.settings, kNov30, kDec11, c.setup).find("0020"), std::string::npos);
        EXPECT_TRUE(traced(c.trace));
    }
}

}  // namespace
