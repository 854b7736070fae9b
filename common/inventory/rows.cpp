#include "common/inventory/rows.h"

#include <variant>

#include "runtime/text.h"

namespace inventory {

namespace {
const rt::FieldValue* value_of(const rt::Table& table, const rt::RecordSnapshot& row,
                               std::string_view name) {
    const rt::Field* f = table.field(name);
    if (!f) return nullptr;
    const auto i = static_cast<std::size_t>(f - table.fields().data());
    return i < row.size() ? &row[i] : nullptr;
}
}  // namespace

std::string row_text(const rt::Table& table, const rt::RecordSnapshot& row, std::string_view name) {
    const rt::FieldValue* v = value_of(table, row, name);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? rt::clip(*s) : std::string();
}

double row_number(const rt::Table& table, const rt::RecordSnapshot& row, std::string_view name) {
    const rt::FieldValue* v = value_of(table, row, name);
    if (!v) return 0;
    if (const auto* d = std::get_if<double>(v)) return *d;
    if (const auto* n = std::get_if<std::int64_t>(v)) return static_cast<double>(*n);
    return 0;
}

}  // namespace inventory
