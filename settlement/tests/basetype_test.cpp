// The base-type policy of the settlement on Hugo Mejía's (E008) demo header: a concept of
// its own (0990) over the settlement's lines of a grouping ("GL": the pending salary 0001),
// its operations, value modes, gates, subtraction and the base types it computes itself.
#include <string>
#include <utility>
#include <vector>

#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "settlement/policies.h"
#include "settlement/tests/basetype_call.h"
#include "settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

using settlement_kit::BaseTypeTest;

TEST_F(BaseTypeTest, OperationsModesAndGates) {
    struct Case {
        const char* what;
        Settings settings;
        std::string lines;
    };
    const Settings l = {{"ldf:TpBase", "L"}, {"Ldf:Agrup_Cpt_AC", "GL"}};
    const auto with = [&](Settings more) {
        Settings s = l;
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    const Case cases[] = {
        {"the base as it is", l, "0990 1000000.0 0.0"},
        {"times 50 %", with({{"ldf:Operacion", "*"}, {"ldf:Porcentaje", "50"}}),
         "0990 500000.0 0.0"},
        {"over 50 %", with({{"ldf:Operacion", "/"}, {"ldf:Porcentaje", "50"}}),
         "0990 2000000.0 0.0"},
        // The percentage is divided by 100 when read and again by "%".
        {"% divides twice", with({{"ldf:Operacion", "%"}, {"ldf:Porcentaje", "50"}}),
         "0990 5000.0 0.0"},
        {"no percentage is 1", with({{"ldf:Operacion", "*"}, {"ldf:Porcentaje", "-5"}}),
         "0990 1000000.0 0.0"},
        {"the header's interest rate", with({{"ldf:Operacion", "I"}, {"ldf:Porcentaje", "50"}}),
         "0990 120000.0 0.0"},
        {"L needs its grouping", {{"ldf:TpBase", "L"}}, "none"},
        {"not paid", with({{"ldf:Npag", "S"}}), "none"},
        {"a grouping gate no rule matches", with({{"Ldf:MnjAgrupEmp", "S"}}), "none"},
        {"a grouping gate a rule matches", with({{"Ldf:MnjAgrupEmp", "S"}, {"Ldf:AgrupEmp", "X"}}),
         "0990 1000000.0 0.0"},
        {"the period condition not set", with({{"ldf:N_Con_Per", "5"}}), "none"},
        {"the value reported stands", with({{"ldf:VlrInformado", "S"}}), "none"},
        {"under another concept",
         with({{"ldf:VlrInformado", "O"}, {"Ldf:OtroCpt", "0991"}, {"Ldf:TipoCpt", "1"}}),
         "0991 1000000.0 0.0"},
        {"a grouping subtracted",
         with({{"Ldf:AgrRestar", "GL"}, {"ldf:Operacion", "/"}, {"ldf:Porcentaje", "50"}}),
         "0990 1000000.0 0.0"},
        {"HB: the lines' hours at the hourly salary",
         {{"ldf:TpBase", "HB"}, {"Ldf:Agrup_Cpt_AC", "GL"}},
         "0990 770000.0 77.0"},
        {"HB: the hours of the setting",
         {{"ldf:TpBase", "hb"}, {"Ldf:Agrup_Cpt_AC", "GL"}, {"ldf:HrsLiq", "8"}},
         "0990 80000.0 8.0"},
        // December's payroll is not closed: the settlement's line alone.
        {"LA: the lines and the retirement month",
         {{"ldf:TpBase", "LA"}, {"Ldf:Agrup_Cpt_AC", "GL"}},
         "0990 1000000.0 0.0"},
        {"RET: the greatest line of the grouping",
         {{"ldf:TpBase", "RET"}, {"Ldf:Agrup_Cpt_AC", "GL"}},
         "0990 1000000.0 0.0"},
        {"an unknown code without grouping", {{"ldf:TpBase", "ZZZ"}}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.settings);
        LQE.POR_INT = 12;
        GLO.W_SALH_ACT = 10000;
        LDF90();
        EXPECT_EQ(computed(), c.lines);
        EXPECT_EQ(TBC.CONCEPTO.clip(), "0990") << "the entry's own code again";
        EXPECT_EQ(TBC.TIPO.clip(), "1");
    }
    // Mode S leaves the computed value for later.
    prepare(with({{"ldf:VlrInformado", "S"}}));
    LDF90();
    EXPECT_EQ(GLO.VALOR_A, 1000000);
}

// A hand-entered line: kept as it is, or written again less a grouping's lines.
TEST_F(BaseTypeTest, AHandEnteredLine) {
    const auto load_manual = [&] {
        add_line("0990", 500, 0, "1");
        rt::OpenedHere lqd(LQD);
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0990'"));
        ASSERT_TRUE(LQD.next());
    };
    prepare({{"ldf:TpBase", "L"}, {"Ldf:Agrup_Cpt_AC", "GL"}});
    load_manual();
    LDF90();
    EXPECT_EQ(computed(), "0990 500.0 0.0");

    // Not paid, less the subtracted grouping (a line of 200).
    prepare({{"ldf:Npag", "S"}, {"Ldf:AgrRestar", "GR"}});
    ASSERT_TRUE(demo::put_grouping({"GR", "0991", "Restar"}));
    GLO.QCAD.free();
    add_line("0991", 200, 0, "");
    load_manual();
    LDF90();
    EXPECT_EQ(computed(), "0991 200.0 0.0 0990 300.0 0.0");
}

// The reported novelties of the settlement's period: their value, their hours (money only
// through the operation), and their value less the settlement's lines of the grouping.
TEST_F(BaseTypeTest, ReportedNovelties) {
    ASSERT_TRUE(demo::put_grouping({"GN", "0030", "Novedades"}));
    GLO.QCAD.free();
    ASSERT_TRUE(db().exec(
        "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
        "VALOR, F_NOVEDAD, F_P_LIQ) VALUES ('01', '01', '2026', '12', '1', 'E008', '0030', 4, "
        "50000, '20261210', '20261210')"));
    struct Case {
        const char* what;
        Settings settings;
        double settled;  // a settlement line of the novelty's concept
        std::string lines;
    };
    const Case cases[] = {
        {"N: their value",
         {{"ldf:TpBase", "N"}, {"Ldf:Agrup_Cpt_AC", "GN"}},
         0,
         "0990 50000.0 0.0"},
        {"NH: 4 hours at 10,000",
         {{"ldf:TpBase", "NH"},
          {"Ldf:Agrup_Cpt_AC", "GN"},
          {"ldf:Operacion", "*"},
          {"ldf:Porcentaje", "1000000"}},
         0,
         "0990 40000.0 4.0"},
        {"NL: less the settled",
         {{"ldf:TpBase", "NL"}, {"Ldf:Agrup_Cpt_AC", "GN"}},
         20000,
         "0030 20000.0 0.0 0990 30000.0 0.0"},
        {"NL: more settled than reported",
         {{"ldf:TpBase", "NL"}, {"Ldf:Agrup_Cpt_AC", "GN"}},
         60000,
         "0030 60000.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.settings);
        if (c.settled > 0) add_line("0030", c.settled, 0, "");
        LQD.clear();  // the concept's own line is none
        LDF90();
        EXPECT_EQ(computed(), c.lines);
    }
}

// HS: the grouping's hours accumulated since the seniority date at the hourly salary, by
// a factor; without one the base is 0.
TEST_F(BaseTypeTest, AccumulatedHoursAtTheHourlySalary) {
    ASSERT_TRUE(demo::put_grouping({"GH", "0001", "Horas del salario"}));
    GLO.QCAD.free();
    const double hours = rt::to_number(testkit::query_value(
        "SELECT SUM(HORAS) FROM ACU WHERE EMPLEADO = 'E008' AND CONCEPTO = '0001'"));
    ASSERT_GT(hours, 0);
    prepare({{"ldf:TpBase", "HS"}, {"Ldf:Agrup_Cpt_AC", "GH"}, {"Ldf:FACTOR", "50"}});
    GLO.W_SALH_ACT = 10000;
    LDF90();
    EXPECT_EQ(rt::to_number(testkit::query_value("SELECT VALOR FROM LQD WHERE CONCEPTO = '0990'")),
              rt::round_to(hours * 5000, 0.01));
    EXPECT_EQ(rt::to_number(testkit::query_value("SELECT HORAS FROM LQD WHERE CONCEPTO = '0990'")),
              hours);
    prepare({{"ldf:TpBase", "HS"}, {"Ldf:Agrup_Cpt_AC", "GH"}});
    GLO.W_SALH_ACT = 10000;
    LDF90();
    EXPECT_EQ(computed(), "none");
}

}  // namespace
