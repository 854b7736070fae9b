// The provision posting's movement of an employee in the period: the accepted payroll
// movement rows, the lines of his approved final settlements and, on request, his payroll
// adjustments, in the queue the computation walks.
#include <algorithm>
#include <string>
#include <tuple>

#include "common/conceptvars.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/aje.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::commercial;
using prv::up;
namespace {

// Builds the queue QLMLQL for the employee in EMP's buffer and the period in GLO. CARGARMLQ starts
// it, filling the queue from MLQ, then handing over to SUMARLQD for settlements and CARGAR_AJE for
// adjustments. Whatever the source, a line is first laid out in MLQ's buffer and then snapshotted
// into a MovLine, so that shared buffer is overwritten constantly and must not be relied on across
// helper calls. DISTINI chooses between merging a line into one already queued and appending it
// untouched. Settlement date windows come from CPR's buffer and include both end days.
bool within(rt::Date d, rt::Date from, rt::Date to) {
    return !(d < from) && !(to < d);
}

// The line in MLQ's buffer as a movement entry.
PrvCcoSm::MovLine from_buffer(const std::string& number, rt::Date retired) {
    // Concept, cost centre, department, location, value and hours are held twice, in the snapshot
    // and as clipped fields, so a later change must reach both copies.
    PrvCcoSm::MovLine m;
    m.MLQ = MLQ.snapshot();
    m.CONCEPTO = MLQ.CONCEPTO.clip();
    m.CCOSTO = MLQ.CCOSTO.clip();
    m.DPTO = MLQ.DPTO.clip();
    m.UBICACION = MLQ.UBICACION.clip();
    m.VALOR = MLQ.VALOR;
    m.HORAS = MLQ.HORAS;
    m.NROINTERNO = number;
    m.F_RETIRO = retired;
    return m;
}

// Raises the entry's own VALOR and the one inside its snapshot together, so that they stay equal.
// It leaves the changed entry in MLQ's buffer; callers take the value from LQD or AJE, which this
// does not touch.
void add_value(PrvCcoSm::MovLine& m, double value) {
    m.VALOR += value;
    MLQ.restore(m.MLQ);
    MLQ.VALOR = m.VALOR;
    m.MLQ = MLQ.snapshot();
}

// The settlement line in LQD's buffer copied into MLQ's buffer (the project only in the
// append mode).
void settlement_line_to_buffer(bool with_project) {
    // Clearing first keeps fields not copied here from carrying over the previous line's contents.
    MLQ.clear();
    MLQ.CONCEPTO = LQD.CONCEPTO.str();
    MLQ.HORAS = LQD.HORAS;
    MLQ.VALOR = LQD.VALOR;
    MLQ.CCOSTO = LQD.CCOSTO.str();
    MLQ.DPTO = LQD.DPTO.str();
    MLQ.CDG_CCF = LQD.CDG_CCF.str();
    MLQ.AREA = LQD.AREA.str();
    MLQ.GRUPO = LQD.GRUPO.str();
    MLQ.SUBGRUPO = LQD.SUBGRUPO.str();
    MLQ.UBICACION = LQD.UBICACION.str();
    MLQ.NIVEL = LQD.NIVEL.str();
    MLQ.SECCION = LQD.SECCION.str();
    MLQ.SUC_CIA = LQD.SUC_CIA.str();
    MLQ.DIVISION = LQD.DIVISION.str();
    MLQ.SUBDIVISION = LQD.SUBDIVISION.str();
    MLQ.REL_LABORAL = LQD.REL_LABORAL.str();
    MLQ.REL_SINDICAL = LQD.REL_SINDICAL.str();
    MLQ.TP_CONTR = LQD.TP_CONTR.str();
    if (with_project) MLQ.PROYECTO = LQD.PROYECTO.str();
}

std::string settlement_number() {
    // Lines retired on the same date share this number, as it holds no line or settlement counter.
    return "LQD" + rt::format_date(LQD.F_RETIRO, "@D12");
}

// The merge key of a settlement line: concept and structure.
auto merge_key(const rt::RecordSnapshot& s) {
    // Reading the key overwrites MLQ's buffer, so a caller must have taken its own snapshot first.
    // Fields outside the key, such as AREA, NIVEL or PROYECTO, do not keep two lines apart.
    MLQ.restore(s);
    return std::make_tuple(MLQ.CONCEPTO.clip(), MLQ.CCOSTO.clip(), MLQ.DPTO.clip(),
                           MLQ.GRUPO.clip(), MLQ.SUBGRUPO.clip(), MLQ.UBICACION.clip(),
                           MLQ.SECCION.clip(), MLQ.SUC_CIA.clip(), MLQ.DIVISION.clip(),
                           MLQ.SUBDIVISION.clip());
}

}  // namespace

// Gives year, month and period as one text, to be compared with LQE.PER_PRO_ACUM: parts 2024, 03
// and 1 give 2024031.
std::string PrvCcoSm::period_processed() const {
    for (long i = 1; i <= GLO.QCN.records(); ++i) {
        QcnEntry& e = GLO.QCN.entry(i);
        if (e.TIPO_NOM.clip() == GLO.TIPO_NOM.clip() &&
            e.CLASE_NOM.clip() == GLO.CLASE_NOM.clip() && e.ANO.clip() == GLO.ANO.clip() &&
            e.MES.clip() == GLO.MES.clip() && e.PERIODO.clip() == GLO.PRD.clip())
            return rt::clip(e.ANO.clip() + e.MES.clip() + e.PERIODO.clip());
    }
    return GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip();
}

// Judges the row in MLQ's buffer by its state, and which state is wanted depends on the concept's
// Especie. That is looked up only when the option is S or B; otherwise it stays empty and a row in
// state 1 is refused. With Especie B the row needs state 2, with any other non-empty Especie state
// 1.
bool PrvCcoSm::accepted_row() {
    std::string especie;
    const std::string conta = up(opt("Demla:ContaPRVEspecie"));
    if (conta == "S" || conta == "B")
        especie = rt::clip(VARCPTGEN(MLQ.CONCEPTO.clip(), "No", "No", "Especie"));
    const std::string state = up(MLQ.ESTADO.str());
    // State 5 is let in only when Demla:TomarAje is M, the setting under which CARGAR_AJE returns
    // at once, so the two sources are not both taken.
    if (especie.empty()) return state.empty() || (state == "5" && up(opt("Demla:TomarAje")) == "M");
    if (especie == "B") return state == "2";
    return state == "1";
}

void PrvCcoSm::CARGARMLQ() {
    QLMLQL.clear();
    vervaca = 0;
    VALORVACA = 0;
    const std::string ver = up(opt("Tosk:PRVVerVaca"));
    if (ver == "S" || ver == "D") {
        // An employee of another payroll type or class leaves here with an empty queue: no
        // settlements or adjustments are loaded either.
        if (GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() !=
            EMP.TIPO_NOM.clip() + EMP.CLASE_NOM.clip())
            return;
        rt::OpenedHere c(CPR);
        // This method reads CPR only under option S or D. In the other cases CARGAR_LQD and
        // SUMALQE_ work with the period already in CPR's buffer.
        CPR.clear();
        CPR.TIPO_NOM = EMP.TIPO_NOM.str();
        CPR.CLASE_NOM = EMP.CLASE_NOM.str();
        CPR.ANO = GLO.ANO.str();
        CPR.MES = GLO.MES.str();
        CPR.PERIODO = GLO.PRD.str();
        if (!CPR.get(CPR.CPRLLAVE)) {
            CPR.clear();
        } else if (rt::clip(CPR.TIPOPERIODO.str()).empty()) {
            VERVACA();
        }
        rt::clear_error();
    }
    const std::string sql =
        "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
        " AND  MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
        " AND  MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
        " AND  MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) +
        " AND  MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.clip()) +
        " AND  MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip());
    long accepted = 0;
    {
        rt::OpenedHere m(MLQ);
        const auto take = [&] {
            if (!accepted_row()) return;
            TOSK::MOD.NMBTRB = " Cargando MLQ " + MLQ.EMPLEADO.clip();
            MovLine line = from_buffer(std::to_string(MLQ.CNSMLQ), rt::Date{});
            // upper_bound places the row after those of equal concept, so they keep reading order:
            // into 010, 020, 030 a second 020 goes third.
            auto at = std::upper_bound(
                QLMLQL.begin(), QLMLQL.end(), line,
                [](const MovLine& a, const MovLine& b) { return a.CONCEPTO < b.CONCEPTO; });
            QLMLQL.insert(at, std::move(line));
            ++accepted;
            dbg(" ADD QLMLQL MLQ " + MLQ.CONCEPTO.clip() + " " + rt::num_text(MLQ.VALOR));
        };
        // The block's rows of the period, when his block read them.
        const std::vector<rt::RecordSnapshot>* rows =
            block_rows(true, " AND MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
                                 " AND MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
                                 " AND MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                                 " AND MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) +
                                 " AND MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.clip()) +
                                 " ORDER BY MLQ.EMPLEADO, MLQ.CNSMLQ");
        // A null result means the block has nothing to offer and the employee's own query runs. An
        // empty list is an answer in itself and leads to no query.
        if (rows) {
            for (const rt::RecordSnapshot& r : *rows) {
                // take and accepted_row read MLQ's buffer, not the snapshot, so each row must be
                // restored before the call.
                MLQ.restore(r);
                take();
            }
        } else {
            MLQ.send_sql(sql);
            if (!ERROR_SQL(sql)) {
                while (MLQ.next()) take();
            }
        }
        rt::clear_error();
    }
    // Decided before the settlements join, so an employee with settlement lines but no accepted
    // MLQ row still gets EMP.
    if (accepted == 0) fuente = "EMP";
    // The order matters when merging: settlements look for a match among the movement rows, and
    // adjustments among both.
    SUMARLQD();
    if (up(opt("TOSK:PrvProcAJE")) == "S") CARGAR_AJE();
}

void PrvCcoSm::SUMARLQD() {
    if (up(opt("Demla:TomarLqe")) == "N") return;
    // With S the walk goes from settlement header to its lines; otherwise it goes from each line
    // to its header. The two paths apply different period tests.
    if (up(opt("Demla:GenPrvDefLi")) == "S") {
        SUMALQE_();
    } else {
        CARGAR_LQD();
    }
}

void PrvCcoSm::CARGAR_LQD() {
    std::string sql = "SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip());
    if (settlement_grouping)
        sql += " AND  LQD.CONCEPTO IN ( SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
               FNSQLFMT(opt("Lqe:AgrSalenAplz")) + ")";
    sql += " ORDER BY LQD.EMPLEADO,LQD.F_RETIRO";
    const std::string mode = up(opt("Demla:PrvValPer"));
    const std::string processed = period_processed();
    // The rows are gathered before any is handled, whichever source gave them, so one loop serves
    // both.
    std::vector<rt::RecordSnapshot> lines;
    std::string tail;
    if (settlement_grouping)
        tail = " AND  LQD.CONCEPTO IN ( SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
               FNSQLFMT(opt("Lqe:AgrSalenAplz")) + ")";
    if (const std::vector<rt::RecordSnapshot>* rows =
            block_rows(false, tail + " ORDER BY LQD.EMPLEADO,LQD.F_RETIRO,LQD.CNS")) {
        lines = *rows;
    } else {
        rt::OpenedHere l(LQD);
        LQD.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (LQD.next()) lines.push_back(LQD.snapshot());
        rt::clear_error();
    }
    rt::OpenedHere l(LQD), e(LQE), f(FPF);
    const bool special = !rt::clip(CPR.TIPOPERIODO.str()).empty();
    for (const rt::RecordSnapshot& s : lines) {
        LQD.restore(s);
        // State 2 has opposite effects on the two tables: it drops a line here, while the header
        // below must have it.
        if (up(LQD.ESTADO.str()) == "2") continue;
        // A first filter made before the header is read. In mode N, F or blank the commercial date
        // must be in the window here, and the unconverted F_RETIRO is tested again further down,
        // so a line needs both dates inside.
        if (mode == "N" || mode == "F" || mode.empty()) {
            F_RETIRO = commercial(LQD.F_RETIRO);
            if (!within(F_RETIRO, CPR.F_INI, CPR.F_FIN) || special ||
                LQD.TIPO_NOM.clip() != CPR.TIPO_NOM.clip() ||
                LQD.CLASE_NOM.clip() != CPR.CLASE_NOM.clip())
                continue;
        }
        // A line whose header cannot be read is left out, and the error is cleared so that the
        // next line starts without it.
        LQE.clear();
        LQE.CNS = LQD.CNS_LQE;
        if (!LQE.get(LQE.LQELLAVE0)) {
            LQE.clear();
            rt::clear_error();
            continue;
        }
        if (up(LQE.ESTADO.str()) != "2") continue;
        const bool same_period = rt::clip(LQE.PER_PRO_ACUM.str()) == processed;
        bool ok = true;
        // Mode S looks only at the accumulated period and ignores the date window. Mode A asks for
        // both, but tests neither payroll type nor special period. The remaining modes go by the
        // date and refuse a special period.
        if (mode == "S") {
            ok = same_period;
        } else if (mode == "A") {
            F_RETIRO = commercial(LQD.F_RETIRO);
            ok = within(F_RETIRO, CPR.F_INI, CPR.F_FIN) && same_period;
        } else if (mode == "F") {
            ok = within(LQD.F_RETIRO, CPR.F_INI, CPR.F_FIN) && !special &&
                 LQD.TIPO_NOM.clip() == CPR.TIPO_NOM.clip() &&
                 LQD.CLASE_NOM.clip() == CPR.CLASE_NOM.clip();
        } else {
            ok = within(LQD.F_RETIRO, CPR.F_INI, CPR.F_FIN) && !special;
        }
        if (!ok) continue;
        FPF.clear();
        FPF.FORMAPAGO = LQE.FORMAPAGO.str();
        // A payment form that is not found leaves TIPO_PAGO blank, so the settlement is still
        // taken; only N excludes it.
        if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
        rt::clear_error();
        if (up(FPF.TIPO_PAGO.str()) == "N") continue;
        if (DISTINI == 1) {
            AGREGAR_LQDINI();
        } else {
            AGREGAR_LQD();
        }
    }
}

void PrvCcoSm::SUMALQE_() {
    const std::string sql =
        "SELECT * FROM LQE  WHERE  LQE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
        " AND  LQE.ESTADO   = " + FNSQLFMT("2") + " ORDER BY LQE.EMPLEADO,LQE.F_LIQ";
    // Headers are collected first because each one is put back in LQE's buffer, where
    // CARGAR_LQD_LQE expects to find it.
    std::vector<rt::RecordSnapshot> headers;
    {
        rt::OpenedHere e(LQE);
        LQE.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (LQE.next()) headers.push_back(LQE.snapshot());
        rt::clear_error();
    }
    const std::string processed = period_processed();
    rt::OpenedHere e(LQE), f(FPF);
    for (const rt::RecordSnapshot& h : headers) {
        LQE.restore(h);
        // The window is tested on the settlement date F_LIQ here, whereas CARGAR_LQD tests the
        // line's F_RETIRO.
        F_RETIRO = commercial(LQE.F_LIQ);
        if (!within(F_RETIRO, CPR.F_INI, CPR.F_FIN) || !rt::clip(CPR.TIPOPERIODO.str()).empty() ||
            LQE.TIPO_NOM.clip() != CPR.TIPO_NOM.clip() ||
            LQE.CLASE_NOM.clip() != CPR.CLASE_NOM.clip())
            continue;
        FPF.clear();
        FPF.FORMAPAGO = LQE.FORMAPAGO.str();
        if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
        rt::clear_error();
        if (up(FPF.TIPO_PAGO.str()) == "N") continue;
        // The accumulated period is compared only when this option is N; with other values the
        // date window alone decides the period.
        if (opt("Demla:PrvDefSPrdAcum") == "N" && rt::clip(LQE.PER_PRO_ACUM.str()) != processed)
            continue;
        CARGAR_LQD_LQE();
    }
}

// Needs the wanted header in LQE's buffer, since its CNS and F_RETIRO pick the lines.
void PrvCcoSm::CARGAR_LQD_LQE() {
    const std::string sql =
        "SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
        " ORDER BY LQD.EMPLEADO,LQD.F_RETIRO";
    std::vector<rt::RecordSnapshot> lines;
    // All the employee's settlement lines, whatever their grouping, as his own read gives them.
    if (const std::vector<rt::RecordSnapshot>* rows =
            block_rows(false, " ORDER BY LQD.EMPLEADO,LQD.F_RETIRO,LQD.CNS")) {
        lines = *rows;
    } else {
        rt::OpenedHere l(LQD);
        LQD.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (LQD.next()) lines.push_back(LQD.snapshot());
        rt::clear_error();
    }
    rt::OpenedHere l(LQD);
    for (const rt::RecordSnapshot& s : lines) {
        LQD.restore(s);
        // Lines of other settlements are passed over before the dates are compared, so they cannot
        // end the loop below.
        if (up(LQD.ESTADO.str()) == "2" || LQD.CNS_LQE != LQE.CNS) continue;
        if (LQD.F_RETIRO < LQE.F_RETIRO) continue;
        // The lines come in F_RETIRO order, which allows stopping early. For a header of 15 May,
        // its line of 10 May is skipped, that of 15 May taken, and one of 20 May ends the loop.
        if (LQE.F_RETIRO < LQD.F_RETIRO) break;
        if (DISTINI == 1) {
            AGREGAR_LQDINI();
        } else {
            AGREGAR_LQD();
        }
    }
}

void PrvCcoSm::AGREGAR_LQD() {
    settlement_line_to_buffer(false);
    // The entry is built before merge_key is first called, because that call replaces MLQ's
    // buffer.
    MovLine line = from_buffer(settlement_number(), LQD.F_RETIRO);
    const auto key = merge_key(line.MLQ);
    for (MovLine& m : QLMLQL) {
        if (merge_key(m.MLQ) == key) {
            // Only the value is added: 100000 queued plus 25000 gives 125000, while hours, number
            // and retirement date stay those of the entry already queued, which may be a payroll
            // row.
            add_value(m, LQD.VALOR);
            return;
        }
    }
    auto at =
        std::upper_bound(QLMLQL.begin(), QLMLQL.end(), key,
                         [&](const auto& k, const MovLine& b) { return k < merge_key(b.MLQ); });
    QLMLQL.insert(at, std::move(line));
    // Traced from LQD because the key comparisons may have left another entry in MLQ's buffer.
    dbg(" ADD QLMLQL LQD " + LQD.CONCEPTO.clip() + " " + rt::num_text(LQD.VALOR));
}

void PrvCcoSm::AGREGAR_LQDINI() {
    settlement_line_to_buffer(true);
    // Appended in reading order without looking for a match, so lines with the same key stay
    // separate and the queue is no longer kept by concept.
    QLMLQL.push_back(from_buffer(settlement_number(), LQD.F_RETIRO));
    dbg(" ADD QLMLQL LQDINI " + LQD.CONCEPTO.clip() + " " + rt::num_text(LQD.VALOR));
}

void PrvCcoSm::CARGAR_AJE() {
    const std::string take = up(opt("Demla:TomarAje"));
    if (take == "N" || take == "M") return;
    // Chooses which period columns of AJE select the rows: ANO, MES and PERIODO with S, the _ACT
    // ones otherwise.
    const bool adjusted = up(opt("Demla:PrvAJEAJE")) == "S";
    const std::string sql =
        "SELECT * FROM AJE  WHERE " + std::string(adjusted ? " AJE.ANO = " : " AJE.ANO_ACT = ") +
        FNSQLFMT(GLO.ANO.clip()) + " AND " + (adjusted ? " AJE.MES = " : " AJE.MES_ACT = ") +
        FNSQLFMT(GLO.MES.clip()) + " AND " +
        (adjusted ? " AJE.PERIODO = " : " AJE.PERIODO_ACT = ") + FNSQLFMT(GLO.PRD.clip()) +
        " AND  AJE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
        " ORDER BY AJE.EMPLEADO,AJE.CONCEPTO";
    rt::OpenedHere a(AJE);
    AJE.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (AJE.next()) {
        // The test is on the employee, not on the adjustment, so a mismatch skips all his rows.
        if (EMP.TIPO_NOM.clip() != GLO.TIPO_NOM.clip() ||
            EMP.CLASE_NOM.clip() != GLO.CLASE_NOM.clip())
            continue;
        TOSK::MOD.NMBTRB = "Contabilizando " + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        if (AJE.VALOR == 0) continue;
        const std::string number = "AJE" + std::to_string(AJE.CNSAJE);
        if (DISTINI != 1) {
            bool merged = false;
            for (MovLine& m : QLMLQL) {
                // Concept and cost centre are enough for a match here, a wider key than for
                // settlements. The value goes to the first such entry even if others differ from
                // it in department or location, and that entry keeps its own number.
                if (m.CONCEPTO == AJE.CONCEPTO.clip() && m.CCOSTO == AJE.CCOSTO.clip()) {
                    add_value(m, AJE.VALOR);
                    merged = true;
                    break;
                }
            }
            if (merged) continue;
        }
        MLQ.clear();
        MLQ.CONCEPTO = AJE.CONCEPTO.str();
        MLQ.HORAS = AJE.HORAS;
        MLQ.VALOR = AJE.VALOR;
        MLQ.CCOSTO = AJE.CCOSTO.str();
        MLQ.PROYECTO = EMP.PROYECTO.str();
        // In append mode the rest of the structure comes from the employee's row; otherwise the
        // new line carries just the cost centre and project.
        if (DISTINI == 1) {
            MLQ.DPTO = EMP.DPTO.str();
            MLQ.AREA = EMP.AREA.str();
            MLQ.GRUPO = EMP.GRUPO.str();
            MLQ.SUBGRUPO = EMP.SUBGRUPO.str();
            MLQ.UBICACION = EMP.UBICACION.str();
            MLQ.NIVEL = EMP.NIVEL.str();
            MLQ.SECCION = EMP.SECCION.str();
            MLQ.SUC_CIA = EMP.SUC_CIA.str();
            MLQ.DIVISION = EMP.DIVISION.str();
            MLQ.SUBDIVISION = EMP.SUBDIVISION.str();
            MLQ.CLASE_EMP = EMP.CLASE_EMP.str();
            MLQ.REL_LABORAL = EMP.REL_LABORAL.str();
            MLQ.REL_SINDICAL = EMP.REL_SINDICAL.str();
            MLQ.TP_CONTR = EMP.TP_CONTR.str();
            MLQ.CDG_CCF = EMP.CDG_CCF.str();
            QLMLQL.push_back(from_buffer(number, rt::Date{}));
            continue;
        }
        MovLine line = from_buffer(number, rt::Date{});
        // Placed after entries of equal concept and cost centre, so adjustments sharing both keep
        // their reading order.
        auto at = std::upper_bound(
            QLMLQL.begin(), QLMLQL.end(), line, [](const MovLine& x, const MovLine& y) {
                return std::tie(x.CONCEPTO, x.CCOSTO) < std::tie(y.CONCEPTO, y.CCOSTO);
            });
        QLMLQL.insert(at, std::move(line));
    }
    rt::clear_error();
}

}  // namespace DEMLA
