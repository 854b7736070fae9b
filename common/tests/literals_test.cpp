// SQL literals and the engine's concatenation, on real statements.
#include <gtest/gtest.h>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

TEST(FnSqlFmt, QuotesDoubledTrailingBlanksDropped) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"it's", "'it''s'"},  {" abc  ", "' abc'"},   {"''", "''''''"},
        {"Pérez", "'Pérez'"}, {"a'b'c", "'a''b''c'"},
    };
    for (const auto& c : cases) EXPECT_EQ(FNSQLFMT(c.in), c.out) << c.in;
    EXPECT_EQ(FNSQLFMT(2023), "'2023'");
    EXPECT_EQ(FNSQLFMT(12.5), "'12.5'");
    EXPECT_EQ(FNSQLFMT(rt::String<10>("E001")), "'E001'");
}

// Blank fields are stored as ''. PostgreSQL counts trailing blanks when it compares texts,
// so its blank literal is ''; elsewhere ' ' (Oracle reads '' as NULL).
TEST(FnSqlFmt, BlankIsTheEnginesBlankLiteral) {
    struct Case {
        data::Engine engine;
        const char* blank;
    } cases[] = {
        {data::Engine::SqlServer, "' '"},
        {data::Engine::Sqlite, "' '"},
        {data::Engine::Oracle, "' '"},
        {data::Engine::Postgres, "''"},
    };
    for (const auto& c : cases) {
        data::set_engine(c.engine);
        EXPECT_EQ(FNSQLFMT(""), c.blank) << GLO.MOTOR.str();
        EXPECT_EQ(FNSQLFMT("   "), c.blank) << GLO.MOTOR.str();
    }
    data::set_engine(data::Engine::Sqlite);
}

TEST(FnSqlFmt, ALongValueIsCutBeforeItsQuotesAreDoubled) {
    // A value that fills the work area and ends in quotes still gives a closed literal.
    std::string v = std::string(10038, 'a') + "''";
    std::string lit = FNSQLFMT(v);
    EXPECT_EQ(lit.front(), '\'');
    EXPECT_EQ(lit.substr(lit.size() - 3), "'''");  // one doubled quote, then the closing one
    long quotes = 0;
    for (char c : lit) quotes += c == '\'';
    EXPECT_EQ(quotes % 2, 0);
}

class Statements : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(EMP.open());
        for (auto [code, last] :
             {std::pair{"E001", "O'Brien"}, {"E002", "Gómez"}, {"E003", "Ruiz"}}) {
            EMP.clear();
            EMP.EMPLEADO = code;
            EMP.APELLIDO = last;
            EMP.DIVISION = "D1";
            ASSERT_TRUE(EMP.add());
        }
        ASSERT_TRUE(WDUM.open());
    }
    void TearDown() override {
        EMP.close();
        WDUM.close();
        testkit::DbTest::TearDown();
    }
    std::string count(const std::string& where) {
        EXPECT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM EMP WHERE " + where))
            << rt::driver_message();
        EXPECT_TRUE(WDUM.next());
        return WDUM.C1.clip();
    }
};

TEST_F(Statements, AValueWithAQuoteFindsItsRowAndChangesNothingElse) {
    EXPECT_EQ(count("APELLIDO = " + FNSQLFMT("O'Brien")), "1");
    // A hostile value stays a value: nothing is deleted, nothing else matches.
    std::string hostile = "x' OR '1'='1'; DELETE FROM EMP; --";
    EXPECT_EQ(count("APELLIDO = " + FNSQLFMT(hostile)), "0");
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'cambiado' WHERE APELLIDO = " +
                              FNSQLFMT("O'Brien")));
    EXPECT_EQ(count("NOMBRE = 'cambiado'"), "1");
    EXPECT_EQ(count("1 = 1"), "3");
}

// A blank value selects the blank fields, alone, in a list or against a filled field, on
// the engine in use.
TEST_F(Statements, ABlankValueFindsTheBlankFields) {
    EMP.EMPLEADO = "E003";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.NOMBRE = "Ana";
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(count("NOMBRE = " + FNSQLFMT(" ")), "2");
    EXPECT_EQ(count("NOMBRE <> " + FNSQLFMT("")), "1");
    EXPECT_EQ(count("NOMBRE IN (" + FNSQLFMT(" ") + "," + FNSQLFMT("Ana") + ")"), "3");
    EXPECT_EQ(count("NOMBRE > " + FNSQLFMT(" ")), "1");
}

// A date goes into a statement as the literal of its stored form, never as its day number,
// and selects by date; no date is NULL, as it is stored.
TEST_F(Statements, ADateIsTheLiteralOfItsStoredForm) {
    const rt::Date hired = rt::make_date(3, 15, 2026);
    EXPECT_EQ(FNSQLFMT(hired), "'20260315'");
    EXPECT_EQ(FNSQLFMT(rt::no_date), "NULL");
    EXPECT_EQ(FNSQLFMT(rt::DateTime{hired, rt::make_time(8, 30, 0)}), "'20260315 08:30:00'");
    EXPECT_EQ(FNSQLFMT(rt::DateTime{}), "NULL");
    EMP.EMPLEADO = "E002";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.F_INGRESO = hired;
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(count("F_INGRESO = " + FNSQLFMT(hired)), "1");
    EXPECT_EQ(count("F_INGRESO > " + FNSQLFMT(hired - 1)), "1");
    EXPECT_EQ(count("F_INGRESO > " + FNSQLFMT(hired)), "0");
    EXPECT_EQ(count("F_INGRESO IS " + FNSQLFMT(rt::no_date)), "2");
}

TEST_F(Statements, ConcatenationListIsTurnedIntoTheEnginesOperator) {
    struct Case {
        const char* motor;
        const char* op;
        const char* want;
    } cases[] = {
        {"MSSQL", "+", "EMP.AREA+EMP.DPTO"},
        {"INFORMIX", "||", "EMP.AREA|EMP.DPTO"},
        {"ORACLE", "||", "EMP.AREA||EMP.DPTO"},
        {"SQLITE", "||", "EMP.AREA||EMP.DPTO"},
    };
    for (const auto& c : cases) {
        GLO.MOTOR = c.motor;
        GLO.DRIVERPEGAR = c.op;
        GLO.FILTRADO = "EMP.AREA,EMP.DPTO";
        EXPECT_EQ(ODRIVERPEGAR("Demla:Algo"), "");
        EXPECT_EQ(GLO.FILTRADO.str(), c.want) << c.motor;
    }
    GLO.FILTRADO = "   ";
    EXPECT_EQ(ODRIVERPEGAR(), "");
    EXPECT_EQ(GLO.FILTRADO.str(), "   ");
}

TEST_F(Statements, OnSqliteTheConcatenatedListSelectsTheRightRows) {
    data::set_engine(data::Engine::Sqlite);
    GLO.FILTRADO = "EMP.DIVISION,EMP.EMPLEADO";
    ODRIVERPEGAR();
    // A single bar would be SQLite's bitwise OR and match nothing (or the wrong rows).
    EXPECT_EQ(count(GLO.FILTRADO.str() + " = " + FNSQLFMT("D1E002")), "1");
    EXPECT_EQ(count(GLO.FILTRADO.str() + " >= " + FNSQLFMT("D1E002")), "2");
}

TEST_F(Statements, AConcatenationTooLongForTheBufferIsLeftAsItWasAndReported) {
    data::set_engine(data::Engine::Sqlite);
    std::string list;
    while (list.size() < 8000) list += "A,";
    list += "B";
    GLO.FILTRADO = list;
    ODRIVERPEGAR();
    EXPECT_EQ(GLO.FILTRADO.str(), list);
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(rt::failure_count(), 1);
}

}  // namespace
