// The statements a run stepped on an SQLite connection, recorded as they went (each text as
// it was prepared, the values bound to it and the rows the run read of it) and stepped again
// with nothing above SQLite: each text prepared once and kept, its values bound, its rows
// read column by column as the table layer reads them, as many as the run read. Replayed on
// a copy of the database as it was before the run, it is the floor of what the run's
// statements cost: the same statements, values and rows, the same transactions.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/in_process.h"

namespace bench {

class StatementRecording {
  public:
    // From now on every statement `db` steps is recorded (a trigger's own statements are
    // the engine's work, not the run's: they run again with the statement that fires them).
    void start(sqlite3* db) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &StatementRecording::traced,
                         this);
    }
    void stop(sqlite3* db) { sqlite3_trace_v2(db, 0, nullptr, nullptr); }

    std::size_t statements() const { return runs_.size(); }
    long long rows() const {
        long long n = 0;
        for (const Run& r : runs_) n += r.rows;
        return n;
    }
    // Statements whose values could not be told apart in their expanded text: stepped
    // again from that text, prepared each time.
    std::size_t unparsed() const { return unparsed_; }

    // Steps every recorded statement on `db` in order: the wall and processor milliseconds
    // it took; false when a text could not be prepared there.
    bool replay(sqlite3* db, double& ms, double& cpu_ms) const {
        std::vector<sqlite3_stmt*> prepared(texts_.size(), nullptr);
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (sqlite3_prepare_v3(db, texts_[i].c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                   &prepared[i], nullptr) != SQLITE_OK) {
                for (sqlite3_stmt* st : prepared) sqlite3_finalize(st);
                return false;
            }
        }
        const auto started = std::chrono::steady_clock::now();
        const double cpu_started = thread_cpu_ms();
        for (const Run& r : runs_) {
            sqlite3_stmt* own = nullptr;
            sqlite3_stmt* st = prepared[r.text];
            if (r.expanded) {
                // Prepared as the run could not be followed: its expanded text.
                sqlite3_prepare_v2(db, values_.data() + r.values, -1, &own, nullptr);
                st = own;
            } else {
                bind(st, r);
            }
            if (!st) continue;
            // Stepped as the run stepped it: its rows read, then one step more (a write's
            // only step, a read's end, or the row after those the run took).
            for (long long read = 0; sqlite3_step(st) == SQLITE_ROW && read < r.rows; ++read) {
                read_row(st);
            }
            if (own) {
                sqlite3_finalize(own);
            } else {
                sqlite3_reset(st);
            }
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                 .count();
        cpu_ms = thread_cpu_ms() - cpu_started;
        for (sqlite3_stmt* st : prepared) sqlite3_finalize(st);
        return true;
    }

    // One statement's columns read as the table layer reads them.
    static void read_row(sqlite3_stmt* st) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(st, i));
            }
        }
    }

  private:
    // One step of a statement: its text, where its values lie in values_ (or, for an
    // expanded one, its whole text) and how many rows the run read of it.
    struct Run {
        std::uint32_t text = 0;
        std::uint32_t values = 0;
        std::uint32_t count = 0;  // values bound
        long long rows = 0;
        bool expanded = false;
    };

    static int traced(unsigned kind, void* self, void* p, void* x) {
        auto* me = static_cast<StatementRecording*>(self);
        auto* st = static_cast<sqlite3_stmt*>(p);
        if (kind == SQLITE_TRACE_STMT) {
            const char* text = static_cast<const char*>(x);
            if (text && std::strncmp(text, "--", 2) == 0) return 0;  // a trigger's
            me->record(st);
        } else if (kind == SQLITE_TRACE_ROW) {
            const auto it = me->current_.find(st);
            if (it != me->current_.end()) ++me->runs_[it->second].rows;
        }
        return 0;
    }

    void record(sqlite3_stmt* st) {
        const char* sql = sqlite3_sql(st);
        if (!sql) return;
        Run r;
        const auto [at, added] =
            text_ids_.try_emplace(sql, static_cast<std::uint32_t>(texts_.size()));
        if (added) texts_.emplace_back(sql);
        r.text = at->second;
        r.values = static_cast<std::uint32_t>(values_.size());
        if (sqlite3_bind_parameter_count(st) > 0) {
            char* expanded = sqlite3_expanded_sql(st);
            if (!expanded || !values_of(sql, expanded, r)) {
                values_.resize(r.values);
                r.count = 0;
                r.expanded = expanded != nullptr;
                if (expanded) values_.append(expanded).push_back('\0');
                ++unparsed_;
            }
            sqlite3_free(expanded);
        }
        current_[st] = runs_.size();
        runs_.push_back(r);
    }

    // The values the expanded text holds where the prepared one has its parameters, kept as
    // (index, kind, value) in values_: the expanded text is the prepared one with each
    // "?N" replaced by NULL, an integer, a real with its point or exponent, a quoted text or
    // x'...' (a blob). False when the two do not match that way.
    bool values_of(std::string_view t, std::string_view e, Run& r) {
        std::size_t i = 0, j = 0;
        bool quoted = false;
        while (i < t.size()) {
            const char c = t[i];
            if (!quoted && c == '?') {
                ++i;
                int index = 0;
                while (i < t.size() && t[i] >= '0' && t[i] <= '9')
                    index = index * 10 + (t[i++] - '0');
                if (index == 0) index = static_cast<int>(r.count) + 1;
                if (!value_at(e, j, index)) return false;
                ++r.count;
                continue;
            }
            if (j >= e.size() || e[j] != c) return false;
            if (c == '\'') quoted = !quoted;
            ++i;
            ++j;
        }
        return j == e.size();
    }

    bool value_at(std::string_view e, std::size_t& j, int index) {
        const auto put = [this](const void* p, std::size_t n) {
            values_.append(static_cast<const char*>(p), n);
        };
        const auto idx = static_cast<std::uint16_t>(index);
        put(&idx, sizeof idx);
        if (e.compare(j, 4, "NULL") == 0) {
            values_.push_back('n');
            j += 4;
            return true;
        }
        if (j < e.size() && (e[j] == '\'' || ((e[j] == 'x' || e[j] == 'X') && j + 1 < e.size() &&
                                              e[j + 1] == '\''))) {
            const bool blob = e[j] != '\'';
            j += blob ? 2 : 1;
            std::string text;
            while (j < e.size()) {
                if (e[j] == '\'') {
                    if (j + 1 < e.size() && e[j + 1] == '\'') {
                        text.push_back('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                text.push_back(e[j++]);
            }
            if (j >= e.size()) return false;
            ++j;
            if (blob) {
                std::string bytes;
                for (std::size_t k = 0; k + 1 < text.size(); k += 2)
                    bytes.push_back(
                        static_cast<char>(std::strtol(text.substr(k, 2).c_str(), nullptr, 16)));
                text = bytes;
            }
            values_.push_back(blob ? 'b' : 't');
            const auto n = static_cast<std::uint32_t>(text.size());
            put(&n, sizeof n);
            values_.append(text);
            return true;
        }
        std::size_t k = j;
        if (k < e.size() && (e[k] == '-' || e[k] == '+')) ++k;
        bool real = false;
        while (k < e.size() &&
               ((e[k] >= '0' && e[k] <= '9') || e[k] == '.' || e[k] == 'e' || e[k] == 'E' ||
                ((e[k] == '-' || e[k] == '+') && (e[k - 1] == 'e' || e[k - 1] == 'E')))) {
            if (e[k] == '.' || e[k] == 'e' || e[k] == 'E') real = true;
            ++k;
        }
        if (k == j) return false;
        const std::string number(e.substr(j, k - j));
        j = k;
        if (real) {
            values_.push_back('r');
            const double v = std::strtod(number.c_str(), nullptr);
            put(&v, sizeof v);
        } else {
            values_.push_back('i');
            const long long v = std::strtoll(number.c_str(), nullptr, 10);
            put(&v, sizeof v);
        }
        return true;
    }

    void bind(sqlite3_stmt* st, const Run& r) const {
        const char* p = values_.data() + r.values;
        for (std::uint32_t k = 0; k < r.count; ++k) {
            std::uint16_t index = 0;
            std::memcpy(&index, p, sizeof index);
            p += sizeof index;
            const char kind = *p++;
            if (kind == 'n') {
                sqlite3_bind_null(st, index);
            } else if (kind == 'i') {
                long long v = 0;
                std::memcpy(&v, p, sizeof v);
                p += sizeof v;
                sqlite3_bind_int64(st, index, v);
            } else if (kind == 'r') {
                double v = 0;
                std::memcpy(&v, p, sizeof v);
                p += sizeof v;
                sqlite3_bind_double(st, index, v);
            } else {
                std::uint32_t n = 0;
                std::memcpy(&n, p, sizeof n);
                p += sizeof n;
                if (kind == 't') {
                    sqlite3_bind_text(st, index, p, static_cast<int>(n), SQLITE_STATIC);
                } else {
                    sqlite3_bind_blob(st, index, p, static_cast<int>(n), SQLITE_STATIC);
                }
                p += n;
            }
        }
    }

    std::vector<std::string> texts_;
    std::unordered_map<std::string, std::uint32_t> text_ids_;
    std::string values_;
    std::vector<Run> runs_;
    std::unordered_map<sqlite3_stmt*, std::size_t> current_;
    std::size_t unparsed_ = 0;
};

}  // namespace bench
