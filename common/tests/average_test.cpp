// The salary average over periods: period selection, summation with signs and
// percentages, proration, excess review, zero-percentage concepts, the one-statement
// route, the detail file, the message switch and the hours rounding.
#include "demo/average.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/bram.h"
#include "common/employee_reads.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/hsl.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kAverageTestEmployee = "E100";
constexpr const char* kAverageTestGrouping = "PROM";
constexpr const char* kAverageTestConcept = "0100";  // the average concept being computed

void reset_context() {
    GLO.QCVR.free();
    GLO.QACU.free();
    GLO.QCAD.free();
    GLO.QCPR.free();
    GLO.ACUANOINI = "";
    GLO.ACUMESINI = "";
    GLO.FORMATFECHA = "";
    GLO.STRING = "";
    GLO.IND_CONVENIO = "";
    GLO.CONVENIO = "";
    GLO.QPTOI.free();
    GLO.QPTOI.buffer = QptoiEntry{};
    WEP.TMPFILE = "";
    WEP.DESTINO = "";
}

class AverageTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset_context();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = kAverageTestConcept;
        LQE.clear();
        EMPZ.clear();
        NOM.clear();
        EMP.clear();
        EMP.EMPLEADO = kAverageTestEmployee;
        EMP.NOMBRE = "Carla";
        EMP.APELLIDO = "Pérez";
        EMP.DOCTO_IDENT = "1010";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        EMP.ESTADO = "A";
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 8;
        TNM.DIAS_P = 30;
    }
    void TearDown() override {
        reset_context();
        testkit::DbTest::TearDown();
    }

    // A closed monthly period of payroll 01/01.
    static void month(long year, long m, std::string kind = "") {
        demo::PeriodRow p;
        p.year = rt::num_text(year);
        p.month = rt::format_number(static_cast<double>(m), "@N02");
        p.period = "1";
        p.first_day = make_date(m, 1, year);
        p.last_day = make_date(m + 1, 0, year);
        p.state = "1";
        p.kind = std::move(kind);
        p.accounting_month = p.month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    static void period(long year, long m, const char* prd, rt::Date first, rt::Date last) {
        demo::PeriodRow p;
        p.year = rt::num_text(year);
        p.month = rt::format_number(static_cast<double>(m), "@N02");
        p.period = prd;
        p.first_day = first;
        p.last_day = last;
        p.state = "1";
        p.accounting_month = p.month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    struct Acu {
        const char* concept_code;
        long year, month;
        double value, hours;
        rt::Date on = rt::no_date;  // the accumulation date; none: the last day of the month
        const char* contract = "";
        const char* period = "1";
    };
    static void acu(const Acu& a) {
        demo::AccumulationRow r;
        r.employee = kAverageTestEmployee;
        r.concept_code = a.concept_code;
        r.year = rt::num_text(a.year);
        r.month = rt::format_number(static_cast<double>(a.month), "@N02");
        r.period = a.period;
        r.value = a.value;
        r.hours = a.hours;
        r.contract = a.contract;
        const rt::Date on = a.on ? a.on : make_date(a.month + 1, 0, a.year);
        ASSERT_TRUE(demo::put_dated_accumulation(r, on)) << rt::driver_message();
    }
    static void group(const char* concept_code, double percent, const char* sign = "+") {
        ASSERT_TRUE(demo::put_grouping(
            {kAverageTestGrouping, concept_code, "Base promedio", sign, percent}))
            << rt::driver_message();
    }
    // February's and April's accumulations of one grouping (1,000 and 2,000) and the range from
    // February's last day to April's first: each month touches the range at one day.
    void months_touching_the_range(rt::Date& from, rt::Date& to) {
        group("0001", 100);
        month(2026, 2);
        month(2026, 4);
        acu({"0001", 2026, 2, 1000, 0});
        acu({"0001", 2026, 4, 2000, 0});
        from = make_date(2, 28, 2026);
        to = make_date(4, 1, 2026);
    }
    static void variable(const std::string& name, const std::string& value,
                         const std::string& concept_code = kAverageTestConcept) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    static void salary(rt::Date from, double amount) {
        demo::SalaryRow r;
        r.employee = kAverageTestEmployee;
        r.from = from;
        r.salary = amount;
        ASSERT_TRUE(demo::put_salary(r)) << rt::driver_message();
    }
    static double average(rt::Date from, rt::Date to, std::uint8_t kind, std::uint8_t quiet = 0,
                          std::uint8_t debug = 0) {
        return O_SALPRO(kAverageTestGrouping, kAverageTestEmployee, "01", "01", from, to, kind,
                        quiet, 0, debug);
    }
    std::vector<std::string> lines_with(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : trace()) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
    // Both totals of the last call, as its closing trace line tells them.
    struct Totals {
        double hours = -1, value = -1;
    };
    Totals last_totals() const {
        Totals t;
        const auto lines = lines_with("------------ FIN O_salpro");
        if (lines.empty()) return t;
        const std::string& l = lines.back();
        const std::string h = " TOTALES HORAS ", v = " TOTALES VALORES ";
        const auto hp = l.find(h), vp = l.find(v);
        t.hours = rt::to_number(l.substr(hp + h.size(), vp - hp - h.size()));
        t.value = rt::to_number(l.substr(vp + v.size(), l.find(" HORA INICIAL") - vp - v.size()));
        return t;
    }
};

const rt::Date kMar1 = make_date(3, 1, 2026), kMar31 = make_date(3, 31, 2026);

// ---- Routes and kinds ------------------------------------------------------------------------

TEST_F(AverageTest, EachRouteSumsSignsAndPercentagesAndTheKindChoosesTheTotal) {
    month(2026, 3);
    group("0001", 100);
    group("0002", 50, "-");
    acu({"0001", 2026, 3, 1000000, 240});
    acu({"0002", 2026, 3, 200000, 16});
    struct Case {
        const char* route;  // "SYS:O_SalFuncion"
        std::uint8_t kind;
        double result, hours_total, value_total;
    } cases[] = {
        // The rows' route sums value and hours together.
        {"N", 0, 900000, 232, 900000},
        {"N", 1, 232, 232, 900000},
        // The statement returns the total of the kind only, the other one stays 0.
        {"S", 0, 900000, 0, 900000},
        {"S", 1, 232, 232, 0},
    };
    for (const auto& c : cases) {
        parameter("SYS:O_SalFuncion", c.route);
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, c.kind, 0, 1), c.result) << c.route << c.kind;
        const Totals t = last_totals();
        EXPECT_DOUBLE_EQ(t.hours, c.hours_total) << c.route << c.kind;
        EXPECT_DOUBLE_EQ(t.value, c.value_total) << c.route << c.kind;
    }
}

TEST_F(AverageTest, DateLiteralsTakeTheDatabasesFormWhateverTheDatePictureSays) {
    month(2026, 3);
    group("0001", 100);
    acu({"0001", 2026, 3, 1000000, 240});
    // "@D10" and "@D6" are offered by the parameter for people's dates; the statements
    // still select the same rows.
    for (const char* route : {"N", "S"}) {
        parameter("SYS:O_SalFuncion", route);
        for (const char* picture : {"@D12", "@D10", "@D6"}) {
            parameter("Sys:FormatFecha", picture);
            EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 1000000) << route << picture;
            GLO.FORMATFECHA = picture;
            EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 1000000) << route << picture;
            GLO.FORMATFECHA = "";
        }
    }
}

TEST_F(AverageTest, CurrentContractOnlyLeavesOutTheEarlierContract) {
    group("0001", 100);
    acu({"0001", 2026, 2, 400000, 0, make_date(2, 27, 2026), "C-1"});
    acu({"0001", 2026, 3, 600000, 0, kMar31, "C-2"});
    EMP.NROCONTRATO = "C-2";
    struct Case {
        const char* route;
        double result;
    } cases[] = {{"S", 1000000}, {"C", 600000}, {"c", 600000}};
    for (const auto& c : cases) {
        parameter("SYS:O_SalFuncion", c.route);
        EXPECT_DOUBLE_EQ(average(make_date(2, 1, 2026), kMar31, 0), c.result) << c.route;
    }
}

TEST_F(AverageTest, RowsOfTheGroupingsPeriodsOnlyWithTheirPayrollAndCurrency) {
    month(2026, 2);
    month(2026, 3);
    group("0001", 100);
    acu({"0001", 2026, 2, 100000, 10});
    acu({"0009", 2026, 3, 999999, 99});  // not in the grouping
    demo::AccumulationRow r;
    r.employee = kAverageTestEmployee;
    r.concept_code = "0001";
    r.year = "2026";
    r.month = "03";
    r.period = "1";
    r.value = 300000;
    r.hours = 30;
    r.value_other_currency = 75;
    r.hours_other_currency = 3;
    ASSERT_TRUE(demo::put_dated_accumulation(r, kMar31));
    // Another payroll's row is left out.
    r.period = "2";
    r.payroll_type = "02";
    r.value = 50000;
    r.value_other_currency = 7;
    ASSERT_TRUE(demo::put_dated_accumulation(r, kMar31));
    // Only March lies in the range: February ends before it starts.
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 300000);
    EXPECT_DOUBLE_EQ(average(make_date(2, 1, 2026), kMar31, 1), 40);
    // The other currency's columns, from the table and from the cache.
    EXPECT_DOUBLE_EQ(
        O_SALPRO(kAverageTestGrouping, kAverageTestEmployee, "01", "01", kMar1, kMar31, 0, 0, 1),
        75);
    parameter("liq:CargaAcu", "S");
    O_CARGARACU(kMar1, kMar31, kAverageTestEmployee, "1");
    EXPECT_DOUBLE_EQ(
        O_SALPRO(kAverageTestGrouping, kAverageTestEmployee, "01", "01", kMar1, kMar31, 1, 0, 1),
        3);
}

// ---- Period selection ------------------------------------------------------------------------

TEST_F(AverageTest, PeriodsTouchingTheRangeAtOneDayCountOnlyWithTheInclusiveFilter) {
    rt::Date from, to;
    months_touching_the_range(from, to);
    struct Case {
        const char* filter;   // "O_salproFilCPR"
        const char* revisit;  // "O_salproRevTodPrd"
        double result;
    } cases[] = {{"N", "", 0}, {"S", "", 2000}, {"S", "S", 3000}};
    for (const auto& c : cases) {
        parameter("O_salproFilCPR", c.filter);
        variable("O_salproRevTodPrd", c.revisit);
        month(2026, 2, "N");  // a period kind: a period that began before the range is dropped
        EXPECT_DOUBLE_EQ(average(from, to, 0, 1), c.result) << c.filter << c.revisit;
    }
}

// A switch is read as its field of four characters keeps it: cut at its width, then clipped.
TEST_F(AverageTest, ASwitchLongerThanItsFieldIsReadCutAtItsWidth) {
    rt::Date from, to;
    months_touching_the_range(from, to);
    parameter("O_salproFilCPR", "S");
    struct Case {
        const char* revisit;  // "O_salproRevTodPrd"
        double result;
    } cases[] = {{"S   X", 3000}, {"s", 3000}, {"SX", 2000}, {"  S", 2000}, {"S\xc3\xa9", 2000}};
    for (const auto& c : cases) {
        variable("O_salproRevTodPrd", c.revisit);
        month(2026, 2, "N");
        EXPECT_DOUBLE_EQ(average(from, to, 0, 1), c.result) << c.revisit;
    }
}

TEST_F(AverageTest, PeriodsMatchPayrollAndKindInAnyCaseAndTheAccountingMonthRuleSkipsTheRange) {
    group("0001", 100);
    struct Case {
        const char* period_type;                // of the period in CPR
        const char* asked_type;                 // of the call
        const char* rule;                       // "O_salproVaFantg"
        const char* kind;                       // of the period
        const char* selected;                   // periods the call takes
        rt::Date first = kMar1, last = kMar31;  // of the period; the range is March
        const char* accounting_month = "03";
    } cases[] = {
        {"0A", "0a", "", "", "1"},
        {"0a", "0A", "", "", "1"},
        {"0A", "0B", "", "", "0"},
        {"0A", "0A ", "", "", "1"},
        {"ÑU", "ñu", "", "", "1"},
        {"ñu", "ÑU", "", "", "1"},
        {"ñu", "ñv", "", "", "0"},
        {"ñu", "NU", "", "", "0"},
        // The rule drops the periods of kind "D", written in either case.
        {"01", "01", "DF", "d", "0"},
        {"01", "01", "DF", "D", "0"},
        {"01", "01", "DF", "N", "1"},
        // A period that ends before the range is out, unless the rule takes the periods of
        // the range's accounting month whatever their dates.
        {"01", "01", "", "", "0", make_date(2, 1, 2026), make_date(2, 28, 2026)},
        {"01", "01", "MC", "", "1", make_date(2, 1, 2026), make_date(2, 28, 2026)},
        {"01", "01", "MC", "", "0", kMar1, kMar31, "02"},
    };
    for (const bool cached : {false, true}) {
        parameter("liq:CargaAcu", cached ? "S" : "N");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(cached ? "cached " : "") + c.period_type + "/" + c.asked_type +
                         " " + c.rule + " " + c.kind + " " + trace_date(c.first) + " " +
                         c.accounting_month);
            ASSERT_TRUE(testkit::DbTest::db().exec("DELETE FROM CPR"));
            demo::PeriodRow p;
            p.payroll_type = c.period_type;
            p.year = "2026";
            p.month = "03";
            p.period = "1";
            p.first_day = c.first;
            p.last_day = c.last;
            p.state = "1";
            p.kind = c.kind;
            p.accounting_month = c.accounting_month;
            ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
            variable("O_salproVaFantg", c.rule);
            GLO.QCPR.free();
            if (cached) O_CARGARCPR();
            O_SALPRO(kAverageTestGrouping, kAverageTestEmployee, c.asked_type, "01", kMar1, kMar31,
                     0, 1, 0, 1);
            const auto lines = lines_with(" FIN CARGAR_CPR Records(QCPRL) ");
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().substr(0, lines.back().find(" O_salproVaFantg")),
                      std::string(" FIN CARGAR_CPR Records(QCPRL) ") + c.selected);
        }
    }
}

TEST_F(AverageTest, NoPeriodWarnsUnlessQuietAndTheMessageSwitchIsCachedOnce) {
    group("0001", 100);
    const std::string warning = " Periodos no encontrados ";
    struct Case {
        const char* flag;       // character 199 of GLO.BOTON before the first call
        const char* parameter;  // "O_salproMensaje"
        std::size_t warnings;   // over two calls
        const char* flag_after;
    } cases[] = {
        {" ", "0", 2, "0"},  // a switch of 0 keeps warning call after call
        {" ", "", 2, "0"},  {" ", "1", 0, "1"}, {" ", "2", 2, "2"},
        {"X", "1", 2, "X"},  // an older mark of 0: the parameter is not read again
        {"1", "0", 0, "1"},
    };
    for (const auto& c : cases) {
        parameter("O_salproMensaje", c.parameter);
        GLO.BOTON = std::string(198, ' ') + c.flag;
        const std::size_t before = lines_with(warning).size();
        EXPECT_EQ(average(kMar1, kMar31, 0), 0);
        EXPECT_EQ(average(kMar1, kMar31, 0), 0);
        EXPECT_EQ(lines_with(warning).size() - before, c.warnings) << c.flag << c.parameter;
        EXPECT_EQ(GLO.BOTON.at(199), c.flag_after) << c.flag << c.parameter;
    }
    // A flag changed between two calls counts in the second.
    for (const auto& [first, second, warnings] :
         {std::tuple{"X", "1", std::size_t{1}}, std::tuple{"1", "0", std::size_t{1}}}) {
        const std::size_t before = lines_with(warning).size();
        GLO.BOTON = std::string(198, ' ') + first;
        average(kMar1, kMar31, 0);
        GLO.BOTON = std::string(198, ' ') + second;
        average(kMar1, kMar31, 0);
        EXPECT_EQ(lines_with(warning).size() - before, warnings) << first << second;
    }
    // The quiet argument silences it whatever the switch.
    GLO.BOTON = "";
    const std::size_t before = lines_with(warning).size();
    parameter("O_salproMensaje", "0");
    average(kMar1, kMar31, 0, 1);
    EXPECT_EQ(lines_with(warning).size(), before);
    ASSERT_FALSE(lines_with(warning).empty());
    EXPECT_EQ(lines_with(warning).front(),
              " Para Empleado E100 Periodos no encontrados  Revise calendarios DEL 01.03.2026 AL "
              "31.03.2026 en el concepto 0100");
}

TEST_F(AverageTest, AGroupingWithoutConceptsGivesZeroAndSaysSo) {
    month(2026, 3);
    acu({"0001", 2026, 3, 1000, 8});
    EXPECT_EQ(average(kMar1, kMar31, 0), 0);
    EXPECT_EQ(lines_with("sin conceptos"),
              std::vector<std::string>{" En O_salpro Para Empleado E100 Agrupacion PROM sin "
                                       "conceptos - Revise en el concepto 0100"});
}

// ---- Caches ----------------------------------------------------------------------------------

TEST_F(AverageTest, CachesGiveTheTablesFiguresAndAreDroppedUnlessKept) {
    month(2026, 3);
    group("0001", 100);
    group("0002", 100, "-");
    acu({"0001", 2026, 3, 500000, 80});
    acu({"0002", 2026, 3, 20000, 0});
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 480000);

    O_CARGARCAD();
    O_CARGARCPR();
    O_CARGARACU(kMar1, kMar31, kAverageTestEmployee, "1");
    ASSERT_GT(GLO.QACU.records(), 0);
    // The default "liq:CargaAcu" = "N": the call empties the three caches.
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 480000);
    EXPECT_EQ(GLO.QACU.records() + GLO.QCAD.records() + GLO.QCPR.records(), 0);

    parameter("liq:CargaAcu", "S");
    O_CARGARCAD();
    O_CARGARCPR();
    O_CARGARACU(kMar1, kMar31, kAverageTestEmployee, "1");
    // The cache alone is read: a change of the table afterwards is not seen.
    acu({"0001", 2026, 3, 500001, 80});
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 480000);
    EXPECT_GT(GLO.QACU.records(), 0);
    EXPECT_FALSE(CPR.is_open());
    EXPECT_FALSE(CAD.is_open());
    EXPECT_FALSE(ACU.is_open());

    // A range that starts before the cache's first month drops the accumulations.
    EXPECT_DOUBLE_EQ(average(make_date(1, 1, 2024), kMar31, 0), 480001);
    EXPECT_EQ(GLO.QACU.records(), 0);
    EXPECT_EQ(lines_with(" ******* OJO o_salpro ACU INI  202401 ACU FIN 202503").size(), 1u);
}

TEST_F(AverageTest, InsideARunTheCacheSwitchIsReadAgainOnlyWhenItsKeptReadWouldBe) {
    month(2026, 3);
    group("0001", 100);
    acu({"0001", 2026, 3, 500000, 80});
    parameter("liq:CargaAcu", "S");
    const std::string process = WEP.PROCESO.str();
    params::KeptParameters run;
    // Whether a call with the caches loaded left them: "S" keeps them, "N" empties them.
    const auto caches_kept = [] {
        O_CARGARCAD();
        O_CARGARCPR();
        O_CARGARACU(kMar1, kMar31, kAverageTestEmployee, "1");
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 500000);
        return GLO.QACU.records() > 0;
    };
    const struct {
        const char* name;
        std::function<void()> before;
        bool kept;
    } steps[] = {
        {"first call of the run", [] {}, true},
        // The row changed behind the run: kept as the run read it, as the parameter keeps it.
        {"changed in the table", [] { parameter("liq:CargaAcu", "N"); }, true},
        {"the run's reads forgotten", [] { params::forget_kept_parameters(); }, false},
        {"changed back, kept", [] { parameter("liq:CargaAcu", "S"); }, false},
        {"another process", [] { WEP.PROCESO = "Otro:Proceso"; }, true},
        // Its read changed what the first process kept of the row: read again there.
        {"the first process again", [&] { WEP.PROCESO = process; }, true},
        {"kept in it", [] { parameter("liq:CargaAcu", "N"); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        EXPECT_EQ(caches_kept(), step.kept);
    }
    WEP.PROCESO = process;
}

TEST_F(AverageTest, TablesTheCallerHadOpenStayOpenAndTheEmployeesHoursPerDayAreLeft) {
    month(2026, 3);
    group("0001", 100);
    acu({"0001", 2026, 3, 500000, 80});
    ASSERT_TRUE(CPR.open());
    average(kMar1, kMar31, 0);
    EXPECT_TRUE(CPR.is_open());
    EXPECT_FALSE(CAD.is_open());
    EXPECT_EQ(TNM.HRS_DIA, 8);
    // Another payroll type in the buffer: the employee's is read.
    ASSERT_TRUE(demo::put_payroll_type({"01", "Mensual", 240, 7.5, 30}));
    TNM.clear();
    TNM.TIPO_NOM = "02";
    TNM.HRS_DIA = 4;
    average(kMar1, kMar31, 0);
    EXPECT_EQ(TNM.TIPO_NOM.clip(), "01");
    EXPECT_EQ(TNM.HRS_DIA, 7.5);
}

// ---- Hours rounding and divisions by zero ------------------------------------------------------

TEST_F(AverageTest, HoursRoundedToHundredthsOfADay) {
    month(2026, 3);
    group("0001", 100);
    struct Case {
        const char* adjust;  // "AjustHrsACU"
        double hours, result;
    } cases[] = {{"S", 100, 100}, {"S", 101, 101.04}, {"", 101, 101}, {"s", 7, 7.04}};
    for (const auto& c : cases) {
        variable("AjustHrsACU", c.adjust);
        acu({"0001", 2026, 3, 1000, c.hours});
        EXPECT_NEAR(average(kMar1, kMar31, 1), c.result, 1e-9) << c.adjust << " " << c.hours;
        // The value is never adjusted.
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 1000);
    }
}

TEST_F(AverageTest, DivisionsByZeroGiveZeroAndOneTraceLine) {
    month(2026, 3);
    group("0001", 100);
    group("0040", 0);
    acu({"0001", 2026, 3, 1000, 101});
    acu({"0040", 2026, 3, 150000, 10});
    variable("AjustHrsACU", "S");
    variable("O_prom:RevExceso", "S");
    salary(make_date(1, 1, 2026), 2400000);
    EMP.F_ULT_SALAR = make_date(1, 1, 2026);
    TNM.HRS_DIA = 0;
    // No hours per day: the hours cannot be turned into days, and no hourly salary.
    EXPECT_EQ(average(kMar1, kMar31, 1), 0);
    // Without an hourly salary the excess review does not apply: the 0 % row adds nothing.
    EXPECT_EQ(average(kMar1, kMar31, 0), 1000);
    const auto lines = lines_with("DIVISION POR CERO");
    ASSERT_EQ(lines.size(), 3u);  // the hourly salary twice, the hours per day once
    for (const auto& l : lines) {
        EXPECT_NE(l.find("O_SALPRO"), std::string::npos) << l;
        EXPECT_NE(l.find("EMPLEADO E100"), std::string::npos) << l;
        EXPECT_NE(l.find("CONCEPTO 0100"), std::string::npos) << l;
    }
}

// ---- Row adjustments ---------------------------------------------------------------------------

TEST_F(AverageTest, ProrationOfAPeriodTheRangeOrTheSeniorityCuts) {
    group("0001", 100);
    struct Case {
        const char* rule;      // "O_salproVaFantg"
        const char* calendar;  // "TipCldProrreteo"
        rt::Date first, last;  // the period
        rt::Date seniority, from;
        double value;  // of 300000
    } cases[] = {
        // Days of the period from the start of the range on.
        {"FI", "", make_date(4, 1, 2026), make_date(4, 30, 2026), make_date(1, 1, 2020),
         make_date(4, 11, 2026), 200000},
        {"FI", "", make_date(4, 1, 2026), make_date(4, 30, 2026), make_date(1, 1, 2020),
         make_date(4, 1, 2026), 300000},
        // From the seniority date on, in both counts.
        {"D", "", make_date(4, 1, 2026), make_date(4, 30, 2026), make_date(4, 6, 2026),
         make_date(4, 11, 2026), 240000},
        // A commercial month of 30 days: 11 of the 30 days from the 20th of March.
        {"FIC", "C", make_date(3, 16, 2026), make_date(3, 31, 2026), make_date(3, 5, 2026),
         make_date(3, 20, 2026), 110000},
        // February filled up to 30 days: 16 of its 28 from the 15th.
        {"FIC", "C", make_date(2, 16, 2026), make_date(2, 28, 2026), make_date(2, 10, 2026),
         make_date(2, 15, 2026), 300000.0 * 16 / 28},
        // A period over two months is never prorated.
        {"FI", "", make_date(4, 26, 2026), make_date(5, 25, 2026), make_date(1, 1, 2020),
         make_date(4, 28, 2026), 300000},
        // No rule: nothing is prorated.
        {"", "", make_date(4, 1, 2026), make_date(4, 30, 2026), make_date(1, 1, 2020),
         make_date(4, 11, 2026), 300000},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testkit::DbTest::db().exec("DELETE FROM CPR; DELETE FROM ACU"));
        const long m = rt::month_of(c.first), y = rt::year_of(c.first);
        period(y, m, "2", c.first, c.last);
        acu({"0001", y, m, 300000, 120, c.last, "", "2"});
        variable("O_salproVaFantg", c.rule);
        variable("TipCldProrreteo", c.calendar);
        EMP.F_ANTIGUEDAD = c.seniority;
        TBC.PRORRATEO = 0;
        EXPECT_NEAR(average(c.from, c.last, 0), c.value, 1e-6) << c.rule << " " << c.from;
        EXPECT_NEAR(average(c.from, c.last, 1), 120 * c.value / 300000, 1e-9) << c.rule;
    }
}

TEST_F(AverageTest, ExcessReviewKeepsOnlyWhatExceedsTheOrdinaryPay) {
    month(2026, 3);
    group("0040", 0);  // listed at 0 % to count its excess only
    variable("O_prom:RevExceso", "S");
    // 2,400,000 over 30 days of 8 hours: 10,000 an hour.
    salary(make_date(1, 1, 2026), 2400000);
    EMP.F_ULT_SALAR = make_date(1, 1, 2026);
    struct Case {
        double value;
        std::uint8_t kind;
        double result;
    } cases[] = {
        {150000, 0, 50000}, {150000, 1, 10},  // at 100 %, hours unchanged
        {90000, 0, 0},      {90000, 1, 0},    // nothing over the ordinary pay
        {150000, 3, 0},                       // kind 3 never reviews excess: 0 % adds nothing
    };
    for (const auto& c : cases) {
        acu({"0040", 2026, 3, c.value, 10});
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, c.kind), c.result)
            << c.value << " kind " << int(c.kind);
    }
    // The zero percentage of a summed row is reported, unless the review made it 100 %.
    EXPECT_EQ(lines_with("!!!!! ATENCION PORCENTAJE EN ZERO QCADL:CONCEPTO 0040").size(), 1u);
}

TEST_F(AverageTest, ExcessReviewBTakesTheVacationHoursOfTheRowsPeriod) {
    month(2026, 3);
    month(2026, 4);
    group("0145", 100);
    variable("O_prom:RevExceso", "B");
    variable("O_Prom:MnjCptoVAC", "S");
    variable("O_Prom:CptoVAC", "S", "0145");
    acu({"0145", 2026, 3, 800000, 80});
    acu({"0145", 2026, 4, 800000, 80});
    // Five days paid in March (16-20 March), ten in April of which four in the range.
    ASSERT_TRUE(demo::put_vacation({0, kAverageTestEmployee, 2025, 1, make_date(3, 16, 2026),
                                    make_date(3, 21, 2026), 5, "1", "2026", "03", "1", rt::Date{},
                                    0, rt::Date{}, rt::Date{}}));
    ASSERT_TRUE(demo::put_vacation({0, kAverageTestEmployee, 2025, 2, make_date(4, 27, 2026),
                                    make_date(5, 7, 2026), 10, "1", "2026", "04", "1", rt::Date{},
                                    0, rt::Date{}, rt::Date{}}));
    EXPECT_DOUBLE_EQ(average(kMar1, make_date(4, 30, 2026), 1), 40 + 32);
    EXPECT_DOUBLE_EQ(average(kMar1, make_date(4, 30, 2026), 0), 400000 + 320000);
}

TEST_F(AverageTest, VacationsEnjoyedInTheRangeButPaidOutsideItAreAddedAtTheirSalary) {
    month(2026, 2);
    month(2026, 3);
    group("0001", 100);
    group("0145", 100);
    // The vacation check runs once a row has met the vacation review.
    variable("O_prom:RevExceso", "B");
    variable("O_Prom:MnjCptoVAC", "S");
    variable("O_Prom:CptoVAC", "0145");      // the vacation concept of the average
    salary(make_date(1, 1, 2026), 2400000);  // 10,000 an hour
    acu({"0001", 2026, 3, 1000000, 240});
    struct Case {
        const char* paid_month;
        double value, hours;
    } cases[] = {
        // Paid in February, outside the range: five days of 23-27 March at 8 hours.
        {"02", 1000000 + 400000, 240 + 40},
        // Paid in March: summed with its period already.
        {"03", 1000000, 240},
        // Not paid in a period.
        {"", 1000000, 240},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(demo::put_vacation({1, kAverageTestEmployee, 2025, 1, make_date(3, 23, 2026),
                                        make_date(3, 28, 2026), 5, "1", *c.paid_month ? "2026" : "",
                                        c.paid_month, *c.paid_month ? "1" : "", rt::Date{}, 0,
                                        rt::Date{}, rt::Date{}}));
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), c.value) << c.paid_month;
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 1), c.hours) << c.paid_month;
    }
}

// ---- Agreements and re-liquidations
// ---------------------------------------------------------------

TEST_F(AverageTest, InAgreementModeTheAgreementsMovementIsSummed) {
    month(2026, 3);
    group("0001", 100);
    acu({"0001", 2026, 3, 999, 9});  // the accumulations are not read
    auto movement = [](const char* agreement, std::int32_t contract, double value) {
        demo::MovementRow m;
        m.employee = kAverageTestEmployee;
        m.concept_code = "0001";
        m.value = value;
        m.hours = value / 10000;
        m.agreement = agreement;
        m.agreement_contract = contract;
        m.year = "2026";
        m.month = "03";
        m.period = "1";
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    };
    movement("CONV1", 7, 300000);
    movement("CONV1", 8, 50000);
    movement("CONV2", 7, 20000);
    // A loaded period cache is discarded: the calendar is read.
    parameter("liq:CargaAcu", "S");
    GLO.QCPR.buffer = QcprEntry{};
    GLO.QCPR.buffer.ANO = "1999";
    GLO.QCPR.add();
    GLO.IND_CONVENIO = "1";
    GLO.CONVENIO = "CONV1";
    struct Case {
        std::int32_t contract;
        std::uint8_t other_currency;  // not applied to the movement
        double result;
    } cases[] = {{7, 0, 300000}, {0, 0, 350000}, {7, 1, 300000}};
    for (const auto& c : cases) {
        EMPZ.CNSEMPZ = c.contract;
        EXPECT_DOUBLE_EQ(O_SALPRO(kAverageTestGrouping, kAverageTestEmployee, "01", "01", kMar1,
                                  kMar31, 0, 0, c.other_currency),
                         c.result)
            << c.contract;
        EXPECT_EQ(GLO.QCPR.records(), 0);
    }
    // Outside agreement mode, and with no outside code to keep it, the agreement is dropped.
    GLO.IND_CONVENIO = "0";
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 999);
    EXPECT_TRUE(GLO.CONVENIO.blank());
}

TEST_F(AverageTest, AReliquidationAddsThePeriodOfTheFirstSettlementOnce) {
    group("0001", 100);
    group("0002", 100, "-");
    period(2026, 2, "01", make_date(2, 1, 2026), make_date(2, 28, 2026));
    period(2026, 3, "01", kMar1, kMar31);
    acu({"0001", 2026, 2, 700000, 0, rt::no_date, "", "01"});
    acu({"0002", 2026, 2, 100000, 0, rt::no_date, "", "01"});
    acu({"0001", 2026, 3, 500000, 0, rt::no_date, "", "01"});
    // The settlement being re-liquidated took its accumulations from February.
    ASSERT_TRUE(LQE.open());
    LQE.clear();
    LQE.EMPLEADO = kAverageTestEmployee;
    LQE.PER_PRO_ACUM = "20260201";
    ASSERT_TRUE(LQE.add());
    const std::int32_t first = LQE.CNS;
    LQE.close();
    LQE.clear();
    LQE.EMPLEADO = kAverageTestEmployee;
    LQE.INDRELIQ = "1";
    LQE.CNS_RELIQ = first;
    struct Case {
        const char* policy;  // of the concept being computed
        rt::Date from;
        double result;
    } cases[] = {
        {"LQ1", kMar1, 500000 + 600000},
        {"LQ1", make_date(2, 1, 2026), 1100000},  // February is in the list already
        {"", kMar1, 500000},                      // not a settlement concept
    };
    for (const auto& c : cases) {
        TBC.POL_DEF = c.policy;
        EXPECT_DOUBLE_EQ(average(c.from, kMar31, 0), c.result) << c.policy << c.from;
    }
}

// ---- Zero-percentage concepts -------------------------------------------------------------------

TEST_F(AverageTest, OnlyTheMostRecentAccumulationOfTheZeroPercentConceptsCounts) {
    month(2026, 3);
    group("0050", 0);
    group("0060", 0);
    struct Case {
        const char* zeros;  // "O_salproZeros"
        rt::Date on_0050, on_0060;
        double result;
    } cases[] = {
        {"M", make_date(3, 15, 2026), kMar31, 450000},
        {"M", kMar31, make_date(3, 15, 2026), 300000},
        {"M", kMar31, kMar31, 300000},  // a tie keeps the earlier concept
        {"", make_date(3, 15, 2026), kMar31, 0},
    };
    for (const auto& c : cases) {
        variable("O_salproZeros", c.zeros);
        acu({"0050", 2026, 3, 300000, 0, c.on_0050});
        acu({"0060", 2026, 3, 450000, 0, c.on_0060});
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), c.result) << c.zeros;
        // On the one-statement route too.
        parameter("SYS:O_SalFuncion", "S");
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), c.result) << c.zeros << " SQL";
        parameter("SYS:O_SalFuncion", "N");
    }
}

TEST_F(AverageTest, ZeroPercentSearchStartsDaysBeforeTheEndButNeverBeforeSeniority) {
    month(2026, 3);
    group("0050", 0);
    variable("O_salproZeros", "M");
    variable("O_salproDias", "10");
    acu({"0050", 2026, 3, 300000, 0, make_date(3, 15, 2026)});
    // The search covers the ten days before 31 March only.
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 0);
    variable("O_salproDias", "20");
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 300000);
    EMP.F_ANTIGUEDAD = make_date(3, 16, 2026);
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 0);
}

// ---- Detail file
// ----------------------------------------------------------------------------------

TEST_F(AverageTest, DetailFileListsEveryRowOfTheReportsConcept) {
    month(2026, 3);
    group("0001", 100);
    group("0002", 100, "-");
    ASSERT_TRUE(demo::put_concept({"0001", "Sueldo básico"}));
    acu({"0001", 2026, 3, 500000, 240});
    acu({"0002", 2026, 3, 5000, 0});
    ASSERT_TRUE(
        testkit::DbTest::db().exec("UPDATE CPR SET DESCRIPCION = 'Marzo 2026' WHERE ANO = '2026'"));
    parameter("Kotre:CptoProm", kAverageTestConcept);
    GLO.STRING = "RptO_salpro91";
    WEP.TMPFILE = dir_.file("detalle.txt");
    struct Case {
        const char* destination;
        std::vector<std::string> lines;
    } cases[] = {
        {"Impresora", {}},
        {"ARCHIVO",
         {"E100|1010|Pérez Carla|0001|Sueldo básico|2026-03-1|Marzo 2026|01.03.2026|31.03.2026|"
          "       240|500000|0|500000|||",
          "E100|1010|Pérez Carla|||2026-03-1|Marzo 2026|01.03.2026|31.03.2026|         0|0|-5000|"
          "-5000|||"}},
    };
    for (const auto& c : cases) {
        WEP.DESTINO = c.destination;
        std::remove(WEP.TMPFILE.str().c_str());
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 495000);
        EXPECT_EQ(testkit::read_lines(WEP.TMPFILE.str()), c.lines) << c.destination;
    }
    // Another report, or another concept, writes nothing.
    GLO.STRING = "OtroReporte";
    std::remove(WEP.TMPFILE.str().c_str());
    average(kMar1, kMar31, 0);
    EXPECT_TRUE(testkit::read_lines(WEP.TMPFILE.str()).empty());
}

// ---- The demo company
// ------------------------------------------------------------------------------

// The cache's rows the summation leaves out at once (a period not selected, another
// payroll's period, a novelty begun before the range) and those the year filter keeps
// without a period: the same totals and the same lookup state after the call whether the
// average traces its rows or not, under each switch that decides it.
TEST_F(AverageTest, CachedRowsLeftOutOrKeptAlikeWhetherTracedOrNot) {
    month(2026, 2);
    month(2026, 3);
    group("0001", 100);
    group("0002", 50, "-");
    group("0003", 100);
    group("0004", 100);
    acu({"0001", 2026, 3, 300000, 30});
    acu({"0002", 2026, 3, 40000, 4});
    acu({"0001", 2026, 3, 7000, 1, kMar31, "", "2"});  // period 2: not in the calendar
    acu({"0001", 2026, 2, 100000, 10});                // a period the range does not reach
    acu({"0009", 2026, 3, 100, 1});                    // outside the grouping, the cache's last row
    demo::AccumulationRow r;
    r.employee = kAverageTestEmployee;
    r.concept_code = "0001";
    r.year = "2026";
    r.month = "03";
    r.period = "1";
    r.concept_code = "0004";
    r.value = 20000;
    r.hours = 2;
    r.payroll_type = "02";  // another payroll in the period's key
    ASSERT_TRUE(demo::put_dated_accumulation(r, kMar31));
    r.payroll_type = "01";
    r.concept_code = "0003";
    r.value = 5000;
    r.hours = 0.5;
    r.start_date = make_date(2, 20, 2026);  // a novelty begun before the range
    ASSERT_TRUE(demo::put_dated_accumulation(r, kMar31));
    parameter("liq:CargaAcu", "S");
    struct Case {
        const char* start_rule;  // "O_salproCtrolFch"
        const char* year_rule;   // "O_salproFilporAno"
        double value;
    } cases[] = {{"", "", 285000}, {"S", "", 280000}, {"", "S", 392000}, {"S", "S", 387000}};
    for (const auto& c : cases) {
        variable("O_salproCtrolFch", c.start_rule);
        variable("O_salproFilporAno", c.year_rule);
        for (std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{1}}) {
            double sums[2];
            int codes[2];
            for (std::uint8_t debug : {std::uint8_t{0}, std::uint8_t{1}}) {
                O_CARGARCAD();
                O_CARGARCPR();
                O_CARGARACU(make_date(2, 1, 2026), kMar31, kAverageTestEmployee, "1");
                ASSERT_GT(GLO.QACU.records(), 0);
                sums[debug] = average(make_date(3, 10, 2026), kMar31, kind, 1, debug);
                codes[debug] = rt::error_code();
            }
            const std::string what =
                std::string(c.start_rule) + "/" + c.year_rule + " kind " + std::to_string(kind);
            EXPECT_DOUBLE_EQ(sums[0], sums[1]) << what;
            EXPECT_EQ(codes[0], codes[1]) << what;
            if (kind == 0) {
                EXPECT_DOUBLE_EQ(sums[0], c.value) << what;
            }
        }
    }
    // The traced calls told each row of the cache.
    EXPECT_FALSE(lines_with("2-.EN SUMA_ NOMINA QACU").empty());
}

// The lookup state a call leaves is the last looked-up row's, traced or not, whether that row
// is of the grouping (summed) or of a concept outside it.
TEST_F(AverageTest, TheLastCachedRowLooksUpAlikeTracedOrNot) {
    month(2026, 3);
    group("0001", 100);
    acu({"0001", 2026, 3, 300000, 30});
    parameter("liq:CargaAcu", "S");
    for (const char* last : {"0000", "0009"}) {
        acu({last, 2026, 3, 100, 1});
        int codes[2];
        for (std::uint8_t debug : {std::uint8_t{0}, std::uint8_t{1}}) {
            O_CARGARCAD();
            O_CARGARCPR();
            O_CARGARACU(kMar1, kMar31, kAverageTestEmployee, "1");
            EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0, 1, debug), 300000) << last;
            codes[debug] = rt::error_code();
        }
        EXPECT_EQ(codes[0], codes[1]) << last;
    }
}

// What one call worked out from the run's caches (the grouping's concepts, the periods
// selected, the accumulations by concept) serves the next call only while the caches and
// the call's inputs are the same: a second call alike gives the same total and error state,
// and after each change, of a cache or of an input, the call gives the new answer.
TEST_F(AverageTest, WhatACallKeepsFromTheCachesFollowsEveryChangeOfThemOrOfTheInputs) {
    month(2026, 2);
    month(2026, 3);
    group("0001", 100);
    group("0002", 50, "-");
    acu({"0001", 2026, 3, 300000, 30});
    acu({"0002", 2026, 3, 40000, 4});
    acu({"0005", 2026, 3, 999, 1});  // outside the grouping
    acu({"0001", 2026, 2, 100000, 10});
    parameter("liq:CargaAcu", "S");
    const auto position = [](const auto& queue, auto match) {
        const auto& e = queue.entries();
        return static_cast<long>(std::find_if(e.begin(), e.end(), match) - e.begin()) + 1;
    };
    const auto of_concept = [&](const char* code) {
        return position(GLO.QCAD, [&](const QcadEntry& e) { return e.CONCEPTO.clip() == code; });
    };
    const auto march = [&] {
        return position(GLO.QCPR, [](const QcprEntry& e) { return e.MES.clip() == "03"; });
    };
    const auto accumulation = [&](const char* code) {
        return position(GLO.QACU, [&](const QacuEntry& e) {
            return e.CONCEPTO.clip() == code && e.MES.clip() == "03";
        });
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        double value;
        const char* rule = "";  // "O_salproVaFantg"
    };
    const Case cases[] = {
        {"a grouping's row changed in place",
         [&] { GLO.QCAD.entry(of_concept("0002")).PORCENT = 100; }, 260000},
        {"a grouping's row added",
         [&] {
             GLO.QCAD.buffer = QcadEntry{};
             GLO.QCAD.buffer.AGRUPACION = kAverageTestGrouping;
             GLO.QCAD.buffer.CONCEPTO = "0005";
             GLO.QCAD.buffer.SIGNO = "+";
             GLO.QCAD.buffer.PORCENT = 100;
             GLO.QCAD.add();
         },
         280999},
        {"a grouping's row removed",
         [&] {
             ASSERT_TRUE(GLO.QCAD.get(of_concept("0002")));
             ASSERT_TRUE(GLO.QCAD.remove());
         },
         300000},
        {"the groupings loaded again",
         [&] {
             group("0005", 100);
             O_CARGARCAD();
         },
         280999},
        {"a period removed",
         [&] {
             ASSERT_TRUE(GLO.QCPR.get(march()));
             ASSERT_TRUE(GLO.QCPR.remove());
         },
         0},
        {"a period's end changed in place",
         [&] { GLO.QCPR.entry(march()).F_FIN = make_date(2, 28, 2026); }, 0},
        {"an accumulation changed in place",
         [&] { GLO.QACU.entry(accumulation("0001")).VALOR = 300001; }, 280001},
        {"an accumulation added",
         [&] {
             GLO.QACU.buffer =
                 GLO.QACU.entries()[static_cast<std::size_t>(accumulation("0001")) - 1];
             GLO.QACU.buffer.VALOR = 1000;
             GLO.QACU.add();
         },
         281000},
        {"an accumulation's concept changed in place",
         [&] { GLO.QACU.entry(accumulation("0002")).CONCEPTO = "0005"; }, 300000},
        // Inputs the selection reads: the seniority date under a rule that reads it.
        {"the seniority under rule F", [&] { EMP.F_ANTIGUEDAD = make_date(3, 10, 2026); }, 0, "F"},
        {"the employee's state under rule FR, a period of kind D",
         [&] {
             GLO.QCPR.entry(march()).TIPOPERIODO = "D";
             EMP.F_ANTIGUEDAD = make_date(3, 10, 2026);
             EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0, 1), 0);
             EMP.ESTADO = "R";
         },
         280000, "FR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testkit::DbTest::db().exec("DELETE FROM CAD WHERE CONCEPTO = '0005'"));
        variable("O_salproVaFantg", c.rule);
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        EMP.ESTADO = "A";
        O_CARGARCAD();
        O_CARGARCPR();
        O_CARGARACU(make_date(2, 1, 2026), kMar31, kAverageTestEmployee, "1");
        const double first = average(kMar1, kMar31, 0, 1);
        const int first_code = rt::error_code();
        EXPECT_DOUBLE_EQ(first, 280000);
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0, 1), first);
        EXPECT_EQ(rt::error_code(), first_code);
        c.change();
        EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0, 1), c.value);
    }
}

// Two groupings of the run's cache over one employee's accumulations, called in turn (each the
// first time as read, then from its kept concepts): each sums the rows of its own concepts, a
// concept both have in each, a row's concept written in small letters as the grouping's, and a
// row of neither in none.
TEST_F(AverageTest, GroupingsInTurnEachSumTheirOwnConceptsRowsOfTheCache) {
    month(2026, 3);
    group("0001", 100);
    group("B01", 100);
    for (const char* code : {"0001", "0002"}) {
        ASSERT_TRUE(demo::put_grouping({"OTRA", code, "Otra base", "+", 100}))
            << rt::driver_message();
    }
    acu({"0001", 2026, 3, 300000, 30});
    acu({"0002", 2026, 3, 40000, 4});
    acu({"b01", 2026, 3, 5000, 1});
    acu({"0009", 2026, 3, 100, 1});  // of neither grouping
    parameter("liq:CargaAcu", "S");
    O_CARGARCAD();
    O_CARGARCPR();
    O_CARGARACU(kMar1, kMar31, kAverageTestEmployee, "1");
    ASSERT_GT(GLO.QACU.records(), 0);
    const auto sum = [](const char* grouping) {
        return O_SALPRO(grouping, kAverageTestEmployee, "01", "01", kMar1, kMar31, 0, 1, 0, 0);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_DOUBLE_EQ(sum(kAverageTestGrouping), 305000);
        EXPECT_DOUBLE_EQ(sum("OTRA"), 340000);
    }
}

// ---- Calls within one employee's computation ------------------------------------------------

// Inside an employee's computation a second call answers from its own inputs, whatever the
// first one summed: another concept's switches, the proration flag the caller set, the caches
// and the employee's dates all count.
TEST_F(AverageTest, InsideAComputationASecondCallAnswersFromItsOwnInputs) {
    month(2026, 2);
    month(2026, 3);
    group("0001", 100);
    group("0002", 50, "-");
    acu({"0001", 2026, 3, 300000, 30});
    acu({"0002", 2026, 3, 40000, 4});
    acu({"0001", 2026, 2, 100000, 10});
    parameter("liq:CargaAcu", "S");
    // The second concept reads the period rule "F": a period begun before the seniority
    // date is left out.
    variable("O_salproVaFantg", "F", "0200");
    const rt::Date mar16 = make_date(3, 16, 2026);
    const auto accumulation = [](const char* code) -> QacuEntry& {
        auto& e = GLO.QACU.entries();
        const auto it = std::find_if(e.begin(), e.end(), [&](const QacuEntry& a) {
            return a.CONCEPTO.clip() == code && a.MES.clip() == "03";
        });
        return GLO.QACU.entry(static_cast<long>(it - e.begin()) + 1);
    };
    struct Case {
        const char* what;
        const char* concept_code;  // of the second call
        std::uint8_t kind;
        std::function<void()> change;
        double expected;
        rt::Date seniority = make_date(1, 1, 2020);  // for both calls
        const char* first_concept = kAverageTestConcept;
        double first = 280000;
    };
    // March: 300,000 less half of 40,000; 30 hours less half of 4.
    const Case cases[] = {
        {"another concept with the same switches", "0300", 0, [] {}, 280000},
        {"the hours of the same sums", "0300", 1, [] {}, 28},
        {"another concept whose rule leaves March out", "0200", 0, [] {}, 0,
         make_date(3, 10, 2026)},
        {"the seniority under that rule", "0200", 0,
         [] { EMP.F_ANTIGUEDAD = make_date(3, 1, 2026); }, 280000, make_date(3, 10, 2026), "0200",
         0},
        // No rule of its own: the caller's flag prorates March from the 16th, 16 of 31 days.
        {"the proration flag the caller set", "0100", 0, [] { TBC.PRORRATEO = 1; },
         280000.0 * 16 / 31},
        {"an accumulation changed in place", "0100", 0,
         [&] { accumulation("0001").VALOR = 300031; }, 280031},
        {"the accumulations loaded again after a row was corrected", "0100", 0,
         [&] {
             acu({"0002", 2026, 3, 10000, 1});
             O_CARGARACU(make_date(2, 1, 2026), kMar31, kAverageTestEmployee, "1");
         },
         295000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        acu({"0002", 2026, 3, 40000, 4});
        EMP.F_ANTIGUEDAD = c.seniority;
        O_CARGARCAD();
        O_CARGARCPR();
        O_CARGARACU(make_date(2, 1, 2026), kMar31, kAverageTestEmployee, "1");
        employee_reads::Scope computation;
        TBC.CONCEPTO = c.first_concept;
        TBC.PRORRATEO = 0;
        EXPECT_DOUBLE_EQ(average(mar16, kMar31, 0), c.first);
        c.change();
        TBC.CONCEPTO = c.concept_code;
        EXPECT_NEAR(average(mar16, kMar31, c.kind), c.expected, 1e-6);
    }
}

// Two calls inside a computation leave behind what they leave outside any: the same trace
// lines, error state and proration flag.
TEST_F(AverageTest, CallsInsideAComputationLeaveWhatTheyLeaveOutsideIt) {
    month(2026, 3);
    group("0001", 100);
    group("0009", 0);  // a zero percentage: a warning for each of its rows summed
    acu({"0001", 2026, 3, 300000, 30});
    acu({"0009", 2026, 3, 5000, 1});
    parameter("liq:CargaAcu", "S");
    // The rule prorates the period holding the range's start and sets the concept's flag.
    variable("O_salproVaFantg", "FI", kAverageTestConcept);
    variable("O_salproVaFantg", "FI", "0200");
    const rt::Date mar11 = make_date(3, 11, 2026);
    struct Left {
        double value = 0;
        std::uint8_t proration = 0;
        int error = -1;
        long warnings = 0;
    };
    const auto twice = [&](bool inside) {
        const std::size_t from = trace().size();
        O_CARGARCAD();
        O_CARGARCPR();
        O_CARGARACU(make_date(3, 1, 2026), kMar31, kAverageTestEmployee, "1");
        std::optional<employee_reads::Scope> computation;
        if (inside) computation.emplace();
        std::vector<Left> left;
        for (const char* concept_code : {kAverageTestConcept, "0200"}) {
            TBC.CONCEPTO = concept_code;
            TBC.PRORRATEO = 0;
            Left l;
            l.value = average(mar11, kMar31, 0);
            l.proration = TBC.PRORRATEO;
            l.error = rt::error_code();
            l.warnings = trace_count("ATENCION PORCENTAJE EN ZERO", from);
            left.push_back(l);
        }
        return left;
    };
    const std::vector<Left> outside = twice(false), inside = twice(true);
    ASSERT_EQ(inside.size(), 2u);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        SCOPED_TRACE(i);
        // 21 of March's 31 days from the 11th.
        EXPECT_NEAR(inside[i].value, 300000.0 * 21 / 31, 1e-6);
        EXPECT_EQ(inside[i].proration, 1);
        EXPECT_EQ(inside[i].warnings, static_cast<long>(i) + 1);
        EXPECT_DOUBLE_EQ(inside[i].value, outside[i].value);
        EXPECT_EQ(inside[i].proration, outside[i].proration);
        EXPECT_EQ(inside[i].error, outside[i].error);
        EXPECT_EQ(inside[i].warnings, outside[i].warnings);
    }
}

// In agreement mode the sums come from the movement the computation writes: a line written
// between two calls counts in the second.
TEST_F(AverageTest, InAgreementModeALineWrittenBetweenTwoCallsCountsInTheSecond) {
    month(2026, 3);
    group("0001", 100);
    parameter("liq:CargaAcu", "S");
    GLO.IND_CONVENIO = "1";
    GLO.CONVENIO = "CONV1";
    const auto movement = [](double value) {
        demo::MovementRow m;
        m.employee = kAverageTestEmployee;
        m.concept_code = "0001";
        m.value = value;
        m.agreement = "CONV1";
        m.year = "2026";
        m.month = "03";
        m.period = "1";
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    };
    movement(300000);
    employee_reads::Scope computation;
    O_CARGARCAD();
    O_CARGARACU(make_date(3, 1, 2026), kMar31, kAverageTestEmployee, "1");
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 300000);
    movement(45000);
    TBC.CONCEPTO = "0200";
    EXPECT_DOUBLE_EQ(average(kMar1, kMar31, 0), 345000);
}

TEST_F(AverageTest, RowsCachesAndStatementAgreeOnTheDemoYear) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    EMP.EMPLEADO = "E003";
    ASSERT_TRUE(EMP.open());
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    ASSERT_TRUE(TNM.open());
    TNM.TIPO_NOM = "01";
    ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
    const rt::Date from = make_date(12, 1, 2025), to = make_date(11, 30, 2026);
    // Twenty-four fortnights of 6,000,000 and three of six overtime hours at 375,000.
    const double value = 24 * 6000000.0 + 3 * 375000.0;
    double hours = 3 * 6;
    // 44 hours a week up to the first fortnight of July 2026 (15 fortnights), 42 after it.
    hours += 15 * rt::round_to(15 * rt::round_to(44.0 / 6, 0.01), 0.01) + 9 * 105;
    auto sum = [&](std::uint8_t kind) {
        return O_SALPRO("PRIM", "E003", "01", "01", from, to, kind);
    };
    struct Case {
        const char* route;
        bool caches;
    } cases[] = {{"N", false}, {"N", true}, {"S", false}};
    for (const auto& c : cases) {
        parameter("SYS:O_SalFuncion", c.route);
        parameter("liq:CargaAcu", c.caches ? "S" : "N");
        for (std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{1}}) {
            if (c.caches) {
                O_CARGARCAD();
                O_CARGARCPR();
                O_CARGARACU(from, to, "E003", "1");
            }
            EXPECT_NEAR(sum(kind), kind ? hours : value, 1e-6)
                << c.route << (c.caches ? " caches" : " tables") << " kind " << int(kind);
        }
    }
    EMP.close();
    TNM.close();
}

}  // namespace
