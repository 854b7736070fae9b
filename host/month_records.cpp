/*
 * Passes the lock request to the data layer with the global year and month clipped; a nonzero
 * status comes back unchanged, after its reason is printed and one failure counted.
 */
#include "host/month_records.h"

#include "data/globals.h"
#include "data/writer_locks.h"
#include "runtime/errors.h"

namespace host {

int hold_month_records(data::MonthRecordsLock& lock, const std::string& process,
                       const std::string& what, std::int32_t calendar, std::ostream& err) {
    std::string why;
    const int status = data::hold_month_records(lock, process, what, GLO.ANO.clip(), GLO.MES.clip(),
                                                calendar, why);
    if (status == 0) return 0;
    err << "nomina: " << why << "\n";
    rt::count_failure();
    return status;
}

}  // namespace host
