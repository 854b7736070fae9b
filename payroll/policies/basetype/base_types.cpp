// The base types of the policy: the code of "TpBase" and the routine that computes its
// base, in the order the codes are compared. A base type joins by its line here and its
// routine.
#include <string>

#include "payroll/policies/basetype/lq090.h"
#include "runtime/text.h"

namespace base_type {

namespace {

// Turns the text code of a base type into the member routine that computes it, by scanning a
// constant table from top to bottom. base_of_type in the policy body answers an empty code itself
// with DEFAULT_BASE, looks up the others here and calls the routine on its own object. The
// routine's bool travels back to LIQUIDAR: true lets common_end apply the minimum, percentage and
// operation, false skips that step.
struct BaseTypeEntry {
    // Has to be in upper case: the lookup upper-cases the wanted code but compares this text as it
    // stands, so an entry "th" could not match.
    const char* code;
    BaseTypeRoutine routine;
};

// clang-format off
const BaseTypeEntry base_type_table[] = {
    {"L", &Lq090::TP_L},
    {"N", &Lq090::TP_N},
    {"NH", &Lq090::TP_NH},
    {"DL", &Lq090::TP_DL},
    {"T", &Lq090::TP_T},
    {"PT", &Lq090::TP_PT},
    {"TH", &Lq090::TP_TH},
    {"THM", &Lq090::TP_THM},
    {"A", &Lq090::TP_A},
    {"TS", &Lq090::TP_TS},
    {"NB", &Lq090::TP_NB},
    {"NBM", &Lq090::TP_NBM},
    {"NH1", &Lq090::TP_NH1},
    {"AJ", &Lq090::TP_AJ},
    {"LA", &Lq090::TP_LA},
    {"MA", &Lq090::TP_MA},
    {"VE", &Lq090::TP_VE},
    {"AF", &Lq090::TP_AF},
    {"VT", &Lq090::TP_VT},
    {"HS", &Lq090::TP_HS},
    {"HB", &Lq090::TP_HB},
    {"MAN", &Lq090::TP_MAN},
    {"AJH", &Lq090::TP_AJH},
    {"FLE", &Lq090::TP_FLE},
    {"NL", &Lq090::TP_NL},
    {"APA", &Lq090::TP_APA},
    {"VF", &Lq090::TP_VF},
    {"SPT", &Lq090::TP_SPT},
    {"NS", &Lq090::TP_NS},
    {"PD", &Lq090::TP_PD},
    {"BM", &Lq090::TP_BM},
    {"VFN", &Lq090::TP_VFN},
    {"PP", &Lq090::TP_PP},
    {"DB", &Lq090::TP_DB},
    {"DA", &Lq090::TP_DA},
    {"DBO", &Lq090::TP_DBO},
    {"AMD", &Lq090::TP_AMD},
    {"COM", &Lq090::TP_COM},
    {"NET", &Lq090::TP_NET},
    {"SEG", &Lq090::TP_SEG},
    {"NE", &Lq090::TP_NE},
    {"FI", &Lq090::TP_FI},
    {"BNS", &Lq090::TP_BNS},
    {"DAN", &Lq090::TP_DAN},
    {"DED", &Lq090::TP_DED},
    {"BONO", &Lq090::TP_BONO},
    {"EXCE", &Lq090::TP_EXCE},
    {"SV", &Lq090::TP_SV},
    {"RET", &Lq090::TP_RET},
    {"RETA", &Lq090::TP_RETA},
    {"RETP", &Lq090::TP_RETP},
    {"RETF", &Lq090::TP_RETF},
    {"DIF", &Lq090::TP_DIF},
    {"AUXC", &Lq090::TP_AUXC},
    {"NV", &Lq090::TP_NV},
    {"NVF", &Lq090::TP_NVF},
    {"AJB", &Lq090::TP_AJB},
    {"COML", &Lq090::TP_COML},
    {"THN", &Lq090::TP_THN},
    {"AJS", &Lq090::TP_AJS},
    {"SALP", &Lq090::TP_SALP},
    {"CES", &Lq090::TP_CES},
    {"INCE", &Lq090::TP_INCE},
    {"EMV", &Lq090::TP_EMV},
    {"TIMP", &Lq090::TP_TIMP},
    {"TIM2", &Lq090::TP_TIM2},
    {"TAG", &Lq090::TP_TAG},
    {"TIC", &Lq090::TP_TIC},
    {"FLEX", &Lq090::TP_FLEX},
    {"PH", &Lq090::TP_PH},
    {"DPR", &Lq090::TP_DPR},
    {"AJM", &Lq090::TP_AJM},
    {"SPC", &Lq090::TP_SPC},
    {"NLC", &Lq090::TP_NLC},
    {"CANT", &Lq090::TP_CANT},
    {"RETR", &Lq090::TP_RETR},
    {"BDM", &Lq090::TP_BDM},
    {"IBCM", &Lq090::TP_IBCM},
    {"DIFM", &Lq090::TP_DIFM},
    {"FOME", &Lq090::TP_FOME},
    {"FOMF", &Lq090::TP_FOMF},
    {"ASOC", &Lq090::TP_ASOC},
    {"FOMM", &Lq090::TP_FOMM},
    {"FOMR", &Lq090::TP_FOMR},
    {"AJUC", &Lq090::TP_AJUC},
    {"AUXI", &Lq090::TP_AUXI},
    {"AUX2", &Lq090::TP_AUX2},
    {"VEMP", &Lq090::TP_VEMP},
    {"VFP", &Lq090::TP_VFP},
    {"P180", &Lq090::TP_P180},
};
// clang-format on

}  // namespace

// Whole codes are compared, so "TH" passes over the row "T" and stops at its own. If a code stood
// twice, the earlier row would win.
BaseTypeRoutine find_base_type(std::string_view code) {
    // Normalising here as well as in base_of_type keeps the lookup independent of its caller:
    // "nh1" finds the row "NH1".
    const std::string wanted = rt::upper(rt::clip(code));
    for (const BaseTypeEntry& entry : base_type_table)
        if (wanted == entry.code) return entry.routine;
    // The caller must test for null before calling through the pointer. base_of_type does: it
    // traces the unknown code, sets W_VLR to 0 and returns true, and common_end then adds nothing.
    return nullptr;
}

}  // namespace base_type
