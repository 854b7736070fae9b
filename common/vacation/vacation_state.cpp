// The vacation state of the employee in the current period.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/params_kept.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string up_vacation_state(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string date_text_vacation_state(rt::Date d) {
    return rt::format_date(d, "@D6");
}

// The vacation state's named parameters. Nothing after them reads VSV's buffer (nothing
// outside the named parameters' own reads does), so they are read as site parameters:
// LEERVSV's value without restoring VSV's buffer each time.
thread_local params::SiteParameter liq_debug("Liq:Debug", "Visualizador O_LQD", "Numerica", "0");
thread_local params::SiteParameter vacaci_debug("O_vacaciDebug", "Visualizador O_LQD", "Numerica",
                                                "0");
thread_local params::SiteParameter verifica_vac("Liq:VerificaVac",
                                                "Verifica Vacaciones por pagos anticipados ",
                                                "Alfanumerica", "");
thread_local params::SiteParameter discont("O_vacaciDIscont", "Verifica periodos discontinuos ",
                                           "Alfanumerica", "S");
thread_local params::SiteParameter mnj_ind_susp("LIQ:MNJINDSUSP", "Maneja vaciones supendida",
                                                "Alfanumerica", "N");
thread_local params::SiteParameter rev_reg("O_VACACI:Rev_Reg", "O_Vacaci Revisa Regreso",
                                           "Alfanumerica", "N");
thread_local params::SiteParameter liq_ind_p("O_VACACI:LiqIndP", "O_Vacaci Liq Ind primera Liq",
                                             "Alfanumerica", "N");
thread_local params::SiteParameter verifica_vac_eq(
    "Liq:VerificaVacEQ", "Verifica Vacaciones por pagos anticipados POR IGUAL", "Alfanumerica", "");

struct Vacaci {
    GloqvacQueue& QUEUE;  // the caller's queue
    // The ranges retained so far. A plain vector rather than a queue: a queue's buffer holds a
    // whole day vector, built and zero-filled on every call although nothing here reads it.
    std::vector<GloqvacEntry> WORK;
    std::vector<GloqvacDay> DAYS;  // the working day vector, at most kVacationDays dates
    long DEBUG = 0;
    std::string VERIFICAVAC;  // "S" or "I" let paid-in-advance vacations through
    std::string DISCONT;      // "S" or "P": the discontinuity check runs
    std::string MNJINDSUSP;   // "S": a suspended leave inside the period is a return
    std::string REV_REG;      // "S": a return on the period's first day is no vacation
    std::string LIQINDP;      // "S": employees before their first payroll are looked at
    std::uint8_t STATE = 0;   // the code of the record being looked at

    explicit Vacaci(GloqvacQueue& q) : QUEUE(q) {}

    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    void LEER_PARAMETROS() {
        bool read = false;
        if (!TBC.POL_PERIOD.blank()) {
            DEBUG = rt::to_long(liq_debug.value());
            read = true;
        }
        if (!read || DEBUG == 0) {
            DEBUG = rt::to_long(vacaci_debug.value());
        }
        VERIFICAVAC = up_vacation_state(verifica_vac.value());
        DISCONT = up_vacation_state(discont.value());
        MNJINDSUSP = rt::clip(mnj_ind_susp.value());
        REV_REG = rt::clip(rev_reg.value());
        LIQINDP = rt::clip(liq_ind_p.value());
    }

    void LIMPIAR_GLOBALES() {
        QUEUE.free();
        WORK.clear();
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::Date{};
        GLO.F_REG_R = rt::Date{};
        GLO.DIAS_DIN = 0.0;
        GLO.DIAS_VR = 0.0;
        GLO.F_ID = rt::Date{};
        GLO.F_FD = rt::Date{};
        GLO.IND_DINERO = " ";
    }

    // The index of the date in the vector, or -1.
    long find_day(rt::Date d) const {
        for (std::size_t i = 0; i < DAYS.size(); ++i) {
            if (DAYS[i].FECHA == d) return static_cast<long>(i);
        }
        return -1;
    }
    bool full() const { return DAYS.size() >= kVacationDays; }

    void DIAS_DEL_PERIODO() {
        DAYS.clear();
        for (rt::Date d = GLO.F_INICIAL; d <= GLO.F_FINAL && !full(); ++d) {
            GloqvacDay day;
            day.FECHA = d;
            day.NORMAL = "N";
            DAYS.push_back(day);
        }
    }

    static bool inside_period(rt::Date d) { return d >= GLO.F_INICIAL && d <= GLO.F_FINAL; }

    void set_state(std::uint8_t code) {
        GLO.W_VAC = code;
        STATE = code;
    }

    // The code of one record (0: none).
    void Rev_Vac() {
        if (debugging()) debug(" INICIO Rev_Vac ");
        if (VAC.F_SAL_R <= rt::Date{}) {
            trace_line("   ERROR , SIN FECHA DE SALIDA REAL VAC:ESTADO " + VAC.ESTADO.str() +
                       " EMPLEADO" + EMP.EMPLEADO.str());
            return;
        }
        if (VAC.F_REG_R <= rt::Date{}) {
            trace_line("   ERROR , SIN FECHA DE REGRESO REAL VAC:ESTADO " + VAC.ESTADO.str() +
                       " EMPLEADO" + EMP.EMPLEADO.str());
            return;
        }
        const std::string estado = VAC.ESTADO.clip();
        const rt::Date leave = VAC.F_SAL_R;
        const rt::Date back = VAC.F_REG_R;
        const bool pen_v = up_vacation_state(GLO.BAS_PEN_V.str()) == "S";
        if (estado == "1") {
            const std::string paid_in = VAC.ANOP.clip() + VAC.MESP.clip() + VAC.PRDP.clip();
            const std::string current = GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip();
            // A vacation none of whose days falls in the period, and that another period
            // pays, is nothing to this one: its basic pays its own days, neither the days
            // before the leave nor those since the return.
            const bool paid_here = VAC.INDPER.clip() == "1" && paid_in == current;
            if (!paid_here && (leave > GLO.F_FINAL || back <= GLO.F_INICIAL)) {
                if (debugging()) debug("    Estado 1 de otro periodo ");
                return;
            }
            set_state(2);
            GLO.DIAS_VR += VAC.DIAS_VAC;
            if (VAC.INDPER.clip() == "1" && paid_in == current && VAC.IND_DINERO.blank() &&
                back <= GLO.F_INICIAL) {
                set_state(7);
            }
        } else if (estado == "2" || (estado == "3" && VERIFICAVAC != "S" && VERIFICAVAC != "I")) {
            // Paid, or taken, before this period: its days are the vacation's.
            if (pen_v) {
                PENDING_BASIC(leave, back);
            } else {
                PAID_BEFORE(leave, back);
            }
        } else if (estado == "3") {
            ANTICIPADAS(leave, back);
        }
        if (debugging()) debug("   FIN Rev_Vac ");
    }

    // A vacation paid before the period, the basic salary of the days before its leave still
    // to pay: a leave inside the period or after it leaves it pending.
    void PENDING_BASIC(rt::Date leave, rt::Date back) {
        if (leave < GLO.F_INICIAL && back > GLO.F_FINAL) {
            if (debugging()) debug("    1 Estado 2 ");
            set_state(1);
        } else if (inside_period(leave) && back > GLO.F_FINAL) {
            if (debugging()) debug("    2 Estado 2 ");
            set_state(4);
        } else if (up_vacation_state(VSY.S_SYS_12.str()) == "E" && leave >= GLO.F_FINAL) {
            if (debugging()) debug("   3 Estado 2 ");
            set_state(4);
        } else if (inside_period(back)) {
            RETURN_INSIDE(back);
        }
    }

    // A vacation paid before the period, nothing paid ahead for it: the period's basic salary
    // pays every day of the period outside the vacation, as for a vacation another period
    // pays. The whole period away pays none; a vacation after the period is nothing to it.
    void PAID_BEFORE(rt::Date leave, rt::Date back) {
        if (leave <= GLO.F_INICIAL && back > GLO.F_FINAL) {
            if (debugging()) debug("    1 Estado 2 ");
            set_state(1);
        } else if (inside_period(leave) && back > GLO.F_FINAL) {
            if (debugging()) debug("    2 Estado 2 ");
            set_state(MNJINDSUSP == "S" && VAC.IND_SUSP.clip() == "1" ? 3 : 2);
        } else if (inside_period(leave)) {
            if (debugging()) debug("   4 Estado 2 ");
            set_state(2);
        } else if (inside_period(back)) {
            RETURN_INSIDE(back);
        }
    }

    void RETURN_INSIDE(rt::Date back) {
        if (debugging()) debug("   5 Estado 2 ");
        if (REV_REG == "S" && back == GLO.F_INICIAL) {
            GLO.W_VAC = 0;
            STATE = 0;
            if (debugging())
                debug(
                    "  pone estado en cero porque el regreso es la misma fecha final y no "
                    "esta en vacaciones");
        } else {
            set_state(3);
        }
    }

    // A vacation paid in advance, under the check that "Liq:VerificaVac" chooses.
    void ANTICIPADAS(rt::Date leave, rt::Date back) {
        if (VERIFICAVAC == "S") {
            const std::string eq = up_vacation_state(verifica_vac_eq.value());
            if (!inside_period(leave)) return;
            rt::Date r = back;
            if (eq == "S" && rt::day_of(r) == 31) r = r - 1;
            if (!inside_period(r)) return;
            if (eq == "S") {
                set_state(5);
            } else if (back < GLO.F_FINAL) {
                set_state(5);
            } else if (back == GLO.F_FINAL) {
                set_state(1);
                O_CREAMG("Empleado No Liquidado por Vacaciones Pagadas antes");
            }
        } else if (VERIFICAVAC == "I") {
            if (inside_period(leave) && inside_period(back)) set_state(5);
        }
    }

    void AGREGAR_RANGO() {
        GloqvacEntry& e = WORK.emplace_back();
        static_cast<VacRecord&>(e) = VAC.record();
        e.W_VAC = STATE;
        rt::clear_error();  // as a queue's add does
        if (debugging())
            debug(" ADD(GLOQVAC) O_VACACI GLOQVAC " + rt::num_text(VAC.CNSVAC) + " W_VAC " +
                  rt::num_text(STATE));
        const std::string digit = rt::num_text(STATE);
        for (rt::Date d = VAC.F_SAL_R; d < VAC.F_REG_R; ++d) {
            long i = find_day(d);
            if (i < 0) {
                if (full()) break;
                GloqvacDay day;
                day.FECHA = d;
                DAYS.push_back(day);
                i = static_cast<long>(DAYS.size()) - 1;
            }
            DAYS[static_cast<std::size_t>(i)].VACACIONES = "V";
            DAYS[static_cast<std::size_t>(i)].WVAC = digit;
        }
    }

    // The day before the first anniversary of the seniority date; 0 without one.
    static rt::Date causation_date() {
        const rt::Date since = EMP.F_ANTIGUEDAD;
        if (since <= rt::Date{}) return rt::Date{};
        const rt::Date anniversary =
            rt::make_date(rt::month_of(since), rt::day_of(since), rt::year_of(since) + 1);
        return anniversary > rt::Date{} ? anniversary - 1 : rt::Date{};
    }

    void REGISTROS() {
        const std::string statement = employee_vacations_statement(EMP.EMPLEADO.str());
        if (debugging()) debug(" ----FILTRADO VAC " + statement);
        if (!VAC.send_sql(statement)) {
            write_stop(rt::driver_message() + " " + rt::error_text());
            return;
        }
        // The rows are taken first, so that the messages and parameters read for a record
        // never run inside the read of the vacations.
        std::vector<rt::RecordSnapshot> rows;
        while (VAC.next()) rows.push_back(VAC.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError) {
            write_stop(rt::driver_message() + " " + rt::error_text());
            return;
        }
        const rt::Date causation = causation_date();
        for (const rt::RecordSnapshot& row : rows) {
            VAC.restore(row);
            if (debugging())
                debug(" ----INICIO VAC:CNSVAC " + rt::num_text(VAC.CNSVAC) + " EMPLEADO " +
                      VAC.EMPLEADO.str() + " IND_DINERO " + VAC.IND_DINERO.str() + " DIAS_DIN " +
                      rt::num_text(VAC.DIAS_DIN) + " ESTADO " + VAC.ESTADO.str() + " F_SAL_P " +
                      date_text_vacation_state(VAC.F_SAL_P) + " CAUSACION " +
                      date_text_vacation_state(causation) + " EMP:F_ANTIGUEDAD " +
                      date_text_vacation_state(EMP.F_ANTIGUEDAD));
            // A vacation granted before the first year of service is taken as any other: its
            // days are the vacation's, never the basic salary's beside it. Days in money count
            // only once the year is served.
            const rt::Date leaves = VAC.F_SAL_P ? VAC.F_SAL_P : VAC.F_SAL_R;
            if (VAC.IND_DINERO.clip() == "1" && !(leaves < causation)) {
                GLO.IND_DINERO = "1";
                GLO.DIAS_DIN += VAC.DIAS_DIN;
                GLO.DIAS_VR += VAC.DIAS_DIN;
                GLO.F_ID = VAC.F_ID;
                GLO.F_FD = VAC.F_FD;
            }
            const std::string estado = VAC.ESTADO.clip();
            if (estado.empty()) continue;
            STATE = 0;
            Rev_Vac();
            if (STATE != 0) AGREGAR_RANGO();
        }
    }

    void DIAS_SIGUIENTES() {
        if (!(GLO.F_FINAL < GLO.F_REG_R)) return;
        rt::Date d = GLO.F_FINAL + 1;
        if (rt::day_of(GLO.F_FINAL) == 30 && rt::day_of(d) == 31) d = d + 1;
        for (; d < GLO.F_REG_R && !full(); ++d) {
            if (find_day(d) >= 0) continue;
            GloqvacDay day;
            day.FECHA = d;
            day.NORMAL = "N";
            DAYS.push_back(day);
        }
    }

    void ORDENAR_VECTOR() {
        std::stable_sort(DAYS.begin(), DAYS.end(), [](const GloqvacDay& a, const GloqvacDay& b) {
            return a.FECHA < b.FECHA;
        });
        std::erase_if(DAYS, [](const GloqvacDay& d) { return d.FECHA == rt::Date{}; });
    }

    // The vector's dates go at the head of every entry's vector; the rest of it is still
    // blank as the entry was made (nothing before this writes an entry's vector), and DAYS
    // never holds more than kVacationDays dates.
    void PASARVECTORGLOQVAC() {
        for (GloqvacEntry& e : WORK) std::copy(DAYS.begin(), DAYS.end(), e.FECHAS.begin());
    }

    static std::string payment_period(const GloqvacEntry& e) {
        return rt::sub(e.ANOP.str() + std::string(4, ' '), 1, 4) +
               rt::sub(e.MESP.str() + std::string(2, ' '), 1, 2) +
               rt::sub(e.PRDP.str() + std::string(2, ' '), 1, 2);
    }

    // True when the ranges, in leave order, do not follow one another.
    bool VerDISCONTINUOS() {
        std::stable_sort(
            WORK.begin(), WORK.end(),
            [](const GloqvacEntry& a, const GloqvacEntry& b) { return a.F_SAL_R < b.F_SAL_R; });
        const auto& all = WORK;
        rt::Date previous_return = all.front().F_REG_R;
        std::string current = payment_period(all.front());
        bool discontinuous = false;
        for (std::size_t i = 1; i < all.size(); ++i) {
            const GloqvacEntry& e = all[i];
            if (e.F_SAL_R <= rt::Date{}) continue;
            if (e.F_SAL_R != previous_return) {
                discontinuous = true;
            } else if (DISCONT == "P" && payment_period(e) != current) {
                discontinuous = true;
                current = payment_period(e);
            }
            previous_return = e.F_REG_R;
        }
        return discontinuous;
    }

    void run() {
        LEER_PARAMETROS();
        LIMPIAR_GLOBALES();
        if (LIQINDP != "S" && rt::to_number(EMP.IND_P_LIQ.str()) <= 0) return;
        rt::OpenedHere vac(VAC);
        DIAS_DEL_PERIODO();
        REGISTROS();
        if (WORK.empty()) return;
        GLO.F_SAL_R = WORK.front().F_SAL_R;
        GLO.F_REG_R = WORK.front().F_REG_R;
        for (const GloqvacEntry& e : WORK) {
            GLO.F_SAL_R = std::min(GLO.F_SAL_R, e.F_SAL_R);
            GLO.F_REG_R = std::max(GLO.F_REG_R, e.F_REG_R);
        }
        DIAS_SIGUIENTES();
        ORDENAR_VECTOR();
        PASARVECTORGLOQVAC();
        if (WORK.size() > 1) {
            if (DISCONT != "S" && DISCONT != "P") {
                GLO.W_VAC = 9;
            } else if (VerDISCONTINUOS()) {
                GLO.W_VAC = 9;
            }
        }
        QUEUE.free();
        for (GloqvacEntry& e : WORK) {
            QUEUE.buffer = std::move(e);  // WORK is not read again
            QUEUE.add();
        }
        if (debugging())
            debug(" ----FINAL O_VACCI RECORDS(GLOQVAC) " + rt::num_text(QUEUE.records()) +
                  " glo:w_Vac " + rt::num_text(GLO.W_VAC));
    }
};

}  // namespace

std::string employee_vacations_statement(std::string_view employee) {
    return "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(employee) +
           " ORDER BY VAC.ANO,VAC.CNS";
}

void O_VACACI(GloqvacQueue& ranges) {
    Vacaci v(ranges);
    v.run();
}
