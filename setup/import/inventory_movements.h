// The office's movements of its inventory's articles, each recorded as the inventory
// records one: what follows from its type and article filled in, and the article's balance
// of the month rebuilt with it.
#pragma once

#include "runtime/table.h"
#include "setup/import/import.h"

namespace import {

// A movement names a type of its company and an article of its warehouse, a date and a
// quantity other than 0.
bool check_inventory_movement(const RowCheck& row);
// Writes the movement in MVM's buffer as the inventory records it (changing the one `before`
// held when `found`), with its article's balance.
bool record_inventory_movement(bool found, const rt::RecordSnapshot& before);

}  // namespace import
