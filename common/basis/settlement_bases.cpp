// The bases of a concept grouping over the final-settlement lines of one retirement date
// (O_BASELD) and over the novelties of the current period not yet liquidated (O_BASENV).
// Both read the grouping's concepts from CAD on every call, concept by concept; O_BASENV
// reads the employee's novelties of the period once per call and sums them by concept.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/basis/grouping_sum.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/empz.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nvn.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Computes two bases of a concept grouping: one over an employee's final-settlement lines of a
// retirement date, the other over the employee's novelties of the current period. Both walk the
// grouping through for_each_grouping_concept and take sign and percentage from CAD's buffer while
// the callback runs. BaseLd sums inside the callback, with one read of LQD per concept. BaseNv
// only records the concepts there, then reads the list of novelties in one statement and shares
// them out by concept. The two structs share no members, but they depend on global buffers such as
// TBC, GLO, LQE and EMPZ being set beforehand.
std::string up_settlement_bases(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// Looks the variable up for the concept in TBC's buffer, so the same name can give another setting
// when another concept is being calculated.
std::string var(const char* name) {
    return VARCPTGEN(TBC.CONCEPTO, "No", "No", name);
}

// ---- O_BASELD ---------------------------------------------------------------------------

// A settlement and concept met, for the trace.
struct Relq {
    std::string AGRUPACION;
    std::uint8_t INDRELIQ = 0;  // 1: taken from a reliquidation line
    std::uint8_t PAGADO = 0;    // 1: a line of the pair was summed
};

struct BaseLd {
    // The text members are views of the caller's arguments and are valid only while O_BASELD runs.
    std::string_view EMPLEADO;
    rt::Date FECHA;
    std::string_view AGRUPACION;
    std::string_view CONCEPTO_PAGO;
    // 0 returns the value, 2 the days and any other number the hours.
    std::uint8_t TIPO = 0;

    bool DEBUG = false;  // "DebugLQD"
    std::string TOMAESPECIE;
    // Keyed by settlement number and concept. It serves the trace only: a second line of the same
    // pair is still added to SUMAS.
    std::map<std::pair<std::int32_t, std::string>, Relq> QRELQ;
    basis::WeightedSums SUMAS;
    long CONCEPTOS = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    // The employee's lines of the concept in CAD's buffer.
    void SUMAR_LQD() {
        const std::string concept_code = CAD.CONCEPTO.str();
        std::string statement;
        // With a settlement in LQE's buffer only its own lines are read; without one, the lines of
        // all the employee's settlements are read and the retirement date alone selects among
        // them.
        if (LQE.CNS > 0) {
            statement = "SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND " +
                        " LQD.CONCEPTO = " + FNSQLFMT(concept_code) + " AND " +
                        " LQD.CNS_LQE  = " + rt::num_text(LQE.CNS) + " ORDER BY LQD.F_RETIRO";
        } else {
            statement = "SELECT * FROM LQD  WHERE LQD.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND " +
                        "LQD.CONCEPTO = " + FNSQLFMT(concept_code) + " ORDER BY LQD.F_RETIRO";
        }
        if (debugging()) debug("SumarLQD FILTRADO LQD " + statement);
        if (!LQD.send_sql(statement)) {
            // If this call returns, the concept adds nothing and the walk over the grouping
            // continues.
            short_stop();
            return;
        }
        // Copied once before the loop, since sign and percentage are the same for each line of the
        // concept.
        const basis::GroupingLine line{CAD.SIGNO.str(), CAD.PORCENT};
        while (LQD.next()) {
            if (debugging())
                debug(" LQD:F_Retiro " + basis::slashed_date(LQD.F_RETIRO) + " FchRet$ " +
                      basis::slashed_date(FECHA) + " LQD:ESTADO " + LQD.ESTADO.clip() +
                      " LQD:INDRELIQ " + LQD.INDRELIQ.clip() + " LQD:CNS_RELIQ " +
                      rt::num_text(LQD.CNS_RELIQ) + " LQD:CNS_LQE " + rt::num_text(LQD.CNS_LQE));
            // The date must match exactly, and this is checked even when the statement was already
            // limited to one settlement.
            if (LQD.F_RETIRO != FECHA) continue;
            // A line paid in kind counts only when the concept says so.
            if (TOMAESPECIE != "S" && up_settlement_bases(LQD.ESTADO) == "2") continue;

            const bool reliquidation = rt::to_number(LQD.INDRELIQ) == 1;
            // A reliquidation line is filed under CNS_RELIQ and any other line under CNS_LQE, so
            // lines of both kinds can meet in one pair.
            const std::int32_t cnslqe = reliquidation ? LQD.CNS_RELIQ : LQD.CNS_LQE;
            // An existing pair is left as it was, so INDRELIQ tells the kind of the first line
            // met, not of the later ones.
            auto [pair, is_new] =
                QRELQ.try_emplace({cnslqe, LQD.CONCEPTO.clip()},
                                  Relq{CAD.AGRUPACION.str(), std::uint8_t(reliquidation ? 1 : 0)});
            if (is_new) {
                if (debugging())
                    debug(" CreoO QRELQ:CNSLQE " + rt::num_text(cnslqe) + " QRELQ:CONCEPTO " +
                          LQD.CONCEPTO.clip() + (reliquidation ? " rELIQUIDACION " : " NORMAL "));
            }
            if (debugging())
                debug(" ANTES DE SUMA_DEL_LQD POR NORMAL LOC:CNSLQE " + rt::num_text(cnslqe) +
                      " LOC:CONCEPTO " + LQD.CONCEPTO.clip());

            // Works on copies, which leaves the original amounts in LQD's buffer for the trace
            // below.
            double valor = LQD.VALOR, horas = LQD.HORAS, dias = LQD.DIAS_PORC;
            // A reliquidation line computed by the system carries the whole new amount:
            // what it adds is the difference with the settlement it reliquidates.
            if (reliquidation && LQD.MANUAL_.blank()) {
                // With a VALOR of 1200 and a VALOR_RELIQ of 1000 the line adds 200, before sign
                // and percentage. A reliquidation line with text in MANUAL_ does not come through
                // here and adds its full 1200.
                valor = LQD.VALOR - LQD.VALOR_RELIQ;
                horas = LQD.HORAS - LQD.HORAS_RELIQ;
                // No earlier number of days is subtracted here; such a line simply adds none.
                dias = 0;
            }
            if (debugging())
                debug(" CAD:Signo " + CAD.SIGNO.clip() + " LQD:Valor " + rt::num_text(LQD.VALOR) +
                      " LQD:Horas " + rt::num_text(LQD.HORAS) + " cad:porcent " +
                      rt::num_text(CAD.PORCENT) + " lqd:VALOR_RELIQ " +
                      rt::num_text(LQD.VALOR_RELIQ) + " lqd:horas_RELIQ " +
                      rt::num_text(LQD.HORAS_RELIQ));
            // Reached by each line that passed the date and status tests, whether its pair is new
            // or not.
            SUMAS.add(line, valor, horas, dias);
            if (debugging())
                debug(" LQDVALOR$ " + rt::num_text(SUMAS.VALOR) + " LQDhORAS$ " +
                      rt::num_text(SUMAS.HORAS) + " LQDDIAS_PORC$ " + rt::num_text(SUMAS.DIAS) +
                      " LQD:CONCEPTO " + LQD.CONCEPTO.clip());
            if (debugging())
                debug(" LQD:INDRELIQ " + LQD.INDRELIQ.clip() + " lqd:VALOR_RELIQ " +
                      rt::num_text(LQD.VALOR_RELIQ) + " CAD:AGRUPACION " + CAD.AGRUPACION.clip());
            if (is_new) {
                pair->second.PAGADO = 1;
                if (debugging())
                    debug(" ya sumado LOC:CNSLQE " + rt::num_text(cnslqe) + " LOC:CONCEPTO " +
                          LQD.CONCEPTO.clip());
            }
        }
    }

    // Reads the settings, sums concept by concept and picks the result by TIPO. The settings come
    // first because SUMAR_LQD depends on TOMAESPECIE and on the trace switch.
    double run() {
        rt::OpenedHere cad(CAD);
        rt::OpenedHere lqd(LQD);
        rt::OpenedHere vld(VLD);
        DEBUG = rt::to_number(var("DebugLQD")) != 0;
        // Brought to upper case, so a lower-case "s" is accepted as well.
        TOMAESPECIE = up_settlement_bases(rt::first_chars(var("Ldf:TomaEspecie"), 4));
        // Reading the lines overwrites LQD's buffer, so this field is saved here and put back
        // before returning. The other LQD fields are not restored and keep what the last read
        // left.
        const rt::CString<2> manual = LQD.MANUAL_;
        if (debugging())
            debug(" ************** INICIA O_BASELD EMPLEADO " + std::string(EMPLEADO) +
                  " Lqdfecha " + basis::slashed_date(FECHA) + " LqdAgrupacion " +
                  std::string(AGRUPACION) + " Ldf:TomaEspecie " + TOMAESPECIE);
        if (!load_settlement_settings()) short_stop();

        std::string statement;
        // The callback ignores its arguments: SUMAR_LQD takes concept, sign and percentage from
        // CAD, which therefore has to stay on the current concept until the callback returns.
        if (!for_each_grouping_concept(
                AGRUPACION,
                [this](std::string_view, std::string_view, double) {
                    // Counted before the lines are read, so a concept without settlement lines
                    // still shows that the grouping is not empty.
                    ++CONCEPTOS;
                    SUMAR_LQD();
                },
                statement, false)) {
            short_stop();
        }
        // Not an early exit: the function goes on to restore MANUAL_ and returns a sum of 0.
        if (CONCEPTOS == 0) {
            trace_line("En O_baseld Agrupacion " + std::string(AGRUPACION) + " del " +
                       std::string(CONCEPTO_PAGO) + " Sin Conceptos - Revise");
        }
        if (debugging())
            debug("INICIA verifica_cola_reli RECORDS(QRELQ) " +
                  rt::num_text(static_cast<long>(QRELQ.size())));
        // Affects the trace only; the sums are already final.
        for (const auto& [key, relq] : QRELQ) {
            if (relq.PAGADO) {
                if (debugging())
                    debug(" CreoO QRELQ:CNSLQE " + rt::num_text(key.first) + " QRELQ:CONCEPTO " +
                          key.second + " YA SUMADO ");
            }
        }
        LQD.MANUAL_ = manual;
        if (debugging())
            debug("FINAL O_baseld Agrupacion " + std::string(AGRUPACION) + " del LqdEmpleado " +
                  rt::clip(EMPLEADO) + " LDVVlrLQD$ " + rt::num_text(SUMAS.VALOR) + " LDVHrsLQD$ " +
                  rt::num_text(SUMAS.HORAS));
        if (TIPO == 0) return SUMAS.VALOR;
        if (TIPO == 2) return SUMAS.DIAS;
        return SUMAS.HORAS;
    }
};

// ---- O_BASENV ---------------------------------------------------------------------------

struct BaseNv {
    std::string_view AGRUPACION;
    std::string_view EMPLEADO;
    // Any value other than 0 asks for the hours instead of the value.
    std::uint8_t HORAS = 0;

    // "S" in NVNSINCNV drops the agreement filter, and "S" in NVNSINNVP leaves the pending
    // novelties out.
    std::string NVNSINCNV, NVNSINNVP;
    bool DEBUG = false;     // "NvnDebug"
    bool DEBUGALL = false;  // "DebugAll": the timing line
    rt::Time HORA_INICIAL;
    basis::WeightedSums SUMAS;
    // Separates an empty grouping, which is reported, from one whose concepts have no novelties,
    // which returns 0 without a message.
    long CONCEPTOS = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    // A concept of the grouping as CAD gave it, in the grouping's order.
    struct Visited {
        std::string CONCEPTO;
        basis::GroupingLine LINE;
    };
    // Filled completely by the callback in run before LEER_NVN builds its list from it.
    std::vector<Visited> VISITADOS;
    // The employee's novelties of the current period of the grouping's concepts, read in
    // one statement in the order the concept's own statement gave them: each concept takes
    // its own from here, its code compared as the database compares it (case and trailing
    // blanks aside).
    std::vector<std::pair<std::string, std::int32_t>> NOVEDADES;

    // Needs at least one concept, because an empty list would produce "IN ()", which is not valid
    // SQL; run checks this first. Returns false when the statement fails.
    bool LEER_NVN() {
        std::string concepts;
        // Views into the strings of VISITADOS, which must not change while the list is being
        // built.
        std::vector<std::string_view> listed;
        for (const Visited& v : VISITADOS) {
            // Codes that differ only in case are listed once, so "A1" and "a1" give one item.
            // VISITADOS keeps both, and SUMAR_NVN runs for each of them.
            if (std::any_of(listed.begin(), listed.end(),
                            [&](std::string_view l) { return rt::same_upper(l, v.CONCEPTO); }))
                continue;
            listed.push_back(v.CONCEPTO);
            if (!concepts.empty()) concepts += ",";
            concepts += FNSQLFMT(v.CONCEPTO);
        }
        std::string statement =
            "Select NVN.CNSNVN,NVN.CONCEPTO from NVN  WHERE NVN.ANO = " + FNSQLFMT(GLO.ANO) +
            " AND " + "NVN.MES = " + FNSQLFMT(GLO.MES) + " AND " +
            "NVN.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
            "NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
            "NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
            "NVN.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND " + "NVN.CONCEPTO IN (" + concepts + ")";
        // Restricts the rows to the agreement in force and to the contract number in EMPZ's
        // buffer. A blank agreement adds no condition, so novelties of any agreement are then
        // read.
        if (!GLO.CONVENIO.blank() && NVNSINCNV != "S") {
            statement += " AND  NVN.CONVENIO = " + FNSQLFMT(GLO.CONVENIO) + " AND " +
                         " NVN.CNSEMPZ  = " + FNSQLFMT(EMPZ.CNSEMPZ);
        }
        if (debugging()) debug(" FILTRADO NVN " + statement);
        if (!NVN.send_sql(statement)) return false;
        while (NVN.next()) NOVEDADES.emplace_back(NVN.CONCEPTO.clip(), NVN.CNSNVN);
        return true;
    }

    // The employee's novelties of the current period of one concept of the grouping.
    void SUMAR_NVN(const Visited& visited) {
        // Only identifiers are collected here, because the list read holds just the id and the
        // concept; amounts and status come from the full row fetched below.
        std::vector<std::int32_t> ids;
        for (const auto& [code, id] : NOVEDADES)
            if (rt::same_upper(code, visited.CONCEPTO)) ids.push_back(id);
        const basis::GroupingLine& line = visited.LINE;
        for (std::int32_t id : ids) {
            // Clears the buffer so that nothing of the previous novelty remains, then sets the id
            // as the key for the fetch.
            NVN.clear();
            NVN.CNSNVN = id;
            // A novelty whose row is not found is skipped without a message.
            if (!NVN.get(NVN.NVNLLAVE0)) continue;
            if (debugging())
                debug(" NVN:CONCEPTO " + NVN.CONCEPTO.clip() + " NVN:HORAS " +
                      rt::num_text(NVN.HORAS) + " NVN:VALOR " + rt::num_text(NVN.VALOR) +
                      " NVN:OPERACION " + NVN.OPERACION.clip() + " CAD:Signo  " +
                      rt::clip(line.SIGNO) + " CAD:Porcent  " + rt::num_text(line.PORCENT) +
                      " NvnSinNVP " + NVNSINNVP);
            // Novelties to pay (blank) and pending ones ("2"); the pending ones are left
            // out only with an upper-case "S".
            const std::string operation = up_settlement_bases(NVN.OPERACION);
            if (operation == "2") {
                if (NVNSINNVP == "S") continue;
            } else if (!operation.empty()) {
                // Any status other than blank or "2" leaves the novelty out, whatever the settings
                // say.
                continue;
            }
            // Sign and percentage are the ones copied when the concept was visited, since CAD's
            // buffer has moved on by now.
            SUMAS.add(line, NVN.VALOR, NVN.HORAS);
        }
        if (debugging())
            debug(" NVN:CONCEPTO " + NVN.CONCEPTO.clip() + " NVN:HORAS " + rt::num_text(NVN.HORAS) +
                  " NVN:VALOR " + rt::num_text(NVN.VALOR) + " w_Base_V$ " +
                  rt::num_text(SUMAS.VALOR) + " w_Base_H$ " + rt::num_text(SUMAS.HORAS));
    }

    // The time is counted from HORA_INICIAL, which run sets after reading the variables, so their
    // lookup is not included.
    void TIEMPO() const {
        trace_line(" FIN O_BASENV" + basis::elapsed_since(HORA_INICIAL) + " Agrupacion " +
                   std::string(AGRUPACION) + " w_Base_V$ " + rt::num_text(SUMAS.VALOR) +
                   " w_Base_H$ " + rt::num_text(SUMAS.HORAS));
    }

    // The work sits in an inner block so that the OpenedHere objects for CAD and NVN are destroyed
    // before the timing line is written and the result chosen.
    double run() {
        {
            rt::OpenedHere cad(CAD);
            rt::OpenedHere nvn(NVN);
            // Stands ahead of LEER_NVN, whose filter tests GLO.CONVENIO, so the filter sees the
            // agreement as this call leaves it.
            drop_agreement_outside_agreements();
            NVNSINCNV = up_settlement_bases(rt::first_chars(var("NvnSinCnv"), 4));
            DEBUG = rt::to_number(var("NvnDebug")) != 0;
            // Only the upper-case letter counts here.
            NVNSINNVP = rt::clip(rt::first_chars(var("NvnSinNVP"), 4));
            DEBUGALL = rt::to_number(var("DebugAll")) != 0;
            HORA_INICIAL = rt::clock_now();

            std::string statement;
            // The grouping's concepts first, then their novelties in one read.
            if (!for_each_grouping_concept(
                    AGRUPACION,
                    [this](std::string_view, std::string_view, double) {
                        ++CONCEPTOS;
                        // Copies the concept and its line out of CAD's buffer, which the next step
                        // of the walk reuses.
                        VISITADOS.push_back({CAD.CONCEPTO.clip(),
                                             basis::GroupingLine{CAD.SIGNO.str(), CAD.PORCENT}});
                    },
                    statement, false)) {
                coded_stop();
            }
            if (!VISITADOS.empty()) {
                // If the stop returns after a failed read, NOVEDADES is empty and the loop below
                // adds nothing.
                if (!LEER_NVN()) coded_stop();
                for (const Visited& v : VISITADOS) SUMAR_NVN(v);
            }
        }
        if (DEBUGALL) TIEMPO();
        if (CONCEPTOS > 0) return HORAS != 0 ? SUMAS.HORAS : SUMAS.VALOR;
        trace_line(" Para el concepto " + TBC.CONCEPTO.str() + " Agrupación para O_baseNV " +
                   std::string(AGRUPACION) + " sin conceptos - Revise");
        return 0;
    }
};

}  // namespace

// The paying concept is used only in the message about a grouping without concepts; it does not
// influence the sum.
double O_BASELD(std::string_view employee, rt::Date retirement, std::string_view grouping,
                std::string_view paying_concept, std::uint8_t kind) {
    BaseLd b;
    b.EMPLEADO = employee;
    b.FECHA = retirement;
    b.AGRUPACION = grouping;
    b.CONCEPTO_PAGO = paying_concept;
    b.TIPO = kind;
    return b.run();
}

// Takes no period or payroll: year, month, period, type and class are read from GLO, which must
// describe the current period before the call.
double O_BASENV(std::string_view grouping, std::string_view employee, std::uint8_t hours) {
    BaseNv b;
    b.AGRUPACION = grouping;
    b.EMPLEADO = employee;
    b.HORAS = hours;
    return b.run();
}
