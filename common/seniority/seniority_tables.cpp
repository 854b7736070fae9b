// Seniority brackets: the bracket of the table in force for the seniority between two
// dates, and the family of seniority tests of the final settlement.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tag.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string switch_text(const std::string& v) {
    return rt::upper(rt::clip(v));
}

// The brackets of the table class in force, in ascending order of lower limit.
std::string brackets_statement() {
    return "SELECT * FROM TAG  WHERE TAG.CLASE_ANTG = " + FNSQLFMT(GLO.CLASE_ANTG) +
           " ORDER BY TAG.LIMITE_INF";
}

bool holds(double value) {
    return TAG.LIMITE_INF <= value && value <= TAG.LIMITE_SUP;
}

struct TbAntg {
    rt::Date FI_ANTG;          // later date
    rt::Date FF_ANTG;          // earlier date
    std::int32_t DI_ANTG = 0;  // days per year
    std::string TPCLD, TP_FCHANTG;
    bool debug = false;
    double ANO_ANTG = 0;  // seniority in years
    long DIAINI = 0, DIAFIN = 0;
    std::uint8_t W_TANT = 0;

    std::uint8_t run() {
        TPCLD = VARCPTGEN(TBC.CONCEPTO, "No", "No", "TAG:TpCld");
        debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Debug")) != 0;
        TP_FCHANTG = VARCPTGEN(TBC.CONCEPTO, "No", "No", "TAG:Tp_FchAntg");
        const bool commercial = switch_text(TPCLD) == "C";
        if (DI_ANTG < 1) DI_ANTG = commercial ? 360 : 365;
        // Measured up to the hire date: the later date gives way, not the earlier one.
        if (switch_text(TP_FCHANTG) == "I") FI_ANTG = EMP.F_INGRESO;
        if (commercial) {
            DIAINI = std::min(rt::day_of(FI_ANTG), 30L);
            DIAFIN = std::min(rt::day_of(FF_ANTG), 30L);
            ANO_ANTG =
                static_cast<double>(commercial_days_between(FI_ANTG, FF_ANTG, true)) / DI_ANTG;
        } else {
            ANO_ANTG = static_cast<double>(FI_ANTG - FF_ANTG) / DI_ANTG;
        }
        if (debug) {
            trace_line(" ");
            trace_line(" Inicia O_tbAntg Ano_Antg " + rt::num_text(ANO_ANTG) + " DI_Antg " +
                       rt::num_text(DI_ANTG) + " FI_Antg " + trace_date(FI_ANTG) + " FF_Antg " +
                       trace_date(FF_ANTG) + " glo:Clase_Antg " + GLO.CLASE_ANTG.clip() +
                       " TAG:TpCld " + rt::clip(TPCLD) + " TAG:Tp_FchAntg " + rt::clip(TP_FCHANTG) +
                       " DIAINI# " + rt::num_text(DIAINI) + " DIAFIN# " + rt::num_text(DIAFIN));
        }
        rt::OpenedHere guard(TAG);
        const std::string statement = brackets_statement();
        if (debug) trace_line(" FILTRADO TAG " + statement);
        if (!TAG.send_sql(statement)) short_stop();
        while (TAG.next()) {
            if (debug) {
                trace_line(" Ano_Antg " + rt::num_text(ANO_ANTG) + " TAG:Limite_Inf " +
                           rt::num_text(TAG.LIMITE_INF) + " TAG:Limite_Sup " +
                           rt::num_text(TAG.LIMITE_SUP));
            }
            if (holds(ANO_ANTG)) {
                W_TANT = 1;
                break;
            }
        }
        if (debug) {
            trace_line(" Fin O_tbAntg w_TAnt# " + rt::num_text(W_TANT) + " TAG:VAR_ANTG_01 " +
                       rt::num_text(TAG.VAR_ANTG_01));
            trace_line(" ");
        }
        return W_TANT;
    }
};

// What the bracket lookup of seniority found, with the years it measured (the tests of the
// final settlement trace them).
struct Seniority {
    std::uint8_t found = 0;
    double years = 0;
};

Seniority tbantg(rt::Date later, rt::Date earlier, std::int32_t days_per_year) {
    TbAntg p;
    p.FI_ANTG = later;
    p.FF_ANTG = earlier;
    p.DI_ANTG = days_per_year;
    const std::uint8_t found = p.run();
    return {found, p.ANO_ANTG};
}

// Restores the seniority table in force however the call ends.
struct KeepClass {
    rt::String<2> saved = GLO.CLASE_ANTG;
    ~KeepClass() { GLO.CLASE_ANTG = saved; }
};

struct TbTag {
    std::string CLASE;
    std::string MODO;  // upper-cased
    rt::Date FECHA_A, FECHA_B, FECHA_S;
    rt::Date F_INI, F_FIN;  // the window, both inclusive
    std::string TPLIMITE;   // limit type
    double NUMERO = 0;
    bool debug = false;
    double W_TANT = 0;

    static std::string value_shown() { return rt::num_text(TAG.VAR_ANTG_01 / 100); }
    static std::int32_t whole_days(double v) { return static_cast<std::int32_t>(rt::truncate(v)); }

    double run() {
        KeepClass keep;
        GLO.CLASE_ANTG = CLASE;
        rt::OpenedHere guard(TAG);
        if (MODO == "A") {
            MODO_A();
        } else if (MODO == "AC") {
            MODO_AC();
        } else if (MODO == "AJ") {
            MODO_AJ();
        } else if (MODO == "I") {
            MODO_I();
        } else if (MODO == "D") {
            MODO_D();
        } else {
            ANIVERSARIO();
        }
        return W_TANT;
    }

    // The brackets of the class are read from the smallest lower limit; `found` ends the
    // reading at the first bracket it accepts. None accepted clears the buffer.
    template <class Found>
    bool first_bracket(Found found, const std::string& statement) {
        if (!TAG.send_sql(statement)) short_stop();
        while (TAG.next()) {
            if (found()) return true;
        }
        TAG.clear();
        return false;
    }

    // The seniority in years of `number` days; a bracket not found leaves the buffer clear.
    Seniority seniority_in_years() {
        const Seniority s = tbantg(FECHA_A, FECHA_B, whole_days(NUMERO));
        if (!s.found) TAG.clear();
        W_TANT = s.found;
        return s;
    }

    void MODO_A() {
        const Seniority s = seniority_in_years();
        if (debug) {
            trace_line(" Variable Antiguedad " + value_shown() + " DEL " + trace_date(FECHA_B) +
                       " AL " + trace_date(FECHA_A) + " DIAS por Año " + rt::num_text(NUMERO) +
                       " Años de Antiguedad " + rt::num_text(s.years));
        }
    }

    void MODO_AC() {
        const rt::Date anniversary =
            rt::make_date(rt::month_of(FECHA_S), rt::day_of(FECHA_S), rt::year_of(FECHA_A));
        if (debug) {
            trace_line(" Antiguedad del " + trace_date(F_INI) + " al " + trace_date(F_FIN) +
                       " Para " + trace_date(anniversary) + " Dias Ano " + rt::num_text(NUMERO) +
                       " Tabla Antiguedad " + GLO.CLASE_ANTG.clip());
        }
        // No anniversary in the window: nothing is read and the buffer is left alone.
        if (anniversary >= F_INI && anniversary <= F_FIN) seniority_in_years();
        if (debug) trace_line(" Variable Antiguedad " + value_shown());
    }

    void MODO_AJ() {
        const double D = NUMERO == 360
                             ? static_cast<double>(commercial_days_between(FECHA_A, FECHA_B, false))
                             : static_cast<double>(FECHA_A - FECHA_B);
        double Y = 0;
        if (NUMERO == 0) {
            trace_line("O_TBTAG Dias por año en cero, antigüedad tomada como 0 Empleado " +
                       EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
        } else {
            Y = D / NUMERO;
        }
        W_TANT = first_bracket([&] { return holds(Y); }, brackets_statement()) ? 1 : 0;
        if (debug) {
            trace_line("O_TbTag Variable Antiguedad " + value_shown() + " DEL " +
                       trace_date(FECHA_A) + " AL " + trace_date(FECHA_B) + " DiasAntg$ " +
                       rt::num_text(D) + " Ano_Antg$ " + rt::num_text(Y));
        }
    }

    // The value of the class's first bracket when any bracket holds the number; the bracket
    // that holds it stays in the buffer.
    void MODO_I() {
        const std::string statement = brackets_statement();
        if (debug) trace_line(" FILTRADO TAG " + statement);
        double first_value = 0;
        long J = 0;
        const bool found = first_bracket(
            [&] {
                ++J;
                if (J == 1) first_value = TAG.VAR_ANTG_01;
                if (debug) {
                    trace_line(" Var_Antg$ " + rt::num_text(first_value) + " J# " +
                               rt::num_text(J) + " tagdiasAno " + rt::num_text(NUMERO) +
                               " TAG:Limite_Inf " + rt::num_text(TAG.LIMITE_INF) +
                               " TAG:Limite_Sup " + rt::num_text(TAG.LIMITE_SUP));
                }
                return holds(NUMERO);
            },
            statement);
        W_TANT = found ? first_value : 0;
        if (debug) {
            trace_line(" w_TAnt# " + rt::num_text(found ? 1 : 0) + " J# " + rt::num_text(J) +
                       " Var_Antg$ " + rt::num_text(first_value) + " TAG:VAR_ANTG_01 " +
                       value_shown());
        }
    }

    void MODO_D() {
        // This mode's first date carries a number of days, not a date.
        const double days = FECHA_A.day_number();
        W_TANT = first_bracket([&] { return holds(days); }, brackets_statement()) ? 1 : 0;
        if (debug) {
            trace_line("O_TbTag POR DIAS Variable Antiguedad " + rt::num_text(TAG.VAR_ANTG_01) +
                       " Dias " + rt::num_text(FECHA_A.day_number()) + " w_TAnt# " +
                       rt::num_text(W_TANT));
        }
    }

    static std::string year_month(long year, long month) {
        return rt::format_number(static_cast<double>(year), "@N04") +
               rt::format_number(static_cast<double>(month), "@N02");
    }

    // The seniority limit of a bracket is reached inside the window: the anniversary of
    // date S at that many years falls between its start and its end.
    void ANIVERSARIO() {
        const std::string I = year_month(rt::year_of(F_INI), rt::month_of(F_INI));
        const std::string F = year_month(rt::year_of(F_FIN), rt::month_of(F_FIN));
        const std::string N = year_month(rt::year_of(F_FIN), rt::month_of(FECHA_S));
        const long year_s = rt::year_of(FECHA_S);
        if (debug) {
            trace_line(" AnoMesI " + I + " AnoMesF " + F + " AnoMesA " + N + " Ano$ " +
                       rt::num_text(year_s) + " Tabla Antiguedad " + GLO.CLASE_ANTG.clip());
        }
        if (I <= N && N <= F) {
            const bool lower = switch_text(TPLIMITE) == "I";
            const bool found = first_bracket(
                [&] {
                    const double L = lower ? TAG.LIMITE_INF : TAG.LIMITE_SUP;
                    const long year_c = year_s + static_cast<long>(rt::truncate(L));
                    const rt::Date control =
                        rt::make_date(rt::month_of(FECHA_S), rt::day_of(FECHA_S), year_c);
                    if (debug) {
                        trace_line(" Fecha Ctl " + trace_date(control) + " Fecha Inicial " +
                                   trace_date(F_INI) + " Fecha Final " + trace_date(F_FIN) +
                                   " tagTplimite  tagTplimite " + rt::clip(TPLIMITE) + " Ano_C$ " +
                                   rt::num_text(year_c));
                    }
                    return control >= F_INI && control <= F_FIN;
                },
                brackets_statement());
            W_TANT = found ? 1 : 0;
        }
        if (debug) trace_line(" Variable Antiguedad " + value_shown());
    }
};

}  // namespace

std::uint8_t O_TBANTG(rt::Date later, rt::Date earlier, std::int32_t days_per_year) {
    return tbantg(later, earlier, days_per_year).found;
}

double O_TBTAG(std::string_view table_class, std::string_view mode, rt::Date date_a,
               rt::Date date_b, rt::Date date_s, rt::Date window_start, rt::Date window_end,
               std::string_view limit_type, std::uint8_t /*flag*/, double number,
               std::uint8_t trace) {
    TbTag p;
    p.CLASE = std::string(table_class);
    p.MODO = rt::upper(rt::clip(mode));
    p.FECHA_A = date_a;
    p.FECHA_B = date_b;
    p.FECHA_S = date_s;
    p.F_INI = window_start;
    p.F_FIN = window_end;
    p.TPLIMITE = std::string(limit_type);
    p.NUMERO = number;
    p.debug = trace != 0;
    return p.run();
}
