// The demo company's first fortnight of December 2026 as its payroll run leaves it, for a
// test that needs the period's movement: the demo writes none of its own.
#pragma once

namespace testkit {

// Runs the payroll 01/01 of the first fortnight of December 2026 over the whole payroll,
// through the payroll library's entry point as the payroll command runs it, on the running
// DbTest's database: the demo company there and committed (the run takes its own lock on
// the period). The period's globals are given back as they were and the run's queue of
// concepts and caches emptied. False, with the run's reason added as a failure of the test,
// when the run did not reach its end or counted a failure.
bool pay_demo_first_fortnight();

}  // namespace testkit
