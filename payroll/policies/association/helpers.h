// Small helpers the association policy's routines share: numbers and switches as the trace
// and the comparisons want them, and whether the employee still waits for a first payroll.
#pragma once

#include <string>

#include "data/tables/emp.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace association {

inline std::string num(double v) {
    return rt::num_text(v);
}
// A field's text clipped and upper-cased.
template <class T>
std::string up(const T& field) {
    return rt::upper(rt::clip_view(field.str()));
}
// The employee has had no payroll yet (EMP.IND_P_LIQ 0 or blank).
inline bool first_payroll_pending() {
    return EMP.IND_P_LIQ.blank() || rt::to_number(EMP.IND_P_LIQ.str()) == 0;
}

}  // namespace association
