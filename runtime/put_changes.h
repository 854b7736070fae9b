// The length of a stage that writes a table's rows only through its buffer: while it lasts,
// each put sends the fields that changed (see Table::put_changes_only).
#pragma once

#include "runtime/table.h"

namespace rt {

class PutChangesOnly {
  public:
    // `on` false: every put sends the whole row, as outside the stage.
    explicit PutChangesOnly(Table& t, bool on = true) : t_(t) { t_.put_changes_only(on); }
    ~PutChangesOnly() { t_.put_changes_only(false); }
    PutChangesOnly(const PutChangesOnly&) = delete;
    PutChangesOnly& operator=(const PutChangesOnly&) = delete;

  private:
    Table& t_;
};

}  // namespace rt
