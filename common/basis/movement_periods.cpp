// The value or hours of a concept grouping over the payroll periods of a date range with
// none of the salary average's adjustments: over the movement, one sum per period and
// concept (O_SALPROLQ), and the older form over the accumulations (O_SALPROLEGACY).
#include <map>
#include <string>
#include <vector>

#include "common/basis/grouping_sum.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/empz.h"
#include "data/tables/mlq.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Adds up value and hours of a grouping's concepts over the payroll periods that overlap a range
// of dates, in two independent ways. O_SALPROLQ collects the set of periods and asks for the sum
// of each concept in each period, from the queue GLO.QMLQ or from the movement table.
// O_SALPROLEGACY keeps only the first and last closed period and adds each accumulation row
// between them. Both entry points fill the shared PeriodsArgs base of a new object and call its
// run, which finds the periods before the concepts and returns 0 when there are none of either.
std::string up_movement_periods(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// The arguments both procedures take, in their order.
struct PeriodsArgs {
    // periods_args fills this struct by position, so a field moved or inserted here has to be
    // moved there too. The views borrow the caller's text and are valid only during the call.
    std::string_view AGRUPACION, EMPLEADO, TIPO_NOM, CLASE_NOM;
    rt::Date DESDE, HASTA;
    std::uint8_t TIPO = 0;
    std::uint8_t SWITCH = 0;  // O_SALPROLQ: the queue route; O_SALPROLEGACY: quiet
};

// ---- O_SALPROLQ -------------------------------------------------------------------------

struct SalProLq : PeriodsArgs {
    // The concept list needs exactly 2; any other non-zero number gives the trace without it.
    long DEBUG = 0;  // "All:DebugLq": 1 the trace, 2 also the grouping's concepts
    // Used as a sorted set: the mapped value is true for each entry and carries no information.
    std::map<basis::PeriodKey, bool> PERIODOS;
    basis::ConceptList QCADL;
    basis::WeightedSums SUMAS;

    // Call sites test this before they build a line, so that the text is not put together when the
    // trace is off.
    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    // Reports a failing statement and tells the caller to give up that read; the calculation
    // itself goes on with what it already has.
    bool send(rt::Table& t, const std::string& statement) {
        if (t.send_sql(statement)) return true;
        web_aware_sql_failure(statement);
        return false;
    }

    // A candidate period with start s and end e is taken when it overlaps the range; one
    // that only touches its first or last day is not.
    void candidate(const basis::PeriodKey& k, rt::Date s, rt::Date e) {
        // For a range from the 10th to the 20th, a period from the 1st to the 10th fails because
        // its end is not after the 10th, and one that starts on the 20th fails because its start
        // is not before the 20th. A period from the 11th to the 15th passes.
        if (!(s < HASTA && e > DESDE)) return;
        // A period met twice is stored once, so its movement is not added twice.
        if (PERIODOS.emplace(k, true).second) {
            if (debugging())
                debug(" Para Empleado " + std::string(EMPLEADO) + " Periodo " + k.ANO + k.MES +
                      k.PRD);
        }
    }

    // Fills PERIODOS from the queue when it has records, otherwise from CPR. Neither route looks
    // at the status of a period, so open ones are taken too, unlike in SalProLegacy.
    void PERIODOS_() {
        if (GLO.QCPR.records() > 0) {
            const std::string tipo = up_movement_periods(TIPO_NOM),
                              clase = up_movement_periods(CLASE_NOM);
            for (const QcprEntry& e : GLO.QCPR.entries()) {
                // Type and class are compared without regard to case or padding, since both sides
                // go through the same function.
                if (up_movement_periods(e.TIPO_NOM) != tipo ||
                    up_movement_periods(e.CLASE_NOM) != clase)
                    continue;
                if (debugging())
                    debug(" ESTA CPRCOLA, TIPO " + e.TIPO_NOM.clip() + " CLASE " +
                          e.CLASE_NOM.clip() + " qCPR:ano " + e.ANO.clip() + " qcpr:mes " +
                          e.MES.clip() + " qcpr:prd " + e.PERIODO.clip() + " qcpr:f_ini " +
                          basis::slashed_date(e.F_INI) + " qcpr:f_fin " +
                          basis::slashed_date(e.F_FIN));
                candidate({e.ANO.clip(), e.MES.clip(), e.PERIODO.clip()}, e.F_INI, e.F_FIN);
            }
            // The table is not read as a second choice: a queue without a fitting entry means no
            // periods.
            return;
        }
        // Selects the key columns only; the dates that candidate needs come from the full row,
        // fetched key by key further down.
        const std::string statement =
            "Select CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO from CPR  WHERE "
            "CPR.TIPO_NOM  = " +
            FNSQLFMT(TIPO_NOM) + " AND " + "CPR.CLASE_NOM = " + FNSQLFMT(CLASE_NOM) +
            " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
        if (!send(CPR, statement)) return;
        struct Key {
            std::string TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO;
        };
        // The keys are copied out first because fetch_period_row leaves its row in the same CPR
        // buffer that this read fills. Fetching inside the loop would mix the two.
        std::vector<Key> keys;
        while (CPR.next()) {
            keys.push_back({CPR.TIPO_NOM.str(), CPR.CLASE_NOM.str(), CPR.ANO.str(), CPR.MES.str(),
                            CPR.PERIODO.str()});
        }
        for (const Key& k : keys) {
            // A key whose row cannot be fetched is passed over, and the remaining keys are still
            // tried.
            if (!fetch_period_row(k.TIPO_NOM, k.CLASE_NOM, k.ANO, k.MES, k.PERIODO)) continue;
            if (debugging())
                debug(" CPR:ano " + CPR.ANO.clip() + " cpr:mes " + CPR.MES.clip() +
                      " cpr:periodo " + CPR.PERIODO.clip() + " cpr:f_ini " +
                      basis::slashed_date(CPR.F_INI) + " cpr:f_fin " +
                      basis::slashed_date(CPR.F_FIN) + " F_ini " + basis::slashed_date(DESDE) +
                      " F_FIN " + basis::slashed_date(HASTA));
            candidate({CPR.ANO.clip(), CPR.MES.clip(), CPR.PERIODO.clip()}, CPR.F_INI, CPR.F_FIN);
        }
    }

    // The concept's value and hours in one period, from the employee's result queue.
    void SUMAMLQ_COLA(const basis::PeriodKey& p, const std::string& concept_code, double& valor,
                      double& horas) const {
        const std::string period = up_movement_periods(p.ANO + p.ANO + p.MES + p.PRD);
        // The whole queue is scanned for each pair of period and concept, and all the entries that
        // match are added, not just the first.
        for (const QmlqEntry& e : GLO.QMLQ.entries()) {
            if (up_movement_periods(e.PERIODO) != period ||
                up_movement_periods(e.CONCEPTO) != concept_code)
                continue;
            // Adds to the caller's totals and does not reset them; run sets them to zero once per
            // concept, so they grow from period to period.
            valor += e.VALOR;
            horas += e.HORAS;
        }
        if (debugging())
            debug(" SUMAMLQ_cola PERIODO " + p.ANO + p.MES + p.PRD + " QCADL:CONCEPTO " +
                  concept_code + " WVALOR$ " + rt::num_text(valor) + " WHORAS$ " +
                  rt::num_text(horas));
    }

    // The same from the movement, one statement per period and concept; rows of every
    // status count.
    void SUMAMLQ(const basis::PeriodKey& p, const std::string& concept_code, double& valor,
                 double& horas) {
        // The payroll type and class are not part of the condition: the period is identified by
        // year, month and number alone, so movement of the employee under another payroll with the
        // same three counts as well.
        std::string statement =
            "Select SUM(MLQ.VALOR),SUM(MLQ.HORAS) FROM MLQ  WHERE MLQ.Ano       = " +
            FNSQLFMT(p.ANO) + " AND " + "MLQ.Mes       = " + FNSQLFMT(p.MES) + " AND " +
            "MLQ.Periodo   = " + FNSQLFMT(p.PRD) + " AND " +
            "MLQ.EMPLEADO  = " + FNSQLFMT(EMPLEADO) + " AND " +
            "MLQ.CONCEPTO  = " + FNSQLFMT(concept_code);
        // Any indicator text, "0" included, restricts the sum to the agreement in force
        // (a blank agreement: the rows without one).
        if (!GLO.IND_CONVENIO.blank()) {
            statement += " AND " + std::string("MLQ.CONVENIO  = ") + FNSQLFMT(GLO.CONVENIO);
            // The contract number narrows the sum only inside the agreement filter and only when
            // positive. It is taken from EMPZ's buffer, which this code does not load, so the
            // buffer must already hold the right row.
            if (EMPZ.CNSEMPZ > 0) {
                statement += " AND " + std::string("MLQ.CNSEMPZ   = ") + FNSQLFMT(EMPZ.CNSEMPZ);
            }
        }
        if (debugging())
            debug(" Para Empleado " + std::string(EMPLEADO) + " CONVENIO " + GLO.CONVENIO.clip() +
                  " EMPZ:CNSEMPZ " + rt::num_text(EMPZ.CNSEMPZ) + " LOC:FILTRADO " + statement);
        // The sums are read through WDUM, whose columns C1 and C2 receive value and hours in the
        // order of the select list; both are converted to numbers below.
        if (!send(WDUM, statement)) return;
        while (WDUM.next()) {
            valor += rt::to_number(WDUM.C1);
            horas += rt::to_number(WDUM.C2);
        }
        if (debugging())
            debug(" PERIODO " + p.ANO + p.MES + p.PRD + " QCADL:CONCEPTO " + concept_code +
                  " WVALOR$ " + rt::num_text(valor) + " WHORAS$ " + rt::num_text(horas));
    }

    // The inner block limits how long the tables stay opened by this call: the OpenedHere objects
    // are destroyed at its end, before the result is traced and returned.
    double run() {
        {
            rt::OpenedHere cpr(CPR);
            rt::OpenedHere cad(CAD);
            rt::OpenedHere mlq(MLQ);
            rt::OpenedHere wdum(WDUM);
            DEBUG = static_cast<long>(
                rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "All:DebugLq")));
            if (debugging())
                debug("****************INICIO O_SALPROLQ Para Empleado " + std::string(EMPLEADO) +
                      " f_ini " + basis::slashed_date(DESDE) + " F_FIN " +
                      basis::slashed_date(HASTA));
            PERIODOS_();
            // Nothing has been added at this point, so the common return at the end gives 0.
            if (PERIODOS.empty()) {
                if (debugging())
                    debug(" Para Empleado " + std::string(EMPLEADO) +
                          " Periodos no encontrados - Revise calendarios ");
            } else {
                std::string statement;
                if (!basis::load_concepts(AGRUPACION, QCADL, statement)) {
                    web_aware_sql_failure(statement);
                }
                if (DEBUG == 2) {
                    for (const auto& [code, line] : QCADL.lines()) {
                        trace_line(" Agrupacion " + std::string(AGRUPACION) + " QCADL:CONCEPTO " +
                                   code + " QCADL:Signo " + line.SIGNO + " QCADL:Porcent " +
                                   rt::num_text(line.PORCENT));
                    }
                }
                // Only a message: the loop below then has no concept to visit and the totals
                // remain 0.
                if (QCADL.empty()) {
                    trace_line(" En O_salproLQ Para Empleado " + std::string(EMPLEADO) +
                               " Agrupacion " + std::string(AGRUPACION) +
                               " sin conceptos - Revise");
                }
                // The source is chosen once for the whole call. The queue needs both a SWITCH of
                // exactly 1 and at least one record in it; otherwise the movement table is read.
                const bool por_cola = SWITCH == 1 && GLO.QMLQ.records() > 0;
                for (const auto& [code, line] : QCADL.lines()) {
                    // The totals start again for each concept and span all the periods. On the
                    // table route this costs one statement per pair, so 5 concepts over 3 periods
                    // send 15.
                    double valor = 0, horas = 0;
                    for (const auto& [period, unused] : PERIODOS) {
                        if (por_cola) {
                            SUMAMLQ_COLA(period, code, valor, horas);
                        } else {
                            SUMAMLQ(period, code, valor, horas);
                        }
                    }
                    // The grouping line is applied once to the concept's total: amounts of 100 and
                    // 50 in two periods reach this call as a single 150.
                    SUMAS.add(line, valor, horas);
                    if (debugging())
                        debug(" pARA QCADL:CONCEPTO " + code + " w_Base_V$ " +
                              rt::num_text(SUMAS.VALOR) + " w_Base_H$ " +
                              rt::num_text(SUMAS.HORAS));
                }
                if (debugging())
                    debug("****************FIN O_SALPROLQ Para Empleado " + std::string(EMPLEADO) +
                          " f_ini " + basis::slashed_date(DESDE) + " F_FIN " +
                          basis::slashed_date(HASTA));
            }
        }
        if (debugging())
            debug("TIPO " + rt::num_text(TIPO) + " w_Base_V$ " + rt::num_text(SUMAS.VALOR) +
                  " w_Base_H$ " + rt::num_text(SUMAS.HORAS));
        // Any TIPO other than 0 asks for the hours.
        return TIPO != 0 ? SUMAS.HORAS : SUMAS.VALOR;
    }
};

// ---- O_SALPROLEGACY ---------------------------------------------------------------------

struct SalProLegacy : PeriodsArgs {
    bool DEBUG = false;  // "O_salproDebug"
    // Tells whether PRIMERO and the two joined texts hold anything; CONCEPTOS_ must not run while
    // it is false.
    bool HAY_PERIODO = false;
    basis::PeriodKey PRIMERO;     // the first period taken
    std::string PERIODO_INICIAL;  // year, month and period of the first, run together
    std::string PERIODO_FINAL;    // and of the last
    basis::WeightedSums SUMAS;
    // Counts the rows of the grouping that were processed, with or without accumulations, so run
    // can tell an empty grouping from a sum of 0.
    long CONCEPTOS = 0;

    // A failing read ends the scan it belongs to, and is reported.
    static bool send(rt::Table& t, const std::string& statement) {
        if (t.send_sql(statement)) return true;
        web_aware_sql_failure(statement);
        return false;
    }

    // The closed periods of the payroll type and class that overlap the range, in key
    // order: the first and the last bound the accumulations.
    void PERIODOS() {
        const std::string statement =
            "SELECT * FROM CPR  WHERE CPR.TIPO_NOM = " + FNSQLFMT(TIPO_NOM) +
            " AND CPR.CLASE_NOM = " + FNSQLFMT(CLASE_NOM) + " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
        if (!send(CPR, statement)) return;
        while (CPR.next()) {
            // The key read stops at the first row of another payroll type or class.
            if (!rt::equal_text(CPR.TIPO_NOM.str(), TIPO_NOM) ||
                !rt::equal_text(CPR.CLASE_NOM.str(), CLASE_NOM)) {
                break;
            }
            if (CPR.ESTADO.blank()) continue;  // still open
            // The rows come in calendar order, so the first period that starts after the range
            // ends the scan. One that starts on the last day gets past this line and is skipped by
            // the next.
            if (CPR.F_INI > HASTA) break;
            // As in SalProLq, touching an end of the range is not enough: with a range that starts
            // on the 15th, a period that ends on the 15th is left out.
            if (CPR.F_FIN <= DESDE || CPR.F_INI >= HASTA) continue;
            // Year, month and period run together compare as text in calendar order as long as
            // each part keeps its width, for example 2024, 03 and 01 as 20240301. SUMAR_ACU builds
            // the same form from ACU.
            const std::string joined = CPR.ANO.clip() + CPR.MES.clip() + CPR.PERIODO.clip();
            if (!HAY_PERIODO) {
                HAY_PERIODO = true;
                // The parts are kept separately because the SQL condition in SUMAR_ACU compares
                // them column by column.
                PRIMERO = {CPR.ANO.clip(), CPR.MES.clip(), CPR.PERIODO.clip()};
                PERIODO_INICIAL = joined;
            }
            // Overwritten by each accepted row, so it ends up holding the last one; with a single
            // period it equals PERIODO_INICIAL.
            PERIODO_FINAL = joined;
        }
    }

    // The employee's accumulations of the concept in CAD's buffer from the first period
    // on, up to the last: every row between them, whatever its payroll or period.
    void SUMAR_ACU() {
        // Sign and percentage come from CAD's buffer, which CONCEPTOS_ has to set before each
        // call.
        const basis::GroupingLine line{CAD.SIGNO.str(), CAD.PORCENT};
        // The nested condition means "this key or a later one". With a first period of 2024, 03,
        // 02, the row 2024, 03, 01 is left out, while 2024, 04, 01 passes on the month and 2025,
        // 01, 01 on the year.
        const std::string statement =
            "SELECT * FROM ACU  WHERE ACU.EMPLEADO = " + FNSQLFMT(EMPLEADO) +
            " AND ACU.CONCEPTO = " + FNSQLFMT(CAD.CONCEPTO) + " AND (ACU.ANO > " +
            FNSQLFMT(PRIMERO.ANO) + " OR (ACU.ANO = " + FNSQLFMT(PRIMERO.ANO) + " AND (ACU.MES > " +
            FNSQLFMT(PRIMERO.MES) + " OR (ACU.MES = " + FNSQLFMT(PRIMERO.MES) +
            " AND ACU.PERIODO >= " + FNSQLFMT(PRIMERO.PRD) + "))))" +
            " ORDER BY ACU.ANO,ACU.MES,ACU.PERIODO";
        if (!send(ACU, statement)) return;
        while (ACU.next()) {
            // The upper bound is applied here and includes the last period itself. Leaving the
            // loop at the first later row is right only because the statement orders by the same
            // three columns.
            if (rt::compare_text(ACU.ANO.clip() + ACU.MES.clip() + ACU.PERIODO.clip(),
                                 PERIODO_FINAL) > 0) {
                break;
            }
            SUMAS.add(line, ACU.VALOR, ACU.HORAS);
        }
    }

    void CONCEPTOS_() {
        const std::string statement =
            "SELECT * FROM CAD  WHERE CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION) +
            " ORDER BY CAD.CONCEPTO";
        // After a failed read CONCEPTOS is still 0, so run also shows the notice about a grouping
        // without concepts.
        if (!send(CAD, statement)) return;
        struct Row {
            std::string CONCEPTO, SIGNO;
            double PORCENT;
        };
        // The grouping is read to its end first; its rows are then put back in CAD's buffer one at
        // a time, which is where SUMAR_ACU looks for them.
        std::vector<Row> rows;
        while (CAD.next()) {
            if (!rt::equal_text(CAD.AGRUPACION.str(), AGRUPACION)) break;
            // A row without a concept is neither summed nor counted.
            if (CAD.CONCEPTO.blank()) continue;
            rows.push_back({CAD.CONCEPTO.str(), CAD.SIGNO.str(), CAD.PORCENT});
        }
        for (const Row& r : rows) {
            ++CONCEPTOS;
            CAD.CONCEPTO = r.CONCEPTO;
            CAD.SIGNO = r.SIGNO;
            CAD.PORCENT = r.PORCENT;
            // This global is not restored: after the call it holds the last concept of the
            // grouping.
            GLO.W_CONCEPTO = r.CONCEPTO;
            SUMAR_ACU();
        }
    }

    double run() {
        DEBUG = rt::to_number(
                    LEERVSV("O_salproDebug", 0, "Visualizar o_salproLegacy", "Numerica", "")) != 0;
        rt::OpenedHere cpr(CPR);
        rt::OpenedHere cad(CAD);
        rt::OpenedHere acu(ACU);
        PERIODOS();
        if (DEBUG) {
            debug_stop(" f_ini$ " + basis::slashed_date(DESDE) + " F_FIN " +
                       basis::slashed_date(HASTA) + " Periodo Inicial " + PERIODO_INICIAL +
                       " Periodo Final " + PERIODO_FINAL);
        }
        if (!HAY_PERIODO) {
            // SWITCH silences this notice only; the one about a grouping without concepts is shown
            // whatever its value.
            if (SWITCH == 0) {
                show_notice(" Para Empleado " + std::string(EMPLEADO) +
                                "Periodos no encontrados - Revise calendarios ",
                            "", rt::Icon::None);
            }
            return 0;
        }
        CONCEPTOS_();
        if (CONCEPTOS == 0) {
            show_notice(" Para Empleado " + std::string(EMPLEADO) + "Agrupacion " +
                            std::string(AGRUPACION) + " sin conceptos - Revise",
                        "", rt::Icon::None);
            return 0;
        }
        return TIPO != 0 ? SUMAS.HORAS : SUMAS.VALOR;
    }
};

}  // namespace

namespace {
PeriodsArgs periods_args(std::string_view grouping, std::string_view employee,
                         std::string_view payroll_type, std::string_view payroll_class,
                         rt::Date from, rt::Date to, std::uint8_t kind, std::uint8_t switch_) {
    // Positional: the last two values land in TIPO and SWITCH.
    return {grouping, employee, payroll_type, payroll_class, from, to, kind, switch_};
}
}  // namespace

double O_SALPROLQ(std::string_view grouping, std::string_view employee,
                  std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                  rt::Date to, std::uint8_t kind, std::uint8_t queue) {
    SalProLq p;
    // Assigns only the base part of the object, so the trace level, the maps and the sums keep
    // their initial values.
    static_cast<PeriodsArgs&>(p) =
        periods_args(grouping, employee, payroll_type, payroll_class, from, to, kind, queue);
    return p.run();
}

// Here the last argument means quiet, whereas in O_SALPROLQ the same field chooses the queue.
double O_SALPROLEGACY(std::string_view grouping, std::string_view employee,
                      std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                      rt::Date to, std::uint8_t kind, std::uint8_t quiet) {
    SalProLegacy p;
    static_cast<PeriodsArgs&>(p) =
        periods_args(grouping, employee, payroll_type, payroll_class, from, to, kind, quiet);
    return p.run();
}
