// The removal of an earlier native export: the batch found first, the person asked, the
// employer's procedures asked to remove what the export created in the other system, and
// only when they accepted, the batch's own rows (its lines, the headers left without lines,
// its payables with their instalments and the headers those point to) in one transaction.
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/procedures.h"
#include "data/tables/wad.h"
#include "data/tables/wdum.h"
#include "legal/export/window/batch_words.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace DEMLA {

// One shared record, returned by reference: the removal writes its procedure calls, counts and
// refusal text into it as it goes.
WindowOutcome& window_outcome();

namespace {

// Turns a value into a complete SQL literal; the statements below add no quotes of their own, so a
// value joined without it would break them.
std::string lit_removal(std::string_view v) {
    return FNSQLFMT(std::string(v));
}

// The values of the first column of a statement's rows; false when it failed.
bool column_values(const std::string& sql, std::vector<std::string>& out) {
    // Values are appended to out, not put in its place, which lets BORRAR_LOTE gather the payables
    // of several batches in one list.
    if (!WDUM.send_sql(sql)) return false;
    while (WDUM.next()) out.push_back(WDUM.C1.clip());
    // next() stops both at the end of the rows and on a failure, and only the error code tells
    // them apart. "No record available" is the normal end and is cleared so that later checks
    // don't take it for an error.
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    return true;
}

bool count_value(const std::string& sql, long& out) {
    std::vector<std::string> v;
    if (!column_values(sql, v)) return false;
    // A statement that gives no row counts as 0.
    out = v.empty() ? 0 : static_cast<long>(rt::to_number(v.front()));
    return true;
}

}  // namespace

void WinPlanoMcn::advance_events() {
    // Called once per row or payable, but it lets the window breathe only on every hundredth call,
    // so that long removals aren't slowed by event handling.
    if (++event_counter < 100) return;
    if (view != nullptr) view->set_timer(1);
    rt::yield_events();
    event_counter = 0;
}

// Runs one procedure of the other system and records the call. An empty name means there is
// nothing to ask and counts as accepted, with no entry in the record.
bool WinPlanoMcn::call_removal_procedure(const std::string& name, const std::string& argument) {
    if (rt::clip(name).empty()) return true;
    const std::string sql = "CALL " + rt::clip(name) + "(" + lit_removal(rt::clip(argument)) + ")";
    WindowOutcome::Call call{rt::clip(name), sql, {}};
    // The name goes into the statement as bare text, since a procedure name can't be a quoted
    // literal; one that fails this check is never sent.
    bool ok = data::is_procedure_name(rt::clip(name));
    if (!ok) {
        call.error = "Nombre de procedimiento no válido";
    } else {
        rt::OpenedHere wad(WAD);
        ok = WAD.send_sql(sql);
        // The driver's message has to be read before the error is cleared on the next line.
        if (!ok) call.error = rt::clip(rt::driver_message());
        rt::clear_error();
    }
    // Recorded whether it worked or not. BORRAR_LOTE takes the error of the last entry as the
    // reason for a refusal, so no further call may follow a failed one.
    window_outcome().calls.push_back(call);
    if (!ok) {
        trace_always("Error EN sp " + rt::clip(name) + " POR " + call.error + " " + sql);
        rt::count_failure();
    }
    return ok;
}

// The two calls for lines and headers get LOTE1, the call for payables gets LOTE2, and
// SP_BORRA_FCTI gets the number of a single payable.
bool WinPlanoMcn::SP_BORRA_MCP() {
    return call_removal_procedure(StoredelMCP, TOSK::MOD.LOTE1.clip());
}
bool WinPlanoMcn::SP_BORRA_MCH() {
    return call_removal_procedure(StoredelMCH, TOSK::MOD.LOTE1.clip());
}
bool WinPlanoMcn::SP_BORRA_FCT() {
    return call_removal_procedure(StoredelFCT, TOSK::MOD.LOTE2.clip());
}
bool WinPlanoMcn::SP_BORRA_FCTI(const std::string& payable) {
    return call_removal_procedure(StoredelFCTI, payable);
}

// Works out the keys of each batch to remove. In a payroll export set_keys puts the keys of one
// period at a time into the shared MOD fields, so they are copied before the next period
// overwrites them: three periods in QCN give three entries. Otherwise the keys already in MOD are
// the only entry.
std::vector<WinPlanoMcn::BatchKeys> WinPlanoMcn::batches_to_remove() {
    std::vector<BatchKeys> keys;
    auto keep = [&] {
        keys.push_back({TOSK::MOD.CNSTABLA.clip(), TOSK::MOD.LLAVE_CBTE.clip(),
                        TOSK::MOD.IDENT_LOTE.clip(), TOSK::MOD.DETALLE_LOTE.clip()});
    };
    if (TOSK::MOD.NOMINA == 1) {
        for (const QcnEntry& e : GLO.QCN.entries()) {
            set_keys(e.ANO.str(), e.MES.str(), e.PERIODO.str(), e.TIPO_NOM.str(), e.CLASE_NOM.str(),
                     true);
            keep();
        }
    } else {
        keep();
    }
    return keys;
}

// Kinds other than 2 and 3 have no other system to ask and succeed at once. The first refusal ends
// the sequence, which keeps the failed call last in the record. With payables A and B the order is
// MCP, MCH, FCT, FCTI(A), FCT, FCTI(B); without payables the last two procedures aren't called.
bool WinPlanoMcn::remote_removal(const std::vector<std::string>& payables) {
    if (NATIVA != 2 && NATIVA != 3) return true;
    if (!SP_BORRA_MCP() || !SP_BORRA_MCH()) return false;
    for (const std::string& p : payables) {
        advance_events();
        if (!SP_BORRA_FCT() || !SP_BORRA_FCTI(p)) return false;
    }
    return true;
}

// Deletes the rows of the given batches in one transaction: either all of them go or none does.
// Once ok turns false the remaining steps are skipped and control falls to the rollback at the
// end.
bool WinPlanoMcn::remove_local(const std::vector<BatchKeys>& keys) {
    rt::OpenedHere wdum(WDUM), wad(WAD);
    WindowOutcome& o = window_outcome();
    const std::string company = lit_removal(GLO.CIAUSR.clip());
    // With "S" the year and month are left out of the condition, and the batch is found by
    // company, program, table and key alone.
    const bool by_date = rt::upper(rt::clip(CHQPorFecha)) == "S";
    // Counted locally and added to the shared outcome only after the commit, so that a removal
    // rolled back reports no rows.
    long lines = 0, headers = 0, payables = 0, instalments = 0;
    // Keeps the statement that failed for the trace. send and count fill it in; column_values
    // doesn't, so its callers set it by hand.
    std::string failed_sql;
    auto send = [&](const std::string& sql) {
        if (WAD.send_sql(sql)) return true;
        failed_sql = sql;
        return false;
    };
    auto count = [&](const std::string& sql, long& n) {
        if (count_value(sql, n)) return true;
        failed_sql = sql;
        return false;
    };
    auto set_progress = [&](const char* what) {
        ++removal_rows;
        // Whole-number percentage: row 5 of 40 gives 500 / 40 = 12. The test for 0 avoids a
        // division by zero when no total is known.
        GLO.TREG =
            removal_total == 0 ? 0 : static_cast<std::int32_t>(removal_rows * 100 / removal_total);
        TOSK::MOD.FILE = std::string(what) + std::to_string(removal_rows);
        if (view != nullptr) view->Display();
        advance_events();
    };
    // A header and its lines, by its number.
    auto header = [&](const std::string& number) {
        long n = 0;
        const std::string mine = " FROM MCP WHERE MCP.COMPANIA = " + company +
                                 " AND MCP.MCPCNS = " + lit_removal(number);
        if (!count("SELECT COUNT(*)" + mine, n)) return false;
        headers += n;
        return send("DELETE FROM MCH WHERE MCH.COMPANIA = " + company +
                    " AND MCH.MCPCNS = " + lit_removal(number)) &&
               send("DELETE" + mine);
    };
    // Every delete below belongs to this transaction; if it couldn't be started, nothing is sent
    // and "BEGIN" is traced as the failed step.
    rt::Transaction t;
    bool ok = t.active();
    if (!ok) failed_sql = "BEGIN";
    for (const BatchKeys& k : keys) {
        if (!ok) break;
        std::string batch = "MCH.COMPANIA = " + company;
        if (!by_date) {
            batch += std::string(" AND ") + "MCH.ANO = " + lit_removal(TOSK::MOD.ANO_A.clip()) +
                     " AND " + "MCH.MES = " + lit_removal(TOSK::MOD.MES_M.clip());
        }
        batch += std::string(" AND ") + "MCH.PROGRAMA = " + lit_removal("demla:ExpMCN") + " AND " +
                 "MCH.TABLA = " + lit_removal("MCN") + " AND " +
                 "MCH.CNSTABLA = " + lit_removal(k.batch_key);
        std::vector<std::string> numbers;
        long n = 0;
        // The header numbers must be read before the lines are deleted: they are found through the
        // batch's lines, and afterwards nothing here would lead to them.
        ok = count("SELECT COUNT(*) FROM MCH WHERE " + batch, n) &&
             column_values("SELECT DISTINCT MCH.MCPCNS FROM MCH WHERE " + batch, numbers);
        if (!ok && failed_sql.empty()) failed_sql = "SELECT DISTINCT MCH.MCPCNS";
        lines += n;
        ok = ok && send("DELETE FROM MCH WHERE " + batch);
        // The lines went in a single statement, so the progress is caught up afterwards, one step
        // for each line counted.
        for (long i = 0; ok && i < n; ++i) set_progress("Borrando MCH ");
        // The batch's headers that no line is left in (a header with lines of another batch
        // keeps its place).
        for (const std::string& number : numbers) {
            if (!ok) break;
            const std::string empty =
                " FROM MCP WHERE MCP.COMPANIA = " + company +
                " AND MCP.MCPCNS = " + lit_removal(number) +
                " AND NOT EXISTS ( SELECT 1 FROM MCH WHERE MCH.MCPCNS = " + lit_removal(number) +
                " ) ";
            long h = 0;
            ok = count("SELECT COUNT(*)" + empty, h) && send(" DELETE" + empty);
            headers += h;
        }
        // Its payables, each with its instalments and the headers those point to.
        std::vector<std::string> fct;
        // A payable belongs to the batch through two of its keys, the identity and the voucher
        // key.
        const std::string mine = " FCT.IDAFILIADO = " + lit_removal(k.identity) + " AND " +
                                 " FCT.EMPLEADO = " + lit_removal(k.voucher_key);
        // The comma expression notes which statement failed and still yields false, so ok ends up
        // right in both cases.
        ok = ok && (column_values("Select FCT.CNSFCT from FCT WHERE " + mine, fct) ||
                    (failed_sql = "Select FCT.CNSFCT", false));
        for (const std::string& p : fct) {
            if (!ok) break;
            set_progress("Borrando FCT ");
            std::vector<std::string> pointed;
            long i = 0;
            // Count, read, then delete: the instalments hold the numbers of the headers to remove
            // next, so those numbers are collected while the rows still exist.
            ok = count("SELECT COUNT(*) FROM FCTI WHERE FCTI.CNSFCT = " + lit_removal(p), i) &&
                 (column_values("SELECT FCTI.MCPCNS FROM FCTI  WHERE FCTI.CNSFCT = " +
                                    lit_removal(p) + " ORDER BY FCTI.CNSFCT,FCTI.N_CUOTA",
                                pointed) ||
                  (failed_sql = "SELECT FCTI.MCPCNS", false)) &&
                 send("DELETE FROM FCTI WHERE FCTI.CNSFCT = " + lit_removal(p));
            instalments += i;
            for (const std::string& number : pointed) {
                if (!ok) break;
                // An instalment without a number points to no header, so there is nothing to
                // remove for it.
                if (number.empty()) continue;
                set_progress("Borrando MCP ");
                ok = header(number);
            }
            // The payable goes last, after its instalments and their headers, and is counted only
            // when its own delete worked.
            ok = ok && send("DELETE FROM FCT WHERE FCT.CNSFCT = " + lit_removal(p));
            if (ok) ++payables;
        }
    }
    if (ok) ok = t.commit();
    if (!ok) {
        // Read before the rollback, which is itself a database operation and could replace the
        // message.
        const std::string why = rt::clip(rt::driver_message());
        t.rollback();
        trace_always("Error BORRANDO " + rt::clip(failed_sql) + " POR " + why);
        rt::count_failure();
        removal_failed = true;
        return false;
    }
    o.removed_lines += lines;
    o.removed_headers += headers;
    o.removed_payables += payables;
    o.removed_instalments += instalments;
    return true;
}

// Removes the local rows only, without asking the other system and without questions to the
// person.
bool WinPlanoMcn::BORRAR_MCPMCH() {
    return remove_local(batches_to_remove());
}

// Runs a confirmed removal in a fixed order: keys, payables, other system, local rows. The
// payables are read first because the other system has to be told each number, and the local rows
// that hold them are deleted at the end.
void WinPlanoMcn::BORRAR_LOTE() {
    if (NATIVA != 2 && NATIVA != 3) {
        // No procedure of another system in the other kinds.
        StoredelMCP.clear();
        StoredelMCH.clear();
        StoredelFCT.clear();
        StoredelFCTI.clear();
    }
    const std::vector<BatchKeys> keys = batches_to_remove();
    std::vector<std::string> payables;
    {
        rt::OpenedHere wdum(WDUM);
        for (const BatchKeys& k : keys) {
            const std::string sql =
                "Select FCT.CNSFCT from FCT WHERE  FCT.IDAFILIADO = " + lit_removal(k.identity) +
                " AND " + " FCT.EMPLEADO = " + lit_removal(k.voucher_key);
            // A failed read stops here, before either system has been asked to delete anything.
            if (!column_values(sql, payables)) {
                rt::stop(std::to_string(rt::error_code()) + " " + rt::driver_message());
                removal_failed = true;
                return;
            }
        }
    }
    GLO.TREG = 0;
    removal_rows = 0;
    // The earlier export's count is the 100% against which remove_local measures its rows.
    removal_total = CONTEOEXP;
    progress("Borrando ");
    // The other system first: when it refuses, the local batch stays so that the removal
    // can be asked again.
    if (!remote_removal(payables)) {
        removal_failed = true;
        trace_always("Lote " + TOSK::MOD.CNSTABLA.clip() +
                     " conservado: el otro sistema no borró su parte");
        const std::vector<WindowOutcome::Call>& calls = window_outcome().calls;
        // The last recorded call is the one that was refused; its error, when there is one, is
        // added to the text for the person.
        const std::string why = calls.empty() ? std::string() : calls.back().error;
        refused_removal("El libro contable de la compañía no borró su parte de esta exportación (" +
                        batch_detail_words(TOSK::MOD.DETALLE_LOTE.clip()) + ")" +
                        (why.empty() ? std::string() : ": " + why) +
                        "; se conserva entera: revise ese libro y extráigala de nuevo");
        return;
    }
    if (remove_local(keys)) {
        window_outcome().removed = true;
    } else {
        refused_removal("No se pudo borrar esta exportación (" +
                        batch_detail_words(TOSK::MOD.DETALLE_LOTE.clip()) +
                        "): se conserva entera; extráigala de nuevo");
    }
}

void WinPlanoMcn::refused_removal(const std::string& text) {
    // The first refusal is kept, so a later and more general one can't hide the original cause.
    if (window_outcome().refusal.empty()) window_outcome().refusal = text;
    if (!unattended) rt::notice(text, "Extracción no realizada", rt::Icon::Exclamation);
}

void WinPlanoMcn::CONFIRMA_BORRADO() {
    // Without a person present both questions get the same answer, removal_confirmed, and the
    // trace shows which question was answered and how.
    auto asked = [&](const char* text, const char* caption) {
        if (unattended) {
            trace_always(std::string(text) + (removal_confirmed ? " Aceptar" : " No"));
            return removal_confirmed;
        }
        return rt::go_on(text, caption, rt::Icon::Exclamation, rt::Buttons::OkNo, true);
    };
    auto declined = [&](const char* text, const char* line) {
        if (unattended) {
            window_outcome().refusal = text;
            rt::count_failure();
        } else {
            rt::notice(text, "Proceso NO Realizado Sin Borrar", rt::Icon::Question);
        }
        trace_always(line);
    };
    if (!asked("Borra Contabilización - Continua?", "Contabilización Existe")) {
        declined("La contabilización ya existe y no se borró",
                 "La contabilización ya existe y no se borró Proceso Realizado Sin Borrar ");
        return;
    }
    // This second question comes only when payables of the batch already have payments, and a "no"
    // here also leaves everything in place.
    if (FCTPAGADAS > 0 &&
        !asked("Va a Borrar Facturacion con Abonos - Continua?", "Facturacion con Abonos ")) {
        declined("Facturacion con Abonos Existe y no la Borro",
                 "Facturacion con Abonos y no la Borro Proceso Realizado Sin Borrar ");
        return;
    }
    advance_events();
    BORRAR_LOTE();
    // Checks again for an earlier export, so the buttons match what is left: "Generar" returns
    // when the batch has gone, while "Extraer" and "Consultar" stay when it was kept.
    VERIFICA_LISTO();
    advance_events();
}

void WinPlanoMcn::BORRAR_EXPORTACION() {
    // Kind 0 has no native batch, so there is nothing to look for.
    if (NATIVA == 0) return;
    window_outcome().removal_asked = true;
    // Reset before the check so that a result from an earlier check can't be taken for this one.
    EXISTEEXP = 0;
    EXISTE_EXPORTACION();
    if (EXISTEEXP == 0) return;
    if (!unattended) LIMPIA_TRAZA();
    trace_always("Para El Borrado de la Exportacion Contable " +
                 rt::format_date(rt::today(), "@d6."));
    trace_always("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " +
                 GLO.EMPRESA.clip());
    // Measured after the two heading lines, so that any growth from here on comes from the removal
    // itself.
    const long size = rt::trace_file_size();
    // What the check found before the removal (the check after it finds nothing).
    const long found = window_outcome().earlier_count;
    const double paid = window_outcome().paid_payables;
    CONFIRMA_BORRADO();
    // The check inside VERIFICA_LISTO has written its own result over these two; they are put back
    // so that the outcome describes the export that was asked about.
    window_outcome().earlier_count = found;
    window_outcome().paid_payables = paid;
    // The trace file is opened only for a person at the window.
    if (unattended) return;
    // A run that traced nothing past its heading has nothing to show.
    if (rt::trace_file_size() != size && !rt::trace_path().empty()) {
        TOSK::O_ABRIRARCHIVO(view != nullptr ? view->handle() : 0, rt::trace_path());
    }
}

}  // namespace DEMLA
