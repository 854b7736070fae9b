// The employee's vacations in the current period.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "data/context/vacation.h"

// Recomputes, for the employee in EMP's buffer and the period of GLO, the vacation state
// GLO.W_VAC, the range dates GLO.F_SAL_R and GLO.F_REG_R, the days to pay and the days paid
// in money (GLO.DIAS_VR, GLO.DIAS_DIN, GLO.IND_DINERO, GLO.F_ID, GLO.F_FD), and empties and
// refills `ranges` with one entry per vacation range retained, each carrying the day
// vector. Nothing is cached: every call reads the employee's vacations again.
void O_VACACI(GloqvacQueue& ranges);
// The statement of every vacation of the employee that O_VACACI reads, in their order.
std::string employee_vacations_statement(std::string_view employee);

// A queue of vacation ranges lent for one call, one per depth of nesting on this thread. A
// queue's buffer holds the whole day vector: constructing one per call zero-filled it each
// time. O_VACACI empties the queue before filling it, so a lent queue gives the caller that
// reads only its entries the same answer as a new one (its buffer keeps an earlier answer).
class VacationQueues {
  public:
    VacationQueues() : queue_(take()) {}
    ~VacationQueues() { --depth(); }
    VacationQueues(const VacationQueues&) = delete;
    VacationQueues& operator=(const VacationQueues&) = delete;
    GloqvacQueue& queue() { return queue_; }

  private:
    static std::size_t& depth() {
        thread_local std::size_t d = 0;
        return d;
    }
    static GloqvacQueue& take() {
        thread_local std::deque<GloqvacQueue> pool;  // deque: a queue never moves
        std::size_t& d = depth();
        if (pool.size() <= d) pool.emplace_back();
        return pool[d++];
    }
    GloqvacQueue& queue_;
};
