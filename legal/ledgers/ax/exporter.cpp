// The AX ledger's exporter: its settings, the connection, the tables and the transaction,
// the balance check, the number sequences and their pictures, the journal headers and
// lines, the taking back of a failed run's last journal, the error report and exit.
#include "legal/ledgers/ax/exporter.h"

#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/wdum.h"
#include "legal/ledgers/ax/tables.h"
#include "legal/ledgers/balance.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace ax {

namespace {

// clang-format off
const AxProfile kAxProfiles[] = {
    // procedure, writes_back_options, sequence_read, sequence_reread, debug_markers,
    // draws_for_empty_sequence, goes_on_after_failed_voucher
    {"SRCEXPAX", false,
     " SELECT * FROM QELTA.NUMBERSEQUENCETABLE  WHERE DATAAREAID = ",
     " SELECT * FROM qelta.NUMBERSEQUENCETABLE   WHERE DATAAREAID = ",
     true, false, false},
    {"SRCEXPAXBACK", true,
     " SELECT * FROM NUMBERSEQUENCETABLE   WHERE DATAAREAID = ",
     " SELECT * FROM NUMBERSEQUENCETABLE   WHERE DATAAREAID = ",
     false, true, true},
};
// clang-format on

const char* const kAxOpenFailure =
    "Errores al Abrir Conexion a BD de AXAPTA. Se Cancela Exportacion";
// Returned when Set_Conexion finds no connection text; a transaction that will not begin is
// reported with the open failure text above instead.
const char* const kAxConnectionFailure =
    "Errores al Obtener String de Conexion a BD de AXAPTA. Se Cancela Exportacion";
// Shared by a failed ProcesarContabilidad and a failed commit; the trace lines tell the two apart.
const char* const kAxFailed = "Proceso Terminado con Errores";

// The date the ledger gets for a date the export does not set: 1 January 1900, time 0.
rt::DateTime ax_no_date() {
    return rt::DateTime{rt::make_date(1, 1, 1900), rt::Time{}};
}
rt::DateTime ax_day(rt::Date d) {
    return rt::DateTime{d, rt::Time{}};
}
// Drawn numbers come right-justified in 20 positions, so they pass through here before being
// stored or compared. A text of blanks alone gives an empty one.
std::string ax_left_trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}
// An amount as the ledger's decimal of 19 digits with 5 decimals holds it.
double ax_amount(double v) {
    return rt::round_to(v, 0.00001);
}

// The account type a line's product carries, as a whole number (0 for a text that is not a
// number or does not fit).
std::int32_t ax_account_type(const std::string& product) {
    const double v = rt::to_number(product);
    // Written as a negated range so that a NaN, which fails both comparisons, also gives 0. The
    // test must stand before the cast, because converting a double outside the 32-bit range is
    // undefined.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<std::int32_t>(v);
}

// The characters of a UTF-8 text, one per entry.
std::vector<std::string> ax_characters(const std::string& s) {
    // The lead byte gives the length: "ñ" is C3 B1, so C3 takes two bytes as one entry. A stray
    // continuation byte counts as one character, and substr shortens a sequence cut off at the end
    // of the text.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) {
            n = 4;
        } else if (c >= 0xE0) {
            n = 3;
        } else if (c >= 0xC0) {
            n = 2;
        }
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// The index ties the procedure to the row order of kAxProfiles: Main takes the first row and any
// other value the second. Reordering the rows would swap the two exports' behaviour.
const AxProfile& ax_profile(AxProcedure which) {
    return kAxProfiles[which == AxProcedure::Main ? 0 : 1];
}

// One object serves both exports. The ExportadorAX constructor binds to it and clears it, so a
// reader sees the run started last.
AxOutcome& last_ax_outcome() {
    static AxOutcome o;
    static const rt::KeptPerRun kept(o);
    return o;
}

// Skips whatever is not a digit, sign included, so the result is never negative: "NM-0057" gives
// 57, while "" and "ERROR" give 0. Digits that belong to the picture count as well: "AX2-0057"
// gives 20057.
std::int32_t number_of(const std::string& text) {
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        n = n * 10 + (c - '0');
        // Leaving at the first value over the limit returns the 32-bit maximum and also keeps the
        // 64-bit sum from overflowing on a long run of digits.
        if (n > INT32_MAX) return INT32_MAX;
    }
    return static_cast<std::int32_t>(n);
}

// Lays the picture over the right end of the 20-position number. Each "#" keeps the digit under
// it, or puts 0 where there is a blank; any other mark replaces what stood there. With 57 and
// "NM-####" the result is 13 blanks and "NM-0057". Positions left of the picture stay as they
// were, and an empty picture changes nothing.
std::string apply_picture(const std::string& number, const std::string& picture) {
    std::vector<std::string> digits = ax_characters(rt::fit_fixed(number, 20));
    // Split by character rather than by byte, so an accented mark uses up one position and not
    // two.
    const std::vector<std::string> marks = ax_characters(rt::clip(picture));
    // The picture walked from its end while the number is walked from its 20th position.
    std::size_t at = digits.size();
    // The test on `at` drops the leading marks of a picture longer than 20 characters instead of
    // stepping before the first position.
    for (auto m = marks.rbegin(); m != marks.rend() && at > 0; ++m) {
        --at;
        if (*m != "#") {
            digits[at] = *m;
        } else if (digits[at] == " ") {
            digits[at] = "0";
        }
    }
    std::string out;
    for (const std::string& d : digits) out += d;
    return out;
}

ExportadorAX::ExportadorAX(AxProcedure which)
    : p(ax_profile(which)), out(last_ax_outcome()), window(&out.refreshes) {
    // Assigned in place, so the address of out.refreshes that the window was given stays valid
    // while the previous run's results disappear.
    out = AxOutcome{};
    out.procedure = p.procedure;
}

void ExportadorAX::trace_debug(const std::string& line) const {
    trace_if(debug, line);
}

// Takes the switch as an argument because ProcesarContabilidad and CrearLote receive theirs from
// the caller; trace_debug passes the member that LeerVariables sets.
void ExportadorAX::trace_if(bool on, const std::string& line) const {
    if (on) rt::append_trace_line(line);
}

// Writes whatever the debug switch says and counts a failure on each call, so one failed run can
// raise the count several times.
void ExportadorAX::fail_line(const std::string& line) {
    rt::append_trace_line(line);
    rt::count_failure();
}

// Must run before the other steps: Set_Conexion needs VsvPorNom, and the sequences, company and
// currency used for every voucher come from here.
void ExportadorAX::LeerVariables() {
    VsvPorNom = ledgers::split_switch();
    long level = ledgers::trace_switch("Demla:ExpMCN");
    // The second switch is asked when the first is zero, so either one turns the debug lines on.
    if (level == 0) level = ledgers::trace_switch("Demla:ExpMCNAX");
    debug = level != 0;
    const bool plain = rt::upper(VsvPorNom) == "N";
    const std::string by_payroll = GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
    const std::string by_voucher = rt::clip(TOSK::MOD.COMPROBANTE.str());
    // Builds the key and cuts the value to the given width. When the split switch is "N", the two
    // sequence keys marked true end in the voucher code, so code "NOM1" reads
    // "Tosk:SecContAXNOM1", and the other keys stay bare. With any other switch all five keys end
    // in payroll type and class.
    auto read = [&](const char* key, bool voucher_ending, const char* description, const char* def,
                    std::size_t width) {
        const std::string ending = plain ? (voucher_ending ? by_voucher : "") : by_payroll;
        return rt::fit_at_most(
            LEERVSV(std::string(key) + ending, 0, description, "Alfanumerica", def), width);
    };
    journal_sequence = read("Tosk:SecContAX", true, "Secuencia de Contabilidad AX", "Cont_4", 15);
    voucher_sequence = read("Tosk:SecCAsienAX", true, "Secuencia de Asiento AX", "NOMINA", 15);
    supplier_sequence = read("Tosk:SecProvAX", false, "Secuencia de Proveedores AX", "Prov_30", 10);
    company = read("Tosk:CompaniaAX", false, "Compania AX", "kv", 5);
    currency = read("Tosk:CodMonedaAX", false, "Codigo de la Moneda AX por defecto", "COP", 3);
}

// An empty list returns false before any global is changed. This step writes no failure line
// itself; run() counts that failure.
bool ExportadorAX::Set_Conexion() {
    const std::vector<std::string> texts = ledgers::connection_texts(
        {"AX", {"COMPANIA"}, {"AX_COMPANIA"}}, rt::upper(VsvPorNom) == "S");
    if (texts.empty()) return false;
    TOSK::MOD.CONDYN = texts[0];
    TOSK::MOD.CONGP = texts[0];
    // The outcome and the trace get the text as shown_connection gives it, not the raw connection
    // text held in the globals.
    out.connection = ledgers::shown_connection(TOSK::MOD.CONGP.str());
    rt::append_trace_line(std::string(100, '-'));
    rt::append_trace_line(
        "--------------------------------------INICIA CONEXION AX"
        "--------------------------------------------");
    rt::append_trace_line("    CONEXION AX          " + out.connection);
    rt::append_trace_line("    COMPANIA             " + ledgers::ini_company());
    return true;
}

// Stops at the first table that will not open and leaves the earlier ones open; the caller closes
// them through CancelarTransaccion.
bool ExportadorAX::AbrirTablas() {
    TOSK::MOD.OPCIONESGP = ledgers::driver_options("AX", p.writes_back_options);
    trace_debug("INICIA AbrirTablas DRIVER " + TOSK::MOD.OPCIONESGP.str() + " GLO:CONGP " +
                ledgers::shown_connection(TOSK::MOD.CONGP.str()));
    for (AxTable* t : all_ax_tables()) {
        if (p.debug_markers) trace_debug("ABRIR " + t->bare_name() + " ");
        if (t->open()) {
            out.opened.push_back(t->name());
            continue;
        }
        // Taken once, so the trace line and the cause handed to ErrorProcesar carry the same text.
        const std::string driver = rt::driver_message();
        fail_line("Error abriendo tabla " + t->bare_name() + " " + rt::error_text() + " " + driver +
                  " " + t->name());
        ErrorProcesar(driver, "Open Files (" + t->name() + ")");
        return false;
    }
    return true;
}

// Goes through all the tables whether or not they were opened, and a failed open reaches it twice
// in run(), so close() must bear both.
void ExportadorAX::CerrarTablas() {
    for (AxTable* t : all_ax_tables()) t->close();
}

// The trace line of the general ledger's report, so that the cause of a failed run is
// written where the office looks for it.
void ExportadorAX::ErrorProcesar(const std::string& cause, const std::string& place) {
    const std::string error = rt::error_text(), driver = rt::driver_message();
    fail_line("Error al Procesar " + place + " Por | " + cause + "-" + error + "  - " + driver);
}

// Common way out of each failure in run(). The test for an active transaction lets it be called
// before begin() as well. The rollback comes before the tables are closed.
void ExportadorAX::CancelarTransaccion() {
    if (transaction.active()) {
        transaction.rollback();
        out.rolled_back = true;
    }
    CerrarTablas();
    window.run_down();
}

// Keeps a pair per table: rows before the export and rows after it, with -1 for a count not taken.
void ExportadorAX::count_rows(bool at_end) {
    for (AxTable* t : all_ax_tables()) {
        // At the start, tables that are not open are passed over. At the end the tables are closed
        // already, so having an entry from the first count decides; after a failure before that
        // count, nothing is counted.
        if (at_end ? out.rows.count(t->name()) == 0 : !t->is_open()) continue;
        // try_emplace leaves an existing pair alone, so the second pass fills in the later count
        // without losing the first.
        auto& pair = out.rows.try_emplace(t->name(), -1, -1).first->second;
        (at_end ? pair.second : pair.first) = ledgers::table_rows(*t);
    }
}

// Every return of run() passes through here, after the commit or the rollback, so the closing row
// counts show what the run really left. The returned text is the one split_result takes apart.
std::string ExportadorAX::finish(const std::string& message, const std::string& state) {
    out.message = message;
    out.state = state;
    count_rows(true);
    return ledgers::result_text(message, state);
}

// The order is settings, connection, tables, first row count, transaction, vouchers, commit. Each
// step uses what the one before it set up, and a failure at any of them goes through
// CancelarTransaccion and finish().
std::string ExportadorAX::run() {
    window.show("Inicia Exportación a AX");
    LeerVariables();
    if (!Set_Conexion()) {
        CancelarTransaccion();
        // Set_Conexion does not count its own failure; the other failing steps do so through
        // fail_line.
        rt::count_failure();
        return finish(kAxConnectionFailure, "Error");
    }
    if (!AbrirTablas()) {
        CancelarTransaccion();
        CerrarTablas();
        return finish(kAxOpenFailure, "Error");
    }
    // Counted before the transaction begins, so the first figure holds none of the rows this run
    // adds.
    count_rows(false);
    // Nothing is written without the transaction every failure relies on to undo it.
    if (!transaction.begin(
            {&KOVRAXLEDGERJOURNALTABLE, &KOVRAXLEDGERJOURNALTRANS, &NUMBERSEQUENCETABLE})) {
        ErrorProcesar(rt::driver_message(), "Begin Transaction");
        CancelarTransaccion();
        return finish(kAxOpenFailure, "Error");
    }
    out.began = true;
    window.show("Enviando a Contabilidad...", 35);
    // False undoes the whole run, including the vouchers already written without error: either all
    // of them reach the ledger or none does.
    if (!ProcesarContabilidad(debug)) {
        CancelarTransaccion();
        return finish(kAxFailed, "Error");
    }
    if (!transaction.commit()) {
        // Set here because CancelarTransaccion sets it just for a transaction that is still
        // active, which may no longer be so after a failed commit.
        out.rolled_back = true;
        ErrorProcesar(rt::driver_message(), "Commit");
        CancelarTransaccion();
        return finish(kAxFailed, "Error");
    }
    out.committed = true;
    CerrarTablas();
    GLO.TREG = 100;
    window.refresh();
    return finish("Proceso Terminado Satisfactoriamente", "Ok");
}

// Checks the balance of the whole batch first, then draws numbers and writes a header and lines
// for each voucher. Returns true when nothing failed; the commit and rollback are left to run().
bool ExportadorAX::ProcesarContabilidad(bool debug_on) {
    trace_if(debug_on, "INICIA ProcesarContabilidad ");
    // The three values go through FNSQLFMT because they are joined into the statement as text.
    const std::string c = FNSQLFMT(GLO.CIAUSR.clip());
    const std::string y = FNSQLFMT(TOSK::MOD.ANO_A.clip());
    const std::string m = FNSQLFMT(TOSK::MOD.MES_M.clip());
    rt::OpenedHere wdum(WDUM), mcp(MCP), mch(MCH);
    // Only the export's own native batch is sent.
    const std::string balance = ledgers::balance_statement("MCH (Nolock)", "MCP (Nolock)");
    trace_if(debug_on, "FILTRO MCH " + balance);
    // This exit and the unbalanced one below come before any number is drawn, so there is no
    // journal for Actualizarlote to take back.
    if (!WDUM.send_sql(balance)) {
        ErrorProcesar("Error en Sentencia SQL " + balance + " No encontrado en GP",
                      "ProcesarContabilidad");
        return false;
    }
    // Each voucher code balanced on its own, whatever the order of the rows.
    const std::vector<ledgers::BalanceRow> rows = ledgers::balance_rows();
    if (const auto bad = ledgers::first_unbalanced(rows)) {
        fail_line(ledgers::unbalanced_text(*bad));
        rt::append_trace_line("  Para " + balance);
        return false;
    }

    // The order by MCPCNS also fixes which voucher gets which number, since numbers are drawn in
    // the loop. Vouchers with a zero debit or credit total are left out.
    const std::string vouchers =
        "SELECT * FROM MCP (Nolock)  WHERE MCP.COMPANIA = " + c + " AND " + "MCP.ANO = " + y +
        " AND " + "MCP.MES = " + m + " AND " + "MCP.LOTE = " + FNSQLFMT("Nomina") +
        ledgers::native_batch_vouchers() + "  AND MCP.TOTALDEBITO > 0 AND MCP.TOTALCREDITO > 0 " +
        "ORDER BY MCP.MCPCNS";
    trace_if(debug_on, "FILTRO MCP " + vouchers);
    bool failed = false;
    // The result is read to its end before the first voucher is processed. The loop then puts each
    // row back into MCP, where CrearMCP, CrearMCH and Procesarmcp look for it.
    std::vector<rt::RecordSnapshot> read;
    if (!MCP.send_sql(vouchers)) {
        fail_line("Error En Sentencia SQL " + vouchers + " " + rt::clip(rt::driver_message()));
        failed = true;
    } else {
        while (MCP.next()) read.push_back(MCP.snapshot());
    }
    // Declared outside the loop so that Actualizarlote can be given the last journal drawn. Where
    // a profile skips an empty sequence setting they stay empty, and CrearMCP then refuses the
    // journal.
    std::string journal, voucher;
    for (const rt::RecordSnapshot& v : read) {
        MCP.restore(v);
        if (p.debug_markers) {
            trace_if(debug_on, " BUSCAR SECUENCIA Tosk:SecContAX " + rt::clip(journal_sequence));
        }
        if (p.draws_for_empty_sequence || !rt::clip(journal_sequence).empty()) {
            journal = CrearLote(journal_sequence, company, debug_on);
            // The loop does not stop here. Procesarmcp is still called with "ERROR", which holds
            // no digits, so CrearMCP turns it down and the voucher fails there.
            if (journal == "ERROR") {
                failed = true;
                fail_line("Secuencia no encontrada");
            }
        }
        if (p.debug_markers) {
            trace_if(debug_on, " BUSCAR SECUENCIA Tosk:SecCAsienAX " + rt::clip(voucher_sequence));
        }
        if (p.draws_for_empty_sequence || !rt::clip(voucher_sequence).empty()) {
            voucher = CrearLote(voucher_sequence, company, debug_on);
            // A missing voucher number, unlike a missing journal, does not stop the lines: they
            // are written with "ERROR" as their voucher. The flag makes the method return false,
            // and the rollback removes them.
            if (voucher == "ERROR") {
                failed = true;
                fail_line("Secuencia  Asiento no encontrada");
            }
        }
        if (!Procesarmcp(journal, supplier_sequence, company, currency, voucher, debug_on)) {
            fail_line("En Metodo Procesarmcp() = False");
            // SRCEXPAX ends at the first failed voucher, without Actualizarlote. SRCEXPAXBACK goes
            // on, so one run traces the trouble of every voucher before it fails.
            if (!p.goes_on_after_failed_voucher) return false;
            failed = true;
        }
    }
    if (failed) {
        trace_if(debug_on, "Inicia Actualizar Actualizarlote ");
        Actualizarlote(journal_sequence, company, journal);
        return false;
    }
    return true;
}

// Draws one number: reads the sequence row, takes NEXTREC, writes it back one higher and applies
// the row's FORMAT. With NEXTREC 57 and FORMAT "NM-####" it returns "NM-0057" right-justified in
// 20 positions and leaves 58 in the row. Any failure gives the text "ERROR", which callers must
// test for.
std::string ExportadorAX::CrearLote(const std::string& sequence_id, const std::string& ax_company,
                                    bool debug_on) {
    trace_if(debug_on, "INICIA CrearLote ");
    const std::string sequence = rt::fit_fixed(sequence_id, 15);
    const std::string area = rt::fit_fixed(ax_company, 5);
    std::string number = "0";
    int error = 0;
    const std::string sql =
        p.sequence_read + FNSQLFMT(area) + " AND " + " NUMBERSEQUENCE = " + FNSQLFMT(sequence);
    trace_if(debug_on, "FILTRADO NUMBERSEQUENCETABLE " + rt::clip(sql) + " GLO:CONDYN " +
                           ledgers::shown_connection(TOSK::MOD.CONDYN.str()));
    trace_if(debug_on, "OWNER " + ledgers::shown_connection(TOSK::MOD.CONDYN.str()));
    AxNumberSequence& s = NUMBERSEQUENCETABLE;
    const bool sent = s.send_sql(sql);
    if (!sent) {
        fail_line(" Secuencia " + rt::clip(sequence) + " para la compañia " + rt::clip(area) +
                  " no existe o hubo un error al leerlo");
        error = 1;
    }
    // A statement that failed is not read from, because the test on `sent` comes first; its
    // failure then leaves two lines in the trace.
    if (!sent || !s.next()) {
        fail_line(" ERROR TABLA NUMBERSEQUENCETABLE " + rt::clip(sql) + "-" + rt::error_text() +
                  " " + std::to_string(rt::error_code()) + " " + s.name());
        error = 1;
    } else if (s.NEXTREC <= 0) {
        fail_line(" Secuencia " + sequence + " para la compañia " + area +
                  " no tiene definida secuencia");
        // The limit itself is not handed out: with HIGHEST at 100, 99 is the last number drawn and
        // 100 is refused.
        error = 1;
    } else if (s.NEXTREC >= s.HIGHEST) {
        fail_line(" Secuencia " + sequence + " para la compañia " + area + " supero Tope Maximo");
        error = 1;
    } else {
        // Kept apart because NEXTREC is about to be raised, while the number returned is the value
        // before that.
        const std::int32_t drawn = s.NEXTREC;
        const std::string digits = std::to_string(drawn);
        // A positive 32-bit number has at most 10 digits, so the count of blanks cannot go below
        // zero.
        number = std::string(20 - digits.size(), ' ') + digits;
        s.NEXTREC = drawn + 1;
        // A number whose sequence did not move on would be handed out again.
        if (!s.put()) {
            fail_line(" Secuencia " + rt::clip(sequence) + " para la compañia " + rt::clip(area) +
                      " no se pudo actualizar: " + rt::clip(rt::driver_message()));
            error = 1;
        }
    }
    if (p.debug_markers) {
        trace_if(debug_on, "LOC:ERROR " + std::to_string(error) + " SECUENCIA " + rt::clip(number));
    }
    // A number already set is dropped here when put() failed, so the caller does not use it.
    if (error != 0) return "ERROR";
    const std::string picture = s.FORMAT.clip();
    trace_if(debug_on, "FORMATO ENCONTRADO " + picture + " SECUENCIA " + number);
    number = apply_picture(number, picture);
    trace_if(debug_on, "NUEVA SECUENCIA " + number);
    // Kept trimmed, as in "Cont_4 NM-0057", while the returned number keeps its leading blanks.
    out.drawn.push_back(rt::clip(sequence) + " " + ax_left_trimmed(number));
    return number;
}

// The header must come first: CrearMCH takes the journal number from the header record that
// CrearMCP has just filled. False means that something is missing, and rows already added are left
// for the caller's rollback.
bool ExportadorAX::Procesarmcp(const std::string& journal, const std::string& supplier,
                               const std::string& ax_company, const std::string& coin,
                               const std::string& voucher, bool) {
    if (!CrearMCP(journal, supplier, ax_company, coin)) {
        fail_line("En Metodo CrearMCP() = False");
        return false;
    }
    const std::string sql =
        "SELECT * FROM MCH (Nolock)  WHERE MCH.MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip());
    bool failed = false;
    std::vector<rt::RecordSnapshot> lines;
    if (!MCH.send_sql(sql)) {
        fail_line("Error En Sentencia SQL " + rt::clip(sql) + " " + rt::clip(rt::driver_message()));
        // The header has been added by now, so the failure is remembered and returned at the end.
        failed = true;
    } else {
        while (MCH.next()) lines.push_back(MCH.snapshot());
    }
    // Raised before each use, so the lines of a voucher are numbered 1, 2, 3, and each voucher
    // starts again at 1.
    std::int32_t count = 0;
    for (const rt::RecordSnapshot& l : lines) {
        MCH.restore(l);
        if (!CrearMCH(journal, supplier, ax_company, coin, ++count, voucher)) {
            fail_line("En Metodo CrearMCH() = False");
            return false;
        }
    }
    // A voucher whose query finds no lines still counts as done, with its header alone.
    return !failed;
}

bool ExportadorAX::CrearMCP(const std::string& journal, const std::string&,
                            const std::string& ax_company, const std::string& coin) {
    // Turns down an empty journal and "ERROR" alike, since neither holds a digit.
    if (number_of(journal) <= 0) {
        fail_line("secuencia = " + journal);
        return false;
    }
    F_CIERRECT = MCP.FECHACTABLE;
    AxJournalTable& h = KOVRAXLEDGERJOURNALTABLE;
    // The record is shared by all vouchers; clearing it keeps values of the previous one out of
    // fields not set below.
    h.clear();
    // Trimmed before it is cut: the first 10 of the 20 positions of "NM-0057" are blanks, so
    // cutting first would lose the whole number.
    h.JOURNALNUM = rt::fit_at_most(ax_left_trimmed(journal), 10);
    h.NAME = MCP.COMPROBANTE.clip() + MCP.REFERENCIA1.clip();
    h.VOUCHERSERIES = rt::clip(voucher_sequence);
    h.JOURNALTYPE = 0;
    h.POSTEDDATE = ax_day(F_CIERRECT);
    h.JOURNALNAME = MCP.COMPROBANTE.clip();
    h.CURRENCYCODE = rt::clip(coin);
    h.EXCHRATE = 100;
    h.JOURNALTOTALCREDIT = 0;
    h.JOURNALTOTALDEBIT = 0;
    h.REMOVELINEAFTERPOSTING = 0;
    h.SESSIONLOGINDATE = ax_no_date();
    h.MODIFIEDDATE = ax_no_date();
    h.CREATEDDATE = ax_no_date();
    h.DATAAREAID = rt::clip(ax_company);
    // The digits of the formatted number, not the drawn value alone: "NM-0057" gives 57.
    h.RECID = number_of(journal);
    const bool added = h.add();
    rt::append_trace_line("LOC:F_CIERRECT " + rt::format_date(F_CIERRECT, "@D6."));
    if (!added) {
        fail_line(" ----Error al crear KOVRAXLEDGERJOURNALTABLE " + rt::driver_message());
        return false;
    }
    return true;
}

// Adds one ledger line from the current MCH row, with the date and reference from the current MCP
// row and the journal number from the header record. All three must already be in place.
bool ExportadorAX::CrearMCH(const std::string&, const std::string&, const std::string& ax_company,
                            const std::string& coin, std::int32_t line,
                            const std::string& voucher) {
    F_CIERRECT = MCP.FECHACTABLE;
    // Just the text "DB" makes a debit; any other TIPO is written as a credit.
    const bool debit = MCH.TIPO.clip() == "DB";
    // On a project line the project takes the place of the account, and the account moves to
    // PROJCATEGORYID further down.
    const bool project = MCH.PRODUCTO.clip() == "3";
    AxJournalTrans& l = KOVRAXLEDGERJOURNALTRANS;
    l.clear();
    // Copied from the header rather than from the argument, so that line and header carry the same
    // number after the cut to 10 characters.
    l.JOURNALNUM = KOVRAXLEDGERJOURNALTABLE.JOURNALNUM.str();
    l.LINENUM = 2;
    l.ACCOUNTTYPE = ax_account_type(MCH.PRODUCTO.clip());
    l.ACCOUNTNUM = project ? MCH.PROYECTO.clip() : MCH.CUENTA.clip();
    l.COMPANY = ax_company;
    l.OFFSETCOMPANY = ax_company;
    l.DATAAREAID = rt::clip(ax_company);
    l.TXT = MCH.DETALLE.clip();
    // One side gets the amount and the other 0: 1500 with "DB" gives debit 1500 and credit 0.
    l.AMOUNTCURDEBIT = debit ? ax_amount(MCH.VALOR) : 0;
    l.AMOUNTCURCREDIT = debit ? 0 : ax_amount(MCH.VALOR);
    l.CURRENCYCODE = coin;
    l.EXCHRATE = 100;
    l.DIMENSION = MCH.DIVISION.clip();
    l.DIMENSION2_ = MCH.DPTO.clip();
    l.DIMENSION3_ = MCH.IDTERCERO.clip();
    l.DIMENSION4_ = MCH.CCOSTO.clip();
    l.DIMENSION5_ = MCH.PROYECTO.clip();
    l.POSTINGPROFILE = MCH.SECCION.clip() == "NOMI" ? "NOMINA" : "";
    l.VOUCHER = ax_left_trimmed(voucher);
    l.PAYMMODE = MCH.NIVEL.clip();
    l.TRANSDATE = ax_day(F_CIERRECT);
    l.TRANSACTIONTYPE = 0;
    l.DOCUMENTNUM = MCP.REFERENCIA1.clip();
    // The dates the export has no value for. TRANSDATE is not among them, because it was set above
    // and would be overwritten here.
    for (rt::DateTime* d :
         {&l.DOCUMENTDATE, &l.DUE, &l.DATECASHDISC, &l.LOADINGDATE, &l.FILECREATED,
          &l.LASTTRANSFERRED, &l.TRANSFERREDON, &l.IMPORTDATE, &l.MODIFIEDDATE, &l.CREATEDDATE}) {
        *d = ax_no_date();
    }
    if (project) {
        // The quantity carries the sign and must be set before the cost: a credit of 250 gives
        // quantity -1 and cost -250, a debit gives 1 and 250. On other lines the project fields
        // stay as clear() left them.
        l.PROJQTY = debit ? 1 : -1;
        l.COSTPRICE = ax_amount(MCH.VALOR * l.PROJQTY);
        l.PROJCATEGORYID = MCH.CUENTA.clip();
        l.PROJLINEPROPERTYID = "NINGUNO";
        l.PROJSALESCURRENCYID = coin;
    }
    l.RECID = line;
    if (!l.add()) {
        fail_line("Error al Crear Datos en Tabla KOVRAXLEDGERJOURNALTRANS " + rt::driver_message());
        return false;
    }
    rt::append_trace_line("Crear Datos en Tabla KOVRAXLEDGERJOURNALTRANS secuendet " +
                          std::to_string(line) + " SECUENCIA " +
                          KOVRAXLEDGERJOURNALTABLE.JOURNALNUM.clip());
    return true;
}

// Puts the journal sequence one step back and deletes the header and lines of the journal given,
// which is the last one drawn. The voucher sequence is not touched. It runs inside the transaction
// that run() then rolls back.
std::string ExportadorAX::Actualizarlote(const std::string& sequence_id,
                                         const std::string& ax_company,
                                         const std::string& journal) {
    const std::string sequence = rt::fit_fixed(sequence_id, 15);
    const std::string area = rt::fit_fixed(ax_company, 5);
    const std::string sql =
        p.sequence_reread + FNSQLFMT(area) + " AND " + " NUMBERSEQUENCE = " + FNSQLFMT(sequence);
    AxNumberSequence& s = NUMBERSEQUENCETABLE;
    const bool sent = s.send_sql(sql);
    if (!sent) {
        fail_line(" Secuencia " + sequence + " para la compañia " + area +
                  " no existe o hubo un error al leerlo");
    }
    if (!sent || !s.next()) {
        fail_line(" ERROR TABLA NUMBERSEQUENCETABLE " + rt::clip(sql) + " " + rt::error_text() +
                  " " + std::to_string(rt::error_code()) + " " + s.name());
    } else {
        // Reached after the row was read anew, so the step back starts from the stored value.
        s.NEXTREC = s.NEXTREC - 1;
        if (!s.put()) fail_line(" ERROR BORRANDO SECUENCIA " + sequence + " " + rt::clip(sql));
    }
    // Trimmed as CrearMCP trims it, since the leading blanks would keep the stored JOURNALNUM from
    // matching.
    const std::string j = FNSQLFMT(ax_left_trimmed(journal));
    const std::string headers = " DELETE KOVRAXLEDGERJOURNALTABLE   WHERE JOURNALNUM = " + j;
    if (!KOVRAXLEDGERJOURNALTABLE.send_sql(headers)) {
        fail_line(" ERROR BORRANDO SECUENCIA " + sequence + " " + rt::clip(headers));
    }
    const std::string lines = " DELETE KOVRAXLEDGERJOURNALTRANS   WHERE JOURNALNUM = " + j;
    if (!KOVRAXLEDGERJOURNALTRANS.send_sql(lines)) {
        fail_line(" ERROR BORRANDO SECUENCIA " + sequence + " " + rt::clip(lines));
    }
    // Returned even when a statement above failed; such failures show in the trace and in the
    // failure count.
    return "1";
}

}  // namespace ax

// Each call makes a new exporter, whose constructor clears the shared outcome; the results of this
// run can be read through last_ax_outcome() until the next one starts.
std::string SRCEXPAX() {
    ax::ExportadorAX exporter(ax::AxProcedure::Main);
    return exporter.run();
}

// Same steps as SRCEXPAX under the second profile, which also draws for an empty sequence setting
// and carries on after a failed voucher.
std::string SRCEXPAXBACK() {
    ax::ExportadorAX exporter(ax::AxProcedure::Back);
    return exporter.run();
}

namespace {

// Called by name, the outcome is shown as the export's caller shows a returned text.
void ax_by_name(std::string (*procedure)()) {
    // The export returns message and state in one text, and a caller by name gets no return value,
    // so both parts go to the trace.
    std::string message, state;
    ledgers::split_result(procedure(), message, state);
    rt::append_trace_line(message + " " + state);
}

// The constant exists so that its initializer runs at program start and registers both names,
// before anything asks for them by name in main. Its value is not used.
const bool ax_registered = [] {
    rt::register_procedure("SRCEXPAX", [] { ax_by_name(&SRCEXPAX); });
    rt::register_procedure("SRCEXPAXBACK", [] { ax_by_name(&SRCEXPAXBACK); });
    return true;
}();

}  // namespace
