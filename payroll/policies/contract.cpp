#include "payroll/policies/contract.h"

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/run/run.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace policy {

std::string variable(std::string_view key) {
    return rt::clip(VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", key));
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

bool tracing() {
    const payroll_run::Run* run = payroll_run::current_run();
    return run != nullptr && run->DEBUG != 0;
}

void trace(std::string_view line) {
    if (tracing()) trace_line(line);
}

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
    if (GLO.W_VAC == 0 || rt::clip(GLO.TAB_C.buffer.POL_RESTRIC.str()).empty()) return true;
    GLO.STRING = "1";
    RCALL();
    return GLO.STRING.str() == "1";
}

bool post_result() {
    if (!restriction_lets_through()) return false;
    O_MVTLIQ();
    return true;
}

}  // namespace policy
