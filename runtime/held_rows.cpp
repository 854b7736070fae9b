// Rows of a table held back on a server and added together, their trace lines behind them.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/held_writes.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/trace.h"

namespace rt {

bool names_table(std::string_view statement, std::string_view table) {
    if (table.empty()) return true;
    const auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) ==
               std::toupper(static_cast<unsigned char>(b));
    };
    return std::search(statement.begin(), statement.end(), table.begin(), table.end(), same) !=
           statement.end();
}

bool HeldRows::holds() const {
    return !sending_ && thread_connection().postgres();
}

HeldRows::Held& HeldRows::of(Table& table) {
    for (Held& h : tables_)
        if (h.table == &table) return h;
    return tables_.front();  // a table not given: never asked for by the callers
}

bool HeldRows::empty() const {
    return std::all_of(tables_.begin(), tables_.end(),
                       [](const Held& h) { return h.rows.empty(); });
}

void HeldRows::hold(Table& table, RecordSnapshot&& row, Added added) {
    if (empty()) {
        set_before_statement([this] {
            if (passing_) return;
            const std::string_view ahead = statement_ahead();
            if (others_pass_ && !ahead.empty() &&
                std::none_of(tables_.begin(), tables_.end(),
                             [&](const Held& h) { return names_table(ahead, h.table->name()); })) {
                return;
            }
            send();
        });
        set_before_trace_line([this](std::string_view line) {
            waiting_.push_back({std::string(line), 0, 0});
            return true;
        });
    }
    Held& held = of(table);
    if (held.changes && !held.rows.empty()) {
        // The same row's earlier change goes first: one statement writes a row once.
        const Field* id = table.identity();
        const std::size_t at = id ? static_cast<std::size_t>(id - table.fields().data()) : 0;
        const bool again =
            id && std::any_of(held.rows.begin(), held.rows.end(),
                              [&](const RecordSnapshot& r) { return r[at] == row[at]; });
        if (again) {
            send();
            hold(table, std::move(row), std::move(added));
            return;
        }
    }
    held.rows.push_back(std::move(row));
    held.added.push_back(std::move(added));
    waiting_.push_back({{}, static_cast<std::size_t>(&held - tables_.data()), held.rows.size()});
    const std::size_t most =
        held.changes ? most_rows_put_together(*held.table) : most_rows_together(*held.table);
    if (held.rows.size() >= std::min(kTogether, most)) {
        held.making = false;  // the row just held is made
        send();
    }
}

void HeldRows::send() {
    if (empty() || sending_) return;
    sending_ = true;
    set_before_statement(nullptr);
    set_before_trace_line(nullptr);
    // What each table held, its buffer as the send found it and whether its rows went in one
    // statement.
    struct Sent {
        std::vector<RecordSnapshot> rows;
        std::vector<Added> added;
        RecordSnapshot buffer;
        std::vector<long long> numbers;
        bool together = false;
    };
    std::vector<Sent> sent(tables_.size());
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        Held& h = tables_[t];
        Sent& s = sent[t];
        s.rows.swap(h.rows);
        s.added.swap(h.added);
        if (s.rows.empty()) continue;
        s.buffer = h.table->snapshot();
        // A row alone goes as any row does (it shares the guard of the rows before it).
        s.together =
            s.rows.size() > 1 && (h.changes ? put_rows_together(*h.table, s.rows)
                                            : add_rows_together(*h.table, s.rows, s.numbers));
    }
    const auto number = [](Table& table) -> std::int32_t& {
        return *static_cast<std::int32_t*>(table.identity()->ptr);
    };
    for (const Waiting& w : waiting) {
        if (w.row == 0) {
            append_trace_line(w.line);  // as it came
            continue;
        }
        Table& table = *tables_[w.table].table;
        Sent& s = sent[w.table];
        const std::size_t i = w.row - 1;
        table.restore(s.rows[i]);
        bool ok = true;
        if (s.together) {
            if (!tables_[w.table].changes) number(table) = static_cast<std::int32_t>(s.numbers[i]);
        } else {
            ok = tables_[w.table].changes ? table.put() : table.add();
        }
        if (!s.added[i](ok)) break;
    }
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        Table& table = *tables_[t].table;
        const Sent& s = sent[t];
        if (s.rows.empty()) continue;
        const bool id = table.identity() != nullptr && !tables_[t].changes;
        const std::int32_t last = id ? number(table) : 0;
        table.restore(s.buffer);
        // The last row stays in the buffer with its number, as its adding leaves it.
        if (id && !tables_[t].making && s.buffer == s.rows.back()) number(table) = last;
    }
    sending_ = false;
}

}  // namespace rt
