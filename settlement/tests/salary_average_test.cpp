// The average salary of the settled concept: the window it hands the salary average (its
// end and its days, the February, closed-period, whole-month and limit rules), the extras'
// window and divisor, the special salary type, the fixed value and a salary agreed in
// another currency. Hugo Mejía's severance concept (0400) is the one settled.
#include "settlement/engine/salary_average.h"

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "demo/currency.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;

std::string day_number_salary_average_test(rt::Date d) {
    return rt::num_text(static_cast<double>(d.day_number()));
}

class SalarioTest : public settlement_kit::SettlementTest {
  protected:
    void SetUp() override {
        SettlementTest::SetUp();
        load_case();
    }
    // The buffers as the concept loop leaves them for Hugo Mejía's severance: his header
    // (the retirement day counted: one day later), the employee, the concept.
    void load_case() {
        LQE.clear();
        LQE.CNS = demo_header();
        ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
        LQE.F_RETIRO = LQE.F_RETIRO + 1;
        EMP.clear();
        EMP.EMPLEADO = "E008";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        NOM.clear();
        NOM.TIPO_NOM = EMP.TIPO_NOM.str();
        NOM.CLASE_NOM = EMP.CLASE_NOM.str();
        ASSERT_TRUE(NOM.get(NOM.NOMLLAVE));
        LQD.clear();
        TBC = TabCEntry{};
        TBC.CONCEPTO = "0400";
        TBC.POL_DEF = "LDF01";
    }
    const PrsGroup& group() const { return settlement::last_average_group(); }
    double average() const { return ZELOT::MOD.LDV.SAL_PRO_CPT; }
};

TEST_F(SalarioTest, TheWindowsEndAndDays) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> settings;
        const char* calendar;
        rt::Date end;  // the caller's
        std::int32_t days;
        std::uint8_t caller_end;
        rt::Date expected_end;
        std::int32_t expected_days;
    } cases[] = {
        {"the day before the retirement",
         {},
         "C",
         make_date(6, 30, 2026),
         360,
         0,
         make_date(12, 11, 2026),
         360},
        {"the caller's end", {}, "C", make_date(6, 30, 2026), 360, 1, make_date(6, 30, 2026), 360},
        {"February of a common year",
         {{"Ldf:RestaFebrero", "S"}},
         "C",
         make_date(2, 28, 2025),
         360,
         1,
         make_date(2, 28, 2025),
         358},
        {"February of a leap year",
         {{"Ldf:RestaFebrero", "S"}},
         "C",
         make_date(2, 29, 2024),
         360,
         1,
         make_date(2, 29, 2024),
         359},
        {"not its last day",
         {{"Ldf:RestaFebrero", "S"}},
         "C",
         make_date(2, 27, 2025),
         360,
         1,
         make_date(2, 27, 2025),
         360},
        {"calendar days",
         {{"Ldf:RestaFebrero", "S"}},
         "J",
         make_date(2, 28, 2025),
         360,
         1,
         make_date(2, 28, 2025),
         360},
        {"end of the month before, commercial",
         {{"Ldf:UltPerCer", "MA"}},
         "C",
         make_date(1, 20, 2026),
         360,
         1,
         make_date(12, 30, 2025),
         360},
        {"end of the month before, calendar",
         {{"Ldf:UltPerCer", "ma"}},
         "J",
         make_date(1, 20, 2026),
         360,
         1,
         make_date(12, 31, 2025),
         360},
        // Hired in 2021: a window of 100 days starts after the seniority date.
        {"a whole month",
         {{"Ldf:TipF_FinAcu", "MC"}},
         "C",
         make_date(7, 20, 2026),
         100,
         1,
         make_date(7, 30, 2026),
         100},
        {"a whole month, calendar",
         {{"Ldf:TipF_FinAcu", "MC"}},
         "J",
         make_date(7, 20, 2026),
         100,
         1,
         make_date(7, 31, 2026),
         100},
        // 11 December minus 100 days is 2 September.
        {"a limit on the window's start",
         {{"Ldf:LimFIniAcu", day_number_salary_average_test(make_date(9, 2, 2026))}},
         "J",
         make_date(12, 11, 2026),
         100,
         1,
         make_date(12, 11, 2026),
         100},
        {"a limit one day later",
         {{"Ldf:LimFIniAcu", day_number_salary_average_test(make_date(9, 3, 2026))}},
         "J",
         make_date(12, 11, 2026),
         100,
         1,
         make_date(12, 11, 2026),
         100},
        {"a limit two days later",
         {{"Ldf:LimFIniAcu", day_number_salary_average_test(make_date(9, 4, 2026))}},
         "J",
         make_date(12, 11, 2026),
         100,
         1,
         make_date(12, 11, 2026),
         99},
        {"a commercial limit",
         {{"Ldf:LimFIniAcu", day_number_salary_average_test(make_date(7, 1, 2026))}},
         "C",
         make_date(12, 11, 2026),
         100,
         1,
         make_date(12, 11, 2026),
         161},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : c.settings) put_variable("0400", name, value);
        SALARIO(c.calendar, c.end, c.days, 0, 0, c.caller_end);
        EXPECT_EQ(group().F_FIN, c.expected_end) << rt::format_date(group().F_FIN, "@D6.");
        EXPECT_EQ(group().DIASLRPRM, c.expected_days);
        EXPECT_EQ(group().TIPCLD.clip(), c.calendar);
        EXPECT_EQ(group().CPTPAG.clip(), "0400");
        for (const auto& [name, value] : c.settings) put_variable("0400", name, "");
    }
}

TEST_F(SalarioTest, TheLastClosedPeriodEndsTheWindow) {
    put_variable("0400", "Ldf:UltPerCer", "S");
    const std::string last = testkit::query_value(
        "SELECT F_FIN FROM CPR WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ESTADO <> '' AND "
        "TIPOPERIODO = '' ORDER BY ANO DESC, MES DESC, PERIODO DESC LIMIT 1");
    ASSERT_FALSE(last.empty());
    SALARIO("C", make_date(12, 11, 2026), 360, 0, 0, 1);
    EXPECT_EQ(rt::format_date(group().F_FIN, "@D12"), last);
}

TEST_F(SalarioTest, TheGroupHandedToTheAverage) {
    ASSERT_TRUE(db().exec("UPDATE EMP SET FACT_PREST = 30 WHERE EMPLEADO = 'E008'"));
    load_case();
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"Ldf:Agrup_Cpt_AC", "CESA"}, {"Ldf:Agrup_Cpt_AH", "CESH"}, {"Ldf:Dias_Chg_Sal", "90"},
        {"Ldf:Por_Exceso", "2500"},   {"Ldf:Vlr_Exceso", "1000"},   {"Ldf:Agrup_Cpt_BsV", "BSV"},
        {"Ldf:DiasBsV", "50"},        {"Ldf:TpFactPrest", "E"},     {"Ldf:Ext_Agrup", "EXTR"},
        {"Ldf:Ext_Fte", "A"},         {"Ldf:TipPorExc", "FE"},      {"Ldf:ClaseSal", ""},
        {"Ldf:Tipo_prom", "P"},       {"Ldf:tipProy", "M"},         {"Ldf:DiasPry", "30"},
        {"Ldf:Agrup_Cpt_Pry", "PRY"},
    };
    for (const auto& [name, value] : settings) put_variable("0400", name, value);
    SALARIO("C", make_date(12, 11, 2026), 341, 4, 1, 1);
    const PrsGroup& g = group();
    EXPECT_EQ(g.AGRUP_CPT_BA.clip(), "CESA");
    EXPECT_EQ(g.AGRUP_CPT_BH.clip(), "CESH");
    EXPECT_EQ(g.DIASCHGSAL, 90);
    EXPECT_EQ(g.POR_EXCESO, 0.25);
    EXPECT_EQ(g.VLR_EXCESO, 1000);
    EXPECT_EQ(g.AGRUP_CPT_BSV.clip(), "BSV");
    EXPECT_EQ(g.DIASBSV, 50);
    EXPECT_EQ(g.FACTOR_BSV, 1.3) << "the employee's benefit factor of 30 %";
    EXPECT_EQ(g.EXT_AGRUP.clip(), "EXTR");
    // The extras end on the retirement date and span the window's days.
    EXPECT_EQ(g.EXTF_FIN, make_date(12, 12, 2026));
    EXPECT_EQ(g.EXT_DIAS, 341);
    EXPECT_EQ(g.TIPPOREXC.clip(), "FE");
    EXPECT_EQ(g.CLASESAL.clip(), "D") << "a blank class is daily";
    EXPECT_EQ(g.TIPO_PROM.clip(), "P");
    EXPECT_EQ(g.TIPPROY.clip(), "M");
    EXPECT_EQ(g.DIASPRY, 30);
    EXPECT_EQ(g.AGRUP_CPT_PRY.clip(), "PRY");
    EXPECT_EQ(g.DIASAUSE, 4);
    EXPECT_EQ(g.DEBUG, 1);
    EXPECT_EQ(g.FECHASALARIO, rt::Date{});
    EXPECT_TRUE(g.AGRSUMNVN.blank());
}

TEST_F(SalarioTest, TheExtrasDivisorAndDays) {
    put_variable("0400", "Ldf:Ext_Agrup", "EXTR");
    put_variable("0400", "Ldf:Ext_Fte", "A");
    put_variable("0400", "Ldf:Agrup_Cpt_BsV", "BSV");
    put_variable("0400", "Ldf:DiasBsV", "45");
    put_variable("0400", "Ldf:Ext_Div", "77");
    struct Case {
        const char* kind;  // "Ldf:TipExtDiv"
        std::vector<std::pair<std::string, std::string>> settings;
        double divisor;
        std::int32_t days;
    } cases[] = {
        {"", {}, 77, 360},
        // From the seniority date, 23 March 2021, to the retirement, 11 December 2026.
        {"A", {}, 2058, 360},
        // From the last payment, 30 November.
        {"U", {}, 11, 360},
        {"I", {{"Ldf:FechaIBsV", day_number_salary_average_test(make_date(12, 2, 2026))}}, 10, 360},
        {"IS",
         {{"Ldf:FechaISem", day_number_salary_average_test(make_date(7, 1, 2026))}},
         161,
         360},
        {"B", {}, 45, 360},
        // The extras' days less the absences of the last window.
        {"", {{"Ldf:ApliAUExt", "A"}}, 77, 354},  // 354.5 cut to whole days
        {"", {{"Ldf:ApliAUExt", "s"}}, 77, 358},
        {"", {{"Ldf:Ext_dias", "90"}}, 77, 90},
    };
    ZELOT::MOD.AUSEUA = 5.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.settings.size()));
        put_variable("0400", "Ldf:TipExtDiv", c.kind);
        for (const auto& [name, value] : c.settings) put_variable("0400", name, value);
        SALARIO("C", make_date(12, 11, 2026), 360, 2, 0);
        EXPECT_EQ(group().EXT_DIV, c.divisor);
        EXPECT_EQ(group().EXT_DIAS, c.days);
        for (const auto& [name, value] : c.settings) put_variable("0400", name, "");
    }
    ZELOT::MOD.AUSEUA = 0;
}

TEST_F(SalarioTest, TheFixedValueAndTheSpecialTypeBySeniority) {
    // 5.7 years of seniority at the retirement.
    struct Case {
        const char* type;
        const char* cut_off;  // thousandths of a year
        const char* fixed;
        const char* expected_type;
        double expected;  // negative: the average
    } cases[] = {
        {"F", "", "900", "F", 900},
        {"B", "10000", "900", "F", 0},  // the special type reached later has no value
        {"B", "1500", "900", "B", -1},  // 1.5 years is not above the seniority
        {"B", "", "", "B", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.cut_off);
        put_variable("0400", "Ldf:Tipo_Sal", c.type);
        put_variable("0400", "Ldf:BusTSlrEsp", "S");
        put_variable("0400", "Ldf:Ano_CorteEsp", c.cut_off);
        put_variable("0400", "Ldf:Tipo_SalEsp", "F");
        put_variable("0400", "Ldf:VlrFijo", c.fixed);
        SALARIO("C", make_date(12, 11, 2026), 341, 0, 0);
        EXPECT_EQ(group().TIPO_SAL.clip(), c.expected_type);
        if (c.expected >= 0) {
            EXPECT_EQ(average(), c.expected);
        } else {
            // The demo's monthly salary with the transport subsidy, a day of it.
            EXPECT_EQ(rt::round_to(average(), 0.01), rt::round_to(2949095.0 / 30, 0.01));
        }
        EXPECT_EQ(GLO.HSLFCT, 1);
    }
}

TEST_F(SalarioTest, ASalaryInAnotherCurrencyIsConvertedOnce) {
    GLO.F_INICIAL = make_date(12, 1, 2026);
    GLO.F_FINAL = make_date(12, 15, 2026);
    GLO.NOMTIPOTASA = "P";
    SALARIO("C", make_date(12, 11, 2026), 341, 0, 0);
    const double in_dollars = average();
    ASSERT_TRUE(db().exec(
        "UPDATE HSL SET OTRAMND = 1, MONEDA = 'USD', POLITICA = 'LQH01' WHERE EMPLEADO = 'E008'"));
    ASSERT_TRUE(demo::put_exchange_rate({"USD", make_date(12, 10, 2026), "COP", 3900}));
    ASSERT_TRUE(demo::put_exchange_rate({"USD", make_date(12, 11, 2026), "COP", 4000}));
    // The average converts the salary in force at the period's rates (their average here),
    // and nothing converts it again.
    SALARIO("C", make_date(12, 11, 2026), 341, 0, 0);
    // (above two minimum wages once in pesos, it loses the transport subsidy).
    EXPECT_EQ(rt::round_to(average(), 0.01), rt::round_to(2700000.0 * 3950 / 30, 0.01))
        << "the salary of " << in_dollars * 30 - 249095 << " dollars";
    EXPECT_EQ(GLO.MONEDA.clip(), "USD");
    // A fixed value is converted at the rate of the retirement date.
    put_variable("0400", "Ldf:Tipo_Sal", "F");
    put_variable("0400", "Ldf:VlrFijo", "900");
    SALARIO("C", make_date(12, 11, 2026), 341, 0, 0);
    EXPECT_EQ(average(), 900 * 4000);
    EXPECT_EQ(GLO.TASA, 4000);
    // The period and the rate type as they were.
    EXPECT_EQ(GLO.F_INICIAL, make_date(12, 1, 2026));
    EXPECT_EQ(GLO.F_FINAL, make_date(12, 15, 2026));
    EXPECT_EQ(GLO.NOMTIPOTASA.clip(), "P");
}

}  // namespace
