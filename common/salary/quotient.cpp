/*
 * Divides for the salary procedures, tracing a zero divisor with the concept read from TBC's
 * buffer rather than passed in.
 */
#include "common/salary/quotient.h"

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary {

double guarded_quotient(double n, double d, std::string_view procedure, std::string_view employee,
                        std::string_view divisor) {
    if (d == 0) {
        trace_line(std::string(procedure) + " división por cero: " + std::string(divisor) +
                   " en cero, Empleado " + rt::clip(employee) + " Concepto " + TBC.CONCEPTO.clip() +
                   ", el resultado es 0");
    }
    // Reached for a zero divisor too, so the 0 just traced rests on safe_divide.
    return rt::safe_divide(n, d);
}

}  // namespace salary
