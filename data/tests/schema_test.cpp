#include "data/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/vsv.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(Schema, MadeTwiceKeepsTheRowsAndAnOldDatabaseGainsTheNewColumns) {
    testkit::TempDir dir;
    rt::Connection& c = rt::process_connection();
    ASSERT_TRUE(c.open(dir.file("old.db")));
    // A database made by an older build: VSV without a column in the middle and the last
    // two, with a row.
    ASSERT_TRUE(
        c.exec("CREATE TABLE VSV (CNSVSV INTEGER PRIMARY KEY AUTOINCREMENT, IDVARIABLE TEXT, "
               "RELACION TEXT, ARGUMENTO TEXT, DESCRIPCION TEXT, TP_VARIABLE TEXT, DATO TEXT, "
               "PROCESO TEXT)"));
    ASSERT_TRUE(
        c.exec("INSERT INTO VSV (IDVARIABLE, RELACION, ARGUMENTO, DATO, PROCESO) "
               "VALUES ('Liq:Debug', 'No', 'No', '1', 'Liq:Run')"));
    ASSERT_TRUE(data::ensure_schema(c)) << rt::driver_message();
    ASSERT_TRUE(data::ensure_schema(c)) << rt::driver_message();  // and again: nothing changes
    auto cols = data::existing_columns(c, "VSV");
    EXPECT_TRUE(has(cols, "DATO_DF"));
    EXPECT_TRUE(has(cols, "PRIORIDAD"));
    ASSERT_TRUE(VSV.open());
    VSV.clear();
    VSV.CNSVSV = 1;
    ASSERT_TRUE(VSV.get(VSV.VSVLLAVE0));
    EXPECT_EQ(VSV.IDVARIABLE.clip(), "Liq:Debug");
    EXPECT_EQ(VSV.DATO.clip(), "1");
    EXPECT_TRUE(VSV.DATO_DF.blank());  // a new text column reads empty, never NULL
    EXPECT_EQ(VSV.PRIORIDAD, 0);
    // A whole-row statement lands the columns by name, though the added one is last.
    VSV.clear();
    ASSERT_TRUE(VSV.send_sql("SELECT * FROM VSV"));
    ASSERT_TRUE(VSV.next());
    EXPECT_EQ(VSV.DATO.clip(), "1");
    EXPECT_EQ(VSV.PROCESO.clip(), "Liq:Run");
    EXPECT_EQ(VSV.VIGENCIA, 0);
    VSV.close();
    // Every declared table (but the work tables) exists, with the indexes of its keys.
    for (rt::Table* t : data::all_tables()) {
        if (!t->work_table()) {
            EXPECT_TRUE(c.table_exists(t->name())) << t->name();
        }
    }
    c.close();
}

// ---- A database made by an older declaration ---------------------------------------------

// Every answer of a statement, one text per row, the columns separated by "|".
std::vector<std::string> rows(rt::Connection& c, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(c.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(c.handle());
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            row += (i ? "|" : "") + std::string(t ? t : "NULL");
        }
        out.push_back(row);
    }
    sqlite3_finalize(st);
    return out;
}

// The whole database: every object's definition and every row of every table.
std::vector<std::string> everything(rt::Connection& c) {
    std::vector<std::string> out;
    for (const auto& object :
         rows(c, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name")) {
        out.push_back(object);
        if (object.rfind("table|", 0) != 0) continue;
        const std::string name = object.substr(6, object.find('|', 6) - 6);
        for (const auto& r : rows(c, "SELECT * FROM " + name + " ORDER BY rowid")) {
            out.push_back("  " + r);
        }
    }
    return out;
}

std::string index_sql(rt::Connection& c, const std::string& name) {
    const auto r = rows(c, "SELECT sql FROM sqlite_master WHERE name = '" + name + "'");
    return r.empty() ? "" : r[0];
}

bool mentions(const std::vector<std::string>& lines, const std::string& words) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(words) != std::string::npos; });
}

class SchemaUpgrade : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(c_.open(dir_.file("old.db"))) << rt::driver_message();
        rt::use_connection(nullptr);
    }
    void TearDown() override {
        for (rt::Table* t : data::all_tables()) t->close();
        c_.close();
    }
    void old(const std::string& sql) { ASSERT_TRUE(c_.exec(sql)) << sql << rt::driver_message(); }

    testkit::TempDir dir_;
    rt::Connection& c_ = rt::process_connection();
};

TEST_F(SchemaUpgrade, ATableIsMadeAgainInDeclarationOrderWithEveryRowAndItsKeysAsDeclared) {
    // CAD as an older declaration made it: DESCRIPCION (in the middle) missing, PORCENT as
    // text, a column the declaration no longer has, and its key CADLLAVE on AGRUPACION
    // alone and not unique. A unique index the declaration no longer has, and one made by
    // hand.
    const std::string text = " TEXT COLLATE NOMINA NOT NULL DEFAULT ''";
    old("CREATE TABLE CAD (AGRUPACION" + text + ", CONCEPTO" + text +
        ", SIGNO TEXT, PORCENT TEXT, ANTIGUA TEXT NOT NULL)");
    old("INSERT INTO CAD VALUES ('BASE', '001', '+', '100', 'x'), ('BASE', '002', '-', '50.5', "
        "'y'), ('PRIMA', '001', NULL, '12', 'z')");
    old("DELETE FROM CAD WHERE CONCEPTO = '002'");  // row numbers with a gap
    old("INSERT INTO CAD VALUES ('PRIMA', '003', '+', '1', 'w')");
    old("CREATE INDEX CAD_CADLLAVE ON CAD (AGRUPACION)");
    old("CREATE UNIQUE INDEX CAD_CADVIEJA ON CAD (CONCEPTO, SIGNO)");
    old("CREATE INDEX CAD_POR_SIGNO_A_MANO ON CAD (SIGNO)");
    old("CREATE INDEX POR_SIGNO ON CAD (SIGNO)");
    const auto before = rows(c_, "SELECT rowid, AGRUPACION, CONCEPTO FROM CAD ORDER BY rowid");

    const data::SchemaUpgrade up = data::upgrade_schema(c_);
    ASSERT_TRUE(up.ok) << rt::driver_message();
    EXPECT_FALSE(up.created);
    EXPECT_EQ(up.version_before, 0);
    EXPECT_EQ(up.version_after, data::schema_version());
    std::vector<std::string> cad;
    std::copy_if(up.changes.begin(), up.changes.end(), std::back_inserter(cad),
                 [](const std::string& l) { return l.rfind("CAD: ", 0) == 0; });
    ASSERT_EQ(cad.size(), 4u) << ::testing::PrintToString(up.changes);
    EXPECT_EQ(cad[0],
              "CAD: made again in declaration order (column DESCRIPCION missing, column SIGNO "
              "stored as 'SIGNO TEXT', declared 'SIGNO TEXT COLLATE NOMINA NOT NULL DEFAULT ''', "
              "column PORCENT stored as 'PORCENT TEXT', declared 'PORCENT REAL NOT NULL "
              "DEFAULT 0' and 1 more)");
    EXPECT_EQ(std::vector<std::string>(cad.begin() + 1, cad.end()),
              (std::vector<std::string>{
                  "CAD: index CAD_CADLLAVE made again as its key declares it (it was 'CREATE "
                  "INDEX CAD_CADLLAVE ON CAD (AGRUPACION)')",
                  "CAD: index CAD_CADVIEJA dropped, no key declares it (it was 'CREATE UNIQUE "
                  "INDEX CAD_CADVIEJA ON CAD (CONCEPTO, SIGNO)')",
                  "CAD: index CAD_POR_SIGNO_A_MANO dropped, no key declares it (it was 'CREATE "
                  "INDEX CAD_POR_SIGNO_A_MANO ON CAD (SIGNO)')"}));
    EXPECT_TRUE(mentions(up.changes, "CPT: table made"));
    EXPECT_FALSE(mentions(up.changes, "CPT: index")) << "a new table's indexes are no change";

    EXPECT_EQ(data::existing_columns(c_, "CAD"),
              (std::vector<std::string>{"AGRUPACION", "CONCEPTO", "DESCRIPCION", "SIGNO", "PORCENT",
                                        "CAMPO2", "ANTIGUA"}));
    // Every row, under its own row number, with its values; what it lacked takes the
    // defaults (text never NULL), the column no longer declared keeps its values.
    EXPECT_EQ(rows(c_, "SELECT rowid, * FROM CAD ORDER BY rowid"),
              (std::vector<std::string>{"1|BASE|001||+|100.0||x", "3|PRIMA|001|||12.0||z",
                                        "4|PRIMA|003||+|1.0||w"}));
    EXPECT_EQ(rows(c_, "SELECT rowid, AGRUPACION, CONCEPTO FROM CAD ORDER BY rowid"), before);
    // The key as declared; the index made by hand is kept, the stale one of the table gone.
    EXPECT_EQ(index_sql(c_, "CAD_CADLLAVE"),
              "CREATE UNIQUE INDEX CAD_CADLLAVE ON CAD (AGRUPACION,CONCEPTO)");
    EXPECT_EQ(index_sql(c_, "POR_SIGNO"), "CREATE INDEX POR_SIGNO ON CAD (SIGNO)");
    EXPECT_EQ(index_sql(c_, "CAD_CADVIEJA"), "");

    // The table reads and writes as declared.
    ASSERT_TRUE(CAD.open()) << rt::driver_message();
    CAD.clear();
    CAD.AGRUPACION = "base ";
    CAD.CONCEPTO = "001";
    ASSERT_TRUE(CAD.get(CAD.CADLLAVE)) << rt::driver_message();
    EXPECT_EQ(CAD.PORCENT, 100);
    EXPECT_EQ(CAD.SIGNO.str(), "+");
    CAD.clear();
    CAD.AGRUPACION = "BASE";
    CAD.CONCEPTO = "001";
    EXPECT_FALSE(CAD.add()) << "the key is unique now";
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);
    CAD.close();

    // The version is recorded once; a second upgrade changes nothing and records nothing.
    EXPECT_EQ(data::stored_schema_version(c_), data::schema_version());
    const auto recorded = everything(c_);
    const data::SchemaUpgrade again = data::upgrade_schema(c_);
    ASSERT_TRUE(again.ok) << rt::driver_message();
    EXPECT_TRUE(again.changes.empty()) << ::testing::PrintToString(again.changes);
    EXPECT_EQ(everything(c_), recorded);
    const auto history = rows(c_, "SELECT VERSION, CHANGES FROM NOMINA_SCHEMA");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_NE(history[0].find("CAD: made again"), std::string::npos) << history[0];
}

// A database made before the run tables' lookup indexes were declared gets them, each said,
// with its rows kept; an index made by hand beside them stays.
TEST_F(SchemaUpgrade, TheRunTablesLookupIndexesAreMadeOnAnOlderDatabase) {
    ASSERT_TRUE(data::upgrade_schema(c_).ok) << rt::driver_message();
    old("INSERT INTO MEFT (EMPLEADO, ANO, MES, PERIODO, CONCEPTO) VALUES ('E001', '2026', '12', "
        "'1', '1020')");
    const std::vector<std::string> lookups = {
        "MEFT_MEFTEMPLEADO", "LQD_LQDENCABEZADO", "APEC_APECEMPLEADO", "MSP_MSPEMPLEADO",
        "NVS_NVSDOCTO",      "NVS_NVSEMPLEADO",   "FCT_FCTLOTE",       "MCH_MCHCABECERA",
        "MCN_MCNEMPLEADO",   "MCN_MCNPROVISION"};
    for (const std::string& index : lookups) old("DROP INDEX " + index);
    old("CREATE INDEX MEFT_CONCEPTO ON MEFT (CONCEPTO)");

    const data::SchemaUpgrade up = data::upgrade_schema(c_);
    ASSERT_TRUE(up.ok) << rt::driver_message();
    EXPECT_TRUE(mentions(up.changes, "MEFT: index MEFT_MEFTEMPLEADO made"))
        << ::testing::PrintToString(up.changes);
    for (const std::string& index : lookups) {
        const std::string table = index.substr(0, index.find('_'));
        EXPECT_TRUE(mentions(up.changes, table + ": index " + index + " made")) << index;
    }
    EXPECT_EQ(index_sql(c_, "MEFT_MEFTEMPLEADO"),
              "CREATE INDEX MEFT_MEFTEMPLEADO ON MEFT (EMPLEADO,ANO,MES,PERIODO,CONCEPTO)");
    EXPECT_EQ(rows(c_, "SELECT EMPLEADO, CONCEPTO FROM MEFT"),
              (std::vector<std::string>{"E001|1020"}));
    // What the upgrade removes it says: the index made by hand under the table's own name
    // went with a line of its own.
    EXPECT_TRUE(mentions(up.changes, "MEFT: index MEFT_CONCEPTO dropped, no key declares it"));

    // Up to date: a second upgrade changes nothing.
    const data::SchemaUpgrade again = data::upgrade_schema(c_);
    ASSERT_TRUE(again.ok) << rt::driver_message();
    EXPECT_TRUE(again.changes.empty()) << ::testing::PrintToString(again.changes);
}

// A start on a schema left as this build made it changes nothing and waits for no writer;
// whatever was changed by hand since is found and mended as on any older database.
TEST_F(SchemaUpgrade, AStartOnAnUpToDateSchemaWaitsForNoWriterAndFindsEveryChangeByHand) {
    const std::string text = " TEXT COLLATE NOMINA NOT NULL DEFAULT ''";
    struct Case {
        std::vector<std::string> by_hand;
        const char* says;  // a line of the upgrade's changes; null: none
    } cases[] = {
        {{}, nullptr},
        {{"CREATE INDEX A_MANO ON CAD (SIGNO)"}, nullptr},     // not the table's own: kept
        {{"ALTER TABLE CAD ADD COLUMN EXTRA TEXT"}, nullptr},  // kept after the declared ones
        {{"DROP INDEX CAD_CADLLAVE"}, "CAD: index CAD_CADLLAVE made"},
        {{"DROP INDEX CAD_CADLLAVE",
          "CREATE UNIQUE INDEX CAD_CADLLAVE ON CAD (CONCEPTO,AGRUPACION)"},
         "CAD: index CAD_CADLLAVE made again as its key declares it"},
        {{"CREATE INDEX CAD_A_MANO ON CAD (SIGNO)"}, "CAD: index CAD_A_MANO dropped"},
        {{"DROP TABLE CAD"}, "CAD: table made"},
        {{"DROP TABLE CAD", "CREATE TABLE CAD (AGRUPACION" + text + ", CONCEPTO" + text +
                                ", DESCRIPCION" + text + ", SIGNO" + text + ", PORCENT" + text +
                                ", CAMPO2" + text + ")"},
         "CAD: made again in declaration order (column PORCENT stored as"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.by_hand));
        ASSERT_TRUE(c_.open(dir_.file("db" + std::to_string(++n) + ".db")));
        ASSERT_TRUE(data::upgrade_schema(c_).ok) << rt::driver_message();
        for (const std::string& sql : k.by_hand) old(sql);
        const data::SchemaUpgrade up = data::upgrade_schema(c_);
        ASSERT_TRUE(up.ok) << rt::driver_message();
        if (k.says) {
            EXPECT_TRUE(mentions(up.changes, k.says)) << ::testing::PrintToString(up.changes);
        } else {
            EXPECT_TRUE(up.changes.empty()) << ::testing::PrintToString(up.changes);
        }
        const auto mended = everything(c_);
        EXPECT_TRUE(data::upgrade_schema(c_).changes.empty());
        EXPECT_EQ(everything(c_), mended);
    }
    // A version record lost is recorded again.
    old("DELETE FROM NOMINA_SCHEMA");
    ASSERT_TRUE(data::upgrade_schema(c_).ok) << rt::driver_message();
    EXPECT_EQ(data::stored_schema_version(c_), data::schema_version());

    // Another process in the middle of a transaction that writes: the start needs no write
    // lock (waiting for it would end in a busy database).
    rt::Connection writer;
    ASSERT_TRUE(writer.open(c_.path()));
    ASSERT_TRUE(writer.begin());
    ASSERT_TRUE(writer.exec("INSERT INTO CAD (AGRUPACION, CONCEPTO) VALUES ('X', '1')"));
    EXPECT_TRUE(data::upgrade_schema(c_).ok) << rt::driver_message();
    EXPECT_TRUE(writer.rollback());
}

TEST_F(SchemaUpgrade, IdentitiesKeepTheirValuesOrTakeTheRowNumberAndNeverGoBack) {
    // VSV with its identity, ids 3 and 7 left after deletions of ids up to 9, DESCRIPCION
    // missing; EMP from before it had its identity.
    old("CREATE TABLE VSV (CNSVSV INTEGER PRIMARY KEY AUTOINCREMENT, IDVARIABLE TEXT, "
        "RELACION TEXT, ARGUMENTO TEXT, TP_VARIABLE TEXT, DATO TEXT)");
    for (int id = 1; id <= 9; ++id) {
        old("INSERT INTO VSV (CNSVSV, IDVARIABLE, DATO) VALUES (" + std::to_string(id) +
            ", 'Clave" + std::to_string(id) + "', 'v')");
    }
    old("DELETE FROM VSV WHERE CNSVSV NOT IN (3, 7)");
    old("CREATE TABLE EMP (EMPLEADO TEXT, NOMBRE TEXT)");
    old("INSERT INTO EMP VALUES ('E001', 'Ana'), ('E002', 'Luis'), ('E003', 'Eva')");
    old("DELETE FROM EMP WHERE EMPLEADO = 'E002'");

    ASSERT_TRUE(data::ensure_schema(c_)) << rt::driver_message();
    EXPECT_EQ(rows(c_, "SELECT CNSVSV, IDVARIABLE, DESCRIPCION FROM VSV ORDER BY CNSVSV"),
              (std::vector<std::string>{"3|Clave3|", "7|Clave7|"}));
    EXPECT_EQ(rows(c_, "SELECT CNSEMP, EMPLEADO, NOMBRE FROM EMP ORDER BY CNSEMP"),
              (std::vector<std::string>{"1|E001|Ana", "3|E003|Eva"}));

    ASSERT_TRUE(VSV.open());
    VSV.clear();
    VSV.IDVARIABLE = "Nueva";
    ASSERT_TRUE(VSV.add()) << rt::driver_message();
    EXPECT_EQ(VSV.CNSVSV, 10) << "an id once given is never given again";
    VSV.close();
    ASSERT_TRUE(EMP.open());
    EMP.clear();
    EMP.CNSEMP = 3;
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE0)) << rt::driver_message();
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E003");
    EMP.clear();
    EMP.EMPLEADO = "E004";
    ASSERT_TRUE(EMP.add()) << rt::driver_message();
    EXPECT_EQ(EMP.CNSEMP, 4);
    EMP.close();
}

TEST_F(SchemaUpgrade, ANewUniqueKeyOverRepeatedRowsListsThemAndLeavesTheDatabaseAsItWas) {
    // CAD before its key was unique (and without DESCRIPCION): two rows that the key's
    // collation takes for one (case and trailing blanks do not count), two plainly repeated,
    // and one on its own. Another table that would be made again too.
    old("CREATE TABLE CAD (AGRUPACION TEXT, CONCEPTO TEXT, SIGNO TEXT, PORCENT REAL)");
    old("INSERT INTO CAD VALUES ('BASE', '001', '+', 100), ('PRIMA', '001', '+', 1), "
        "('base ', '001', '-', 50), ('CES', '010', '+', 1), ('CES', '010', '+', 2)");
    old("CREATE INDEX CAD_CADLLAVE ON CAD (AGRUPACION, CONCEPTO)");
    old("CREATE TABLE CPT (CONCEPTO TEXT, DESCRIPCION TEXT)");
    old("INSERT INTO CPT VALUES ('001', 'Sueldo')");
    const auto before = everything(c_);

    rt::clear_error();
    const data::SchemaUpgrade up = data::upgrade_schema(c_);
    EXPECT_FALSE(up.ok);
    EXPECT_FALSE(data::ensure_schema(c_));
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);
    const std::string key =
        "CAD: the unique key CADLLAVE (AGRUPACION, CONCEPTO) cannot be made: 4 rows repeat its "
        "values";
    EXPECT_EQ(up.duplicates, (std::vector<std::string>{
                                 key,
                                 "  rowid 1: AGRUPACION='BASE', CONCEPTO='001'",
                                 "  rowid 3: AGRUPACION='base ', CONCEPTO='001'",
                                 "  rowid 4: AGRUPACION='CES', CONCEPTO='010'",
                                 "  rowid 5: AGRUPACION='CES', CONCEPTO='010'",
                             }));
    EXPECT_NE(rt::driver_message().find("  rowid 3: AGRUPACION='base ', CONCEPTO='001'"),
              std::string::npos)
        << rt::driver_message();
    EXPECT_EQ(everything(c_), before) << "nothing was changed, not even the other tables";

    // Once the rows are mended, the upgrade goes through.
    old("DELETE FROM CAD WHERE rowid IN (3, 5)");
    ASSERT_TRUE(data::ensure_schema(c_)) << rt::driver_message();
    EXPECT_EQ(rows(c_, "SELECT rowid, AGRUPACION, CONCEPTO FROM CAD ORDER BY rowid"),
              (std::vector<std::string>{"1|BASE|001", "2|PRIMA|001", "4|CES|010"}));
}

TEST_F(SchemaUpgrade, ADatabaseOfANewerBuildIsRefusedUnchanged) {
    ASSERT_TRUE(data::ensure_schema(c_)) << rt::driver_message();
    old("INSERT INTO NOMINA_SCHEMA VALUES (" + std::to_string(data::schema_version() + 1) +
        ", '20270101 00:00:00', 'a newer build')");
    old("DROP TABLE CAD");
    const auto before = everything(c_);
    EXPECT_FALSE(data::ensure_schema(c_));
    EXPECT_NE(rt::driver_message().find("made by a newer build"), std::string::npos)
        << rt::driver_message();
    EXPECT_EQ(everything(c_), before);
}

// A step that renames a column the declarations cannot know was renamed.
int g_renames = 0;
bool rename_dato(rt::Connection& c) {
    ++g_renames;
    return c.exec("ALTER TABLE VSV RENAME COLUMN VALOR TO DATO");
}
bool failing_step(rt::Connection& c) {
    return c.exec("UPDATE NO_SUCH_TABLE SET X = 1");
}

TEST_F(SchemaUpgrade, MigrationStepsRunOnceInVersionOrderBeforeTheDeclarations) {
    struct Unregister {
        ~Unregister() {
            data::unregister_migration(2);
            data::unregister_migration(3);
        }
    } unregister;
    old("CREATE TABLE VSV (CNSVSV INTEGER PRIMARY KEY AUTOINCREMENT, IDVARIABLE TEXT, "
        "VALOR TEXT)");
    old("INSERT INTO VSV (IDVARIABLE, VALOR) VALUES ('Liq:Debug', '1')");
    data::register_migration(2, "VSV.VALOR is now DATO", &rename_dato);
    EXPECT_EQ(data::schema_version(), 2);
    g_renames = 0;

    // A step that fails undoes the whole upgrade.
    data::register_migration(3, "a step that fails", &failing_step);
    const auto before = everything(c_);
    EXPECT_FALSE(data::ensure_schema(c_));
    EXPECT_NE(rt::driver_message().find("migration to version 3 (a step that fails)"),
              std::string::npos)
        << rt::driver_message();
    EXPECT_EQ(everything(c_), before);
    data::unregister_migration(3);

    g_renames = 0;
    const data::SchemaUpgrade up = data::upgrade_schema(c_);
    ASSERT_TRUE(up.ok) << rt::driver_message();
    EXPECT_EQ(g_renames, 1);
    EXPECT_EQ(up.version_after, 2);
    EXPECT_EQ(up.changes.front(), "version 2: VSV.VALOR is now DATO");
    EXPECT_EQ(rows(c_, "SELECT IDVARIABLE, DATO FROM VSV"),
              std::vector<std::string>{"Liq:Debug|1"});
    EXPECT_EQ(data::stored_schema_version(c_), 2);
    ASSERT_TRUE(data::ensure_schema(c_)) << rt::driver_message();
    EXPECT_EQ(g_renames, 1) << "a step runs once";

    // A new database is made as declared, at the version of the steps, without them.
    testkit::TempDir other;
    rt::Connection fresh;
    ASSERT_TRUE(fresh.open(other.file("new.db")));
    const data::SchemaUpgrade made = data::upgrade_schema(fresh);
    ASSERT_TRUE(made.ok) << rt::driver_message();
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.changes, std::vector<std::string>{"schema made"});
    EXPECT_EQ(g_renames, 1);
    EXPECT_EQ(data::stored_schema_version(fresh), 2);
}

// The version recorded, on the engine of the pass: a start on an up-to-date schema changes
// nothing, a record lost is recorded again, and a newer build's version is refused unchanged.
class SchemaVersion : public testkit::DbTest {};

TEST_F(SchemaVersion, ALostRecordIsMadeAgainAndANewerBuildsIsRefused) {
    rt::Connection& c = db();
    const int current = data::schema_version();
    const data::SchemaUpgrade same = data::upgrade_schema(c);
    ASSERT_TRUE(same.ok) << rt::driver_message();
    EXPECT_TRUE(same.changes.empty()) << ::testing::PrintToString(same.changes);
    EXPECT_EQ(same.version_before, current);

    ASSERT_TRUE(c.exec("DELETE FROM NOMINA_SCHEMA")) << rt::driver_message();
    const data::SchemaUpgrade lost = data::upgrade_schema(c);
    ASSERT_TRUE(lost.ok) << rt::driver_message();
    EXPECT_EQ(lost.version_before, 0);
    EXPECT_EQ(data::stored_schema_version(c), current);
    EXPECT_EQ(data::upgrade_schema(c).version_before, current);

    ASSERT_TRUE(c.exec("INSERT INTO NOMINA_SCHEMA (VERSION, APPLIED, CHANGES) VALUES (" +
                       std::to_string(current + 1) + ", '20270101 00:00:00', 'a newer build')"))
        << rt::driver_message();
    EXPECT_FALSE(data::upgrade_schema(c).ok);
    EXPECT_NE(rt::driver_message().find("made by a newer build"), std::string::npos)
        << rt::driver_message();
    EXPECT_EQ(data::stored_schema_version(c), current + 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM NOMINA_SCHEMA"), "2");
}

TEST(Dialect, EachEngineGetsItsOwnFirstRowFormAndOperator) {
    struct Case {
        data::Engine e;
        const char* select;
        const char* where;
        const char* suffix;
        const char* op;
    } cases[] = {
        {data::Engine::SqlServer, "TOP 1 ", "", "", "+"},
        {data::Engine::Informix, "FIRST 1 ", "", "", "||"},
        {data::Engine::Oracle, "", "ROWNUM = 1", "", "||"},
        {data::Engine::Sqlite, "", "", " LIMIT 1", "||"},
    };
    for (const auto& c : cases) {
        data::set_engine(c.e);
        EXPECT_EQ(data::first_rows_select(1), c.select);
        EXPECT_EQ(data::first_rows_where(1), c.where);
        EXPECT_EQ(data::first_rows_suffix(1), c.suffix);
        EXPECT_EQ(data::concat_operator(), c.op);
    }
    GLO.MOTOR = "sqlite ";  // clipped and upper-cased
    EXPECT_EQ(data::engine(), data::Engine::Sqlite);
}

}  // namespace

namespace {

class MovementKey : public testkit::DbTest {
  protected:
    // The engine's plan of the statement, its lines joined. On the server a table read
    // whole is left as the last resort: the test's table is too small for the planner to
    // prefer an index of its own accord.
    std::string plan(const std::string& sql) {
        const bool server = db().postgres();
        if (server) {
            EXPECT_TRUE(db().exec("SET enable_seqscan = off"));
        }
        std::string out;
        for (const testkit::Row& r :
             testkit::query((server ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql))
            out += r.back().str() + "\n";
        if (server) {
            EXPECT_TRUE(db().exec("RESET enable_seqscan"));
        }
        return rt::upper(out);
    }
};

// A database kept from before MLQ had its period key gets it at its next start, with every
// row kept, and the period's reads of the month's later stages go by it instead of reading
// every period kept; a read of one employee that names no period (his month, or his rows of a
// payroll type) still goes by the employee's key: by the period key it would walk the rows of
// every employee.
TEST_F(MovementKey, AnOlderDatabaseGainsThePeriodKeyWithItsRowsAndThePeriodsReadsTakeIt) {
    const char* const kRows[][6] = {
        {"01", "01", "2026", "11", "2", "E001"}, {"01", "01", "2026", "12", "1", "E002"},
        {"01", "01", "2026", "12", "1", "E001"}, {"02", "01", "2026", "12", "1", "E001"},
        {"01", "01", "2026", "12", "2", "E001"}, {"01", "01", "2025", "12", "1", "Ñ01"},
    };
    int code = 1000;
    for (const auto& r : kRows) {
        ++code;
        ASSERT_TRUE(
            db().exec("INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, "
                      "CONCEPTO, VALOR) VALUES ('" +
                      std::string(r[0]) + "', '" + r[1] + "', '" + r[2] + "', '" + r[3] + "', '" +
                      r[4] + "', '" + r[5] + "', '" + std::to_string(code) + "', " +
                      std::to_string(code * 10) + ")"))
            << rt::driver_message();
    }
    const std::string all =
        "SELECT CNSMLQ, TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, VALOR FROM "
        "MLQ ORDER BY CNSMLQ";
    const std::string before = testkit::query_joined(all, "{}|{}|{}|{}|{}|{}|{}|{}|{}", "\n");
    MLQ.close();
    ASSERT_TRUE(db().exec("DROP INDEX MLQ_MLQPERIODO")) << rt::driver_message();

    const data::SchemaUpgrade up = data::upgrade_schema(db());
    ASSERT_TRUE(up.ok) << rt::driver_message();
    EXPECT_TRUE(mentions(up.changes, "index MLQ_MLQPERIODO made"))
        << ::testing::PrintToString(up.changes);
    EXPECT_EQ(testkit::query_joined(all, "{}|{}|{}|{}|{}|{}|{}|{}|{}", "\n"), before);
    const data::SchemaUpgrade again = data::upgrade_schema(db());
    ASSERT_TRUE(again.ok) << rt::driver_message();
    EXPECT_TRUE(again.changes.empty()) << ::testing::PrintToString(again.changes);

    const std::string period =
        "SELECT * FROM MLQ WHERE MLQ.TIPO_NOM = '01' AND MLQ.CLASE_NOM = '01' AND MLQ.ANO = "
        "'2026' AND MLQ.MES = '12' AND MLQ.PERIODO = '1'";
    const struct {
        std::string sql;
        const char* index;
    } reads[] = {
        {period + " ORDER BY MLQ.CONCEPTO,MLQ.APELLIDO,MLQ.EMPLEADO,MLQ.CNSMLQ", "MLQ_MLQPERIODO"},
        {"SELECT DISTINCT MLQ.CONCEPTO FROM MLQ WHERE MLQ.TIPO_NOM = '01' AND MLQ.CLASE_NOM = "
         "'01' AND MLQ.ANO = '2026' AND MLQ.MES = '12' AND MLQ.PERIODO = '1'",
         "MLQ_MLQPERIODO"},
        {period + " AND MLQ.ESTADO <> 'X' ORDER BY MLQ.EMPLEADO, MLQ.CONCEPTO, MLQ.CNSMLQ",
         "MLQ_MLQPERIODO"},
        {period + " AND MLQ.EMPLEADO = 'E001'", "MLQ_MLQPERIODO"},
        {"SELECT MLQ.VALOR, MLQ.ESTADO FROM MLQ WHERE MLQ.ANO = '2026' AND MLQ.MES = '12' AND "
         "MLQ.EMPLEADO = 'E001' AND MLQ.CONCEPTO = '1003'",
         "MLQ_MLQEMPLEADO"},
        {"SELECT * FROM MLQ WHERE MLQ.TIPO_NOM = '01' AND MLQ.CLASE_NOM = '01' AND MLQ.ANO = "
         "'2026' AND MLQ.MES = '12' AND MLQ.EMPLEADO = 'E001'",
         "MLQ_MLQEMPLEADO"},
        {"SELECT * FROM MLQ WHERE MLQ.TIPO_NOM = '01' AND MLQ.CLASE_NOM = '01' AND MLQ.ESTADO = "
         "'2' AND MLQ.EMPLEADO = 'E001'",
         "MLQ_MLQEMPLEADO"},
    };
    for (const auto& r : reads) {
        const std::string p = plan(r.sql);
        EXPECT_NE(p.find(r.index), std::string::npos) << r.sql << "\n" << p;
        EXPECT_EQ(p.find("SEQ SCAN"), std::string::npos) << r.sql << "\n" << p;
        EXPECT_EQ(p.find("SCAN MLQ"), std::string::npos) << r.sql << "\n" << p;
    }
    // What the reads give is what the rows hold, in their order.
    EXPECT_EQ(testkit::query_joined("SELECT MLQ.EMPLEADO, MLQ.CONCEPTO FROM MLQ WHERE MLQ.TIPO_NOM "
                                    "= '01' AND MLQ.CLASE_NOM = '01' AND MLQ.ANO = '2026' AND "
                                    "MLQ.MES = '12' AND MLQ.PERIODO = '1' ORDER BY MLQ.CONCEPTO",
                                    "{} {}", ","),
              "E002 1002,E001 1003");
    ASSERT_TRUE(MLQ.open());
}

}  // namespace

namespace {

class StorageSettings : public testkit::DbTest {
  protected:
    std::string mua_settings() {
        return testkit::query_value(
            "SELECT COALESCE(array_to_string(reloptions, ','), '') FROM pg_class WHERE oid = "
            "to_regclass('mua')");
    }
};

// On a server MUA leaves room on its pages: made so, and a table made before, or its setting
// changed by hand, gets it at the next start; a setting of its own made by hand stays. SQLite
// has no such setting: its start changes nothing.
TEST_F(StorageSettings, MuaLeavesRoomOnItsPagesOnAServer) {
    if (!db().postgres()) {
        const data::SchemaUpgrade up = data::upgrade_schema(db());
        ASSERT_TRUE(up.ok) << rt::driver_message();
        EXPECT_TRUE(up.changes.empty()) << ::testing::PrintToString(up.changes);
        return;
    }
    EXPECT_EQ(mua_settings(), "fillfactor=40");
    struct Case {
        const char* by_hand;
        const char* after;
        bool changed;
    } cases[] = {
        {"ALTER TABLE MUA RESET (fillfactor)", "fillfactor=40", true},
        {"ALTER TABLE MUA SET (fillfactor = 90)", "fillfactor=40", true},
        {"ALTER TABLE MUA SET (autovacuum_enabled = false)",
         "fillfactor=40,autovacuum_enabled=false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by_hand);
        ASSERT_TRUE(db().exec(c.by_hand)) << rt::driver_message();
        const data::SchemaUpgrade up = data::upgrade_schema(db());
        ASSERT_TRUE(up.ok) << rt::driver_message();
        EXPECT_EQ(mentions(up.changes, "table MUA set (fillfactor=40)"), c.changed)
            << ::testing::PrintToString(up.changes);
        EXPECT_EQ(mua_settings(), c.after);
        const data::SchemaUpgrade again = data::upgrade_schema(db());
        ASSERT_TRUE(again.ok) << rt::driver_message();
        EXPECT_TRUE(again.changes.empty()) << ::testing::PrintToString(again.changes);
    }
}

}  // namespace
