// A movement of an article recorded as the inventory records it, whoever gives it (the
// inventory command, an import of movements): what follows from its type, article and date
// filled in, the movement written and the article's monthly balance kept in step in one unit.
#pragma once

#include <string>

#include "common/inventory/groups.h"

namespace inventory {

enum class MovementWrite { Add = 1, Change = 2, Remove = 3 };

// The values of the movement in MVM's buffer that its balance was made of, for a change or a
// removal of it.
PctMovementGroup movement_values();

// Fills MVM's buffer, holding the movement as given (company, warehouse, article, type, date,
// quantity, unit cost, document, batch), with what follows from them: its year, month and
// day, its side from the type, the article's group and subgroup, its quantity and total
// cost. Leaves the article in ART's buffer. False, with why, when the company's type or
// warehouse's article is not there.
bool complete_movement(std::string& why);

// Writes MVM's buffer (added, changed from `previous`, or removed) and rebuilds the
// article's balance of the movement's month, in one unit that holds the article against
// another process recording one of its movements (a savepoint inside the caller's
// transaction). The company, warehouse and period are the movement's; the average cost is
// the session's kind of cost (GLO.TIPO_COSTO, "H" the running average when blank). False,
// with why, and nothing written when the movement or its balance could not be written.
bool write_movement(MovementWrite how, const PctMovementGroup& previous, std::string& why);

}  // namespace inventory
