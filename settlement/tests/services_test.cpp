// The library's start-up, the dispatch of the concept loop and the services its policies
// share: the base of the settlement's own lines, the vacation days paid and the worksheet
// stamp.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/caches.h"
#include "data/gunt.h"
#include "data/tables/cnm.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vld.h"
#include "demo/periods.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "runtime/trace.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/tests/settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;

// INIT and KILL each take effect once. The first INIT decides which error manager and settings the
// library uses, and a null makes it fall back on its own; later calls are ignored until a reset.
// Two calls of each therefore leave four chained entries, not eight.
TEST(ZelotStartUp, ChainsTheCommonLibraryThenTheDataLayerOnceEach) {
    // The start-up state outlives a test. Without both resets an INIT done earlier in the process
    // would turn the one below into a no-op and add to the call counts.
    ZELOT::reset_for_tests();
    GUNT::reset_for_tests();
    rt::ErrorManager host_errors;
    rt::IniFile host_ini;
    ZELOT::INIT(nullptr, nullptr);
    EXPECT_EQ(&ZELOT::errors_in_use(), &ZELOT::own_errors());
    EXPECT_EQ(&ZELOT::ini_in_use(), &ZELOT::own_ini());
    EXPECT_EQ(GUNT::init_errors(), nullptr) << "a null reaches the data layer as received";
    ZELOT::INIT(&host_errors, &host_ini);  // a second call changes nothing
    EXPECT_EQ(&ZELOT::errors_in_use(), &ZELOT::own_errors());
    ZELOT::KILL();
    ZELOT::KILL();
    // The order matters as well as the number: the common library goes before the data layer on
    // the way in and also on the way out.
    EXPECT_EQ(ZELOT::chained_calls(),
              (std::vector<std::string>{"BRAM:INIT", "GUNT:INIT", "BRAM:KILL", "GUNT:KILL"}));
    // The data layer is also reached through the common library, once more each way.
    EXPECT_EQ(GUNT::init_calls(), 2);
    EXPECT_EQ(GUNT::kill_calls(), 2);

    // The reset is what lets the next INIT adopt the host's objects; without it they would be
    // ignored, as in the second call above.
    ZELOT::reset_for_tests();
    GUNT::reset_for_tests();
    ZELOT::INIT(&host_errors, &host_ini);
    EXPECT_EQ(&ZELOT::errors_in_use(), &host_errors);
    EXPECT_EQ(&ZELOT::ini_in_use(), &host_ini);
    // host_errors and host_ini are locals, so the library is reset while they are still alive
    // rather than left using them after the test returns.
    ZELOT::reset_for_tests();
    GUNT::reset_for_tests();
}

// Compares function pointers, with nullptr for a code that has no policy. Trailing blanks are
// clipped but a leading one is not, so "LDF07 " is found and " LDF06" is not. The whole code must
// match: "LDF9" does not find LDF96.
TEST(SettlementDispatch, CodesFindTheirPolicyUpperCasedAndClipped) {
    struct Case {
        const char* code;
        SettlementPolicy policy;
    };
    const Case cases[] = {
        {"LDF01", LDF01},  {"ldf06", LDF06},    {"LDF07 ", LDF07},  {"Ldf96", LDF96},
        {"LDF9", nullptr}, {" LDF06", nullptr}, {"LDF13", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(settlement::find_policy(c.code), c.policy);
    }
}

class ServicesTest : public settlement_kit::SettlementTest {};

TEST_F(ServicesTest, TheConceptLoopSkipsAndDispatchesAsTheConceptsSay) {
    const std::int32_t hugo = demo_header();
    // Four concepts: one of an unknown code, one of a four-letter code, one that is not
    // settled, one settled.
    GLO.TAB_C.free();
    // Each call starts from a fresh TabCEntry, so no field of the previous concept carries over;
    // add() then stores what the buffer holds.
    auto queue = [](const char* code, const char* policy) {
        TabCEntry e;
        e.CONCEPTO = code;
        e.POL_DEF = policy;
        GLO.TAB_C.buffer = e;
        GLO.TAB_C.add();
    };
    queue("0001", "LDF99");
    // A short code is not padded with a zero: LDF6 does not become LDF06, and the concept ends up
    // reported like the unknown one.
    queue("0020", "LDF6");
    queue("0030", "ldf06");
    queue("0031", "LDF06");
    // The assertions below read the trace to learn how far each concept got, so the debug variable
    // is on for all four.
    for (const char* c : {"0001", "0020", "0030", "0031"}) put_variable(c, "Ldf:Debug", "1");
    // This variable is what holds 0030 back. Its lower-case policy code is a good one, since the
    // dispatch upper-cases it.
    put_variable("0030", "Ldf:Liquida", "N");
    run_header(hugo);
    EXPECT_TRUE(
        traced("Politica de Liquidacion Definitiva LDF99 No encontrada  Liquidacion "
               "Concepto 0001"));
    EXPECT_TRUE(
        traced("Politica de Liquidacion Definitiva LDF6 No encontrada  Liquidacion "
               "Concepto 0020"));
    EXPECT_FALSE(traced("----FIN Defintiva Concepto 0030"));
    EXPECT_TRUE(traced("----FIN Defintiva Concepto 0031"));
    EXPECT_TRUE(computed(hugo)) << "the header is rewritten whatever its concepts did";

    // A condition: a concept with an origin is settled only when its condition holds.
    put_variable("0031", "Ldf:Origen", "NOVEDAD");
    // The first run left an end line for 0031. Unless the trace is emptied, the EXPECT_FALSE below
    // would find that old line and fail.
    rt::empty_trace_file();
    run_header(hugo);
    EXPECT_TRUE(traced("0031 No Liquidado por Condicion"));
    EXPECT_FALSE(traced("----FIN Defintiva Concepto 0031"));
    // The origin stays set, so the condition is the one thing that differs from the run before.
    put_variable("0031", "Ldf:Condicion", "S");
    rt::empty_trace_file();
    run_header(hugo);
    EXPECT_TRUE(traced("----FIN Defintiva Concepto 0031"));

    // A single concept: the others are not looked at.
    rt::empty_trace_file();
    run_header(hugo, "0031");
    EXPECT_TRUE(traced("----FIN Defintiva Concepto 0031"));
    // This text is the tail of the "No encontrada" message of the first run. Its absence shows
    // that 0001, still queued, was not even dispatched.
    EXPECT_FALSE(traced("Liquidacion Concepto 0001"));
}

// LDF07 settles the concept when the employee is affiliated to the service in "Ldf:EssSrv". Naming
// the concept in the request lifts that requirement, as the last run shows with the same service
// that stopped the first.
TEST_F(ServicesTest, TheValidatedPolicyNeedsAnAffiliationUnlessTheConceptIsAsked) {
    const std::int32_t hugo = demo_header();
    GLO.TAB_C.free();
    TabCEntry e;
    e.CONCEPTO = "1001";
    e.POL_DEF = "LDF07";
    GLO.TAB_C.buffer = e;
    GLO.TAB_C.add();
    put_variable("1001", "Ldf:Debug", "1");
    put_variable("1001", "Ldf:EssSrv", "9");  // a service he has no affiliation to
    run_header(hugo);
    EXPECT_FALSE(traced("----FIN Defintiva Concepto 1001"));
    // Any entity of a service he has.
    put_variable("1001", "Ldf:EssSrv", "SA");
    put_variable("1001", "Ldf:TpPlt", "U");
    // The trace needs no emptying before this run: the assertion above has just proved that it
    // holds no end line for 1001.
    run_header(hugo);
    EXPECT_TRUE(traced("----FIN Defintiva Concepto 1001"));
    put_variable("1001", "Ldf:EssSrv", "9");
    // Here the emptying is needed, because the successful run above left the very line that is
    // looked for next.
    rt::empty_trace_file();
    run_header(hugo, "1001");
    EXPECT_TRUE(traced("----FIN Defintiva Concepto 1001"));
}

// The state is read from the global buffers after the run, which works because nothing later
// overwrites them: the queue is cut down to the one concept under test.
TEST_F(ServicesTest, WhatEveryPolicyFindsSetOnEntry) {
    // A hand-entered line of the concept at this retirement date, of a positive value.
    const std::int32_t hugo = demo_header();
    demo::SettlementLineRow l;
    l.header = hugo;
    l.employee = "E008";
    // make_date takes month, day, year: this is 11 December 2026.
    l.retired = make_date(12, 11, 2026);
    l.concept_code = "0020";
    l.value = 1500;
    l.manual = "1";
    ASSERT_TRUE(demo::put_settlement_line(l));
    // Blank on purpose, as is REDONDEO in the queued entry, so that the rounding has to come from
    // the general "Liq:Redondeo" setting.
    put_variable("0020", "Ldf:REDONDEO", "");
    settlement_kit::put_setting("Liq:Redondeo", "P1");
    GLO.TAB_C.free();
    TabCEntry e;
    e.CONCEPTO = "0020";
    e.POL_DEF = "LDF10";
    GLO.TAB_C.buffer = e;
    GLO.TAB_C.add();
    run_header(hugo);
    // The last concept's state is what its policy found.
    EXPECT_EQ(TBC.CONCEPTO.clip(), "0020");
    EXPECT_EQ(TBC.REDONDEO.clip(), "P1") << "the run's rounding for a concept without one";
    EXPECT_EQ(LQD.MANUAL_.clip(), "1");
    EXPECT_EQ(LQD.VALOR, 1500);
    EXPECT_TRUE(settlement::hand_entered_line_governs());
    EXPECT_EQ(GLO.W_T_DEV, 1500) << "the hand-entered earnings counted in the running net";
    // The concept's average salary starts out as the header's monthly basic salary.
    EXPECT_EQ(ZELOT::MOD.LDV.SAL_PRO_CPT, LQE.SAL_BAS_MES);
    EXPECT_EQ(ZELOT::MOD.AUSEUA, 0);
    EXPECT_EQ(GLO.TAB_D.records(), 0);
    EXPECT_EQ(GLO.MLQBASE, 0);
    EXPECT_TRUE(GLO.W_CCOSTO.blank());
    // The period of the health novelties holding the retirement date: Hugo has none.
    EXPECT_EQ(GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip(), "");
}

// The employee's unions are separated by commas and come from the employee variable that
// "Ldf:EMVSindicato" names. The first case gives SIN2, the union present in both lists; no match,
// or no unions, gives "NA".
TEST_F(ServicesTest, TheUnionSectionOfTheEmployee) {
    const std::int32_t hugo = demo_header();
    struct Case {
        std::string unions;    // the employee's variable
        std::string sections;  // "Ldf:EMVSeccion"
        std::string section;   // EMP.SECCION after the run
    };
    // The third case shows that a union is looked for anywhere inside the sections text, not as a
    // whole word: "A" is found within "XAY", and the union's own name is what gets stored.
    const Case cases[] = {
        {"SIN1,SIN2", "SIN2 SIN3", "SIN2"},
        {"SIN1,SIN2", "SIN7", "NA"},
        {"A", "XAY", "A"},
        {"", "SIN2", "NA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unions + " / " + c.sections);
        // Removes the row of the previous case. An employee without unions is then tested as
        // having no row at all, not a row with blank data.
        ASSERT_TRUE(db().exec("DELETE FROM EMV WHERE EMPLEADO = 'E008'"));
        if (!c.unions.empty()) {
            ASSERT_TRUE(db().exec(
                "INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO, DOCTO_IDENT) VALUES ('E008', "
                "'SINDICATO', '" +
                c.unions + "', '1010000008')"));
        }
        put_variable("0001", "Ldf:EMVSindicato", "SINDICATO");
        put_variable("0001", "Ldf:EMVSeccion", c.sections);
        GLO.TAB_C.free();
        TabCEntry e;
        e.CONCEPTO = "0001";
        e.POL_DEF = "LDF06";
        GLO.TAB_C.buffer = e;
        GLO.TAB_C.add();
        run_header(hugo);
        EXPECT_EQ(EMP.SECCION.clip(), c.section);
    }
}

// Calls BASELQD directly, without the concept loop, so SetUp fills by hand the buffers that it
// works from: header, employee, payroll type, validation row and current concept.
class LineBaseTest : public settlement_kit::SettlementTest {
  protected:
    void SetUp() override {
        // The base SetUp comes first: it loads the demo company, which demo_header() then queries.
        settlement_kit::SettlementTest::SetUp();
        hugo = demo_header();
        LQE.clear();
        LQE.CNS = hugo;
        LQE.F_RETIRO = make_date(12, 12, 2026);  // moved one day on while computing
        EMP.clear();
        EMP.EMPLEADO = "E008";
        TNM.clear();
        TNM.HRS_DIA = 8;
        // Goes with the moved date above: LQE holds 12 December, while the lines that count are
        // those stored with 11 December.
        VLD.F_RET_INCL = "S";
        // The concept being settled, whose own variables ("Ldf:TomaEspecie", "Ldf:AjustHrsLD")
        // change how the base is added up.
        TBC.CONCEPTO = "0040";
    }
    // The defaults describe an ordinary line that counts: dated 11 December, with no state, not
    // made by hand and not a re-settlement.
    void line(const char* concept_code, double value, double hours, double days,
              rt::Date date = make_date(12, 11, 2026), const char* state = "",
              const char* manual = "", const char* reliq = "", double value_before = 0,
              double hours_before = 0) {
        demo::SettlementLineRow l;
        l.header = hugo;
        l.employee = "E008";
        l.retired = date;
        l.concept_code = concept_code;
        l.value = value;
        l.hours = hours;
        l.days = days;
        l.state = state;
        l.manual = manual;
        l.reliquidation = reliq;
        l.value_before = value_before;
        l.hours_before = hours_before;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    void member(const char* grouping, const char* concept_code, const char* sign, double pct) {
        demo::GroupingRow g;
        g.grouping = grouping;
        g.concept_code = concept_code;
        g.sign = sign;
        g.percent = pct;
        ASSERT_TRUE(demo::put_grouping(g)) << rt::driver_message();
    }
    std::int32_t hugo = 0;
};

// The percentage applies to value, hours and days alike. The value is 1,000 - 50 % of 400 - 100 +
// (700 - 500) = 900, and the hours are 8 - 1 + (4 - 1) = 10.
TEST_F(LineBaseTest, SignsPercentagesAndTheLinesThatCount) {
    member("BL1", "0001", "+", 100);
    member("BL1", "0020", "-", 50);
    member("BL1", "0030", "", 100);  // a blank sign subtracts
    member("BL1", "0031", "+", 100);
    member("BL1", "1001", "+", 100);
    line("0001", 1000, 8, 1);
    line("0001", 999, 8, 1, make_date(12, 12, 2026));  // the stored date moved: not counted
    line("0020", 400, 0, 2);
    line("0030", 100, 1, 0);
    line("0031", 300, 2, 1, make_date(12, 11, 2026), "2");  // in kind: counted only when asked
    // A re-settlement line counts what it added; by hand it counts whole.
    line("1001", 700, 4, 3, make_date(12, 11, 2026), "", "", "1", 500, 1);
    // Marks the line buffer. BASELQD goes through stored lines of the same table, and its caller
    // must get back the record it was working on, as the last two assertions check.
    LQD.CNS = 77;
    LQD.MANUAL_ = "1";
    BASELQD("0040", "BL1");
    EXPECT_DOUBLE_EQ(ZELOT::MOD.LDV.VLRLQD, 1000 - 200 - 100 + 200);
    EXPECT_DOUBLE_EQ(ZELOT::MOD.LDV.HRSLQD, 8 - 1 + 3);
    // 1 day less 50 % of 2 gives 0. The 3 days of the re-settlement line add nothing, unlike its
    // value and hours.
    EXPECT_DOUBLE_EQ(ZELOT::MOD.LDV.DIASLQD, 1 - 1);
    EXPECT_EQ(LQD.CNS, 77);
    EXPECT_EQ(LQD.MANUAL_.clip(), "1");

    // A lower-case "s" is accepted. The 300 in kind now joins in and the total is 1,200; it is
    // made afresh, not added to the 900 of the first call.
    put_variable("0040", "Ldf:TomaEspecie", "s");
    BASELQD("0040", "BL1");
    EXPECT_DOUBLE_EQ(ZELOT::MOD.LDV.VLRLQD, 1000 - 200 - 100 + 300 + 200);
}

TEST_F(LineBaseTest, TheHoursAdjustmentAndAGroupingWithoutMembers) {
    member("BL2", "0001", "+", 100);
    line("0001", 100, 36.123, 0);
    put_variable("0040", "Ldf:AjustHrsLD", "S");
    BASELQD("0040", "BL2");
    // At 8 hours a day, 36.123 / 8 = 4.515375 days, rounded to 4.52 and turned back into 4.52 x 8
    // = 36.16 hours.
    EXPECT_NEAR(ZELOT::MOD.LDV.HRSLQD, 36.16, 1e-9);  // 4.515 days rounded to 4.52
    BASELQD("0040", "NADA");
    // The 100 of the previous call must not survive: a grouping without members sets the total to
    // zero besides leaving its trace line.
    EXPECT_EQ(ZELOT::MOD.LDV.VLRLQD, 0);
    EXPECT_TRUE(traced(" en BaseLQD Agrupacion NADA del 0040 Sin Conceptos - Revise"));
    // From the loaded queue the grouping matches in any case.
    O_CARGARCAD();
    BASELQD("0040", "bl2");
    EXPECT_DOUBLE_EQ(ZELOT::MOD.LDV.VLRLQD, 100);
}

class VacationPaidTest : public settlement_kit::SettlementTest {
  protected:
    // VEAULTPAG is also called directly. With seniority from 1 March 2020 the first anniversary is
    // 1 March 2021, and the class's 15 days are the most that one record of taken days adds.
    void SetUp() override {
        settlement_kit::SettlementTest::SetUp();
        EMP.clear();
        EMP.EMPLEADO = "E050";
        EMP.F_ANTIGUEDAD = make_date(3, 1, 2020);
        CNM.clear();
        CNM.DIAS_VAC = 15;
        TBC.CONCEPTO = "0040";
    }
    void vac(const char* state, double taken, double programmed, rt::Date leave,
             const char* extra = "", const char* contract = "", rt::Date money = {},
             rt::Date real = {}) {
        rt::OpenedHere v(VAC);
        VAC.clear();
        VAC.EMPLEADO = "E050";
        VAC.ANO = static_cast<std::int32_t>(rt::year_of(leave));
        // Numbered across the whole test, so that two records of the same employee and year, as in
        // 2022 below, stay distinct.
        VAC.CNS = static_cast<std::int16_t>(++n);
        VAC.ESTADO = state;
        VAC.DIAS_T = taken;
        VAC.DIAS_P = programmed;
        VAC.F_SAL_P = leave;
        VAC.F_SAL_R = real;
        VAC.F_ID = money;
        VAC.INDIAD = extra;
        VAC.NROCONTRATO = contract;
        ASSERT_TRUE(VAC.add()) << rt::driver_message();
    }
    int n = 0;
};

TEST_F(VacationPaidTest, ByTheFiveSettings) {
    const rt::Date y2021 = make_date(6, 1, 2021), y2022 = make_date(6, 1, 2022);
    vac("3", 15, 15, y2021);                              // taken: 15
    vac("3", 20, 15, y2022);                              // more than programmed: the class's 15
    vac("2", 0, 15, make_date(6, 1, 2023));               // programmed, nothing taken: 15
    vac("1", 0, 15, make_date(6, 1, 2024));               // state 1 does not count
    vac("3", 15, 15, make_date(1, 15, 2021));             // before the first anniversary
    vac("3", 15, 15, make_date(6, 1, 2025), "", "OTRO");  // another contract
    // Records with a blank contract still count for an employee who has one; a record naming a
    // different contract does not.
    EMP.NROCONTRATO = "C1";
    // The first three records at 15 each: 45.
    EXPECT_EQ(VEAULTPAG(), 45);
    put_variable("0040", "Ldf:ProcEnVac", "N");
    // "N" leaves out the vacation that is programmed but not taken, so 45 - 15 = 30.
    EXPECT_EQ(VEAULTPAG(), 30);
    put_variable("0040", "Ldf:ProcEnVac", "");

    // Additional-days records only, days still pending.
    ASSERT_TRUE(db().exec("DELETE FROM VAC"));
    // Pending means programmed less taken: 15 - 6 = 9 here. The next record, with 6 taken and 0
    // programmed, adds nothing rather than taking 6 away.
    vac("", 6, 15, y2021, "1");
    vac("", 6, 0, y2022, "1");
    vac("3", 15, 15, y2022);
    put_variable("0040", "Ldf:TipoVac", "E");
    EXPECT_EQ(VEAULTPAG(), 9);
    put_variable("0040", "Ldf:TipoVac", "N");
    // "N" is the reverse of "E": the two additional-days records drop out and the ordinary one
    // gives its 15.
    EXPECT_EQ(VEAULTPAG(), 15);
    put_variable("0040", "Ldf:TipoVac", "");

    // Whole days only: 7.5 + 7.5 + 0.5 give 15.
    ASSERT_TRUE(db().exec("DELETE FROM VAC"));
    vac("3", 7.5, 15, y2021);
    vac("3", 7.5, 15, y2022);
    vac("3", 0.5, 15, make_date(6, 1, 2023));
    // The sum of 15.5 is cut once, at the end. Cutting each record first would give 7 + 7 + 0 =
    // 14.
    EXPECT_EQ(VEAULTPAG(), 15);
}

TEST_F(ServicesTest, TheWorksheetStampMarksTheLastMatchingRow) {
    auto row = [&](const char* kind, const char* concept_code) {
        rt::OpenedHere m(MEFT);
        MEFT.clear();
        MEFT.TIPO = kind;
        MEFT.TIPO_NOM = "01";
        MEFT.CLASE_NOM = "01";
        MEFT.ANO = "2026";
        MEFT.MES = "12";
        MEFT.PERIODO = "1";
        MEFT.EMPLEADO = "E008";
        MEFT.TIPO_RET = "DEFINITIVA";
        MEFT.CONCEPTO = concept_code;
        EXPECT_TRUE(MEFT.add()) << rt::driver_message();
    };
    // Three identical rows, so that stamping the last can be told from stamping the first or all
    // of them.
    row("PROM", "0050");
    row("PROM", "0050");
    row("PROM", "0050");
    row("PROM", "0060");
    row("LQE", "0050");
    GlobalMeftGroup g;
    // With a blank kind the stamp goes to a PROM row, although the LQE row of the same concept was
    // added later.
    g.TIPO = "";
    g.TIPO_NOM = "01";
    g.CLASE_NOM = "01";
    g.ANO = "2026";
    g.MES = "12";
    g.PRD = "1";
    g.EMPLEADO = "E008";
    g.TIPO_RET = "DEFINITIVA";
    g.CONCEPTO = "0050";
    g.DEBUG = "0";
    g.TIPOCPTMEFT = "C";
    g.DIAS = 123.5;
    // The group travels as one text with its fields padded to their widths, so the length is
    // checked before O_ACTMEFT has to take it apart.
    ASSERT_EQ(g.text().size(), 90u);
    EXPECT_EQ(GlobalMeftGroup::from_text(g.text()).DIAS, 123.5);
    EXPECT_EQ(GlobalMeftGroup::from_text(g.text()).EMPLEADO.clip(), "E008");
    O_ACTMEFT(g.text());
    // CNSMEFT order is the order in which the rows were added. In the third row TIPOCPTMEFT has
    // gone to TERCERO and DIAS to SLD_CCF; the others keep their blank and zero.
    EXPECT_EQ(testkit::query_joined("SELECT TIPO, CONCEPTO, TERCERO, SLD_CCF FROM MEFT ORDER BY "
                                    "CNSMEFT",
                                    "{}/{}/{}/{}"),
              "PROM/0050//0.0 PROM/0050//0.0 PROM/0050/C/123.5 PROM/0060//0.0 LQE/0050//0.0");
    // No matching row: nothing changes, nothing is traced.
    const std::size_t lines = trace().size();
    g.CONCEPTO = "0099";
    O_ACTMEFT(g.text());
    EXPECT_EQ(trace().size(), lines);
    // A stamp that finds no row is an ordinary outcome and is not counted as a failure.
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
