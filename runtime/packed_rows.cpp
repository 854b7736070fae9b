#include "runtime/packed_rows.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/dates.h"
#include "runtime/text.h"

namespace rt {

namespace {

static_assert(std::is_trivially_copyable_v<Date> && std::is_trivially_copyable_v<Time> &&
              std::is_trivially_copyable_v<DateTime>);

bool packed_is_text(FieldKind k) {
    return k == FieldKind::Text || k == FieldKind::CText;
}

// The bytes a non-text field's member takes.
std::size_t packed_raw_size(FieldKind k) {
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
        default:
            return 0;
    }
}

const std::string& packed_text_of(const Field& f) {
    return static_cast<const TextStorage*>(f.ptr)->str();
}

// A count in seven-bit groups, the low ones first: one byte below 128.
void packed_put_count(std::string& out, std::size_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

std::size_t packed_get_count(const char*& p) {
    std::size_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= static_cast<std::size_t>(b & 0x7F) << shift;
        if (b < 0x80) return v;
    }
}

}  // namespace

PackedRows::PackedRows(Table& t) {
    const RecordSnapshot was = t.snapshot();
    t.clear();
    const std::vector<Field>& fields = t.fields();
    fields_ = fields.size();
    texts_.resize(fields_);
    at_.resize(fields_);
    for (std::size_t i = 0; i < fields_; ++i) {
        const Field& f = fields[i];
        at_[i] = raw_.size();
        if (packed_is_text(f.kind)) {
            texts_[i] = packed_text_of(f);
        } else {
            const auto* b = static_cast<const unsigned char*>(f.ptr);
            raw_.insert(raw_.end(), b, b + packed_raw_size(f.kind));
        }
    }
    t.restore(was);
}

// Each cell: the field's index, then a text as its length without the trailing blanks, the
// blanks' count and its bytes, or a non-text member's bytes as they lie.
std::string PackedRows::pack(const Table& t) const {
    std::string out;
    const std::vector<Field>& fields = t.fields();
    const std::size_t n = std::min(fields_, fields.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = fields[i];
        if (packed_is_text(f.kind)) {
            const std::string& s = packed_text_of(f);
            if (s == texts_[i]) continue;
            std::size_t kept = s.size();
            while (kept > 0 && s[kept - 1] == ' ') --kept;
            packed_put_count(out, i);
            packed_put_count(out, kept);
            packed_put_count(out, s.size() - kept);
            out.append(s, 0, kept);
        } else {
            const std::size_t size = packed_raw_size(f.kind);
            if (std::memcmp(f.ptr, raw_.data() + at_[i], size) == 0) continue;
            packed_put_count(out, i);
            out.append(static_cast<const char*>(f.ptr), size);
        }
    }
    return out;
}

void PackedRows::unpack(const std::string& row, Table& t) const {
    t.clear();
    const std::vector<Field>& fields = t.fields();
    thread_local std::string text;
    const char* p = row.data();
    const char* end = p + row.size();
    while (p < end) {
        const std::size_t i = packed_get_count(p);
        if (i >= fields.size()) return;
        const Field& f = fields[i];
        if (packed_is_text(f.kind)) {
            const std::size_t kept = packed_get_count(p);
            const std::size_t blanks = packed_get_count(p);
            text.assign(p, kept);
            text.append(blanks, ' ');
            p += kept;
            static_cast<TextStorage*>(f.ptr)->assign_fitted(text);
        } else {
            const std::size_t size = packed_raw_size(f.kind);
            std::memcpy(f.ptr, p, size);
            p += size;
        }
    }
}

}  // namespace rt
