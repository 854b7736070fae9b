// The settlement's withholding by procedure, called straight on Hugo Mejía's (E008) demo
// header with lines of the case's own: the outcomes of the frame, the tax by the table and
// by the employee's percentage, the month's earlier withholding and where the result goes,
// the deductions and exempt income, and the worksheet row each computation leaves.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/prf.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "settlement/policies.h"
#include "settlement_kit.h"
#include "testkit/period.h"
#include "withholding_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;

using settlement_kit::Settings;
using WithholdingTest = settlement_kit::WithholdingTest;

// The demo's settlement: 990,000 + 11,195,000 + 2,321,250 less health 39,600 is
// 14,466,650; less pension 39,600 and the exempt quarter capped at 790/12 UVT
// (3,447,955) the base is 10,979,095, 209.63 UVT, in the band of 28 %: 26.696 UVT,
// 12.7349 %, 1,398,178.60; the bonus's taxed share (989,175.75, 18.89 UVT) is in the band
// of 0 %.
TEST_F(WithholdingTest, TheDemoSettlementIsTaxedByTheTableOnItsMonthBase) {
    add_demo_lines();
    place();
    LDF74();
    EXPECT_EQ(line_of("1100"), "1398179");
    EXPECT_EQ(meft_rows(), "1");
    EXPECT_NEAR(meft_value("BASE_ORD"), 990000, 1e-6);
    EXPECT_NEAR(meft_value("BASE_EXT"), 11195000, 1e-6);
    EXPECT_NEAR(meft_value("BASE_LEG"), 1318901, 1e-6);
    EXPECT_NEAR(meft_value("SALUD_OBLIG"), 39600, 1e-6);
    EXPECT_NEAR(meft_value("BASE_DED"), 39600, 1e-6);
    EXPECT_NEAR(meft_value("EXENTO_APLIC"), 3447955, 1e-4);
    EXPECT_NEAR(meft_value("BASE"), 10979095, 1e-4);
    EXPECT_NEAR(meft_value("TARIFA"), 0.28, 1e-12);
    EXPECT_NEAR(meft_value("VLRUVT"), 52374, 1e-9);
    EXPECT_NEAR(meft_value("RETENCION"), 1398200, 1e-9);  // the demo rounds it to the hundred
    EXPECT_EQ(testkit::query_value("SELECT TIPO || '/' || TIPO_RET || '/' || CONCEPTO || '/' || "
                                   "EMPLEADO FROM MEFT"),
              "LQE/ORDINARIA/1100/E008");
    EXPECT_NEAR(GLO.MLQBASE, 10979095, 1e-4);
    EXPECT_NEAR(GLO.MLQPRO_BASE, 0.28, 1e-12);
}

// Whether the concept is computed at all, and the concept row as at entry after each.
TEST_F(WithholdingTest, TheOutcomesOfTheFrame) {
    struct Case {
        const char* what;
        Settings settings;
        const char* procedure;
        double percent;
        double existing;     // the concept's line the loop found
        const char* manual;  // and its mark
        const char* line;    // the 1100 lines after the call
        const char* rows;    // worksheet rows
    };
    const std::vector<Case> cases = {
        {"Npag S", {{"Ldf:Npag", "S"}}, "1", 0, 0, "", "none", "0"},
        {"Npag s", {{"Ldf:Npag", "s"}}, "1", 0, 0, "", "none", "0"},
        {"a line with a value", {}, "1", 0, 5000, "", "none", "0"},
        {"a line of 0 entered by hand", {}, "1", 0, 0, "S", "none", "0"},
        {"a line of 0 not by hand", {}, "1", 0, 0, "", "1398179", "1"},
        {"no procedure", {}, "", 0, 0, "", "none", "0"},
        {"procedure 2 with no percentage", {}, "2", 0, 0, "", "none", "0"},
        {"procedure 2 at 7 %", {}, "2", 7, 0, "", "860860", "1"},
        {"procedure 3", {}, "3", 0, 0, "", "none", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ = 'Ldf:Npag'"));
        GLO.QCVR.free();
        add_demo_lines();
        put_settings(c.settings);
        place(c.procedure, c.percent);
        LQD.VALOR = c.existing;
        LQD.MANUAL_ = c.manual;
        const std::string type = TBC.TIPO.str(), code = TBC.CONCEPTO.str();
        LDF74();
        EXPECT_EQ(line_of("1100"), c.line);
        EXPECT_EQ(meft_rows(), c.rows);
        EXPECT_EQ(TBC.TIPO.str(), type);
        EXPECT_EQ(TBC.CONCEPTO.str(), code);
        EXPECT_EQ(EMP.PROCEDIMTO.clip(), c.procedure);
    }
}

// Procedure "2": the employee's percentage of the month's base, the rate left as a fraction
// (with the demo's lines, the bonus joins the income: 15,785,551 less 39,600 and 3,447,955
// exempt is 12,297,996, 7 % of it 860,860 in the frame's cases).
TEST_F(WithholdingTest, ProcedureTwoTakesTheEmployeesPercentage) {
    add_line("0001", 3000000, 210);
    put_settings({{"Ldf:Agrup_VacDin", ""}, {"Ldf:MnjTopExc", "N"}, {"ProcDed", "100"}});
    place("2", 7);
    LDF74();
    EXPECT_EQ(line_of("1100"), "210000");
    EXPECT_NEAR(GLO.MLQPRO_BASE, 0.07, 1e-12);
}

// The table's example: 10,000,000 at a UVT of 50,000 is 200 UVT, 24 UVT of tax, 12 %;
// a blank "ldf:Vlr_2" divides by 100 once more (kept as written, for the owner to decide).
TEST_F(WithholdingTest, TheTableRateByTheDivisorOfTheSetting) {
    ASSERT_TRUE(demo::put_yearly_value("2026", "UVT", 50000));
    const std::vector<std::pair<const char*, const char*>> cases = {{"1", "1200000"},
                                                                    {"", "12000"}};
    for (const auto& [divisor, expected] : cases) {
        SCOPED_TRACE(divisor);
        remove_lines();
        add_line("0001", 10000000, 210);
        put_settings({{"ldf:Vlr_2", divisor},
                      {"Ldf:MnjTopExc", "N"},
                      {"ProcDed", "100"},
                      {"Ldf:Agrup_Cpt_Sl", ""},
                      {"ldf:Ded_Top", ""}});
        place();
        LDF74();
        EXPECT_EQ(line_of("1100"), expected);
        EXPECT_NEAR(GLO.MLQPRO_BASE, 0.28, 1e-12);
    }
}

// Each band of the demo's table by a base of its own, and the top of the table in pesos.
TEST_F(WithholdingTest, EachBandOfTheTable) {
    struct Case {
        double base;
        double marginal;
        const char* line;
    };
    // UVT 52,374: 50, 120.3, 500.7, 1000.9 and 3000.1 UVT.
    const std::vector<Case> cases = {
        {2618700, 0, "none"},          {6300592, 0.19, "251762"},  // (120.3 − 95) × 19 %: 4.807 UVT
        {26223662, 0.33, "6045583"},    // (500.7 − 360) × 33 % + 69: 115.431 UVT
        {52421137, 0.37, "15119484"},   // (1000.9 − 945) × 37 % + 268: 288.683 UVT
        {157127237, 0.39, "54628124"},  // (3000.1 − 2300) × 39 % + 770: 1043.039 UVT
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        remove_lines();
        add_line("0001", c.base, 210);
        put_settings({{"Ldf:MnjTopExc", "N"},
                      {"ProcDed", "100"},
                      {"Ldf:Agrup_Cpt_Sl", ""},
                      {"ldf:Ded_Top", ""},
                      {"Ldf:Agrup_VacDin", ""}});
        place();
        LDF74();
        EXPECT_EQ(line_of("1100"), c.line);
        EXPECT_NEAR(GLO.MLQPRO_BASE, c.marginal, 1e-12);
    }
}

// The worksheet's rounding by the first letter of "Ldf:Redondeo", in any case.
TEST_F(WithholdingTest, TheWorksheetRounding) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"c", 1398200}, {"Cien", 1398200}, {"D", 1398180}, {"M", 1398000},
        {"T", 1398179}, {"", 1398179},     {"X", 1398179},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        add_demo_lines();
        put_settings({{"Ldf:Redondeo", code}});
        place();
        LDF74();
        EXPECT_NEAR(meft_value("RETENCION"), expected, 1e-9);
        EXPECT_NEAR(meft_value("VALOR2"), expected, 1e-9);
        EXPECT_EQ(line_of("1100"), "1398179");
    }
}

// "Ldf:CptoProc1" moves the result and the worksheet's concept; the row comes back.
TEST_F(WithholdingTest, TheResultOnTheConceptOfProcedureOne) {
    add_demo_lines();
    put_settings({{"Ldf:CptoProc1", "1020"}});
    place();
    LDF74();
    EXPECT_EQ(line_of("1020"), "1398179");
    EXPECT_EQ(line_of("1100"), "none");
    EXPECT_EQ(testkit::query_value("SELECT CONCEPTO FROM MEFT"), "1020");
    EXPECT_EQ(TBC.CONCEPTO.clip(), "1100");
    EXPECT_EQ(TBC.TIPO.clip(), "2");
}

// A year without its tax unit: the trace line, no bases, the worksheet row with zeros.
TEST_F(WithholdingTest, NoTaxUnitForTheYear) {
    ASSERT_TRUE(db().exec("DELETE FROM ESSO WHERE ANO = '2026' AND SERVICIO = 'UVT'"));
    add_demo_lines();
    place();
    LDF74();
    EXPECT_EQ(line_of("1100"), "none");
    EXPECT_EQ(meft_rows(), "1");
    EXPECT_EQ(meft_value("BASE_ORD"), 0);
    EXPECT_EQ(meft_value("BASE"), 0);
    EXPECT_TRUE(
        traced(" Tabla ESSO ValorUVT No encontrado , para el AÑO YEAR(LQEF_Retiro) 2026"
               " LQEF_Retiro 11.12.2026"));
}

// The outside calculator: run with the employee filter and then the computation; missing,
// the trace line and nothing else.
TEST_F(WithholdingTest, TheOutsideCalculator) {
    add_demo_lines();
    put_settings({{"Ldf:CalculaProcd", "S"}});
    GLO.FILTRADO = " algo de antes ";
    rt::set_library_folder(NOMINA_ZELOT_PLUGIN_DIR);
    place();
    LDF74();
    const char* seen = std::getenv("NOMINA_PLORT_RAN");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(std::string(seen), " EMP.EMPLEADO = 'E008'|L|1100");
    EXPECT_EQ(GLO.FILTRADO.str(), " algo de antes ");
    EXPECT_EQ(line_of("1100"), "1398179");

    remove_lines();
    ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
    add_demo_lines();
    rt::set_library_folder("");
    GLO.VARIABLEALFA = "";
    place();
    LDF74();
    EXPECT_EQ(line_of("1100"), "none");
    EXPECT_EQ(meft_rows(), "0");
    EXPECT_EQ(GLO.VARIABLEALFA.str(), "L");
    EXPECT_TRUE(traced("Error de Ejecución del DLL : "));
}

// Exempt income and the overall cap: "Ldf:MnjTopExc" "N" leaves the quarter taxed; no
// exempt share in the parameters exempts nothing.
TEST_F(WithholdingTest, ExemptIncome) {
    struct Case {
        const char* what;
        Settings settings;
        double exempt_percent;
        double exempt;
    };
    const std::vector<Case> cases = {
        {"the demo's, capped", {}, 25, 3447955},
        {"not managed", {{"Ldf:MnjTopExc", "N"}}, 25, 0},
        {"no exempt share", {}, 0, 0},
        {"the ceiling of the years up to 2022", {{"AplicaResAnt", "S"}}, 25, 3606762.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(db().exec("UPDATE PRF SET PRC_DED = " + rt::num_text(c.exempt_percent)));
        add_demo_lines();
        put_settings(c.settings);
        place();
        LDF74();
        EXPECT_NEAR(meft_value("EXENTO_APLIC"), c.exempt, 1e-4);
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('Ldf:MnjTopExc', 'AplicaResAnt')"));
        GLO.QCVR.free();
    }
}

// The month's earlier withholding: a retirement on 20 December with the first fortnight
// withheld already ("ldf:Pm1Ps2" "A" counts the earlier periods of the month). Less than
// the tax: the difference; more: nothing, or the refund on "ldf:Campo_2"; a re-settlement
// subtracts only what the re-settled settlement did not withhold itself.
TEST_F(WithholdingTest, TheMonthsEarlierWithholding) {
    struct Case {
        const char* what;
        double earlier;
        Settings settings;
        double resettled;  // the 1100 line of the settlement re-settled; < 0: none
        const char* line_1100;
        const char* line_1020;
        double worksheet;  // MEFT.VALOR2 (to the hundred)
        double retention;  // MEFT.RETENCION
    };
    const std::vector<Case> cases = {
        {"less than the tax", 500000, {}, -1, "898179", "none", 898200, 898200},
        {"the month's total kept in the worksheet",
         500000,
         {{"Ldf:MeftDescTotal", "S"}},
         -1,
         "898179",
         "none",
         898200,
         1398200},
        {"more than the tax", 2000000, {}, -1, "none", "none", -601800, -601800},
        // The worksheet's rounding is now the refund concept's, which has none.
        {"more than the tax, refunded",
         2000000,
         {{"ldf:Campo_2", "1020"}},
         -1,
         "none",
         "601821",
         -601821,
         601821},
        {"a re-settlement", 500000, {}, 300000, "1198179", "none", 1198200, 1198200},
    };
    std::int32_t earlier_header = add_header("E008", make_date(12, 11, 2026), "1");
    // The first fortnight of December closed, its withholding accumulated.
    retire_after_first_fortnight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(db().exec("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(earlier_header)));
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('Ldf:MeftDescTotal', 'ldf:Campo_2')"));
        GLO.QCVR.free();
        first_fortnight_withheld(c.earlier);
        add_demo_lines();
        put_settings({{"ldf:Pm1Ps2", "A"}});
        put_settings(c.settings);
        place_after_first_fortnight();
        TBC.REDONDEO = "U";
        if (c.resettled >= 0) {
            demo::SettlementLineRow l;
            l.header = earlier_header;
            l.employee = "E008";
            l.retired = make_date(12, 11, 2026);
            l.concept_code = "1100";
            l.value = c.resettled;
            ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
            LQD.clear();
            LQE.INDRELIQ = "1";
            LQE.CNS_RELIQ = earlier_header;
        }
        LDF74();
        EXPECT_EQ(line_of("1100"), c.line_1100);
        EXPECT_EQ(line_of("1020"), c.line_1020);
        EXPECT_NEAR(meft_value("VALOR1"), c.earlier, 1e-9);
        EXPECT_NEAR(meft_value("VALOR2"), c.worksheet, 1e-9);
        EXPECT_NEAR(meft_value("RETENCION"), c.retention, 1e-9);
        EXPECT_EQ(TBC.CONCEPTO.clip(), "1100");
    }
}

// The result rounded to the peso before it is recorded, halves away from zero.
TEST_F(WithholdingTest, HalfAPesoIsRoundedUp) {
    add_line("0001", 1000005, 210);
    put_settings({{"Ldf:Agrup_VacDin", ""}, {"Ldf:MnjTopExc", "N"}, {"ProcDed", "100"}});
    place("2", 10);
    LDF74();
    EXPECT_EQ(line_of("1100"), "100001");
}

// The base looked up by the settings, on one salary line of 3,000,000 (77 hours) in the
// first fortnight (105 hours of 210 a month), nothing deducted: 57.28 UVT is untaxed.
TEST_F(WithholdingTest, TheBaseLookedUpByTheSettings) {
    struct Case {
        const char* what;
        Settings settings;
        double salary;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"as it is", {}, 3000000, "none"},
        // 6,000,000 looked up (114.56 UVT, 3.2442 %), applied to 3,000,000
        {"projected to the month by hours", {{"ldf:Pm1Ps1", "P"}}, 3000000, "97325"},
        // a period of the same hours as the period: no change
        {"by the hours of a full period", {{"ldf:Pm1Ps3", "T"}}, 3000000, "none"},
        // 3,000,000 / 77 x 210 = 8,181,818.18 looked up (156.22 UVT, 7.5159 %)
        {"by the hours paid", {{"Ldf:MnjHrsPag", "S"}}, 3000000, "225478"},
        // the annual 36,000,000 looked up as it is, its tax divided by 12
        {"special withholding", {{"ldf:RetEsp", "S"}}, 3000000, "1169989"},
        {"special withholding, exempt", {{"ldf:RetEsp", "S"}}, 4000, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('ldf:Pm1Ps1', 'ldf:Pm1Ps3', 'Ldf:MnjHrsPag', 'ldf:RetEsp')"));
        GLO.QCVR.free();
        add_line("0001", c.salary, 77);
        put_settings({{"Ldf:MnjTopExc", "N"}, {"ProcDed", "100"}, {"Ldf:Agrup_VacDin", ""}});
        put_settings(c.settings);
        place();
        LDF74();
        EXPECT_EQ(line_of("1100"), c.line);
    }
}

// Above the top of the table the excess, brought to the period's hours, is withheld at its
// own percentage and the rest by the table; a year without a top has none.
TEST_F(WithholdingTest, TheTopOfTheTable) {
    const std::vector<std::pair<double, const char*>> cases = {
        // (6,000,000 - 5,000,000) / 210 x 105 = 500,000 at 10 % = 50,000, and 5,500,000 at
        // the rate of 5,000,000 (95.47 UVT, 0.0930 %) = 5,114.23
        {5000000, "55114"},
        // 6,000,000 (114.56 UVT) at 3.2442 % of 6,000,000
        {0, "194649"},
    };
    for (const auto& [top, line] : cases) {
        SCOPED_TRACE(top);
        remove_lines();
        add_line("0001", 6000000, 77);
        put_settings({{"Ldf:MnjTopExc", "N"}, {"ProcDed", "100"}, {"Ldf:Agrup_VacDin", ""}});
        place();
        VSY.VR_TOPE_RFTE = top;
        VSY.PORC_EXC_RFT = 10;
        LDF74();
        EXPECT_EQ(line_of("1100"), line);
    }
}

// A retirement on 31 December counted as worked is presented on 1 January: the tax unit is
// still the one of the year that ends.
TEST_F(WithholdingTest, TheTaxUnitOfTheRetirementYear) {
    ASSERT_TRUE(demo::put_yearly_value("2027", "UVT", 55000));
    lines_retired = make_date(12, 31, 2026);
    add_demo_lines();
    dates(make_date(12, 15, 2026), make_date(12, 31, 2026));
    position("1100");
    EMP.PROCEDIMTO = "1";
    LDF74();
    EXPECT_NEAR(meft_value("VLRUVT"), 52374, 1e-9);
}

// The pension cap by the kind of cap (a salary of 100,000,000 with 20,000,000 of pension,
// within the 30 % maximum): a month's 317 UVT, "P" 3,800 / 12 UVT, "A" the annual 3,800 UVT;
// "Ldf:VarAlMes" brings a monthly cap to the 77 hours paid of 210.
TEST_F(WithholdingTest, ThePensionCapByKind) {
    struct Case {
        const char* what;
        Settings settings;
        double cap;
        double taken;
    };
    const std::vector<Case> cases = {
        {"a month's", {}, 16602558, 16602558},
        {"P", {{"TipDed", "P"}}, 16585100, 16585100},
        {"A", {{"TipDed", "A"}}, 199021200, 20000000},
        {"prorated to the hours paid", {{"Ldf:VarAlMes", "S"}}, 6087604.6, 6087604.6},
        {"a cap of its own", {{"Ldf:TopDed", "100"}}, 5237400, 5237400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('TipDed', 'Ldf:VarAlMes', 'Ldf:TopDed')"));
        GLO.QCVR.free();
        add_line("0001", 100000000, 77);
        add_line("1002", 20000000);
        put_settings(c.settings);
        place();
        LDF74();
        EXPECT_NEAR(meft_value("RENTA_APLICADA"), c.cap, 1e-4);
        EXPECT_NEAR(meft_value("RENTA_EXCENTA"), c.taken, 1e-4);
        EXPECT_NEAR(meft_value("BASE_DED"), 20000000, 1e-9);
    }
}

// The voluntary contribution still allowed under the overall cap goes to its concept as a
// deduction: (5,786,660 - 3,487,555) / 75 % = 3,065,473; the concept row comes back.
TEST_F(WithholdingTest, TheMaximumVoluntaryContribution) {
    add_demo_lines();
    put_settings({{"CptoMaxAporte", "1021"}});
    place();
    LDF74();
    EXPECT_EQ(line_of("1021"), "3065473");
    EXPECT_EQ(line_of("1100"), "1398179");
    EXPECT_EQ(TBC.CONCEPTO.clip(), "1100");
    EXPECT_EQ(TBC.TIPO.clip(), "2");
}

// The worker variables by their caps in UVT of 2026 (52,374).
TEST_F(WithholdingTest, TheWorkerVariables) {
    struct Case {
        const char* what;
        Settings settings;
        int number;    // the variable's number
        double value;  // what the employee declared
        const char* column;
        double applied;
    };
    const std::vector<Case> cases = {
        {"housing under its cap", {}, 1, 5000000, "VIVIENDA_APLIC", 5000000},
        {"housing above 100 UVT", {}, 1, 6000000, "VIVIENDA_APLIC", 5237400},
        {"prepaid health under 16 UVT", {}, 2, 500000, "SALUD_PREP_APLI", 500000},
        {"prepaid health by the hours paid",
         {{"ldf:Pm1Ps4", "K"}},
         2,
         500000,
         "SALUD_PREP_APLI",
         500000.0 / 210 * 77},
        // six dependants count as four, 72 UVT each, also the cap
        {"dependants", {{"PRF:Vrb_Dep", "3"}, {"TipValorDep", "V"}}, 3, 6, "DEPEN_APLIC", 15083712},
        // the earlier rule: 10 % of the gross income 14,506,250, under 32 UVT (1,675,968)
        {"dependants by the earlier rule",
         {{"PRF:Vrb_Dep", "3"}, {"AplicaResAnt", "S"}},
         3,
         1,
         "DEPEN_APLIC",
         1450625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('ldf:Pm1Ps4', 'PRF:Vrb_Dep', 'TipValorDep', 'AplicaResAnt', "
                      "'TopDepAnual', 'DepResAnt')"));
        GLO.QCVR.free();
        ASSERT_TRUE(db().exec("UPDATE PRF SET N_VAR_TRAB = 1, VRB_SLD = 2"));
        add_demo_lines();
        put_settings(c.settings);
        place();
        EMP.VAR_TRA_01 = c.number == 1 ? c.value : 0;
        EMP.VAR_TRA_02 = c.number == 2 ? c.value : 0;
        EMP.VAR_TRA_03 = c.number == 3 ? c.value : 0;
        LDF74();
        EXPECT_NEAR(meft_value(c.column), c.applied, 1e-4);
    }
}

// Food tickets: not taxable up to 41 UVT (2,147,334) for a salary up to 310 UVT; the salary
// compared without the integral salary's benefit factor.
TEST_F(WithholdingTest, FoodTicketsAndTheIntegralSalary) {
    ASSERT_TRUE(demo::put_grouping({"LQTK", "1022", "Bonos de alimentación"}));
    struct Case {
        const char* what;
        Settings settings;
        double tickets;
        bool integral;
        double factor;  // EMP.FACT_PREST
        double salary;  // MEFT.BASE_BON: the salary compared
        double base;    // MEFT.BASE: the month's taxable base
    };
    // Without tickets the base is 10,979,095; tickets lower the income and the exempt quarter
    // follows: 75 % of the income less both contributions, 75 % of 13,427,050 with 1,000,000
    // of tickets, 75 % of 12,279,716 with the ceiling's 2,147,334.
    const std::vector<Case> cases = {
        {"under the ceiling", {}, 1000000, false, 0, 990000, 10070287.5},
        {"above the ceiling", {}, 3000000, false, 0, 990000, 9209787},
        {"above the ceiling, all taxed",
         {{"Ldf:OperTiket", "+"}},
         3000000,
         false,
         0,
         990000,
         10979095},
        {"integral salary, the year's factor",
         {{"Ldf:FACT_PRES", "S"}},
         1000000,
         true,
         0,
         693000,
         10070287.5},
        {"integral salary, the employee's factor",
         {{"Ldf:FACT_PRES", "S"}},
         1000000,
         true,
         20,
         792000,
         10070287.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('Ldf:OperTiket', 'Ldf:FACT_PRES')"));
        GLO.QCVR.free();
        add_demo_lines();
        add_line("1022", c.tickets);
        put_settings(
            {{"Ldf:CtrolTiket", "S"}, {"Ldf:AgrupTiket", "LQTK"}, {"Ldf:AgrBaseTiket", "LQOR"}});
        put_settings(c.settings);
        place();
        if (c.integral) {
            EMP.REL_LABORAL = VSY.REL_SALIN.str();
            VSY.PORC_SAL_INT = 30;
        }
        EMP.FACT_PREST = c.factor;
        LDF74();
        EXPECT_NEAR(meft_value("BASE_BON"), c.salary, 1e-6);
        EXPECT_NEAR(meft_value("BASE_SALBON"), c.tickets, 1e-6);
        EXPECT_NEAR(meft_value("BASE"), c.base, 1e-4);
    }
}

// A worksheet row the database refuses is traced and counted as a failure; the settlement
// line still stands.
TEST_F(WithholdingTest, ARefusedWorksheetRowIsAFailure) {
    ASSERT_TRUE(testkit::refuse_writes("MEFT", "INSERT", "hoja bloqueada"));
    add_demo_lines();
    place();
    const long failures = rt::failure_count();
    LDF74();
    EXPECT_EQ(line_of("1100"), "1398179");
    EXPECT_EQ(meft_rows(), "0");
    EXPECT_TRUE(traced("ERROR CREANDO MEFT EMPLEADO E008 ERROR "));
    EXPECT_EQ(rt::failure_count(), failures + 1);
    ASSERT_TRUE(testkit::allow_writes("MEFT"));
}

// Where the voluntary pension contributions come off, and which procedure takes the capped
// pension: the demo's lines with 1,000,000 of voluntary contributions (under 25 % of the
// income and 2,500 / 12 UVT).
TEST_F(WithholdingTest, VoluntaryContributionsAndTheProcedureOfTheCap) {
    ASSERT_TRUE(demo::put_grouping({"LQAV", "1023", "Aportes voluntarios"}));
    struct Case {
        const char* what;
        Settings settings;
        double base;     // MEFT.BASE
        double pension;  // MEFT.RENTA_EXCENTA: the capped pension taken
    };
    // With "Ldf:MnjAPVObl" "S" (the default) they come off before the exempt quarter and the
    // final base: 13,466,650 - 39,600 - 3,356,762.50 = 10,070,287.50. With "N" only from what
    // the exempt quarter is taken of, not from the final base: 14,466,650 - 39,600 - 25 % of
    // 13,427,050 = 11,070,287.50. "ldf:TopOblPr" "2" keeps the capped pension for
    // procedure "2": procedure "1" then deducts none.
    const std::vector<Case> cases = {
        {"taken with the contributions", {}, 10070287.5, 39600},
        {"taken after them", {{"Ldf:MnjAPVObl", "N"}}, 11070287.5, 39600},
        {"the pension cap for the other procedure", {{"ldf:TopOblPr", "2"}}, 10099987.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('Ldf:MnjAPVObl', 'ldf:TopOblPr')"));
        GLO.QCVR.free();
        add_demo_lines();
        add_line("1023", 1000000);
        put_settings({{"Ldf:Ded_APV", "LQAV"}});
        put_settings(c.settings);
        place();
        LDF74();
        EXPECT_NEAR(meft_value("BASE"), c.base, 1e-4);
        EXPECT_NEAR(meft_value("RENTA_EXCENTA"), c.pension, 1e-6);
        EXPECT_NEAR(meft_value("VAR_02"), 1000000, 1e-6);
    }
}

// The overall cap of deductions and exempt income: 40 % of the income by default, a
// percentage of its own, 100 % for none.
TEST_F(WithholdingTest, TheOverallCap) {
    struct Case {
        const char* what;
        Settings settings;
        double cap;    // MEFT.VALOR_VAR2
        double taken;  // MEFT.BONO_APLIC: the deductions and exempt income taken
    };
    const std::vector<Case> cases = {
        {"40 % of 14,466,650", {}, 5786660, 3487555},
        {"10 %", {{"ProcDed", "10"}}, 1446665, 1446665},
        {"none", {{"ProcDed", "100"}}, 0, 3487555},
        {"a ceiling of 20 UVT", {{"TopDedF", "20"}}, 1047480, 1047480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(db().exec(
            "DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN ('ProcDed', 'TopDedF')"));
        GLO.QCVR.free();
        add_demo_lines();
        put_settings(c.settings);
        place();
        LDF74();
        EXPECT_NEAR(meft_value("VALOR_VAR2"), c.cap, 1e-4);
        EXPECT_NEAR(meft_value("BONO_APLIC"), c.taken, 1e-4);
        EXPECT_NEAR(meft_value("BASE"), 14466650 - c.taken, 1e-4);
    }
}

// The caps the concept leaves unset are the law's figures in force on the retirement day (11
// December 2026), from its dated rows: a row of a later day is not taken, an earlier one is;
// a figure without any row is a counted failure, never a silent cap.
TEST_F(WithholdingTest, TheLawsCapsAreThoseOfTheRetirementDay) {
    struct Share {
        rt::Date from;
        double percent;
    };
    struct Case {
        const char* what;
        std::vector<Share> rows;  // the RTF_PORC rows put in place of the law's
        double cap;               // MEFT.VALOR_VAR2: that share of 14,466,650
        long failures;
    };
    const std::vector<Case> cases = {
        {"a share dated after the retirement is not taken",
         {{make_date(1, 1, 2017), 40}, {make_date(12, 12, 2026), 10}},
         5786660,
         0},
        {"a share in force that day", {{make_date(12, 1, 2026), 10}}, 1446665, 0},
        {"no row at all", {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(db().exec(
            "DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN ('ProcDed', 'TopDedF')"));
        ASSERT_TRUE(db().exec("DELETE FROM RLG WHERE CLAVE = 'RTF_PORC'"));
        for (const Share& r : c.rows) {
            ASSERT_TRUE(db().exec(
                "INSERT INTO RLG (CLAVE, F_DESDE, VALOR, DESCRIPCION, FUENTE) VALUES "
                "('RTF_PORC', '" +
                rt::sql_date_text(r.from) + "', " + rt::num_text(r.percent) + ", 'x', 'x')"));
        }
        GLO.QCVR.free();
        add_demo_lines();
        place();
        const long before = rt::failure_count();
        LDF74();
        EXPECT_EQ(rt::failure_count() - before, c.failures);
        EXPECT_NEAR(meft_value("VALOR_VAR2"), c.cap, 1e-4);
    }
}

// The earlier periods of the month join the bases only when the concept asks: a retirement on
// 20 December with the first fortnight closed (its salary 1,350,000 for 105 hours).
TEST_F(WithholdingTest, TheEarlierPeriodsOfTheMonth) {
    retire_after_first_fortnight();
    GLO.QACU.free();
    ASSERT_TRUE(testkit::put_first_fortnight("E008", "0001", 1350000, 105));
    struct Case {
        const char* what;
        Settings settings;
        double ordinary;  // MEFT.BASE_ORD
        double hours;     // MEFT.BASE_HRS
    };
    const std::vector<Case> cases = {
        {"the settlement's own lines", {}, 990000, 77},
        {"the month's earlier periods", {{"ldf:Pm1Ps2", "A"}}, 2340000, 182},
        {"the month's view forced", {{"ldf:PagaMes", "B"}}, 2340000, 182},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ IN "
                      "('ldf:Pm1Ps2', 'ldf:PagaMes')"));
        GLO.QCVR.free();
        add_demo_lines();
        put_settings(c.settings);
        place_after_first_fortnight();
        LDF74();
        EXPECT_NEAR(meft_value("BASE_ORD"), c.ordinary, 1e-6);
        EXPECT_NEAR(meft_value("BASE_HRS"), c.hours, 1e-6);
    }
}

// An annual kind of cap takes off the exempt income the year already applied (grouping
// "Agrup_Cpt_Exc", accumulated in June) from its 790 UVT (41,375,460).
TEST_F(WithholdingTest, TheYearsExemptIncomeAlreadyApplied) {
    ASSERT_TRUE(demo::put_grouping({"LQXE", "1024", "Renta exenta aplicada"}));
    struct Case {
        const char* kind;
        double applied;
        double exempt;  // MEFT.EXENTO_APLIC
    };
    const std::vector<Case> cases = {
        {"E", 40000000, 1375460},
        {"TA", 40000000, 1375460},
        {"E", 50000000, 0},
        // a monthly kind does not look at the year: the quarter capped at 790 / 12 UVT
        {"P", 50000000, 3447955},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + rt::num_text(c.applied));
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        ASSERT_TRUE(db().exec("DELETE FROM ACU WHERE EMPLEADO = 'E008' AND CONCEPTO = '1024'"));
        GLO.QACU.free();
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = "1024";
        a.year = "2026";
        a.month = "06";
        a.period = "1";
        a.value = c.applied;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        add_demo_lines();
        put_settings({{"TipDed", c.kind}, {"Agrup_Cpt_Exc", "LQXE"}});
        place();
        LDF74();
        EXPECT_NEAR(meft_value("EXENTO_APLIC"), c.exempt, 1e-4);
    }
}

}  // namespace
