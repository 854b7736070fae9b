// The bank movement of a payment order or receipt: one MBC header on the paying account, one
// MBCD line per payable or receivable line of the order and one for the bank account, after
// the order's earlier movements are taken out of the balances and removed. One frame; the
// procedures that make a movement differ only in its settings.
#include <cstdint>
#include <string>

#include "common/treasury.h"
#include "common/treasury/movement_frame.h"
#include "data/tables/bct.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/fct.h"
#include "data/tables/fpf.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "runtime/table.h"

namespace {

using treasury::frame::BankMovement;
using treasury::frame::MovementSettings;

std::uint8_t make_movement(const MovementSettings& settings, const char* name,
                           std::uint8_t regenerate, const DtoPostingGroup* group) {
    rt::OpenedHere cig(CIG), cigd(CIGD), cigh(CIGH), mbc(MBC), mbcd(MBCD), bct(BCT), fpf(FPF),
        fct(FCT);
    BankMovement m;
    m.settings = settings;
    m.name = name;
    m.regenerate = regenerate;
    if (group) m.dto = *group;
    return m.run();
}

}  // namespace

std::uint8_t CREAR_MBC(std::string_view, std::uint8_t regenerate) {
    return make_movement(MovementSettings{}, "CREAR_MBC", regenerate, nullptr);
}

std::uint8_t CREAR_MBC1(std::string_view, std::uint8_t regenerate, const DtoPostingGroup* group) {
    MovementSettings s;
    s.named_messages = true;
    s.payment_record = true;
    s.balances_and_posting = false;
    s.batch_date = true;
    return make_movement(s, "CREAR_MBC1", regenerate, group);
}
