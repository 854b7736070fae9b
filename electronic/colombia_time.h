// Colombia's date and time (UTC-5 all year, no daylight saving), whatever the machine's
// zone: the one clock of a document's generation date and time, its CUNE and its signature.
#pragma once

#include <ctime>
#include <string>

namespace electronic {

struct ColombiaTime {
    std::string date;  // "2027-02-03"
    std::string time;  // "10:15:00-05:00"
    // The xs:dateTime of the same instant ("2027-02-03T10:15:00-05:00").
    std::string date_time() const { return date + "T" + time; }
};

// The instant `utc` (seconds since the epoch) as Colombia's clock shows it.
ColombiaTime colombia_time(std::time_t utc);
// Now, as Colombia's clock shows it.
ColombiaTime colombia_now();

}  // namespace electronic
