// The run locks of a writing process asked as one list: all held or none, a refusal that
// names the run holding what was asked, and a scope the thread holds already (a command that
// took its locks before it drives its window) not asked twice. On both engines.
#include "data/writer_locks.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "data/globals.h"
#include "data/lock_words.h"
#include "data/run_lock.h"
#include "runtime/database_writer.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = data::WriterLocks::Outcome;

class WriterLocksTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        for (const char* e : {"E1", "E2"}) {
            ASSERT_TRUE(db().exec(std::string("INSERT INTO EMP (EMPLEADO) VALUES ('") + e + "')"))
                << rt::driver_message();
        }
        ASSERT_TRUE(other_.open(db_path_)) << rt::driver_message();
        WEP.USUARIO = "carlos";
    }
    void TearDown() override {
        other_.close();
        testkit::DbTest::TearDown();
    }
    long holders() { return std::stol(testkit::query_value("SELECT COUNT(*) FROM BLQ")); }
    rt::Connection other_;  // another run's
};

const std::string kPeriod = "01/01 2027-01-1";
const std::string kMonth = "Contabilización CIA 2027-01";

TEST_F(WriterLocksTest, ARunOfThePeriodRefusesTheWholeListNamingItself) {
    // The payroll of the fortnight runs on another connection.
    data::RunLock payroll;
    ASSERT_EQ(payroll.take(other_, "O_lqd", kPeriod, "marta", "EMP.EMPLEADO = 'E2'"),
              data::RunLock::Outcome::Taken)
        << payroll.why();
    data::WriterLocks posting;
    EXPECT_EQ(
        posting.take("demla:WicContMLQ", {data::company_units(kMonth, "CIA"),
                                          data::employee_units(kPeriod, " EMP.EMPLEADO <> ''")}),
        Outcome::Held);
    EXPECT_TRUE(posting.refused_by_holder());
    EXPECT_EQ(posting.scope(), kPeriod);
    const std::string said = posting.refusal();
    EXPECT_EQ(said.rfind("la nómina de enero de 2027, 1.ª quincena, la tiene marta en la "
                         "liquidación de nómina desde las ",
                         0),
              0u)
        << said;
    EXPECT_TRUE(std::regex_search(
        said, std::regex(" desde las [0-9]{2}:[0-9]{2} del [0-9]{2}/[0-9]{2}/[0-9]{4}; espere a "
                         "que termine$")))
        << said;
    // Neither the process's code nor the scope as the lock keeps it.
    for (const char* code : {"O_lqd", "01/01 ", "2027-01", "proceso "})
        EXPECT_EQ(said.find(code), std::string::npos) << code << ": " << said;
    // Nothing of the list is kept: the month's own lock was let go with the rest.
    EXPECT_EQ(holders(), 1);
    data::RunLock month;
    EXPECT_EQ(month.take_units(other_, "demla:WicContMLQ", kMonth, "eva", "SELECT 'CIA' AS UNIDAD"),
              data::RunLock::Outcome::Taken);
    month.release();
    payroll.release();
    // The payroll gone, the whole list is taken, and keeps the payroll out in turn.
    ASSERT_EQ(
        posting.take("demla:WicContMLQ", {data::company_units(kMonth, "CIA"),
                                          data::employee_units(kPeriod, " EMP.EMPLEADO <> ''")}),
        Outcome::Taken)
        << posting.refusal();
    EXPECT_EQ(payroll.take(other_, "O_lqd", kPeriod, "marta", "1 = 1"),
              data::RunLock::Outcome::Held);
    EXPECT_EQ(payroll.holder().process, "demla:WicContMLQ");
    EXPECT_EQ(payroll.holder().user, "carlos");
}

TEST_F(WriterLocksTest, AScopeTheThreadHoldsIsNotAskedAgainUntilItsHolderLetsGo) {
    data::WriterLocks command;
    ASSERT_EQ(command.take("Demla:PrvCCO_SM", {data::company_units(kMonth, "CIA")}),
              Outcome::Taken);
    {
        // The window the command drives asks the same: held by its own thread, not refused.
        data::WriterLocks window;
        EXPECT_EQ(window.take("Demla:PrvCCO_SM", {data::company_units(kMonth, "CIA")}),
                  Outcome::Taken)
            << window.refusal();
        EXPECT_EQ(holders(), 1);
    }
    // The window's end lets nothing go: another run is still kept out.
    data::RunLock other;
    EXPECT_EQ(other.take_units(other_, "Demla:PrvCCO_SM", kMonth, "eva", "SELECT 'CIA' AS UNIDAD"),
              data::RunLock::Outcome::Held);
    command.release();
    EXPECT_EQ(other.take_units(other_, "Demla:PrvCCO_SM", kMonth, "eva", "SELECT 'CIA' AS UNIDAD"),
              data::RunLock::Outcome::Taken);
    // Now another run holds it: the same thread's next ask is refused, naming it.
    data::WriterLocks again;
    EXPECT_EQ(again.take("Demla:PrvCCO_SM", {data::company_units(kMonth, "CIA")}), Outcome::Held);
    EXPECT_NE(
        again.refusal().find(", la tiene eva en la contabilización de provisiones desde las "),
        std::string::npos)
        << again.refusal();
}

// The payroll of a month held for reading by the stages that read its lines: as many readers
// of its periods as like go side by side, none beside a payroll of one of its periods still
// computing (named, in words), and that payroll is kept out by them; a month without periods
// in the calendar holds nothing.
TEST_F(WriterLocksTest, ReadersOfTheMonthsPayrollGoSideBySideButNeverBesideItsPayroll) {
    for (const char* period : {"1", "2"}) {
        ASSERT_TRUE(db().exec(std::string("INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, "
                                          "PERIODO) VALUES ('01', '01', '2027', '01', '") +
                              period + "')"))
            << rt::driver_message();
    }
    data::RunLock posting;
    ASSERT_EQ(posting.take(other_, "demla:WicContMLQ", data::reading_scope(kPeriod), "eva",
                           "EMP.EMPLEADO <> ''"),
              data::RunLock::Outcome::Taken)
        << posting.why();
    data::WriterLocks self_assessment;
    ASSERT_EQ(self_assessment.take("Beno2:Liquidar", {data::month_payroll_units("2027", "01")}),
              Outcome::Taken)
        << self_assessment.refusal();
    EXPECT_EQ(holders(), 3);
    // Either fortnight's payroll is kept out, told who reads it.
    for (const char* period : {"1", "2"}) {
        data::RunLock payroll;
        EXPECT_EQ(payroll.take(other_, "O_lqd", "01/01 2027-01-" + std::string(period), "marta",
                               "EMP.EMPLEADO = 'E1'"),
                  data::RunLock::Outcome::Held)
            << period;
        EXPECT_EQ(payroll.holder().process,
                  period == std::string("1") ? "demla:WicContMLQ" : "Beno2:Liquidar");
    }
    self_assessment.release();
    posting.release();
    // The second fortnight's payroll running: the readers of the month are refused, naming it.
    data::RunLock payroll;
    ASSERT_EQ(payroll.take(other_, "O_lqd", "01/01 2027-01-2", "marta", "EMP.EMPLEADO = 'E2'"),
              data::RunLock::Outcome::Taken);
    EXPECT_EQ(self_assessment.take("Beno2:Liquidar", {data::month_payroll_units("2027", "01")}),
              Outcome::Held);
    EXPECT_EQ(self_assessment.refusal().rfind("la nómina de enero de 2027, 2.ª quincena, la tiene "
                                              "marta en la liquidación de nómina desde las ",
                                              0),
              0u)
        << self_assessment.refusal();
    EXPECT_EQ(self_assessment.refusal().find("lectura"), std::string::npos);
    // Only the employees it reads: another employee's payroll keeps it out of nothing.
    EXPECT_EQ(self_assessment.take("Beno2:Liquidar", {data::month_payroll_units(
                                                         "2027", "01", " EMP.EMPLEADO = 'E1'")}),
              Outcome::Taken)
        << self_assessment.refusal();
    self_assessment.release();
    // February has no period in the calendar: nothing to hold.
    const long before = holders();
    EXPECT_EQ(self_assessment.take("Beno2:Liquidar", {data::month_payroll_units("2027", "02")}),
              Outcome::Taken);
    EXPECT_EQ(holders(), before);
}

// A holder whose window waits on its person's question is said so to the run it keeps out, and
// no longer once the question is answered (the mark is the run lock's file's on SQLite, a
// lock of the question's own connection on a server).
TEST_F(WriterLocksTest, AHolderWaitingOnItsPersonsAnswerIsSaidSo) {
    data::WriterLocks posting;
    ASSERT_EQ(posting.take("demla:WicContMLQ", {data::company_units(kMonth, "CIA")}),
              Outcome::Taken);
    data::RunLock other;
    {
        rt::AskingWhileWriting asking;
        ASSERT_EQ(
            other.take_units(other_, "demla:WicContMLQ", kMonth, "eva", "SELECT 'CIA' AS UNIDAD"),
            data::RunLock::Outcome::Held);
        EXPECT_TRUE(other.holder().asking);
        EXPECT_EQ(data::waiting_words(other.holder()),
                  ", y su ventana espera que carlos responda una pregunta; espere a que la "
                  "responda y el proceso termine");
        EXPECT_NE(data::holder_text(other.holder())
                      .find(", su ventana a la espera de que carlos responda una pregunta"),
                  std::string::npos)
            << data::holder_text(other.holder());
        EXPECT_EQ(data::wait_advice(other.holder()),
                  "espere a que carlos responda y el proceso termine");
    }
    ASSERT_EQ(other.take_units(other_, "demla:WicContMLQ", kMonth, "eva", "SELECT 'CIA' AS UNIDAD"),
              data::RunLock::Outcome::Held);
    EXPECT_FALSE(other.holder().asking);
    EXPECT_EQ(data::waiting_words(other.holder()), "; espere a que termine");
    EXPECT_EQ(data::wait_advice(other.holder()), "espere a que termine");
}

// What each writing process holds, as the refusal names it: the scope's codes (the company,
// the payroll's type and class, the month as 2027-01) never shown.
TEST(WriterLockWords, EachScopeIsSaidAsTheOfficeSaysIt) {
    const struct {
        std::string scope, words, pronoun;
    } cases[] = {
        {"01/01 2027-01-2", "la nómina de enero de 2027, 2.ª quincena", "la"},
        {"Contabilización CIA 2027-01", "la contabilización de la nómina de enero de 2027", "la"},
        {"Contabilización de Provisiones CIA 2027-02",
         "la contabilización de provisiones de febrero de 2027", "la"},
        {"Contabilización de ajustes CIA 01/01 2027-01-1 en 2027-02",
         "la contabilización de ajustes de la nómina de enero de 2027, 1.ª quincena, en febrero "
         "de 2027",
         "la"},
        {"Pagos de la nómina CIA 01/01 2027-01-2",
         "los pagos de la nómina de enero de 2027, 2.ª quincena", "los"},
        {"Contabilización de liquidaciones CIA 2027-01-31 LQ01",
         "la contabilización de liquidaciones del 31/01/2027 en el comprobante LQ01", "la"},
        {"Contabilización de liquidaciones CIA 2027-01-31 (comprobantes de las reglas)",
         "la contabilización de liquidaciones del 31/01/2027 con los comprobantes de las reglas",
         "la"},
        {"Contabilización del PILA CIA 2027-01 planilla 7",
         "la contabilización de la PILA de enero de 2027 (planilla 7)", "la"},
        {"Cierre de Consolidado Vacaciones CIA 2027-01",
         "el cierre del consolidado de vacaciones de enero de 2027", "lo"},
        {"Exportación contable CIA", "la exportación contable", "la"},
        {"Liquidación definitiva", "las liquidaciones definitivas", "las"},
    };
    for (const auto& c : cases) {
        const data::ScopeWords w = data::scope_words(c.scope);
        EXPECT_EQ(w.words, c.words) << c.scope;
        EXPECT_EQ(w.pronoun, c.pronoun) << c.scope;
    }
    EXPECT_EQ(data::since_words("2027-01-01 10:42:05"), "desde las 10:42 del 01/01/2027");
}

}  // namespace
