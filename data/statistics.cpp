/*
 * Gives the choice of a read plan its figures on a PostgreSQL connection: one call refreshes table
 * statistics, another reads the estimated row count, and the last compares a sought number of rows
 * with that estimate. A failed statement is cleared, so callers see only false or -1.
 */
#include "data/statistics.h"

#include <string>

#include "runtime/errors.h"
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace data {

bool refresh_statistics(rt::Connection& c, const std::string& tables) {
    if (!c.is_open() || !c.postgres()) return false;
    if (!c.exec("SET default_statistics_target = 10")) rt::clear_error();
    const bool ok = c.exec("ANALYZE " + tables);
    if (!ok) rt::clear_error();
    // Runs after a refused ANALYZE too, or the smaller target would stay on the session; `ok`
    // already holds the result.
    if (!c.exec("RESET default_statistics_target")) rt::clear_error();
    return ok;
}

double server_row_estimate(rt::Connection& c, const std::string& table) {
    if (!c.is_open() || !c.postgres()) return -1;
    rt::PreparedStatement* ps = c.acquire(
        rt::adapt_statement("SELECT CASE WHEN C.reltuples >= 0 THEN C.reltuples ELSE "
                            "S.n_live_tup END FROM pg_class C LEFT JOIN pg_stat_user_tables S ON "
                            "S.relid = C.oid WHERE C.oid = to_regclass(" +
                                rt::sql_text_literal(rt::lower(table)) + ")",
                            true));
    if (!ps) {
        rt::clear_error();
        return -1;
    }
    // Stays -1 when to_regclass finds no such table, since the query then gives no row.
    double rows = -1;
    if (ps->st.step() == rt::kStepRow) rows = ps->st.column_double(0);
    c.release(ps);
    return rows;
}

bool at_most_half_of(rt::Connection& c, const std::string& table, double rows) {
    // With an estimate of 100, 50 rows pass and 51 do not; an unknown count (-1) fails for zero
    // rows too.
    return 2 * rows <= server_row_estimate(c, table);
}

}  // namespace data
