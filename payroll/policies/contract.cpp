/*
 * Carries a payroll policy from its pending and reported values through its computation to the
 * posting, with a table row stating where each policy departs from that path. Frame picks its row
 * by code when built, and its steps consult it. Values, hours and the vacation state travel
 * through the shared GLO record, so the order of steps matters: the frame settings must be read
 * before the condition is tested. The free functions give policies with their own body the same
 * readings, sums and posting.
 */
#include "payroll/policies/contract.h"

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "payroll/policies.h"
#include "payroll/run/run.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace policy {

std::string variable(std::string_view key) {
    // The search gives its value clipped already.
    return VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", key);
}

std::string switch_value(std::string_view key) {
    return rt::upper(variable(key));
}

bool switch_on(std::string_view key) {
    return switch_value(key) == "S";
}

double number(std::string_view key) {
    return rt::to_number(variable(key));
}

// Follows the current run's flag, and reads as off when there is no run. Frame::debugging instead
// follows the concept's own "Debug" variable.
bool tracing() {
    const payroll_run::Run* run = payroll_run::current_run();
    return run != nullptr && run->DEBUG != 0;
}

void trace(std::string_view line) {
    if (tracing()) trace_line(line);
}

// The opening of Frame::run for policies outside it, without the table's variants: the hours are
// always cleared and a pending value is always carried in. A pending 50 and a reported 200 leave
// 250. The count tells the caller whether novelties were reported.
std::uint8_t take_reported_values() {
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    const std::uint8_t count = O_NOVREP(GLO.TAB_C.buffer.CONCEPTO.str());
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (count > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    return count;
}

bool restriction_lets_through() {
    // The restriction policy is consulted only with a vacation state other than 0 and a policy
    // named in the concept.
    if (GLO.W_VAC == 0 || rt::clip(GLO.TAB_C.buffer.POL_RESTRIC.str()).empty()) return true;
    // GLO.STRING carries the answer back. It starts as "1", so a restriction that leaves it
    // untouched lets the value through.
    GLO.STRING = "1";
    RCALL();
    return GLO.STRING.str() == "1";
}

// False means the restriction held the value back and nothing was posted.
bool post_result() {
    if (!restriction_lets_through()) return false;
    O_MVTLIQ();
    return true;
}

// A zero divisor gives 0 and a trace line naming employee and concept, so the caller needs no test
// of its own before dividing.
double quotient(double n, double d, std::string_view routine) {
    if (d != 0) return n / d;
    trace_line(std::string(routine) + " divisor 0: no pagado EMPLEADO " + EMP.EMPLEADO.clip() +
               " Concepto " + GLO.TAB_C.buffer.CONCEPTO.str());
    return 0;
}

std::string num(double v) {
    return rt::num_text(v);
}

std::string upper_clip(std::string_view text) {
    return rt::upper(rt::clip(text));
}

// Running out of records is the normal end of a read and does not count as a failure.
bool read_failed() {
    return rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError;
}

namespace {

using C = ConditionForm;
using V = VacationRule;
using P = PostingForm;

// How each policy of the frame departs from it. Fields: code, posts a non-zero value,
// computes with reported novelties, clears the hours, clears the base, adds the pending
// value after computing, characters of "RestVac", condition, vacation rule, posting.
// clang-format off
const FrameVariant frame_variants[] = {
    {"LQ004", true,  false, false, false, false, 1, C::common, V::common,        P::common},
    {"LQ006", false, false, false, false, false, 1, C::none,   V::own,           P::common},
    {"LQ007", false, false, false, false, false, 1, C::common, V::common,        P::common},
    {"LQ008", false, false, false, false, false, 1, C::own,    V::common,        P::common},
    {"LQ010", false, true,  false, true,  false, 1, C::own,    V::common,        P::own},
    {"LQ011", false, false, false, false, false, 1, C::common, V::common,        P::common},
    {"LQ012", false, true,  false, false, false, 21, C::own,   V::own,           P::own},
    {"LQ014", false, false, false, false, false, 1, C::common, V::leave_only,    P::own},
    {"LQ016", false, false, true,  false, false, 1, C::common, V::common,        P::common},
    {"LQ018", false, false, false, false, false, 1, C::common, V::common,        P::common},
    {"LQ021", false, false, false, false, false, 1, C::common, V::common,        P::common},
    {"LQ022", false, false, false, false, false, 1, C::common, V::common,        P::direct},
    {"LQ26A", false, false, false, true,  false, 2, C::own,    V::own,           P::own},
    {"LQ035", false, false, false, false, false, 1, C::none,   V::none,          P::own},
    {"LQ055", false, false, true,  false, false, 1, C::none,   V::none,          P::direct},
    {"LQ058", false, false, false, true,  false, 1, C::none,   V::own,           P::common},
    {"LQ079", false, false, false, false, false, 1, C::common, V::common,        P::common},
    {"LQ085", false, false, false, false, true,  4, C::common, V::common,        P::common},
    {"LQ092", false, false, true,  false, false, 1, C::common, V::common_with_s, P::own},
    {"LQ093", true,  false, true,  false, false, 1, C::own,    V::leave_only,    P::common},
    {"LQ094", false, false, false, false, false, 1, C::common, V::leave_only,    P::common},
    {"LQ67T", false, false, false, false, false, 1, C::common, V::leave_only,    P::own},
};
// clang-format on

// The row of the common frame, for a policy outside the table.
const FrameVariant common_variant{"", false, false, false, false, false, 1};

// Unlike frame_variant, gives a row for any code, so a Frame can be built for a policy outside the
// table.
const FrameVariant& variant_of(std::string_view code) {
    const FrameVariant* v = frame_variant(code);
    return v != nullptr ? *v : common_variant;
}

}  // namespace

// Null for a code without a row; callers must test it.
const FrameVariant* frame_variant(std::string_view code) {
    const std::string wanted = rt::upper(rt::clip(code));
    for (const FrameVariant& v : frame_variants)
        if (wanted == v.code) return &v;
    return nullptr;
}

Frame::Frame(std::string_view code) : variant(variant_of(code)) {}

bool Frame::debugging() const {
    return DEBUG != 0;
}

void Frame::debug(std::string_view line) const {
    if (debugging()) trace_line(line);
}

void Frame::read_frame_settings() {
    // Only the low eight bits are kept: 257 becomes 1 and 256 becomes 0.
    N_CON_PER = static_cast<std::uint8_t>(rt::to_whole(number("N_Con_Per")) & 0xFF);
    DEBUG = static_cast<std::uint8_t>(rt::to_whole(number("Debug")) & 0xFF);
    // The row sets how much of the rule survives: at width 1 "INT" becomes "I", which
    // VERVACACIONES recognises, while at width 4 it stays "INT" and matches none of its letters.
    RESTVAC = std::string(rt::first_chars(variable("RestVac"), variant.restvac_width));
}

// Sums what is pending and reported, computes if allowed, and posts through MVTLIQ, which a policy
// may override.
void Frame::run() {
    GLO.W_VLR_LIQ = 0;
    // Rows that do not clear keep the hours GLO already held, and reported hours are added to
    // them.
    if (variant.clears_hours) GLO.W_HRS_LIQ = 0;
    if (variant.clears_base) GLO.MLQBASE = 0;
    W_REP = O_NOVREP(GLO.TAB_C.buffer.CONCEPTO.str());
    // A pending value is carried into the computation; a reported one is paid as reported.
    if (!variant.pending_after && GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (W_REP > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    // Reported novelties replace the computation unless the row lets the policy compute as well.
    if (W_REP <= 0 || variant.computes_when_reported) compute();
    // Added after compute() so that a policy which assigns GLO.W_VLR_LIQ does not lose the pending
    // value. It also applies when the computation was skipped.
    if (variant.pending_after && GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ += GLO.W_VLR_P;
        GLO.W_HRS_LIQ += GLO.W_HRS_P;
    }
    // A negative result is posted only by rows marked for non-zero values; for the others it ends
    // here.
    const bool to_post = variant.posts_non_zero ? GLO.W_VLR_LIQ != 0 : GLO.W_VLR_LIQ > 0;
    if (to_post) MVTLIQ();
}

// EXIT 1 means the policy must not compute. A condition that holds settles it at once; the
// vacation rule is the second chance when it does not. N_CON_PER and RESTVAC must be set before.
void Frame::VERCONDICIONADOR() {
    EXIT = 0;
    if (O_CONPER(N_CON_PER)) return;
    apply_vacation_rule();
}

void Frame::apply_vacation_rule() {
    const std::string rule = rt::upper(rt::clip(RESTVAC));
    if (rule.empty() || rule == "N") {
        EXIT = 1;
        return;
    }
    walk_vacation_ranges();
}

// Turns the ranges' verdicts into EXIT. RANGE_FLAG 1 rejects one range and is reset before each
// test, since VERVACACIONES sets it but does not clear it.
void Frame::walk_vacation_ranges() {
    RANGE_FLAG = 0;
    if (GLO.W_VAC != 9) {
        VERVACACIONES();
        if (RANGE_FLAG == 1) EXIT = 1;
        return;
    }
    // Several vacation ranges: one accepted range is enough; the dates keep the last one's.
    RANGE_COUNT = 0;
    // Saved because the loop puts each range's own state into GLO.W_VAC, where VERVACACIONES looks
    // for it; it is put back after the loop.
    RUVAK::MOD.W_VAC = GLO.W_VAC;
    const long ranges = GLO.GLOQVAC.records();
    for (RANGE_INDEX = 1; RANGE_INDEX <= ranges; ++RANGE_INDEX) {
        GLO.GLOQVAC.get(RANGE_INDEX);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        RANGE_FLAG = 0;
        VERVACACIONES();
        if (RANGE_FLAG != 1) ++RANGE_COUNT;
    }
    GLO.W_VAC = RUVAK::MOD.W_VAC;
    // With three ranges and two rejected, the count is 1 and the policy computes. An empty queue
    // also ends here with EXIT 1.
    if (RANGE_COUNT == 0) EXIT = 1;
}

void Frame::VERVACACIONES() {
    const std::string rule = rt::upper(rt::clip(RESTVAC));
    switch (variant.vacation) {
        case VacationRule::common:
        case VacationRule::common_with_s:
            // "I" accepts only state 2 under the common rules but only state 1 under leave_only,
            // so changing a policy's row reverses what its "I" lets through.
            if (rule == "I" && GLO.W_VAC != 2) RANGE_FLAG = 1;
            if (rule == "E" && GLO.W_VAC != 1) RANGE_FLAG = 1;
            if (variant.vacation == VacationRule::common_with_s && rule == "S" && GLO.W_VAC == 0)
                RANGE_FLAG = 1;
            break;
        case VacationRule::leave_only:
            if (rule == "I" && GLO.W_VAC != 1) RANGE_FLAG = 1;
            break;
        case VacationRule::own:
        case VacationRule::none:
            break;
    }
}

// The direct form skips the restriction and always reports a posting; the common and own forms go
// through it here.
bool Frame::MVTLIQ() {
    switch (variant.posting) {
        case PostingForm::direct:
            O_MVTLIQ();
            return true;
        case PostingForm::none:
            return false;
        case PostingForm::common:
        case PostingForm::own:
            break;
    }
    return post_result();
}

// Tests a condition and vacation rule for callers without a frame, using the common row.
bool condition_lets_compute(std::uint8_t condition, std::string_view vacation_rule) {
    Frame frame("");
    frame.N_CON_PER = condition;
    frame.RESTVAC = rt::clip(vacation_rule);
    frame.VERCONDICIONADOR();
    return frame.EXIT != 1;
}

// Rows come in ascending order and each overwrites the last, so start ends with the latest period
// that has a state. With no rows, or a failed statement, it keeps the caller's value.
void latest_period_start(rt::Date& start, std::string_view stop_tag) {
    const std::string statement =
        " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.str()) + " AND " +
        " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.str()) + " AND " + " CPR.ESTADO <> " +
        FNSQLFMT(" ") + " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    // The run keeps its own period in CPR's buffer.
    rt::OpenedHere cpr(CPR);
    const rt::RecordSnapshot period = CPR.snapshot();
    if (!CPR.send_sql(statement)) {
        // The period is put back on the failure path too, before the stop is raised.
        CPR.restore(period);
        coded_stop(stop_tag);
        return;
    }
    while (CPR.next()) start = CPR.F_INI;
    CPR.restore(period);
}

}  // namespace policy
