// Whether a retirement owes the dismissal indemnity (art. 64 CST): when the employer ended
// the contract without a just cause, or the worker with a just cause of the employer's
// (art. 62 B). The reason's row (MTR.TERMINA) says who ended it: "E" the employer, "T" the
// worker; any other reason (the term or task ended, the trial period, a mutual agreement, a
// death, a pension) owes none.
#pragma once

#include <string_view>

inline bool indemnity_owed(std::string_view ended_by, bool just_cause) {
    return (ended_by == "E" && !just_cause) || (ended_by == "T" && just_cause);
}
