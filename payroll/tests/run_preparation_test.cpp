// What the run prepares for the policies: the modules whose batch is missing, the special
// periods and the Sundays of the run; per employee the affiliations, the benefit template
// and the month's net earnings; after the concepts the basic-pay rounding adjustment and
// the distribution over the legal minimum.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "payroll/run/run.h"
#include "payroll/tests/run_kit.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

// Each test calls one step of payroll_run::Run directly instead of running a whole payroll. The
// fixture fixes the globals on the first fortnight of December 2026 for payroll 01/01. A test then
// shapes the demo rows with SQL, builds a Run over the shared report, sets the switches the step
// reads and calls it. Results come back through members of Run, the GLO globals, the queues of
// RUVAK::MOD or the MLQ table. The globals and queues outlive a Run, so tests free a queue before
// the step that fills it.
class RunPreparationTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because it puts the demo company in place and empties the
        // caches; the UPDATE below needs the 2026 row of VSY to exist.
        run_kit::RunTest::SetUp();
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        GLO.F_INICIAL = make_date(12, 1, 2026);
        // The arguments are month, day, year. Both dates must agree with MES and PRD above, since
        // the steps take the period partly from its key and partly from its dates.
        GLO.F_FINAL = make_date(12, 15, 2026);
        // Eleven different codes, one per module, so that a batch row in TEV can be traced to a
        // single module.
        exec(
            "UPDATE VSY SET ENVIO_PREST = 'PR', ENVIO_TURNO = 'TU', ENVIO_EMB = 'EM', "
            "ENVIO_INCAP = 'IN', ENVIO_AUX = 'AX', ENVIO_AUS = 'AU', ENVIO_IMP = 'IM', "
            "ENVIO_VIN = 'LQ', ENVIO_AJU = 'AJ', ENVIO_PEN = 'PN', ENVIO_AHE = 'AH' "
            "WHERE ANO = '2026'");
        // Reads the row for GLO.ANO into VSY's buffer, so it has to follow both the assignment of
        // the year and the UPDATE. An SQL change to VSY does not reach the buffer by itself, which
        // is why tests that alter the row call this again.
        load_year_values();
        for (rt::Table* t : std::initializer_list<rt::Table*>{&EMP, &MLQ, &TNM}) {
            opened_.push_back(std::make_unique<rt::OpenedHere>(*t));
        }
    }
    void TearDown() override {
        // The tables are released before the base fixture tears down what lies beneath them.
        opened_.clear();
        run_kit::RunTest::TearDown();
    }
    // Loads the employee into EMP's shared buffer, where the steps find the current employee. It
    // must be called again after an SQL update of the EMP row, or the buffer keeps the old values.
    void employee(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
    // A member, so that it outlives each Run that a test builds on it.
    RUVAK::RunReport report_;
    std::vector<std::unique_ptr<rt::OpenedHere>> opened_;
};

TEST_F(RunPreparationTest, TheModulesWhoseBatchIsMissing) {
    const std::vector<std::string> all = {"PR", "TU", "EM", "IN", "AX", "AU",
                                          "IM", "LQ", "AJ", "PN", "AH"};
    struct Case {
        const char* situation;
        std::vector<std::string> sent;
        const char* missing;
    };
    // The second case leaves out PR and sends "ah" in lower case: only PRESTAMOS is expected, so
    // the comparison ignores case. The third shows that the names come in the step's own order,
    // TURNO first, and not in the order of the codes above.
    const Case cases[] = {
        {"every batch", all, ""},
        {"all but the loans'",
         {"TU", "EM", "IN", "AX", "AU", "IM", "LQ", "AJ", "PN", "ah"},
         "PRESTAMOS"},
        {"none",
         {},
         "TURNO, EMBARGOS, INCAPACIDADES, PRESTAMOS, AUXILIOS, AUSENCIAS, "
         "IMPORTACION/EXPORTACION, LIQUIDACIONES DEFINITIVAS, AJUSTE, NOVEDADES PENDIENTES, "
         "AHORROS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // Rows sent for the previous case would otherwise count as arrived in this one.
        exec("DELETE FROM TEV");
        for (const std::string& code : c.sent) {
            exec(
                "INSERT INTO TEV (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, ESTADO) VALUES "
                "('01', '01', '2026', '12', '1', '" +
                code + "', 'X')");
        }
        payroll_run::Run run(report_);
        run.VERIFICA_ENVIOS();
        EXPECT_EQ(run.MENSAJE, c.missing);
    }
    // A code the year gives to two modules marks only the first of them as arrived.
    exec("UPDATE VSY SET ENVIO_AJU = 'PR' WHERE ANO = '2026'");
    // Without this the buffer would still hold AJ for the adjustment module, and the shared code
    // would not be tested.
    load_year_values();
    exec("DELETE FROM TEV");
    for (const std::string& code : all) {
        // After the update no module has the code AJ. The ten remaining rows hold PR once, for two
        // modules: it satisfies PRESTAMOS, and AJUSTE stays missing.
        if (code == "AJ") continue;
        exec(
            "INSERT INTO TEV (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO) VALUES "
            "('01', '01', '2026', '12', '1', '" +
            code + "')");
    }
    payroll_run::Run run(report_);
    run.VERIFICA_ENVIOS();
    EXPECT_EQ(run.MENSAJE, "AJUSTE");
}

TEST_F(RunPreparationTest, TheOpenOrdinaryPeriodsFromTheMonthBefore) {
    // Opens the periods from November 2025 on, one month earlier than the step should reach, so
    // that November can only be left out by its date. Comparing year and month as joined text
    // works because both have a fixed width.
    exec("UPDATE CPR SET ESTADO = '', TIPOPERIODO = '' WHERE ANO || MES >= '202511'");
    exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2025' AND MES = '12' AND PERIODO = '1'");
    exec("UPDATE CPR SET TIPOPERIODO = 'F' WHERE ANO = '2026' AND MES = '01' AND PERIODO = '2'");
    // The expected number is counted from the table with the rule written out: open, ordinary, and
    // not before December 2025. It does not depend on how many periods the demo has.
    const long open_ordinary = count(
        "SELECT COUNT(*) FROM CPR WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ESTADO = '' AND "
        "TIPOPERIODO = '' AND ANO || MES >= '202512'");
    ASSERT_GT(open_ordinary, 2);
    // January is chosen so that the month before falls in the previous year.
    GLO.MES = "01";
    payroll_run::Run run(report_);
    run.LIQ_CARGARCPRESP = "S";
    RUVAK::MOD.QCPR1.free();
    run.CARGARCPRESP();
    ASSERT_EQ(RUVAK::MOD.QCPR1.records(), open_ordinary);
    const Qcpr1Entry& first = RUVAK::MOD.QCPR1.entry(1);
    // Year, month and period joined: 2025, 12, 2. The first fortnight of December was closed
    // above, so the second, starting on the 16th, leads the queue.
    EXPECT_EQ(first.ANO.clip() + first.MES.clip() + first.PRD.clip(), "2025122");
    EXPECT_EQ(first.F_INI, make_date(12, 16, 2025));
    const Qcpr1Entry& second = RUVAK::MOD.QCPR1.entry(2);
    EXPECT_EQ(second.ANO.clip() + second.MES.clip() + second.PRD.clip(), "2026011");
    // Switched off: nothing.
    RUVAK::MOD.QCPR1.free();
    run.LIQ_CARGARCPRESP = "N";
    run.CARGARCPRESP();
    EXPECT_EQ(RUVAK::MOD.QCPR1.records(), 0);
}

TEST_F(RunPreparationTest, TheSundaysOfThePeriodAndTheSixtyDaysBefore) {
    struct Case {
        // With "S" the time sheet's end may extend the range, and with "N" it is ignored even when
        // set. An empty end date under "S" falls back to the period's end, giving the same 11
        // Sundays as "N".
        const char* fec_tiempo;
        rt::Date sheet_end;
        long sundays;
        rt::Date last;
    };
    // From 2 October: Sundays 4 October to 13 December; the time sheet to the 20th adds
    // the 20th.
    const Case cases[] = {
        {"N", make_date(12, 20, 2026), 11, make_date(12, 13, 2026)},
        {"S", make_date(12, 20, 2026), 12, make_date(12, 20, 2026)},
        {"S", rt::Date{}, 11, make_date(12, 13, 2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fec_tiempo) + " " + std::to_string(c.sundays));
        CPR.FCH_INI_TUR = rt::Date{};
        // The sheet's dates are set straight in CPR's buffer, with no row written, because the
        // step takes them from there.
        CPR.FCH_FIN_TUR = c.sheet_end;
        payroll_run::Run run(report_);
        run.FECTIEMPO = c.fec_tiempo;
        RUVAK::MOD.QDOMINGO.free();
        run.CARGADIASDOMINGOS();
        const rt::Queue<QdomingoEntry>& q = RUVAK::MOD.QDOMINGO;
        ASSERT_EQ(q.records(), c.sundays);
        EXPECT_EQ(q.entries().front().FDOMINGO, make_date(10, 4, 2026));
        // FI is the Monday that opens the Sunday's week, six days earlier. It is not cut at the
        // start of the range: 28 September lies before 2 October.
        EXPECT_EQ(q.entries().front().FI, make_date(9, 28, 2026));
        EXPECT_EQ(q.entries().back().FDOMINGO, c.last);
        EXPECT_EQ(q.entries().back().TIPDIA.clip(), "D");
    }
    // The queue is global, so it is emptied for whatever test runs next.
    RUVAK::MOD.QDOMINGO.free();
}

TEST_F(RunPreparationTest, TheAffiliationsOfTheEmployee) {
    // The services with their kinds, in place of the demo's kindless ones.
    exec("DELETE FROM SER");
    exec(
        "INSERT INTO SER (SERVICIO, DESCRIPCION, TIPO) VALUES ('SA', 'Salud', 'S'), "
        "('PE', 'Pensión', 'P'), ('RP', 'Riesgos', 'r')");
    exec("DELETE FROM CTR");
    exec("INSERT INTO CTR (CODIGO_CT, APORTE) VALUES ('1', 0.522)");
    // The demo's family-compensation fund CF24 is at 4 %.
    exec("UPDATE ESE SET MNJACAI = '2' WHERE EMPLEADO = 'E001' AND SERVICIO = 'PE'");
    // The contribution centre links this affiliation to the 0.522 inserted above. The reported
    // salary of 10 is the row's own, unlike the salary expected for health and pension.
    exec(
        "UPDATE ESE SET CODIGO_CT = '1', SAL_REP = 10 WHERE EMPLEADO = 'E001' AND SERVICIO = 'RP'");
    // A second branch of the same entity and service.
    exec(
        "INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO, SAL_FIJO, SAL_REP) "
        "VALUES ('E001', '1010000001', 'EPS005', 'SEGUNDA', 'SA', 2, 99)");
    exec("UPDATE EMP SET CDG_CCF = 'CF24' WHERE EMPLEADO = 'E001'");
    // Read after the UPDATE, so that the buffer carries the compensation fund CF24.
    employee("E001");
    // Runs the step with the given fund switch and turns each entry into one line: entity/service,
    // fixed-salary mark, reported salary, kind, contribution and MNJACAI. A blank last field
    // leaves a trailing space, which the expected texts keep.
    auto load = [&](const char* fund_switch) {
        payroll_run::Run run(report_);
        run.LIQ_CAJACFF = fund_switch;
        RUVAK::MOD.QESE.free();
        run.MATRICULAESE();
        std::vector<std::string> out;
        for (const QeseEntry& e : RUVAK::MOD.QESE.entries()) {
            out.push_back(e.EMP_SS.clip() + "/" + e.SERVICIO.clip() + " " + e.SAL_FIJO.clip() +
                          " " + rt::num_text(e.SAL_REP) + " " + e.SERTIPO.clip() + " " +
                          rt::num_text(e.APORTE) + " " + e.MNJACAI.clip());
        }
        return out;
    };
    // Health and pension report the demo's salary of Ana Gómez; the entities in code order.
    const std::vector<std::string> affiliations = {
        "14-28/RP 1 10 r 0.522 ", "230301/PE 1 1750905 P 0 0", "EPS005/SA 1 1750905 S 0 "};
    // EPS005 appears once, with the first branch's values; the second branch, with its 2 and 99,
    // adds no entry and changes none.
    EXPECT_EQ(load("N"), affiliations);
    std::vector<std::string> with_fund = affiliations;
    // The fund is added after the affiliations and outside their code order, as service CF of kind
    // C with no salary and its 4 %.
    with_fund.push_back("CF24/CF 0 0 C 4 ");
    EXPECT_EQ(load("S"), with_fund);
    exec("UPDATE EMP SET CDG_CCF = '' WHERE EMPLEADO = 'E001'");
    // The fund was blanked in the table only; this brings the change into the buffer. With no
    // fund, the switch alone adds nothing.
    employee("E001");
    EXPECT_EQ(load("S"), affiliations);
    RUVAK::MOD.QESE.free();
}

TEST_F(RunPreparationTest, TheMonthsNetEarningsForTheMinimumDeduction) {
    ASSERT_TRUE(demo::put_concept({"0060", "Bonificación en especie", "1"}));
    ASSERT_TRUE(demo::put_concept_variable(
        {"1001", "NO", "NO", "DeLey", "C", "Alfanumerica", "Deducción de ley"}));
    ASSERT_TRUE(demo::put_concept_variable(
        {"0060", "NO", "NO", "PagoEspecie", "S", "Alfanumerica", "En especie"}));
    // Removes the demo's own accumulations, so that the totals below come from the four inserted
    // rows alone.
    exec("DELETE FROM ACU WHERE EMPLEADO = 'E001'");
    employee("E001");
    payroll_run::Run run(report_);
    GLO.W_DSCTO_MIN = 50;
    run.BUSCAR_ACU();
    EXPECT_EQ(GLO.W_T_DEV, 0);  // nothing accumulated in the month
    struct Acu {
        const char* concept_code;
        double value;
    };
    for (const Acu& a :
         {Acu{"0001", 2000000}, Acu{"1001", 160000}, Acu{"1100", 500000}, Acu{"0060", 700000}}) {
        demo::AccumulationRow r;
        r.employee = "E001";
        r.concept_code = a.concept_code;
        r.year = "2026";
        r.month = "12";
        r.period = "1";
        r.value = a.value;
        ASSERT_TRUE(demo::put_accumulation(r));
    }
    struct Case {
        double minimum_share;
        double net;
    };
    // With a share of 0 the net is 2,000,000 - 160,000 - 500,000 = 1,340,000; the 700,000 of 0060,
    // marked as paid in kind, is left out. With 50 the expected 840,000 equals half of 2,000,000
    // less the 160,000 of the concept marked DeLey.
    for (const Case& c : {Case{50, 840000}, Case{0, 1340000}}) {
        GLO.W_DSCTO_MIN = c.minimum_share;
        run.BUSCAR_ACU();
        // The same Run is used for both cases, so the second one also shows that the total is
        // computed afresh and not added to the last.
        EXPECT_DOUBLE_EQ(GLO.W_T_DEV, c.net);
    }
}

TEST_F(RunPreparationTest, TheBasicPayIsAdjustedForRoundingWithinItsTolerance) {
    ASSERT_TRUE(demo::put_concept({"0090", "Parámetros de liquidación", "1"}));
    ASSERT_TRUE(demo::put_concept({"0091", "Ajuste al básico en valor", "1"}));
    ASSERT_TRUE(demo::put_concept({"0092", "Ajuste al básico en horas", "1"}));
    ASSERT_TRUE(demo::put_grouping({"BASV", "0001", "Básico en valor"}));
    ASSERT_TRUE(demo::put_grouping({"BASH", "0001", "Básico en horas"}));
    ASSERT_TRUE(demo::put_grouping({"NOAJ", "0040", "Sin ajuste"}));
    // The year's values name the concept whose variables hold the settings of the adjustment, so
    // the buffer is reloaded before the step looks them up.
    exec("UPDATE VSY SET CPTO_PARM = '0090' WHERE ANO = '2026'");
    load_year_values();
    // The variables name the concepts that receive the difference, 0091 for value and 0092 for
    // hours, the groupings whose totals are compared with the period's, and the grouping that
    // blocks the value adjustment.
    for (const demo::ConceptVariableRow& v :
         std::vector<demo::ConceptVariableRow>{{"0090", "NO", "NO", "Lq:CptAjBasV", "0091"},
                                               {"0090", "NO", "NO", "Lq:CptAjBasH", "0092"},
                                               {"0090", "NO", "NO", "Lq:AgrCptVlr", "BASV"},
                                               {"0090", "NO", "NO", "Lq:AgrCptHrs", "BASH"},
                                               {"0090", "NO", "NO", "Lq:AgrNoAjVlr", "NOAJ"}}) {
        ASSERT_TRUE(demo::put_concept_variable(v));
    }
    struct Case {
        const char* mode;
        double basic_value, basic_hours, blocking;
        const char* value_line;  // "hours:value" of 0091, blank: none
        const char* hours_line;
    };
    // Mode A adjusts value and hours, V only value, H in either case only hours, and X nothing. In
    // the first case 1,000,000 - 999,997 gives 3 and 240 - 239.97 gives 0.03. A basic pay that is
    // too high gives a negative line, such as -4. The blocking concept stops the value line but
    // not the hours line.
    const Case cases[] = {
        {"A", 999997, 239.97, 0, "0:3", "0.03:0"},
        {"A", 999990, 239.90, 0, "", ""},       // outside the tolerances
        {"A", 1000000, 240, 0, "", ""},         // exact
        {"V", 1000004, 239.97, 0, "0:-4", ""},  // only the value
        {"h", 999997, 240.04, 0, "", "-0.04:0"},
        {"A", 999997, 239.97, 50, "", "0.03:0"},  // a positive value in the blocking grouping
        {"X", 999997, 239.97, 0, "", ""},
    };
    set_parameter("Liq:ProcNeg", "S");  // the adjustment may be negative
    employee("E001");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + rt::num_text(c.basic_value));
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        ASSERT_TRUE(demo::put_concept_variable({"0090", "NO", "NO", "Lq:CtrAjustBasico", c.mode}));
        demo::MovementRow m;
        m.employee = "E001";
        // put adds to this queue as well as to the table, so both must start empty or the last
        // case's lines would enter the totals.
        GLO.QMLQ.free();
        // The lines as the concept loop leaves them: in the table and in the employee's queue.
        auto put = [&](const char* code, double value, double hours) {
            m.concept_code = code;
            m.value = value;
            m.hours = hours;
            ASSERT_TRUE(demo::put_movement(m));
            testkit::record_line(code, value, hours);
        };
        put("0001", c.basic_value, c.basic_hours);
        if (c.blocking > 0) put("0040", c.blocking, 0);
        // Emptied, as in the fixture's set-up, so that nothing it holds from the previous case
        // reaches this one.
        GLO.QCAD.free();
        payroll_run::Run run(report_);
        // The pay and hours the period should total; the adjustment is the distance from the basic
        // lines to these two figures.
        run.BASPER = 1000000;
        run.HRSPER = 240;
        run.CONTROL_AJUSTEBASICO();
        // Gives a concept's line as "hours:value", or an empty text when the table has none, which
        // is how the cases write "no adjustment". The %g format drops trailing zeros, so 0.03
        // hours without value reads "0.03:0".
        auto line = [&](const char* code) {
            for (const testkit::Row& r :
                 testkit::query("SELECT HORAS, VALOR FROM MLQ WHERE EMPLEADO = 'E001' AND "
                                "CONCEPTO = '" +
                                std::string(code) + "'")) {
                char text[64];
                std::snprintf(text, sizeof text, "%g:%g", r[0].real, r[1].real);
                return std::string(text);
            }
            return std::string();
        };
        EXPECT_EQ(line("0091"), c.value_line);
        EXPECT_EQ(line("0092"), c.hours_line);
        // Also checked after the cases that write 0.03 or -0.04 hours, so an adjustment's hours
        // must not stay behind in the global.
        EXPECT_EQ(GLO.NVNHORAS, 0);
    }
}

TEST_F(RunPreparationTest, AGroupingPaidAboveTheMinimumIsDistributedOverIt) {
    // The fortnight's minimum M: 105 of the month's 210 hours at the legal minimum wage.
    ASSERT_TRUE(demo::put_concept({"0070", "Destajo", "1"}));
    ASSERT_TRUE(demo::put_concept({"0071", "Destajo nocturno", "1"}));
    ASSERT_TRUE(demo::put_concept({"0079", "Excedente sobre el mínimo", "1"}));
    ASSERT_TRUE(demo::put_grouping({"DEST", "0070", "Destajo"}));
    ASSERT_TRUE(demo::put_grouping({"DEST", "0071", "Destajo"}));
    // The basic concept's variables name the target of the excess and the grouping to distribute;
    // CPTO_BAS below makes 0001 that basic concept.
    ASSERT_TRUE(demo::put_concept_variable({"0001", "NO", "NO", "Cptdistribuirhsl", "0079"}));
    ASSERT_TRUE(demo::put_concept_variable({"0001", "NO", "NO", "Agrdistribuirhsl", "DEST"}));
    exec("UPDATE VSY SET CPTO_BAS = '0001' WHERE ANO = '2026'");
    load_year_values();
    employee("E001");
    TNM.clear();
    TNM.TIPO_NOM = "01";
    ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
    // Hours of the period times the monthly minimum, divided by the hours of a month: 105 / 210
    // makes M half the monthly minimum. It is computed from the buffers of TNM and VSY, so both
    // must be loaded by now.
    const double M = TNM.DIAS_P * TNM.HRS_DIA * VSY.SAL_MIN_LEGA / TNM.HORS_POR_MES;
    struct Line {
        const char* concept_code;
        double hours, value;
    };
    // Writes only to the table; unlike the rounding test, the employee's queue is not filled.
    auto put = [&](const Line& l) {
        demo::MovementRow m;
        m.employee = "E001";
        m.concept_code = l.concept_code;
        m.hours = l.hours;
        m.value = l.value;
        ASSERT_TRUE(demo::put_movement(m));
    };
    // Adds up the employee's lines of this period that meet the extra condition; "1 = 1" takes
    // them all.
    auto sum = [&](const char* where) {
        return rt::to_number(value_of(
            "SELECT SUM(VALOR) FROM MLQ WHERE EMPLEADO = 'E001' AND ANO = '2026' AND MES = '12' "
            "AND PERIODO = '1' AND " +
            std::string(where)));
    };
    exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
    // The two lines are worth 1.5 M and 0.5 M, so the grouping totals 2 M, split 75 to 25.
    for (const Line& l : {Line{"0070", 100, 0.75 * 2 * M}, Line{"0071", 20, 0.25 * 2 * M}}) put(l);
    payroll_run::Run run(report_);
    // The member without the underscore is the switch and the one with it is the step. Lower case
    // is accepted.
    run.DISTRIBUIRHSL = "s";
    run.DISTRIBUIRHSL_();
    // T = 2M: each concept keeps its share of M, the excess M goes to the distribution concept.
    // Each share to the peso, by the concepts' rounding.
    EXPECT_NEAR(sum("CONCEPTO = '0070'"), 0.75 * M, 0.5);
    EXPECT_NEAR(sum("CONCEPTO = '0071'"), 0.25 * M, 0.5);
    EXPECT_NEAR(sum("CONCEPTO = '0079'"), M, 0.5);
    // Only the value is reduced; the hours worked stay as they were.
    EXPECT_EQ(value_of("SELECT HORAS FROM MLQ WHERE EMPLEADO = 'E001' AND CONCEPTO = '0070'"),
              "100.0");
    // The two lines are changed in place and one is added for the excess: three in all.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E001'"), 3);
    // Below the minimum, or switched off: nothing changes.
    exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
    put({"0070", 100, M / 2});
    run.DISTRIBUIRHSL_();
    EXPECT_NEAR(sum("1 = 1"), M / 2, 0.01);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E001'"), 1);
    exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
    // At 3 M the grouping is well above the minimum, so only the switch can keep the step from
    // adding the excess line.
    put({"0070", 100, 3 * M});
    run.DISTRIBUIRHSL = "n";
    run.DISTRIBUIRHSL_();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E001'"), 1);
}

}  // namespace
