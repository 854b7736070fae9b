// Statements in SQL Server's words run on the embedded engine with SQL Server's answers:
// date arithmetic, date-time comparison, CONVERT and CAST, ISNULL, text concatenation with
// +, LIKE with ranges, and the Spanish order of the text collation.
#include "runtime/sqlserver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <random>
#include <string>
#include <vector>

#include "data/tables/acu.h"
#include "data/tables/emp.h"
#include "data/tables/wdum.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

constexpr const char* kError = "(error)";

class SqlServerTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(ACU.open());
        ASSERT_TRUE(EMP.open());
        ASSERT_TRUE(WDUM.open());
        // An absence-like accumulation: 20 hours of 8 a day from Friday 28 February 2025
        // (at midnight) to 10:30 that day, and one of December with a time.
        add_accumulation("E001", "2025", "02", {rt::make_date(2, 28, 2025), rt::make_time(0, 0, 0)},
                         {rt::make_date(2, 28, 2025), rt::make_time(10, 30, 0)}, 20, 8, 6150455.60,
                         "NOM000123");
        add_accumulation("E002", "2025", "12",
                         {rt::make_date(12, 31, 2025), rt::make_time(23, 0, 0)},
                         {rt::make_date(1, 2, 2026), rt::no_time}, 8, 8, 1750905, "NOM000045");
    }
    void TearDown() override {
        ACU.close();
        EMP.close();
        WDUM.close();
        testkit::DbTest::TearDown();
    }
    static void add_accumulation(const char* employee, const char* year, const char* month,
                                 rt::DateTime from, rt::DateTime to, double hours,
                                 double hours_a_day, double value, const char* contract) {
        ACU.clear();
        ACU.EMPLEADO = employee;
        ACU.CONCEPTO = "0001";
        ACU.ANO = year;
        ACU.MES = month;
        ACU.PERIODO = "1";
        ACU.FECHA_INICIO = from;
        ACU.FECHA_FINAL = to;
        ACU.HORAS = hours;
        ACU.HRS_DIA = hours_a_day;
        ACU.VALOR = value;
        ACU.NROCONTRATO = contract;
        ASSERT_TRUE(ACU.add()) << rt::driver_message();
    }
    static void add_employee(const char* code, const char* last) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.APELLIDO = last;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    // The first column of the statement's first row as it lands in a text field; NULL is
    // blank; a statement the engine refuses is kError.
    static std::string answer(const std::string& sql) {
        if (!WDUM.send_sql(sql)) return kError;
        if (!WDUM.next()) return rt::error_code() == rt::kNoRecordAvailable ? "(no row)" : kError;
        return WDUM.C1.clip();
    }
    // The first column of every row, in order.
    static std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        EXPECT_TRUE(WDUM.send_sql(sql)) << sql << " " << rt::driver_message();
        while (WDUM.next()) out.push_back(WDUM.C1.clip());
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable) << sql << " " << rt::driver_message();
        return out;
    }
    struct Case {
        const char* sql;
        const char* sql_server;  // SQL Server's answer, as it lands in a text field
    };
    static void expect_answers(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            EXPECT_EQ(answer(c.sql), c.sql_server)
                << c.sql << "\n sent as: " << WDUM.last_sql() << "\n " << rt::driver_message();
        }
    }
};

TEST_F(SqlServerTest, DateArithmetic) {
    expect_answers({
        // A date and a number of days: the statements of absences add and subtract days.
        {"SELECT CONVERT(VARCHAR(8), DATEADD(dd,3,'20250228') - 1, 112)", "20250302"},
        {"SELECT COUNT(*) FROM ACU WHERE DATEADD(dd,3,'20250228') - 1 >= '20250302'", "2"},
        {"SELECT COUNT(*) FROM ACU WHERE EMPLEADO = 'E001' AND "
         "DATEADD(dd,CEILING(ACU.HORAS/ACU.HRS_DIA),ACU.FECHA_INICIO) - 1 >= '20250302'",
         "1"},
        {"SELECT COUNT(*) FROM ACU WHERE EMPLEADO = 'E001' AND "
         "DATEADD(dd,CEILING(ACU.HORAS/ACU.HRS_DIA),ACU.FECHA_INICIO) - 1 >= '20250303'",
         "0"},
        {"SELECT CONVERT(VARCHAR, FECHA_FINAL + 1, 120) FROM ACU WHERE EMPLEADO = 'E001'",
         "2025-03-01 10:30:00"},
        {"SELECT CONVERT(VARCHAR, FECHA_INICIO - 366, 23) FROM ACU WHERE EMPLEADO = 'E001'",
         "2024-02-28"},
        {"SELECT CONVERT(VARCHAR, FECHA_INICIO + 0.5, 120) FROM ACU WHERE EMPLEADO = 'E001'",
         "2025-02-28 12:00:00"},
        {"SELECT CONVERT(VARCHAR(8), DATEADD(mm, 1, '20250131'), 112)", "20250228"},
        {"SELECT CONVERT(VARCHAR(8), DATEADD(yy, 1, '20240229'), 112)", "20250228"},
        {"SELECT CONVERT(VARCHAR(8), DATEADD(qq, -1, '20250531'), 112)", "20250228"},
        {"SELECT CONVERT(VARCHAR, DATEADD(hh, 14, FECHA_FINAL), 120) FROM ACU "
         "WHERE EMPLEADO = 'E001'",
         "2025-03-01 00:30:00"},
        {"SELECT CONVERT(VARCHAR, DATEADD(dd, 1.9, '20250228'), 112)", "20250301"},
        {"SELECT DATEDIFF(dd, '20250228', '20250301')", "1"},
        {"SELECT DATEDIFF(mm, '20251231', '20260101')", "1"},
        {"SELECT DATEDIFF(yy, '20251231 23:59:59', '20260101')", "1"},
        {"SELECT DATEDIFF(wk, '20261212', '20261213')", "1"},  // Saturday to Sunday
        {"SELECT DATEDIFF(hh, FECHA_INICIO, FECHA_FINAL) FROM ACU WHERE EMPLEADO = 'E001'", "10"},
        {"SELECT DATEDIFF(mi, FECHA_INICIO, FECHA_FINAL) FROM ACU WHERE EMPLEADO = 'E002'", "1500"},
        {"SELECT DATEPART(dw, '20261215')", "3"},  // Tuesday; Sunday is 1
        {"SELECT DATEPART(wk, '20260103')", "1"},
        {"SELECT DATEPART(wk, '20260104')", "2"},
        {"SELECT DATEPART(dy, '20251231')", "365"},
        {"SELECT DATEPART(qq, '20250815')", "3"},
        {"SELECT DATEPART(hh, FECHA_INICIO) FROM ACU WHERE EMPLEADO = 'E002'", "23"},
        {"SELECT YEAR(FECHA_FINAL) * 100 + MONTH(FECHA_FINAL) FROM ACU WHERE EMPLEADO = 'E002'",
         "202601"},
        // A date part SQL Server does not have is an error, not a guess.
        {"SELECT DATEADD(xx, 1, '20250101')", kError},
        {"SELECT DATEDIFF(fortnight, '20250101', '20250201')", kError},
        {"SELECT DATEPART(zz, '20250101')", kError},
    });
}

TEST_F(SqlServerTest, DateTimesCompareWithDatesAsOnTheServer) {
    expect_answers({
        // A date-time at midnight is its date; one with a time is after it.
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_INICIO <= '20250228'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_INICIO = '20250228'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_INICIO BETWEEN '20250201' AND '20250228'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL <= '20250228'", "0"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL > '20250228'", "2"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL BETWEEN '20250228' AND '20250301'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL = '20260102'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE DATEADD(dd, 0, FECHA_INICIO) = FECHA_INICIO", "2"},
        {"SELECT COUNT(*) FROM ACU WHERE CONVERT(DATETIME, FECHA_INICIO) = FECHA_INICIO", "2"},
        {"SELECT COUNT(*) FROM ACU WHERE CONVERT(DATE, FECHA_INICIO) = '20251231'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL >= GETDATE() - 36500", "2"},
    });
    // A date-time written by the driver at midnight reads back as that date.
    ASSERT_TRUE(ACU.send_sql("SELECT * FROM ACU WHERE EMPLEADO = 'E001'"));
    ASSERT_TRUE(ACU.next());
    EXPECT_EQ(ACU.FECHA_INICIO.date, rt::make_date(2, 28, 2025));
    EXPECT_EQ(ACU.FECHA_FINAL.time, rt::make_time(10, 30, 0));
}

// A text compared with a date-time value is the moment it writes, as SQL Server converts
// it, with the time optional on either side and the date in any of the database's forms.
TEST_F(SqlServerTest, TextsComparedWithDateTimesAreMoments) {
    expect_answers({
        {"SELECT CASE WHEN '20250228 00:00:00' = DATEADD(month,1,'20250131 00:00:00') THEN 1 ELSE "
         "0 END",
         "1"},
        {"SELECT CASE WHEN DATEADD(month,1,'20250131 00:00:00') = '20250228 00:00:00' THEN 1 ELSE "
         "0 END",
         "1"},
        {"SELECT CASE WHEN DATEADD(month,1,'20250131') = '2025-02-28' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN DATEADD(hh,10,'20250228') = '20250228 10:00:00' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN DATEADD(hh,10,'20250228') = '20250228 10:00' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN DATEADD(hh,10,'20250228') = '20250228' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN DATEADD(hh,10,'20250228') > '20250228 09:59:59' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN DATEADD(hh,10,'20250228') < '2025-02-28T10:00:01' THEN 1 ELSE 0 END",
         "1"},
        {"SELECT CASE WHEN '20250228 10:00:00' <> DATEADD(hh,10,'20250228') THEN 1 ELSE 0 END",
         "0"},
        // A stored date at midnight, and one with a time, against texts with a time.
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_INICIO = '20250228 00:00:00'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_INICIO >= '2025/02/28 00:00:00'", "2"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL = '2025-02-28 10:30:00'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL <= '20250228 10:30:00'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL <= '20250228 10:29:59'", "0"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_INICIO BETWEEN '20250228 00:00:00' AND "
         "'20250228 23:59:59'",
         "1"},
        {"SELECT COUNT(*) FROM ACU WHERE FECHA_FINAL BETWEEN '2025-02-28 10:30:00' AND '20250301'",
         "1"},
        {"SELECT COUNT(*) FROM ACU WHERE '20260102 00:00:00' BETWEEN FECHA_INICIO AND FECHA_FINAL",
         "1"},
        // A text that is no date, and one outside a comparison, is left as it is.
        {"SELECT '20250228 00:00:00'", "20250228 00:00:00"},
        {"SELECT COUNT(*) FROM ACU WHERE NROCONTRATO = 'NOM000123'", "1"},
        {"SELECT CASE WHEN '20250228 00:00:00' LIKE '2025%' THEN 1 ELSE 0 END", "1"},
    });
}

TEST_F(SqlServerTest, ConvertWithEveryStyleOfTheStatements) {
    const std::string from = " FROM ACU WHERE EMPLEADO = 'E001'";
    const std::vector<std::pair<const char*, const char*>> styles = {
        {"20", "2025-02-28 10:30:00"},
        {"120", "2025-02-28 10:30:00"},
        {"111", "2025/02/28"},
        {"11", "25/02/28"},
        {"112", "20250228"},
        {"12", "250228"},
        {"101", "02/28/2025"},
        {"1", "02/28/25"},
        {"102", "2025.02.28"},
        {"2", "25.02.28"},
        {"103", "28/02/2025"},
        {"3", "28/02/25"},
        {"104", "28.02.2025"},
        {"105", "28-02-2025"},
        {"106", "28 Feb 2025"},
        {"107", "Feb 28, 2025"},
        {"108", "10:30:00"},
        {"110", "02-28-2025"},
        {"100", "Feb 28 2025 10:30AM"},
        {"0", "Feb 28 2025 10:30AM"},
        {"109", "Feb 28 2025 10:30:00:000AM"},
        {"113", "28 Feb 2025 10:30:00:000"},
        {"114", "10:30:00:000"},
        {"21", "2025-02-28 10:30:00.000"},
        {"121", "2025-02-28 10:30:00.000"},
        {"23", "2025-02-28"},
        {"126", "2025-02-28T10:30:00"},
    };
    for (const auto& [style, want] : styles) {
        const std::string sql =
            std::string("SELECT CONVERT(VARCHAR, FECHA_FINAL, ") + style + ")" + from;
        EXPECT_EQ(answer(sql), want) << sql << " " << rt::driver_message();
    }
    expect_answers({
        // The accumulation cache reads its stamps with style 20; midnight has its time.
        {"SELECT CONVERT(VARCHAR,ACU.FECHA_INICIO,20) FROM ACU WHERE EMPLEADO = 'E001'",
         "2025-02-28 00:00:00"},
        {"SELECT CONVERT(VARCHAR(10), ACU.FECHA_FINAL,111) FROM ACU WHERE EMPLEADO = 'E001'",
         "2025/02/28"},
        {"SELECT CONVERT(VARCHAR(4), FECHA_FINAL, 112) FROM ACU WHERE EMPLEADO = 'E001'", "2025"},
        {"SELECT CONVERT(VARCHAR, FECHA_FINAL, 100) FROM ACU WHERE EMPLEADO = 'E002'",
         "Jan  2 2026 12:00AM"},
        {"SELECT CONVERT(VARCHAR, FECHA_INICIO, 22) FROM ACU WHERE EMPLEADO = 'E002'",
         "12/31/25 11:00:00 PM"},
        // Text to a date in a style.
        {"SELECT CONVERT(VARCHAR, CONVERT(DATETIME, '28/02/2025', 103), 112)", "20250228"},
        {"SELECT CONVERT(VARCHAR, CONVERT(DATETIME, '02/28/2025', 101), 112)", "20250228"},
        {"SELECT CONVERT(VARCHAR, CONVERT(DATETIME, '28.02.25', 4), 112)", "20250228"},
        {"SELECT CONVERT(VARCHAR, CONVERT(DATETIME, '2025-02-28 10:30:00', 120), 120)",
         "2025-02-28 10:30:00"},
        {"SELECT CONVERT(DATETIME, '31/02/2025', 103)", kError},
        {"SELECT CONVERT(DATETIME, 'mañana')", kError},
        // A style SQL Server does not have is an error, never the value unchanged.
        {"SELECT CONVERT(VARCHAR, FECHA_FINAL, 130) FROM ACU WHERE EMPLEADO = 'E001'", kError},
        {"SELECT CONVERT(VARCHAR, FECHA_FINAL, 999) FROM ACU WHERE EMPLEADO = 'E001'", kError},
        {"SELECT CONVERT(VARCHAR, FECHA_FINAL, 15) FROM ACU WHERE EMPLEADO = 'E001'", kError},
        // A text that is no date keeps its text whatever the style, as on the server.
        {"SELECT CONVERT(VARCHAR, 'Gómez', 112)", "Gómez"},
        // Style 20, which a server writes in the statement itself for a plain date or
        // date-time, and leaves to the conversion for anything else.
        {"SELECT CONVERT(VARCHAR, '20251231 23:59:59', 20)", "2025-12-31 23:59:59"},
        {"SELECT CONVERT(VARCHAR, '20240229', 20)", "2024-02-29 00:00:00"},
        {"SELECT CONVERT(VARCHAR, '20240430', 20)", "2024-04-30 00:00:00"},
        {"SELECT CONVERT(VARCHAR, '20250229', 20)", "20250229"},
        {"SELECT CONVERT(VARCHAR, '20250431', 20)", "20250431"},
        {"SELECT CONVERT(VARCHAR, '20251301', 20)", "20251301"},
        {"SELECT CONVERT(VARCHAR, 'Gómez', 20)", "Gómez"},
        {"SELECT CONVERT(VARCHAR, '', 20)", ""},
        {"SELECT CONVERT(VARCHAR, CONVERT(VARCHAR(8), '20250228', 112), 20)",
         "2025-02-28 00:00:00"},
        {"SELECT CONVERT(VARCHAR, 12.5, 20)", "12.5"},
        {"SELECT CONVERT(VARCHAR, 7, 20)", "7"},
    });
}

TEST_F(SqlServerTest, ConvertAndCastToNumbersAndTexts) {
    // Numbers land as their values (the server shows NUMERIC(18,2) as 76880.70).
    expect_answers({
        {"SELECT CONVERT(INT, 12.7)", "12"},
        {"SELECT CONVERT(INT, -12.7)", "-12"},
        {"SELECT CONVERT(INT, 4.35 * 100)", "435"},
        // The same product computed from a real column: 434.99999999999994 as a double.
        {"SELECT CONVERT(INT, VALOR / VALOR * 4.35 * 100) FROM ACU WHERE EMPLEADO = 'E001'", "435"},
        {"SELECT CONVERT(INT, ' 42 ')", "42"},
        {"SELECT CONVERT(INT, '')", "0"},
        {"SELECT CONVERT(INT, '12.7')", kError},
        {"SELECT CONVERT(INT, 'A12')", kError},
        {"SELECT CONVERT(INT, 3000000000)", kError},
        {"SELECT CONVERT(BIGINT, 3000000000)", "3000000000"},
        {"SELECT CONVERT(SMALLINT, 40000)", kError},
        {"SELECT CONVERT(TINYINT, -1)", kError},
        {"SELECT CONVERT(BIT, 5)", "1"},
        {"SELECT CONVERT(INT,SUBSTRING('NOM000123',4,LEN('NOM000123')-3))", "123"},
        {"SELECT CONVERT(NUMERIC(18,2), 1.005)", "1.01"},
        {"SELECT CONVERT(NUMERIC(18,2), '1.005')", "1.01"},
        {"SELECT CONVERT(DECIMAL(10,2), 2.675)", "2.68"},
        {"SELECT CONVERT(NUMERIC(18,2), -0.125)", "-0.13"},
        {"SELECT CONVERT(NUMERIC(18,2), VALOR * 1.25 / 100) FROM ACU WHERE EMPLEADO = 'E001'",
         "76880.7"},
        {"SELECT CONVERT(NUMERIC, 1705372.5)", "1705373"},
        {"SELECT CONVERT(DECIMAL, 2046447.0 / 30 * 25)", "1705373"},
        {"SELECT CONVERT(MONEY, 1.23456)", "1.2346"},
        {"SELECT CONVERT(NUMERIC(5,2), 1234.5)", kError},
        {"SELECT CONVERT(NUMERIC(18,2), 'uno')", kError},
        {"SELECT CONVERT(FLOAT, '2.5')", "2.5"},
        {"SELECT CONVERT(VARCHAR(10), 12345)", "12345"},
        {"SELECT CONVERT(VARCHAR(3), 12345)", "*"},
        {"SELECT CONVERT(VARCHAR(3), 'Gómez')", "Góm"},
        {"SELECT LEN(CONVERT(VARCHAR, REPLICATE('x', 40)))", "30"},
        {"SELECT CONVERT(XML, 'a')", kError},
        {"SELECT CONVERT(VARCHAR(x), 'a')", kError},
        // CAST is CONVERT without a style.
        {"SELECT CAST(12.7 AS INT)", "12"},
        {"SELECT CAST('1.005' AS NUMERIC(18,2))", "1.01"},
        {"SELECT CAST(42 AS VARCHAR(10)) + 'x'", "42x"},
        {"SELECT CAST(CAST(7.9 AS INT) AS VARCHAR(5)) + '%'", "7%"},
        {"SELECT CONVERT(VARCHAR(8), CAST('20250228' AS DATETIME) + 1, 112)", "20250301"},
        {"SELECT CAST(FECHA_FINAL AS DATE) FROM ACU WHERE EMPLEADO = 'E001'", "20250228"},
        {"SELECT CAST('x' AS GEOGRAPHY)", kError},
    });
}

// The delete with a join removes exactly the rows of the target the join and its conditions
// find, the conditions over texts joined with + included; the other table keeps its rows.
TEST_F(SqlServerTest, DeleteWithAJoinRemovesWhatTheJoinFinds) {
    add_employee("E001", "Gómez");
    add_employee("E002", "Ruiz");
    add_accumulation("E003", "2025", "12", {rt::make_date(12, 1, 2025), rt::no_time},
                     {rt::make_date(12, 1, 2025), rt::no_time}, 8, 8, 1, "NOM000046");
    ASSERT_TRUE(
        WDUM.send_sql(" DELETE ACU FROM ACU,EMP  WHERE  ACU.EMPLEADO = EMP.EMPLEADO  AND "
                      " ACU.ANO + ACU.MES >= '202512' AND EMP.APELLIDO = 'Ruiz'"))
        << rt::driver_message();
    // E002's row of December went; E001's (another month) and E003's (no employee) stay.
    EXPECT_EQ(column("SELECT EMPLEADO FROM ACU ORDER BY EMPLEADO"),
              (std::vector<std::string>{"E001", "E003"}));
    EXPECT_EQ(answer("SELECT COUNT(*) FROM EMP"), "2");
}

TEST_F(SqlServerTest, IsNullAndConcatenation) {
    expect_answers({
        {"SELECT ISNULL(NULL, 'a')", "a"},
        {"SELECT ISNULL(MAX(FECHA_FINAL), '') FROM ACU WHERE 1 = 0", ""},
        // The highest control number after a prefix, as the ledger interfaces ask for it.
        {"SELECT ISNULL(MAX(CONVERT(INT,SUBSTRING(NROCONTRATO,4,LEN(NROCONTRATO)-3))),0) "
         "FROM ACU WHERE SUBSTRING(NROCONTRATO,1,3) = 'NOM'",
         "123"},
        {"SELECT ISNULL(MAX(CONVERT(INT,SUBSTRING(NROCONTRATO,4,LEN(NROCONTRATO)-3))),0) "
         "FROM ACU WHERE SUBSTRING(NROCONTRATO,1,3) = 'XYZ'",
         "0"},
        // + joins texts; it never adds them as numbers.
        {"SELECT 'a' + 'b'", "ab"},
        {"SELECT '30' + MES FROM ACU WHERE EMPLEADO = 'E001'", "3002"},
        {"SELECT ANO + MES FROM ACU WHERE EMPLEADO = 'E002'", "202512"},
        {"SELECT COUNT(*) FROM ACU WHERE ANO + MES >= '202512'", "1"},
        {"SELECT RTRIM(EMPLEADO) + '-' + RTRIM(CONCEPTO) + '-' + PERIODO FROM ACU "
         "WHERE EMPLEADO = 'E002'",
         "E002-0001-1"},
        {"SELECT ISNULL('a' + NULL, 'nada')", "nada"},
        {"SELECT 'Año ' + CONVERT(VARCHAR, 2026)", "Año 2026"},
        // A text with a number adds as numbers, the text read as one; the server refuses
        // a text that is none.
        {"SELECT '30' + 5", "35"},
        {"SELECT 1 + 1", "2"},
        {"SELECT 2.5 - 1", "1.5"},
        {"SELECT VALOR + 0.4 FROM ACU WHERE EMPLEADO = 'E002'", "1750905.4"},
        {"SELECT ANO - 1 FROM ACU WHERE EMPLEADO = 'E002'", "2024"},
        {"SELECT 'a' + 1", kError},
        {"SELECT 'a' - 'b'", kError},
    });
}

TEST_F(SqlServerTest, LikeWithRangesAgreesWithTheCollation) {
    expect_answers({
        {"SELECT 'Álvarez' LIKE '[A-Z]%'", "1"},
        {"SELECT 'Ñandú' LIKE '[A-Z]%'", "1"},
        {"SELECT 'ébano' LIKE '[A-F]%'", "1"},
        {"SELECT 'ébano' LIKE '[A-E]%'", "0"},  // é sorts after e, before f
        {"SELECT 'Óscar' LIKE '[A-N]%'", "0"},
        {"SELECT 'Ñandú' LIKE '[A-N]%'", "0"},  // ñ comes after n
        {"SELECT 'Ñandú' LIKE '[N-O]%'", "1"},
        {"SELECT 'Muñoz' LIKE 'MU[^N]OZ'", "1"},
        {"SELECT '1abc' LIKE '[^A-Z]%'", "1"},
        {"SELECT 'PEÑA' LIKE 'pe_a'", "1"},
        {"SELECT 'PENA' LIKE '%Ñ%'", "0"},
        {"SELECT 'Gómez' LIKE '%OME%'", "0"},  // accents count
        {"SELECT 'Gómez' LIKE '%ÓME%'", "1"},  // case does not
        {"SELECT '100%' LIKE '100[%]'", "1"},
        {"SELECT 'a_b' LIKE 'a!_b' ESCAPE '!'", "1"},
        {"SELECT 'axb' LIKE 'a!_b' ESCAPE '!'", "0"},
        {"SELECT 'Ruiz  ' LIKE 'ruiz'", "1"},
        {"SELECT 'ab' LIKE 'a%b%'", "1"},
        {"SELECT 'abc' LIKE '%b'", "0"},
        {"SELECT '' LIKE '%'", "1"},
        {"SELECT COUNT(*) FROM ACU WHERE NROCONTRATO LIKE 'NOM[0-9][0-9][0-9]%'", "2"},
        {"SELECT COUNT(*) FROM ACU WHERE NROCONTRATO NOT LIKE 'nom%' + '45'", "1"},
        {"SELECT 'a\\b' LIKE 'a\\b'", "1"},  // a backslash is a character like any other
    });
    // A long value against many %: matched in one pass per %, not by trying every split.
    const std::string value(400, 'a');
    EXPECT_EQ(answer("SELECT '" + value + "' LIKE '%a%a%a%a%a%a%a%a%a%a%a%a%b'"), "0");
    EXPECT_EQ(answer("SELECT '" + value + "b' LIKE '%a%a%a%a%a%a%a%a%a%a%a%a%b'"), "1");
}

// The pattern is read once for a statement's rows while it stays the same: a pattern that
// changes from row to row, or an escape character that does, is each row's own.
TEST_F(SqlServerTest, LikeReadsEachRowsOwnPatternAndEscape) {
    struct Row {
        const char* code;
        const char* value;
        const char* pattern;
    };
    const Row rows[] = {
        {"L1", "Muñoz", "MU[^N]OZ"}, {"L2", "Munoz", "MU[^N]OZ"}, {"L3", "Gómez", "%ÓME%"},
        {"L4", "Pérez", "%ÓME%"},    {"L5", "a_b", "a!_b"},       {"L6", "axb", "a!_b"},
        {"L7", "a!xb", "a#_b"},      {"L8", "Ruiz", "%Z"},
    };
    for (const Row& r : rows) {
        EMP.clear();
        EMP.EMPLEADO = r.code;
        EMP.APELLIDO = r.value;
        EMP.NOMBRE = r.pattern;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    EXPECT_EQ(column("SELECT EMPLEADO FROM EMP WHERE APELLIDO LIKE NOMBRE ORDER BY EMPLEADO"),
              (std::vector<std::string>{"L1", "L3", "L8"}));
    EXPECT_EQ(column("SELECT EMPLEADO FROM EMP WHERE APELLIDO LIKE NOMBRE ESCAPE '!' ORDER BY "
                     "EMPLEADO"),
              (std::vector<std::string>{"L1", "L3", "L5", "L8"}));
    // One pattern with the escape character taken from each row: '!' on one row, '#' on
    // the next, so the same pattern means two things.
    EXPECT_EQ(column("SELECT EMPLEADO FROM EMP WHERE EMPLEADO IN ('L5', 'L6', 'L7') AND "
                     "APELLIDO LIKE 'a!_b' ESCAPE SUBSTRING(NOMBRE, 2, 1) ORDER BY EMPLEADO"),
              (std::vector<std::string>{"L5", "L7"}));
    // A constant pattern with a trailing blank over every row, the blank ignored.
    EXPECT_EQ(column("SELECT EMPLEADO FROM EMP WHERE APELLIDO LIKE '%z ' ORDER BY EMPLEADO"),
              (std::vector<std::string>{"L1", "L2", "L3", "L4", "L8"}));
}

TEST_F(SqlServerTest, TextSortsAndRangesInSpanishOrder) {
    const char* names[] = {"Zapata", "Óscar",   "Muñoz", "ébano", "Murillo",
                           "Niño",   "Álvarez", "Munoz", "Ninos", "Nuñez"};
    int n = 0;
    for (const char* name : names) add_employee(("X" + std::to_string(n++)).c_str(), name);
    EXPECT_EQ(column("SELECT APELLIDO FROM EMP ORDER BY APELLIDO"),
              (std::vector<std::string>{"Álvarez", "ébano", "Munoz", "Muñoz", "Murillo", "Ninos",
                                        "Niño", "Nuñez", "Óscar", "Zapata"}));
    expect_answers({
        {"SELECT COUNT(*) FROM EMP WHERE APELLIDO BETWEEN 'A' AND 'Azzz'", "1"},
        {"SELECT COUNT(*) FROM EMP WHERE APELLIDO >= 'N' AND APELLIDO < 'O'", "3"},
        {"SELECT COUNT(*) FROM EMP WHERE APELLIDO < 'Ñ'", "8"},
        {"SELECT COUNT(*) FROM EMP WHERE APELLIDO = 'ÁLVAREZ'", "1"},
        {"SELECT COUNT(*) FROM EMP WHERE APELLIDO = 'alvarez'", "0"},
        {"SELECT COUNT(*) FROM EMP WHERE APELLIDO = 'ÉBANO  '", "1"},
        {"SELECT COUNT(*) FROM EMP WHERE APELLIDO = 'muñoz'", "1"},
        {"SELECT MIN(APELLIDO) FROM EMP", "Álvarez"},
        {"SELECT MAX(APELLIDO) FROM EMP WHERE APELLIDO < 'O'", "Nuñez"},
    });
    EXPECT_LT(rt::compare_collated("Munoz", "Muñoz"), 0);
    EXPECT_LT(rt::compare_collated("Muñoz", "Murillo"), 0);
    EXPECT_EQ(rt::compare_collated("PEÑA", "peña"), 0);
    EXPECT_NE(rt::compare_collated("PEÑA", "PEÁA"), 0);
    EXPECT_EQ(rt::compare_collated("e\xCC\x81", "\xC3\xA9"), 0);  // decomposed and composed é
}

// Codes of digits and ASCII letters are ordered without the collator: every pair of a set
// that mixes them with blanks, punctuation, accents, "ñ" and combining marks must get the
// collator's own answer.
TEST(Collation, CodesOrderAsTheCollatorOrdersThem) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* icu = ucol_open("es", &status);
    ASSERT_TRUE(U_SUCCESS(status) && icu);
    ucol_setStrength(icu, UCOL_SECONDARY);
    ucol_setAttribute(icu, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    auto reference = [&](const std::string& a, const std::string& b) {
        UErrorCode st = U_ZERO_ERROR;
        UCollationResult r = ucol_strcollUTF8(icu, a.data(), static_cast<int32_t>(a.size()),
                                              b.data(), static_cast<int32_t>(b.size()), &st);
        return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    };
    const std::vector<std::string> pieces = {
        "0", "9", "5", "a", "A",        "z",        "Z",        "m",        "M", "n", "N",
        " ", "_", "-", ".", "\xC3\xB1", "\xC3\x91", "\xCC\x83", "\xC3\xA9", "E", "e", "\xCC\x81"};
    std::vector<std::string> texts = {""};
    for (const std::string& p : pieces) {
        texts.push_back(p);
        for (const std::string& q : pieces) texts.push_back(p + q);
    }
    std::mt19937 random(41);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(3, 8);
    for (int i = 0; i < 2000; ++i) {
        std::string t;
        for (int k = length(random); k > 0; --k) t += pieces[pick(random) % 11];  // mostly simple
        texts.push_back(t);
        if (i % 3 == 0) texts.push_back(t + pieces[pick(random)]);
    }
    long checked = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i; j < texts.size(); j += 1 + (i % 7)) {
            ASSERT_EQ(rt::compare_collated(texts[i], texts[j]), reference(texts[i], texts[j]))
                << "\"" << texts[i] << "\" against \"" << texts[j] << "\"";
            ASSERT_EQ(rt::compare_collated(texts[j], texts[i]), reference(texts[j], texts[i]));
            ++checked;
        }
    }
    EXPECT_GT(checked, 500000);
    ucol_close(icu);
}

// The demo company is not in the ThreadSanitizer build of these tests.
#ifndef NOMINA_TESTKIT_WITHOUT_COMPANY
TEST_F(SqlServerTest, TheDemoEmployeesSortByNameInSpanishOrder) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    EXPECT_EQ(column("SELECT APELLIDO FROM EMP ORDER BY APELLIDO, NOMBRE"),
              (std::vector<std::string>{"Castro", "Díaz", "Gómez", "Londoño", "Mejía", "Niño",
                                        "Pérez", "Rojas", "Ruiz", "Torres", "Vargas"}));
    EXPECT_EQ(column("SELECT NOMBRE FROM EMP WHERE NOMBRE >= 'G' ORDER BY NOMBRE DESC"),
              (std::vector<std::string>{"Karen", "Jorge", "Inés", "Hugo", "Gloria"}));
    EXPECT_EQ(answer("SELECT COUNT(*) FROM EMP WHERE APELLIDO LIKE '%[ñ]%'"), "2");
}
#endif

// The collator's identity is kept in the database; a database whose text indexes were
// built by another one has them rebuilt when it is opened.
// The collation on the connection leaves out blanks and NULs at the end of either text, and
// only there: a text that ends in one is the text without it, one that ends in another
// character is compared whole.
TEST(Collation, BlanksAndNulsAtTheEndDoNotCount) {
    testkit::TempDir dir;
    rt::Connection c;
    ASSERT_TRUE(c.open(dir.file("ends.db"))) << rt::driver_message();
    struct Case {
        const char* sql;
        int answer;
    };
    const Case cases[] = {
        {"SELECT 'AB  ' = 'ab' COLLATE NOMINA", 1},
        {"SELECT 'ab' = ('AB' || char(0) || '  ') COLLATE NOMINA", 1},
        {"SELECT ' ab' = 'ab' COLLATE NOMINA", 0},
        {"SELECT 'a b' = 'ab ' COLLATE NOMINA", 0},
        {"SELECT ('Peña' || char(0)) = 'PEÑA ' COLLATE NOMINA", 1},
        {"SELECT 'E001 ' < 'E002' COLLATE NOMINA", 1},
        {"SELECT '   ' = '' COLLATE NOMINA", 1},
        {"SELECT 'ab.' = 'ab' COLLATE NOMINA", 0},
        // Texts of one length: the same bytes are equal, other bytes go to the collation.
        {"SELECT 'Peña' = 'Peña' COLLATE NOMINA", 1},
        {"SELECT 'Peña' = 'PEÑA' COLLATE NOMINA", 1},
        {"SELECT 'abc' = 'ABC' COLLATE NOMINA", 1},
        {"SELECT 'ab' < 'AC' COLLATE NOMINA", 1},
        {"SELECT 'ñ' < 'OA' COLLATE NOMINA", 1},
    };
    for (const Case& k : cases) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(c.handle(), k.sql, -1, &st, nullptr), SQLITE_OK) << k.sql;
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << k.sql;
        EXPECT_EQ(sqlite3_column_int(st, 0), k.answer) << k.sql;
        sqlite3_finalize(st);
    }
}

TEST(CollationVersion, IndexesBuiltByAnotherCollatorAreRebuiltOnOpen) {
    testkit::TempDir dir;
    const std::string path = dir.file("other.db");
    {
        // Another program's collator of the same name, in reverse order.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        auto reverse = [](void*, int na, const void* a, int nb, const void* b) {
            return -std::string(static_cast<const char*>(a), static_cast<std::size_t>(na))
                        .compare(
                            std::string(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
        };
        sqlite3_create_collation(db, "NOMINA", SQLITE_UTF8, nullptr, reverse);
        const char* sql =
            "CREATE TABLE T (A TEXT COLLATE NOMINA); CREATE INDEX T_A ON T (A);"
            "INSERT INTO T VALUES ('b'), ('a'), ('c'), ('d'), ('e');"
            "CREATE TABLE NOMINA_COLLATION (NAME TEXT PRIMARY KEY, VERSION TEXT NOT NULL);"
            "INSERT INTO NOMINA_COLLATION VALUES ('NOMINA', 'ICU 0.0 es 0.0');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(path)) << rt::driver_message();
    auto single = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "(none)";
        EXPECT_EQ(sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr), SQLITE_OK) << sql;
        if (sqlite3_step(st) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(single("SELECT VERSION FROM NOMINA_COLLATION"), rt::collation_version());
    EXPECT_EQ(single("SELECT A FROM T INDEXED BY T_A WHERE A = 'A'"), "a");
    EXPECT_EQ(single("SELECT group_concat(A, '') FROM (SELECT A FROM T INDEXED BY T_A "
                     "WHERE A > 'B' ORDER BY A)"),
              "cde");
    EXPECT_EQ(single("PRAGMA integrity_check"), "ok");
    c.close();
    // Opened again with the same collator, nothing is rebuilt and nothing changes.
    ASSERT_TRUE(c.open(path)) << rt::driver_message();
    EXPECT_EQ(single("SELECT COUNT(*) FROM NOMINA_COLLATION"), "1");
}

TEST(AdaptStatement, RewritesOnlyWhatSqliteReadsOtherwise) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT DATEADD(dd, 1, X) FROM T WHERE A = 'DATEADD(dd,'",
         "SELECT DATEADD('dd', 1, X) FROM T WHERE A = 'DATEADD(dd,'"},
        {"convert(varchar(10), F, 103)", "convert('varchar(10)', F, 103)"},
        {"SELECT CAST(A AS NUMERIC(18,2)) FROM T", "SELECT CONVERT('NUMERIC(18,2)', A) FROM T"},
        {"SELECT ISNULL (SUM(X),0), A ISNULL FROM T", "SELECT IFNULL (SUM(X),0), A ISNULL FROM T"},
        {"SELECT DATEADD(dd,CEILING(A.H/B.H),A.F) - 1 >= '20250302'",
         "SELECT NOMINA_SUBTRACT(DATEADD('dd',CEILING(A.H/B.H),A.F), 1) >= '20250302'"},
        {"SELECT A * 100 + B, -C + D, E - -1 FROM T",
         "SELECT NOMINA_ADD(A * 100, B), NOMINA_ADD(-C, D), NOMINA_SUBTRACT(E, -1) FROM T"},
        {"SELECT CASE WHEN A = 1 THEN B + 1 ELSE C * -1 END TOTAL FROM T",
         "SELECT CASE WHEN A = 1 THEN NOMINA_ADD(B, 1) ELSE C * -1 END TOTAL FROM T"},
        {"SELECT * FROM T WHERE X LIKE '%' + Y + '%' AND Z BETWEEN W - 1 AND V -- a + b",
         "SELECT * FROM T WHERE X LIKE NOMINA_ADD(NOMINA_ADD('%', Y), '%') AND Z BETWEEN "
         "NOMINA_SUBTRACT(W, 1) AND V -- a + b"},
        {"SELECT COUNT(*), T.* FROM T LEFT JOIN U ON T.A = U.A WHERE B IN (1, 2) LIMIT 1",
         "SELECT COUNT(*), T.* FROM T LEFT JOIN U ON T.A = U.A WHERE B IN (1, 2) LIMIT 1"},
        {"SELECT N'Año' + 'x', 1e-5 + 2", "SELECT NOMINA_ADD('Año', 'x'), NOMINA_ADD(1e-5, 2)"},
        {"SELECT MYDATEADD(dd, 1)", "SELECT MYDATEADD(dd, 1)"},
        {"DATEDIFF('d', a, b)", "DATEDIFF('d', a, b)"},
        // SQL Server's DELETE without FROM gets it; a DELETE that has it is left alone.
        {"DELETE NVN  WHERE NVN.ANO || NVN.MES = '202612'",
         "DELETE FROM NVN  WHERE NVN.ANO || NVN.MES = '202612'"},
        {" delete nvn where A = 1", " delete FROM nvn where A = 1"},
        {"DELETE FROM NVN WHERE A = 1", "DELETE FROM NVN WHERE A = 1"},
        {"DELETED_ROWS", "DELETED_ROWS"},
        // A delete with a join deletes the target's rows a select with the same join finds.
        {" DELETE MCN FROM MCN,EMP  WHERE  MCN.EMPLEADO = EMP.EMPLEADO  AND  EMP.AREA = 'A'",
         "DELETE FROM MCN WHERE EXISTS (SELECT 1 FROM EMP WHERE  MCN.EMPLEADO = EMP.EMPLEADO  "
         "AND  EMP.AREA = 'A')"},
        {"delete m from MCN m, EMP e where m.EMPLEADO = e.EMPLEADO",
         "DELETE FROM MCN AS m WHERE EXISTS (SELECT 1 FROM EMP e WHERE m.EMPLEADO = e.EMPLEADO)"},
        {"DELETE ECSE FROM ECSE WHERE A = 1", "DELETE FROM ECSE WHERE A = 1"},
        // Forms it does not take are left for the engine to refuse.
        {"DELETE MCN FROM MCN INNER JOIN EMP ON A = B",
         "DELETE FROM MCN FROM MCN INNER JOIN EMP ON A = B"},
        {"DELETE X FROM MCN,EMP WHERE A = 1", "DELETE FROM X FROM MCN,EMP WHERE A = 1"},
        // The words it rewrites in any case, up to the last character; cut words are none.
        {"select Cast(a aS int), isnull(b, 0) from t where c = n'x'",
         "select CONVERT('int', a), IFNULL(b, 0) from t where c = 'x'"},
        {"SELECT A FROM T WHERE B = N'", "SELECT A FROM T WHERE B = '"},
        {"SELECT CONVER, DATEDIF, ISNUL, CAS FROM T", "SELECT CONVER, DATEDIF, ISNUL, CAS FROM T"},
        {"SELECT T.CAST, XISNULL(A), B2N FROM T WHERE B IN('x')",
         "SELECT T.CAST, XISNULL(A), B2N FROM T WHERE B IN('x')"},
        {"select a from t where f between '2025-02-28' and '20250301 00:00:00' And g <= "
         "'2025/03/01 00:00:00'",
         "select a from t where f between '20250228' and '20250301' And g <= '20250301'"},
    };
    for (const auto& [sql, sent] : cases) EXPECT_EQ(rt::adapt_statement(sql), sent) << sql;
}

// What stands inside a literal is the literal's: a "-", an N before the closing quote or a
// word the adapter rewrites there changes nothing, and the statement goes as written; outside
// the literals the same words are still rewritten, a comment or quoted name included.
TEST(AdaptStatement, WhatALiteralHoldsIsSentAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT VSV.CNSVSV FROM VSV  WHERE  VSV.IDVARIABLE = 'LIQ:CTLFNVN'",
         "SELECT VSV.CNSVSV FROM VSV  WHERE  VSV.IDVARIABLE = 'LIQ:CTLFNVN'"},
        {"SELECT * FROM MSP WHERE MSP.N_PRESTAMO = 'P-1+2' AND A = 'CAST(x AS int)' AND "
         "B = 'it''s N''' AND C = 'isnull dateadd'",
         "SELECT * FROM MSP WHERE MSP.N_PRESTAMO = 'P-1+2' AND A = 'CAST(x AS int)' AND "
         "B = 'it''s N''' AND C = 'isnull dateadd'"},
        {"SELECT A FROM T WHERE B = 'x' AND C = N'y'", "SELECT A FROM T WHERE B = 'x' AND C = 'y'"},
        {"SELECT A FROM T WHERE F >= '2026-12-01' AND G = 'X-1'",
         "SELECT A FROM T WHERE F >= '20261201' AND G = 'X-1'"},
        {"SELECT A + 1 FROM T WHERE B = 'it''s' -- it's a + b",
         "SELECT NOMINA_ADD(A, 1) FROM T WHERE B = 'it''s' -- it's a + b"},
        {"SELECT \"it's\" - 1, 'a' FROM T", "SELECT NOMINA_SUBTRACT(\"it's\", 1), 'a' FROM T"},
        {"SELECT [A-B], 'x' FROM T", "SELECT [A-B], 'x' FROM T"},
        {"SELECT /* it's */ A - 1 FROM T WHERE B = 'x'",
         "SELECT /* it's */ NOMINA_SUBTRACT(A, 1) FROM T WHERE B = 'x'"},
        {"SELECT A FROM T WHERE B = 'x - y", "SELECT A FROM T WHERE B = 'x - y"},
    };
    for (const auto& [sql, sent] : cases) EXPECT_EQ(rt::adapt_statement(sql), sent) << sql;
}

// Statements rebuilt with new values share their adapted text; each is still sent with its own
// literals, in their places: a compared date as the moment it holds where it is one (and a
// short text in the same place as written), a national text without its N, a text that looks
// like the placeholders the shared text keeps.
TEST(AdaptStatement, StatementsOfOneShapeKeepTheirOwnLiterals) {
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT COUNT(*) FROM APE WHERE APE.EMPLEADO = 'E001' AND APE.F_INI <= '20261215' AND "
         "DATEADD(dd,CEILING(APE.HORAS/8) - 1,APE.F_INI) >= '20261201'",
         "SELECT COUNT(*) FROM APE WHERE APE.EMPLEADO = 'E001' AND APE.F_INI <= '20261215' AND "
         "DATEADD('dd',NOMINA_SUBTRACT(CEILING(APE.HORAS/8), 1),APE.F_INI) >= '20261201'"},
        {"SELECT COUNT(*) FROM APE WHERE APE.EMPLEADO = 'E002' AND APE.F_INI <= '2026-12-31' AND "
         "DATEADD(dd,CEILING(APE.HORAS/8) - 1,APE.F_INI) >= '20261216 00:00:00'",
         "SELECT COUNT(*) FROM APE WHERE APE.EMPLEADO = 'E002' AND APE.F_INI <= '20261231' AND "
         "DATEADD('dd',NOMINA_SUBTRACT(CEILING(APE.HORAS/8), 1),APE.F_INI) >= '20261216'"},
        {"SELECT COUNT(*) FROM APE WHERE APE.EMPLEADO = '2026-12-01' AND APE.F_INI <= '2026' AND "
         "DATEADD(dd,CEILING(APE.HORAS/8) - 1,APE.F_INI) >= 'x'",
         "SELECT COUNT(*) FROM APE WHERE APE.EMPLEADO = '20261201' AND APE.F_INI <= '2026' AND "
         "DATEADD('dd',NOMINA_SUBTRACT(CEILING(APE.HORAS/8), 1),APE.F_INI) >= 'x'"},
        {"SELECT N'a' + B, 'C' FROM T WHERE D BETWEEN '2026/12/01' AND N'2026-12-15'",
         "SELECT NOMINA_ADD('a', B), 'C' FROM T WHERE D BETWEEN '20261201' AND '20261215'"},
        {"SELECT N'it''s' + B, 'C-1' FROM T WHERE D BETWEEN '20261201 10:30:00' AND 'z'",
         "SELECT NOMINA_ADD('it''s', B), 'C-1' FROM T WHERE D BETWEEN '20261201 10:30:00' AND "
         "'z'"},
        {std::string("SELECT N'\x01") + "1\x01' + B, '\x01" +
             "0\x01' FROM T WHERE D BETWEEN 'a' AND 'b'",
         std::string("SELECT NOMINA_ADD('\x01") + "1\x01', B), '\x01" +
             "0\x01' FROM T WHERE D BETWEEN 'a' AND 'b'"},
        {"SELECT CAST('2026-12-01' AS DATE) - 1, CAST(A AS INT) FROM T WHERE B = '2026-12-01'",
         "SELECT NOMINA_SUBTRACT(CONVERT('DATE', '2026-12-01'), 1), CONVERT('INT', A) FROM T "
         "WHERE B = '20261201'"},
        {"SELECT CAST('20261201' AS DATE) - 1, CAST(A AS INT) FROM T WHERE B = '2026/12/02'",
         "SELECT NOMINA_SUBTRACT(CONVERT('DATE', '20261201'), 1), CONVERT('INT', A) FROM T "
         "WHERE B = '20261202'"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& [sql, sent] : cases) EXPECT_EQ(rt::adapt_statement(sql), sent) << sql;
    }
}

}  // namespace

// A table found is remembered under every spelling it was asked by, and forgotten under all
// of them when the found tables are forgotten or the connection closes.
TEST(TableExists, EverySpellingAskedIsForgottenWithTheTable) {
    testkit::TempDir dir;
    rt::Connection c;
    ASSERT_TRUE(c.open(dir.file("tables.db"))) << rt::driver_message();
    ASSERT_TRUE(c.exec("CREATE TABLE Kept (A TEXT)"));
    const std::vector<std::string> spellings = {"KEPT", "kept", "Kept"};
    for (const std::string& name : spellings) EXPECT_TRUE(c.table_exists(name)) << name;
    EXPECT_FALSE(c.table_exists("kept2"));
    ASSERT_TRUE(c.exec("DROP TABLE Kept"));
    EXPECT_TRUE(c.table_exists("kept"));  // remembered once found
    c.forget_tables();
    for (const std::string& name : spellings) EXPECT_FALSE(c.table_exists(name)) << name;
    ASSERT_TRUE(c.exec("CREATE TABLE Kept (A TEXT)"));
    EXPECT_TRUE(c.table_exists("kept"));
    c.close();
    ASSERT_TRUE(c.open(dir.file("other.db"))) << rt::driver_message();
    for (const std::string& name : spellings) EXPECT_FALSE(c.table_exists(name)) << name;
}
