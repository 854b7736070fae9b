// The employee's novelties of the period as the run loads them: which rows are admitted,
// the hours a run sets aside given back at the next run from a field of their own, a
// refused novelty update ending the run as a failure, and the arithmetic averages of the
// second cycle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/tables/cvr.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/salary.h"
#include "payroll/run/run.h"
#include "payroll/tests/run_kit.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/storage.h"

namespace {

using rt::make_date;

class NoveltiesTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        exec("UPDATE VSY SET ENVIO_VACAC = 'VA', ENVIO_VIN = 'LQ' WHERE ANO = '2026'");
        load_year_values();
        set_parameter("Liq:Debug", "1");
    }
    std::int32_t novelty(const char* employee, const char* concept_code, double hours,
                         double quantity, const char* batch = "", rt::Date paid_on = {},
                         const char* operation = "") {
        demo::NoveltyRow n;
        n.employee = employee;
        n.concept_code = concept_code;
        n.hours = hours;
        n.quantity = quantity;
        n.operation = operation;
        n.paid_on = paid_on > rt::Date{} ? paid_on : make_date(12, 4, 2026);
        n.date = n.paid_on;
        EXPECT_TRUE(demo::put_novelty(n));
        std::int32_t id = static_cast<std::int32_t>(
            count("SELECT MAX(CNSNVN) FROM NVN WHERE EMPLEADO = '" + std::string(employee) + "'"));
        if (*batch) {
            exec("UPDATE NVN SET ENVIO = '" + std::string(batch) +
                 "' WHERE CNSNVN = " + std::to_string(id));
        }
        return id;
    }
    std::string nvn(std::int32_t id, const char* column) {
        return value_of("SELECT " + std::string(column) +
                        " FROM NVN WHERE CNSNVN = " + std::to_string(id));
    }
    // The novelties admitted for the employee, in the queue's order, as "concept:hours".
    std::vector<std::string> admitted(std::size_t from = 0) const {
        std::vector<std::string> out;
        const std::string mark = " GRABAR NOVEDAD EN GLO:Tab_N TBN:Concepto ";
        const std::vector<std::string> lines = trace();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.rfind(mark, 0) != 0) continue;
            std::string code = l.substr(mark.size(), 4);
            std::size_t h = l.find(" TBN:Horas ");
            std::size_t v = l.find(" TBN:Valor ");
            out.push_back(code + ":" + l.substr(h + 11, v - h - 11));
        }
        return out;
    }
    void retire(const char* code, rt::Date on) {
        demo::EmployeeRow e{code, "Prueba", code, code, make_date(1, 1, 2020), on};
        ASSERT_TRUE(demo::put_employee(e, "01"));
        demo::SalaryRow s;
        s.employee = code;
        s.from = make_date(1, 1, 2025);
        s.salary = 1000000;
        ASSERT_TRUE(demo::put_salary(s));
        ASSERT_TRUE(demo::point_at_salary_in_force(code));
        exec("INSERT INTO LQE (EMPLEADO, F_RETIRO, ESTADO) VALUES ('" + std::string(code) + "', '" +
             rt::sql_date_text(on) + "', '1')");
    }
    void run_for(const char* employee) {
        GLO.TIPPRC = "R";
        GLO.E_D = employee;
        O_LQD(argument());
    }
};

TEST_F(NoveltiesTest, TheRowsAdmittedAndTheirOrder) {
    set_parameter("Lqe:CtlAntg", "S");
    set_parameter("Lqe:EnvioDistr", "DI");
    ASSERT_TRUE(demo::put_concept_variable(
        {"0042", "NO", "NO", "Savo:CptoPrimVac", "s", "Alfanumerica", "Primas de vacaciones"}));
    novelty("E001", "0050", 2, 0);
    novelty("E001", "0040", 1, 0);
    novelty("E001", "0050", 3, 0);                             // same concept: after the first
    novelty("E001", "0041", 7, 0, "VA");                       // the vacation batch
    novelty("E001", "0042", 8, 0, "va");                       // ... for a concept that takes it
    novelty("E001", "0043", 9, 0, "DI");                       // a batch the run never loads
    novelty("E001", "0044", 6, 0, "", make_date(1, 5, 2000));  // paid before the seniority date
    novelty("E001", "0045", 5, 0, "", make_date(12, 4, 2026), "5");  // kept out of the run
    run_for("E001");
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_EQ(admitted(), (std::vector<std::string>{"0040:1", "0042:8", "0050:2", "0050:3"}));
    // The vacation batch's novelty of 0042, a code no concept computes, is admitted and then
    // told as paid by nothing: the one failure of the run.
    EXPECT_TRUE(
        trace_has("Empleado E001: la novedad del concepto 0042 del 04/12/2026 no se "
                  "pagó, su concepto no tiene política de liquidación"));
    EXPECT_EQ(rt::failure_count(), 1);
    // A year that names no vacation batch has no novelty left out as the vacation module's.
    exec("UPDATE VSY SET ENVIO_VACAC = '' WHERE ANO = '2026'");
    load_year_values();
    const std::size_t before = trace().size();
    run_for("E001");
    EXPECT_EQ(admitted(before),
              (std::vector<std::string>{"0040:1", "0041:7", "0042:8", "0050:2", "0050:3"}));
}

TEST_F(NoveltiesTest, HoursSetAsideForASettledEmployeeComeBackAtTheNextRun) {
    set_parameter("Liq:AfectaNVN", "S");
    const rt::Date dec10 = make_date(12, 10, 2026);
    retire("T01", dec10);
    // An ordinary novelty of a retired employee with a settlement: left out under
    // "lqd:SoloLqd" "S", its hours set aside. Its quantity is its own and stays.
    const std::int32_t set_aside = novelty("T01", "0030", 4, 2);
    const std::int32_t settled = novelty("T01", "0031", 6, 0, "LQ");
    // An active employee's novelty with a quantity unlike its hours is never touched.
    const std::int32_t other = novelty("E001", "0030", 5, 3);
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    ASSERT_TRUE(computed("T01")) << reason_for("T01");
    EXPECT_EQ(nvn(set_aside, "HORAS"), "0.0");
    EXPECT_EQ(nvn(set_aside, "HORAS_ORIG"), "4.0");
    EXPECT_EQ(nvn(set_aside, "CANTIDAD"), "2.0");
    EXPECT_EQ(nvn(settled, "HORAS"), "6.0");
    EXPECT_EQ(nvn(other, "HORAS"), "5.0");

    // The same run again sets the hours aside once more from the hours given back, not
    // from the 0 it left.
    O_LQD(argument());
    EXPECT_EQ(nvn(set_aside, "HORAS"), "0.0");
    EXPECT_EQ(nvn(set_aside, "HORAS_ORIG"), "4.0");
    EXPECT_EQ(nvn(other, "HORAS"), "5.0");

    // Without the settlement control the novelty is loaded with the hours it came with.
    set_parameter("lqd:SoloLqd", "N");
    const std::size_t before = trace().size();
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    std::vector<std::string> loaded = admitted(before);
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "0030:4"), loaded.end());
    EXPECT_EQ(nvn(set_aside, "HORAS"), "4.0");
    EXPECT_EQ(nvn(set_aside, "HORAS_CAMB"), "0");
    EXPECT_EQ(nvn(set_aside, "CANTIDAD"), "2.0");
    EXPECT_EQ(nvn(other, "HORAS"), "5.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(NoveltiesTest, ARefusedNoveltyUpdateEndsTheRunAsAFailure) {
    set_parameter("Liq:AfectaNVN", "S");
    retire("T01", make_date(12, 10, 2026));
    const std::int32_t id = novelty("T01", "0030", 4, 0);
    struct Step {
        const char* situation;
        bool refused;
        const char* reason;
    };
    const Step steps[] = {
        {"setting the hours aside", true, "no se pudo actualizar la novedad"},
        {"a run that works", false, ""},
        {"giving the hours back", true, "no se pudieron restituir las horas de las novedades"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.situation);
        rt::reset_failure_count();
        if (s.refused) {
            ASSERT_TRUE(testkit::refuse_writes("NVN", "UPDATE", "no"));
        }
        O_LQD(argument());
        const RUVAK::RunReport& r = RUVAK::last_run();
        if (s.refused) {
            EXPECT_FALSE(r.completed);
            EXPECT_NE(r.end_reason.find(s.reason), std::string::npos) << r.end_reason;
            EXPECT_GE(rt::failure_count(), 1);
            ASSERT_TRUE(testkit::allow_writes("NVN"));
        } else {
            EXPECT_TRUE(r.completed) << r.end_reason;
            EXPECT_EQ(rt::failure_count(), 0);
        }
    }
    EXPECT_EQ(nvn(id, "HORAS_ORIG"), "4.0");
}

// A full disk met while the hours are given back is the storage error it is, not a refused
// update: the run is interrupted and names the employees left without results.
TEST_F(NoveltiesTest, AFullDiskWhileGivingTheHoursBackInterruptsTheRun) {
    rt::Connection& c = rt::process_connection();
    if (c.postgres()) GTEST_SKIP() << "a full disk is made on SQLite files";
    ASSERT_EQ(sqlite3_create_function(
                  c.handle(), "disco_lleno", 0, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* ctx, int, sqlite3_value**) {
                      sqlite3_result_error_code(ctx, SQLITE_FULL);
                  },
                  nullptr, nullptr),
              SQLITE_OK);
    set_parameter("Liq:AfectaNVN", "S");
    retire("T01", make_date(12, 10, 2026));
    // Hours an earlier run set aside, so that this run gives them back first.
    const std::int32_t id = novelty("T01", "0030", 0, 0);
    exec("UPDATE NVN SET HORAS_ORIG = 4, HORAS_CAMB = 1 WHERE CNSNVN = " + std::to_string(id));
    exec("CREATE TRIGGER lleno BEFORE UPDATE ON NVN BEGIN SELECT disco_lleno(); END");
    rt::reset_failure_count();
    O_LQD(argument());
    const RUVAK::RunReport& r = RUVAK::last_run();
    exec("DROP TRIGGER lleno");
    rt::clear_storage_failure();
    EXPECT_TRUE(r.interrupted);
    EXPECT_FALSE(r.completed);
    EXPECT_NE(r.end_reason.find("LIQUIDACION INTERRUMPIDA: error de almacenamiento"),
              std::string::npos)
        << r.end_reason;
    EXPECT_FALSE(r.without_results.empty());
    EXPECT_GE(rt::failure_count(), 1);
}

TEST_F(NoveltiesTest, TheArithmeticAverageOfAConceptOverItsOrdinaryLines) {
    struct Line {
        const char* employee;
        double value;
        const char* state;
    };
    const Line lines[] = {
        {"E001", 100, ""}, {"E002", 200, ""}, {"E003", 600, ""}, {"E004", 5000, "1"}};
    for (const Line& l : lines) {
        demo::MovementRow m;
        m.employee = l.employee;
        m.concept_code = "0910";
        m.value = l.value;
        m.state = l.state;
        ASSERT_TRUE(demo::put_movement(m));
    }
    demo::MovementRow accounted;
    accounted.employee = "E005";
    accounted.concept_code = "0910";
    accounted.value = 9000;
    ASSERT_TRUE(demo::put_movement(accounted));
    exec("UPDATE MLQ SET DOCUMENTO = 'CT-1' WHERE EMPLEADO = 'E005' AND CONCEPTO = '0910'");
    RUVAK::RunReport report;
    payroll_run::Run run(report);
    RUVAK::MOD.QPROMA.free();
    for (const char* code : {"0910", "0911"}) {
        CVR.clear();
        CVR.CONCEPTO = code;
        run.SUMARMLQ();
    }
    ASSERT_EQ(RUVAK::MOD.QPROMA.records(), 1);  // a concept without lines has no average
    EXPECT_EQ(RUVAK::MOD.QPROMA.entry(1).CONCEPTO.clip(), "0910");
    EXPECT_DOUBLE_EQ(RUVAK::MOD.QPROMA.entry(1).PROMARIT, 300);
    RUVAK::MOD.QPROMA.free();
}

}  // namespace
