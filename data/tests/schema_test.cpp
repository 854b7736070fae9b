#include "data/schema.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/vsv.h"
#include "runtime/errors.h"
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
