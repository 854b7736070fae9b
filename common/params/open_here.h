// A table opened for the length of one procedure only when the calling thread had not
// opened it; closed again at the end (a stop that ends the program included) only then.
#pragma once

#include "runtime/table.h"

namespace params_detail {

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

}  // namespace params_detail
