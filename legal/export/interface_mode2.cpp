// The batch of this run handed to the employer's stored procedures record by record: each
// voucher header, its lines with their account's ledger index, each payable and its
// instalments. Every text argument goes as an SQL literal, every number as a number.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/dts.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_ahead.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

std::string up_interface_mode2(std::string_view v) {
    return rt::upper(rt::clip(v));
}

bool mssql_interface_mode2(const ExportRun& r) {
    return up_interface_mode2(r.S("Tosk:Motor")) == "MSSQL";
}

// A text cut or padded to n characters, then an SQL literal (its blanks kept).
std::string fixed_literal(std::string_view v, std::size_t n) {
    return data::quoted_text(rt::fit_fixed(v, n));
}

// A date as year, month and day joined by hyphens (blank for no date).
std::string d10_dash(rt::Date d) {
    if (!d) return {};
    return rt::format_number(static_cast<double>(rt::year_of(d)), "@n04") + "-" +
           rt::format_number(static_cast<double>(rt::month_of(d)), "@n02") + "-" +
           rt::format_number(static_cast<double>(rt::day_of(d)), "@n02");
}

std::string n19_4(double v) {
    return rt::format_number(v, "N_19.4", rt::PictureForm::Policy);
}

// A number argument from a setting: its text, a blank one as 0.
std::string number_of(const std::string& v) {
    return rt::num_text(rt::to_number(rt::clip(v)));
}

// Commits what the calls of one record wrote (a run stopped half-way keeps the calls made,
// as each call's own commit did); a commit that fails is a failure of the run's calls, and
// false: what they wrote is undone.
bool end_calls_of(rt::Transaction& t, const std::string& record) {
    if (!t.active() || t.commit()) return true;
    trace_always("No se pudo confirmar lo que los procedimientos escribieron para " + record +
                 ": " + rt::driver_message());
    rt::count_failure();
    return false;
}

// The account into PUC's buffer (cleared when the chart lacks it), as this pass read it
// already, or read now and kept; a read that fails for another reason than a missing row is
// not kept.
void read_account_in_pass(ExportRun::PassRows& kept, const std::string& account) {
    if (const auto it = kept.find(account); it != kept.end()) {
        if (it->second) {
            PUC.restore(*it->second);
        } else {
            PUC.clear();
        }
        return;
    }
    PUC.clear();
    PUC.CUENTA = account;
    if (PUC.get(PUC.PUCLLAVE)) {
        kept.emplace(account, PUC.snapshot());
        return;
    }
    const bool missing = rt::error_code() == rt::kRecordNotFound;
    PUC.clear();
    if (missing) kept.emplace(account, std::nullopt);
}

// One line of a voucher as MCH keys it under the voucher (blanks at the end left out).
struct VoucherLineKey {
    std::string company, line;
};

// The lines of one voucher read back by their keys, a batch at a time, in the order the
// keys were listed; the buffer of MCH takes each line as a read of the voucher gave it.
class VoucherLines {
  public:
    VoucherLines(std::string voucher, std::vector<VoucherLineKey> keys)
        : voucher_(std::move(voucher)), keys_(std::move(keys)) {}
    std::size_t size() const { return keys_.size(); }
    const VoucherLineKey& key(std::size_t i) const { return keys_[i]; }
    // Line i into MCH's buffer; false when its batch could not be read (unread()) or the
    // line is no longer there.
    bool load(std::size_t i) {
        unread_ = false;
        if (i < from_ || i >= to_) {
            if (!fetch(i)) {
                unread_ = true;
                return false;
            }
        }
        const auto found = rows_.find(joined(keys_[i].company, keys_[i].line));
        if (found == rows_.end()) return false;
        MCH.restore(found->second);
        return true;
    }
    bool unread() const { return unread_; }

  private:
    static constexpr std::size_t kBatch = 256;
    static std::string joined(const std::string& company, const std::string& line) {
        return company + '\x1f' + line;
    }
    bool fetch(std::size_t from) {
        rows_.clear();
        from_ = to_ = from;
        // One company a batch, read by the range of its lines' numbers (listed in their
        // order): one walk of the lines' key instead of a search for each. A line the range
        // holds that was not listed is never sent.
        const std::string& company = keys_[from].company;
        std::size_t to = from;
        while (to < keys_.size() && to - from < kBatch && keys_[to].company == company) ++to;
        const std::string sql = "SELECT * FROM MCH WHERE MCH.COMPANIA = " + FNSQLFMT(company) +
                                " AND MCH.MCPCNS = " + FNSQLFMT(voucher_) +
                                " AND MCH.NROASIENTO >= " + FNSQLFMT(keys_[from].line) +
                                " AND MCH.NROASIENTO <= " + FNSQLFMT(keys_[to - 1].line);
        if (!MCH.send_sql(sql)) return false;
        while (MCH.next())
            rows_.emplace(joined(MCH.COMPANIA.clip(), MCH.NROASIENTO.clip()), MCH.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        to_ = to;
        return true;
    }

    std::string voucher_;
    std::vector<VoucherLineKey> keys_;
    std::size_t from_ = 0, to_ = 0;  // the lines of the batch in hand: [from_, to_)
    std::unordered_map<std::string, rt::RecordSnapshot> rows_;
    bool unread_ = false;
};

// The state of the voucher being passed.
std::string g_cost_centre_name;
long g_line_number = 0;
// What every line's call of the voucher being passed takes alike: the procedure, its form,
// the book's and the voucher date's literals.
struct LineCall {
    std::string procedure;
    bool exec = false;
    std::string book, date;
};
LineCall g_line_call;
const rt::KeptPerRun kept_cost_centre_name(g_cost_centre_name), kept_line_number(g_line_number),
    kept_line_call(g_line_call);

// A server plans the reads of the voucher's lines by its statistics of MCH, which the batch
// has just written in bulk: without them a plan kept for the read walks every line of the
// voucher for each key asked. Only the columns of the lines' key; a table it may not analyse
// is left as it is.
void refresh_line_statistics() {
    rt::Connection& c = rt::thread_connection();
    if (!c.is_open() || !c.postgres()) return;
    if (!c.exec("ANALYZE MCH (COMPANIA, MCPCNS, NROASIENTO)")) rt::clear_error();
}

}  // namespace

void ExportRun::INTERFASE_MCP() {
    vouchers_passed = 0;
    forget_pass_rows();
    rt::OpenedHere mcp(MCP), mch(MCH), wdum(WDUM), puc(PUC), dts(DTS);
    refresh_line_statistics();
    GLO.TREG = 0;
    TOSK::MOD.FILE = "Interfase";
    rt::yield_events();
    // This run's vouchers only: earlier batches of the month stay where they are.
    const std::string sql =
        "SELECT * from MCP WHERE MCP.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND " +
        "MCP.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
        "MCP.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
        "MCP.LOTE = " + FNSQLFMT("Nomina") +
        " AND MCP.DETALLE = " + FNSQLFMT(TOSK::MOD.DETALLE_LOTE.clip()) + "ORDER BY MCP.MCPCNS";
    if (!MCP.send_sql(sql)) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return;
    }
    std::vector<rt::RecordSnapshot> vouchers;
    while (MCP.next()) vouchers.push_back(MCP.snapshot());
    for (const rt::RecordSnapshot& v : vouchers) {
        MCP.restore(v);
        ++vouchers_passed;
        GLO.TREG = static_cast<std::int32_t>(mcn_rows == 0 ? 0 : vouchers_passed * 100 / mcn_rows);
        TOSK::MOD.FILE = "Interfase " + std::to_string(vouchers_passed);
        rt::yield_events();
        // The voucher's calls in a transaction: a call that fails undoes only its own.
        begin_voucher_calls();
        STORE_MCP();
        INTERFASE_MCH();
        end_voucher_calls("MCP " + MCP.MCPCNS.clip());
        if (failed) return;
    }
    TOSK::MOD.FILE = "Terminada Interfase  " + std::to_string(vouchers_passed);
    rt::yield_events();
}

void ExportRun::STORE_MCP() {
    const std::string procedure = rt::clip(gp("Tosk:StoreMCP"));
    const std::string batch = MCP.MCPCNS.clip();
    const std::string common = FNSQLFMT(TOSK::MOD.LOTE1.clip()) + "," + FNSQLFMT(batch) + "," +
                               FNSQLFMT(MCP.USUARIO.clip()) + "," + n19_4(MCP.DEBITOSCTL) + "," +
                               n19_4(MCP.CREDITOSCTL) + "," + FNSQLFMT(rt::fit_at_most(batch, 30)) +
                               "," + FNSQLFMT(GLO.IDSEDE.clip()) + "," +
                               rt::format_number(rt::to_number(gp("Tosk:CodMoneda")), "@n04");
    std::string sql;
    if (mssql_interface_mode2(*this)) {
        sql = "EXEC " + procedure + FNSQLFMT(rt::format_date(MCP.FECHACTABLE, "@D12")) + " ," +
              common + "," + FNSQLFMT(gp("Tosk:usuarioBD")) + "," + FNSQLFMT(gp("Tosk:srcdoc")) +
              "," + number_of(gp("Tosk:glprnst")) + "," + number_of(gp("Tosk:actlote"));
    } else {
        sql = "CALL " + procedure + "(" + FNSQLFMT(d10_dash(MCP.FECHACTABLE)) + "," + common + "," +
              fixed_literal(gp("Tosk:usuarioBD"), 15) + ")";
    }
    SQL = sql;
    if (VISUALIZAR != 0) trace_line("STORE MCP " + sql);
    const std::string error = call_procedure(WDUM, procedure, sql);
    if (!error.empty()) trace_always("Error " + procedure + " por " + error + " " + sql);
}

void ExportRun::INTERFASE_MCH() {
    // The lines in the order the batch wrote them (their numbers only grow within a batch), on
    // every engine: the server keeps no order of its own once a line is updated, and the
    // outside ledger numbers its accounts in the order it first meets them.
    const std::string sql = "Select * from MCH WHERE MCH.MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip()) +
                            " ORDER BY MCH.NROASIENTO";
    if (VISUALIZAR != 0) trace_line(sql);
    // Only the lines' keys are held, in that order; the lines themselves are read back a
    // batch at a time, so a voucher of any size holds one batch of rows.
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql_streaming(
            "SELECT MCH.COMPANIA, MCH.NROASIENTO from MCH WHERE MCH.MCPCNS = " +
            FNSQLFMT(MCP.MCPCNS.clip()) + " ORDER BY MCH.NROASIENTO")) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return;
    }
    std::vector<VoucherLineKey> keys;
    while (WQBS.next()) keys.push_back({WQBS.C1.clip(), WQBS.C2.clip()});
    VoucherLines lines(MCP.MCPCNS.clip(), std::move(keys));
    // The lines' numbering step, read at the first line: the same for every line.
    std::optional<double> step;
    g_line_call.procedure = rt::clip(gp("Tosk:StoreMCPH"));
    g_line_call.exec = mssql_interface_mode2(*this);
    g_line_call.book = FNSQLFMT(gp("Tosk:NombreNBD"));
    g_line_call.date = FNSQLFMT(g_line_call.exec ? rt::format_date(MCP.FECHACTABLE, "@D12")
                                                 : d10_dash(MCP.FECHACTABLE));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines.load(i)) {
            if (lines.unread()) {
                stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
                return;
            }
            // Gone since the voucher's lines were listed: nothing is sent for it (and the calls
            // held before it go first, so that the trace tells their failures before it).
            rt::send_held_runs(rt::thread_connection());
            trace_always("La línea " + rt::clip(lines.key(i).line) + " del comprobante " +
                         MCP.MCPCNS.clip() + " ya no está en MCH");
            rt::count_failure();
            continue;
        }
        ++lines_passed;
        if (VISUALIZAR != 0) trace_line("No " + std::to_string(lines_passed));
        GLO.INDICE = "Ccosto";
        DTS.clear();
        DTS.INDICE = "Ccosto";
        DTS.CODIGO = MCH.CCOSTO.clip();
        if (!DTS.get(DTS.DTSLLAVE)) DTS.clear();
        g_cost_centre_name = rt::fit_at_most(DTS.DESCRIPCION.str(), 20);
        CNSPUC_MCH();
        if (!step)
            step = rt::to_number(LEERVSV("tosk:secuenciamch", 0,
                                         "Secuencia inicial modulo financiero GP", "Numerica",
                                         "16384"));
        g_line_number = static_cast<long>(static_cast<double>(lines_passed) * *step);
        STORE_MCH();
        voucher_line_passed("MCP " + MCP.MCPCNS.clip());
    }
}

void ExportRun::begin_voucher_calls() {
    voucher_calls.emplace();
    calls_since = std::chrono::steady_clock::now();
}

void ExportRun::end_voucher_calls(const std::string& record) {
    if (voucher_calls && !end_calls_of(*voucher_calls, record)) forget_pass_rows();
    voucher_calls.reset();
}

void ExportRun::forget_pass_rows() {
    pass_accounts.clear();
}

void ExportRun::voucher_line_passed(const std::string& record) {
    constexpr auto kLongest = std::chrono::milliseconds(100);
    if (!voucher_calls || std::chrono::steady_clock::now() - calls_since < kLongest) return;
    end_voucher_calls(record);
    // A moment without the database's write lock, so that a process waiting for it takes it
    // (a server locks rows, not the database).
    if (!rt::thread_connection().postgres())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    begin_voucher_calls();
}

// The account into PUC's buffer; with `update`, its index procedure run first and the
// account read again, so an index the procedure has just given it is the one taken. The pass
// changes the chart only through that procedure, given that account: the account is read
// from the database again after it, and otherwise as the pass last read it.
static void ledger_account(ExportRun& r, const std::string& account, bool update) {
    auto read_account = [&] { read_account_in_pass(r.pass_accounts, account); };
    read_account();
    const std::string procedure = rt::clip(r.gp("Puc:CnsPUC"));
    if (!update || procedure.empty()) return;
    const std::string code = FNSQLFMT(PUC.CUENTA.clip());
    const std::string sql = mssql_interface_mode2(r) ? "EXEC " + procedure + " " + code
                                                     : "CALL " + procedure + "(" + code + ")";
    r.pass_accounts.erase(account);
    // The call goes in the read's round trip, ahead of it.
    r.call_procedure_ahead(PUC, procedure, sql, [](const std::string&) {});
    read_account();
}

void ExportRun::CNSPUC_MCH() {
    ledger_account(*this, MCH.CUENTA.clip(), MCH.CNSPUC.clip().empty());
    if (!MCH.CNSPUC.clip().empty()) return;
    MCH.CNSPUC = PUC.CNSPUC_GP.clip();
    if (MCH.CNSPUC.clip().empty()) {
        MCH.CNSPUC = "1";
        trace_always("Indice de la Cuenta No encontrada " + MCH.CUENTA.clip() + " Asume 1 ");
        trace_always(PUC.last_sql());
    }
}

// A line of the voucher INTERFASE_MCH() passes, to its procedure.
void ExportRun::STORE_MCH() {
    const std::string& procedure = g_line_call.procedure;
    const bool exec = g_line_call.exec;
    const std::string args = FNSQLFMT(TOSK::MOD.LOTE1.clip()) + "," +
                             std::to_string(g_line_number) + "," + FNSQLFMT(MCH.CNSPUC.clip()) +
                             "," + FNSQLFMT(rt::fit_at_most(PUC.NOMCUENTA.clip(), 31)) + "," +
                             FNSQLFMT(MCH.NROASIENTO.clip()) + "," + FNSQLFMT(MCH.CCOSTO.clip()) +
                             "," + FNSQLFMT(g_cost_centre_name) + "," + FNSQLFMT(MCH.TIPO.clip()) +
                             "," + FNSQLFMT(MCH.MCPCNS.clip()) + "," + n19_4(MCH.VALOR) + "," +
                             g_line_call.book + "," + g_line_call.date;
    const std::string sql =
        exec ? "EXEC " + procedure + " " + args : "CALL " + procedure + "(" + args + " )";
    SQL = sql;
    if (VISUALIZAR != 0) trace_line("STORE MCH " + sql);
    // Nothing of the line waits for the call's answer: it goes ahead of the next statement
    // (on a server, the next line's account call and read).
    call_procedure_ahead(WDUM, procedure, sql, [procedure, sql](const std::string& error) {
        if (!error.empty()) trace_always("Error EN sp " + procedure + " POR " + error + " " + sql);
    });
}

void ExportRun::INTERFASE_FCT() {
    rt::OpenedHere fct(FCT), fcti(FCTI), wdum(WDUM), puc(PUC);
    forget_pass_rows();
    const std::string sql =
        "Select * from FCT WHERE  FCT.IDAFILIADO = " + FNSQLFMT(TOSK::MOD.IDENT_LOTE.clip()) +
        " AND " + " FCT.EMPLEADO = " + FNSQLFMT(TOSK::MOD.LLAVE_CBTE.clip()) + " AND " +
        " FCT.CLASE = " + FNSQLFMT("P");
    if (VISUALIZAR != 0) trace_line(sql);
    if (!FCT.send_sql(sql)) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return;
    }
    std::vector<rt::RecordSnapshot> payables;
    while (FCT.next()) payables.push_back(FCT.snapshot());
    for (const rt::RecordSnapshot& p : payables) {
        FCT.restore(p);
        ++payables_passed;
        TOSK::MOD.FILE = "Interfase CXP 1 " + std::to_string(payables_passed);
        rt::yield_events();
        // The payable's calls and its instalments' in one transaction, as a voucher's.
        rt::Transaction t;
        STORE_FCT();
        TOSK::MOD.FILE = "Interfase CXP 2";
        rt::yield_events();
        INTERFASE_FCTI();
        if (!end_calls_of(t, "FCT " + FCT.CNSFCT.clip())) forget_pass_rows();
        if (failed) return;
    }
}

void ExportRun::STORE_FCT() {
    const std::string procedure = rt::clip(gp("Tosk:StoreFCT"));
    const std::string payable = FCT.CNSFCT.clip();
    std::string sql;
    if (mssql_interface_mode2(*this)) {
        sql = "EXEC " + procedure + FNSQLFMT(rt::format_date(FCT.F_FACTURA, "@D12")) + " ," +
              FNSQLFMT(FCT.N_FACTURA.clip()) + "," + FNSQLFMT(rt::fit_at_most(payable, 15)) + "," +
              FNSQLFMT(gp("Tosk:usuarioBD")) + "," + FNSQLFMT(gp("Tosk:CodChequera")) + "," +
              FNSQLFMT(rt::fit_at_most(FCT.IDTERCERO.clip(), 15)) + "," + n19_4(FCT.VR_TOTAL) +
              "," + FNSQLFMT(payable) + "," + FNSQLFMT(GLO.IDSEDE.clip()) + "," +
              FNSQLFMT(gp("Tosk:PMPrefijo")) + "," + FNSQLFMT(TOSK::MOD.LOTE2.clip()) + "," +
              number_of(gp("Tosk:actlote"));
    } else {
        sql = "CALL " + procedure + "(" + FNSQLFMT(d10_dash(FCT.F_FACTURA)) + "," +
              fixed_literal(FCT.N_FACTURA.clip(), 15) + "," +
              FNSQLFMT(rt::fit_at_most(payable, 15)) + "," +
              fixed_literal(gp("Tosk:usuarioBD"), 15) + "," +
              fixed_literal(gp("Tosk:CodChequera"), 15) + "," +
              fixed_literal(FCT.IDTERCERO.clip(), 15) + "," + n19_4(FCT.VR_TOTAL) + "," +
              FNSQLFMT(payable) + "," + FNSQLFMT(GLO.IDSEDE.clip()) + "," +
              FNSQLFMT(gp("Tosk:PMPrefijo")) + "," + FNSQLFMT(TOSK::MOD.LOTE2.clip()) + " )";
    }
    SQL = sql;
    const std::string error = call_procedure(WDUM, procedure, sql);
    if (!error.empty()) trace_always("Error sp " + procedure + " por " + error + " " + sql);
    if (VISUALIZAR != 0) trace_line("STORE FCT " + sql);
}

void ExportRun::INTERFASE_FCTI() {
    const std::string sql =
        "SELECT * FROM FCTI  WHERE FCTI.CNSFCT = " + FNSQLFMT(FCT.CNSFCT.clip()) +
        " ORDER BY FCTI.CNSFCT,FCTI.N_CUOTA";
    if (VISUALIZAR != 0) trace_line(sql);
    std::vector<rt::RecordSnapshot> instalments;
    if (FCTI.send_sql(sql)) {
        while (FCTI.next()) instalments.push_back(FCTI.snapshot());
    }
    long count = 0;
    for (const rt::RecordSnapshot& i : instalments) {
        FCTI.restore(i);
        ++count;
        g_line_number = count * 16384;
        CNSPUC_FCTI();
        STORE_FCTI();
    }
}

void ExportRun::CNSPUC_FCTI() {
    ledger_account(*this, FCTI.IMPUTACION.clip(), true);
    FCTI.CNSPUC = PUC.CNSPUC_GP.clip();
    if (FCTI.CNSPUC.clip().empty()) {
        FCTI.CNSPUC = "1";
        trace_always("Indice de la Cuenta para CXP No encontrada " + FCTI.IMPUTACION.clip() +
                     " Asume 1 ");
        trace_always(PUC.last_sql());
    }
}

void ExportRun::STORE_FCTI() {
    const std::string procedure = rt::clip(gp("Tosk:StoreFCTI"));
    std::string sql;
    if (mssql_interface_mode2(*this)) {
        sql = "EXEC " + procedure + " " + FNSQLFMT(FCT.IDTERCERO.clip()) + "," +
              FNSQLFMT(FCT.N_FACTURA.clip()) + "," + std::to_string(g_line_number) + "," +
              FNSQLFMT(FCTI.DB_CR.clip()) + "," + n19_4(FCTI.VR_TOTAL) + "," +
              FNSQLFMT(FCTI.CNSPUC.clip()) + "," + FNSQLFMT(FCT.IDTERCERO.clip()) + "," +
              FNSQLFMT(FCTI.CXP_CXC.clip()) + "," + FNSQLFMT(gp("Tosk:NombreNBD"));
    } else {
        sql = "CALL " + procedure + "(" +
              fixed_literal(rt::fit_at_most(FCT.IDTERCERO.clip(), 15), 31) + "," +
              fixed_literal(FCT.N_FACTURA.clip(), 10) + "," + std::to_string(g_line_number) + "," +
              FNSQLFMT(FCTI.DB_CR.clip()) + "," + n19_4(FCTI.VR_TOTAL) + "," +
              FNSQLFMT(FCTI.CNSPUC.clip()) + "," + fixed_literal(FCT.IDTERCERO.clip(), 15) + "," +
              FNSQLFMT(FCTI.TP_IMPT.clip()) + "," +
              fixed_literal(rt::fit_at_most(gp("Tosk:NombreNBD"), 5), 5) + ")";
    }
    SQL = sql;
    const std::string error = call_procedure(WDUM, procedure, sql);
    if (!error.empty()) trace_always("Error sp " + procedure + " por " + error + " " + sql);
    if (VISUALIZAR != 0) trace_line("STORE FCTI " + sql);
}

}  // namespace DEMLA
