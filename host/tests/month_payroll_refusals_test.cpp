// The stages that read a month's payroll lines, by their commands on the demo company's
// December, on the engine of the test database: beside a payroll of one of the month's
// fortnights still computing (its run lock held) each is refused at once, exit 4, naming that
// payroll and its clerk, and writes nothing; a payroll of another month, or another reader of
// the month's lines, keeps none out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class MonthPayrollRefusals : public ::testing::Test {
  protected:
    void SetUp() override {
        // December computed up to its return, as the office has it before the month's last
        // stages; copied from one made once.
        db_ = testkit::made_test_database(
            dir_.file("n.db"), schema_, NOMINA_BIN,
            {"demo", "--user ana rights --grant demla:WicContMUA",
             "--user ana rights --grant Demla:PrvCCO_SM",
             "--user ana rights --grant tosk4:WinexpMUA_17",
             "--user ana rights --grant demla:WicContMLQ",
             "--user ana rights --grant Demla:WinPlanoMCN",
             "--user ana rights --grant Demla:WinPlano", "param TOSK:ExpMCNEsp --por-omision S",
             "payroll --ano 2026 --mes 12 --periodo 1", "payroll --ano 2026 --mes 12 --periodo 2",
             "--user ana post --ano-contable 2026 --mes-contable 12",
             "self-assessment --ano 2026 --mes 12", "integrated-return --ano 2026 --mes 12"},
            dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        ASSERT_TRUE(other_.open(db_)) << rt::driver_message();
    }
    void TearDown() override {
        other_.close();
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    // The command `args`, an export's folder ({carpeta}) the test's.
    Outcome nomina(std::string args) {
        if (const auto at = args.find("{carpeta}"); at != std::string::npos)
            args.replace(at, 9, testkit::shell_word(dir_.path()));
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args + " 2>&1");
    }
    // What the month's stages wrote: the self-assessment's records, the return's lines, the
    // accounting movement, the electronic documents and the payment records.
    std::string written() {
        std::string all;
        for (const char* sql : {"SELECT COUNT(*) FROM AMA WHERE ANO = '2026' AND MES = '12'",
                                "SELECT COUNT(*) FROM MUA",
                                "SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = '12'",
                                "SELECT COUNT(*) FROM NEL", "SELECT COUNT(*) FROM CHQT"})
            all += testkit::query_value(sql, other_) + " ";
        return all;
    }
    // The payroll of `month`'s second fortnight, as luis's run holds it while it computes.
    void hold_payroll(data::RunLock& payroll, const std::string& month) {
        ASSERT_EQ(payroll.take(other_, "O_lqd", data::payroll_scope("01", "01", "2026", month, "2"),
                               "luis", "EMP.EMPLEADO <> ''"),
                  data::RunLock::Outcome::Taken)
            << payroll.why();
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
    rt::Connection other_;  // the payroll's, as another process holds it
};

struct Stage {
    const char* name;
    std::string order;
};

const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        {"la autoliquidación", "self-assessment --ano 2026 --mes 12"},
        {"la planilla integrada", "integrated-return --ano 2026 --mes 12"},
        {"el archivo PILA",
         "--user ana pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo pila-202612.txt"},
        {"la contabilización de la PILA",
         "--user ana post pila --ano-contable 2026 --mes-contable 12 --ano 2026 --mes 12 "
         "--comprobante AUT --comprobante-parafiscales PAR"},
        {"los documentos de la nómina electrónica", "electronic-payroll make --anio 2026 --mes 12"},
        {"el envío de la nómina electrónica", "electronic-payroll send --anio 2026 --mes 12"},
        {"la exportación contable",
         "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM --politica CSV "
         "--archivo contable-202612.csv --carpeta {carpeta}"},
        {"la exportación contable de la quincena",
         "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM --politica CSV "
         "--nomina --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 2 "
         "--archivo contable-202612.csv --carpeta {carpeta}"},
        {"la exportación contable especial",
         "--user ana export-special --ano-contable 2026 --mes-contable 12 --comprobante NOM "
         "--archivo especial-202612.txt --carpeta {carpeta}"},
        {"la exportación contable especial de la quincena",
         "--user ana export-special --ano-contable 2026 --mes-contable 12 --comprobante NOM "
         "--nomina --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 2 "
         "--archivo especial-202612.txt --carpeta {carpeta}"},
        {"los registros de pago de la quincena",
         "treasury payments --ano 2026 --mes 12 --periodo 2"},
    };
    return all;
}

TEST_F(MonthPayrollRefusals, EachStageIsRefusedBesideAPayrollOfItsMonthNamingItAndWritesNothing) {
    data::RunLock payroll;
    hold_payroll(payroll, "12");
    const std::string before = written();
    for (const Stage& s : stages()) {
        SCOPED_TRACE(s.name);
        const Outcome o = nomina(s.order);
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_NE(o.out.find("la nómina de diciembre de 2026, 2.ª quincena, la tiene luis en la "
                             "liquidación de nómina desde las "),
                  std::string::npos)
            << o.out;
        // Neither the scope's codes nor the holder's process.
        EXPECT_EQ(o.out.find("O_lqd"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("2026-12-2"), std::string::npos) << o.out;
        EXPECT_EQ(written(), before);
    }
    for (const char* file : {"pila-202612.txt", "contable-202612.csv", "especial-202612.txt"})
        EXPECT_FALSE(std::filesystem::exists(dir_.file(file))) << file;
}

// Only the month's own payroll keeps them out: beside November's, and beside another reader
// of December's lines (a posting of the month, which holds them as they do), the
// self-assessment and the return run again whole.
TEST_F(MonthPayrollRefusals, APayrollOfAnotherMonthOrAnotherReaderKeepsNoStageOut) {
    data::RunLock payroll, posting;
    hold_payroll(payroll, "11");
    ASSERT_EQ(posting.take(other_, "demla:WicContMLQ",
                           data::reading_scope(data::payroll_scope("01", "01", "2026", "12", "2")),
                           "carlos", "EMP.EMPLEADO <> ''"),
              data::RunLock::Outcome::Taken)
        << posting.why();
    for (const Stage& s : {stages()[0], stages()[1]}) {
        SCOPED_TRACE(s.name);
        const Outcome o = nomina(s.order);
        EXPECT_EQ(o.status, 0) << o.out;
    }
}

// An export by payroll period holds that period's payroll alone: beside the second
// fortnight's still computing, the first fortnight's export and special export run whole.
TEST_F(MonthPayrollRefusals, AnExportOfOneFortnightRunsBesideThePayrollOfTheOther) {
    data::RunLock payroll;
    hold_payroll(payroll, "12");
    for (std::string order : {stages()[7].order, stages()[9].order}) {
        order.replace(order.find("--periodo 2"), 11, "--periodo 1");
        SCOPED_TRACE(order);
        const Outcome o = nomina(order);
        EXPECT_EQ(o.status, 0) << o.out;
    }
    EXPECT_TRUE(std::filesystem::exists(dir_.file("contable-202612.csv")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("especial-202612.txt")));
    // The payment records of the first fortnight as well.
    const Outcome first = nomina("treasury payments --ano 2026 --mes 12 --periodo 1");
    EXPECT_EQ(first.status, 0) << first.out;
}

}  // namespace
