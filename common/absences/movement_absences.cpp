// Absence days to discount from a base over a date range: each absence of the employee
// gives hours (as recorded, its accumulated part, or what the payroll movement recorded
// for it), and the hours become days at the employee's hours per day; with a day count of
// its own (commercial or calendar days) and, optionally, only for the absence types of a
// concept grouping.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string up_movement_absences(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_movement_absences(double v) {
    return rt::num_text(v);
}
std::string variable_movement_absences(std::string_view name, std::size_t width) {
    return std::string(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), width));
}

// What the two counters share: the switches, the hours per day, and the walk over the
// absences with the first steps of each.
struct AbsenceCount {
    const char* procedure;
    rt::Date from{}, to{};
    int debug = 0;
    std::string RestaTodasAus, RestaNoAcum;
    double factor = 1;
    bool missing_hours_per_day = false;
    double total = 0;

    // Per absence, after the first steps: its hours per day and last day.
    double h = 0;
    rt::Date L{};

    void trace(const std::string& line) const {
        if (debug != 0) trace_line(line);
    }
    // The same for a line made only when it is written.
    template <class Line>
    void trace_made(const Line& line) const {
        if (debug != 0) trace_line(line());
    }

    void read_common() {
        debug = static_cast<int>(rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Debug")));
        if (debug == 0 && !TBC.POL_DEF.blank()) {
            debug =
                static_cast<int>(rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Ldf:Debug")));
        }
        RestaTodasAus = up_movement_absences(variable_movement_absences("RestaTodasAus", 4));
        RestaNoAcum = up_movement_absences(variable_movement_absences("RestaNoAcum", 20));
        double hours = O_CALCHRSDIA(EMP.TIPO_NOM.str(), "1", "o_auseCTR", 1);
        if (hours <= 0) hours = 8;
        TNM.HRS_DIA = hours;
    }

    // A statement the database refused: traced, and the days it would have given are
    // missing from the base, so the run must not look clean.
    void refused(const char* what, const std::string& statement) {
        trace_line(std::string(what) + statement + " ERROR - " + rt::error_text() + " " +
                   rt::driver_message());
        absences::report_unread(std::string(procedure) + ": no se leyeron " + what,
                                absences::unread_words(what));
    }

    // The first steps of each absence in APE's buffer: false when it is outside the range.
    bool first_steps() {
        if (APE.F_INI > to) return false;
        h = APE.HRS_DIA;
        if (h <= 0) {
            h = TNM.HRS_DIA;
            missing_hours_per_day = true;
        }
        // A partial last day is a day of the absence: half a day begins and ends the same day.
        const double q = absences::days_to_four_places(APE.HORAS / h);
        L = absences::last_day(h, q);
        if (L < from) return false;
        return true;
    }

    // The hours the absence in APE's buffer has left from day S on: never more than it was
    // recorded with.
    double hours_from(rt::Date S, double recorded) const {
        return std::max(0.0, recorded - static_cast<double>(S - APE.F_INI) * h);
    }

    bool fetch_type() {
        if (APT.AUSENCIA.clip() == APE.AUSENCIA.clip() && !APT.AUSENCIA.blank()) return true;
        APT.clear();
        APT.AUSENCIA = APE.AUSENCIA.str();
        return APT.get(APT.APTLLAVE);
    }

    void finish(const char* end_line) {
        trace_made([&] {
            return std::string(end_line) + EMP.EMPLEADO.clip() + " dias " +
                   num_movement_absences(total);
        });
        if (missing_hours_per_day) {
            trace_line(" ALGUNOS REGISTROS DEL APE , NO TIENE BIEN LAS HRS_DIA --- REVISE EL APE");
        }
    }
};

// ---- Against the period movement -------------------------------------------------------------

struct AuseCtr : AbsenceCount {
    std::string RestaPrenomina;

    // The hours the payroll movement recorded for the absence in ordinary periods: of the
    // current period only, or of all of them.
    double movement_hours(bool current_period_only) {
        if (RestaPrenomina != "S") return 0;
        std::string statement = "SELECT * FROM MLQ  WHERE ";
        if (current_period_only) {
            statement += " MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
                         " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
                         " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                         " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                         " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND ";
        }
        statement += " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
                     " MLQ.N_PRESTAMO = " + FNSQLFMT(APE.N_AUSENCIA.str()) + " AND " +
                     " MLQ.ESTADO <> " + FNSQLFMT("1") + " AND " +
                     " MLQ.CONCEPTO = " + FNSQLFMT(APT.CONCEPTO.str());
        trace(" O_AUSECTR MLQ " + statement);
        // Readers of their own: the caller's movement row and current period stay in their
        // buffers.
        MlqTable rows;
        CprTable period;
        rt::OpenedHere open_rows(rows), open_period(period);
        if (!rows.send_sql(statement)) {
            refused(" ERROR LEER MLQ ", statement);
            return 0;
        }
        double hours = 0;
        while (rows.next()) {
            period.clear();
            period.TIPO_NOM = rows.TIPO_NOM.str();
            period.CLASE_NOM = rows.CLASE_NOM.str();
            period.ANO = rows.ANO.str();
            period.MES = rows.MES.str();
            period.PERIODO = rows.PERIODO.str();
            if (!period.get(period.CPRLLAVE)) continue;
            if (period.TIPOPERIODO.blank()) hours += rows.HORAS;
        }
        return hours;
    }

    // The hours of the absence that count (left in APE.ACUM_PAG); false to skip it.
    bool choose_hours() {
        if (RestaTodasAus == "S") {
            APE.ACUM_PAG = APE.HORAS;
            return true;
        }
        if (APT.RESTA_TIEMPO.clip() != "S") return false;
        const std::string mode = RestaNoAcum;
        if (mode == "S") {
            if (APE.ACUM_PAG <= 0) APE.ACUM_PAG = APE.HORAS;
        } else if (mode == "P") {
            if (APE.ACUM_PAG == APE.HORAS || APE.HORAS - APE.ACUM_PAG <= 0.01) return false;
            APE.ACUM_PAG = APE.HORAS;
        } else if (mode == "T") {
            APE.ACUM_PAG = APE.HORAS;
        } else if (mode == "A") {
            APE.ACUM_PAG = APE.ACUM_PAG + movement_hours(true);
        } else if (mode == "M") {
            APE.ACUM_PAG = movement_hours(false);
        }
        return true;
    }

    void each() {
        if (!first_steps()) return;
        if (APE.F_INI < from) {
            // Only the part from the range's first day counts; the end is not cut at `to`.
            const double recorded = APE.HORAS;
            APE.HORAS = std::min(static_cast<double>(L - from + 1) * h, hours_from(from, recorded));
            const double share = recorded > 0 ? APE.HORAS / recorded : 0;
            APE.ACUM_PAG = APE.ACUM_PAG * share;
        }
        if (!fetch_type()) return;
        if (!choose_hours()) return;
        const double H = std::min(rt::round_to(APE.ACUM_PAG, 0.01), APE.HORAS);
        const double per_day = h * factor > 0 ? h * factor : TNM.HRS_DIA;
        const double days = H / per_day;
        total += days;
        trace(" O_AUSECTR ausencia " + APE.N_AUSENCIA.clip() + " F_INI " + trace_date(APE.F_INI) +
              " horas " + num_movement_absences(APE.HORAS) + " ultimo dia " + trace_date(L) +
              " horas tomadas " + num_movement_absences(H) + " dias " +
              num_movement_absences(days));
    }

    double run(double factor_switch) {
        procedure = "O_AUSECTR";
        rt::OpenedHere ape(APE), apt(APT), tnm(TNM);
        read_common();
        RestaPrenomina = up_movement_absences(variable_movement_absences("RestaPrenomina", 4));
        factor = factor_switch > 0 ? O_FACTOR_HSL(EMP.JORNADA.str(), from) : 1;
        trace_made([&] {
            return " INICIA O_AUSECTR  Para empleado " + EMP.EMPLEADO.clip() + " del " +
                   trace_date(from) + " al " + trace_date(to) + " RestaTodasAus " + RestaTodasAus +
                   " RestaNoAcum " + RestaNoAcum + " RestaPrenomina " + RestaPrenomina +
                   " factor " + num_movement_absences(factor) + " TNM:HRS_DIA " +
                   num_movement_absences(TNM.HRS_DIA);
        });
        APT.clear();
        const std::string statement = absences::employee_absences_statement(EMP.EMPLEADO.str());
        trace_made([&] { return " O_AUSECTR " + statement; });
        if (!absences::for_each_absence(EMP.EMPLEADO.str(), statement, [&] {
                each();
                return true;
            })) {
            refused(" ERROR LEER APE ", statement);
        }
        finish(" fin O_AUSECTR  Para empleado ");
        return total;
    }
};

// ---- With a day count of its own, by grouping ------------------------------------------------

struct AuseCtrAgr : AbsenceCount {
    struct Member {
        std::string SIGNO;
        double PORCENT = 0;
    };
    std::map<std::string, Member> QCADL;
    std::string grouping;
    std::string TipCld, ReinAus, Paga31, PropHrs;

    bool load_members() {
        QCADL.clear();
        if (grouping.empty()) return true;
        std::string statement;
        const bool ok = for_each_grouping_concept(
            grouping,
            [&](std::string_view concept_code, std::string_view sign, double percent) {
                QCADL.emplace(rt::clip(concept_code), Member{rt::clip(sign), percent});
            },
            statement, false);
        trace(" O_AUSECTRAGR CAD " + statement);
        if (!ok) refused(" ERROR LEER CAD ", statement);
        return ok;
    }

    static long day31s(rt::Date S, rt::Date E) {
        long n = 0;
        for (rt::Date d = S; d <= E; d = d + 1) {
            if (rt::day_of(d) == 31) ++n;
        }
        return n;
    }

    void each() {
        if (!first_steps()) return;
        if (!fetch_type()) return;
        const Member* member = nullptr;
        if (!grouping.empty()) {
            const auto it = QCADL.find(APT.CONCEPTO.clip());
            if (it == QCADL.end()) return;
            member = &it->second;
        }
        const rt::Date S = std::max(APE.F_INI, from);
        const rt::Date E = std::min(L, to);
        const bool commercial = TipCld == "C";
        double D;
        if (commercial) {
            const long days = std::min(rt::day_of(E), 30L) - std::min(rt::day_of(S), 30L) +
                              360 * (rt::year_of(E) - rt::year_of(S)) +
                              30 * (rt::month_of(E) - rt::month_of(S)) + 1;
            D = static_cast<double>(days);
        } else {
            D = static_cast<double>(E - S) + 1;
        }
        if (Paga31 == "S" && up_movement_absences(NOM.CALENDARIO.str()) == "C" &&
            (APE.F_INI >= from || commercial)) {
            D += static_cast<double>(day31s(S, E));
        }
        const double recorded = APE.HORAS;
        // The days counted, but never more hours than the absence has left from its first
        // day counted: a partial last day counts its own hours.
        APE.HORAS = std::min(D * h, hours_from(S, recorded));
        if (PropHrs != "N") {
            const double share = recorded > 0 ? APE.HORAS / recorded : 0;
            APE.ACUM_PAG = APE.ACUM_PAG * share;
        }
        if (RestaTodasAus != "S" && APT.RESTA_TIEMPO.clip() != "S") return;
        if (RestaNoAcum == "S") {
            APE.ACUM_PAG = APE.HORAS;
        } else if (RestaNoAcum == "P") {
            if (APE.ACUM_PAG == APE.HORAS || APE.HORAS - APE.ACUM_PAG <= 0.01) return;
            APE.ACUM_PAG = APE.HORAS - APE.ACUM_PAG;
        } else if (RestaNoAcum == "A") {
            if (APE.ACUM_PAG < APE.HORAS) APE.HORAS = APE.ACUM_PAG;
        }
        double H = rt::round_to(std::min(APE.ACUM_PAG, APE.HORAS), 0.01);
        if (member != nullptr && member->SIGNO == "-") H = -H;
        const double per_day = h * factor > 0 ? h * factor : TNM.HRS_DIA;
        const double days = rt::round_to(H / per_day, 0.01);
        total += days;
        trace(" O_AUSECTRAGR ausencia " + APE.N_AUSENCIA.clip() + " F_INI " +
              trace_date(APE.F_INI) + " desde " + trace_date(S) + " hasta " + trace_date(E) +
              " dias contados " + num_movement_absences(D) + " horas " +
              num_movement_absences(APE.HORAS) + " horas tomadas " + num_movement_absences(H) +
              " dias " + num_movement_absences(days));
    }

    double run(double factor_switch) {
        procedure = "O_AUSECTRAGR";
        rt::OpenedHere ape(APE), apt(APT), tnm(TNM), cad(CAD);
        read_common();
        TipCld = up_movement_absences(variable_movement_absences("TipCld", 1));
        if (TipCld.empty()) TipCld = up_movement_absences(NOM.CALENDARIO.str());
        std::string apply = up_movement_absences(variable_movement_absences("AusCtrAplcFact", 1));
        if (apply.empty()) apply = "S";
        ReinAus = rt::clip(variable_movement_absences("Ape:ReinAus", 4));
        Paga31 = up_movement_absences(variable_movement_absences("APE:Paga31", 4));
        PropHrs = rt::clip(variable_movement_absences("APE:PropHrs", 4));
        factor = factor_switch > 0 && apply == "S" ? O_FACTOR_HSL(EMP.JORNADA.str(), from) : 1;
        trace(" ---------------***INICIA O_AUSECTRAGR AGRUPACION " + grouping + " empleado " +
              EMP.EMPLEADO.clip() + " del " + trace_date(from) + " al " + trace_date(to) +
              " RestaTodasAus " + RestaTodasAus + " RestaNoAcum " + RestaNoAcum + " TipCld " +
              TipCld + " factor " + num_movement_absences(factor) + " TNM:HRS_DIA " +
              num_movement_absences(TNM.HRS_DIA));
        if (!load_members()) {
            finish(" FIN O_AUSECTRAGR Loc:DiaAus ");
            return total;
        }
        APT.clear();
        const std::string statement = absences::employee_absences_statement(EMP.EMPLEADO.str());
        trace(" O_AUSECTRAGR " + statement);
        const auto visit = [&] {
            each();
            return true;
        };
        bool ok;
        if (ReinAus == "S") {
            ok = APE.send_sql(statement);
            while (ok && APE.next()) visit();
        } else {
            ok = absences::for_each_absence(EMP.EMPLEADO.str(), statement, visit);
        }
        if (!ok) refused(" ERROR LEER APE ", statement);
        finish(" FIN O_AUSECTRAGR Loc:DiaAus ");
        return total;
    }
};

}  // namespace

double O_AUSECTR(rt::Date from, rt::Date to, double factor_switch) {
    AuseCtr c;
    c.from = from;
    c.to = to;
    return c.run(factor_switch);
}

double O_AUSECTRAGR(rt::Date from, rt::Date to, double factor_switch, std::string_view grouping) {
    AuseCtrAgr c;
    c.from = from;
    c.to = to;
    c.grouping = rt::clip(grouping);
    return c.run(factor_switch);
}
