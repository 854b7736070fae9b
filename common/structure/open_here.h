// Opens a table for the length of a procedure only when the calling thread has not
// opened it, and closes it again at the end only then, so a caller's open table (and the
// row in its buffer) is never taken away from it.
#pragma once

#include "runtime/table.h"

namespace structure_detail {

class OpenHere {
public:
    explicit OpenHere(rt::Table& t) : t_(t) {
        if (!t_.is_open()) opened_ = t_.open();
    }
    ~OpenHere() {
        if (opened_) t_.close();
    }
    OpenHere(const OpenHere&) = delete;
    OpenHere& operator=(const OpenHere&) = delete;

private:
    rt::Table& t_;
    bool opened_ = false;
};

}  // namespace structure_detail
