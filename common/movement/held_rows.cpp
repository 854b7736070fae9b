// The employee's movement and tax worksheet rows held on a server to be added together, and
// a settlement header's lines and worksheet rows held ahead of its next statements.
#include <cstdint>

#include "common/movement.h"
#include "data/tables/lqd.h"
#include "data/tables/meft.h"
#include "data/tables/mlq.h"
#include "runtime/held_writes.h"
#include "runtime/run_ahead.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"

namespace {
thread_local HeldMovement* t_held = nullptr;
thread_local HeldSettlementRows* t_settlement = nullptr;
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
    if (t_held) return t_held->add(MEFT);
    return t_settlement ? t_settlement->add(MEFT) : MEFT.add();
}

HeldSettlementRows::HeldSettlementRows() {
    if (t_settlement) return;
    holds_ = rt::thread_connection().postgres();
    if (holds_) t_settlement = this;
}

HeldSettlementRows::~HeldSettlementRows() {
    if (!holds_) return;
    send();
    t_settlement = nullptr;
}

void HeldSettlementRows::send() {
    if (holds_) rt::send_held_runs(rt::thread_connection());
}

bool HeldSettlementRows::add(rt::Table& table) {
    // A row numbered by hand is added as it is.
    const rt::Field* id = table.identity();
    if (!holds_ || !id || *static_cast<std::int32_t*>(id->ptr) != 0) return table.add();
    const std::int32_t number = rt::number_ahead(table);
    if (number == 0) return table.add();
    *static_cast<std::int32_t*>(id->ptr) = number;
    // Held when the connection is in a transaction; otherwise it runs now, with its number.
    rt::hold_next_run([this](bool added) {
        // A storage error stops the run; anything else is told again, row by row.
        if (!added && !rt::storage_failed()) refused_ = true;
    });
    const bool ok = table.add();
    rt::end_hold();
    // Refused at once: the buffer without a number, as a refused add leaves it.
    if (!ok) *static_cast<std::int32_t*>(id->ptr) = 0;
    return ok;
}

bool HeldSettlementRows::put(rt::Table& table) {
    if (!holds_) return table.put();
    rt::hold_next_run(
        [this](bool written) {
            if (!written && !rt::storage_failed()) refused_ = true;
        },
        true);
    const bool ok = table.put();
    rt::end_hold();
    return ok;
}

bool put_settlement_row(rt::Table& table) {
    return t_settlement ? t_settlement->put(table) : table.put();
}

bool add_settlement_line() {
    return t_settlement ? t_settlement->add(LQD) : LQD.add();
}
