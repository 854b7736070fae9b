// The absence look-up of the bases: the absence days of a range, from the period movement
// or from the accumulated values of the payroll periods that overlap the range (a
// grouping's hours turned into days at each row's hours per day), with the absences not
// yet accumulated when asked.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/params.h"
#include "common/salary.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string up_accumulated_absences(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_accumulated_absences(double v) {
    return rt::num_text(v);
}
// The text is cut to `width` first and clipped and upper-cased afterwards, so leading characters
// count towards the width and a setting typed as "s" still equals "S" in the comparisons below.
std::string variable_accumulated_absences(std::string_view name, std::size_t width) {
    return up_accumulated_absences(
        rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), width));
}
// Turns "3" into "03" and leaves "12" and an empty text as they are. Year and month are compared
// as joined text further down, where "20243" would sort after "202412".
std::string two_digits(std::string_view s) {
    std::string t = rt::clip(s);
    return t.size() == 1 ? "0" + t : t;
}

// One look-up, built and run once by O_REVAPEACU. `run` fills the settings, then the periods of
// the range, then the concepts of the grouping, and `sum` passes the accumulated rows through
// `add_row`, which keeps those that match both sets. Each step reads what the one before it left
// in the fields, so the order matters. EMP and TNM must already hold the employee's data, because
// the hours per day and the not yet accumulated part are taken from them.
struct RevApeAcu {
    std::string grouping, employee, payroll_type, payroll_class;
    rt::Date from{}, to{};
    std::uint8_t result_kind = 1;
    bool quiet = false;

    int level = 0;
    std::string PagaAusFrac, RestaNoAcum, ConQueue, ConPrenomina, AgruApeAdic;
    // Hours per day for rows that carry none of their own: TNM.HRS_DIA times the factor worked out
    // in `read_settings`.
    double d0 = 0;
    // Raised by `add_row` before the row is matched with the periods and concepts, so a row that
    // adds nothing to the totals can also cause the closing warning.
    bool missing_hours_per_day = false;
    // Both totals are built in the same pass; `result_kind` picks between them at the end of
    // `run`.
    double days = 0, values = 0;

    using PeriodKey = std::tuple<std::string, std::string, std::string>;  // year, month, period
    // The ordering is relied on: `sum` takes the first element as the earliest year and month to
    // read from. Two calendar rows with the same year, month and period collapse into one.
    std::set<PeriodKey> QCPRL;
    struct Member {
        std::string SIGNO;
        double PORCENT = 0;
    };
    // Keyed by the upper-cased concept code, the same form `add_row` searches with.
    std::map<std::string, Member> QCADL;

    void trace(const std::string& line) const {
        if (level != 0) trace_line(line);
    }
    // Reports a refused read in the trace and to the absences module, and then returns; stopping
    // the step is left to the caller.
    void refused(const char* what, const std::string& statement) {
        trace_line(std::string(what) + statement + " ERROR - " + rt::error_text() + " " +
                   rt::driver_message());
        absences::report_unread(std::string("O_REVAPEACU: no se leyeron ") + rt::clip(what),
                                absences::unread_words(what));
    }
    // Calendar periods and accumulated rows both get their key here, so month "3" in one matches
    // "03" in the other. The period is clipped but not padded.
    static PeriodKey key(std::string_view y, std::string_view m, std::string_view p) {
        return {rt::clip(y), two_digits(m), rt::clip(p)};
    }
    // A period overlaps the range when it shares a day with it, its first and last days
    // included: a one-day range on either of them finds it.
    bool overlaps(rt::Date first, rt::Date last) const { return from <= last && first <= to; }

    void read_settings() {
        level = static_cast<int>(
            rt::to_number(LEERVSV("O_RevApeAcu", 0, "Visualizar o_RevApeACU", "Numerica", "")));
        // The general setting wins when it is not zero; the concept's own variable can switch the
        // trace on where the general one leaves it off.
        if (level == 0) {
            level =
                static_cast<int>(rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "O_RevApeAcu")));
        }
        // The setting can silence the message about missing periods but cannot bring it back for a
        // caller that asked for quiet.
        if (periods_message_quiet("O_salproMensaje", "Leer VSV")) quiet = true;
        PagaAusFrac = variable_accumulated_absences("PagaAusFrac", 4);
        RestaNoAcum = variable_accumulated_absences("RestaNoAcum", 1);
        ConQueue = variable_accumulated_absences("ConQueue", 4);
        ConPrenomina = variable_accumulated_absences("Rapeacu:ConPrenomina", 5);
        std::string apply = variable_accumulated_absences("RevApeAplcFact", 1);
        // A blank setting means the factor applies; another value than "S" leaves the hours per
        // day whole. With TNM.HRS_DIA 8 and a factor of 0.5, d0 is 4, so 8 hours count as two days
        // instead of one.
        if (apply.empty()) apply = "S";
        AgruApeAdic =
            rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AgruApeAdic"), 20));
        const double f = apply == "S" ? O_FACTOR(EMP.JORNADA.str()) : 1;
        d0 = TNM.HRS_DIA * f;
        trace(" INICIA O_REVAPEACU Para Empleado " + employee + " DEL " + trace_date(from) +
              " AL " + trace_date(to) + " Agrupacion " + grouping + " HRS_DIA " +
              num_accumulated_absences(d0) + " factor " + num_accumulated_absences(f) +
              " PagaAusFrac " + PagaAusFrac + " RestaNoAcum " + RestaNoAcum + " ConQueue " +
              ConQueue + " Rapeacu:ConPrenomina " + ConPrenomina);
    }

    void load_periods() {
        QCPRL.clear();
        const std::string type = up_accumulated_absences(payroll_type),
                          klass = up_accumulated_absences(payroll_class);
        // A filled calendar cache is the sole source: when none of its entries fit the type, class
        // and range, the result stays empty and CPR is not queried.
        if (GLO.QCPR.records() > 0) {
            for (const QcprEntry& e : GLO.QCPR.entries()) {
                if (up_accumulated_absences(e.TIPO_NOM.str()) != type ||
                    up_accumulated_absences(e.CLASE_NOM.str()) != klass)
                    continue;
                if (overlaps(e.F_INI, e.F_FIN))
                    QCPRL.insert(key(e.ANO.str(), e.MES.str(), e.PERIODO.str()));
            }
            return;
        }
        const std::string statement =
            "Select CPR.* from CPR  WHERE CPR.TIPO_NOM  = " + FNSQLFMT(payroll_type) + " AND " +
            "CPR.CLASE_NOM = " + FNSQLFMT(payroll_class) + " AND " + "CPR.ESTADO <> " +
            FNSQLFMT(" ") + " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
        trace(" O_REVAPEACU " + statement);
        // A reader of its own: the caller's current period stays in CPR's buffer.
        CprTable periods;
        rt::OpenedHere open(periods);
        if (!periods.send_sql(statement)) {
            refused(" ERROR LEER CPR ", statement);
            return;
        }
        while (periods.next()) {
            // Stopping here relies on the start dates rising in the statement's order of year,
            // month and period; with another ORDER BY, later rows that overlap could be lost.
            if (periods.F_INI > to) break;
            if (overlaps(periods.F_INI, periods.F_FIN)) {
                QCPRL.insert(key(periods.ANO.str(), periods.MES.str(), periods.PERIODO.str()));
            }
        }
    }

    // Returns false when the read failed. `run` uses that to avoid adding the "sin conceptos"
    // message to an error `refused` has already reported.
    bool load_members() {
        QCADL.clear();
        std::string statement;
        const bool ok = for_each_grouping_concept(
            grouping,
            [&](std::string_view concept_code, std::string_view sign, double percent) {
                // `emplace` keeps the first entry when a concept comes twice; a later sign or
                // percentage for it is ignored.
                QCADL.emplace(up_accumulated_absences(concept_code),
                              Member{rt::clip(sign), percent});
            },
            statement);
        if (!ok) refused(" ERROR LEER CAD ", statement);
        return ok;
    }

    // One accumulated row of a period and concept of the look-up.
    void add_row(std::string_view year, std::string_view month, std::string_view period,
                 std::string_view concept_code, double hours, double value, double hours_per_day) {
        // The divisor is the row's own hours per day, then d0, then the plain TNM.HRS_DIA, which
        // still helps when the factor brought d0 down to zero.
        double d = hours_per_day;
        if (d <= 0) {
            d = d0;
            missing_hours_per_day = true;
        }
        if (d <= 0) d = TNM.HRS_DIA;
        double n = 0;
        if (d > 0) {
            // Without "S" the days are cut to whole ones, after rounding to hundredths so that a
            // quotient just below a whole number is not lost: 23.98 hours at 8 a day are 2.9975,
            // rounded to 3.00 and kept as 3, while 20 hours are 2.5 and give 2.
            n = PagaAusFrac == "S" ? hours / d : std::trunc(rt::round_to(hours / d, 0.01));
        } else {
            // The row goes on with zero days, which avoids the division by zero while its value
            // can still be added.
            trace_line(" O_REVAPEACU Empleado " + employee + " Concepto " + TBC.CONCEPTO.clip() +
                       " sin horas por dia: la fila no da dias");
        }
        // The cache and the ACU statement limit rows by their starting month alone, so this test
        // is what drops rows of later periods and of periods of the first month outside the range.
        if (QCPRL.count(key(year, month, period)) == 0) return;
        const auto m = QCADL.find(up_accumulated_absences(concept_code));
        if (m == QCADL.end()) return;
        // Anything but "+" subtracts, a blank sign included. Three days of a "-" concept at 50
        // percent change the total by -1.5.
        const double sign = m->second.SIGNO == "+" ? 1 : -1;
        days += sign * n * m->second.PORCENT / 100;
        values += sign * value * m->second.PORCENT / 100;
        if (level >= 1) {
            trace_line(" O_REVAPEACU " + std::string(year) + std::string(month) +
                       std::string(period) + " concepto " + std::string(concept_code) + " horas " +
                       num_accumulated_absences(hours) + " valor " +
                       num_accumulated_absences(value) + " dias " + num_accumulated_absences(n));
        }
    }

    // Needs at least one period in QCPRL, since it reads the first element unchecked; `run` calls
    // it after testing that.
    void sum() {
        std::string start_year, start_month;
        {
            const PeriodKey& first = *QCPRL.begin();
            start_year = std::get<0>(first);
            start_month = std::get<1>(first);
        }
        // Year and month joined, such as "202403", so that plain text order is also date order.
        const std::string start = start_year + start_month;
        const std::string cache_start = GLO.ACUANOINI.clip() + two_digits(GLO.ACUMESINI.str());
        // Once the cache is freed its record count is zero, so the test after this block falls
        // through to the read of ACU.
        if (GLO.QACU.records() > 0 && start < cache_start) {
            // The cache begins too late for this range: nobody may read it any more.
            GLO.QACU.free();
            trace_line(" ******* OJO O_REVAPEACU ACU INI  " + start + " ACU FIN " + cache_start);
            trace_line(" SE LIBERO LA COLA DE ACUMULADOS POR CONCEPTO " + TBC.CONCEPTO.clip());
        }
        if (ConQueue == "S" && GLO.QACU.records() > 0) {
            for (const QacuEntry& e : GLO.QACU.entries()) {
                // Skips instead of stopping, so the cache needs no particular order. The employee
                // is not tested either: the entries are taken as his.
                if (rt::clip(e.ANO.str()) + two_digits(e.MES.str()) < start) continue;
                add_row(e.ANO.str(), e.MES.str(), e.PERIODO.str(), e.CONCEPTO.str(), e.HORAS,
                        e.VALOR, e.HRS_DIA);
            }
            return;
        }
        const std::string op = " " + data::concat_operator() + " ";
        // Compares the joined year and month in the database, which needs months stored with two
        // digits in ACU. There is no upper limit; `add_row` discards what lies beyond the range.
        const std::string statement =
            "Select ACU.*  FROM ACU  WHERE  ACU.EMPLEADO = " + FNSQLFMT(employee) + " AND " +
            " ACU.ANO " + op + " ACU.MES >= " + FNSQLFMT(start) +
            " ORDER BY ACU.ANO,ACU.MES,ACU.PERIODO,ACU.CONCEPTO";
        trace(" O_REVAPEACU " + statement);
        rt::OpenedHere acu(ACU);
        if (!ACU.send_sql(statement)) {
            refused(" ERROR LEER ACU ", statement);
            return;
        }
        while (ACU.next()) {
            add_row(ACU.ANO.str(), ACU.MES.str(), ACU.PERIODO.str(), ACU.CONCEPTO.str(), ACU.HORAS,
                    ACU.VALOR, ACU.HRS_DIA);
        }
    }

    double run() {
        read_settings();
        load_periods();
        bool found = true;
        if (QCPRL.empty()) {
            if (!quiet) {
                trace_line(" Para Empleado " + employee + " Periodos no encontrados " +
                           " Revise calendarios DEL " + trace_date(from) + " AL " + trace_date(to));
            }
            found = false;
        }
        if (found && load_members() && QCADL.empty()) {
            trace_line(" En O_RevApeACU Para Empleado " + employee + " Agrupacion " + grouping +
                       " sin conceptos - Revise");
            found = false;
        }
        if (found && !QCADL.empty()) {
            sum();
            if (ConPrenomina == "S") {
                // Adds the grouping's hours from O_BASELQ, turned into days at d0 or else
                // TNM.HRS_DIA. This changes the days and leaves `values` as summed.
                const double hours = O_BASELQ(grouping, EMP.EMPLEADO.clip(), 1, GLO.WSUMAJU);
                const double per_day = d0 > 0 ? d0 : TNM.HRS_DIA;
                if (per_day > 0) days += hours / per_day;
            }
        }
        // Stands outside the `found` tests on purpose of the result: absences from O_AUSECTR or
        // O_AUSECTRAGR are added even when no period or concept was found, but not when values are
        // asked for.
        if (RestaNoAcum == "P" && result_kind != 0) {
            days += AgruApeAdic.empty() ? O_AUSECTR(from, to, 1)
                                        : O_AUSECTRAGR(from, to, 1, AgruApeAdic);
        }
        if (missing_hours_per_day) {
            trace_line(" ALGUNOS REGISTROS DEL ACU NO TIENE HRS_DIA !!! REVISE EL ACU");
        }
        trace(" FIN PROCESO O_REVAPEACU TOTALES HORAS " + num_accumulated_absences(days) +
              " VALORES " + num_accumulated_absences(values));
        return result_kind != 0 ? days : values;
    }
};

}  // namespace

// `result_kind` 0 returns the values and any other number the days; `quiet` counts only when it is
// exactly 1.
double O_REVAPEACU(std::string_view grouping, std::string_view employee,
                   std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                   rt::Date to, std::uint8_t result_kind, std::uint8_t quiet) {
    RevApeAcu r;
    r.grouping = rt::clip(grouping);
    r.employee = rt::clip(employee);
    r.payroll_type = rt::clip(payroll_type);
    r.payroll_class = rt::clip(payroll_class);
    r.from = from;
    r.to = to;
    r.result_kind = result_kind;
    r.quiet = quiet == 1;
    return r.run();
}

double O_REVAPE(std::string_view kind, rt::Date from, rt::Date to, std::string_view grouping,
                std::uint8_t debug) {
    const std::string k = up_accumulated_absences(kind);
    // With a kind given, a range that starts before EMP.F_ANTIGUEDAD is moved up to it. A blank
    // kind or an unset start date leaves the range alone.
    if (!k.empty() && from > rt::Date{} && from < EMP.F_ANTIGUEDAD) from = EMP.F_ANTIGUEDAD;
    const std::string g = rt::clip(grouping);
    double result = 0;
    double factor = 1;
    if (k == "M") {
        result = g.empty() ? O_AUSECTR(from, to, 1) : O_AUSECTRAGR(from, to, 1, g);
    } else if (!g.empty() && from > rt::Date{} && to > rt::Date{}) {
        // The days are divided by GLO.HSLFCT, with 1 standing in for a zero or negative value: 6
        // days at a factor of 0.5 become 12.
        factor = GLO.HSLFCT > 0 ? GLO.HSLFCT : 1;
        result = O_REVAPEACU(g, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from,
                             to, 1, 0) /
                 factor;
    }
    if (debug != 0) {
        trace_line(" Dias Ausencia " + num_accumulated_absences(result) + " tipo " + k + " del " +
                   trace_date(from) + " al " + trace_date(to) + " factor " +
                   num_accumulated_absences(factor));
    }
    return result;
}
