// The bonus on the salary average of a semester, on the demo company's Ana Gómez (E001) at
// 10,000 an hour (70,000 a day, 2,100,000 a month): the days with and without 30-day months,
// a hire inside the window, the minimum days and a fixed-term contract, the transport aid
// at and over its cap, the salary before a recent raise, an average with its share of the
// salary, and a bonus paid earlier taken off.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

const char* const kAverageBonusTestNames[] = {
    "N_Con_Per",    "Debug",        "Npag",         "RestVac",      "Pm1Ps1",       "Pm1Ps2",
    "Pm1Ps3",       "Pm1Ps4",       "N_Var_Sys",    "Vlr_1",        "Vlr_2",        "Rel_Sindical",
    "Dias_Chg_Sal", "Dias_Minimos", "Dias_Pag",     "F_Referencia", "F_Top_Acm",    "F_Top_Pag",
    "Por_Exceso",   "Tipo_Sal",     "Agrup_Cpt_AC", "Agrup_Cpt_AH", "Agrup_Cpt_BA", "Agrup_Cpt_BH",
    "F_1",          "F_2"};

std::string day(long d, long m, long y) {
    return std::to_string(rt::make_date(m, d, y).day_number());
}

class AverageBonusTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9950";
        c.description = "Bonificación semestral";
        c.pay_policy = "LQ079";
        ASSERT_TRUE(demo::put_concept(c));
        for (const auto& [grouping, code] : {std::pair{"PRV", "9951"}, std::pair{"PRH", "9952"},
                                             std::pair{"PRA", "9953"}, std::pair{"PRB", "9954"}})
            run_kit::put_grouping_entry(grouping, code);
        exec(
            "INSERT INTO CTB (TP_CONTR, DESCRIPCION, FIJO) VALUES ('FIJO', 'Término fijo', "
            "'S'), ('INDEF', 'Término indefinido', 'N')");
    }
    // A semester of 180 days paying 15 days ("Dias_Pag" in ten-thousandths) for the union
    // relation "SI", in the second fortnight (condition 1).
    static Settings semester(const Settings& more = {}) {
        Settings s = {{"N_Con_Per", "1"},
                      {"Vlr_1", "180"},
                      {"Rel_Sindical", "SI"},
                      {"Dias_Pag", "150000"},
                      {"Tipo_Sal", "B"},
                      {"Pm1Ps3", "C"},
                      {"F_Referencia", day(1, 1, 2026)},
                      {"F_Top_Acm", day(30, 6, 2026)},
                      {"F_Top_Pag", day(30, 6, 2026)}};
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    }
    // E001 in the second fortnight of December as the route leaves her, then the policy;
    // the bonus line's value (-1 when nothing was posted).
    double pay(const Settings& s, const char* prd = "2") {
        for (const char* name : kAverageBonusTestNames) {
            auto it = s.find(name);
            run_kit::put_variable("9950", name, it == s.end() ? "" : it->second);
        }
        period(prd);
        O_PRDACT();
        prepare(employee_code_.c_str(), "9950");
        TBC.REDONDEO = "T";
        GLO.W_SALH_ACT = 10'000;
        EMP.REL_SINDICAL = "SI";
        EMP.TP_CONTR = "INDEF";
        for (const auto& [field, value] : employee_) {
            if (field == "hired") EMP.F_ANTIGUEDAD = rt::Date::from_day_number(std::stoi(value));
            if (field == "contract") EMP.TP_CONTR = value;
            if (field == "raise") EMP.F_ULT_SALAR = rt::Date::from_day_number(std::stoi(value));
            if (field == "union") EMP.REL_SINDICAL = value;
        }
        TBC.VALOR = concept_value_;
        VSY.VAR_SYS_01 = cap_;
        if (hours_per_month_ >= 0) TNM.HORS_POR_MES = hours_per_month_;
        LQ079();
        return testkit::recorded_value("9950");
    }
    std::string employee_code_ = "E001";
    std::map<std::string, std::string> employee_;
    double concept_value_ = 0;
    double cap_ = 0;
    double hours_per_month_ = -1;  // the payroll type's, unless set
};

TEST_F(AverageBonusTest, TheDaysOfTheSemesterAndItsMinimum) {
    EXPECT_EQ(find_policy("LQ079"), &LQ079);
    // 30-day months: 180 days, the whole bonus; calendar days: 181.
    EXPECT_NEAR(pay(semester()), 1'050'000, 0.005);
    EXPECT_NEAR(pay(semester({{"Pm1Ps3", ""}})), 1'055'833.33, 0.005);
    // The first fortnight has no condition 1; "Npag" "S" pays nothing.
    EXPECT_EQ(pay(semester(), "1"), -1);
    EXPECT_EQ(pay(semester({{"Npag", "S"}})), -1);
    // Absence hours of a grouping over the window: 70 hours are 10 days off.
    run_kit::put_accumulation("E001", "9954", "06", "1", 0, 70);
    EXPECT_NEAR(pay(semester({{"Agrup_Cpt_BH", "PRB"}})), 991'666.67, 0.005);
    // Hired on 1 March: 120 days from the hire.
    employee_["hired"] = day(1, 3, 2026);
    EXPECT_NEAR(pay(semester()), 700'000, 0.005);
    // 150 minimum days: only a fixed-term contract is paid under "L"; "E" pays neither.
    EXPECT_EQ(pay(semester({{"Pm1Ps1", "L"}, {"Dias_Minimos", "150"}})), -1);
    employee_["contract"] = "FIJO";
    EXPECT_NEAR(pay(semester({{"Pm1Ps1", "L"}, {"Dias_Minimos", "150"}})), 700'000, 0.005);
    EXPECT_EQ(pay(semester({{"Pm1Ps1", "E"}, {"Dias_Minimos", "150"}})), -1);
}

TEST_F(AverageBonusTest, ModeWTakesTheUnpaidAbsencesOffTheDays) {
    // Jorge Niño's unpaid leave of 9 and 10 December: 13 of the 15 days of a window of 15.
    employee_code_ = "E010";
    const Settings fortnight = semester({{"Pm1Ps4", "W"},
                                         {"Pm1Ps3", ""},
                                         {"Vlr_1", "15"},
                                         {"F_Referencia", day(1, 12, 2026)},
                                         {"F_Top_Acm", day(15, 12, 2026)},
                                         {"F_Top_Pag", day(15, 12, 2026)}});
    EXPECT_NEAR(pay(fortnight), 13 / 15.0 * 15 * 70'000, 0.005);
}

TEST_F(AverageBonusTest, AnotherUnionRelationGetsAMessageAndNoBonus) {
    employee_["union"] = "NO";
    EXPECT_EQ(pay(semester()), -1);
    EXPECT_EQ(value_of("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE LIKE 'Sin "
                       "Relacion Sindical%'"),
              "1");
}

TEST_F(AverageBonusTest, TheTransportAidUpToItsCapKeepsTheAverageUp) {
    // No average: "M" takes the daily salary, with 7,000 a day of a 210,000 aid while the
    // monthly salary of 2,100,000 is within the cap (system variable 1).
    const Settings aid = semester({{"Tipo_Sal", "M"},
                                   {"Pm1Ps2", "A"},
                                   {"N_Var_Sys", "1"},
                                   {"Agrup_Cpt_AC", "PRV"},
                                   {"Vlr_2", "180"}});
    concept_value_ = 210'000;
    cap_ = 2'100'000;
    EXPECT_NEAR(pay(aid), 1'155'000, 0.005);
    cap_ = 2'099'999;
    EXPECT_NEAR(pay(aid), 1'050'000, 0.005);
    // A payroll type without hours a month has no aid per day: the daily salary alone, never
    // an endless amount.
    hours_per_month_ = 0;
    cap_ = 2'100'000;
    EXPECT_NEAR(pay(aid), 1'050'000, 0.005);
    EXPECT_TRUE(trace_has("LQ079 auxilio por dia divisor 0"));
    hours_per_month_ = -1;
    // Missing settings stop the concept with a line in the trace.
    cap_ = 0;
    EXPECT_EQ(pay(aid), -1);
    EXPECT_TRUE(trace_has("Falta Tope Auxilio Transporte"));
    concept_value_ = 0;
    EXPECT_EQ(pay(aid), -1);
    EXPECT_TRUE(trace_has("Falta especificar Auxilio Transporte"));
    EXPECT_EQ(pay(semester({{"Tipo_Sal", "M"}, {"Agrup_Cpt_AC", "PRV"}})), -1);
    EXPECT_TRUE(trace_has("Definir los dias para Dividir Promedio en Valor_2"));
}

TEST_F(AverageBonusTest, TheAverageWithItsShareOfTheSalaryAndTheSalaryBeforeARaise) {
    // 18,900,000 over 180 days of 7 hours: 105,000 a day, plus 10 % of the daily salary.
    run_kit::put_accumulation("E001", "9951", "03", "1", 18'900'000);
    const Settings average = semester(
        {{"Tipo_Sal", "P"}, {"Agrup_Cpt_AC", "PRV"}, {"Vlr_2", "180"}, {"Por_Exceso", "1000"}});
    EXPECT_NEAR(pay(average), 1'680'000, 0.005);
    // Hours of a grouping that has none: the average divides by 0 and pays only the share.
    EXPECT_NEAR(pay(semester({{"Tipo_Sal", "P"},
                              {"Agrup_Cpt_AC", "PRV"},
                              {"Agrup_Cpt_AH", "PRH"},
                              {"Por_Exceso", "1000"}})),
                105'000, 0.005);
    EXPECT_TRUE(trace_has("LQ079 promedio divisor 0"));
    // A raise on 20 June, within 30 days of the cut-off: the salary of the record before it.
    exec(
        "INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES ('E001', '20260620', "
        "1500000)");
    const std::string before = value_of(
        "SELECT SALARIO FROM HSL WHERE EMPLEADO = 'E001' AND F_AUMENTO < '20260620' ORDER BY "
        "F_AUMENTO DESC LIMIT 1");
    ASSERT_FALSE(before.empty());
    employee_["raise"] = day(20, 6, 2026);
    const double daily_before = std::stod(before) / 15;
    EXPECT_NEAR(pay(semester({{"Tipo_Sal", "M"},
                              {"Pm1Ps2", "C"},
                              {"Dias_Chg_Sal", "30"},
                              {"Agrup_Cpt_AC", "PRA"},
                              {"Vlr_2", "180"}})),
                15 * daily_before, 0.01);
}

TEST_F(AverageBonusTest, ABonusPaidEarlierIsTakenOffToWholeUnits) {
    // 300,000.40 paid in the second fortnight of November, within 30 days back.
    run_kit::put_accumulation("E001", "9953", "11", "2", 300'000.40);
    EXPECT_NEAR(pay(semester({{"Pm1Ps3", "R"}, {"Agrup_Cpt_BA", "PRA"}, {"Vlr_2", "30"}})),
                755'833.0, 0.005);
    // Without the days to look back the bonus stays whole, with a trace line.
    EXPECT_NEAR(pay(semester({{"Pm1Ps3", "R"}, {"Agrup_Cpt_BA", "PRA"}})), 1'055'833.33, 0.005);
    EXPECT_TRUE(trace_has("Se requieren los dias a devolver para buscar prima"));
}

}  // namespace
