/*
 * Sets up two work tables whose text columns take the answers of ad-hoc statements, and registers
 * both. Neither declares a key. Answers land by position, so the order of the binds decides which
 * field gets which value.
 */
#include "data/tables/wdum.h"

#include "data/schema.h"

WdumTable::WdumTable() : rt::Table("WDUM") {
    mark_work_table();
    bind("C1", C1);
    bind("C2", C2);
    bind("C3", C3);
    bind("C4", C4);
    bind("C5", C5);
    bind("C6", C6);
    bind("C7", C7);
    bind("C8", C8);
    bind("C9", C9);
    bind("C10", C10);
}

// The larger of the two: 32 columns of 100 characters against 10 of 60. An answer's third column
// arrives in C3, so a new bind goes after C32 to leave the others in place.
WqbsTable::WqbsTable() : rt::Table("WQBS") {
    mark_work_table();
    bind("C1", C1);
    bind("C2", C2);
    bind("C3", C3);
    bind("C4", C4);
    bind("C5", C5);
    bind("C6", C6);
    bind("C7", C7);
    bind("C8", C8);
    bind("C9", C9);
    bind("C10", C10);
    bind("C11", C11);
    bind("C12", C12);
    bind("C13", C13);
    bind("C14", C14);
    bind("C15", C15);
    bind("C16", C16);
    bind("C17", C17);
    bind("C18", C18);
    bind("C19", C19);
    bind("C20", C20);
    bind("C21", C21);
    bind("C22", C22);
    bind("C23", C23);
    bind("C24", C24);
    bind("C25", C25);
    bind("C26", C26);
    bind("C27", C27);
    bind("C28", C28);
    bind("C29", C29);
    bind("C30", C30);
    bind("C31", C31);
    bind("C32", C32);
}

thread_local WdumTable WDUM;
thread_local WqbsTable WQBS;
namespace {
const bool registered_wdum = data::register_table([]() -> rt::Table& { return WDUM; });
const bool registered_wqbs = data::register_table([]() -> rt::Table& { return WQBS; });
}  // namespace
