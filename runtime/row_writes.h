// The rows a connection's tables changed through their own row writes.
#pragma once

namespace rt {

class Connection;

// The rows the tables' own writes of their buffers (add, put, remove) changed on `c` since it
// opened. Connection::rows_written() less this is what every other statement wrote: a caller
// that knows which rows its tables wrote knows nothing else was written while it stands.
long long rows_written_by_row_writes(const Connection& c);

}  // namespace rt
