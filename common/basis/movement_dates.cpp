// The value or hours of a concept grouping over the payroll movement of every period that
// overlaps a range of dates: what the restriction step subtracts as already paid in
// advance.
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "common/basis/grouping_sum.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/mlq.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Finds the payroll periods that overlap a range of dates, then adds up the employee's movement
// rows in those periods for the concepts of a grouping. O_BASEMLQF copies its arguments into a new
// BaseMlqF and calls run, which reads the settings, gathers the periods in QCPRL and the concepts
// in QCADL, and lets MOVIMIENTO accumulate into SUMAS. The order matters: the settings steer the
// choice of periods, and the earliest period bounds the movement read. A call that finds no period
// or no concept returns 0 before the movement is read. The tables and the GLO queues are global
// state.
std::string up_movement_dates(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// A period of the list: year, month, period, payroll type and class, each clipped.
struct PeriodKey {
    // The order of the fields is the sort order. Year, month and period come first, so
    // QCPRL.begin() is the earliest period, which MOVIMIENTO relies on; type and class come last
    // and keep the same period of two payrolls as two entries.
    std::string ANO, MES, PRD, TIPO_NOM, CLASE_NOM;
    bool operator<(const PeriodKey& o) const {
        for (auto [a, b] : {std::tie(ANO, o.ANO), std::tie(MES, o.MES), std::tie(PRD, o.PRD),
                            std::tie(TIPO_NOM, o.TIPO_NOM), std::tie(CLASE_NOM, o.CLASE_NOM)}) {
            // The first field that differs decides. Keys equal in all five fields give false in
            // both directions, which std::map takes as one and the same key.
            if (int c = rt::compare_text(a, b)) return c < 0;
        }
        return false;
    }
};

struct Days {
    rt::Date F_INI, F_FIN;
};

struct BaseMlqF {
    // These views borrow the caller's text, so the object must not outlive the O_BASEMLQF call
    // that fills them.
    std::string_view AGRUPACION, EMPLEADO, TIPO_NOM, CLASE_NOM;
    rt::Date DESDE, HASTA;
    std::uint8_t TIPO = 0, SIN_MENSAJE = 0, DEBUG_PASADO = 0;
    // No value means no loan filter; a value that is present is compared even when its text is
    // empty.
    std::optional<std::string_view> PRESTAMO;

    long DEBUG = 0;  // 1: the summary lines; 2: all of them
    // Each of these is tested against one upper-case letter, "N" for FILCPR and "S" for the other
    // three. Any other text, empty included, selects the opposite behaviour.
    std::string FILCPR, SINNOM, ABIERTO, REVTODPRD;
    bool QUIET = false;
    std::map<PeriodKey, Days> QCPRL;
    basis::ConceptList QCADL;
    basis::WeightedSums SUMAS;

    void summary(const std::string& line) const {
        if (DEBUG >= 1) trace_line(line);
    }
    void detail(const std::string& line) const {
        if (DEBUG >= 2) trace_line(line);
    }
    std::string range() const { return " DEL " + trace_date(DESDE) + " AL " + trace_date(HASTA); }

    void LEER_PARAMETROS() {
        auto var = [](const char* name) {
            return up_movement_dates(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), 4));
        };
        // A level passed by the caller wins, and the variable is looked up only when that level is
        // 0. A passed 1 gives the summary lines alone, while any non-zero number in the variable
        // gives level 2.
        DEBUG = DEBUG_PASADO;
        if (DEBUG == 0 &&
            rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "o_BaseMlqFAllDebug")) != 0) {
            DEBUG = 2;
        }
        FILCPR = up_movement_dates(
            LEERVSV("o_BaseMlqFFilCPR", 0, "Filtrar Cpr por Menor Igual ?", "Alfanumerica", "N"));
        QUIET = periods_message_quiet("o_BaseMlqFMensaje", "Ver Mensaje de O_salpor");
        SINNOM = var("o_BaseMlqFSinNom");
        ABIERTO = var("o_BaseMlqFAbierto");
        REVTODPRD = var("o_BaseMlqFRevTodPrd");
    }

    // ---- Periods ---------------------------------------------------------------------------
    void candidate(const PeriodKey& k, rt::Date f, rt::Date l, std::string_view kind) {
        detail(" PERIODO " + k.ANO + k.MES + k.PRD + " " + k.TIPO_NOM + " " + k.CLASE_NOM +
               " F_INI " + trace_date(f) + " F_FIN " + trace_date(l) + " TIPOPERIODO " +
               rt::clip(kind));
        if (f > HASTA || l < DESDE) return;
        // A special period that began before the range belongs to the periods before it.
        if (f < DESDE && REVTODPRD != "S" && !rt::clip(kind).empty()) return;
        // With FILCPR "N" a period that only touches an end of the range is left out; otherwise it
        // is taken. For a range from the 10th to the 20th, a period from the 1st to the 10th fails
        // l > DESDE but passes l >= DESDE.
        const bool overlaps = FILCPR == "N" ? (l > DESDE && f < HASTA) : (l >= DESDE && f <= HASTA);
        if (!overlaps) return;
        // A key already in the map keeps its first dates, and the repeated period is not traced as
        // added.
        if (QCPRL.emplace(k, Days{f, l}).second) {
            detail(" ADD PERIODO " + k.ANO + k.MES + k.PRD + " " + k.TIPO_NOM + " " + k.CLASE_NOM);
        }
    }

    // Offers each calendar period to candidate, which decides on the dates. The periods come from
    // the queue GLO.QCPR when it holds records and from the CPR table otherwise, never from both.
    void PERIODOS() {
        const bool every_payroll = SINNOM == "S";
        summary(" Records(GLO:QCPR) " + rt::num_text(GLO.QCPR.records()));
        if (GLO.QCPR.records() > 0) {
            const std::string tipo = up_movement_dates(TIPO_NOM),
                              clase = up_movement_dates(CLASE_NOM);
            for (const QcprEntry& e : GLO.QCPR.entries()) {
                if (!every_payroll && (up_movement_dates(e.TIPO_NOM) != tipo ||
                                       up_movement_dates(e.CLASE_NOM) != clase)) {
                    continue;
                }
                candidate({e.ANO.clip(), e.MES.clip(), e.PERIODO.clip(), e.TIPO_NOM.clip(),
                           e.CLASE_NOM.clip()},
                          e.F_INI, e.F_FIN, e.TIPOPERIODO.str());
            }
            // A filled queue replaces the table completely: when none of its entries fits, QCPRL
            // stays empty and CPR is not consulted.
            return;
        }
        const std::string order = " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
        // A period counts as closed when its status is not blank. The condition is left out of the
        // statement when ABIERTO is "S", which lets open periods in as well.
        const std::string closed = "CPR.ESTADO <> " + FNSQLFMT(" ");
        std::string statement;
        if (every_payroll) {
            statement = ABIERTO == "S" ? "Select * from CPR " + order
                                       : "Select * from CPR  WHERE  " + closed + order;
        } else {
            statement = "Select * from CPR  WHERE CPR.TIPO_NOM  = " + FNSQLFMT(TIPO_NOM) + " AND " +
                        "CPR.CLASE_NOM = " + FNSQLFMT(CLASE_NOM);
            statement += ABIERTO == "S" ? order : " AND " + closed + order;
        }
        summary(" FILTRADO CPR " + statement);
        if (!CPR.send_sql(statement)) {
            // If this call returns, QCPRL is still empty and run ends through its branch for no
            // periods.
            coded_stop_with_statement(" ", statement);
            return;
        }
        while (CPR.next()) {
            candidate({CPR.ANO.clip(), CPR.MES.clip(), CPR.PERIODO.clip(), CPR.TIPO_NOM.clip(),
                       CPR.CLASE_NOM.clip()},
                      CPR.F_INI, CPR.F_FIN, CPR.TIPOPERIODO.str());
        }
    }

    // ---- Movement ----------------------------------------------------------------------------
    void MOVIMIENTO() {
        // Needs at least one period, since begin() of an empty map may not be dereferenced; run
        // returns earlier in that case.
        const PeriodKey& first = QCPRL.begin()->first;
        const std::string desde = first.ANO + first.MES;
        std::string statement =
            " SELECT *  FROM MLQ  WHERE  MLQ.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND ";
        if (SINNOM != "S") {
            statement += " MLQ.TIPO_NOM  = " + FNSQLFMT(TIPO_NOM) + " AND " +
                         " MLQ.CLASE_NOM = " + FNSQLFMT(CLASE_NOM) + " AND ";
        }
        // DRIVERPEGAR supplies the text that joins the two columns in SQL, so year and month are
        // compared as one value: a first period in year 2024, month 03 gives a lower bound of
        // '202403'. There is no upper bound here; later rows are dropped in the loop below.
        statement +=
            " MLQ.ANO " + rt::clip(GLO.DRIVERPEGAR.str()) + " MLQ.MES >= " + FNSQLFMT(desde);
        if (PRESTAMO)
            statement += " AND " + std::string("MLQ.N_PRESTAMO  = ") + FNSQLFMT(*PRESTAMO);
        statement += " ORDER BY MLQ.ANO,MLQ.MES,MLQ.PERIODO,MLQ.CONCEPTO";
        if (DEBUG >= 2) {
            trace_line(" FILTRADO MLQ " + statement);
            // At level 2 the statement also replaces whatever the clipboard held.
            rt::set_clipboard(statement);
        }
        if (!MLQ.send_sql(statement)) {
            coded_stop();
            return;
        }
        while (MLQ.next()) {
            detail(" MLQ " + MLQ.ANO.clip() + MLQ.MES.clip() + MLQ.PERIODO.clip() + " " +
                   MLQ.TIPO_NOM.clip() + " " + MLQ.CLASE_NOM.clip() + " CONCEPTO " +
                   MLQ.CONCEPTO.clip() + " VALOR " + rt::num_text(MLQ.VALOR) + " HORAS " +
                   rt::num_text(MLQ.HORAS));
            // The statement only narrows by year and month, so this lookup is what really ties a
            // row to a chosen period. It uses the ordering of PeriodKey, with the five fields
            // clipped as they were when the key was stored.
            if (!QCPRL.count({MLQ.ANO.clip(), MLQ.MES.clip(), MLQ.PERIODO.clip(),
                              MLQ.TIPO_NOM.clip(), MLQ.CLASE_NOM.clip()})) {
                continue;
            }
            if (SUMAS.add(QCADL, MLQ.CONCEPTO.str(), MLQ.VALOR, MLQ.HORAS)) {
                detail(" SUMA " + MLQ.CONCEPTO.clip() + " w_Base_V$ " + rt::num_text(SUMAS.VALOR) +
                       " w_Base_H$ " + rt::num_text(SUMAS.HORAS));
            }
        }
    }

    // Runs the steps in their required order and returns hours when TIPO is not 0, the value
    // otherwise.
    double run() {
        LEER_PARAMETROS();
        // PERIODOS reads CPR only when the queue is empty, and the condition given here is the
        // same one; the two have to stay in step.
        rt::OpenedHere cpr(CPR, GLO.QCPR.records() == 0);
        rt::OpenedHere cad(CAD, GLO.QCAD.records() == 0);
        rt::OpenedHere mlq(MLQ);
        summary("");
        summary("------------ INICIO o_BaseMlqF -----" + range());
        summary("o_BaseMlqFSinNom " + SINNOM + " CONCEPTO " + TBC.CONCEPTO.clip() + " DEBUG " +
                rt::num_text(DEBUG_PASADO) + " ALL:DEBUG " + rt::num_text(DEBUG));

        PERIODOS();
        summary(" PERIODOS ENCONTRADOS " + rt::num_text(static_cast<long>(QCPRL.size())));
        if (QCPRL.empty()) {
            // Either switch silences the message: the caller's argument, which must be exactly 1,
            // or the QUIET setting. The result is 0 in both cases.
            if (SIN_MENSAJE != 1 && !QUIET) {
                trace_line(" Para Empleado " + rt::clip(EMPLEADO) + " Periodos no encontrados " +
                           " Revise calendarios" + range() + " en el concepto " +
                           TBC.CONCEPTO.str());
            }
            return 0;
        }
        std::string statement;
        // After a failed load, if the stop returns, the run goes on with whatever QCADL holds; an
        // empty list ends in the message below.
        if (!basis::load_concepts(AGRUPACION, QCADL, statement)) coded_stop();
        for (const auto& [code, line] : QCADL.lines()) {
            detail(" ADD CONCEPTO " + code + " SIGNO " + line.SIGNO + " PORCENTAJE " +
                   rt::num_text(line.PORCENT));
        }
        summary(" CONCEPTOS " + rt::num_text(QCADL.size()));
        if (QCADL.empty()) {
            trace_line(" En o_BaseMlqF Para Empleado " + rt::clip(EMPLEADO) + " Agrupacion " +
                       rt::clip(AGRUPACION) + " sin conceptos - Revise en el concepto " +
                       TBC.CONCEPTO.str());
            return 0;
        }
        MOVIMIENTO();
        summary(" SUMA DE HORAS " + rt::num_text(SUMAS.HORAS) + " SUMA DE VALORES " +
                rt::num_text(SUMAS.VALOR));
        summary("------------ FIN o_BaseMlqF -----PROCESO TOTALES HORAS " +
                rt::num_text(SUMAS.HORAS) + " TOTALES VALORES " + rt::num_text(SUMAS.VALOR) +
                rt::num_text(TIPO));
        summary("");
        return TIPO != 0 ? SUMAS.HORAS : SUMAS.VALOR;
    }
};

}  // namespace

// Each call works on its own BaseMlqF, so neither periods nor sums carry over from one call to the
// next.
double O_BASEMLQF(std::string_view grouping, std::string_view employee,
                  std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                  rt::Date to, std::uint8_t kind, std::uint8_t no_message, std::uint8_t debug,
                  std::uint8_t, std::optional<std::string_view> loan) {
    BaseMlqF b;
    b.AGRUPACION = grouping;
    b.EMPLEADO = employee;
    b.TIPO_NOM = payroll_type;
    b.CLASE_NOM = payroll_class;
    b.DESDE = from;
    b.HASTA = to;
    b.TIPO = kind;
    b.SIN_MENSAJE = no_message;
    b.DEBUG_PASADO = debug;
    b.PRESTAMO = loan;
    return b.run();
}
