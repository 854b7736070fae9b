#include "setup/import/inventory_movements.h"

#include <string>

#include "common/inventory/movements.h"
#include "data/tables/mvm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace import {

bool check_inventory_movement(const RowCheck& row) {
    std::string why;
    if (!inventory::complete_movement(why)) {
        // The article's fault is its own column's; any other the type's.
        row.fault(why.rfind("el artículo", 0) == 0 ? "ARTICULO" : "TRANS", why);
    }
    if (MVM.F_TRANS == rt::no_date) row.fault("F_TRANS", "falta la fecha del movimiento");
    if (MVM.Q_MVMES == 0) row.fault("Q_MVMES", "la cantidad de un movimiento no puede ser 0");
    return true;
}

bool record_inventory_movement(bool found, const rt::RecordSnapshot& before) {
    PctMovementGroup previous;
    if (found) {
        const rt::RecordSnapshot given = MVM.snapshot();
        MVM.restore(before);
        previous = inventory::movement_values();
        MVM.restore(given);
    }
    std::string why;
    // A row whose type or article is not there was refused by its check: the file is
    // undone, so it is left unwritten.
    if (!inventory::complete_movement(why)) return true;
    MVM.PROGRAMA = "nomina import";
    if (!inventory::write_movement(
            found ? inventory::MovementWrite::Change : inventory::MovementWrite::Add, previous,
            why)) {
        rt::set_error(rt::kRecordNotFound, why);
        return false;
    }
    return true;
}

}  // namespace import
