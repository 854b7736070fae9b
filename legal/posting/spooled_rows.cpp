/*
 * Spools packed rows to a file and reads them back by index; memory keeps just each row's offset
 * and packed size.
 */
#include "legal/posting/spooled_rows.h"

namespace posting {

bool SpooledRows::keep(const rt::Table& t) {
    const std::string row = packed_.pack(t);
    std::uint64_t at = 0;
    if (!file_.put(row, at)) return false;
    // Recorded only after the write succeeded, so a refused row takes no index.
    at_.emplace_back(at, static_cast<std::uint32_t>(row.size()));
    return true;
}

bool SpooledRows::restore(std::size_t i, rt::Table& t) {
    if (i >= at_.size() || !file_.get(at_[i].first, at_[i].second, bytes_)) return false;
    packed_.unpack(bytes_, t);
    return true;
}

rt::RecordSnapshot SpooledRows::snapshot(std::size_t i) {
    // restore overwrites the table's own buffer, so its content is saved first and put back even
    // when the read fails.
    const rt::RecordSnapshot kept = table_.snapshot();
    rt::RecordSnapshot row;
    if (restore(i, table_)) row = table_.snapshot();
    table_.restore(kept);
    return row;
}

std::vector<rt::RecordSnapshot> SpooledRows::snapshots() {
    std::vector<rt::RecordSnapshot> rows;
    for (std::size_t i = 0; i < at_.size(); ++i) rows.push_back(snapshot(i));
    return rows;
}

void SpooledRows::clear() {
    at_.clear();
    at_.shrink_to_fit();
    file_.reset();
}

}  // namespace posting
