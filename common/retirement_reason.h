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

// Whether the retirement was with a just cause: the reason's own mark (MTR.JUSTA_CAUSA "S"
// or "N") when it has one, else the retirement's (LQE.JUSTA_CAUSA), upper-cased.
inline bool with_just_cause(std::string_view reason_mark, std::string_view retirement_mark) {
    if (reason_mark == "S" || reason_mark == "N") return reason_mark == "S";
    return retirement_mark == "S";
}
