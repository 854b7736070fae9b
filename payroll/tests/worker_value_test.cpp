// The worker value paid by payment form (LQ016) on the demo company's Ana Gómez (E001), second
// fortnight of December 2026, payroll type of 15 days, 7 hours a day and 210 a month, her
// hourly salary set at 10,000: each source of the value, each payment form with its
// proportion, caps and dependants, and the investment fund's bracket.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

// What one run of the policy left for concept 9980. Since hours is 0 both when there is no line
// and when a line carries no hours, only value tells the two apart.
struct Posted {
    double value = -1;  // -1: no line
    double hours = 0;
};

// Each test hands pay() a set of policy settings and checks the line that comes back. The set-up
// rows are shared by the cases of a test, while settings and globals are written anew on each
// call.
class WorkerValueTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9980";
        c.description = "Valor del trabajador";
        c.pay_policy = "LQ016";
        ASSERT_TRUE(demo::put_concept(c));
        // Ties the grouping HPG to concept 9981, the concept under which pay() records 21 hours,
        // so a case with "AgrupPaga" set to HPG has hours to find.
        run_kit::put_grouping_entry("HPG", "9981");
        ASSERT_TRUE(demo::put_employee_variable("E001", "", "BONO", "80000"));
        // The tariffs of her second account and of an account at her own bank and branch.
        exec(
            "INSERT INTO BCT (BANCO, SUCURSAL, CTA_BCO, TARIFA) VALUES ('07', '001', '555', 9000), "
            "('01', '002', '123', 7000)");
        // The salary of 2.1 minimum wages falls within 0 to 4 of FM and FC but below the 3 where
        // FA starts. FC matches with a second amount of 0, which serves as the bracket without a
        // cap.
        exec(
            "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02) VALUES "
            "('FM', 0, 4, 0, 420000), ('FC', 0, 4, 0, 0), ('FA', 3, 4, 0, 420000)");
    }
    // Runs LQ016 once with the given settings and returns its line. The globals are assigned after
    // prepare(), so these values are the ones in place when the policy reads them.
    Posted pay(const Settings& s) {
        // Every listed variable is written, blank when the case does not give it, so nothing
        // carries over from the previous case. A setting whose name is not in this list is
        // silently ignored: add new names here.
        for (const char* name : {"TipVar",           "EMVvariable",      "Npag",
                                 "FormaPago",        "TipoProp",         "AgrupPaga",
                                 "ClaseTImp",        "NVarMinimo",       "NVarTopFMI",
                                 "AptLegVol",        "Divisor",          "TopeMin",
                                 "TopeMax",          "VarFijo",          "CtaBcoG",
                                 "titulo",           "Experiencia",      "Capacitacion",
                                 "topeCapacitacion", "PorcCapacitacion", "topeexperiencia",
                                 "Porcexperiencia",  "N_Var_Trab"}) {
            auto it = s.find(name);
            run_kit::put_variable("9980", name, it == s.end() ? "" : it->second);
        }
        period("2");
        prepare("E001", "9980");
        TBC.REDONDEO = "T";
        GLO.W_SALH_ACT = 10'000;
        // Her own bank and branch match the tariff row of account 123, and the second account
        // matches the row of 555, so the two tariffs, 7,000 and 9,000, show which row was used.
        EMP.BANCO = "01";
        EMP.SUCURSAL = "002";
        EMP.BANCO_G = "07";
        EMP.SUCURSAL_G = "001";
        EMP.CTA_BCO_G = "555";
        EMP.P_CARGO = dependants_;
        // Settings pick these by number: "1" is the 210,000 here, and "4" is the 0 with which a
        // test shows that an empty variable takes no dependant off.
        EMP.VAR_TRA_01 = 210'000;
        EMP.VAR_TRA_02 = 50'000;
        EMP.VAR_TRA_03 = 60'000;
        EMP.VAR_TRA_04 = 0;
        VSY.VAR_SYS_01 = 1'000'000;
        // Zero on purpose: the fund cases name variable 2 once as the minimum wage and once as the
        // cap, and expect no line either way.
        VSY.VAR_SYS_02 = 0;
        // 21 paid hours in the grouping.
        testkit::record_line("9981", 0, 21);
        LQ016();
        Posted p;
        // Lines of other concepts are skipped. With several lines for 9980 the last would win, and
        // with none the -1 stays.
        for (const QmlqEntry& q : GLO.QMLQ.entries())
            if (q.CONCEPTO.clip() == "9980") p = {q.VALOR, q.HORAS};
        return p;
    }
    // Copied into EMP by pay(), so a test must change it before the call. GoogleTest builds a new
    // fixture for each test, so a change does not reach the others.
    short dependants_ = 3;
};

TEST_F(WorkerValueTest, EachSourceOfTheWorkerValue) {
    EXPECT_EQ(find_policy("LQ016"), &LQ016);
    struct Case {
        const char* what;
        Settings s;
        double expected;
    };
    // The lowercase "v" and "p" check that case is ignored. In the degree case the divisor 3 is
    // "topeCapacitacion"; "topeexperiencia" is left blank and counts as 1.
    const Case cases[] = {
        {"a fixed percentage, divided by 100", {{"TipVar", "F"}, {"VarFijo", "1500"}}, 15},
        {"the employee variable", {{"TipVar", "v"}, {"EMVvariable", "BONO"}}, 80'000},
        {"no employee variable named", {{"TipVar", "V"}}, -1},
        {"an employee variable the employee lacks", {{"TipVar", "V"}, {"EMVvariable", "OTRA"}}, -1},
        // 9,000 a month over 210 hours, for the fortnight's 105.
        {"the second account's monthly tariff", {{"TipVar", "B"}, {"CtaBcoG", "M"}}, 4'500},
        {"the second account's tariff as it is", {{"TipVar", "B"}, {"CtaBcoG", "p"}}, 9'000},
        {"an account at her own bank and branch", {{"TipVar", "B"}, {"CtaBcoG", "123"}}, 7'000},
        {"an account not found", {{"TipVar", "B"}, {"CtaBcoG", "999"}}, -1},
        // 210,000 + 60,000 × 50 % / 3 + 50,000 × 20 % / 1.
        {"degree, training and experience",
         {{"TipVar", "M"},
          {"titulo", "1"},
          {"Capacitacion", "3"},
          {"topeCapacitacion", "3"},
          {"PorcCapacitacion", "50"},
          {"Experiencia", "2"},
          {"Porcexperiencia", "20"}},
         230'000},
        {"the worker variable named", {{"N_Var_Trab", "1"}}, 210'000},
        {"no worker variable named", {}, -1},
        {"not paid by Npag", {{"N_Var_Trab", "1"}, {"Npag", "S"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(pay(c.s).value, c.expected);
    }
}

TEST_F(WorkerValueTest, ProportionalAndPerDependant) {
    struct Case {
        const char* what;
        Settings s;
        short dependants;
        double expected;
    };
    const Settings value = {{"N_Var_Trab", "1"}, {"FormaPago", "P"}};
    // Takes the base settings by value, so the shared constants stay unchanged, and the entries of
    // "more" replace those of the same name.
    auto with = [](Settings s, const Settings& more) {
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    };
    // 700 a day from the fixed percentage 70,000 / 100, for dependants.
    const Settings per_dependant = {{"TipVar", "F"}, {"VarFijo", "70000"}, {"FormaPago", "E"}};
    // Hours example: 210,000 / 105 = 2,000, times 21 is 42,000. With "TipVar" F the value is
    // fixed, and "N_Var_Trab" only decides whether one dependant is taken off. Over a month's
    // hours, 700 × 15 × 2 / 210 = 100. When no dependant is left, no line is expected, rather than
    // one of 0.
    const Case cases[] = {
        // 210,000 over the period's 105 hours, for the grouping's 21 paid hours.
        {"the period's hours", with(value, {{"TipoProp", "P"}, {"AgrupPaga", "HPG"}}), 3, 42'000},
        {"a month's hours, no grouping", with(value, {}), 3, 1'000},
        {"a divisor", with(value, {{"TipoProp", "D"}, {"Divisor", "30"}}), 3, 7'000},
        // Three dependants, the one of worker variable 2 not counted: 700 × 15 days × 2.
        {"per dependant, no division",
         with(per_dependant, {{"N_Var_Trab", "2"}, {"TipoProp", "A"}}), 3, 21'000},
        {"per dependant over a month's hours", with(per_dependant, {{"N_Var_Trab", "2"}}), 3, 100},
        {"a worker variable of 0 takes nobody off",
         with(per_dependant, {{"N_Var_Trab", "4"}, {"TipoProp", "A"}}), 3, 31'500},
        {"no dependant", with(per_dependant, {{"TipoProp", "A"}}), 0, -1},
        {"the only dependant taken off",
         with(per_dependant, {{"N_Var_Trab", "2"}, {"TipoProp", "A"}}), 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dependants_ = c.dependants;
        EXPECT_DOUBLE_EQ(pay(c.s).value, c.expected);
    }
}

TEST_F(WorkerValueTest, AShareOfTheHourlySalaryBetweenItsCaps) {
    // 2 % (a worker value of 2) of 10,000 an hour for the month's 210 hours.
    const Settings share = {{"TipVar", "F"}, {"VarFijo", "200"}, {"FormaPago", "S"}};
    struct Case {
        const char* what;
        Settings more;
        double value;
        double hours;
    };
    // The caps are fractions of the salary, compared with 0.02, not with 2 or with an amount.
    // "TopeMax" 0.01 gives 0.01 × 10,000 × 210 = 21,000, and "TopeMin" 0.03 gives 63,000. With the
    // grouping, 0.02 × 10,000 × 21 = 4,200.
    const Case cases[] = {
        {"a month's hours", {{"TipoProp", "V"}}, 42'000, 0},
        {"under the upper cap", {{"TipoProp", "V"}, {"TopeMax", "0.01"}}, 21'000, 0},
        {"raised to the lower cap", {{"TipoProp", "V"}, {"TopeMin", "0.03"}}, 63'000, 0},
        {"caps that do not bind",
         {{"TipoProp", "V"}, {"TopeMin", "0.01"}, {"TopeMax", "0.05"}},
         42'000,
         0},
        // The grouping's hours are paid and posted as the line's hours.
        {"the grouping's hours posted", {{"TipoProp", "A"}, {"AgrupPaga", "HPG"}}, 4'200, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s = share;
        for (const auto& [k, v] : c.more) s[k] = v;
        const Posted p = pay(s);
        EXPECT_DOUBLE_EQ(p.value, c.value);
        EXPECT_DOUBLE_EQ(p.hours, c.hours);
    }
}

TEST_F(WorkerValueTest, TheInvestmentFundNeedsItsBracketAndCap) {
    // 10 % of 10,000 an hour for 210 hours; the monthly salary is 2.1 minimum wages of the
    // system variable 1.
    const Settings fund = {{"TipVar", "F"},   {"VarFijo", "1000"}, {"FormaPago", "FMI"},
                           {"TipoProp", "V"}, {"ClaseTImp", "FM"}, {"NVarMinimo", "1"}};
    struct Case {
        const char* what;
        Settings more;
        double expected;
    };
    // Each refusal changes a single setting of the case that pays, so the missing line can be
    // traced to it. In the last one the FM bracket still holds its 420,000, yet the variable named
    // by "NVarTopFMI" decides.
    const Case cases[] = {
        {"a bracket with its employer cap", {}, 210'000},
        {"no class", {{"ClaseTImp", ""}}, -1},
        {"no minimum wage variable", {{"NVarMinimo", ""}}, -1},
        {"a minimum wage of 0", {{"NVarMinimo", "2"}}, -1},
        {"no bracket for 2.1 minimum wages", {{"ClaseTImp", "FA"}}, -1},
        {"a bracket without cap", {{"ClaseTImp", "FC"}}, -1},
        {"a cap of 0 in the system variable named", {{"NVarTopFMI", "2"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s = fund;
        // A blank here overwrites the fund's own value, which is how a case removes a setting.
        for (const auto& [k, v] : c.more) s[k] = v;
        EXPECT_DOUBLE_EQ(pay(s).value, c.expected);
    }
}

}  // namespace
