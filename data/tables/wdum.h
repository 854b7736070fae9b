// WDUM and WQBS: work tables through which ad-hoc statements are sent; their text
// columns receive the answer's columns by position (counts, sums, single values).
#pragma once

#include "runtime/table.h"

class WdumTable : public rt::Table {
  public:
    rt::String<60> C1, C2, C3, C4, C5, C6, C7, C8, C9, C10;
    WdumTable();
};
extern thread_local WdumTable WDUM;

class WqbsTable : public rt::Table {
  public:
    rt::String<100> C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12, C13, C14, C15, C16, C17, C18,
        C19, C20;
    // Fields added later go here (and the same order in wdum.cpp).
    rt::String<100> C21, C22, C23, C24, C25, C26, C27, C28, C29, C30, C31, C32;
    WqbsTable();
};
extern thread_local WqbsTable WQBS;
