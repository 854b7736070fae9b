// RRU: the trace file, one 1500-character record per line. Appending a record writes a
// line to the trace file the host chose; a line that cannot be written is lost.
#pragma once

#include <string>

#include "runtime/text.h"
#include "runtime/trace.h"

class RruFile {
  public:
    rt::String<rt::kTraceLineWidth> NOMBRE;
    void open() { open_ = true; }
    void close() { open_ = false; }
    bool is_open() const { return open_; }
    void clear() { NOMBRE.clear(); }
    // Appends the record.
    void add() { rt::append_trace_line(NOMBRE.str()); }
    // The file's size in bytes (0 when there is none) and its name (the table's name).
    long bytes() const { return rt::trace_file_size(); }
    const std::string& name() const { return rt::trace_path(); }

  private:
    bool open_ = false;
};
extern thread_local RruFile RRU;
