// In-memory queues: a buffer plus its entries. Changing the buffer changes no entry until
// it is written back with put(). Positions are 1-based, as the libraries count them.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/errors.h"

namespace rt {

// Which state of which queue: what was worked out from a queue's entries holds while its
// generation is the same. Two states, of one queue or of two, never share a generation.
struct QueueGeneration {
    std::uint64_t queue = 0;   // the queue object, numbered at its making
    std::uint64_t change = 0;  // its changes since
    friend bool operator==(const QueueGeneration&, const QueueGeneration&) = default;
};

// A new queue's number; never 0, so that a generation kept before any queue is seen never
// matches.
inline std::uint64_t new_queue_number() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class Entry>
class Queue {
  public:
    // Written out so that a queue inside a value-initialised object is not zero-filled
    // first: every member below has its own initialiser.
    Queue() {}
    // A copy or a move is a queue of its own, with a generation of its own; the queue
    // moved from is changed (left empty).
    Queue(const Queue& o) : buffer(o.buffer), entries_(o.entries_), pointer_(o.pointer_) {}
    Queue(Queue&& o) noexcept
        : buffer(std::move(o.buffer)), entries_(std::move(o.entries_)), pointer_(o.pointer_) {
        o.entries_.clear();
        o.pointer_ = 0;
        o.changed();
    }
    Queue& operator=(const Queue& o) {
        if (this != &o) {
            buffer = o.buffer;
            entries_ = o.entries_;
            pointer_ = o.pointer_;
            changed();
        }
        return *this;
    }
    Queue& operator=(Queue&& o) noexcept {
        if (this != &o) {
            buffer = std::move(o.buffer);
            entries_ = std::move(o.entries_);
            pointer_ = o.pointer_;
            o.entries_.clear();
            o.pointer_ = 0;
            o.changed();
            changed();
        }
        return *this;
    }

    Entry buffer{};

    // Appends a copy of the buffer; the new entry becomes the current one.
    void add() {
        entries_.push_back(buffer);
        pointer_ = static_cast<long>(entries_.size());
        changed();
        clear_error();
    }
    // Inserts a copy of the buffer in key order: after every entry whose key is not
    // greater (`less(a, b)` says a's key comes before b's).
    template <class Less>
    void add_sorted(Less less) {
        auto it = std::upper_bound(entries_.begin(), entries_.end(), buffer, less);
        pointer_ = static_cast<long>(it - entries_.begin()) + 1;
        entries_.insert(it, buffer);
        changed();
        clear_error();
    }
    // Copies entry `pos` into the buffer; outside the queue sets kNoRecordAvailable and
    // leaves the buffer as it was.
    bool get(long pos) {
        if (pos < 1 || pos > static_cast<long>(entries_.size())) {
            set_error(kNoRecordAvailable);
            return false;
        }
        pointer_ = pos;
        buffer = entries_[static_cast<std::size_t>(pos - 1)];
        clear_error();
        return true;
    }
    // The first entry for which `match` holds goes into the buffer; none sets
    // kRecordNotFound and leaves the buffer as it was.
    template <class Match>
    bool get_first(Match match) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (match(entries_[i])) {
                pointer_ = static_cast<long>(i) + 1;
                buffer = entries_[i];
                clear_error();
                return true;
            }
        }
        set_error(kRecordNotFound);
        return false;
    }
    // Writes the buffer back over the current entry.
    bool put() {
        if (pointer_ < 1 || pointer_ > static_cast<long>(entries_.size())) {
            set_error(kNoRecordAvailable);
            return false;
        }
        entries_[static_cast<std::size_t>(pointer_ - 1)] = buffer;
        changed();
        clear_error();
        return true;
    }
    // Removes the current entry.
    bool remove() {
        if (pointer_ < 1 || pointer_ > static_cast<long>(entries_.size())) {
            set_error(kNoRecordAvailable);
            return false;
        }
        entries_.erase(entries_.begin() + (pointer_ - 1));
        changed();
        clear_error();
        return true;
    }
    void free() {
        entries_.clear();
        pointer_ = 0;
        changed();
    }
    template <class Less>
    void sort(Less less) {
        std::stable_sort(entries_.begin(), entries_.end(), less);
        changed();
    }
    long records() const { return static_cast<long>(entries_.size()); }
    long pointer() const { return pointer_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // An entry to change in place: counted as a change whether or not it is changed.
    Entry& entry(long pos) {
        Entry& e = entries_.at(static_cast<std::size_t>(pos - 1));
        changed();
        return e;
    }
    // Changes with every add, insert, put, remove, free, sort, copy or move into the
    // queue and every entry handed out to be changed; the buffer is not part of it.
    QueueGeneration generation() const { return {number_, changes_}; }

  private:
    void changed() { ++changes_; }

    std::vector<Entry> entries_;
    long pointer_ = 0;
    std::uint64_t number_ = new_queue_number();
    std::uint64_t changes_ = 0;
};

}  // namespace rt
