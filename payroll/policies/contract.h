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

#include "runtime/dates.h"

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

// A quotient whose divisor may be zero: 0 then, with one trace line naming the routine, the
// employee and the concept.
double quotient(double n, double d, std::string_view routine);

// A number as the policies' trace lines print it.
std::string num(double v);
// A text clipped and upper-cased, the form switches are compared in; `up` of a field.
std::string upper_clip(std::string_view text);
template <class Field>
std::string up(const Field& field) {
    return upper_clip(field.str());
}
// True when a read loop ended on a failed step rather than at the end of its rows.
bool read_failed();

// ---- The policy frame ----------------------------------------------------------------
// Most policies share one skeleton: the body takes the concept's reported and pending
// novelties, the computing routine reads the period condition "N_Con_Per", the vacation
// rule "RestVac" and "Debug", decides whether the concept applies (VERCONDICIONADOR, with
// VERVACACIONES per vacation range), computes, and a positive result is posted through the
// restriction step (MVTLIQ). How each policy departs from the skeleton is one row of the
// variants table.

// The vacation rule a policy's VERVACACIONES applies to the state under test.
enum class VacationRule : std::uint8_t {
    common,         // "I" accepts state 2, "E" state 1, any other letter every state
    leave_only,     // "I" accepts state 1 only; every other letter every state
    common_with_s,  // the common rule, and "S" rejects state 0
    own,            // the policy's own routine
    none,
};
// How a policy decides whether its concept applies in the period.
enum class ConditionForm : std::uint8_t { common, own, none };
// How a policy posts its result.
enum class PostingForm : std::uint8_t {
    common,  // the restriction step, then O_MVTLIQ
    own,     // the policy's own routine around the restriction step
    direct,  // O_MVTLIQ without the restriction step
    none,    // the policy records its lines itself
};

struct FrameVariant {
    const char* code;                     // the policy code ("LQ011")
    bool posts_non_zero = false;          // a negative result is posted too
    bool computes_when_reported = false;  // the computing routine runs with novelties
    bool clears_hours = false;            // the body starts GLO.W_HRS_LIQ at 0 too
    bool clears_base = false;             // the body starts GLO.MLQBASE at 0 too
    bool pending_after = false;           // the pending value is added after computing
    std::uint8_t restvac_width = 1;       // characters of "RestVac" kept
    ConditionForm condition = ConditionForm::common;
    VacationRule vacation = VacationRule::common;
    PostingForm posting = PostingForm::common;
};
// The row of a policy code (compared upper-cased); null for a policy outside the frame.
const FrameVariant* frame_variant(std::string_view code);

// One call of a policy on the frame. A policy derives from it, names its variant and
// gives its computing routine; the routines it carries as its own are overridden.
class Frame {
  public:
    explicit Frame(std::string_view code);
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    virtual ~Frame() = default;

    // The body: novelties, the computing routine, the posting test and MVTLIQ.
    void run();

    // Reads "N_Con_Per", "Debug" and "RestVac" into the frame's fields.
    void read_frame_settings();
    // Sets EXIT to 1 when the concept is not computed in this period.
    virtual void VERCONDICIONADOR();
    // The rest of VERCONDICIONADOR once the period condition failed: EXIT is 1 when the
    // vacation rule is blank or "N" or rejects the state (every range of a state 9).
    void apply_vacation_rule();
    // The vacation rule on the state, or on each range of a state 9: EXIT is 1 when it
    // rejects the state (every range).
    void walk_vacation_ranges();
    // Sets the range flag when the vacation rule rejects GLO.W_VAC.
    virtual void VERVACACIONES();
    // Posts GLO.W_VLR_LIQ and GLO.W_HRS_LIQ; true when O_MVTLIQ was called.
    virtual bool MVTLIQ();

    // Writes the line while the policy's "Debug" is on.
    void debug(std::string_view line) const;
    bool debugging() const;

    const FrameVariant& variant;
    std::uint8_t N_CON_PER = 0;
    std::string RESTVAC;  // clipped to the variant's width
    std::uint8_t DEBUG = 0;
    std::int32_t EXIT = 0;         // 1: not computed in this period
    std::int32_t RANGE_FLAG = 0;   // 1: the vacation rule rejects the state under test
    std::int32_t RANGE_COUNT = 0;  // vacation ranges the rule accepts
    std::int32_t RANGE_INDEX = 0;  // position in GLOQVAC during the walk
    std::int32_t W_REP = 0;        // reported novelties of the concept

  protected:
    // The policy's computing routine.
    virtual void compute() {}
};

// The period condition and vacation rule of the common frame for settings read by a
// policy outside it: true when the concept is computed.
bool condition_lets_compute(std::uint8_t condition, std::string_view vacation_rule);

// The start of the latest payroll period of the employee's payroll type and class that has
// a state, read into `start` (left as it was when there is none); the run's own period
// stays in CPR's buffer. A failed read stops with `stop_tag` and leaves `start` alone.
void latest_period_start(rt::Date& start, std::string_view stop_tag);

}  // namespace policy
