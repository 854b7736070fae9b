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
    rt::OpenedHere cat(CAT);
    CAT.clear();
    CAT.ANO = p.year;
    CAT.MES = p.month;
    CAT.TIPO_PLANILLA = VAR.GIN.TIPO_PLANILLA_CAT.blank() ? std::string("I")
                                                          : VAR.GIN.TIPO_PLANILLA_CAT.clip();
    if (CAT.get(CAT.CATLLAVE) && CAT.ESTADO.blank()) {
        VAR.ANO_A = CAT.ANO.clip();
        VAR.MES_M = CAT.MES.clip();
        VAR.CNSCAT = CAT.CNSCAT;
    }
    rt::clear_error();
}

}  // namespace TOSK4
