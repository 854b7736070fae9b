// The table and employee-variable bases: bracket tables looked up by the hours paid, the
// salary in minimum wages, one or two employee variables or a structure code's value; the
// seniority table's percentage; and the lookups that find nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/seniority.h"
#include "payroll/policies.h"
#include "runtime/dates.h"
#include "runtime/errors.h"

namespace {

using namespace base_type_kit;
using rt::make_date;

constexpr double kTableBasesTestHourly = 3200000.0 / 210;

class TableBasesTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("X78", "7831");
        plain_result();
        kept_class_ = GLO.CLASE_ANTG.str();
        // Hours paid to hours to pay; a percentage of the salary by minimum wages.
        ASSERT_TRUE(demo::put_tax_bracket({"H7", 0, 1000, {800, 0, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"C7", 0, 2, {10, 0, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"C7", 2.0001, 100, {20, 0, 0, 0}, {}}));
        // Four values by points; the second row names a second table.
        ASSERT_TRUE(demo::put_tax_bracket({"T7", 0, 100, {1, 2, 3, 4}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"T7", 100.01, 1000, {10, 20, 30, 40}, {"U7"}}));
        ASSERT_TRUE(demo::put_tax_bracket({"U7", 0, 10, {777, 0, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_seniority_bracket({"A7", 0, 5, 10}));
        ASSERT_TRUE(demo::put_seniority_bracket({"A7", 5.0001, 50, 20}));
        exec("DELETE FROM EMV WHERE EMPLEADO = 'E002'");
        exec("INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO) VALUES ('E002', 'PUNTOS', '150')");
        exec("INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO) VALUES ('E002', 'NIVEL2', '5')");
        exec("DELETE FROM VGSD WHERE USO = 'Ccosto'");
        exec(
            "INSERT INTO VGSD (USO, IDENTIFICADOR, IDVARIABLE, DATO, COMPLEMENTO) VALUES "
            "('Ccosto', '200', 'PUNTOS', '50', '')");
    }
    void TearDown() override {
        GLO.CLASE_ANTG = kept_class_;
        exec("DELETE FROM EMV WHERE EMPLEADO = 'E002'");
        exec("DELETE FROM NVN WHERE CONCEPTO LIKE '78%'");
        BaseTypeTest::TearDown();
    }
    static void set(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name : {"TABLAIMP", "FACTOR", "TipVar", "NroVarTim", "VarEMV", "VarEMV2",
                                 "VarDTR", "Indice", "Dias_antg", "TablaAntg"})
            variable(name, "");
        for (const auto& [name, value] : variables) variable(name, value);
    }
    std::string kept_class_;
};

TEST_F(TableBasesTest, BracketTablesEmployeeValuesAndSeniority) {
    struct Case {
        const char* name;
        const char* base_type;
        const char* grouping;
        std::vector<std::pair<const char*, const char*>> variables;
        double monthly;  // the monthly salary
        double novelty;  // a reported value under 7831
        double value;    // -1: nothing recorded
        double hours;
    } cases[] = {
        // The 109 hours of B090 give 8 hours to pay at the hourly salary.
        {"THN",
         "THN",
         "B090",
         {{"TABLAIMP", "H7"}},
         3200000,
         0,
         cents(8 * kTableBasesTestHourly),
         8},
        {"THN sin tabla", "THN", "B090", {{"TABLAIMP", "H8"}}, 3200000, 0, -1, 0},
        // 3,200,000 is 1.83 minimum wages: 10 %; 2.5 minimum wages (4,377,263): 20 %.
        {"TIC", "TIC", "B090", {{"TABLAIMP", "C7"}}, 3200000, 0, 320000, 0},
        {"TIC 2.5 salarios",
         "TIC",
         "B090",
         {{"TABLAIMP", "C7"}},
         2.5 * 1750905,
         0,
         cents(4377263 * 0.2),
         0},
        // 150 points: the second row's first value; its third; none for a fifth.
        {"TIMP", "TIMP", "", {{"TABLAIMP", "T7"}, {"VarEMV", "PUNTOS"}}, 3200000, 0, 10, 0},
        {"TIMP tercer valor",
         "TIMP",
         "",
         {{"TABLAIMP", "T7"}, {"VarEMV", "PUNTOS"}, {"NroVarTim", "3"}},
         3200000,
         0,
         30,
         0},
        {"TIMP quinto valor",
         "TIMP",
         "",
         {{"TABLAIMP", "T7"}, {"VarEMV", "PUNTOS"}, {"NroVarTim", "5"}},
         3200000,
         0,
         -1,
         0},
        // "FACTOR" 100: 1.5 points, the first row.
        {"TIMP factor",
         "TIMP",
         "",
         {{"TABLAIMP", "T7"}, {"VarEMV", "PUNTOS"}, {"FACTOR", "100"}},
         3200000,
         0,
         1,
         0},
        {"TIMP sin variable",
         "TIMP",
         "",
         {{"TABLAIMP", "T7"}, {"VarEMV", "OTRA"}},
         3200000,
         0,
         -1,
         0},
        // The value of the employee's cost centre (200) in the structure values: 50 points.
        {"TIMP por centro de costo",
         "TIMP",
         "",
         {{"TABLAIMP", "T7"}, {"TipVar", "dtr"}, {"VarDTR", "PUNTOS"}, {"Indice", "Ccosto"}},
         3200000,
         0,
         1,
         0},
        {"TIMP índice no listado",
         "TIMP",
         "",
         {{"TABLAIMP", "T7"}, {"TipVar", "DTR"}, {"VarDTR", "PUNTOS"}, {"Indice", "Zona"}},
         3200000,
         0,
         -1,
         0},
        // 150 points name table U7, where level 5 gives 777.
        {"TIM2",
         "TIM2",
         "B090",
         {{"TABLAIMP", "T7"}, {"VarEMV", "PUNTOS"}, {"VarEMV2", "NIVEL2"}},
         3200000,
         0,
         777,
         0},
        // 1.5 points: the first row names no second table.
        {"TIM2 sin segunda tabla",
         "TIM2",
         "B090",
         {{"TABLAIMP", "T7"}, {"VarEMV", "PUNTOS"}, {"VarEMV2", "NIVEL2"}, {"FACTOR", "100"}},
         3200000,
         0,
         -1,
         0},
        // The novelty of 10,000 times 150 / 100.
        {"EMV", "EMV", "X78", {{"VarEMV", "PUNTOS"}, {"FACTOR", "100"}}, 3200000, 10000, 15000, 0},
        {"EMV sin novedad", "EMV", "X78", {{"VarEMV", "PUNTOS"}}, 3200000, 0, -1, 0},
        // Ten years of service: 20 % of the novelty; the class is cut to two characters.
        {"TAG", "TAG", "X78", {{"TablaAntg", "A7X"}}, 3200000, 10000, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("TpBase", c.base_type);
        variable("Agrup_Cpt_AC", c.grouping);
        set(c.variables);
        reset();
        GLO.W_SALH_ACT = c.monthly / 210;
        EMP.F_ANTIGUEDAD = make_date(12, 1, 2016);
        exec("DELETE FROM NVN WHERE CONCEPTO LIKE '78%'");
        if (c.novelty > 0) {
            demo::NoveltyRow n;
            n.employee = "E002";
            n.concept_code = "7831";
            n.value = c.novelty;
            ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
        }
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
        if (c.value >= 0) {
            EXPECT_DOUBLE_EQ(
                rt::to_number(value_of("SELECT SUM(HORAS) FROM MLQ WHERE CONCEPTO = '7090'")),
                c.hours);
        }
    }
    EXPECT_EQ(GLO.CLASE_ANTG.str(), "A7");
}

}  // namespace
