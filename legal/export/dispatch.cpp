// The native batch handed to its target by the export mode: the employer's stored
// procedures, an outside ledger's exporter or the outside import/export window; and the
// balance rebuild of the employer's own ledger. Every procedure call is kept and a failed
// one counted.
#include <functional>
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/procedures.h"
#include "data/tables/fct.h"
#include "data/tables/mcn.h"
#include "data/tables/mcp.h"
#include "data/tables/wdum.h"
#include "legal/export/expmcn.h"
#include "legal/frame/outside.h"
#include "legal/ledgers/ax/exporter.h"
#include "legal/ledgers/frame.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/procedures.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/psl/exporter.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

std::string up_export_dispatch(std::string_view v) {
    return rt::upper(rt::clip(v));
}

bool mssql(const ExportRun& r) {
    return up_export_dispatch(r.S("Tosk:Motor")) == "MSSQL";
}

}  // namespace

namespace {

// A call's end: its error (the driver's text), counted and kept in the outcome.
std::string call_ended(ExportRun& r, ExportOutcome& out, const std::string& procedure,
                       const std::string& sql, bool sent) {
    // The driver's own text is preferred, and the runtime's error text stands in when the driver
    // gave none. From here on, a blank error is what marks the call as good.
    std::string error;
    if (!sent) {
        error = rt::clip(rt::driver_message());
        if (error.empty()) error = rt::error_text();
    }
    if (!error.empty()) rt::count_failure();
    r.last_call_ok = error.empty();
    out.add_call({procedure, sql, error});
    return error;
}

}  // namespace

std::string ExportRun::call_procedure(rt::Table& through, const std::string& procedure,
                                      const std::string& sql) {
    ExportOutcome& out = current_outcome();
    // Set to false before the name is checked, so a refused name leaves the run marked as failed;
    // only call_ended can set it to true.
    last_call_ok = false;
    queued_accounts.clear();  // a procedure may change the accounts
    // The callers put the name into the statement unquoted, so it is checked before anything is
    // sent. A refused name is counted and kept in the outcome just as a failed call is, with its
    // statement, though nothing reached the database.
    if (!data::is_procedure_name(procedure)) {
        const std::string error = "Nombre de procedimiento no válido: \"" + procedure + "\"";
        trace_always(error);
        rt::count_failure();
        out.add_call({procedure, sql, error});
        return error;
    }
    rt::OpenedHere open(through);
    return call_ended(*this, out, procedure, sql, through.send_sql(sql));
}

// The ending is reported through the callback, not a return value: either the held call reports
// when it finishes, or it is done here. Until then last_call_ok stays false, so a caller must not
// judge the call by it straight after this returns.
void ExportRun::call_procedure_ahead(rt::Table& through, const std::string& procedure,
                                     const std::string& sql,
                                     std::function<void(const std::string&)> ended) {
    // The debug lines tell each call in its place: the call goes alone.
    if (VISUALIZAR != 0 || !data::is_procedure_name(procedure)) {
        ended(call_procedure(through, procedure, sql));
        return;
    }
    ExportOutcome& out = current_outcome();
    last_call_ok = false;
    queued_accounts.clear();  // a procedure may change the accounts
    rt::OpenedHere open(through);
    // The texts and the callback are copied into the lambda, but the run and its outcome are held
    // by pointer and reference. Both must outlive the held call.
    data::hold_next_call([this, &out, procedure, sql, ended](bool sent) {
        ended(call_ended(*this, out, procedure, sql, sent));
    });
    const bool sent = through.send_sql(sql);
    // When end_call_hold returns false the lambda is not relied on, and the ending is reported
    // here with the result of send_sql.
    if (!data::end_call_hold()) ended(call_ended(*this, out, procedure, sql, sent));
}

void ExportRun::show_exporter_result(const std::string& result) {
    std::string message, state;
    ledgers::split_result(result, message, state);
    current_outcome().exporter_message = message;
    current_outcome().exporter_state = state;
    // Any state but OK, in whatever case, counts as a failure, a blank one included. The message
    // and state are already in the outcome by then, so they are kept either way.
    if (up_export_dispatch(state) != "OK") rt::count_failure();
    // On a web host the result goes to the trace in place of a notice.
    if (is_web_host()) {
        trace_always(message + " " + state);
    } else {
        rt::notice(message, state, rt::Icon::Exclamation);
    }
}

// NATIVA picks the target. Modes 2 and 3 go on to the stored procedures after the switch, 5 and 6
// run an exporter and skip them, and 4 opens the import/export window and returns. Any other mode
// does nothing, so the resets at the end are not reached by it or by mode 4.
void ExportRun::EJECUTARSTORES() {
    if (VISUALIZAR != 0) {
        trace_line("EJECUTARSTORES Tosk:VerGP " + S("Tosk:VerGP") + " NATIVA " +
                   std::to_string(NATIVA));
    }
    const long only = static_cast<long>(rt::to_number(gp("Tosk:Sologenera")));
    switch (NATIVA) {
        case 2:
            // In mode 2 the setting Tosk:Sologenera decides: 1 hands nothing over, 4 runs the
            // exporter in place of the procedures, and other values go on to the procedures.
            if (only == 1) return;
            if (only == 4) {
                const gp::Version version = gp::version_of(S("Tosk:VerGP"));
                const std::string result = gp::run_exporter(version);
                const gp::GpOutcome& o = gp::last_gp_outcome();
                ExportOutcome& out = current_outcome();
                for (const std::string& p : o.problems) office_problem(p);
                // The profile of the version says where the answer lies: in the returned text,
                // which has to be taken apart, or in the message and state of the exporter's
                // outcome. Both ways fill the same two members of the export outcome.
                if (gp::profile(version).returns_text) {
                    gp::show_returned_text(result, out.exporter_message, out.exporter_state);
                } else {
                    out.exporter_message = o.message;
                    out.exporter_state = o.state;
                }
                return;
            }
            break;
        case 3:
            break;
        case 4: {
            const std::string year = FNSQLFMT(TOSK::MOD.ANO_A.clip());
            const std::string month = FNSQLFMT(TOSK::MOD.MES_M.clip());
            // The rules, keys and labels are parallel lists read with one index: entry 0 pairs the
            // filter on MCP with the template named by Tosk:PltMCP. The last rule is blank, so
            // Tosk:PltFCTI runs without a filter. An addition must go into all three and into the
            // loop's bound.
            const std::string rules[] = {
                "MCP.ANO = " + year + " AND " + "MCP.MES = " + month,
                "MCH.ANO = " + year + " AND " + "MCH.MES = " + month,
                "FCT.ANO = " + year + " AND " + "FCT.MES = " + month,
                "",
            };
            const char* keys[] = {"Tosk:PltMCP", "Tosk:PltMCH", "Tosk:PltFCT", "Tosk:PltFCTI"};
            const char* labels[] = {" loc:pltMCP ", " loc:pltMCH ", " loc:plFCTP ",
                                    " loc:pltFCTI "};
            for (int i = 0; i < 4; ++i) {
                if (VISUALIZAR != 0) {
                    std::string t = labels[i] + S(keys[i]) + " loc:regla " + rules[i];
                    if (i % 2 == 1) t += " loc:ORDEN ";
                    trace_line(t);
                }
                HEXO::WINIMPEXP(rt::clip(S(keys[i])), rules[i], "");
            }
            return;
        }
        case 5:
            show_exporter_result(SRCEXPAX());
            break;
        case 6:
            show_exporter_result(SRCEXPPSL());
            break;
        default:
            return;
    }
    // The procedures of modes 2 and 3.
    if (NATIVA == 2 || NATIVA == 3) {
        const char* names[] = {"Tosk:StoreMCP", "Tosk:StoreMCPH", "Tosk:StoreFCT",
                               "Tosk:StoreFCTI"};
        bool named = true;
        for (const char* n : names) {
            if (rt::clip(gp(n)).empty()) named = false;
        }
        // Mode 2 needs all four names before it starts, so one blank setting stops it before any
        // interface runs. Mode 3 goes on without this test.
        if (NATIVA == 2 && !named) {
            trace_always(
                "!! ATENCION - Revise Variable Tosk:Store* Alguna de ellas No esta Definida  "
                "Proceso de Actualizacion NO ejecutado");
            rt::count_failure();
            return;
        }
        if (NATIVA == 2) {
            INTERFASE_MCP();
            // In mode 2 a failure of the first interface keeps the second from running. Mode 3
            // runs both of its procedures and looks at the flag only afterwards.
            if (failed) return;
            INTERFASE_FCT();
        } else {
            SP_MCP();
            SP_FCT();
        }
        if (failed) return;
    }
    // Reached by modes 2 and 3 when the run is not marked failed, and by 5 and 6 whatever state
    // their exporter returned.
    GLO.TREG = 0;
    TOSK::MOD.FILE = "";
    rt::yield_events();
}

void ExportRun::STORE_SALDOS() {
    const std::string procedure = rt::clip(S("Tosk:StoreSAC"));
    // The rebuild belongs to mode 1 alone, and a blank procedure name turns it off without an
    // error.
    if (NATIVA != 1 || procedure.empty()) return;
    const std::string args = FNSQLFMT(GLO.CIAUSR.clip()) + "," + FNSQLFMT(TOSK::MOD.ANO_A.clip()) +
                             "," + FNSQLFMT(TOSK::MOD.MES_M.clip());
    const std::string sql =
        mssql(*this) ? "EXEC " + procedure + args : "CALL " + procedure + "(" + args + ")";
    SQL = sql;
    if (VISUALIZAR != 0) trace_line("STORE Reconstruccion de Saldos " + sql);
    const std::string error = call_procedure(WDUM, procedure, sql);
    // The failure has already been counted and kept by call_procedure, so here it is only traced.
    if (!error.empty()) trace_always("Error " + procedure + " por " + error + " " + sql);
}

namespace {

// The result of a call of the error-table procedures: the call's own failure, or each row
// the procedure left in ERR_EXPORT.
void error_table_result(ExportRun& r, const std::string& procedure, const std::string& error) {
    if (!error.empty()) {
        trace_always("Error en procedimiento almacenado " + procedure);
        trace_always("Por " + r.SQL);
        trace_always("Código del error " + std::to_string(rt::error_code()));
        trace_always("Descripcion del error " + error);
        return;
    }
    if (r.VISUALIZAR != 0) {
        trace_line("Enviando a sp_" + procedure);
        trace_line(r.SQL);
    }
    rt::OpenedHere wqbs(WQBS);
    WQBS.clear();
    if (!WQBS.send_sql("SELECT * FROM ERR_EXPORT ")) return;
    long rows = 0;
    while (WQBS.next()) {
        ++rows;
        trace_always("Error dentro de procedimiento almacenado " + procedure);
        trace_always("Por " + WQBS.C2.clip());
        trace_always("Código del error " + WQBS.C1.clip());
    }
    if (rows > 0) {
        // A call that went through still counts as failed when it left rows. It counts once
        // however many there are: three rows give one failure with the text 3 errores en
        // ERR_EXPORT, set on the call that call_procedure has just added to the outcome.
        rt::count_failure();
        current_outcome().last_call_failed(std::to_string(rows) + " errores en ERR_EXPORT");
    }
}

// The company goes into the call without quotes, so it is turned into a number and formatted, and
// the raw text of the code never reaches the statement.
std::string n2_company() {
    return rt::format_number(rt::to_number(GLO.CIAUSR.clip()), "N2", rt::PictureForm::Policy);
}

// A number argument: its text, a blank one as 0.
std::string number_argument(const std::string& v) {
    return rt::num_text(rt::to_number(rt::clip(v)));
}

}  // namespace

void ExportRun::SP_MCP() {
    const std::string soft = rt::clip(S("Tosk:CodMoneda"));
    const std::string hard = rt::clip(S("Tosk:CodMoneda2"));
    rt::OpenedHere wqbs(WQBS), mcp(MCP), mcn(MCN);
    // Rows left by an earlier call would be read as errors of this one, so the procedure is not
    // called when the table cannot be emptied.
    if (!WQBS.send_sql("TRUNCATE TABLE ERR_EXPORT ")) return;
    // The constant 1 takes the first column, which is why the count is read from C2 below; SP_FCT
    // selects the count alone and reads C1.
    const std::string count =
        " SELECT 1, COUNT(1) FROM MCP WHERE  ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) +
        " AND MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) +
        " AND COMPROBANTE = " + FNSQLFMT(TOSK::MOD.COMPROBANTE.clip());
    // With no MCP rows for the period and voucher there is nothing to hand over, and the procedure
    // is not called.
    if (!WDUM.send_sql(count) || !WDUM.next() || rt::to_number(WDUM.C2.clip()) < 1) return;
    // The description names the payroll by class, type, year, month and period when NOMINA is 1,
    // and otherwise only by the accounting year and month.
    const std::string text =
        TOSK::MOD.NOMINA == 1 ? "Nomina " + GLO.CLASE_NOM.clip() + "-" + GLO.TIPO_NOM.clip() + "-" +
                                    GLO.ANO.clip() + "-" + GLO.MES.clip() + "-" + GLO.PRD.clip()
                              : "Nomina " + TOSK::MOD.ANO_A.clip() + "-" + TOSK::MOD.MES_M.clip();
    const std::string procedure = rt::clip(S("Tosk:StoreMCP"));
    // Codes go as quoted texts: a code holding a quote never changes the call.
    const std::string sql =
        " EXEC " + procedure + " " + n2_company() + " ," + FNSQLFMT(S("Tosk:CodChequera")) + " ," +
        FNSQLFMT(TOSK::MOD.ANO_A.clip()) + "," + FNSQLFMT(TOSK::MOD.MES_M.clip()) + "," +
        FNSQLFMT(soft) + " ," + FNSQLFMT(hard) + " ," + FNSQLFMT(GLO.USUARIO.clip()) + " ," +
        FNSQLFMT(TOSK::MOD.COMPROBANTE.clip()) + " ," + FNSQLFMT(text);
    // SQL is set before the call because error_table_result prints it in its traces.
    SQL = sql;
    error_table_result(*this, procedure, call_procedure(MCN, procedure, sql));
}

void ExportRun::SP_FCT() {
    rt::OpenedHere wqbs(WQBS), fct(FCT), mcn(MCN);
    if (!WQBS.send_sql("TRUNCATE TABLE ERR_EXPORT ")) return;
    // Only rows whose EST_CONTAB is blank count as waiting; with none, the procedure is not
    // called. The count is read through WDUM, so it does not replace the FCT record whose
    // IDTERCERO goes into the call below.
    const std::string count =
        " SELECT COUNT(1) FROM FCT WHERE  ANOCNT = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) +
        " AND MESCNT = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND EST_CONTAB = " + FNSQLFMT(" ");
    if (!WDUM.send_sql(count) || !WDUM.next() || rt::to_number(WDUM.C1.clip()) < 1) return;
    const std::string procedure = rt::clip(S("Tosk:StoreFCT"));
    // The third party of the last payable written, as the procedure has always received it.
    const std::string sql =
        " EXEC " + procedure + " " + FNSQLFMT(rt::format_date(rt::today(), "@D12")) + "," +
        FNSQLFMT(FCT.IDTERCERO.clip()) + " ," + n2_company() + " ," +
        number_argument(S("Tosk:CodCodptovta")) + " ," + FNSQLFMT(S("Tosk:CodChequera")) + " ," +
        FNSQLFMT(TOSK::MOD.LOTE2.clip()) + "," + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + "," +
        FNSQLFMT(TOSK::MOD.MES_M.clip()) + "," + FNSQLFMT(GLO.USUARIO.clip());
    SQL = sql;
    error_table_result(*this, procedure, call_procedure(MCN, procedure, sql));
}

}  // namespace DEMLA
