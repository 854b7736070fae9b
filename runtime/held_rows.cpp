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

void HeldRows::hold(RecordSnapshot&& row, Added added) {
    if (rows_.empty()) {
        set_before_statement([this] {
            if (passing_) return;
            const std::string_view ahead = statement_ahead();
            if (others_pass_ && !ahead.empty() && !names_table(ahead, table_.name())) return;
            send();
        });
        set_before_trace_line([this](std::string_view line) {
            waiting_.push_back({std::string(line), 0});
            return true;
        });
    }
    rows_.push_back(std::move(row));
    added_.push_back(std::move(added));
    waiting_.push_back({{}, rows_.size()});
    if (rows_.size() >= std::min(kTogether, most_rows_together(table_))) {
        making_ = false;  // the row just held is made
        send();
    }
}

void HeldRows::send() {
    if (rows_.empty() || sending_) return;
    sending_ = true;
    set_before_statement(nullptr);
    set_before_trace_line(nullptr);
    std::vector<RecordSnapshot> rows;
    std::vector<Added> added;
    std::vector<Waiting> waiting;
    rows.swap(rows_);
    added.swap(added_);
    waiting.swap(waiting_);
    const RecordSnapshot buffer = table_.snapshot();
    const Field* id = table_.identity();
    const auto number = [id]() -> std::int32_t& { return *static_cast<std::int32_t*>(id->ptr); };
    std::vector<long long> numbers;
    // A row alone goes as any row does (it shares the guard of the rows before it).
    const bool together = rows.size() > 1 && add_rows_together(table_, rows, numbers);
    for (const Waiting& w : waiting) {
        if (w.row == 0) {
            append_trace_line(w.line);  // as it came
            continue;
        }
        const std::size_t i = w.row - 1;
        table_.restore(rows[i]);
        bool ok = true;
        if (together) {
            number() = static_cast<std::int32_t>(numbers[i]);
        } else {
            ok = table_.add();
        }
        if (!added[i](ok)) break;
    }
    const std::int32_t last = id ? number() : 0;
    table_.restore(buffer);
    // The last row stays in the buffer with its number, as its adding leaves it.
    if (id && !making_ && buffer == rows.back()) number() = last;
    sending_ = false;
}

}  // namespace rt
