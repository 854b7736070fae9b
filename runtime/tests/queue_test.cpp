#include "runtime/queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "runtime/errors.h"

namespace {
struct Entry {
    int key = 0;
    std::string tag;
};
bool by_key(const Entry& a, const Entry& b) {
    return a.key < b.key;
}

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
    auto* q = new (storage) rt::Queue<Plain>;
    EXPECT_EQ(q->buffer.n, 0);
    EXPECT_EQ(q->buffer.d, 0.0);
    EXPECT_EQ(q->buffer.c[0] | q->buffer.c[1] | q->buffer.c[2], 0);
    EXPECT_EQ(q->records(), 0);
    EXPECT_EQ(q->pointer(), 0);
    EXPECT_FALSE(q->put());
    q->~Queue();
}
