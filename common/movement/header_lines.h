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
// KeptEmployeeReads), a read that came to its end answers again until anything is sent or
// written through LQD, a statement other than a table's row write writes rows, or writes
// are undone: the questions of the concepts and bases share one statement. Outside one,
// every call reads.
std::shared_ptr<const HeaderLines> header_lines(std::string_view employee, std::int32_t header);

// After LQD.add() of the buffer's line succeeded: when nothing but that add stands between
// the kept lines and the table, a line of their header joins them in its place, as a read
// would land it, and they answer on; a line of another header leaves them standing.
// Otherwise nothing is kept: the next question reads.
void note_line_added();

}  // namespace settlement
