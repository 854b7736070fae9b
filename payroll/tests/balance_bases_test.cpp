// The grouping-balance base types on Bernardo Ruiz (E002) in the first fortnight of
// December 2026: what is due under the concept's grouping against what a second grouping
// ("CptoPago") already paid, one paying case and each ending condition per base type.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "data/tables/vsy.h"
#include "demo/movement.h"
#include "payroll/policies.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;

constexpr double kMinimum = 1750905;  // the legal minimum wage of 2026

class BalanceBasesTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        // "N090" the reported grouping, "CP90" what was paid.
        grouping("N090", "7094");
        grouping("CP90", "7093");
        plain_result();
    }
};

std::string day_number_balance_bases_test(int month, int day) {
    return rt::num_text(make_date(month, day, 2026).day_number());
}

TEST_F(BalanceBasesTest, EachBalanceAgainstWhatWasPaid) {
    struct Case {
        const char* name;
        const char* base_type;
        std::vector<std::pair<const char*, const char*>> settings;
        std::function<void(BalanceBasesTest&)> setup;
        double value;  // -1: nothing recorded
        const char* concept_code = kConcept;
    };
    const std::string oct1 = day_number_balance_bases_test(10, 1),
                      oct31 = day_number_balance_bases_test(10, 31);
    const Case cases[] = {
        // AF: what CP accumulated in October, while the grouping has a current base.
        {"AF",
         "AF",
         {{"Agrup_Cpt_AC", "B090"},
          {"CptoPago", "CP90"},
          {"F_IniAcu", oct1.c_str()},
          {"F_FinAcu", oct31.c_str()}},
         [](BalanceBasesTest&) { accumulation("7093", 50000, 0, 10, 2); },
         50000},
        {"AF sin fecha inicial",
         "AF",
         {{"Agrup_Cpt_AC", "B090"}, {"CptoPago", "CP90"}, {"F_FinAcu", oct31.c_str()}},
         [](BalanceBasesTest&) { accumulation("7093", 50000, 0, 10, 2); },
         -1},
        {"AF sin base actual",
         "AF",
         {{"CptoPago", "CP90"}, {"F_IniAcu", oct1.c_str()}, {"F_FinAcu", oct31.c_str()}},
         [](BalanceBasesTest&) { accumulation("7093", 50000, 0, 10, 2); },
         -1},
        // MAN: the novelty less what CP paid in November.
        {"MAN",
         "MAN",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) {
             reported(0, 300000);
             accumulation("7093", 100000, 0, 11, 2);
         },
         200000},
        {"MAN pagado igual",
         "MAN",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) {
             reported(0, 300000);
             accumulation("7093", 300000, 0, 11, 2);
         },
         -1},
        {"MAN sin CptoPago", "MAN", {}, [](BalanceBasesTest&) { reported(0, 300000); }, -1},
        // APA: a novelty above the monthly salary (3,200,000) less the last 15 days of
        // November.
        {"APA",
         "APA",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) {
             reported(0, 4000000);
             accumulation("7093", 500000, 0, 11, 2);
         },
         3500000},
        {"APA igual al salario",
         "APA",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) { reported(0, 3200000); },
         -1},
        // NL: the novelty less what the payroll already holds of the grouping.
        {"NL",
         "NL",
         {},
         [](BalanceBasesTest&) {
             reported(0, 300000);
             line("7094", 100000);
         },
         200000},
        {"NL negativo",
         "NL",
         {},
         [](BalanceBasesTest&) {
             reported(0, 100000);
             line("7094", 300000);
         },
         -1},
        // DA: the novelty less what CP paid in the payroll.
        {"DA",
         "DA",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) {
             reported(0, 300000);
             line("7093", 100000);
         },
         200000},
        {"DA pagado de mas",
         "DA",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) {
             reported(0, 300000);
             line("7093", 300000);
         },
         -1},
        // NE: the fortnight's base less CP.
        {"NE",
         "NE",
         {{"Agrup_Cpt_AC", "B090"}, {"CptoPago", "CP90"}},
         [](BalanceBasesTest&) { line("7093", kOvertime); },
         kBasic},
        {"NE sin base", "NE", {{"CptoPago", "CP90"}}, [](BalanceBasesTest&) {}, -1},
        // VF, in the second fortnight: 250,000.00 less what the month accumulated in its first.
        {"VF",
         "VF",
         {{"ValorFijo", "25000000"}},
         [](BalanceBasesTest&) { accumulation("7094", 100000, 0, 12, 1); },
         150000},
        {"VF sin acumulado", "VF", {{"ValorFijo", "25000000"}}, [](BalanceBasesTest&) {}, 250000},
        {"VF mes completo",
         "VF",
         {{"ValorFijo", "25000000"}},
         [](BalanceBasesTest&) { accumulation("7094", 250000, 0, 12, 1); },
         -1},
        {"VF sin valor", "VF", {}, [](BalanceBasesTest&) {}, -1},
        // VFN: 3 units at 10,000.00 less what CP discounted.
        {"VFN",
         "VFN",
         {{"ValorFijo", "1000000"}, {"CptoPago", "CP90"}},
         [](BalanceBasesTest&) {
             reported(3, 0);
             line("7093", 5000);
         },
         25000},
        {"VFN sin CptoPago",
         "VFN",
         {{"ValorFijo", "1000000"}},
         [](BalanceBasesTest&) { reported(3, 0); },
         -1},
        // PD: a reported 10 % of CP.
        {"PD",
         "PD",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) {
             reported(0, 10);
             line("7093", 200000);
         },
         20000},
        {"PD sin base",
         "PD",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) { reported(0, 10); },
         -1},
        // NET: a positive net under the concept, a negative one under "OtroCpt".
        {"NET", "NET", {}, [](BalanceBasesTest&) { GLO.W_T_DEV = 5000; }, 5000},
        {"NET negativo",
         "NET",
         {{"OtroCpt", kOther}, {"TipoCpt", "1"}},
         [](BalanceBasesTest&) { GLO.W_T_DEV = -120; },
         120,
         kOther},
        {"NET cero", "NET", {}, [](BalanceBasesTest&) { GLO.W_T_DEV = 0; }, -1},
        // SEG: 8 % of the minimum wage for December's 31 days, less what was earned.
        {"SEG",
         "SEG",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) { GLO.W_T_DEV = 10000; },
         cents(kMinimum / 30 * 31 * 0.08 - 10000)},
        {"SEG devengado suficiente",
         "SEG",
         {{"CptoPago", "CP90"}},
         [](BalanceBasesTest&) { GLO.W_T_DEV = 1000000; },
         -1},
    };
    const char* variables[] = {"Agrup_Cpt_AC", "CptoPago", "F_IniAcu", "F_FinAcu",
                               "ValorFijo",    "OtroCpt",  "TipoCpt",  "Tp_Fecha"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* v : variables) variable(v, "");
        variable("Agrup_Cpt_AC", "N090");
        variable("TpBase", c.base_type);
        for (const auto& [v, value] : c.settings) variable(v, value);
        reset();
        exec("DELETE FROM ACU WHERE CONCEPTO IN ('7093', '7094')");
        exec("DELETE FROM NVN WHERE CONCEPTO = '7094'");
        c.setup(*this);
        // The fixed value tops up the month in its second fortnight.
        if (std::string(c.base_type) == "VF") {
            close_first_fortnight();
            second_fortnight();
        }
        LQ090();
        EXPECT_NEAR(recorded(c.concept_code), c.value, 0.001);
    }
}

}  // namespace
