// The days of the employee's contract, from his hire to his last day: what the office
// recorded for days outside them (a novelty, an absence, an incapacity dated after his last
// day or before his hire) is not paid, and each is a counted failure naming it; the days of
// an incapacity that runs past his last day are a notice.
#include <cstddef>
#include <string>
#include <vector>

#include "common/absences/readers.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/ine.h"
#include "data/tables/tnm.h"
#include "payroll/run/run.h"
#include "payroll/unpaid_records.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string contract_day_text(rt::Date d) {
    return rt::format_date(d, "@D6");
}

rt::Date hired() {
    return EMP.F_INGRESO ? EMP.F_INGRESO : EMP.F_ANTIGUEDAD;
}

}  // namespace

std::string Run::outside_contract(rt::Date first, rt::Date last) const {
    if (!first) return {};
    if (!last || last < first) last = first;
    if (EMP.F_RETIRO && last > EMP.F_RETIRO) {
        return (first > EMP.F_RETIRO ? "es posterior a su retiro del " : "pasa de su retiro del ") +
               contract_day_text(EMP.F_RETIRO);
    }
    const rt::Date hire = hired();
    if (hire && first < hire) {
        return (last < hire ? "es anterior a su ingreso del "
                            : "empieza antes de su ingreso del ") +
               contract_day_text(hire);
    }
    return {};
}

void Run::clip_to_contract(rt::Date& from, rt::Date& to) const {
    if (EMP.F_RETIRO && EMP.F_RETIRO < to) to = EMP.F_RETIRO;
    const rt::Date hire = hired();
    if (hire && hire > from) from = hire;
}

void Run::REPORT_OUTSIDE_CONTRACT() {
    const rt::Date from = CPR.F_INI, to = CPR.F_FIN;
    if (!from || !to) return;
    const rt::Date hire = hired();
    // Nothing of the period lies outside his contract.
    if ((!EMP.F_RETIRO || EMP.F_RETIRO > to) && (!hire || hire <= from)) return;
    const std::string employee = EMP.EMPLEADO.clip();
    // The incapacities wholly outside it (one that reaches past his last day is paid the
    // days up to it).
    {
        std::vector<IneRecord> rows;
        if (absences::for_each_incapacity(
                employee,
                "SELECT * FROM INE WHERE INE.EMPLEADO = " + FNSQLFMT(employee) +
                    " ORDER BY INE.F_INI",
                [&] {
                    if (INE.F_INI <= to && (INE.F_FIN ? INE.F_FIN : INE.F_INI) >= from)
                        rows.push_back(INE.record());
                    return true;
                })) {
            for (const IneRecord& r : rows) {
                const rt::Date last = r.F_FIN ? r.F_FIN : r.F_INI;
                const std::string record = "la incapacidad " + rt::clip(r.N_INCAPC.str()) + " (" +
                                           rt::clip(r.INCAPC.str()) + ", del " +
                                           contract_day_text(r.F_INI) + " al " +
                                           contract_day_text(last) + ")";
                // One that runs past his last day is paid to it: the days after it, a notice.
                if (EMP.F_RETIRO && r.F_INI <= EMP.F_RETIRO && last > EMP.F_RETIRO) {
                    RUVAK::report_unpaid_notice(
                        "la parte del " + contract_day_text(EMP.F_RETIRO + 1) + " al " +
                            contract_day_text(last) + " de " + record,
                        "pasa de su retiro del " + contract_day_text(EMP.F_RETIRO) +
                            " (se pagó hasta ese día)");
                    continue;
                }
                const bool after = EMP.F_RETIRO && r.F_INI > EMP.F_RETIRO;
                const bool before = hire && last < hire;
                if (!after && !before) continue;
                RUVAK::report_unpaid_record(record, outside_contract(r.F_INI, last));
            }
        }
        rt::clear_error();
    }
    // The absences wholly outside it.
    {
        std::vector<ApeRecord> rows;
        const double per_day_default = TNM.HRS_DIA > 0 ? TNM.HRS_DIA : 8;
        std::vector<rt::Date> lasts;
        if (absences::for_each_absence(
                employee,
                "SELECT * FROM APE WHERE APE.EMPLEADO = " + FNSQLFMT(employee) +
                    " ORDER BY APE.F_INI",
                [&] {
                    const double per_day = APE.HRS_DIA > 0 ? APE.HRS_DIA : per_day_default;
                    const rt::Date last = absences::last_day(per_day, APE.HORAS / per_day);
                    if (APE.F_INI <= to && last >= from) {
                        rows.push_back(APE.record());
                        lasts.push_back(last < APE.F_INI ? APE.F_INI : last);
                    }
                    return true;
                })) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const ApeRecord& a = rows[i];
                const bool after = EMP.F_RETIRO && a.F_INI > EMP.F_RETIRO;
                const bool before = hire && lasts[i] < hire;
                if (!after && !before) continue;
                RUVAK::report_unpaid_record("la ausencia " + rt::clip(a.N_AUSENCIA.str()) + " (" +
                                                rt::clip(a.AUSENCIA.str()) + ", desde el " +
                                                contract_day_text(a.F_INI) + ")",
                                            outside_contract(a.F_INI, lasts[i]));
            }
        }
        rt::clear_error();
    }
}

}  // namespace payroll_run
