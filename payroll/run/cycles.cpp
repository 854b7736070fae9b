// The employee cycles of the run: the search for earlier results of the period, the
// question and the clean-up, the selection by run type, the employee loop, the pass over
// the retired employees, and the averages between the two cycles of an average run.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/ape.h"
#include "data/tables/apec.h"
#include "data/tables/cvr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/ine.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "data/tables/mgl.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/vac.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace payroll_run {

namespace {
std::string up_cycles(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string hms_cycles(rt::Time t) {
    return rt::format_time(t, "@T4");
}

// On a server, the movement's statistics refreshed when more of its lines changed since they
// were taken than a fifth of those they know (and at least 500): a period computed again
// right after its first run, or beside runs of its other ranges, found the period's lines
// planned as none, and the search and the delete of its earlier results walked every line of
// the period for each range. A run that finds another refreshing them goes on without
// waiting. Statistics taken in the last minute of a table of about the size they know
// (within a fifth) are kept: the runs of a period's other ranges, started together, rewrite
// their lines and leave the period as large as it was, and each of them analysed the table
// again after the first.
void refresh_stale_movement_statistics() {
    rt::Connection& c = rt::thread_connection();
    // Outside a transaction only: the analysis's lock would be held to its end.
    if (!c.is_open() || !c.postgres() || c.in_transaction()) return;
    rt::PreparedStatement* ps = c.acquire(rt::adapt_statement(
        "SELECT CASE WHEN S.n_mod_since_analyze > 500 AND S.n_mod_since_analyze > "
        "C.reltuples / 5 AND NOT (COALESCE(GREATEST(S.last_analyze, S.last_autoanalyze) > "
        "now() - interval '1 minute', false) AND abs(S.n_live_tup - C.reltuples) <= "
        "C.reltuples / 5) THEN 1 ELSE 0 END FROM pg_class C INNER JOIN pg_stat_user_tables S "
        "ON S.relid = C.oid WHERE C.oid = to_regclass('mlq')",
        true));
    if (!ps) {
        rt::clear_error();
        return;
    }
    const bool stale = ps->st.step() == rt::kStepRow && ps->st.column_int(0) == 1;
    c.release(ps);
    if (stale)
        data::refresh_statistics(c,
                                 "(SKIP_LOCKED) MLQ (PERIODO, MES, ANO, TIPO_NOM, CLASE_NOM, "
                                 "EMPLEADO)");
}
}  // namespace

// " X.TIPO_NOM = '01' AND  X.CLASE_NOM = '01' AND  X.ANO = ... AND  X.PERIODO = '1'"
std::string Run::period_condition(const char* table) const {
    std::string t(table);
    return " " + t + ".TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " + " " + t +
           ".CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " + " " + t +
           ".ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " " + t + ".MES = " + FNSQLFMT(GLO.MES) +
           " AND " + " " + t + ".PERIODO = " + FNSQLFMT(GLO.PRD);
}

std::string Run::range_employees(const char* column) {
    const std::string employees = "SELECT EMP.EMPLEADO FROM EMP  WHERE " + rt::clip(FILTRADO);
    if (range_by_codes < 0) {
        // The server prices its case-blind comparisons as plain ones: for the IN list's join
        // it walked every line of the period, comparing each one's codes, whatever the
        // range. The codes' array is sought in the index by employee instead; for most of the
        // company the walk costs less (half of 4,000: about the same).
        range_by_codes = 0;
        if (run_lock.units() > 0 && data::at_most_half_of(rt::thread_connection(), "EMP",
                                                          static_cast<double>(run_lock.units())))
            range_by_codes = 1;
    }
    if (range_by_codes == 1)
        return " " + std::string(column) + " = ANY (ARRAY(" + employees + ")) ";
    return " " + std::string(column) + " IN(" + employees + ") ";
}

void Run::CICLOEMPLEADOS() {
    refresh_stale_movement_statistics();
    DelMLQ = 0;
    HayMLQ = 0;
    BORRA_MGL();
    LIQCONV = 0;
    LIQCONV_COUNT = 0;
    GLO.CONVENIO = "";
    if (debugging()) debug(" EN CICLOEMPLEADOS Glo:clasifica " + GLO.CLASIFICA.clip());
    NORMALCICLOEMPLEADOS();
}

void Run::NORMALCICLOEMPLEADOS() {
    DelMLQ = 0;
    HayMLQ = 0;
    BUSCARMLQ();
    bool rerun = up_cycles(GLO.TIPPRC.str()) == "R";
    if (rerun) {
        if (HayMLQ == 1) {
            DelMLQ = 1;
        } else if (is_web_host()) {
            trace_line(
                "NORMALCICLOEMPLEADOS NO Existe Mvto liquidado - Debe hacer Una Liquidacion "
                "Completa !! POR WEB");
        } else if (!rt::go_on("No Existe Mvto liquidado - Continua?",
                              "Debe hacer Una Liquidacion Completa", rt::Icon::Question,
                              rt::Buttons::OkNo)) {
            GLO.DSCCPT = "Proceso no Continuado NO EXISTE EN NORMALCICLOEMPLEADOS";
            refresh_window();
            PROCEDURERETURN();
        }
    } else if (HayMLQ == 1) {
        if (is_web_host()) {
            trace_line(
                "NORMALCICLOEMPLEADOS Existe Mvto liquidado - Borrar y Continuar !! POR WEB");
            DelMLQ = 2;
            LIMPIARMLQ();
        } else if (rt::go_on("Existe Mvto liquidado - Borrar y Continuar ?",
                             "Liquidacion de Nomina", rt::Icon::Question, rt::Buttons::OkNo)) {
            DelMLQ = 2;
            LIMPIARMLQ();
        } else {
            GLO.DSCCPT = "Proceso no Continuado EN NORMALCICLOEMPLEADOS";
            refresh_window();
            PROCEDURERETURN();
        }
    }
    WEP.QEMP.free();
    std::string tipnmn = up_cycles(GLO.TIPNMN.str());
    auto timed_loop = [&](const char* label) {
        rt::Time start = rt::clock_now();
        if (LIQ_DEBUGTIME || LIQ_DEBUGTIME2) {
            trace_line(" 2021 tIEMPO DE CARGA ANTES DE POR_COLA_EMP Glo:HraIni " +
                       hms_cycles(GLO.HRAINI) + " locHraFIN$ " + hms_cycles(start) + " Tiempo = " +
                       rt::format_number(static_cast<double>(start - GLO.HRAINI), "@N04") +
                       " Records(GLO:QCVR) " + rt::num_text(GLO.QCVR.records()) +
                       " Records(GLO:QCPR) " + rt::num_text(GLO.QCPR.records()) +
                       " Records(GLO:QCAD) " + rt::num_text(GLO.QCAD.records()));
        }
        report.selected += WEP.QEMP.records();
        POR_COLA_EMP();
        rt::Time end = rt::clock_now();
        if (LIQ_DEBUGTIME || LIQ_DEBUGTIME2) {
            trace_line(std::string(label) + hms_cycles(start) + " horaFIN$ " + hms_cycles(end) +
                       " Tiempo = " + rt::format_number(static_cast<double>(end - start), "@N04") +
                       " Records(WEP:QEMP) " + rt::num_text(WEP.QEMP.records()) +
                       " Records(GLO:QACU) " + rt::num_text(GLO.QACU.records()));
        }
    };
    if (tipnmn == "P") {
        POR_VAC();
        if (WEP.QEMP.records() == 0) {
            trace_line("PERSONAL A VACACIONES NO Existen empleado para hacer la Liquidacion ");
            GLO.DSCCPT = "PERSONAL A VACACIONES NO Existen empleado para hacer la Liquidacion";
            PROCEDURERETURN();
        }
        timed_loop(" 2. TIEMPO DE LIQUIDACION TOTAL horainiT$ ");
        QVA.free();
    } else if (tipnmn == "V" || tipnmn == "D") {
        PORVALORES_REPORTADOS();
        if (WEP.QEMP.records() == 0) {
            trace_line(
                "POR VALORES REPORTADO NO Existen empleadoS CON NOVEDADE para hacer la "
                "Liquidacion ");
            return;
        }
        trace_line("  ANTES CICLO VALORES REPORTADOS Records(WEP:QEMP)  " +
                   rt::num_text(WEP.QEMP.records()) + " LOC:SELECT " + rt::clip(SELECT));
        timed_loop(" 2. TIEMPO DE LIQUIDACION TOTAL horainiT$ ");
    } else if (tipnmn == "I") {
        SELECT_EMP();
        if (WEP.QEMP.records() == 0) {
            trace_line(
                " POR POR_PRIMERA_LIQUIDACION NO EXISTEN EMPLEADOS PARA HACER LA LIQUIDACION ");
            return;
        }
        timed_loop(" 1. TIEMPO DE LIQUIDACION TOTAL horaini$ ");
    } else {
        SELECT_EMP();
        if (WEP.QEMP.records() == 0) {
            trace_line("NORMALCICLOEMPLEADOS NO Existen empleado para hacer la Liquidacion ");
        }
        timed_loop(" 2. TIEMPO DE LIQUIDACION TOTAL horainiT$ ");
        rt::Time now = rt::clock_now();
        trace_line(" *****FINALIZA TIEMPO DE LIQUIDACION |Glo:HraIni|" + hms_cycles(GLO.HRAINI) +
                   "|locHraFIN$|" + hms_cycles(now) + "|Tiempo|" +
                   rt::format_number(static_cast<double>(now - GLO.HRAINI), "@N010") + "|" +
                   hms_cycles(rt::make_time(0, 0, 0, now - GLO.HRAINI)) + "|Liq:CicloxEstado|" +
                   LIQ_CICLOXESTADO);
        if (up_cycles(LIQ_CICLOXESTADO) == "S") retired_pass();
        if (up_cycles(LIQ_CICLOXESTADO) == "S" || up_cycles(LIQ_CICLOXESTADO) == "D")
            note_retired_left_out();
        if (up_cycles(LIQ_CICLOXESTADO) != "S") return;
    }
    rt::Time now = rt::clock_now();
    trace_line(" *****2 FINALIZA TIEMPO DE LIQUIDACION |Glo:HraIni|" + hms_cycles(GLO.HRAINI) +
               "|locHraFIN$|" + hms_cycles(now) + "|Tiempo|" +
               rt::format_number(static_cast<double>(now - GLO.HRAINI), "@N04") + "|" +
               hms_cycles(rt::make_time(0, 0, 0, now - GLO.HRAINI)) + "|Liq:CicloxEstado|" +
               LIQ_CICLOXESTADO);
}

void Run::retired_pass() {
    WEP.QEMP.free();
    // Those the first cycle took as leavers of the period are not taken again.
    const std::string novelties = " NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + "  AND " +
                                  " NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + "  AND " +
                                  " NVN.ANO = " + FNSQLFMT(GLO.ANO) + "  AND " +
                                  " NVN.MES = " + FNSQLFMT(GLO.MES) + "  AND " +
                                  " NVN.PERIODO = " + FNSQLFMT(GLO.PRD) + "  AND " +
                                  " NVN.OPERACION <> " + FNSQLFMT("5");
    // On a server each retired employee of the selection is sought in the novelties by his
    // code (the index by employee; the OFFSET keeps the question his own): the planner,
    // pricing the settlements' question dear for every employee, walked and hashed every
    // novelty of the period first. The same rows either way.
    const std::string with_novelties =
        rt::thread_connection().postgres()
            ? " EXISTS (SELECT 1 FROM NVN WHERE NVN.EMPLEADO = EMP.EMPLEADO AND " + novelties +
                  " OFFSET 0)"
            : " EMP.EMPLEADO IN(SELECT NVN.EMPLEADO FROM NVN  WHERE " + novelties + ")";
    SELECT = "SELECT EMP.CNSEMP, EMP.EMPLEADO FROM EMP WHERE  EMP.ESTADO = " + FNSQLFMT("R") +
             (leaver_rule() ? " AND NOT " + paid_leaver_condition() : std::string()) + " AND " +
             rt::clip(FILTROEMP) + " AND " + with_novelties;
    if (debugging()) debug("Por cicLO estado RETIRADO FILTRADO " + SELECT);
    if (debugging()) debug(" INICIa retirados DelMLQ# " + rt::num_text(DelMLQ));
    FILTRADOOTRO = SELECT;
    read_employee_codes(SELECT);
    if (debugging())
        debug(" RECORDS(WEP:QEMP) " + rt::num_text(WEP.QEMP.records()) + " RECORDS(QEMP) 0");
    if (WEP.QEMP.records() == 0) {
        trace_line(
            "NORMALCICLOEMPLEADOS NO Existen empleadoS RETIRADOS CON NOVEDADE para hacer la "
            "Liquidacion ");
        return;
    }
    if (debugging()) debug("  ANTES CICLO DE RETIRADOS cicLO estado  " + SELECT);
    report.selected += WEP.QEMP.records();
    POR_COLA_EMP();
}

void Run::note_retired_left_out() {
    // Retired in the period or after it: one retired before has no part in this payroll.
    std::string statement = "SELECT * FROM EMP WHERE EMP.ESTADO = " + FNSQLFMT("R") +
                            " AND EMP.F_RETIRO >= " + FNSQLFMT(GLO.F_INICIAL);
    if (!rt::clip(FILTROEMP).empty()) statement += " AND " + rt::clip(FILTROEMP);
    statement += " ORDER BY EMP.EMPLEADO";
    auto listed = [&](const std::string& code) {
        for (const std::string& c : report.computed_employees)
            if (c == code) return true;
        for (const RUVAK::PassedOver& p : report.passed_over)
            if (p.employee == code) return true;
        return false;
    };
    std::vector<std::pair<std::string, rt::Date>> left_out;
    {
        rt::OpenedHere emp(EMP);
        if (ERROR_SQL(EMP.send_sql(statement))) return;
        while (EMP.next()) {
            const std::string code = EMP.EMPLEADO.clip();
            if (!listed(code)) left_out.emplace_back(code, EMP.F_RETIRO);
        }
    }
    rt::OpenedHere lqe(LQE);
    for (const auto& [code, retired] : left_out) {
        if (ERROR_SQL(LQE.send_sql("SELECT * FROM LQE WHERE LQE.EMPLEADO = " + FNSQLFMT(code))))
            return;
        // A header still pending ("0") is a settlement not yet computed.
        bool settled = false, pending = false;
        while (LQE.next()) (rt::clip(LQE.ESTADO.str()) == "0" ? pending : settled) = true;
        const char* why = settled   ? ", con liquidación definitiva"
                          : pending ? ", con liquidación definitiva pendiente"
                                    : ", sin novedades en el periodo";
        report.passed_over.push_back(
            {code, "retirado el " + rt::format_date(retired, "@D6") + why});
        ++report.selected;
    }
}

void Run::BUSCARMLQ() {
    ARMA_FILTROEMP();
    // Whether there is one: the first line found is enough.
    FILTRADOOTRO = " SELECT MLQ.CNSMLQ FROM MLQ  WHERE " + period_condition("MLQ") + " AND " +
                   range_employees("MLQ.EMPLEADO") + " LIMIT 1";
    if (debugging()) debug("FILTRADO MLQ " + FILTRADOOTRO);
    bool ok = MLQ.send_sql(FILTRADOOTRO);
    if (!ERROR_SQL(ok) && MLQ.next()) HayMLQ = 1;
    if (debugging()) debug(" HayMLQ# " + rt::num_text(HayMLQ));
}

void Run::delete_or_end(rt::Table& table, const std::string& statement, long* deleted) {
    FILTRADOOTRO = statement;
    bool ok = table.send_sql(statement);
    if (ERROR_SQL(ok)) {
        // Going on would add the new results beside the old ones: the run ends, failed.
        std::string text =
            "LIQUIDACION NO REALIZADA: no se pudo borrar la liquidación anterior "
            "del periodo en " +
            table.name();
        trace_line(text);
        GLO.DSCCPT = text;
        report.end_reason = text;
        refresh_window();
        PROCEDURERETURN();
    }
    if (deleted) *deleted += static_cast<long>(rt::thread_connection().changes());
}

void Run::cleanup_progress() {
    if (ALIAS != 0) return;
    ++units_done;
    GLO.HRAFNL = rt::clock_now();
    GLO.HRATTL = rt::make_time(0, 0, 0, GLO.HRAFNL - GLO.HRAINI);
    GLO.HORAS = static_cast<double>(total);
    GLO.VALORES = static_cast<double>(units_done);
    GLO.NUMERO = rt::truncate(
        rt::safe_divide(static_cast<double>(GLO.HRATTL.clock_number()) * GLO.HORAS, GLO.VALORES));
    refresh_window();
}

void Run::LIMPIARMLQ() {
    if (rt::to_number(GLO.IND_CONVENIO.str()) == 1) return;
    GLO.NMBEMP = "Borrando Liquidacion Anterior LimpiarMLQ";
    refresh_window();
    // The loans of a negative balance are found through the payroll lines: first.
    BOORASALDOROJO();
    ARMA_FILTROEMP();
    if (LIQ_DEBUGTIME) trace_line(" Antes LimpiarMLQ Glo:HraIni " + hms_cycles(GLO.HRAINI));
    std::string st = " DELETE FROM MLQ  WHERE " + period_condition("MLQ") + " AND " +
                     range_employees("MLQ.EMPLEADO");
    if (DelMLQ == 1) st += std::string(" AND ") + " MLQ.EMPLEADO = " + FNSQLFMT(GLO.E_D);
    if (debugging()) debug(" LimpiarMLQ BORRADO MLQ " + st);
    if (debugging()) debug(" DELMLQ# " + rt::num_text(DelMLQ));
    delete_or_end(MLQ, st, &report.deleted_rows);
    if (LIQ_DEBUGTIME) trace_line(" BORRADO MLQ " + st);
    if (debugging()) debug(" ALIAS# " + rt::num_text(ALIAS));
    cleanup_progress();
    if (debugging()) debug(" IR BORRA_MGL ");
    BORRA_MGL();
    if (debugging()) debug(" IR BORRA_MEFT ");
    BORRA_MEFT();
    BORRA_APEC();
    FORGET_COMPUTE_AGAIN();
    if (LIQ_DEBUGTIME) {
        trace_line(" Despues LimpiarMLQ Glo:HraIni " + hms_cycles(GLO.HRAINI));
        trace_line("FILTRADO MLQ " + st);
    }
}

void Run::BORRA_MGL() {
    // Only the messages of the employees this run computes: the messages of other payroll
    // types and classes, and of employees outside the range, stay.
    std::string st;
    if (DelMLQ == 1) {
        st = " DELETE FROM MGL  WHERE  MGL.EMPLEADO = " + FNSQLFMT(GLO.E_D);
    } else {
        ARMA_FILTROEMP();
        st = " DELETE FROM MGL  WHERE  MGL.EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP " +
             std::string(" WHERE ") + rt::clip(FILTRADO) + ") ";
    }
    if (debugging()) debug(" BORRA_MGL " + st);
    delete_or_end(MGL, st, &report.deleted_messages);
}

// A retirement recorded after the period computed the leaver marked the period to be
// computed again (LQE.PER_RELIQUIDAR): his results of the period go now, and the mark with
// them.
void Run::FORGET_COMPUTE_AGAIN() {
    ARMA_FILTROEMP();
    const std::string mark = "|" + GLO.ANO.clip() + GLO.MES.clip() + rt::clip(GLO.PRD.str()) + "|";
    // On a server a LIKE is a call of the schema's own function for each row, which the
    // planner prices as dear: it sought every employee of the range by his code to spare it,
    // and cost as much as a walk comparing each row. A mark of letters and digits (no
    // wildcard) is sought as a text in the column's, both without case, as the LIKE compares
    // them: the same rows.
    const bool plain =
        rt::thread_connection().postgres() && std::all_of(mark.begin(), mark.end(), [](char ch) {
            return ch == '|' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= 'a' && ch <= 'z');
        });
    auto marked = [&](const std::string& column) {
        if (plain)
            return " strpos(upper(" + column + "::text), " + FNSQLFMT(rt::upper(mark)) + ") > 0";
        return " " + column + " LIKE " + FNSQLFMT("%" + mark + "%");
    };
    std::string st =
        " UPDATE LQE SET PER_RELIQUIDAR = REPLACE(PER_RELIQUIDAR, " + FNSQLFMT(mark) + ", " +
        FNSQLFMT("|") + ") WHERE LQE.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
        " AND LQE.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND" + marked("LQE.PER_RELIQUIDAR") +
        " AND LQE.EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE " + rt::clip(FILTRADO) + ") ";
    if (DelMLQ == 1) st += std::string(" AND ") + " LQE.EMPLEADO = " + FNSQLFMT(GLO.E_D);
    if (debugging()) debug(" FORGET_COMPUTE_AGAIN " + st);
    delete_or_end(LQE, st, nullptr);
    // So does a salary, a vacation, an absence or an incapacity recorded inside the period
    // after it computed him.
    for (rt::Table* table : {static_cast<rt::Table*>(&HSL), static_cast<rt::Table*>(&VAC),
                             static_cast<rt::Table*>(&APE), static_cast<rt::Table*>(&INE)}) {
        const std::string name = table->name();
        std::string statement =
            " UPDATE " + name + " SET PER_RELIQUIDAR = REPLACE(PER_RELIQUIDAR, " + FNSQLFMT(mark) +
            ", " + FNSQLFMT("|") + ") WHERE" + marked(name + ".PER_RELIQUIDAR") + " AND " + name +
            ".EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE " + rt::clip(FILTRADO) + ") ";
        if (DelMLQ == 1) statement += " AND " + name + ".EMPLEADO = " + FNSQLFMT(GLO.E_D);
        if (debugging()) debug(" FORGET_COMPUTE_AGAIN " + statement);
        delete_or_end(*table, statement, nullptr);
    }
}

// The payroll's own worksheet rows of the period: its withholding and its averages (a
// final settlement's averages, "DEFINITIVA", stay).
void Run::BORRA_MEFT() {
    ARMA_FILTROEMP();
    std::string st = " DELETE FROM MEFT  WHERE " + period_condition("MEFT") + " AND " +
                     " (MEFT.TIPO = " + FNSQLFMT("MLQ") + " OR (MEFT.TIPO = " + FNSQLFMT("PROM") +
                     " AND MEFT.TIPO_RET <> " + FNSQLFMT("DEFINITIVA") + ")) AND " +
                     range_employees("MEFT.EMPLEADO");
    if (DelMLQ == 1) st += std::string(" AND ") + " MEFT.EMPLEADO = " + FNSQLFMT(GLO.E_D);
    if (debugging()) debug("delete del meft clasificado FILTRADO  " + st);
    delete_or_end(MEFT, st, nullptr);
    cleanup_progress();
}

void Run::BORRA_APEC() {
    ARMA_FILTROEMP();
    std::string st =
        " DELETE FROM APEC  WHERE  APEC.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
        " APEC.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
        " APEC.N_AUSENCIA = " + FNSQLFMT("DESC_EXT") + " AND " +
        " APEC.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " APEC.MES = " + FNSQLFMT(GLO.MES) +
        " AND " + " APEC.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
        " APEC.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP " + " WHERE " + rt::clip(FILTRADO) + ") ";
    if (DelMLQ == 1) st += std::string(" AND ") + " APEC.EMPLEADO = " + FNSQLFMT(GLO.E_D);
    if (debugging()) debug(" DELETE DEL APEC CLASIFICADO FILTRADO  " + st);
    delete_or_end(APEC, st, nullptr);
}

void Run::BOORASALDOROJO() {
    if (rt::to_number(GLO.IND_CONVENIO.str()) == 1) return;
    std::string s = up_cycles(SALDOROJO);
    if (s.empty() || s == "N") return;
    ARMA_FILTROEMP();
    FILTRADOOTRO = "SELECT MLQ.CNSMLQ FROM MLQ  WHERE  MLQ.N_PRESTAMO > " + FNSQLFMT("") + " AND " +
                   period_condition("MLQ") + " AND " +
                   " MLQ.EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP " + " WHERE " +
                   rt::clip(FILTRADO) + ") ";
    if (debugging()) debug(" BOORAsaldorojo LOC:FILTRADO  " + FILTRADOOTRO);
    bool ok = MLQ.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    const std::string mark =
        "Saldo Rojo " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() + " O_Mvtliq";
    while (MLQ.next()) {
        if (!MLQ.get(MLQ.MLQLLAVE0)) continue;
        MSP.clear();
        MSP.N_PRESTAMO = MLQ.N_PRESTAMO.str();
        if (!MSP.get(MSP.MSPLLAVE)) continue;
        if (MSP.OBSERVACION.clip() == mark) {
            if (!MSP.remove()) {
                std::string text =
                    "LIQUIDACION NO REALIZADA: no se pudo borrar el préstamo de "
                    "saldo en rojo " +
                    MSP.N_PRESTAMO.clip() + ": " + rt::driver_message();
                end_with_failure(text);
            }
            if (debugging()) debug("BORRAndo msp  " + MSP.N_PRESTAMO.clip());
        }
    }
}

void Run::MANEJOPROMARIT() {
    std::string p = up_cycles(PROMARTIMET);
    if (p.empty() || p == "N") return;
    RUVAK::MOD.QPROMA.free();
    FILTRADOOTRO = " SELECT * FROM CVR  WHERE  CVR.VARIABLE_ = " + FNSQLFMT("RftePromedio") +
                   " AND " + " CVR.DATO = " + FNSQLFMT("S");
    bool ok = CVR.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    while (CVR.next()) SUMARMLQ();
}

}  // namespace payroll_run
