#include "data/statistics.h"

#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"

namespace data {

bool refresh_statistics(rt::Connection& c, const std::string& tables) {
    if (!c.is_open() || !c.postgres()) return false;
    if (!c.exec("SET default_statistics_target = 10")) rt::clear_error();
    const bool ok = c.exec("ANALYZE " + tables);
    if (!ok) rt::clear_error();
    if (!c.exec("RESET default_statistics_target")) rt::clear_error();
    return ok;
}

}  // namespace data
