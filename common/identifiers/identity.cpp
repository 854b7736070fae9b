// The id of the row just added.
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

std::int32_t O_TRAE_IDENT(std::string_view, std::uint8_t, std::uint8_t) {
    rt::OpenedHere wdum(WDUM);
    // The id is the calling connection's own last one. The table's last identity in the
    // database would name another connection's row whenever one adds a row to the same
    // table in between. It still goes through the work table, so that a connection that
    // cannot answer is reported in the same form as before.
    const long long id = rt::thread_connection().last_insert_id();
    std::string statement = "SELECT " + FNSQLFMT(id) + " Current_Identity";
    if (!WDUM.send_sql(statement)) {
        coded_stop_with_statement(" WDUM SQL ", statement);
        return -1;
    }
    if (!WDUM.next()) {
        coded_stop_with_statement(" WDUM NEXT ", statement);
        return -1;
    }
    return static_cast<std::int32_t>(rt::to_long(WDUM.C1.str()));
}
