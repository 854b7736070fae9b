/*
 * Finds the period and calendar a window opens on: the VAR fields are filled only when the next
 * self-assessment month has a CAT row with a blank ESTADO, and stay empty or zero otherwise.
 */
#include <string>

#include "data/office_period.h"
#include "data/tables/cat.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK4 {

void open_on_self_assessment_month() {
    VAR.ANO_A = "";
    VAR.MES_M = "";
    VAR.CNSCAT = 0;
    data::OfficePeriod p;
    if (!data::self_assessment_next_month(p)) return;
    // The calendar's buffer as the window left it: its handlers read what it holds.
    rt::OpenedHere cat(CAT);
    const rt::RecordSnapshot kept = CAT.snapshot();
    CAT.clear();
    CAT.ANO = p.year;
    CAT.MES = p.month;
    // A blank setting asks for type "I"; the type is part of the key looked up below.
    CAT.TIPO_PLANILLA =
        VAR.GIN.TIPO_PLANILLA_CAT.blank() ? std::string("I") : VAR.GIN.TIPO_PLANILLA_CAT.clip();
    if (CAT.get(CAT.CATLLAVE) && CAT.ESTADO.blank()) {
        VAR.ANO_A = CAT.ANO.clip();
        VAR.MES_M = CAT.MES.clip();
        VAR.CNSCAT = CAT.CNSCAT;
    }
    // A month without a calendar is an ordinary outcome, so the failed read must not leave its
    // error behind.
    rt::clear_error();
    CAT.restore(kept);
}

}  // namespace TOSK4
