// The lines of the header being computed, as the concept loop and the bases ask for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table.h"

namespace settlement {

// One read of a header's lines (LQD), in the order of their concept, retirement date and
// number: each row as the read landed it, its concept clipped, and the error state the end
// of the read left (kNoRecordAvailable when every row came; a failed step's error after the
// rows before it).
struct HeaderLines {
    bool sent = false;  // false: the statement itself failed, the error state says why
    std::vector<rt::RecordSnapshot> rows;
    std::vector<std::string> concepts;
    int end_code = 0;
    std::string end_text, end_message;

    // The end of the read back in the error state, as a walk of its rows leaves it.
    void put_back_end() const;
};

// The lines of the employee's header `header`. Within one header's computation (a
// KeptEmployeeReads), a read that came to its end answers again until this connection writes
// a row or undoes writes: the questions of the concepts and bases between two writes share
// one statement. Outside one, every call reads.
std::shared_ptr<const HeaderLines> header_lines(std::string_view employee, std::int32_t header);

}  // namespace settlement
