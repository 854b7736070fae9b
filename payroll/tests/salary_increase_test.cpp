// The salary-increase adjustment (LQ008) on a test employee of the demo company, second
// fortnight of December 2026 (16 to 31), payroll type of 15 days, 7 hours a day and 210 a
// month: her fortnight's salary rose on 6 December from 472,500 to 525,000 (4,500 to 5,000 an
// hour), reason "AUM". The base grouping holds 525,000 over 84 hours, the hours grouping 105
// hours; the concept's factor is 0, so 100 %.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/conceptvars.h"
#include "demo/salary.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

constexpr const char* kSalaryIncreaseTestEmployee = "T008";

struct SalaryIncreaseTestLines {
    double concept_value = -1;  // -1: no line
    double adjustment = -1;
};

class SalaryIncreaseTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        run_kit::put_test_employee(kSalaryIncreaseTestEmployee, "Aumento", "808");
        demo::ConceptRow c;
        c.code = "9985";
        c.description = "Ajuste por aumento";
        c.pay_policy = "LQ008";
        ASSERT_TRUE(demo::put_concept(c));
        c.code = "9988";
        c.description = "Retroactivo";
        c.pay_policy = "";
        ASSERT_TRUE(demo::put_concept(c));
        run_kit::put_grouping_entry("IBA", "9986");
        run_kit::put_grouping_entry("IBH", "9987");
        exec(
            "INSERT INTO OSA (OFICIO, DATOINDICE, VLR_PRC, INC_SAL) VALUES ('OPER', '', '', 10), "
            "('MONT', '', 'V', 700)");
    }
    // The history: the earlier row (none when `previous` is 0) and the row in force.
    void history(double previous) {
        exec(std::string("DELETE FROM HSL WHERE EMPLEADO = '") + kSalaryIncreaseTestEmployee + "'");
        demo::SalaryRow r;
        r.employee = kSalaryIncreaseTestEmployee;
        if (previous > 0) {
            r.from = rt::make_date(2, 1, 2020);
            r.salary = previous;
            ASSERT_TRUE(demo::put_salary(r));
        }
        r.from = rt::make_date(12, 6, 2026);
        r.salary = 525'000;
        r.reason = "AUM";
        ASSERT_TRUE(demo::put_salary(r));
        ASSERT_TRUE(demo::point_at_salary_in_force(kSalaryIncreaseTestEmployee));
    }
    SalaryIncreaseTestLines pay(const Settings& s, double previous = 472'500) {
        for (const char* name :
             {"Agrup_Cpt_BA", "Agrup_Cpt_BH", "Cpto_Ajuest", "N_Con_Per",    "RestVac",
              "Por_Oficio",   "Vlr_Tope",     "Dias_Chg",    "Rel_Sindical", "Por_Promedio",
              "Cuota_eq",     "Porct_eq",     "DvPorcteq",   "OtroFactor",   "MnjSeccion",
              "MesIni",       "DiaIni",       "MesFin",      "DiaFin",       "Motivo"}) {
            auto it = s.find(name);
            run_kit::put_variable("9985", name, it == s.end() ? "" : it->second);
        }
        history(previous);
        period("2");
        prepare(kSalaryIncreaseTestEmployee, "9985");
        TBC.REDONDEO = "T";
        if (salary_factor_ > 0) GLO.HSLFCT = salary_factor_;
        EMP.REL_SINDICAL = union_;
        EMP.OFICIO = trade_;
        RUVAK::MOD.MOTIVOHSL = motive_;
        GLO.W_VAC = vacation_;
        for (const auto& [code, value, hours] :
             {std::tuple{"9986", 525'000.0, 84.0}, std::tuple{"9987", 0.0, 105.0}}) {
            testkit::record_line(code, value, hours);
        }
        LQ008();
        SalaryIncreaseTestLines l;
        for (const QmlqEntry& q : GLO.QMLQ.entries()) {
            if (q.CONCEPTO.clip() == "9985") l.concept_value = q.VALOR;
            if (q.CONCEPTO.clip() == "9988") l.adjustment = q.VALOR;
        }
        return l;
    }
    static Settings with(Settings s, const Settings& more) {
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    }
    double salary_factor_ = 0;
    std::string union_;  // no union: a blank "Rel_Sindical" lets her through
    std::string trade_;
    std::string motive_ = "AUM";
    std::uint8_t vacation_ = 0;
};

const Settings kGroupings = {{"Agrup_Cpt_BA", "IBA"}, {"Agrup_Cpt_BH", "IBH"}};

TEST_F(SalaryIncreaseTest, AChangeWithinTheDaysBeforeThePeriodByEachForm) {
    EXPECT_EQ(find_policy("LQ008"), &LQ008);
    const Settings change = with(kGroupings, {{"Dias_Chg", "30"}});
    struct Case {
        const char* what;
        Settings s;
        double salary_factor;
        double expected;
    };
    const Case cases[] = {
        {"S: the difference for the hours grouping's hours", with(change, {{"Por_Promedio", "s"}}),
         0, 52'500},
        {"T: for a month's hours", with(change, {{"Por_Promedio", "T"}}), 0, 105'000},
        {"DF: for a day's hours", with(change, {{"Por_Promedio", "DF"}}), 0, 3'500},
        // The factor per hundred thousand of the hourly salary in force.
        {"F: 0.1 % of the salary for a month's hours", with(change, {{"Por_Promedio", "F"}}), 0,
         1'050},
        {"HC: the month's hours by the salary factor", with(change, {{"Por_Promedio", "HC"}}), 0.5,
         525},
        {"another form: the previous salary for the hours grouping's hours", change, 0, 472'500},
        // The window starts on 11 December, after the change: the factor of the base.
        {"a change before the window", with(change, {{"Dias_Chg", "5"}, {"Por_Promedio", "T"}}), 0,
         525'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        salary_factor_ = c.salary_factor;
        EXPECT_DOUBLE_EQ(pay(c.s).concept_value, c.expected);
    }
    salary_factor_ = 0;
    // Without an earlier salary row there is no change: the factor of the base.
    EXPECT_DOUBLE_EQ(pay(with(change, {{"Por_Promedio", "T"}}), 0).concept_value, 525'000);
}

TEST_F(SalaryIncreaseTest, TheTradesIncreaseMakesTheNewSalary) {
    const Settings s =
        with(kGroupings, {{"Dias_Chg", "30"}, {"Por_Promedio", "T"}, {"Por_Oficio", "S"}});
    struct Case {
        const char* trade;
        double expected;
    };
    // 4,500 raised 10 % is 4,950; raised 700 a day, 4,600; without an increase no difference.
    const Case cases[] = {{"OPER", 94'500}, {"MONT", 21'000}, {"NADA", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trade);
        trade_ = c.trade;
        EXPECT_DOUBLE_EQ(pay(s).concept_value, c.expected);
    }
}

TEST_F(SalaryIncreaseTest, ThePreviousSalaryAndTheAdjustmentConcept) {
    const Settings s = with(kGroupings, {{"Dias_Chg", "30"}, {"Cpto_Ajuest", "9988"}});
    // 4,500 for the 105 hours under the concept; 500 for those hours over 26 of the
    // period's 15 days (from the change on 6 December) under the adjustment.
    SalaryIncreaseTestLines l = pay(s);
    EXPECT_DOUBLE_EQ(l.concept_value, 472'500);
    EXPECT_DOUBLE_EQ(l.adjustment, 91'000);
    EXPECT_EQ(TBC.CONCEPTO.clip(), "9985");
    // A salary that went down: no adjustment, and the concept keeps its own value.
    l = pay(s, 577'500);
    EXPECT_DOUBLE_EQ(l.concept_value, 577'500);
    EXPECT_DOUBLE_EQ(l.adjustment, -1);
}

TEST_F(SalaryIncreaseTest, TheBaseItsCapAndTheUnionFee) {
    struct Case {
        const char* what;
        Settings s;
        double expected;
    };
    const Case cases[] = {
        {"the factor of the base", kGroupings, 525'000},
        // The new monthly salary of 1,050,000 capped at 840,000: 4,000 an hour for 84 hours.
        {"a cap below the new salary", with(kGroupings, {{"Vlr_Tope", "840000"}}), 336'000},
        {"a cap above it: the new hourly salary", with(kGroupings, {{"Vlr_Tope", "2000000"}}),
         420'000},
        {"half by OtroFactor", with(kGroupings, {{"OtroFactor", "50"}}), 262'500},
        {"a union fee of the whole monthly salary", with(kGroupings, {{"Cuota_eq", "S"}}),
         1'050'000},
        {"a union fee of 2 %", with(kGroupings, {{"Cuota_eq", "s"}, {"Porct_eq", "2"}}), 21'000},
        {"a union fee of 2 % over 2",
         with(kGroupings, {{"Cuota_eq", "S"}, {"Porct_eq", "2"}, {"DvPorcteq", "2"}}), 10'500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(pay(c.s).concept_value, c.expected);
    }
    // The factor replaced stays in the concept's entry.
    pay(with(kGroupings, {{"OtroFactor", "50"}}));
    EXPECT_DOUBLE_EQ(TBC.FACTOR, 50);
}

TEST_F(SalaryIncreaseTest, AConceptOfOneUnion) {
    struct Case {
        const char* what;
        const char* rule;
        const char* mnj_seccion;
        const char* employee_union;
        double expected;
    };
    const Case cases[] = {
        {"another union's concept", "03", "", "05", -1},
        {"another union's, every union by MnjSeccion", "03", "S", "05", 525'000},
        {"her union's concept", "05", "", "05", 525'000},
        {"every union's", "all", "", "05", 525'000},
        // A concept of no union is for the employees of no union.
        {"no union named, a member", "", "", "05", -1},
        {"no union named, no member", "", "", "", 525'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        union_ = c.employee_union;
        EXPECT_DOUBLE_EQ(
            pay(with(kGroupings, {{"Rel_Sindical", c.rule}, {"MnjSeccion", c.mnj_seccion}}))
                .concept_value,
            c.expected);
    }
}

TEST_F(SalaryIncreaseTest, AChangeOfTheMotiveWithinTheWindow) {
    const Settings window = with(
        kGroupings,
        {{"MesIni", "12"}, {"DiaIni", "1"}, {"MesFin", "12"}, {"DiaFin", "31"}, {"Motivo", "AUM"}});
    struct Case {
        const char* what;
        Settings s;
        const char* motive;
        double previous;
        double expected;
    };
    const Case cases[] = {
        {"the motive: the difference for a month's hours", window, "AUM", 472'500, 105'000},
        {"another motive: the factor of the base", window, "PRO", 472'500, 525'000},
        {"a window ending before the period", with(window, {{"DiaFin", "20"}}), "AUM", 472'500,
         525'000},
        {"a window without its start", with(window, {{"DiaIni", ""}}), "AUM", 472'500, 525'000},
        // Without an earlier row the previous salary is the one in force: no difference.
        {"no earlier salary row", window, "AUM", 0, 525'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        motive_ = c.motive;
        EXPECT_DOUBLE_EQ(pay(c.s, c.previous).concept_value, c.expected);
    }
}

TEST_F(SalaryIncreaseTest, AnUnmarkedConditionWithoutAVacationIsNotComputed) {
    const Settings s = with(kGroupings, {{"N_Con_Per", "3"}, {"RestVac", "S"}});
    EXPECT_DOUBLE_EQ(pay(s).concept_value, -1);
    // On a vacation the rule decides as in the common frame.
    vacation_ = 1;
    EXPECT_DOUBLE_EQ(pay(s).concept_value, 525'000);
    EXPECT_DOUBLE_EQ(pay(with(s, {{"RestVac", "I"}})).concept_value, -1);
    vacation_ = 0;
    exec(
        "UPDATE CPR SET CON_PER_03 = 'S' WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' "
        "AND PERIODO = '2'");
    GLO.QCPR.free();
    EXPECT_DOUBLE_EQ(pay(s).concept_value, 525'000);
}

}  // namespace
