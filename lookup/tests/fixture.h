// The demo company's share the posting lookups are asked about: its employees E001 and
// E002, their health and pension affiliations and entities, the branch and the cost
// centres 100 and 200; and the buffers a posting process has loaded for one line.
#pragma once

#include <string>

#include "testkit/testkit.h"

namespace lookup_test {

struct PostingLookups : testkit::DbTest {
    void SetUp() override;
    // A concept variable of the concept for every employee (the cache emptied).
    void variable(const std::string& concept_code, const std::string& name,
                  const std::string& value);
    // The posting's buffers for a line of E001 in cost centre 100 (the rule of concept
    // 0001 on account 510506, debit).
    void load_line();
};

}  // namespace lookup_test
