// The employee's movement rows held on a server to be added together.
#include <memory>
#include <utility>

#include "common/movement.h"
#include "data/tables/mlq.h"
#include "runtime/held_writes.h"
#include "runtime/storage.h"
#include "runtime/table.h"

namespace {
thread_local HeldMovement* t_held = nullptr;
}  // namespace

struct HeldMovement::Rows {
    rt::HeldRows held{MLQ};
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

bool add_movement_row() {
    HeldMovement* held = t_held;
    if (!held || !held->rows_->held.holds()) return MLQ.add();
    // After a refusal the employee's work is done again: what follows is not kept.
    if (held->refused_) return true;
    held->rows_->held.hold(MLQ.snapshot(), [held](bool added) {
        if (added) return true;
        // A storage error stops the run; anything else is told again, row by row.
        if (!rt::storage_failed()) held->refused_ = true;
        return false;
    });
    // The buffer is the next row's in the making from here on: a send leaves its number out
    // (no writer reads it back, and a row made alike must not take it).
    held->rows_->held.making(true);
    return true;
}
