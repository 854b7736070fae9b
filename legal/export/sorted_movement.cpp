/*
 * Reads a statement's rows unordered into packed strings, then hands them back one at a time in
 * sorted order. columns_of turns an order text into field pointers or refuses it; read packs each
 * row beside a flat array of numeric keys, replaces the text keys by collation ranks once all rows
 * are in, and sorts the rows' places rather than the rows. next unpacks through the same
 * PackedRows into the table's buffer. read has to come before next, and a failure met while
 * reading is held until next reports it.
 */
#include "legal/export/sorted_movement.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sqlserver.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

bool is_text(const rt::Field& f) {
    return f.kind == rt::FieldKind::Text || f.kind == rt::FieldKind::CText;
}

// A column's value as the key of a number or a date (a row without a date first, as the
// read's order puts a missing one).
double number_key(const rt::Field& f) {
    switch (f.kind) {
        case rt::FieldKind::Long:
            return *static_cast<const std::int32_t*>(f.ptr);
        case rt::FieldKind::Short:
            return *static_cast<const std::int16_t*>(f.ptr);
        case rt::FieldKind::Byte:
            return *static_cast<const std::uint8_t*>(f.ptr);
        case rt::FieldKind::Real:
            return *static_cast<const double*>(f.ptr);
        case rt::FieldKind::Date:
            return static_cast<const rt::Date*>(f.ptr)->day_number();
        default:
            return 0;
    }
}

// The distinct texts of one column as they come, each with its number; then each number's
// rank in the collation's order, texts the collation finds equal sharing one.
class TextRanks {
  public:
    // The map's nodes stay put when it rehashes, so texts_ can point at the keys themselves
    // instead of holding second copies. A number is the text's index in texts_: the texts b, a, b
    // get 0, 1, 0.
    std::uint32_t id(std::string text) {
        const auto [at, added] = ids_.try_emplace(std::move(text), 0);
        if (added) {
            at->second = static_cast<std::uint32_t>(texts_.size());
            texts_.push_back(&at->first);
        }
        return at->second;
    }
    std::vector<double> ranks() const {
        // With b as number 0, A as 1 and a as 2, under a collation that ignores case, by_text puts
        // 1 and 2 before 0 and the result is 1, 0, 0.
        std::vector<std::uint32_t> by_text(texts_.size());
        std::iota(by_text.begin(), by_text.end(), 0u);
        std::sort(by_text.begin(), by_text.end(), [&](std::uint32_t a, std::uint32_t b) {
            return rt::compare_collated(*texts_[a], *texts_[b]) < 0;
        });
        std::vector<double> rank(texts_.size());
        double r = 0;
        for (std::size_t i = 0; i < by_text.size(); ++i) {
            if (i > 0 && rt::compare_collated(*texts_[by_text[i - 1]], *texts_[by_text[i]]) != 0)
                ++r;
            rank[by_text[i]] = r;
        }
        return rank;
    }

  private:
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<const std::string*> texts_;
};

}  // namespace

bool SortedMovement::columns_of(std::string_view order, const rt::Table& t,
                                std::vector<const rt::Field*>& out) {
    out.clear();
    const std::string prefix = rt::upper(t.name()) + ".";
    std::size_t from = 0;
    // The bound is inclusive so that an empty order, or one ending in a comma, yields an empty
    // name and is refused below. After the last name, from becomes size + 1 and the loop ends.
    while (from <= order.size()) {
        std::size_t comma = order.find(',', from);
        if (comma == std::string_view::npos) comma = order.size();
        std::string name = rt::upper(rt::trim(order.substr(from, comma - from)));
        if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
        if (name.empty() ||
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos)
            return false;
        const rt::Field* f = t.field(name);
        if (!f) return false;
        if (!is_text(*f) && f->kind != rt::FieldKind::Long && f->kind != rt::FieldKind::Short &&
            f->kind != rt::FieldKind::Byte && f->kind != rt::FieldKind::Real &&
            f->kind != rt::FieldKind::Date)
            return false;
        out.push_back(f);
        from = comma + 1;
    }
    return !out.empty();
}

bool SortedMovement::read(rt::Table& t, const std::string& select,
                          std::vector<const rt::Field*> columns, const rt::Field* number) {
    rows_.clear();
    order_.clear();
    at_ = 0;
    failed_ = false;
    packed_ = std::make_unique<rt::PackedRows>(t);
    if (!t.send_sql_streaming(select)) return false;
    // Each row's keys one after another: the columns' (a text's number among its column's
    // texts until they are ranked), then the row's own number.
    const std::size_t width = columns.size() + 1;
    // One flat array: row r starts at r * width. With two columns the width is 3, and row 4 has
    // its second column at 4 * 3 + 1 = 13.
    std::vector<double> keys;
    std::vector<TextRanks> texts(columns.size());
    while (t.next()) {
        rows_.push_back(packed_->pack(t));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const rt::Field& f = *columns[i];
            keys.push_back(is_text(f) ? texts[i].id(rt::clip(
                                            static_cast<const rt::TextStorage*>(f.ptr)->str()))
                                      : number_key(f));
        }
        keys.push_back(number_key(*number));
    }
    // The loop ends the same way at the last row and on a failure, so the error code has to tell
    // them apart.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        failed_ = true;
        failure_ = rt::error_state();
        rows_.clear();
        return true;
    }
    rt::clear_error();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!is_text(*columns[i])) continue;
        // Ranks need the column's full set of texts, hence this pass after the last row. Each key
        // still holds its text's number, used as the index before it is overwritten; a double
        // holds any 32-bit number exactly.
        const std::vector<double> rank = texts[i].ranks();
        for (std::size_t k = i; k < keys.size(); k += width)
            keys[k] = rank[static_cast<std::size_t>(keys[k])];
    }
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    // std::sort does not keep equal elements in their order of arrival; the row's number as last
    // key is what settles rows whose columns are equal.
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const double* x = &keys[a * width];
        const double* y = &keys[b * width];
        return std::lexicographical_compare(x, x + width, y, y + width);
    });
    return true;
}

bool SortedMovement::next(rt::Table& t) {
    // failed_ stays set, so later calls report the same failure again until another read().
    if (failed_) {
        rt::set_error(failure_.code, failure_.text, failure_.driver_message);
        return false;
    }
    if (at_ >= order_.size()) {
        rt::set_error(rt::kNoRecordAvailable);
        return false;
    }
    // The row's string is emptied once unpacked, so each row can be handed out once; a second pass
    // needs a new read().
    std::string& row = rows_[order_[at_++]];
    packed_->unpack(row, t);
    std::string().swap(row);  // handed out: its memory goes back
    rt::clear_error();
    return true;
}

}  // namespace DEMLA
