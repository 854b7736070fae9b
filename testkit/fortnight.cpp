#include "testkit/fortnight.h"

#include <gtest/gtest.h>

#include <string>

#include "common/params_kept.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "payroll/concept_queue.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace testkit {

namespace fortnight {

// The period's globals a test set, put back once the run is over.
struct PeriodGlobals {
    std::string payroll_type = GLO.TIPO_NOM.str(), payroll_class = GLO.CLASE_NOM.str();
    std::string year = GLO.ANO.str(), month = GLO.MES.str(), period = GLO.PRD.str();
    rt::Date start = GLO.F_INICIAL, end = GLO.F_FINAL;
    std::string run_kind = GLO.TIPNMN.str(), selection = GLO.TIPPRC.str(), sign = GLO.E_D.str();
    ~PeriodGlobals() {
        GLO.TIPO_NOM = payroll_type;
        GLO.CLASE_NOM = payroll_class;
        GLO.ANO = year;
        GLO.MES = month;
        GLO.PRD = period;
        GLO.F_INICIAL = start;
        GLO.F_FINAL = end;
        GLO.TIPNMN = run_kind;
        GLO.TIPPRC = selection;
        GLO.E_D = sign;
        GLO.TAB_C.free();
        GLO.N_CPT = 0;
        GLO.QCPR.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
    }
};

}  // namespace fortnight

bool pay_demo_first_fortnight() {
    const fortnight::PeriodGlobals kept_globals;
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    if (!fetch_current_period()) {
        ADD_FAILURE() << "the demo's calendar lacks the first fortnight of December 2026";
        return false;
    }
    if (!CPR.ESTADO.blank()) {
        ADD_FAILURE() << "the first fortnight of December 2026 is closed: it is not paid again";
        return false;
    }
    // Set up as the payroll command sets its run up.
    const params::KeptParameters kept_parameters;
    const rt::KeptTableReads kept_tables;
    if (payroll_run::prepare_ordinary_run() <= 0) {
        ADD_FAILURE() << "no concept of the demo has a computation policy";
        return false;
    }
    const long failures_before = rt::failure_count();
    O_LQD(rt::fit_fixed("", 60));
    const RUVAK::RunReport& r = RUVAK::last_run();
    if (!r.completed || r.computed == 0) {
        ADD_FAILURE() << "the demo's first fortnight was not paid: " << r.end_reason;
        return false;
    }
    if (rt::failure_count() != failures_before) {
        ADD_FAILURE() << "the run of the demo's first fortnight counted "
                      << rt::failure_count() - failures_before << " failures";
        return false;
    }
    return true;
}

}  // namespace testkit
