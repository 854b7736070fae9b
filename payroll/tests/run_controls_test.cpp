// The run's controls around the concepts of an employee: the daily cap on reported hours
// and the contract's expiry, over the demo company.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "payroll/run/run.h"
#include "payroll/tests/run_kit.h"
#include "runtime/numbers.h"

namespace {

using rt::make_date;

class RunControlsTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        load_year_values();
    }
    void novelty(const char* employee, const char* concept_code, double hours, rt::Date day,
                 const char* cost_centre) {
        demo::NoveltyRow n;
        n.employee = employee;
        n.concept_code = concept_code;
        n.hours = hours;
        n.quantity = hours;
        n.paid_on = day;
        n.date = day;
        n.cost_centre = cost_centre;
        ASSERT_TRUE(demo::put_novelty(n));
    }
    // "hours:value:cost centre" of each of the employee's lines of the concept, by date.
    std::vector<std::string> lines(const char* employee, const char* concept_code) {
        std::vector<std::string> out;
        for (const testkit::Row& r : testkit::query(
                 "SELECT HORAS, VALOR, CCOSTO FROM MLQ WHERE EMPLEADO = '" + std::string(employee) +
                 "' AND CONCEPTO = '" + concept_code + "' AND ANO = '2026' AND MES = '12' AND " +
                 "PERIODO = '1' ORDER BY F_LIQ, CNSVORN")) {
            out.push_back(rt::num_text(r[0].real) + ":" + rt::num_text(r[1].real) + ":" +
                          r[2].text);
        }
        return out;
    }
    // The concept as the host queues it from the catalogue.
    void queue_from_catalogue(const char* code) {
        rt::OpenedHere cpt(CPT);
        CPT.clear();
        CPT.CONCEPTO = code;
        ASSERT_TRUE(CPT.get(CPT.CPTLLAVE));
        TabCEntry e;
        e.TIPO = CPT.TIPO.str();
        e.CONCEPTO = CPT.CONCEPTO.str();
        e.DESCRIPCION = CPT.DESCRIPCION.str();
        e.POL_PERIOD = CPT.POL_PERIOD.str();
        e.POL_RESTRIC = CPT.POL_RESTRIC.str();
        e.REDONDEO = CPT.REDONDEO.str();
        e.FACTOR = CPT.FACTOR;
        e.VALOR = CPT.VALOR;
        GLO.TAB_C.buffer = e;
        GLO.TAB_C.add();
        GLO.N_CPT = static_cast<std::int32_t>(GLO.TAB_C.records());
    }
    void run_first_fortnight() {
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        O_LQD(argument());
        ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    }
};

TEST_F(RunControlsTest, OvertimeAboveTheDailyCapIsPaidUnderTheBonusConcept) {
    set_parameter("LIQ:TOPEHEDIA", "1");
    set_parameter("LIQ:TOPEHEPRD", "1");
    ASSERT_TRUE(demo::put_concept({"0032", "Horas extras sobre el tope", "1"}));
    for (const demo::ConceptVariableRow& v : std::vector<demo::ConceptVariableRow>{
             {"0030", "NO", "NO", "TopeDiario", "2", "Numerica", "Tope diario"},
             {"0030", "NO", "NO", "CptoBono", "0032", "Alfanumerica", "Concepto del exceso"},
             {"0030", "NO", "NO", "FactorCpt", "150", "Numerica", "Factor del exceso"}}) {
        ASSERT_TRUE(demo::put_concept_variable(v));
    }
    // Bernardo (cost centre 200) is computed after Ana (cost centre 100): the excess lines
    // are recorded before his concepts, and must be his.
    exec("DELETE FROM NVN WHERE EMPLEADO = 'E002'");
    for (long day : {1, 2, 3}) novelty("E002", "0030", 3, make_date(12, day, 2026), "200");
    queue_from_catalogue("0001");
    queue_from_catalogue("0030");
    run_first_fortnight();
    ASSERT_TRUE(computed("E001"));
    ASSERT_TRUE(computed("E002")) << reason_for("E002");
    // 3,200,000 a month of 210 hours: 15,238.10 an hour, at 150 %, to the peso.
    const std::string excess = "1:22857:200";
    EXPECT_EQ(lines("E002", "0032"), (std::vector<std::string>{excess, excess, excess}));
    double paid_hours = 0;
    for (const std::string& l : lines("E002", "0030")) paid_hours += std::stod(l);
    EXPECT_DOUBLE_EQ(paid_hours, 6);
    EXPECT_TRUE(lines("E001", "0032").empty());
}

// The cap itself, for one employee's queue of novelties as the loader leaves it.
TEST_F(RunControlsTest, TheDailyCapIsSharedByTheDayAndStartsAgainEachDay) {
    struct Novelty {
        const char* concept_code;
        long day;
        double hours;
    };
    struct Case {
        const char* situation;
        std::int32_t per_day, per_period;
        std::vector<Novelty> novelties;
        std::vector<double> left;         // the hours of each novelty, in the queue's final order
        std::vector<std::string> excess;  // the bonus lines, in the order recorded
    };
    const Case cases[] = {
        {"two novelties under one cap",
         1,
         1,
         {{"0030", 4, 1.5}, {"0030", 4, 1.0}},
         {1.5, 0.5},
         {"0.5:0:200"}},
        {"one novelty above the cap", 1, 1, {{"0030", 4, 3}}, {2}, {"1:0:200"}},
        {"a third novelty after the cap is used up",
         1,
         1,
         {{"0030", 4, 1}, {"0030", 4, 1}, {"0030", 4, 2}},
         {1, 1, 0},
         {"2:0:200"}},
        {"two dates, each with the whole cap",
         1,
         1,
         {{"0030", 4, 3}, {"0030", 5, 2}},
         {2, 2},
         {"1:0:200"}},
        {"the cap shared with another capped concept of the day",
         1,
         1,
         {{"0031", 4, 1}, {"0030", 4, 2}},
         {2, 0},
         {"1:0:200"}},
        {"no cap by period: nothing", 1, 0, {{"0030", 4, 3}}, {3}, {}},
    };
    ASSERT_TRUE(demo::put_concept({"0032", "Horas extras sobre el tope", "1"}));
    for (const char* code : {"0030", "0031"}) {
        ASSERT_TRUE(demo::put_concept_variable(
            {code, "NO", "NO", "TopeDiario", "2", "Numerica", "Tope diario"}));
        ASSERT_TRUE(demo::put_concept_variable(
            {code, "NO", "NO", "CptoBono", "0032", "Alfanumerica", "Concepto del exceso"}));
    }
    rt::OpenedHere emp(EMP), mlq(MLQ);
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0032'");
        EMP.clear();
        EMP.EMPLEADO = "E002";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        GLO.W_SALH_ACT = 10000;
        GLO.TAB_N.free();
        for (const Novelty& n : c.novelties) {
            GLO.TAB_N.buffer = TabNEntry{};
            GLO.TAB_N.buffer.CONCEPTO = n.concept_code;
            GLO.TAB_N.buffer.HORAS = n.hours;
            GLO.TAB_N.buffer.F_NOVEDAD = make_date(12, n.day, 2026);
            GLO.TAB_N.buffer.CCOSTO = "200";
            GLO.TAB_N.add_sorted(tabn_concept_less);
        }
        RUVAK::RunReport report;
        payroll_run::Run run(report);
        run.LIQ_TOPEHEDIA = c.per_day;
        run.LIQ_TOPEHEPRD = c.per_period;
        run.REVISA_TOPE();
        std::vector<double> left;
        for (const TabNEntry& e : GLO.TAB_N.entries()) left.push_back(e.HORAS);
        EXPECT_EQ(left, c.left);
        // Without "FactorCpt" the bonus line carries the hours at no value.
        EXPECT_EQ(lines("E002", "0032"), c.excess);
    }
}

TEST_F(RunControlsTest, AContractExpiringInsideThePeriodStopsThePayAtItsExpiry) {
    struct Case {
        const char* rule;
        long expiry_day;        // of December 2026
        const char* transport;  // the subsidy's "hours:value:cost centre"
        bool message;
    };
    // Ana earns the minimum wage: half the monthly subsidy of 249,095 for the fortnight's
    // 105 hours, 70 of them up to the 10th.
    const Case cases[] = {
        {"S", 10, "70:83032:100", false},   {"M", 10, "105:124548:100", true},
        {"A", 10, "70:83032:100", true},    {"N", 10, "105:124548:100", false},
        {"S", 15, "105:124548:100", false},  // on the period's last day: no cut
    };
    // The basic salary counts its days up to the expiry by its own switch.
    ASSERT_TRUE(demo::put_concept_variable(
        {"0001", "NO", "NO", "VcmtoCtr", "S", "Alfanumerica", "Hasta el vencimiento"}));
    queue_from_catalogue("0001");
    // The subsidy by its own worked days (the demo's follows the basic salary's hours), so
    // that the control shows in it.
    exec("UPDATE CPT SET POL_PERIOD = 'LQ026' WHERE CONCEPTO = '0020'");
    queue_from_catalogue("0020");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.expiry_day));
        set_parameter("liq:CtlVcmtCtr", c.rule);
        exec("UPDATE EMP SET F_VCMT_CONTR = '" +
             rt::sql_date_text(make_date(12, c.expiry_day, 2026)) + "' WHERE EMPLEADO = 'E001'");
        const std::size_t before = trace().size();
        run_first_fortnight();
        EXPECT_EQ(lines("E001", "0020"), (std::vector<std::string>{c.transport}));
        if (c.expiry_day == 10) {
            EXPECT_EQ(lines("E001", "0001"), (std::vector<std::string>{"70:583635:100"}));
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE = "
                        "'Vencimiento de Contrato 10.12.2026'"),
                  c.message ? 1 : 0);
        bool warned = false;
        const std::vector<std::string> t = trace();
        for (std::size_t i = before; i < t.size(); ++i) {
            if (t[i].find(" No existe ningun Control !!!! ATENCION SIN CONTROL") == 0)
                warned = true;
        }
        EXPECT_EQ(warned, std::string(c.rule) == "N");
    }
}

TEST_F(RunControlsTest, AContractExpiredBeforeThePeriod) {
    set_parameter("liq:CtlVcmtCtrAnt", "E");
    exec("UPDATE EMP SET F_VCMT_CONTR = '" + rt::sql_date_text(make_date(11, 30, 2026)) +
         "' WHERE EMPLEADO = 'E001'");
    queue_concept("0001", "LQ001");
    run_first_fortnight();
    EXPECT_EQ(reason_for("E001"), "contrato vencido");
    EXPECT_TRUE(lines("E001", "0001").empty());
    // The message table keeps 40 characters of a message.
    EXPECT_EQ(value_of("SELECT MENSAJE FROM MGL WHERE EMPLEADO = 'E001'"),
              "Vencimiento de Contrato Anteriores 30.11");
    // An employee whose state is not blank is left as he is.
    exec("UPDATE EMP SET ESTADO = 'X' WHERE EMPLEADO = 'E001'");
    run_first_fortnight();
    EXPECT_NE(reason_for("E001"), "contrato vencido");
}

TEST_F(RunControlsTest, AContractExpiringSoonIsAnnouncedInTheTrace) {
    set_parameter("liq:DiasVcmtCtr", "5");
    queue_concept("0001", "LQ001");
    exec("UPDATE EMP SET F_VCMT_CONTR = '" + rt::sql_date_text(make_date(12, 18, 2026)) +
         "' WHERE EMPLEADO = 'E001'");
    run_first_fortnight();
    EXPECT_TRUE(trace_line_is("----------------- ALERTA VENCIMIENTOS DE CONTRATO ---------- "));
    EXPECT_TRUE(trace_has(" Con Fecha de Vencimiento 18.12.2026"));
    EXPECT_TRUE(trace_has(" El contrato se Vence el 20.12.2026"));
    EXPECT_TRUE(trace_has(" Esta por debajo de los 5 Dias  Especificados"));
    EXPECT_EQ(lines("E001", "0001"), (std::vector<std::string>{"105:875453:100"}));
}

}  // namespace
