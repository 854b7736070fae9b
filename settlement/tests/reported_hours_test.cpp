// The reported-hours policy of the final settlement on Hugo Mejía (E008) at a salary of
// 2,100,000 a month, 10,000 an hour of the 210 of the month, and the daytime overtime
// concept 0030 (factor 1.25): the hand-entered line, the novelties of a grouping, the
// hourly-rate variants, the special processes, the individual lines and the caps.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

Settings with_reported_hours_test(Settings base, const Settings& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const Settings kGrouping = {{"Ldf:AgrupaValor", "HEDL"}};

class ReportedHoursTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"HNET", "0030", "Horas netas"}));
        ASSERT_TRUE(demo::put_grouping({"HNET", "0031", "Horas netas", "-"}));
        ASSERT_TRUE(demo::put_grouping({"HRSL", "0001", "Horas liquidadas"}));
    }
    void put_settings(const Settings& settings) {
        remove_settings("0030");
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '0030' AND VARIABLE_ IN "
                      "('RevJorn', 'LIQ:SUERTE')"));
        for (const auto& [name, value] : settings) put_variable("0030", name, value);
    }
    void add_line(const char* concept_code, double hours, double value, const char* manual) {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = concept_code;
        l.hours = hours;
        l.value = value;
        l.manual = manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        LQD.clear();
    }
    // The concept's hand-entered line in LQD's buffer, as the concept loop leaves it.
    void hand_entered(double hours, double value) {
        add_line("0030", hours, value, "1");
        rt::OpenedHere lqd(LQD);
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0030' ORDER BY CNS DESC") &&
                    LQD.next());
    }
    // A novelty of the first fortnight of December.
    void novelty(const char* concept_code, double hours, double value, const char* centre = "200",
                 long day = 4, const char* labour = "") {
        demo::NoveltyRow n;
        n.employee = "E008";
        n.concept_code = concept_code;
        n.hours = hours;
        n.quantity = hours;
        n.value = value;
        n.cost_centre = centre;
        n.date = make_date(12, day, 2026);
        n.paid_on = n.date;
        n.labour = labour;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    std::string settle(const Settings& settings, const std::function<void()>& setup = nullptr) {
        put_settings(settings);
        remove_lines();
        EXPECT_TRUE(db().exec("DELETE FROM NVN WHERE EMPLEADO = 'E008'"));
        rt::empty_trace_file();
        dates(make_date(11, 30, 2026), make_date(12, 11, 2026));
        position("0030", 2100000);
        GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        if (setup) setup();
        LDF11();
        return lines();
    }
    std::string novelty_concepts() const {
        return testkit::query_joined(
            "SELECT CONCEPTO FROM NVN WHERE EMPLEADO = 'E008' ORDER BY CNSNVN", "{}");
    }
};

TEST_F(ReportedHoursTest, WhatIsReported) {
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        std::string lines;
    };
    const Case cases[] = {
        {"nothing reported", kGrouping, nullptr, ""},
        {"not paid", with_reported_hours_test(kGrouping, {{"Ldf:Npag", "S"}}),
         [this] { novelty("0030", 8, 0); }, ""},
        {"a hand-entered value stands",
         {},
         [this] { hand_entered(10, 50000); },
         "0030 10.0 50000.0 2100000.0"},
        // 10 hours at 10,000 x 1.25.
        {"a hand-entered value discarded: its hours valued",
         {{"Ldf:RespetaVlr", "N"}},
         [this] { hand_entered(10, 50000); },
         "0030 10.0 125000.0 2100000.0"},
        {"the look-alike key keeps the value",
         {{"Ldf:RespetaValor", "N"}},
         [this] { hand_entered(10, 50000); },
         "0030 10.0 50000.0 2100000.0"},
        {"hand-entered hours valued",
         {},
         [this] { hand_entered(10, 0); },
         "0030 10.0 125000.0 2100000.0"},
        {"the novelties' hours valued", kGrouping, [this] { novelty("0030", 8, 0); },
         "0030 8.0 100000.0 2100000.0"},
        {"the novelties' value", kGrouping, [this] { novelty("0030", 8, 30000); },
         "0030 8.0 30000.0 2100000.0"},
        {"a member with a minus sign",
         {{"Ldf:AgrupaValor", "HNET"}},
         [this] {
             novelty("0030", 8, 100000);
             novelty("0031", 2, 20000);
         },
         "0030 6.0 80000.0 2100000.0"},
        {"a value that is hours", with_reported_hours_test(kGrouping, {{"Ldf:HrsenVlr", "S"}}),
         [this] { novelty("0030", 0, 8); }, "0030 8.0 100000.0 2100000.0"},
        {"the factor of the settings", with_reported_hours_test(kGrouping, {{"Ldf:Factor", "200"}}),
         [this] { novelty("0030", 8, 0); }, "0030 8.0 160000.0 2100000.0"},
        {"hours only", with_reported_hours_test(kGrouping, {{"Ldf:SoloHrs", "S"}}),
         [this] { novelty("0030", 8, 0); }, "0030 8.0 0.0 2100000.0"},
        {"no hours", with_reported_hours_test(kGrouping, {{"Ldf:NoPagHrs", "S"}}),
         [this] { novelty("0030", 8, 0); }, "0030 0.0 100000.0 2100000.0"},
        {"no average", with_reported_hours_test(kGrouping, {{"Ldf:SinPromedio", "S"}}),
         [this] { novelty("0030", 8, 0); }, "0030 8.0 100000.0 0.0"},
        // The labour's rate: 8 loads at 12,500.
        {"a labour's rate", with_reported_hours_test(kGrouping, {{"Ldf:CalcuLabor", "S"}}),
         [this] { novelty("0030", 8, 0, "200", 4, "CARG"); }, "0030 8.0 100000.0 12500.0"},
        {"a labour without a rate: the hourly salary",
         with_reported_hours_test(kGrouping, {{"Ldf:CalcuLabor", "S"}}),
         [this] { novelty("0030", 8, 0, "200", 4, "NADA"); }, "0030 8.0 100000.0 2100000.0"},
        // The working-time factor of a half day doubles the hourly rate, unless "RevJorn".
        {"the working-time factor", kGrouping,
         [this] {
             novelty("0030", 8, 0);
             ZELOT::MOD.LDV.FCTJOR = 0.5;
         },
         "0030 8.0 200000.0 2100000.0"},
        {"the working-time factor under RevJorn",
         with_reported_hours_test(kGrouping, {{"RevJorn", "S"}}),
         [this] {
             novelty("0030", 8, 0);
             ZELOT::MOD.LDV.FCTJOR = 0.5;
         },
         "0030 8.0 100000.0 2100000.0"},
        {"RevJorn as entered", with_reported_hours_test(kGrouping, {{"RevJorn", "s"}}),
         [this] {
             novelty("0030", 8, 0);
             ZELOT::MOD.LDV.FCTJOR = 0.5;
         },
         "0030 8.0 200000.0 2100000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZELOT::MOD.LDV.FCTJOR = 1;
        EXPECT_EQ(settle(c.settings, c.setup), c.lines);
    }
    // The factor is put back after the call.
    settle(with_reported_hours_test(kGrouping, {{"RevJorn", "S"}}),
           [] { ZELOT::MOD.LDV.FCTJOR = 0.5; });
    EXPECT_EQ(ZELOT::MOD.LDV.FCTJOR, 0.5);
}

TEST_F(ReportedHoursTest, TheHourlyRateVariants) {
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        std::string lines;
        const char* trace = "";
    };
    const auto eight = [this] { novelty("0030", 8, 0); };
    const Case cases[] = {
        // 8 hours x 1.25 x 3,000.
        {"a fixed value",
         with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "SF"}, {"Ldf:VlrFijo", "3000000"}}),
         eight, "0030 8.0 30000.0 2100000.0"},
        {"no fixed value", with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "SF"}}), eight, "",
         "  ERROR Valor Fijo Ldf:VlrFijo NO ENCONTRADO w_Horas 8"},
        {"the hourly salary and a fixed value",
         with_reported_hours_test(
             kGrouping,
             {{"Ldf:Promedio", "VF"}, {"Ldf:MnjVlrFijo", "S"}, {"Ldf:VlrFijo", "2000000"}}),
         eight, "0030 8.0 120000.0 2100000.0"},
        {"a fixed value alone",
         with_reported_hours_test(
             kGrouping,
             {{"Ldf:Promedio", "VF"}, {"Ldf:MnjVlrFijo", "V"}, {"Ldf:VlrFijo", "2000000"}}),
         eight, "0030 8.0 20000.0 2100000.0"},
        {"a worker variable",
         with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "VT"}, {"Ldf:N_Var_Trab", "2"}}),
         [this] {
             novelty("0030", 8, 0);
             EMP.VAR_TRA_02 = 5000;
         },
         "0030 8.0 50000.0 2100000.0"},
        // The settlement's lines of the grouping over the month's net working days.
        {"the month's pay per working hour",
         with_reported_hours_test(
             kGrouping,
             {{"Ldf:Promedio", "P"}, {"Ldf:Agrup_CPT_BA", "HRSL"}, {"Ldf:DiasLab", "T"}}),
         [this] {
             novelty("0030", 8, 0);
             add_line("0001", 0, 630000, "");
         },
         // 630,000 over the 9 net working days of 1 to 11 December, 63 hours.
         "0001 0.0 630000.0 0.0 0030 8.0 100000.0 2100000.0"},
        {"no working days: no rate",
         with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "P"}, {"Ldf:Agrup_CPT_BA", "HRSL"}}),
         [this] {
             novelty("0030", 8, 0);
             add_line("0001", 0, 630000, "");
         },
         "0001 0.0 630000.0 0.0"},
        {"a grouping's average per day without a grouping",
         with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "PR"}}), eight, ""},
        {"the pay plan's rate without a grouping",
         with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "EMPM"}}), eight, ""},
        {"the flexible quota of another salary type",
         with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "FLEX"}}), eight, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, c.setup), c.lines);
        if (*c.trace) {
            EXPECT_TRUE(traced(c.trace));
        }
    }
}

TEST_F(ReportedHoursTest, TheCapInMinimumWages) {
    // Twice the legal minimum, 3,501,810.
    const Settings cap =
        with_reported_hours_test(kGrouping, {{"ldf:SalariosTope", "Legal"}, {"ldf:NSalTope", "2"}});
    struct Case {
        const char* what;
        Settings settings;
        double hours, value;
        std::string lines;
    };
    const Case cases[] = {
        {"the line's value at the cap", with_reported_hours_test(cap, {{"ldf:TpVlrTope", "V"}}), 8,
         3501810, "0030 8.0 3501810.0 2100000.0"},
        {"above it", with_reported_hours_test(cap, {{"ldf:TpVlrTope", "V"}}), 8, 3501811, ""},
        // The hours at the cap taken as a monthly salary: 3,501,810 / 210 x 8 x 1.25.
        {"the cap as a minimum", with_reported_hours_test(cap, {{"ldf:TpVlrTope", "M"}}), 8, 0,
         "0030 8.0 166753.0 3501810.0"},
        {"no cap", with_reported_hours_test(kGrouping, {{"ldf:TpVlrTope", "V"}}), 8, 3501811,
         "0030 8.0 3501811.0 2100000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, [&] { novelty("0030", c.hours, c.value); }), c.lines);
    }
    // The average salary on another concept's line of the settlement.
    EXPECT_EQ(settle(with_reported_hours_test(cap, {{"ldf:CptTope", "0001"}}),
                     [this] {
                         novelty("0030", 8, 0);
                         demo::SettlementLineRow l;
                         l.header = header;
                         l.employee = "E008";
                         l.retired = make_date(12, 11, 2026);
                         l.concept_code = "0001";
                         l.value = 1;
                         ASSERT_TRUE(demo::put_settlement_line(l));
                         ASSERT_TRUE(db().exec("UPDATE LQD SET SAL_PRO = 3501811"));
                         LQD.clear();
                     }),
              "0001 0.0 1.0 3501811.0");
}

TEST_F(ReportedHoursTest, TheSpecialProcesses) {
    // Half of 1,750,905 a month's day for the 11 days of December, the retirement day
    // counted once: 1,750,905 x 0.5 x 11 / 30.
    EXPECT_EQ(settle({{"Ldf:TpProceso", "M"},
                      {"Ldf:PorcMin", "50"},
                      {"ldf:MinimoLegal", "175090500"},
                      {"Ldf:RestaDiaInc", "S"}}),
              "0030 0.0 320999.0 2100000.0");
    // Without the setting the moved retirement date counts a 12th day.
    EXPECT_EQ(
        settle({{"Ldf:TpProceso", "M"}, {"Ldf:PorcMin", "50"}, {"ldf:MinimoLegal", "175090500"}}),
        "0030 0.0 350181.0 2100000.0");
    // A worker variable per hour the settlement's lines of a grouping pay.
    EXPECT_EQ(settle({{"Ldf:TpProceso", "VT"}, {"Ldf:N_Var_Trab", "3"}, {"Ldf:AgrupPaga", "HRSL"}},
                     [this] {
                         add_line("0001", 77, 1, "");
                         EMP.VAR_TRA_03 = 1000;
                     }),
              "0001 77.0 1.0 0.0 0030 77.0 77000.0 2100000.0");
}

TEST_F(ReportedHoursTest, ThePendingSalaryProcessConsumesTheNoveltiesOnlyWhenItPays) {
    // The pay plan's salary is a daily one: the pending salary does not divide it by 30.
    const Settings process = with_reported_hours_test(
        kGrouping, {{"Ldf:TpProceso", "H"}, {"Ldf:TipCld", "C"}, {"Ldf:DivideMes", "N"}});
    // Without a pay plan the daily salary is 0: the pending salary records nothing, and
    // the novelties stay for the payroll.
    EXPECT_EQ(settle(process, [this] { novelty("0030", 8, 0); }), "");
    EXPECT_EQ(novelty_concepts(), "0030");
    // The pay plan's hourly salary of the grouping's subjects: 10,000 x 7 a day for the 11
    // days of December; the novelty is consumed.
    EXPECT_EQ(settle(process,
                     [this] {
                         novelty("0030", 8, 0);
                         novelty("0031", 2, 0);
                         novelty("0030", 3, 0, "300", 5);
                         ASSERT_TRUE(
                             db().exec("INSERT INTO EMPM (EMPLEADO, CNSEMPH, ASIGNATRURA, "
                                       "VALOR) VALUES ('E008', 'C1', '0030', 10000)"));
                         HSL.TPSALARIO = "D";
                         HSL.CNSEMD = "C1";
                         GLO.HSLTPSALARIO = "D";
                         put_variable(VSY.CPTO_BAS.str().empty() ? "0001" : VSY.CPTO_BAS.str(),
                                      "Ldf:AgrupaValorEMD", "HEDL");
                         if (VSY.CPTO_BAS.str().empty()) VSY.CPTO_BAS = "0001";
                     }),
              "0030 77.0 770000.0 70000.0");
    // Each novelty of the grouping marked once, the other concept's left.
    EXPECT_EQ(novelty_concepts(), "X030 0031 X030");
    EXPECT_EQ(LQE.SAL_BAS_MES, 2100000) << "the header's salary is put back";
}

TEST_F(ReportedHoursTest, OneLinePerNoveltyWithItsCostCentreAndDate) {
    ASSERT_TRUE(demo::put_grouping({"HEDL", "0031", "Horas extras"}));
    const Settings individual = with_reported_hours_test(kGrouping, {{"Ldf:LiqIndiv", "S"}});
    EXPECT_EQ(settle(individual,
                     [this] {
                         novelty("0030", 8, 0, "200", 2);
                         novelty("0030", 0, 25000, "300", 3);
                         novelty("0031", 4, 0, "300", 4);
                     }),
              "0030 8.0 100000.0 2100000.0 0030 0.0 25000.0 2100000.0 "
              "0030 4.0 50000.0 2100000.0");
    EXPECT_EQ(testkit::query_joined("SELECT CCOSTO, F_RELIQ FROM LQD WHERE CONCEPTO = '0030' "
                                    "ORDER BY CNS",
                                    "{} {}"),
              "200 20261202 300 20261203 300 20261204");
    // The concept's mark does it too; the batch being processed is not paid again.
    EXPECT_EQ(settle(kGrouping,
                     [this] {
                         TBC.IND_FECHA = "1";
                         novelty("0030", 8, 0, "200", 2);
                         novelty("0031", 4, 0, "300", 4);
                         ASSERT_TRUE(
                             db().exec("UPDATE NVN SET ENVIO = 'B7' WHERE CONCEPTO = "
                                       "'0031'"));
                         ZELOT::MOD.ENVIOPRO = "B7";
                     }),
              "0030 8.0 100000.0 2100000.0");
    ZELOT::MOD.ENVIOPRO = "0";
    // Hours without a value recorded as they are.
    EXPECT_EQ(settle(with_reported_hours_test(individual,
                                              {{"Ldf:RespetaValor", "S"}, {"Ldf:SoloHrs", "S"}}),
                     [this] { novelty("0030", 8, 0); }),
              "0030 8.0 0.0 2100000.0");
}

TEST_F(ReportedHoursTest, EachHandEnteredLineOnItsOwn) {
    EXPECT_EQ(settle({{"Ldf:LiqIndiv", "S"}},
                     [this] {
                         add_line("0030", 0, 40000, "1");
                         hand_entered(6, 0);
                     }),
              "0030 0.0 40000.0 2100000.0 0030 6.0 75000.0 2100000.0");
    EXPECT_EQ(LQD.HORAS, 6) << "the buffer keeps the line it held";
}

TEST_F(ReportedHoursTest, TheAbsenceHoursOfTheChosenDayTypes) {
    const Settings absences = {{"Ldf:LiqIndiv", "AUSE"}, {"Ldf:SoloHrs", "S"}};
    const auto leave = [] {
        ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-R1", make_date(12, 2, 2026), 14}));
    };
    EXPECT_EQ(settle(with_reported_hours_test(absences, {{"Ldf:TiposdeDias", "H"}}), leave),
              "0030 14.0 0.0 2100000.0");
    EXPECT_EQ(
        settle(with_reported_hours_test(absences, {{"Ldf:TiposdeDias", "H"}, {"Ldf:RestNov", "I"}}),
               leave),
        "");
    EXPECT_EQ(settle(absences, leave), "");
}

TEST_F(ReportedHoursTest, AGroupingsAveragePerDayOfTheYearBeforeThePeriod) {
    // His basic salary of January to November 2026, 22 fortnights of 1,350,000, over the 360
    // commercial days of 1 December 2025 to 30 November 2026, 7 hours a day: 10,000 +
    // 29,700,000 / 360 / 7 = 21,785.71 an hour, 8 hours at 1.25.
    EXPECT_EQ(settle(with_reported_hours_test(kGrouping, {{"Ldf:Promedio", "PR"},
                                                          {"Ldf:Agrup_Cpt_BA", "HRSL"},
                                                          {"Ldf:TipCld", "C"},
                                                          {"Ldf:TipProm", "MA"}}),
                     [this] {
                         novelty("0030", 8, 0);
                         // The month of the accumulation period, as the run leaves it.
                         GLO.F_I = make_date(12, 1, 2026);
                         GLO.F_F = make_date(12, 31, 2026);
                     }),
              "0030 8.0 217857.0 2100000.0");
}

TEST_F(ReportedHoursTest, TheHoursAlreadyPaidValuedAgainAtTodaysRate) {
    // The accumulation period of the header, November's second fortnight, whose payroll
    // paid 20 hours of the grouping for 100,000; the line's 10 hours and those 20 at
    // 10,000 x 1.25 come to 375,000, less the 100,000 paid.
    demo::AccumulationRow a;
    a.employee = "E008";
    a.concept_code = "0030";
    a.year = "2026";
    a.month = "11";
    a.period = "2";
    a.value = 100000;
    a.hours = 20;
    a.start_date = make_date(11, 16, 2026);
    a.end_date = make_date(11, 30, 2026);
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    GLO.QACU.free();
    const Settings again = {{"Ldf:LiqIndiv", "S"},
                            {"Ldf:SumProm", "S"},
                            {"Ldf:Reliquida", "S"},
                            {"Ldf:Agrup_Cpt_RE", "HEDL"}};
    // A line the settlement made before (not by hand) and one entered by hand.
    EXPECT_EQ(settle(again,
                     [this] {
                         add_line("0030", 10, 0, "");
                         hand_entered(0, 40000);
                         ZelotModule& m = ZELOT::MOD;
                         m.TIPCPR = "A";
                         m.ANO_O = "2026";
                         m.MES_O = "11";
                         m.PRD_O = "2";
                         m.F_INI_O = make_date(11, 16, 2026);
                         m.F_FIN_O = make_date(11, 30, 2026);
                     }),
              // The hand-entered line's own value; it takes the average the line before it
              // left, the hourly rate.
              "0030 10.0 0.0 0.0 0030 0.0 40000.0 10000.0 0030 10.0 275000.0 10000.0");
    ZELOT::MOD.TIPCPR = "";
    // Without the re-settlement the hours at the hourly rate, which is the line's average.
    EXPECT_EQ(settle({{"Ldf:LiqIndiv", "S"}},
                     [this] {
                         add_line("0030", 10, 0, "");
                         hand_entered(0, 40000);
                     }),
              "0030 10.0 0.0 0.0 0030 0.0 40000.0 10000.0 0030 10.0 125000.0 10000.0");
}

}  // namespace
