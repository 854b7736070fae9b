/*
 * Exercises an in-memory queue whose callers work through one buffer: adding stores what the
 * buffer holds, a successful lookup fills it, and put writes it back over an entry. Positions
 * count from 1, while entries() is indexed from 0. Lookups report a miss by returning false and
 * leaving a code in rt::error_code(). The last test covers the generation, a value compared only
 * for equality that tells whether results worked out from the entries still hold.
 */
#include "runtime/queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "runtime/errors.h"

namespace {
struct Entry {
    int key = 0;
    std::string tag;
};
// Looks at the key alone, so entries with equal keys compare false both ways and only their tags
// show which came first.
bool by_key(const Entry& a, const Entry& b) {
    return a.key < b.key;
}

// Joins the tags in stored order, so one string comparison checks both the order and the number of
// entries.
std::string tags(const rt::Queue<Entry>& q) {
    std::string s;
    for (const auto& e : q.entries()) s += e.tag;
    return s;
}
}  // namespace

TEST(Queue, BufferChangesNoEntryUntilPut) {
    rt::Queue<Entry> q;
    q.buffer = {1, "a"};
    q.add();
    q.buffer.tag = "changed";
    EXPECT_EQ(q.entries()[0].tag, "a");
    // Makes the first entry the current one, which is the entry put then overwrites.
    ASSERT_TRUE(q.get(1));
    q.buffer.tag = "b";
    ASSERT_TRUE(q.put());
    EXPECT_EQ(q.entries()[0].tag, "b");
}

TEST(Queue, KeyOrderPutsEqualKeysAfterTheOnesThere) {
    rt::Queue<Entry> q;
    for (auto [k, t] : {std::pair{2, "x"}, {1, "a"}, {2, "y"}, {3, "z"}, {1, "b"}}) {
        q.buffer = {k, t};
        q.add_sorted(by_key);
    }
    // The last add, key 1 with tag b, goes after a and before x: axyz becomes abxyz, which puts
    // the pointer at 2.
    EXPECT_EQ(tags(q), "abxyz");
    EXPECT_EQ(q.pointer(), 2);  // the last one added
    q.free();
    for (auto [k, t] : {std::pair{2, "x"}, {1, "a"}, {2, "y"}, {1, "b"}}) {
        q.buffer = {k, t};
        q.add();
    }
    q.sort(by_key);  // stable
    EXPECT_EQ(tags(q), "abxy");
}

TEST(Queue, PositionsOutsideAndLookupsThatMissKeepTheBuffer) {
    rt::Queue<Entry> q;
    q.buffer = {5, "five"};
    q.add();
    // A marker unlike the stored entry: if a failed lookup touched the buffer, the tag would no
    // longer read "keep".
    q.buffer = {9, "keep"};
    EXPECT_FALSE(q.get(0));
    EXPECT_FALSE(q.get(2));
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    EXPECT_EQ(q.buffer.tag, "keep");
    EXPECT_FALSE(q.get_first([](const Entry& e) { return e.key == 7; }));
    EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    EXPECT_TRUE(q.get_first([](const Entry& e) { return e.key == 5; }));
    EXPECT_EQ(rt::error_code(), 0);
    EXPECT_EQ(q.buffer.tag, "five");
    EXPECT_TRUE(q.remove());
    EXPECT_EQ(q.records(), 0);
    // The removal emptied the queue, so put has no entry to write to.
    EXPECT_FALSE(q.put());
}

// A queue made over storage that held other bytes starts empty with a blank buffer, even for
// an entry whose fields have no initialisers of their own.
TEST(Queue, StartsEmptyWithABlankBufferWhateverTheStorageHeld) {
    struct Plain {
        int n;
        double d;
        char c[3];
    };
    alignas(rt::Queue<Plain>) unsigned char storage[sizeof(rt::Queue<Plain>)];
    std::memset(storage, 0xA5, sizeof storage);
    // Without parentheses after the type, new does no zeroing of its own beforehand, so the zeros
    // checked below must come from the queue's own construction.
    auto* q = new (storage) rt::Queue<Plain>;
    EXPECT_EQ(q->buffer.n, 0);
    EXPECT_EQ(q->buffer.d, 0.0);
    EXPECT_EQ(q->buffer.c[0] | q->buffer.c[1] | q->buffer.c[2], 0);
    EXPECT_EQ(q->records(), 0);
    EXPECT_EQ(q->pointer(), 0);
    EXPECT_FALSE(q->put());
    // Placement new took no memory, so the destructor is called by hand and the array is not
    // deleted.
    q->~Queue();
}

// Every change of the entries gives the queue a new generation, and only a change does: what
// was worked out from the entries may be kept while the generation stays. No two queues, nor
// a copy and its original, nor a queue before and after a move, share one.
TEST(Queue, EveryChangeOfTheEntriesAndOnlyItGivesANewGeneration) {
    rt::Queue<Entry> q;
    q.buffer = {1, "a"};
    q.add();
    q.buffer = {2, "b"};
    q.add();
    std::vector<rt::QueueGeneration> seen{q.generation()};
    const auto changes = [&](const char* what, auto change) {
        change();
        // Compares with all the generations recorded so far, so going back to an older one fails
        // too.
        for (const rt::QueueGeneration& g : seen) EXPECT_FALSE(g == q.generation()) << what;
        seen.push_back(q.generation());
    };
    const auto reads = [&](const char* what, auto read) {
        const rt::QueueGeneration before = q.generation();
        read();
        EXPECT_TRUE(before == q.generation()) << what;
    };
    reads("get", [&] { q.get(2); });
    reads("get_first", [&] { q.get_first([](const Entry& e) { return e.key == 1; }); });
    reads("a missed get_first", [&] { q.get_first([](const Entry&) { return false; }); });
    reads("the buffer", [&] { q.buffer.tag = "changed"; });
    reads("records, entries",
          [&] { EXPECT_EQ(q.records(), static_cast<long>(q.entries().size())); });
    changes("add", [&] { q.add(); });
    changes("add_sorted", [&] { q.add_sorted(by_key); });
    changes("put", [&] { q.put(); });
    changes("remove", [&] { q.remove(); });
    changes("sort", [&] { q.sort(by_key); });
    // The queue cannot see the assignment to tag, so handing out the entry for writing must itself
    // give the new generation.
    changes("entry", [&] { q.entry(1).tag = "x"; });
    changes("free", [&] { q.free(); });
    // Freeing a queue that is already empty still counts as a change.
    changes("free again", [&] { q.free(); });
    changes("copied into", [&] {
        rt::Queue<Entry> other;
        other.buffer = {3, "c"};
        other.add();
        q = other;
        EXPECT_FALSE(other.generation() == q.generation());
    });
    // Taken before the move, because both queues are compared with it afterwards.
    rt::QueueGeneration before_move = q.generation();
    rt::Queue<Entry> moved(std::move(q));
    EXPECT_FALSE(moved.generation() == before_move);
    EXPECT_FALSE(q.generation() == before_move);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(q.records(), 0);                    // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(tags(moved), "c");
    rt::Queue<Entry> copy(moved);
    EXPECT_FALSE(copy.generation() == moved.generation());
    EXPECT_EQ(tags(copy), "c");
    rt::Queue<Entry> fresh1, fresh2;
    EXPECT_FALSE(fresh1.generation() == fresh2.generation());
}
