// A policy's procedure object lent for one call (one concept of one employee) from a pool of
// this thread, one object per depth of nesting. Before each call the object is given every
// member a new one has, copied from one made once: its texts, queues and statement buffers
// keep the room they grew to, so a call allocates none of it again, and nothing of the
// previous concept or employee is carried into the next.
#pragma once

#include <cstddef>
#include <deque>

namespace policy {

template <class Procedure>
class Lent {
  public:
    Lent() : procedure_(take()) {
        try {
            procedure_ = pristine();
        } catch (...) {
            --depth();
            throw;
        }
    }
    ~Lent() { --depth(); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

    Procedure& operator*() const { return procedure_; }
    Procedure* operator->() const { return &procedure_; }

    // How many objects of the kind this thread has lent out now (a test's reading).
    static std::size_t lent_now() { return depth(); }

  private:
    // What a new object holds, made once (value-initialised: every member as a new one
    // has it, those without an initialiser zero).
    static const Procedure& pristine() {
        static const Procedure made{};
        return made;
    }
    static std::size_t& depth() {
        thread_local std::size_t d = 0;
        return d;
    }
    static Procedure& take() {
        // A deque: an object lent never moves while a deeper call makes another.
        thread_local std::deque<Procedure> pool;
        std::size_t& d = depth();
        if (pool.size() <= d) pool.emplace_back();
        return pool[d++];
    }

    Procedure& procedure_;
};

}  // namespace policy
