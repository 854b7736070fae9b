// The dismissal indemnity in the final settlement, called straight on Hugo Mejía's (E008)
// demo header: the demo's legal rule (tables "ID" and "IS", 360 days a year, the monthly
// salary at the retirement date) and, case by case, the other tables, rules and contracts.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/tag.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/periods.h"
#include "demo/seniority.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "settlement/benefits/indemnity/ldf05.h"
#include "settlement/policies.h"
#include "settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

std::string day_number(rt::Date d) {
    return rt::num_text(static_cast<double>(d.day_number()));
}

class IndemnityTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        // Tables of the cases beside the demo's: 45 the first year and 20 further, and
        // first ranges that round to a half and above it.
        for (const demo::SeniorityBracketRow& b : std::vector<demo::SeniorityBracketRow>{
                 {"IX", 0, 1, 45},
                 {"IX", 1, 99, 20},
                 {"IY", 1, 99, 25},
                 {"IR", 0, 1, 300},
                 {"IQ", 0, 1, 302},
             }) {
            ASSERT_TRUE(demo::put_seniority_bracket(b)) << rt::driver_message();
        }
    }
    // The demo's settings of the indemnity and the case's own over them.
    void put_settings(const Settings& settings) {
        for (const auto& [name, value] : settings) put_variable("0420", name, value);
    }
    // The case's buffers: hire date, retirement date, monthly salary and the year's minimum.
    void place(rt::Date hired, rt::Date retired, double salary, double minimum_wage) {
        dates(retired - 11, retired);
        position("0420", salary);
        EMP.F_ANTIGUEDAD = hired;
        EMP.F_INGRESO = hired;
        VSY.SAL_MIN_LEGA = minimum_wage;
        TBC.REDONDEO = "U";
    }
    void add_line(const char* concept_code, double value, const char* manual) {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = concept_code;
        l.value = value;
        l.manual = manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    // The header's lines of a concept: "value days" each, or "none".
    std::string line_of(const std::string& concept_code) const {
        const std::string v = testkit::query_joined(
            "SELECT VALOR, ROUND(DIAS_PORC, 4) FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO = '" + concept_code + "' ORDER BY CNS",
            "{} {}");
        return v.empty() ? "none" : v;
    }
    bool traced(const std::string& text) const { return trace_has(text); }
};

const rt::Date kHugoHired = make_date(3, 23, 2021);
const rt::Date kHugoRetired = make_date(12, 11, 2026);
constexpr double kMinimum2026 = 1750905;
constexpr double kMinimum2025 = 1423500;

// The open-ended contract's days from the years of service and the seniority table.
TEST_F(IndemnityTest, OpenEndedContractsByTheSeniorityTable) {
    struct Case {
        const char* what;
        Settings settings;
        rt::Date hired, retired;
        double salary;
        double minimum_wage;
        std::string line;
    };
    const rt::Date mar2011 = make_date(3, 20, 2011), jun2020 = make_date(6, 9, 2020);
    // 1,260 days of service in 2025 (11 June 2022 to 10 December 2025, the day counted).
    const rt::Date jun2022 = make_date(6, 11, 2022), dec2025 = make_date(12, 10, 2025);
    // 180 days of service (11 June to 10 December 2026, the day counted).
    const rt::Date jun2026 = make_date(6, 11, 2026), dec2026 = make_date(12, 10, 2026);
    const Case cases[] = {
        // 2,059 days: 30 + 20 x 1,699 / 360 days at 90,000 (two decimals of years would
        // give 124.2 days and 11,178,000).
        {"E008 by the demo's legal rule",
         {},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "11195000.0 124.3889"},
        {"3,320 days from 2011 to 2020",
         {},
         mar2011,
         jun2020,
         2700000,
         kMinimum2026,
         "17500000.0 194.4444"},
        {"1,260 days in 2025", {}, jun2022, dec2025, 3000000, kMinimum2025, "8000000.0 80.0"},
        {"above ten minimum wages the other table: 20 + 15 x 2.5",
         {},
         jun2022,
         dec2025,
         15000000,
         kMinimum2025,
         "28750000.0 57.5"},
        // Equal to or above ten minimum wages takes the other table; a peso below does not.
        // 14,235,000 / 30 x 57.5 (20 + 15 x 2.5); 14,234,999 / 30 x 80 (30 + 20 x 2.5), to the
        // peso; E008's 2,059 days, 5.7194 years, at 17,509,050: 583,635 x (20 + 15 x 4.7194),
        // a peso below 583,634.97 x (30 + 20 x 4.7194).
        {"at ten minimum wages exactly, the other table",
         {},
         jun2022,
         dec2025,
         14235000,
         kMinimum2025,
         "27283750.0 57.5"},
        {"a peso under ten minimum wages, still the concept's table",
         {},
         jun2022,
         dec2025,
         14234999,
         kMinimum2025,
         "37959997.0 80.0"},
        {"ten minimum wages of 2026, E008's service",
         {},
         kHugoHired,
         kHugoRetired,
         17509050,
         kMinimum2026,
         "52989194.0 90.7917"},
        {"a peso under ten minimum wages of 2026",
         {},
         kHugoHired,
         kHugoRetired,
         17509049,
         kMinimum2026,
         "72597705.0 124.3889"},
        {"a first range of 45: (1,260 - 360) x 20 / 360 + 45",
         {{"Ldf:Tabla", "IX"}},
         jun2022,
         dec2025,
         3000000,
         kMinimum2025,
         "9500000.0 95.0"},
        {"less than a year: the first year whole",
         {{"Ldf:Tabla", "IX"}},
         jun2026,
         dec2026,
         2700000,
         kMinimum2026,
         "4050000.0 45.0"},
        {"less than a year in proportion",
         {{"Ldf:Tabla", "IX"}, {"Ldf:PriAnoProp", "S"}},
         jun2026,
         dec2026,
         2700000,
         kMinimum2026,
         "2025000.0 22.5"},
        {"22.5 days rounded by U",
         {{"Ldf:Tabla", "IX"}, {"Ldf:PriAnoProp", "S"}, {"Ldf:RedondearDias", "U"}},
         jun2026,
         dec2026,
         2700000,
         kMinimum2026,
         "2070000.0 23.0"},
        {"an exact half of hundreds sent down by A",
         {{"Ldf:Tabla", "IR"}, {"Ldf:PriAnoProp", "S"}, {"Ldf:RedondearDias", "A"}},
         jun2026,
         dec2026,
         2700000,
         kMinimum2026,
         "9000000.0 100.0"},
        {"above the half up by A",
         {{"Ldf:Tabla", "IQ"}, {"Ldf:PriAnoProp", "S"}, {"Ldf:RedondearDias", "A"}},
         jun2026,
         dec2026,
         2700000,
         kMinimum2026,
         "18000000.0 200.0"},
        {"hired ten years before the retirement: the third table",
         {{"Ldf:MnjAntg", "S"}, {"Ldf:NroAnos", "10"}, {"Ldf:OtrTbl3", "IX"}},
         make_date(3, 20, 2010),
         jun2020,
         2700000,
         kMinimum2026,
         "20650000.0 229.4444"},
        {"less than ten years: the concept's table",
         {{"Ldf:MnjAntg", "S"}, {"Ldf:NroAnos", "10"}, {"Ldf:OtrTbl3", "IX"}},
         mar2011,
         jun2020,
         2700000,
         kMinimum2026,
         "17500000.0 194.4444"},
        {"hired on or before a cut date",
         {{"Ldf:Fecha_Corte", day_number(mar2011)}, {"Ldf:OtrTbl3", "IX"}},
         mar2011,
         jun2020,
         2700000,
         kMinimum2026,
         "18850000.0 209.4444"},
        {"hired on or before both cut dates: the fourth table",
         {{"Ldf:Fecha_Corte", day_number(mar2011)},
          {"Ldf:Fecha_Corte2", day_number(mar2011)},
          {"Ldf:OtrTbl3", "IX"},
          {"Ldf:OtrTbl4", "IS"}},
         mar2011,
         jun2020,
         2700000,
         kMinimum2026,
         "12900000.0 143.3333"},
        {"the second cut date disabled",
         {{"Ldf:Fecha_Corte", day_number(mar2011)},
          {"Ldf:Fecha_Corte2", day_number(mar2011)},
          {"Ldf:OtrTbl3", "IX"},
          {"Ldf:OtrTbl4", "IS"},
          {"Ldf:ValiRelLab", "N"}},
         mar2011,
         jun2020,
         2700000,
         kMinimum2026,
         "18850000.0 209.4444"},
        {"hired after the cut date",
         {{"Ldf:Fecha_Corte", day_number(mar2011 - 1)}, {"Ldf:OtrTbl3", "IX"}},
         mar2011,
         jun2020,
         2700000,
         kMinimum2026,
         "17500000.0 194.4444"},
        {"direct days of the range of the years",
         {{"Ldf:TipoTabla", "SI"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "1800000.0 20.0"},
        {"CH under the threshold is direct days",
         {{"Ldf:TipoTabla", "CH"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "1800000.0 20.0"},
        {"CH above the threshold keeps the legal rule",
         {{"Ldf:TipoTabla", "CH"}},
         jun2022,
         dec2025,
         15000000,
         kMinimum2025,
         "28750000.0 57.5"},
        {"ten additional days from five years",
         {{"Ldf:DiasAdic", "10"}, {"Ldf:AnosAdic", "5"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "12095000.0 134.3889"},
        {"no additional days before six years",
         {{"Ldf:DiasAdic", "10"}, {"Ldf:AnosAdic", "6"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "11195000.0 124.3889"},
        {"the additional table over the years past five",
         {{"Ldf:Tbl_Adic", "IX"}, {"Ldf:Tbl_Cond", "A"}, {"Ldf:AnoTopAdc", "5"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "12490000.0 138.7778"},
        {"the additional table in months: the range of 68.6 months",
         {{"Ldf:Tbl_Adic", "IX"}, {"Ldf:Tbl_Cond", "S"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "12995000.0 144.3889"},
        {"an excess of 150 %",
         {{"Ldf:Por_ExcesoI", "150"}, {"Ldf:Operacion", "%"}, {"Ldf:CtrolExceso", "S"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "16792500.0 186.5833"},
        {"an excess factor on the value only",
         {{"Ldf:Por_ExcesoI", "2"}, {"Ldf:CtrolExceso", "S"}, {"Ldf:HrsExceso", "N"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "22390000.0 124.3889"},
        // The salary under the threshold of minimum wages also switches the excess on.
        {"an excess under the threshold",
         {{"Ldf:Por_ExcesoI", "150"}, {"Ldf:Operacion", "%"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "16792500.0 186.5833"},
        {"no excess without a threshold or control",
         {{"Ldf:Por_ExcesoI", "150"}, {"Ldf:Operacion", "%"}, {"Ldf:Nslmin", ""}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "11195000.0 124.3889"},
        {"the percentage form P",
         {{"Ldf:TpIndemnPana", "P"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "810000.0 0.3"},
        {"the percentage form A over all the days",
         {{"Ldf:TpIndemnPana", "A"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "55593000.0 617.7"},
        {"a table without the years: no line",
         {{"Ldf:Tabla", "IY"}},
         jun2026,
         dec2026,
         2700000,
         kMinimum2026,
         "none"},
        {"not computed",
         {{"Ldf:Npag", "S"}},
         kHugoHired,
         kHugoRetired,
         2700000,
         kMinimum2026,
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("0420");
        ASSERT_TRUE(demo::make_conceptvars_demo()) << rt::driver_message();
        GLO.QCVR.free();
        put_settings(c.settings);
        remove_lines();
        place(c.hired, c.retired, c.salary, c.minimum_wage);
        LDF05();
        EXPECT_EQ(line_of("0420"), c.line);
    }
}

// A special table named through an employee variable, which also sets the section.
TEST_F(IndemnityTest, ASpecialTableOfAnEmployeeVariable) {
    ASSERT_TRUE(
        db().exec("INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO) VALUES ('E008', "
                  "'TablaIndem', 'S1')"));
    put_settings({{"Ldf:EMVVariable", "TablaIndem"}, {"Ldf:TablaEsp", "IX"}, {"Ldf:Debug", "1"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_EQ(line_of("0420"), "12545000.0 139.3889");
    EXPECT_EQ(EMP.SECCION.clip(), "S1");

    // Without a range for 0 years the legal table stays.
    remove_lines();
    put_settings({{"Ldf:TablaEsp", "IY"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_EQ(line_of("0420"), "11195000.0 124.3889");
    EXPECT_TRUE(traced(" No encontro Tabla Especial liquida Legal TBD:TablaEsp IY"));
}

// The kind "I": the first year's and each further year's days from the range of the days.
TEST_F(IndemnityTest, TheRangeTableGivesBothDays) {
    ASSERT_TRUE(
        db().exec("INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, "
                  "VAR_IMP_02) VALUES ('RI', 0, 99999, 40, 25)"));
    put_settings({{"Ldf:TipoTabla", "I"}, {"Ldf:Tabla", "RI"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    // 40 + 25 x 1,699 / 360.
    EXPECT_EQ(line_of("0420"), "14218750.0 157.9861");

    remove_lines();
    put_settings({{"Ldf:Tabla", "RX"}, {"Ldf:Debug", "1"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_EQ(line_of("0420"), "none");
    EXPECT_TRUE(traced("por No encontrado en Tabla Politica ldf05"));
}

// The fixed-term contract pays the days left to its end. Art. 64 CST: "En los contratos a
// término fijo, el valor de los salarios correspondientes al tiempo que faltare para cumplir
// el plazo estipulado del contrato". Worked through 31 March with a term to 30 June, the time
// left is 1 April to 30 June: three commercial months, 90 days at 2,700,000 / 30 = 90,000 a
// day, 8,100,000; the 31st worked is no day left, so "Ldf:InDia31" changes nothing. A term
// to 28 February from 31 January leaves February's 28 days (2,520,000), or the whole
// commercial month of 30 when February is completed on the end date.
TEST_F(IndemnityTest, FixedTermContractsPayTheDaysLeft) {
    struct Case {
        const char* what;
        Settings settings;
        rt::Date retired, contract_end;
        std::string line;
    };
    const rt::Date mar31 = make_date(3, 31, 2026), jun30 = make_date(6, 30, 2026);
    const Case cases[] = {
        {"31 March to 30 June", {}, mar31, jun30, "8100000.0 90.0"},
        {"with the 31st", {{"Ldf:InDia31", "S"}}, mar31, jun30, "8100000.0 90.0"},
        {"15 March to 31 July",
         {},
         make_date(3, 15, 2026),
         make_date(7, 31, 2026),
         "12150000.0 135.0"},
        {"30 April to 31 May",
         {},
         make_date(4, 30, 2026),
         make_date(5, 31, 2026),
         "2700000.0 30.0"},
        {"ending on 28 February, the rule on the start",
         {},
         make_date(1, 31, 2027),
         make_date(2, 28, 2027),
         "2520000.0 28.0"},
        {"ending on 28 February, completed to 30",
         {{"Ldf:TpFechCtlFeb", "S"}},
         make_date(1, 31, 2027),
         make_date(2, 28, 2027),
         "2700000.0 30.0"},
        {"starting on 28 February, two days less of 32",
         {},
         make_date(2, 28, 2027),
         make_date(3, 30, 2027),
         "2700000.0 30.0"},
        {"a limit of days not reached: no excess",
         {{"Ldf:TopeDias", "90"}, {"Ldf:Por_ExcesoI", "150"}, {"Ldf:Operacion", "%"}},
         mar31,
         jun30,
         "8100000.0 90.0"},
        {"past the limit the excess",
         {{"Ldf:TopeDias", "88"}, {"Ldf:Por_ExcesoI", "150"}, {"Ldf:Operacion", "%"}},
         mar31,
         jun30,
         "12150000.0 135.0"},
        {"no excess on fixed-term contracts",
         {{"Ldf:TopeDias", "88"},
          {"Ldf:Por_ExcesoI", "150"},
          {"Ldf:Operacion", "%"},
          {"Ldf:CtrFijoExceso", "S"}},
         mar31,
         jun30,
         "8100000.0 90.0"},
        {"the line's days at least 100",
         {{"Ldf:Dias_pag", "10000"}},
         mar31,
         jun30,
         "8100000.0 100.0"},
        {"settled as open-ended",
         {{"Ldf:RevCtrFijo", "S"}},
         kHugoRetired,
         jun30,
         "11195000.0 124.3889"},
        {"five years of service make it open-ended",
         {{"Ldf:RevAntCtrFijo", "5"}},
         kHugoRetired,
         make_date(3, 22, 2027),
         "11195000.0 124.3889"},
        {"six years do not",
         {{"Ldf:RevAntCtrFijo", "6"}},
         kHugoRetired,
         make_date(3, 22, 2027),
         "9090000.0 101.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("0420");
        ASSERT_TRUE(demo::make_conceptvars_demo()) << rt::driver_message();
        GLO.QCVR.free();
        put_settings({{"Ldf:CrtFijo", "S"}});
        put_settings(c.settings);
        remove_lines();
        place(kHugoHired, c.retired, 2700000, kMinimum2026);
        EMP.F_VCMT_CONTR = c.contract_end;
        LDF05();
        EXPECT_EQ(line_of("0420"), c.line);
    }
    // Without an end date: the trace line whatever the debug switch, and no line.
    remove_lines();
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    EMP.F_VCMT_CONTR = rt::no_date;
    LDF05();
    EXPECT_EQ(line_of("0420"), "none");
    EXPECT_TRUE(traced("en cero No Liquidado"));
}

// Whether the retirement owes the indemnity, by its reason (who ended the contract, with a
// just cause or not) and the retirement's own mark, and what it pays by the contract's
// type: the open-ended table, the time a fixed term had left, a task's never under 15 days.
// E008 retires on 11 December 2026 at 2,700,000 (90,000 a day).
TEST_F(IndemnityTest, TheRetirementsReasonAndTheContractsTypeDecide) {
    struct Case {
        const char* what;
        const char* reason;
        const char* just_cause;  // the retirement's own mark
        const char* contract;
        rt::Date contract_end;
        std::string line;
    };
    const Case cases[] = {
        {"a dismissal without just cause", "01", "", "TI", rt::no_date, "11195000.0 124.3889"},
        {"a dismissal with just cause", "02", "", "TI", rt::no_date, "none"},
        {"a resignation", "03", "", "TI", rt::no_date, "none"},
        // The reason's own mark stands over the retirement's.
        {"a resignation marked with just cause", "03", "S", "TI", rt::no_date, "none"},
        {"a resignation for the employer's fault", "10", "", "TI", rt::no_date,
         "11195000.0 124.3889"},
        {"the fixed term ended", "04", "", "TF", make_date(12, 11, 2026), "none"},
        {"the trial period", "07", "", "TI", rt::no_date, "none"},
        {"a mutual agreement", "05", "", "TI", rt::no_date, "none"},
        // 12 December to 30 June: 19 + 180 days.
        {"a fixed term broken", "01", "", "TF", make_date(6, 30, 2027), "17910000.0 199.0"},
        // 12 December to 31 March: 19 + 90 days.
        {"a task broken with time left", "01", "", "OL", make_date(3, 31, 2027), "9810000.0 109.0"},
        {"a task broken ten days before its end", "01", "", "OL", make_date(12, 21, 2026),
         "1350000.0 15.0"},
        {"a task whose end nobody knows", "01", "", "OL", rt::no_date, "1350000.0 15.0"},
        // A reason the configuration lacks pays nothing, and is counted.
        {"an unknown reason", "99", "", "TI", rt::no_date, "none"},
        // A header without a reason is left to the concept's settings.
        {"no reason at all", "", "", "TI", rt::no_date, "11195000.0 124.3889"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        rt::reset_failure_count();
        place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
        LQE.MOT_RETIRO = c.reason;
        LQE.JUSTA_CAUSA = c.just_cause;
        EMP.TP_CONTR = c.contract;
        EMP.F_VCMT_CONTR = c.contract_end;
        LDF05();
        EXPECT_EQ(line_of("0420"), c.line);
        EXPECT_EQ(rt::failure_count(), std::string(c.reason) == "99" ? 1 : 0);
    }
    EXPECT_TRUE(
        traced("el retiro (02 Despido con justa causa, con justa causa) no causa "
               "indemnización"));
    EXPECT_TRUE(traced("el motivo de retiro 99 no existe (MTR)"));
}

// The indemnity against another concept of the settlement.
TEST_F(IndemnityTest, ComparedWithAnotherConcept) {
    put_settings({{"Ldf:Compara", "S"}, {"Ldf:CptoOtr", "0400"}});
    // The other concept higher: no line.
    add_line("0400", 12000000, "");
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_EQ(line_of("0420"), "none");
    EXPECT_EQ(line_of("0400"), "12000000.0 0.0");

    // Only the difference.
    remove_lines();
    put_settings({{"Ldf:TipComp", "C"}});
    add_line("0400", 8000000, "");
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_EQ(line_of("0420"), "3195000.0 124.3889");
    EXPECT_EQ(line_of("0400"), "8000000.0 0.0");

    // In full: the other concept's automatic line goes, its hand-entered line stays.
    remove_lines();
    put_settings({{"Ldf:TipComp", ""}});
    add_line("0400", 5000000, "");
    add_line("0400", 3000000, "1");
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_EQ(line_of("0420"), "11195000.0 124.3889");
    EXPECT_EQ(line_of("0400"), "3000000.0 0.0");
}

// A hand-entered line stands; "Ldf:Npag" hands it to the line writer again.
TEST_F(IndemnityTest, AHandEnteredLineStands) {
    for (const char* not_paid : {"", "S"}) {
        SCOPED_TRACE(not_paid);
        remove_lines();
        put_settings({{"Ldf:Npag", not_paid}});
        place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = kHugoRetired;
        l.concept_code = "0420";
        l.value = 500;
        l.days = 5;
        l.manual = "1";
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        {
            rt::OpenedHere lqd(LQD);
            ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0420'"));
            ASSERT_TRUE(LQD.next());
        }
        LDF05();
        // The line writer keeps a hand-entered line's days and gives it the base.
        EXPECT_EQ(line_of("0420"), "500.0 5.0");
        EXPECT_EQ(testkit::query_value("SELECT SAL_PRO FROM LQD WHERE CONCEPTO = '0420'"),
                  std::string(not_paid).empty() ? "0.0" : "2700000.0");
    }
}

// A salary window of no days and no days per year: no years of service, one trace line.
TEST_F(IndemnityTest, AWindowOfNoDaysGivesNoYears) {
    put_settings({{"Ldf:Dias_Indem", ""}, {"Ldf:F_IniAcu", day_number(kHugoRetired + 1)}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_TRUE(
        traced("LDF05 division por cero (dias por ano de servicio) Empleado E008 "
               "Concepto 0420"));
    // The range of 0 years: 30 the first year and 30 each further one.
    EXPECT_EQ(line_of("0420"), "15442500.0 171.5833");
}

// Absences come off the service days and show as discounted time.
TEST_F(IndemnityTest, AbsencesComeOffTheService) {
    ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-2026-008", make_date(6, 1, 2026), 30 * 7}))
        << rt::driver_message();
    put_settings(
        {{"Ldf:TipAu", "M"}, {"Ldf:APlicaAU", "T"}, {"RestaNoAcum", "S"}, {"RestaTodasAus", "S"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    ZELOT::MOD.LDV.TIEMP_DSCTO = 0;
    LDF05();
    const double absent = ZELOT::MOD.LDV.TIEMP_DSCTO;
    ASSERT_GT(absent, 0);
    EXPECT_EQ(ZELOT::MOD.AUSETTL, absent);
    const double days = 30 + 20 * (2059 - absent - 360) / 360;
    EXPECT_EQ(line_of("0420"), rt::num_text(rt::round_to(days * 90000, 1)) + ".0 " +
                                   rt::num_text(rt::round_to(days, 0.0001)));
}

// "EC2": the best month of a grouping's accumulations (a month of two fortnights of
// 1,350,000) and a fixed number of years.
TEST_F(IndemnityTest, TheBestMonthOfAGroupingAndFixedYears) {
    ASSERT_TRUE(demo::put_grouping({"IMES", "0001", "Salario del mes"}));
    GLO.QCAD.free();
    put_settings({{"Ldf:TpIndemn", "EC2"}, {"Ldf:Agrup_Cpt_AC", "IMES"}, {"Ldf:Ano_fijo", "3"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    // (3 x 360 - 360) x 20 / 360 + 30 days at 2,700,000 / 30.
    EXPECT_EQ(line_of("0420"), "6300000.0 70.0");
    EXPECT_EQ(ZELOT::MOD.LDV.SAL_PRO_CPT, 2700000);

    // No accumulations in the grouping: no salary and no line.
    remove_lines();
    put_settings({{"Ldf:Agrup_Cpt_AC", "NADA"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    LDF05();
    EXPECT_EQ(line_of("0420"), "none");
}

// The table variants of "Ldf:TpIndemn" on the lookup the seniority step leaves: tables
// "EI" by years (30 under 2, 60 for 2, 90 for 3, 100 for 5, 130 for 6) and "PP" by days
// (a rate of 15 up to 360 days, 19.23 above, stored times 100,000).
TEST_F(IndemnityTest, TheTableVariants) {
    for (const demo::SeniorityBracketRow& b : std::vector<demo::SeniorityBracketRow>{
             {"EI", 0, 1.99, 30},
             {"EI", 2, 2.99, 60},
             {"EI", 3, 3.99, 90},
             {"EI", 5, 5.99, 100},
             {"EI", 6, 6.99, 130},
             {"PP", 0, 360, 1500000},
             {"PP", 361, 9999, 1923000},
         }) {
        ASSERT_TRUE(demo::put_seniority_bracket(b)) << rt::driver_message();
    }
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    struct Case {
        const char* what;
        void (*variant)(indemnity::Ldf05&);
        const char* table;
        double years, days, table_days, found;  // Ano_Antg, Dias_T_T, Dias_TABLA, the range
        const char* limit;                      // "Ldf:DiasTope"
        double want;                            // the line's days, at 1,000 a day
    };
    const Case cases[] = {
        {"interpolated between 2 and 3 years", indemnity::ESPECIAL_, "EI", 2.25, 0, 0, 0, "", 67.5},
        {"a whole number of years", indemnity::ESPECIAL_, "EI", 2, 0, 0, 0, "", 60},
        {"under a year, in proportion", indemnity::ESPECIAL_, "EI", 0.5, 0, 0, 0, "", 15},
        {"the days of the range", indemnity::REPUBLICAD, "EI", 0, 500, 0, 45, "", 45},
        {"above the limit: two rates", indemnity::PANAMA, "PP", 0, 500, 0, 1923000, "360",
         140 * 19.23 / 360 + 15},
        {"below the limit", indemnity::PANAMA, "PP", 0, 300, 0, 1500000, "360", 12.5},
        {"no limit: all at the service's rate", indemnity::PANAMA, "PP", 0, 500, 0, 1923000, "",
         500 * 19.23 / 360},
        {"whole years and a fraction", indemnity::IND_TRUVEL, "PP", 0, 800, 720, 3000000, "",
         30 + 80.0 / 360},
        {"under the limit of a year", indemnity::IND_TRUVEL, "PP", 0, 200, 200, 3000000, "",
         200 * 30.0 / 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("0420");
        if (*c.limit != 0) put_variable("0420", "Ldf:DiasTope", c.limit);
        indemnity::Ldf05 p;
        p.TBD.TABLA_ANT = c.table;
        p.Ano_Antg = c.years;
        p.Dias_T_T = c.days;
        p.Dias_TABLA = c.table_days;
        p.DiaAno = 360;
        p.SlrDia = 1000;
        TAG.VAR_ANTG_01 = c.found;
        c.variant(p);
        EXPECT_NEAR(p.DIAS_PORC, c.want, 1e-9);
        EXPECT_NEAR(p.W_VALOR, c.want * 1000, 1e-6);
    }
    // Through the policy: E008's 2,059 days are 5.7194 years, 100 + 30 x 0.7194 days.
    remove_settings("0420");
    put_settings({{"Ldf:TpIndemn", "E"}});
    place(kHugoHired, kHugoRetired, 2700000, kMinimum2026);
    TBC.TABLA = "EI";
    LDF05();
    EXPECT_EQ(line_of("0420"), "10942500.0 121.5833");
}

}  // namespace
