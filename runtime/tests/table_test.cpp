// Tables on SQLite: binding of rows to record buffers, keyed access, the collation and
// the SQL Server functions the statements use.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/landing.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

class TableTest : public testkit::DbTest {
  protected:
    void add_employee(const char* code, const char* last, rt::Date hired) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.APELLIDO = last;
        EMP.F_INGRESO = hired;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(EMP.open());
        ASSERT_TRUE(WDUM.open());
        add_employee("E001", "Gómez", rt::make_date(2, 1, 2022));
        add_employee("E002", "Ruiz", rt::make_date(6, 1, 2020));
        add_employee("E003", "Pérez", rt::no_date);
    }
    void TearDown() override {
        EMP.close();
        WDUM.close();
        testkit::DbTest::TearDown();
    }
    // The single value a statement answers, as text.
    std::string value(const std::string& sql) {
        EXPECT_TRUE(WDUM.send_sql(sql)) << sql << " " << rt::driver_message();
        EXPECT_TRUE(WDUM.next()) << sql;
        return WDUM.C1.clip();
    }
};

TEST_F(TableTest, StatementColumnsLandInTheBufferByPosition) {
    ASSERT_TRUE(WDUM.send_sql("SELECT COUNT(*), SUM(CNSEMP), MAX(APELLIDO) FROM EMP"));
    ASSERT_TRUE(WDUM.next());
    EXPECT_EQ(WDUM.C1.clip(), "3");
    EXPECT_EQ(WDUM.C2.clip(), "6");
    EXPECT_EQ(WDUM.C3.clip(), "Ruiz");
    EXPECT_FALSE(WDUM.next());
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    EXPECT_EQ(WDUM.C1.clip(), "3");  // the buffer keeps the last row read

    // A NULL aggregate reads as blank in text and 0 in a number.
    ASSERT_TRUE(WDUM.send_sql("SELECT SUM(CNSEMP), MAX(APELLIDO) FROM EMP WHERE 1 = 0"));
    ASSERT_TRUE(WDUM.next());
    EXPECT_TRUE(WDUM.C1.blank());
    ASSERT_TRUE(EMP.send_sql("SELECT SUM(CNSEMP) FROM EMP WHERE 1 = 0"));
    ASSERT_TRUE(EMP.next());
    EXPECT_EQ(EMP.CNSEMP, 0);
}

TEST_F(TableTest, RowsConvertToTheFieldTypes) {
    // Text into a date, a number into text, a real into a whole number, text to number.
    ASSERT_TRUE(EMP.send_sql(
        "SELECT '7.6', 42, 'Nombre muy largo que no cabe en veinticinco', '', '', '', '', "
        "'2026-03-15', '20260316 10:00:00', NULL FROM EMP LIMIT 1"));
    ASSERT_TRUE(EMP.next());
    EXPECT_EQ(EMP.CNSEMP, 7);  // cut toward zero, as CONVERT(INT) and C++ do
    EXPECT_EQ(EMP.EMPLEADO.clip(), "42");
    EXPECT_EQ(EMP.NOMBRE.str(), "Nombre muy largo que no c");
    EXPECT_EQ(EMP.F_INGRESO, rt::make_date(3, 15, 2026));
    EXPECT_EQ(EMP.F_ANTIGUEDAD, rt::make_date(3, 16, 2026));
    EXPECT_EQ(EMP.F_RETIRO, rt::no_date);
}

// A whole number lands in a whole-number field, or comes back from a snapshot, as the
// field keeps it: cut toward zero as a double and then to the field's bits, below 10^15 and
// beyond, where a double no longer holds every whole number.
TEST_F(TableTest, WholeNumbersLandAndComeBackAsTheFieldKeepsThem) {
    auto index = [](const char* name) {
        return static_cast<std::size_t>(EMP.field(name) - EMP.fields().data());
    };
    const std::size_t cnsemp = index("CNSEMP"), cargo = index("P_CARGO"),
                      risk = index("ALTORIESGOPENSION"), hired = index("F_INGRESO");
    for (long long i : {0LL, -1LL, 70000LL, 5000000000LL, -5000000001LL, 999999999999999LL,
                        -999999999999999LL, 1000000000000000LL, 1000000000000001LL,
                        9007199254740993LL, 9223372036854775807LL, -9223372036854775807LL - 1}) {
        const long long whole = rt::to_whole(static_cast<double>(i));
        rt::RecordSnapshot s = EMP.snapshot();
        s[cnsemp] = static_cast<std::int64_t>(i);
        s[cargo] = static_cast<std::int64_t>(i);
        s[risk] = static_cast<std::int64_t>(i);
        s[hired] = static_cast<std::int64_t>(i);
        EMP.restore(s);
        EXPECT_EQ(EMP.CNSEMP, static_cast<std::int32_t>(whole)) << i;
        EXPECT_EQ(EMP.P_CARGO, static_cast<std::int16_t>(whole)) << i;
        EXPECT_EQ(EMP.ALTORIESGOPENSION, static_cast<std::uint8_t>(whole)) << i;
        EXPECT_EQ(EMP.F_INGRESO.day_number(), static_cast<std::int32_t>(whole)) << i;

        const std::string sql = "SELECT " + std::to_string(i) + " FROM EMP LIMIT 1";
        ASSERT_TRUE(EMP.send_sql(sql)) << sql << " " << rt::driver_message();
        ASSERT_TRUE(EMP.next()) << sql;
        EXPECT_EQ(EMP.CNSEMP, static_cast<std::int32_t>(whole)) << i;
    }
}

// A buffer kept as it lies comes back exactly as a snapshot of the same moment would bring
// it, whatever was changed in between, and a copy used again holds only its last keeping; a
// copy never kept, or kept from another table, puts nothing into the buffer.
TEST_F(TableTest, ABufferKeptAsItLiesComesBackAsASnapshotWould) {
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.N_HRS_P = 7.3;
    EMP.FACT_PREST = -0.0;
    EMP.P_CARGO = -2;
    EMP.ALTORIESGOPENSION = 255;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"texts",
         [] {
             EMP.APELLIDO = "Otro apellido mucho más largo que el campo";
             EMP.CCOSTO = "";
         }},
        {"whole numbers",
         [] {
             EMP.CNSEMP = -7;
             EMP.P_CARGO = 3;
             EMP.ALTORIESGOPENSION = 0;
         }},
        {"reals",
         [] {
             EMP.N_HRS_P = 0;
             EMP.FACT_PREST = 1e300;
         }},
        {"dates",
         [] {
             EMP.F_INGRESO = rt::no_date;
             EMP.F_RETIRO = rt::make_date(12, 31, 2026);
         }},
        {"cleared", [] { EMP.clear(); }},
    };
    rt::BufferCopy copy;
    EXPECT_TRUE(copy.empty());
    for (const auto& [what, change] : changes) {
        const rt::RecordSnapshot before = EMP.snapshot();
        EMP.keep_buffer(copy);
        change();
        EMP.put_back_buffer(copy);
        EXPECT_EQ(EMP.snapshot(), before) << what;
        EXPECT_TRUE(std::signbit(EMP.FACT_PREST)) << what;  // the minus zero kept as it was
        EXPECT_EQ(EMP.APELLIDO.str(),
                  std::get<std::string>(before[EMP.field("APELLIDO") - EMP.fields().data()]))
            << what;
    }
    EXPECT_FALSE(copy.empty());

    // Kept again: the last keeping is what comes back.
    EMP.APELLIDO = "Segundo";
    EMP.keep_buffer(copy);
    EMP.APELLIDO = "Tercero";
    EMP.put_back_buffer(copy);
    EXPECT_EQ(EMP.APELLIDO.clip(), "Segundo");

    // A copy of no table, or of another, leaves the buffer alone.
    rt::BufferCopy never;
    EMP.put_back_buffer(never);
    EXPECT_EQ(EMP.APELLIDO.clip(), "Segundo");
    WDUM.clear();
    WDUM.C1 = "otra tabla";
    rt::BufferCopy other;
    WDUM.keep_buffer(other);
    EMP.put_back_buffer(other);
    EXPECT_EQ(EMP.APELLIDO.clip(), "Segundo");
    // The same copy kept from another table afterwards is that table's.
    EMP.keep_buffer(other);
    WDUM.C1 = "cambiada";
    EMP.APELLIDO = "Cuarto";
    EMP.put_back_buffer(other);
    EXPECT_EQ(EMP.APELLIDO.clip(), "Segundo");
    EXPECT_EQ(WDUM.C1.clip(), "cambiada");
}

// A date field is one by its type: its column holds the stored form 'yyyymmdd' (no date
// is NULL), and it reads and writes by name as that form, never as its day number.
TEST_F(TableTest, ADateFieldIsADateColumnByItsType) {
    for (const char* name : {"F_INGRESO", "F_ANTIGUEDAD", "F_RETIRO", "F_ULT_SALAR"}) {
        const rt::Field* f = EMP.field(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, rt::FieldKind::Date) << name;
        EXPECT_EQ(EMP.column_sql(*f), std::string(name) + " TEXT");
    }
    EXPECT_EQ(value("SELECT F_INGRESO FROM EMP WHERE EMPLEADO = 'E001'"), "20220201");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE F_INGRESO IS NULL"), "1");
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EXPECT_EQ(EMP.field_text("F_INGRESO"), "20220201");
    EXPECT_TRUE(EMP.set_field_text("F_RETIRO", "2026-12-11"));
    EXPECT_EQ(EMP.F_RETIRO, rt::make_date(12, 11, 2026));
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(value("SELECT F_RETIRO FROM EMP WHERE EMPLEADO = 'E001'"), "20261211");
}

// Names that come from a file in Windows-1252 enter as UTF-8, each letter its own character,
// so that "PEÑA" and "PEÁA" stay two rows on a unique key (folded to one stand-in character
// they would collide) and each is found by its own name.
TEST_F(TableTest, OutsideNamesStayApartOnAUniqueKey) {
    testkit::TempDir dir;
    const std::string path = dir.file("nombres.ini");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Nombres]\r\nA=PE\xD1"
               "A\r\nB=PE\xC1"
               "A\r\n";
    }
    rt::IniFile ini;
    ini.init(path);
    const std::string pena = ini.fetch("Nombres", "A");
    const std::string peaa = ini.fetch("Nombres", "B");
    EXPECT_EQ(pena, "PEÑA");
    EXPECT_EQ(peaa, "PEÁA");
    add_employee(pena.c_str(), "Peña", rt::no_date);
    add_employee(peaa.c_str(), "Peáa", rt::no_date);
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO IN ('PEÑA', 'PEÁA')"), "2");
    // The bytes the database gives back are the name's in UTF-8.
    EXPECT_EQ(testkit::query_value("SELECT EMPLEADO FROM EMP WHERE APELLIDO = 'Peña'"),
              "PE\xC3\x91"
              "A");
    for (const auto& [code, last] : {std::pair{pena, "Peña"}, std::pair{peaa, "Peáa"}}) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
        EXPECT_EQ(EMP.APELLIDO.clip(), last);
    }
    // The key still refuses a true repeat.
    EMP.clear();
    EMP.EMPLEADO = pena;
    EXPECT_FALSE(EMP.add());
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);
    // Bytes that bypassed the entry never reach the database, neither added nor written back.
    EMP.clear();
    EMP.EMPLEADO =
        "PE\xC9"
        "A";
    EXPECT_FALSE(EMP.add());
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
    EXPECT_NE(rt::driver_message().find("EMPLEADO is not UTF-8"), std::string::npos);
    EMP.EMPLEADO = pena;
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.APELLIDO =
        "Pe\xF1"
        "a";
    EXPECT_FALSE(EMP.put());
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE APELLIDO = 'Peña'"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "5");
}

TEST_F(TableTest, KeyedFetchAddUpdateDelete) {
    EMP.clear();
    EMP.EMPLEADO = "E002";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EXPECT_EQ(EMP.APELLIDO.clip(), "Ruiz");
    EXPECT_EQ(EMP.F_INGRESO, rt::make_date(6, 1, 2020));
    EMP.APELLIDO = "Ruiz Díaz";
    ASSERT_TRUE(EMP.put());
    EMP.clear();
    EMP.EMPLEADO = "e002";  // the collation: case does not count
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EXPECT_EQ(EMP.APELLIDO.clip(), "Ruiz Díaz");
    ASSERT_TRUE(EMP.remove());
    EXPECT_FALSE(EMP.get(EMP.EMPLLAVE));
    EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E002");  // the buffer keeps what it held

    // A unique key refuses a second row.
    EMP.clear();
    EMP.EMPLEADO = "E001";
    EXPECT_FALSE(EMP.add());
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);
    EXPECT_TRUE(testkit::names(rt::driver_message(), "UNIQUE")) << rt::driver_message();
}

// A buffer that writes only its changes: each put sends the fields that differ from the
// row as the buffer last read it whole or wrote it, and the whole row again when that may
// no longer be what the database holds (a rollback, a statement sent through the table).
TEST_F(TableTest, APutOfChangesOnlySendsTheFieldsThatChanged) {
    std::unordered_set<std::string> log;
    rt::thread_connection().set_statement_log(&log);
    EMP.put_changes_only(true);
    auto sent_whole_row = [&] {
        for (const std::string& s : log)
            if (s.find("UPDATE EMP SET") == 0 && s.find("APELLIDO=?") != std::string::npos &&
                s.find("NOMBRE=?") != std::string::npos)
                return true;
        return false;
    };

    // A keyed fetch, one field changed: that field alone; what another writer changed in
    // another field stays.
    EMP.clear();
    EMP.EMPLEADO = "E002";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Ana' WHERE EMPLEADO = 'E002'"));
    EMP.APELLIDO = "Ruiz Díaz";
    ASSERT_TRUE(EMP.put()) << rt::driver_message();
    EXPECT_EQ(log.count("UPDATE EMP SET APELLIDO=?1 WHERE CNSEMP=?2"), 1u);
    EXPECT_FALSE(sent_whole_row());
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E002'"), "Ruiz Díaz");
    EXPECT_EQ(value("SELECT NOMBRE FROM EMP WHERE EMPLEADO = 'E002'"), "Ana");

    // The row just written is the new starting point; a row read whole by a statement and a
    // row just added are too.
    EMP.F_INGRESO = rt::make_date(7, 1, 2020);
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(log.count("UPDATE EMP SET F_INGRESO=?1 WHERE CNSEMP=?2"), 1u);
    ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP WHERE EMPLEADO = 'E003'"));
    ASSERT_TRUE(EMP.next());
    EMP.NOMBRE = "Luis";
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(log.count("UPDATE EMP SET NOMBRE=?1 WHERE CNSEMP=?2"), 1u);
    add_employee("E004", "Mora", rt::make_date(1, 2, 2024));
    EMP.APELLIDO = "Mora Gil";
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E004'"), "Mora Gil");
    EXPECT_FALSE(sent_whole_row());

    // Nothing changed: the row is still looked for, and a row gone is a failed put.
    ASSERT_TRUE(EMP.put()) << rt::driver_message();
    ASSERT_TRUE(WDUM.send_sql("DELETE FROM EMP WHERE EMPLEADO = 'E004'"));
    EXPECT_FALSE(EMP.put());
    EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    EXPECT_FALSE(sent_whole_row());

    // A write undone: the next put sends the whole row, which lands as the buffer holds it.
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    {
        rt::Transaction t;
        ASSERT_TRUE(t.active());
        EMP.APELLIDO = "Gómez Paz";
        ASSERT_TRUE(EMP.put());
        t.rollback();
    }
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001'"), "Gómez");
    ASSERT_TRUE(EMP.put());
    EXPECT_TRUE(sent_whole_row());
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001'"), "Gómez Paz");

    // A statement sent through the table may have changed the row: the whole row again.
    ASSERT_TRUE(EMP.send_sql("UPDATE EMP SET APELLIDO = 'Otro' WHERE EMPLEADO = 'E001'"));
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001'"), "Gómez Paz");

    EMP.put_changes_only(false);
    rt::thread_connection().set_statement_log(nullptr);
}

// A row taken back as it stands instead of read again: exactly what a keyed fetch lands,
// and only while the buffer knows the row still stands so.
TEST_F(TableTest, ARowTakenBackAsItStandsIsWhatAFetchOfItGives) {
    std::unordered_set<std::string> log;
    rt::thread_connection().set_statement_log(&log);
    auto fetched = [](const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EXPECT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
        return EMP.snapshot();
    };
    EMP.clear();
    EMP.EMPLEADO = "E002";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    const std::int32_t id = EMP.CNSEMP;
    EXPECT_FALSE(EMP.take_back_stored(id));  // only with the changed-fields writes on
    EMP.put_changes_only(true);

    // Written with trailing blanks in a text of at most its width, a fraction, a minus zero,
    // a date and no date: taken back as a fetch lands each.
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.TIPO_NOM = "01  ";
    EMP.APELLIDO = "Ruiz";
    EMP.N_HRS_P = 7.3;
    EMP.FACT_PREST = -0.0;
    EMP.F_RETIRO = rt::make_date(12, 31, 2026);
    EMP.F_ANTIGUEDAD = rt::no_date;
    ASSERT_TRUE(EMP.put()) << rt::driver_message();
    EMP.clear();
    ASSERT_TRUE(EMP.take_back_stored(id));
    const rt::RecordSnapshot taken = EMP.snapshot();
    const bool minus_zero = std::signbit(EMP.FACT_PREST);
    EXPECT_EQ(EMP.TIPO_NOM.str(), "01");
    EXPECT_EQ(taken, fetched("E002"));
    EXPECT_EQ(minus_zero, std::signbit(EMP.FACT_PREST));
    EXPECT_EQ(EMP.CNSEMP, id);
    // What it took back is the row as it stands: the next put sends only its change.
    ASSERT_TRUE(EMP.take_back_stored(id));
    EMP.NOMBRE = "Marta";
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(log.count("UPDATE EMP SET NOMBRE=?1 WHERE CNSEMP=?2"), 1u);

    // Not known to stand so: another row read since, a statement through the table, a put
    // that failed, a write undone. The buffer is left as it was.
    fetched("E001");
    EXPECT_FALSE(EMP.take_back_stored(id));
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E001");
    fetched("E002");
    ASSERT_TRUE(EMP.send_sql("SELECT COUNT(*) FROM EMP"));
    EXPECT_FALSE(EMP.take_back_stored(id));
    const std::int32_t gone = fetched("E003").empty() ? 0 : EMP.CNSEMP;
    ASSERT_TRUE(WDUM.send_sql("DELETE FROM EMP WHERE EMPLEADO = 'E003'"));
    fetched("E002");
    EMP.CNSEMP = gone;
    EXPECT_FALSE(EMP.put());
    EXPECT_FALSE(EMP.take_back_stored(id));
    EXPECT_FALSE(EMP.take_back_stored(gone));
    fetched("E002");
    {
        rt::Transaction t;
        ASSERT_TRUE(t.active());
        EMP.NOMBRE = "Otra";
        ASSERT_TRUE(EMP.put());
        t.rollback();
    }
    EXPECT_FALSE(EMP.take_back_stored(id));

    // A snapshot of a whole read given back as the row stands: a put then sends its change.
    ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP WHERE EMPLEADO = 'E001'"));
    ASSERT_TRUE(EMP.next());
    const rt::RecordSnapshot read = EMP.snapshot();
    fetched("E002");
    EMP.clear();
    EMP.restore_stored(read);
    EMP.F_INGRESO = rt::make_date(3, 1, 2022);
    ASSERT_TRUE(EMP.put()) << rt::driver_message();
    EXPECT_EQ(log.count("UPDATE EMP SET F_INGRESO=?1 WHERE CNSEMP=?2"), 1u);
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001'"), "Gómez");

    EMP.put_changes_only(false);
    EXPECT_FALSE(EMP.take_back_stored(id));
    rt::thread_connection().set_statement_log(nullptr);
}

// A buffer landed in place is what writing it and fetching it back would give, and nothing
// is sent for it: with the changed-fields writes on, the next put sends what changed since
// the row was last read or written.
TEST_F(TableTest, ABufferLandedInPlaceIsWhatAWriteAndAFetchWouldGive) {
    for (const bool changes_only : {false, true}) {
        SCOPED_TRACE(changes_only);
        EMP.put_changes_only(changes_only);
        EMP.clear();
        EMP.EMPLEADO = "E002";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        std::unordered_set<std::string> log;
        rt::thread_connection().set_statement_log(&log);
        EMP.TIPO_NOM = changes_only ? "02  " : "01  ";
        EMP.N_HRS_P = changes_only ? 7.7 : 7.3;
        EMP.FACT_PREST = -0.0;
        EMP.F_RETIRO = rt::make_date(12, 31, 2026);
        EMP.F_ANTIGUEDAD = rt::no_date;
        rt::land_as_fetched(EMP);
        const rt::RecordSnapshot landed = EMP.snapshot();
        const bool minus_zero = std::signbit(EMP.FACT_PREST);
        EXPECT_TRUE(log.empty());
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        // The put sends the changes: the landing left the record of the row as read.
        ASSERT_EQ(log.size(), 1u);
        const std::string& update = *log.begin();
        EXPECT_EQ(update.find("TIPO_NOM=?1") != std::string::npos, changes_only) << update;
        EXPECT_EQ(update.find("NOMBRE=") == std::string::npos, changes_only) << update;
        EMP.clear();
        EMP.EMPLEADO = "E002";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EXPECT_EQ(landed, EMP.snapshot());
        EXPECT_EQ(minus_zero, std::signbit(EMP.FACT_PREST));
        rt::thread_connection().set_statement_log(nullptr);
    }
    EMP.put_changes_only(false);
}

TEST_F(TableTest, ATablesStatementsStayRightWhenTheConnectionDropsThemOrOpensAgain) {
    auto fetch = [](const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        return EMP.get(EMP.EMPLLAVE) ? EMP.APELLIDO.clip() : std::string("(none)");
    };
    EXPECT_EQ(fetch("E001"), "Gómez");
    add_employee("E020", "Uno", rt::no_date);
    // Enough other statements that the connection finalizes the ones it kept.
    for (int i = 0; i < 600; ++i) {
        rt::PreparedStatement* p = db().acquire("SELECT " + std::to_string(i));
        ASSERT_NE(p, nullptr);
        db().release(p);
    }
    EXPECT_LT(db().statements_kept(), 600u);
    EXPECT_EQ(fetch("E002"), "Ruiz");
    add_employee("E021", "Dos", rt::no_date);
    EMP.APELLIDO = "Dos Tres";
    ASSERT_TRUE(EMP.put()) << rt::driver_message();
    EXPECT_EQ(fetch("E021"), "Dos Tres");
    if (!db().postgres()) {
        // Another opening of the connection prepares them again.
        db().close();
        ASSERT_TRUE(db().open(db_path_));
        EXPECT_EQ(fetch("E003"), "Pérez");
        add_employee("E022", "Cuatro", rt::no_date);
        EXPECT_EQ(fetch("E022"), "Cuatro");
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO LIKE 'E02%'"),
              db().postgres() ? "2" : "3");
}

TEST_F(TableTest, EachRowWritesItsOwnDatesWhateverTheRowsBeforeWrote) {
    // Dates four days apart, the same date with and without a time, and no date, one row
    // after another.
    const rt::Date d = rt::make_date(3, 2, 2026);
    const struct {
        const char* code;
        rt::Date hired, left;
        rt::Time at;
        const char* want;  // hired | left | the settlement moment
    } rows[] = {
        {"D1", d, d, rt::no_time, "20260302|20260302|20260302"},
        {"D2", d + 4, d, rt::make_time(10, 30, 0), "20260306|20260302|20260306 10:30:00"},
        {"D3", d, d + 4, rt::make_time(10, 30, 0), "20260302|20260306|20260302 10:30:00"},
        {"D4", rt::no_date, d + 8, rt::no_time, "|20260310|"},
        {"D5", d + 4, rt::no_date, rt::make_time(7, 5, 9), "20260306||20260306 07:05:09"},
        {"D6", d, d, rt::no_time, "20260302|20260302|20260302"},
    };
    ASSERT_TRUE(MLQ.open());
    for (const auto& r : rows) {
        add_employee(r.code, "Fechas", r.hired);
        EMP.F_RETIRO = r.left;
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        MLQ.clear();
        MLQ.EMPLEADO = r.code;
        MLQ.F_LIQ = rt::DateTime{r.hired, r.at};
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    MLQ.close();
    for (const auto& r : rows) {
        const std::string code = r.code;
        EXPECT_EQ(value("SELECT COALESCE(E.F_INGRESO, '') || '|' || COALESCE(E.F_RETIRO, '') || "
                        "'|' || COALESCE(M.F_LIQ, '') FROM EMP E, MLQ M WHERE E.EMPLEADO = '" +
                        code + "' AND M.EMPLEADO = E.EMPLEADO"),
                  r.want)
            << code;
    }
}

TEST_F(TableTest, FetchingAndChangingEachRowByItsKeyInsideAReadLoopKeepsTheLoopGoing) {
    ASSERT_TRUE(EMP.send_sql("SELECT CNSEMP FROM EMP ORDER BY EMPLEADO"));
    std::string seen;
    long rows = 0;
    while (EMP.next()) {
        ++rows;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE0));
        seen += EMP.EMPLEADO.clip() + ",";
        EMP.NOMBRE = "visto";
        ASSERT_TRUE(EMP.put());
    }
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(seen, "E001,E002,E003,");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE NOMBRE = 'visto'"), "3");
}

TEST_F(TableTest, OrderedReadByKey) {
    ASSERT_TRUE(EMP.set(EMP.EMPLLAVE));
    std::string seen;
    while (EMP.next()) seen += EMP.EMPLEADO.clip() + ",";
    EXPECT_EQ(seen, "E001,E002,E003,");
    // An update after an ordered read goes to the row read.
    ASSERT_TRUE(EMP.set(EMP.EMPLLAVE));
    ASSERT_TRUE(EMP.next());
    EMP.NOMBRE = "Ana";
    ASSERT_TRUE(EMP.put());
    EXPECT_EQ(value("SELECT NOMBRE FROM EMP WHERE EMPLEADO = 'E001'"), "Ana");
}

TEST_F(TableTest, IdentityOfTheRowJustAddedIsThisConnections) {
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_));
    add_employee("E010", "Niño", rt::no_date);
    std::int32_t mine = EMP.CNSEMP;
    // Another connection adds a row in between.
    std::thread([&] {
        rt::use_connection(&other);
        EMP.clear();
        EMP.EMPLEADO = "E011";
        EXPECT_TRUE(EMP.add());
        rt::use_connection(nullptr);
    }).join();
    EXPECT_EQ(rt::process_connection().last_insert_id(), mine);
    EXPECT_EQ(value("SELECT EMPLEADO FROM EMP WHERE CNSEMP = " + std::to_string(mine)), "E010");
    // A row a trigger adds along with the row is not the connection's last one.
    ASSERT_TRUE(testkit::after_writes("EMP", "INSERT", "INSERT INTO EMP (EMPLEADO) VALUES ('E013')",
                                      "NEW.EMPLEADO = 'E012'"));
    add_employee("E012", "Niño", rt::no_date);
    mine = EMP.CNSEMP;
    EXPECT_EQ(rt::process_connection().last_insert_id(), mine);
    EXPECT_EQ(value("SELECT EMPLEADO FROM EMP WHERE CNSEMP = " + std::to_string(mine)), "E012");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E013'"), "1");
    // A row added by a statement sent as text is.
    ASSERT_TRUE(WDUM.send_sql("INSERT INTO EMP (EMPLEADO) VALUES ('E014')"));
    EXPECT_EQ(value("SELECT EMPLEADO FROM EMP WHERE CNSEMP = " +
                    std::to_string(rt::process_connection().last_insert_id())),
              "E014");
}

// Inside a transaction a failed statement undoes itself alone, however many rows were added
// just before it: each added row stays with the number it was given, the failure says its
// own reason, and the rows after it go on numbering as before. A savepoint of the caller
// still undoes exactly its own rows.
// Units committed in groups: one commit per group, a unit undone takes only its own rows,
// what is held when the group ends is kept, and inside the caller's transaction the group
// commits nothing of it.
TEST_F(TableTest, AGroupOfUnitsCommitsTogetherAndAnUndoneUnitTakesOnlyItsOwnRows) {
    using Begin = rt::Transaction::Begin;
    rt::Connection& c = rt::thread_connection();
    const auto unit = [&](rt::CommitGroup& group, int i, bool undone) {
        group.before_unit();
        {
            rt::Transaction t(c, Begin::AtFirstWrite);
            ASSERT_TRUE(t.active());
            add_employee(("G" + std::to_string(100 + i)).c_str(), "Grupo", rt::no_date);
            if (undone) {
                // The unit's second write fails: the unit goes whole, its first write too.
                EMP.clear();
                EMP.EMPLEADO = "E001";
                EXPECT_FALSE(EMP.add());
                t.rollback();
            } else {
                ASSERT_TRUE(t.commit()) << rt::driver_message();
            }
        }
        EXPECT_TRUE(group.after_unit()) << rt::driver_message();
    };
    const long long commits = c.commits_sent();
    {
        rt::CommitGroup group(c, 4, 60000);
        for (int i = 0; i < 10; ++i) unit(group, i, i == 3);
        EXPECT_EQ(c.commits_sent() - commits, 2);  // after the 4th and the 8th unit
        EXPECT_EQ(group.held(), 2);
    }
    EXPECT_EQ(c.commits_sent() - commits, 3);  // the last two kept when the group ended
    EXPECT_FALSE(c.in_transaction());
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO LIKE 'G%'"), "9");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'G103'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E001'"), "1");

    // Inside the caller's transaction the units are its savepoints: nothing is committed,
    // and the caller's rollback takes them all.
    {
        rt::Transaction outer;
        ASSERT_TRUE(outer.active());
        const long long before = c.commits_sent();
        {
            rt::CommitGroup group(c, 1, 0);
            for (int i = 10; i < 13; ++i) unit(group, i, i == 11);
            EXPECT_TRUE(group.commit());
        }
        EXPECT_EQ(c.commits_sent(), before);
        EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO IN ('G110', 'G111', 'G112')"),
                  "2");
        outer.rollback();
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO LIKE 'G%'"), "9");
}

TEST_F(TableTest, AFailureAfterManyAddsUndoesOnlyItselfAndTheRowsKeepTheirNumbers) {
    std::map<std::string, std::int32_t> numbers;
    const auto add = [&](int i) {
        const std::string code = "R" + std::to_string(1000 + i);
        // A date on every other row, none (NULL) on the rest.
        add_employee(code.c_str(), ("Fila " + std::to_string(i)).c_str(),
                     i % 2 ? rt::no_date : rt::make_date(1 + i % 12, 1 + i % 28, 2020));
        numbers[code] = EMP.CNSEMP;
    };
    rt::Transaction t;
    ASSERT_TRUE(t.active());
    struct Failure {
        int after;  // rows added before it
        const char* what;
        std::function<bool()> run;
        int code;
    };
    const Failure failures[] = {
        {1, "a row with a key already there",
         [] {
             EMP.clear();
             EMP.EMPLEADO = "R1000";
             return EMP.add();
         },
         rt::kDuplicateKey},
        {40, "a read the engine refuses",
         [] { return WDUM.send_sql("SELECT NO_SUCH_COLUMN FROM EMP"); }, rt::kBadStatement},
        {63, "a text of several statements, the first refused",
         [] {
             return rt::thread_connection().exec(
                 "INSERT INTO EMP (EMPLEADO) VALUES ('R1001'); "
                 "UPDATE EMP SET NOMBRE = 'X' WHERE EMPLEADO = 'R1000'");
         },
         rt::kDuplicateKey},
        {64, "a change the engine refuses",
         [] { return WDUM.send_sql("UPDATE EMP SET NO_SUCH_COLUMN = 1"); }, rt::kBadStatement},
        {150, "a row with a key already there, after many",
         [] {
             EMP.clear();
             EMP.EMPLEADO = "R1149";
             return EMP.add();
         },
         rt::kDuplicateKey},
    };
    int added = 0;
    for (const Failure& f : failures) {
        while (added < f.after) add(added++);
        EXPECT_FALSE(f.run()) << f.what;
        EXPECT_EQ(rt::error_code(), f.code) << f.what << ": " << rt::driver_message();
        EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO LIKE 'R%'"), std::to_string(added))
            << f.what;
    }
    {
        rt::Transaction inner;
        ASSERT_TRUE(inner.active());
        add(added);
        add(added + 1);
    }  // undone
    numbers.erase("R" + std::to_string(1000 + added));
    numbers.erase("R" + std::to_string(1001 + added));
    add(added + 2);
    ASSERT_TRUE(t.commit()) << rt::driver_message();
    ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP WHERE EMPLEADO LIKE 'R%' ORDER BY CNSEMP"));
    std::map<std::string, std::int32_t> stored;
    std::int32_t last = 0;
    while (EMP.next()) {
        EXPECT_GT(EMP.CNSEMP, last);
        last = EMP.CNSEMP;
        const int i = std::stoi(EMP.EMPLEADO.clip().substr(1)) - 1000;
        EXPECT_EQ(EMP.APELLIDO.clip(), "Fila " + std::to_string(i));
        EXPECT_TRUE(EMP.NOMBRE.blank()) << EMP.EMPLEADO.clip();
        EXPECT_EQ(EMP.F_INGRESO, i % 2 ? rt::no_date : rt::make_date(1 + i % 12, 1 + i % 28, 2020))
            << EMP.EMPLEADO.clip();
        stored[EMP.EMPLEADO.clip()] = EMP.CNSEMP;
    }
    EXPECT_EQ(stored, numbers);
    EXPECT_EQ(stored.size(), 151u);
}

// Rows of two tables added in turn, one with a number given by hand among them, then a
// failure: every row comes back in its own table with its number and values.
TEST_F(TableTest, AFailureAfterAddsToTwoTablesInTurnKeepsEachTablesRows) {
    ASSERT_TRUE(MLQ.open());
    std::map<std::string, std::int32_t> employees, movements;
    rt::Transaction t;
    ASSERT_TRUE(t.active());
    for (int i = 0; i < 12; ++i) {
        const std::string code = "R" + std::to_string(2000 + i);
        EMP.clear();
        if (i == 7) EMP.CNSEMP = 900;  // given by hand
        EMP.EMPLEADO = code;
        EMP.APELLIDO = "Fila " + std::to_string(i);
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        employees[code] = EMP.CNSEMP;
        MLQ.clear();
        MLQ.EMPLEADO = code;
        MLQ.CONCEPTO = "C" + std::to_string(i);
        MLQ.VALOR = 1000.5 * i;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
        movements[code] = MLQ.CNSMLQ;
    }
    EMP.clear();
    EMP.EMPLEADO = "R2003";
    EXPECT_FALSE(EMP.add());
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey) << rt::driver_message();
    ASSERT_TRUE(t.commit()) << rt::driver_message();
    std::map<std::string, std::int32_t> stored;
    ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP WHERE EMPLEADO LIKE 'R2%'"));
    while (EMP.next()) {
        EXPECT_EQ(EMP.APELLIDO.clip(),
                  "Fila " + std::to_string(std::stoi(EMP.EMPLEADO.clip().substr(1)) - 2000));
        stored[EMP.EMPLEADO.clip()] = EMP.CNSEMP;
    }
    EXPECT_EQ(stored, employees);
    EXPECT_EQ(employees["R2007"], 900);
    stored.clear();
    ASSERT_TRUE(MLQ.send_sql("SELECT * FROM MLQ WHERE EMPLEADO LIKE 'R2%'"));
    while (MLQ.next()) {
        const int i = std::stoi(MLQ.EMPLEADO.clip().substr(1)) - 2000;
        EXPECT_EQ(MLQ.CONCEPTO.clip(), "C" + std::to_string(i));
        EXPECT_EQ(MLQ.VALOR, 1000.5 * i);
        stored[MLQ.EMPLEADO.clip()] = MLQ.CNSMLQ;
    }
    EXPECT_EQ(stored, movements);
    MLQ.close();
}

TEST_F(TableTest, FailuresLeaveTheErrorStateAndNeverThrow) {
    EXPECT_FALSE(WDUM.send_sql("SELEC nothing"));
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
    EXPECT_NE(rt::driver_message().find("syntax error"), std::string::npos);
    EXPECT_FALSE(WDUM.send_sql("SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_TRUE(testkit::names(rt::driver_message(), "NO_SUCH_TABLE")) << rt::driver_message();
    EXPECT_TRUE(WDUM.send_sql("SELECT 1"));
    EXPECT_EQ(rt::error_code(), 0);

    testkit::TempDir other;
    rt::Connection c;
    ASSERT_TRUE(c.open(other.file("empty.db")));
    rt::use_connection(&c);
    VsvTable& vsv = VSV;
    EXPECT_FALSE(vsv.open());  // that database has no schema
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    rt::use_connection(nullptr);
}

TEST_F(TableTest, SeveralStatementsRunOnlyThroughTheScriptCall) {
    const char* two =
        "UPDATE EMP SET NOMBRE = 'X' WHERE EMPLEADO = 'E003'; SELECT NOMBRE FROM EMP WHERE "
        "EMPLEADO = 'E003'";
    // A statement with a second one stacked behind it is refused whole: nothing runs.
    EXPECT_FALSE(WDUM.send_sql(two));
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
    EXPECT_FALSE(WDUM.send_sql("SELECT 1 FROM EMP WHERE EMPLEADO = 'E001'; DELETE FROM EMP"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "3");
    EXPECT_EQ(value("SELECT NOMBRE FROM EMP WHERE EMPLEADO = 'E003'"), "");
    // A trailing ";", blanks and comments are no second statement; nor is a ";" in a text.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP; -- all of them\n ;"), "3");
    EXPECT_EQ(value("SELECT 'a;b' || EMPLEADO FROM EMP WHERE EMPLEADO = 'E001'"), "a;bE001");

    ASSERT_TRUE(WDUM.send_sql_script(two));
    ASSERT_TRUE(WDUM.next());
    EXPECT_EQ(WDUM.C1.clip(), "X");
}

// A table of a field of each kind, for the rows an add writes.
class KindsTable : public rt::Table {
  public:
    std::int32_t ID = 0;
    rt::String<8> T;
    rt::CString<9> C;
    std::int32_t L = 0;
    std::int16_t S = 0;
    std::uint8_t B = 0;
    double R = 0;
    rt::Date D;
    rt::Time H;
    rt::DateTime DT;
    KindsTable() : rt::Table("KINDS") {
        bind_identity("ID", ID);
        bind("T", T);
        bind("C", C);
        bind("L", L);
        bind("S", S);
        bind("B", B);
        bind("R", R);
        bind("D", D);
        bind("H", H);
        bind("DT", DT);
    }
};

// A row added is each field's value as bound, value and type, whether a field holds its
// column's default or not: in a table of the schema's declaration, and in one an older
// database declared otherwise (no default, another default, another type), where a column
// left to its default would come out otherwise. Rows of different empty fields in turn, one
// of nothing but empty fields, and one of a number that is -0.
TEST_F(TableTest, ARowAddedIsTheSameWhateverColumnsHoldTheirDefaults) {
    if (db().postgres()) GTEST_SKIP() << "SQLite's insert";
    const std::string columns =
        "quote(T)||typeof(T)||','||quote(C)||typeof(C)||','||quote(L)||typeof(L)||','||"
        "quote(S)||','||quote(B)||','||quote(R)||typeof(R)||','||quote(D)||','||quote(H)||','||"
        "quote(DT)";
    struct Row {
        const char* t;
        std::int32_t l;
        double r;
        rt::Date d;
        const char* schema;  // what the row is as the schema declares the table
        const char* older;   // as the older declaration has it
    };
    const rt::Date day = rt::make_date(12, 31, 2026);
    const Row rows[] = {
        {"", 0, 0, rt::no_date, "''text,''text,0integer,0,0,0.0real,NULL,0,NULL",
         "''text,''text,0integer,0,0,'0.0'text,NULL,0,NULL"},
        {"ab", 7, 1.5, day, "'ab'text,''text,7integer,0,0,1.5real,'20261231',0,NULL",
         "'ab'text,''text,7integer,0,0,'1.5'text,'20261231',0,NULL"},
        {"", 0, -0.0, rt::no_date, "''text,''text,0integer,0,0,0.0real,NULL,0,NULL",
         "''text,''text,0integer,0,0,'0.0'text,NULL,0,NULL"},
        {"x", 0, 0, day, "'x'text,''text,0integer,0,0,0.0real,'20261231',0,NULL",
         "'x'text,''text,0integer,0,0,'0.0'text,'20261231',0,NULL"},
        {"", 3, 0, rt::no_date, "''text,''text,3integer,0,0,0.0real,NULL,0,NULL",
         "''text,''text,3integer,0,0,'0.0'text,NULL,0,NULL"},
    };
    KindsTable kinds;
    for (const bool older : {false, true}) {
        ASSERT_TRUE(db().exec("DROP TABLE IF EXISTS KINDS")) << rt::driver_message();
        // The older one: a text without its default (or NOT NULL), a whole number of
        // another default, a real column of text, and a date column with a default.
        ASSERT_TRUE(db().exec(older ? "CREATE TABLE KINDS (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                      "T TEXT COLLATE NOMINA, C TEXT COLLATE NOMINA NOT NULL "
                                      "DEFAULT '', L INTEGER NOT NULL DEFAULT 5, S INTEGER NOT "
                                      "NULL DEFAULT 0, B INTEGER NOT NULL DEFAULT 0, R TEXT NOT "
                                      "NULL DEFAULT '', D TEXT DEFAULT '', H INTEGER NOT NULL "
                                      "DEFAULT 0, DT TEXT)"
                                    : kinds.create_table_sql()))
            << rt::driver_message();
        ASSERT_TRUE(kinds.open()) << rt::driver_message();
        for (const Row& r : rows) {
            kinds.clear();
            kinds.T = r.t;
            kinds.L = r.l;
            kinds.R = r.r;
            kinds.D = r.d;
            ASSERT_TRUE(kinds.add()) << rt::driver_message();
            EXPECT_EQ(testkit::query_value("SELECT " + columns +
                                           " FROM KINDS WHERE ID = " + std::to_string(kinds.ID)),
                      older ? r.older : r.schema)
                << (older ? "older " : "") << r.t << " " << r.l << " " << r.r;
        }
        kinds.close();
    }
}

TEST_F(TableTest, AStatementRunAgainSeesOnlyWhatThisRunBound) {
    // The engine's own bindings, which a kept statement carries from one run to the next.
    if (db().postgres()) GTEST_SKIP() << "SQLite's bindings";
    const std::string sql =
        "SELECT quote(?1) || ',' || quote(?2) || ',' || quote(?3) || ',' || "
        "quote(?4)";
    std::string buffer = "abc";  // a record buffer bound without a copy, changed in place
    struct Run {
        std::function<void(rt::Statement&)> bind;
        const char* want;
    } runs[] = {
        {[&](rt::Statement& st) {
             st.bind_text(1, buffer, true);
             st.bind_int(2, 7);
             st.bind_double(3, 1.5);
             st.bind_null(4);
         },
         "'abc',7,1.5,NULL"},
        {[&](rt::Statement& st) {
             st.bind_text(1, buffer, true);
             st.bind_int(2, 7);
             st.bind_double(3, 1.5);
             st.bind_null(4);
         },
         "'abc',7,1.5,NULL"},
        // What a run leaves unbound is NULL, whatever the run before bound there.
        {[&](rt::Statement& st) {
             buffer[2] = 'd';
             st.bind_text(1, buffer, true);
             st.bind_double(3, 1.5);
             st.bind_text(4, "x");
         },
         "'abd',NULL,1.5,'x'"},
        // The same number as a whole number and as a real; no text at all and an empty one.
        {[&](rt::Statement& st) {
             st.bind_int(1, 2);
             st.bind_double(2, 2);
             st.bind_text(3, std::string_view());
             st.bind_text(4, "");
         },
         "2,2.0,NULL,''"},
        {[&](rt::Statement& st) {
             st.bind_double(1, 2);
             st.bind_int(2, 2);
             st.bind_text(4, std::string_view());
         },
         "2.0,2,NULL,NULL"},
        {[&](rt::Statement&) {}, "NULL,NULL,NULL,NULL"},
        {[&](rt::Statement& st) { st.bind_text(4, "x"); }, "NULL,NULL,NULL,'x'"},
    };
    rt::PreparedStatement* first = nullptr;
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        rt::PreparedStatement* ps = db().acquire(sql);
        ASSERT_NE(ps, nullptr) << rt::driver_message();
        if (!first) first = ps;
        EXPECT_EQ(ps, first) << "the statement kept for its text";
        runs[i].bind(ps->st);
        ASSERT_EQ(ps->st.step(), rt::kStepRow) << i;
        EXPECT_EQ(ps->st.column_text(0), runs[i].want) << "run " << i;
        EXPECT_EQ(ps->st.step(), rt::kStepDone);
        db().release(ps);
    }
}

// One parameter of a kept statement bound in turn as NULL, a number and a text, each run
// after the last (the engine's bindings, a server's parameter texts): each run gives what
// it bound, whatever the runs before left there.
TEST_F(TableTest, AParameterBoundInTurnAsNullNumberAndTextGivesEachRunsValue) {
    const std::string sql = "SELECT ?1";
    const std::string bad =
        "PE\xC9"
        "A";
    struct Turn {
        std::function<void(rt::Statement&)> bind;
        const char* want;  // null: NULL
    } turns[] = {
        {[](rt::Statement& st) { st.bind_null(1); }, nullptr},
        {[](rt::Statement& st) { st.bind_int(1, 7); }, "7"},
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "7")); }, "7"},
        {[](rt::Statement& st) { st.bind_int(1, 7); }, "7"},
        {[](rt::Statement& st) { st.bind_text(1, "Peña"); }, "Peña"},
        // The same bytes bound unread, then read: taken; then again as they are.
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "Peña")); }, "Peña"},
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "Peña")); }, "Peña"},
        {[](rt::Statement& st) { st.bind_null(1); }, nullptr},
        // The text held before the NULL is bound again, not taken as still there.
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "Peña")); }, "Peña"},
        {[](rt::Statement& st) { st.bind_double(1, 2.5); }, "2.5"},
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "2.5")); }, "2.5"},
        {[](rt::Statement&) {}, nullptr},  // left unbound: NULL
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "Peña")); }, "Peña"},
        // A text that is not UTF-8 is refused and leaves the parameter for the next bind.
        {[&](rt::Statement& st) {
             EXPECT_FALSE(st.bind_utf8_text(1, bad));
             EXPECT_TRUE(st.bind_utf8_text(1, "Pérez"));
         },
         "Pérez"},
        // Bytes bound unread are refused when read, however often they were bound.
        {[&](rt::Statement& st) {
             st.bind_text(1, bad);
             EXPECT_FALSE(st.bind_utf8_text(1, bad));
             EXPECT_FALSE(st.bind_utf8_text(1, bad));
             st.bind_int(1, 3);
         },
         "3"},
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "")); }, ""},
        {[](rt::Statement& st) { st.bind_int(1, 0); }, "0"},
        {[](rt::Statement& st) { EXPECT_TRUE(st.bind_utf8_text(1, "")); }, ""},
    };
    for (std::size_t i = 0; i < std::size(turns); ++i) {
        rt::PreparedStatement* ps = db().acquire(sql);
        ASSERT_NE(ps, nullptr) << rt::driver_message();
        turns[i].bind(ps->st);
        ASSERT_EQ(ps->st.step(), rt::kStepRow) << "turn " << i << " " << rt::driver_message();
        if (turns[i].want) {
            EXPECT_NE(ps->st.column_type(0), rt::kCellNull) << "turn " << i;
            EXPECT_EQ(ps->st.column_text(0), turns[i].want) << "turn " << i;
        } else {
            EXPECT_EQ(ps->st.column_type(0), rt::kCellNull) << "turn " << i;
        }
        EXPECT_EQ(ps->st.step(), rt::kStepDone);
        db().release(ps);
    }
}

// Rows added one after another, each text bound as the row before left it or changed: a
// text that is not UTF-8 is refused wherever it comes in the run of rows, and the rows
// after it are written with their own texts.
TEST_F(TableTest, EachRowsTextsAreWrittenAndReadForUtf8WhateverTheRowBeforeBound) {
    const std::string bad =
        "Pe\xF1"
        "a";
    const struct {
        const char* code;
        std::string last;
        bool added;
    } rows[] = {
        {"U1", "Gómez", true}, {"U2", "Gómez", true}, {"U3", bad, false},
        {"U4", "Gómez", true}, {"U5", "Peña", true},  {"U6", "", true},
        {"U7", bad, false},    {"U8", "", true},      {"U9", "Peña", true},
    };
    for (const auto& r : rows) {
        EMP.clear();
        EMP.EMPLEADO = r.code;
        EMP.APELLIDO = r.last;
        EXPECT_EQ(EMP.add(), r.added) << r.code << " " << rt::driver_message();
        if (!r.added) {
            EXPECT_EQ(rt::error_code(), rt::kBadStatement);
            EXPECT_NE(rt::driver_message().find("APELLIDO is not UTF-8"), std::string::npos);
        }
    }
    for (const auto& r : rows) {
        EXPECT_EQ(value("SELECT COUNT(*) || '|' || COALESCE(MAX(APELLIDO), '') FROM EMP WHERE "
                        "EMPLEADO = '" +
                        std::string(r.code) + "'"),
                  r.added ? "1|" + r.last : std::string("0|"))
            << r.code;
    }

    // A write of the changed fields only reads what it sends: the bad text is refused, the
    // row keeps its name, and the next write of a good one goes through.
    EMP.put_changes_only(true);
    EMP.clear();
    EMP.EMPLEADO = "U1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.APELLIDO = bad;
    EXPECT_FALSE(EMP.put());
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'U1'"), "Gómez");
    EMP.APELLIDO = "Ruiz";
    EXPECT_TRUE(EMP.put()) << rt::driver_message();
    EMP.put_changes_only(false);
    EMP.APELLIDO = bad;
    EXPECT_FALSE(EMP.put());
    EXPECT_EQ(value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'U1'"), "Ruiz");
}

TEST_F(TableTest, TextComparesAsTheDefaultCollation) {
    struct Case {
        const char* where;
        const char* count;
    } cases[] = {
        {"APELLIDO = 'GÓMEZ'", "1"},     // case-insensitive, accented letters too
        {"APELLIDO = 'gómez   '", "1"},  // trailing blanks ignored
        {"APELLIDO = 'Gomez'", "0"},     // accent-sensitive
        {"APELLIDO LIKE 'gó%'", "1"},   {"APELLIDO LIKE 'G_MEZ'", "1"},
        {"APELLIDO LIKE '[PR]%'", "2"}, {"UPPER(APELLIDO) = 'PÉREZ'", "1"},
        {"LEN(APELLIDO) = 5", "2"},     {"ISNULL(F_RETIRO, 'ninguna') = 'ninguna'", "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM EMP WHERE ") + c.where), c.count)
            << c.where;
    }
}

TEST_F(TableTest, DatesCompareWithTheSystemsOwnLiteralsAndTheDateFunctions) {
    struct Case {
        const char* sql;
        const char* want;
    } cases[] = {
        {"SELECT COUNT(*) FROM EMP WHERE F_INGRESO >= '20210101'", "1"},
        {"SELECT COUNT(*) FROM EMP WHERE F_INGRESO IS NULL", "1"},
        {"SELECT DATEADD(day, 30, '20260201')", "20260303"},
        {"SELECT DATEADD(mm, 1, '20260131')", "20260228"},
        {"SELECT DATEADD(year, -1, '20240229')", "20230228"},
        {"SELECT DATEDIFF(day, '20260101', '20261231')", "364"},
        {"SELECT DATEDIFF(month, '20251215', '20260105')", "1"},
        {"SELECT YEAR('20261215') * 100 + MONTH('20261215')", "202612"},
        {"SELECT DAY(F_INGRESO) FROM EMP WHERE EMPLEADO = 'E001'", "1"},
        {"SELECT CONVERT(VARCHAR(8), '2026-12-15', 112)", "20261215"},
        {"SELECT CONVERT(INT, 12.7)", "12"},
        {"SELECT CHARINDEX('b', 'abcb')", "2"},
        {"SELECT DATEPART(dw, '20261215')", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(value(c.sql), c.want) << c.sql;
}

TEST(AdaptStatement, QuotesTheDatePartAndTheTargetTypeOnly) {
    EXPECT_EQ(rt::adapt_statement("SELECT DATEADD(dd, 1, X) FROM T WHERE A = 'DATEADD(dd,'"),
              "SELECT DATEADD('dd', 1, X) FROM T WHERE A = 'DATEADD(dd,'");
    EXPECT_EQ(rt::adapt_statement("convert(varchar(10), F, 103)"),
              "convert('varchar(10)', F, 103)");
    EXPECT_EQ(rt::adapt_statement("SELECT MYDATEADD(dd, 1)"), "SELECT MYDATEADD(dd, 1)");
    EXPECT_EQ(rt::adapt_statement("DATEDIFF('d', a, b)"), "DATEDIFF('d', a, b)");
    EXPECT_EQ(rt::adapt_statement("SELECT ISNULL (SUM(X),0), A ISNULL FROM T"),
              "SELECT IFNULL (SUM(X),0), A ISNULL FROM T");
}

}  // namespace
