#include "electronic/colombia_time.h"

#include <cstdio>

#include "electronic/annex.h"

namespace electronic {

ColombiaTime colombia_time(std::time_t utc) {
    // Five hours behind UTC, read as UTC: the machine's own zone never enters.
    const std::time_t shifted = utc - 5 * 3600;
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    char date[32], time[48];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d%s", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  kTimeZone);
    return {date, time};
}

ColombiaTime colombia_now() {
    return colombia_time(std::time(nullptr));
}

}  // namespace electronic
