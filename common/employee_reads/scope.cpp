// The scope of one employee's computation, for the reads kept inside it.
#include <atomic>

#include "common/employee_reads.h"

namespace employee_reads {

namespace {
std::atomic<unsigned long long> g_next{1};
thread_local unsigned long long t_current = 0;
}  // namespace

Scope::Scope() {
    if (t_current != 0) return;
    outer_ = true;
    t_current = g_next++;
}

Scope::~Scope() {
    if (outer_) t_current = 0;
}

unsigned long long current() {
    return t_current;
}

}  // namespace employee_reads
