// The reversal and redistribution posting: per payroll period of GLO.QCN the earlier run's
// lines of the final voucher replaced, the posted lines of the initial voucher of the
// marked concepts and of employees with a template read, and for each one a reversal line
// and its shares over the employee's template, all in the final voucher.
#include "legal/reversal/contrev.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/posting.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/ccu.h"
#include "data/tables/cnm.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/posting/window_parts.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/run_cancel.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace {

// The outcome of the latest request, shared by this file's functions: post_reversal_request
// empties it, the checks leave their refusal here, and the run adds its periods, counts and
// unposted lines. Its lists of reversal and share counts run beside the list of periods, so one
// index serves all three.
DEMLA::ReversalPosting g_last_contrev;
const rt::KeptPerRun kept_last_contrev(g_last_contrev);

constexpr const char* kContrevKey = "demla:WicContRev_Dis_MLQ";
// How many entries at the front of the shared parameter list this posting reads. The reading loop
// also stops at the list's own size, so a shorter list is not overrun; a parameter placed after
// the 27th is not read here.
constexpr std::size_t kContrevParameterCount = 27;

// Trailing blanks go before the case is folded, so a column value such as "s  " compares equal to
// "S".
std::string up_contrev(std::string_view v) {
    return rt::upper(rt::clip(v));
}

using Share = posting::TemplateShare;
using posting::kShareFields;

// A share line built, not yet written.
struct ShareLine {
    rt::RecordSnapshot line;
};

// One request's state and steps. web_checks unpacks the text, run walks the queued periods,
// period_step handles one of them, and MOV_LIQ passes each posted line to post_line. The table
// buffers (MCN, EMP, CCU, MLQ) are global and are overwritten by nearly every step, so each method
// restores the snapshot it needs before reading a field.
struct ContRev {
    // The request.
    std::string COMPROBANTE, COMPROBANTEFIN, OTRAMND, MNDDES;
    // Reaches this object as the raw bytes of a double inside the request text, not as digits; see
    // unpack.
    double TASACAM = 0;
    bool OTRMND = false;
    // Keyed by the name the posting uses, after the debug names are exchanged; "TOSK:FTRANS" is
    // kept without the payroll type and class that are added for its reading.
    std::map<std::string, std::string> params;
    int debug = 0;
    std::string selection;  // the marked concepts, as a subquery
    // The accounting rules, read once per run by load_rules and matched against each posted line
    // in VALIDAR_CCU.
    std::vector<rt::RecordSnapshot> QCCU;
    std::vector<std::string> QCPTO;
    // The template shares of the period in hand, for all its employees together; DISTRIBUIR_DNOX
    // picks out one employee's by his code.
    std::vector<Share> QLDNOMX;
    std::vector<rt::RecordSnapshot> QLMCN;
    std::string rev_mark, dis_mark;
    // Points at the period being posted. It is null until run's callback sets it, so note, which
    // adds to the period's notes, must not be called before then.
    DEMLA::PostedPeriod* current = nullptr;
    // Counter of the period in hand, inside g_last_contrev. It is taken again after each
    // push_back, because a growing list may move its elements.
    long* reversed = nullptr;
    long* shares = nullptr;
    // Raised by sql_failed and by a storage failure. The steps that return nothing report through
    // it, so a caller must test it after each of them before going on.
    bool period_failed = false;
    rt::RunCancel cancel;  // the person's Cancel from the window: the whole run is undone
    // The line in preparation.
    std::string account, LOC_CCOSTO, CAMPOEMP, CAMPOMLQ;
    double PORDIST = 0;

    // A key that was not read gives an empty text, and looking it up adds nothing to the map.
    std::string param(const std::string& key) const {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }

    // Fills params from the shared payroll list. Three debug switches are read under this
    // posting's own names, so its tracing can be set apart from the payroll posting's, and they
    // are stored under those own names too.
    void read_parameters(bool web_line) {
        WEP.PROCESO = kContrevKey;
        const auto& all = posting::payroll_parameters();
        const std::map<std::string, std::string> own = {
            {"Demla:DebugMLQxcta", "Demla:DebugRev_DisMLQXcta"},
            {"Demla:DebugMLQxCPT", "Demla:DebugRev_DisMLQXCPT"},
            {"Demla:DebugMLQXemp", "Demla:DebugRev_DisMLQXemp"}};
        for (std::size_t i = 0; i < kContrevParameterCount && i < all.size(); ++i) {
            const posting::Parameter& p = all[i];
            std::string key = p.key;
            if (auto it = own.find(key); it != own.end()) key = it->second;
            std::string read = key;
            // The transaction date parameter is read per payroll type and class. Only the name
            // read gets the suffix: the value is stored under the plain key.
            if (key == "TOSK:FTRANS") read += GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
            params[key] = rt::clip(LEERVSV(read, 0, p.description, p.type, p.def));
        }
        // Zero is silent and any other number traces the steps; 2 also lists each template share
        // in CARGAQLDNOMX_.
        debug = static_cast<int>(rt::to_number(param("Demla:DebugMLQMCN")));
        if (web_line) {
            trace_line(" Demla:DebugMLQMCN " + param("Demla:DebugMLQMCN") +
                       " Demla:DebugRev_DisMLQXemp " + param("Demla:DebugRev_DisMLQXemp"));
        }
    }

    void dbg(const std::string& text) {
        if (debug) trace_line(text);
    }

    // True when posting::statement_failed counts the statement as a failure, and the period is
    // then marked failed. When it returns false the caller may carry on, as the deletion in
    // period_step does.
    bool sql_failed(const std::string& statement) {
        if (!posting::statement_failed("", statement)) return false;
        period_failed = true;
        return true;
    }

    // Cuts the fixed layout, counted from 0: year 0-3, month 4-5, one character passed over,
    // initial voucher 7-26, currency flag 27, rate 28-35, currency 36-38, final voucher 39-58.
    // That makes 59 characters, and a shorter text is filled with blanks so that no cut starts
    // beyond its end. reversal_request builds the same layout.
    void unpack(std::string_view in) {
        std::string s(in);
        if (s.size() < 59) s.resize(59, ' ');
        TOSK::MOD.ANO_A = rt::clip(s.substr(0, 4));
        TOSK::MOD.MES_M = rt::clip(s.substr(4, 2));
        COMPROBANTE = rt::clip(s.substr(7, 20));
        OTRAMND = rt::clip(s.substr(27, 1));
        // Copied byte by byte since the eight bytes lie at an offset that need not be aligned for
        // a double. Sender and reader must share the same representation.
        std::memcpy(&TASACAM, s.data() + 28, sizeof(double));
        MNDDES = rt::clip(s.substr(36, 3));
        COMPROBANTEFIN = rt::clip(s.substr(39, 20));
    }

    // Returns false in every case, so a check can trace, record and fail in a single return.
    bool refuse(const std::string& text) {
        trace_line(text);
        g_last_contrev.refusal = text;
        return false;
    }

    // The empty queue is refused before the text is unpacked; after that a missing initial voucher
    // is named before a missing final one. The currency counts as requested only when the
    // parameter says "S" and the caller set OTRMND; the flag inside the text is not consulted
    // here.
    bool web_checks(std::string_view request) {
        if (GLO.QCN.records() == 0) return refuse(" Tabla de Nominas a Contabilizar no existe");
        unpack(request);
        const char* voucher = COMPROBANTE.empty()      ? " Se requiere el comprobante inicial "
                              : COMPROBANTEFIN.empty() ? " Se requiere el comprobante final "
                                                       : "";
        const std::string refusal = posting::request_refusal(
            voucher, up_contrev(param("Demla:ContOtrmnd")) == "S" && OTRMND, TASACAM, MNDDES);
        return refusal.empty() || refuse(refusal);
    }

    // Needs selection and COMPROBANTE already set. The rules come from the initial voucher, since
    // they must match lines posted there, while the new lines go to the final one.
    void load_rules() {
        QCCU.clear();
        const std::string sql =
            " SELECT * FROM CCU WHERE  CCU.COMPROBANTE = " + FNSQLFMT(COMPROBANTE) + " AND " +
            " CCU.TP_FTE = " + FNSQLFMT("L") + " AND " + " CCU.IDF_PRV = " + FNSQLFMT("N") +
            " AND " + " CCU.CONCEPTO IN " + selection + " ORDER BY CCU.CONCEPTO,CCU.CUENTA";
        dbg(" FILTRADO CCU " + sql);
        if (!CCU.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (CCU.next()) QCCU.push_back(CCU.snapshot());
        // next() returns false both at the end of the rows and on an error, so the error code
        // tells them apart. It is cleared afterwards, because reaching the end also leaves one
        // set.
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        rt::clear_error();
        dbg(" RECORDS(QCCU) " + std::to_string(QCCU.size()));
    }

    // The templates' period condition for the year and month of the period in hand, without
    // its closing parentheses.
    std::string template_period() const {
        // The engines join texts with different operators, so the operator is asked for instead of
        // written into the statement.
        const std::string cat = data::concat_operator();
        const std::string period = "DNOM.ANO " + cat + " DNOM.MES " + cat + " DNOM.PERIODO";
        const std::string month = "DNOM.ANO " + cat + " DNOM.MES";
        // A concatenation of clipped texts has no collation that ignores trailing blanks:
        // blank is the empty literal on every engine.
        const std::string blank = data::quoted_text("");
        // Accepts a template whose period is blank or null, or one of the same year and month
        // whatever its DNOM.PERIODO: for year 2024 and month 03 the month compared is '202403'.
        // Two parentheses stay open here; MOV_LIQ's ")))" closes these two and its own subquery.
        return " (" + period + " = " + blank + " OR " + period + " IS NULL OR " + " (" + month +
               " > " + blank + " AND " + " " + month + "  = " +
               FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip());
    }

    // The shares of every template of the period's year and month.
    void CARGAQLDNOMX_() {
        // Naming an employee in the debug parameter also turns this trace on, even with debug at
        // zero, because narrow_debug sets debug per line only later.
        const bool traced = debug || !param("Demla:DebugRev_DisMLQXemp").empty();
        if (traced)
            trace_line(" ***CARGAQLDNOMX_ Liq:DistriDNOM_CPR " + param("Liq:DistriDNOM_CPR"));
        std::string sql;
        const bool read = posting::load_template_shares("M", QLDNOMX, sql);
        if (traced) trace_line(" --LOC:FILTRADO " + sql);
        // Done before the outcome is tested, so the statement is at hand after a failed read as
        // well.
        rt::set_clipboard(sql);
        if (!read) {
            sql_failed(sql);
            return;
        }
        if (debug == 2) {
            for (Share& s : QLDNOMX) {
                trace_line(" GRABANDO QLDNOMX EMPLEADO " + s.EMPLEADO + " PORCENTAJE " +
                           rt::num_text(s.PORCENTAJE) + " CCOSTO " + s.structure["CCOSTO"] +
                           " QLDNOMX:PROYECTO " + s.structure["PROYECTO"]);
            }
        }
        if (traced) trace_line(" RECORDS QLDNOMX " + std::to_string(QLDNOMX.size()));
    }

    // The order matters: selection goes into the statements of load_rules, CARGACPT and MOV_LIQ,
    // the rules must be there before the first line, and the questions come before the whole-run
    // transaction opens. A failure to load the rules ends the run with no period touched.
    void run() {
        g_last_contrev.ran = true;
        selection =
            "(SELECT CONCEPTO FROM CVR WHERE VARIABLE_ = " + FNSQLFMT("Tosk:ContRev_DistMLQ") +
            " AND DATO = " + FNSQLFMT("S") + ")";
        // The posting's lines, which the payroll posting has just written in bulk: planned
        // on a server by statistics of the table as it stands.
        data::refresh_statistics(rt::thread_connection(),
                                 "MCN (ANO, MES, COMPROBANTE, EMPLEADO, DOCTO_REF, CONCEPTO)");
        // The switches and the accounts' substitution rules are read once for the run: the
        // reversal writes no named parameter. A period undone forgets them, with the rows
        // its reads may have made.
        params::KeptParameters kept;
        // So are the tables no run changes (the structure codes, the substitution rules),
        // which every share asks for again.
        rt::KeptTableReads kept_tables;
        load_rules();
        if (period_failed) return;
        cancel = rt::RunCancel{};
        // From a window the periods' transactions go inside one of the whole run, which the
        // person's Cancel undoes as a failure undoes its period.
        // From a window the earlier reversals are asked about first, while the run holds no
        // write another run would wait for.
        declined.clear();
        if (!is_web_host()) ask_about_earlier_reversals();
        std::optional<data::WholeRunTransaction> whole;
        if (!is_web_host()) {
            whole.emplace();
            // The transaction is begun under the scope of the first lock of the accounting month,
            // so reversal_locks must return at least one.
            if (!whole->begin(kContrevKey,
                              DEMLA::reversal_locks(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip())
                                  .front()
                                  .scope)) {
                period_failed = true;
                rt::stop(whole->why());
                return;
            }
        }
        posting::post_queued_periods(
            g_last_contrev.periods,
            [&](const QcnEntry& e, DEMLA::PostedPeriod& period) {
                current = &period;
                // Both lists grow before any of the callback's returns, so a period that is
                // refused still has its zero entries. The loops after the run index them by period
                // and rely on it.
                g_last_contrev.reversed.push_back(0);
                g_last_contrev.shares.push_back(0);
                reversed = &g_last_contrev.reversed.back();
                shares = &g_last_contrev.shares.back();
                LEERVSV("TOSK:FTRANS" + e.TIPO_NOM.clip() + e.CLASE_NOM.clip(), 0,
                        "FECHA DE TRANSACCION", "Alfanumerica", "P");
                // A period that fails the calendar checks counts as a failure and is left before
                // any of its lines is deleted; the queue goes on to the next one.
                if (!posting::calendar_checks(&current->notes)) {
                    rt::count_failure();
                    posting::blank_period_globals();
                    return false;
                }
                // The scope is built from the same five fields as in ask_about_earlier_reversals;
                // a difference between the two would let a reversal the person chose to keep be
                // replaced.
                if (declined.count(data::payroll_scope(e.TIPO_NOM.clip(), e.CLASE_NOM.clip(),
                                                       e.ANO.clip(), e.MES.clip(),
                                                       e.PERIODO.clip()))) {
                    current->notes.push_back("La contabilización ya existe y no se borró");
                    posting::blank_period_globals();
                    return false;
                }
                const bool ok = period_step();
                if (!ok) {
                    // The counters rise as the lines go in, before the period is committed, so a
                    // period undone must be set back to nothing written and nothing deleted.
                    params::forget_kept_parameters();
                    *reversed = 0;
                    *shares = 0;
                    current->written = 0;
                    current->deleted = 0;
                }
                return ok;
            },
            [&] { return rt::storage_failed() || cancel.cancelled(); });
        // On the web host there is no surrounding transaction: each period was committed on its
        // own in period_step and nothing is left to close.
        if (!whole) return;
        // Cancel undoes the periods already finished too, so every period in the list is marked
        // and its four counts set to zero, not just the one that was interrupted.
        if (cancel.cancelled()) {
            whole->rollback();
            g_last_contrev.cancelled = true;
            for (std::size_t i = 0; i < g_last_contrev.periods.size(); ++i) {
                g_last_contrev.periods[i].status = "Cancelado";
                g_last_contrev.periods[i].written = g_last_contrev.periods[i].deleted = 0;
                g_last_contrev.reversed[i] = g_last_contrev.shares[i] = 0;
            }
            trace_line(" Reversion cancelada: se deshizo lo escrito");
        } else if (!whole->commit()) {
            // When the surrounding commit fails nothing of any period remains, so the totals the
            // periods reported are cleared here as well.
            sql_failed("COMMIT");
            for (std::size_t i = 0; i < g_last_contrev.periods.size(); ++i) {
                g_last_contrev.periods[i].status = "No Procesado";
                g_last_contrev.periods[i].written = g_last_contrev.periods[i].deleted = 0;
                g_last_contrev.reversed[i] = g_last_contrev.shares[i] = 0;
            }
        }
    }

    // Ties a line both to its payroll period (ANO_N, MES_N, PERIODO_N) and to the accounting month
    // (ANO, MES). It reads the period globals, which must be set first, and ends in "AND", so a
    // caller has to add at least one more condition.
    std::string period_condition() const {
        return " MCN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
               " MCN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
               " MCN.ANO_N = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
               " MCN.MES_N = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
               " MCN.PERIODO_N = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
               " MCN.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
               " MCN.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND ";
    }

    // The lines of an earlier run in the final voucher; -1 when the count failed.
    long earlier_lines() {
        // One mark finds both kinds of line: ADICIONARMCN puts rev_mark in the shares' DOCTO_REF
        // as well, and dis_mark only in their DOCUMENTO.
        const std::string sql = "SELECT COUNT(*) FROM MCN  WHERE " + period_condition() +
                                " MCN.DOCTO_REF = " + FNSQLFMT(rev_mark) + " AND " +
                                " MCN.COMPROBANTE = " + FNSQLFMT(COMPROBANTEFIN);
        if (!WDUM.send_sql(sql) || !WDUM.next()) {
            sql_failed(sql);
            return -1;
        }
        rt::clear_error();
        return static_cast<long>(rt::to_number(WDUM.C1.clip()));
    }

    // The periods whose earlier reversal the person chose to keep.
    std::set<std::string> declined;
    // Sets the globals of each queued period in turn, since period_condition reads them, and
    // blanks them at the end. A count that fails gives -1 and raises no question here; period_step
    // counts again before it deletes.
    void ask_about_earlier_reversals() {
        for (long i = 1; i <= GLO.QCN.records(); ++i) {
            GLO.QCN.get(i);
            // A copy, because the queue's buffer is filled again by the next get.
            const QcnEntry e = GLO.QCN.buffer;
            posting::set_period_globals(e);
            rev_mark = "Rev_" + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
            std::vector<std::string> notes;
            // The count is tested first, so the person is asked only about periods that do have
            // earlier lines. The notes gathered here are dropped: no period is being posted yet.
            if (earlier_lines() > 0 && !posting::replacing_agreed(true, notes))
                declined.insert(data::payroll_scope(e.TIPO_NOM.clip(), e.CLASE_NOM.clip(),
                                                    e.ANO.clip(), e.MES.clip(), e.PERIODO.clip()));
        }
        posting::blank_period_globals();
    }

    void note(const std::string& text) {
        trace_line(text);
        current->notes.push_back(rt::trim(text));
        rt::count_failure();
    }

    // One period: the earlier run's lines and the new ones, all or nothing.
    bool period_step() {
        // Cleared for each period, so that a failure in one does not stop the next from being
        // tried.
        period_failed = false;
        QCPTO.clear();
        rev_mark = "Rev_" + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
        dis_mark = "Dis_" + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
        // Opened before the earlier lines are counted. Every return below that comes before the
        // commit leaves it uncommitted, so the old lines are not lost when the new ones cannot be
        // written.
        rt::Transaction t;
        if (!t.active()) {
            sql_failed("BEGIN");
            return false;
        }
        dbg(" Antes de cargar el View Mcn para borrarlo");
        long earlier = earlier_lines();
        if (earlier < 0) return false;
        // The person was already asked in run, before the locks on rows; this second call passes
        // false where that one passed true.
        if (earlier > 0 && !posting::replacing_agreed(false, current->notes)) return false;
        // The first count is kept for the period's total, since the loop below lowers earlier to
        // zero.
        const long found = earlier;
        // The deletion repeats while it removes lines; a pass that removes none ends it and
        // nothing is posted.
        long block = 0;
        while (earlier > 0) {
            dbg(" Procesa el bloque Nro " + std::to_string(++block) + " del Mcn Para el Borrado");
            const std::string sql = " DELETE FROM MCN  WHERE " + period_condition() +
                                    " MCN.DOCTO_REF IN (" + FNSQLFMT(dis_mark) + "," +
                                    FNSQLFMT(rev_mark) + ") AND " +
                                    " MCN.COMPROBANTE = " + FNSQLFMT(COMPROBANTEFIN);
            dbg("BORRADO MCN " + sql);
            // A failed statement that sql_failed does not count as a failure goes on to the
            // recount, which then decides.
            if (!MCN.send_sql(sql) && sql_failed(sql)) return false;
            rt::clear_error();
            const long left = earlier_lines();
            if (left < 0) return false;
            // Progress is judged by the recount. With 500 lines, a pass that leaves 200 allows
            // another pass; if that one leaves 200 again, the period is given up with a note, and
            // the loop cannot run forever.
            if (left >= earlier) {
                note(" La reversion anterior del periodo no se pudo borrar: " +
                     std::to_string(left) + " lineas quedan; periodo no procesado");
                return false;
            }
            earlier = left;
        }
        dbg(" Despues de borrar el Mcn");
        GLO.TREG = 0;
        CARGACPT();
        if (period_failed) return false;
        // A period without movement is only traced. The work goes on, since what is reversed comes
        // from the posted lines in MCN and not from this list.
        if (QCPTO.empty()) trace_line("        PERIODO DE NOMINA SIN MOVIMIENTO ");
        // The templates of the period's own year and month.
        CARGAQLDNOMX_();
        if (period_failed) return false;
        QLMCN.clear();
        // An employee row kept from the previous period is not used again: the first line of this
        // one reads it afresh.
        employee_known = false;
        dbg(" INICIA CONTABLE");
        GLO.TREG = 0;
        // Without template shares nothing new is posted, yet the period still commits, so the
        // earlier run's lines stay deleted.
        if (!QLDNOMX.empty()) MOV_LIQ();
        GLO.TREG = 0;
        // MOV_LIQ returns nothing and leaves early on a failure or a cancellation, so its outcome
        // is read from these flags before the commit.
        if (period_failed || rt::storage_failed() || cancel.cancelled()) return false;
        if (!t.commit()) {
            sql_failed("COMMIT");
            return false;
        }
        // Set only once the commit has succeeded, so a period that fails reports no deletions.
        current->deleted = found;
        return true;
    }

    // Gathers the marked concepts that have movement in the period. The list serves the trace and
    // the test for an empty period; no line is posted from it.
    void CARGACPT() {
        const std::string sql = "SELECT DISTINCT MLQ.CONCEPTO FROM MLQ  WHERE  " +
                                posting::payroll_period_rows("MLQ") + " AND " +
                                " MLQ.CONCEPTO IN " + selection;
        dbg(" CARGACPT FILTRADO " + sql);
        if (!WDUM.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (WDUM.next()) QCPTO.push_back(WDUM.C1.clip());
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        rt::clear_error();
        std::sort(QCPTO.begin(), QCPTO.end());
        dbg(" RECORDS(QCPTO) " + std::to_string(QCPTO.size()));
    }

    // The debug switch narrowed to one employee's lines, when one is named.
    void narrow_debug() {
        // When an employee is named, debug becomes 1 on his lines and 0 on all others, whatever
        // its former value. With nobody named it stays as it was read. Since it can change from
        // line to line, a held line carries its own copy.
        const std::string by_employee = param("Demla:DebugRev_DisMLQXemp");
        if (!by_employee.empty())
            debug = up_contrev(by_employee) == up_contrev(MCN.EMPLEADO.clip()) ? 1 : 0;
    }

    void MOV_LIQ() {
        // Takes the initial voucher's lines of the marked concepts for employees with a template
        // of the period. The order by employee is needed later: the list of codes and the row kept
        // in read_employee both count on equal codes being adjacent.
        const std::string sql = "SELECT * FROM MCN  WHERE " + period_condition() +
                                " MCN.COMPROBANTE = " + FNSQLFMT(COMPROBANTE) + " AND " +
                                " MCN.EMPLEADO IN (SELECT DNOM.CODIGO FROM DNOM WHERE" +
                                " DNOM.TIPO IN (" + FNSQLFMT("MultipleEstEmp") + ") AND" +
                                template_period() + "))) AND " + " MCN.CONCEPTO IN " + selection +
                                " ORDER BY MCN.EMPLEADO,MCN.COD_CONTABLE";
        rt::set_clipboard(sql);
        dbg(" --INICIA MOV_LIQ FITLRO " + sql);
        if (!MCN.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        long count = 0;
        while (MCN.next()) {
            ++count;
            posting::show_progress(count, static_cast<long>(QCCU.size()), 1000);
            TOSK::MOD.NMBTRB = "Borrando " + MCN.COD_CONTABLE.clip() + " " + MCN.DESCRIPCION.clip();
            // The lines are all copied out before the first is posted, because posting overwrites
            // MCN's buffer and adds rows to the table being read.
            QLMCN.push_back(MCN.snapshot());
        }
        if (rt::error_code() != rt::kNoRecordAvailable && sql_failed(sql)) return;
        rt::clear_error();
        dbg(" --RECORDS(QLMCN) " + std::to_string(QLMCN.size()));
        // The lines held are sent at the end, or dropped when the period is undone.
        struct Held {
            ContRev& run;
            // Runs on the early returns as well, and also removes the trace hook, which points at
            // this object. After a successful send_held it finds nothing left to drop.
            ~Held() { run.drop_held(); }
        } held{*this};
        // The lines' employees (in their order) read a block at a time.
        std::vector<std::string> codes;
        std::vector<std::size_t> code_of_line;
        for (const rt::RecordSnapshot& posted : QLMCN) {
            MCN.restore(posted);
            const std::string code = MCN.EMPLEADO.clip();
            // Comparing with the last code alone is enough because the lines are sorted by
            // employee. Lines of E1, E1, E2 give the codes E1, E2 and the positions 0, 0, 1.
            if (codes.empty() || codes.back() != code) codes.push_back(code);
            code_of_line.push_back(codes.size() - 1);
        }
        employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, std::move(codes));
        for (std::size_t i = 0; i < QLMCN.size(); ++i) {
            if (period_failed || rt::storage_failed() || cancel.asked()) return;
            // Must precede post_line, whose read_employee asks for this employee's row.
            ahead.before(code_of_line[i]);
            post_line(QLMCN[i]);
        }
        // Sends the last block, which may not have reached the size that sends it by itself.
        send_held();
        dbg(" FIN DISTRIBUIR RECORDS(QLMCN) " + std::to_string(QLMCN.size()));
    }

    // One posted line: its shares built first; the reversal and the shares written together
    // only when the shares add up to the line.
    void post_line(const rt::RecordSnapshot& posted) {
        // A line that cannot be shared out is noted and passed over without failing the period; a
        // failed statement stops the period. Nothing is written until the employee, the rules and
        // the total have been checked.
        MCN.restore(posted);
        narrow_debug();
        const std::string employee = MCN.EMPLEADO.clip();
        // Put together now, while MCN still holds the posted line; building the shares overwrites
        // the buffer.
        const std::string what = " La linea de la cuenta " + MCN.COD_CONTABLE.clip() + " " +
                                 MCN.TIPO.clip() + " " + rt::num_text(MCN.VALOR) +
                                 " del concepto " + MCN.CONCEPTO.clip() + " del empleado " +
                                 employee;
        if (!read_employee(employee)) {
            unposted(what + " no se reversa: el empleado no existe");
            return;
        }
        std::vector<rt::RecordSnapshot> lines;
        std::string why;
        VALIDAR_CCU(posted, lines, why);
        if (period_failed) return;
        double total = 0;
        for (const rt::RecordSnapshot& l : lines) {
            MCN.restore(l);
            total += MCN.VALOR;
        }
        MCN.restore(posted);
        const double value = MCN.VALOR;
        // The difference is rounded to hundredths, so the noise of binary fractions does not
        // refuse a line. A line of 100 whose shares come to 90 is refused, and the reason gives
        // the 90. A reason already found is kept in preference to this one.
        if (why.empty() && rt::round_to(total - value, 0.01) != 0) {
            why = "las lineas de distribucion suman " + rt::num_text(total);
        }
        if (!why.empty()) {
            unposted(what + " no se reversa: " + why);
            return;
        }
        // On a server the line waits with the next ones, to be added a block at a time.
        if (rt::thread_connection().postgres()) {
            // From here the counters and the transaction belong to send_block, so this path
            // returns before either is touched.
            hold_line(posted, std::move(lines));
            return;
        }
        // The reversal and its shares as one: a refused row undoes them all.
        rt::Transaction line(rt::thread_connection());
        if (!line.active()) {
            sql_failed("SAVEPOINT");
            return;
        }
        // Where the rows can be held, the reversal and shares go together; otherwise they are
        // added one by one below. Both ways end in the same commit.
        rt::HeldRows held(MCN);
        if (held.holds()) {
            if (!add_together(held, posted, lines)) {
                line.rollback();
                return;
            }
            *reversed += 1;
            current->written += 1;
        } else {
            if (!REVERSAR(posted)) return;
            for (const rt::RecordSnapshot& l : lines) {
                MCN.restore(l);
                if (!add_line(" ADICIONARMCN")) {
                    // REVERSAR has already counted the reversal that this rollback removes, so the
                    // two counters go back by one. The shares need no correction, as they are
                    // counted after the commit.
                    line.rollback();
                    *reversed -= 1;
                    current->written -= 1;
                    return;
                }
                share_added();
            }
        }
        if (!line.commit()) {
            sql_failed("RELEASE");
            return;
        }
        *shares += static_cast<long>(lines.size());
        current->written += static_cast<long>(lines.size());
    }

    // ---- The lines held on a server: a block of posted lines' reversals and shares added by
    // one statement; a block refused is added again line by line, each as it would alone.

    struct HeldLine {
        // The reversal and the shares are ready to write, with CNSMCN at zero; the block's sending
        // puts in the numbers the database gave.
        rt::RecordSnapshot posted, reversal;
        std::vector<rt::RecordSnapshot> lines;
        int debug = 0;  // the debug switch as the line had it
    };
    std::vector<HeldLine> held_lines;
    // Counts rows, not lines: a line with three shares adds 4, its reversal included.
    std::size_t held_rows = 0;
    bool holding = false;  // the trace's hook set: a line written sends the block first

    void hold_line(const rt::RecordSnapshot& posted, std::vector<rt::RecordSnapshot> lines) {
        HeldLine h;
        h.posted = posted;
        // This may trace, and the trace hook then sends the block held so far. The line being
        // prepared is not yet in held_lines, so it waits for the next block, and send_held puts
        // MCN back as it was.
        reversal_line(posted);
        // The posted line's own number must not travel into the copy, which is a new row.
        MCN.CNSMCN = 0;
        h.reversal = MCN.snapshot();
        for (rt::RecordSnapshot& l : lines) {
            MCN.restore(l);
            MCN.CNSMCN = 0;
            l = MCN.snapshot();
        }
        h.lines = std::move(lines);
        h.debug = debug;
        held_rows += 1 + h.lines.size();
        held_lines.push_back(std::move(h));
        if (!holding) {
            // What the trace gets meanwhile comes after the lines held before it.
            holding = true;
            rt::set_before_trace_line([this](std::string_view) {
                send_held();
                return false;
            });
        }
        if (held_rows >= std::min(rt::HeldRows::kTogether, rt::most_rows_together(MCN)))
            send_held();
    }

    void stop_holding() {
        // The hook is removed only if this object set it, so calling this twice, or with nothing
        // held, changes nothing.
        if (!holding) return;
        holding = false;
        rt::set_before_trace_line(nullptr);
    }

    // The held lines dropped unwritten (the period is undone).
    void drop_held() {
        stop_holding();
        held_lines.clear();
        held_rows = 0;
    }

    void send_held() {
        // After a failure or a cancellation the period is going to be undone, so the held lines
        // are discarded instead of sent.
        if (period_failed || rt::storage_failed() || cancel.cancelled()) return drop_held();
        // The hook goes first: the trace lines written while the block is sent would otherwise
        // call back into this method.
        stop_holding();
        if (held_lines.empty()) return;
        // Sent while a line is being built (a trace line written meanwhile): what it was
        // building stays as it was.
        const rt::RecordSnapshot mcn = MCN.snapshot();
        // send_block gives debug the value each held line had, so the value of the line under
        // construction is set aside with its buffer.
        const int kept_debug = debug;
        send_block();
        MCN.restore(mcn);
        debug = kept_debug;
    }

    void send_block() {
        std::vector<HeldLine> block;
        // The members are emptied before anything is written, so no held line can be sent twice
        // and new lines start a block of their own.
        block.swap(held_lines);
        held_rows = 0;
        std::vector<rt::RecordSnapshot> rows;
        // Each reversal is followed by its shares, and the numbers come back in step with the
        // rows. Two lines with 2 and 3 shares make 7 rows: numbers 0 to 2 are the first line's and
        // 3 to 6 the second's.
        for (const HeldLine& h : block) {
            rows.push_back(h.reversal);
            rows.insert(rows.end(), h.lines.begin(), h.lines.end());
        }
        std::vector<long long> numbers;
        bool together = false;
        {
            rt::Transaction t(rt::thread_connection());
            if (!t.active()) {
                sql_failed("SAVEPOINT");
                return;
            }
            // The commit is tried only if the rows went in. Either failure undoes the whole block,
            // so the line-by-line pass below cannot duplicate a row.
            together = rows.size() > 1 && rt::add_rows_together(MCN, rows, numbers) && t.commit();
            if (!together) t.rollback();
        }
        // A storage failure is not a refused row: adding the lines one by one would be pointless,
        // so the period ends here.
        if (rt::storage_failed()) {
            period_failed = true;
            return;
        }
        std::size_t n = 0;
        for (const HeldLine& h : block) {
            debug = h.debug;
            if (!together) {
                add_held_line(h);
                if (period_failed) break;
                continue;
            }
            MCN.restore(h.reversal);
            // The number goes into the buffer so that the trace of the added line shows it; n
            // moves once for each row, in the order the rows were gathered.
            MCN.CNSMCN = static_cast<std::int32_t>(numbers[n++]);
            reversal_added();
            for (const rt::RecordSnapshot& l : h.lines) {
                MCN.restore(l);
                MCN.CNSMCN = static_cast<std::int32_t>(numbers[n++]);
                share_added();
            }
            *reversed += 1;
            *shares += static_cast<long>(h.lines.size());
            current->written += 1 + static_cast<long>(h.lines.size());
        }
    }

    // A held line's reversal and shares added alone, as post_line adds them.
    void add_held_line(const HeldLine& h) {
        // Each line has a transaction of its own here, so one that is refused loses its own
        // reversal and shares while the block's other lines stay.
        rt::Transaction line(rt::thread_connection());
        if (!line.active()) {
            sql_failed("SAVEPOINT");
            return;
        }
        bool refused = false;
        {
            rt::HeldRows held(MCN);
            hold_reversal(held, h.reversal, h.lines, refused);
            held.send();
        }
        if (refused) {
            line.rollback();
            return;
        }
        if (!line.commit()) {
            sql_failed("RELEASE");
            return;
        }
        *reversed += 1;
        *shares += static_cast<long>(h.lines.size());
        current->written += 1 + static_cast<long>(h.lines.size());
    }

    // The employee's row into EMP's buffer; false when there is none. The lines come in
    // employee order: his row is read once for all his lines of a period.
    bool employee_known = false;  // employee_read's row looked for in this period
    std::string employee_read;
    rt::RecordSnapshot employee_row;
    // Restores the kept row instead of trusting EMP's buffer, since CARGAR_EST_MULTI changes
    // EMP.PROYECTO. Only a row that was found is reused; a missing employee is looked for again on
    // each of his lines.
    bool read_employee(const std::string& code) {
        if (employee_known && code == employee_read) {
            EMP.restore(employee_row);
            return true;
        }
        EMP.clear();
        EMP.EMPLEADO = code;
        employee_known = EMP.get(EMP.EMPLLAVE);
        employee_read = code;
        if (employee_known) employee_row = EMP.snapshot();
        return employee_known;
    }

    // The text goes to the request's list of unposted lines and, through note, to the period's
    // notes and the failure count. The period itself is not marked failed, so its other lines are
    // still posted.
    void unposted(const std::string& text) {
        g_last_contrev.unposted.push_back(rt::trim(text));
        note(text);
    }

    // On a server the reversal and its shares go to the database in one statement; the
    // first row refused is told as one added alone is, and the rows after it are not added.
    // False when one was refused: the line is to be undone.
    bool add_together(rt::HeldRows& held, const rt::RecordSnapshot& posted,
                      const std::vector<rt::RecordSnapshot>& lines) {
        bool refused = false;
        reversal_line(posted);
        MCN.CNSMCN = 0;
        const rt::RecordSnapshot reversal = MCN.snapshot();
        // This local list hides the member counter of the same name; the caller does the counting
        // after this returns.
        std::vector<rt::RecordSnapshot> shares;
        shares.reserve(lines.size());
        for (const rt::RecordSnapshot& l : lines) {
            MCN.restore(l);
            MCN.CNSMCN = 0;
            shares.push_back(MCN.snapshot());
        }
        hold_reversal(held, reversal, shares, refused);
        held.send();
        return !refused;
    }

    // A reversal and its shares held to go together: each told as it is added; the first
    // refused sets `refused` and the rows after it are not added.
    void hold_reversal(rt::HeldRows& held, const rt::RecordSnapshot& reversal,
                       const std::vector<rt::RecordSnapshot>& shares, bool& refused) {
        // The callbacks hold a reference to refused, so that variable must live until held.send()
        // has returned, as it does in both callers. They describe the row from MCN's buffer.
        held.hold(rt::RecordSnapshot(reversal), [this, &refused](bool added) {
            if (!added) {
                line_refused(" REVERSAR");
                refused = true;
                return false;
            }
            reversal_added();
            return true;
        });
        for (const rt::RecordSnapshot& l : shares) {
            held.hold(rt::RecordSnapshot(l), [this, &refused](bool added) {
                if (!added) {
                    line_refused(" ADICIONARMCN");
                    refused = true;
                    return false;
                }
                share_added();
                return true;
            });
        }
    }

    // Only traces. The counters are raised by the callers, once the line or block has been
    // committed.
    void share_added() {
        dbg(" ---SE CREO COMPROBANTE " + MCN.COMPROBANTE.clip() + " PARA " +
            MCN.COD_CONTABLE.clip() + " mcn:cnsMCN " + std::to_string(MCN.CNSMCN) + " MCN:VALOR " +
            rt::num_text(MCN.VALOR) + " MCN:CCOSTO " + MCN.CCOSTO.clip());
    }

    // Adds the line in MCN's buffer; a refusal is traced and counted.
    bool add_line(const char* step) {
        MCN.CNSMCN = 0;
        if (MCN.add()) return true;
        return line_refused(step);
    }

    // The line in MCN's buffer refused: traced and counted, or the period stopped when the
    // storage failed. False.
    bool line_refused(const char* step) {
        // The two cases differ in reach: a storage failure stops the period, while a refused row
        // is noted and costs only the line it belongs to.
        if (rt::storage_failed()) {
            period_failed = true;
            return false;
        }
        note(std::string(" ERROR() ") + rt::error_text() + " FILEERROR() " + rt::driver_message() +
             step + " COMPROBANTE " + MCN.COMPROBANTE.clip() + " PARA MCN:COD_CONTABLE " +
             MCN.COD_CONTABLE.clip() + " MCN:DOCUMENTO " + MCN.DOCUMENTO.clip() +
             " MCN:DOCTO_REF " + MCN.DOCTO_REF.clip() + " MCN:ano " + MCN.ANO.clip() + " MCN:mes " +
             MCN.MES.clip() + " mcn:empleado " + MCN.EMPLEADO.clip());
        // Cleared so that the next check of the error code does not meet this row's refusal.
        rt::clear_error();
        return false;
    }

    // The way for rows added singly. It counts the reversal at once, before the shares are
    // written, which is why post_line takes the count back if a share is refused.
    bool REVERSAR(const rt::RecordSnapshot& posted) {
        reversal_line(posted);
        if (!add_line(" REVERSAR")) return false;
        reversal_added();
        *reversed += 1;
        current->written += 1;
        return true;
    }

    // The reversal of the posted line in MCN's buffer.
    void reversal_line(const rt::RecordSnapshot& posted) {
        // The amount keeps its sign and the side changes: a DB of 100 in the initial voucher
        // becomes a CR of 100 in the final one, on the same account. Any side other than DB
        // becomes DB.
        MCN.restore(posted);
        dbg(" REVERSAR EMP:EMPLEADO " + MCN.EMPLEADO.clip() + " CUENTA " + MCN.COD_CONTABLE.clip() +
            " VALOR " + rt::num_text(MCN.VALOR) + " CCOSTO " + MCN.CCOSTO.clip() + " AREA " +
            MCN.AREA.clip() + " NIVEL " + MCN.NIVEL.clip() + " PROYECTO " + MCN.PROYECTO.clip() +
            " UBICACION " + MCN.UBICACION.clip() + " MCN:SUBGRUPO " + MCN.SUBGRUPO.clip() +
            " TIPO " + MCN.TIPO.clip());
        MCN.COMPROBANTE = COMPROBANTEFIN;
        // The mark in both fields tells a reversal from a share, which has dis_mark in DOCUMENTO.
        // The deletion of a later run finds both by DOCTO_REF.
        MCN.DOCUMENTO = rev_mark;
        MCN.DOCTO_REF = rev_mark;
        MCN.TIPO = MCN.TIPO.clip() == "DB" ? "CR" : "DB";
        MCN.CNSVORN = WEP.ID_WEB;
    }

    void reversal_added() {
        dbg(" --ADD MCN REVERSAR EMP:EMPLEADO " + MCN.EMPLEADO.clip() + " CUENTA " +
            MCN.COD_CONTABLE.clip() + " VALOR " + rt::num_text(MCN.VALOR) + " TIPO " +
            MCN.TIPO.clip() + " MCN:CNSVORN " + std::to_string(MCN.CNSVORN));
    }

    // The rules of the posted line's concept and side, each giving the line's shares.
    void VALIDAR_CCU(const rt::RecordSnapshot& posted, std::vector<rt::RecordSnapshot>& lines,
                     std::string& why) {
        // Exactly one rule must fit. None leaves the line unposted, and so do two: each would
        // share out the full amount, so a line of 100 would come to 200.
        MCN.restore(posted);
        const std::string concept_code = up_contrev(MCN.CONCEPTO.str());
        const std::string side = MCN.TIPO.clip();
        dbg(" VALIDAR_CCU  QLMCN:CONCEPTO " + concept_code + " QLMCN:Tipo " + side);
        long rules = 0;
        for (const rt::RecordSnapshot& rule : QCCU) {
            // The rule stays in CCU's buffer while its shares are built, because ADICIONARMCN and
            // ASIGNANIT read the concept and the third party's kind from there.
            CCU.restore(rule);
            if (up_contrev(CCU.CONCEPTO.str()) != concept_code) continue;
            const std::string rule_side = up_contrev(CCU.TIPO.str());
            // A rule marked D serves DB lines and one marked C serves CR lines; any other mark
            // fits both sides.
            if (rule_side == "D" && side != "DB") continue;
            if (rule_side == "C" && side != "CR") continue;
            ++rules;
            MCN.restore(posted);
            account = MCN.COD_CONTABLE.clip();
            DISTRIBUIR_DNOX(posted, lines, why);
            if (period_failed) return;
        }
        if (rules == 0) why = "ninguna regla de su concepto y naturaleza";
        if (rules > 1 && why.empty())
            why = std::to_string(rules) + " reglas de su concepto y naturaleza";
    }

    void CARGAR_EST_MULTI(const Share& s) {
        // MLQ's buffer serves as a working record for the share's structure. The project goes into
        // EMP as well, since ADICIONARMCN copies PROYECTO from the employee. A field absent from
        // the structure makes at() throw.
        for (const char* f : kShareFields) MLQ.set_field_text(f, s.structure.at(f));
        EMP.PROYECTO = s.structure.at("PROYECTO");
    }

    void DISTRIBUIR_DNOX(const rt::RecordSnapshot& posted, std::vector<rt::RecordSnapshot>& lines,
                         std::string& why) {
        MCN.restore(posted);
        // Taken from EMP, so read_employee must have succeeded for this line before the shares are
        // looked for.
        const std::string employee = EMP.EMPLEADO.clip();
        const std::string concept_code = MCN.CONCEPTO.clip();
        dbg(std::string(78, ' '));
        dbg(std::string(78, '*'));
        dbg(" --DISTRIBUIR_DNOX PARA EL EMPLEADO " + employee + " CUENTA " + account +
            " QLMCN:CONCEPTO " + concept_code + " QLMCN:VALOR " + rt::num_text(MCN.VALOR) +
            " RECORDS(QLDNOMX) " + std::to_string(QLDNOMX.size()));
        // Each share starts from the posted line's account; without this, the account worked out
        // for one share would be the starting point of the next.
        const std::string saved = account;
        if (QLDNOMX.empty()) return;
        long ndist = 0;
        const double original = MCN.VALOR;
        double missing = original;
        bool any = false;
        const rt::RecordSnapshot employee_row = EMP.snapshot();
        for (const Share& s : QLDNOMX) {
            if (s.EMPLEADO != employee) continue;
            any = true;
            account = saved;
            // Counted before the percentage is tested, so shares of 0 % count too. A share is the
            // last when its NRO equals this count: with NRO 3 on three shares, the third one is.
            ++ndist;
            EMP.restore(employee_row);
            // A share of nothing gives no line. If it is the last one the posted line is refused,
            // because the last share is the one that takes the remainder.
            if (s.PORCENTAJE <= 0) {
                if (s.NRO == ndist) why = "su ultima participacion es de 0 %";
                continue;
            }
            // A copy, so that the blanks filled in from the employee do not stay in QLDNOMX, which
            // serves the period's other lines too.
            Share share = s;
            if (share.structure["SUBGRUPO"].empty())
                share.structure["SUBGRUPO"] = EMP.SUBGRUPO.clip();
            if (share.structure["DIVISION"].empty())
                share.structure["DIVISION"] = EMP.DIVISION.clip();
            const bool last = s.NRO == ndist;
            const double value = posting::share_amount(original, s.PORCENTAJE, last, missing);
            PORDIST = s.PORCENTAJE;
            MLQ.clear();
            CARGAR_EST_MULTI(share);
            // GLO.STRING is lent to the account search: it holds LOC_CCOSTO during the call and
            // gets its earlier text back afterwards.
            const std::string kept = GLO.STRING.clip();
            GLO.STRING = LOC_CCOSTO;
            account =
                rt::clip(O_VERCPSRT(concept_code, account, s.CNSDNOM + s.CODIGODIST, 0, "", "", 0,
                                    0, "DNOXM", static_cast<std::uint8_t>(debug ? 1 : 0)));
            LOC_CCOSTO = share.structure["CCOSTO"];
            GLO.STRING = kept;
            if (account.empty()) {
                // The remaining shares are still tried, but a reason once set is enough for
                // post_line to leave the whole line unposted, so no partial distribution is
                // written.
                why = "la cuenta de la participacion " + s.CODIGODIST + " queda en blanco";
                continue;
            }
            LOC_CCOSTO = MLQ.CCOSTO.clip();
            posting::rule_level_fields(MLQ, CAMPOEMP, CAMPOMLQ);
            posting::apply_rule_centre(LOC_CCOSTO, true, CAMPOEMP, CAMPOMLQ);
            // The last share is passed as not to be rounded, since it holds the remainder.
            ADICIONARMCN(posted, value, !last);
            lines.push_back(MCN.snapshot());
        }
        // Takes away the last share's project, so that another rule for this line starts from the
        // employee's own row.
        EMP.restore(employee_row);
        if (!any) why = "el empleado no tiene participaciones en su plantilla";
        dbg(" ENCONTRO PORDIST " + rt::num_text(PORDIST) + " PARA EL EMPLEADO " + employee +
            " CCOSTO " + MLQ.CCOSTO.clip());
    }

    void ASIGNANIT() {
        const std::string kind = CCU.IND_TERCERO.clip();
        const std::string source = param("Demla:CntMLQNit");
        posting::set_line_third_party(
            {.kind = kind,
             .entity_source = source,
             .identity_is_nit = rt::to_number(param("Tosk:NativaMCH")) == 1});
        // Comes after set_line_third_party, because the line was cleared just before and its NIT
        // can only be what that call left.
        if (param("Tosk:ContDocto") == "S") MCN.IDTERCERO = MCN.NIT.clip();
    }

    // The share line in MCN's buffer, from the posted line, the share and the rule.
    void ADICIONARMCN(const rt::RecordSnapshot& posted, double value, bool round) {
        dbg(" ADICIONARMCN EMPLEADO " + EMP.EMPLEADO.clip() + " CUENTA " + account + " vlr_cta$ " +
            rt::num_text(value) + " CCOSTO " + MLQ.CCOSTO.clip());
        MCN.restore(posted);
        const rt::Date f_trans = MCN.F_TRANS;
        const double base = MCN.BASE;
        const std::int32_t cnsempz = MCN.CNSEMPZ;
        // The posted line's fields that a share keeps, saved before the buffer is cleared. A field
        // that is neither listed here nor set further down is blank in the share.
        std::map<std::string, std::string> kept;
        for (const char* f : {"DESCRIPCION", "TIPO", "ANO", "MES", "DIA", "ANO_N", "MES_N",
                              "PERIODO_N", "COD_FISCAL", "TIPO_NOM", "CLASE_NOM", "FORMAPAGO",
                              "CNSPUC", "IND_APLICA", "CPTORET", "N_PRESTAMO"}) {
            kept[f] = rt::clip(MCN.field_text(f));
        }
        MCN.clear();
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.COMPROBANTE = COMPROBANTEFIN;
        MCN.COD_CONTABLE = account;
        MCN.DOCUMENTO = dis_mark;
        MCN.F_TRANS = f_trans;
        MCN.DOCTO_REF = rev_mark;
        ASIGNANIT();
        for (const auto& [f, v] : kept) {
            // IND_APLICA is left for later because it has a default: a blank becomes "1".
            if (std::string(f) != "IND_APLICA") MCN.set_field_text(f.c_str(), v);
        }
        // Every share but the remainder rounded as the parameter says; the remainder is what
        // is left, so that the shares add up to the posted line.
        const std::string rounding = up_contrev(param("Tosk:MLQMCNRound"));
        MCN.VALOR = value;
        // "S" rounds to whole units and "D" to hundredths: 333.336 becomes 333 or 333.34. Any
        // other setting keeps the amount as calculated.
        if (round && rounding == "S") MCN.VALOR = rt::round_to(value, 1);
        if (round && rounding == "D") MCN.VALOR = rt::round_to(value, 0.01);
        MCN.HORAS = 0;
        MCN.EMPLEADO = EMP.EMPLEADO.clip();
        MCN.CONCEPTO = CCU.CONCEPTO.clip();
        // The employee's structure goes in first and the share's may replace it in DATOSMLQ_, so
        // the order of the two cannot be changed. PROYECTO is already the share's here.
        for (const char* f : {"UBICACION", "DPTO", "AREA", "GRUPO", "SUBGRUPO", "OFICIO",
                              "DIVISION", "SUBDIVISION", "CLASE_EMP", "REL_LABORAL", "REL_SINDICAL",
                              "PRODUCTO", "PROYECTO", "SECCION", "CDG_CCF", "NIVEL"}) {
            MCN.set_field_text(f, rt::clip(EMP.field_text(f)));
        }
        MCN.SUCURSAL = EMP.SUC_CIA.clip();
        MCN.BANCO_G = EMP.BANCO.clip();
        MCN.SUCURSAL_G = EMP.SUCURSAL.clip();
        MCN.CTA_BCO_G = EMP.CTA_BCO_G.clip();
        MCN.TIPO_PPR = "N";
        MCN.BASE = base;
        MCN.FACTOR = 0;
        MCN.TIPOTERCERO = CCU.TIPOTERCERO.clip();
        MCN.IDSEDE = GLO.IDSEDE.clip();
        MCN.IND_APLICA = kept["IND_APLICA"].empty() ? std::string("1") : kept["IND_APLICA"];
        posting::set_line_currency(value, OTRMND, TASACAM, MNDDES, PORDIST);
        MCN.CCOSTO = MLQ.CCOSTO.clip();
        DATOSMLQ_();
        posting::place_line_structure(LOC_CCOSTO, param("Tosk:UsaOtroCCEqu"),
                                      param("Demla:CCOSTOEQV"), param("Tosk:MLQBlancoEst"));
        MCN.CNSEMPZ = cnsempz;
        if (param("Tosk:MLQGrabNom") == "S")
            MCN.CNSEMPP = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        MCN.NROCONTRATO = EMP.NROCONTRATO.clip();
        MCN.CNSVORN = WEP.ID_WEB;
    }

    // The share's structure copied over the line, by "Demla:GenPrvDatMLQ"; the movement
    // record holds only the share's structure.
    void DATOSMLQ_() {
        // "S" takes only the location from the share; "T", "IG" and "A" take the branch and the
        // whole structure; any other value leaves the employee's. A field the share has blank is
        // copied blank too, replacing the employee's.
        const std::string mode = up_contrev(param("Demla:GenPrvDatMLQ"));
        if (mode == "S") {
            MCN.UBICACION = MLQ.UBICACION.clip();
        } else if (mode == "T" || mode == "IG" || mode == "A") {
            MCN.SUCURSAL = MLQ.SUC_CIA.clip();
            for (const char* f :
                 {"UBICACION", "AREA", "CCOSTO", "DPTO", "GRUPO", "SUBGRUPO", "SECCION", "NIVEL",
                  "DIVISION", "SUBDIVISION", "PROYECTO", "OFICIO", "CLASE_EMP", "CDG_CCF"}) {
                MCN.set_field_text(f, rt::clip(MLQ.field_text(f)));
            }
        }
    }
};

// One object for all the tables the posting uses, created before the run begins and alive until
// the request returns.
struct ContrevOpened {
    rt::OpenedHere ccu{CCU}, mcn{MCN}, mlq{MLQ}, emp{EMP}, cpr{CPR}, cpc{CPC}, wdum{WDUM},
        wqbs{WQBS}, nom{NOM}, tnm{TNM}, cnm{CNM};
};

}  // namespace

namespace DEMLA {

// A reference to the shared result, which the next request empties: a caller that needs it for
// longer must copy it.
const ReversalPosting& last_reversal_posting() {
    return g_last_contrev;
}

std::string reversal_request(std::string_view year, std::string_view month,
                             std::string_view voucher, std::string_view final_voucher,
                             std::string_view other_currency, double rate,
                             std::string_view currency) {
    // Cut or filled to exactly 20 characters and put last, where unpack expects it from position
    // 39. The part before it must therefore be 39 characters long.
    std::string fin(final_voucher.substr(0, std::min<std::size_t>(final_voucher.size(), 20)));
    fin.resize(20, ' ');
    return posting_request(year, month, " ", voucher, other_currency, rate, currency) + fin;
}

// Uses a ContRev of its own, so reading the parameters leaves the last result and any run
// untouched.
std::map<std::string, std::string> reversal_parameters() {
    ContRev p;
    p.read_parameters(false);
    return p.params;
}

void post_reversal_request(std::string_view text,
                           const std::map<std::string, std::string>& switches,
                           bool other_currency) {
    g_last_contrev = ReversalPosting{};
    WEP.PROCESO = kContrevKey;
    // The accounting month held as the command holds it: never beside the payroll posting of
    // the month, whose lines it reads, nor another reversal of it.
    data::WriterLocks locks;
    // Year and month are cut from the raw text because the locks are needed before unpack runs.
    // Both cuts are bounded by the text's length: "2024" alone gives the year and an empty month.
    const std::string year = rt::clip(text.substr(0, std::min<std::size_t>(4, text.size())));
    const std::string month =
        rt::clip(text.size() > 4 ? text.substr(4, std::min<std::size_t>(2, text.size() - 4))
                                 : std::string_view());
    // If the locks are not taken, the reason is left in the result's refusal and the request ends
    // before any table is opened.
    if (take_process_locks(locks, kContrevKey, reversal_locks(year, month),
                           "REVERSION NO REALIZADA",
                           g_last_contrev.refusal) != data::WriterLocks::Outcome::Taken)
        return;
    GLO.TREG = 0;
    ContrevOpened opened;
    ContRev p;
    p.read_parameters(is_web_host());
    // The caller's switches replace the parameters just read, for this request only. Debug was
    // worked out from the earlier values, so it has to be calculated again after this.
    for (const auto& [key, value] : switches) p.params[key] = value;
    p.debug = static_cast<int>(rt::to_number(p.param("Demla:DebugMLQMCN")));
    p.OTRMND = other_currency;
    posting::run_posting_request(
        "--Para el Proceso Demla:WicContRev_Dis_MLQ - Contabilización de Reversión y "
        "DistribuciónNomina Periodica ",
        [&] { return p.web_checks(text); }, [&] { p.run(); });
}

void WICCONTREV_DIS_MLQ(std::string_view text) {
    if (is_web_host()) {
        // The web command passes no switches and no other currency, so the parameters stand as
        // they were read.
        post_reversal_request(text, {}, false);
        return;
    }
    // From the menu, whatever the text holds: the window.
    run_reversal_window();
}

}  // namespace DEMLA
