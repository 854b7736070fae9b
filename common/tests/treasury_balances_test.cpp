// The monthly bank balances kept in step with the bank movements.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "common/params.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/bct.h"
#include "data/tables/cpb.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/sbc.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

class BankBalancesTest : public testkit::DbTest {
  public:
    void SetUp() override {
        DbTest::SetUp();
        GLO.CIAUSR = "PRINCIPAL";
        GLO.IDSEDE = "";
        GLO.FCIERRE = rt::make_date(6, 30, 2024);
        ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [] {
            BCT.BANCO = "07";
            BCT.SUCURSAL = "001";
            BCT.CTA_BCO = "0700123456";
            BCT.COD_CONTABLE = "11100501";
        }));
        ASSERT_TRUE(demo::upsert(CPB, CPB.CPBLLAVE, [] {
            CPB.CPTBCO = "11100501";
            CPB.IND_APLICA = "4";
        }));
        ASSERT_TRUE(demo::upsert(CPB, CPB.CPBLLAVE, [] {
            CPB.CPTBCO = "11100599";
            CPB.IND_APLICA = "4";
        }));
    }
    // A movement of one or more lines into the database and MBC's buffer.
    void movement(const std::string& number, const std::string& year, const std::string& month,
                  std::initializer_list<std::tuple<const char*, const char*, double>> lines) {
        int item = 0;
        for (const auto& [concept_code, side, value] : lines) {
            const std::string code = concept_code, dbcr = side;
            const double amount = value;
            const std::string n = "000" + std::to_string(++item);
            ASSERT_TRUE(demo::upsert(MBCD, MBCD.MBCDLLAVE, [&] {
                MBCD.CNSMBC = number;
                MBCD.ITEM = n;
                MBCD.CONCEPTO = code;
                MBCD.DB_CR = dbcr;
                MBCD.VALOR = amount;
            })) << rt::driver_message();
        }
        ASSERT_TRUE(demo::upsert(MBC, MBC.MBCLLAVE0, [&] {
            MBC.CNSMBC = number;
            MBC.ANO = year;
            MBC.MES = month;
        }));
    }
    void balance(const std::string& year, const std::string& month, double opening, double in,
                 double out) {
        ASSERT_TRUE(demo::upsert(SBC, SBC.SBCLLAVE, [&] {
            SBC.COMPANIA = "PRINCIPAL";
            SBC.ANO = year;
            SBC.MES = month;
            SBC.BANCO = "07";
            SBC.SUCURSAL = "001";
            SBC.CTA_BCO = "0700123456";
            SBC.SALDO = opening;
            SBC.INGRESOS = in;
            SBC.EGRESOS = out;
        }));
    }
    std::string balances() {
        return testkit::query_joined(
            "SELECT ANO, MES, SALDO, INGRESOS, EGRESOS, SALDO_INICIA, INGRESOS_OK, EGRESOS_OK "
            "FROM SBC ORDER BY ANO, MES",
            "{}{} {} {} {} / {} {} {}", "; ");
    }
    std::uint8_t control(std::uint8_t action, std::uint8_t variant = 0,
                         const PctBankGroup& previous = {}) {
        rt::Queue<BankAccountEntry> none;
        return OCONTROLBCO(action, none, variant, previous);
    }
};

TEST_F(BankBalancesTest, AddingCarriesForwardUpToTheClosingDate) {
    balance("2024", "02", 0, 50, 0);
    movement("M1", "2024", "03", {{"11100501", "DB", 100}});
    ASSERT_EQ(control(1), 0);
    EXPECT_EQ(balances(),
              "202402 0.0 50.0 0.0 / 0.0 0.0 0.0; 202403 50.0 100.0 0.0 / 0.0 0.0 0.0; "
              "202404 150.0 0.0 0.0 / 0.0 0.0 0.0; 202405 150.0 0.0 0.0 / 0.0 0.0 0.0; "
              "202406 150.0 0.0 0.0 / 0.0 0.0 0.0");
    EXPECT_EQ(GLO.ANO.clip(), "2024");
    EXPECT_EQ(GLO.MES.clip(), "03");
}

TEST_F(BankBalancesTest, Cases) {
    struct Case {
        const char* name;
        rt::Date closing;
        std::function<void(BankBalancesTest&)> setup;
        std::uint8_t action, variant;
        PctBankGroup previous;
        std::uint8_t result;
        const char* expected;
    };
    PctBankGroup previous;
    previous.BANCO = "07";
    previous.SUCURSAL = "001";
    previous.CTA_BCO = "0700123456";
    previous.VALOR = 30;
    previous.TIPO = "DB";
    const Case cases[] = {
        {"closing on the 29th of June",
         rt::make_date(6, 29, 2024),
         [](BankBalancesTest& t) {
             t.balance("2024", "02", 0, 50, 0);
             t.movement("M1", "2024", "03", {{"11100501", "DB", 100}});
         },
         1,
         0,
         {},
         0,
         "202402 0.0 50.0 0.0 / 0.0 0.0 0.0; 202403 50.0 100.0 0.0 / 0.0 0.0 0.0; "
         "202404 150.0 0.0 0.0 / 0.0 0.0 0.0; 202405 150.0 0.0 0.0 / 0.0 0.0 0.0"},
        {"subtracting where the month has no row",
         rt::make_date(6, 30, 2024),
         [](BankBalancesTest& t) {
             t.movement("M1", "2024", "03", {{"11100501", "DB", 100}});
         },
         3,
         0,
         {},
         0,
         ""},
        {"December carried into January",
         rt::make_date(1, 31, 2025),
         [](BankBalancesTest& t) {
             t.movement("M1", "2024", "12", {{"11100501", "CR", 40}});
         },
         1,
         0,
         {},
         0,
         "202412 0.0 0.0 40.0 / 0.0 0.0 0.0; 202501 -40.0 0.0 0.0 / 0.0 0.0 0.0"},
        {"a change with two bank lines subtracts the previous amount once",
         rt::make_date(3, 31, 2024),
         [](BankBalancesTest& t) {
             t.balance("2024", "03", 0, 30, 0);
             t.movement("M1", "2024", "03", {{"11100501", "DB", 20}, {"11100501", "DB", 25}});
         },
         2, 0, previous, 0, "202403 0.0 45.0 0.0 / 0.0 0.0 0.0"},
        {"no line of a concept marked 4",
         rt::make_date(6, 30, 2024),
         [](BankBalancesTest& t) {
             t.movement("M1", "2024", "03", {{"510506", "DB", 100}});
         },
         1,
         0,
         {},
         0,
         ""},
        {"a concept that is no account's is skipped and counted",
         rt::make_date(3, 31, 2024),
         [](BankBalancesTest& t) {
             t.movement("M1", "2024", "03", {{"11100599", "DB", 7}, {"11100501", "DB", 5}});
         },
         1,
         0,
         {},
         1,
         "202403 0.0 5.0 0.0 / 0.0 0.0 0.0"},
        {"the reconciled variant",
         rt::make_date(4, 30, 2024),
         [](BankBalancesTest& t) {
             t.movement("M1", "2024", "03", {{"11100501", "DB", 100}});
         },
         1,
         1,
         {},
         0,
         "202403 0.0 0.0 0.0 / 0.0 100.0 0.0; 202404 0.0 0.0 0.0 / 100.0 0.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testkit::query("DELETE FROM SBC").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MBCD").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MBC").empty());
        GLO.FCIERRE = c.closing;
        c.setup(*this);
        const long failures = rt::failure_count();
        EXPECT_EQ(control(c.action, c.variant, c.previous), c.result);
        EXPECT_EQ(balances(), c.expected);
        EXPECT_EQ(rt::failure_count() - failures, c.result);
    }
    EXPECT_TRUE(trace_has("oControlBCO movimiento M1 concepto 11100599"));
}

TEST_F(BankBalancesTest, AGivenListIsUsedAndAnEmptyOneLoadsEveryAccount) {
    movement("M1", "2024", "03", {{"11100501", "DB", 10}});
    GLO.FCIERRE = rt::make_date(3, 31, 2024);
    rt::Queue<BankAccountEntry> list;
    list.buffer.BANCO = "13";
    list.buffer.SUCURSAL = "010";
    list.buffer.CTA_BCO = "999";
    list.buffer.COD_CONTABLE = "11100501";
    list.add();
    ASSERT_EQ(OCONTROLBCO(1, list, 0, {}), 0);
    EXPECT_EQ(testkit::query_joined("SELECT BANCO, INGRESOS FROM SBC", "{} {}"), "13 10.0");
    EXPECT_EQ(list.records(), 1);
    ASSERT_EQ(control(1), 0);
    EXPECT_EQ(
        testkit::query_joined("SELECT BANCO, INGRESOS FROM SBC ORDER BY BANCO", "{} {}", "; "),
        "07 10.0; 13 10.0");
}

TEST_F(BankBalancesTest, TwoConnectionsAddingToOneAccountAtOnce) {
    constexpr int kEach = 500;
    GLO.FCIERRE = rt::make_date(3, 31, 2024);
    for (int n = 0; n < 2 * kEach; ++n) {
        movement("M" + std::to_string(n), "2024", "03", {{"11100501", "DB", 1}});
    }
    LEERVSV("ControlBCO", 0, "Visualizar OControlBCO", "Numerica", "");
    auto add_movements = [&](int first) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        for (int n = first; n < first + kEach; ++n) {
            MBC.clear();
            MBC.CNSMBC = "M" + std::to_string(n);
            MBC.ANO = "2024";
            MBC.MES = "03";
            rt::Queue<BankAccountEntry> none;
            ASSERT_EQ(OCONTROLBCO(1, none, 0, {}), 0) << rt::driver_message();
        }
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    std::thread first(add_movements, 0), second(add_movements, kEach);
    first.join();
    second.join();
    EXPECT_EQ(balances(), "202403 0.0 1000.0 0.0 / 0.0 0.0 0.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
