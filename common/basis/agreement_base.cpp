// The base of a concept grouping for payroll by agreements over a date range: the periods
// the agreement's settings select, the movement of those periods restricted to the
// agreement's structure, and the settlement lines of the range.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/basis/grouping_sum.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/ccov.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Adds up what a concept grouping is worth under an agreement, as a value or as hours. One object
// holds a whole call: run() reads the settings, selects the payroll periods, loads the grouping's
// concepts, turns the agreement's structure into SQL conditions, then sums the movement and, if
// the settings ask for it, the settlement lines. Both sources pass through SUMAR() into the same
// totals. The order matters, since the periods, concepts and conditions found first are what the
// later reads are limited by. The agreement and the current period come from GLO, and the payroll
// from the EMPV and EMP buffers.
std::string up_agreement_base(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// The condition each structure dimension of an agreement puts on the movement and, where
// the settlement lines carry it, on those lines.
struct StructureKind {
    const char* kind;
    const char* movement;
    const char* settlement;  // null: the lines are not restricted by it
};
// Each condition ends in an equals sign because the formatted code is appended straight after it.
// Producto is recognised but has no condition on either side, so a structure row of that kind
// restricts nothing. A new dimension needs only an entry here, with nullptr on the side that must
// not be restricted.
constexpr StructureKind kStructureKinds[] = {
    {"Area", "  MLQ.AREA     = ", "  LQD.AREA     = "},
    {"Depto", "  MLQ.DPTO     = ", "  LQD.DPTO     = "},
    {"Oficio", "  MLQ.OFICIO   = ", nullptr},
    {"Ccosto", "  MLQ.CCOSTO   = ", "  LQD.CCOSTO     = "},
    {"RelacionSindical", "  MLQ.REL_SINDICAL  = ", nullptr},
    {"RelacionLaboral", "  MLQ.REL_LABORAL   = ", nullptr},
    {"Grupo", "  MLQ.GRUPO     = ", "  LQD.GRUPO     = "},
    {"Subgrupo", "  MLQ.SUBGRUPO     = ", "  LQD.SUBGRUPO     = "},
    {"Ubicacion", "  MLQ.UBICACION     = ", "  LQD.UBICACION     = "},
    {"NIVEL", "  MLQ.NIVEL     = ", "  LQD.NIVEL    = "},
    {"SUCURSAL", "  MLQ.SUC_CIA     = ", nullptr},
    {"SECCION", "  MLQ.SECCION     = ", "  LQD.SECCION     = "},
    {"Producto", nullptr, nullptr},
    {"Proyecto", "  MLQ.PROYECTO     = ", "  LQD.PROYECTO   = "},
    {"TipoNomina", "  MLQ.TIPO_NOM     = ", nullptr},
    {"ClaseNomina", "  MLQ.CLASE_NOM     = ", nullptr},
    {"ClaseEmpleado", "  MLQ.CLASE_EMP     = ", nullptr},
    {"ContratoTrabajo", "  MLQ.TP_CONTR     = ", nullptr},
    {"Division", "  MLQ.DIVISION     = ", nullptr},
    {"Subdivision", "  MLQ.SUBDIVISION     = ", nullptr},
};

// One CPR row copied out of the table's buffer, so that the selection runs after the read has
// finished and does not depend on what the buffer holds then.
struct AgreementBaseCandidate {
    std::string TIPO_NOM, CLASE_NOM;
    basis::PeriodKey key;
    rt::Date F_INI, F_FIN;
};

// The inputs are set by O_BASEMLQCNV() and the rest is filled by run(). AGRUPACION and EMPLEADO
// are views into the caller's text, which must outlive the object. An EMPLEADO without a value
// means every employee of the agreement in the movement read, which is not the same as an empty
// code.
struct BaseMlqCnv {
    std::string_view AGRUPACION;
    rt::Date DESDE, HASTA;
    std::uint8_t TIPO = 0;
    std::optional<std::string_view> EMPLEADO;

    bool DEBUG = false;  // "BRAM:BaseMlqCNV"
    // TIPOLIQ decides how selected() picks periods, REVLQE how header_counts() picks settlements,
    // LIQLQE whether settlements are read at all, and LIQESP whether movement of status 2 is taken
    // too. CPTO_BAS is the concept under which TIPOLIQ and REVLQE are looked up.
    rt::String<4> LIQLQE, CPTO_BAS, LIQESP, TIPOLIQ, REVLQE;
    // Used as an ordered set: the bool is not read. MOVIMIENTO() takes the first and last keys as
    // the bounds of its statement, so the order of the keys has to agree with the order of their
    // joined text.
    std::map<basis::PeriodKey, bool> QCPRL;  // the selected periods, in key order
    basis::ConceptList QCADL;
    basis::WeightedSums SUMAS;
    // Both filters are conditions joined by OR, without outer parentheses, so whoever appends one
    // to a statement must add them. An empty filter means no restriction.
    std::string FILTRO_MLQ;  // the agreement's structure on the movement
    std::string FILTRO_LQD;  // and on the settlement lines

    bool debugging() const { return DEBUG; }
    // Callers test debugging() before building the line as well, which spares the text work inside
    // the row loops when tracing is off.
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    std::string employee() const { return EMPLEADO ? std::string(*EMPLEADO) : std::string(); }

    // ---- Settings ------------------------------------------------------------------------
    void LEER_PARAMETROS() {
        DEBUG = rt::to_number(LEERVSV("BRAM:BaseMlqCNV", 0, "Debug de la funcion o_BaseMLQcnv ",
                                      "Numerica", "0")) != 0;
        LIQLQE = LEERVSV("BRAM:BaseMlqCNVLQE", 0, "Genera base del LQE para o_BaseMLQcnv ",
                         "Numerica", "S");
        // Has to be read before TIPOLIQ and REVLQE, whose agreement lookups below are made under
        // this concept.
        CPTO_BAS =
            LEERVSV("LCV:Cpto_Bas", 0, "Concepto Base Parametrizacion", "Alfanumerica", "0001");
        LIQESP = LEERVSV("LCV:LIQESP", 0, "Liquida concepto en especie", "Alfanumerica", "");
        // Here the general setting comes first and the one of the agreement and the current
        // concept only fills a blank. TIPOLIQ and REVLQE go the other way round: the agreement's
        // own value wins and the general setting is the fallback.
        if (LIQESP.blank()) LIQESP = VARCPTVGEN(GLO.CONVENIO, TBC.CONCEPTO, "LCV:LIQESP", 0);
        TIPOLIQ = VARCPTVGEN(GLO.CONVENIO, CPTO_BAS.clip(), "LCV:TIPOLIQ", 0);
        if (TIPOLIQ.blank()) {
            TIPOLIQ = LEERVSV("LCV:TIPOLIQ", 0, "Forma de Liquidacion Convenio P-Periodo ",
                              "Alfanumerica", "N");
        }
        REVLQE = VARCPTVGEN(GLO.CONVENIO, CPTO_BAS.clip(), "LCV:RevLQE", 0);
        if (REVLQE.blank()) {
            REVLQE = LEERVSV("LCV:RevLQE", 0,
                             "Revisa periodo de acumulación definitivas N-Normal A- Acumulados",
                             "Alfanumerica", "N");
        }
    }

    // ---- Periods ---------------------------------------------------------------------------
    // The periods of the contract's payroll over the years the range and the current period
    // lie in. They are this call's own list: the run's period cache is left as it is, for
    // the other bases that read it.
    std::vector<AgreementBaseCandidate> CARGAR_PERIODOS() {
        std::vector<AgreementBaseCandidate> out;
        // The years are widened to take in the current one, because form P selects the current
        // period even when it lies outside the range. A range from 2021 to 2022 with 2024 as the
        // current year loads 2021 to 2024. A start date whose year is 0 takes the current year as
        // its lower bound, and a current year that is not positive changes nothing.
        long first_year = rt::year_of(DESDE), last_year = rt::year_of(HASTA);
        const long current_year = static_cast<long>(rt::to_number(GLO.ANO));
        if (current_year > 0) {
            if (first_year == 0 || current_year < first_year) first_year = current_year;
            if (current_year > last_year) last_year = current_year;
        }
        const std::string statement =
            " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMPV.TIPO_NOM.clip()) +
            " AND " + " CPR.CLASE_NOM = " + FNSQLFMT(EMPV.CLASE_NOM.clip()) + " AND " +
            " CPR.ANO >= " + FNSQLFMT(rt::format_number(static_cast<double>(first_year), "@N04")) +
            " AND " +
            " CPR.ANO <= " + FNSQLFMT(rt::format_number(static_cast<double>(last_year), "@N04")) +
            " ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO";
        if (debugging()) debug(" FILTRADO CPR " + statement);
        if (!CPR.send_sql(statement)) {
            // The list is still empty here, so run() ends with 0 as it does when no period
            // matches.
            coded_stop(" CPR ");
            return out;
        }
        while (CPR.next()) {
            out.push_back({CPR.TIPO_NOM.clip(),
                           CPR.CLASE_NOM.clip(),
                           {CPR.ANO.clip(), CPR.MES.clip(), CPR.PERIODO.clip()},
                           CPR.F_INI,
                           CPR.F_FIN});
        }
        return out;
    }

    // Form P takes the current period alone and ignores the range. Form M and the default differ
    // only at the upper end: for a range ending on the 1st, a period that starts that day is taken
    // by M and left out by the default. Both leave out a period that ends on the very day the
    // range starts.
    bool selected(const AgreementBaseCandidate& c) const {
        const std::string form = up_agreement_base(TIPOLIQ);
        if (form == "P") {
            return c.key.ANO == GLO.ANO.clip() && c.key.MES == GLO.MES.clip() &&
                   c.key.PRD == GLO.PRD.clip();
        }
        if (form == "M") return c.F_INI <= HASTA && c.F_FIN > DESDE;
        // A range of one day needs its own test with both ends included. With the strict
        // comparisons below, a period from the 1st to the 15th would be missed for a range of just
        // the 1st, or of just the 15th.
        if (DESDE == HASTA) return c.F_INI <= DESDE && DESDE <= c.F_FIN;
        return c.F_INI < HASTA && c.F_FIN > DESDE;
    }

    void SELECCIONAR_PERIODOS() {
        // The candidates were fetched by the payroll type and class in EMPV and stay only if they
        // also match those in EMP, ignoring case. Both buffers must therefore be loaded before the
        // call.
        QCPRL.clear();
        const std::string tipo = up_agreement_base(EMP.TIPO_NOM),
                          clase = up_agreement_base(EMP.CLASE_NOM);
        if (debugging()) debug(" CPRCOLA LCV:TIPOLIQ " + TIPOLIQ.clip());
        for (const AgreementBaseCandidate& c : CARGAR_PERIODOS()) {
            if (up_agreement_base(c.TIPO_NOM) != tipo || up_agreement_base(c.CLASE_NOM) != clase)
                continue;
            if (debugging())
                debug(" F_INI " + basis::slashed_date(DESDE) + " F_FIN " +
                      basis::slashed_date(HASTA) + " cpr:f_ini " + basis::slashed_date(c.F_INI) +
                      " cpr:f_fin " + basis::slashed_date(c.F_FIN));
            if (!selected(c)) continue;
            // emplace() reports false for a key already present, so a repeated period is neither
            // added nor traced twice.
            if (QCPRL.emplace(c.key, true).second) {
                if (debugging())
                    debug(" ADD QCPRL QCPRL:ANO " + c.key.ANO + " QCPRL:mes " + c.key.MES +
                          " qcpr:PRD " + c.key.PRD);
            }
        }
        if (debugging())
            debug(" CPRARCHIV RECORDS(QCPRL) " + rt::num_text(static_cast<long>(QCPRL.size())));
    }

    // ---- The agreement's structure ------------------------------------------------------------
    void FILTROS_ESTRUCTURA() {
        // Cleared first because the loop below appends. For an agreement with one Area row and one
        // Oficio row, the movement filter becomes two alternatives, while the settlement filter
        // holds the area alone.
        FILTRO_MLQ.clear();
        FILTRO_LQD.clear();
        const std::string statement =
            "SELECT * FROM CCOV  WHERE  CCOV.CONVENIO = " + FNSQLFMT(GLO.CONVENIO) +
            " ORDER BY CCOV.CODIGO";
        if (!CCOV.send_sql(statement)) {
            coded_stop(" CCOV ");
            return;
        }
        while (CCOV.next()) {
            const std::string kind = up_agreement_base(CCOV.INDICE);
            for (const StructureKind& k : kStructureKinds) {
                // The row's kind was put in capitals above and the table's names are in mixed
                // case, so they are raised here before comparing. A kind that matches no entry
                // adds no condition.
                if (rt::upper(k.kind) != kind) continue;
                const std::string code = FNSQLFMT(CCOV.DATOINDICE);
                // A line in any of the agreement's structure codes counts: the codes of
                // one agreement are alternatives, for the movement and the lines alike.
                if (k.movement) {
                    FILTRO_MLQ +=
                        (FILTRO_MLQ.empty() ? "" : " OR ") + std::string(k.movement) + code;
                }
                if (k.settlement) {
                    FILTRO_LQD +=
                        (FILTRO_LQD.empty() ? "" : " OR ") + std::string(k.settlement) + code;
                }
                break;
            }
        }
        if (debugging()) debug(" loc:filtradoTccov " + FILTRO_MLQ);
    }

    void SUMAR(std::string_view concept_code, double valor, double horas, const char* what) {
        // The statements do not filter by concept, so this is where lines outside the grouping
        // drop out: no grouping line comes back for them. QCADL must be loaded before the first
        // call.
        const basis::GroupingLine* line = SUMAS.add(QCADL, concept_code, valor, horas);
        if (!line) return;
        if (debugging())
            debug(std::string(" SUMANDO ") + what + " CONCEPTO " + std::string(concept_code) +
                  " QCADL:Signo " + line->SIGNO + " VALOR " + rt::num_text(valor) + " LOC:HORAS " +
                  rt::num_text(horas) + " QCADL:Porcent " + rt::num_text(line->PORCENT) +
                  " WVALOR$ " + rt::num_text(SUMAS.VALOR) + " WHORAS$ " +
                  rt::num_text(SUMAS.HORAS));
    }

    // ---- Movement ----------------------------------------------------------------------------
    void MOVIMIENTO() {
        const bool agreements = rt::to_number(GLO.IND_CONVENIO) == 1;
        if (debugging())
            debug(" PERIODO records(glo:QMLQ) " + rt::num_text(GLO.QMLQ.records()) +
                  " omitTeD(6) " + rt::num_text(EMPLEADO ? 0 : 1));
        if (debugging())
            debug(" GLO:CONVENIO " + GLO.CONVENIO.clip() + " GLO:IND_CONVENIO " +
                  GLO.IND_CONVENIO.clip());
        // The queue replaces the table only when no agreement is being computed. Its entries are
        // added as they stand, without the period, status and structure conditions that the
        // statement below carries.
        if (!agreements && GLO.QMLQ.records() > 0) {
            for (const QmlqEntry& e : GLO.QMLQ.entries()) {
                SUMAR(e.CONCEPTO.str(), e.VALOR, e.HORAS, "QMLQ");
            }
            return;
        }
        // The operator that joins text in SQL is taken from GLO, so the same statement can be
        // built for different databases. Year, month and period are joined into one text to be
        // compared with the joined keys of the selected periods.
        const std::string op = rt::clip(GLO.DRIVERPEGAR.str());
        const std::string period = " MLQ.ANO " + op + " MLQ.MES " + op + " MLQ.PERIODO ";
        std::string statement;
        if (EMPLEADO) {
            statement = "Select * FROM MLQ  WHERE  MLQ.EMPLEADO = " + FNSQLFMT(*EMPLEADO);
        } else {
            // Every employee under the agreement, each movement row once however many
            // contracts under it the employee has.
            statement =
                "Select * FROM MLQ  WHERE  MLQ.EMPLEADO IN (SELECT EMPV.EMPLEADO FROM "
                "EMPV WHERE EMPV.CONVENIO = " +
                FNSQLFMT(GLO.CONVENIO) + ")";
        }
        // begin() and rbegin() need at least one selected period, which run() makes sure of before
        // calling. The bounds only narrow the read: with periods 01 and 03 of a month selected,
        // rows of 02 come back too and are dropped by the lookup in the loop.
        statement += " AND " + period + ">= " + FNSQLFMT(QCPRL.begin()->first.joined()) + " AND " +
                     period + "<= " + FNSQLFMT(QCPRL.rbegin()->first.joined());
        if (up_agreement_base(LIQESP) != "S") {
            statement += " AND " + std::string(" MLQ.ESTADO  = ") + FNSQLFMT(" ");
        } else {
            statement += " AND " + std::string(" MLQ.ESTADO   IN (") + FNSQLFMT(" ") + "," +
                         FNSQLFMT("2") + ") ";
        }
        if (agreements)
            statement += " AND " + std::string(" MLQ.CONVENIO = ") + FNSQLFMT(GLO.CONVENIO);
        // AND binds tighter than OR, so without the parentheses every alternative after the first
        // would escape the employee, period and status conditions.
        if (!rt::clip(FILTRO_MLQ).empty()) statement += " AND (" + FILTRO_MLQ + ")";
        if (debugging()) debug(" --FILTRADO MLQ " + statement);
        if (!MLQ.send_sql(statement)) {
            coded_stop_with_statement(" MLQ ", statement);
            return;
        }
        while (MLQ.next()) {
            if (debugging())
                debug(" MLQ:ANO " + MLQ.ANO.clip() + " MLQ:MES " + MLQ.MES.clip() +
                      " MLQ:PERIODO " + MLQ.PERIODO.clip());
            // Keeps just the rows of periods actually selected, since the statement's bounds also
            // let through those lying between them.
            if (!QCPRL.count({MLQ.ANO.clip(), MLQ.MES.clip(), MLQ.PERIODO.clip()})) continue;
            SUMAR(MLQ.CONCEPTO.str(), MLQ.VALOR, MLQ.HORAS, "MLQ");
        }
    }

    // ---- Settlement lines --------------------------------------------------------------------
    bool header_counts() const {
        // Normally the settlement's date must fall in the range, both ends included. With REVLQE
        // set to A the dates are not looked at: the settlement counts when its accumulation period
        // is one of those selected, even if it was settled after the range ended.
        if (up_agreement_base(REVLQE) != "A") return DESDE <= LQE.F_LIQ && LQE.F_LIQ <= HASTA;
        const std::string acum = LQE.PER_PRO_ACUM.clip();
        for (const auto& [key, unused] : QCPRL) {
            if (key.joined() == acum) return true;
        }
        return false;
    }

    void DEFINITIVAS() {
        rt::OpenedHere lqe(LQE);
        rt::OpenedHere lqd(LQD);
        const std::string who = FNSQLFMT(employee());
        // Status 2 is required of the header here, while the loop over the lines skips those whose
        // own status is 2: the two fields carry different meanings.
        const std::string statement = " SELECT * FROM LQE  WHERE  LQE.EMPLEADO = " + who + " AND " +
                                      " LQE.ESTADO   = " + FNSQLFMT("2") + " ORDER BY LQE.F_LIQ";
        if (debugging()) debug(" FILTRADO LQE " + statement);
        if (!LQE.send_sql(statement)) {
            write_stop(rt::error_text() + " LQE " + rt::driver_message());
            return;
        }
        while (LQE.next()) {
            const bool counts = header_counts();
            if (debugging())
                debug(" RECORDS(QCPRL) " + rt::num_text(static_cast<long>(QCPRL.size())) +
                      " LQE:PER_PRO_ACUM " + LQE.PER_PRO_ACUM.clip() + " ENCONTRO# " +
                      rt::num_text(counts ? 1 : 0));
            if (!counts) continue;
            // Tied to the header by its number, so the LQE buffer must still hold the current
            // header here and in the retirement date comparison below.
            std::string lines = " SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + who + " AND " +
                                " LQD.CNS_LQE = " + rt::num_text(LQE.CNS);
            if (!FILTRO_LQD.empty()) lines += " AND (" + FILTRO_LQD + ")";
            lines += " ORDER BY LQD.F_RETIRO";
            if (debugging()) debug(" loc:filtraLQD " + lines);
            if (!LQD.send_sql(lines)) {
                write_stop(rt::error_text() + " LQD " + rt::driver_message());
                // A failed read of one settlement's lines skips that settlement, and the next
                // headers are still taken.
                continue;
            }
            while (LQD.next()) {
                if (debugging())
                    debug(" EMPLEADO " + LQD.EMPLEADO.clip() + " LQD:F_Retiro " +
                          basis::slashed_date(LQD.F_RETIRO) + " LQE:F_Retiro " +
                          basis::slashed_date(LQE.F_RETIRO) + " CONCEPTO " + LQD.CONCEPTO.clip() +
                          " VALOR " + rt::num_text(LQD.VALOR) + " ESTADO " + LQD.ESTADO.clip() +
                          " AGRUPACION " + std::string(AGRUPACION));
                // Lines paid in kind are never taken here; a reliquidation line counts
                // at its full value.
                if (LQD.F_RETIRO != LQE.F_RETIRO || up_agreement_base(LQD.ESTADO) == "2") continue;
                // Reached only by lines with the same retirement date as their header.
                SUMAR(LQD.CONCEPTO.str(), LQD.VALOR, LQD.HORAS, "LQD");
            }
        }
        if (debugging())
            debug(" DESPUES DE SUMA LQD WVALOR$ " + rt::num_text(SUMAS.VALOR) + " WHORAS$ " +
                  rt::num_text(SUMAS.HORAS));
    }

    double run() {
        // Comes first because it sets the debug flag the traces test and the forms the period
        // selection depends on.
        LEER_PARAMETROS();
        rt::OpenedHere cad(CAD);
        rt::OpenedHere mlq(MLQ);
        rt::OpenedHere wdum(WDUM);
        rt::OpenedHere cpr(CPR);
        rt::OpenedHere ccov(CCOV);
        if (debugging())
            debug("----- INICIA O_BASEMLQCNV DEL " + basis::slashed_date(DESDE) + " AL " +
                  basis::slashed_date(HASTA) + " LCV:Cpto_Bas " + CPTO_BAS.clip() +
                  " BRAM:BaseMlqCNVLQE " + LIQLQE.clip() + " PERIODO GLO " + GLO.ANO + GLO.MES +
                  GLO.PRD + " LOC:LIQESP " + LIQESP.clip() + " LCV:LIQESP " + LIQESP.clip() +
                  " TBC:CONCEPTO " + TBC.CONCEPTO.clip());
        if (debugging())
            debug(" GLO:CONVENIO " + GLO.CONVENIO.clip() + " LCV:Cpto_Bas " + CPTO_BAS.clip() +
                  " LCV:TIPOLIQ " + TIPOLIQ.clip() + " LCV:RevLQE " + REVLQE.clip());

        SELECCIONAR_PERIODOS();
        // Checked before anything takes the first or last key, which an empty map does not have.
        if (QCPRL.empty()) {
            if (debugging())
                debug("O_BASEMLQCNV PERIODOS NO ENCONTRADOS DEL " + basis::slashed_date(DESDE) +
                      " AL " + basis::slashed_date(HASTA) + " LOC:TIPOLIQ " + TIPOLIQ.clip());
            return 0;
        }
        if (debugging()) debug(" PERIODO INICIAL " + QCPRL.begin()->first.joined());
        if (debugging()) debug(" PERIODO FINAL " + QCPRL.rbegin()->first.joined());

        if (debugging()) debug(" AGRUPACION " + std::string(AGRUPACION));
        std::string statement;
        if (!basis::load_concepts(AGRUPACION, QCADL, statement)) coded_stop(" CAD ");
        // Also catches a failed load that left the list empty. The notice is written whether or
        // not debugging is on, unlike the one for missing periods.
        if (QCADL.empty()) {
            trace_line("En O_BASEmlcCNV Agrupación " + std::string(AGRUPACION) +
                       " sin conceptos - Revise");
            return 0;
        }
        // Must precede both sums, as each appends the filter built for it here.
        FILTROS_ESTRUCTURA();
        MOVIMIENTO();
        if (debugging())
            debug(" DESPUES DE SUMA MLQ WVALOR$ " + rt::num_text(SUMAS.VALOR) + " WHORAS$ " +
                  rt::num_text(SUMAS.HORAS));
        if (debugging())
            debug(" BRAM:BaseMlqCNVLQE " + LIQLQE.clip() + " LOC:RevLQE " + REVLQE.clip());
        // Adds to the totals the movement has already filled, so the result is the two sources
        // together.
        if (up_agreement_base(LIQLQE) == "S") DEFINITIVAS();
        // Value and hours are both accumulated in every run; the kind only chooses which one is
        // returned.
        return TIPO != 0 ? SUMAS.HORAS : SUMAS.VALOR;
    }
};

}  // namespace

// A new object for each call, so no totals, periods or filters carry over from an earlier one. A
// result of 0 can mean no period selected, a grouping without concepts or a sum that is really
// zero, and the caller cannot tell them apart from the number.
double O_BASEMLQCNV(std::string_view, std::string_view grouping, rt::Date from, rt::Date to,
                    std::uint8_t kind, std::optional<std::string_view> employee) {
    BaseMlqCnv b;
    b.AGRUPACION = grouping;
    b.DESDE = from;
    b.HASTA = to;
    b.TIPO = kind;
    b.EMPLEADO = employee;
    return b.run();
}
