// The list of administrator and branch pairs (ESU), rebuilt from the administrator branch
// services (ESV) by every window that lists the pairs.
#pragma once

namespace QIRNA {

// Empties ESU and writes one row per distinct administrator and branch of ESV, in one
// transaction; with `only_with_records` only the pairs that have self-assessment records
// of the period in GLO.ANO and GLO.MES (a pair without is probed again for each further
// service row). GLO.TREG follows each pass and is 0 after. A pair another process wrote
// meanwhile is no failure; any other failed statement is shown as a stop, counted and
// undoes the rebuild. The candidate pairs seen (those not already listed when met), or -1
// after a failure.
long rebuild_branch_list(bool only_with_records);

}  // namespace QIRNA
