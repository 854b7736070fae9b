// The walk over the employee's absences and incapacities, and the days an absence covers.
#include "common/absences/readers.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/employee_reads.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/emp.h"
#include "data/tables/ine.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace absences {

namespace {
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// The rows each statement gave during the calling thread's current employee scope: the run
// never writes an absence or an incapacity, and its counters read the same rows once per
// day type, concept and stretch.
template <class Record>
struct KeptRows {
    unsigned long long scope = 0;
    std::map<std::string, std::vector<Record>> rows;
};

// The rows kept in the current scope (null outside a scope).
template <class Record>
KeptRows<Record>* kept_rows() {
    const unsigned long long scope = employee_reads::current();
    if (scope == 0) return nullptr;
    thread_local KeptRows<Record> kept;
    if (kept.scope != scope) {
        kept.rows.clear();
        kept.scope = scope;
    }
    return &kept;
}

// The rows of `statement` sent to the table, each in its buffer: within an employee scope
// read whole once and kept, so that a visit that stops early still leaves every row for
// the next walk of the same statement.
template <class Record, class TableT>
bool read_kept(TableT& table, const std::string& statement, const std::function<bool()>& visit) {
    KeptRows<Record>* kept = kept_rows<Record>();
    if (!kept) {
        if (!table.send_sql(statement)) return false;
        while (table.next()) {
            if (!visit()) break;
        }
        return true;
    }
    auto it = kept->rows.find(statement);
    if (it == kept->rows.end()) {
        // The same read written with other spacing shares the rows, kept by this text too.
        auto same = kept->rows.find(rt::read_key(statement));
        if (same != kept->rows.end()) it = kept->rows.emplace(statement, same->second).first;
    }
    if (it == kept->rows.end()) {
        if (!table.send_sql(statement)) return false;
        std::vector<Record> seen;
        while (table.next()) seen.push_back(table.record());
        if (rt::error_code() != rt::kNoRecordAvailable) {
            // A read that failed part of the way: its rows are visited, none kept, and the
            // failure stays the thread's error.
            const rt::ErrorState failed = rt::error_state();
            for (const Record& r : seen) {
                table.record() = r;
                if (!visit()) break;
            }
            rt::set_error(failed.code, failed.text, failed.driver_message);
            return true;
        }
        std::string key = rt::read_key(statement);
        if (key != statement) kept->rows.emplace(std::move(key), seen);
        it = kept->rows.emplace(statement, std::move(seen)).first;
    }
    // The buffer and the error state end as the read's would.
    for (const Record& r : it->second) {
        table.record() = r;
        if (!visit()) {
            rt::clear_error();
            return true;
        }
    }
    end_of_rows();
    return true;
}

template <class Record, class TableT>
bool walk(rt::Queue<Record>& cache, TableT& table, std::string_view employee,
          const std::string& statement, const std::function<bool()>& visit) {
    if (cache.records() > 0) {
        const std::string wanted = up(employee);
        for (const Record& e : cache.entries()) {
            if (!rt::upper_equals(rt::clip_view(e.EMPLEADO.str()), wanted)) continue;
            table.record() = e;
            if (!visit()) break;
        }
        return true;
    }
    return read_kept<Record>(table, statement, visit);
}
}  // namespace

bool for_each_absence(std::string_view employee, const std::string& statement,
                      const std::function<bool()>& visit) {
    return walk(MEM.QLAPE, APE, employee, statement, visit);
}

bool read_absences(const std::string& statement, const std::function<bool()>& visit) {
    return read_kept<decltype(MEM.QLAPE.buffer)>(APE, statement, visit);
}

bool for_each_incapacity(std::string_view employee, const std::string& statement,
                         const std::function<bool()>& visit) {
    return walk(MEM.QLINE, INE, employee, statement, visit);
}

std::string employee_absences_statement(std::string_view employee) {
    return "SELECT * FROM APE  WHERE APE.EMPLEADO = " + FNSQLFMT(employee) +
           " ORDER BY APE.F_INI,APE.AUSENCIA,APE.N_AUSENCIA";
}

std::string employee_incapacities_statement(std::string_view employee) {
    return "SELECT * FROM INE  WHERE INE.EMPLEADO = " + FNSQLFMT(employee) + " ORDER BY INE.F_INI";
}

void end_of_rows() {
    static const std::string text = rt::error_text_for(rt::kNoRecordAvailable);
    const rt::ErrorState& e = rt::error_state();
    if (e.code == rt::kNoRecordAvailable && e.text == text && e.driver_message.empty()) return;
    // The state set_error(kNoRecordAvailable) leaves, from the text already made.
    rt::set_error(rt::kNoRecordAvailable, text, {});
}

double open_hours(double h, rt::Date d) {
    return (APE.HORAS / h + static_cast<double>(APE.F_INI - d)) * h;
}

double hours_of_day(double h, rt::Date d) {
    return hours_of_day(h, d, APE.HORAS, APE.F_INI);
}

double hours_of_day(double h, rt::Date d, double hours, rt::Date first) {
    const double r = (hours / h + static_cast<double>(first - d)) * h;
    return h < r ? h : r;
}

// Through the quotients already rounded on the calling thread: round_to is a function of
// its arguments alone, and the one-day counts round the same absence's quotient again for
// every day of the period. The key is the quotient's bits, so that 0 and -0 stay apart;
// the memo is dropped whole past a bound.
double days_to_four_places(double quotient) {
    thread_local std::unordered_map<std::uint64_t, double> kept;
    const auto bits = std::bit_cast<std::uint64_t>(quotient);
    const auto it = kept.find(bits);
    if (it != kept.end()) return it->second;
    const double days = rt::round_to(quotient, 0.0001);
    if (kept.size() >= 4096) kept.clear();
    kept.emplace(bits, days);
    return days;
}

rt::Date last_day(double h, double quotient) {
    if (h > APE.HORAS) return APE.F_INI;
    const double whole = std::ceil(quotient);
    rt::Date last = APE.F_INI + static_cast<std::int32_t>(whole) - 1;
    return last < APE.F_INI ? APE.F_INI : last;
}

bool reaches(rt::Date first, double hours, double per_day, rt::Date day) {
    if (!first) return false;
    if (per_day == 0) return true;
    // The days after the first, compared as numbers: a quotient beyond the dates reaches.
    const double after_first = std::ceil(hours / per_day) - 1;
    return static_cast<double>(day - first) <= after_first;
}

bool usable_hours_per_day(double h, std::string_view procedure, std::string_view employee) {
    if (h > 0) return true;
    trace_line(std::string(procedure) + " Empleado " + rt::clip(employee) + " Ausencia " +
               APE.N_AUSENCIA + " sin horas por dia: no se cuenta. Concepto " + TBC.CONCEPTO);
    return false;
}

std::string unread_words(std::string_view tag) {
    static const std::pair<const char*, const char*> kWords[] = {
        {"APE", "las ausencias"},
        {"INE", "las incapacidades"},
        {"HVA", "la historia de vacaciones"},
        {"VAC", "las vacaciones"},
        {"TNM", "el tipo de nómina"},
        {"CPR", "los periodos de la nómina"},
        {"CAD", "los acumulados de los conceptos"},
        {"ACU", "los acumulados de las ausencias"},
        {"MLQ", "las líneas liquidadas"},
    };
    for (const auto& [table, words] : kWords) {
        if (tag.find(table) != std::string_view::npos) return words;
    }
    return "los registros de las ausencias";
}

void report_unread(std::string_view message, std::string_view unread) {
    rt::count_failure("no se pudieron leer " + std::string(unread) + rt::failure_cause());
    O_CREAMG(message);
}

}  // namespace absences
