// The PILA posting's payroll values: the concept an account names, what the payroll of
// the PILA month (and, on request, the month's final settlements) recorded for it for the
// employee with its rounding, with the contributions a month's payroll took on the vacation
// days of another month counted in the month of the days, and the employee's payroll values
// by structure.
#include <algorithm>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/enjoyed_vacation.h"
#include "common/movement/month_lines.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/fpf.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "data/tables/wdum.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using pila::up;
namespace {

// The step a rounding code names; "T" (cents) only in a concept's own code.
double rounding_step(const std::string& code, bool concept_code) {
    const std::string c = up(code);
    if (c == "D") return 10;
    if (c == "C") return 100;
    if (c == "M") return 1000;
    if (c == "T" && concept_code) return 0.01;
    return 1;
}

bool in_grouping(const std::string& grouping, const std::string& concept_code) {
    rt::OpenedHere c(CAD);
    CAD.clear();
    CAD.AGRUPACION = grouping;
    CAD.CONCEPTO = concept_code;
    const bool found = CAD.get(CAD.CADLLAVE);
    rt::clear_error();
    return found;
}

// The movement rows that count as paid: pending rows ("1") are left out.
std::string counted_states() {
    return " (MLQ.ESTADO = " + FNSQLFMT(" ") + " OR MLQ.ESTADO = " + FNSQLFMT("2") + ")";
}

// The calendar days of [from, to] inside the month.
long days_within(rt::Date from, rt::Date to, long month, long year) {
    const rt::Date first = rt::make_date(month, 1, year);
    const rt::Date last = rt::make_date(month, rt::days_in_month(month, year), year);
    const rt::Date a = from > first ? from : first;
    const rt::Date b = to < last ? to : last;
    return a <= b ? b - a + 1 : 0;
}

// Vacation pay whose contributions the payroll took in one month for days of another.
struct VacationMove {
    std::string year, month;  // the month whose payroll paid it
    double value = 0;         // into the posted month (+), or out of it (-)
};

// The employee's vacations paid in the posted month for days of other months (out) and paid
// in another month for days of the posted one (in), each at what its period paid a calendar
// day; false when a read failed.
bool vacation_moves(WicContMua& p, const std::string& employee, std::vector<VacationMove>& moves) {
    const long y = rt::to_long(GLO.ANO.clip()), m = rt::to_long(GLO.MES.clip());
    if (y < 1900 || m < 1 || m > 12) return true;
    const std::string year = GLO.ANO.clip(), mm = rt::two_digits(GLO.MES.clip());
    const rt::Date first = rt::make_date(m, 1, y);
    const rt::Date last = rt::make_date(m, rt::days_in_month(m, y), y);
    const auto statement = [&](const std::string& in) {
        return "SELECT VAC.EMPLEADO, VAC.F_SAL_R, VAC.F_REG_R, VAC.ANOP, VAC.MESP, VAC.PRDP FROM "
               "VAC WHERE VAC.EMPLEADO IN (" +
               in + ") AND VAC.ESTADO IN ('1', '2', '3') AND VAC.INDPER = '1' AND ((VAC.ANOP = " +
               FNSQLFMT(year) + " AND (VAC.MESP = " + FNSQLFMT(mm) +
               " OR VAC.MESP = " + FNSQLFMT(std::to_string(m)) +
               ")) OR (VAC.F_SAL_R <= " + FNSQLFMT(last) + " AND VAC.F_REG_R > " + FNSQLFMT(first) +
               ")) ORDER BY VAC.EMPLEADO, VAC.F_SAL_R";
    };
    const WicContMua::Rows* rows =
        p.rows_of("vacaciones\n" + year + mm, employee, 5, false, statement);
    if (!rows) return false;
    for (const std::vector<std::string>& row : *rows) {
        const rt::Date leave = rt::date_from_sql_text(rt::clip(row[0]));
        const rt::Date back = rt::date_from_sql_text(rt::clip(row[1]));
        const std::string paid_year = rt::clip(row[2]), paid_month = rt::two_digits(row[3]),
                          period = rt::clip(row[4]);
        if (!leave || !(back > leave) || paid_year.empty() || period.empty()) continue;
        // Its days from the leave to the day before the return; those of the posted month.
        const long here = days_within(leave, back - 1, m, y);
        const bool paid_here = paid_year == year && paid_month == mm;
        const long days = paid_here ? static_cast<long>(back - leave) - here : here;
        if (days <= 0) continue;
        double per_day = 0;
        if (!vacation_day_pay(employee, paid_year, paid_month, period, per_day)) {
            // A failed read is the run's failure, as a failed statement of the posting.
            if (p.out) p.out->failures++;
            rt::count_failure();
            trace_line(" error " + rt::driver_message() + " leyendo lo que pagó la vacación de " +
                       employee + " en " + paid_year + "/" + paid_month + "-" + period);
            return false;
        }
        if (per_day <= 0) continue;
        moves.push_back(
            {paid_year, paid_month, (paid_here ? -per_day : per_day) * static_cast<double>(days)});
    }
    return true;
}

// One number a statement gives (0 for none); false when it failed.
bool sum_of(WicContMua& p, const std::string& sql, double& value) {
    value = 0;
    rt::OpenedHere w(WDUM);
    WDUM.send_sql(sql);
    if (p.ERROR_SQL(sql)) return false;
    while (WDUM.next()) value += rt::to_number(rt::clip(WDUM.C1.str()));
    rt::clear_error();
    return true;
}

// What a contribution concept took for each peso of its base in the employee's payroll of the
// month: 0 when its base grouping leaves the enjoyed vacation out.
bool contribution_rate(WicContMua& p, const std::string& employee, const std::string& concept_code,
                       const std::string& year, const std::string& month, double& rate) {
    rate = 0;
    const std::string base = rt::clip(VARCPTGEN(concept_code, "No", "No", "Agrup_Cpt_BA"));
    if (base.empty()) return true;
    double vacation = 0;
    if (!sum_of(p,
                "SELECT COUNT(*) FROM CAD, CPT WHERE CAD.CONCEPTO = CPT.CONCEPTO AND "
                "CPT.POL_PERIOD = 'LQ034' AND CAD.AGRUPACION = " +
                    FNSQLFMT(base),
                vacation))
        return false;
    if (vacation <= 0) return true;
    const std::string of_month =
        " MLQ.ANO = " + FNSQLFMT(year) + " AND MLQ.MES = " + FNSQLFMT(month) +
        " AND MLQ.EMPLEADO = " + FNSQLFMT(employee) + " AND " + counted_states();
    double taken = 0, on = 0;
    if (!sum_of(p,
                "SELECT SUM(MLQ.VALOR) FROM MLQ WHERE " + of_month +
                    " AND MLQ.CONCEPTO = " + FNSQLFMT(concept_code),
                taken) ||
        !sum_of(p,
                "SELECT SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
                    " THEN MLQ.VALOR * (CAD.PORCENT / 100) ELSE MLQ.VALOR * (CAD.PORCENT / 100) "
                    "* -1 END) FROM MLQ, CAD WHERE MLQ.CONCEPTO = CAD.CONCEPTO AND "
                    "CAD.AGRUPACION = " +
                    FNSQLFMT(base) + " AND " + of_month,
                on))
        return false;
    if (on > 0) rate = taken / on;
    return true;
}

}  // namespace

double WicContMua::vacation_contributions(const std::string& concept_code,
                                          const std::string& grouping) {
    const std::string employee = EMP.EMPLEADO.clip();
    std::vector<VacationMove> moves;
    if (!vacation_moves(*this, employee, moves) || moves.empty()) return 0;
    // The concept, or each concept of the grouping with its share and sign.
    std::vector<std::pair<std::string, double>> concepts;
    if (grouping.empty()) {
        concepts.emplace_back(concept_code, 1.0);
    } else {
        rt::OpenedHere c(CAD);
        const std::string sql =
            "SELECT * FROM CAD WHERE CAD.AGRUPACION = " + FNSQLFMT(grouping) + " ORDER BY CONCEPTO";
        CAD.send_sql(sql);
        if (ERROR_SQL(sql)) return 0;
        while (CAD.next())
            concepts.emplace_back(CAD.CONCEPTO.clip(),
                                  (CAD.SIGNO.clip() == "+" ? 1 : -1) * CAD.PORCENT / 100);
        rt::clear_error();
    }
    double moved = 0;
    for (const auto& [code, share] : concepts) {
        for (const VacationMove& v : moves) {
            double rate = 0;
            if (!contribution_rate(*this, employee, code, v.year, v.month, rate)) return 0;
            moved += v.value * rate * share;
        }
    }
    dbg(" vacaciones de otro mes " + employee + " " + concept_code + grouping + " $ " +
        rt::num_text(moved));
    return moved;
}

void WicContMua::BUSCAR_CPt() {
    const std::string account = rt::clip(CUENTA);
    const std::size_t p = account.find('%');
    CONCEPTO = p == std::string::npos ? std::string() : rt::sub(account.substr(p + 1), 1, 4);
    CPT.clear();
    CPT.CONCEPTO = CONCEPTO;
    if (!CPT.get(CPT.CPTLLAVE)) {
        rt::clear_error();
        return;
    }
    Aut_valor = rt::clip(VARCPTGEN(CONCEPTO, "No", "No", "Aut:valor"));
    VLRMLQ = 0;
}

void WicContMua::busca_vlr() {
    Aut_agrupa = rt::clip(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Aut:agrupa"));
    const bool correction = up(TIPO_PLANILLA) == "N";
    const std::string month = correction ? " MLQ.MES <> " + FNSQLFMT(GLO.MES.clip()) + " AND " +
                                               " MLQ.MES_CONTABLE = " + FNSQLFMT(GLO.MES.clip())
                                         : " MLQ.MES = " + FNSQLFMT(GLO.MES.clip());
    // The block's lines of the month sought in the period index, each employee's by his code:
    // by his code alone the statement walked every month of his the office keeps (SQLite,
    // without statistics, takes the employee's index, which matches fewer terms).
    if (!correction && !month_lines)
        month_lines = month_lines_by_period_index(GLO.ANO.clip(), GLO.MES.clip());
    const bool by_index = !correction && !month_lines->empty();
    const std::string year_month =
        by_index ? *month_lines : " MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " + month;
    const std::string lines =
        by_index && !rt::thread_connection().postgres() ? "MLQ INDEXED BY MLQ_MLQPERIODO" : "MLQ";
    // The employee's rows of the concept or grouping, read for a block of the pass's
    // employees at a time; one by one when the rows are narrowed to the employee's division.
    const bool by_division = !GLO.TRCINDICECIA.clip().empty();
    const std::string concept_code = CPT.CONCEPTO.clip();
    const auto statement = [&](const std::string& in) {
        std::string sql;
        if (Aut_agrupa.empty()) {
            sql = "SELECT MLQ.EMPLEADO, MLQ.VALOR, MLQ.ESTADO FROM " + lines + "  WHERE " +
                  year_month + " AND " + " MLQ.EMPLEADO IN (" + in + ") AND " + counted_states() +
                  " AND " + " MLQ.CONCEPTO = " + FNSQLFMT(concept_code);
        } else {
            // Each concept of the grouping with its percentage, negative unless its sign is
            // "+".
            sql = " SELECT MLQ.EMPLEADO, CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
                  " THEN MLQ.VALOR * (CAD.PORCENT / 100)  ELSE MLQ.VALOR * (CAD.PORCENT / 100) * "
                  "-1 END, MLQ.ESTADO  FROM " +
                  lines + ",CAD  WHERE  MLQ.CONCEPTO = CAD.CONCEPTO  AND " + year_month + " AND " +
                  " MLQ.EMPLEADO IN (" + in + ") AND " + counted_states() + " AND " +
                  " CAD.AGRUPACION = " + FNSQLFMT(Aut_agrupa);
        }
        if (by_division) sql += " AND  MLQ.DIVISION = " + FNSQLFMT(MUA.DIVISION.clip());
        return sql + " ORDER BY MLQ.EMPLEADO, MLQ.CNSMLQ";
    };
    const std::string key = "busca_vlr " +
                            (Aut_agrupa.empty() ? "C" + concept_code : "G" + Aut_agrupa) + "\n" +
                            GLO.ANO.clip() + GLO.MES.clip();
    const Rows* rows = rows_of(key, EMP.EMPLEADO.clip(), 2, by_division, statement);
    if (!rows) return;
    long passed = 0;
    for (const std::vector<std::string>& row : *rows) {
        const std::string state = rt::clip(row[1]);
        if (!state.empty() && state != "2") continue;
        every_hundred(passed);
        wVlr += rt::to_number(rt::clip(row[0]));
    }
    // The month's contributions on vacation days of another month count in that month.
    if (!correction) wVlr += vacation_contributions(concept_code, Aut_agrupa);
    REDONDEO = rt::clip(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Redondeo"));
    const std::string own = rt::clip(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Aut:Redondeo"));
    if (!own.empty()) REDONDEO = own;
    ValorLqd = 0;
    if (up(Aut_valor) == "A") SUMALQD();
    wVlr += ValorLqd;
    const double step =
        !REDONDEO.empty()
            ? rounding_step(REDONDEO, true)
            : rounding_step(fund_mark ? ESS.REDONDEO_FND.str() : ESS.REDONDEO_APT.str(), false);
    wVlr = rt::round_to(wVlr, step);
    dbg(" busca_vlr wVlr$ " + rt::num_text(wVlr) + " Redondeo " + REDONDEO);
}

void WicContMua::SUMALQD() {
    // The year and month the date functions give are numbers: compared as numbers, since a
    // quoted "03" never equals the number 3 on every engine.
    const auto number = [](const std::string& digits) {
        return std::to_string(static_cast<long>(rt::to_number(digits)));
    };
    // The employee's settlement lines of the month, read for a block of the pass's employees
    // at a time.
    const auto statement = [&](const std::string& in) {
        return "SELECT LQD.EMPLEADO, LQD.VALOR,LQD.ESTADO,LQD.CNS_LQE,LQD.INDRELIQ,LQD.VALOR_RELIQ,"
               "LQD.CONCEPTO FROM LQD  WHERE  LQD.EMPLEADO IN (" +
               in + ") AND  YEAR(LQD.F_RETIRO) = " + number(GLO.ANO.clip()) +
               " AND  MONTH(LQD.F_RETIRO) = " + number(GLO.MES.clip()) +
               " ORDER BY LQD.EMPLEADO,LQD.F_RETIRO,LQD.CNS";
    };
    struct Row {
        double value, reliquidated;
        std::string state, reliq, concept_code;
        std::int32_t header;
    };
    const Rows* read = rows_of("SUMALQD\n" + GLO.ANO.clip() + GLO.MES.clip(), EMP.EMPLEADO.clip(),
                               6, false, statement);
    if (!read) return;
    std::vector<Row> rows;
    for (const std::vector<std::string>& r : *read) {
        rows.push_back({rt::to_number(rt::clip(r[0])), rt::to_number(rt::clip(r[4])),
                        rt::clip(r[1]), rt::clip(r[3]), rt::clip(r[5]),
                        static_cast<std::int32_t>(rt::to_number(rt::clip(r[2])))});
    }
    const std::string grouping = rt::clip(opt("Lqe:AgrSalenAplz"));
    rt::OpenedHere lqe(LQE), fpf(FPF), cad(CAD);
    long passed = 0;
    for (const Row& r : rows) {
        if (!r.state.empty()) continue;
        every_hundred(passed);
        if (Indpasaplz == 1 && !in_grouping(grouping, r.concept_code)) {
            trace_line("lIQUIDACION APLAZADA  LQD:CNS_LQE " + std::to_string(r.header) +
                       " LQD:CONCEPTO " + r.concept_code +
                       " NO SE ENCUENTRA EN LA AGRUPACION Lqe:AgrSalenAplz " + grouping);
            continue;
        }
        LQE.clear();
        LQE.CNS = r.header;
        if (!LQE.get(LQE.LQELLAVE0) || up(LQE.ESTADO.str()) != "2") {
            rt::clear_error();
            continue;
        }
        FPF.clear();
        FPF.FORMAPAGO = LQE.FORMAPAGO.clip();
        if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
        rt::clear_error();
        if (up(FPF.TIPO_PAGO.str()) == "N") continue;
        double value = r.value;
        if (rt::clip(r.reliq) == "1") value -= r.reliquidated;
        if (Aut_agrupa.empty()) {
            if (up(r.concept_code) != up(CPT.CONCEPTO.str())) continue;
        } else {
            CAD.clear();
            CAD.AGRUPACION = Aut_agrupa;
            CAD.CONCEPTO = r.concept_code;
            if (!CAD.get(CAD.CADLLAVE)) {
                rt::clear_error();
                trace_line("POR LA AGRUAPCION Aut:agrupa " + Aut_agrupa + " LQD:CNS_LQE " +
                           std::to_string(r.header) + " LQD:CONCEPTO " + r.concept_code +
                           " NO SE ENCUENTRA EN esa AGRUPACION");
                continue;
            }
            value = value * CAD.PORCENT / 100;
            if (CAD.SIGNO.clip() != "+") value = -value;
        }
        ValorLqd += value;
    }
}

void WicContMua::GRABAR_QMLQD() {
    VALORTOT = 0;
    QMLQD.clear();
    if (rt::clip(opt("TOSK:ContAMADNOM")) != "M") return;
    const std::string sql = " SELECT * FROM MLQ  WHERE  MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                            " AND  MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) +
                            " AND  MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
                            " AND  MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
                            FNSQLFMT(opt("Tosk:Agrupa")) + ")";
    rt::OpenedHere m(MLQ);
    MLQ.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    long rows = 0;
    while (MLQ.next()) {
        if (!MLQ.ESTADO.clip().empty()) continue;
        every_hundred(rows);
        // A separator no code holds keeps ("1", "23") apart from ("12", "3").
        std::string key;
        for (const std::string& f :
             {MLQ.CCOSTO.clip(), MLQ.DPTO.clip(), MLQ.AREA.clip(), MLQ.GRUPO.clip(),
              MLQ.SUBGRUPO.clip(), MLQ.PRODUCTO.clip(), MLQ.PROYECTO.clip(), MLQ.SECCION.clip(),
              MLQ.SUC_CIA.clip(), MLQ.TIPO_NOM.clip(), MLQ.CLASE_NOM.clip(), MLQ.OFICIO.clip(),
              MLQ.DIVISION.clip(), MLQ.SUBDIVISION.clip(), MLQ.CLASE_EMP.clip(),
              MLQ.REL_LABORAL.clip(), MLQ.REL_SINDICAL.clip(), MLQ.NIVEL.clip()})
            key += f + '\x1f';
        VALORTOT += MLQ.VALOR;
        // The queue in ascending order of the combination.
        const auto at = std::lower_bound(
            QMLQD.begin(), QMLQD.end(), key,
            [](const QmlqdEntry& e, const std::string& k) { return e.CLASIFICA < k; });
        if (at != QMLQD.end() && at->CLASIFICA == key) {
            at->VALOR += MLQ.VALOR;
            continue;
        }
        QmlqdEntry e;
        e.CLASIFICA = key;
        e.VALOR = MLQ.VALOR;
        e.CCOSTO = MLQ.CCOSTO.clip();
        e.DPTO = MLQ.DPTO.clip();
        e.AREA = MLQ.AREA.clip();
        e.GRUPO = MLQ.GRUPO.clip();
        e.SUBGRUPO = MLQ.SUBGRUPO.clip();
        e.PRODUCTO = MLQ.PRODUCTO.clip();
        e.PROYECTO = MLQ.PROYECTO.clip();
        e.SECCION = MLQ.SECCION.clip();
        e.SUC_CIA = MLQ.SUC_CIA.clip();
        e.TIPO = MLQ.TIPO_NOM.clip();
        e.CLASE = MLQ.CLASE_NOM.clip();
        e.OFICIO = MLQ.OFICIO.clip();
        e.DIVISION = MLQ.DIVISION.clip();
        e.SUBDIVISION = MLQ.SUBDIVISION.clip();
        e.CLASE_EMP = MLQ.CLASE_EMP.clip();
        e.REL_LABORAL = MLQ.REL_LABORAL.clip();
        e.REL_SINDICAL = MLQ.REL_SINDICAL.clip();
        e.NIVEL = MLQ.NIVEL.clip();
        e.UBICACION = MLQ.UBICACION.clip();
        e.CNSMLQ = MLQ.CNSMLQ;
        QMLQD.insert(at, std::move(e));
    }
    rt::clear_error();
}

}  // namespace DEMLA
