// The demo company's share for the closing of the self-assessment period: the services,
// the calendar of December 2026 (open), the novelty code of a permanent salary change and
// Felipe Díaz's (E006) raise of 10 December as health and pension novelties.
#pragma once

namespace demo {

// Into the thread's database; rows already there are kept as they are (a closed calendar
// stays closed, an updated affiliation keeps its salary).
bool make_closing_demo();

}  // namespace demo
