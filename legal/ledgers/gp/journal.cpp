// The general-ledger side of the ledger's exporter: the balance check of the export's
// vouchers, the batch, one journal entry per voucher with one line per voucher line (and
// the line's third party where the version keeps it), the batch's totals. Only the
// vouchers of this export's native batch are sent.
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/ofi.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "legal/ledgers/balance.h"
#include "legal/ledgers/frame.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/outside.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace gp {

namespace {

// The date the ledger gives every date the export does not set: 1 January 1900, time 0.
rt::DateTime gl_base_date() {
    return rt::DateTime{rt::make_date(1, 1, 1900), rt::Time{}};
}
// A plain day travels as date plus zero time, so day fields and the base date share one form in
// the ledger's date-time columns.
rt::DateTime gl_day(rt::Date d) {
    return rt::DateTime{d, rt::Time{}};
}
// Used for trace text alone; dates bound for the ledger's tables go through gl_day or gl_base_date
// instead.
std::string gl_date_text(rt::Date d) {
    return rt::format_date(d, "@D6.");
}
// Settings are compared through this, so "s", "S" and "S " count as the same answer.
std::string gl_upper(std::string_view v) {
    return rt::upper(rt::clip(v));
}

}  // namespace

// Sends a statement through the PM00200 table whatever table the statement names. A select's
// columns are then read by position from that record: the first from VENDORID, the second from
// VENDNAME. The callers here read the result to its end before sending the next statement, because
// they all share this one record.
bool ExportadorGP::carry(const std::string& sql) {
    return PM00200.send_sql(sql);
}

// Adds the SQL Server hint that reads without shared locks, and so can see uncommitted rows, in
// the versions that ask for it: "MCP" becomes "MCP (Nolock)". An alias has to be part of the
// argument, since the hint goes after it: "AAG00400 A4" becomes "AAG00400 A4 (Nolock)".
std::string ExportadorGP::hinted(const std::string& table) const {
    return p.select_hints ? table + " (Nolock)" : table;
}

// Logs the line and adds one to the failure count, but does not end the work: the caller still has
// to return false or set its own flag.
void ExportadorGP::fail_line(const std::string& line) {
    trace_always(line);
    rt::count_failure();
}

// Runs in a fixed order: balance check, vouchers read into memory, batch made at the first
// voucher, one Procesarmcp per voucher, binary columns zeroed, batch totals. It returns false at
// the first step that fails, so a refused voucher stops the ones after it. Nothing is written to
// the ledger before the balance check has passed.
bool ExportadorGP::ProcesarContabilidad() {
    // Company, year and month are held as ready SQL literals. The batch stays plain text because
    // it is also stored in a field and passed to other methods, and is formatted where a statement
    // needs it.
    const std::string company = FNSQLFMT(GLO.CIAUSR.clip());
    const std::string year = FNSQLFMT(TOSK::MOD.ANO_A.clip());
    const std::string month = FNSQLFMT(TOSK::MOD.MES_M.clip());
    const std::string batch = TOSK::MOD.LOTE1.clip();
    // Held open until the method returns. Procesarmcp and CrearMCH use MCH, PUC and PRO without
    // opening them, so they depend on this line.
    rt::OpenedHere wdum(WDUM), mcp(MCP), mch(MCH), puc(PUC), pro(PRO), ofi(OFI);
    const std::string balance = ledgers::balance_statement(hinted("MCH"), "MCP");
    const std::string lead = p.error_prefix;
    if (!WDUM.send_sql(balance)) {
        ErrorProcesar((rt::clip(lead).empty() ? "Error en Sentencia SQL "
                                              : "Error Procesacontabilidad en Sentencia SQL ") +
                          balance +
                          (p.balance_cause_blank ? " No encontrado en GP" : "No encontrado en GP"),
                      "ProcesarContabilidad");
        return false;
    }
    // balance_rows takes no argument and follows directly on the statement sent through WDUM; keep
    // the two together, with no other use of WDUM between them.
    const std::vector<ledgers::BalanceRow> rows = ledgers::balance_rows();
    // One unbalanced row is enough to refuse the whole export, and the batch does not exist yet at
    // this point, so there is nothing to undo.
    if (const auto bad = ledgers::first_unbalanced(rows)) {
        fail_line(ledgers::unbalanced_text(*bad));
        if (p.balance_para_line) trace_always("  Para " + balance);
        return false;
    }

    // A voucher is sent when both its debit and its credit total are above zero, so one with
    // TOTALDEBITO 0 is passed over without a message. The order by MCPCNS makes the journal
    // entries follow the voucher numbers.
    const std::string vouchers =
        "SELECT * FROM " + hinted("MCP") + " WHERE MCP.COMPANIA = " + company + " AND " +
        "MCP.ANO = " + year + " AND " + "MCP.MES = " + month + " AND " +
        "MCP.LOTE = " + FNSQLFMT("Nomina") + ledgers::native_batch_vouchers() +
        "  AND MCP.TOTALDEBITO > 0 AND MCP.TOTALCREDITO > 0 " + "ORDER BY MCP.MCPCNS";
    bool failed = false;
    // The vouchers are copied out before any is processed, so the loop below does not depend on an
    // open read of MCP while other statements run.
    std::vector<rt::RecordSnapshot> read;
    if (!MCP.send_sql(vouchers)) {
        fail_line("Error En Sentencia SQL " + vouchers + " " + rt::clip(rt::driver_message()));
        failed = true;
    } else {
        while (MCP.next()) read.push_back(MCP.snapshot());
    }
    // Cleared at the start of the run so that no date of an earlier run shows; CrearMCP sets it
    // again for each voucher.
    F_CIERRECT = rt::Date{};
    long counter = 0;
    for (const rt::RecordSnapshot& v : read) {
        // Procesarmcp, CrearMCP and the analytic methods take the voucher from the current MCP
        // record, not from a parameter, so it has to be restored before they are called.
        MCP.restore(v);
        // The counter makes the batch once, just before the first voucher, so an export with no
        // vouchers creates none. The total passed is the first voucher's DEBITOSCTL + CREDITOSCTL;
        // Actualizarlote replaces it at the end when its setting is on.
        if (++counter == 1 &&
            !CrearLote(batch, "FIN", txt("Tosk:usuarioBD"), txt("Tosk:CodChequera"), rt::today(),
                       MCP.DEBITOSCTL + MCP.CREDITOSCTL)) {
            // No voucher goes under a batch that was not made.
            fail_line(lead + "En Metodo CrearLote() = False");
            return false;
        }
        if (!Procesarmcp()) {
            fail_line(lead + "En Metodo Procesarmcp() = False");
            return false;
        }
    }
    // Reached with the flag set when the voucher select failed: the list is then empty, the loop
    // did nothing, and the closing updates must not run.
    if (failed) return false;

    // These binary columns are not filled by CrearMCH, so they are set to zero by one statement
    // for the whole batch, after the last line has been inserted. A line added to the batch after
    // this point would miss it.
    const std::string lines_end =
        " UPDATE GL10001 SET GLLINMSG = 0x00000000,GLLINMS2 =0x00000000 ,GLLINVAL =0x00000000  "
        "WHERE BACHNUMB = " +
        FNSQLFMT(batch);
    if (!carry(lines_end)) {
        fail_line("Error al Actualizar Datos en Tabla GL10001 " + rt::clip(rt::driver_message()));
        return false;
    }
    // The same for the entry headers, whose three binary columns CrearMCP leaves unset.
    const std::string headers_end =
        " UPDATE GL10000 SET GLHDRVAL= 0x00000000 ,GLHDRMSG = 0x00000000 , GLHDRMS2 = "
        "0x00000000  WHERE BACHNUMB = " +
        FNSQLFMT(batch);
    if (!carry(headers_end)) {
        fail_line("Error al Actualizar Datos en Tabla GL10000 " + rt::clip(rt::driver_message()));
        return false;
    }
    if (p.select_hints) {
        if (VISUALIZAR != 0) rt::append_trace_line("Inicia Actualizar Lote GL_Normal ");
    } else {
        trace_always(p.version == Version::V9 ? "-----Inicia Actualizar Lote GL_Normal-----"
                                              : "Inicia Actualizar Lote GL_Normal ");
    }
    // Has to come last: it counts the entries and sums the lines actually stored under the batch,
    // so rows written later would be missing from the totals.
    if (!Actualizarlote(batch, "GL_Normal")) {
        fail_line(lead + "En Metodo Actualizarlote() = False");
        return false;
    }
    return true;
}

// Looks for the batch, refuses if it is already there, and otherwise inserts it. On success the
// SY00500 record keeps the new batch number and source, and CrearMCP copies both into each entry
// header, so the record must not be cleared between the two.
bool ExportadorGP::CrearLote(const std::string& batch, const std::string& kind,
                             const std::string& user, const std::string& checkbook,
                             rt::Date created, double total) {
    SY00500.clear();
    // "CXP" gives source PM_Trxent and series 4; whatever else is passed, such as the "FIN" of
    // ProcesarContabilidad, gives GL_Normal and series 2.
    const bool payables = rt::clip(kind) == "CXP";
    const std::string source = payables ? "PM_Trxent" : "GL_Normal";
    const std::int16_t series = payables ? 4 : 2;
    const std::string lead = p.batch_lead;
    // The search is by source and number together, so a payables batch with the same number does
    // not block a general-ledger one.
    const std::string sql = "SELECT * FROM " + hinted("SY00500") +
                            "  WHERE BCHSOURC = " + FNSQLFMT(source) +
                            " AND BACHNUMB = " + FNSQLFMT(rt::clip(batch));
    // Two flags, not early returns, so that the diagnostic line below is still written when the
    // select fails or the batch is found.
    bool refused = false, exists = false;
    if (!SY00500.send_sql(sql)) {
        fail_line(p.version == Version::V10R2
                      ? "--Error SY00500 Lote " + batch + " Ya existe o hubo error al leerlo "
                      : lead + batch + " Ya existe o hubo error al leerlo ");
        refused = true;
    } else {
        while (SY00500.next()) exists = true;
    }
    if (p.version != Version::V9) {
        std::string line = " ERROR TABLA SY00500 " + sql;
        if (p.version != Version::V8) {
            line += " " + rt::error_text() + " " + std::to_string(rt::error_code()) + " " +
                    SY00500.name();
        }
        trace_always(line);
    }
    // An existing batch is refused, not added to, since adding would send the same vouchers twice.
    // Besides the log line, the person exporting gets a message in out.problems saying how to go
    // on.
    if (exists) {
        fail_line(lead + rt::clip(batch) + " Ya esxiste ");
        out.problems.push_back(
            std::string(payables ? "El lote de cuentas por pagar " : "El lote contable ") +
            rt::clip(batch) +
            " ya está en el libro externo de la compañía: no se envió otra "
            "vez; bórrelo en ese libro o exporte con otro lote");
        refused = true;
    }
    if (refused) return false;
    // Cleared again after the search, so the fields not set below go out blank and not with values
    // left by the select.
    SY00500.clear();
    const rt::DateTime base = gl_base_date();
    SY00500.GLPOSTDT = base;
    SY00500.BCHSOURC = source;
    SY00500.BACHNUMB = rt::clip(batch);
    SY00500.SERIES = series;
    // A provisional count: Actualizarlote writes the real number of entries, and with its setting
    // off the 1 stays.
    SY00500.NUMOFTRX = 1;
    SY00500.BACHFREQ = 1;
    SY00500.RCLPSTDT = base;
    // With ANO_A "2024" and MES_M "03" the comment reads "Nomina de 2024-03".
    SY00500.BCHCOMNT = "Nomina de " + TOSK::MOD.ANO_A.clip() + "-" + TOSK::MOD.MES_M.clip();
    SY00500.BRKDNALL = 1;
    SY00500.USERID = rt::clip(user);
    SY00500.CHEKBKID = rt::clip(checkbook);
    SY00500.BCHTOTAL = total;
    SY00500.BACHDATE = base;
    SY00500.MODIFDT = base;
    SY00500.CREATDDT = gl_day(created);
    SY00500.APPRVLDT = base;
    SY00500.COMPUTER_CHECK_DOC_DATE = base;
    SY00500.TIME1 = base;
    SY00500.ORIGIN = 1;
    SY00500.EFTFILEFORMAT = 1;
    // Versions without this flag leave the field as clear() left it.
    if (p.workflow_status) SY00500.WORKFLOW_STATUS = 9;
    if (!SY00500.add()) {
        fail_line("Error al Crear Datos en Tabla SY00500 " + rt::clip(rt::driver_message()));
        return false;
    }
    // The row must exist before this runs, since the two message columns are zeroed by an update
    // and are not part of the insert above.
    const std::string zero =
        " UPDATE SY00500 SET BCHEMSG1 = 0x00000000 ,BCHEMSG2 =0x00000000  WHERE BACHNUMB = " +
        FNSQLFMT(rt::clip(batch));
    if (!carry(zero)) {
        fail_line("Error al Actualizar Datos en Tabla SY00500 " + rt::clip(rt::driver_message()));
        return false;
    }
    return true;
}

// Turns the current MCP voucher into one entry. It does not stop at the first bad line: each line
// is checked and its errors logged, so one run shows the faults of the whole voucher, and the
// result is false if there was at least one.
bool ExportadorGP::Procesarmcp() {
    const std::string lead = p.error_prefix;
    bool failed = false;
    // A voucher whose header was not written writes none of its lines: they would go under
    // the previous entry's number.
    const bool header = CrearMCP();
    if (!header) {
        fail_line(lead + "En Metodo CrearMCP() = False");
        failed = true;
    }
    // The statement sets no order, so the lines are numbered in the order in which they come back.
    const std::string sql =
        "SELECT * FROM " + hinted("MCH") + "  WHERE MCH.MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip());
    std::vector<rt::RecordSnapshot> lines;
    if (!MCH.send_sql(sql)) {
        fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
        failed = true;
    } else {
        while (MCH.next()) lines.push_back(MCH.snapshot());
    }
    // Distance between the sequence numbers of consecutive lines: the version's fixed step if it
    // has one, otherwise the setting. With a step of 500, three lines get 500, 1000 and 1500.
    const std::int32_t step = p.fixed_line_step > 0
                                  ? p.fixed_line_step
                                  : static_cast<std::int32_t>(num("tosk:secuenciamch"));
    // Any value but "N", blank included, takes the account index straight from Obtener_CNSPUC; "N"
    // goes through the account's record in PUC.
    const bool split = gl_upper(VsvPorNom) != "N";
    const bool projects = p.declares_pa01201 && is("TOSK:CtrolProy", "S");
    std::int32_t n = 0;
    for (const rt::RecordSnapshot& l : lines) {
        MCH.restore(l);
        // CrearMCH and CntAnlMCH read the account index from PUC, so the previous line's index
        // must not survive into this one.
        PUC.clear();
        bool indexed = true;
        if (split) {
            const std::int32_t index = Obtener_CNSPUC(MCH.CUENTA.clip());
            if (index == -1) {
                fail_line(lead + "Indice de Cuenta No Encontrado " + MCH.CUENTA.clip());
                indexed = false;
            } else {
                // Stored as text in the PUC record, in memory alone, so both account modes leave
                // the index in the same place for the methods that follow.
                PUC.CNSPUC_GP = std::to_string(index);
            }
        } else {
            PUC.CUENTA = MCH.CUENTA.clip();
            if (!PUC.get(PUC.PUCLLAVE)) {
                fail_line(lead + "Cuenta No encontrada en PUC " + MCH.CUENTA.clip());
                indexed = false;
            }
            if (PUC.CNSPUC_GP.clip().empty()) {
                // The test of `indexed` keeps an account that PUC does not have out of the second
                // lookup; such a line ends in the branch below and is refused.
                if (p.declares_pa01201 && indexed) {
                    // A blank index is looked up in the ledger's account master.
                    const std::int32_t index = Obtener_CNSPUC(MCH.CUENTA.clip());
                    if (index == -1) {
                        fail_line(lead + "Indice de Cuenta No Encontrado " + MCH.CUENTA.clip());
                        indexed = false;
                    } else {
                        PUC.CNSPUC_GP = std::to_string(index);
                    }
                } else {
                    fail_line(lead + "Indice de Cuenta No Definido en PUC " + MCH.CUENTA.clip());
                    indexed = false;
                }
            }
        }
        // Runs even when the account index already failed, so both faults of a line are logged. A
        // line with a blank project is not checked.
        if (projects && !MCH.PROYECTO.clip().empty()) {
            const std::string project = MCH.PROYECTO.clip();
            const std::string check =
                " SELECT PA01201.PASTAT  FROM PA01201  WHERE "
                "PA01201.PAPROJNUMBER = " +
                FNSQLFMT(MCH.PROYECTO.str());
            // Starts false and turns true on a single path: the statement was sent, a row came
            // back and its status is "1". A failed statement, an unknown project or another status
            // all refuse the line.
            bool passed = false;
            rt::OpenedHere pa(PA01201);
            if (!PA01201.send_sql(check)) {
                ErrorProcesar("Error En Sentencia SQL " + check + " ERROR " + rt::error_text() +
                                  " - " + std::to_string(rt::error_code()) + "- " +
                                  rt::clip(rt::driver_message()),
                              "PA01201");
            } else {
                bool found = false;
                std::string status;
                while (PA01201.next()) {
                    found = true;
                    // The select has one column, PASTAT, and its value arrives in this field by
                    // position.
                    status = PA01201.PAPROJNUMBER.clip();
                }
                if (!found) {
                    fail_line(" ERROR PROYECTO " + project + " NO EXISTE REVISE ");
                } else {
                    trace(" PROYECTO " + project + " PA01201:PASTAT " + status);
                    if (status != "1") {
                        fail_line(" ERROR PROYECTO " + project + " ESTA CERRADO REVISE ");
                    } else {
                        passed = true;
                    }
                }
            }
            if (!passed) {
                fail_line("Error Validando proyecto " + project);
                indexed = false;
            }
        }
        // Counted before the checks, so a refused line still uses up its number. With a step of
        // 500 and the second of three lines refused, the others get 500 and 1500.
        ++n;
        if (!indexed) {
            // A line known to be wrong (no account index) is not written.
            failed = true;
            continue;
        }
        // Without a header the lines have still been checked and their faults logged above, but
        // none is written.
        if (!header) continue;
        if (!CrearMCH(n * step)) {
            fail_line(lead + "En Metodo CrearMCH() = False");
            failed = true;
        }
        // Follows CrearMCH because it copies the sequence and the amounts from the GL10001 record
        // just filled. It receives the plain ordinal, not the stepped sequence: with a step of 500
        // the third line is sequence 1500 there and distribution 3 here.
        if (gl_upper(txt("Tosk:MnjCntAnl")) == "S" && !CntAnlMCH(n)) {
            if (VISUALIZAR == 1) rt::append_trace_line(lead + "En Metodo CntAnlMCH() = False");
            failed = true;
        }
    }
    return !failed;
}

// Takes an entry number, fills and inserts the header, then adds the analytic header if that
// setting is on. The GL10000 record stays filled afterwards: CrearMCH takes the batch and entry
// number of each line from it.
bool ExportadorGP::CrearMCP() {
    const std::int32_t number = CnsFinanciero();
    // Covers both failure results of CnsFinanciero, -1 for an error and 0 for a counter that is
    // not usable.
    if (number <= 0) {
        fail_line("En Metodo CnsFinanciero(), consecutivo = " + std::to_string(number));
        return false;
    }
    const rt::Date closing = TOSK::MOD.F_CIERRECT;
    if (p.journal_date_traces) {
        trace_always("MCP:FECHACTABLE " + gl_date_text(MCP.FECHACTABLE) + " GLO:F_CIERRECT " +
                     gl_date_text(closing) + "LOC:F_CIERRECT " + gl_date_text(F_CIERRECT));
    }
    // The voucher's own date holds unless the run has a closing date, which then replaces it for
    // each voucher. A voucher of 28 March with a closing date of 31 March is entered on the 31st;
    // with no closing date it keeps the 28th.
    F_CIERRECT = MCP.FECHACTABLE;
    if (closing.day_number() > 0) F_CIERRECT = closing;
    if (p.journal_date_traces) {
        trace_always("LOC:F_CIERRECT " + gl_date_text(F_CIERRECT) + " GLO:F_CIERRECT " +
                     gl_date_text(closing));
    }
    GL10000.clear();
    const rt::DateTime base = gl_base_date();
    GL10000.BACHNUMB = SY00500.BACHNUMB.clip();
    GL10000.BCHSOURC = SY00500.BCHSOURC.clip();
    GL10000.JRNENTRY = number;
    GL10000.SOURCDOC = txt("Tosk:srcdoc");
    // Three sources in rising priority: the voucher number, the voucher's DETALLE when
    // "Tosk:Gl_Refrence" is not blank, and the job title when "Tosk:mcpxemp" is "S".
    std::string reference = MCP.MCPCNS.clip();
    if (!rt::clip(txt("Tosk:Gl_Refrence")).empty()) reference = MCP.DETALLE.clip();
    if (gl_upper(txt("Tosk:mcpxemp")) == "S") {
        // The job title of the voucher's reference, or blank when there is none.
        rt::OpenedHere ofi(OFI);
        OFI.clear();
        OFI.OFICIO = MCP.REFERENCIA2.clip();
        if (!OFI.get(OFI.OFILLAVE)) {
            trace_always("Cargo " + MCP.REFERENCIA2.clip() + " No Encontrado en OFI");
            OFI.clear();
        }
        reference = OFI.DESCRIPCION.clip();
    }
    GL10000.REFRENCE = reference;
    GL10000.TRXDATE = gl_day(F_CIERRECT);
    GL10000.RVRSNGDT = base;
    GL10000.PSTGSTUS = 1;
    GL10000.LASTUSER = txt("Tosk:usuarioBD");
    GL10000.LSTDTEDT = base;
    GL10000.SQNCLINE = static_cast<double>(num("tosk:secuenciamch"));
    GL10000.SERIES = 2;
    GL10000.ORPSTDDT = gl_day(F_CIERRECT);
    GL10000.CURNCYID = txt("Tosk:nomMoneda");
    GL10000.CURRNIDX = static_cast<std::int16_t>(rt::to_number(txt("Tosk:CodMoneda")));
    GL10000.EXCHDATE = base;
    GL10000.TIME1 = base;
    GL10000.DOCDATE = base;
    GL10000.TAX_DATE = base;
    GL10000.DEX_ROW_TS = base;
    // Period and year come from the month and year of the run, not from TRXDATE. With MES_M "03"
    // and a closing date in April, the entry is dated April but belongs to period 3.
    GL10000.PERIODID = static_cast<std::int16_t>(rt::to_number(TOSK::MOD.MES_M.clip()));
    GL10000.OPENYEAR = static_cast<std::int16_t>(rt::to_number(TOSK::MOD.ANO_A.clip()));
    GL10000.PRNTSTUS = static_cast<std::int16_t>(num("Tosk:glprnst"));
    if (p.reads_ledger_id) GL10000.Ledger_ID = static_cast<std::int16_t>(num("Tosk:Ledger_ID"));
    if (p.journal_date_traces) {
        trace_always("GL10000:DEX_ROW_TS_DATE " + gl_date_text(GL10000.DEX_ROW_TS.date) +
                     " GL10000:DEX_ROW_TS_TIME " + rt::format_time(GL10000.DEX_ROW_TS.time, "@T1"));
    }
    if (!GL10000.add()) {
        fail_line((p.journal_date_traces ? " ----Error al Registrar GL10000 "
                                         : "Error al Registrar GL10000 ") +
                  rt::clip(rt::driver_message()));
        return false;
    }
    // Only after the header is stored, since the analytic header copies its entry number. A
    // failure here also makes the caller write no lines for this voucher.
    if (gl_upper(txt("Tosk:MnjCntAnl")) == "S" && !CntAnlmcp()) {
        fail_line(std::string(p.error_prefix) + "En Metodo CntAnlmcp() = False");
        return false;
    }
    return true;
}

// Starts at the ledger's next number and steps over those already used in GL10000 or GL20000. If
// NJRNLENT is 500, 500 is in GL10000 and 501 in GL20000, it returns 502 and leaves 503 as the next
// number. A return of -1 is an error.
std::int32_t ExportadorGP::CnsFinanciero() {
    // The number is read, probed and raised in one short transaction holding the ledger's
    // row, so that two exports into one ledger never take the same entry (inside the run's
    // transaction where the version has one).
    rt::OutsideTransaction own;
    // Inside a transaction of the run the number stands or falls with it. Otherwise one is opened
    // here and committed before the header is inserted, so a later failure leaves a gap in the
    // numbers.
    if (!transaction.active() && !own.begin({&GL40000})) {
        fail_line("Error En Sentencia SQL GL40000 " + rt::clip(rt::driver_message()));
        return -1;
    }
    auto fail = [&](const std::string& sql) {
        fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
    };
    const std::string read =
        " SELECT NJRNLENT    FROM " + hinted("GL40000") + "   WHERE UNIQKEY = 1 ";
    if (p.select_hints) trace(read);
    bool error = false;
    // Stays 0 when GL40000 has no row with that key, and 0 is not accepted as an entry number by
    // CrearMCP.
    std::int32_t candidate = 0;
    if (!carry(read)) {
        fail(read);
        error = true;
    } else {
        while (PM00200.next()) {
            candidate = static_cast<std::int32_t>(rt::to_number(PM00200.VENDORID.clip()));
        }
    }
    if (p.select_hints) trace(" CONSECUTIVO " + std::to_string(candidate));
    // In versions with this flag an empty counter goes back at once; in the others 0 is probed
    // like any other candidate.
    if (!error && p.zero_entry_at_once && candidate <= 0) return 0;
    bool free_found = false;
    // The limit keeps a badly lagging counter from looping without end: starting at 500, the last
    // number tried is 100499.
    for (long tries = 0; !error && tries < 100000; ++tries) {
        const std::string probe = " SELECT 1 FROM " + hinted("GL10000") +
                                  "  WHERE JRNENTRY = " + std::to_string(candidate);
        if (p.select_hints) trace(probe);
        bool taken = false;
        if (!carry(probe)) {
            fail(probe);
            error = true;
        } else {
            while (PM00200.next()) taken = true;
        }
        if (!taken) {
            // A number missing from GL10000 may still be in use in GL20000, so it counts as free
            // only when neither table has it.
            const std::string history = " SELECT 1 FROM " + hinted("GL20000") +
                                        "  WHERE JRNENTRY = " + std::to_string(candidate);
            if (!carry(history)) {
                fail(history);
                error = true;
            } else {
                while (PM00200.next()) taken = true;
            }
        }
        if (!taken) {
            free_found = true;
            break;
        }
        ++candidate;
    }
    // Tested before free_found on purpose: after a failed probe `taken` is still false and the
    // loop can end as if the number were free.
    if (error) return -1;
    if (!free_found) return -1;  // every number probed is taken: none is used unprobed
    if (candidate > 0) {
        // Raised to one past the number handed out, which also moves the counter over the used
        // numbers skipped above.
        const std::string raise =
            " UPDATE GL40000 SET NJRNLENT = " + std::to_string(candidate + 1) +
            " WHERE UNIQKEY = 1";
        if (p.select_hints) trace(raise);
        if (!carry(raise)) {
            fail_line("ERROR AL ACTUALIZAR TABLA GL40000 " + rt::clip(rt::driver_message()));
            return -1;
        }
    }
    // Commits just what this call began; a transaction of the run is left to whoever opened it.
    if (own.active() && !own.commit()) {
        fail_line("ERROR AL ACTUALIZAR TABLA GL40000 " + rt::clip(rt::driver_message()));
        return -1;
    }
    if (p.select_hints) trace(" DEVOLVIENDO CONSECUTIVO " + std::to_string(candidate));
    return candidate;
}

// Writes one ledger line from the current MCH record. It relies on PUC holding the account index
// and on GL10000 holding the header just inserted, and leaves GL10001 filled for CntAnlMCH.
bool ExportadorGP::CrearMCH(std::int32_t sequence) {
    // "DB" puts the value on the debit side and every other type on the credit side. A "DB" line
    // of 150 gives 150 and 0; any other gives 0 and 150.
    const bool is_debit = MCH.TIPO.clip() == "DB";
    const double debit = is_debit ? MCH.VALOR : 0.0;
    const double credit = is_debit ? 0.0 : MCH.VALOR;
    PRO.clear();
    PRO.IDTERCERO = MCH.IDTERCERO.clip();
    // A third party that is not found does not refuse the line: the record is emptied, so its name
    // goes out blank and not as the previous line's.
    if (!PRO.get(PRO.PROLLAVE)) {
        PRO.clear();
        PRO.IDTERCERO = MCH.IDTERCERO.clip();
    }
    const std::int32_t index = static_cast<std::int32_t>(rt::to_number(PUC.CNSPUC_GP.clip()));
    const rt::DateTime base = gl_base_date();
    GL10001.clear();
    GL10001.BACHNUMB = GL10000.BACHNUMB.clip();
    GL10001.JRNENTRY = GL10000.JRNENTRY;
    GL10001.SQNCLINE = sequence;
    GL10001.ACTINDX = index;
    // With this setting on, the line's quantity takes the place of its description.
    GL10001.DSCRIPTN = gl_upper(txt("Tosk:grabarhorasgp")) == "S" ? rt::num_text(MCH.CANTIDAD)
                                                                  : MCH.DETALLE.clip();
    GL10001.CURRNIDX = static_cast<std::int16_t>(rt::to_number(txt("Tosk:CodMoneda")));
    GL10001.ACCTTYPE = 1;
    GL10001.DECPLACS = 2;
    // The same document columns carry the project, subgroup and reference in versions with the
    // project table, and the entry and voucher numbers in the rest.
    if (p.declares_pa01201) {
        GL10001.ORCTRNUM = MCH.PROYECTO.clip();
        GL10001.ORDOCNUM = MCH.SUBGRUPO.clip();
        GL10001.ORTRXDESC = MCH.REFERENCIA1.clip();
    } else {
        GL10001.ORCTRNUM = MCH.NROASIENTO.clip();
        GL10001.ORDOCNUM = MCH.MCPCNS.clip();
    }
    // Versions with the lock hint leave the third party off the line.
    if (!p.select_hints) {
        GL10001.ORMSTRID = MCH.IDTERCERO.clip();
        GL10001.ORMSTRNM = PRO.RAZON_SOCIAL.clip();
    }
    GL10001.INTERID = txt("Tosk:NombreNBD");
    GL10001.EXCHDATE = base;
    GL10001.TIME1 = base;
    GL10001.DEBITAMT = debit;
    GL10001.ORDBTAMT = debit;
    GL10001.CRDTAMNT = credit;
    GL10001.ORCRDAMT = credit;
    GL10001.LNESTAT = 5;
    GL10001.DEX_ROW_TS = p.workflow_status ? gl_day(rt::today()) : base;
    if (!GL10001.add()) {
        fail_line("Error al Crear Datos en Tabla GL10000 " + rt::clip(rt::driver_message()));
        return false;
    }
    // A companion row with the third party, tied to the line by the same entry number and
    // sequence. Its date is the line's own FECHACTABLE, also when the entry took the closing date.
    if (p.opens_if10001) {
        IF10001.clear();
        IF10001.JRNENTRY = GL10000.JRNENTRY;
        IF10001.SQNCLINE = sequence;
        IF10001.CUSTVNDR = MCH.IDTERCERO.clip();
        IF10001.TERCTYPE = 2;
        IF10001.POSTED = 0;
        IF10001.TRXDATE = gl_day(MCH.FECHACTABLE);
        IF10001.DEBITAMT = debit;
        IF10001.CRDTAMNT = credit;
        IF10001.ACTINDX = index;
        IF10001.YEAR1 = static_cast<std::int16_t>(rt::to_number(MCH.ANO.clip()));
        if (!IF10001.add()) {
            fail_line("Error al Crear Datos en Tabla IF10001 " + rt::error_text() + " - " +
                      std::to_string(rt::error_code()) + " - " + IF10001.name() + " - " +
                      rt::clip(rt::driver_message()));
            return false;
        }
    }
    // The line's multidimensional-analysis rows (13 only traces the line).
    if (p.opens_dta || p.dta_trace_only) ProcesarDTA(sequence);
    return true;
}

// Rewrites the batch's count and total from the rows stored under it, for the general ledger or
// for payables according to the source. Unless "Tosk:actlote" is 1 it does nothing and reports
// success, and the values of CrearLote remain.
bool ExportadorGP::Actualizarlote(const std::string& batch, const std::string& source) {
    if (num("Tosk:actlote") != 1) return true;
    const std::string b = FNSQLFMT(rt::clip(batch));
    const std::string s = FNSQLFMT(rt::clip(source));
    // Logs the statement and yields false, so a caller can leave with it in one step.
    auto refused = [&](const std::string& sql) {
        ErrorProcesar("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()),
                      "Actualizarlote");
        return false;
    };
    // Kept as text because both go straight into the update; "0" keeps that statement complete if
    // a select returns no row.
    std::string count = "0", total = "0";
    if (gl_upper(source) == "GL_NORMAL") {
        const std::string sql = " SELECT  COUNT(JRNENTRY)  FROM  " + hinted("GL10000") +
                                "  WHERE BACHNUMB = " + b + " AND BCHSOURC = " + s;
        if (!p.select_hints || VISUALIZAR == 1) {
            trace_always("Para actulizar lote GL Contar SQLCMD " + sql);
        }
        // A side effect outside the ledger: in these versions the count statement replaces what
        // the user had on the clipboard.
        if (p.version != Version::V8 && p.version != Version::V9) rt::set_clipboard(rt::clip(sql));
        if (!carry(sql)) return refused(sql);
        while (PM00200.next())
            count = rt::num_text(rt::to_whole(rt::to_number(PM00200.VENDORID.clip())));
        // Credits alone are summed, so an entry of 100 against 100 adds 100, whereas CrearLote was
        // given debits plus credits.
        const std::string sum =
            " SELECT  SUM(ORCRDAMT)  FROM   " + hinted("GL10001") + "  WHERE BACHNUMB = " + b;
        if (!p.select_hints || VISUALIZAR == 1) {
            trace_always("Para actulizar lote GL Sumar SQLCMD " + sum);
        }
        if (!carry(sum)) return refused(sum);
        while (PM00200.next()) total = rt::num_text(rt::to_number(PM00200.VENDORID.clip()));
    } else {
        const std::string sql = " SELECT  COUNT(*),SUM(PRCHAMNT)  FROM " + hinted("PM10000") +
                                "  WHERE BACHNUMB = " + b + " AND BCHSOURC = " + s;
        if (VISUALIZAR == 1) rt::append_trace_line("Para actulizar lote cxp Contar SQLCMD " + sql);
        if (!carry(sql)) {
            if (p.version == Version::V10R2) {
                trace_always("Error actualizar lote CXP Contar SQLCMD  " + sql + " " +
                             rt::clip(rt::driver_message()) + " Actualizarlote");
            }
            return refused(sql);
        }
        // One statement brings both values here, the count in the first column and the sum in the
        // second.
        while (PM00200.next()) {
            count = rt::num_text(rt::to_whole(rt::to_number(PM00200.VENDORID.clip())));
            total = rt::num_text(rt::to_number(PM00200.VENDNAME.clip()));
        }
    }
    // The control figures and the actual figures get the same values, so the two pairs agree for
    // the batch.
    const std::string update = "UPDATE SY00500     SET CNTRLTRX = " + count +
                               " , CNTRLTOT = " + total + " ,  " + " NUMOFTRX = " + count +
                               " , BCHTOTAL = " + total + " WHERE BACHNUMB = " + b +
                               " AND BCHSOURC = " + s;
    if (p.version == Version::V8 || p.version == Version::V9) {
        trace_always("Update SQLCMD " + update);
    } else if (VISUALIZAR == 1) {
        rt::append_trace_line("Update SQLCMD " + update);
    }
    if (!SY00500.send_sql(update)) {
        const std::string driver = rt::clip(rt::driver_message());
        if (p.select_hints) {
            trace_always("Error actualizar la tabla SY00500  error() " + rt::error_text() + " " +
                         std::to_string(rt::error_code()) + " " + SY00500.name() +
                         " en Actualizarlote");
        }
        ErrorProcesar("Error al Actualizar Datos en Tabla SY00500" +
                          std::string(p.select_hints ? " " : "") + driver,
                      "Actualizarlote");
        return false;
    }
    return true;
}

}  // namespace gp
