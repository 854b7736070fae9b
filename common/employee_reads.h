// Reads kept for the length of one employee's computation: rows the computation does not
// change (the employee's absences) and results worked out from them (the concept variables
// matched against the employee), asked for again and again by the concepts of one employee.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

enum class OccupationGroup { Found, None, Failed };

// The employee's row of an occupation grouping (OGR) with the first datum, in OGR's buffer
// (None: no row of the grouping names him, the buffer cleared; Failed: the read failed, the
// driver says why). Inside a scope all his rows are read with one statement the first time
// one is asked and answered from them after (the payroll never writes OGR); the grouping is
// compared as the server compares it, case aside.
OccupationGroup occupation_group(std::string_view employee, std::string_view grouping);
// The statement that reads all his rows, in the order of their groupings and data.
std::string occupation_groups_statement(std::string_view employee);
// The same for his row of the grouping with the datum (compared the same way).
OccupationGroup occupation_group(std::string_view employee, std::string_view grouping,
                                 std::string_view datum);

// The payroll period and employee whose novelties (NVN) are asked for.
struct NoveltyPeriod {
    std::string_view payroll_type, payroll_class, year, month, period, employee;
};

// The identities of the employee's novelties of the period of the concept, in the order of
// their identities into `ids`; with an agreement, only those of the agreement and of the
// employee's agreement contract `contract`. False when the read failed (the driver says why).
// All his novelties of the period are read with one statement; inside a scope the first time
// one is asked and answered from them after, as long as the period and employee asked stay
// the same (a payroll run changes no novelty's concept, agreement or contract while it
// computes him: it gives hours back only). Compared as the server compares them, case aside.
bool period_novelties(const NoveltyPeriod& of, std::string_view concept_code,
                      std::string_view agreement, std::int32_t contract,
                      std::vector<std::int32_t>& ids);
// The kept novelties dropped: the run added one (a settlement's health novelty), so the next
// question reads them again.
void forget_novelties();

}  // namespace employee_reads
