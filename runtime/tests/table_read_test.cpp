// Tables under read loops, transactions, threads and failures: reads that hold nothing of
// the database, loops that change the keys they read, a connection per thread, failed
// steps, changes to rows of tables without identity, and the statement cache.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#include "data/tables/ama.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mndc.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

class TableReadTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(EMP.open());
        ASSERT_TRUE(WDUM.open());
        for (const char* code : {"E001", "E002", "E003", "E004", "E005"}) add_employee(code);
    }
    void TearDown() override {
        EMP.close();
        WDUM.close();
        CPT.close();
        HSL.close();
        MNDC.close();
        testkit::DbTest::TearDown();
    }
    static void add_employee(const std::string& code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.NOMBRE = "Nombre " + code;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    // The single value a statement answers, as text.
    std::string value(const std::string& sql) {
        EXPECT_TRUE(WDUM.send_sql(sql)) << sql << " " << rt::driver_message();
        EXPECT_TRUE(WDUM.next()) << sql;
        return WDUM.C1.clip();
    }
    // Adds a row to EMP from a thread of its own (and so from a connection of its own).
    static void add_from_another_thread(const std::string& code) {
        std::thread([&] {
            EXPECT_NE(&rt::thread_connection(), &rt::process_connection());
            EXPECT_TRUE(EMP.open());
            add_employee(code);
            EMP.close();
        }).join();
    }
};

TEST_F(TableReadTest, ATableNoRunChangesIsReadOncePerRun) {
    ASSERT_TRUE(TNM.open());
    TNM.clear();
    TNM.TIPO_NOM = "01";
    TNM.DESCRIPCION = "Quincenal";
    ASSERT_TRUE(TNM.add()) << rt::driver_message();
    rt::Connection& c = rt::thread_connection();
    auto fetch = [](const char* type) {
        TNM.clear();
        TNM.TIPO_NOM = type;
        return TNM.get(TNM.TNMLLAVE) ? TNM.DESCRIPCION.clip() : std::string("-");
    };
    auto listed = [] {
        std::string out;
        EXPECT_TRUE(TNM.send_sql("SELECT * FROM TNM ORDER BY TIPO_NOM"));
        while (TNM.next()) out += TNM.DESCRIPCION.clip() + ";";
        return out;
    };
    {
        rt::KeptTableReads run;
        EXPECT_EQ(fetch("01"), "Quincenal");
        EXPECT_EQ(fetch("02"), "-");
        EXPECT_EQ(listed(), "Quincenal;");
        // Changed by another hand meanwhile: the run keeps what it read, without a statement.
        ASSERT_EQ(value("SELECT COUNT(*) FROM TNM"), "1");
        ASSERT_TRUE(WDUM.send_sql("UPDATE TNM SET DESCRIPCION = 'Mensual'"));
        ASSERT_TRUE(WDUM.send_sql("INSERT INTO TNM (TIPO_NOM, DESCRIPCION) VALUES ('02', 'Otra')"));
        const long long sent = c.statements_sent();
        EXPECT_EQ(fetch("01"), "Quincenal");
        EXPECT_EQ(rt::error_code(), 0);
        EXPECT_EQ(fetch("02"), "-");
        EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
        EXPECT_EQ(listed(), "Quincenal;");
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
        EXPECT_EQ(c.statements_sent(), sent);
        // A change through the table itself forgets what it kept.
        ASSERT_EQ(fetch("01"), "Quincenal");
        TNM.DESCRIPCION = "Catorcenal";
        ASSERT_TRUE(TNM.put()) << rt::driver_message();
        EXPECT_EQ(listed(), "Catorcenal;Otra;");
    }
    // The next run, and any read outside one, reads the table.
    ASSERT_TRUE(WDUM.send_sql("UPDATE TNM SET DESCRIPCION = 'Mensual' WHERE TIPO_NOM = '01'"));
    EXPECT_EQ(fetch("01"), "Mensual");
    {
        rt::KeptTableReads run;
        EXPECT_EQ(fetch("02"), "Otra");
    }
    // Tables the run changes are never kept.
    rt::KeptTableReads run;
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "5");
    add_employee("E006");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "6");
    TNM.close();
}

TEST_F(TableReadTest, ATableNoEmployeeChangesIsReadOncePerEmployee) {
    ASSERT_TRUE(HSL.open());
    HSL.clear();
    HSL.EMPLEADO = "E001";
    HSL.SALARIO = 1000;
    ASSERT_TRUE(HSL.add()) << rt::driver_message();
    rt::Connection& c = rt::thread_connection();
    const std::string history = "SELECT * FROM HSL WHERE HSL.EMPLEADO = 'E001'";
    auto salaries = [&] {
        std::string out;
        EXPECT_TRUE(HSL.send_sql(history));
        while (HSL.next()) out += rt::num_text(HSL.SALARIO) + ";";
        return out;
    };
    {
        rt::KeptEmployeeReads employee;
        EXPECT_EQ(salaries(), "1000;");
        ASSERT_TRUE(WDUM.send_sql("UPDATE HSL SET SALARIO = 2000"));
        const long long sent = c.statements_sent();
        {
            rt::KeptEmployeeReads inner;  // the same employee's scope
            EXPECT_EQ(salaries(), "1000;");
        }
        EXPECT_EQ(salaries(), "1000;");
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
        EXPECT_EQ(HSL.SALARIO, 1000);  // the buffer keeps the last row, as after a read
        EXPECT_EQ(c.statements_sent(), sent);
        // The same read written with other spacing is answered by what was kept; a quoted
        // text is compared as written.
        auto salaries_of = [&](const std::string& sql) {
            std::string out;
            EXPECT_TRUE(HSL.send_sql(sql));
            while (HSL.next()) out += rt::num_text(HSL.SALARIO) + ";";
            return out;
        };
        const std::string in_codes =
            "SELECT * FROM HSL WHERE HSL.EMPLEADO IN ('E001', 'E 01')"
            " ORDER BY HSL.EMPLEADO, HSL.SALARIO";
        EXPECT_EQ(salaries_of(in_codes), "2000;");
        const long long kept = c.statements_sent();
        EXPECT_EQ(salaries_of("SELECT *  FROM HSL\n WHERE  HSL.EMPLEADO  = 'E001' "), "1000;");
        EXPECT_EQ(salaries_of("  SELECT * FROM HSL WHERE HSL.EMPLEADO IN ( 'E001' ,'E 01' ) "
                              "ORDER BY HSL.EMPLEADO,HSL.SALARIO"),
                  "2000;");
        EXPECT_EQ(c.statements_sent(), kept);
        ASSERT_TRUE(WDUM.send_sql("UPDATE HSL SET SALARIO = 2500"));
        const long long updated = c.statements_sent();
        EXPECT_EQ(salaries_of("SELECT * FROM HSL WHERE HSL.EMPLEADO IN ('E001', 'E  01')"
                              " ORDER BY HSL.EMPLEADO, HSL.SALARIO"),
                  "2500;");
        EXPECT_EQ(c.statements_sent(), updated + 1);
        ASSERT_TRUE(WDUM.send_sql("UPDATE HSL SET SALARIO = 2000"));
    }
    // The next employee, and any read outside one, reads the table again.
    EXPECT_EQ(salaries(), "2000;");
    ASSERT_TRUE(WDUM.send_sql("UPDATE HSL SET SALARIO = 3000"));
    {
        rt::KeptEmployeeReads employee;
        EXPECT_EQ(salaries(), "3000;");
        // A change through the table itself forgets what it kept.
        HSL.SALARIO = 4000;
        ASSERT_TRUE(HSL.put()) << rt::driver_message();
        EXPECT_EQ(salaries(), "4000;");
    }
    // A run's scope alone keeps nothing of it.
    rt::KeptTableReads run;
    EXPECT_EQ(salaries(), "4000;");
    ASSERT_TRUE(WDUM.send_sql("UPDATE HSL SET SALARIO = 5000"));
    EXPECT_EQ(salaries(), "5000;");
}

TEST_F(TableReadTest, ATableKeptHereIsReadOnceInItsScopeOnly) {
    rt::Connection& c = rt::thread_connection();
    auto name = [](const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        return EMP.get(EMP.EMPLLAVE) ? EMP.NOMBRE.clip() : std::string("-");
    };
    auto listed = [] {
        std::string out;
        EXPECT_TRUE(
            EMP.send_sql("SELECT * FROM EMP WHERE EMP.EMPLEADO <= 'E002' ORDER BY "
                         "EMP.EMPLEADO"));
        while (EMP.next()) out += EMP.NOMBRE.clip() + ";";
        return out;
    };
    {
        rt::KeptReadsHere kept(EMP);
        EXPECT_EQ(name("E001"), "Nombre E001");
        EXPECT_EQ(name("E009"), "-");
        EXPECT_EQ(listed(), "Nombre E001;Nombre E002;");
        ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Otro'"));
        add_from_another_thread("E000");
        const long long sent = c.statements_sent();
        {
            rt::KeptReadsHere inner(EMP);  // the outer scope's reads go on
            EXPECT_EQ(name("E001"), "Nombre E001");
        }
        EXPECT_EQ(name("E001"), "Nombre E001");
        EXPECT_EQ(rt::error_code(), 0);
        EXPECT_EQ(name("E009"), "-");
        EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
        EXPECT_EQ(listed(), "Nombre E001;Nombre E002;");
        EXPECT_EQ(c.statements_sent(), sent);
        // A row it had not read is read as it stands; a change through the table itself
        // forgets what it kept.
        ASSERT_EQ(name("E002"), "Otro");
        EMP.NOMBRE = "Cambiado";
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        EXPECT_EQ(listed(), "Nombre E000;Otro;Cambiado;");
        EXPECT_EQ(name("E001"), "Otro");
    }
    // Past the scope, and in the next one, the table is read again.
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Tercero' WHERE EMPLEADO = 'E001'"));
    EXPECT_EQ(name("E001"), "Tercero");
    {
        rt::KeptReadsHere kept(EMP);
        EXPECT_EQ(name("E001"), "Tercero");
        ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Cuarto' WHERE EMPLEADO = 'E001'"));
        EXPECT_EQ(name("E001"), "Tercero");
    }
    EXPECT_EQ(name("E001"), "Cuarto");

    // On a table its run keeps already, a scope of its own changes nothing: the run's rows
    // stay kept past the scope's end.
    ASSERT_TRUE(TNM.open());
    TNM.clear();
    TNM.TIPO_NOM = "01";
    TNM.DESCRIPCION = "Quincenal";
    ASSERT_TRUE(TNM.add()) << rt::driver_message();
    auto type = [] {
        TNM.clear();
        TNM.TIPO_NOM = "01";
        return TNM.get(TNM.TNMLLAVE) ? TNM.DESCRIPCION.clip() : std::string("-");
    };
    {
        rt::KeptTableReads run;
        EXPECT_EQ(type(), "Quincenal");
        ASSERT_TRUE(WDUM.send_sql("UPDATE TNM SET DESCRIPCION = 'Mensual'"));
        { rt::KeptReadsHere kept(TNM); }
        EXPECT_EQ(type(), "Quincenal");
        {
            // A scope outside any run, then a run inside it: neither sees the other's rows.
            rt::KeptReadsHere kept(EMP);
            EXPECT_EQ(name("E001"), "Cuarto");
        }
    }
    {
        rt::KeptReadsHere kept(TNM);
        EXPECT_EQ(type(), "Mensual");
        ASSERT_TRUE(WDUM.send_sql("UPDATE TNM SET DESCRIPCION = 'Anual'"));
        {
            rt::KeptTableReads run;
            EXPECT_EQ(type(), "Anual");
        }
        EXPECT_EQ(type(), "Anual");
        ASSERT_TRUE(WDUM.send_sql("UPDATE TNM SET DESCRIPCION = 'Diaria'"));
        EXPECT_EQ(type(), "Anual");
    }
    EXPECT_EQ(type(), "Diaria");
    TNM.close();
}

TEST_F(TableReadTest, RowsReadTogetherAnswerTheFetchesOfTheirKeys) {
    rt::Connection& c = rt::thread_connection();
    auto name = [](const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        return EMP.get(EMP.EMPLLAVE) ? EMP.NOMBRE.clip() : std::string("-");
    };
    const std::string block = "EMPLEADO IN ('E001', 'E002', 'E009')";
    // Without reads kept nothing is read, and every fetch goes to the database.
    long long sent = c.statements_sent();
    ASSERT_TRUE(EMP.keep_fetches(*EMP.EMPLLAVE, block)) << rt::driver_message();
    EXPECT_EQ(c.statements_sent(), sent);
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Otro' WHERE EMPLEADO = 'E001'"));
    EXPECT_EQ(name("E001"), "Otro");
    {
        rt::KeptReadsHere kept(EMP);
        // A read in progress and the buffer stay as they were.
        ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP ORDER BY EMP.EMPLEADO"));
        ASSERT_TRUE(EMP.next());
        EMP.NOMBRE = "En el buffer";
        sent = c.statements_sent();
        ASSERT_TRUE(EMP.keep_fetches(*EMP.EMPLLAVE, block)) << rt::driver_message();
        EXPECT_EQ(c.statements_sent(), sent + 1);
        EXPECT_EQ(EMP.EMPLEADO.clip(), "E001");
        EXPECT_EQ(EMP.NOMBRE.clip(), "En el buffer");
        ASSERT_TRUE(EMP.next());
        EXPECT_EQ(EMP.EMPLEADO.clip(), "E002");
        // The block's rows as they stood when read, without a statement each.
        ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Cambiado'"));
        sent = c.statements_sent();
        EXPECT_EQ(name("E001"), "Otro");
        EXPECT_EQ(name("E002"), "Nombre E002");
        // A code with a fixed-width field's blanks after it, as the database is asked it.
        EXPECT_EQ(name("E002      "), "Nombre E002");
        EXPECT_EQ(c.statements_sent(), sent);
        // A key none of its rows has, and a row outside it, are read from the database.
        EXPECT_EQ(name("E009"), "-");
        EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
        EXPECT_EQ(name("E003"), "Cambiado");
        EXPECT_EQ(c.statements_sent(), sent + 2);
        // A change through the table forgets them.
        ASSERT_EQ(name("E002"), "Nombre E002");
        EMP.NOMBRE = "Escrito";
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        EXPECT_EQ(name("E001"), "Cambiado");
        // Rows of one key: the first in their numbering answers it.
        ASSERT_TRUE(
            WDUM.send_sql("UPDATE EMP SET DOCTO_IDENT = '77' WHERE EMPLEADO IN "
                          "('E004', 'E005')"));
        ASSERT_TRUE(EMP.keep_fetches(*EMP.EMPLLAVE7, "DOCTO_IDENT = '77'"));
        sent = c.statements_sent();
        EMP.clear();
        EMP.DOCTO_IDENT = "77";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE7));
        EXPECT_EQ(EMP.EMPLEADO.clip(), "E004");
        EXPECT_EQ(c.statements_sent(), sent);
        // A condition the database refuses: false, the fetches as before.
        EXPECT_FALSE(EMP.keep_fetches(*EMP.EMPLLAVE, "NO_SUCH_COLUMN = 1"));
        rt::clear_error();
        EXPECT_EQ(name("E003"), "Cambiado");
    }
    // Past the scope the table is read again.
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Tercero' WHERE EMPLEADO = 'E002'"));
    EXPECT_EQ(name("E002"), "Tercero");
}

// Rows read together for values of a key's first field whose every row they hold: a fetch
// of one of those values that none of the rows answers is not found without a statement; a
// value outside them, or a block where the database matched a row written otherwise (its
// case), goes to the database as before; a change through the table forgets it all.
TEST_F(TableReadTest, RowsReadWholeForTheirFirstValuesTellWhatIsNotThere) {
    rt::Connection& c = rt::thread_connection();
    ASSERT_TRUE(
        WDUM.send_sql("UPDATE EMP SET APELLIDO = 'Ruiz' WHERE EMPLEADO IN ('E001', "
                      "'E002')"));
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET APELLIDO = 'gomez' WHERE EMPLEADO = 'E003'"));
    const auto fetch = [](const char* surname, const std::string& name) {
        EMP.clear();
        EMP.APELLIDO = surname;
        EMP.NOMBRE = name;
        return EMP.get(EMP.EMPLLAVE5) ? EMP.EMPLEADO.clip() : std::string("-");
    };
    rt::KeptReadsHere kept(EMP);
    const std::vector<std::string> whole = {"Ruiz", "Vega"};
    ASSERT_TRUE(EMP.keep_fetches(*EMP.EMPLLAVE5, "APELLIDO IN ('Ruiz', 'Vega')", &whole))
        << rt::driver_message();
    long long sent = c.statements_sent();
    EXPECT_EQ(fetch("Ruiz", "Nombre E002"), "E002");
    EXPECT_EQ(fetch("Ruiz", "Nombre E004"), "-");
    EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    EXPECT_EQ(fetch("Vega", "Nombre E001"), "-");
    EXPECT_EQ(fetch("Vega    ", "Nombre E001"), "-");
    EXPECT_EQ(fetch("Ruiz    ", "Nombre E001"), "E001");
    EXPECT_EQ(c.statements_sent(), sent);
    EXPECT_EQ(fetch("Mora", "Nombre E001"), "-");
    EXPECT_EQ(c.statements_sent(), sent + 1);
    // The database matched 'gomez' for 'GOMEZ': nothing is known absent.
    const std::vector<std::string> other_case = {"GOMEZ"};
    ASSERT_TRUE(EMP.keep_fetches(*EMP.EMPLLAVE5, "APELLIDO IN ('GOMEZ')", &other_case));
    sent = c.statements_sent();
    EXPECT_EQ(fetch("GOMEZ", "Nombre E003"), "E003");
    EXPECT_EQ(c.statements_sent(), sent + 1);
    // A change through the table forgets what was known absent.
    ASSERT_EQ(fetch("Ruiz", "Nombre E001"), "E001");
    EMP.NOMBRE = "Nombre E004";
    ASSERT_TRUE(EMP.put()) << rt::driver_message();
    EXPECT_EQ(fetch("Ruiz", "Nombre E004"), "E001");
}

// Rows kept after a write that is then undone are read again: what they held is gone.
TEST_F(TableReadTest, WhatIsKeptIsReadAgainAfterAnUndo) {
    const auto name = [] {
        EMP.clear();
        EMP.EMPLEADO = "E001";
        return EMP.get(EMP.EMPLLAVE) ? EMP.NOMBRE.clip() : std::string("-");
    };
    rt::KeptReadsHere kept(EMP);
    {
        rt::Transaction t;
        ASSERT_TRUE(t.active());
        ASSERT_EQ(name(), "Nombre E001");
        EMP.NOMBRE = "Deshecho";
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        EXPECT_EQ(name(), "Deshecho");
        t.rollback();
    }
    EXPECT_EQ(name(), "Nombre E001");
}

TEST_F(TableReadTest, ALoopThatChangesTheKeyItReadsVisitsEachRowOnce) {
    // Each row's key is moved after every key still to come: an ordered read that went on
    // from the database's position would meet every row again.
    struct Case {
        const char* how;
        std::function<bool()> start;
    };
    const std::vector<Case> cases = {
        {"set", [] { return EMP.set(EMP.EMPLLAVE); }},
        {"statement", [] { return EMP.send_sql("SELECT * FROM EMP ORDER BY EMPLEADO"); }},
        {"statement of some columns",
         [] { return EMP.send_sql("SELECT CNSEMP, EMPLEADO FROM EMP ORDER BY EMPLEADO"); }},
    };
    int round = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(c.start()) << c.how << " " << rt::driver_message();
        int visits = 0;
        while (EMP.next() && visits < 50) {
            ++visits;
            EMP.EMPLEADO = "Z" + std::to_string(round) + EMP.EMPLEADO.clip();
            ASSERT_TRUE(EMP.put()) << c.how << " " << rt::driver_message();
        }
        EXPECT_EQ(visits, 5) << c.how;
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable) << c.how;
        ++round;
    }
    EXPECT_EQ(value("SELECT MIN(EMPLEADO) FROM EMP"), "Z2Z1Z0E001");
}

TEST_F(TableReadTest, ALongOrderedReadGoesThroughEveryRowOnceInKeyOrder) {
    // More rows than one step of the read fetches, with no date (NULL) in a middle key
    // component for many of them, and each key moved ahead as it is read.
    ASSERT_TRUE(MNDC.open());
    ASSERT_TRUE(db().begin());
    for (int i = 0; i < 600; ++i) {
        MNDC.clear();
        MNDC.ORIGEN = i < 400 ? "COP" : "USD";
        MNDC.FECHA = i % 3 == 0 ? rt::Date() : rt::make_date(1, 1 + i % 28, 2026);
        char dest[12];  // room for any int
        std::snprintf(dest, sizeof dest, "%03d", i);
        MNDC.DESTINO = dest;
        ASSERT_TRUE(MNDC.add()) << rt::driver_message();
    }
    ASSERT_TRUE(db().commit());
    ASSERT_TRUE(MNDC.set(MNDC.MNDCLLAVE));
    std::set<std::string> seen;
    std::string prev;
    int visits = 0;
    while (MNDC.next()) {
        ++visits;
        std::string day = MNDC.FECHA ? rt::sql_date_text(MNDC.FECHA) : "00000000";
        std::string key = MNDC.ORIGEN.str() + "|" + day + "|" + MNDC.DESTINO.str();
        EXPECT_LT(prev, key);  // no date sorts first
        prev = key;
        EXPECT_TRUE(seen.insert(key).second) << key;
        if (MNDC.ORIGEN.str() == "COP") {
            MNDC.ORIGEN = "ZZZ";  // after every key
            ASSERT_TRUE(MNDC.put()) << rt::driver_message();
        }
    }
    EXPECT_EQ(visits, 600);
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MNDC WHERE ORIGEN = 'ZZZ'"), "400");
}

// An ordered read of one table on either engine: no date (NULL) first, whether the read is
// kept or streamed, and whether its order names the table's columns (a text column is never
// NULL on a server, and its order is sent as the index gives it) or an output's name that
// stands for a date.
TEST_F(TableReadTest, AnOrderedReadPutsNoDateFirstOnBothEngines) {
    ASSERT_TRUE(MNDC.open());
    const struct {
        const char* origin;
        int day;  // 0: no date
        const char* destination;
    } rows[] = {{"USD", 5, "B"}, {"COP", 0, "B"}, {"COP", 3, "A"}, {"USD", 0, "C"},
                {"COP", 0, "A"}, {"USD", 2, "A"}, {"COP", 1, "C"}};
    for (const auto& r : rows) {
        MNDC.clear();
        MNDC.ORIGEN = r.origin;
        MNDC.FECHA = r.day ? rt::make_date(1, r.day, 2026) : rt::Date();
        MNDC.DESTINO = r.destination;
        ASSERT_TRUE(MNDC.add()) << rt::driver_message();
    }
    MNDC.close();
    const std::string by_key = "COP - A|COP - B|COP 1 C|COP 3 A|USD - C|USD 2 A|USD 5 B";
    const struct {
        const char* sql;
        std::string order;
    } cases[] = {
        {"SELECT MNDC.ORIGEN, MNDC.FECHA, MNDC.DESTINO FROM MNDC ORDER BY MNDC.ORIGEN, "
         "MNDC.FECHA, MNDC.DESTINO",
         by_key},
        {"SELECT ORIGEN, FECHA, DESTINO FROM MNDC ORDER BY ORIGEN ASC, FECHA, DESTINO", by_key},
        {"SELECT ORIGEN, FECHA, DESTINO FROM MNDC WHERE MNDC.ORIGEN > '' ORDER BY MNDC.ORIGEN "
         "DESC, MNDC.FECHA DESC, MNDC.DESTINO DESC",
         "USD 5 B|USD 2 A|USD - C|COP 3 A|COP 1 C|COP - B|COP - A"},
        // The output's name DESTINO is the date here: no date first all the same.
        {"SELECT ORIGEN, FECHA AS DESTINO, FECHA FROM MNDC ORDER BY DESTINO, ORIGEN",
         "COP - -|COP - -|USD - -|COP 1 1|USD 2 2|COP 3 3|USD 5 5"},
    };
    for (const auto& c : cases) {
        for (const bool streamed : {false, true}) {
            ASSERT_TRUE(streamed ? WDUM.send_sql_streaming(c.sql) : WDUM.send_sql(c.sql))
                << c.sql << " " << rt::driver_message();
            std::string got;
            while (WDUM.next()) {
                auto day = [](const std::string& d) {
                    return d.empty() ? std::string("-") : std::to_string(std::stoi(d.substr(6, 2)));
                };
                const std::string third = WDUM.C3.clip();
                got += (got.empty() ? "" : "|") + WDUM.C1.clip() + " " + day(WDUM.C2.clip()) + " " +
                       (third.size() == 8 ? day(third)
                        : third.empty()   ? "-"
                                          : third);
            }
            EXPECT_EQ(got, c.order) << c.sql << (streamed ? " (streamed)" : "");
        }
    }
}

TEST_F(TableReadTest, AReadInProgressHoldsNothingOfTheDatabase) {
    for (int mode = 0; mode < 2; ++mode) {
        // A loop that has read its first row and not yet its end.
        ASSERT_TRUE(mode == 0 ? EMP.send_sql("SELECT * FROM EMP ORDER BY EMPLEADO")
                              : EMP.set(EMP.EMPLLAVE));
        ASSERT_TRUE(EMP.next());
        std::string code = "N00" + std::to_string(mode);
        add_from_another_thread(code);
        // The next statement sees the other connection's commit.
        EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = '" + code + "'"), "1");
        // And a transaction begins and commits inside the loop.
        rt::Transaction t;
        ASSERT_TRUE(t.active()) << rt::driver_message();
        EMP.NOMBRE = "En la transacción";
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        ASSERT_TRUE(t.commit()) << rt::driver_message();
        EXPECT_TRUE(EMP.next());
    }
    // A one-row read read to its row only (no next() after it).
    ASSERT_TRUE(WDUM.send_sql("SELECT EMPLEADO FROM EMP WHERE EMPLEADO = 'E001'"));
    ASSERT_TRUE(WDUM.next());
    add_from_another_thread("N010");
    rt::Transaction t;
    EXPECT_TRUE(t.active()) << rt::driver_message();
    EXPECT_TRUE(t.commit());
}

// A read through to its end gives no more rows, however often asked, and leaves its last row
// in the buffer to be changed; a large read (its storage given back at the end) and a small
// one (its storage kept for the next statement) alike.
TEST_F(TableReadTest, AReadThroughToItsEndKeepsItsLastRowAndGivesNoMore) {
    for (int i = 6; i <= 400; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "E%03d", i);
        add_employee(code);
    }
    for (const char* last : {"E005", "E400"}) {
        const std::string sql =
            std::string("SELECT * FROM EMP WHERE EMPLEADO <= '") + last + "' ORDER BY EMPLEADO";
        ASSERT_TRUE(EMP.send_sql(sql)) << rt::driver_message();
        int rows = 0;
        while (EMP.next()) ++rows;
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable) << last;
        EXPECT_EQ(rows, last == std::string("E005") ? 5 : 400);
        for (int again = 0; again < 2; ++again) {
            EXPECT_FALSE(EMP.next()) << last;
            EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable) << last;
        }
        EXPECT_EQ(EMP.EMPLEADO.clip(), last);
        EMP.NOMBRE = std::string("Cambiado ") + last;
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        EXPECT_EQ(value(std::string("SELECT NOMBRE FROM EMP WHERE EMPLEADO = '") + last + "'"),
                  std::string("Cambiado ") + last);
        // The same statement again reads every row again.
        ASSERT_TRUE(EMP.send_sql(sql)) << rt::driver_message();
        rows = 0;
        while (EMP.next()) ++rows;
        EXPECT_EQ(rows, last == std::string("E005") ? 5 : 400);
    }
}

TEST_F(TableReadTest, AStreamingReadGivesEveryRowAndKeepsTheLast) {
    ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP ORDER BY EMPLEADO"));
    std::string seen;
    while (EMP.next()) seen += EMP.EMPLEADO.clip() + ",";
    EXPECT_EQ(seen, "E001,E002,E003,E004,E005,");
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E005");
    // Read to its end, it holds nothing: a transaction begins.
    rt::Transaction t;
    EXPECT_TRUE(t.active()) << rt::driver_message();
}

// A streamed read of more rows than a server hands out at once, with the connection writing
// between its rows: transactions committed and rolled back, failed writes, a savepoint undone,
// a transaction begun before the read and ended inside it. Every row comes once, in order, and
// every write lands or is undone as it would without the read.
TEST_F(TableReadTest, AStreamedReadOfManyRowsSurvivesTheWritesBetweenItsRows) {
    constexpr int kMore = 2500;
    {
        rt::Transaction t;
        for (int i = 0; i < kMore; ++i) add_employee("M" + std::to_string(10000 + i));
        ASSERT_TRUE(t.commit()) << rt::driver_message();
    }
    ASSERT_TRUE(TNM.open());
    auto add_type = [](const std::string& code) {
        TNM.clear();
        TNM.TIPO_NOM = code;
        return TNM.add();
    };
    for (bool begun_before : {false, true}) {
        SCOPED_TRACE(begun_before ? "begun before the read" : "outside a transaction");
        ASSERT_TRUE(rt::thread_connection().exec("DELETE FROM TNM")) << rt::driver_message();
        std::optional<rt::Transaction> before;
        if (begun_before) {
            before.emplace();
            ASSERT_TRUE(add_type("B")) << rt::driver_message();
        }
        ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP ORDER BY EMPLEADO"))
            << rt::driver_message();
        int rows = 0, committed = 0;
        std::string last, out_of_order;
        while (EMP.next()) {
            const std::string code = EMP.EMPLEADO.clip();
            if (!last.empty() && !(last < code)) out_of_order += last + ">=" + code + " ";
            last = code;
            ++rows;
            if (before && rows == 1200) {
                ASSERT_TRUE(before->commit()) << rt::driver_message();
                before.reset();
            }
            if (rows % 400 == 0) {
                rt::Transaction t;
                ASSERT_TRUE(add_type("T" + std::to_string(rows))) << rt::driver_message();
                // A write that fails undoes itself alone.
                EXPECT_FALSE(add_type("T" + std::to_string(rows)));
                EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);
                {
                    rt::Transaction undone;
                    ASSERT_TRUE(add_type("U" + std::to_string(rows))) << rt::driver_message();
                }
                ASSERT_TRUE(t.commit()) << rt::driver_message();
                ++committed;
            } else if (rows % 700 == 0) {
                rt::Transaction t;
                ASSERT_TRUE(add_type("R" + std::to_string(rows))) << rt::driver_message();
                t.rollback();
            }
        }
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable) << rt::driver_message();
        EXPECT_EQ(rows, kMore + 5);
        EXPECT_EQ(last, "M" + std::to_string(10000 + kMore - 1));
        EXPECT_EQ(out_of_order, "");
        EXPECT_EQ(committed, (kMore + 5) / 400);
        EXPECT_EQ(value("SELECT COUNT(*) FROM TNM WHERE TIPO_NOM LIKE 'T%'"),
                  std::to_string(committed));
        EXPECT_EQ(value("SELECT COUNT(*) FROM TNM WHERE TIPO_NOM NOT LIKE 'T%'"),
                  begun_before ? "1" : "0");
    }
    // A read left half-way, then the same read again from its start.
    ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP ORDER BY EMPLEADO"));
    for (int i = 0; i < 1500; ++i) ASSERT_TRUE(EMP.next());
    ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP ORDER BY EMPLEADO"));
    ASSERT_TRUE(EMP.next());
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E001");
    TNM.close();
}

TEST_F(TableReadTest, EveryThreadHasItsOwnConnectionIdsAndErrors) {
    constexpr int kRows = 400;
    std::atomic<int> foreign_ids{0}, failures{0};
    auto writer = [&](char prefix) {
        EXPECT_TRUE(EMP.open());
        for (int i = 0; i < kRows; ++i) {
            // Half the rows in transactions of ten, as the payroll run writes.
            auto one = [&] {
                EMP.clear();
                EMP.EMPLEADO = std::string(1, prefix) + std::to_string(i);
                if (!EMP.add()) return false;
                if (EMP.CNSEMP != rt::thread_connection().last_insert_id()) ++foreign_ids;
                return true;
            };
            bool ok = i % 2 ? one() : rt::in_transaction(one);
            if (!ok) ++failures;
            // The row of the id in the buffer is this thread's own.
            std::string mine = EMP.EMPLEADO.clip();
            if (!EMP.get(EMP.EMPLLAVE0) || EMP.EMPLEADO.clip() != mine) ++foreign_ids;
        }
        // A failure's words are this thread's own.
        EXPECT_FALSE(WDUM.send_sql(std::string("SELECT * FROM NO_TABLE_") + prefix));
        EXPECT_TRUE(testkit::names(rt::driver_message(), std::string("NO_TABLE_") + prefix))
            << rt::driver_message();
        EMP.close();
    };
    std::thread a(writer, 'A'), b(writer, 'B');
    a.join();
    b.join();
    EXPECT_EQ(foreign_ids, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), std::to_string(5 + 2 * kRows));
}

TEST_F(TableReadTest, AFailedStepInALoopIsAFailureNotTheEnd) {
    // The third row's value overflows: the first two rows come, then the failure.
    const char* sql =
        "SELECT CASE WHEN EMPLEADO = 'E003' THEN abs(-9223372036854775807 - 1) ELSE CNSEMP END, "
        "EMPLEADO FROM EMP ORDER BY EMPLEADO";
    rt::ErrorManager host;
    rt::set_table_errors(&host);
    for (int on_thread = 0; on_thread < 2; ++on_thread) {
        rt::reset_failure_count();
        long before = host.reports();
        auto loop = [&] {
            ASSERT_TRUE(WDUM.open());
            ASSERT_TRUE(WDUM.send_sql(sql)) << rt::driver_message();
            int rows = 0;
            while (WDUM.next()) ++rows;
            EXPECT_EQ(rows, 2);
            EXPECT_EQ(rt::error_code(), rt::kBadStatement);
            EXPECT_NE(rt::driver_message().find("overflow"), std::string::npos);
            EXPECT_FALSE(WDUM.next());  // and then the end
            EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
        };
        if (on_thread) {
            std::thread(loop).join();
        } else {
            loop();
        }
        EXPECT_EQ(rt::failure_count(), 1) << on_thread;
        EXPECT_EQ(host.reports(), before + 1) << on_thread;
        EXPECT_NE(host.last().find("WDUM"), std::string::npos);
    }
    rt::set_table_errors(nullptr);
    // With no error manager, the failure is still counted.
    rt::reset_failure_count();
    ASSERT_TRUE(WDUM.send_sql(sql));
    while (WDUM.next()) {
    }
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
    EXPECT_EQ(rt::failure_count(), 1);
}

TEST_F(TableReadTest, ARowsColumnsReadWithoutLandingGiveWhatTheFieldsWouldTake) {
    // NULL, a whole number, a real, a number's text, a word.
    const char* sql =
        "SELECT NULL, 7, 2.5, '12.5', 'doce', EMPLEADO FROM EMP WHERE EMPLEADO <= 'E002' "
        "ORDER BY EMPLEADO";
    ASSERT_TRUE(WDUM.send_sql(sql)) << rt::driver_message();
    std::vector<std::string> landed;
    while (WDUM.next()) {
        for (const auto* f : {&WDUM.C1, &WDUM.C2, &WDUM.C3, &WDUM.C4, &WDUM.C5, &WDUM.C6})
            landed.push_back(f->str());
    }
    WDUM.C1 = "antes";
    ASSERT_TRUE(WDUM.send_sql(sql)) << rt::driver_message();
    rt::RowColumns row;
    std::string room;
    std::vector<std::string> read;
    int rows = 0;
    while (WDUM.next_columns(row)) {
        ++rows;
        ASSERT_EQ(row.size(), 6u);
        for (std::size_t c = 0; c < row.size(); ++c)
            read.push_back(rt::fit_fixed(row.text(c, room), 60));
        EXPECT_EQ(row.real(0), 0);
        EXPECT_EQ(row.real(1), 7);
        EXPECT_EQ(row.real(2), 2.5);
        EXPECT_EQ(row.real(3), 12.5);
        EXPECT_EQ(row.real(4), 0);
    }
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(read, landed);
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    EXPECT_EQ(WDUM.C1.clip(), "antes");  // the buffer keeps what it held

    // A failure after the first rows comes after them, as next() gives it (a server fails
    // such a statement before its first row).
    if (!rt::thread_connection().postgres()) {
        rt::reset_failure_count();
        ASSERT_TRUE(WDUM.send_sql(
            "SELECT CASE WHEN EMPLEADO = 'E003' THEN abs(-9223372036854775807 - 1) ELSE CNSEMP "
            "END FROM EMP ORDER BY EMPLEADO"));
        rows = 0;
        while (WDUM.next_columns(row)) ++rows;
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(rt::error_code(), rt::kBadStatement);
        EXPECT_EQ(rt::failure_count(), 1);
        EXPECT_FALSE(WDUM.next_columns(row));
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    }

    // An ordered read lands its rows: it gives no columns.
    ASSERT_TRUE(EMP.set(EMP.key("EMPLLAVE")));
    EXPECT_FALSE(EMP.next_columns(row));
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
}

TEST_F(TableReadTest, PutAndRemoveAfterAStatementOnATableWithoutIdentity) {
    ASSERT_TRUE(CPT.open());
    for (const char* code : {"0001", "0002", "0003"}) {
        CPT.clear();
        CPT.CONCEPTO = code;
        CPT.DESCRIPCION = "Concepto";
        ASSERT_TRUE(CPT.add());
    }
    ASSERT_TRUE(CPT.send_sql("SELECT * FROM CPT ORDER BY CONCEPTO"));
    ASSERT_TRUE(CPT.next());
    CPT.DESCRIPCION = "Sueldo";
    EXPECT_TRUE(CPT.put()) << rt::driver_message();
    ASSERT_TRUE(CPT.next());
    CPT.CONCEPTO = "0020";  // the key itself changes: the row is found by the key read
    EXPECT_TRUE(CPT.put()) << rt::driver_message();
    CPT.DESCRIPCION = "Otra vez";  // and then by the key written
    EXPECT_TRUE(CPT.put()) << rt::driver_message();
    ASSERT_TRUE(CPT.next());
    EXPECT_TRUE(CPT.remove()) << rt::driver_message();
    EXPECT_FALSE(CPT.next());
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, DESCRIPCION FROM CPT ORDER BY CONCEPTO",
                                    "{}:{}", ","),
              "0001:Sueldo,0020:Otra vez");

    // A result whose key is no row's changes nothing.
    ASSERT_TRUE(CPT.send_sql("SELECT 'x' FROM CPT"));
    ASSERT_TRUE(CPT.next());
    EXPECT_FALSE(CPT.put());
    EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    EXPECT_FALSE(CPT.remove());
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPT"), "2");
}

TEST_F(TableReadTest, AColumnLandingByPositionInAFieldOfAnotherNameIsCaught) {
    rt::LandingCheck was = rt::landing_check();
    // A column of the table renamed lands by position: the name would land in the numeric
    // id as 0, refused unless the check is off.
    for (auto check : {rt::LandingCheck::Lossy, rt::LandingCheck::All}) {
        rt::set_landing_check(check);
        EXPECT_FALSE(EMP.send_sql("SELECT NOMBRE AS N, EMPLEADO FROM EMP"));
        EXPECT_EQ(rt::error_code(), rt::kBadStatement);
        EXPECT_NE(rt::driver_message().find("NOMBRE"), std::string::npos);
        EXPECT_NE(rt::driver_message().find("CNSEMP"), std::string::npos);
    }
    // A text in a text field of another name: refused only when every case is.
    EXPECT_FALSE(EMP.send_sql("SELECT CNSEMP, NOMBRE AS N FROM EMP"));
    rt::set_landing_check(rt::LandingCheck::Lossy);
    EXPECT_TRUE(EMP.send_sql("SELECT CNSEMP, NOMBRE AS N FROM EMP"));
    rt::set_landing_check(rt::LandingCheck::All);
    // Columns in their own places, the table's own columns in any order (by name), whole
    // rows in any order, computed values, and other tables' columns (work tables) land
    // without a mistake.
    EXPECT_TRUE(EMP.send_sql("SELECT CNSEMP, EMPLEADO, NOMBRE FROM EMP"));
    EXPECT_TRUE(EMP.send_sql("SELECT NOMBRE, EMPLEADO FROM EMP"));
    EXPECT_TRUE(EMP.send_sql("SELECT COUNT(*) FROM EMP"));
    EXPECT_TRUE(WDUM.send_sql("SELECT NOMBRE, EMPLEADO FROM EMP"));
    EXPECT_TRUE(
        EMP.send_sql("SELECT E.CNSEMP, E.EMPLEADO FROM EMP E JOIN EMP F ON "
                     "F.CNSEMP = E.CNSEMP"));
    rt::set_landing_check(rt::LandingCheck::Off);
    EXPECT_TRUE(EMP.send_sql("SELECT NOMBRE AS N, EMPLEADO FROM EMP"));
    rt::set_landing_check(was);
}

// A read of some of the table's own columns, in any order, lands each in its field of the
// same name, the others keeping what the buffer held; a column renamed, computed or of
// another table still lands by position.
TEST_F(TableReadTest, APartialReadOfTheTablesOwnColumnsLandsByName) {
    ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP WHERE EMPLEADO = 'E003'"));
    ASSERT_TRUE(EMP.next());
    EMP.N_HRS_P = 96.25;
    EMP.F_NACE = rt::make_date(4, 7, 1990);
    ASSERT_TRUE(EMP.put()) << rt::driver_message();
    struct Case {
        const char* sql;
        const char* code;
        const char* name;
        double hours;
        rt::Date born;
        bool streaming;
    };
    const rt::Date born = rt::make_date(4, 7, 1990);
    const rt::Date kept = rt::make_date(1, 2, 2003);
    const Case cases[] = {
        {"SELECT N_HRS_P, NOMBRE, EMPLEADO FROM EMP WHERE EMPLEADO = 'E003'", "E003", "Nombre E003",
         96.25, kept, false},
        {"SELECT EMP.F_NACE, EMP.N_HRS_P FROM EMP WHERE EMPLEADO = 'E003'", "X", "Y", 96.25, born,
         false},
        {"SELECT F_NACE, NOMBRE FROM EMP WHERE EMPLEADO = 'E003'", "X", "Nombre E003", -1, born,
         true},
        {"select nombre, empleado from EMP where EMPLEADO = 'E003'", "E003", "Nombre E003", -1,
         kept, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EMP.clear();
        EMP.EMPLEADO = "X";
        EMP.NOMBRE = "Y";
        EMP.N_HRS_P = -1;
        EMP.F_NACE = kept;
        ASSERT_TRUE(c.streaming ? EMP.send_sql_streaming(c.sql) : EMP.send_sql(c.sql))
            << rt::driver_message();
        ASSERT_TRUE(EMP.next());
        EXPECT_EQ(EMP.EMPLEADO.clip(), c.code);
        EXPECT_EQ(EMP.NOMBRE.clip(), c.name);
        EXPECT_EQ(EMP.N_HRS_P, c.hours);
        EXPECT_EQ(EMP.F_NACE, c.born);
        EXPECT_FALSE(EMP.next());
    }
    // By position: a renamed column and a computed one land in the first fields.
    rt::LandingCheck was = rt::landing_check();
    rt::set_landing_check(rt::LandingCheck::Off);
    EMP.clear();
    ASSERT_TRUE(EMP.send_sql("SELECT 7, EMPLEADO AS E FROM EMP WHERE EMPLEADO = 'E003'"));
    ASSERT_TRUE(EMP.next());
    rt::set_landing_check(was);
    EXPECT_EQ(EMP.CNSEMP, 7);
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E003");
    // A work table takes another table's columns by position.
    ASSERT_TRUE(WDUM.send_sql("SELECT NOMBRE, EMPLEADO FROM EMP WHERE EMPLEADO = 'E003'"));
    ASSERT_TRUE(WDUM.next());
    EXPECT_EQ(WDUM.C1.clip(), "Nombre E003");
    EXPECT_EQ(WDUM.C2.clip(), "E003");
}

TEST_F(TableReadTest, AStatementRebuiltWithNewValuesIsPreparedOnce) {
    std::size_t before = rt::thread_connection().statements_kept();
    const long long prepared = rt::thread_connection().statements_prepared();
    const long long sent = rt::thread_connection().statements_sent();
    for (const char* code : {"E001", "E002", "E003", "E004"}) {
        EXPECT_EQ(value(std::string("SELECT NOMBRE FROM EMP WHERE EMPLEADO = '") + code + "'"),
                  std::string("Nombre ") + code);
    }
    EXPECT_EQ(rt::thread_connection().statements_kept(), before + 1);
    // Four statements run, one compiled.
    EXPECT_EQ(rt::thread_connection().statements_sent() - sent, 4);
    EXPECT_EQ(rt::thread_connection().statements_prepared() - prepared, 1);
    // A value that looks like SQL is only a value.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'x'' OR ''1''=''1'"), "0");
}

namespace table_read_test {

// A table the tests make, change and drop themselves (no schema holds it).
class LooseTable : public rt::Table {
  public:
    rt::CString<11> CODIGO;
    std::int32_t CUENTA = 0;
    rt::Date FECHA;
    LooseTable() : rt::Table("SUELTA") {
        bind("CODIGO", CODIGO);
        bind("CUENTA", CUENTA);
        bind("FECHA", FECHA);
        report_failures_to_caller();
    }
    std::string row() const {
        return CODIGO.clip() + "/" + std::to_string(CUENTA) + "/" + rt::sql_date_text(FECHA);
    }
};

// SUELTA made with its columns in the order given, holding one row.
void make_loose(rt::Connection& c, const std::string& columns, const std::string& row) {
    ASSERT_TRUE(c.exec("DROP TABLE IF EXISTS SUELTA")) << rt::driver_message();
    ASSERT_TRUE(c.exec("CREATE TABLE SUELTA (" + columns + ")")) << rt::driver_message();
    ASSERT_TRUE(c.exec("INSERT INTO SUELTA VALUES (" + row + ")")) << rt::driver_message();
}

}  // namespace table_read_test

TEST_F(TableReadTest, ATableFoundOnceOpensWithoutAskingUntilItsConnectionForgetsIt) {
    rt::Connection& c = rt::thread_connection();
    table_read_test::LooseTable t;
    ASSERT_TRUE(c.exec(t.create_table_sql(c.postgres()))) << rt::driver_message();
    ASSERT_TRUE(t.open()) << rt::driver_message();
    t.close();
    // Dropped by another hand: this opening has found it, and opens it without asking.
    ASSERT_TRUE(c.exec("DROP TABLE SUELTA"));
    const long long prepared = c.statements_prepared(), trips = c.round_trips();
    EXPECT_TRUE(t.open());
    t.close();
    EXPECT_EQ(c.statements_prepared(), prepared);
    EXPECT_EQ(c.round_trips(), trips);
    // The connection forgets its tables (as a change of the schema makes it): asked again.
    c.forget_tables();
    EXPECT_FALSE(t.open());
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    EXPECT_FALSE(t.is_open());
    ASSERT_TRUE(c.exec(t.create_table_sql(c.postgres())));
    EXPECT_TRUE(t.open()) << rt::driver_message();
    t.close();
    // Another opening of the database asks again, whatever the last one found.
    ASSERT_TRUE(c.exec("DROP TABLE SUELTA"));
    EMP.close();
    WDUM.close();
    c.close();
    ASSERT_TRUE(c.open(db_path_)) << rt::driver_message();
    EXPECT_FALSE(t.open());
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    ASSERT_TRUE(EMP.open());
    ASSERT_TRUE(WDUM.open());
}

TEST_F(TableReadTest, ARowLandsByTheColumnsTheTableHasNowWhenTheyChangeUnderAKeptStatement) {
    rt::Connection& c = rt::thread_connection();
    using table_read_test::make_loose;
    table_read_test::LooseTable t;
    const std::string text = c.postgres() ? "TEXT" : "TEXT COLLATE NOMINA";
    make_loose(c, "CODIGO " + text + ", CUENTA INTEGER, FECHA TEXT", "'A1', 7, '20250131'");
    ASSERT_TRUE(t.open()) << rt::driver_message();
    const auto read = [&](const std::string& sql) {
        t.clear();
        EXPECT_TRUE(t.send_sql(sql)) << sql << " " << rt::driver_message();
        EXPECT_TRUE(t.next()) << sql;
        return t.row();
    };
    const std::string all = "SELECT * FROM SUELTA", some = "SELECT CUENTA, CODIGO FROM SUELTA";
    EXPECT_EQ(read(all), "A1/7/20250131");
    EXPECT_EQ(read(some), "A1/7/");
    // Made again by this connection with its columns in another order (as a database of an
    // older build holds them), then forgotten as a change of the schema does.
    make_loose(c, "FECHA TEXT, CUENTA INTEGER, CODIGO " + text, "'20250228', 8, 'B2'");
    c.forget_tables();
    EXPECT_EQ(read(all), "B2/8/20250228");
    EXPECT_EQ(read(some), "B2/8/");
    // Made again by another connection, in the declared order, and nothing forgotten here:
    // SQLite compiles the kept statement again at its step, and its rows land by the columns
    // it has then (a server refuses a kept statement whose columns changed).
    if (!c.postgres()) {
        std::thread([&] {
            make_loose(rt::thread_connection(), "CODIGO " + text + ", CUENTA INTEGER, FECHA TEXT",
                       "'C3', 9, '20250315'");
        }).join();
        EXPECT_EQ(read(all), "C3/9/20250315");
        EXPECT_EQ(read(some), "C3/9/");
    }
    t.close();
    ASSERT_TRUE(c.exec("DROP TABLE SUELTA"));
}

TEST_F(TableReadTest, AKeptReadGoesThroughItsRowsWhenItsLoopMakesTheTableForgetThem) {
    rt::Connection& c = rt::thread_connection();
    const std::string sql = "SELECT * FROM EMP WHERE EMP.EMPLEADO <= 'E003' ORDER BY EMP.EMPLEADO";
    rt::KeptReadsHere kept(EMP);
    std::string first;
    ASSERT_TRUE(EMP.send_sql(sql)) << rt::driver_message();
    while (EMP.next()) first += EMP.EMPLEADO.clip() + ";";
    ASSERT_EQ(first, "E001;E002;E003;");
    // Answered from what the table kept; each row's add in the loop forgets it all.
    const long long sent = c.statements_sent();
    ASSERT_TRUE(EMP.send_sql(sql));
    EXPECT_EQ(c.statements_sent(), sent);
    std::string looped;
    while (EMP.next()) {
        const std::string code = EMP.EMPLEADO.clip();
        looped += code + ";";
        EMP.clear();
        EMP.EMPLEADO = "X" + code;
        EMP.NOMBRE = "Copia";
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    EXPECT_EQ(looped, first);
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    // Read again from the database, which has the rows added.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "8");
    ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP WHERE EMP.EMPLEADO > 'X' ORDER BY EMP.EMPLEADO"));
    std::string added;
    while (EMP.next()) added += EMP.EMPLEADO.clip() + ";";
    EXPECT_EQ(added, "XE001;XE002;XE003;");
}

TEST_F(TableReadTest, EachFetchLandsItsOwnRowWhateverTheFetchBeforeHeld) {
    // Names of every length, an empty one and none: each fetch lands its own row whole, in
    // the room the fetch before used; a missing row leaves the key as asked.
    ASSERT_TRUE(
        WDUM.send_sql("UPDATE EMP SET NOMBRE = 'José Ñuñez Peña de Ávila', DOCTO_IDENT = "
                      "'1020304050' WHERE EMPLEADO = 'E001'"));
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Ana' WHERE EMPLEADO = 'E002'"));
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = '' WHERE EMPLEADO = 'E003'"));
    struct Case {
        const char* code;
        bool found;
        const char* name;
        const char* document;
    };
    const std::vector<Case> cases = {
        {"E001", true, "José Ñuñez Peña de Ávila", "1020304050"},
        {"E002", true, "Ana", ""},
        {"E009", false, "", ""},
        {"E003", true, "", ""},
        {"E001", true, "José Ñuñez Peña de Ávila", "1020304050"},
    };
    for (int round = 0; round < 2; ++round) {
        // Once as each fetch goes to the database, once as the table keeps them.
        std::optional<rt::KeptReadsHere> kept;
        if (round == 1) kept.emplace(EMP);
        for (const Case& k : cases) {
            EMP.clear();
            EMP.EMPLEADO = k.code;
            EXPECT_EQ(EMP.get(EMP.EMPLLAVE), k.found) << k.code << " round " << round;
            EXPECT_EQ(EMP.EMPLEADO.clip(), k.code);
            EXPECT_EQ(EMP.NOMBRE.clip(), k.name) << k.code << " round " << round;
            EXPECT_EQ(EMP.DOCTO_IDENT.clip(), k.document) << k.code << " round " << round;
        }
    }
}

TEST_F(TableReadTest, AKnownRowAnswersAFetchByAKeyOnlyWhenItAloneHasTheKeysValues) {
    // E001's salary rows: one of 1 March, two of 1 June, one of 1 September written in
    // another spelling (on SQLite: it lands as that date, a fetch by the date's text does not
    // find it), one of 1 December.
    ASSERT_TRUE(HSL.open());
    const auto add = [](const char* employee, rt::Date date, double salary) {
        HSL.clear();
        HSL.EMPLEADO = employee;
        HSL.F_AUMENTO = date;
        HSL.SALARIO = salary;
        HSL.TPSALARIO = "N";
        EXPECT_TRUE(HSL.add()) << rt::driver_message();
        return HSL.CNSHSL;
    };
    const rt::Date march = rt::make_date(3, 1, 2026), june = rt::make_date(6, 1, 2026),
                   september = rt::make_date(9, 1, 2026), december = rt::make_date(12, 1, 2026);
    const std::int32_t first = add("E001", march, 1000);
    const std::int32_t twin = add("E001", june, 2000);
    add("E001", june, 2100);
    const std::int32_t stored = add("E001", september, 3000);
    add("E001", december, 4000);
    add("E002", march, 5000);
    const bool server = rt::thread_connection().postgres();
    if (!server) {
        ASSERT_TRUE(WDUM.send_sql("UPDATE HSL SET F_AUMENTO = '2026-09' || '-01' WHERE CNSHSL = " +
                                  std::to_string(stored)));
    }
    // The row landed by its number, kept; then the fetch by (employee, date) answered by it.
    const auto landed = [](std::int32_t number, rt::BufferCopy& copy) {
        HSL.clear();
        HSL.CNSHSL = number;
        EXPECT_TRUE(HSL.get(HSL.HSLLLAVE0)) << number;
        HSL.keep_buffer(copy);
        return HSL.current_row();
    };
    const auto known = [](const rt::BufferCopy& copy, long long row, rt::Date date) {
        HSL.clear();
        HSL.EMPLEADO = "E001";
        HSL.F_AUMENTO = date;
        return HSL.get_known_row(*HSL.HSLLLAVE, copy, row);
    };
    rt::BufferCopy copy;
    const long long row = landed(first, copy);
    rt::set_error(rt::kRecordNotFound);
    const long long sent = rt::thread_connection().statements_sent();
    ASSERT_EQ(known(copy, row, march), !server);
    if (!server) {
        // As the fetch leaves it: the row, its number, no error, one statement counted.
        const rt::RecordSnapshot answered = HSL.snapshot();
        EXPECT_EQ(rt::error_code(), rt::kNoError);
        EXPECT_EQ(HSL.current_row(), row);
        EXPECT_EQ(rt::thread_connection().statements_sent(), sent + 1);
        HSL.clear();
        HSL.EMPLEADO = "E001";
        HSL.F_AUMENTO = march;
        ASSERT_TRUE(HSL.get(HSL.HSLLLAVE));
        EXPECT_EQ(HSL.snapshot(), answered);
        EXPECT_EQ(HSL.CNSHSL, first);
        EXPECT_EQ(HSL.SALARIO, 1000);
    } else {
        EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    }
    // Not answered, the buffer and the error state as they were: a date two rows share, a
    // date of another row, a date no row has, a row stored otherwise than its fetch's text.
    struct Case {
        const char* what;
        std::int32_t number;
        rt::Date date;
    };
    const std::vector<Case> refused = {{"two rows", twin, june},
                                       {"another row's date", first, december},
                                       {"no row", first, rt::make_date(4, 1, 2026)},
                                       {"spelled otherwise", stored, september}};
    for (const Case& k : refused) {
        rt::BufferCopy other;
        const long long number = landed(k.number, other);
        rt::set_error(rt::kRecordNotFound);
        EXPECT_FALSE(known(other, number, k.date)) << k.what;
        EXPECT_EQ(rt::error_code(), rt::kRecordNotFound) << k.what;
        EXPECT_EQ(HSL.F_AUMENTO, k.date) << k.what;
        EXPECT_EQ(HSL.SALARIO, 0) << k.what;
    }
    if (!server) {
        rt::BufferCopy other;
        landed(stored, other);
        EXPECT_EQ(HSL.F_AUMENTO, september);
        HSL.clear();
        HSL.EMPLEADO = "E001";
        HSL.F_AUMENTO = september;
        EXPECT_FALSE(HSL.get(HSL.HSLLLAVE));
    }
    // A fetch the table keeps is answered by what it keeps.
    {
        rt::KeptReadsHere kept(HSL);
        HSL.clear();
        HSL.EMPLEADO = "E001";
        HSL.F_AUMENTO = march;
        ASSERT_TRUE(HSL.get(HSL.HSLLLAVE));
        EXPECT_FALSE(known(copy, row, march));
    }
}

TEST_F(TableReadTest, OneTextChangedInPlaceAndSentAgainGivesTheRowsOfItsNewValues) {
    // The caller's text at the same place, of the same length, with another value each time.
    std::string sql = "SELECT * FROM EMP WHERE EMP.EMPLEADO = 'E00?'";
    const std::size_t digit = sql.find('?');
    const char* const at = sql.data();
    for (int round = 0; round < 2; ++round) {
        std::optional<rt::KeptReadsHere> kept;
        if (round == 1) kept.emplace(EMP);
        for (const char d : std::string("12131")) {
            sql[digit] = d;
            ASSERT_EQ(sql.data(), at);
            ASSERT_TRUE(EMP.send_sql(sql)) << rt::driver_message();
            ASSERT_TRUE(EMP.next()) << sql;
            EXPECT_EQ(EMP.NOMBRE.clip(), std::string("Nombre E00") + d) << "round " << round;
            EXPECT_FALSE(EMP.next());
            EXPECT_EQ(EMP.last_sql(), sql);
        }
    }
}

TEST(NormalizeStatement, TakesOutTheValuesOnly) {
    struct Case {
        const char* sql;
        const char* text;
        std::vector<std::string> literals;
    };
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = 'x' AND B IN ('y','z')",
         "SELECT * FROM T WHERE A = ?1 AND B IN (?2,?3)",
         {"x", "y", "z"}},
        {"SELECT 'it''s' FROM T", "SELECT ?1 FROM T", {"it's"}},
        // A word glued to the closing quote stays a word of its own.
        {"SELECT A FROM T WHERE C = '5'ORDER BY A",
         "SELECT A FROM T WHERE C = ?1 ORDER BY A",
         {"5"}},
        {"UPDATE T SET A = 'b' WHERE C LIKE 'd%'",
         "UPDATE T SET A = ?1 WHERE C LIKE ?2",
         {"b", "d%"}},
        // Names spelled as texts, typed literals and comments stay as they are.
        {"SELECT SUM(A) AS 'Total', B 'Otro' FROM T",
         "SELECT SUM(A) AS 'Total', B 'Otro' FROM T",
         {}},
        {"SELECT N'x', X'00' FROM T", "SELECT N'x', X'00' FROM T", {}},
        {"SELECT A FROM T -- 'c'\nWHERE B = 'd'", "SELECT A FROM T -- 'c'\nWHERE B = ?1", {"d"}},
        {"SELECT \"a'b\" FROM T WHERE C = 'e'", "SELECT \"a'b\" FROM T WHERE C = ?1", {"e"}},
        // Statements that take no parameters, and texts with parameters of their own.
        {"CREATE TABLE X (A TEXT DEFAULT '')", "CREATE TABLE X (A TEXT DEFAULT '')", {}},
        {"SELECT * FROM T WHERE A = ? AND B = 'c'", "SELECT * FROM T WHERE A = ? AND B = 'c'", {}},
    };
    for (const auto& c : cases) {
        rt::NormalizedStatement n = rt::normalize_statement(c.sql);
        EXPECT_EQ(n.text, c.text) << c.sql;
        EXPECT_EQ(n.literals, c.literals) << c.sql;
    }
}

// The text SQLite is given for a statement (rewritten, then its values taken out) and the
// values bound to it, for statements of every kind the run sends and their edges.
TEST(NormalizeStatement, TheTextSentAndItsValues) {
    struct Case {
        const char* sql;
        const char* text;
        std::vector<std::string> literals;
    };
    const Case cases[] = {
        // The keywords before a value in any case; a value after any other word stays.
        {"  select 'a' from t where b like 'c' or d is 'e' and f not between 'g' and 'h'",
         "  select ?1 from t where b like ?2 or d is ?3 and f not between ?4 and ?5",
         {"a", "c", "e", "g", "h"}},
        {"SELECT A AS 'x', B 'y' FROM T WHERE C = ''",
         "SELECT A AS 'x', B 'y' FROM T WHERE C = ?1",
         {""}},
        {"Select CAD.AGRUPACION,CAD.CONCEPTO from CAD  WHERE CAD.AGRUPACION = 'BASE' AND "
         "CAD.CONCEPTO > ' ' ORDER BY CAD.CONCEPTO",
         "Select CAD.AGRUPACION,CAD.CONCEPTO from CAD  WHERE CAD.AGRUPACION = ?1 AND "
         "CAD.CONCEPTO > ?2 ORDER BY CAD.CONCEPTO",
         {"BASE", " "}},
        // Quotes inside a value, a value that is not closed, values glued to a word or after
        // a closing parenthesis, and ones inside quoted names and comments.
        {"SELECT * FROM T WHERE A = 'o''b''' AND B = ''''",
         "SELECT * FROM T WHERE A = ?1 AND B = ?2",
         {"o'b'", "'"}},
        {"SELECT * FROM T WHERE A = 'x' AND B = 'open",
         "SELECT * FROM T WHERE A = ?1 AND B = 'open",
         {"x"}},
        {"SELECT X'0A', (A) 'b' FROM T WHERE C = 'd'",
         "SELECT X'0A', (A) 'b' FROM T WHERE C = ?1",
         {"d"}},
        {"SELECT [a 'b'], `c'`, \"d\" 'e' FROM T /* 'f' */ WHERE G = 'h' --'i'",
         "SELECT [a 'b'], `c'`, \"d\" 'e' FROM T /* 'f' */ WHERE G = ?1 --'i'",
         {"h"}},
        // Every blank of the C locale; words with "_", digits and letters outside ASCII.
        {"\r\n select\tA\vFROM T\fWHERE B =\r'x' AND C_1Ñ 'y' OR D = Ñ'z'",
         "\r\n select\tA\vFROM T\fWHERE B =\r?1 AND C_1Ñ 'y' OR D = Ñ'z'",
         {"x"}},
        // Every statement that changes rows; rewritten words before the values are taken.
        {"insert into T (A, B) values ('x', 'y')",
         "insert into T (A, B) values (?1, ?2)",
         {"x", "y"}},
        {"DELETE NVN WHERE NVN.ANO = '2026'", "DELETE FROM NVN WHERE NVN.ANO = ?1", {"2026"}},
        {"UPDATE T SET A = ISNULL(B, 'z') WHERE C = N'ñ'",
         "UPDATE T SET A = IFNULL(B, ?1) WHERE C = ?2",
         {"z", "ñ"}},
        {"WITH Q AS (SELECT 'a' AS K) SELECT * FROM Q",
         "WITH Q AS (SELECT ?1 AS K) SELECT * FROM Q",
         {"a"}},
        {"SELECT A + 'b' FROM T", "SELECT NOMINA_ADD(A, ?1) FROM T", {"b"}},
        {"select a from t where f <= '2025/03/01 00:00:00'",
         "select a from t where f <= ?1",
         {"20250301"}},
        // Texts whose values stay: other statements, own parameters, no values at all.
        {"PRAGMA user_version = '3'", "PRAGMA user_version = '3'", {}},
        {"SELECTED = 'a'", "SELECTED = 'a'", {}},
        {"'a'", "'a'", {}},
        {"SELECT * FROM T WHERE A = :x AND B = 'c'",
         "SELECT * FROM T WHERE A = :x AND B = 'c'",
         {}},
        {"SELECT * FROM T WHERE A = 'c' AND B = @x",
         "SELECT * FROM T WHERE A = 'c' AND B = @x",
         {}},
        {"SELECT COUNT(*) FROM T", "SELECT COUNT(*) FROM T", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        rt::NormalizedStatement n = rt::normalize_statement(rt::adapt_statement(c.sql, false));
        EXPECT_EQ(n.text, c.text) << c.sql;
        EXPECT_EQ(n.literals, c.literals) << c.sql;
    }
}

TEST_F(TableReadTest, ATransactionKeepsAllTheWritesOrNone) {
    // Committed: both rows; undone: neither (also nested in an outer one).
    EXPECT_TRUE(rt::in_transaction([] {
        add_employee("T001");
        add_employee("T002");
        return true;
    }));
    EXPECT_FALSE(rt::in_transaction([] {
        add_employee("T003");
        EMP.clear();
        EMP.EMPLEADO = "T001";  // a repeated key
        return EMP.add();
    }));
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);  // the writes' own failure
    {
        rt::Transaction outer;
        ASSERT_TRUE(outer.active());
        add_employee("T004");
        {
            rt::Transaction inner;
            ASSERT_TRUE(inner.active());
            add_employee("T005");
        }  // undone: not committed
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO FROM EMP WHERE EMPLEADO LIKE 'T%' ORDER BY EMPLEADO", "{}", ","),
              "T001,T002,T004");
}

// A savepoint taken at its first write costs nothing when its scope only reads; once taken
// it undoes what the scope wrote, as one taken at once does, nested ones included.
TEST_F(TableReadTest, ASavepointAtTheFirstWriteIsTakenOnlyForAWrite) {
    using Begin = rt::Transaction::Begin;
    rt::Connection& c = db();
    rt::Transaction outer(c, Begin::AtFirstWrite);
    ASSERT_TRUE(outer.active());
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "5");  // prepared before it is counted
    {
        const long long sent = c.statements_sent(), trips = c.round_trips();
        rt::Transaction unit(c, Begin::AtFirstWrite);
        ASSERT_TRUE(unit.active());
        EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "5");
        ASSERT_TRUE(unit.commit());
        // The read alone, in one request on a server; on SQLite the begin still waits.
        EXPECT_EQ(c.statements_sent() - sent, 1);
        EXPECT_EQ(c.round_trips() - trips, c.postgres() ? 1 : 0);
        EXPECT_EQ(c.begin_pending(), !c.postgres());
    }
    {
        rt::Transaction unit(c, Begin::AtFirstWrite);
        const long long trips = c.round_trips();
        add_employee("T001");
        // On a server the savepoint goes in the write's own request.
        EXPECT_EQ(c.round_trips() - trips, c.postgres() ? 1 : 0);
        ASSERT_TRUE(unit.commit()) << rt::driver_message();
    }
    {
        rt::Transaction unit(c, Begin::AtFirstWrite);
        EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "6");
        add_employee("T002");
        unit.rollback();  // T002 only
    }
    {
        rt::Transaction unit(c, Begin::AtFirstWrite);
        add_employee("T003");
        {
            rt::Transaction inner(c);  // taken at once, after the unit's
            ASSERT_TRUE(inner.active());
            add_employee("T004");
        }  // undone: T004 only
        ASSERT_TRUE(unit.commit()) << rt::driver_message();
    }
    {
        rt::Transaction unit(c, Begin::AtFirstWrite);
        {
            // Both wait; the inner one's write takes the unit's savepoint first.
            rt::Transaction inner(c, Begin::AtFirstWrite);
            add_employee("T005");
            ASSERT_TRUE(inner.commit()) << rt::driver_message();
        }
        EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'T005'"), "1");
    }  // undone with what the inner one kept
    {
        rt::Transaction unit(c, Begin::AtFirstWrite);
        {
            rt::Transaction inner(c, Begin::AtFirstWrite);
            EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "7");
        }  // nothing taken, nothing to undo
        add_employee("T006");
        ASSERT_TRUE(unit.commit()) << rt::driver_message();
    }
    ASSERT_TRUE(outer.commit()) << rt::driver_message();
    EXPECT_FALSE(c.in_transaction());
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO FROM EMP WHERE EMPLEADO LIKE 'T%' ORDER BY EMPLEADO", "{}", ","),
              "T001,T003,T006");
}

// A statement of two tables sent through the first: each column lands in the buffer of the
// table it comes from, so that the columns both have (EMPLEADO, DOCTO_IDENT, NOMBRE) reach
// their own; a computed column lands nowhere.
TEST_F(TableReadTest, AJoinedReadFillsEachTablesBufferWithItsOwnColumns) {
    ASSERT_TRUE(db().exec("UPDATE EMP SET DOCTO_IDENT = 'D-' || EMPLEADO, APELLIDO = 'Ap'"));
    ASSERT_TRUE(AMA.open());
    for (const char* code : {"E002", "E004"}) {
        AMA.clear();
        AMA.EMPLEADO = code;
        AMA.DOCTO_IDENT = std::string("R-") + code;
        AMA.NOMBRE = "Registro";
        AMA.SAL_BAS = 1234.5;
        ASSERT_TRUE(AMA.add()) << rt::driver_message();
    }
    // Read whole and read as the loop asks for the rows, each row lands the same way.
    for (const bool streaming : {false, true}) {
        SCOPED_TRACE(streaming ? "streaming" : "whole");
        const std::string sql =
            "SELECT * FROM AMA INNER JOIN EMP ON AMA.EMPLEADO = "
            "EMP.EMPLEADO  WHERE AMA.SAL_BAS > 0 ORDER BY AMA.EMPLEADO";
        ASSERT_TRUE(streaming ? AMA.send_sql_joined_streaming(sql, {&EMP})
                              : AMA.send_sql_joined(sql, {&EMP}))
            << rt::driver_message();
        std::vector<std::string> read;
        while (AMA.next()) {
            read.push_back(AMA.EMPLEADO.clip() + " " + AMA.DOCTO_IDENT.clip() + " " +
                           AMA.NOMBRE.clip() + " " + rt::num_text(AMA.SAL_BAS) + " | " +
                           EMP.EMPLEADO.clip() + " " + EMP.DOCTO_IDENT.clip() + " " +
                           EMP.NOMBRE.clip() + " " + EMP.APELLIDO.clip());
        }
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
        EXPECT_EQ(read, (std::vector<std::string>{
                            "E002 R-E002 Registro 1234.5 | E002 D-E002 Nombre E002 Ap",
                            "E004 R-E004 Registro 1234.5 | E004 D-E004 Nombre E004 Ap"}));
    }
    // A computed column and a column of a table not given land nowhere.
    EMP.clear();
    ASSERT_TRUE(
        AMA.send_sql_joined("SELECT AMA.EMPLEADO, 'X' AS DOCTO_IDENT, EMP.NOMBRE FROM AMA "
                            "INNER JOIN EMP ON AMA.EMPLEADO = EMP.EMPLEADO WHERE "
                            "AMA.EMPLEADO = 'E004'",
                            {}));
    AMA.clear();
    ASSERT_TRUE(AMA.next());
    EXPECT_EQ(AMA.EMPLEADO.clip(), "E004");
    EXPECT_TRUE(AMA.DOCTO_IDENT.blank());
    EXPECT_TRUE(AMA.NOMBRE.blank());
    EXPECT_TRUE(EMP.NOMBRE.blank());
    AMA.close();
}

}  // namespace
