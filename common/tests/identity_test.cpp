// The identity-insert probe and the foreign-employee flags.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/emp.h"
#include "data/tables/wdum.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

class IdentityInsertTest : public testkit::DbTest {
  protected:
    long rows(const std::string& table) {
        EXPECT_TRUE(WDUM.open());
        EXPECT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM " + table));
        EXPECT_TRUE(WDUM.next());
        const long n = static_cast<long>(rt::to_number(WDUM.C1.str()));
        WDUM.close();
        return n;
    }
};

TEST_F(IdentityInsertTest, ProbesLeaveNoRowBehind) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    const long employees = rows("EMP");
    // EMP has an identity column, CIU none: both take an explicit value, and the probe is
    // undone without deleting any row of the table (an employee with id 0 would survive).
    ASSERT_TRUE(db().exec("INSERT INTO CIU (CIUDAD, NOMBRE, DPTO) VALUES ('00000', 'Cero', '0')"));
    const long cities = rows("CIU");
    EXPECT_EQ(O_VERIF_IDENT("EMP", "CNSEMP"), 0);
    EXPECT_EQ(O_VERIF_IDENT("CIU", "CIUDAD"), 0);
    EXPECT_EQ(rows("EMP"), employees);
    EXPECT_EQ(rows("CIU"), cities);
    auto lines = trace();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(),
              "Proceso de Encendido de Indentity terminado, para que tome el cambio es necesario "
              "salirse del sistema");
}

TEST_F(IdentityInsertTest, InsideTheCallersTransactionOnlyTheProbeIsUndone) {
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(
        db().exec("INSERT INTO CIU (CIUDAD, NOMBRE, DPTO) VALUES ('11001', 'Bogotá', '11')"));
    EXPECT_EQ(O_VERIF_IDENT("CIU", "CIUDAD"), 0);
    EXPECT_EQ(O_VERIF_IDENT("EMP", "CNSEMP"), 0);
    EXPECT_TRUE(db().in_transaction());  // the caller's, still open
    EXPECT_EQ(rows("EMP"), 0);
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(rows("CIU"), 1);
}

TEST_F(IdentityInsertTest, MissingTablesAndHostileNamesAreRefused) {
    EXPECT_EQ(O_VERIF_IDENT("NOEXISTE", "ID"), -1);
    auto lines = trace();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("1-.ERROR ", 0), 0u);
    EXPECT_EQ(lines.back(), "Proceso de Encendido de Indentity NO SATISFACTORIO");
    // A name is an identifier, never statement text.
    EXPECT_EQ(O_VERIF_IDENT("EMP\" (CNSEMP) VALUES (1); DROP TABLE EMP; --", "CNSEMP"), -1);
    EXPECT_TRUE(EMP.open());
    EMP.close();
    // A failed probe leaves no transaction behind: the next write goes through.
    EXPECT_TRUE(db().exec("INSERT INTO CIU (CIUDAD) VALUES ('99999')"));
}

class ForeignFlagsTest : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        ASSERT_TRUE(EMP.open());
    }
    void TearDown() override {
        EMP.close();
        testkit::DbTest::TearDown();
    }
    void load(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
};

TEST_F(ForeignFlagsTest, BirthAndResidenceCountries) {
    struct Case {
        const char* employee;
        const char* birth;
        const char* home;
        const char* foreign;
        const char* abroad;
    } cases[] = {
        {"E001", "11001", "11001", "", ""},   // born and living in Bogotá
        {"E003", "VE000", "11001", "X", ""},  // born in Venezuela
        {"E003", "VE000", "ES000", "X", ""},  // foreign, whatever the residence
        {"E004", "11001", "ES000", "", "X"},  // a national living in Spain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + " " + c.birth + " " + c.home);
        load(c.employee);
        EMP.CIUDAD_N = c.birth;
        EMP.CIUDAD = c.home;
        O_EXTJRSID();
        EXPECT_EQ(WEP.EXTRANJERO.str(), c.foreign);
        EXPECT_EQ(WEP.COL_EXT.str(), c.abroad);
    }
}

TEST_F(ForeignFlagsTest, UnknownPlacesAreTraced) {
    load("E001");
    EMP.CIUDAD_N = "99999";  // a birth city not in CIU: judged by the residence only
    EMP.CIUDAD = "ES000";
    O_EXTJRSID();
    EXPECT_EQ(WEP.EXTRANJERO.str(), "");
    EXPECT_EQ(WEP.COL_EXT.str(), "X");
    auto lines = trace();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), " EMPLEADO SIN CIUDAD DE NACIMIENTO  REVISE - E001");

    // A city whose department names a country that is not in PAIS counts as abroad.
    ASSERT_TRUE(db().exec("INSERT INTO DEP (DPTO, NOMBRE, PAIS) VALUES ('ZZ', 'Lejos', 'XX')"));
    ASSERT_TRUE(
        db().exec("INSERT INTO CIU (CIUDAD, NOMBRE, DPTO) VALUES ('ZZ001', 'Lejana', 'ZZ')"));
    EMP.CIUDAD_N = "ZZ001";
    O_EXTJRSID();
    EXPECT_EQ(WEP.EXTRANJERO.str(), "X");
    lines = trace();
    EXPECT_EQ(lines.back(), " PAIS NO ENCONTRADO - XX");
}

}  // namespace
