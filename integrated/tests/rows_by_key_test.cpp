// Lines read back by their identity a batch at a time, and the queues kept in employee order
// searched by halving.
#include "integrated/generation/rows_by_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/tables/ciu.h"
#include "data/tables/mua.h"
#include "integrated/generation/wingenmua.h"
#include "runtime/errors.h"
#include "runtime/put_changes.h"
#include "runtime/queue.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

class RowsByKeyTest : public testkit::DbTest {
  protected:
    // A line of `employee` with `salary`; its identity.
    std::int32_t line(const std::string& employee, double salary) {
        MUA.clear();
        MUA.PER_APO = "202612";
        MUA.EMPLEADO = employee;
        MUA.SALARIO = salary;
        EXPECT_TRUE(MUA.add()) << rt::driver_message();
        return MUA.CNSMUA;
    }
};

// The rows come in the order of the list, across batches, whatever order the database
// keeps them in; a row deleted after the list was taken is missing, the rest are not.
TEST_F(RowsByKeyTest, RowsComeInTheListsOrderAcrossBatches) {
    rt::OpenedHere mua(MUA);
    const std::int32_t a = line("E1", 100), b = line("E2", 200), c = line("E3", 300),
                       d = line("E4", 400), e = line("E5", 500);
    MUA.clear();
    MUA.CNSMUA = c;
    ASSERT_TRUE(MUA.get(MUA.MUALLAVE0));
    ASSERT_TRUE(MUA.remove());
    struct Case {
        std::int32_t key;
        bool found;
        const char* employee;
        double salary;
    };
    // Batches of two: {e, a}, {c, b}, {e, d}: a batch with the deleted row, and a key twice.
    const std::vector<Case> cases = {{e, true, "E5", 500}, {a, true, "E1", 100},
                                     {c, false, "", 0},    {b, true, "E2", 200},
                                     {e, true, "E5", 500}, {d, true, "E4", 400}};
    std::vector<std::int32_t> keys;
    for (const Case& k : cases) keys.push_back(k.key);
    TOSK4::RowsByKey rows(MUA, "CNSMUA", keys, {}, 2);
    ASSERT_EQ(rows.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows.key(i), cases[i].key);
        MUA.clear();
        MUA.EMPLEADO = "OTRO";
        const bool loaded = rows.load(i);
        ASSERT_EQ(loaded, cases[i].found);
        if (!loaded) {
            EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
            continue;
        }
        EXPECT_EQ(MUA.CNSMUA, cases[i].key);
        EXPECT_EQ(MUA.EMPLEADO.clip(), cases[i].employee);
        EXPECT_EQ(MUA.SALARIO, cases[i].salary);
    }
    EXPECT_FALSE(rows.load(cases.size()));
}

// A row loaded and changed is written back over itself, and a later batch reads what was
// written: the pass's writes never come back through a read in progress.
TEST_F(RowsByKeyTest, ALoadedRowIsWrittenBackOverItself) {
    rt::OpenedHere mua(MUA);
    const std::int32_t a = line("E1", 100), b = line("E2", 200), c = line("E3", 300);
    TOSK4::RowsByKey rows(MUA, "CNSMUA", {a, b, c, a}, {}, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(rows.load(i));
        MUA.SALARIO = MUA.SALARIO + 1;
        ASSERT_TRUE(MUA.put()) << rt::driver_message();
    }
    ASSERT_TRUE(rows.load(3));  // the second batch, read after the writes
    EXPECT_EQ(MUA.SALARIO, 101);
    for (const auto& [key, salary] : {std::pair{a, 101.0}, {b, 201.0}, {c, 301.0}}) {
        MUA.clear();
        MUA.CNSMUA = key;
        ASSERT_TRUE(MUA.get(MUA.MUALLAVE0));
        EXPECT_EQ(MUA.SALARIO, salary) << key;
    }
    // Nothing added: the three rows and no other.
    ASSERT_TRUE(MUA.send_sql("SELECT * FROM MUA"));
    long count = 0;
    while (MUA.next()) ++count;
    EXPECT_EQ(count, 3);
}

// With the changed-fields writes on, a loaded row is the row as it stands: its put sends
// what the pass changed, and a field another writer changed after the batch was read stays
// as that writer left it. A key given twice from one batch, or a batch read before a write
// was undone, may no longer stand so: the whole row as read, as before.
TEST_F(RowsByKeyTest, ALoadedRowIsTheRowAsItStandsUntilItMayNoLongerBe) {
    rt::OpenedHere mua(MUA);
    const std::int32_t a = line("E1", 100), b = line("E2", 200), c = line("E3", 300);
    std::unordered_set<std::string> log;
    rt::thread_connection().set_statement_log(&log);
    rt::PutChangesOnly changes_only(MUA);
    const auto line_of = [](std::int32_t key) {
        MUA.clear();
        MUA.CNSMUA = key;
        EXPECT_TRUE(MUA.get(MUA.MUALLAVE0));
        return MUA.EMPLEADO.clip() + " " + std::to_string(static_cast<long>(MUA.SALARIO)) + " " +
               MUA.CAMPO1.clip();
    };
    const auto other_writer = [this](std::int32_t key) {
        ASSERT_TRUE(
            db().exec("UPDATE MUA SET CAMPO1 = 'OTRO' WHERE CNSMUA = " + std::to_string(key)));
    };
    {
        TOSK4::RowsByKey rows(MUA, "CNSMUA", {a, b, a}, {}, 3);
        ASSERT_TRUE(rows.load(0));
        other_writer(b);
        MUA.SALARIO = 101;
        ASSERT_TRUE(MUA.put()) << rt::driver_message();
        ASSERT_TRUE(rows.load(1));
        MUA.SALARIO = 201;
        ASSERT_TRUE(MUA.put()) << rt::driver_message();
        EXPECT_EQ(log.count("UPDATE MUA SET SALARIO=?1 WHERE CNSMUA=?2"), 1u);
        EXPECT_EQ(line_of(a), "E1 101 ");
        EXPECT_EQ(line_of(b), "E2 201 OTRO");
        // The same key again from the batch: the row as it was read, written whole.
        ASSERT_TRUE(rows.load(2));
        EXPECT_EQ(MUA.SALARIO, 100);
        MUA.EMPLEADO = "E1B";
        ASSERT_TRUE(MUA.put()) << rt::driver_message();
        EXPECT_EQ(line_of(a), "E1B 100 ");
    }
    {
        // A write undone after the batch was read: the next row is written whole.
        TOSK4::RowsByKey rows(MUA, "CNSMUA", {b, c}, {}, 2);
        ASSERT_TRUE(rows.load(0));
        other_writer(c);
        {
            rt::Transaction t;
            ASSERT_TRUE(t.active());
            MUA.SALARIO = 999;
            ASSERT_TRUE(MUA.put()) << rt::driver_message();
            t.rollback();
        }
        ASSERT_TRUE(rows.load(1));
        MUA.SALARIO = 301;
        ASSERT_TRUE(MUA.put()) << rt::driver_message();
    }
    EXPECT_EQ(line_of(b), "E2 201 OTRO");
    EXPECT_EQ(line_of(c), "E3 301 ");
    rt::thread_connection().set_statement_log(nullptr);
}

// While a run lasts a key is read once: its row, or its absence, comes again after the
// database changed; outside a run, and in the next one, every read sees the database.
TEST_F(RowsByKeyTest, ARunReadsEachKeyOnce) {
    rt::OpenedHere ciu(CIU), mua(MUA);
    const auto city = [](const char* code, const char* department) {
        CIU.clear();
        CIU.CIUDAD = code;
        CIU.DPTO = department;
        ASSERT_TRUE(CIU.add()) << rt::driver_message();
    };
    const auto department_of = [](TOSK4::KeptRows& kept, const char* code) -> std::string {
        CIU.clear();
        CIU.CIUDAD = code;
        return kept.get(CIU, *CIU.CIULLAVE) ? CIU.DPTO.clip() : "(ninguna)";
    };
    city("11001", "11");
    TOSK4::KeptRows kept;
    {
        TOSK4::KeptRows::Run run(kept);
        EXPECT_EQ(department_of(kept, "11001"), "11");
        EXPECT_EQ(department_of(kept, "05001"), "(ninguna)");
        EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
        city("05001", "05");
        ASSERT_TRUE(db().exec("UPDATE CIU SET DPTO = '25' WHERE CIUDAD = '11001'"));
        EXPECT_EQ(department_of(kept, "11001"), "11");
        EXPECT_EQ(department_of(kept, "05001"), "(ninguna)");
        // Another table's key of the same words is its own read.
        const std::int32_t id = line("11001", 1);
        MUA.clear();
        MUA.CNSMUA = id;
        EXPECT_TRUE(kept.get(MUA, *MUA.MUALLAVE0));
        EXPECT_EQ(MUA.EMPLEADO.clip(), "11001");
    }
    EXPECT_EQ(department_of(kept, "11001"), "25");
    EXPECT_EQ(department_of(kept, "05001"), "05");
    TOSK4::KeptRows::Run next(kept);
    EXPECT_EQ(department_of(kept, "11001"), "25");
}

// The queues kept in employee order are searched by halving: the first entry of the code
// (trailing blanks apart, case counts), or none with the record-not-found error and the
// buffer as it was.
TEST(FindInOrder, FindsTheFirstEntryOfTheCodeOrNone) {
    rt::Queue<TOSK4::QempEntry> queue;
    for (const auto& [code, document] : std::vector<std::pair<const char*, const char*>>{
             {"A1", "1"}, {"B2", "2"}, {"B2", "3"}, {"C3", "4"}, {"c3", "5"}}) {
        queue.buffer = TOSK4::QempEntry{};
        queue.buffer.EMPLEADO = code;
        queue.buffer.DOCTO_IDENT = document;
        queue.add();
    }
    const auto code_of = [](const TOSK4::QempEntry& e) -> const auto& {
        return e.EMPLEADO;
    };
    struct Case {
        const char* code;
        const char* document;  // null: not found
    };
    for (const Case& c :
         {Case{"A1", "1"}, Case{"B2", "2"}, Case{"C3", "4"}, Case{"c3", "5"}, Case{"B", nullptr},
          Case{"B22", nullptr}, Case{"", nullptr}, Case{"Z9", nullptr}, Case{"0", nullptr}}) {
        SCOPED_TRACE(c.code);
        queue.buffer.DOCTO_IDENT = "antes";
        const bool found = TOSK4::find_in_order(queue, code_of, c.code);
        ASSERT_EQ(found, c.document != nullptr);
        if (found) {
            EXPECT_EQ(queue.buffer.DOCTO_IDENT.clip(), c.document);
        } else {
            EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
            EXPECT_EQ(queue.buffer.DOCTO_IDENT.clip(), "antes");
        }
    }
}

}  // namespace
