// The premium paid with the vacation (LQ055) on the demo company's Ana Gómez (E001), second
// fortnight of December 2026 (15 days, 7 hours a day): the fixed value by the vacation days
// paid, and an association member's premium from the salary of a given year times the
// seniority table's days.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "run_kit.h"

namespace {

using Settings = std::map<std::string, std::string>;

class AssociationPremiumTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9966";
        c.description = "Prima de vacaciones convencional";
        c.pay_policy = "LQ055";
        ASSERT_TRUE(demo::put_concept(c));
        exec(
            "INSERT INTO ASE (EMPLEADO, ASOCIACION, CONCEPTO, PORCENT, VR_FIJO, COND_PER) VALUES "
            "('E001', 'SIN', '9966', 0, 2023, 0)");
        exec(
            "INSERT INTO TAG (CLASE_ANTG, LIMITE_INF, LIMITE_SUP, VAR_ANTG_01) VALUES "
            "('PG', 0, 99, 15), ('PS', 0, 99, 20)");
        exec(
            "INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES ('E001', '20230301', 1200000), "
            "('E001', '20230901', 1500000)");
    }
    // The premium's value and hours; value -1 when nothing was posted.
    std::pair<double, double> pay(const Settings& s, double days_paid = 10, double premium = 1) {
        for (const char* name : {"Debug", "Npag", "Tipo_Sal", "VlrFijo", "Pm1Ps3", "Campo_2",
                                 "Rel_sindical", "Campo_1", "Dias_Antg"}) {
            auto it = s.find(name);
            run_kit::put_variable("9966", name, it == s.end() ? "" : it->second);
        }
        period("2");
        prepare("E001", "9966");
        TBC.REDONDEO = "T";
        TBC.ASOCIACION = "SIN";
        EMP.REL_LABORAL = relation_;
        EMP.REL_SINDICAL = "05";
        GLO.DIAS_VR = days_paid;
        GLO.DIAS_VAC = 15;
        GLO.W_PRIMA_V = premium;
        if (pending_ > 0) {
            TabNEntry& n = GLO.TAB_N.buffer;
            n = TabNEntry{};
            n.CONCEPTO = "9966";
            n.VALOR = pending_;
            n.OPERACION = "2";
            GLO.TAB_N.add_sorted(tabn_concept_less);
            GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
        }
        LQ055();
        std::pair<double, double> r{-1, -1};
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == "9966") r = {e.VALOR, e.HORAS};
        return r;
    }
    static Settings association(const Settings& more = {}) {
        Settings s = {{"Campo_2", "PG"}, {"Dias_Antg", "36500"}};
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    }
    std::string relation_ = "01";
    double pending_ = 0;
};

TEST_F(AssociationPremiumTest, AFixedValueByTheVacationDaysPaid) {
    EXPECT_EQ(find_policy("LQ055"), &LQ055);
    const Settings fixed = {{"Tipo_Sal", "f"}, {"VlrFijo", "300000"}};
    EXPECT_DOUBLE_EQ(pay(fixed).first, 200'000);
    EXPECT_DOUBLE_EQ(pay(fixed, 0).first, -1);
    // No days paid: a pending value is still posted; with days it is replaced.
    pending_ = 50;
    EXPECT_DOUBLE_EQ(pay(fixed, 0).first, 50);
    EXPECT_DOUBLE_EQ(pay(fixed).first, 200'000);
    pending_ = 0;
    // An integral salary does not stop the fixed value; "Npag" stops everything.
    relation_ = VSY.REL_SALIN.clip();
    EXPECT_DOUBLE_EQ(pay(fixed).first, 200'000);
    relation_ = "01";
    Settings not_paid = fixed;
    not_paid["Npag"] = "S";
    EXPECT_DOUBLE_EQ(pay(not_paid).first, -1);
}

TEST_F(AssociationPremiumTest, TheSalaryOfTheYearTimesTheTablesDays) {
    // The September 2023 salary of 1,500,000 a fortnight is 100,000 a day; 15 days of the
    // table, 105 hours at 7 hours a day.
    const auto [value, hours] = pay(association());
    EXPECT_DOUBLE_EQ(value, 1'500'000);
    EXPECT_DOUBLE_EQ(hours, 105);
    // The other union's table.
    EXPECT_DOUBLE_EQ(pay(association({{"Rel_sindical", "05"}, {"Campo_1", "PS"}})).first,
                     2'000'000);
    // No premium in the run: only with "Pm1Ps3" "D".
    EXPECT_DOUBLE_EQ(pay(association(), 10, 0).first, -1);
    EXPECT_DOUBLE_EQ(pay(association({{"Pm1Ps3", "D"}}), 10, 0).first, 1'500'000);
    // An integral salary gets nothing.
    relation_ = VSY.REL_SALIN.clip();
    EXPECT_DOUBLE_EQ(pay(association()).first, -1);
}

TEST_F(AssociationPremiumTest, MissingDaysOrSalaryAreTraced) {
    EXPECT_DOUBLE_EQ(pay(association({{"Dias_Antg", ""}})).first, -1);
    EXPECT_TRUE(trace_has(" Dias por Ano (Dias_Antg) no definidos Concepto 9966"));
    exec("UPDATE ASE SET VR_FIJO = 2019");
    EXPECT_DOUBLE_EQ(pay(association()).first, -1);
    EXPECT_TRUE(trace_has(" SALARIO NO ENCONTRADO EMP:EMPLEADO E001 AñO 2019"));
    // No membership's year, or no table row: nothing, silently.
    exec("UPDATE ASE SET VR_FIJO = 0");
    EXPECT_DOUBLE_EQ(pay(association()).first, -1);
    exec("UPDATE ASE SET VR_FIJO = 2023");
    EXPECT_DOUBLE_EQ(pay(association({{"Campo_2", "ZZ"}})).first, -1);
}

}  // namespace
