// Which group of the electronic payroll support document each concept's amounts go to: the
// standard configuration's concepts in the standard file NELC (loaded by init), the
// office's own imported into the same table (over a standard concept's group when it names
// one).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace electronic {

struct ConceptGroup {
    std::string group;        // electronic::Group::name, or kLeftOut
    std::string description;  // the text of an "other" concept (blank: the concept's own)
};

// The standard concepts' groups, by concept code.
const std::map<std::string, std::string>& standard_concept_groups();

// The concept map a month's documents are made with: the office's rows (NELC), then the
// standard one; read once per run.
class ConceptMap {
  public:
    // False with `why` set when the office's rows cannot be read or name a group the
    // document does not have.
    bool load(std::string& why);
    // The group of the concept; false when none maps it (the caller names the concept).
    bool find(std::string_view concept_code, ConceptGroup& out) const;

  private:
    std::map<std::string, ConceptGroup> office_;
};

}  // namespace electronic
