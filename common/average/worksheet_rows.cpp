// The worksheet rows of a payroll period read once for a computation that writes them itself.
#include "common/average/worksheet_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/sql_literals.h"
#include "data/tables/meft.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/sqlserver.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace worksheet_rows {

namespace {

// The fields that make a period's rows: payroll type and class, year, month, period, employee.
using PeriodKey = std::array<std::string, 6>;

struct Row {
    std::int32_t number = 0;
    std::string kind, withholding, concept_code;
    bool has_values = true;  // false: a row noted without its values
    rt::RecordSnapshot values;
};

// The kind of the rows the questions ask for: the averages' rows. A row of another kind a
// computation writes is noted without its values (a snapshot of the whole row each time it
// writes one); a question that finds such a row is read by its caller.
constexpr std::string_view kAskedKind = "PROM";

struct Period {
    PeriodKey key;
    std::vector<Row> rows;  // in the order of their numbers
    int end_code = 0;
    std::string end_text, end_message;
};

// What is kept, and the state of the database and of MEFT it stands for.
struct Kept {
    bool alive = false;
    unsigned long long serial = 0, undo = 0, changes = 0;
    // MEFT as the computation found it when it began: nothing sent through it since.
    unsigned long long began_serial = 0, began_changes = 0;
    // A row the computation wrote, sent or still held to go with the movement's.
    bool written = false;
    std::vector<Period> periods;

    bool stands(const rt::Connection& c) const {
        return serial == c.serial() && undo == c.undo_serial() && changes == MEFT.changes_serial();
    }
    void stamp(const rt::Connection& c) {
        serial = c.serial();
        undo = c.undo_serial();
        changes = MEFT.changes_serial();
    }
};

thread_local Kept t_kept;

// The block's rows of the period, by employee in capitals.
struct Block {
    bool alive = false;
    const employee_rows::EmployeeRowsAhead* ahead = nullptr;
    std::array<std::string, 5> period;  // type, class, year, month, period
    unsigned long long id = 0;          // the block read, its block_id() (0: none)
    bool whole = false;
    unsigned long long serial = 0, undo = 0;
    std::map<std::string, std::vector<Row>> rows;
    int end_code = 0;
    std::string end_text, end_message;
};

thread_local Block t_block;

bool same_code(std::string_view a, std::string_view b) {
    // Codes are mostly the same byte for byte: the collation only for those that are not.
    if (a == b) return true;
    return rt::compare_collated(rt::clip_view(a), rt::clip_view(b)) == 0;
}

bool same_period(const PeriodKey& a, const PeriodKey& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_code(a[i], b[i])) return false;
    }
    return true;
}

Row buffer_row() {
    return Row{MEFT.CNSMEFT, MEFT.TIPO.clip(), MEFT.TIPO_RET.clip(), MEFT.CONCEPTO.clip(),
               true,         MEFT.snapshot()};
}

// The row just written in the buffer, its values kept only when a question may ask for it.
Row written_row() {
    Row r{MEFT.CNSMEFT, MEFT.TIPO.clip(), MEFT.TIPO_RET.clip(), MEFT.CONCEPTO.clip(), false, {}};
    if (same_code(r.kind, kAskedKind)) {
        r.has_values = true;
        r.values = MEFT.snapshot();
    }
    return r;
}

Period* kept_period(const PeriodKey& key) {
    for (Period& p : t_kept.periods) {
        if (same_period(p.key, key)) return &p;
    }
    return nullptr;
}

// The kept period of the row in the buffer, its codes compared where the buffer holds them.
Period* buffer_kept_period() {
    for (Period& p : t_kept.periods) {
        if (same_code(MEFT.TIPO_NOM.str(), p.key[0]) && same_code(MEFT.CLASE_NOM.str(), p.key[1]) &&
            same_code(MEFT.ANO.str(), p.key[2]) && same_code(MEFT.MES.str(), p.key[3]) &&
            same_code(MEFT.PERIODO.str(), p.key[4]) && same_code(MEFT.EMPLEADO.str(), p.key[5]))
            return &p;
    }
    return nullptr;
}

// The period's rows read whole, the buffer left as it was; null when the read failed.
Period* read_period(const PeriodKey& key) {
    const std::string sql =
        " SELECT * FROM MEFT  WHERE  MEFT.TIPO_NOM = " + FNSQLFMT(key[0]) +
        " AND  MEFT.CLASE_NOM = " + FNSQLFMT(key[1]) + " AND  MEFT.ANO = " + FNSQLFMT(key[2]) +
        " AND  MEFT.MES = " + FNSQLFMT(key[3]) + " AND  MEFT.PERIODO = " + FNSQLFMT(key[4]) +
        " AND  MEFT.EMPLEADO = " + FNSQLFMT(key[5]) + " ORDER BY MEFT.CNSMEFT";
    rt::OpenedHere meft(MEFT);
    const rt::RecordSnapshot buffer = MEFT.snapshot();
    Period p;
    p.key = key;
    bool whole = MEFT.send_sql(sql);
    if (whole) {
        while (MEFT.next()) p.rows.push_back(buffer_row());
        whole = rt::error_code() == rt::kNoRecordAvailable;
    }
    p.end_code = rt::error_code();
    p.end_text = rt::error_text();
    p.end_message = rt::driver_message();
    MEFT.restore(buffer);
    if (!whole) return nullptr;
    t_kept.periods.push_back(std::move(p));
    return &t_kept.periods.back();
}

// On SQLite, where no row waits to be written with the movement's, whether the period has a
// row at all is asked first by one statement prepared once with the codes bound (a read of
// the period's rows is a statement of its own text for every employee): a period without
// any is kept empty, with the end state its read would leave. Null, nothing kept, when it has
// rows, when a code is not one a bound text gives as the read's literal does
// (bindable_code), or when the question fails: the period is then read whole.
Period* empty_period(const PeriodKey& key) {
    rt::Connection& c = rt::thread_connection();
    if (c.postgres()) return nullptr;
    for (const std::string& code : key) {
        if (!bindable_code(code)) return nullptr;
    }
    static const std::string sql =
        "SELECT MEFT.CNSMEFT FROM MEFT WHERE MEFT.TIPO_NOM = ?1 AND MEFT.CLASE_NOM = ?2 AND "
        "MEFT.ANO = ?3 AND MEFT.MES = ?4 AND MEFT.PERIODO = ?5 AND MEFT.EMPLEADO = ?6 LIMIT 1";
    const rt::ErrorState before = rt::error_state();
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) {
        rt::set_error(before.code, before.text, before.driver_message);
        return nullptr;
    }
    for (std::size_t i = 0; i < key.size(); ++i) ps->st.bind_text(static_cast<int>(i + 1), key[i]);
    const int rc = ps->st.step();
    c.release(ps);
    c.count_statement();
    if (rc != rt::kStepDone) {
        rt::set_error(before.code, before.text, before.driver_message);
        return nullptr;
    }
    Period p;
    p.key = key;
    // As the read's last step leaves it.
    rt::set_error(rt::kNoRecordAvailable);
    p.end_code = rt::error_code();
    p.end_text = rt::error_text();
    p.end_message = rt::driver_message();
    t_kept.periods.push_back(std::move(p));
    return &t_kept.periods.back();
}

// The employee's period from the block's read, taken into what is kept; null when the block
// does not answer for him now.
Period* block_period(const PeriodKey& key) {
    Block& b = t_block;
    if (!b.alive || !b.ahead || b.ahead->block().empty()) return nullptr;
    for (std::size_t i = 0; i < b.period.size(); ++i) {
        if (!same_code(b.period[i], key[i])) return nullptr;
    }
    const std::string employee = rt::upper(key[5]);
    if (!b.ahead->block().count(employee)) return nullptr;
    rt::Connection& c = rt::thread_connection();
    // Nothing written or sent through MEFT since the computation began: his rows stand as
    // they were.
    if (t_kept.written || t_kept.began_serial != c.serial() ||
        t_kept.began_changes != MEFT.changes_serial())
        return nullptr;
    if (b.id != b.ahead->block_id() || b.serial != c.serial() || b.undo != c.undo_serial()) {
        b.id = b.ahead->block_id();
        b.whole = false;
        b.rows.clear();
        const std::string sql =
            " SELECT * FROM MEFT  WHERE  MEFT.TIPO_NOM = " + FNSQLFMT(b.period[0]) +
            " AND  MEFT.CLASE_NOM = " + FNSQLFMT(b.period[1]) +
            " AND  MEFT.ANO = " + FNSQLFMT(b.period[2]) +
            " AND  MEFT.MES = " + FNSQLFMT(b.period[3]) +
            " AND  MEFT.PERIODO = " + FNSQLFMT(b.period[4]) + " AND  MEFT.EMPLEADO IN (" +
            b.ahead->block_literals() + ") ORDER BY MEFT.CNSMEFT";
        rt::OpenedHere meft(MEFT);
        const rt::RecordSnapshot buffer = MEFT.snapshot();
        bool whole = MEFT.send_sql(sql);
        if (whole) {
            while (MEFT.next()) {
                std::string code = MEFT.EMPLEADO.clip();
                // A code the server matched otherwise (its case, its blanks): whose rows
                // they are is not known here.
                if (!b.ahead->block().count(code)) whole = false;
                b.rows[rt::upper(code)].push_back(buffer_row());
            }
            whole = whole && rt::error_code() == rt::kNoRecordAvailable;
        }
        b.end_code = rt::error_code();
        b.end_text = rt::error_text();
        b.end_message = rt::driver_message();
        MEFT.restore(buffer);
        b.whole = whole;
        b.serial = c.serial();
        b.undo = c.undo_serial();
        // The block's read changes no row: the computation still finds MEFT as it began.
        t_kept.began_serial = c.serial();
        t_kept.began_changes = MEFT.changes_serial();
    }
    if (!b.whole) return nullptr;
    Period p;
    p.key = key;
    const auto it = b.rows.find(employee);
    if (it != b.rows.end()) p.rows = it->second;
    p.end_code = b.end_code;
    p.end_text = b.end_text;
    p.end_message = b.end_message;
    t_kept.periods.push_back(std::move(p));
    return &t_kept.periods.back();
}

}  // namespace

KeptBlockRows::KeptBlockRows(const employee_rows::EmployeeRowsAhead& ahead,
                             std::string_view payroll_type, std::string_view payroll_class,
                             std::string_view year, std::string_view month,
                             std::string_view period) {
    if (t_block.alive) return;
    outer_ = true;
    t_block = Block{};
    t_block.alive = true;
    t_block.ahead = &ahead;
    t_block.period = {rt::clip(payroll_type), rt::clip(payroll_class), rt::clip(year),
                      rt::clip(month), rt::clip(period)};
}

KeptBlockRows::~KeptBlockRows() {
    if (outer_) t_block = Block{};
}

KeptWorksheetRows::KeptWorksheetRows() {
    if (t_kept.alive) return;
    outer_ = true;
    t_kept = Kept{};
    t_kept.alive = true;
    rt::Connection& c = rt::thread_connection();
    t_kept.began_serial = c.serial();
    t_kept.began_changes = MEFT.changes_serial();
}

KeptWorksheetRows::~KeptWorksheetRows() {
    if (outer_) t_kept = Kept{};
}

std::optional<bool> last_row(const Question& q) {
    if (!t_kept.alive) return std::nullopt;
    rt::Connection& c = rt::thread_connection();
    if (!t_kept.stands(c)) t_kept.periods.clear();
    const PeriodKey key = {rt::clip(q.payroll_type), rt::clip(q.payroll_class),
                           rt::clip(q.year),         rt::clip(q.month),
                           rt::clip(q.period),       rt::clip(q.employee)};
    Period* p = kept_period(key);
    if (!p && (p = block_period(key))) t_kept.stamp(c);
    if (!p && (p = empty_period(key))) t_kept.stamp(c);
    if (!p) {
        p = read_period(key);
        t_kept.stamp(c);
        if (!p) return std::nullopt;
    }
    const Row* found = nullptr;
    for (const Row& r : p->rows) {
        if (same_code(r.kind, q.kind) && same_code(r.withholding, q.withholding) &&
            same_code(r.concept_code, q.concept_code))
            found = &r;
    }
    if (found && !found->has_values) return std::nullopt;
    if (found) MEFT.restore(found->values);
    rt::set_error(p->end_code, p->end_text, p->end_message);
    return found != nullptr;
}

void note_written() {
    if (!t_kept.alive) return;
    t_kept.written = true;
    rt::Connection& c = rt::thread_connection();
    // Only the write just made may stand between what is kept and the table.
    const bool one_write = t_kept.serial == c.serial() && t_kept.undo == c.undo_serial() &&
                           t_kept.changes + 1 == MEFT.changes_serial();
    t_kept.stamp(c);
    if (!one_write) {
        t_kept.periods.clear();
        return;
    }
    if (t_kept.periods.empty()) return;
    const std::int32_t number = MEFT.CNSMEFT;
    for (Period& p : t_kept.periods) {
        p.rows.erase(std::remove_if(p.rows.begin(), p.rows.end(),
                                    [&](const Row& r) { return r.number == number; }),
                     p.rows.end());
    }
    Period* p = buffer_kept_period();
    if (!p) return;
    auto at = std::upper_bound(p->rows.begin(), p->rows.end(), number,
                               [](std::int32_t n, const Row& r) { return n < r.number; });
    p->rows.insert(at, written_row());
}

}  // namespace worksheet_rows
