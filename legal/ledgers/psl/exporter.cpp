// The PSL ledger's exporter: its parameters, the connection text from the INI files, the
// movement table, the balance check of the export's vouchers, one header row and one row
// per line of every voucher, the error report and the error exit.
#include "legal/ledgers/psl/exporter.h"

#include <memory>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/wdum.h"
#include "legal/ledgers/balance.h"
#include "legal/ledgers/frame.h"
#include "legal/ledgers/gp/procedures.h"
#include "legal/ledgers/psl/table.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/numbers.h"
#include "runtime/outside.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace psl {

namespace {

// The voucher's accounting date as PSL keeps it: dd/mm/yyyy.
std::string psl_date_text(rt::Date d) {
    return rt::format_date(d, "@D6");
}

// The date PSL gives the dates the export does not set: 1 January 1900, time 0.
rt::DateTime psl_base_date() {
    return rt::DateTime{rt::make_date(1, 1, 1900), rt::Time{}};
}

// The voucher's document number: its first eight characters, left-justified, as a number;
// false when they are not all digits (PSL numbers its vouchers, and no number is made up).
bool psl_document_number(const std::string& document, double& number) {
    // Shifts the text left, cuts it to eight characters, then drops trailing blanks: "
    // 12345678-9" gives 12345678, while "123 45" is refused for the blank inside. On refusal
    // `number` is left as the caller set it.
    const std::string digits = rt::clip(rt::fit_at_most(rt::left(document), 8));
    if (digits.empty()) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    number = rt::to_number(digits);
    return true;
}

}  // namespace

// A single object that outlives the exporter, so the result can still be read after SRCEXPPSL has
// destroyed its local one. The next run overwrites it.
PslOutcome& last_psl_outcome() {
    static PslOutcome o;
    static const rt::KeptPerRun kept(o);
    return o;
}

// `out` refers to the shared outcome and the window keeps the address of its counter. The reset
// assigns into the same object, so that address stays valid.
ExportadorPSL::ExportadorPSL() : out(last_psl_outcome()), window(&out.refreshes) {
    out = PslOutcome{};
}

// Covers an exit that skips the normal end, such as an exception. After a commit or a rollback
// there is no transaction left and this does nothing.
ExportadorPSL::~ExportadorPSL() {
    rollback_transaction();
}

// Traces and counts but does not stop the run; the caller must still return false. One refused
// line row counts three times: in CrearMCH, in Procesarmcp and in ProcesarContabilidad.
void ExportadorPSL::fail_line(const std::string& line) {
    rt::append_trace_line(line);
    rt::count_failure();
}

void ExportadorPSL::LeerVariables() {
    // Read first, because it decides the parameter names below and later the connection entry in
    // Set_Conexion.
    VsvPorNom = ledgers::split_switch();
    VISUALIZAR = ledgers::trace_switch("Demla:ExpMCN");
    // Unless the switch is N, in either case, the payroll type and class are added to the names:
    // with "1" and "2" the company comes from Tosk:CompaniaPSL12.
    const std::string ending =
        rt::upper(VsvPorNom) != "N" ? GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str() : std::string();
    CompaniaPSL = rt::fit_at_most(
        LEERVSV("Tosk:CompaniaPSL" + ending, 0, "Compania PSL", "Alfanumerica", "01"), 2);
    CodMonedaPSL =
        rt::fit_at_most(LEERVSV("Tosk:CodMonedaPSL" + ending, 0,
                                "Codigo de la Moneda PSL por defecto", "Alfanumerica", "COP"),
                        3);
    rt::append_trace_line(" LeerVariables Tosk:VsvPorNom " + VsvPorNom + " Tosk:CompaniaPSL " +
                          CompaniaPSL + " Tosk:CodMonedaPSL " + CodMonedaPSL);
}

bool ExportadorPSL::Set_Conexion() {
    // Captures by reference and reads the globals when called, so the same lambda traces the texts
    // before and after they are replaced.
    auto line = [&](const char* lead) {
        rt::append_trace_line(
            std::string(lead) + ledgers::shown_connection(TOSK::MOD.CONDYN.str()) + " GLO:CONGP " +
            ledgers::shown_connection(TOSK::MOD.CONGP.str()) + " Tosk:VsvPorNom " + VsvPorNom);
    };
    // The entry as WEP.INI holds it, before the payroll split and the company's entry.
    rt::IniFile wep;
    wep.init("WEP.INI");
    TOSK::MOD.CONDYN = wep.fetch("PSL", "COMPANIA");
    TOSK::MOD.CONGP = TOSK::MOD.CONDYN.str();
    line(" Set_Conexion GLO:CONDYN ");
    const std::vector<std::string> texts = ledgers::connection_texts(
        {"PSL", {"COMPANIA"}, {"PSL_COMPANIA"}}, rt::upper(VsvPorNom) == "S");
    // An empty result clears both globals, so no text from the first reading or an earlier run
    // remains when the method reports failure.
    TOSK::MOD.CONDYN = texts.empty() ? std::string() : texts.front();
    TOSK::MOD.CONGP = TOSK::MOD.CONDYN.str();
    if (texts.empty()) return false;
    out.connection = ledgers::shown_connection(TOSK::MOD.CONDYN.str());
    line(" FIN Set_Conexion GLO:CONDYN ");
    return true;
}

bool ExportadorPSL::AbrirTablas() {
    TOSK::MOD.OPCIONESGP = ledgers::driver_options("PSL", true);
    rt::append_trace_line(" ANTES DE ABRIR TABLAS GP DRIVER " + TOSK::MOD.OPCIONESGP.str() +
                          " GLO:CONGP " + ledgers::shown_connection(TOSK::MOD.CONGP.str()) +
                          " GLO:CONDYN " + ledgers::shown_connection(TOSK::MOD.CONDYN.str()));
    if (CO_MOVIMENTRA.open()) return true;
    ErrorProcesar(rt::driver_message(), "Open Files (" + CO_MOVIMENTRA.name() + ")");
    return false;
}

void ExportadorPSL::CerrarTablas() {
    CO_MOVIMENTRA.close();
}

void ExportadorPSL::ErrorProcesar(const std::string& cause, const std::string& place) {
    // Both messages are taken before anything is traced, since later calls could change the error
    // state. The password mask is applied to the joined line, so cause, place and driver text all
    // pass through it.
    const std::string error = rt::error_text(), driver = rt::driver_message();
    fail_line(rt::mask_passwords("Error al Procesar " + place + " Por | " + cause + " - " + error +
                                 "  - " + driver));
}

// Rolls back before closing, because the transaction runs on the table's own connection. It can be
// called at any stage: without a transaction the first step returns at once.
void ExportadorPSL::CancelarTransaccion() {
    rollback_transaction();
    CerrarTablas();
    window.run_down();
}

// ---- The run's transaction on the PSL connection -----------------------------------------

bool ExportadorPSL::begin_transaction() {
    rt::Connection* c = CO_MOVIMENTRA.own_connection();
    if (c == nullptr) return false;
    transaction_ = std::make_unique<rt::Transaction>(*c);
    // A transaction that did not start is dropped here, which keeps the rule the other methods
    // rely on: transaction_ is set only while a transaction is open.
    if (!transaction_->active()) {
        transaction_.reset();
        return false;
    }
    out.began = true;
    return true;
}

bool ExportadorPSL::commit_transaction() {
    if (!transaction_) return false;
    // The object is dropped whether or not the commit worked, so the CancelarTransaccion that
    // follows a refused commit finds nothing more to roll back.
    const bool ok = transaction_->commit();
    transaction_.reset();
    if (ok) {
        out.committed = true;
    } else {
        // A refused commit takes back what it did not write.
        out.rolled_back = true;
    }
    return ok;
}

void ExportadorPSL::rollback_transaction() {
    if (!transaction_) return;
    transaction_->rollback();
    transaction_.reset();
    out.rolled_back = true;
}

// ---- The vouchers ------------------------------------------------------------------------

bool ExportadorPSL::ProcesarContabilidad() {
    const std::string company = FNSQLFMT(GLO.CIAUSR.clip());
    const std::string year = FNSQLFMT(TOSK::MOD.ANO_A.clip());
    const std::string month = FNSQLFMT(TOSK::MOD.MES_M.clip());
    // These last to the end of the method: Procesarmcp, called in the loop below, reads MCP and
    // MCH without opening them itself.
    rt::OpenedHere wdum(WDUM), mcp(MCP), mch(MCH);
    const std::string balance = ledgers::balance_statement("MCH (Nolock)", "MCP (Nolock)");
    rt::append_trace_line("FILTRADO MCH " + balance);
    // The balance is checked before any ledger row is written, and one unbalanced voucher stops
    // the whole export, not just itself.
    if (!WDUM.send_sql(balance)) {
        ErrorProcesar("Error en Sentencia SQL " + balance, "ProcesarContabilidad");
        return false;
    }
    const std::vector<ledgers::BalanceRow> rows = ledgers::balance_rows();
    // Running out of records is the normal end of the reading; any other code means the list may
    // be short and must not be judged as balanced.
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError) {
        ErrorProcesar("Error en Sentencia SQL " + balance, "ProcesarContabilidad");
        return false;
    }
    if (const auto bad = ledgers::first_unbalanced(rows)) {
        fail_line(ledgers::unbalanced_text(*bad));
        rt::append_trace_line("  Para " + balance);
        return false;
    }

    // Vouchers with a zero or negative total on either side are left out without an error. If none
    // are selected the loop has nothing to do and the method succeeds.
    const std::string vouchers =
        "SELECT * FROM MCP (Nolock)  WHERE MCP.COMPANIA = " + company + " AND " +
        "MCP.ANO = " + year + " AND " + "MCP.MES = " + month + " AND " +
        "MCP.LOTE = " + FNSQLFMT("Nomina") + ledgers::native_batch_vouchers() +
        "  AND MCP.TOTALDEBITO > 0 AND MCP.TOTALCREDITO > 0 " + "ORDER BY MCP.MCPCNS";
    bool failed = false;
    // All vouchers are copied before the first is handled. If the reading breaks off, those
    // already read are still tried, so their errors are reported too, but the result stays false.
    std::vector<rt::RecordSnapshot> read;
    if (!MCP.send_sql(vouchers)) {
        fail_line("Error En Sentencia SQL " + vouchers + " " + rt::clip(rt::driver_message()));
        failed = true;
    } else {
        while (MCP.next()) read.push_back(MCP.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError) {
            fail_line("Error En Sentencia SQL " + vouchers + " " + rt::clip(rt::driver_message()));
            failed = true;
        }
    }
    rt::Connection* ledger = CO_MOVIMENTRA.own_connection();
    for (const rt::RecordSnapshot& v : read) {
        // Procesarmcp, CrearMCP and CrearMCH take the voucher from the MCP record and not from a
        // parameter, so it must be in place before the call.
        MCP.restore(v);
        // Each voucher's rows within the run's: a voucher that fails takes back its own, and
        // the ledger's connection is fit for the next voucher on every engine.
        std::unique_ptr<rt::Transaction> unit;
        if (ledger != nullptr) unit = std::make_unique<rt::Transaction>(*ledger);
        bool written = Procesarmcp(CompaniaPSL, CodMonedaPSL);
        if (unit) {
            if (written) {
                // A refused commit turns a written voucher into a failed one, so it is reported
                // below like the others.
                written = unit->commit();
            } else {
                unit->rollback();
            }
        }
        if (!written) {
            fail_line("En Metodo Procesarmcp() = False");
            failed = true;
        }
    }
    // One failure is enough for run() to roll back everything. If the third of ten vouchers fails,
    // the other seven are still tried, yet none of the ten remains.
    return !failed;
}

bool ExportadorPSL::Procesarmcp(const std::string& company, const std::string& currency) {
    // The lines read first: the header carries the division of the voucher's first line.
    const std::string sql =
        "SELECT * FROM MCH (Nolock)  WHERE MCH.MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip());
    std::vector<rt::RecordSnapshot> lines;
    bool read = MCH.send_sql(sql);
    if (read) {
        while (MCH.next()) lines.push_back(MCH.snapshot());
        read = rt::error_code() == rt::kNoRecordAvailable || rt::error_code() == rt::kNoError;
    }
    // Saved now because CrearMCP works with the driver before the reading error is reported, and
    // its message could replace this one.
    const std::string why = rt::clip(rt::driver_message());
    // Cleared so that a voucher without lines does not take the division of the voucher before it.
    division_.clear();
    if (!lines.empty()) {
        MCH.restore(lines.front());
        division_ = MCH.UBICACION.clip();
    }
    if (!CrearMCP(company, currency, "0")) {
        fail_line("En Metodo CrearMCP() = False");
        return false;
    }
    // Checked only after the header has been tried. Returning false makes the caller roll back
    // this voucher's unit, the header row included.
    if (!read) {
        fail_line("Error En Sentencia SQL " + sql + " " + why);
        return false;
    }
    std::int32_t number = 0;
    for (const rt::RecordSnapshot& l : lines) {
        MCH.restore(l);
        // The number rises before use: the header has 0, so three lines get 1, 2 and 3. A voucher
        // without lines ends with its header alone.
        if (!CrearMCH(company, currency, ++number)) {
            fail_line("En Metodo CrearMCH() = False");
            return false;
        }
    }
    return true;
}

bool ExportadorPSL::CrearMCP(const std::string& company, const std::string& /*currency*/,
                             const std::string& sequence) {
    rt::append_trace_line(" OWNER CO_MOVIMENTRA = " +
                          ledgers::shown_connection(TOSK::MOD.CONDYN.str()));
    double number = 0;
    const bool numbered = psl_document_number(MCP.DOCUMENTO.str(), number);
    rt::append_trace_line("MCP:DOCUMENTO " + MCP.DOCUMENTO.str() +
                          " CO_MOVIMENTRA:mencomprobante " + rt::num_text(number));
    if (!numbered) {
        fail_line("Error MCP:DOCUMENTO " + MCP.DOCUMENTO.clip() +
                  " no es un numero de comprobante para CO_MOVIMENTRA");
        return false;
    }
    const std::string date = psl_date_text(MCP.FECHACTABLE);
    // The record is shared by all rows; without the clear, columns not set below would keep the
    // values of the last line written.
    CO_MOVIMENTRA.clear();
    CO_MOVIMENTRA.MENCOMPROBANTE = number;
    CO_MOVIMENTRA.MENFUENTE = MCP.COMPROBANTE.clip();
    CO_MOVIMENTRA.MENLOTE = 0;
    CO_MOVIMENTRA.MENDIVISION = division_;
    CO_MOVIMENTRA.MENSECULINE = 0;
    CO_MOVIMENTRA.MENPERIODO = static_cast<std::int16_t>(rt::to_number(TOSK::MOD.MES_M.clip()));
    CO_MOVIMENTRA.MENANO = static_cast<std::int16_t>(rt::to_number(TOSK::MOD.ANO_A.clip()));
    CO_MOVIMENTRA.MENCOMPANIA = company;
    CO_MOVIMENTRA.MENFECHCONT = date;
    CO_MOVIMENTRA.MENFECHTRAN = date;
    CO_MOVIMENTRA.MENORIGEN = TOSK::MOD.DESC_EXP.clip();
    CO_MOVIMENTRA.MENTIPOMONE = "L";
    CO_MOVIMENTRA.MENAJUSINFL = "N";
    rt::append_trace_line(
        " --IR A COMPROBANTE " + rt::num_text(CO_MOVIMENTRA.MENCOMPROBANTE) + " FTE " +
        CO_MOVIMENTRA.MENFUENTE.str() + " LOTE " + std::to_string(CO_MOVIMENTRA.MENLOTE) +
        " DIVISION " + CO_MOVIMENTRA.MENDIVISION.str() + " SECUENCIA " +
        std::to_string(CO_MOVIMENTRA.MENSECULINE) + " PERIODO " +
        std::to_string(CO_MOVIMENTRA.MENPERIODO) + " ANO " + std::to_string(CO_MOVIMENTRA.MENANO) +
        " COMPANIA " + CO_MOVIMENTRA.MENCOMPANIA.str());
    if (!CO_MOVIMENTRA.add()) {
        fail_line("Error al Crear Datos en Tabla CO_MOVIMENTRA ENCABEZADO " +
                  rt::clip(rt::driver_message()) + " " + rt::error_text() + " " +
                  std::to_string(rt::error_code()));
        return false;
    }
    // Counts headers added, and a later rollback does not lower it; out.committed tells whether
    // they stayed.
    ++out.vouchers;
    rt::append_trace_line("Crear Datos en Tabla CO_MOVIMENTRA ENCABEZADO secuendet " + sequence);
    return true;
}

bool ExportadorPSL::CrearMCH(const std::string& company, const std::string& currency,
                             std::int32_t sequence) {
    double number = 0;
    // The result can be ignored: CrearMCP has already refused this voucher if its document is not
    // a number, and the same MCP record is still in place.
    psl_document_number(MCP.DOCUMENTO.str(), number);
    const std::string date = psl_date_text(MCP.FECHACTABLE);
    const rt::DateTime base = psl_base_date();
    PslCO_MOVIMENTRA& r = CO_MOVIMENTRA;
    r.clear();
    r.MENCOMPROBANTE = number;
    r.MENFUENTE = MCH.COMPROBANTE.clip();
    r.MENLOTE = 0;
    // The line's own division, which can differ from the header's, taken from the first line.
    r.MENDIVISION = MCH.UBICACION.clip();
    r.MENSECULINE = sequence;
    r.MENPERIODO = static_cast<std::int16_t>(rt::to_number(TOSK::MOD.MES_M.clip()));
    r.MENANO = static_cast<std::int16_t>(rt::to_number(TOSK::MOD.ANO_A.clip()));
    r.MENCOMPANIA = company;
    r.MENFECHCONT = date;
    r.MENFECHTRAN = date;
    // Only "DB" gives "1"; any other type, a blank one included, becomes "2".
    r.MENOPERACION = MCH.TIPO.clip() == "DB" ? "1" : "2";
    r.MENCUENTA = MCH.CUENTA.clip();
    r.MENCODIELEM1 = MCH.CCOSTO.clip();
    r.MENCODIELEM3 = MCH.IDTERCERO.clip();
    r.MENFECHVENC = base;
    r.MENFECHINICDIFE = base;
    r.MENGEMELE5LIBRAUXI = base;
    // The amount through the ledger's picture of 16 digits and 2 decimals.
    r.MENVALOMONELOCA = rt::to_number(rt::format_number(MCH.VALOR, "@N016.2"));
    r.MENCODIMONEEXTR = currency;
    r.MENORIGEN = TOSK::MOD.DESC_EXP.clip();
    r.MENTIPOMONE = "L";
    r.MENAJUSINFL = "N";
    r.MENCOMENTARIO = MCP.REFERENCIA2.clip();
    r.MENPREFIJO = "0";
    if (!r.add()) {
        fail_line("Error al Crear Datos en Tabla CO_MOVIMENTRA " + rt::clip(rt::driver_message()));
        return false;
    }
    ++out.lines;
    rt::append_trace_line("Crear Datos en Tabla CO_MOVIMENTRA secuendet " +
                          std::to_string(sequence));
    return true;
}

// ---- The run -----------------------------------------------------------------------------

std::string ExportadorPSL::run() {
    out = PslOutcome{};
    // Shared by the failure exits. It counts the rows again only if a first count was taken,
    // closes the table and builds the returned text from the same message and state it stores.
    auto finish = [&](const std::string& message, const std::string& state) {
        out.message = message;
        out.state = state;
        if (out.rows_before >= 0) out.rows_after = ledgers::table_rows(CO_MOVIMENTRA);
        CerrarTablas();
        return ledgers::result_text(message, state);
    };
    const std::string failed = "Proceso Terminado con Errores";
    window.show("Inicia Exportación a PSL");
    LeerVariables();
    rt::append_trace_line(" VA Set_Conexion ");
    if (!Set_Conexion()) {
        CancelarTransaccion();
        return finish("Errores al Obtener String de Conexion a BD de PSL. Se Cancela Exportacion",
                      "Error");
    }
    const std::string not_opened = "Errores al Abrir Conexion a BD de PSL. Se Cancela Exportacion";
    rt::append_trace_line(" VA AbrirTablas ");
    if (!AbrirTablas()) {
        CancelarTransaccion();
        CerrarTablas();
        return finish(not_opened, "Error");
    }
    // Taken before the transaction begins, so it can be compared with the count made at the end.
    out.rows_before = ledgers::table_rows(CO_MOVIMENTRA);
    if (!begin_transaction()) {
        ErrorProcesar(rt::driver_message(), "Begin Transaction");
        CancelarTransaccion();
        return finish(not_opened, "Error");
    }
    window.show("Enviando a Contabilidad...", 35);
    rt::append_trace_line(" VA ProcesarContabilidad ");
    // False even if a single voucher failed, so the export is all or nothing.
    if (!ProcesarContabilidad()) {
        CancelarTransaccion();
        return finish(failed, "Error");
    }
    if (!commit_transaction()) {
        ErrorProcesar(rt::driver_message(), "Commit");
        CancelarTransaccion();
        return finish(failed, "Error");
    }
    // Counted after the commit and before the table is closed.
    out.rows_after = ledgers::table_rows(CO_MOVIMENTRA);
    CerrarTablas();
    GLO.TREG = 100;
    window.refresh();
    out.message = "Proceso Terminado Satisfactoriamente";
    out.state = "Ok";
    return ledgers::result_text(out.message, out.state);
}

}  // namespace psl

// The exporter is local: its destructor runs once the text has been built and rolls back only if a
// transaction were still open.
std::string SRCEXPPSL() {
    psl::ExportadorPSL exporter;
    return exporter.run();
}

namespace {

// Called by name, the outcome is shown as its caller shows a returned text.
void psl_by_name() {
    std::string message, state;
    gp::show_returned_text(SRCEXPPSL(), message, state);
}

// The constant exists for its initializer, which registers the name while the program's static
// objects are being set up, so no other code has to call it.
const bool registered_psl = [] {
    rt::register_procedure("SRCEXPPSL", &psl_by_name);
    return true;
}();

}  // namespace
