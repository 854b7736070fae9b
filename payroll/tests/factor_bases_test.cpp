// The factor, association and non-salary cap base types on Bernardo Ruiz (E002) in the
// first fortnight of December 2026, whose grouping holds 1,676,190.48: one paying case and
// each ending condition per base type.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "payroll/policies.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;

class FactorBasesTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("CP90", "7093");
        plain_result();
        // The start date kept for the employee (10 March 2024), an equality factor of
        // 1.05 and a membership of 20 % in association A01.
        exec("INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO) VALUES ('E002', 'FINICIO', '" +
             rt::num_text(make_date(3, 10, 2024).day_number()) + "')");
        exec("INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO) VALUES ('E002', 'FIGUAL', '1050000')");
        exec("INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO) VALUES ('E002', 'TEXTO', 'abc')");
        exec(
            "INSERT INTO ASE (EMPLEADO, ASOCIACION, CONCEPTO, PORCENT) VALUES "
            "('E002', 'A01', '7093', 20), ('E002', 'A02', '7093', 100)");
    }
};

TEST_F(FactorBasesTest, EachFactorOrCapOverTheGrouping) {
    struct Case {
        const char* name;
        const char* base_type;
        std::vector<std::pair<const char*, const char*>> settings;
        double non_salary;  // a line of the "CptoPago" grouping in the payroll, or 0
        double value;       // -1: nothing recorded
        const char* trace = "";
    };
    const std::vector<std::pair<const char*, const char*>> ve = {{"VarEMV", "FINICIO"},
                                                                 {"Fact_Base", "5000"}};
    auto with = [](std::vector<std::pair<const char*, const char*>> a,
                   std::vector<std::pair<const char*, const char*>> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        // Two years after 10 March 2024 is in March 2026: the limit is 1 April 2026, before
        // the period; three years put it on 1 April 2027, after it. 50 % of the grouping.
        {"VE despues del limite", "VE", with(ve, {{"TopeAno", "2"}, {"TpCtrol", "D"}}), 0,
         cents(kBase * 0.5)},
        {"VE antes del limite", "VE", with(ve, {{"TopeAno", "2"}, {"TpCtrol", "A"}}), 0, -1},
        {"VE antes del limite de tres anos", "VE", with(ve, {{"TopeAno", "3"}, {"TpCtrol", "a"}}),
         0, cents(kBase * 0.5)},
        {"VE control X", "VE", with(ve, {{"TopeAno", "2"}, {"TpCtrol", "X"}}), 0, -1},
        {"VE fecha no numerica",
         "VE",
         {{"VarEMV", "TEXTO"}, {"Fact_Base", "5000"}, {"TopeAno", "2"}, {"TpCtrol", "D"}},
         0,
         -1},
        {"VE sin TopeAno", "VE", with(ve, {{"TpCtrol", "D"}}), 0, -1},
        // An equality factor of 1.05; without the employee variable a trace line.
        {"FI", "FI", {{"Liq:PorcIgual", "FIGUAL"}}, 0, cents(kBase * 1.05)},
        {"FI sin variable",
         "FI",
         {{"Liq:PorcIgual", "OTRA"}},
         0,
         -1,
         " EMPLEADO E002 SIN VARIABLE DE USUARIO PARA FACTOR DE IGUALDAD REVISE"},
        // 20 % of the association on top of what was paid: paid x 20 / 80.
        {"FLE", "FLE", {{"Asociacion", "A01"}, {"CptAsociacion", "7093"}}, 0, cents(kBase / 4)},
        {"FLE sin afiliacion", "FLE", {{"Asociacion", "A09"}, {"CptAsociacion", "7093"}}, 0, -1},
        {"FLE al 100 %",
         "FLE",
         {{"Asociacion", "A02"}, {"CptAsociacion", "7093"}},
         0,
         -1,
         "LQ090 FLE ASE:PORCENT 100 EMP:EMPLEADO E002 Concepto 7090: sin base"},
        // Non-salary pay equal to the salary: 40 % of the total is the cap, the excess a
        // fifth of the total; at 50 % of the salary it stays under the cap.
        {"NS", "NS", {{"CptoPago", "CP90"}}, kBase, cents(kBase * 2 * 0.6 - kBase)},
        {"NS bajo el tope", "NS", {{"CptoPago", "CP90"}}, kBase / 2, -1},
        {"NS sin pagos no salariales", "NS", {{"CptoPago", "CP90"}}, 0, -1},
    };
    const char* variables[] = {"VarEMV",     "TopeAno",       "TpCtrol",  "Fact_Base",
                               "Asociacion", "CptAsociacion", "CptoPago", "Liq:PorcIgual"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* v : variables) variable(v, "");
        variable("TpBase", c.base_type);
        for (const auto& [v, value] : c.settings) variable(v, value);
        reset();
        if (c.non_salary > 0) line("7093", c.non_salary);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
        if (*c.trace) {
            EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
        }
    }
}

}  // namespace
