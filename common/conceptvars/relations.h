// The employee's value that a concept-variable row's relation code points at, shared by
// the lookups of the concept variables and of the agreement variables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/table.h"

namespace conceptvars {

// Which table of relation codes applies: the concept variables', or the agreement
// variables' (which read a few attributes differently and lack some codes).
enum class Relations { Concept, Agreement };

// A rule row as the row test reads it, shaped once: its relation code and argument clipped
// and upper-cased, and what the code reads in each table (its number there, or kItself
// when the row is compared with its own argument: "MA", "OG" and every code not listed,
// blank included).
struct ShapedRow {
    static constexpr int kItself = -1;
    std::string relation;
    std::string argument;
    int concept_number = kItself;
    int agreement_number = kItself;
    // The row compared with its own argument matches (the argument cut at the value's
    // width is still the argument).
    bool matches_itself = false;

    int number(Relations table) const {
        return table == Relations::Concept ? concept_number : agreement_number;
    }
};
ShapedRow shape_row(std::string_view relation, std::string_view argument);

// The employee's values one question's rows compare with, each attribute read once however
// many rows read it (the employee does not change during a question).
class RelationValues {
  public:
    // The value the row's argument is compared with for the code numbered `number` (not
    // kItself), at most 20 characters: an attribute of the employee in this thread's EMP
    // buffer (or of the settlement header), or the code itself for "NO" and "AG".
    const std::string& of(int number);
    // True when that value is an attribute of the employee (or of the settlement header);
    // false for "NO" and "AG", whose value never changes.
    static bool reads_employee(int number);
    // Whether the row applies: the employee's value (or the row's own argument) equals the
    // row's argument. `value`, when given, is set to the value compared with when it was
    // the employee's.
    bool matches(const ShapedRow& row, Relations table, const std::string** value = nullptr);

  private:
    static constexpr std::size_t kKept = 4;
    struct Kept {
        int number = ShapedRow::kItself;
        std::string value;
    };
    Kept kept_[kKept];
    std::size_t count_ = 0;
    std::string beyond_;  // a value past the kept ones, made again each time
};

}  // namespace conceptvars
