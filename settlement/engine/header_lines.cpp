// The header's lines read once between two writes of the header's computation.
#include "settlement/engine/header_lines.h"

#include <memory>
#include <string>

#include "common/sql_literals.h"
#include "data/tables/lqd.h"
#include "runtime/errors.h"
#include "runtime/kept_run.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace settlement {

namespace {

// What a kept read was read under: the opening of the database, the rows it had written and
// its undoings then, the header's computation, the employee and the header.
struct LinesRead {
    unsigned long long serial = 0, undo = 0, computation = 0;
    long long written = -1;
    std::string employee;
    std::int32_t header = 0;
    std::shared_ptr<const HeaderLines> lines;
};

}  // namespace

void HeaderLines::put_back_end() const {
    rt::set_error(end_code, end_text, end_message);
}

std::shared_ptr<const HeaderLines> header_lines(std::string_view employee, std::int32_t header) {
    thread_local LinesRead kept;
    rt::Connection& c = rt::thread_connection();
    const unsigned long long computation = rt::kept_employee_number();
    const std::string code = rt::clip(employee);
    if (computation != 0 && kept.computation == computation && kept.serial == c.serial() &&
        kept.undo == c.undo_serial() && kept.written == c.rows_written() && kept.header == header &&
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
        kept.written = c.rows_written();
        kept.employee = code;
        kept.header = header;
        kept.lines = read;
    }
    return read;
}

}  // namespace settlement
