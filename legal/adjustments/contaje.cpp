// The posting of the payroll adjustments (AJE) of one payroll period into the accounting
// movement (MCN): the calendar checks, the earlier adjustment posting replaced, and one line
// per adjustment and adjustment rule (a second set under the adjustment's second concept).
#include "legal/adjustments/contaje.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/generic.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/aje.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/puc.h"
#include "data/tables/tje.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_cancel.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"

namespace {

// Outcome of the latest run, read outside through last_adjustment_posting(). It is replaced whole
// when run() starts or when the locks are refused, then filled step by step, so a run that stops
// early still leaves its status, notes and failure count.
DEMLA::AdjustmentPosting g_last_adjustment;
const rt::KeptPerRun kept_last_adjustment(g_last_adjustment);

// One key with three uses: the parameter that sets the trace level, the process name put in
// WEP.PROCESO, and the name given when the run's locks are taken.
constexpr const char* kKey = "demla:WicContAJE";

// Clips and upper-cases, so that flags and codes compare without regard to padding or letter case.
std::string up(std::string_view v) {
    return rt::upper(rt::clip(v));
}

// One object serves one run. Control goes from run() to posting_step(), adjustment_loop(),
// post_adjustment(), rule_loop(), line_step() and write_line(). They pass data through these
// fields and through the global table buffers (AJE, EMP, CCU, CPC, MCN), so any call added between
// them that moves one of those buffers changes what the later steps read.
struct ContAje {
    // The parameters.
    std::string DescripCta = "PUC", Debugemp, CntNormal = "N", CntMLQNit;
    int Debug = 0;
    // The window's choices.
    bool USANOM = false, DLL_EXT = false;
    // The run.
    std::string DOCTO_REF;
    bool tracing = false;  // the trace lines of the adjustment in hand
    bool failed = false;   // a statement failed: the run is undone
    rt::RunCancel cancel;  // the person's Cancel from the window: the run is undone
    // The line in preparation.
    std::string concept_code, account, side, CCOSTO, CAMPOEMP, CAMPOAJE, name;
    // pass is 1 while the first concept is posted under the payroll rules and 0 otherwise; it
    // decides how a side becomes DB or CR. bank and SALIN are 0/1 flags handed to the account
    // substitution.
    std::uint8_t pass = 0, bank = 0, SALIN = 0;
    // value is made non-negative by line_step() before the line is written, its sign moving to the
    // side; hours keep the sign the adjustment has.
    double value = 0, hours = 0;

    void read_parameters() {
        DescripCta = rt::clip(LEERVSV(
            "Mcn:DescripCta", 0, "Tomar la Descripcion de Ctas de PUC/TGE", "Alfanumerica", "PUC"));
        // The level comes as text and is turned into a number; above 0 it turns on statement
        // tracing and allows the per-employee trace.
        Debug = static_cast<int>(rt::to_number(
            rt::clip(LEERVSV(kKey, 0, "Visualizar demla:WicContAJE", "Numerica", ""))));
        Debugemp =
            rt::clip(LEERVSV("demla:WicContAJEEMP", 0,
                             "Visualizar demla:WicContAJEemp por empleado", "Alfanumerica", ""));
        CntNormal = rt::clip(LEERVSV("CntNormal:AJE", 0, "CntNormal", "Alfanumerica", "N"));
        CntMLQNit = rt::clip(
            LEERVSV("Demla:CntMLQNit", 0, "Tomar Codigo del Servicio para SS", "Alfanumerica", ""));
    }

    void dbg(const std::string& text) {
        if (tracing) trace_line(text);
    }

    // After each statement: the failure reported (a stop, or under the web host a trace line
    // counted), and with the trace switch on the statement itself.
    bool sql_failed(const std::string& statement) {
        // posting::statement_failed decides whether the statement counts as failed. When it says
        // no, the caller carries on even though the send returned false, which is why callers test
        // this result and not the send alone.
        const bool bad = posting::statement_failed("", statement);
        if (Debug > 0) trace_line(rt::clip(statement));
        if (bad) failed = true;
        return bad;
    }

    // Reads every row a statement returns into `rows`; false when it failed.
    bool read_all(rt::Table& t, const std::string& sql, std::vector<rt::RecordSnapshot>& rows) {
        // Emptied first, so a failed read never leaves the rows of an earlier one. When the send
        // returns false but sql_failed() finds no failure, the result is true with no rows.
        rows.clear();
        if (!t.send_sql(sql)) return !sql_failed(sql);
        while (t.next()) rows.push_back(t.snapshot());
        // next() returns false both at the end of the rows and on an error; the error code tells
        // them apart. The end-of-rows code is then cleared so that it does not linger into later
        // checks.
        if (rt::error_code() != rt::kNoRecordAvailable) return !sql_failed(sql);
        rt::clear_error();
        if (Debug > 0) trace_line(rt::clip(sql));
        return true;
    }

    // A calendar missing: the message, which under the web host is a trace line counted.
    void calendar_missing(const char* text) {
        // The note and the counted failure are kept in both modes; they differ in whether the
        // person gets a notice or the trace gets a line.
        g_last_adjustment.notes.push_back(text);
        if (is_web_host()) {
            trace_line(text);
            rt::count_failure();
        } else {
            rt::notice(text);
            rt::count_failure();
        }
    }

    // Expects the payroll period in GLO and the accounting month in TOSK::MOD. The status starts
    // as "No Procesado" and changes after posting_step() returns true, so the early returns need
    // not set it.
    void run() {
        g_last_adjustment = DEMLA::AdjustmentPosting{};
        g_last_adjustment.status = "No Procesado";
        // The failure counter is shared, so the run's own failures are a difference: 7 before and
        // 9 after gives 2. Each way out of run() has to compute it.
        const long failures_before = rt::failure_count();
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = GLO.PRD.clip();
        // The payroll calendar row is needed just to exist; the posting takes the period from GLO.
        if (!CPR.get(CPR.CPRLLAVE)) {
            calendar_missing("CALENDARIO de proceso NO UBICADO");
            g_last_adjustment.failures = rt::failure_count() - failures_before;
            return;
        }
        // This row is used well beyond the check: write_line() takes the line's date, day, year
        // and month from the CPC buffer, so it must stay loaded until the last line is written.
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        if (!CPC.get(CPC.CPCLLAVE)) {
            calendar_missing("CALENDARIO contable NO UBICADO");
            g_last_adjustment.failures = rt::failure_count() - failures_before;
            return;
        }
        // Means that both calendars were found, not that lines were posted.
        g_last_adjustment.ran = true;
        const bool web = is_web_host();
        if (!web) rt::begin_trace_section("demla:WicContAJE", WEP.USUARIO.clip());
        trace_line("Para el proceso Gofi:WicContAJE - Contabilizacion de Ajustes " +
                   trace_date(rt::today()));
        trace_line("        El Usuario " + WEP.USUARIO.clip() + " De la Empresa " +
                   GLO.EMPRESA.clip());
        trace_line("        loc:Debug Tosk:WicContMUA " + std::to_string(Debug) +
                   " loc:Debugemp Tosk:WicContMUAEMP " + Debugemp);
        // Measured after the heading lines, so the comparison at the end looks at growth from the
        // posting and not from the heading.
        const long size = rt::trace_file_size();
        // The external library is used on the desktop alone; under the web host DLL_EXT has no
        // effect and the posting below runs. The library branch leaves the status as it was.
        if (!web && DLL_EXT) {
            BAFU::WINSLCDLL();
        } else if (posting_step()) {
            g_last_adjustment.status = "OK Procesado";
        }
        g_last_adjustment.failures = rt::failure_count() - failures_before;
        if (web) return;
        posting::open_trace_if_grown(size);
    }

    // Shared by the count and the DELETE so that both cover the same lines. write_line() must fill
    // these eight columns with the same values, or the next run would not find the lines and would
    // post them twice. DOCTO_REF keeps other documents of the same period out of the deletion.
    std::string earlier_condition() const {
        return " MCN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " And " +
               " MCN.CLASE_NOM  = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " And " +
               " MCN.ANO_N      = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
               " MCN.MES_N      = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
               " MCN.PERIODO_N  = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
               " MCN.ANO        = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
               " MCN.MES        = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
               " MCN.DOCTO_REF  = " + FNSQLFMT(DOCTO_REF);
    }

    // The lines of the earlier posting; -1 when the count failed.
    long earlier_lines() {
        // WDUM receives the count as text in its first column, C1.
        const std::string sql = "SELECT COUNT(*) FROM MCN  WHERE " + earlier_condition();
        if (!WDUM.send_sql(sql) || !WDUM.next()) {
            sql_failed(sql);
            return -1;
        }
        rt::clear_error();
        if (Debug > 0) trace_line(rt::clip(sql));
        return static_cast<long>(rt::to_number(WDUM.C1.clip()));
    }

    // Reports and counts, but neither sets failed nor undoes anything; what happens to the
    // transaction depends on where the caller stands.
    void refuse(const std::string& text) {
        trace_line(text);
        g_last_adjustment.notes.push_back(rt::trim(text));
        rt::count_failure();
    }

    // The earlier posting and the new lines, all or nothing.
    bool posting_step() {
        // Type "01" and class "02" give "AJTE0102", which fills the 8 characters. A four-character
        // type leaves no room for the class, but earlier_condition() also compares type and class,
        // so such postings stay apart.
        DOCTO_REF = rt::fit_at_most("AJTE" + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip(), 8);
        g_last_adjustment.docto_ref = DOCTO_REF;
        failed = false;
        cancel = rt::RunCancel{};
        // Counted and asked before the transaction begins: a window waiting on its question
        // holds no write another run would wait for (the run's lock keeps the adjustment's
        // other writers away meanwhile).
        long earlier = earlier_lines();
        // -1 is a failed count and must not be taken for "no earlier lines", which would post
        // beside the old ones.
        if (earlier < 0) return false;
        // The web host has nobody to ask, so there the earlier posting is replaced without a
        // question.
        if (earlier > 0 && !is_web_host()) {
            if (!rt::go_on("Borra Contabilización - Continua?", "Contabilización Existe",
                           rt::Icon::Question, rt::Buttons::OkNo)) {
                // Declining is noted but not counted as a failure, and nothing has been touched
                // yet.
                rt::notice("La contabilización ya existe y no se borró", "Proceso No Realizado",
                           rt::Icon::Hand);
                g_last_adjustment.notes.push_back("La contabilización ya existe y no se borró");
                return false;
            }
        }
        // From here to the commit, each early return drops the deletion and the new lines
        // together, leaving the earlier posting in place.
        rt::Transaction t;
        if (!t.active()) {
            sql_failed("BEGIN");
            return false;
        }
        // The deletion repeats while it removes lines; a pass that removes none ends it and
        // nothing is posted.
        const long found = earlier;
        // With 120 earlier lines, a pass leaving 40 goes round again and one leaving 0 ends the
        // loop; a pass leaving 120 is refused. The strict decrease guarantees the loop ends, and
        // found keeps the 120 for the summary.
        while (earlier > 0) {
            TOSK::MOD.NMBTRB = "Borrando " + DOCTO_REF;
            const std::string sql = "DELETE FROM MCN  WHERE " + earlier_condition();
            // A send that returned false without a confirmed failure goes on to the recount, which
            // decides whether lines were really removed.
            if (!MCN.send_sql(sql) && sql_failed(sql)) return false;
            rt::clear_error();
            if (Debug > 0) trace_line(rt::clip(sql));
            const long left = earlier_lines();
            if (left < 0) return false;
            if (left >= earlier) {
                refuse(" La contabilizacion anterior de ajustes no se pudo borrar: " +
                       std::to_string(left) + " lineas quedan; proceso no realizado");
                return false;
            }
            earlier = left;
        }
        GLO.TREG = 0;
        VSY.clear();
        if (!VSY.send_sql("SELECT * FROM VSY")) {
            sql_failed("SELECT * FROM VSY");
            return false;
        }
        // Without a settings row the buffer is cleared, so post_adjustment() compares the labour
        // relation with a blank REL_SALIN.
        if (!VSY.next()) VSY.clear();
        rt::clear_error();
        g_last_adjustment.written = 0;
        adjustment_loop();
        // Tested before the failure flags, so a run that was cancelled and also had a failed
        // statement is reported as cancelled.
        if (cancel.cancelled()) {
            // Rolled back as the transaction ends uncommitted.
            g_last_adjustment.written = 0;
            g_last_adjustment.cancelled = true;
            trace_line(" Contabilizacion de ajustes cancelada: se deshizo lo escrito");
            return false;
        }
        // The loops return nothing; they stop early on these flags, so this test is what keeps a
        // half-made posting from being committed. The count goes back to 0 because those lines are
        // undone.
        if (failed || rt::storage_failed()) {
            g_last_adjustment.written = 0;
            return false;
        }
        if (!t.commit()) {
            sql_failed("COMMIT");
            g_last_adjustment.written = 0;
            return false;
        }
        // Set after the commit, so a run that was rolled back does not report deleted lines.
        g_last_adjustment.deleted = found;
        // No adjustment in the period and no earlier posting is nothing to do, which the
        // summary says; an earlier posting deleted with nothing in its place is a failure.
        if (g_last_adjustment.written == 0 && found > 0) {
            // The commit is already done, so the deletion stands: the case is noted and counted as
            // a failure while the step still returns true.
            const std::string text = DEMLA::replaced_by_nothing("ajustes", found);
            refuse(" " + text);
            if (!is_web_host()) rt::notice(text, "Proceso de Ajustes", rt::Icon::Hand);
        }
        GLO.TREG = 0;
        return true;
    }

    void adjustment_loop() {
        // Used for the progress display alone; when the count cannot be read it stays 0 and the
        // posting goes on.
        long total = 0;
        if (WDUM.send_sql("SELECT COUNT(*) FROM AJE") && WDUM.next())
            total = static_cast<long>(rt::to_number(WDUM.C1.clip()));
        rt::clear_error();
        const std::string sql =
            "SELECT * FROM AJE  WHERE  AJE.ANO_ACT = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
            " AJE.MES_ACT = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
            " AJE.PERIODO_ACT = " + FNSQLFMT(GLO.PRD.clip()) + " ORDER BY AJE.CONCEPTO";
        // The rows are read first: the line making sends statements of its own.
        std::vector<rt::RecordSnapshot> rows;
        if (!read_all(AJE, sql, rows)) return;
        long count = 0;
        for (const rt::RecordSnapshot& row : rows) {
            // A cancel is looked at between adjustments, whereas a failure also stops the rules
            // within one.
            if (failed || rt::storage_failed() || cancel.asked()) return;
            // Puts the saved row back in the AJE buffer, where post_adjustment() and the steps
            // under it read it.
            AJE.restore(row);
            posting::show_progress(++count, total, 1000);
            post_adjustment();
        }
    }

    // Each test that returns here skips the adjustment silently: no note, no counted failure.
    // These are an unknown employee, another payroll type or class, a non-blank ESTADO, no value
    // and no hours, and an adjustment type that is missing or not marked "S" for accounting.
    void post_adjustment() {
        EMP.clear();
        EMP.EMPLEADO = AJE.EMPLEADO.clip();
        if (!EMP.get(EMP.EMPLLAVE)) return;
        // The selection of adjustments filters by period only, so this is where those of other
        // payroll types and classes drop out. It also ensures that the type and class copied from
        // the employee to the line match the ones a later deletion looks for.
        if (EMP.TIPO_NOM.clip() != GLO.TIPO_NOM.clip() ||
            EMP.CLASE_NOM.clip() != GLO.CLASE_NOM.clip() || !EMP.ESTADO.blank()) {
            return;
        }
        // Tracing follows the employee "demla:WicContAJEEMP" names, when it names one; it
        // never changes what is posted.
        tracing = Debug > 0 && (Debugemp.empty() || up(Debugemp) == up(EMP.EMPLEADO.clip()));
        TOSK::MOD.NMBTRB = "Contabilizando " + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        // Either one is enough: an adjustment with hours and no value still produces lines, with
        // value 0.
        if (AJE.VALOR == 0 && AJE.HORAS == 0) return;
        SALIN = EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip() ? 1 : 0;
        TJE.clear();
        TJE.CODIGO = AJE.TIPO_AJUSTE.clip();
        if (!TJE.get(TJE.TJELLAVE)) return;
        if (up(TJE.CONTABILIZA.str()) != "S") return;
        // Under the payroll rules the first concept is posted with the sides inverted (pass 1) and
        // the second as the rule says (pass 0). Otherwise both concepts use pass 0.
        pass = USANOM ? 1 : 0;
        // Anything but "N", a blank included, counts as 1.
        bank = up(TJE.BANCO.str()) == "N" ? 0 : 1;
        concept_code = AJE.CONCEPTO.clip();
        rule_loop();
        dbg("CONCEPTO " + concept_code + " aje:cpto_pd " + AJE.CPTO_PD.clip());
        // The second concept goes through the same rules step with its own code; USANOM still
        // chooses the kind of rule, only pass changes. A failure in the first set skips it.
        if (!AJE.CPTO_PD.blank() && !failed) {
            pass = 0;
            concept_code = AJE.CPTO_PD.clip();
            rule_loop();
        }
    }

    void rule_loop() {
        CPT.clear();
        CPT.CONCEPTO = concept_code;
        // A concept absent from CPT yields no lines and no failure.
        if (!CPT.get(CPT.CPTLLAVE)) return;
        const std::string sql =
            "SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(concept_code) +
            " ORDER BY CCU.CONCEPTO,CCU.CUENTA";
        std::vector<rt::RecordSnapshot> rules;
        if (!read_all(CCU, sql, rules)) return;
        for (const rt::RecordSnapshot& rule : rules) {
            if (failed || rt::storage_failed()) return;
            CCU.restore(rule);
            // Cleared for each rule, so an IND_CCO other than the three below leaves the cost
            // centre blank instead of keeping the previous rule's.
            CCOSTO.clear();
            // Has to come before the choice below, which reads the CAMPOEMP and CAMPOAJE it fills.
            structure_values();
            const std::string ind = up(CCU.IND_CCO.str());
            if (ind == "EMPLEADO") {
                CCOSTO = CAMPOEMP;
            } else if (ind == "MOVIMIENTO") {
                CCOSTO = CAMPOAJE;
            } else if (ind == "PARTICULAR") {
                CCOSTO = CCU.CCOSTO.clip();
            }
            dbg("CCU, CONCEPTO " + concept_code + " ccu:ind_cco " + CCU.IND_CCO.clip() +
                " CCosto " + CCOSTO + " CCU:CUENTA " + CCU.CUENTA.clip());
            account = CCU.CUENTA.clip();
            // Tested on the value just restored from the table, before the buffer is marked "J";
            // the next rule's restore replaces that mark.
            if (CCU.IDF_PRV.clip() != "N") continue;
            dbg("CCU, CONCEPTO " + concept_code + " CCU:CUENTA " + CCU.CUENTA.clip() +
                " CCU:IDF_PRV " + CCU.IDF_PRV.clip() + " CCosto " + CCOSTO + " loc:UsaNom " +
                std::to_string(USANOM ? 1 : 0) + " CCU:tP_FTE " + CCU.TP_FTE.clip());
            // The substitution reads the rule from the buffer, marked as an adjustment's.
            CCU.IDF_PRV = "J";
            // Picks one family of rules per run: "L" when the payroll rules are used, "A" when the
            // adjustment's own are.
            if (CCU.TP_FTE.clip() != (USANOM ? "L" : "A")) continue;
            line_step();
        }
    }

    // The employee's value of the rule's structure level, and the adjustment's: its cost
    // centre for the level CCOSTO; it carries no other structure.
    void structure_values() {
        const posting::StructureLevel* l = posting::structure_level(CCU.ESTRUCTURA.clip());
        if (!l) return;
        CAMPOEMP = rt::clip(EMP.field_text(l->employee_field));
        // A "MOVIMIENTO" rule at any level other than CCOSTO therefore gets a blank value.
        CAMPOAJE = std::string(l->level) == "CCOSTO" ? AJE.CCOSTO.clip() : std::string();
    }

    void line_step() {
        const std::string fields = " CONCEPTO " + concept_code + " CCOSTO " + CCOSTO +
                                   " loc:UsaNom " + std::to_string(USANOM ? 1 : 0) + " loc:salin " +
                                   std::to_string(SALIN) + " AFCT_BCO# " + std::to_string(bank);
        dbg("PAR_SUST, CUENTA " + account + fields);
        account = rt::clip(O_VERCPSRT(concept_code, account, CCOSTO, USANOM ? 1 : 0, "", "", SALIN,
                                      bank, "EMP", static_cast<std::uint8_t>(tracing ? Debug : 0)));
        dbg("DESPUES PAR_SUST, CUENTA " + account + fields);
        // An account on the adjustment itself wins over the rule's and over the substitution. It
        // is applied last, so it can also supply an account where the substitution gave none.
        if (!AJE.CUENTA.blank()) account = AJE.CUENTA.clip();
        // With no account from any source the line is dropped without a failure.
        if (account.empty()) return;
        side = CCU.TIPO.clip();
        value = AJE.VALOR;
        hours = AJE.HORAS;
        // In pass 0 a value of -500 on side "D" becomes 500 on side "C", written as CR. In pass 1
        // the value turns positive but the side is left alone.
        if (value < 0) {
            value = -value;
            if (pass == 0) side = up(side) == "D" ? "C" : "D";
        }
        write_line();
    }

    // Fills IDTERCERO and NIT of the line being built, so it must run after MCN.clear(); "N"
    // leaves both blank as cleared. "E" takes the employee's own pair, and any other value looks
    // up the rule's NIT and puts the one result in both fields.
    void third_party() {
        const std::string ind = CCU.IND_TERCERO.clip();
        if (ind == "N") return;
        if (ind == "E") {
            std::string id, nit;
            posting::employee_third_party(id, nit);
            MCN.IDTERCERO = id;
            MCN.NIT = nit;
            return;
        }
        const std::string found = rt::clip(O_BUSCARTERCERO(CCU.NIT.clip(), CntMLQNit));
        MCN.IDTERCERO = found;
        MCN.NIT = found;
    }

    void write_line() {
        // Fields set conditionally further down, such as CCO_EQV or the third party, would
        // otherwise carry over from the previous line.
        MCN.clear();
        MCN.COMPROBANTE = CCU.COMPROBANTE.clip();
        MCN.COD_CONTABLE = account;
        MCN.DOCUMENTO = GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
        MCN.F_TRANS = CPC.FECHAFIN;
        // Stays as the description when no account name is found.
        MCN.DESCRIPCION = "NOMINA ";
        name = posting::account_name(DescripCta, account, name);
        if (!rt::clip(name).empty()) MCN.DESCRIPCION = name;
        MCN.DOCTO_REF = DOCTO_REF;
        third_party();
        MCN.VALOR = value;
        MCN.HORAS = hours;
        const bool debit = up(side) == "D";
        // Pass 0 gives "D" as DB and any other side as CR; pass 1 inverts it, so "D" gives CR and
        // "C" gives DB.
        MCN.TIPO = (pass == 0) == debit ? "DB" : "CR";
        // The accounting year and month come from the calendar row, the payroll ones with the _N
        // suffix from GLO; earlier_condition() matches on both pairs.
        MCN.ANO = CPC.ANO.clip();
        MCN.MES = CPC.MES.clip();
        MCN.DIA = std::to_string(rt::day_of(CPC.FECHAFIN));
        MCN.ANO_N = GLO.ANO.clip();
        MCN.MES_N = GLO.MES.clip();
        MCN.PERIODO_N = GLO.PRD.clip();
        MCN.COD_FISCAL = rt::fit_at_most(CCU.COD_FISCAL.clip(), 16);
        MCN.UBICACION = EMP.UBICACION.clip();
        MCN.EMPLEADO = EMP.EMPLEADO.clip();
        MCN.CONCEPTO = CCU.CONCEPTO.clip();
        MCN.BANCO_G = EMP.BANCO.clip();
        MCN.SUCURSAL_G = EMP.SUCURSAL.clip();
        MCN.CTA_BCO_G = EMP.CTA_BCO_G.clip();
        // Relies on EMP and MCN naming these fields alike. A field whose name differs, like
        // SUCURSAL, filled from SUC_CIA, is set on its own.
        for (const char* f :
             {"DPTO", "AREA", "GRUPO", "SUBGRUPO", "TIPO_NOM", "CLASE_NOM", "OFICIO", "DIVISION",
              "SUBDIVISION", "CLASE_EMP", "REL_LABORAL", "REL_SINDICAL", "PROYECTO", "SECCION",
              "CDG_CCF", "CCOSTO", "NIVEL"}) {
            MCN.set_field_text(f, rt::clip(EMP.field_text(f)));
        }
        MCN.SUCURSAL = EMP.SUC_CIA.clip();
        MCN.TIPO_PPR = "A";
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.TIPOTERCERO = rt::fit_at_most(CCU.TIPOTERCERO.clip(), 4);
        MCN.IDSEDE = GLO.IDSEDE.clip();
        // The chart's group code when the description came from the chart (PUC's buffer
        // holds the account's row); blank otherwise.
        MCN.CNSPUC = up(DescripCta) == "PUC" ? PUC.CNSPUC_GP.clip() : std::string();
        MCN.IND_APLICA = CCU.IND_APLICA.blank() ? std::string("1") : CCU.IND_APLICA.clip();
        // The rule's cost centre into the field of its structure level, as the payroll
        // posting does; the payroll type and class stay the run's, so that a later run's
        // deletion finds the line.
        const posting::StructureLevel* level = posting::structure_level(CCU.ESTRUCTURA.clip());
        // Must follow the copy of the employee's fields, since it overwrites one of them: a
        // "PARTICULAR" rule with centre "100" at level CCOSTO replaces the employee's cost centre
        // by "100". A blank CCOSTO blanks the field in the same way.
        if (level && *level->line_field && std::string(level->level) != "TIPONOMINA" &&
            std::string(level->level) != "CLASENOMINA") {
            MCN.set_field_text(level->line_field, CCOSTO);
        }
        // Placed after the replacement above so that the equivalence is sought for the cost centre
        // the line really carries.
        if (CCU.CCO_EQ != 0) {
            // The result tells which buffer holds the equivalent code: 1 for DTS, 2 for DTX,
            // anything else for none.
            const auto x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
            MCN.CCO_EQV = x == 1   ? DTS.CODIGO_EQV.clip()
                          : x == 2 ? DTX.CODIGO_EQV.clip()
                                   : std::string();
        }
        MCN.NROCONTRATO = EMP.NROCONTRATO.clip();
        MCN.CNSVORN = WEP.ID_WEB;
        if (!MCN.add()) {
            // A storage failure undoes the whole run. A line merely refused is noted and counted
            // below, and the run goes on, so the other lines can still be committed.
            if (rt::storage_failed()) {
                failed = true;
                return;
            }
            // A line the database refused is a failure, and not a line written.
            const std::string text = " ERROR ADD MCN " + rt::error_text() + " " +
                                     rt::driver_message() + " CUENTA " + account + " EMPLEADO " +
                                     EMP.EMPLEADO.clip() + " CONCEPTO " + CCU.CONCEPTO.clip();
            trace_line(text);
            g_last_adjustment.notes.push_back(rt::trim(text));
            rt::count_failure();
            rt::clear_error();
            return;
        }
        ++g_last_adjustment.written;
    }
};

// Keeps one OpenedHere per table the posting uses, for as long as the object lives; a table newly
// used by ContAje belongs in this list.
struct Opened {
    rt::OpenedHere aje{AJE}, ccu{CCU}, mcn{MCN}, emp{EMP}, cpt{CPT}, cpr{CPR}, cpc{CPC}, puc{PUC},
        vsy{VSY}, wdum{WDUM}, tje{TJE}, nom{NOM};
};

}  // namespace

namespace DEMLA {

// Returns a reference to the shared result, so what the caller sees changes with the next run;
// copy it to keep it.
const AdjustmentPosting& last_adjustment_posting() {
    return g_last_adjustment;
}

// Builds the fixed text WICCONTAJE() takes apart: 4+4+4+2+2+1+4+2 = 23 characters. Type "01"
// becomes "01" and two blanks, and a longer value is cut, so no field shifts the next one. Widths
// here and offsets there must change together.
std::string adjustment_request(std::string_view type, std::string_view klass, std::string_view year,
                               std::string_view month, std::string_view period, bool payroll_rules,
                               std::string_view accounting_year,
                               std::string_view accounting_month) {
    auto field = [](std::string_view v, std::size_t n) {
        std::string s(v.substr(0, std::min(v.size(), n)));
        s.resize(n, ' ');
        return s;
    };
    return field(type, 4) + field(klass, 4) + field(year, 4) + field(month, 2) + field(period, 2) +
           (payroll_rules ? "1" : "0") + field(accounting_year, 4) + field(accounting_month, 2);
}

// Gives the setting as stored, "N" being the default passed; turning it into a yes or no is left
// to the caller.
std::string adjustment_payroll_rules_setting() {
    return rt::clip(LEERVSV("CntNormal:AJE", 0, "CntNormal", "Alfanumerica", "N"));
}

// Both entry paths need GLO (type, class, year, month, period) and TOSK::MOD (accounting year and
// month) filled beforehand, as the locks and the run read the period from there.
void post_adjustments(bool payroll_rules, bool external_library) {
    WEP.PROCESO = kKey;
    // The payroll period's adjustments in the accounting month held as the command holds them.
    data::WriterLocks locks;
    std::string refused;
    if (take_process_locks(locks, kKey,
                           adjustment_posting_locks(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                                    GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip(),
                                                    TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip()),
                           "CONTABILIZACION NO REALIZADA",
                           refused) != data::WriterLocks::Outcome::Taken) {
        // The result of an earlier run is replaced, so a refusal cannot be read as that run's
        // success. No table has been opened and no parameter read at this point.
        g_last_adjustment = AdjustmentPosting{};
        g_last_adjustment.status = "No Procesado";
        g_last_adjustment.refusal = refused;
        g_last_adjustment.failures = 1;
        return;
    }
    // Created after the locks are taken and, being a later local, destroyed before they are
    // released.
    Opened opened;
    ContAje p;
    p.read_parameters();
    p.USANOM = payroll_rules;
    p.DLL_EXT = external_library;
    p.run();
}

void WICCONTAJE(std::string_view text) {
    WEP.PROCESO = kKey;
    // From the menu the text is not read: the window.
    if (!is_web_host()) {
        run_adjustment_window();
        return;
    }
    std::string in(text);
    // Padding to 23 keeps the fixed offsets within the text: a shorter one would make substr throw
    // at position 21. Extra characters are cut off.
    in.resize(23, ' ');
    GLO.TIPO_NOM = rt::clip(in.substr(0, 4));
    GLO.CLASE_NOM = rt::clip(in.substr(4, 4));
    GLO.ANO = rt::clip(in.substr(8, 4));
    GLO.MES = rt::clip(in.substr(12, 2));
    GLO.PRD = rt::clip(in.substr(14, 2));
    // A blank or a non-digit is 0.
    const char use = in[16];
    // Any digit from 1 to 9 selects the payroll rules, though adjustment_request() writes just "1"
    // or "0".
    const bool payroll_rules = use >= '1' && use <= '9';
    TOSK::MOD.ANO_A = rt::clip(in.substr(17, 4));
    TOSK::MOD.MES_M = rt::clip(in.substr(21, 2));
    post_adjustments(payroll_rules);
}

}  // namespace DEMLA
