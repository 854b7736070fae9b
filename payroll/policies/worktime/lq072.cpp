// The replacement hours policy: the concept's reported hours, each novelty's hours less the
// employee's absences, incapacities and vacation on its date, valued at the hourly salary
// times the concept's factor (split at a salary change inside the period; hours reported
// with a value keep it) in one line; and, for the novelties that fall inside a replacement
// of a better-paid position, the difference of the hourly salaries under the concept of
// "Campo_1".
#include <string>
#include <vector>

#include "common/absences.h"
#include "common/movement.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ree.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation_ranges.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace worktime {
namespace {

using policy::num;
using policy::read_param;

// A replacement of the employee that overlaps the period: its days and the position's
// hourly salary.
struct Replacement {
    rt::Date from, to;
    double hourly = 0;
};

struct Lq072 {
    rt::String<4> CAMPO_1;
    double WVLRAJU = 0;
    std::vector<Replacement> replacements;
    double hours_with_value = 0, values = 0, hours_without_value = 0;
    bool read_ok = true;

    std::string code() const { return GLO.TAB_C.buffer.CONCEPTO.str(); }
    bool debugging() const { return policy::tracing(); }
    void debug(const std::string& line) const { policy::trace(line); }

    void run() {
        BUSCARREEPRD();
        if (!read_ok) return;
        PAGARHRSFCT();
        read_param(CAMPO_1, "Campo_1");
        if (debugging())
            debug(" LQ072 Concepto " + code() + " ajuste de reemplazo " + num(WVLRAJU) +
                  " Campo_1 " + CAMPO_1.str());
        if (WVLRAJU <= 0 || CAMPO_1.blank()) return;
        GLO.W_VLR_LIQ = WVLRAJU;
        GLO.W_HRS_LIQ = 0;
        const std::string kept = GLO.TAB_C.buffer.CONCEPTO.str();
        GLO.TAB_C.buffer.CONCEPTO = CAMPO_1.clip();
        policy::post_result();
        GLO.TAB_C.buffer.CONCEPTO = kept;
    }

    // The employee's replacements that overlap the period, in order of their start.
    void BUSCARREEPRD() {
        const std::string statement =
            " SELECT * FROM REE  WHERE  REE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
            " ORDER BY REE.F_INI";
        rt::OpenedHere ree(REE);
        if (!REE.send_sql(statement)) {
            coded_stop(" REE ");
            read_ok = false;
            return;
        }
        while (REE.next()) {
            if (REE.F_INI > GLO.F_FINAL) break;
            if (REE.F_FIN < GLO.F_INICIAL) continue;
            replacements.push_back({REE.F_INI, REE.F_FIN,
                                    policy::quotient(REE.SAL_MES, TNM.HORS_POR_MES, "LQ072 REE")});
        }
        if (policy::read_failed()) {
            coded_stop(" REE ");
            read_ok = false;
        }
    }

    void PAGARHRSFCT() {
        GLO.W_HRS_BASA = 0;
        GLO.W_HRS_BASD = 0;
        if (GLO.N_NVN < 1) return;
        rt::Queue<TabNEntry>& queue = GLO.TAB_N;
        const std::string concept_code = rt::clip(code());
        if (!queue.get_first(
                [&](const TabNEntry& e) { return rt::clip(e.CONCEPTO.str()) == concept_code; }))
            return;
        const TabNEntry& first = queue.buffer;
        GLO.TBW = rt::fit_fixed(first.N_PRESTAMO.str(), 12) +
                  rt::fit_fixed(first.CUOTA_P.str(), 3) + rt::fit_fixed(first.CPTO_ASOC.str(), 4);
        const bool change = GLO.W_F_CAMBIO.day_number() > 0;
        const long last = queue.records() < GLO.N_NVN ? queue.records() : GLO.N_NVN;
        for (long position = queue.pointer(); position <= last; ++position) {
            queue.get(position);
            if (rt::clip(queue.buffer.CONCEPTO.str()) != concept_code) break;
            BUSCARAUS();
            const TabNEntry& n = queue.buffer;
            if (n.VALOR > 0) {
                hours_with_value += n.HORAS;
                values += n.VALOR;
            } else if (change) {
                if (n.F_P_LIQ < GLO.W_F_CAMBIO) {
                    GLO.W_HRS_BASA += n.HORAS;
                } else {
                    GLO.W_HRS_BASD += n.HORAS;
                }
            } else {
                hours_without_value += n.HORAS;
            }
            if (!replacements.empty()) PAGARAJUREE();
        }
        LIQHRSFCT();
    }

    // The novelty's hours (in the queue's buffer) less what the employee did not work on
    // its date.
    void BUSCARAUS() {
        TabNEntry& n = GLO.TAB_N.buffer;
        const std::string employee = EMP.EMPLEADO.str();
        const std::string day_type = VSY.CLASE_DIA.str();
        const rt::Date date = n.F_P_LIQ;
        const double absence = O_RSTAUS(employee, date, date, day_type, " ", "N");
        const double incapacity = O_RSTINC(employee, date, date, day_type);
        const double vacation = policy::vacation_days(employee, date, date, day_type);
        const double hours = n.HORAS - absence - (incapacity + vacation) * TNM.HRS_DIA;
        if (debugging())
            debug(" Novedad del " + trace_date(date) + " horas " + num(n.HORAS) + " ausencia " +
                  num(absence) + " incapacidad " + num(incapacity) + " vacaciones " +
                  num(vacation));
        n.HORAS = hours < 0 ? 0 : hours;
    }

    // The difference of the hourly salaries for a novelty inside a replacement.
    void PAGARAJUREE() {
        const TabNEntry& n = GLO.TAB_N.buffer;
        for (const Replacement& r : replacements) {
            if (n.F_P_LIQ < r.from || n.F_P_LIQ > r.to) continue;
            double own = GLO.W_SALH_ACT;
            if (GLO.W_F_CAMBIO.day_number() > 0 && n.F_P_LIQ < GLO.W_F_CAMBIO) own = GLO.W_SALH_ANT;
            const double adjustment = (r.hourly - own) * n.HORAS * GLO.TAB_C.buffer.FACTOR;
            if (debugging())
                debug(" Reemplazo " + trace_date(r.from) + " a " + trace_date(r.to) +
                      " salario hora " + num(r.hourly) + " propio " + num(own) + " ajuste " +
                      num(adjustment));
            if (adjustment > 0) WVLRAJU += adjustment;
            return;
        }
    }

    void LIQHRSFCT() {
        const double factor = GLO.TAB_C.buffer.FACTOR;
        GLO.W_VLR_LIQ = GLO.W_HRS_BASA * GLO.W_SALH_ANT * factor +
                        GLO.W_HRS_BASD * GLO.W_SALH_ACT * factor + values +
                        hours_without_value * GLO.W_SALH_ACT * factor;
        GLO.W_HRS_LIQ = GLO.W_HRS_BASA + GLO.W_HRS_BASD + hours_with_value + hours_without_value;
        if (debugging())
            debug(" LQ072 horas " + num(GLO.W_HRS_LIQ) + " valor " + num(GLO.W_VLR_LIQ));
        if (GLO.W_VLR_LIQ > 0) policy::post_result();
        hours_with_value = values = hours_without_value = 0;
        GLO.W_HRS_BASA = 0;
        GLO.W_HRS_BASD = 0;
    }
};

}  // namespace
}  // namespace worktime

void LQ072() {
    worktime::Lq072 procedure;
    procedure.run();
}
