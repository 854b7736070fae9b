// Reads kept for the length of one employee's computation: rows the computation does not
// change (the employee's absences) and results worked out from them (the concept variables
// matched against the employee), asked for again and again by the concepts of one employee.
#pragma once

namespace employee_reads {

// One employee's computation on the calling thread. While it lives, the readers that keep
// what they read give the kept answer again: the absences until the scope ends, the concept
// variables for as long as the cache they were found in and the employee's attributes they
// read stay the same. Outside a scope nothing is kept. Scopes do not nest: an inner one is
// the outer one.
class Scope {
  public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    bool outer_ = false;
};

// A number that stays the same for the length of the calling thread's current scope and
// is never given to another; 0 outside a scope (nothing is kept then).
unsigned long long current();

}  // namespace employee_reads
