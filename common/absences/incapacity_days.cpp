// Incapacity and vacation days of the employee in a range.
#include <cstddef>
#include <map>
#include <string>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/daytypes.h"
#include "common/employee_reads.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/nom.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/kept_run.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string up_incapacity_days(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// The incapacity types as the last complete read of INC gave them, on the calling thread:
// for the run that keeps INC's reads, on the same opening of the database, or outside a run
// for the length of one employee's computation. No run writes INC, and the day counts of
// every employee read it.
struct KeptTypes {
    unsigned long long run = 0, opening = 0, scope = 0;
    bool read = false;
    std::map<std::string, std::string> parental;
};

// The types kept now (null outside a run and a computation).
KeptTypes* kept_types() {
    thread_local KeptTypes kept;
    const unsigned long long run = rt::kept_run_number();
    const unsigned long long scope = run != 0 ? 0 : employee_reads::current();
    if (run == 0 && scope == 0) return nullptr;
    const unsigned long long opening = rt::thread_connection_serial();
    if (kept.run != run || kept.scope != scope || kept.opening != opening) {
        kept.run = run;
        kept.scope = scope;
        kept.opening = opening;
        kept.read = false;
        kept.parental.clear();
    }
    return &kept;
}

// The switches of every call, asked through one list: an answer the same for every employee
// is found once per concept.
enum RstIncSwitch : std::size_t { kDebug, kRestaDiasFeb, kSoloDiasFeb };

const std::string& rstinc_switch(RstIncSwitch which) {
    thread_local ConceptSwitches switches({"Debug", "Ine:RestaDiasFeb", "Ine:SoloDiasFeb"});
    return switches.value(TBC.CONCEPTO.str(), which);
}

// The statement of the employee's incapacities, made again only for another employee.
const std::string& incapacities_statement(const std::string& employee) {
    thread_local std::string of, statement;
    if (statement.empty() || of != employee) {
        statement = absences::employee_incapacities_statement(employee);
        of = employee;
    }
    return statement;
}

struct RstInc {
    std::string employee;
    rt::Date from{}, to{};
    std::string day_type;  // clipped and upper-cased
    bool debug = false;
    std::string RestaDiasFeb, SoloDiasFeb;
    std::map<std::string, std::string> read_types;  // type code -> PARENTAL_FLEX, as read
    // The types of the call: those kept for the run, or those it read.
    const std::map<std::string, std::string>* parental = &read_types;
    double total = 0;
    bool read_ok = true;
    // Only the parental flexible leaves, every calendar day of them, no February completion.
    bool parental_only = false;

    double run() {
        rt::OpenedHere ine(INE), inc(INC);
        LOAD_TYPES();
        debug = rt::to_number(rstinc_switch(kDebug)) != 0;
        RestaDiasFeb = up_incapacity_days(rstinc_switch(kRestaDiasFeb));
        SoloDiasFeb = up_incapacity_days(rstinc_switch(kSoloDiasFeb));
        if (debug) {
            trace_line(" --iniciando o_RstInc del  pFchIni " + trace_date(from) + " pFchFnl " +
                       trace_date(to) + " pTipDia " + day_type + " Ine:RestaDiasFeb " +
                       RestaDiasFeb + " Ine:SoloDiasFeb " + SoloDiasFeb);
        }
        const std::string& statement = incapacities_statement(employee);
        if (debug) {
            if (MEM.QLINE.records() > 0) {
                trace_line(" Por cola de RECORDS(MEM:QLINE) " + rt::num_text(MEM.QLINE.records()));
            } else {
                trace_line(" FILTRADO " + statement);
            }
        }
        if (!absences::for_each_incapacity(employee, statement, [&] {
                incapacity();
                return true;
            })) {
            trace_line(" ERROR LEER INE " + statement + " ERROR - " + rt::error_text() + " " +
                       rt::driver_message());
            absences::report_unread("Incapacidades no leidas O_RSTINC", "las incapacidades");
            return 0;
        }
        if (debug) trace_line(" FIN TOTAL DIAS INCAPACIDAD wTtlDia$ " + rt::num_text(total));
        return total;
    }

    void LOAD_TYPES() {
        KeptTypes* kept = kept_types();
        if (kept && kept->read) {
            // The error state ends as the read's: past its last row.
            parental = &kept->parental;
            absences::end_of_rows();
            return;
        }
        const std::string statement = " SELECT * FROM INC ";
        if (!INC.send_sql(statement)) {
            trace_line(" ERROR TABLA INC " + statement + " errorcode() " +
                       std::to_string(rt::error_code()) + " fileerror() " + rt::driver_message());
            absences::report_unread("Tipos de incapacidad no leidos O_RSTINC",
                                    "los tipos de incapacidad");
            return;
        }
        while (INC.next())
            read_types[up_incapacity_days(INC.INCAPC.str())] = rt::clip(INC.PARENTAL_FLEX.str());
        // Only a read that ended past its last row is kept.
        if (kept && rt::error_code() == rt::kNoRecordAvailable) {
            kept->parental = read_types;
            kept->read = true;
        }
    }

    bool ordinary_day_type() const { return day_type == up_incapacity_days(VSY.CLASE_DIA.str()); }

    void incapacity() {
        if (to < INE.F_INI || INE.F_FIN < from) return;
        const rt::Date start = from > INE.F_INI ? from : INE.F_INI;
        const rt::Date end = to < INE.F_FIN ? to : INE.F_FIN;
        if (debug) {
            trace_line(" INE:F_Ini " + trace_date(INE.F_INI) + " INE:F_Fin " +
                       trace_date(INE.F_FIN) + " pFchIni " + trace_date(from) + " pFchFnl " +
                       trace_date(to));
            trace_line(" 0-.wFchIni$ " + trace_date(start) + " wFchFin$ " + trace_date(end));
        }
        auto type = parental->find(up_incapacity_days(INE.INCAPC.str()));
        if (type == parental->end()) {
            trace_line(std::string(is_web_host() ? " Empleado " : " Por windos Empleado ") +
                       INE.EMPLEADO + " TIPO INCAPACIDAD indefinido " + " INE:INCAPC " +
                       INE.INCAPC + " QINC:INCAPC ");
        }
        const bool is_parental = type != parental->end() && type->second == "1";
        if (parental_only && !is_parental) return;
        const double day_value = is_parental ? 0.5 : 1;
        for (rt::Date d = start; d <= end; ++d) {
            std::string t;
            if (!day_type.empty()) {
                t = up_incapacity_days(O_TOMTIP(d));
                if (t != day_type) continue;
            }
            total += day_value;
            if (debug) {
                trace_line(" 1-.wFchIni$ " + trace_date(d) + " tipo " + t + " total " +
                           rt::num_text(total));
            }
        }
        if (debug) trace_line(" 3-.pTipDia  VSY:CLASE_DIA " + day_type + " " + VSY.CLASE_DIA);
        if (parental_only) return;
        // February completion to 30 days under the commercial calendar.
        if (SoloDiasFeb == "S") {
            if (!ordinary_day_type()) return;
            const double f = february_days(start, end);
            if (total > 0) total = f * day_value;
        } else if (SoloDiasFeb == "D") {
            RestaDiasFeb = "S";
            total += february_days(start, end) * day_value;
        } else if (SoloDiasFeb == "L") {
            if (!ordinary_day_type()) return;
            RestaDiasFeb = "S";
            total += february_days(start, end);
        } else {
            if (!ordinary_day_type()) return;
            total += february_days(start, end) * day_value;
        }
    }

    // The days that complete February to 30 for the incapacity in INE's buffer, whose part
    // in the range is [start, end]; 0 unless it runs through the end of the period.
    double february_days(rt::Date start, rt::Date end) const {
        if (debug) {
            trace_line(" Inicia manejofebrero Mes# " + rt::num_text(rt::month_of(GLO.F_INICIAL)));
        }
        if (rt::month_of(GLO.F_INICIAL) != 2) return 0;
        if (RestaDiasFeb.empty() || RestaDiasFeb == "N") return 0;
        if (up_incapacity_days(NOM.CALENDARIO.str()) != "C") return 0;
        if (INE.F_FIN < GLO.F_FINAL || INE.F_FIN < GLO.F_F) return 0;
        const std::int32_t last = O_LASTDAY(GLO.F_INICIAL);
        const rt::Date e = rt::make_date(2, last, rt::year_of(GLO.F_INICIAL));
        if (debug) trace_line("   pasa filtros DayF$ " + trace_date(e));
        if (e < start || e > end) return 0;
        if (SoloDiasFeb == "D" && (e < from || e > to)) return 0;
        if (SoloDiasFeb == "L" && (e < from || e > to || INE.F_FIN == e)) return 0;
        if (debug) {
            trace_line("   Revisar DayF$ " + trace_date(e) + " sumdias$ febrero " +
                       rt::num_text(30 - last));
        }
        return 30 - last;
    }
};

}  // namespace

double O_RSTINC(std::string_view employee, rt::Date from, rt::Date to, std::string_view day_type) {
    RstInc job;
    job.employee = std::string(employee);
    job.from = from;
    job.to = to;
    job.day_type = up_incapacity_days(day_type);
    return job.run();
}

double O_RSTINC_PARENTAL(std::string_view employee, rt::Date from, rt::Date to) {
    RstInc job;
    job.employee = std::string(employee);
    job.from = from;
    job.to = to;
    job.parental_only = true;
    return job.run();
}

std::uint8_t O_RSTVAC(std::string_view /*employee*/, rt::Date from, rt::Date to,
                      std::string_view day_type) {
    const bool debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "O_RstVacDebug")) != 0;
    if (debug) {
        trace_line(" INICIA funcion O_RstVac pFchIni " + trace_date(from) + " pFchFnl " +
                   trace_date(to) + " pTipDia " + rt::clip(day_type) + " GLO:W_VAC " +
                   rt::num_text(GLO.W_VAC));
    }
    long count = 0;
    if (GLO.W_VAC == 0) return 0;
    if (GLO.W_VAC == 7) {
        // The whole vacation, whatever the range and the day type.
        if (up_incapacity_days(NOM.CALENDARIO.str()) != "C") {
            count = GLO.F_REG_R - GLO.F_SAL_R + 1;
        } else {
            count = commercial_days_between(GLO.F_REG_R, GLO.F_SAL_R, false) + 1;
        }
    } else {
        const rt::Date start = from > GLO.F_SAL_R ? from : GLO.F_SAL_R;
        const rt::Date end = to < GLO.F_REG_R - 1 ? to : GLO.F_REG_R - 1;
        if (debug) trace_line(" ANTES DEL CICLO wFchIni$ " + trace_date(start));
        const std::string wanted = rt::clip(day_type);
        for (rt::Date d = start; d <= end; ++d) {
            if (wanted.empty() || O_TOMTIP(d) == wanted) ++count;
        }
    }
    if (debug) trace_line(" FIN funcion O_RstVac wTtlDia# " + rt::num_text(count));
    if (count < 0) count = 0;
    return static_cast<std::uint8_t>(count > 255 ? 255 : count);
}
