// The accumulated base of a concept grouping in the current payroll period.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/basis/grouping_sum.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/empz.h"
#include "data/tables/mlq.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// A switch of the current concept read as text of `width`, clipped and upper-cased.
std::string text_of(std::string_view variable, std::size_t width) {
    // The cut to `width` comes before the clip, so blanks left at the end of the cut go too: with
    // width 4, "s   x" is cut to "s   " and ends as "S".
    const std::string value = VARCPTGEN(TBC.CONCEPTO, "No", "No", variable);
    return rt::upper(rt::clip_view(rt::first_chars(value, width)));
}

// A switch of the current concept read as a number: on when not 0.

bool number_switch(std::string_view variable) {
    // A negative number also turns the switch on.
    return rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", variable)) != 0;
}

// The working state of one base calculation. run() loads the grouping's concepts, REV_QMLQ or
// REV_MLQ and then REV_NVN feed lines to SUMAR, and W_BASE gathers value and hours together; HORAS
// only picks which sum is returned. The two views point at the caller's text, which must outlive
// the run.
struct BaseLq {
    std::string_view AGRUPACION;
    std::string_view EMPLEADO;
    std::uint8_t HORAS = 0;
    std::uint8_t NOVEDADES = 0;

    bool DEBUG = false;     // "All:Debug"
    bool DEBUGALL = false;  // "DebugAll": the timing line
    std::string NVNSINCNV;  // "S": the movement is not restricted to the agreement
    rt::Time HORA_INICIAL;
    basis::ConceptList QCADL;    // the grouping's concepts
    basis::WeightedSums W_BASE;  // value and hours
    long CONTADOR = 0;           // movement rows taken on the SQL route

    bool debugging() const { return DEBUG; }
    // Callers test debugging() themselves as well, so that the text of the line is not built when
    // tracing is off.
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    void CREAQCAD() {
        const std::string qcad = rt::num_text(GLO.QCAD.records());
        if (debugging()) debug("INICIA Creaqcad Records(glo:qcad) " + qcad);
        if (debugging()) debug(" Entrar cadcola Records(glo:qcad) " + qcad);
        std::string statement;
        // QCADL is still empty here, so with entries in GLO.QCAD it shares the list kept for this
        // grouping; otherwise the concepts are read from CAD, which run() opens first.
        if (!basis::load_concepts(AGRUPACION, QCADL, statement)) coded_stop();
    }

    // One line of the movement or the novelties; a concept outside the grouping adds
    // nothing.
    void SUMAR(std::string_view concept_code, double valor, double horas) {
        // The percentage and sign come from the grouping's line, not from the movement: 200000 and
        // 8 hours at 50 percent with sign "-" take 100000 off the value and 4 off the hours.
        const basis::GroupingLine* line = W_BASE.add(QCADL, concept_code, valor, horas);
        if (!line) return;
        if (debugging())
            debug("   --CONCEPTO " + std::string(concept_code) + " PORCENTAJE " +
                  rt::num_text(line->PORCENT) + " SIGNO " + line->SIGNO + " loc:valor " +
                  rt::num_text(valor) + " w_Base_V$ " + rt::num_text(W_BASE.VALOR) + " w_Base_H$ " +
                  rt::num_text(W_BASE.HORAS));
    }

    // The period's conditions of the novelties, each after " AND ".
    std::string period_filter(const char* prefix) const {
        const std::string p(prefix);
        // The text starts with " AND ", so the statement it is added to must already have a
        // condition after its WHERE.
        return " AND " + p + ".TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " + p +
               ".CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " + p +
               ".ANO = " + FNSQLFMT(GLO.ANO) + " AND " + p + ".MES = " + FNSQLFMT(GLO.MES) +
               " AND " + p + ".PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " + p +
               ".EMPLEADO = " + FNSQLFMT(EMPLEADO);
    }

    void REV_QMLQ() {
        // Entries are summed as they stand, with no test of employee, period or status, so the
        // queue must already hold just the rows this base should count.
        for (const QmlqEntry& e : GLO.QMLQ.entries()) SUMAR(e.CONCEPTO.str(), e.VALOR, e.HORAS);
    }

    void REV_MLQ() {
        const std::string convenio = GLO.CONVENIO.str();
        const std::string cnsempz = rt::num_text(EMPZ.CNSEMPZ);
        if (debugging())
            debug("--REV_MLQ GLO:CONVENIO " + convenio + " Tbc:Concepto " + TBC.CONCEPTO.str() +
                  " GLO:CONVENIO " + convenio + " EMPZ:CNSEMPZ " + cnsempz);
        // Only row numbers are selected; each full row is read by key further down.
        std::string statement =
            "Select MLQ.CNSMLQ FROM MLQ WHERE MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
            "MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
            "MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + "MLQ.MES = " + FNSQLFMT(GLO.MES) +
            " AND " + "MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
            "MLQ.EMPLEADO = " + FNSQLFMT(EMPLEADO);
        if (!GLO.CONVENIO.blank()) {
            if (debugging())
                debug("--GLO:CONVENIO " + convenio + " Tbc:Concepto " + TBC.CONCEPTO.str() +
                      " NvnSinCnv " + NVNSINCNV + " GLO:CONVENIO " + convenio + " EMPZ:CNSEMPZ " +
                      cnsempz);
            // NVNSINCNV is already clipped and upper-cased, so "s" lifts the restriction too. Any
            // other text, blank included, keeps the base to the current agreement and contract
            // number.
            if (NVNSINCNV != "S") {
                statement = rt::clip(statement) + " AND " +
                            " MLQ.CONVENIO = " + FNSQLFMT(GLO.CONVENIO) + " AND " +
                            " MLQ.CNSEMPZ  = " + FNSQLFMT(EMPZ.CNSEMPZ);
            }
        }
        statement = rt::clip(statement);
        if (debugging()) debug("--FILTRADO " + statement);
        if (!MLQ.send_sql(statement)) coded_stop();
        // All row numbers are gathered before any row is read, because the loop below clears and
        // refills the same MLQ object that delivers the statement's results.
        std::vector<std::int32_t> rows;
        while (MLQ.next()) rows.push_back(MLQ.CNSMLQ);
        for (std::int32_t id : rows) {
            MLQ.clear();
            MLQ.CNSMLQ = id;
            // A row that can no longer be read by its key is skipped and the sum goes on without
            // it.
            if (!MLQ.get(MLQ.MLQLLAVE0)) continue;
            if (debugging())
                debug("antes de CAD_ CONCEPTO " + MLQ.CONCEPTO.str() + " loc:valor " +
                      rt::num_text(MLQ.VALOR) + " loc:horas " + rt::num_text(MLQ.HORAS) +
                      " MLQ:ESTADO " + MLQ.ESTADO.str());
            // A pending deduction ("1") and a row of status "5" are not earned yet.
            const std::string estado = rt::upper(MLQ.ESTADO.clip());
            if (estado == "1" || estado == "5") continue;
            // Counted before the concept is looked up, so rows outside the grouping count as well,
            // while those dropped by status do not.
            ++CONTADOR;
            SUMAR(MLQ.CONCEPTO.str(), MLQ.VALOR, MLQ.HORAS);
        }
        if (CONTADOR == 0) {
            if (debugging()) debug(" No existe MLQ para este filtro " + statement);
        }
    }

    void REV_NVN() {
        // These amounts go into the same sums as the movement, so the base ends up as the two
        // together. Unlike REV_MLQ, no status is tested on the rows.
        std::string statement =
            "Select NVN.CNSNVN FROM NVN  WHERE NVN.OPERACION = " + FNSQLFMT("5") +
            period_filter("NVN");
        // The novelties follow the agreement whatever "NvnSinCnv" says, and carry no
        // contract number to filter on.
        if (!GLO.CONVENIO.blank()) {
            statement += " AND " + std::string(" NVN.CONVENIO = ") + FNSQLFMT(GLO.CONVENIO);
        }
        if (!NVN.send_sql(statement)) coded_stop();
        std::vector<std::int32_t> rows;
        while (NVN.next()) rows.push_back(NVN.CNSNVN);
        for (std::int32_t id : rows) {
            NVN.clear();
            NVN.CNSNVN = id;
            if (!NVN.get(NVN.NVNLLAVE0)) continue;
            SUMAR(NVN.CONCEPTO.str(), NVN.VALOR, NVN.HORAS);
        }
    }

    void TIEMPO() const {
        trace_line(" FIN O_BASELQ" + basis::elapsed_since(HORA_INICIAL) + " Agrupación " +
                   std::string(AGRUPACION) + " w_Base_V$ " + rt::num_text(W_BASE.VALOR) +
                   " w_Base_H$ " + rt::num_text(W_BASE.HORAS));
    }

    // The hours rounded to hundredths of a working day of the payroll type.
    void AJUSTAR_HORAS() {
        // TNM is not read here: the row of the payroll type must already be current when the base
        // is asked for.
        const double horas_dia = TNM.HRS_DIA;
        const double original = W_BASE.HORAS;
        double dias = 0;
        // With no hours per day the days stay 0, so the hours below become 0 too. The trace line
        // is written whatever the debug switches say.
        if (horas_dia == 0) {
            trace_line("O_BASELQ División por cero: TNM:HRS_DIA es 0, días = 0 - Empleado " +
                       rt::clip(EMPLEADO) + " Concepto " + TBC.CONCEPTO.clip());
        } else {
            dias = W_BASE.HORAS / horas_dia;
        }
        // With 8 hours a day, 100.1 hours are 12.5125 days, rounded to 12.51, which gives back
        // 100.08 hours.
        const double dias_redondeados = rt::round_to(dias, 0.01);
        W_BASE.HORAS = dias_redondeados * horas_dia;
        if (debugging())
            debug("DESPUES DE AJUSTAR O_baselq PARA LA AGRUPACION " + std::string(AGRUPACION) +
                  " w_Base_H$ & " + rt::num_text(W_BASE.HORAS) + " DIAS w_Base_d$ " +
                  rt::num_text(dias));
        if (debugging())
            debug("--ORIGINAL w_Base_Hlq$ " + rt::num_text(original) + " w_Base_dR$ " +
                  rt::num_text(dias_redondeados) + " TNM:Hrs_Dia " + rt::num_text(horas_dia) +
                  " GLO:NVNHORAS " + rt::num_text(GLO.NVNHORAS));
    }

    double run() {
        // Reset first, so a call that asks for the value leaves 0 here and not the hours of an
        // earlier call.
        GLO.NVNHORAS = 0;
        DEBUG = number_switch("All:Debug");
        DEBUGALL = number_switch("DebugAll");
        HORA_INICIAL = rt::clock_now();
        if (DEBUG) {
            trace_line("");
            trace_line("INICIA O_baselq PARA LA AGRUPACION " + std::string(AGRUPACION) +
                       " Records(glo:qcad) & " + rt::num_text(GLO.QCAD.records()));
        }
        // Must stay ahead of the next line, which tests GLO.CONVENIO to choose the route; the SQL
        // filters read the same field later.
        drop_agreement_outside_agreements();
        // The queue serves only when there is no agreement and it has entries; an empty queue also
        // leads to the SQL route.
        const bool por_cola = GLO.CONVENIO.blank() && GLO.QMLQ.records() > 0;
        {
            rt::OpenedHere cad(CAD);
            rt::OpenedHere nvn(NVN);
            // The movement table is needed whenever the SQL route is taken, also when an
            // agreement sends a filled result queue there.
            rt::OpenedHere mlq(MLQ, !por_cola);
            NVNSINCNV = text_of("NvnSinCnv", 4);

            CREAQCAD();
            if (debugging())
                debug("--Records(qcadl) " + rt::num_text(QCADL.size()) + " RECORDS(GLO:QMLQ) " +
                      rt::num_text(GLO.QMLQ.records()));
            // An empty grouping reads no movement and no novelties, and the result is 0.
            if (QCADL.empty()) {
                trace_line("En O_baselq Agrupación " + rt::clip(AGRUPACION) +
                           " sin conceptos - Revise para el concepto " + TBC.CONCEPTO.str());
            } else {
                if (debugging()) debug("RECORDS(GLO:QMLQ) " + rt::num_text(GLO.QMLQ.records()));
                if (por_cola) {
                    REV_QMLQ();
                } else {
                    REV_MLQ();
                }
                // Novelties are added on both routes, queue or SQL.
                if (NOVEDADES != 0) REV_NVN();
            }
            if (DEBUGALL) TIEMPO();
        }

        if (HORAS == 0) {
            if (debugging())
                debug("fin O_baselq PARA LA AGRUPACION " + std::string(AGRUPACION) +
                      " w_Base_V$ & " + rt::num_text(W_BASE.VALOR));
            if (debugging()) debug("");
            return W_BASE.VALOR;
        }
        // Stored before the adjustment, so GLO.NVNHORAS keeps the unrounded hours even when the
        // returned figure is rounded.
        GLO.NVNHORAS = W_BASE.HORAS;
        const std::string ajuste = text_of("AjustHrsLQ", 5);
        if (debugging())
            debug("fin O_baselq PARA LA AGRUPACION " + std::string(AGRUPACION) + " w_Base_H$ & " +
                  rt::num_text(W_BASE.HORAS) + " GLO:NVNHORAS " + rt::num_text(GLO.NVNHORAS) +
                  " AjustHrsLQ " + ajuste);
        if (ajuste == "S") AJUSTAR_HORAS();
        return W_BASE.HORAS;
    }
};

}  // namespace

// Each call starts from a new BaseLq with zero sums. A nonzero `hours` returns hours instead of
// value, and a nonzero `novelties` adds the NVN rows.
double O_BASELQ(std::string_view grouping, std::string_view employee, std::uint8_t hours,
                std::uint8_t novelties) {
    BaseLq b;
    b.AGRUPACION = grouping;
    b.EMPLEADO = employee;
    b.HORAS = hours;
    b.NOVEDADES = novelties;
    return b.run();
}
