// The payments' posting on an office's own company made with init: the standard
// configuration carries the cheques' and transfers' voucher (EGR) and its parameter, so the
// command posts without an office setting them; a database made before them takes the same
// voucher at the first reading. On the engine of the test database.
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace payments_voucher_test {

using Outcome = testkit::CommandResult;

class PaymentsVoucher : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = testkit::made_test_database(
            dir_.file("n.db"), schema_, NOMINA_BIN,
            {"init",
             "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
             "--uvt 54000"},
            dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    void run(const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(sql, c);
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

constexpr const char* kPost =
    "post payments --ano-contable 2027 --mes-contable 1 --cuenta-debito 250505";

TEST_F(PaymentsVoucher, AnInitCompanyPostsItsPaymentsInTheStandardVoucher) {
    EXPECT_EQ(value("SELECT DESCRIPCION FROM CBT WHERE COMPROBANTE = 'EGR'"), "Egresos");
    EXPECT_EQ(value("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Cmpbte:Chq'"), "EGR");
    const Outcome o = nomina(kPost);
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("(comprobantes EGR y EGR, cuenta débito 250505)"), std::string::npos)
        << o.out;
    // A voucher given names another, and one the company lacks is refused as before.
    const Outcome other = nomina(std::string(kPost) + " --comprobante ZZZ");
    EXPECT_EQ(other.status, 2) << other.out;
    EXPECT_NE(other.out.find("el comprobante ZZZ no existe"), std::string::npos) << other.out;
}

// Made before the parameter was in the configuration (its row missing): the first reading
// creates it with the standard voucher; left blank by the office: the command says what is
// missing and where it is set.
TEST_F(PaymentsVoucher, AnOlderDatabaseTakesTheStandardVoucherAndABlankOneIsNamed) {
    run("DELETE FROM VSV WHERE IDVARIABLE = 'Cmpbte:Chq'");
    const Outcome older = nomina(kPost);
    EXPECT_EQ(older.status, 0) << older.out;
    EXPECT_EQ(value("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Cmpbte:Chq'"), "EGR");
    run("UPDATE VSV SET DATO = '' WHERE IDVARIABLE = 'Cmpbte:Chq'");
    const Outcome blank = nomina(kPost);
    EXPECT_EQ(blank.status, 2) << blank.out;
    EXPECT_NE(blank.out.find("falta el comprobante de los cheques: --comprobante o el parámetro "
                             "Cmpbte:Chq"),
              std::string::npos)
        << blank.out;
}

}  // namespace payments_voucher_test
