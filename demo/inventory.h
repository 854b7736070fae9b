// The demo company's inventory of workwear: warehouse "01", its transaction types, the
// overalls and boots, the consumption grouping and December's movements of the overalls
// with their balances.
#pragma once

namespace demo {

bool make_inventory_demo();

}  // namespace demo
