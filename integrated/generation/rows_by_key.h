// Rows of a table read back by their identity, a batch at a time (RowsByKey), and the
// keyed reads of tables the run never writes, each answered once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/table.h"
#include "selfassessment/rows_by_key.h"

namespace TOSK4 {

using QIRNA::RowsByKey;

// Keyed reads of the tables a run only reads (branches, their administrators' settings,
// cities, departments, countries, contributor types, risk classes), each key read once
// while a run lasts: a read again gives the row, or the absence, of the first, in the
// table's buffer as Table::get leaves it. A read that failed is never kept; outside a run
// every read goes to the database.
class KeptRows {
  public:
    // As `table`.get(`key`) with the key values of the buffer.
    bool get(rt::Table& table, const rt::Key& key);
    bool active() const { return active_; }

    // The length of a run: the reads kept from its start, forgotten at its end.
    class Run {
      public:
        explicit Run(KeptRows& rows) : rows_(rows) {
            rows_.rows_.clear();
            rows_.active_ = true;
        }
        ~Run() {
            rows_.active_ = false;
            rows_.rows_.clear();
        }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

      private:
        KeptRows& rows_;
    };

  private:
    bool active_ = false;
    std::unordered_map<std::string, std::optional<rt::RecordSnapshot>> rows_;
};

}  // namespace TOSK4
