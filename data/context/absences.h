// The day table of the dates already typed, and the caches of one employee's absences
// and incapacities.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/tables/ape.h"
#include "data/tables/ine.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

// One date of the day table: its day type and holiday flag, and whether the date is a
// non-working day of the calendar (a calendar row gave it) or only typed as an ordinary
// day. The table may hold every date of a period, so only the mark tells a non-working
// date from a working one.
struct TbdEntry {
    rt::Date FchDia{};          // the date; entries in ascending date order, one per date
    rt::CString<2> TipDia;      // day type
    rt::CString<2> IND_FEST;    // holiday flag ("S")
    std::uint8_t NO_HABIL = 0;  // 1: a non-working date of the calendar
};

// GLO's part: the day table, process-wide; whoever reads it also empties it by its rules.
struct DayTableContext {
    rt::Queue<TbdEntry> TAB_D;
};

// The employee code of the one entry a loader leaves when the employee has no row in the
// range: a loaded cache is never empty, so the readers never fall back to the database.
inline constexpr std::string_view kNoRowsMarker = "NOEXISTE";

// MEM's part: one employee's absences and incapacities that overlap a range, copies of
// their rows in the order the loading statement returned them. While a cache has entries
// the readers take it instead of the database.
struct AbsenceCacheContext {
    rt::Queue<ApeRecord> QLAPE;
    rt::Queue<IneRecord> QLINE;
};
