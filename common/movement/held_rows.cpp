// The employee's movement and tax worksheet rows held on a server to be added together.
#include "common/movement.h"
#include "data/tables/meft.h"
#include "data/tables/mlq.h"
#include "runtime/held_writes.h"
#include "runtime/storage.h"
#include "runtime/table.h"

namespace {
thread_local HeldMovement* t_held = nullptr;
}  // namespace

// Both tables' rows wait at once: within an employee they alternate.
struct HeldMovement::Rows {
    rt::HeldRows held{MLQ, MEFT};
};

HeldMovement::HeldMovement() : rows_(nullptr) {
    if (t_held) return;
    rows_ = new Rows;
    if (!rows_->held.holds()) {
        delete rows_;
        rows_ = nullptr;
        return;
    }
    rows_->held.let_other_tables_pass(true);
    t_held = this;
}

HeldMovement::~HeldMovement() {
    if (!rows_) return;
    send();
    t_held = nullptr;
    delete rows_;
}

void HeldMovement::send() {
    if (rows_) rows_->held.send();
}

bool HeldMovement::add(rt::Table& table) {
    rt::HeldRows& held = rows_->held;
    if (!held.holds()) return table.add();
    // After a refusal the employee's work is done again: what follows is not kept.
    if (refused_) return true;
    held.hold(table, table.snapshot(), [this](bool added) {
        if (added) return true;
        // A storage error stops the run; anything else is told again, row by row.
        if (!rt::storage_failed()) refused_ = true;
        return false;
    });
    // The buffer is the next row's in the making from here on: a send leaves its number out
    // (no writer reads it back, and a row made alike must not take it).
    held.making(table, true);
    return true;
}

bool add_movement_row() {
    return t_held ? t_held->add(MLQ) : MLQ.add();
}

bool add_worksheet_row() {
    return t_held ? t_held->add(MEFT) : MEFT.add();
}
