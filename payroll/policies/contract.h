// What every computation policy shares: its concept variables, its trace, the common course
// of reported values and the posting of its result (the policy's MVTLIQ routine).
//
// When a policy is called it can count on: GLO.TAB_C's buffer holding the concept entry;
// EMP's buffer holding the employee; the period globals (GLO.F_INICIAL, GLO.F_FINAL cut to
// the contract's expiry, GLO.F_I, GLO.F_F ...); the vacation state GLO.W_VAC with
// GLO.F_SAL_R / GLO.F_REG_R put back to the employee's dates; GLO.TAB_N with GLO.N_NVN
// novelties; GLO.QMLQ with every line recorded for the employee so far; and the work fields
// cleared (GLO.W_VLR_LIQ, W_HRS_LIQ, W_VLR_ASO, MLQBASE, MLQPRO_BASE, MLQSALPRO at 0,
// W_NVP_EST and the loan and instalment parts of GLO.TBW blank, W_CCOSTO = EMP.CCOSTO).
// A policy that changes GLO.W_VAC puts it back before it returns; the loop sets the period
// dates and the work fields again before the next concept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace policy {

// The current concept's variable for the current employee (VARCPTGEN with relation and
// argument "No"): as stored, clipped; blank when it is not defined.
std::string variable(std::string_view key);
// The same, upper-cased: the form switches are compared in ("S" means yes).
std::string switch_value(std::string_view key);
// True when the switch reads "S" (clipped, upper-cased).
bool switch_on(std::string_view key);
// The variable as a number (blank or not a number reads 0).
double number(std::string_view key);

// True while the current concept's trace is on (the run's debug flag, which the concept
// loop replaces by the concept's "Debug" variable).
bool tracing();
// Appends the line to the trace file while tracing() is on.
void trace(std::string_view line);

// The common course of reported values: GLO.W_VLR_LIQ and GLO.W_HRS_LIQ start at 0; the
// concept's reported novelties are counted (O_NOVREP); a pending value (GLO.W_VLR_P > 0)
// becomes the value with its hours; the reported hours and value are added when there is
// any novelty. Returns the count: the policy computes by its own rule only when it is 0.
std::uint8_t take_reported_values();

// The restriction step of a posting: when the employee has a vacation state and the
// concept a restriction policy, GLO.STRING is set to "1" and RCALL runs (it may replace
// GLO.W_VLR_LIQ); true when the line is still to be recorded (GLO.STRING exactly "1"),
// and always true without the step.
bool restriction_lets_through();

// The policy's posting of GLO.W_VLR_LIQ (its MVTLIQ routine): when the employee has a
// vacation state and the concept a restriction policy, the restriction step runs first
// (GLO.STRING "1", then RCALL) and nothing is recorded unless GLO.STRING is then exactly
// "1"; then O_MVTLIQ records the line. Returns true when O_MVTLIQ was called.
bool post_result();

}  // namespace policy
