// The header's lines read once for the header's computation, the lines it adds taken in.
#include "common/movement/header_lines.h"

#include <memory>
#include <string>

#include "common/sql_literals.h"
#include "data/tables/lqd.h"
#include "runtime/errors.h"
#include "runtime/kept_run.h"
#include "runtime/landing.h"
#include "runtime/row_writes.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace settlement {

namespace {

// What a kept read was read under: the opening of the database, its undoings, the rows
// written otherwise than by a table's row write and what LQD had sent or written then, the
// header's computation, the employee and the header.
struct LinesRead {
    unsigned long long serial = 0, undo = 0, computation = 0, lqd_changes = 0;
    long long other_writes = -1;
    std::string employee;
    std::int32_t header = 0;
    std::shared_ptr<HeaderLines> lines;

    static long long other_writes_of(const rt::Connection& c) {
        return c.rows_written() - rt::rows_written_by_row_writes(c);
    }
    bool stands(const rt::Connection& c, unsigned long long lqd_now) const {
        return lines && computation != 0 && computation == rt::kept_employee_number() &&
               serial == c.serial() && undo == c.undo_serial() && lqd_changes == lqd_now &&
               other_writes == other_writes_of(c);
    }
};

thread_local LinesRead t_kept;

}  // namespace

void HeaderLines::put_back_end() const {
    rt::set_error(end_code, end_text, end_message);
}

std::shared_ptr<const HeaderLines> header_lines(std::string_view employee, std::int32_t header) {
    LinesRead& kept = t_kept;
    rt::Connection& c = rt::thread_connection();
    const unsigned long long computation = rt::kept_employee_number();
    const std::string code = rt::clip(employee);
    if (computation != 0 && kept.stands(c, LQD.changes_serial()) && kept.header == header &&
        kept.employee == code) {
        return kept.lines;
    }
    kept = LinesRead{};
    auto read = std::make_shared<HeaderLines>();
    HeaderLines& lines = *read;
    // The header's number as a literal too: the text is prepared once for every header.
    const std::string sql = " SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(code) +
                            " AND " + " LQD.CNS_LQE = " + FNSQLFMT(header) +
                            " ORDER BY LQD.CONCEPTO,LQD.F_RETIRO,LQD.CNS";
    rt::OpenedHere lqd(LQD);
    lines.sent = LQD.send_sql(sql);
    if (lines.sent) {
        while (LQD.next()) {
            lines.rows.push_back(LQD.snapshot());
            lines.concepts.push_back(LQD.CONCEPTO.clip());
        }
    }
    lines.end_code = rt::error_code();
    lines.end_text = rt::error_text();
    lines.end_message = rt::driver_message();
    // Only a whole read is kept, under the state the database stands in now.
    if (lines.sent && lines.end_code == rt::kNoRecordAvailable && computation != 0) {
        kept.computation = computation;
        kept.serial = c.serial();
        kept.undo = c.undo_serial();
        kept.lqd_changes = LQD.changes_serial();
        kept.other_writes = LinesRead::other_writes_of(c);
        kept.employee = code;
        kept.header = header;
        kept.lines = read;
    }
    return read;
}

void note_line_added() {
    LinesRead& kept = t_kept;
    if (!kept.lines) return;
    rt::Connection& c = rt::thread_connection();
    const unsigned long long lqd_now = LQD.changes_serial();
    // The add just made must be the only change since the lines were read or last taken in.
    if (!kept.stands(c, lqd_now - 1) || LQD.CNS <= 0) {
        kept = LinesRead{};
        return;
    }
    kept.lqd_changes = lqd_now;
    if (LQD.CNS_LQE != kept.header || rt::compare_collated(LQD.EMPLEADO.clip(), kept.employee) != 0)
        return;
    // The line as a read gives it back; the buffer stays as the add left it.
    const rt::RecordSnapshot buffer = LQD.snapshot();
    rt::land_as_fetched(LQD);
    rt::RecordSnapshot landed = LQD.snapshot();
    std::string concept_code = LQD.CONCEPTO.clip();
    const rt::Date retired = LQD.F_RETIRO;
    const std::int32_t number = LQD.CNS;
    LQD.restore(buffer);
    const HeaderLines& was = *kept.lines;
    // Its place in the order of concept, retirement date and number. A concept the database
    // takes for this one though written otherwise would be ordered by the database's rules:
    // read again instead.
    std::size_t at = 0;
    for (std::size_t row = 0; row < was.rows.size(); ++row) {
        const int order = rt::compare_collated(was.concepts[row], concept_code);
        if (order == 0 && was.concepts[row] != concept_code) {
            kept = LinesRead{};
            return;
        }
        if (order > 0) continue;
        if (order < 0) {
            at = row + 1;
            continue;
        }
        LQD.restore(was.rows[row]);
        const bool before = LQD.F_RETIRO < retired || (LQD.F_RETIRO == retired && LQD.CNS < number);
        if (before) at = row + 1;
    }
    LQD.restore(buffer);
    // Those who hold the lines read before keep them as they were.
    auto lines = kept.lines.use_count() == 1 ? kept.lines : std::make_shared<HeaderLines>(was);
    lines->rows.insert(lines->rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(landed));
    lines->concepts.insert(lines->concepts.begin() + static_cast<std::ptrdiff_t>(at),
                           std::move(concept_code));
    kept.lines = std::move(lines);
}

}  // namespace settlement
