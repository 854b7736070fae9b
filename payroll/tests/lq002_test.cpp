// The hour-valued novelty policy on the demo company: the employee is prepared as the
// payroll run's route leaves him (salary in force, its hourly rate, the salary change),
// his novelties of the concept are put in the novelty queue as the loader leaves them, the
// daytime-overtime concept (factor 1.25) is the current entry, and the lines recorded are
// checked against hand computations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mgl.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

struct Novelty {
    double hours = 0;
    long day = 0;  // of December 2026
    const char* cost_centre = "200";
    double value = 0;
    const char* operation = "";
    const char* shift = "";
    long start_day = 0;  // the novelty's own start date (0: none)
    const char* labour = "";
};

struct Lq002TestLine {
    double hours = 0;
    double value = 0;
    std::string cost_centre = {};  // blank: any
};

class HourNoveltyTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        for (rt::Table* t : std::initializer_list<rt::Table*>{&EMP, &CPR, &TNM, &NOM, &MLQ, &HSL,
                                                              &VSY, &CPT, &MGL}) {
            opened_.push_back(std::make_unique<rt::OpenedHere>(*t));
        }
        RUVAK::MOD.QGMLQ.free();
        GLO.PRD = "1";
        ASSERT_TRUE(fetch_current_period());
        TNM.clear();
        TNM.TIPO_NOM = "01";
        ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
        NOM.clear();
        NOM.TIPO_NOM = "01";
        NOM.CLASE_NOM = "01";
        ASSERT_TRUE(NOM.get(NOM.NOMLLAVE));
        VSY.clear();
        VSY.ANO = "2026";
        ASSERT_TRUE(VSY.get(VSY.VSYLLAVE));
    }
    void TearDown() override {
        opened_.clear();
        RunTest::TearDown();
    }

    // The employee as the route leaves him for the concept loop, the overtime concept as
    // the current entry and his novelties of it in the queue.
    void prepare(const char* employee, const std::vector<Novelty>& novelties) {
        exec(
            "DELETE FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' AND "
            "PERIODO = '1'");
        exec("DELETE FROM MGL");
        GLO.F_INICIAL = CPR.F_INI;
        GLO.F_FINAL = CPR.F_FIN;
        EMP.clear();
        EMP.EMPLEADO = employee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        if (O_CNSHSL() != 0) HSL.clear();
        GLO.SALARIO = HSL.SALARIO;
        GLO.W_SALA_ACT = GLO.SALARIO;
        GLO.W_SALH_ACT = GLO.SALARIO / (TNM.DIAS_P * TNM.HRS_DIA);
        GLO.W_SALH_ANT = 0;
        GLO.HSLFCT = 1;
        GLO.HSLPORCDESAL = 100;
        GLO.W_F_CAMBIO = rt::Date{};
        O_CHGSAL(GLO.F_INICIAL, GLO.F_FINAL);
        GLO.W_VAC = 0;
        GLO.QMLQ.free();
        GLO.W_T_DEV = 0;
        GLO.TAB_N.free();
        for (const Novelty& n : novelties) {
            TabNEntry e;
            e.CONCEPTO = "0030";
            e.HORAS = n.hours;
            e.VALOR = n.value;
            e.OPERACION = n.operation;
            e.CCOSTO = n.cost_centre;
            e.TURNO = n.shift;
            e.LABOR = n.labour;
            e.F_NOVEDAD = make_date(12, n.day, 2026);
            e.F_P_LIQ = e.F_NOVEDAD;
            if (n.start_day != 0) e.FECHA_INICIO_DATE = make_date(12, n.start_day, 2026);
            GLO.TAB_N.buffer = e;
            GLO.TAB_N.add_sorted(tabn_concept_less);
        }
        // A novelty of the next concept, which the policy never values.
        TabNEntry next;
        next.CONCEPTO = "0031";
        next.HORAS = 8;
        next.CCOSTO = "200";
        next.F_P_LIQ = make_date(12, 6, 2026);
        GLO.TAB_N.buffer = next;
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
        CPT.clear();
        CPT.CONCEPTO = "0030";
        ASSERT_TRUE(CPT.get(CPT.CPTLLAVE));
        TabCEntry c;
        c.TIPO = CPT.TIPO.str();
        c.CONCEPTO = CPT.CONCEPTO.str();
        c.POL_PERIOD = CPT.POL_PERIOD.str();
        c.FACTOR = CPT.FACTOR;
        GLO.TAB_C.buffer = c;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.MLQBASE = 0;
        GLO.W_CCOSTO = EMP.CCOSTO.str();
        GLO.TBW = "";
    }
    void variable(const char* name, const char* value, const char* code = "0030") {
        run_kit::put_variable(code, name, value);
    }
    // The overtime lines recorded (or those of another concept), in the order written.
    std::vector<Lq002TestLine> lines(const std::string& code = "0030") {
        std::vector<Lq002TestLine> out;
        for (const testkit::Row& r :
             testkit::query("SELECT HORAS, VALOR, CCOSTO FROM MLQ WHERE CONCEPTO = '" + code +
                            "' AND PERIODO = '1' ORDER BY CNSMLQ")) {
            out.push_back({r[0].real, r[1].real, r[2].text});
        }
        return out;
    }
    // Only the demo's own variables of the overtime concept stay.
    void clear_variables() {
        exec(
            "DELETE FROM CVR WHERE CONCEPTO = '0030' AND VARIABLE_ <> 'SoloNVN' AND "
            "VARIABLE_ <> 'Factor'");
        GLO.QCVR.free();
    }
    static double total(const std::vector<Lq002TestLine>& ls) {
        double t = 0;
        for (const Lq002TestLine& l : ls) t += l.value;
        return t;
    }

    // The run's window of Sundays: every Sunday from 60 days before the period to its end.
    static void load_sundays() {
        rt::Queue<QdomingoEntry>& q = RUVAK::MOD.QDOMINGO;
        q.free();
        for (rt::Date d = GLO.F_INICIAL - 60; d <= GLO.F_FINAL; ++d) {
            if (rt::weekday_of(d) != 0) continue;
            q.buffer = QdomingoEntry{};
            q.buffer.FI = d - 6;
            q.buffer.FF = d;
            q.buffer.TIPDIA = "D";
            q.buffer.FDOMINGO = d;
            q.add();
        }
    }

    std::vector<std::unique_ptr<rt::OpenedHere>> opened_;
};

// E006's raise from 2,000,000 to 2,300,000 on 10 December: the fortnight's hourly salary
// is 1,000,000 / 105 = 9,523.81 before it and 1,150,000 / 105 = 10,952.38 from it.
// Novelties of 3 hours on the 4th, 1.5 on the 10th and 2 on the 12th.
TEST_F(HourNoveltyTest, ASalaryChangeInsideThePeriodPricesTheHoursBeforeAndFromIt) {
    const double before = 1000000.0 / 105, after = 1150000.0 / 105;
    const std::vector<Novelty> novelties = {{3, 4}, {1.5, 10}, {2, 12}};
    struct Case {
        const char* situation;
        const char* one_by_one;  // "LiqIndv"
        const char* change;      // "Fcambio"
        std::vector<Lq002TestLine> expected;
    };
    const Case cases[] = {
        // Up to and including the change date at the earlier salary.
        {"one by one, split at the change",
         "",
         "I",
         {{3, rt::round_to(3 * before * 1.25, 1), "200"},
          {1.5, rt::round_to(1.5 * before * 1.25, 1), "200"},
          {2, rt::round_to(2 * after * 1.25, 1), "200"}}},
        {"grouped, split at the change",
         "N",
         "I",
         {{6.5, rt::round_to((4.5 * before + 2 * after) * 1.25, 1), "200"}}},
        // Without change handling each hour of the law's surcharges at the salary in force on
        // its own day: before the change the earlier salary, from its date the new one.
        {"one by one, salary of the day",
         "S",
         "",
         {{3, rt::round_to(3 * before * 1.25, 1), "200"},
          {1.5, rt::round_to(1.5 * after * 1.25, 1), "200"},
          {2, rt::round_to(2 * after * 1.25, 1), "200"}}},
        {"grouped, salary of the day",
         "N",
         "",
         {{6.5, rt::round_to((3 * before + 3.5 * after) * 1.25, 1), "200"}}},
        // "A": every hour of the individual valuation at the earlier salary.
        {"one by one, earlier salary",
         "S",
         "A",
         {{3, rt::round_to(3 * before * 1.25, 1), "200"},
          {1.5, rt::round_to(1.5 * before * 1.25, 1), "200"},
          {2, rt::round_to(2 * before * 1.25, 1), "200"}}},
        // "M" in the grouped valuation: every hour at the earlier salary.
        {"grouped, month at the earlier salary",
         "N",
         "M",
         {{6.5, rt::round_to(6.5 * before * 1.25, 1), "200"}}},
    };
    std::vector<double> totals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("LiqIndv", c.one_by_one);
        variable("Fcambio", c.change);
        prepare("E006", novelties);
        const double salh_act = GLO.W_SALH_ACT;
        LQ002();
        const std::vector<Lq002TestLine> got = lines();
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].hours, c.expected[i].hours) << i;
            EXPECT_DOUBLE_EQ(got[i].value, c.expected[i].value) << i;
            EXPECT_EQ(got[i].cost_centre, c.expected[i].cost_centre) << i;
        }
        totals.push_back(total(got));
        // The change date is given back as found, and the salary in force stays.
        EXPECT_EQ(GLO.W_F_CAMBIO, make_date(12, 10, 2026));
        EXPECT_DOUBLE_EQ(GLO.W_SALH_ACT, salh_act);
    }
    // One by one and grouped agree on the novelties' total, within the rounding of each
    // line to the peso (35,714 + 17,857 + 27,381 against 80,952).
    ASSERT_EQ(totals.size(), 6u);
    EXPECT_NEAR(totals[0], totals[1], 1);
    EXPECT_NEAR(totals[2], totals[3], 1);
    EXPECT_EQ(rt::failure_count(), 0);
}

// The walk over the queue: groups by cost centre, the novelties left out, and a given
// value paid as given.
TEST_F(HourNoveltyTest, WhichNoveltiesMakeWhichLines) {
    const double hourly = 1600000.0 / 105;  // E002
    struct Case {
        const char* situation;
        const char* one_by_one;
        std::vector<Novelty> novelties;
        std::vector<Lq002TestLine> expected;
    };
    const Case cases[] = {
        {"grouped: one line per cost centre",
         "N",
         {{2, 3}, {1, 4}, {3, 5, "300"}},
         {{3, rt::round_to(3 * hourly * 1.25, 1), "200"},
          {3, rt::round_to(3 * hourly * 1.25, 1), "300"}}},
        {"grouped: operation 3 and an empty novelty are left out",
         "N",
         {{2, 3}, {5, 4, "200", 0, "3"}, {0, 5}},
         {{2, rt::round_to(2 * hourly * 1.25, 1), "200"}}},
        {"one by one: each its own line, operation 3 skipped",
         "S",
         {{2.5, 3}, {5, 4, "200", 0, "3"}, {3, 5, "300"}, {0, 9}},
         {{2.5, rt::round_to(2.5 * hourly * 1.25, 1), "200"},
          {3, rt::round_to(3 * hourly * 1.25, 1), "300"}}},
        {"one by one: a novelty with a value is paid that value",
         "S",
         {{2, 3, "200", 45000}},
         {{2, 45000, "200"}}},
        {"grouped: a novelty with a value adds it, its hours counted",
         "N",
         {{2, 3, "200", 45000}, {1, 4}},
         {{3, rt::round_to(45000 + hourly * 1.25, 1), "200"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("LiqIndv", c.one_by_one);
        prepare("E002", c.novelties);
        LQ002();
        const std::vector<Lq002TestLine> got = lines();
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].hours, c.expected[i].hours) << i;
            EXPECT_DOUBLE_EQ(got[i].value, c.expected[i].value) << i;
            EXPECT_EQ(got[i].cost_centre, c.expected[i].cost_centre) << i;
        }
    }
}

TEST_F(HourNoveltyTest, AFractionIsPaidUnlessPagFraccionSaysNo) {
    const double hourly = 1600000.0 / 105;
    variable("PagFraccion", "N");
    prepare("E002", {{2.5, 3}});
    LQ002();
    const std::vector<Lq002TestLine> got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].hours, 2.5);  // the hours recorded keep the fraction
    EXPECT_DOUBLE_EQ(got[0].value, rt::round_to(2 * hourly * 1.25, 1));
}

// The same novelty valued twice in one run, as when two concepts or two hour-valued parts
// of the basic salary reach it, gives the same value: the working-time scaling of
// "RevJorn" and the shift surcharge apply to this call's copies only.
TEST_F(HourNoveltyTest, TheSameNoveltyValuedTwiceGivesTheSameValue) {
    const double hourly = 1600000.0 / 105;
    prepare("E002", {});
    EMP.JORNADA = "P";
    EMP.N_HRS_P = 52.5;
    const double part_time = O_FACTOR("P");
    ASSERT_GT(part_time, 0);
    ASSERT_LT(part_time, 1);
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> variables;
        std::vector<Novelty> novelties;
        std::vector<double> expected;
    };
    const Case cases[] = {
        // Part time, 52.5 hours a period: the hourly salary times the working-time factor.
        {"RevJorn, part time",
         {{"RevJorn", "S"}},
         {{4, 4}},
         {rt::round_to(4 * hourly * part_time * 1.25, 1)}},
        // Night shift "N" with 35 % more: only the novelty worked on it.
        {"shift surcharge, one by one",
         {{"Pm1Ps1", "I"}, {"Turno", "N"}, {"Vlr_1", "35"}, {"Vlr_2", "100"}},
         {{2, 3, "200", 0, "", "N"}, {2, 4, "200", 0, "", "D"}},
         {rt::round_to(2 * hourly * 1.25 * 1.35, 1), rt::round_to(2 * hourly * 1.25, 1)}},
        {"shift surcharge, grouped",
         {{"LiqIndv", "N"}, {"Pm1Ps1", "I"}, {"Turno", "N"}, {"Vlr_1", "35"}},
         {{2, 3, "200", 0, "", "N"}, {2, 4, "200", 0, "", "D"}},
         {rt::round_to((2 * 1.35 + 2) * hourly * 1.25, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec(
            "DELETE FROM CVR WHERE CONCEPTO = '0030' AND VARIABLE_ <> 'SoloNVN' AND "
            "VARIABLE_ <> 'Factor'");
        GLO.QCVR.free();
        for (const auto& [name, value] : c.variables) variable(name, value);
        prepare("E002", c.novelties);
        EMP.JORNADA = "P";
        EMP.N_HRS_P = 52.5;
        const double salh_act = GLO.W_SALH_ACT;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            // Only what the concept loop sets again before each concept.
            exec("DELETE FROM MLQ WHERE CONCEPTO = '0030'");
            GLO.W_CCOSTO = EMP.CCOSTO.str();
            GLO.TBW = "";
            LQ002();
            const std::vector<Lq002TestLine> got = lines();
            ASSERT_EQ(got.size(), c.expected.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_DOUBLE_EQ(got[i].value, c.expected[i]) << i;
            EXPECT_DOUBLE_EQ(GLO.W_SALH_ACT, salh_act);
        }
    }
}

// A calendar with no hours in the month: the minimum-wage average cannot be worked out,
// so the novelty is passed over with a trace line and a run message, not paid at 0.
TEST_F(HourNoveltyTest, ADivisorOfZeroPassesTheNoveltyOverWithARunMessage) {
    variable("Promedio", "MIN");
    variable("CtlMinimo", "VSY");
    prepare("E002", {{4, 4}});
    TNM.HORS_POR_MES = 0;
    LQ002();
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(trace_line_is(
        "LQ002 división por cero: horas del mes en cero, Empleado E002 Concepto 0030, el "
        "resultado es 0"));
    EXPECT_EQ(value_of("SELECT MENSAJE FROM MGL WHERE EMPLEADO = 'E002'"),
              "Novedad no valorada divisor 0 cpto 0030");
    EXPECT_TRUE(std::isfinite(GLO.W_VLR_LIQ));
}

// "CtrolProduct": the lines are held for the base-type policy, in the order computed.
TEST_F(HourNoveltyTest, HeldLinesGoToTheQueueInsteadOfTheMovement) {
    const double hourly = 1600000.0 / 105;
    variable("CtrolProduct", "S");
    prepare("E002", {{2, 3}, {1, 4, "300"}});
    GLO.TBW = "";
    LQ002();
    EXPECT_TRUE(lines().empty());
    ASSERT_EQ(RUVAK::MOD.QGMLQ.records(), 2);
    const QgmlqEntry& first = RUVAK::MOD.QGMLQ.entry(1);
    EXPECT_EQ(first.EMPLEADO.str(), "E002");
    EXPECT_EQ(first.CONCEPTO.str(), "0030");
    EXPECT_EQ(first.TIPO.str(), "1");
    EXPECT_DOUBLE_EQ(first.HORAS, 2);
    EXPECT_DOUBLE_EQ(first.VALOR, 2 * hourly * 1.25);
    EXPECT_DOUBLE_EQ(first.BASE, hourly * 210);
    EXPECT_DOUBLE_EQ(RUVAK::MOD.QGMLQ.entry(2).HORAS, 1);
}

// The hourly value each average gives, read unrounded from the held line of one hour of
// E002 (salary in force 1,600,000 / 105 = 15,238.10 an hour, 210 hours a month).
TEST_F(HourNoveltyTest, TheAveragesAgainstHandComputations) {
    const double s = 1600000.0 / 105;
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> variables;
        double hourly;
    };
    const Case cases[] = {
        {"no average", {}, s},
        {"a code not in the list", {{"Promedio", "XX"}}, s},
        {"worker variable not named: nothing to pay", {{"Promedio", "VT"}}, 0},
        {"fixed value in thousandths", {{"Promedio", "SF"}, {"VlrFijo", "12500"}}, 12.5},
        {"fixed value added",
         {{"Promedio", "VF"}, {"MnjVlrFijo", "S"}, {"VlrFijo", "2000"}},
         s + 2},
        {"fixed value instead", {{"Promedio", "VF"}, {"MnjVlrFijo", "V"}, {"VlrFijo", "9000"}}, 9},
        {"factor in thousandths", {{"Promedio", "F"}, {"FactorBH", "1500"}}, s * 1.5},
        {"monthly salary over a working day's hours",
         {{"Promedio", "BM"}, {"FactorAdc", "240"}, {"TpFactorAdc", "Jornada"}},
         3200000.0 / 240},
        {"monthly salary by ten-thousandths", {{"Promedio", "BM"}, {"FactorAdc", "5000"}}, 1600000},
        {"salary over other monthly hours", {{"Promedio", "SE"}, {"HrsMes", "240"}}, s * 210 / 240},
        {"the concept's minimum, above the salary",
         {{"Promedio", "MIN"}, {"CtlMinimo", "VAR"}, {"VlrMinimo", "400000000"}},
         4000000.0 / 210},
        {"the legal minimum only",
         {{"Promedio", "MIN"}, {"CtlMinimo", "VSY"}, {"SoloMinimo", "S"}},
         1750905.0 / 210},
        {"the legal minimum as a floor", {{"Promedio", "MIN"}, {"CtlMinimo", "VSY"}}, s},
        // The 2025 row, before his raise of 1 January 2026.
        {"salary before the last change", {{"Promedio", "SA"}}, 1500000.0 / 105},
        // Integral salary with a benefits factor of 30 %: the salary part.
        {"integral, factor divided out",
         {{"Promedio", "FS"}, {"FACT_PRES", "D"}},
         3200000.0 / 1.3 / 210},
        {"integral, factor taken off",
         {{"Promedio", "FS"}, {"FACT_PRES", "S"}},
         3200000.0 * 0.7 / 210},
        {"integral without the switch", {{"Promedio", "FS"}}, s},
        {"flexible check on a salary that is not flexible", {{"Promedio", "CF"}}, s},
        // Averages over the period's movement so far: the basic line, 105 hours and
        // 1,600,000, is the grouping "BASI".
        {"value over the hours left of a base",
         {{"Promedio", "P"}, {"Agrup_Cpt_BA", "BASI"}, {"Agrup_Cpt_BH", "BASI"}, {"Base", "125"}},
         1600000.0 / 20},
        {"grouping value per hour plus the grouping over a base",
         {{"Promedio", "PP"}, {"Agrup_Cpt_BA", "BASI"}, {"Agrup_Cpt_BH", "BASI"}, {"Base", "210"}},
         1600000.0 / 105 + 1600000.0 / 210},
        {"grouping value over its hours added",
         {{"Promedio", "BF"}, {"Agrup_Cpt_BA", "BASI"}, {"TpBase", "AG"}, {"Agrup_Cpt_BH", "BASI"}},
         2 * s},
        // A base amount instead of an hourly value: the grouping's hours at the hourly
        // salary, the line's value as it is (the table reads it as value / 1.25).
        {"a base of the grouping's hours",
         {{"Promedio", "BH"}, {"LiqIndv", "N"}, {"Agrup_Cpt_BH", "BASI"}},
         1600000.0 / 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec(
            "DELETE FROM CVR WHERE CONCEPTO = '0030' AND VARIABLE_ <> 'SoloNVN' AND "
            "VARIABLE_ <> 'Factor'");
        GLO.QCVR.free();
        variable("CtrolProduct", "S");
        for (const auto& [name, value] : c.variables) variable(name, value);
        prepare("E002", {{1, 4}});
        EMP.REL_LABORAL = "INTEGRAL";
        VSY.REL_SALIN = "INTEGRAL";
        VSY.PORC_SAL_INT = 30;
        RUVAK::MOD.QGMLQ.free();
        GLO.QCAD.free();
        GLO.QCAD.buffer = QcadEntry{};
        GLO.QCAD.buffer.AGRUPACION = "BASI";
        GLO.QCAD.buffer.CONCEPTO = "0001";
        GLO.QCAD.buffer.SIGNO = "+";
        GLO.QCAD.buffer.PORCENT = 100;
        GLO.QCAD.add();
        testkit::record_line("0001", 1600000, 105);
        LQ002();
        if (c.hourly == 0) {
            EXPECT_EQ(RUVAK::MOD.QGMLQ.records(), 0);
            continue;
        }
        ASSERT_EQ(RUVAK::MOD.QGMLQ.records(), 1);
        EXPECT_NEAR(RUVAK::MOD.QGMLQ.entry(1).VALOR / 1.25, c.hourly, 1e-6);
    }
}

// One by one, each line carries its own novelty's fields although the next novelty is
// read ahead before the line is recorded: the percentage the concept's factor gives a
// novelty without one, and its dates ("LIQ:GRABA_FNVN": the novelty date where the novelty
// has no start date).
TEST_F(HourNoveltyTest, EachLineCarriesItsOwnNoveltysFields) {
    variable("LIQ:GRABA_FNVN", "S");
    prepare("E002", {{2, 3}, {1, 4, "300", 0, "", "", 1}});
    LQ002();
    EXPECT_EQ(testkit::query_joined("SELECT CCOSTO, PORCENTAJE, SUBSTR(FECHA_INICIO, 1, 8), "
                                    "SUBSTR(FECHA_FINAL, 1, 8) FROM MLQ WHERE CONCEPTO = '0030' "
                                    "ORDER BY CNSMLQ",
                                    "{} {} {} {}", "; "),
              "200 25.0 20261203 20261203; 300 25.0 20261201 20261204");
}

// The pay factor and the additional factor.
TEST_F(HourNoveltyTest, TheFactorSwitches) {
    const double hourly = 1600000.0 / 105;
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> variables;
        double value;
    };
    const Case cases[] = {
        {"the concept's factor", {}, 4 * hourly * 1.25},
        {"its own factor in hundredths",
         {{"MnjOFact", "S"}, {"FactorAdc", "175"}},
         4 * hourly * 1.75},
        {"an operation without its base", {{"OperFacts", "D"}}, 4 * hourly * 1.25},
        // Divided by the hours of a day (7) times "Factor1".
        {"divided by a day's hours",
         {{"OperFacts", "D"}, {"TpFactor2", "D"}, {"Factor1", "2"}},
         4 * hourly * 1.25 / 14},
        {"times the month's hours",
         {{"OperFacts", "M"}, {"TpFactor2", "M"}},
         4 * hourly * 1.25 * 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec(
            "DELETE FROM CVR WHERE CONCEPTO = '0030' AND VARIABLE_ <> 'SoloNVN' AND "
            "VARIABLE_ <> 'Factor'");
        GLO.QCVR.free();
        for (const auto& [name, value] : c.variables) variable(name, value);
        prepare("E002", {{4, 4}});
        LQ002();
        const std::vector<Lq002TestLine> got = lines();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_DOUBLE_EQ(got[0].value, rt::round_to(c.value, 1));
    }
}

// "ManejConPer": the period's condition decides, with the vacation exception "RestVac".
TEST_F(HourNoveltyTest, ThePeriodCondition) {
    struct Case {
        const char* situation;
        const char* condition;  // the period's condition 3
        const char* rest_vac;
        std::uint8_t vacation;
        std::uint8_t own_policy;  // GLO.SINN_CON_PER
        bool paid;
    };
    const Case cases[] = {
        {"condition met", "S", "", 0, 1, true},
        {"condition not met", "", "", 0, 1, false},
        {"not met, leaves on vacation in the period", "", "I", 2, 1, true},
        {"not met, on vacation the whole period", "", "I", 1, 1, false},
        {"not met, another policy's concept", "", "", 0, 0, true},
    };
    variable("ManejConPer", "S");
    variable("N_Con_Per", "3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("RestVac", c.rest_vac);
        exec(std::string("UPDATE CPR SET CON_PER_03 = '") + c.condition +
             "' WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' AND PERIODO = '1'");
        prepare("E002", {{4, 4}});
        GLO.W_VAC = c.vacation;
        RUVAK::MOD.SINN_CON_PER = c.own_policy;
        LQ002();
        EXPECT_EQ(lines().size(), c.paid ? 1u : 0u);
        EXPECT_EQ(GLO.W_VAC, c.vacation);
    }
    RUVAK::MOD.SINN_CON_PER = 1;
}

// "Saloficio": the trade named on the employee's first novelty row of the concept and cost
// centre sets the hourly salary: the trade's monthly salary over the month's hours.
TEST_F(HourNoveltyTest, TheTradesSalaryPricesTheGroup) {
    variable("LiqIndv", "N");
    variable("Saloficio", "S");
    exec("INSERT INTO OFI (OFICIO, DESCRIPCION, INDICEOSA) VALUES ('SOLD', 'Soldador', '')");
    exec("INSERT INTO OSA (OFICIO, DATOINDICE, SAL_MES) VALUES ('SOLD', '', 4200000)");
    exec(
        "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
        "CCOSTO, OPERACION, OFICIO) VALUES ('01', '01', '2026', '12', '1', 'E002', '0030', 3, "
        "'300', '', 'SOLD')");
    prepare("E002", {{4, 4}, {3, 5, "300"}});
    LQ002();
    const std::vector<Lq002TestLine> got = lines();
    ASSERT_EQ(got.size(), 2u);
    // Cost centre 200 has no trade row: his own hourly salary.
    EXPECT_DOUBLE_EQ(got[0].value, rt::round_to(4 * 1600000.0 / 105 * 1.25, 1));
    EXPECT_DOUBLE_EQ(got[1].value, rt::round_to(3 * 4200000.0 / 210 * 1.25, 1));
    EXPECT_TRUE(trace_has(" nvn  SELECT * FROM NVN  WHERE NVN.TIPO_NOM = '01'"));
}

// Piece work: the units of each novelty at the value of its labour in the generic table
// "LABOR" (painting 2,300 and cutting 400 a unit), one line per labour.
TEST_F(HourNoveltyTest, PieceWorkPaysTheUnitsOfEachLabour) {
    variable("LiqIndv", "N");
    variable("CalcuLabor", "S");
    // The table's and the field's parameters as LEERVSV creates them (relation and argument
    // "No"), the field's under another case: the generic table's lookup finds both.
    set_parameter("Tge:Labor", "LABOR");
    EXPECT_EQ(LEERVSV("TGE:LABVALOR", 0, "Campo del valor", "Alfanumerica", "VALOR"), "VALOR");
    exec(
        "INSERT INTO WAD (TABLA, LLAVE1, VALOR1, VALOR2) VALUES ('LABOR', 'PINT', 'Pintura por "
        "metro', '2300'), ('LABOR', 'CORTE', 'Corte por pieza', '400')");
    prepare("E002", {{10, 3, "200", 0, "", "", 0, "PINT"},
                     {4, 4, "200", 0, "", "", 0, "PINT"},
                     {2, 5, "200", 0, "", "", 0, "CORTE"}});
    LQ002();
    const std::vector<Lq002TestLine> got = lines();
    ASSERT_EQ(got.size(), 2u);
    // Both painting novelties in one line: their units and their pieces' value.
    EXPECT_DOUBLE_EQ(got[0].hours, 14);
    EXPECT_DOUBLE_EQ(got[0].value, 14 * 2300);
    EXPECT_DOUBLE_EQ(got[1].hours, 2);
    EXPECT_DOUBLE_EQ(got[1].value, 2 * 400);
}

TEST_F(HourNoveltyTest, NothingIsPaidWithoutNoveltiesOrWithNpag) {
    prepare("E002", {});
    LQ002();
    EXPECT_TRUE(lines().empty());
    variable("Npag", "S");
    prepare("E002", {{4, 4}});
    LQ002();
    EXPECT_TRUE(lines().empty());
    variable("MnjNpag", "S");
    prepare("E002", {{4, 4}});
    LQ002();
    EXPECT_EQ(lines().size(), 1u);
}

// The lines recorded against those expected, hours to the cent and values to the peso.
void expect_lines(const std::vector<Lq002TestLine>& got,
                  const std::vector<Lq002TestLine>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].hours, expected[i].hours, 0.005) << i;
        EXPECT_NEAR(got[i].value, expected[i].value, 0.5) << i;
        if (!expected[i].cost_centre.empty()) {
            EXPECT_EQ(got[i].cost_centre, expected[i].cost_centre) << i;
        }
    }
}

// The caps of a group line: in minimum wages, in hours with the hours above the cap under
// the follow-on concept "0035" (per concept, or shared by the employee's concepts), and
// against the hours a grouping accumulated. E002's overtime hour is worth 19,047.62.
TEST_F(HourNoveltyTest, TheCapsOfAGroupLine) {
    const double hour = 1600000.0 / 105 * 1.25;
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> variables;
        Novelty novelty;
        double shared_before;  // hours under the shared cap when the concept starts
        std::vector<Lq002TestLine> own;
        std::vector<Lq002TestLine> follow_on;
    };
    const std::vector<std::pair<const char*, const char*>> two_minimums = {
        {"MNJTOPE", "V"}, {"SalariosTope", "legal"}, {"NSalTope", "2"}};
    const Case cases[] = {
        {"within two minimum wages", two_minimums, {150, 4}, 0, {{150, 150 * hour}}, {}},
        {"above one minimum wage: not paid",
         {{"MNJTOPE", "V"}, {"SalariosTope", "Legal"}},
         {150, 4},
         0,
         {},
         {}},
        {"10 hours of the concept, 12 worked",
         {{"MNJTOPE", "S"}, {"TOPE", "10"}, {"CPTOTP", "0035"}},
         {12, 4},
         0,
         {{10, 10 * hour}},
         {{2, 2 * hour}}},
        {"a shared cap of 10 with 4 used, 8 worked",
         {{"MNJTOPE", "S"}, {"TPTOPE", "G"}, {"TOPE", "10"}, {"CPTOTP", "0035"}},
         {8, 4},
         4,
         {{6, 6 * hour}},
         {{2, 2 * hour}}},
        {"a shared cap not reached",
         {{"MNJTOPE", "S"}, {"TPTOPE", "G"}, {"TOPE", "10"}, {"CPTOTP", "0035"}},
         {6, 4},
         0,
         {{6, 6 * hour}},
         {}},
        // A line with a value and no hours has no hours above any cap.
        {"a line without hours over a used shared cap",
         {{"MNJTOPE", "S"}, {"TPTOPE", "G"}, {"TOPE", "10"}, {"CPTOTP", "0035"}},
         {0, 4, "200", 45000},
         20,
         {{0, 45000}},
         {}},
        // The grouping "HXTP" holds the food allowance, with 40 hours in the period.
        {"more hours than the grouping accumulated: not paid",
         {{"MNJTOPE", "S"}, {"TPTOPE", "H"}, {"AgrupTopeHrs", "HXTP"}},
         {45, 4},
         0,
         {},
         {}},
        {"fewer hours than the grouping accumulated",
         {{"MNJTOPE", "S"}, {"TPTOPE", "H"}, {"AgrupTopeHrs", "HXTP"}},
         {35, 4},
         0,
         {{35, 35 * hour}},
         {}},
    };
    exec(
        "INSERT INTO CAD (AGRUPACION, CONCEPTO, DESCRIPCION, SIGNO, PORCENT) VALUES ('HXTP', "
        "'0040', 'Horas tope', '+', 100)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        clear_variables();
        variable("LiqIndv", "N");
        for (const auto& [name, value] : c.variables) variable(name, value);
        prepare("E002", {c.novelty});
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0035'");
        testkit::record_line("0040", 100000, 40);
        RUVAK::MOD.TOPEHRS = c.shared_before;
        LQ002();
        expect_lines(lines(), c.own);
        expect_lines(lines("0035"), c.follow_on);
    }
    RUVAK::MOD.TOPEHRS = 0;
    EXPECT_EQ(rt::failure_count(), 0);
}

// "MNJTOPE" "L": the hours valued again at the share of E002's monthly salary (3,200,000)
// that its bracket gives, floored at the year's minimum wage with "AjustMin".
TEST_F(HourNoveltyTest, ThePercentageTableRevaluesTheHours) {
    exec(
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
        "('P1', 0, 3000000, 40), ('P1', 3000000.01, 99999999, 80), ('P2', 0, 99999999, 40)");
    struct Case {
        const char* table;
        const char* floor;
        double monthly;  // the monthly salary the hours are valued at
    };
    const Case cases[] = {
        {"P1", "", 3200000 * 0.8}, {"P1", "S", 3200000 * 0.8}, {"P2", "", 3200000 * 0.4},
        {"P2", "S", 1750905},      {"", "S", 3200000},  // no table: the line as valued
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " floor " + c.floor);
        clear_variables();
        variable("LiqIndv", "N");
        variable("MNJTOPE", "L");
        variable("TablaPorc", c.table);
        variable("AjustMin", c.floor);
        prepare("E002", {{4, 4}});
        LQ002();
        expect_lines(lines(), {{4, 4 * c.monthly / 210 * 1.25}});
    }
}

// The minimum-wage split and proportional pay of a line of 4 overtime hours of E002
// (76,190.48), and of E006 split at his raise of 10 December.
TEST_F(HourNoveltyTest, MinimumWageSplitAndProportionalPay) {
    const double line = 4 * 1600000.0 / 105 * 1.25;
    const double minimum = 1750905.0 / 210 * 4;
    struct Case {
        const char* situation;
        const char* employee;
        std::vector<std::pair<const char*, const char*>> variables;
        long seniority_day;  // of December 2026 (0: his own)
        const char* state;
        std::vector<Lq002TestLine> own;
        std::vector<Lq002TestLine> rest;  // under "CptoRMin" 0036
    };
    const Case cases[] = {
        {"split at the minimum wage",
         "E002",
         {{"PagarSMin", "S"}, {"CptoRMin", "0036"}},
         0,
         "",
         {{4, minimum}},
         {{0, line - minimum}}},
        {"a line within the minimum is recorded whole",
         "E002",
         {{"PagarSMin", "S"}, {"CptoRMin", "0036"}, {"MnjOFact", "S"}, {"FactorAdc", "50"}},
         0,
         "",
         {{4, line / 1.25 * 0.5}},
         {}},
        {"no concept for the rest: no split", "E002", {{"PagarSMin", "S"}}, 0, "", {{4, line}}, {}},
        {"hired on the 6th: 10 of 15 days",
         "E002",
         {{"Proporcional", "S"}},
         6,
         "",
         {{4.0 * 10 / 15, line * 10 / 15}},
         {}},
        {"retired: not prorated", "E002", {{"Proporcional", "S"}}, 6, "R", {{4, line}}, {}},
        // 9 days before the change at 1,000,000 / 105 an hour and 6 from it at
        // 1,150,000 / 105, 7 hours a day, whatever the line's own hours.
        {"split at the salary change",
         "E006",
         {{"Proporcional", "S"}, {"CtrFCambio", "S"}},
         0,
         "",
         {{105, 63 * 1000000.0 / 105 + 42 * 1150000.0 / 105}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        clear_variables();
        variable("LiqIndv", "N");
        for (const auto& [name, value] : c.variables) variable(name, value);
        prepare(c.employee, {{4, 4}});
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0036'");
        if (c.seniority_day != 0) EMP.F_ANTIGUEDAD = make_date(12, c.seniority_day, 2026);
        EMP.ESTADO = c.state;
        LQ002();
        expect_lines(lines(), c.own);
        expect_lines(lines("0036"), c.rest);
    }
}

// Proportional pay counts the days that complete February to 30 on a commercial calendar
// when the period ends on its last day, for a monthly and a fortnightly payroll.
TEST_F(HourNoveltyTest, FebruaryIsCompletedToThirtyDays) {
    const double line = 4 * 1600000.0 / 105 * 1.25;
    struct Case {
        const char* situation;
        rt::Date from, to;
        std::int16_t days_per_period;
        const char* pays_february;
        const char* calendar;
        double share;
    };
    const Case cases[] = {
        {"monthly", make_date(2, 1, 2026), make_date(2, 28, 2026), 30, "S", "C", 1},
        {"monthly, February not paid", make_date(2, 1, 2026), make_date(2, 28, 2026), 30, "", "C",
         28.0 / 30},
        {"monthly, leap year", make_date(2, 1, 2028), make_date(2, 29, 2028), 30, "S", "C", 1},
        {"monthly, calendar days", make_date(2, 1, 2026), make_date(2, 28, 2026), 30, "S", "R",
         28.0 / 30},
        {"fortnightly, second fortnight", make_date(2, 16, 2026), make_date(2, 28, 2026), 15, "S",
         "C", 1},
        {"fortnightly, February not paid", make_date(2, 16, 2026), make_date(2, 28, 2026), 15, "N",
         "C", 13.0 / 15},
        {"fortnightly, first fortnight", make_date(2, 1, 2026), make_date(2, 15, 2026), 15, "S",
         "C", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        clear_variables();
        TNM.DIAS_P = 15;
        variable("LiqIndv", "N");
        variable("Proporcional", "S");
        variable("PagaDiasFeb", c.pays_february);
        variable("TipCld", c.calendar);
        prepare("E002", {{4, 4}});
        GLO.F_INICIAL = c.from;
        GLO.F_FINAL = c.to;
        TNM.DIAS_P = c.days_per_period;
        LQ002();
        expect_lines(lines(), {{4 * c.share, line * c.share}});
    }
}

// Reliquidation at E002's fixed hourly value of 10 ("SF", 12.5 with the factor): 3 hours
// in cost centre 200 and 1 in 300, nothing paid before, 50 to post over the two lines.
TEST_F(HourNoveltyTest, ReliquidationPostsTheWholeAmount) {
    struct Case {
        const char* situation;
        const char* grouping;
        const char* unpaid_hours;
        std::vector<Lq002TestLine> expected;
    };
    const Case cases[] = {
        // 37.5 cut to 37; the last line takes the 13 left, not 12.
        {"all 50 posted", "RELQ", "", {{3, 37, "200"}, {1, 13, "300"}}},
        // The hours still decide each line's share; the lines carry none.
        {"without hours", "RELQ", "S", {{0, 37, "200"}, {0, 13, "300"}}},
        {"no grouping of earlier payments", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        clear_variables();
        variable("LiqIndv", "N");
        variable("Reliquida", "S");
        variable("Promedio", "SF");
        variable("VlrFijo", "10000");
        variable("Agrup_Cpt_RE", c.grouping);
        variable("NoPagHrs", c.unpaid_hours);
        prepare("E002", {{3, 3}, {1, 4, "300"}});
        LQ002();
        const std::vector<Lq002TestLine> got = lines();
        expect_lines(got, c.expected);
        if (c.expected.empty()) {
            EXPECT_TRUE(trace_has(" Reliquida sin Agrup_Cpt_RE: no se graban 2 lineas, horas 4"));
        } else {
            EXPECT_DOUBLE_EQ(total(got), 50);
        }
    }
}

// Compensated leave: E002 owes hours; each overtime line (factor 1.25) pays them off
// first, the compensated hours recorded without value and credited in APEC.
TEST_F(HourNoveltyTest, OvertimePaysOffCompensatedLeaveFirst) {
    const double hour = 1600000.0 / 105 * 1.25;
    struct Case {
        const char* situation;
        double pending;
        double hours;
        double concept_factor;
        std::vector<Lq002TestLine> expected;
        double pending_after;
        double credited;     // APEC.HRS_CRE (0: no row)
        double compensated;  // APEC.HRS_ORIG
    };
    const Case cases[] = {
        {"the whole line compensated", 5, 2, 1.25, {{2, 0}}, 2.5, 2.5, 2},
        {"the line more than covers the pending hours",
         2.5,
         4,
         1.25,
         {{2, 0}, {2, 2 * hour}},
         0,
         2.5,
         2},
        // A concept factor of 0 credits nothing: the line is paid as valued.
        {"a concept factor of 0", 5, 4, 0, {{4, 4 * hour}}, 5, 0, 0},
        {"nothing pending", 0, 4, 1.25, {{4, 4 * hour}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        clear_variables();
        // The pay factor stays 1.25 whatever the concept's own factor.
        variable("MnjOFact", "S");
        variable("FactorAdc", "125");
        prepare("E002", {{c.hours, 4}});
        exec("DELETE FROM APEC");
        GLO.TAB_C.buffer.FACTOR = c.concept_factor;
        RuvakModule& m = RUVAK::MOD;
        m.MNJLIC_COMP = 1;
        m.QCADA.free();
        m.QCADA.buffer = QcadaEntry{};
        m.QCADA.buffer.CONCEPTO = "0030";
        m.QCADA.add();
        m.QLREM.free();
        m.QLREM.buffer = QlremEntry{};
        m.QLREM.buffer.EMPLEADO = "E002";
        m.QLREM.buffer.HRSPEND = c.pending;
        m.QLREM.add();
        LQ002();
        expect_lines(lines(), c.expected);
        EXPECT_DOUBLE_EQ(m.QLREM.entry(1).HRSPEND, c.pending_after);
        if (c.credited == 0) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM APEC"), 0);
            continue;
        }
        EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, N_AUSENCIA, CONCEPTO, HRS_ORIG, HRS_CRE, "
                                        "PERIODO FROM APEC",
                                        "{} {} {} {} {} {}"),
                  "E002 DESC_EXT 0030 " + rt::num_text(c.compensated) + ".0 " +
                      rt::num_text(c.credited) + " 1");
    }
    RUVAK::MOD.MNJLIC_COMP = 0;
    RUVAK::MOD.QCADA.free();
    RUVAK::MOD.QLREM.free();
}

// "Pm1Ps2" "R": a novelty loses the employee's absence hours, of its day or of the period.
// E010 is absent 7 hours on each of 9 and 10 December; E002 is taken as hired on the 5th.
TEST_F(HourNoveltyTest, NoveltiesLoseTheAbsences) {
    struct Case {
        const char* situation;
        const char* employee;
        std::vector<std::pair<const char*, const char*>> variables;
        Novelty novelty;
        const char* salary_type;
        long hired_day;  // of December 2026 (0: his own date)
        double hours;    // left to pay (0: no line)
    };
    const Case cases[] = {
        {"the absence of the novelty's day", "E010", {{"TipAus", "A"}}, {8, 9}, "", 0, 1},
        {"a day without absence", "E010", {{"TipAus", "A"}}, {8, 3}, "", 0, 8},
        {"an absence of a whole working day takes all the hours",
         "E010",
         {{"TipAus", "A"}, {"CtrolHrsBas", "S"}},
         {10, 9},
         "",
         0,
         0},
        {"the period's absences of a monthly salary",
         "E010",
         {{"VerAusPrd", "S"}, {"TipAus", "A"}},
         {20, 3},
         "M",
         0,
         6},
        {"the period's absences, salary not monthly",
         "E010",
         {{"VerAusPrd", "S"}, {"TipAus", "A"}},
         {20, 3},
         "",
         0,
         20},
        {"the days before the hiring date",
         "E002",
         {{"VerAusPrd", "C"}, {"TipAus", "G"}},
         {30, 8},
         "",
         5,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        clear_variables();
        variable("LiqIndv", "N");
        variable("Pm1Ps2", "R");
        for (const auto& [name, value] : c.variables) variable(name, value);
        prepare(c.employee, {c.novelty});
        const double hour = GLO.W_SALH_ACT * 1.25;
        GLO.HSLTPSALARIO = c.salary_type;
        if (c.hired_day != 0) {
            EMP.F_ANTIGUEDAD = make_date(12, c.hired_day, 2026);
            EMP.IND_P_LIQ = "";
        }
        LQ002();
        if (c.hours == 0) {
            EXPECT_TRUE(lines().empty());
        } else {
            expect_lines(lines(), {{c.hours, c.hours * hour}});
        }
    }
    GLO.HSLTPSALARIO = "";
}

// Absences of the period with lost Sundays and Sunday surcharges ("VerAusPrd" "C"): E010's
// unpaid leave on 9 and 10 December loses Sunday 13 (posted under "0035" with its hours),
// Sunday 6 is paid its surcharge once under "0031" (factor 1.90) although two novelties are
// reduced, and no Sunday of the weeks before the period is paid.
TEST_F(HourNoveltyTest, ASundaySurchargeIsPaidOnceForASundayOfThePeriod) {
    variable("LiqIndv", "N");
    variable("Pm1Ps2", "R");
    variable("VerAusPrd", "C");
    variable("TipAus", "A");
    variable("CptDiaRestar", "0035");
    variable("CptDiaRdom", "0031");
    prepare("E010", {{30, 3}, {30, 4, "300"}});
    GLO.F_I = GLO.F_INICIAL;
    load_sundays();
    ASSERT_GT(RUVAK::MOD.QDOMINGO.records(), 8);
    LQ002();
    const double hourly = 1750905.0 / 210;
    expect_lines(lines("0031"), {{7, 7 * hourly * 1.90}});
    expect_lines(lines("0035"), {{7, 0}});
    RUVAK::MOD.QDOMINGO.free();
}

// Each Sunday is lost or paid in the period that holds it. In the second fortnight (16 to
// 31 December, the month begun on the 1st) E010's leave of 9 and 10 December neither loses
// Sunday 13 again nor takes its hours off the novelty, and Sundays 20 and 27 are paid their
// surcharge; his leave moved to Tuesday 1 and Wednesday 2 December loses Sunday 6, whose
// week began on Monday 30 November, and Sunday 13 is paid.
TEST_F(HourNoveltyTest, EachSundayIsLostInThePeriodThatHoldsIt) {
    variable("LiqIndv", "N");
    variable("Pm1Ps2", "R");
    variable("VerAusPrd", "C");
    variable("TipAus", "A");
    variable("CptDiaRestar", "0035");
    variable("CptDiaRdom", "0031");
    struct Case {
        const char* situation;
        int first_day, last_day;  // of the period, December 2026
        bool moved;               // the leave on 1 and 2 December
        Novelty novelty;
        double hours;            // of the overtime line left
        std::size_t lost;        // Sundays lost under 0035, 7 hours each
        std::size_t surcharges;  // Sundays paid under 0031
    };
    const Case cases[] = {
        {"the second fortnight", 16, 31, false, {30, 17}, 30, 0, 2},
        {"a week begun in November", 1, 15, true, {30, 3}, 30 - 14 - 7, 1, 1},
    };
    const double surcharge = 7 * 1750905.0 / 210 * 1.90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        if (c.moved)
            exec("UPDATE APE SET F_INI = '20261201', FINIR = '20261201' WHERE EMPLEADO = 'E010'");
        prepare("E010", {c.novelty});
        const double hour = GLO.W_SALH_ACT * 1.25;
        GLO.F_I = rt::make_date(12, 1, 2026);
        GLO.F_INICIAL = rt::make_date(12, c.first_day, 2026);
        GLO.F_FINAL = rt::make_date(12, c.last_day, 2026);
        load_sundays();
        LQ002();
        if (c.moved)
            exec("UPDATE APE SET F_INI = '20261209', FINIR = '20261209' WHERE EMPLEADO = 'E010'");
        expect_lines(lines(), {{c.hours, c.hours * hour}});
        expect_lines(lines("0035"), std::vector<Lq002TestLine>(c.lost, Lq002TestLine{7, 0}));
        expect_lines(lines("0031"),
                     std::vector<Lq002TestLine>(c.surcharges, Lq002TestLine{7, surcharge}));
    }
    RUVAK::MOD.QDOMINGO.free();
}

// Flexible-salary lines after the group line of 4 overtime hours of E002, whose salary in
// force is 70 % salary: 3,200,000 of 4,571,428.57, a flexible part of 1,371,428.57.
TEST_F(HourNoveltyTest, FlexibleSalaryLinesForTheGroupsHours) {
    const double flexible = 3200000.0 / 0.7 - 3200000.0;
    const double ipe = flexible / 210 * 1.25 * 4;
    struct Case {
        const char* situation;
        const char* salary_type;
        std::vector<std::pair<const char*, const char*>> variables;
        double ipe, ipc, hef;  // 0: no line
    };
    const std::vector<std::pair<const char*, const char*>> all = {
        {"AplicaFlexible", "S"}, {"CptIPE", "0037"}, {"CptIPC", "0038"}, {"CptHEF", "0039"}};
    const double quota = 1.176666 * flexible;
    const Case cases[] = {
        {"not a flexible salary", "", all, 0, 0, 0},
        // "CptIPC" at its own 50 %; the quota 117.6666 % of the flexible part.
        {"the three lines", "F", all, ipe, ipe * 0.5, quota / 210 * 1.25 * 4 - ipe},
        {"no CptIPE: the last line is not reduced",
         "F",
         {{"AplicaFlexible", "S"}, {"CptHEF", "0039"}},
         0,
         0,
         quota / 210 * 1.25 * 4},
        // The fixed concepts of his salary: 100,000 as fixed and 70,000 as computed.
        {"the quota from the fixed concepts",
         "F",
         {{"AplicaFlexible", "S"}, {"CptHEF", "0039"}, {"TpCalcCupo", "P"}},
         0,
         0,
         170000.0 / 210 * 1.25 * 4},
        {"the scheme not applied", "F", {{"CptIPE", "0037"}, {"CptHEF", "0039"}}, 0, 0, 0},
    };
    exec(
        "INSERT INTO EMPC (EMPLEADO, CNSEMPB, CONCEPTO, VALOR, CALCULADO, VALORLIQ) VALUES "
        "('E002', 'X1', '0040', 100000, '', 0), ('E002', 'X1', '0020', 50000, '1', 70000)");
    variable("TpPorc", "V", "0038");
    variable("PorcSS", "50", "0038");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        clear_variables();
        variable("LiqIndv", "N");
        for (const auto& [name, value] : c.variables) variable(name, value);
        prepare("E002", {{4, 4}});
        exec("DELETE FROM MLQ WHERE CONCEPTO IN ('0037', '0038', '0039')");
        GLO.HSLTPSALARIO = c.salary_type;
        GLO.HSLPORCDESAL = 70;
        GLO.HSLCNMED = "X1";
        LQ002();
        expect_lines(lines(), {{4, 4 * 1600000.0 / 105 * 1.25}});
        const auto one = [](double v) {
            return v == 0 ? std::vector<Lq002TestLine>{} : std::vector<Lq002TestLine>{{4, v}};
        };
        expect_lines(lines("0037"), one(c.ipe));
        expect_lines(lines("0038"), one(c.ipc));
        expect_lines(lines("0039"), one(c.hef));
    }
    GLO.HSLTPSALARIO = "";
    GLO.HSLCNMED = "";
}

TEST_F(HourNoveltyTest, TheDispatchTableAnswersTheHourPolicySecond) {
    EXPECT_EQ(find_policy("lq002"), &LQ002);
}

}  // namespace
