// Whether a table's column takes explicit values. The probe row is inserted inside a
// savepoint (or a transaction of its own) that is always rolled back, so no row of the table
// is ever deleted and the probe leaves nothing behind; where the engine has an
// identity-insert switch, it is switched on only for the second probe and off again on every
// path.
#include <string>

#include "common/bram.h"
#include "common/identity.h"
#include "data/dialect.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string failure_line(std::string_view tag, std::string_view what, std::string_view table,
                         std::string_view statement) {
    return std::string(tag) + rt::error_text() + " " + rt::num_text(rt::error_code()) +
           std::string(what) + rt::clip(table) + " " + rt::driver_message() + " " +
           std::string(statement);
}

// One insert of a row whose column is 0, undone at once; true when the database took it.
bool probe(std::string_view table, std::string_view column) {
    const std::string insert = "INSERT INTO " + data::quoted_identifier(table, "dbo") + " (" +
                               data::quoted_identifier(column) + ") VALUES (0)";
    rt::Connection& c = rt::thread_connection();
    // A savepoint inside the caller's transaction; outside one, a transaction of its own (a
    // server takes no savepoint outside a transaction).
    const bool own = !c.in_transaction();
    if (own ? !c.begin() : !c.exec("SAVEPOINT O_VERIF_IDENT")) {
        trace_line(failure_line("1-.ERROR ", " insert ", table,
                                own ? "BEGIN" : "SAVEPOINT O_VERIF_IDENT"));
        return false;
    }
    const bool taken = WDUM.send_sql(insert);
    if (!taken) trace_line(failure_line("1-.ERROR ", " insert ", table, insert));
    // Undo the probe whatever happened; a failed undo is reported, never hidden.
    if (own ? !c.rollback()
            : !c.exec("ROLLBACK TO O_VERIF_IDENT") || !c.exec("RELEASE O_VERIF_IDENT")) {
        trace_line(failure_line("2-.ERROR ", " borrando ", table,
                                own ? "ROLLBACK" : "ROLLBACK TO O_VERIF_IDENT"));
        return false;
    }
    return taken;
}

bool switch_identity_insert(std::string_view table, bool on) {
    const std::string sql =
        "SET IDENTITY_INSERT " + data::quoted_identifier(table, "dbo") + (on ? " ON" : " OFF");
    if (WDUM.send_sql(sql)) return true;
    trace_line(
        failure_line("3-.ERROR ", on ? " ENCENDER IDENTITY " : " APAGAR IDENTITY ", table, sql));
    return false;
}

}  // namespace

long O_VERIF_IDENT(std::string_view table, std::string_view column, std::uint8_t) {
    rt::OpenedHere wdum(WDUM);
    long result = -1;
    if (probe(table, column)) {
        result = 0;
    } else if (data::has_identity_insert_switch() && switch_identity_insert(table, true)) {
        if (probe(table, column)) result = 0;
        switch_identity_insert(table, false);
    }
    trace_line(result == -1 ? "Proceso de Encendido de Indentity NO SATISFACTORIO"
                            : "Proceso de Encendido de Indentity terminado, para que tome el "
                              "cambio es necesario salirse del sistema");
    return result;
}
