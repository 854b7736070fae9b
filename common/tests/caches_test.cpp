// The run caches of accumulations, concept groupings and payroll periods, and the run's
// messages about employees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

class CachesTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.QCAD.free();
        GLO.QCPR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = "0001";
        GLO.TRCINDICECIA = "";
        GLO.VARIABLEALFA = "";
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.APELLIDO = "Gómez";
        EMP.DIVISION = "PRINCIPAL";
    }
    void TearDown() override {
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.QCAD.free();
        GLO.QCPR.free();
        GLO.TRCINDICECIA = "";
        GLO.VARIABLEALFA = "";
        testkit::DbTest::TearDown();
    }

    static demo::AccumulationRow row(const char* employee, const char* year, const char* month,
                                     const char* period, const char* concept_code, double value) {
        demo::AccumulationRow a;
        a.employee = employee;
        a.year = year;
        a.month = month;
        a.period = period;
        a.concept_code = concept_code;
        a.value = value;
        a.hours = value / 1000;
        return a;
    }
    static void put(const demo::AccumulationRow& a) {
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    static std::vector<std::string> cache_periods() {
        std::vector<std::string> out;
        for (const auto& e : GLO.QACU.entries()) {
            out.push_back(e.ANO.clip() + "-" + e.MES.clip() + "-" + e.PERIODO.clip() + " " +
                          e.CONCEPTO.clip());
        }
        return out;
    }
    static void concept_variable(const std::string& variable, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({"0001", "NO", "NO", variable, value}))
            << rt::driver_message();
    }
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
};

// ---- Accumulations ----------------------------------------------------------------------

TEST_F(CachesTest, AccumulationsFromTheMonthOfTheYearBeforeOrOfTheSameYear) {
    // Inserted out of order: the cache is in year, month, period, concept order.
    put(row("E001", "2024", "04", "1", "0001", 4000));
    put(row("E001", "2024", "03", "2", "0001", 3200));
    put(row("E001", "2024", "03", "1", "0020", 3120));
    put(row("E001", "2024", "03", "1", "0001", 3100));
    put(row("E001", "2024", "02", "1", "0001", 2000));
    put(row("E001", "2023", "03", "1", "0001", 1300));
    put(row("E001", "2023", "02", "2", "0001", 1200));
    put(row("E002", "2024", "03", "1", "0001", 9999));  // another employee
    const std::vector<std::string> last_year = {"2023-03-1 0001", "2024-02-1 0001",
                                                "2024-03-1 0001", "2024-03-1 0020",
                                                "2024-03-2 0001", "2024-04-1 0001"};
    const std::vector<std::string> same_year = {"2024-03-1 0001", "2024-03-1 0020",
                                                "2024-03-2 0001", "2024-04-1 0001"};
    struct Case {
        const char* mode;
        const char* first_year;
        const std::vector<std::string>* periods;
    } cases[] = {
        {"", "2023", &last_year},  {"1", "2023", &last_year},   {"3", "2023", &last_year},
        {"2", "2024", &same_year}, {" 2 ", "2023", &last_year}, {"2  ", "2024", &same_year},
        {"4", "2024", &same_year},
    };
    for (const auto& c : cases) {
        O_CARGARACU(make_date(3, 10, 2024), make_date(3, 15, 2024), "E001", c.mode);
        EXPECT_EQ(GLO.ACUANOINI.str(), c.first_year) << "'" << c.mode << "'";
        EXPECT_EQ(GLO.ACUMESINI.str(), "03") << "'" << c.mode << "'";
        EXPECT_EQ(cache_periods(), *c.periods) << "'" << c.mode << "'";
    }
    EXPECT_FALSE(WQBS.is_open());
}

TEST_F(CachesTest, AccumulationsComeInTheCollationsOrderWithTiesAsStored) {
    // Case does not count in the order ("00a1" before "00B1", where bytes would put it after),
    // and two rows of one concept and period come in the order they were stored.
    put(row("E001", "2024", "03", "2", "0001", 3200));
    put(row("E001", "2024", "03", "1", "00B1", 3150));
    put(row("E001", "2024", "03", "1", "0001", 3101));
    put(row("E001", "2024", "03", "1", "00a1", 3140));
    // A second row of the same key, as a closing of another payroll type leaves it.
    ASSERT_TRUE(
        db().exec("INSERT INTO ACU (EMPLEADO, CONCEPTO, ANO, MES, PERIODO, TIPO_NOM, VALOR) VALUES "
                  "('E001', '0001', '2024', '03', '1', '02', 3102)"))
        << rt::driver_message();
    put(row("E001", "2024", "03", "1", "0020", 3120));
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
    std::vector<std::string> got;
    for (const auto& e : GLO.QACU.entries())
        got.push_back(e.PERIODO.clip() + " " + e.CONCEPTO.clip() + " " + rt::num_text(e.VALOR));
    const std::vector<std::string> expected = {"1 0001 3101", "1 0001 3102", "1 0020 3120",
                                               "1 00a1 3140", "1 00B1 3150", "2 0001 3200"};
    EXPECT_EQ(got, expected);
    // The record buffer keeps the last row of the order.
    EXPECT_EQ(ACU.PERIODO.clip(), "2");
    EXPECT_EQ(ACU.VALOR, 3200);
    // A second load of fewer rows holds only its own.
    put(row("E002", "2024", "03", "1", "0001", 9999));
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E002", "");
    ASSERT_EQ(GLO.QACU.records(), 1);
    EXPECT_EQ(GLO.QACU.entries()[0].VALOR, 9999);
}

TEST_F(CachesTest, AccumulationsWhoseTextsCollateAlikeComeInTheOrderTheyWereStored) {
    // A concept written in other case, a period with a trailing blank: alike for the order, so
    // the rows of each come in the order they were stored, between the rows around them.
    const char* rows[][3] = {
        {"1", "00a1", "1"}, {"1", "00A1", "2"}, {"1 ", "0001", "3"}, {"1", "00a1", "4"},
        {"1", "0001", "5"}, {"2", "00A1", "6"}, {"1", "00B1", "7"},  {"2", "00a1", "8"},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(db().exec(std::string("INSERT INTO ACU (EMPLEADO, CONCEPTO, ANO, MES, PERIODO, "
                                          "TIPO_NOM, VALOR) VALUES ('E001', '") +
                              r[1] + "', '2024', '03', '" + r[0] + "', '01', " + r[2] + ")"))
            << rt::driver_message();
    }
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
    std::vector<std::string> got;
    for (const auto& e : GLO.QACU.entries())
        got.push_back(e.PERIODO.str() + "|" + e.CONCEPTO.clip() + " " + rt::num_text(e.VALOR));
    const std::vector<std::string> expected = {"1 |0001 3", "1 |0001 5", "1 |00a1 1", "1 |00A1 2",
                                               "1 |00a1 4", "1 |00B1 7", "2 |00A1 6", "2 |00a1 8"};
    EXPECT_EQ(got, expected);
}

TEST_F(CachesTest, EmptyAccumulationsLeaveTheMarkerOnlyWhenAModeIsGiven) {
    put(row("E002", "2024", "03", "1", "0001", 9999));
    GLO.QACU.buffer = QacuEntry{};
    GLO.QACU.buffer.ANO = "2020";
    GLO.QACU.add();  // a previous employee's cache is replaced
    struct Case {
        const char* mode;
        bool marker;
    } cases[] = {{"1", true}, {"2", true}, {"4", true}, {"", false}, {"   ", false}};
    for (const auto& c : cases) {
        O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", c.mode);
        if (!c.marker) {
            EXPECT_EQ(GLO.QACU.records(), 0) << "'" << c.mode << "'";
            continue;
        }
        ASSERT_EQ(GLO.QACU.records(), 1) << "'" << c.mode << "'";
        const QacuEntry& e = GLO.QACU.entries()[0];
        EXPECT_EQ(e.ANO.str(), "XXXX");
        EXPECT_TRUE(e.MES.blank() && e.PERIODO.blank() && e.CONCEPTO.blank() &&
                    e.TIPO_NOM.blank() && e.CLASE_NOM.blank() && e.NROCONTRATO.blank());
        EXPECT_EQ(
            e.VALOR + e.HORAS + e.CANTIDAD + e.HRS_DIA + e.HORASMND + e.VALORMND + e.CANTIDADMND,
            0);
        EXPECT_FALSE(e.FECHA_INICIO_DATE || e.FECHA_INICIO_TIME || e.FECHA_FINAL_DATE ||
                     e.FECHA_FINAL_TIME);
    }
}

TEST_F(CachesTest, EveryValueOfTheRowReachesItsOwnField) {
    demo::AccumulationRow a = row("E001", "2024", "03", "1", "0030", 76190.48);
    a.hours = 4;
    a.quantity = 2;
    a.hours_per_day = 7.33;        // the absence services read this one
    a.hours_other_currency = 1.5;  // and the other-currency averages this one
    a.value_other_currency = 19.25;
    a.quantity_other_currency = 3;
    a.payroll_type = "01";
    a.payroll_class = "02";
    a.contract = "C-2024-001";
    a.start_date = make_date(3, 1, 2024);
    a.start_time = rt::make_time(14, 35, 59);
    a.end_date = make_date(3, 15, 2024);
    a.end_time = rt::make_time(23, 59, 59, 99);
    put(a);
    demo::AccumulationRow bare = row("E001", "2024", "04", "1", "0030", 1);  // no stamps
    put(bare);

    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
    ASSERT_EQ(GLO.QACU.records(), 2);
    const QacuEntry& e = GLO.QACU.entries()[0];
    EXPECT_EQ(e.CONCEPTO.str(), "0030");
    EXPECT_DOUBLE_EQ(e.VALOR, 76190.48);
    EXPECT_DOUBLE_EQ(e.HORAS, 4);
    EXPECT_DOUBLE_EQ(e.CANTIDAD, 2);
    EXPECT_DOUBLE_EQ(e.HRS_DIA, 7.33);
    EXPECT_DOUBLE_EQ(e.HORASMND, 1.5);
    EXPECT_DOUBLE_EQ(e.VALORMND, 19.25);
    EXPECT_DOUBLE_EQ(e.CANTIDADMND, 3);
    EXPECT_EQ(e.TIPO_NOM.clip(), "01");
    EXPECT_EQ(e.CLASE_NOM.clip(), "02");
    EXPECT_EQ(e.NROCONTRATO.clip(), "C-2024-001");
    // Stamps keep hours and minutes; the seconds are dropped.
    EXPECT_EQ(e.FECHA_INICIO_DATE, make_date(3, 1, 2024));
    EXPECT_EQ(e.FECHA_INICIO_TIME, rt::make_time(14, 35, 0));
    EXPECT_EQ(e.FECHA_FINAL_DATE, make_date(3, 15, 2024));
    EXPECT_EQ(e.FECHA_FINAL_TIME, rt::make_time(23, 59, 0));
    const QacuEntry& b = GLO.QACU.entries()[1];
    EXPECT_EQ(b.FECHA_INICIO_DATE, rt::no_date);
    EXPECT_EQ(b.FECHA_INICIO_TIME, rt::no_time);
    EXPECT_EQ(b.FECHA_FINAL_DATE, rt::no_date);
}

TEST_F(CachesTest, TextsReachTheCacheCutToTheirFieldsCharacters) {
    // Longer than the field, a character of two bytes across the cut, a NUL (SQLite only:
    // a server takes none in a text).
    const bool nul = !db().postgres();
    ASSERT_TRUE(db().exec(
        std::string("INSERT INTO ACU (EMPLEADO, CONCEPTO, ANO, MES, PERIODO, TIPO_NOM, CLASE_NOM, "
                    "NROCONTRATO, VALOR) VALUES ('E001', 'ÑAB12', '2024', '03', '1', 'Ñ1', ") +
        (nul ? "'A' || char(0) || 'B'" : "'A'") + ", 'CONTRATO-2024-0001-ÁLVARO', 1)"))
        << rt::driver_message();
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
    ASSERT_EQ(GLO.QACU.records(), 1);
    const QacuEntry& e = GLO.QACU.entries()[0];
    EXPECT_EQ(e.CONCEPTO.str(), "ÑAB1");
    EXPECT_EQ(e.TIPO_NOM.str(), "Ñ1  ");
    EXPECT_EQ(e.CLASE_NOM.str(), "A   ");
    EXPECT_EQ(e.NROCONTRATO.str(), "CONTRATO-2024-0001-Á");
    EXPECT_EQ(ACU.CONCEPTO.str(), "ÑAB1");
}

TEST_F(CachesTest, NumbersReachTheCacheAsTheyAreStored) {
    // Stored as a real, as a whole number, as a text, and values whose shortest text is long.
    struct Case {
        const char* stored;
        double value;
        bool any_engine = true;  // false: a text no server takes in a number's column
    } cases[] = {
        {"76190.48", 76190.48},
        {"0.30000000000000004", 0.1 + 0.2},
        {"-2.5", -2.5},
        {"0.0000001", 1e-7},
        {"123456789012.345", 123456789012.345},
        {"100000000000000000000.0", 1e20},
        {"7", 7},
        {"-0.0", 0},  // no sign on a zero
        {"'12.5'", 12.5},
        {"'doce'", 0, false},
    };
    put(row("E001", "2024", "03", "1", "0001", 100));
    for (const auto& c : cases) {
        if (!c.any_engine && db().postgres()) continue;
        ASSERT_TRUE(db().exec(std::string("UPDATE ACU SET VALOR = ") + c.stored + ", HORAS = " +
                              c.stored + ", CANTIDADMND = " + c.stored + ", HRS_DIA = " + c.stored))
            << rt::driver_message();
        O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
        ASSERT_EQ(GLO.QACU.records(), 1) << c.stored;
        const QacuEntry& e = GLO.QACU.entries()[0];
        EXPECT_EQ(e.VALOR, c.value) << c.stored;
        EXPECT_EQ(e.HORAS, c.value) << c.stored;
        EXPECT_EQ(e.CANTIDADMND, c.value) << c.stored;
        EXPECT_EQ(e.HRS_DIA, c.value) << c.stored;
        EXPECT_FALSE(std::signbit(e.VALOR) && e.VALOR == 0) << c.stored;
    }
}

TEST_F(CachesTest, LoadingTheCacheLeavesACallersWorkTableReadAsItWas) {
    put(row("E001", "2024", "03", "1", "0001", 100));
    ASSERT_TRUE(WQBS.open());
    ASSERT_TRUE(WQBS.send_sql("SELECT 'uno' UNION ALL SELECT 'dos'"));
    ASSERT_TRUE(WQBS.next());
    EXPECT_EQ(WQBS.C1.clip(), "uno");
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
    EXPECT_EQ(GLO.QACU.records(), 1);
    EXPECT_EQ(WQBS.C1.clip(), "uno");
    ASSERT_TRUE(WQBS.next());
    EXPECT_EQ(WQBS.C1.clip(), "dos");
    EXPECT_FALSE(WQBS.next());
    WQBS.close();
}

TEST_F(CachesTest, StampsAsStoredReadToTheMinuteAndAStoredDateAloneAtMidnight) {
    // The stored texts the table layer writes (a date alone, a date and a time, none), and
    // texts it never writes: a date with dashes, a bare day number, a time alone, no stamp.
    struct Case {
        const char* stored;  // nullptr: NULL
        rt::Date date;
        rt::Time time;
    } cases[] = {
        {"20240301", make_date(3, 1, 2024), rt::make_time(0, 0, 0)},
        {"20240301 14:35:59", make_date(3, 1, 2024), rt::make_time(14, 35, 0)},
        {"20241231 23:59:59.99", make_date(12, 31, 2024), rt::make_time(23, 59, 0)},
        {"2024-03-01 08:05:00", make_date(3, 1, 2024), rt::make_time(8, 5, 0)},
        {"2024-3-1", make_date(3, 1, 2024), rt::make_time(0, 0, 0)},
        {"80000", rt::Date::from_day_number(80000), rt::no_time},
        {"14:35:10", rt::no_date, rt::make_time(14, 35, 0)},
        {"20240230", rt::no_date, rt::no_time},
        {"", rt::no_date, rt::no_time},
        {nullptr, rt::no_date, rt::no_time},
    };
    put(row("E001", "2024", "03", "1", "0001", 100));
    for (const auto& c : cases) {
        const std::string value = c.stored ? rt::sql_text_literal(c.stored) : "NULL";
        ASSERT_TRUE(
            db().exec("UPDATE ACU SET FECHA_INICIO = " + value + ", FECHA_FINAL = " + value))
            << rt::driver_message();
        O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
        ASSERT_EQ(GLO.QACU.records(), 1) << value;
        const QacuEntry& e = GLO.QACU.entries()[0];
        EXPECT_EQ(e.FECHA_INICIO_DATE, c.date) << value;
        EXPECT_EQ(e.FECHA_INICIO_TIME, c.time) << value;
        EXPECT_EQ(e.FECHA_FINAL_DATE, c.date) << value;
        EXPECT_EQ(e.FECHA_FINAL_TIME, c.time) << value;
    }
}

TEST_F(CachesTest, ARowWithoutAPositiveIdIsSkippedWithATraceLine) {
    put(row("E001", "2024", "03", "1", "0001", 100));
    ASSERT_TRUE(ACU.open());
    ACU.clear();
    ACU.CNSACU = -5;
    ACU.EMPLEADO = "E001";
    ACU.ANO = "2024";
    ACU.MES = "03";
    ACU.PERIODO = "2";
    ACU.CONCEPTO = "0001";
    ASSERT_TRUE(ACU.add());
    ACU.close();
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001  ", "");
    EXPECT_EQ(cache_periods(), std::vector<std::string>{"2024-03-1 0001"});
    EXPECT_EQ(trace(), std::vector<std::string>{" CU.CNSACU en zero  empleado E001"});
}

TEST_F(CachesTest, CompanyOfTheStructureLimitsTheRowsToTheEmployeesDivision) {
    demo::AccumulationRow mine = row("E001", "2024", "03", "1", "0001", 100);
    demo::AccumulationRow other = row("E001", "2024", "03", "1", "0020", 200);
    other.division = "SUCURSAL2";
    put(mine);
    put(other);
    struct Case {
        const char* index;    // GLO.TRCINDICECIA
        const char* switch_;  // "O_CargarACU_ESTRUC"; empty: never set (default "S")
        const char* mode;
        std::size_t rows;
    } cases[] = {
        {"", "", "", 2},          {"DIVISION", "", "", 1},
        {"DIVISION", "s", "", 1}, {"CIA", "", "1", 1},  // whatever the index, the division decides
        {"DIVISION", "", "4", 2}, {"DIVISION", "N", "", 2},
    };
    for (const auto& c : cases) {
        if (*c.switch_) parameter("O_CargarACU_ESTRUC", c.switch_);
        GLO.TRCINDICECIA = c.index;
        O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", c.mode);
        EXPECT_EQ(GLO.QACU.entries().size(), c.rows)
            << c.index << " '" << c.switch_ << "' '" << c.mode << "'";
    }
}

TEST_F(CachesTest, DebugTraceShowsTheStatementAndTheCount) {
    concept_variable("DebugAll", "1");
    demo::AccumulationRow a = row("E001", "2024", "03", "1", "0001", 100);
    a.start_date = make_date(3, 1, 2024);
    a.start_time = rt::make_time(14, 35, 59);
    a.hours_per_day = 8;
    put(a);
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
    const auto lines = trace();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              " ---INICIA O_CARGARACU GLO:ACUANOINI 2023 GLO:ACUMESINI 03 TBC:Concepto 0001");
    EXPECT_EQ(
        lines[1],
        " in:F_INICIAL 10.03.2024 FILTRADO ACU SELECT ACU.CNSACU,ACU.ANO,ACU.MES,ACU.PERIODO,"
        "ACU.CONCEPTO,ACU.HORAS,ACU.VALOR,ACU.CANTIDAD,ACU.TIPO_NOM,ACU.CLASE_NOM,ACU.HORASMND,"
        "ACU.VALORMND ,ACU.CANTIDADMND,ACU.NROCONTRATO,ACU.FECHA_INICIO,ACU.FECHA_FINAL,"
        "ACU.HRS_DIA FROM ACU WHERE  ACU.EMPLEADO = 'E001' "
        "AND  ACU.ANO || ACU.MES >= '202303'");
    EXPECT_NE(lines[2].find("01.03.2024 14:35"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("HRS_DIA 8"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].rfind(" FIN O_CARGARACU HORA INICIAL ", 0), 0u) << lines[3];
    const std::string tail = " Records(GLO:QACU) 1 TBC:Concepto 0001";
    EXPECT_EQ(lines[3].substr(lines[3].size() - tail.size()), tail) << lines[3];
}

TEST_F(CachesTest, ARefusedStatementIsACodedStop) {
    ASSERT_TRUE(db().exec("DROP TABLE ACU"));
    O_CARGARACU(make_date(3, 10, 2024), rt::no_date, "E001", "");
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    const std::string& text = ui_->events.back().text;
    EXPECT_EQ(text.rfind(std::to_string(rt::kBadStatement) + " WQBS ACU ", 0), 0u) << text;
    EXPECT_NE(text.find(testkit::by_engine("no such table", "does not exist")), std::string::npos)
        << text;
    EXPECT_EQ(rt::failure_count(), 1);
}

// ---- Concept groupings --------------------------------------------------------------------

TEST_F(CachesTest, GroupingsInConceptOrderWithoutBlankGroupingsOrConcepts) {
    const std::vector<demo::GroupingRow> rows = {
        {"PRIM", "0030", "", "+", 100},  {"PRIM", "0001", "", "+", 100},
        {"VACA", "0001", "", "-", 50.5}, {"PRIM", "0020", "", "", 100},
        {"", "0040", "", "+", 100},  // no grouping
        {"VACA", "", "", "+", 100},  // no concept
    };
    for (const auto& r : rows) ASSERT_TRUE(demo::put_grouping(r)) << rt::driver_message();
    GLO.QCAD.buffer = QcadEntry{};
    GLO.QCAD.add();  // what a previous load left
    O_CARGARCAD();
    std::vector<std::string> got;
    for (const auto& e : GLO.QCAD.entries()) {
        got.push_back(e.CONCEPTO.clip() + " " + e.AGRUPACION.clip() + " '" + e.SIGNO.clip() + "' " +
                      rt::num_text(e.PORCENT));
    }
    // Ties on the concept may come in either order.
    ASSERT_EQ(got.size(), 4u);
    std::sort(got.begin(), got.begin() + 2);
    EXPECT_EQ(got, (std::vector<std::string>{"0001 PRIM '+' 100", "0001 VACA '-' 50.5",
                                             "0020 PRIM '' 100", "0030 PRIM '+' 100"}));
    EXPECT_FALSE(CAD.is_open());
}

// The cached walk matches a grouping clipped and upper-cased on both sides, whatever the
// first character of an entry is (a blank, a small letter, a letter outside ASCII that folds
// to one inside).
TEST_F(CachesTest, TheCachedWalkMatchesTheGroupingInAnyCase) {
    const char* const groupings[] = {"SAL",
                                     "sal ",
                                     "Sal",
                                     "\xC5\xBF"
                                     "al",
                                     " SAL",
                                     "SALX",
                                     "TAL",
                                     "",
                                     "  ",
                                     "ñam",
                                     "ÑAM"};
    int n = 0;
    for (const char* g : groupings) {
        GLO.QCAD.buffer = QcadEntry{};
        GLO.QCAD.buffer.AGRUPACION = g;
        GLO.QCAD.buffer.CONCEPTO = rt::num_text(++n);
        GLO.QCAD.add();
    }
    const std::pair<const char*, const char*> cases[] = {
        {"SAL", "1 2 3 4"}, {"sal  ", "1 2 3 4"}, {" sal", "5"},    {"TAL", "7"},
        {"", "8 9"},        {"ÑAM", "10 11"},     {"ñaM", "10 11"}, {"SA", ""},
    };
    for (const auto& [grouping, concepts] : cases) {
        std::string got, statement;
        EXPECT_TRUE(for_each_grouping_concept(
            grouping,
            [&](std::string_view code, std::string_view, double) {
                got += (got.empty() ? "" : " ") + rt::clip(code);
            },
            statement));
        EXPECT_EQ(got, concepts) << grouping;
        EXPECT_EQ(statement, "") << grouping;
    }
    // Each change of the cache is seen by the next walk: a row's grouping changed in place,
    // a row added, a row removed, the cache emptied and filled again.
    const auto walk = [](const char* grouping) {
        std::string got, statement;
        for_each_grouping_concept(
            grouping,
            [&](std::string_view code, std::string_view, double) {
                got += (got.empty() ? "" : " ") + rt::clip(code);
            },
            statement);
        return got;
    };
    GLO.QCAD.entry(7).AGRUPACION = "sal";
    EXPECT_EQ(walk("SAL"), "1 2 3 4 7");
    EXPECT_EQ(walk("TAL"), "");
    GLO.QCAD.buffer.AGRUPACION = "SAL";
    GLO.QCAD.buffer.CONCEPTO = "13";
    GLO.QCAD.add();
    EXPECT_EQ(walk("SAL"), "1 2 3 4 7 13");
    ASSERT_TRUE(GLO.QCAD.get(1));
    ASSERT_TRUE(GLO.QCAD.remove());
    EXPECT_EQ(walk("SAL"), "2 3 4 7 13");
    GLO.QCAD.free();
    GLO.QCAD.buffer.AGRUPACION = "TAL";
    GLO.QCAD.buffer.CONCEPTO = "14";
    GLO.QCAD.add();
    EXPECT_EQ(walk("SAL"), "");
    EXPECT_EQ(walk("tal"), "14");
}

// ---- Payroll periods ----------------------------------------------------------------------

class CachesPeriodsTest : public CachesTest {
  protected:
    void SetUp() override {
        CachesTest::SetUp();
        last_year = rt::year_of(rt::today()) - 1;
        // Type "02" first and the years backwards: the cache comes in key order.
        for (const char* type : {"02", "01"}) {
            for (long year : {last_year, last_year - 1}) {
                for (const char* state : {"", "1"}) {
                    demo::PeriodRow p;
                    p.payroll_type = type;
                    p.year = rt::num_text(year);
                    p.month = *state ? "06" : "07";
                    p.period = "1";
                    p.first_day = make_date(*state ? 6 : 7, 1, year);
                    p.last_day = make_date(*state ? 6 : 7, 15, year);
                    p.state = state;
                    p.kind = *state ? "" : "F";
                    p.accounting_month = *state ? "06" : "08";
                    ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
                }
            }
        }
    }
    // The year and month of every cached period of payroll type "01".
    std::vector<std::string> loaded() const {
        std::vector<std::string> out;
        for (const auto& e : GLO.QCPR.entries()) {
            if (e.TIPO_NOM.clip() != "01") continue;
            out.push_back(e.ANO.clip() + "-" + e.MES.clip());
        }
        return out;
    }
    long last_year = 0;
};

TEST_F(CachesPeriodsTest, StateAndYearDecideWhichPeriodsAreLoaded) {
    const std::string y1 = rt::num_text(last_year), y2 = rt::num_text(last_year - 1);
    const std::vector<std::string> closed = {y2 + "-06", y1 + "-06"};
    const std::vector<std::string> closed_last_year = {y1 + "-06"};
    const std::vector<std::string> every = {y2 + "-06", y2 + "-07", y1 + "-06", y1 + "-07"};
    const std::vector<std::string> every_last_year = {y1 + "-06", y1 + "-07"};
    struct Case {
        const char* alfa;       // GLO.VARIABLEALFA
        const char* variable;   // concept variable "CPR:SOLOANO"; empty: none
        const char* parameter;  // named parameter "CPR:SOLOANO"; empty: never set
        const std::vector<std::string>* periods;
    } cases[] = {
        {"", "", "", &closed},
        {"", "S", "", &closed_last_year},
        {"", "s", "", &closed},  // only an upper-case S limits the years
        {"", "", "S", &closed_last_year},
        {"", "", "s", &closed},
        {"", "N", "S", &closed},  // the concept's own setting wins
        {"SM", "", "", &every},
        {"sm ", "", "", &every},
        {"SM", "S", "", &every_last_year},
        {"SM", "s", "", &every},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM CVR; DELETE FROM VSV"));
        if (*c.variable) concept_variable("CPR:SOLOANO", c.variable);
        if (*c.parameter) parameter("CPR:SOLOANO", c.parameter);
        GLO.VARIABLEALFA = c.alfa;
        O_CARGARCPR();
        EXPECT_EQ(loaded(), *c.periods)
            << "'" << c.alfa << "' '" << c.variable << "' '" << c.parameter << "'";
    }
    EXPECT_FALSE(CPR.is_open());
}

TEST_F(CachesPeriodsTest, EntriesCarryTheFullPeriodInKeyOrder) {
    GLO.VARIABLEALFA = "SM";
    O_CARGARCPR();
    ASSERT_EQ(GLO.QCPR.records(), 8);
    std::vector<std::string> keys;
    for (const auto& e : GLO.QCPR.entries()) {
        keys.push_back(e.TIPO_NOM.clip() + e.CLASE_NOM.clip() + e.ANO.clip() + e.MES.clip() +
                       e.PERIODO.clip());
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.front().substr(0, 4), "0101");
    // An open special period and a closed normal one, with their dates and accounting months.
    const QcprEntry& open = GLO.QCPR.entries()[1];
    EXPECT_EQ(open.MES.clip(), "07");
    EXPECT_EQ(open.F_INI, make_date(7, 1, last_year - 1));
    EXPECT_EQ(open.F_FIN, make_date(7, 15, last_year - 1));
    EXPECT_EQ(open.TIPOPERIODO.clip(), "F");
    EXPECT_EQ(open.MES_CONTABLE.clip(), "08");
    const QcprEntry& closed = GLO.QCPR.entries()[0];
    EXPECT_EQ(closed.MES.clip(), "06");
    EXPECT_TRUE(closed.TIPOPERIODO.blank());
    EXPECT_EQ(closed.MES_CONTABLE.clip(), "06");
}

TEST_F(CachesPeriodsTest, TraceShowsTheSwitchTheYearAndTheStatement) {
    concept_variable("CPR:SOLOANO", "S");
    GLO.VARIABLEALFA = "SM";
    O_CARGARCPR();
    const std::string y = rt::num_text(last_year);
    EXPECT_EQ(trace(),
              (std::vector<std::string>{
                  " ------O_CARGARCPR CPR:SOLOANO S    ANO# " + y + " GLO:VARIABLEALFA SM",
                  "  FILTRADO  SELECT CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,"
                  "CPR.PERIODO,CPR.MES_CONTABLE,CPR.F_INI,CPR.F_FIN,CPR.TIPOPERIODO FROM CPR  "
                  "WHERE CPR.ANO >= '" +
                      y + "' ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO",
              }));
}

// ---- Run messages -------------------------------------------------------------------------

TEST_F(CachesTest, RunMessageKeepsTheFirst40CharactersAndTheEmployee) {
    const std::string fifty = "Salario por otra moneda con inconvenientes: revisar";  // 51
    O_CREAMG(fifty);
    O_CREAMG("Sin cuenta bancaria");
    EXPECT_FALSE(MGL.is_open());
    ASSERT_TRUE(MGL.open());
    ASSERT_TRUE(MGL.send_sql("SELECT * FROM MGL ORDER BY MENSAJE"));
    ASSERT_TRUE(MGL.next());
    EXPECT_EQ(MGL.EMPLEADO.str(), "E001");
    EXPECT_EQ(MGL.NOMBRE.str(), "Gómez");
    EXPECT_EQ(MGL.MENSAJE.str(), fifty.substr(0, 40));
    ASSERT_TRUE(MGL.next());
    EXPECT_EQ(MGL.MENSAJE.str(), "Sin cuenta bancaria");
    EXPECT_FALSE(MGL.next());
    MGL.close();
}

TEST_F(CachesTest, AFailedRunMessageStopsWithTheErrorTextAlone) {
    ASSERT_TRUE(db().exec("DROP TABLE MGL"));
    O_CREAMG("Mensaje");
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(ui_->events.back().text, rt::error_text());
    EXPECT_FALSE(ui_->events.back().text.empty());
}

// ---- The demo company ---------------------------------------------------------------------

TEST_F(CachesTest, DemoCompanyLoadsItsCaches) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    ASSERT_TRUE(demo::make_periods_demo()) << rt::driver_message();
    ASSERT_TRUE(demo::make_periods_demo()) << "made again over itself: " << rt::driver_message();

    ASSERT_TRUE(TNM.open());
    TNM.clear();
    TNM.TIPO_NOM = "01";
    ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
    EXPECT_DOUBLE_EQ(TNM.DIAS_P, 15);
    TNM.close();

    O_CARGARACU(make_date(12, 1, 2026), rt::no_date, "E002", "1");
    // 22 fortnights of basic pay and transport subsidy, and one overtime line.
    EXPECT_EQ(GLO.QACU.records(), 45);
    O_CARGARCAD();
    // The service bonus's base (everything that is salary, with the subsidy: nine concepts) and
    // the vacation base, and the withholding's ordinary income and withholdings, the
    // food allowance's base, the contribution base (four concepts), the health and pension
    // contributions and the solidarity fund already taken, the month's basic salary, and the salary
    // and non-salary pay of the non-salary excess; piece work is in the bonus, contribution and
    // salary-pay bases; the Sunday rest in the contribution and salary-pay bases, the connectivity
    // allowance in the non-salary pay and its own month's grouping; the service bonus paid;
    // the settlement withholding's income and contributions (six groupings, the pension's
    // "LQPE" with the solidarity fund too, which the payroll's withholding takes off);
    // the telephone allowance's and the commissions' own groupings; the non-salary bonus's; the
    // daytime overtime the settlement takes from the novelties; the advances paid and deducted;
    // the food tickets in the withholding's ordinary income and their own grouping, the
    // tickets' salary base and the withholding's legal bonuses; the attendance allowance paid
    // and refunded; the garnishable pay (eight concepts) and the variable pay of the union's
    // vacation bonus (three); the vacation enjoyed that the contribution engine takes by its
    // hours; the commissions with their holiday and Sundays and the vacation enjoyed in the
    // contribution base, the achievement bonus in the withholding's income, the employer's
    // pension the month already took, the transport subsidy the month already paid and the
    // food allowance already paid against its base; the six salary payments of the
    // parafiscal base; and the vacation enjoyed that justifies hours of the basic salary's
    // month; the three bases of the provisions and contributions by cost centre (26: the
    // piece work in the vacations' base); the pension the payroll posted that the PILA
    // posting compares with the return (2); and the three parafiscal contributions the
    // contributions posting accrued, which the PILA posting compares with the return's (3); every
    // labour payment in the withholding's income (27 more than the basic salary, the subsidy,
    // the tickets and the achievement bonus) and the hours of the time paid (4); the incapacity
    // in the contribution base; the month's salary and non-salary payments the non-salary
    // excess weighs (seven more, the bonus no longer weighed alone) and the commissions in the
    // parafiscal base (3); and the standard catalogue's (76): its hour, incapacity and leave
    // concepts in the bases of salary payments, the commissions' rest days on commissions
    // and piece work, the variable pay the vacation averages, the advances, the voluntary
    // contributions exempt from withholding, the garnishable pay and the period's garnishments
    // together; and the variable salary a final settlement averages (13).
    EXPECT_EQ(GLO.QCAD.records(), 240);
    O_CARGARCPR();  // the closed periods: all of 2025, and 2026 up to November
    EXPECT_EQ(GLO.QCPR.records(), 46);

    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    O_PERANT();
    EXPECT_EQ(GLO.PRDACT, 2);
    EXPECT_EQ(GLO.F_F, make_date(11, 30, 2026));
}

}  // namespace
