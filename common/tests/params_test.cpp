// Named parameters read and created by key, the process's parameter queue, and the yearly
// legal values.
#include "demo/params.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/esso.h"
#include "data/tables/vsv.h"
#include "data/tables/vsvv.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "demo/company.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "testkit/testkit.h"

namespace {

// A copy of one VSV row with its texts clipped. VSV's buffer holds a single row at a time, so
// several can be compared only once copied out. stored() fills the members by position, and their
// order must match its list.
struct StoredParam {
    std::int32_t id = 0;
    std::string relation, argument, description, type, value, processes, default_value;
    int yearly = 0;
};

class ParamsTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // The queue hangs from the global GLO and loading adds to what it holds, so entries of an
        // earlier test would upset the counts and positions checked here.
        GLO.QVSV.free();
    }
    void TearDown() override {
        GLO.QVSV.free();
        DbTest::TearDown();
    }

    // The stored rows of a key, in id order (through VSV: read them after checking what
    // the procedure left in its buffer).
    std::vector<StoredParam> stored(std::string_view key) {
        std::vector<StoredParam> out;
        // True only when this call did the opening. A test that holds VSV open itself finds it
        // still open afterwards.
        bool opened = !VSV.is_open() && VSV.open();
        // Ids grow as rows are added, so the tests can take rows[0] for the first row created
        // under the key.
        EXPECT_TRUE(VSV.send_sql("SELECT * FROM VSV WHERE IDVARIABLE = " + FNSQLFMT(key) +
                                 " ORDER BY CNSVSV"));
        while (VSV.next()) {
            out.push_back({VSV.CNSVSV, VSV.RELACION.clip(), VSV.ARGUMENTO.clip(),
                           VSV.DESCRIPCION.clip(), VSV.TP_VARIABLE.clip(), VSV.DATO.clip(),
                           VSV.PROCESO.clip(), VSV.DATO_DF.clip(), VSV.VIGENCIA});
        }
        if (opened) VSV.close();
        return out;
    }

    // Counts the updates of VSV rows from now on.
    void count_updates() {
        // The trigger writes one row here for each update of VSV, which also shows updates that
        // leave the values as they were. Call it before updates(), which reads this table.
        ASSERT_TRUE(db().exec("CREATE TABLE VSV_UPDATES (N INTEGER)")) << rt::driver_message();
        ASSERT_TRUE(testkit::after_writes("VSV", "UPDATE", "INSERT INTO VSV_UPDATES VALUES (1)"));
    }
    long updates() { return scalar("SELECT COUNT(*) FROM VSV_UPDATES"); }

    // A single number the database answers.
    long scalar(const std::string& sql) {
        bool opened = !WDUM.is_open() && WDUM.open();
        // Remains when the statement gives no row, and cannot be mistaken for a count.
        long v = -1;
        EXPECT_TRUE(WDUM.send_sql(sql)) << rt::driver_message();
        if (WDUM.next()) v = static_cast<long>(rt::to_long(WDUM.C1.str()));
        if (opened) WDUM.close();
        return v;
    }

    // Relation and argument are left unset, which stores the row as the unqualified "No"/"No". The
    // description is fixed, and the queue tests compare against it.
    demo::ParameterRow param(std::string key, std::string value, std::string processes = {},
                             std::string default_value = {}) {
        demo::ParameterRow p;
        p.key = std::move(key);
        p.value = std::move(value);
        p.processes = std::move(processes);
        p.default_value = std::move(default_value);
        p.description = "Parámetro de prueba";
        return p;
    }
};

// ---- LEERVSV: creation on first read -----------------------------------------------------

TEST_F(ParamsTest, FirstReadCreatesTheRowWithTheDefaultAndReturnsIt) {
    // No row exists yet, so the call inserts one from its own arguments. The default "100" becomes
    // both the value and the stored default, and the process recorded is the one in WEP.PROCESO,
    // here the fixture's.
    EXPECT_EQ(LEERVSV("Liq:Redondeo", 0, "Redondeo de la nómina", "Numerica", "100"), "100");
    auto rows = stored("Liq:Redondeo");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].relation, "No");
    EXPECT_EQ(rows[0].argument, "No");
    EXPECT_EQ(rows[0].description, "Redondeo de la nómina");
    EXPECT_EQ(rows[0].type, "Numerica");
    EXPECT_EQ(rows[0].value, "100");
    EXPECT_EQ(rows[0].default_value, "100");
    EXPECT_EQ(rows[0].processes, "Prueba:Test");
    EXPECT_EQ(rows[0].yearly, 0);
    EXPECT_TRUE(ui_->events.empty());
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(ParamsTest, AnUnqualifiedRelationInAnySpellingIsTheSameRow) {
    struct Case {
        const char* relation;
        const char* argument;
    } cases[] = {{"", ""}, {"no", ""}, {"NO", "07"}, {"No", "No"}, {"nO  ", "x"}};
    // The first pass creates the row and the other four must find it. A spelling taken as a
    // relation of its own, such as "nO  " with its blanks, would add a second row.
    for (const auto& c : cases) {
        EXPECT_EQ(LEERVSV("Sys:Unica", 0, "d", "Alfanumerica", "S", c.relation, c.argument), "S")
            << "'" << c.relation << "'";
    }
    auto rows = stored("Sys:Unica");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].relation, "No");
    EXPECT_EQ(rows[0].argument, "No");  // the argument goes with the relation
}

TEST_F(ParamsTest, AQualifiedRowIsSeparateFromTheUnqualifiedOne) {
    // The unqualified 30 must not answer for a qualified read: RL/01 has no row yet, so it is
    // created with the caller's 15.
    ASSERT_TRUE(demo::put_parameter(param("Ldf:Dias", "30")));
    EXPECT_EQ(LEERVSV("Ldf:Dias", 0, "Días", "Numerica", "15", "RL", "01"), "15");
    EXPECT_EQ(VSV.RELACION.clip(), "RL");  // the new row is left in the buffer
    // The default 99 differs from the stored 15 on purpose: a read that missed the row because of
    // its lower case would return 99.
    EXPECT_EQ(LEERVSV("ldf:dias", 0, "Días", "Numerica", "99", "rl", "01"), "15");  // found
    EXPECT_EQ(LEERVSV("Ldf:Dias", 0, "Días", "Numerica", "20", "RL", "02"), "20");
    auto rows = stored("Ldf:Dias");
    // In id order: the row put by the test, then the two that the reads created, one for each
    // argument.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].relation + "/" + rows[0].argument + "=" + rows[0].value, "No/No=30");
    EXPECT_EQ(rows[1].relation + "/" + rows[1].argument + "=" + rows[1].value, "RL/01=15");
    EXPECT_EQ(rows[2].relation + "/" + rows[2].argument + "=" + rows[2].value, "RL/02=20");
}

TEST_F(ParamsTest, AKeyLongerThanItsColumnIsFoundAgain) {
    // The key has 6 + 60 = 66 characters and is stored cut to 50. Searching with the uncut key
    // would miss the row, and the second read would then create another and return "B".
    const std::string key = "Tosk4:" + std::string(60, 'K');
    EXPECT_EQ(LEERVSV(key, 0, "d", "Alfanumerica", "A"), "A");
    EXPECT_EQ(LEERVSV(key, 0, "d", "Alfanumerica", "B"), "A");
    EXPECT_EQ(stored(key.substr(0, 50)).size(), 1u);
}

TEST_F(ParamsTest, WarnOnAnEmptyNewValueIsANoticeOrUnderTheWebHostATraceLine) {
    // Neither half of the condition is enough alone: an empty value without the warning flag is
    // silent, and so is the flag with a value.
    EXPECT_EQ(LEERVSV("Sys:SinValor", 0, "d", "Alfanumerica", ""), "");
    EXPECT_EQ(LEERVSV("Sys:ConValor", 1, "d", "Alfanumerica", "X"), "X");
    EXPECT_TRUE(ui_->events.empty());

    EXPECT_EQ(LEERVSV("Sys:Vacia", 1, "d", "Alfanumerica", ""), "");
    ASSERT_EQ(ui_->events.size(), 1u);
    EXPECT_EQ(ui_->events[0].kind, rt::UiEvent::Notice);
    EXPECT_EQ(ui_->events[0].text, "Para La Variable Sys:Vacia Revise el Dato");
    EXPECT_EQ(ui_->events[0].caption, "En Variables de Usuario");
    EXPECT_EQ(ui_->events[0].icon, rt::Icon::Exclamation);
    // Only a new row warns: the second read finds it.
    EXPECT_EQ(LEERVSV("Sys:Vacia", 1, "d", "Alfanumerica", ""), "");
    EXPECT_EQ(ui_->events.size(), 1u);

    // Under the web host the same words go to the trace as one line, text and caption joined by
    // two blanks, and the count of events stays at 1.
    set_web_host(true);
    EXPECT_EQ(LEERVSV("Sys:VaciaWeb", 1, "d", "Alfanumerica", ""), "");
    EXPECT_EQ(ui_->events.size(), 1u);
    EXPECT_EQ(trace(),
              std::vector<std::string>{
                  "Para La Variable Sys:VaciaWeb Revise el Dato  En Variables de Usuario"});
}

// ---- LEERVSV: process list and stored default ----------------------------------------------

TEST_F(ParamsTest, TheReadingProcessIsAddedToTheListOnce) {
    // The process is looked for as text within the stored list, not as an item between commas.
    // That is why "Liq:Nomina" counts as present in "Liq:NominaCompleta". In the last case 250
    // characters plus ",Ldf" make 254, where the list is cut.
    struct Case {
        std::string list;
        const char* process;
        std::string expected;
        long writes;
    } cases[] = {
        {"Liq:Run", "Ldf:Calc", "Liq:Run,Ldf:Calc", 1},
        {"Liq:Run,Ldf:Calc", "Ldf:Calc", "Liq:Run,Ldf:Calc", 0},
        {"liq:run", "Liq:Run", "liq:run", 0},                           // case does not count
        {"Liq:NominaCompleta", "Liq:Nomina", "Liq:NominaCompleta", 0},  // a substring is present
        {"", "Liq:Run", "Liq:Run", 1},
        {"Liq:Run", "", "Liq:Run", 0},  // no process key: nothing to record
        {std::string(250, 'P'), "Ldf:Calc", std::string(250, 'P') + ",Ldf", 1},  // cut at 254
    };
    count_updates();
    long before = 0;
    int n = 0;
    for (const auto& c : cases) {
        std::string key = "Sys:Lista" + std::to_string(++n);
        ASSERT_TRUE(demo::put_parameter(param(key, "1", c.list)));
        WEP.PROCESO = c.process;
        // Taken after the row is put, so that the difference below holds only what the read itself
        // wrote.
        before = updates();
        EXPECT_EQ(LEERVSV(key, 0, "d", "Numerica", "1"), "1") << key;
        EXPECT_EQ(stored(key).at(0).processes, c.expected) << key;
        EXPECT_EQ(updates() - before, c.writes) << key;
    }
}

TEST_F(ParamsTest, ASecondProcessIsAppendedAndAThirdReadChangesNothing) {
    // Set up before the first read. That read inserts the row with its process already listed, so
    // the count of 1 after the second read also shows that creating a row needs no update after
    // it.
    count_updates();
    LEERVSV("Sys:Compartida", 0, "d", "Alfanumerica", "N");
    WEP.PROCESO = "Ldf:Calc";
    LEERVSV("Sys:Compartida", 0, "d", "Alfanumerica", "N");
    EXPECT_EQ(stored("Sys:Compartida").at(0).processes, "Prueba:Test,Ldf:Calc");
    EXPECT_EQ(updates(), 1);
    LEERVSV("Sys:Compartida", 0, "d", "Alfanumerica", "N");
    EXPECT_EQ(stored("Sys:Compartida").at(0).processes, "Prueba:Test,Ldf:Calc");
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(stored("Sys:Compartida").size(), 1u);
}

TEST_F(ParamsTest, TheStoredDefaultFollowsTheCallerOnlyWhileTheValueDiffersFromIt) {
    // With the value "5" and the stored default "1", the caller's "2" replaces the "1". With the
    // value "1" it does not, and "s" against "S" counts as the same value, so the "S" stays.
    struct Case {
        const char* value;
        const char* stored_default;
        const char* caller_default;
        const char* expected_default;
    } cases[] = {
        {"5", "1", "2", "2"},  // the user changed the value: the new default is kept
        {"1", "1", "2", "1"},  // value still the default: the new one is not stored
        {"s", "S", "N", "S"},  // equal apart from case
        {"5", "1", "1", "1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string key = "Sys:Defecto" + std::to_string(++n);
        // The fixture's process is already in the list, so the default is the only thing the read
        // could change. The value returned is the stored one in every case.
        ASSERT_TRUE(demo::put_parameter(param(key, c.value, "Prueba:Test", c.stored_default)));
        EXPECT_EQ(LEERVSV(key, 0, "d", "Alfanumerica", c.caller_default), c.value) << key;
        EXPECT_EQ(stored(key).at(0).default_value, c.expected_default) << key;
    }
}

// ---- LEERVSV: reads kept for a run ---------------------------------------------------------

TEST_F(ParamsTest, InsideARunARepeatedReadIsAnsweredWithoutTheDatabase) {
    ASSERT_TRUE(demo::put_parameter(param("Liq:Guardado", "7", "Prueba:Test", "7")));
    // While this object lives, reads are kept. Destroying it ends the run, which is why the tests
    // tie it to a scope.
    params::KeptParameters run;
    EXPECT_EQ(LEERVSV("Liq:Guardado", 0, "d", "Numerica", "0"), "7");
    const std::int32_t id = VSV.CNSVSV;
    const long long sent = db().statements_sent();
    // Emptied so that the checks below prove the kept answer fills the buffer again, instead of
    // finding what the first read left.
    VSV.clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LEERVSV("Liq:Guardado", 0, "d", "Numerica", "0"), "7");
    EXPECT_EQ(db().statements_sent(), sent);
    // The row is in the buffer as the read left it.
    EXPECT_EQ(VSV.CNSVSV, id);
    EXPECT_EQ(VSV.DATO.clip(), "7");
    // The value kept is the one the run began with.
    ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = '9' WHERE IDVARIABLE = 'Liq:Guardado'"));
    EXPECT_EQ(LEERVSV("Liq:Guardado", 0, "d", "Numerica", "0"), "7");
    // Forgotten, the next read goes to the database again.
    params::forget_kept_parameters();
    EXPECT_EQ(LEERVSV("Liq:Guardado", 0, "d", "Numerica", "0"), "9");
    EXPECT_GT(db().statements_sent(), sent);
}

// A read with its warning is kept only once it gave none; one that warned warns again
// at every read, as outside a run.
TEST_F(ParamsTest, InsideARunAWarnedReadIsKeptOnceItGaveNoWarning) {
    // The row's own value "fijo" should not appear in any answer: a yearly parameter gives the
    // year's value, 26 for 2026, and nothing for 2027.
    demo::ParameterRow yearly = param("Sys:TopeRun", "fijo", "Prueba:Test");
    yearly.yearly = true;
    ASSERT_TRUE(demo::put_parameter(yearly));
    ASSERT_TRUE(demo::put_parameter_year("Sys:TopeRun", "2026", "26"));
    // GLO.ANO is global and the steps change it, so it is put back at the end.
    const std::string year = GLO.ANO.str();
    params::KeptParameters run;
    struct Step {
        const char* name;
        const char* key;
        const char* year;
        const char* value;
        long notices;
        bool to_database;
    };
    // The steps build on one another and must stay in this order. The first creates the empty row
    // and warns, so nothing is kept; the second finds the row, gives no warning and is kept; only
    // the third is answered without a statement.
    const std::vector<Step> steps = {
        {"a new empty row warns", "Sys:VaciaRun", "2026", "", 1, true},
        {"the row found gives no warning", "Sys:VaciaRun", "2026", "", 0, true},
        {"then it is kept", "Sys:VaciaRun", "2026", "", 0, false},
        {"a year with its value", "Sys:TopeRun", "2026", "26", 0, true},
        {"kept", "Sys:TopeRun", "2026", "26", 0, false},
        {"a year without one warns", "Sys:TopeRun", "2027", "", 1, true},
        {"and warns again", "Sys:TopeRun", "2027", "", 1, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        GLO.ANO = step.year;
        // Cleared at each step, so that the count of notices below is this step's own.
        ui_->events.clear();
        const long long sent = db().statements_sent();
        EXPECT_EQ(LEERVSV(step.key, 1, "d", "Alfanumerica", ""), step.value);
        EXPECT_EQ(ui_->count(rt::UiEvent::Notice), step.notices);
        EXPECT_EQ(db().statements_sent() > sent, step.to_database);
    }
    // Kept under its own words: the same read without the warning goes to the database.
    GLO.ANO = "2026";
    // The read kept for 2026 was made with the warning flag. The flag is part of what identifies a
    // kept read, so the same key and year without it is sent again.
    const long long sent = db().statements_sent();
    EXPECT_EQ(LEERVSV("Sys:TopeRun", 0, "d", "Alfanumerica", ""), "26");
    EXPECT_GT(db().statements_sent(), sent);
    GLO.ANO = year;
}

TEST_F(ParamsTest, AReadThatDiffersFromTheLastOneOfItsRowGoesToTheDatabase) {
    // The second read is a function because some cases have to change the process or the year just
    // before it. It differs from the first read in one thing only.
    struct Case {
        const char* name;
        std::function<std::string()> second;
    };
    const std::vector<Case> cases = {
        {"another default", [] { return LEERVSV("Liq:Leido", 0, "d", "Numerica", "2"); }},
        {"another description", [] { return LEERVSV("Liq:Leido", 0, "e", "Numerica", "1"); }},
        {"with a warning", [] { return LEERVSV("Liq:Leido", 1, "d", "Numerica", "1"); }},
        {"another process",
         [] {
             WEP.PROCESO = "Otro";
             return LEERVSV("Liq:Leido", 0, "d", "Numerica", "1");
         }},
        {"another year",
         [] {
             GLO.ANO = "2031";
             return LEERVSV("Liq:Leido", 0, "d", "Numerica", "1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string process = WEP.PROCESO.str(), year = GLO.ANO.str();
        // A new run for each case, so that nothing kept in the previous one can answer. The first
        // read here is what the second is measured against.
        params::KeptParameters run;
        EXPECT_EQ(LEERVSV("Liq:Leido", 0, "d", "Numerica", "1"), "1");
        const long long sent = db().statements_sent();
        // The value does not matter here, only whether a statement was sent.
        c.second();
        EXPECT_GT(db().statements_sent(), sent);
        // Both are global: left changed, they would make the next case differ in more than the one
        // thing it names.
        WEP.PROCESO = process;
        GLO.ANO = year;
    }
    // Outside a run every read goes to the database.
    const long long sent = db().statements_sent();
    LEERVSV("Liq:Leido", 0, "d", "Numerica", "1");
    EXPECT_GT(db().statements_sent(), sent);
}

// On a server a run reads the rows its process read before in one statement, at its first
// read: the first read of each of them is answered from there as the database would answer
// it. What the read writes (the process not listed, a value apart from its stored default), an
// unqualified key of two rows and a key stored with a blank at its end go to the database as
// before; on a file every first read does.
TEST_F(ParamsTest, InsideARunTheProcesssRowsReadTogetherAnswerAsTheDatabaseWould) {
    const bool file = !db().postgres();
    // Each row stands for one reason to be answered from the joint read or not. This one does not
    // list the fixture's process, so reading it has to write the list.
    ASSERT_TRUE(demo::put_parameter(param("Liq:Ajeno", "6", "Otro", "6")));
    ASSERT_TRUE(demo::put_parameter(param("Liq:Uno", "1", "Prueba:Test", "1")));
    // Key and process are stored in another case, and the process is second in its list. The row
    // must still be among those read together.
    ASSERT_TRUE(demo::put_parameter(param("liq:dos", "2", "Otro,PRUEBA:TEST", "2")));
    // Value 5 against the stored default 3: a read may have to renew that default, so it is not
    // answered from the joint read.
    ASSERT_TRUE(demo::put_parameter(param("Liq:Cambiado", "5", "Prueba:Test", "3")));
    ASSERT_TRUE(demo::put_parameter(param("Liq:Doble", "7", "Prueba:Test", "7")));
    // A second row under the same key. The qualified one can still be told apart by its relation
    // and argument; the unqualified read is left to the database.
    demo::ParameterRow qualified = param("Liq:Doble", "8", "Prueba:Test", "8");
    qualified.relation = "RL";
    qualified.argument = "01";
    ASSERT_TRUE(demo::put_parameter(qualified));
    ASSERT_TRUE(demo::put_parameter(param("Liq:Blanco", "9", "Prueba:Test", "9")));
    // The blank is added by a statement of its own, after the row was put under its plain key.
    ASSERT_TRUE(
        db().exec("UPDATE VSV SET IDVARIABLE = IDVARIABLE || ' ' WHERE IDVARIABLE = "
                  "'Liq:Blanco'"));
    // What the database answers for it (a file compares without the blank, a server with it).
    ASSERT_EQ(find_named_parameter("Liq:Blanco", "", ""), file);
    struct Step {
        const char* key;
        const char* relation;
        const char* argument;
        const char* def;
        const char* value;  // null: the database's first row of the key
        bool to_database;
    };
    // The first step goes to the database in any case, so on a server it also takes the joint read
    // at the start of the run. Were "Liq:Uno" first, that statement would be counted against it.
    // Where the last member is file, a server answers without a statement and a file sends one.
    const std::vector<Step> steps = {
        {"Liq:Ajeno", "", "", "6", "6", true},
        {"Liq:Uno", "", "", "1", "1", file},
        {"Liq:Dos", "", "", "2", "2", file},
        {"Liq:Cambiado", "", "", "3", "5", true},
        {"Liq:Doble", "", "", "7", nullptr, true},
        {"Liq:Doble", "RL", "01", "8", "8", file},
        {"Liq:Blanco", "", "", "nuevo", file ? "9" : "nuevo", true},
    };
    params::KeptParameters run;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.key) + "/" + step.relation);
        const long long sent = db().statements_sent();
        const std::string value =
            LEERVSV(step.key, 0, "d", "Numerica", step.def, step.relation, step.argument);
        // With two rows under the key, which of them comes first is the database's choice, so the
        // value is not fixed here.
        if (step.value) {
            EXPECT_EQ(value, step.value);
        }
        EXPECT_EQ(db().statements_sent() > sent, step.to_database);
        EXPECT_EQ(rt::error_code(), rt::kNoError);
        // The row read is in the buffer, as the database's read lands it.
        EXPECT_EQ(VSV.DATO.clip(), value);
        if (step.value && std::string(step.key) != "Liq:Blanco") {
            const auto rows = stored(step.key);
            bool found = false;
            for (const StoredParam& r : rows) found = found || r.id == VSV.CNSVSV;
            EXPECT_TRUE(found);
        }
    }
    // What the reads wrote, as outside a run.
    EXPECT_EQ(stored("Liq:Ajeno").at(0).processes, "Otro,Prueba:Test");
    EXPECT_EQ(stored("Liq:Uno").at(0).processes, "Prueba:Test");
    // On a server the key without the blank is not found, so the read creates a row with "nuevo"
    // beside the old one. A file finds the old one and stays at one row. The pattern counts both
    // spellings.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE LIKE 'Liq:Blanco%'"), file ? 1 : 2);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(ParamsTest, InsideARunTheStoredDefaultFollowsTheLastCallerAsOutside) {
    // A, B, A: the last reader's default is the stored one, as three plain reads leave it.
    ASSERT_TRUE(demo::put_parameter(param("Sys:Alterna", "5", "Prueba:Test", "1")));
    params::KeptParameters run;
    // The third read uses the same words as the first, but the second has changed the stored
    // default to "3" since. Were the first answer still kept, no statement would be sent and the
    // "3" would remain.
    for (const char* def : {"2", "3", "2"}) {
        EXPECT_EQ(LEERVSV("Sys:Alterna", 0, "d", "Alfanumerica", def), "5");
        EXPECT_EQ(stored("Sys:Alterna").at(0).default_value, def);
    }
}

TEST_F(ParamsTest, InsideARunAReadThatFailedLeavesNothingKeptForItsRow) {
    ASSERT_TRUE(demo::put_parameter(param("Sys:Palabras", "5", "Prueba:Test", "1")));
    params::KeptParameters run;
    // A read of the row that fails (its update refused): the call kept before it goes to the
    // database again.
    const std::string process = WEP.PROCESO.str();
    EXPECT_EQ(LEERVSV("Sys:Palabras", 0, "d", "Alfanumerica", "3"), "5");
    // Only updates are refused. The process set next is not in the row's list, so its read must
    // update the row and fails there, though it still returns the value 5.
    ASSERT_TRUE(testkit::refuse_writes("VSV", "UPDATE", "actualizacion rechazada"));
    WEP.PROCESO = "Otro:Proceso";
    EXPECT_EQ(LEERVSV("Sys:Palabras", 0, "d", "Alfanumerica", "3"), "5");
    EXPECT_NE(rt::error_code(), rt::kNoError);
    // The process and the table are put back as they were for the first read, so the words are
    // again those of the call that was kept. A statement sent now shows that the failure dropped
    // that answer.
    WEP.PROCESO = process;
    ASSERT_TRUE(testkit::allow_writes("VSV"));
    const long long sent = db().statements_sent();
    EXPECT_EQ(LEERVSV("Sys:Palabras", 0, "d", "Alfanumerica", "3"), "5");
    EXPECT_GT(db().statements_sent(), sent);
    // Read again in full, it is kept again.
    const long long again = db().statements_sent();
    EXPECT_EQ(LEERVSV("Sys:Palabras", 0, "d", "Alfanumerica", "3"), "5");
    EXPECT_EQ(db().statements_sent(), again);
}

TEST_F(ParamsTest, ASiteParameterGivesWhatLeervsvGivesInTheSameWords) {
    ASSERT_TRUE(demo::put_parameter(param("Sys:Sitio", "7", "Prueba:Test", "1")));
    const std::string process = WEP.PROCESO.str(), year = GLO.ANO.str();
    // Holds the words of the read once, so the steps below ask only for value(). They have to
    // match those of a LEERVSV call with the same key, description, type and default.
    params::SiteParameter site("Sys:Sitio", "d", "Alfanumerica", "1");
    auto set_value = [this](const char* v) {
        ASSERT_TRUE(db().exec(std::string("UPDATE VSV SET DATO = '") + v +
                              "' WHERE IDVARIABLE = 'Sys:Sitio'"));
    };
    // Optional, because the steps themselves start, replace and end the run.
    std::optional<params::KeptParameters> run;
    struct Step {
        const char* name;
        std::function<void()> before;
        const char* value;
        bool to_database;
    };
    // Each step starts from the state the previous one left, so their order is part of the test.
    // The value set in the table and the one expected differ while an answer is kept: after "9" is
    // set, "8" still comes back. Reading as "Otro" adds that process to the row, which is why the
    // first process must then read again, while a read in another year writes nothing and leaves
    // the first year's answer in place.
    const std::vector<Step> steps = {
        {"outside a run", [] {}, "7", true},
        {"outside a run, again", [&] { set_value("8"); }, "8", true},
        {"first read of a run", [&] { run.emplace(); }, "8", true},
        {"kept as the run began", [&] { set_value("9"); }, "8", false},
        {"an error before it is cleared as LEERVSV clears it",
         [] { rt::set_error(rt::kDuplicateKey, "x"); }, "8", false},
        // The row read in other words: LEERVSV's own call goes to the database again.
        {"the row kept again in other words",
         [] { EXPECT_EQ(LEERVSV("Sys:Sitio", 0, "d", "Alfanumerica", "2"), "9"); }, "9", true},
        {"kept again", [&] { set_value("10"); }, "9", false},
        {"another process", [] { WEP.PROCESO = "Otro"; }, "10", true},
        {"the first process again", [&] { WEP.PROCESO = process; }, "10", true},
        {"another year", [] { GLO.ANO = "2031"; }, "10", true},
        // Kept beside the other year's read: neither writes the row the other read.
        {"the first year again", [&] { GLO.ANO = year; }, "10", false},
        {"forgotten",
         [&] {
             set_value("11");
             params::forget_kept_parameters();
         },
         "11", true},
        {"a new run",
         [&] {
             set_value("12");
             run.reset();
             run.emplace();
         },
         "12", true},
        {"the run ended",
         [&] {
             set_value("13");
             run.reset();
         },
         "13", true},
    };
    // The answers' stamp taken after each read stands, in the same process and year, exactly
    // where the next read gives its kept answer again.
    std::uint64_t stamp = 0;
    std::string previous, previous_process, previous_year;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        // The stamp alone does not tell of a change of process or year, so the caller has to
        // compare these as well. Going back to the first year is answered without a statement, yet
        // does not count as the same context.
        const bool same_context =
            WEP.PROCESO.str() == previous_process && GLO.ANO.str() == previous_year;
        // Worked out after the step's change but before the read, which is the moment a caller
        // would decide whether its earlier answer may be used again.
        const bool stood = stamp != 0 && params::kept_answers_stamp() == stamp && same_context;
        const long long sent = db().statements_sent();
        EXPECT_EQ(site.value(), step.value);
        EXPECT_EQ(db().statements_sent() > sent, step.to_database);
        // One step leaves a duplicate key error set beforehand. A kept answer must clear it just
        // as a full read does.
        EXPECT_EQ(rt::error_code(), rt::kNoError);
        if (stood) {
            EXPECT_EQ(step.value, previous);
        }
        // Checks both directions: a stamp that stands means a kept answer, and a kept answer in
        // the same context means the stamp stood.
        EXPECT_EQ(stood, !step.to_database && same_context);
        EXPECT_EQ(site.kept(), run.has_value());
        stamp = site.kept() ? params::kept_answers_stamp() : 0;
        previous = step.value;
        previous_process = WEP.PROCESO.str();
        previous_year = GLO.ANO.str();
    }
    // The LEERVSV call among the steps passed "2" as its default. The site's own read after it
    // brought the stored default back to "1".
    EXPECT_EQ(stored("Sys:Sitio").at(0).default_value, "1");
}

TEST_F(ParamsTest, ABuiltSiteParameterGivesEachKeyItsOwnValue) {
    ASSERT_TRUE(demo::put_parameter(param("Sys:SitioA", "a")));
    ASSERT_TRUE(demo::put_parameter(param("Sys:SitioB", "b")));
    // Description, type and default are fixed once, and the key comes with each call.
    params::BuiltSiteParameter site("d", "Alfanumerica", "x");
    params::KeptParameters run;
    // The key is built anew for every call, as a caller builds it; "C" has no row yet.
    const struct {
        const char* suffix;
        const char* value;
        bool to_database;
    } calls[] = {{"A", "a", true}, {"A", "a", false}, {"B", "b", true}, {"A", "a", false},
                 {"C", "x", true}, {"C", "x", false}, {"B", "b", false}};
    for (const auto& c : calls) {
        SCOPED_TRACE(c.suffix);
        const long long sent = db().statements_sent();
        // The key is a temporary, gone once the call ends, so a later call can match it by its
        // content only.
        EXPECT_EQ(site.value(std::string("Sys:Sitio") + c.suffix), c.value);
        EXPECT_EQ(db().statements_sent() > sent, c.to_database);
    }
    EXPECT_EQ(stored("Sys:SitioC").size(), 1u);
}

// ---- LEERVSV: yearly values ------------------------------------------------------------------

TEST_F(ParamsTest, AYearlyParameterTakesTheValueOfTheCurrentYear) {
    demo::ParameterRow p = param("Sys:TopeAnual", "fijo", "Prueba:Test");
    p.yearly = true;
    ASSERT_TRUE(demo::put_parameter(p));
    ASSERT_TRUE(demo::put_parameter_year("Sys:TopeAnual", "2026", "26"));
    ASSERT_TRUE(demo::put_parameter_year("Sys:TopeAnual", "2025", "25"));
    // Gives 2024 a value under another key. A search by year alone would answer "otro" for
    // Sys:TopeAnual.
    demo::ParameterRow other = param("Sys:OtroAnual", "x", "Prueba:Test");
    other.yearly = true;
    ASSERT_TRUE(demo::put_parameter(other));
    ASSERT_TRUE(demo::put_parameter_year("Sys:OtroAnual", "2024", "otro"));

    // A year without a value answers empty, neither the row's "fijo" nor the caller's default "0".
    // The notice comes only when the warning is asked for.
    struct Case {
        const char* year;
        std::uint8_t warn;
        const char* expected;
        long notices;
    } cases[] = {
        {"2026", 1, "26", 0},
        {"2025", 0, "25", 0},
        {"2024", 0, "", 0},  // another parameter's row of that year is not this one's
        {"2024", 1, "", 1},
    };
    for (const auto& c : cases) {
        GLO.ANO = c.year;
        ui_->events.clear();
        EXPECT_EQ(LEERVSV("Sys:TopeAnual", c.warn, "d", "Numerica", "0"), c.expected) << c.year;
        EXPECT_EQ(ui_->count(rt::UiEvent::Notice), c.notices) << c.year;
    }
    // The events were cleared at each case, so these are the last one's: 2024 with the warning.
    EXPECT_EQ(ui_->events.at(0).text,
              "La Variable Sys:TopeAnual Con Vigencia no se encuentra definida");
    EXPECT_EQ(ui_->events.at(0).caption, "");
    EXPECT_EQ(ui_->events.at(0).icon, rt::Icon::Exclamation);
    // The stored value is the row's own, and its default is refreshed against it.
    EXPECT_EQ(stored("Sys:TopeAnual").at(0).value, "fijo");

    // GLO.ANO still holds 2024 from the last case, so this read misses its year again and leaves
    // the words in the trace instead of a box.
    set_web_host(true);
    EXPECT_EQ(LEERVSV("Sys:TopeAnual", 1, "d", "Numerica", "0"), "");
    EXPECT_EQ(trace(), std::vector<std::string>{
                           "La Variable Sys:TopeAnual Con Vigencia no se encuentra definida"});
    // The table of yearly values is closed again too, after a read that found nothing in it.
    EXPECT_FALSE(VSVV.is_open());
}

// ---- LEERVSV: open state and failures ----------------------------------------------------------

TEST_F(ParamsTest, ATableIsClosedAtTheEndOnlyWhenTheReadOpenedIt) {
    // Starts with VSV closed, so the read opens it and must close it; the second read finds it
    // open and must leave it so.
    LEERVSV("Sys:Abierta", 0, "d", "Alfanumerica", "1");
    EXPECT_FALSE(VSV.is_open());
    ASSERT_TRUE(VSV.open());
    LEERVSV("Sys:Abierta", 0, "d", "Alfanumerica", "1");
    EXPECT_TRUE(VSV.is_open());
    EXPECT_EQ(VSV.IDVARIABLE.clip(), "Sys:Abierta");  // the row stays in the buffer
    VSV.close();
}

TEST_F(ParamsTest, AFailedInsertStopsOrUnderTheWebHostReadsEmptyAndLeavesOtherRowsAlone) {
    // With a user present the failure shows a stop box and the read still gives the caller's
    // default "7". Under the web host there is no box and the value is empty.
    struct Case {
        bool web;
        const char* expected;
        long stops;
    } cases[] = {{false, "7", 1}, {true, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.web ? "web host" : "interactive");
        ui_->events.clear();
        rt::reset_failure_count();
        // The previous pass left inserts refused, and the row put just below needs one.
        ASSERT_TRUE(testkit::allow_writes("VSV"));
        // A row this connection added just before: the failed read must not write over it.
        WEP.PROCESO = "Prueba:Test";
        ASSERT_EQ(LEERVSV(c.web ? "Sys:PreviaWeb" : "Sys:Previa", 0, "d", "Numerica", "3"), "3");
        ASSERT_TRUE(testkit::refuse_writes("VSV", "INSERT", "insercion rechazada"));
        set_web_host(c.web);
        // Neither this process nor the default "7" belongs to the previous row. If the failed read
        // took the last id inserted for its own, they would show up in that row, which must still
        // have "3" and "Prueba:Test".
        WEP.PROCESO = "Ldf:Calc";
        EXPECT_EQ(LEERVSV("Sys:Nueva", 1, "d", "Numerica", "7"), c.expected);
        EXPECT_EQ(ui_->count(rt::UiEvent::Stop), c.stops);
        EXPECT_EQ(rt::failure_count(), 1);  // counted either way
        EXPECT_TRUE(stored("Sys:Nueva").empty());
        auto previous = stored(c.web ? "Sys:PreviaWeb" : "Sys:Previa");
        ASSERT_EQ(previous.size(), 1u);
        EXPECT_EQ(previous[0].value, "3");
        EXPECT_EQ(previous[0].processes, "Prueba:Test");
        if (!c.web) {
            const std::string& text = ui_->events.at(0).text;
            EXPECT_NE(text.find(" EN ADD VSV  VSV:IDVARIABLE SYS:NUEVA "), std::string::npos)
                << text;
            EXPECT_NE(text.find("insercion rechazada"), std::string::npos) << text;
        } else {
            // No box, but the failure counted has its words in the trace, then the empty
            // value's own notice.
            const std::vector<std::string> lines = trace();
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_NE(lines[0].find(" EN ADD VSV  VSV:IDVARIABLE SYS:NUEVA "), std::string::npos)
                << lines[0];
            EXPECT_NE(lines[0].find("insercion rechazada"), std::string::npos) << lines[0];
            EXPECT_EQ(lines[1],
                      "Para La Variable Sys:Nueva Revise el Dato  En Variables de Usuario");
        }
    }
}

TEST_F(ParamsTest, TheNewRowsIdIsThisConnectionsEvenWhenAnotherRowIsAddedMeanwhile) {
    // A row added by the database while the new parameter is inserted makes the table's
    // last identity another row's.
    ASSERT_TRUE(testkit::after_writes("VSV", "INSERT",
                                      "INSERT INTO VSV (IDVARIABLE, RELACION, ARGUMENTO, DATO) "
                                      "VALUES ('Sys:Ajena', 'No', 'No', 'ajena')",
                                      "NEW.IDVARIABLE = 'Sys:Propia'"));
    EXPECT_EQ(LEERVSV("Sys:Propia", 0, "d", "Alfanumerica", "mia"), "mia");
    // Copied at once: stored() reads through the same VSV buffer and would leave another id in it.
    const std::int32_t left_in_buffer = VSV.CNSVSV;
    auto own = stored("Sys:Propia");
    auto other = stored("Sys:Ajena");
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    // Makes sure the case is the intended one. Had the other row been given the lower id, taking
    // the table's last identity would be right by chance.
    ASSERT_GT(other[0].id, own[0].id);  // the table's last identity is the other row's
    EXPECT_EQ(left_in_buffer, own[0].id);
}

// ---- O_LLENACOLAVSV ----------------------------------------------------------------------------

TEST_F(ParamsTest, TheQueueGathersTheParametersOfEachProcessOncePerIdInIdOrder) {
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(demo::put_parameter(param("Liq:A", "1", "Liq:Run"), &a));
    ASSERT_TRUE(demo::put_parameter(param("Liq:B", "s", "Liq:Run,Ldf:Calc", "S"), &b));
    ASSERT_TRUE(demo::put_parameter(param("Ldf:C", "9", "Ldf:Calc", "1"), &c));
    ASSERT_TRUE(demo::put_parameter(param("Otro:D", "1", "Otro:Proc"), &d));

    // The later process goes first, so Liq:B and Ldf:C are in the queue before Liq:A. Position 0
    // for Liq:A then shows the order by id. Liq:B is listed by both processes and must still be
    // entered once.
    O_LLENACOLAVSV("Ldf:Calc");
    O_LLENACOLAVSV("Liq:Run");
    // Loading a process again adds nothing.
    O_LLENACOLAVSV("Liq:Run");
    const auto& q = GLO.QVSV.entries();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].CNSVSV, a);
    EXPECT_EQ(q[1].CNSVSV, b);
    EXPECT_EQ(q[2].CNSVSV, c);
    EXPECT_EQ(q[1].IDVARIABLE.clip(), "Liq:B");
    EXPECT_EQ(q[1].RELACION.clip(), "No");
    EXPECT_EQ(q[1].DESCRIPCION.clip(), "Parámetro de prueba");
    EXPECT_EQ(q[1].PROCESO.clip(), "Liq:Run,Ldf:Calc");
    EXPECT_EQ(q[1].DATO_DF.clip(), "S");
    // CHG marks an entry whose value is not its default: "9" against "1" gives 1, while "s"
    // against "S" gives 0.
    struct Changed {
        std::size_t at;
        std::uint8_t chg;
    } changed[] = {{0, 0}, {1, 0}, {2, 1}};  // "s" and "S" are the same value
    for (const auto& e : changed) EXPECT_EQ(q[e.at].CHG, e.chg) << e.at;
}

TEST_F(ParamsTest, ALoadedEntryTakesOnlyTheRowsNewValue) {
    std::int32_t id = 0;
    ASSERT_TRUE(demo::put_parameter(param("Liq:Modo", "abc", "Liq:Run"), &id));
    O_LLENACOLAVSV("Liq:Run");
    // The row now differs from the loaded entry in its value, by case only, and in its
    // description. The second load must take over the first and leave the second as it was.
    demo::ParameterRow changed = param("Liq:Modo", "ABC", "Liq:Run", "abc");
    changed.description = "Otra descripción";
    ASSERT_TRUE(demo::put_parameter(changed));
    O_LLENACOLAVSV("Liq:Run");
    ASSERT_EQ(GLO.QVSV.records(), 1);
    const QvsvEntry& e = GLO.QVSV.entries()[0];
    EXPECT_EQ(e.DATO.clip(), "ABC");  // the value compares in exact case
    EXPECT_EQ(e.DESCRIPCION.clip(), "Parámetro de prueba");
}

TEST_F(ParamsTest, AFailedQueueStatementIsAFullStop) {
    ASSERT_TRUE(VSV.open());  // open from before the table goes away
    ASSERT_TRUE(db().exec("DROP TABLE VSV"));
    O_LLENACOLAVSV("Liq:Run");
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    // The statement that failed is left on the clipboard, and the queue stays empty.
    EXPECT_EQ(rt::clipboard(), "SELECT * FROM VSV  WHERE  VSV.PROCESO LIKE '%Liq:Run%'");
    EXPECT_EQ(GLO.QVSV.records(), 0);
    VSV.close();
}

// ---- LEERESSO_P --------------------------------------------------------------------------------

class ParamsYearlyValues : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(demo::put_yearly_value("2026", "SALARIOS", 1750905, 1800000, 1900000));
        ASSERT_TRUE(demo::put_yearly_value("2026", "UVT", 52374.5));
        // The concept that the warnings name as the one being computed.
        GLO.TAB_C.buffer.CONCEPTO = "0110";
        VSY.clear();
        // No wage is negative, so a -5 found later means that the field was not touched.
        VSY.SAL_MIN_LEGA = -5;
    }
};

TEST_F(ParamsYearlyValues, AFoundValueIsItsPlainNumberTextAndWagesFillTheSystemRecord) {
    // UVT comes first because it must leave the wages alone: the mark of -5 and the two cleared
    // fields are still there. The second service then fills all three, and is found in lower case
    // with a blank after it.
    struct Case {
        const char* service;
        const char* expected;
        double lega, empr, conv;
    } cases[] = {
        {"UVT", "52374.5", -5, 0, 0},
        {"salarios ", "1750905", 1750905, 1800000, 1900000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LEERESSO_P("2026", c.service), c.expected) << c.service;
        EXPECT_EQ(VSY.SAL_MIN_LEGA, c.lega) << c.service;
        EXPECT_EQ(VSY.SAL_MIN_EMPR, c.empr) << c.service;
        EXPECT_EQ(VSY.SAL_MIN_CONV, c.conv) << c.service;
    }
    ASSERT_TRUE(WDUM.open());
    ASSERT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM VSY"));
    ASSERT_TRUE(WDUM.next());
    EXPECT_EQ(WDUM.C1.clip(), "0");  // only the buffer: the table is not written
    WDUM.close();
    EXPECT_TRUE(ui_->events.empty());
}

TEST_F(ParamsYearlyValues, AMissingYearIsMinusOneWithTheWarningOnlyWhenAsked) {
    // The value is "-1" in all four. Only the warning asked for interactively puts the service's
    // name on the clipboard; under the web host it becomes a trace line and the clipboard stays
    // empty.
    struct Case {
        std::uint8_t warn;
        bool web;
        long notices;
        long trace_lines;
        const char* clipboard;
    } cases[] = {
        {0, false, 0, 0, ""},
        {0, true, 0, 0, ""},
        {1, false, 1, 0, "SALARIOS"},
        {1, true, 0, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.warn) + (c.web ? " web" : " interactive"));
        // Events, clipboard and trace are emptied for each case, so the counts below are its own.
        ui_->events.clear();
        rt::set_clipboard("");
        rt::empty_trace_file();
        set_web_host(c.web);
        EXPECT_EQ(LEERESSO_P("2019", "SALARIOS", c.warn), "-1");
        EXPECT_EQ(VSY.SAL_MIN_LEGA, -5);
        EXPECT_EQ(ui_->count(rt::UiEvent::Notice), c.notices);
        EXPECT_EQ(static_cast<long>(trace().size()), c.trace_lines);
        EXPECT_EQ(rt::clipboard(), c.clipboard);
    }
    // The trace still has the last case's line. It is the box's message without the bars that
    // divide it, with the caption at its end.
    EXPECT_EQ(trace(), std::vector<std::string>{
                           "El parametro SALARIOS no se encuentra definido para el Año 2019 debe "
                           "Revisar la tabla ESSO  En el concepto 0110 Atención Revise"});
    set_web_host(false);
    ui_->events.clear();
    // Here the year exists and the service does not, which is answered in the same way.
    EXPECT_EQ(LEERESSO_P("2026", "SUBTRANSP", 1), "-1");
    ASSERT_EQ(ui_->events.size(), 1u);
    EXPECT_EQ(ui_->events[0].text,
              "El parametro SUBTRANSP |  no se encuentra definido para el Año 2026 |  debe "
              "Revisar la tabla ESSO - |  En el concepto 0110");
    EXPECT_EQ(ui_->events[0].caption, "Atención Revise ");
    EXPECT_EQ(ui_->events[0].icon, rt::Icon::Exclamation);
    // A missing value is an ordinary answer and is not counted as a failure.
    EXPECT_EQ(rt::failure_count(), 0);
}

// Within a run a year and service are read once, the wages given to the system record each
// time; a value changed between runs is the next run's, and outside a run every call reads.
TEST_F(ParamsYearlyValues, ARunReadsEachValueOnceAndTheNextRunReadsItAgain) {
    // Changes the legal wage straight in the table, so a kept read has no notice of it.
    const auto change = [&](const char* value) {
        ASSERT_TRUE(db().exec(std::string("UPDATE ESSO SET VALOR1 = ") + value +
                              " WHERE ANO = '2026' AND SERVICIO = 'SALARIOS'"));
    };
    {
        rt::KeptTableReads run;
        EXPECT_EQ(LEERESSO_P("2026", "SALARIOS"), "1750905");
        EXPECT_EQ(LEERESSO_P("2026", "UVT"), "52374.5");
        change("1800001");
        // Marked again so that the checks below show the kept read giving the wages to the system
        // record once more, not leaving them from the first call.
        VSY.SAL_MIN_LEGA = -5;
        EXPECT_EQ(LEERESSO_P("2026", "SALARIOS"), "1750905");
        EXPECT_EQ(VSY.SAL_MIN_LEGA, 1750905);
        EXPECT_EQ(VSY.SAL_MIN_CONV, 1900000);
        // The table's buffer also has the row as it was first read, not the 1800001 now stored.
        EXPECT_EQ(ESSO.VALOR1, 1750905);
        // A missing value is asked again: a row added since is found.
        EXPECT_EQ(LEERESSO_P("2019", "SALARIOS"), "-1");
        ASSERT_TRUE(demo::put_yearly_value("2019", "SALARIOS", 828116));
        EXPECT_EQ(LEERESSO_P("2019", "SALARIOS"), "828116");
    }
    {
        rt::KeptTableReads run;
        EXPECT_EQ(LEERESSO_P("2026", "SALARIOS"), "1800001");
        EXPECT_EQ(VSY.SAL_MIN_LEGA, 1800001);
    }
    // Two changes with a read after each: a single one could not tell a value kept from the first
    // read outside a run.
    change("1800002");
    EXPECT_EQ(LEERESSO_P("2026", "SALARIOS"), "1800002");
    change("1800003");
    EXPECT_EQ(LEERESSO_P("2026", "SALARIOS"), "1800003");
}

// ---- The demo's share --------------------------------------------------------------------------

TEST_F(ParamsTest, TheDemoParametersCanBeMadeAgainOverThemselves) {
    demo::ParameterRow date_picture;
    date_picture.key = "Sys:FormatFecha";
    date_picture.value = "@D12";
    date_picture.description = "Formato Fecha Mssql=@D12 Oracle=@D10";
    date_picture.processes = "Demo";
    ASSERT_TRUE(demo::put_parameter(date_picture));
    // The second put must write over the first row and not add another.
    ASSERT_TRUE(demo::put_parameter(date_picture));
    auto rows = stored("Sys:FormatFecha");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value, "@D12");
    // The row lists only "Demo", so this read adds the fixture's process after it. The default
    // passed equals the stored value.
    EXPECT_EQ(LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica",
                      "@D12"),
              "@D12");
    EXPECT_EQ(stored("Sys:FormatFecha").at(0).processes, "Demo,Prueba:Test");
}

}  // namespace
