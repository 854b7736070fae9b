// The social-security contributions of the final settlement on Hugo Mejía (E008, retired on
// 11 December 2026 and paid up to 30 November, 7-hour days, 210 hours a month, a minimum
// wage of 1,750,905): the rate of the table row, the funds, what the month's payroll
// deducted, the base and its minimum, the affiliation and the pension-law table.
#include "demo/contributions.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/affiliations.h"
#include "demo/incometax.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_setting;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

struct Case {
    const char* what;
    Settings settings;
    std::function<void()> setup;  // after the buffers and the salary line are in place
    std::string lines;            // concept, value and base of each contribution line
    const char* trace = "";
    const char* trace2 = "";  // a second line the case writes
};

class ContributionTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        // The first December fortnight closed: its accumulations count as the month's payroll.
        ASSERT_TRUE(
            db().exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND "
                      "PERIODO = '1'"));
        // Two brackets of 4 % and 5 % split at four minimum wages, a fund table with both
        // fund rates, the pension-law table at 3 %.
        for (const demo::TaxBracketRow& b : {
                 demo::TaxBracketRow{"T1", 0, 4, {400, 0, 0, 0}, {}},
                 demo::TaxBracketRow{"T1", 4.0001, 99, {500, 0, 0, 0}, {}},
                 demo::TaxBracketRow{"FS", 0, 99, {100, 50, 50, 0}, {}},
                 demo::TaxBracketRow{"LY", 0, 99, {300, 0, 0, 0}, {}},
             }) {
            ASSERT_TRUE(demo::put_tax_bracket(b)) << rt::driver_message();
        }
        for (const demo::GroupingRow& g : {demo::GroupingRow{"NSAL", "0050", "No salarial"},
                                           demo::GroupingRow{"VACM", "0070", "Vacaciones"}}) {
            ASSERT_TRUE(demo::put_grouping(g)) << rt::driver_message();
        }
    }

    // The retirement day of the lines (the header's, the day the run does not count).
    rt::Date retired = make_date(12, 11, 2026);

    void add_line(const char* concept_code, double value) {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = retired;
        l.concept_code = concept_code;
        l.value = value;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    // What December's payroll accumulated for the employee in a concept.
    void accumulated(const char* concept_code, double value, double hours = 0) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "12";
        a.period = "1";
        a.value = value;
        a.hours = hours;
        a.hours_per_day = 7;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    // What a November fortnight's payroll accumulated (both are closed in the demo).
    void november(const char* concept_code, double value, const char* period = "2") {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "11";
        a.period = period;
        a.value = value;
        a.hours_per_day = 7;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    QeseEntry& affiliation(long n) {
        ZELOT::MOD.QESE.get(n);
        return ZELOT::MOD.QESE.buffer;
    }
    void put_affiliation_entry(long n, const QeseEntry& e) {
        ZELOT::MOD.QESE.get(n);
        ZELOT::MOD.QESE.buffer = e;
        ZELOT::MOD.QESE.put();
    }

    // The contribution lines of the header: concept, value and base.
    std::string contributions() const {
        return testkit::query_joined(
            "SELECT CONCEPTO, VALOR, SAL_PRO FROM LQD WHERE CONCEPTO >= '1000' AND CNS_LQE = " +
                std::to_string(header) + " ORDER BY CNS",
            "{} {} {}");
    }

    // One case: the demo's settings of 1001 and the case's own, the salary line of
    // 990,000, the employee's health and pension affiliations (entities "E1" and "A1").
    void run_case(const Case& c, rt::Date last_paid = make_date(11, 30, 2026)) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(
            db().exec("DELETE FROM ACU WHERE EMPLEADO = 'E008' AND ANO = '2026' AND MES >= "
                      "'11'"));
        remove_settings("1001");
        const Settings demo_settings = {{"Ldf:Agrup_Cpt_BA", "IBC"}, {"Ldf:Agrup_Cpt_AC", "ASAL"},
                                        {"Ldf:RevPrdAnt", "S"},      {"Ldf:EssEpr", "E1"},
                                        {"Ldf:EssSrv", "SA"},        {"Ldf:CtlMinimo", "VSY"}};
        for (const auto& [name, value] : demo_settings) put_variable("1001", name, value);
        for (const auto& [name, value] : c.settings) put_variable("1001", name, value);
        rt::empty_trace_file();
        dates(last_paid, retired);
        add_line("0001", 990000);
        position("1001");
        TBC.REDONDEO = "A";
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        GLO.W_SALH_ACT = 2700000.0 / 210;
        VSY.PORC_SAL_INT = 30;
        VSY.REL_SALIN = demo::kIntegralSalary;
        VSY.VAR_SYS_02 = 25;
        ZELOT::MOD.QESE.free();
        for (const auto& [entity, service] : {std::pair{"E1", "SA"}, std::pair{"A1", "PE"}}) {
            QeseEntry e;
            e.EMP_SS = entity;
            e.SERVICIO = service;
            ZELOT::MOD.QESE.buffer = e;
            ZELOT::MOD.QESE.add();
        }
        if (c.setup) c.setup();
        LQD.clear();
        LDF07();
        EXPECT_EQ(contributions(), c.lines);
        if (*c.trace) {
            EXPECT_TRUE(traced(c.trace));
        }
        if (*c.trace2) {
            EXPECT_TRUE(traced(c.trace2));
        }
    }
};

TEST_F(ContributionTest, TheRateOfTheRowTheFundsAndWhatComesOffTheValue) {
    const Case cases[] = {
        {"4 % of the settlement's salary", {}, nullptr, "1001 39600.0 990000.0"},
        {"the rates divided by Ldf:Vlr_2",
         {{"Ldf:Vlr_2", "200"}},
         nullptr,
         "1001 19800.0 990000.0"},
        {"the row by the base in minimum wages: below four",
         {{"Ldf:Tabla", "T1"}},
         [this] {
             remove_lines();
             add_line("0001", 5000000);
         },
         "1001 200000.0 5000000.0"},
        {"above four minimum wages",
         {{"Ldf:Tabla", "T1"}},
         [this] {
             remove_lines();
             add_line("0001", 10000000);
         },
         "1001 500000.0 10000000.0"},
        {"no table code",
         {},
         [] { TBC.TABLA = ""; },
         "",
         " No Liquidado TBC:Concepto 1001 Por Tabla de Impuestos No Indicada Ldf07",
         " Revise Registro del Concepto en el Campo Tabla o la Variable Ldf:Tabla"},
        {"no row for the base", {{"Ldf:Tabla", "ZZ"}}, nullptr, ""},
        {"the cap in minimum wages prorated to the 11 days",
         {{"Ldf:N_Var_Sys", "2"}},
         [this] {
             remove_lines();
             add_line("0001", 50000000);
         },
         "1001 642000.0 16049962.5"},
        {"the cap not prorated",
         {{"Ldf:N_Var_Sys", "2"}, {"Ldf:ProyVarsys", "N"}},
         [this] {
             remove_lines();
             add_line("0001", 50000000);
         },
         "1001 1751000.0 43772625.0"},
        {"the cap not projected forces the monthly cap",
         {{"Ldf:N_Var_Sys", "2"}, {"Ldf:ProyectaTope", "n"}},
         [this] {
             remove_lines();
             add_line("0001", 50000000);
         },
         "1001 1751000.0 43772625.0"},
        {"the month's payroll deduction comes off",
         {},
         [this] {
             accumulated("0001", 500000);
             accumulated("1001", 20000);
         },
         "1001 39600.0 1490000.0"},
        {"a negative result is not recorded", {}, [this] { accumulated("1001", 60000); }, ""},
        {"a negative result under the reintegration concept",
         {{"Ldf:CptoReint", "1005"}},
         [this] { accumulated("1001", 60000); },
         "1005 20400.0 990000.0"},
        {"paid in a later month: a refund",
         {{"Ldf:CptoReint", "1005"}},
         [] { LQE.F_ULP = make_date(1, 15, 2027); },
         "1005 39600.0 990000.0"},
        {"paid in a later month, no reintegration concept",
         {},
         [] { LQE.F_ULP = make_date(1, 15, 2027); },
         ""},
        {"up to the next hundred",
         {},
         [this] {
             remove_lines();
             add_line("0001", 990050);
         },
         "1001 39700.0 990050.0"},
        {"the base rebuilt from the value",
         {{"Ldf:RecBase", "S"}},
         [this] {
             remove_lines();
             add_line("0001", 990050);
         },
         "1001 39700.0 992500.0"},
        {"a re-settlement takes its own value, unrounded",
         {},
         [this] {
             remove_lines();
             add_line("0001", 990050);
             LQE.INDRELIQ = "1";
             TBC.REDONDEO = "";
         },
         "1001 39602.0 990050.0"},
        {"not computed", {{"Ldf:Npag", "S"}}, nullptr, ""},
        {"a worker variable that is not there", {{"Ldf:VarEMV", "APORTA"}}, nullptr, ""},
    };
    for (const Case& c : cases) run_case(c);

    // A line of the concept that already has a value is left as it is.
    remove_lines();
    add_line("0001", 990000);
    add_line("1001", 100);
    position("1001");
    {
        rt::OpenedHere lqd(LQD);
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '1001'") && LQD.next());
    }
    LDF07();
    EXPECT_EQ(contributions(), "1001 100.0 0.0");
}

TEST_F(ContributionTest, TheFundConceptTakesBothFundsRoundedWithAHalfGoingDown) {
    // A base of 12,350,500 is 12,350,000 to the thousand (the half goes down); 0.5 % of it
    // is 61,750 each, 61,700 to the hundred (the half goes down) and 61,750 to the unit.
    for (const auto& [rounding, each] : {std::pair{"", 61700.0}, std::pair{"U", 61750.0}}) {
        const Case c{"the funds",
                     {{"Ldf:Tabla", "FS"}, {"Ldf:CtlMinimo", ""}},
                     [this, r = std::string(rounding)] {
                         remove_lines();
                         add_line("0001", 12350500);
                         TBC.REDONDEO = r;
                     },
                     "1001 " + rt::num_text(2 * each) + ".0 12350500.0"};
        run_case(c);
        rt::OpenedHere lqd(LQD);
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '1001'") && LQD.next());
        EXPECT_EQ(LQD.PORC_F_SOLIDARIDAD, 0.5);
        EXPECT_EQ(LQD.PORC_F_SUBSISTENCIA, 0.5);
        EXPECT_EQ(LQD.VALOR_F_SOLIDARIDAD, each);
        EXPECT_EQ(LQD.VALOR_F_SUBSISTENCIA, each);
        EXPECT_EQ(LQD.PORCENTAJE, 1);
        EXPECT_EQ(GLO.TAB_N.buffer.VALOR_F_SOLIDARIDAD, 0)
            << "the carrier is emptied after the line";
    }
}

TEST_F(ContributionTest, AnIntegralSalaryContributesOnItsSalaryPartOnce) {
    // 10,000,000 of integral salary, 30 % of it excluded: 4 % of 7,000,000, however the
    // reduction is asked for, and of the whole salary with "S".
    const std::pair<const char*, const char*> cases[] = {
        {"", "1001 280000.0 7000000.0"},
        {"B", "1001 280000.0 7000000.0"},
        {"S", "1001 400000.0 10000000.0"},
    };
    for (const auto& [mode, lines] : cases) {
        const Case c{mode,
                     {{"Ldf:NSSinFacPres", mode}},
                     [this] {
                         remove_lines();
                         add_line("0001", 10000000);
                         EMP.REL_LABORAL = demo::kIntegralSalary;
                     },
                     lines};
        run_case(c);
    }
    // The funds of an integral salary on its salary part, once: 0.5 % of 7,000,000 each.
    const Case funds{"the funds",
                     {{"Ldf:Tabla", "FS"}},
                     [this] {
                         remove_lines();
                         add_line("0001", 10000000);
                         EMP.REL_LABORAL = demo::kIntegralSalary;
                     },
                     "1001 70000.0 7000000.0"};
    run_case(funds);
}

TEST_F(ContributionTest, TheBase) {
    const Case cases[] = {
        {"the settlement's lines of the grouping",
         {},
         [this] { add_line("0030", 10000); },
         "1001 40000.0 1000000.0"},
        {"lines outside the grouping do not count",
         {},
         [this] { add_line("0020", 200000); },
         "1001 39600.0 990000.0"},
        {"the month's payroll",
         {},
         [this] { accumulated("0001", 500000); },
         "1001 59600.0 1490000.0"},
        {"the month's payroll only when asked",
         {{"Ldf:RevPrdAnt", "N"}},
         [this] { accumulated("0001", 500000); },
         "1001 39600.0 990000.0"},
        {"vacation hours of the month at the basic salary: no base declared",
         {{"Ldf:AgrupVAC", "VACM"}},
         [this] { accumulated("0070", 0, 14); },
         "1001 46800.0 1170000.0",
         " NO SE ENCONTRO EL IBC PARA  empleado E008",
         " se Valorizan al Basico VVac$ 90000"},
        {"vacation hours at the base declared for November",
         {{"Ldf:AgrupVAC", "VACM"}, {"Ldf:TpPlt", "U"}},
         [this] {
             accumulated("0070", 0, 14);
             QeseEntry e = affiliation(1);
             e.EMP_SS = "EPS005";
             put_affiliation_entry(1, e);
             ASSERT_TRUE(demo::put_declared_month({"2026", "11", "EPS005", "PRINCIPAL", "SA",
                                                   "E008", "1010000008", 30, 3000000, 0}));
         },
         "1001 47600.0 1190000.0"},
        // The unpaid leave valued as pension values it (health leaves it out).
        {"absences at the contribution base of November",
         {{"Ldf:Val_APE_IBC", "S"}, {"TipoCalcIBC", "All"}},
         [] {
             ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-H73", make_date(12, 2, 2026), 14}));
             ASSERT_TRUE(demo::put_declared_month({"2026", "11", "EPS005", "PRINCIPAL", "SA",
                                                   "E008", "1010000008", 30, 3000000, 0}));
         },
         "1001 47600.0 1190000.0"},
        {"the last two periods' payroll",
         {{"Ldf:Pm1Ps1", "C"}, {"Ldf:Vlr_1", "2"}},
         [this] { november("0001", 1350000); },
         "1001 93600.0 2340000.0"},
        {"the last 20 days' accumulations",
         {{"Ldf:Pm1Ps1", "a"}, {"Ldf:DiasAcu", "20"}},
         [this] { november("0001", 1350000); },
         "1001 93600.0 2340000.0"},
        {"the last 10 days' accumulations leave out the period before",
         {{"Ldf:Pm1Ps1", "A"}, {"Ldf:DiasAcu", "10"}},
         [this] { november("0001", 1350000, "1"); },
         "1001 39600.0 990000.0"},
        {"the affiliation's reported salary",
         {{"Ldf:Salfijo", "e"}},
         [this] {
             QeseEntry e = affiliation(1);
             e.SAL_REP = 2000000;
             put_affiliation_entry(1, e);
         },
         "1001 80000.0 2000000.0"},
        {"non-salary pay above 40 %",
         {{"Ldf:Agrup_Cpt_NS", "NSAL"}},
         [this] { add_line("0050", 1000000); },
         "1001 47800.0 1194000.0"},
        {"non-salary pay above 30 %",
         {{"Ldf:Agrup_Cpt_NS", "NSAL"}, {"Ldf:PorcNS", "3000"}},
         [this] { add_line("0050", 1000000); },
         "1001 55800.0 1393000.0"},
        {"projected to a month for the table",
         {{"Ldf:Tabla", "T1"}, {"Ldf:ProyBase", "S"}},
         [this] {
             remove_lines();
             add_line("0001", 3000000);
         },
         "1001 150000.0 3000000.0"},
        {"not projected",
         {{"Ldf:Tabla", "T1"}},
         [this] {
             remove_lines();
             add_line("0001", 3000000);
         },
         "1001 120000.0 3000000.0"},
        {"a zero base ends the concept",
         {},
         [this] {
             remove_lines();
             accumulated("1001", 20000);
         },
         ""},
        {"a zero base goes on to refund what the month deducted",
         {{"Ldf:EvaluaAnterior", "S"}, {"Ldf:CptoReint", "1005"}, {"Ldf:CtlMinimo", ""}},
         [this] {
             remove_lines();
             accumulated("1001", 20000);
         },
         "1005 20000.0 0.0"},
    };
    for (const Case& c : cases) run_case(c);

    // The month's payroll summed from its movement: the bases of the grouping's concepts
    // with their signs and shares, of December on, not pending.
    ASSERT_TRUE(demo::put_grouping({"MLQB", "0001", "Base del mes"}));
    ASSERT_TRUE(demo::put_grouping({"MLQB", "0030", "Base del mes", "-", 50}));
    ASSERT_TRUE(db().exec(
        "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, VALOR, BASE, "
        "ESTADO) VALUES ('01', '01', '2026', '12', '1', 'E008', '0001', 400000, 500000, ''), "
        "('01', '01', '2026', '12', '1', 'E008', '0030', 1, 100000, ''), ('01', '01', '2026', "
        "'12', '1', 'E008', '0001', 1, 700000, '1'), ('01', '01', '2026', '11', '2', 'E008', "
        "'0001', 1, 800000, '')"));
    run_case({"the month's movement",
              {{"Ldf:TipBaseAnt", "m"}, {"Ldf:AgrupBaseAnt", "MLQB"}},
              nullptr,
              "1001 57600.0 1440000.0"});
    // A statement the database refuses stops the run with it, and leaves it on the clipboard.
    rt::reset_desktop_records();
    run_case({"the movement refused",
              {{"Ldf:TipBaseAnt", "M"}, {"Ldf:AgrupBaseAnt", "MLQB"}},
              [this] { ASSERT_TRUE(db().exec("ALTER TABLE MLQ RENAME TO MLQ_FUERA")); },
              "1001 39600.0 990000.0"});
    bool stopped = false;
    for (const rt::UiEvent& e : ui_->events) {
        if (e.kind == rt::UiEvent::Stop && e.text.rfind("SELECT SUM(", 0) == 0 &&
            e.text.find(" BASE VACACIONES MLQ ") != std::string::npos) {
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_NE(rt::clipboard().find("FROM MLQ, CAD"), std::string::npos) << rt::clipboard();
    EXPECT_GT(rt::failure_count(), 0);
    ASSERT_TRUE(db().exec("ALTER TABLE MLQ_FUERA RENAME TO MLQ"));
    rt::reset_failure_count();

    // "Liq:Aplica_NS" leaves the excess in the concept row.
    put_setting("Liq:Aplica_NS", "S");
    run_case({"the excess in the row",
              {{"Ldf:Agrup_Cpt_NS", "NSAL"}},
              [this] { add_line("0050", 1000000); },
              "1001 47800.0 1194000.0"});
    EXPECT_EQ(TBC.FACTOR, 204000);
}

TEST_F(ContributionTest, TheMinimumBaseForTheDaysWorked) {
    const auto salary = [this](double value) {
        return [this, value] {
            remove_lines();
            add_line("0001", value);
        };
    };
    const Case cases[] = {
        {"no minimum", {{"Ldf:CtlMinimo", ""}}, salary(500000), "1001 20000.0 500000.0"},
        {"the year's minimum prorated to 11 days", {}, salary(500000), "1001 25700.0 641998.5"},
        {"never lowered to the prorated minimum", {}, nullptr, "1001 39600.0 990000.0"},
        {"a configured minimum",
         {{"Ldf:CtlMinimo", "var"}, {"Ldf:VlrMinimo", "100000000"}},
         salary(300000),
         "1001 14700.0 366666.666666667"},
        {"above a configured minimum",
         {{"Ldf:CtlMinimo", "VAR"}, {"Ldf:VlrMinimo", "100000000"}},
         salary(500000),
         "1001 20000.0 500000.0"},
        {"hired after the last payment: no raise with S",
         {{"Ldf:CtlMinimoIngr", "S"}},
         [this, salary] {
             salary(300000)();
             EMP.F_ANTIGUEDAD = make_date(12, 5, 2026);
         },
         "1001 12000.0 300000.0"},
        {"hired after the last payment: the minimum of his days with J",
         {{"Ldf:CtlMinimoIngr", "J"}},
         [this, salary] {
             salary(300000)();
             EMP.F_ANTIGUEDAD = make_date(12, 5, 2026);
         },
         "1001 16400.0 408544.5"},
        // Each line rounded by the concept's code, up to the hundred: 20,000 + 5,679.94 is
        // 4 % of the raised base.
        {"the split: the base and the raise under a second concept",
         {{"Ldf:ReparteMinimo", "S"}, {"Ldf:ReparteMinimoCPT", "1006"}},
         salary(500000),
         "1001 20000.0 500000.0 1006 5700.0 141998.5"},
        {"the split of the J rule, hired after",
         {{"Ldf:CtlMinimoIngr", "J"}, {"Ldf:ReparteMinimo", "S"}, {"Ldf:ReparteMinimoCPT", "1006"}},
         [this, salary] {
             salary(300000)();
             EMP.F_ANTIGUEDAD = make_date(12, 5, 2026);
         },
         "1001 12000.0 300000.0 1006 4400.0 108544.5"},
    };
    for (const Case& c : cases) run_case(c);

    // The J rule on 20 days of 8 hours, 240 hours a month and a minimum of 1,300,000: a base
    // of 600,000 is 900,000 a month, raised to 866,666.67; the split records 24,000 on the
    // base and 10,666.67 on the raise, and nothing else.
    retired = make_date(12, 20, 2026);
    run_case({"the J rule",
              {{"Ldf:CtlMinimo", "VAR"},
               {"Ldf:VlrMinimo", "130000000"},
               {"Ldf:RevPrdAnt", ""},
               {"Ldf:CtlMinimoIngr", "J"},
               {"Ldf:ReparteMinimo", "S"},
               {"Ldf:ReparteMinimoCPT", "1006"}},
              [this, salary] {
                  salary(600000)();
                  TNM.HORS_POR_MES = 240;
                  TNM.HRS_DIA = 8;
                  TBC.REDONDEO = "T";
              },
              "1001 24000.0 600000.0 1006 10666.67 266666.666666667"});
}

TEST_F(ContributionTest, TheAffiliationAndThePensionLawTable) {
    const Case cases[] = {
        {"a matching entity and service",
         {},
         nullptr,
         "1001 39600.0 990000.0",
         " Ldf:EssSrv SA encont#1"},
        {"another entity", {{"Ldf:EssEpr", "E2"}}, nullptr, ""},
        {"any entity of the service",
         {{"Ldf:EssEpr", "E2"}, {"Ldf:TpPlt", "u"}},
         nullptr,
         "1001 39600.0 990000.0"},
        {"no affiliation to the service", {{"Ldf:EssSrv", "RP"}}, nullptr, ""},
        {"no service", {{"Ldf:EssSrv", ""}}, nullptr, ""},
        {"no entity: the employee's grouping instead",
         {{"Ldf:EssEpr", ""}},
         [] {
             TBC.AGRUP_TRAB = demo::kSocialSecurity;
             TBC.DATO = "S";
         },
         "1001 39600.0 990000.0"},
        {"no entity and another datum",
         {{"Ldf:EssEpr", ""}},
         [] {
             TBC.AGRUP_TRAB = demo::kSocialSecurity;
             TBC.DATO = "N";
         },
         ""},
        {"salary type 7 refused",
         {},
         [this] {
             QeseEntry e = affiliation(1);
             e.SAL_FIJO = "7";
             put_affiliation_entry(1, e);
         },
         ""},
        {"salary type 7 paid when told",
         {{"Ldf:PagSalTip7", "S"}},
         [this] {
             QeseEntry e = affiliation(1);
             e.SAL_FIJO = "7";
             put_affiliation_entry(1, e);
         },
         "1001 39600.0 990000.0"},
        {"salary type 7 not reviewed",
         {{"Ldf:RevSalTip7", "N"}},
         [this] {
             QeseEntry e = affiliation(1);
             e.SAL_FIJO = "7";
             put_affiliation_entry(1, e);
         },
         "1001 39600.0 990000.0"},
    };
    for (const Case& c : cases) run_case(c);

    // The pension-law table for an affiliation under it, from July 2025 (a blank start).
    const Settings law = {{"Ldf:AplicaLey2381", "S"}, {"Ldf:TablaLey2381", "LY"}};
    const auto marked = [this] {
        QeseEntry e = affiliation(1);
        e.MNJACAI = "1";
        put_affiliation_entry(1, e);
    };
    const Case law_cases[] = {
        {"December 2026 under the law", law, marked, "1001 29700.0 990000.0"},
        {"not marked", law, nullptr, "1001 39600.0 990000.0"},
        {"a lower-case s does not apply it",
         {{"Ldf:AplicaLey2381", "s"}, {"Ldf:TablaLey2381", "LY"}},
         marked,
         "1001 39600.0 990000.0"},
        {"from a later period",
         {{"Ldf:AplicaLey2381", "S"}, {"Ldf:TablaLey2381", "LY"}, {"Ldf:PeriodoLey2381", "202701"}},
         marked,
         "1001 39600.0 990000.0"},
    };
    for (const Case& c : law_cases) run_case(c);

    // A header retiring on 1 July 2025 with the retirement day counted: the settlement month
    // is June, before the law, and the concept's own table applies; without the day counted
    // the month is July.
    const Settings july = {{"Ldf:AplicaLey2381", "S"},
                           {"Ldf:TablaLey2381", "LY"},
                           {"Ldf:RevPrdAnt", ""},
                           {"Ldf:CtlMinimo", ""}};
    retired = make_date(6, 30, 2025);  // the run's buffer then says 1 July
    run_case({"1 July 2025, the day counted", july, marked, "1001 39600.0 990000.0"},
             make_date(6, 15, 2025));
    EXPECT_EQ(LQE.F_RETIRO, make_date(7, 1, 2025));
    VLD.F_RET_INCL = "";
    retired = make_date(7, 1, 2025);
    run_case({"1 July 2025, as stored", july, marked, "1001 29700.0 990000.0"},
             make_date(6, 15, 2025));
}

}  // namespace
