#include "demo/closing.h"

#include "data/tables/cat.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "year/year.h"

namespace demo {

namespace {

// December's calendar of a form type, open, as a year's opening writes each of its months;
// a calendar already there is kept.
bool put_open_calendar(const char* type) {
    {
        rt::OpenedHere cat(CAT);
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = type;
        if (CAT.get(CAT.CATLLAVE)) return true;
        if (rt::error_code() != rt::kRecordNotFound) return false;
        rt::clear_error();
    }
    long written = 0;
    return year::write_self_assessment_month(2026, 12, type, written);
}

}  // namespace

bool make_closing_demo() {
    // The services the affiliations name are the standard configuration's file's.
    // December's normal calendar and its correction form, both open: the demo's
    // self-assessment starts in December.
    // The self-assessment's settings (the permanent salary change's code, the base capped at
    // 25 minimum wages) are the standard configuration's file's. Felipe Díaz's health and
    // pension affiliations report 2,000,000 (the demo's file of affiliations) until the
    // closing of December carries his raise, December's novelty of the demo's file, into them.
    return put_open_calendar("I") && put_open_calendar("N");
}

}  // namespace demo
