// The bases a grouping accumulates under the employee's alias employees (other employee codes
// of the same person, the run's alias queue), shared by the policies that add them: each
// alias flagged for computation is read with the period globals switched to its period, and
// the globals and the employee's own caches are put back afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/queues_movement.h"
#include "runtime/dates.h"

namespace policy {

// The grouping's value (kind 0) or hours (kind 1) in the current period of every flagged
// alias, GLO.QMLQ emptied before each. Afterwards the period globals are restored and
// GLO.QMLQ is reloaded with the employee's own lines of the period (state other than "1"),
// each reloaded line handed to `reloaded` when given; a failed read of them stops the run.
// Nothing is switched or reloaded when there is no alias.
double alias_period_base(std::string_view grouping, std::uint8_t kind,
                         const std::function<void(const QmlqEntry&)>& reloaded = {});

// The grouping's value or hours accumulated by every flagged alias whose period starts
// after GLO.F_I, from GLO.F_I to GLO.F_INICIAL, GLO.QACU emptied before each. Afterwards the
// period globals are restored and GLO.QACU is reloaded for the employee from GLO.F_INICIAL.
// Nothing is switched or reloaded when there is no alias.
double alias_accumulated_base(std::string_view grouping, std::uint8_t kind);
// The same up to `to` instead of GLO.F_INICIAL (the reload still from GLO.F_INICIAL).
double alias_accumulated_base(std::string_view grouping, std::uint8_t kind, rt::Date to);
// The same over `from`..`to` (the aliases still those whose period starts after GLO.F_I).
double alias_accumulated_base(std::string_view grouping, std::uint8_t kind, rt::Date from,
                              rt::Date to);

}  // namespace policy
