// The vacation-consolidation closing's run ("Aceptar"): the trace header, the accounting
// period, and per listed payroll period its checks, the already-closed test and the
// payments of the grouping applied to each employee's open balances, oldest first, the
// period's balances written in one transaction.
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/ecse.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "legal/vacation_closing/context.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"

namespace TOSK {

// Takes effect when LEE_PARAMETROS has set DEBUGMLQMCN; callers build the text either way.
void WicCierreEcse::dbg(const std::string& text) const {
    if (DEBUGMLQMCN) trace_line(text);
}

// Common end of a failed statement. Callers build the text from rt::error_text() and
// rt::driver_message() before the call, so it describes their own failure. An empty statement
// leaves the clipboard as it was. The method does not roll back: the caller must still return and
// leave the transaction uncommitted.
void WicCierreEcse::sql_stop(const std::string& text, const std::string& statement) {
    if (!statement.empty()) rt::set_clipboard(rt::clip(statement));
    trace_line(text);
    // Read by the period loop of ACEPTAR, which finishes the bookkeeping of the current period and
    // then starts no other.
    ended = true;
    rt::stop(text);
}

void WicCierreEcse::LEE_PARAMETROS() {
    // Any non-zero number switches the trace on: "2" gives 1, "0" gives 0.
    DEBUGMLQMCN = rt::to_number(LEERVSV("Tosk:DebugCierraECSE", 0, "Visualizar Cierre ECS",
                                        "Numerica", "0")) != 0
                      ? 1
                      : 0;
    AGRUPACION =
        rt::clip(LEERVSV("Tosk:AgrupacionECSE", 0, "Visualizar Cierre ECS", "Alfanumerica", ""));
}

// Replaces the period list rather than adding to it: the queue is freed before the periods of the
// accounting month in MOD are registered.
void WicCierreEcse::REGISTRO_GLOBAL() {
    GLO.QCN.free();
    if (!posting::register_month_periods(MOD.ANO_A.clip(), MOD.MES_M.clip()))
        sql_stop(rt::error_text() + " NOM " + rt::driver_message(), "");
}

void WicCierreEcse::ACEPTAR() {
    *out = VacationClosingRun{};
    // The month's balances held as the command holds them: one closing at a time.
    data::WriterLocks locks;
    // When the locks are not taken, ran stays false and the reason is in out->refusal; nothing has
    // been read or written by then.
    if (DEMLA::take_process_locks(locks, "Tosk:WicCierreECSE",
                                  DEMLA::vacation_closing_locks(MOD.ANO_A.clip(), MOD.MES_M.clip()),
                                  "CIERRE NO REALIZADO",
                                  out->refusal) != data::WriterLocks::Outcome::Taken)
        return;
    out->ran = true;
    out->grouping = AGRUPACION;
    out->external = DLL_EXT != 0;
    // REGISTRO_GLOBAL can also set this flag through sql_stop; left set, it would keep the period
    // loop from starting.
    ended = false;
    // The failure count keeps running across operations, so the run reports the difference: 7
    // before and 9 after gives 2 failures.
    const long failures_before = rt::failure_count();
    // Under the web host the trace file is the whole batch's: no section of its own here.
    const bool own_trace = !is_web_host();
    if (own_trace) rt::begin_trace_section("Tosk:WicCierreECSE", WEP.USUARIO.clip());
    trace_line("Para el Proceso Tosk:WicCierreECSE - Cierre Provision " + trace_date(rt::today()));
    trace_line("        El Usuario " + GLO.USUARIO.clip() + " De la Empresa " + GLO.EMPRESA.clip());
    {
        rt::OpenedHere cpc(CPC);
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = MOD.ANO_A.clip();
        CPC.MES = MOD.MES_M.clip();
        // The key is the company, year and month filled in above. Without that row the run ends
        // before the first period, with ran already true, so refusal is what tells this end from a
        // completed run.
        if (!CPC.get(CPC.CPCLLAVE)) {
            rt::clear_error();
            trace_line("CALENDARIO contable NO UBICADO " + GLO.CIAUSR.clip() + " REVISE");
            out->refusal = "CALENDARIO contable NO UBICADO " + GLO.CIAUSR.clip();
            show_notice(out->refusal, "REVISE", rt::Icon::Exclamation);
            rt::count_failure();
            out->failures = rt::failure_count() - failures_before;
            return;
        }
    }
    long size = rt::trace_file_size();
    for (long i = 1; i <= GLO.QCN.records() && !ended; ++i) {
        GLO.QCN.get(i);
        QcnEntry& e = GLO.QCN.buffer;
        trace_line(" ");
        trace_line(" ---- Cierre ECSE Nomina " + e.TIPO_NOM.clip() + e.CLASE_NOM.clip() +
                   " Periodo " + e.ANO.clip() + e.MES.clip() + e.PERIODO.clip());
        // Measured again after each period's heading, so that the heading itself does not count as
        // growth when the size is handed to open_trace_if_grown.
        size = rt::trace_file_size();
        // The period travels in these globals: CIERRE_PERIODO, CARGAR_PAGO and CANCELA_ECSE read
        // it from here and not from the queue entry.
        GLO.TIPO_NOM = e.TIPO_NOM.clip();
        GLO.CLASE_NOM = e.CLASE_NOM.clip();
        GLO.ANO = e.ANO.clip();
        GLO.MES = e.MES.clip();
        GLO.PRD = e.PERIODO.clip();
        out->periods.emplace_back();
        // Taken anew for each period, because emplace_back may move the vector's elements and
        // leave an older pointer dangling.
        period = &out->periods.back();
        period->type = e.TIPO_NOM.clip();
        period->klass = e.CLASE_NOM.clip();
        period->year = e.ANO.clip();
        period->month = e.MES.clip();
        period->period = e.PERIODO.clip();
        bool valid = false;
        {
            rt::OpenedHere nom(NOM), tnm(TNM), cnm(CNM), cpc(CPC), cpr(CPR);
            valid = posting::calendar_checks();
            rt::clear_error();
        }
        if (!valid) {
            // An invalid period leaves the period globals blank, as every posting does.
            GLO.TIPO_NOM = "";
            GLO.CLASE_NOM = "";
            GLO.ANO = "";
            GLO.MES = "";
            GLO.PRD = "";
            period->valid = false;
            period->status = "No Procesado";
        } else {
            if (DLL_EXT) {
                BAFU::WINSLCDLL();
            } else {
                CIERRE_PERIODO();
            }
            period->closed_before = closed_before != 0;
            period->status = closed_before ? "No Procesado" : "Ok Procesado";
        }
        // Overrides the status set above: after a failed statement closed_before can still be 0,
        // which on its own would read "Ok Procesado".
        if (ended) period->status = "No Procesado";
        e.DESCRIPCION = period->status;
        // e refers to the queue's buffer, so the status reaches the list entry through this put.
        GLO.QCN.put();
        period = nullptr;
    }
    GLO.TREG = 0;
    if (own_trace) posting::open_trace_if_grown(size);
    out->failures = rt::failure_count() - failures_before;
}

// Closes the period held in the GLO fields. It returns nothing: the outcome is left in
// closed_before, ended and the counters of period, from which ACEPTAR derives the status.
void WicCierreEcse::CIERRE_PERIODO() {
    // CARGAR_PAGO appends to this list; without the clearing, the payments of the previous period
    // would be applied again.
    QVAC.clear();
    closed_before = 0;
    if (AGRUPACION.empty()) return;
    const std::string type = GLO.TIPO_NOM.clip(), klass = GLO.CLASE_NOM.clip(),
                      year = GLO.ANO.clip(), month = GLO.MES.clip(), prd = GLO.PRD.clip();
    // The check, the payments and the balances written are one transaction: a period is
    // closed whole or not at all.
    rt::Transaction tx;
    if (!tx.active()) {
        sql_stop(rt::error_text() + " ECSE " + rt::driver_message(), "");
        return;
    }
    rt::OpenedHere wdum(WDUM);
    // Counts the balances already stamped with this payroll and payment period; CANCELA_ECSE
    // writes the year, month and period compared here.
    const std::string count =
        "SELECT COUNT(*) FROM ECSE  WHERE  ECSE.TIPO_NOM   = " + FNSQLFMT(type) + " AND " +
        " ECSE.CLASE_NOM  = " + FNSQLFMT(klass) + " AND " + " ECSE.ANO_PAG    = " + FNSQLFMT(year) +
        " AND " + " ECSE.MES_PAG    = " + FNSQLFMT(month) + " AND " +
        " ECSE.PRD_PAG    = " + FNSQLFMT(prd);
    dbg(count);
    // A COUNT without GROUP BY yields one row even when nothing matches, so a missing row is
    // treated as a failure and not as zero.
    if (!WDUM.send_sql(count) || !WDUM.next()) {
        sql_stop(rt::error_text() + " WDUM CONTAR ECSE " + rt::driver_message(), count);
        return;
    }
    RegEmp = static_cast<long>(rt::to_number(WDUM.C1.clip()));
    rt::clear_error();
    const std::string all = "SELECT COUNT(*) FROM ECSE";
    if (!WDUM.send_sql(all) || !WDUM.next()) {
        sql_stop(rt::error_text() + " WDUM CONTAR ECSE " + rt::driver_message(), all);
        return;
    }
    const double rows = rt::to_number(WDUM.C1.clip());
    rt::clear_error();
    if (rows > 0) {
        // Share of the table in thousandths: 5 balances out of 200 rows give 25. The test for rows
        // above zero avoids a division by zero on an empty table.
        GLO.TREG = static_cast<std::int32_t>(static_cast<double>(RegEmp) * 1000 / rows);
    } else {
        GLO.TREG = 0;
        trace_line(" Tosk:WicCierreECSE: ECSE sin filas, avance 0 Nomina " + type + klass +
                   " Periodo " + year + month + prd);
    }
    MOD.NMBTRB = "Contando ECSE " + type + klass + " " + year + month + prd;
    // A single stamped balance is enough to refuse the period, which keeps its payments from being
    // applied a second time.
    if (RegEmp > 0) {
        closed_before = 1;
        return;
    }
    if (!CARGAR_PAGO()) {
        tx.rollback();
        // The counters were raised while balances were being written; with those writes rolled
        // back they return to zero, so the report shows nothing as applied.
        if (period) {
            period->undone = true;
            period->employees = 0;
            period->balances = 0;
            period->applied = 0;
        }
        return;
    }
    if (!tx.commit()) {
        if (period) period->undone = true;
        sql_stop(rt::error_text() + " ECSE " + rt::driver_message(), "");
        return;
    }
    GLO.TREG = 0;
}

// Loads one total per employee and then applies them one by one. False means that sql_stop has
// already reported the failure and the caller must roll back.
bool WicCierreEcse::CARGAR_PAGO() {
    const std::string sql =
        "SELECT MLQ.EMPLEADO,SUM(VALOR) FROM MLQ  WHERE  MLQ.TIPO_NOM = " +
        FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
        " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
        " MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
        " MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
        " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
        " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " + FNSQLFMT(AGRUPACION) +
        ")" + " GROUP BY MLQ.EMPLEADO";
    dbg(sql);
    {
        rt::OpenedHere wdum(WDUM);
        if (!WDUM.send_sql(sql)) {
            sql_stop(rt::error_text() + " WDUM " + rt::driver_message() + " " + sql, sql);
            return false;
        }
        while (WDUM.next()) QVAC.push_back({WDUM.C1.clip(), rt::to_number(WDUM.C2.clip())});
        // next() returning false may mean the end of the rows or an error. Without this test a
        // list cut short would be applied and committed as if complete.
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
            sql_stop(rt::error_text() + " WDUM " + rt::driver_message() + " " + sql, sql);
            return false;
        }
        rt::clear_error();
    }
    for (const VacEntry& v : QVAC) {
        // Each employee starts from his own total; what remains after his last open balance is not
        // carried to the next one.
        SALDO = v.VALOR;
        if (!CANCELA_ECSE(v)) return false;
    }
    return true;
}

// Spreads SALDO over the employee's open balances by F_CONS. With 500 to apply and balances open
// for 300 and 400, the first takes 300 and the second 200, which leaves 200 open on the second;
// the period gains 2 balances, 1 employee and 500 applied.
bool WicCierreEcse::CANCELA_ECSE(const VacEntry& v) {
    // The condition on the open value guarantees that each row can take a payment. Rows with a
    // null in ESTADO or in either amount are left out, since SQL does not treat such a comparison
    // as true.
    const std::string sql = "SELECT * FROM ECSE  WHERE  ECSE.EMPLEADO = " + FNSQLFMT(v.EMPLEADO) +
                            " AND " + " ECSE.ESTADO <> " + FNSQLFMT("A") + " AND " +
                            " ECSE.VLRAPRACT - ECSE.VLRPAGACU  > 0 " + " ORDER BY ECSE.F_CONS";
    dbg(sql);
    rt::OpenedHere ecse(ECSE);
    // The rows are gathered before the first write, because the loop below restores and puts them
    // through the same ECSE object that reads the result.
    std::vector<rt::RecordSnapshot> rows;
    if (!ECSE.send_sql(sql)) {
        sql_stop(rt::error_text() + " ECSE " + sql + " " + rt::driver_message(), sql);
        return false;
    }
    while (ECSE.next()) rows.push_back(ECSE.snapshot());
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        sql_stop(rt::error_text() + " ECSE " + sql + " " + rt::driver_message(), sql);
        return false;
    }
    rt::clear_error();
    bool touched = false;
    for (const rt::RecordSnapshot& r : rows) {
        ECSE.restore(r);
        const double open = ECSE.VLRAPRACT - ECSE.VLRPAGACU;
        // Also covers an employee whose payments sum to zero or less: no balance is written and he
        // is not counted.
        if (SALDO <= 0) break;
        const double paid = SALDO >= open ? open : SALDO;
        ECSE.VLRPAGACU = ECSE.VLRPAGACU + paid;
        // VLRPAGACU accumulates over the closings, while VLRPAG holds just the amount of this one.
        ECSE.VLRPAG = paid;
        SALDO -= paid;
        ECSE.ANO_PAG = GLO.ANO.clip();
        ECSE.MES_PAG = GLO.MES.clip();
        ECSE.PRD_PAG = GLO.PRD.clip();
        dbg(" CANCELA_ECSE " + v.EMPLEADO + " Saldo " + rt::num_text(open) + " Apropiado " +
            rt::num_text(ECSE.VLRAPRACT) + " Pagado " + rt::num_text(paid) + " Queda " +
            rt::num_text(SALDO));
        if (!ECSE.put()) {
            sql_stop(rt::error_text() + " ECSE " + std::to_string(ECSE.CNSECSE) + " " +
                         rt::driver_message(),
                     "");
            // Balances already written for this and earlier employees are undone by the rollback
            // in CIERRE_PERIODO.
            return false;
        }
        touched = true;
        if (period) {
            period->balances++;
            period->applied += paid;
        }
    }
    // Counted once per employee, however many balances his payment reached.
    if (touched && period) period->employees++;
    return true;
}

}  // namespace TOSK
