// The guard's reads of the database: statements read by column, no table's buffer touched
// (the run's buffers stay as its concepts left them).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "guard/contract_guard.h"
#include "runtime/dates.h"

namespace guard_reads {

// A row of a statement: each column as text (clipped), number or date.
class Row {
  public:
    explicit Row(const std::vector<std::string>& cells) : cells_(cells) {}
    std::string text(int column) const;
    std::string raw(int column) const;  // as stored, blanks kept
    double number(int column) const;
    rt::Date date(int column) const;

  private:
    const std::vector<std::string>& cells_;
};

// Each row of `sql` handed to `each`, its parameters ?1, ?2, ... bound to `values` in
// order as texts (one text for every employee: prepared once on the connection); false,
// with the thread's error state set, when the statement could not be read to its end.
bool each_row(const std::string& sql, const std::vector<std::string>& values,
              const std::function<void(const Row&)>& each);
bool each_row(const std::string& sql, const std::function<void(const Row&)>& each);

// A date as a breach names it.
std::string date_shown(rt::Date d);

// What explains an employee's earnings in the period: the concepts of his novelties of the
// period, and a settlement of a retirement up to the period's end.
bool explained(const contract_guard::PayPeriod& period, const std::string& employee,
               contract_guard::Explained& out);

}  // namespace guard_reads
