#include "runtime/packed_rows.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/dates.h"
#include "runtime/field_bytes.h"
#include "runtime/text.h"

namespace rt {

namespace {

static_assert(std::is_trivially_copyable_v<Date> && std::is_trivially_copyable_v<Time> &&
              std::is_trivially_copyable_v<DateTime>);

const std::string& packed_text_of(const Field& f) {
    return static_cast<const TextStorage*>(f.ptr)->str();
}

// A non-text member's bytes copied: the sizes the fields have, each a fixed copy.
void packed_copy(void* to, const void* from, std::size_t size) {
    switch (size) {
        case 1:
            std::memcpy(to, from, 1);
            break;
        case 2:
            std::memcpy(to, from, 2);
            break;
        case 4:
            std::memcpy(to, from, 4);
            break;
        case 8:
            std::memcpy(to, from, 8);
            break;
        default:
            std::memcpy(to, from, size);
            break;
    }
}

// A count in seven-bit groups, the low ones first: one byte below 128.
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
    sizes_.resize(fields_);
    for (std::size_t i = 0; i < fields_; ++i) {
        const Field& f = fields[i];
        at_[i] = raw_.size();
        sizes_[i] = raw_field_size(f.kind);
        if (is_text_field(f.kind)) {
            texts_[i] = packed_text_of(f);
        } else {
            const auto* b = static_cast<const unsigned char*>(f.ptr);
            raw_.insert(raw_.end(), b, b + raw_field_size(f.kind));
        }
    }
    t.restore(was);
}

// Each cell: the field's index, then a text as its length without the trailing blanks, the
// blanks' count and its bytes, or a non-text member's bytes as they lie.
std::string PackedRows::pack(const Table& t) const {
    // Written into a buffer of the thread's, then copied at its size: a kept row holds no
    // spare room.
    thread_local std::vector<char> buffer(4096);
    char* w = buffer.data();
    // Room for a cell of `bytes` and its three counts (at most ten bytes each).
    auto room = [&](std::size_t bytes) {
        const std::size_t used = static_cast<std::size_t>(w - buffer.data());
        if (used + bytes + 30 > buffer.size()) {
            buffer.resize(2 * (used + bytes + 30));
            w = buffer.data() + used;
        }
    };
    auto count = [&](std::size_t v) {
        while (v >= 0x80) {
            *w++ = static_cast<char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        *w++ = static_cast<char>(v);
    };
    const std::vector<Field>& fields = t.fields();
    const std::size_t n = std::min(fields_, fields.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = fields[i];
        if (is_text_field(f.kind)) {
            const std::string& s = packed_text_of(f);
            if (s == texts_[i]) continue;
            std::size_t kept = s.size();
            while (kept > 0 && s[kept - 1] == ' ') --kept;
            room(kept);
            count(i);
            count(kept);
            count(s.size() - kept);
            std::memcpy(w, s.data(), kept);
            w += kept;
        } else {
            const std::size_t size = sizes_[i];
            if (std::memcmp(f.ptr, raw_.data() + at_[i], size) == 0) continue;
            room(size);
            count(i);
            packed_copy(w, f.ptr, size);
            w += size;
        }
    }
    return std::string(buffer.data(), w);
}

void PackedRows::unpack(const std::string& row, Table& t) const {
    // Field by field in order: a field with a cell takes it, any other its cleared value; a
    // text already holding its value is left alone (a buffer mostly holds a like row).
    const std::vector<Field>& fields = t.fields();
    const std::size_t n = std::min(fields_, fields.size());
    thread_local std::string text;
    const char* p = row.data();
    const char* end = p + row.size();
    std::size_t next = p < end ? packed_get_count(p) : n;
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = fields[i];
        const bool cell = i == next;
        if (is_text_field(f.kind)) {
            auto* storage = static_cast<TextStorage*>(f.ptr);
            const std::string& now = storage->str();
            if (!cell) {
                if (now != texts_[i]) storage->assign_fitted(texts_[i]);
                continue;
            }
            const std::size_t kept = packed_get_count(p);
            const std::size_t blanks = packed_get_count(p);
            const std::string_view value(p, kept);
            p += kept;
            const bool same = now.size() == kept + blanks && now.compare(0, kept, value) == 0 &&
                              now.find_first_not_of(' ', kept) == std::string::npos;
            if (!same) {
                text.assign(value);
                text.append(blanks, ' ');
                storage->assign_fitted(text);
            }
        } else {
            const std::size_t size = sizes_[i];
            if (cell) {
                packed_copy(f.ptr, p, size);
                p += size;
            } else {
                packed_copy(f.ptr, raw_.data() + at_[i], size);
            }
        }
        if (cell) next = p < end ? packed_get_count(p) : n;
    }
}

}  // namespace rt
