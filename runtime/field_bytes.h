// The bytes a field's member takes in a table's record buffer, for the code that keeps a
// field's value as raw bytes (the packed rows, the changed-fields writes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

namespace rt {

inline bool is_text_field(FieldKind k) {
    return k == FieldKind::Text || k == FieldKind::CText;
}

// A non-text field's member size; a text's value lives in its storage, not the member: 0.
inline std::size_t raw_field_size(FieldKind k) {
    switch (k) {
        case FieldKind::Long:
            return sizeof(std::int32_t);
        case FieldKind::Short:
            return sizeof(std::int16_t);
        case FieldKind::Byte:
            return sizeof(std::uint8_t);
        case FieldKind::Real:
            return sizeof(double);
        case FieldKind::Date:
            return sizeof(Date);
        case FieldKind::Time:
            return sizeof(Time);
        case FieldKind::DateTime:
            return sizeof(DateTime);
        case FieldKind::Text:
        case FieldKind::CText:
            return 0;
    }
    return 0;
}

}  // namespace rt
