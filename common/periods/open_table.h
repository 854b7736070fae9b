// A table opened for the length of one call when the calling thread has it closed, and
// closed again at the end of that call only in that case (also when a stop ends it).
#pragma once

#include "runtime/table.h"

namespace periods_detail {

class OpenedHere {
public:
    explicit OpenedHere(rt::Table& t) : t_(t) {
        if (!t_.is_open()) {
            t_.open();
            opened_ = true;
        }
    }
    ~OpenedHere() {
        if (opened_) t_.close();
    }
    OpenedHere(const OpenedHere&) = delete;
    OpenedHere& operator=(const OpenedHere&) = delete;

private:
    rt::Table& t_;
    bool opened_ = false;
};

}  // namespace periods_detail
