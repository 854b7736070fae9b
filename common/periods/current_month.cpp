// The periods of the current month (O_PRDACT) and the closed periods of the current month
// and of the month before (O_PERACT, O_PERANT).
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "common/bram.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

struct PrdAct {
    std::string K;  // which period kinds are counted
    long L = 0;     // trace level
    std::string F;  // "S": the month comes from the globals
    long Y = 0, M = 0;
    // Above every period's first day, so that the first period counted lowers it.
    static constexpr rt::Date kAboveEveryDate = rt::Date::from_day_number(999999);
    rt::Date S = kAboveEveryDate, E;  // first and last day of the counted periods
    rt::CString<10040> FILTRADO;

    void LEER_PARAMETROS() {
        K = LEERVSV("O_PrdAct" + rt::clip(GLO.TIPO_NOM.str()) + rt::clip(GLO.CLASE_NOM.str()), 0,
                    "Buscar periodos actual por nomina", "Alfanumerica", "N");
        L = static_cast<long>(rt::to_number(
            LEERVSV("O_PrdAct:Debug", 0, "Buscar periodos actual por nomina", "Numerica", "0")));
        if (rt::upper(rt::clip(WEP.PROCESO.str())) == rt::upper("Nubra:O_PrdAct")) L = 1;
        F = VARCPTGEN(TBC.CONCEPTO, "No", "No", "O_PrdActF_Mes");
    }

    bool month_from_globals() const { return rt::clip(F) == "S"; }

    // The kind filter: "N" takes only periods of blank kind (not even those marked "N"),
    // "F" only the special ones, anything else every period.
    bool kind_counts() const {
        std::string k = rt::upper(rt::clip(K));
        if (k == "N") return CPR.TIPOPERIODO.blank();
        if (k == "F") return rt::clip(CPR.TIPOPERIODO.str()) == "F";
        return true;
    }

    void run() {
        LEER_PARAMETROS();
        S = kAboveEveryDate;
        E = rt::no_date;
        GLO.PRDMES = 0;
        GLO.PRDACT = 0;

        fetch_current_period();
        Y = static_cast<long>(rt::to_number(CPR.ANO));
        M = static_cast<long>(rt::to_number(CPR.MES));
        if (month_from_globals()) {
            M = static_cast<long>(rt::to_number(GLO.MES.str()));
            Y = static_cast<long>(rt::to_number(GLO.ANO.str()));
        }
        if (L >= 1) {
            trace_line("");
            trace_line("-----Inicia O_PrdAct Ano$ " + rt::num_text(Y) + " Mes$ " + rt::num_text(M) +
                       " Glo:Ano " + GLO.ANO + " Glo:Mes " + GLO.MES + " O_PrdActF_Mes " + F);
        }

        if (month_from_globals()) {
            FILTRADO = "SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
                       " AND " + " CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                       " CPR.ANO = " + FNSQLFMT(static_cast<long long>(Y)) + " AND " +
                       " CPR.MES = " + FNSQLFMT(rt::format_number(static_cast<double>(M), "@N02")) +
                       " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
        } else {
            FILTRADO = "SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
                       " AND " + " CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
                       " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
        }
        const std::string statement = FILTRADO.clip();
        if (!CPR.send_sql(statement)) short_stop();
        if (L >= 1) trace_line(" FILTRADO CPR " + statement);

        while (CPR.next()) {
            if (L >= 2) {
                trace_line(" PERIODO " + CPR.ANO + CPR.MES + CPR.PERIODO + " O_PrdAct " + K +
                           " CPR:TIPOPERIODO " + CPR.TIPOPERIODO);
            }
            if (!kind_counts()) continue;
            if (L >= 2) {
                trace_line(" CPR:Mes " + CPR.MES + " CPR:Ano " + CPR.ANO + " Mes$ " +
                           rt::num_text(M) + " Ano$ " + rt::num_text(Y) + " O_PrdActF_Mes " + F);
            }
            if (static_cast<long>(rt::to_number(CPR.MES)) != M ||
                static_cast<long>(rt::to_number(CPR.ANO)) != Y) {
                continue;
            }
            if (CPR.F_INI < GLO.F_FINAL) ++GLO.PRDACT;
            ++GLO.PRDMES;
            if (L >= 2) {
                trace_line(" CPR:F_Ini " + trace_date(CPR.F_INI) + " Glo:F_Final " +
                           trace_date(GLO.F_FINAL) + " Glo:PrdAct " + rt::num_text(GLO.PRDACT) +
                           " Glo:PrdMes " + rt::num_text(GLO.PRDMES));
                trace_line(" CPR:F_Ini " + trace_date(CPR.F_INI) + " FchIniMes$ " + trace_date(S) +
                           " CPR:F_Fin " + trace_date(CPR.F_FIN) + " FchFinMes$ " + trace_date(E));
            }
            S = std::min(S, CPR.F_INI);
            E = std::max(E, CPR.F_FIN);
            if (L >= 2) trace_line(" FchIniMes$ " + trace_date(S) + " FchFinMes$ " + trace_date(E));
        }

        if (!E) S = rt::no_date;
        GLO.F_I = S;
        GLO.F_F = E;
        if (L >= 1) {
            trace_line(" -----FINAL O_PrdAct Glo:F_I " + trace_date(GLO.F_I) + " Glo:F_F " +
                       trace_date(GLO.F_F));
        }
    }
};

// Counts the closed periods of a target month met walking backwards in key order from
// the current period's key to the first period of the payroll type and class.
void count_closed_periods(bool month_before) {
    fetch_current_period();
    long Y = static_cast<long>(rt::to_number(CPR.ANO));
    long M = static_cast<long>(rt::to_number(CPR.MES));
    if (month_before) {
        if (M == 1) {
            M = 12;
            Y -= 1;
        } else {
            M -= 1;
        }
    }
    GLO.PRDACT = 0;

    // The rows of the type and class whose key is not above the current period's, latest
    // first: exactly what a backward read from that key meets before the type or class
    // changes. Later periods of the month lie ahead of the key and are never seen.
    const std::string statement =
        "SELECT * FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
        " AND CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND (CPR.ANO < " + FNSQLFMT(GLO.ANO) +
        " OR (CPR.ANO = " + FNSQLFMT(GLO.ANO) + " AND (CPR.MES < " + FNSQLFMT(GLO.MES) +
        " OR (CPR.MES = " + FNSQLFMT(GLO.MES) + " AND CPR.PERIODO <= " + FNSQLFMT(GLO.PRD) +
        "))))" + " ORDER BY CPR.ANO DESC,CPR.MES DESC,CPR.PERIODO DESC";
    if (!CPR.send_sql(statement)) short_stop();
    while (CPR.next()) {
        if (CPR.ESTADO.blank()) continue;  // still open
        if (static_cast<long>(rt::to_number(CPR.ANO)) != Y ||
            static_cast<long>(rt::to_number(CPR.MES)) != M) {
            continue;
        }
        ++GLO.PRDACT;
        if (GLO.PRDACT == 1) GLO.F_F = CPR.F_FIN;
        GLO.F_I = CPR.F_INI;
    }
}

}  // namespace

void O_PRDACT() {
    rt::OpenedHere cpr(CPR);
    PrdAct{}.run();
}

void O_PERACT() {
    rt::OpenedHere cpr(CPR);
    count_closed_periods(false);
}

void O_PERANT() {
    rt::OpenedHere cpr(CPR);
    count_closed_periods(true);
}

namespace {
// The period rows a run has read: a run reads its period's row for every employee, and no
// run changes it (nothing in a run writes CPR). Kept per thread (the record buffers are),
// for as long as the run keeps its named parameters and on the same opening of the same
// connection: a new run, forgotten parameters (an employee's writes undone), another
// connection or a closed or reopened one drop them all.
struct KeptPeriods {
    unsigned generation = 0;
    const rt::Connection* connection = nullptr;
    std::weak_ptr<int> opening;
    std::map<std::string, rt::RecordSnapshot> rows;
    // The last row served, under the words it was asked for as they came: the same words
    // fit to the same key. A kept row is never replaced, and the map keeps its place.
    std::string last_words[5];
    const rt::RecordSnapshot* last = nullptr;

    void drop(unsigned g, const rt::Connection& c) {
        rows.clear();
        last = nullptr;
        generation = g;
        connection = &c;
        opening = c.alive();
    }
    bool asked_last(const std::string_view (&words)[5]) const {
        if (!last) return false;
        for (int i = 0; i < 5; ++i) {
            if (last_words[i] != words[i]) return false;
        }
        return true;
    }
    void remember(const std::string_view (&words)[5], const rt::RecordSnapshot& row) {
        for (int i = 0; i < 5; ++i) last_words[i].assign(words[i]);
        last = &row;
    }
};
}  // namespace

bool fetch_period_row(std::string_view payroll_type, std::string_view payroll_class,
                      std::string_view year, std::string_view month, std::string_view period) {
    const unsigned generation = params::kept_reads_generation();
    thread_local KeptPeriods kept;
    const std::string_view words[5] = {payroll_type, payroll_class, year, month, period};
    if (generation != 0) {
        const rt::Connection& c = rt::thread_connection();
        if (kept.generation != generation || kept.connection != &c || kept.opening.expired()) {
            kept.drop(generation, c);
        }
        // The row served last, asked for again: a snapshot sets every field, so clearing
        // the buffer and filling its key first would leave nothing of their own.
        if (kept.asked_last(words)) {
            CPR.restore(*kept.last);
            rt::clear_error();
            return true;
        }
    }
    CPR.clear();
    CPR.TIPO_NOM = payroll_type;
    CPR.CLASE_NOM = payroll_class;
    CPR.ANO = year;
    CPR.MES = month;
    CPR.PERIODO = period;
    if (generation == 0) return CPR.get(CPR.CPRLLAVE);
    // The key as the buffer holds it (fitted to the fields), each field apart.
    const std::string key =
        rt::upper(CPR.TIPO_NOM.str() + '\x1f' + CPR.CLASE_NOM.str() + '\x1f' + CPR.ANO.str() +
                  '\x1f' + CPR.MES.str() + '\x1f' + CPR.PERIODO.str());
    if (auto it = kept.rows.find(key); it != kept.rows.end()) {
        CPR.restore(it->second);
        rt::clear_error();
        kept.remember(words, it->second);
        return true;
    }
    if (!CPR.get(CPR.CPRLLAVE)) return false;
    const rt::RecordSnapshot& row = kept.rows[key] = CPR.snapshot();
    kept.remember(words, row);
    return true;
}

bool fetch_current_period() {
    if (fetch_period_row(GLO.TIPO_NOM.str(), GLO.CLASE_NOM.str(), GLO.ANO.str(), GLO.MES.str(),
                         GLO.PRD.str())) {
        return true;
    }
    CPR.clear();
    return false;
}
