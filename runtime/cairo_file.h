// A cairo surface's output into a file put in its place whole (see replacement_file.h):
// the stream callback that writes to it, and cairo's status in the office's words.
#pragma once

#include <cairo.h>

#include <string>

#include "runtime/replacement_file.h"

namespace rt {

struct CairoFile {
    ReplacementFile file;
    int write_errno = 0;  // why the last write failed (0: none failed)
};

// cairo's stream callback onto a CairoFile.
cairo_status_t write_to_cairo_file(void* closure, const unsigned char* data, unsigned int length);

// Why the surface failed, in Spanish: the disk's reason when a write failed.
std::string cairo_failure_text(cairo_status_t status, const CairoFile& out);

}  // namespace rt
