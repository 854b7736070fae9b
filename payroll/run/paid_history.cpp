// What the payroll has already paid decides two things the office may leave blank: whether
// an employee's payroll still owes him the days since his hire (his first payroll), and the
// period that pays a vacation in time. A blank mark never pays a day twice, whichever of the
// periods runs first; a mark the office sets (an employee paid up to a date by a former
// system, a vacation paid in a period it names) is kept as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

// The first column of the first row of a statement through the work table, as a number
// (0 when nothing came back).
double first_number(const std::string& sql) {
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) {
        trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                   rt::driver_message());
        rt::count_failure();
        return 0;
    }
    return WDUM.next() ? rt::to_number(WDUM.C1.clip()) : 0;
}

// A period of the run's payroll type and class.
struct Period {
    std::string ano, mes, prd;
    bool closed = false;
};

// The periods of the payroll type and class that end on or after `from`, in order.
std::vector<Period> periods_ending_from(const std::string& tipo, const std::string& clase,
                                        rt::Date from) {
    std::vector<Period> periods;
    const std::string sql =
        "SELECT CPR.ANO, CPR.MES, CPR.PERIODO, CPR.ESTADO FROM CPR WHERE "
        "CPR.TIPO_NOM = " +
        FNSQLFMT(tipo) + " AND CPR.CLASE_NOM = " + FNSQLFMT(clase) +
        " AND CPR.F_FIN >= " + FNSQLFMT(from) + " ORDER BY CPR.F_INI";
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) {
        trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                   rt::driver_message());
        rt::count_failure();
        return periods;
    }
    while (WDUM.next()) {
        periods.push_back({WDUM.C1.clip(), WDUM.C2.clip(), WDUM.C3.clip(), !WDUM.C4.blank()});
    }
    return periods;
}

}  // namespace

void Run::first_payroll_from_history() {
    // The office's mark: paid up to the period before by a former system.
    if (!EMP.IND_P_LIQ.blank() && rt::to_number(EMP.IND_P_LIQ.str()) != 0) return;
    // Hired inside the period (or after it): this period is his first, from the hire date.
    const rt::Date hired = EMP.F_ANTIGUEDAD;
    if (!(hired > rt::Date{}) || !(hired < F_INICIAL)) return;
    // An earlier period since the hire computed him: its days are paid.
    const double paid = first_number(
        "SELECT COUNT(*) FROM MLQ INNER JOIN CPR ON CPR.TIPO_NOM = MLQ.TIPO_NOM AND "
        "CPR.CLASE_NOM = MLQ.CLASE_NOM AND CPR.ANO = MLQ.ANO AND CPR.MES = MLQ.MES AND "
        "CPR.PERIODO = MLQ.PERIODO WHERE MLQ.EMPLEADO = " +
        FNSQLFMT(EMP.EMPLEADO) + " AND CPR.F_FIN >= " + FNSQLFMT(hired) + " AND CPR.F_INI < " +
        FNSQLFMT(F_INICIAL));
    // An earlier period since the hire still open pays its own days when it runs; only the
    // days of closed periods that never computed him are this period's to pay.
    const double open =
        paid > 0 ? 0
                 : first_number("SELECT COUNT(*) FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(TIPO) +
                                " AND CPR.CLASE_NOM = " + FNSQLFMT(CLASE) +
                                " AND CPR.F_FIN >= " + FNSQLFMT(hired) + " AND CPR.F_INI < " +
                                FNSQLFMT(F_INICIAL) + " AND CPR.ESTADO = " + FNSQLFMT(""));
    // Only the days of closed periods of this payroll's calendar are owed from the hire: the
    // days before the calendar's first period (an employee brought from a former system,
    // hired years before) were paid there.
    const double closed =
        paid > 0 || open > 0
            ? 0
            : first_number("SELECT COUNT(*) FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(TIPO) +
                           " AND CPR.CLASE_NOM = " + FNSQLFMT(CLASE) +
                           " AND CPR.F_FIN >= " + FNSQLFMT(hired) + " AND CPR.F_INI < " +
                           FNSQLFMT(F_INICIAL) + " AND CPR.ESTADO <> " + FNSQLFMT(""));
    if (!(paid > 0) && !(open > 0) && closed > 0) return;
    EMP.IND_P_LIQ = "1";
    trace_line(" PRIMERA LIQUIDACION " + EMP.EMPLEADO.clip() + " ingreso " + trace_date(hired) +
               (paid > 0   ? ": ya pagado por un periodo anterior"
                : open > 0 ? ": un periodo anterior abierto paga sus días"
                           : ": ningún periodo anterior de la nómina tiene sus días") +
               "; el periodo paga desde " + trace_date(F_INICIAL));
}

void Run::vacation_periods_from_history() {
    // The run's vacations in time, not yet taken, that name no period to pay them.
    struct Pending {
        std::int32_t id = 0;
        std::string employee;
        rt::Date leaves{};
    };
    std::vector<Pending> pending;
    {
        std::string sql = "SELECT * FROM VAC WHERE VAC.ESTADO = " + FNSQLFMT("1") +
                          " AND VAC.INDPER = " + FNSQLFMT("");
        if (!rt::clip(FILTRADO).empty())
            sql += " AND VAC.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE " +
                   rt::clip(FILTRADO) + ")";
        sql += " ORDER BY VAC.EMPLEADO, VAC.F_SAL_R";
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(sql)) {
            trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                       rt::driver_message());
            rt::count_failure();
            return;
        }
        while (VAC.next()) {
            // A vacation paid in money has its own date to be paid from.
            if (VAC.IND_DINERO.clip() == "1" || !(VAC.F_SAL_R > rt::Date{})) continue;
            pending.push_back({VAC.CNSVAC, VAC.EMPLEADO.clip(), VAC.F_SAL_R});
        }
    }
    for (const Pending& v : pending) {
        // The period of its departure pays it, or the first one still open after it when that
        // one closed without paying it.
        const Period* pays = nullptr;
        const std::vector<Period> periods = periods_ending_from(TIPO, CLASE, v.leaves);
        for (const Period& p : periods) {
            if (!p.closed) {
                pays = &p;
                break;
            }
            const double paid = first_number(
                "SELECT COUNT(*) FROM MLQ INNER JOIN CPT ON CPT.CONCEPTO = MLQ.CONCEPTO WHERE "
                "MLQ.EMPLEADO = " +
                FNSQLFMT(v.employee) + " AND MLQ.TIPO_NOM = " + FNSQLFMT(TIPO) +
                " AND MLQ.CLASE_NOM = " + FNSQLFMT(CLASE) + " AND MLQ.ANO = " + FNSQLFMT(p.ano) +
                " AND MLQ.MES = " + FNSQLFMT(p.mes) + " AND MLQ.PERIODO = " + FNSQLFMT(p.prd) +
                " AND CPT.POL_PERIOD = " + FNSQLFMT("LQ034"));
            if (paid > 0) {
                pays = &p;
                break;
            }
        }
        // Beyond the calendar: no period of the payroll can pay it yet.
        if (!pays) continue;
        // Written once, by whichever run comes first; the same answer for every run.
        const std::string sql =
            "UPDATE VAC SET INDPER = " + FNSQLFMT("1") + ", ANOP = " + FNSQLFMT(pays->ano) +
            ", MESP = " + FNSQLFMT(pays->mes) + ", PRDP = " + FNSQLFMT(pays->prd) +
            " WHERE CNSVAC = " + FNSQLFMT(static_cast<long long>(v.id)) +
            " AND INDPER = " + FNSQLFMT("");
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(sql)) {
            end_with_failure(
                "LIQUIDACION NO TERMINADA: no se pudo anotar el periodo que paga la "
                "vacación del empleado " +
                v.employee + " " + rt::error_text() + " " + rt::driver_message());
        }
        trace_line(" VACACION " + v.employee + " salida " + trace_date(v.leaves) +
                   " la paga el periodo " + pays->ano + "-" + pays->mes + "-" + pays->prd);
    }
}

}  // namespace payroll_run
