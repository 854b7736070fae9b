// Trace lines, notices and the failure forms every procedure of the library reports in.
#include "runtime/trace.h"

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/rru.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {
std::string clipped(std::string_view s) {
    return rt::clip(s);
}
}  // namespace

void trace_line(std::string_view text) {
    // What the trace record's field would give, without padding it to its width: the line is
    // cut to the same characters and clipped the same way.
    rt::append_trace_line(text);
}

std::string trace_date(rt::Date d) {
    return rt::format_date(d, "@D6.");
}

bool is_web_host() {
    return rt::upper(rt::clip(WEP.PROCESO_WEB.str())) == rt::upper("Vorn.exe");
}

void show_notice(std::string_view text, std::string_view caption, rt::Icon icon,
                 std::string_view web_text) {
    if (is_web_host()) {
        trace_line(rt::notice_mark() + std::string(web_text.empty() ? text : web_text));
    } else {
        rt::notice(text, caption, icon);
    }
}

void debug_stop(std::string_view text) {
    if (is_web_host()) {
        trace_line(text);
        return;
    }
    if (rt::ui().on_stop(text) == rt::StopAnswer::End) throw rt::Halt(std::string(text));
}

namespace {
// A query that failed under the web host: counted, named by the caller's words where it gave
// some, else as a query of the database that failed.
void count_failed_query() {
    if (rt::failure_name()) {
        rt::count_failure();
        return;
    }
    rt::count_failure("falló una consulta a la base de datos" + rt::failure_cause());
}
}  // namespace

void full_sql_stop(std::string_view statement, std::string_view separator) {
    std::string st = clipped(statement);
    rt::set_clipboard(st);
    rt::stop(rt::error_text() + std::string(separator) + rt::driver_message() + " " + st);
}

void web_aware_sql_failure(std::string_view statement) {
    std::string st = clipped(statement);
    if (is_web_host()) {
        trace_line(" error " + rt::error_text() + " " + rt::driver_message() + " " + st);
        count_failed_query();
    } else {
        rt::stop(rt::error_text() + " " + rt::driver_message() + " " + st);
    }
}

void traced_sql_stop(std::string_view statement) {
    std::string st = clipped(statement);
    trace_line(" ERROR " + rt::error_text() + " ERROR_SQL " + st + " " + rt::driver_message());
    if (is_web_host()) {
        count_failed_query();
        return;
    }
    rt::set_clipboard(st);
    rt::stop(rt::error_text() + " ERROR_SQL " + st + " " + rt::driver_message());
}

void coded_stop(std::string_view tag) {
    rt::stop(std::to_string(rt::error_code()) + std::string(tag) + rt::driver_message());
}

void coded_stop_with_statement(std::string_view tag, std::string_view statement) {
    std::string st = clipped(statement);
    rt::set_clipboard(st);
    rt::stop(std::to_string(rt::error_code()) + std::string(tag) + rt::driver_message() + " " + st);
}

void short_stop() {
    rt::stop(rt::error_text() + " " + rt::driver_message());
}

void write_stop(std::string_view words) {
    rt::stop(words);
}
