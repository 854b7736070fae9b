// The hour, advance, cap and percentage base types, the retroactive pay of a raise and the
// two-monthly seniority bonus, on the demo company: Bernardo Ruiz (E002) in the first
// fortnight of December 2026 (grouping of 1,676,190.48 for 109 hours), and Camila Ortiz
// (E006), whose fortnight salary rose from 1,000,000 to 1,150,000 on 10 December.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;
using CapRetroactiveBasesTestSettings = std::vector<std::pair<const char*, const char*>>;

class CapRetroactiveBasesTest : public BaseTypeTest {
  public:
    void drop_uvt() { exec("DELETE FROM ESSO WHERE SERVICIO = 'UVT'"); }

  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("H090", "0030");  // the overtime's 4 hours
        grouping("N090", "7094");  // reported novelties
        grouping("AN90", "7093");  // advances
        grouping("DD90", "7092");  // their discounts
        plain_result();
    }
    void settings(const char* base_type, const CapRetroactiveBasesTestSettings& s) {
        for (const char* v :
             {"Agrup_Cpt_BH", "PagoMes", "Agrup_Cpt_AN", "Agrup_Cpt_DED", "F_IniAcu", "Tope",
              "VarEmpPorc", "ValorFijo", "Tipo_Cpt", "Factor", "TablaAntg"})
            variable(v, "");
        variable("TpBase", base_type);
        for (const auto& [v, value] : s) variable(v, value);
    }
};

TEST_F(CapRetroactiveBasesTest, HourAdvanceCapAndPercentageBases) {
    struct Case {
        const char* name;
        const char* base_type;
        CapRetroactiveBasesTestSettings settings;
        std::function<void(CapRetroactiveBasesTest&)> arrange;
        double value;  // -1: nothing recorded
        const char* trace = "";
    };
    const std::string december_1 = rt::num_text(make_date(12, 1, 2026).day_number());
    const Case cases[] = {
        // The overtime's 4 hours at the grouping's monthly value over 210 hours.
        {"NLC", "NLC", {{"Agrup_Cpt_BH", "H090"}}, nullptr, cents(4 * kBase / 210)},
        {"NLC horas de novedades",
         "NLC",
         {{"Agrup_Cpt_BH", "N090"}},
         [](CapRetroactiveBasesTest&) { reported(3, 0); },
         cents(3 * kBase / 210)},
        {"NLC PagoMes en minuscula",
         "NLC",
         {{"Agrup_Cpt_BH", "H090"}, {"PagoMes", "s"}},
         nullptr,
         cents(4 * kBase / 210)},
        {"NLC sin agrupacion de horas", "NLC", {}, nullptr, -1},
        {"NLC sin horas por mes",
         "NLC",
         {{"Agrup_Cpt_BH", "H090"}},
         [](CapRetroactiveBasesTest&) { TNM.HORS_POR_MES = 0; },
         -1,
         "LQ090 NLC division por cero Empleado E002 Concepto 7090"},
        // Advances of 500,000 in the payroll, less what was discounted since "F_IniAcu".
        {"CANT",
         "CANT",
         {{"Agrup_Cpt_AN", "AN90"}, {"Agrup_Cpt_DED", "DD90"}},
         [](CapRetroactiveBasesTest&) { line("7093", 500000); },
         500000},
        {"CANT mayor que el pago",
         "CANT",
         {{"Agrup_Cpt_AN", "AN90"}},
         [](CapRetroactiveBasesTest&) { line("7093", 2000000); },
         cents(kBase)},
        {"CANT descontado desde enero",
         "CANT",
         {{"Agrup_Cpt_AN", "AN90"}, {"Agrup_Cpt_DED", "DD90"}},
         [](CapRetroactiveBasesTest&) {
             line("7093", 500000);
             accumulation("7092", 500000, 0, 11, 1);
         },
         -1},
        {"CANT descontado antes de F_IniAcu",
         "CANT",
         {{"Agrup_Cpt_AN", "AN90"}, {"Agrup_Cpt_DED", "DD90"}, {"F_IniAcu", december_1.c_str()}},
         [](CapRetroactiveBasesTest&) {
             line("7093", 500000);
             accumulation("7092", 500000, 0, 11, 1);
         },
         500000},
        {"CANT sin agrupacion de anticipos", "CANT", {}, nullptr, -1},
        // The value paid times 4 / 7 days.
        {"IBCM", "IBCM", {{"Agrup_Cpt_BH", "H090"}}, nullptr, cents(kBase * 4 / 7)},
        {"IBCM sin horas", "IBCM", {{"Agrup_Cpt_BH", "N090"}}, nullptr, -1},
        {"IBCM sin horas por dia",
         "IBCM",
         {{"Agrup_Cpt_BH", "H090"}},
         [](CapRetroactiveBasesTest&) { TNM.HRS_DIA = 0; },
         -1,
         "LQ090 IBCM division por cero Empleado E002 Concepto 7090"},
        // Above 3 UVT of 52,374 when "Tope" is blank; 30,000 UVT leave nothing.
        {"DIFM", "DIFM", {}, nullptr, cents(kBase - 3 * 52374)},
        {"DIFM bajo el tope", "DIFM", {{"Tope", "3000000"}}, nullptr, -1},
        {"DIFM sin UVT",
         "DIFM",
         {},
         [](CapRetroactiveBasesTest& t) { t.drop_uvt(); },
         -1,
         "   Tabla ESSO ValorUVT No encontrado , para el AÑO 2026"},
        // The employee's variable 3 holds the percentage, at most 100.
        {"VEMP",
         "VEMP",
         {{"VarEmpPorc", "3"}},
         [](CapRetroactiveBasesTest&) { EMP.VAR_TRA_03 = 40; },
         cents(kBase * 0.4)},
        {"VEMP sobre 100",
         "VEMP",
         {{"VarEmpPorc", "3"}},
         [](CapRetroactiveBasesTest&) { EMP.VAR_TRA_03 = 150; },
         cents(kBase)},
        {"VEMP variable 11",
         "VEMP",
         {{"VarEmpPorc", "11"}},
         [](CapRetroactiveBasesTest&) { EMP.VAR_TRA_10 = 40; },
         -1},
        // 300,000 a month over 105 hours of the fortnight times the grouping's 109 hours.
        {"VFP", "VFP", {{"ValorFijo", "30000000"}}, nullptr, cents(300000.0 / 105 * 109)},
        {"VFP sin ValorFijo", "VFP", {}, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.base_type, c.settings);
        reset();
        exec("DELETE FROM ACU WHERE CONCEPTO = '7092'");
        exec("DELETE FROM NVN WHERE CONCEPTO = '7094'");
        if (c.arrange) c.arrange(*this);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.006);
        if (*c.trace) {
            EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
        }
    }
    // The hours of a prorated fixed value go with the line.
    settings("VFP", {{"ValorFijo", "30000000"}});
    reset();
    LQ090();
    EXPECT_EQ(value_of("SELECT HORAS FROM MLQ WHERE CONCEPTO = '7090'"), "109.0");
}

TEST_F(CapRetroactiveBasesTest, RetroactivePayByEachCut) {
    struct Case {
        const char* name;
        const char* cut;
        rt::Date raise;  // EMP.F_ULT_SALAR, inside the period
        double hourly;   // the hourly salary in force
        double value;    // -1: nothing recorded
    };
    // Per day: (1,150,000 - 1,000,000) / 105 x 7 = 10,000.
    const double new_hourly = 1150000.0 / 105;
    const Case cases[] = {
        // 1 January to 9 December: 11 x 30 + 9 days.
        {"corte C", "C", make_date(12, 10, 2026), new_hourly, 339 * 10000.0},
        {"corte en blanco", "", make_date(12, 10, 2026), new_hourly, 339 * 10000.0},
        // From 1 July in December.
        {"corte S", "S", make_date(12, 10, 2026), new_hourly, 159 * 10000.0},
        // From the seniority date, 1 April 2023: 3 x 360 + 8 x 30 + 9.
        {"corte V", "V", make_date(12, 10, 2026), new_hourly, 1329 * 10000.0},
        // From the anniversary of the year before: 1 April 2025.
        {"corte por aniversario", "A", make_date(12, 10, 2026), new_hourly, 609 * 10000.0},
        // A raise on 1 August: its previous day, 31 July, counts as the 30th.
        {"dia anterior 31", "C", make_date(8, 1, 2026), new_hourly, 210 * 10000.0},
        // On 1 March: 58 days to 28 February, 59 to the 29th of a leap year (the salary
        // before is the 1,150,000 of December 2026).
        {"marzo", "C", make_date(3, 1, 2027), 1300000.0 / 105, 58 * 10000.0},
        {"marzo bisiesto", "C", make_date(3, 1, 2028), 1300000.0 / 105, 59 * 10000.0},
        // No raise: the salary in force is the one before the last change.
        {"sin diferencia", "C", make_date(12, 10, 2026), 1000000.0 / 105, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings("RETR", {{"Tipo_Cpt", c.cut}});
        variable("Agrup_Cpt_AC", "");
        reset("E006");
        EMP.F_ULT_SALAR = c.raise;
        GLO.ANO = std::to_string(rt::year_of(c.raise));
        GLO.MES = (rt::month_of(c.raise) < 10 ? "0" : "") + std::to_string(rt::month_of(c.raise));
        GLO.F_INICIAL = make_date(rt::month_of(c.raise), 1, rt::year_of(c.raise));
        GLO.F_FINAL = make_date(rt::month_of(c.raise), 15, rt::year_of(c.raise));
        GLO.W_SALH_ACT = c.hourly;
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.01);
    }
    variable("Agrup_Cpt_AC", "B090");
}

TEST_F(CapRetroactiveBasesTest, RetroactivePayWithoutAnEarlierSalaryOrOutsideThePeriod) {
    settings("RETR", {});
    // Luisa Gómez (E005) was hired on 21 December: her only salary row is the raise itself,
    // and the period records it as a change; there is no previous salary to pay from.
    reset("E005");
    second_fortnight();
    GLO.W_SALH_ACT = 1050000.0 / 105;
    GLO.W_F_CAMBIO = make_date(12, 21, 2026);
    LQ090();
    EXPECT_EQ(recorded(kConcept), -1);
    EXPECT_TRUE(trace_has("LQ090 RETR sin salario anterior al "));
    EXPECT_TRUE(trace_has(" Empleado E005 Concepto 7090: sin retroactivo"));
    // Bernardo Ruiz's last raise, 1 January, is outside December's fortnight.
    reset("E002");
    LQ090();
    EXPECT_EQ(recorded(kConcept), -1);
    // A payroll type without hours per day has no previous hourly salary.
    reset("E006");
    GLO.W_SALH_ACT = 1150000.0 / 105;
    TNM.HRS_DIA = 0;
    LQ090();
    EXPECT_EQ(recorded(kConcept), -1);
    EXPECT_TRUE(trace_line_is("LQ090 RETR division por cero Empleado E006 Concepto 7090"));
}

TEST_F(CapRetroactiveBasesTest, TwoMonthlySeniorityBonus) {
    grouping("BD90", "7093");
    variable("Agrup_Cpt_AC", "BD90");
    struct Case {
        const char* name;
        CapRetroactiveBasesTestSettings settings;
        bool january;
        bool cache;  // the period cache loaded instead of the period table
        const char* class_in_force;
        double value;  // -1: nothing recorded
    };
    // 3,200,000 a month; September and October add 30,000 + 50,000 (November's 999 is in
    // the next pair); six and a half years of service fall in the "PA" bracket of 5 %.
    const double december = (3200000.0 + 80000) / 30 * 5;
    const Case cases[] = {
        {"factor en blanco", {{"TablaAntg", "PA"}}, false, false, "", december},
        {"factor 60", {{"TablaAntg", "PA"}, {"Factor", "6000"}}, false, false, "", december / 2},
        {"con la cola de periodos", {{"TablaAntg", "PA"}}, false, true, "", december},
        {"tabla vigente", {}, false, false, "PA", december},
        {"sin tabla", {}, false, false, "", -1},
        // A bracket table whose rows do not reach six years.
        {"sin fila", {{"TablaAntg", "VX"}}, false, false, "", -1},
        // In January 2027: November and December 2026.
        {"enero", {{"TablaAntg", "PA"}}, true, false, "", (3200000.0 + 999) / 30 * 5},
    };
    exec(
        "INSERT INTO TAG (CLASE_ANTG, LIMITE_INF, LIMITE_SUP, VAR_ANTG_01) VALUES "
        "('VX', 0, 5, 3)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings("BDM", c.settings);
        reset();
        exec("DELETE FROM ACU WHERE CONCEPTO = '7093'");
        accumulation("7093", 30000, 0, 9, 1);
        accumulation("7093", 50000, 0, 10, 2);
        accumulation("7093", 999, 0, 11, 2);
        GLO.CLASE_ANTG = c.class_in_force;
        if (c.january) {
            GLO.ANO = "2027";
            GLO.MES = "01";
            GLO.F_INICIAL = make_date(1, 1, 2027);
            GLO.F_FINAL = make_date(1, 15, 2027);
            GLO.F_I = GLO.F_INICIAL;
            GLO.F_F = make_date(1, 31, 2027);
        }
        if (c.cache) O_CARGARCPR();
        GLO.W_SALH_ACT = 3200000.0 / 210;
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.01);
    }
    GLO.CLASE_ANTG = "";
    variable("Agrup_Cpt_AC", "B090");
}

}  // namespace
