// In-memory queues: a buffer plus its entries. Changing the buffer changes no entry until
// it is written back with put(). Positions are 1-based, as the libraries count them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/errors.h"

namespace rt {

template <class Entry>
class Queue {
  public:
    // Written out so that a queue inside a value-initialised object is not zero-filled
    // first: every member below has its own initialiser.
    Queue() {}

    Entry buffer{};

    // Appends a copy of the buffer; the new entry becomes the current one.
    void add() {
        entries_.push_back(buffer);
        pointer_ = static_cast<long>(entries_.size());
        clear_error();
    }
    // Inserts a copy of the buffer in key order: after every entry whose key is not
    // greater (`less(a, b)` says a's key comes before b's).
    template <class Less>
    void add_sorted(Less less) {
        auto it = std::upper_bound(entries_.begin(), entries_.end(), buffer, less);
        pointer_ = static_cast<long>(it - entries_.begin()) + 1;
        entries_.insert(it, buffer);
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
        clear_error();
        return true;
    }
    void free() {
        entries_.clear();
        pointer_ = 0;
    }
    template <class Less>
    void sort(Less less) {
        std::stable_sort(entries_.begin(), entries_.end(), less);
    }
    long records() const { return static_cast<long>(entries_.size()); }
    long pointer() const { return pointer_; }
    const std::vector<Entry>& entries() const { return entries_; }
    Entry& entry(long pos) { return entries_.at(static_cast<std::size_t>(pos - 1)); }

  private:
    std::vector<Entry> entries_;
    long pointer_ = 0;
};

}  // namespace rt
