// The yearly legal values the standard configuration carries for the years before those it
// computes, so that an employee's history (a salary of 2012, an integral salary of 2022) is
// read against the figures of its own year.
#pragma once

namespace demo {

// The minimum wage and the transport subsidy of 2000 to 2023 and the tax value unit of 2006
// to 2023 (the unit exists from 2006), as yearly values (ESSO) with no system year: those
// years are known, not opened. Adds the rows written to `rows`; false with the thread's
// error state set when one cannot be written.
bool put_past_legal_years(long& rows);

}  // namespace demo
