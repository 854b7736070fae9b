// Severance and its interest in the final settlement, and the average salary of the
// settled concept they are paid on: the demo's Hugo Mejía (E008, retired 11 December 2026,
// 2,700,000 a month with the transport subsidy of 249,095, last consolidation 31 December
// 2025) and small fixtures of other years.
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/pce.h"
#include "demo/absences.h"
#include "demo/affiliations.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "demo/seniority.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "settlement/engine/salary_average.h"
#include "settlement/policies.h"
#include "settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;

std::string day_number_severance_test(rt::Date d) {
    return rt::num_text(static_cast<double>(d.day_number()));
}

struct Setting {
    std::string concept_code, name, value;
};

class SeveranceTest : public settlement_kit::SettlementTest {
  protected:
    // The settings of one case, then the demo's own again for the next.
    void with_settings(const std::vector<Setting>& settings) {
        for (const Setting& s : settings) put_variable(s.concept_code, s.name, s.value);
    }
    void restore_demo() {
        ASSERT_TRUE(db().exec("DELETE FROM CVR WHERE CONCEPTO IN ('0400', '0401')"));
        ASSERT_TRUE(db().exec("DELETE FROM CES"));
        ASSERT_TRUE(db().exec("DELETE FROM LQD"));
        ASSERT_TRUE(demo::make_conceptvars_demo()) << rt::driver_message();
        GLO.QCVR.free();
        load_buffers();
    }
    // This header's line of a concept: "value days", or "none".
    std::string line(std::int32_t id, const std::string& concept_code) {
        const std::string v = testkit::query_joined(
            "SELECT VALOR, DIAS_PORC FROM LQD WHERE CNS_LQE = " + std::to_string(id) +
                " AND CONCEPTO = '" + concept_code + "'",
            "{} {}");
        return v.empty() ? "none" : v;
    }
    double value(std::int32_t id, const std::string& concept_code) {
        return rt::to_number(
            testkit::query_value("SELECT VALOR FROM LQD WHERE CNS_LQE = " + std::to_string(id) +
                                 " AND CONCEPTO = '" + concept_code + "'"));
    }
    static void put_ces(const demo::SeveranceRecordRow& r) {
        ASSERT_TRUE(demo::put_severance_record(r)) << rt::driver_message();
    }
};

// The daily salary of Hugo Mejía's severance: 2,949,095 a month.
constexpr double kHugoDaily = 2949095.0 / 30;

TEST_F(SeveranceTest, HugoMejiasSeveranceAndInterestAsComputedByHand) {
    const std::int32_t id = demo_header();
    run_global();
    ASSERT_TRUE(computed(id));
    // 341 days from 1 January to 11 December on 2,949,095: 2,949,095 x 341 / 360.
    EXPECT_EQ(line(id, "0400"), "2793448.0 28.4166666666667");
    // 2,793,448.32 x 12 % x 341 / 360; the line's days carry the percentage.
    EXPECT_EQ(line(id, "0401"), "317522.0 11.3666666666667");
    EXPECT_EQ(header_field(id, "DIAS_P_C"), "341");
    EXPECT_EQ(header_field(id, "CES_PAGAR"), "2793448.31944444");
    EXPECT_EQ(header_field(id, "INT_PAGAR"), "317521.958976852");
    EXPECT_EQ(header_field(id, "POR_INT"), "11.3666666666667");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(SeveranceTest, WhatIsSubtractedUnderEachRegime) {
    const std::int32_t id = demo_header();
    const double owed_this_year = kHugoDaily * 341 / 12;
    const double owed_since_hire = kHugoDaily * 2059 / 12;
    // Under the annual consolidation only what was paid after the last consolidation is
    // subtracted (a payment on the consolidation date counts as nothing); the retroactive
    // regime subtracts every payment since the seniority date, and none from before it.
    const std::vector<demo::SeveranceRecordRow> records = {
        {"E008", make_date(2, 15, 2020), "3", 900000},  // before the seniority date
        {"E008", make_date(6, 30, 2022), "3", 1000000},
        {"E008", make_date(12, 31, 2025), "3", 300000},  // on the consolidation date
        {"E008", make_date(7, 1, 2026), "3", 500000},
        {"E008", make_date(8, 1, 2026), "2", 700000},  // consolidated, not paid
    };
    struct Case {
        const char* regime;
        bool with_records;
        double expected;
    } cases[] = {
        {"annual", false, owed_this_year},
        {"annual", true, owed_this_year - 500000},
        {"retroactive", false, owed_since_hire},
        {"retroactive", true, owed_since_hire - 1000000 - 300000 - 500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.regime) + (c.with_records ? " with records" : ""));
        if (std::string(c.regime) == "retroactive") {
            // Not the year's annual-consolidation relation, and no "Ldf:Ley50".
            ASSERT_TRUE(db().exec("UPDATE VSY SET REL_LEY50 = 'LEY50'"));
            load_buffers();
            put_variable("0400", "Ldf:Ley50", "N");
        }
        if (c.with_records) {
            for (const auto& r : records) put_ces(r);
        }
        run_header(id);
        EXPECT_EQ(value(id, "0400"), rt::round_to(c.expected, 1));
        ASSERT_TRUE(db().exec("UPDATE VSY SET REL_LEY50 = ''"));
        restore_demo();
    }
    // The employee's labour relation equal to the year's selects the annual consolidation
    // without "Ldf:Ley50".
    ASSERT_TRUE(db().exec("UPDATE VSY SET REL_LEY50 = 'LEY50'"));
    ASSERT_TRUE(db().exec("UPDATE EMP SET REL_LABORAL = 'LEY50' WHERE EMPLEADO = 'E008'"));
    load_buffers();
    put_variable("0400", "Ldf:Ley50", "");
    run_header(id);
    EXPECT_EQ(value(id, "0400"), rt::round_to(owed_this_year, 1));
}

TEST_F(SeveranceTest, WhatThePayrollAlreadyPaidOfSeveranceAndItsInterest) {
    const std::int32_t id = demo_header();
    const double severance = kHugoDaily * 341 / 12;
    const double fraction = 0.12 * 341 / 360;
    // Severance and interest paid through the payroll in June, accumulated.
    demo::AccumulationRow a;
    a.employee = "E008";
    a.year = "2026";
    a.month = "06";
    a.period = "2";
    a.start_date = make_date(6, 16, 2026);
    a.end_date = make_date(6, 30, 2026);
    a.concept_code = "0400";
    a.value = 400000;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    a.concept_code = "0401";
    a.value = 20000;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    ASSERT_TRUE(demo::put_grouping({"CESP", "0400", "Cesantías pagadas"}));
    ASSERT_TRUE(demo::put_grouping({"INTP", "0401", "Intereses pagados"}));
    with_settings({{"0400", "Ldf:CesAcu", "S"},
                   {"0400", "Ldf:AgrupCptCES", "CESP"},
                   {"0400", "Ldf:AgrupCptINT", "INTP"}});
    GLO.F_ID = rt::Date{};  // whatever an earlier computation left
    run_header(id);
    EXPECT_EQ(value(id, "0400"), rt::round_to(severance - 400000, 1));
    EXPECT_EQ(value(id, "0401"), rt::round_to((severance - 400000) * fraction - 20000, 1));
    EXPECT_EQ(header_field(id, "VLR_CES_PAR"), "400000.0");
    restore_demo();
    // The interest on the whole accrued severance, less the interest the paid records
    // carried.
    put_ces({"E008", make_date(7, 1, 2026), "3", 500000, 100});
    with_settings({{"0400", "Ldf:RevIntComp", "S"}});
    run_header(id);
    EXPECT_EQ(value(id, "0400"), rt::round_to(severance - 500000, 1));
    // The interest runs from the day after the payment: 2 July to 11 December, 160 days.
    EXPECT_EQ(value(id, "0401"), rt::round_to(severance * (0.12 * 160 / 360) - 100, 1));
}

TEST_F(SeveranceTest, TheConsolidatedModeTakesTheRecordOfTheLastConsolidation) {
    const std::int32_t id = demo_header();
    struct Case {
        const char* what;
        std::string state, fund, financing;
        bool record;
        const char* severance;
        const char* interest;
        bool nothing_found;
    } cases[] = {
        {"consolidated, not in a fund", "2", "", "", true, "2500000.0", "300000.0", false},
        {"in a fund", "2", "FONDO1", "", true, "none", "300000.0", false},
        {"financed by a fund: nothing payable", "2", "", "F1", true, "none", "none", true},
        {"no record", "2", "", "", false, "none", "none", true},
    };
    // The severance concept's own line (the standard configuration's consolidation not yet
    // consigned, another concept, says its own).
    const std::string nothing = " ATENCION No encontro Consolidados Empleado E008 CONCEPTO 0400";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = trace_count(nothing);
        with_settings({{"0400", "Ldf:TomarCesCon", "S"}});
        if (c.record) {
            demo::SeveranceRecordRow r{"E008", make_date(12, 31, 2025), c.state};
            r.consolidated = 2500000;
            r.interest_consolidated = 300000;
            r.monthly_salary = 2500000;
            r.days = 360;
            r.fund = c.fund;
            r.fund_financing = c.financing;
            put_ces(r);
        }
        run_header(id);
        EXPECT_EQ(std::string(line(id, "0400")).substr(0, line(id, "0400").find(' ')), c.severance);
        EXPECT_EQ(std::string(line(id, "0401")).substr(0, line(id, "0401").find(' ')), c.interest);
        EXPECT_EQ(trace_count(nothing) - before, c.nothing_found ? 1 : 0);
        restore_demo();
    }
}

TEST_F(SeveranceTest, NoLineBelowTheMinimumDaysForAHandMadeLineOrOnRequest) {
    const std::int32_t id = demo_header();
    auto hand_line = [&](const char* manual, double amount) {
        demo::SettlementLineRow l;
        l.header = id;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = "0400";
        l.value = amount;
        l.manual = manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    };
    // More minimum days than the 341 served: neither severance nor interest.
    with_settings({{"0400", "Ldf:Dias_Minimos", "342"}});
    run_header(id);
    EXPECT_EQ(line(id, "0400"), "none");
    EXPECT_EQ(line(id, "0401"), "none");
    restore_demo();
    with_settings({{"0400", "Ldf:Dias_Minimos", "341"}});
    run_header(id);
    EXPECT_EQ(value(id, "0400"), 2793448);
    restore_demo();
    // A hand-made line stays as it was, and the interest has nothing to go on.
    hand_line("1", 1000000);
    run_header(id);
    EXPECT_EQ(line(id, "0400"), "1000000.0 0.0");
    EXPECT_EQ(line(id, "0401"), "none");
    restore_demo();
    // "Ldf:Npag": nothing computed; a hand-made value is written again.
    with_settings({{"0400", "Ldf:Npag", "S"}});
    run_header(id);
    EXPECT_EQ(line(id, "0400"), "none");
    EXPECT_EQ(header_field(id, "CES_PAGAR"), "0.0");
    hand_line("1", 750000);
    run_header(id);
    EXPECT_EQ(value(id, "0400"), 750000);
    EXPECT_EQ(header_field(id, "CES_PAGAR"), "0.0");
}

TEST_F(SeveranceTest, TheDaysOfServiceAndOfPay) {
    const std::int32_t id = demo_header();
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET VAR_TRA_01 = 1, VAR_TRA_02 = 20 WHERE EMPLEADO = 'E008'"));
    for (const demo::SeniorityBracketRow& b : {demo::SeniorityBracketRow{"CE", 0, 359, 0},
                                               demo::SeniorityBracketRow{"CE", 360, 99999, 30},
                                               demo::SeniorityBracketRow{"CF", 0, 359, 10},
                                               demo::SeniorityBracketRow{"CF", 360, 99999, 20}}) {
        ASSERT_TRUE(demo::put_seniority_bracket(b)) << rt::driver_message();
    }
    struct Case {
        const char* what;
        std::vector<Setting> settings;
        double days;  // the days to pay, DIAS_D
    } cases[] = {
        {"360-day calendar", {}, 341.0 * 30 / 360},
        {"calendar days", {{"0400", "Ldf:TipCld", "J"}}, 345.0 * 30 / 365},
        {"fixed days of pay", {{"0400", "Ldf:Dias_Pag", "1500"}}, 341.0 * 15 / 360},
        {"employee variable", {{"0400", "Ldf:N_Var_Trab", "2"}}, 341.0 * 20 / 360},
        {"construction worker",
         {{"0400", "ldf:N_Var_Cons", "1"},
          {"0400", "ldf:Dias_Min_Cons", "90"},
          {"0400", "ldf:Dias_Pag_Cons", "15"}},
         341.0 * 15 / 360},
        {"construction worker short of the minimum",
         {{"0400", "ldf:N_Var_Cons", "1"},
          {"0400", "ldf:Dias_Min_Cons", "400"},
          {"0400", "ldf:Dias_Pag_Cons", "15"}},
         341.0 * 30 / 360},
        // 2,059 days since the seniority date: five whole years at 20 and 259 days at 10.
        {"seniority table",
         {{"0400", "Ldf:TpDiasPag", "T"}, {"0400", "Ldf:Tabla_ant", "CF"}},
         5 * 20 + 10},
        // Five years at 30: 150 days; "C" rounds the half up to 200, "A" sends it down.
        {"rounding C",
         {{"0400", "Ldf:TpDiasPag", "T"},
          {"0400", "Ldf:Tabla_ant", "CE"},
          {"0400", "Ldf:RedondearDias", "C"}},
         200},
        {"rounding A",
         {{"0400", "Ldf:TpDiasPag", "T"},
          {"0400", "Ldf:Tabla_ant", "CE"},
          {"0400", "Ldf:RedondearDias", "A"}},
         100},
        {"salary-average days",
         {{"0400", "Ldf:MnjDiaS_T", "Salpro"}, {"0400", "Ldf:MnjDiaSalpro", ""}},
         360.0 * 30 / 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        with_settings(c.settings);
        run_header(id);
        EXPECT_EQ(rt::round_to(rt::to_number(testkit::query_value(
                                   "SELECT DIAS_PORC FROM LQD WHERE CONCEPTO = '0400'")),
                               1e-9),
                  rt::round_to(c.days, 1e-9));
        EXPECT_EQ(value(id, "0400"), rt::round_to(kHugoDaily * c.days, 1));
        restore_demo();
    }
}

TEST_F(SeveranceTest, ServiceDaysFromTheHoursWorked) {
    const std::int32_t id = demo_header();
    ASSERT_TRUE(demo::put_grouping({"HTRA", "0001", "Horas trabajadas"}));
    with_settings({{"0400", "Ldf:caldiasT", "HT"}, {"0400", "Ldf:AgrupHrsTTL", "HTRA"}});
    run_header(id);
    // The hours of his basic salary accumulated from January to November, at the payroll
    // type's 7 hours a day.
    const double hours = rt::to_number(testkit::query_value(
        "SELECT SUM(HORAS) FROM ACU WHERE EMPLEADO = 'E008' AND CONCEPTO = '0001'"));
    ASSERT_GT(hours, 0);
    // And the hours of this settlement's own line of the grouping (1 to 11 December).
    const double settled = rt::to_number(
        testkit::query_value("SELECT SUM(HORAS) FROM LQD WHERE CNS_LQE = " + std::to_string(id) +
                             " AND CONCEPTO = '0001'"));
    const double days = (hours + settled) / 7;
    EXPECT_EQ(header_field(id, "DIAS_P_C"), rt::num_text(rt::truncate(days)));
    EXPECT_EQ(value(id, "0400"), rt::round_to(kHugoDaily * days / 12, 1));
    // The interest is on the same days.
    EXPECT_EQ(rt::round_to(rt::to_number(header_field(id, "POR_INT")), 1e-9),
              rt::round_to(days / 360 * 12, 1e-9));

    // No hours per day: no days from the hours, one trace line, and the days by the calendar.
    ASSERT_TRUE(db().exec("UPDATE TNM SET HRS_DIA = 0"));
    run_header(id);
    EXPECT_TRUE(traced("LDF01 division por cero (horas por dia) Empleado E008 Concepto 0400"));
    EXPECT_EQ(line(id, "0400"), "none") << "no salary without hours per day";
    EXPECT_EQ(header_field(id, "CES_PAGAR"), "0.0");
}

TEST_F(SeveranceTest, ASeniorityTableOverNoServiceDaysDividesByNothing) {
    // A fixed retirement on the first day of the severance period: no service days, so the
    // table mode's severance year is 0 days long.
    const std::int32_t id = demo_header();
    ASSERT_TRUE(demo::put_seniority_bracket({"CF", 0, 99999, 20}));
    with_settings({{"0400", "Ldf:TpDiasPag", "T"},
                   {"0400", "Ldf:Tabla_ant", "CF"},
                   {"0400", "Ldf:FRetFija", day_number_severance_test(make_date(1, 1, 2026))}});
    run_header(id);
    EXPECT_TRUE(
        traced("LDF01 division por cero (dias del ano de cesantias) Empleado E008 Concepto 0400"));
    EXPECT_EQ(line(id, "0400"), "none");
    EXPECT_EQ(header_field(id, "CES_PAGAR"), "0.0");
    EXPECT_EQ(header_field(id, "DIAS_P_C"), "0");
}

TEST_F(SeveranceTest, TheThirtyFirstAndFebruary) {
    // Ana Gómez (hired 1 February 2022, 1,750,905 a month with the subsidy) retiring on a
    // 31st and at the end of February; the retirement day is counted.
    const double daily = (1750905.0 + 249095) / 30;
    struct Case {
        rt::Date retired;
        const char* day31;
        double days;
    } cases[] = {
        {make_date(7, 31, 2026), "", 210},
        {make_date(7, 31, 2026), "S", 211},
        {make_date(2, 28, 2026), "", 60},
        {make_date(2, 28, 2026), "S", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::format_date(c.retired, "@D12") + " " + c.day31);
        with_settings({{"0400", "Ldf:InDia31", c.day31}});
        const std::int32_t id = add_header("E001", c.retired, "0",
                                           rt::format_date(c.retired, "@D12").substr(0, 6) +
                                               (rt::day_of(c.retired) > 15 ? "2" : "1"));
        run_header(id);
        EXPECT_EQ(header_field(id, "DIAS_P_C"), rt::num_text(c.days));
        EXPECT_EQ(value(id, "0400"), rt::round_to(daily * c.days / 12, 1));
        restore_demo();
        ASSERT_TRUE(db().exec("DELETE FROM LQE WHERE CNS = " + std::to_string(id)));
    }
}

TEST_F(SeveranceTest, TheInterestFraction) {
    const std::int32_t id = demo_header();
    struct Case {
        const char* rate;      // "Ldf:PorcInt", millionths
        const char* rounding;  // "Ldf:RedondearDias", of the days to pay too
        double fraction;
        double days;  // to pay
    } cases[] = {
        {"", "", 0.12 * 341 / 360, 341.0 / 12},
        {"120000", "", 0.12 * 341 / 360, 341.0 / 12},
        {"60000", "", 0.06 * 341 / 360, 341.0 / 12},
        {"", "T", 0.1137, 28.42},
        {"", "U", 0.114, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + "/" + c.rounding);
        with_settings({{"0400", "Ldf:PorcInt", c.rate}, {"0400", "Ldf:RedondearDias", c.rounding}});
        run_header(id);
        EXPECT_EQ(rt::round_to(rt::to_number(header_field(id, "POR_INT")), 1e-9),
                  rt::round_to(c.fraction * 100, 1e-9));
        const double severance = rt::round_to(kHugoDaily * c.days, 1e-6);
        EXPECT_EQ(value(id, "0400"), rt::round_to(severance, 1));
        EXPECT_EQ(value(id, "0401"), rt::round_to(severance * c.fraction, 1));
        restore_demo();
    }
}

TEST_F(SeveranceTest, TheInterestGrossedUpForDiscountedDays) {
    const std::int32_t id = demo_header();
    // 30 days of unpaid leave in the year, counted from the absences themselves, subtracted
    // from the service days and shown as discounted time.
    ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-2026-008", make_date(6, 1, 2026), 30 * 7}))
        << rt::driver_message();
    const std::vector<Setting> absences = {{"0400", "Ldf:TipAu", "M"},
                                           {"0400", "Ldf:APlicaAu", "T"},
                                           {"0400", "RestaNoAcum", "S"},
                                           {"0400", "RestaTodasAus", "S"}};
    with_settings(absences);
    run_header(id);
    const double days = rt::to_number(header_field(id, "DIAS_P_C"));
    ASSERT_LT(days, 341) << "the absences come off the service days";
    const double discounted = rt::to_number(header_field(id, "TIEMP_DSCTO"));
    EXPECT_EQ(days + discounted, 341);
    const double interest = value(id, "0401");
    const std::string stored = testkit::query_joined(
        "SELECT CES_PAGAR, INT_PAGAR, POR_INT, DIAS_P_C, TIEMP_DSCTO FROM LQE WHERE CNS = " +
            std::to_string(id),
        "{} {} {} {} {}");
    // Grossed up: the interest of the days served, over the days served and discounted.
    with_settings({{"0401", "Ldf:RecalculaInt", "S"}});
    run_header(id);
    const double severance = rt::to_number(header_field(id, "CES_PAGAR"));
    const double percent = rt::to_number(header_field(id, "POR_INT"));
    EXPECT_EQ(value(id, "0401"),
              rt::round_to((days + discounted) * (severance * percent / 100) / days, 1));
    EXPECT_GT(value(id, "0401"), interest);
    // The header stores the severance policy's figures either way.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT CES_PAGAR, INT_PAGAR, POR_INT, DIAS_P_C, TIEMP_DSCTO FROM LQE WHERE "
                  "CNS = " +
                      std::to_string(id),
                  "{} {} {} {} {}"),
              stored);
}

TEST_F(SeveranceTest, NoSeveranceConceptBeforeTheInterestGivesNoInterest) {
    const std::int32_t id = demo_header();
    run_header(id, "0401");
    EXPECT_EQ(line(id, "0401"), "none");
    // A hand-made interest line is written again, with the header's percentage.
    demo::SettlementLineRow l;
    l.header = id;
    l.employee = "E008";
    l.retired = make_date(12, 11, 2026);
    l.concept_code = "0401";
    l.value = 5000;
    l.manual = "1";
    ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    run_header(id, "0401");
    EXPECT_EQ(value(id, "0401"), 5000);
}

TEST_F(SeveranceTest, AReSettlementMovesItsOwnConsolidationDateOnly) {
    // Ana Gómez's re-settlement of a retirement on 30 November 2025, before the last
    // consolidation (28 February 2026 here): its consolidation moves back a year, to the
    // last day of February 2025; Hugo Mejía, computed after her in the same run, keeps the
    // consolidation of the settings.
    ASSERT_TRUE(demo::put_severance_settings(360, make_date(2, 28, 2026)));
    load_buffers();
    const std::int32_t ana = add_header("E001", make_date(11, 30, 2025), "0", "2025112");
    ASSERT_TRUE(db().exec("UPDATE LQE SET INDRELIQ = '1' WHERE CNS = " + std::to_string(ana)));
    put_variable("0400", "ldf:Debug", "1");
    const std::int32_t hugo = demo_header();
    run_global();
    ASSERT_TRUE(computed(ana));
    ASSERT_TRUE(computed(hugo));
    EXPECT_TRUE(traced(" POR RELIQUIDACION mover PCE:F_Ult_Cons 28.02.2025"));
    // 1 March to 11 December 2026.
    EXPECT_EQ(header_field(hugo, "DIAS_P_C"), "281");
    EXPECT_EQ(value(hugo, "0400"), rt::round_to(kHugoDaily * 281 / 12, 1));
    EXPECT_EQ(PCE.F_ULT_CONS, make_date(2, 28, 2026));
}

// The worked examples: a fixture employee of another year, the yearly values of that year.
class SeveranceExamples : public SeveranceTest {
  protected:
    // The vacations of the first `years` service years, enjoyed each in the month after.
    static void enjoyed(rt::Date hired, int years) {
        for (int i = 1; i <= years; ++i) {
            demo::VacationRow v;
            v.id = 800 + i;
            v.employee = "X001";
            v.year = static_cast<std::int32_t>(rt::year_of(hired) + i);
            v.leave = rt::make_date(rt::month_of(hired) + 1, 1, rt::year_of(hired) + i);
            v.back = v.leave + 21;
            v.days = 15;
            v.taken = 15;
            v.state = "3";
            ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
        }
    }
    std::int32_t fixture(const std::string& year, double minimum, double transport, rt::Date hired,
                         rt::Date retired, rt::Date consolidated, double salary) {
        EXPECT_TRUE(demo::put_yearly_value(year, "SALARIOS", minimum, minimum, minimum));
        EXPECT_TRUE(demo::put_yearly_value(year, "SUBTRANSP", transport));
        EXPECT_TRUE(demo::put_system_year(year, minimum));
        EXPECT_TRUE(demo::put_fortnights(std::stol(year)));
        EXPECT_TRUE(demo::put_employee({"X001", "Prueba", "Ejemplo", "9000000001", hired}));
        demo::SalaryRow s;
        s.employee = "X001";
        s.from = hired;
        s.salary = salary / 2;  // of a fortnight
        EXPECT_TRUE(demo::put_salary(s)) << rt::driver_message();
        EXPECT_TRUE(demo::put_severance_settings(360, consolidated));
        load_buffers();
        // No transport subsidy in the salary.
        put_variable("0400", "Ldf:VlrSub", "");
        put_variable("0430", "Ldf:VlrSub", "");
        const std::string period =
            rt::format_date(retired, "@D12").substr(0, 6) + (rt::day_of(retired) > 15 ? "2" : "1");
        return add_header("X001", retired, "0", period);
    }
};

TEST_F(SeveranceExamples, RetiredInJune2020) {
    const std::int32_t id = fixture("2020", 877803, 102854, make_date(3, 20, 2011),
                                    make_date(6, 9, 2020), make_date(12, 31, 2019), 2700000);
    enjoyed(make_date(3, 20, 2011), 9);
    run_header(id);
    ASSERT_TRUE(computed(id)) << ZELOT::last_run().end_reason;
    // 3,320 days give 138.3333 days of vacation less the 135 of nine years: 3.3333 days at
    // 90,000; the first semester's 159 days give 13.25 days of bonus.
    EXPECT_EQ(value(id, "0410"), 300000);
    EXPECT_EQ(value(id, "0430"), 1192500);
    EXPECT_EQ(header_field(id, "DIAS_P_C"), "159");
    EXPECT_EQ(value(id, "0400"), 1192500);
    // 1,192,500 x 12 % x 159 / 360 = 63,202.50, rounded half up.
    EXPECT_EQ(value(id, "0401"), 63203);
}

// The same fixtures with the payroll paid up to a date and the employee affiliated to
// health and pension: the pending salary and its contributions.
class SettlementExamples : public SeveranceExamples {
  protected:
    void paid_up_to(std::int32_t id, rt::Date paid) {
        for (const char* service : {"SA", "PE"}) {
            ASSERT_TRUE(demo::put_affiliation({"X001", "9000000001",
                                               std::string(service) == "SA" ? "EPS001" : "AFP001",
                                               "PRINCIPAL", service}))
                << rt::driver_message();
        }
        ASSERT_TRUE(db().exec("UPDATE LQE SET F_ULP = '" + rt::format_date(paid, "@D12") +
                              "' WHERE CNS = " + std::to_string(id)));
    }
};

TEST_F(SettlementExamples, RetiredInJune2020PaidUpTo31May) {
    const std::int32_t id = fixture("2020", 877803, 102854, make_date(3, 20, 2011),
                                    make_date(6, 9, 2020), make_date(12, 31, 2019), 2700000);
    paid_up_to(id, make_date(5, 31, 2020));
    enjoyed(make_date(3, 20, 2011), 9);
    run_header(id);
    ASSERT_TRUE(computed(id)) << ZELOT::last_run().end_reason;
    // 1 to 9 June: 9 days of 2,700,000 a month, and 4 % of them for health and pension.
    EXPECT_EQ(value(id, "0001"), 810000);
    EXPECT_EQ(value(id, "1001"), 32400);
    EXPECT_EQ(value(id, "1002"), 32400);
    EXPECT_EQ(value(id, "0001") - value(id, "1001") - value(id, "1002"), 745200);
    // Every line but the indemnity: severance 1,192,500, its interest 63,203, the vacations
    // owed 300,000, the service bonus 1,192,500, the salary 810,000 less 64,800.
    EXPECT_EQ(value(id, "0400") + value(id, "0401") + value(id, "0410") + value(id, "0430") +
                  value(id, "0001") - value(id, "1001") - value(id, "1002"),
              3493403);
}

TEST_F(SettlementExamples, AWholeYear2015PaidUpToTheRetirement) {
    const std::int32_t id = fixture("2015", 644350, 74000, make_date(6, 2, 2013),
                                    make_date(12, 30, 2015), make_date(12, 31, 2014), 2500000);
    paid_up_to(id, make_date(12, 30, 2015));
    enjoyed(make_date(6, 2, 2013), 2);
    run_header(id);
    ASSERT_TRUE(computed(id)) << ZELOT::last_run().end_reason;
    // Nothing is owed of the salary, so nothing is taken for health or pension.
    EXPECT_EQ(
        testkit::query_value("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(id) +
                             " AND CONCEPTO IN ('0001', '1001', '1002')"),
        "0");
    // Severance 2,500,000, its interest 300,000, the service bonus 1,250,000 and the
    // vacations owed 725,694.
    EXPECT_EQ(value(id, "0400") + value(id, "0401") + value(id, "0430") + value(id, "0410"),
              4775694);
}

TEST_F(SeveranceExamples, AWholeYear2015) {
    const std::int32_t id = fixture("2015", 644350, 74000, make_date(6, 2, 2013),
                                    make_date(12, 30, 2015), make_date(12, 31, 2014), 2500000);
    enjoyed(make_date(6, 2, 2013), 2);
    run_header(id);
    ASSERT_TRUE(computed(id)) << ZELOT::last_run().end_reason;
    // 929 days give 38.7083 days of vacation less the 30 of two years: 8.7083 days (the 209
    // days from 2 June 2015) at 2,500,000 / 30 = 725,694.44; the second semester's 180 days, 15
    // days of bonus.
    EXPECT_EQ(line(id, "0410"), "725694.0 8.70833333333334");
    EXPECT_EQ(value(id, "0430"), 1250000);
    EXPECT_EQ(header_field(id, "DIAS_P_C"), "360");
    EXPECT_EQ(value(id, "0400"), 2500000);
    EXPECT_EQ(value(id, "0401"), 300000);
}

}  // namespace
