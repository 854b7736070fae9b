/*
 * Both builders let `fill` write the table's buffer, snapshot it, then look the key up, since
 * finding a row loads it over the buffer.
 */
#include "demo/rows.h"

#include <cstdint>

namespace demo {

bool upsert(rt::Table& table, const rt::Key* key, const std::function<void()>& fill) {
    rt::OpenedHere open(table);
    if (!table.is_open()) return false;
    table.clear();
    fill();
    const rt::RecordSnapshot wanted = table.snapshot();
    if (table.get(key)) {
        // Read before the restore overwrites it: a row built with id 0 over stored id 7 is written
        // as 7.
        const rt::Field* id = table.identity();
        std::int32_t keep = id ? *static_cast<std::int32_t*>(id->ptr) : 0;
        table.restore(wanted);
        if (id) *static_cast<std::int32_t*>(id->ptr) = keep;
        return table.put();
    }
    table.restore(wanted);
    return table.add();
}

bool add_missing(rt::Table& table, const rt::Key* key, const std::function<void()>& fill) {
    rt::OpenedHere open(table);
    if (!table.is_open()) return false;
    table.clear();
    fill();
    const rt::RecordSnapshot wanted = table.snapshot();
    if (table.get(key)) return true;
    table.restore(wanted);
    return table.add();
}

}  // namespace demo
