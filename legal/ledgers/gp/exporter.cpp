// The frame of the general ledger's exporter: its parameters, the connection texts, the
// tables, the transaction, the chart of accounts brought in line with the ledger's account
// master, the error report and the error exit, the copy of the payables vouchers.
#include "legal/ledgers/gp/exporter.h"

#include <algorithm>
#include <functional>
#include <string>

#include "common/money.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/puc.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace gp {

namespace {

constexpr const char* A = "Alfanumerica";
constexpr const char* N = "Numerica";

// One parameter: its key, description, type, default, and the characters its value keeps
// (0: read as a number).
struct Param {
    const char* key;
    const char* description;
    const char* type;
    // The default is written as text for numeric parameters too; LeerVariables turns the value it
    // gets back into a number when width is 0.
    const char* def;
    std::size_t width;
};

// The parameters read per payroll type and class in split mode, in their order.
const Param kSplitRows[] = {
    {"Tosk:PMPrefijo", "Prefijo para el consecutivo de CxP", A, "", 10},
    {"Tosk:CodChequera", "Codigo de la Chequera Veve Zevuz", A, "ORVESACT01", 16},
    {"Tosk:CodMoneda", "Codigo de la Moneda Veve Zevuz", A, "1008", 16},
    {"Tosk:NombreNBD", "Codigo de la Base de Datos Veve Zevuz", A, "", 9},
    {"Tosk:usuarioBD", "Codigo de usuario Base de Datos Veve Zevuz", A, "", 14},
    {"Tosk:srcdoc", "Codigo del Documento Fuente (SY00900) de GP", A, "NOMINA", 11},
    {"Tosk:glprnst", "Marca de PRNTSTUS (GL10000) de GP", N, "0", 0},
    {"Tosk:actlote", "Actualizar Totales Lote de GP", N, "1", 0},
    {"Tosk:netoportipo", "Sumar CXP sin ver tipo", A, "S", 1},
    {"tosk:secuenciamch", "Secuencia inicial modulo financiero GP", N, "500", 0},
    {"tosk:secuenciafct", "Secuencia inicial modulo CXP GP", N, "16384", 0},
    {"Tosk:nomMoneda", "Desc de la Moneda Veve Zevuz", A, "COP", 16},
    {"Tosk:MnjCntAnl", "Maneja Cont Analitica GP", A, "N", 1},
    {"Tosk:ClassAnlGP", "Clase de Cont Analitica GP", N, "4", 0},
    {"Tosk:Gl_Refrence", "GP Dato para campo GL10000:REFRENCE", A, "", 40},
    {"Tosk:LEN_Cntrlnum", "Longitud del Campo PM00400.CNTRLNUM", N, "0", 0},
    {"Tosk:UsarCCoGP", "GP solo usar Dimension Ccosto Contabilidad Analitica", A, "N", 1},
    {"Tosk:UsaMultDimGP", "Usar todas las Dimensiones Contabilidad Analitica", A, "N", 1},
    {"Tosk:grabarhorasgp", "Pasar a GP las horas de los conceptos", A, "N", 1},
    {"Tosk:UsaJerarquia", "Usar jerarquia de dimensiones GP", A, "N", 1},
    {"Tosk:mcpxemp", "Grabar Comprobante por empleado", A, "N", 1},
    {"Tosk:buscarclasegp", "Buscar Grupo de Contabilidad Analitica GP", A, "N", 1},
    {"Tosk:CreaBit_PM", "Crear Tabla Bit_Pm10000", A, "N", 1},
    {"TOSK:CtrolProy", "Control Proyectos PA01201", A, "N", 5},
};
const Param kTipoTercer = {"Tosk:TipoTercer", "Tipo de tercero en la CXP", A, "D", 4};
const Param kGroupId = {"Tosk:GP_GROUPID", "GP Grupo ID , para validar tablas dta ", A, "C-COSTO",
                        20};
const Param kSeries = {"Tosk:CnsAG102FCTI", "GP Consecutivos de Contabilidad Analitica", A, "20000",
                       20};
const Param kLedgerId = {"Tosk:Ledger_ID", "Campo Ledger_ID", A, "0", 0};

// Clips and upper-cases, so that account numbers and parameter values compare without regard to
// case or padding. The keys of QPUC and the numbers joined from GL00100 both pass through here,
// which is what lets them match.
std::string up(std::string_view v) {
    return rt::upper(rt::clip(v));
}

std::string hyphens(std::size_t n) {
    return std::string(n, '-');
}

// The tables of the base set, in the order they open.
std::vector<GpTable*> base_tables() {
    // GL40000 has to stay in this list: AbrirTablas opens PA01201 at the moment it has opened
    // GL40000, and without that entry the project table would not be opened there.
    return {&PM00400, &PM00200, &PM00300, &PM00100, &SY00500, &PM10000,
            &PM10100, &GL10000, &GL10001, &GL00100, &GL40000};
}

std::vector<GpTable*> analytic_tables() {
    // These are opened only when "Tosk:MnjCntAnl" is "S", but tables_to_close lists them in either
    // case.
    return {&AAG00102, &AAG00400, &AAG00401, &AAG10000, &AAG10001, &AAG10002, &AAG10003, &AAG20000,
            &AAG20001, &AAG20002, &AAG20003, &AAG00405, &AAG00406, &AAG00200, &AAG00201, &AAG00202};
}

}  // namespace

GpOutcome& last_gp_outcome() {
    static GpOutcome o;
    static const rt::KeptPerRun kept(o);
    return o;
}

ExportadorGP::ExportadorGP(Version v)
    : p(profile(v)), out(last_gp_outcome()), window(&out.refreshes) {
    // The assignment resets the shared outcome in place, so the address of refreshes that window
    // was given stays valid. For the same reason out must stay declared before window in the
    // struct.
    out = GpOutcome{};
    out.version = p.name;
}

std::string ExportadorGP::txt(std::string_view key) const {
    // A key that was not read gives an empty text and is not added to V. A version that skips
    // "TOSK:CtrolProy" therefore answers false to is("TOSK:CtrolProy", "S") without a special
    // case.
    auto it = V.find(std::string(key));
    return it == V.end() ? std::string() : it->second;
}

long ExportadorGP::num(std::string_view key) const {
    return static_cast<long>(rt::to_number(txt(key)));
}

bool ExportadorGP::is(std::string_view key, std::string_view value) const {
    // Only the parameter's side is clipped, so the value to compare with must be passed without
    // trailing blanks.
    return up(txt(key)) == rt::upper(value);
}

void ExportadorGP::trace(const std::string& line) const {
    // Only the value 1 lets these lines through, while the statement lines of SincronizarPUC go by
    // any value other than 0.
    if (VISUALIZAR == 1) rt::append_trace_line(line);
}

void ExportadorGP::trace_always(const std::string& line) {
    rt::append_trace_line(line);
    // The copy kept for the host has its passwords masked.
    out.always_lines.push_back(rt::mask_passwords(line));
}

// Runs twice in a full run: before the transaction begins and again from finish, where the tables
// have already been closed. A table going from 120 rows to 125 ends as the pair (120, 125).
void ExportadorGP::count_rows(bool at_end) {
    for (rt::OutsideTable* t : tables_to_close()) {
        // The list also holds tables this run did not open, and those are left out of the counts.
        if (std::find(out.opened.begin(), out.opened.end(), t->name()) == out.opened.end())
            continue;
        const long n = ledgers::table_rows(*t);
        // try_emplace keeps a pair that is already there, so the second pass does not lose the
        // first count. When opening failed halfway, the first pass never ran and the first number
        // stays -1.
        auto& pair = out.rows.try_emplace(t->name(), -1, -1).first->second;
        (at_end ? pair.second : pair.first) = n;
    }
}

void ExportadorGP::describe_received() {
    // All three queries go over the connection of GL10000, the payables one included; without a
    // connection the summary stays empty. finish calls this after failed runs too, so the lines
    // tell what the ledger holds at that point, not what the run tried to write.
    rt::Connection* c = GL10000.own_connection();
    if (c == nullptr) return;
    // Runs one query and adds a line for each row. A statement that cannot be acquired drops only
    // its own part of the summary, and a step that returns anything but a row ends the reading.
    auto each = [&](const std::string& sql,
                    const std::function<std::string(rt::Statement&)>& line) {
        rt::PreparedStatement* ps = c->acquire(sql);
        if (ps == nullptr) return;
        while (ps->st.step() == rt::kStepRow) out.received.push_back(line(ps->st));
        // The statement was borrowed from the connection and is handed back once its rows are
        // read.
        c->release(ps);
    };
    auto text = [](rt::Statement& st, int col) { return std::string(st.column_text(col)); };
    // Amounts as the office reads them ("$ 100.219.033"), as every other summary line.
    auto money = [](rt::Statement& st, int col) { return amounts::money(st.column_double(col)); };
    // LOTE1 is the batch of the journal entries and LOTE2 that of the payables vouchers. The batch
    // query asks for both, the two after it for one each.
    const std::string batches =
        FNSQLFMT(TOSK::MOD.LOTE1.clip()) + ", " + FNSQLFMT(TOSK::MOD.LOTE2.clip());
    each(
        "SELECT BCHSOURC, BACHNUMB, SERIES, BCHCOMNT, NUMOFTRX, CNTRLTRX, BCHTOTAL, CNTRLTOT "
        "FROM " +
            SY00500.name() + " WHERE BACHNUMB IN (" + batches + ") ORDER BY SERIES",
        [&](rt::Statement& st) {
            // Columns count from 0 and are not printed in the order of the SELECT: the batch
            // number (1) comes before its source (0).
            return "Lote " + text(st, 1) + " " + text(st, 0) + " serie " + text(st, 2) + " \"" +
                   text(st, 3) + "\": transacciones " + text(st, 4) + " (control " + text(st, 5) +
                   "), total " + money(st, 6) + " (control " + money(st, 7) + ")";
        });
    // The left join keeps a journal entry that has no lines. COUNT over a column of L skips nulls,
    // so such an entry is shown with 0 lines instead of disappearing from the summary.
    each(
        "SELECT H.JRNENTRY, H.REFRENCE, COUNT(L.SQNCLINE), SUM(L.DEBITAMT), SUM(L.CRDTAMNT), "
        "MIN(L.SQNCLINE), MAX(L.SQNCLINE) FROM " +
            GL10000.name() + " H LEFT JOIN " + GL10001.name() +
            " L ON L.JRNENTRY = H.JRNENTRY AND L.BACHNUMB = H.BACHNUMB WHERE "
            "H.BACHNUMB = " +
            FNSQLFMT(TOSK::MOD.LOTE1.clip()) +
            " GROUP BY H.JRNENTRY, H.REFRENCE ORDER BY H.JRNENTRY",
        [&](rt::Statement& st) {
            return "Asiento " + text(st, 0) + " (" + text(st, 1) + "): " + text(st, 2) +
                   " líneas, " + rt::num_text(st.column_double(5)) + " a " +
                   rt::num_text(st.column_double(6)) + ", débitos " + money(st, 3) + ", créditos " +
                   money(st, 4);
        });
    each("SELECT VCHNUMWK, VENDORID, DOCNUMBR, DOCTYPE, DOCAMNT FROM " + PM10000.name() +
             " WHERE BACHNUMB = " + FNSQLFMT(TOSK::MOD.LOTE2.clip()) + " ORDER BY VCHNUMWK",
         [&](rt::Statement& st) {
             return "Comprobante de cuentas por pagar " + text(st, 0) + " del proveedor " +
                    text(st, 1) + " (documento " + text(st, 2) + ", tipo " + text(st, 3) +
                    "): " + money(st, 4);
         });
}

// A message: a box outside the web host, a trace line of the text and its caption under it.
void ExportadorGP::report(const std::string& text, const std::string& caption, bool stop_icon,
                          const std::string& web_lead) {
    // The web host has no one to answer a box, so the message goes to the trace there; web_lead is
    // used only in that branch.
    if (is_web_host()) {
        trace_always(web_lead + text + " " + caption);
    } else {
        rt::notice(text, caption, stop_icon ? rt::Icon::Hand : rt::Icon::Exclamation);
    }
}

void ExportadorGP::LeerVariables() {
    V.clear();
    // Reads under the key it is given but stores under the plain key. In split mode, with TIPO_NOM
    // "Q" and CLASE_NOM "1", the value of "Tosk:srcdocQ1" is kept as "Tosk:srcdoc", so the rest of
    // the export need not know about the split.
    auto read = [&](const Param& r, const std::string& key) {
        const std::string value = LEERVSV(key, 0, r.description, r.type, r.def);
        V[r.key] =
            r.width == 0 ? rt::num_text(rt::to_number(value)) : rt::fit_at_most(value, r.width);
    };
    // Has to be settled before the parameters are read, because it decides which keys they are
    // read under. Set_Conexion and SincronizarPUC use it as well.
    VsvPorNom = ledgers::split_switch();
    V["Tosk:VsvPorNom"] = VsvPorNom;
    VISUALIZAR = ledgers::trace_switch(p.trace_key);
    V[p.trace_key] = rt::num_text(static_cast<double>(VISUALIZAR));
    // Any value but "N" selects the suffixed keys here, whereas Set_Conexion and SincronizarPUC
    // ask for "S".
    const bool split = rt::upper(VsvPorNom) != "N";
    const std::string suffix = GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
    for (const Param& r : kSplitRows) {
        const std::string key = r.key;
        // A skipped parameter leaves no entry in V, not even its default, so txt gives an empty
        // text for it.
        if (key == "Tosk:netoportipo" && !p.reads_netoportipo) continue;
        if (key == "TOSK:CtrolProy" && !p.reads_ctrolproy) continue;
        read(r, split ? key + suffix : key);
    }
    // The one parameter that also carries a suffix outside split mode: there the clipped
    // COMPROBANTE is added to its key, in split mode the payroll type and class.
    if (p.reads_tipotercer) {
        read(kTipoTercer, std::string(kTipoTercer.key) +
                              (split ? suffix : rt::clip(TOSK::MOD.COMPROBANTE.str())));
    }
    // These two, and the ledger id below, are read under their plain key in both modes.
    if (p.reads_group_series) {
        read(kGroupId, kGroupId.key);
        read(kSeries, kSeries.key);
    }
    if (p.reads_ledger_id) read(kLedgerId, kLedgerId.key);
}

bool ExportadorGP::Set_Conexion() {
    const ledgers::ConnectionKeys keys{
        "GREATPLAINS", {"CIA", "DYNAMICS"}, {"GREATPLAINS_CIA", "GREATPLAINS_DYNAMICS"}};
    const std::vector<std::string> texts =
        ledgers::connection_texts(keys, rt::upper(VsvPorNom) == "S");
    // An empty list means the texts could not be had; run then ends before any table is opened.
    // Otherwise the texts come in the order of the keys above, the company first and the system
    // database second.
    if (texts.empty()) return false;
    TOSK::MOD.CONGP = texts[0];
    TOSK::MOD.CONDYN = texts[1];
    // The outcome and the banner get only the form made for showing; the full texts stay in CONGP
    // and CONDYN.
    out.company_text = ledgers::shown_connection(TOSK::MOD.CONGP.str());
    out.system_text = ledgers::shown_connection(TOSK::MOD.CONDYN.str());
    // A version without a banner has a null pointer here, and joining that to a string would be
    // undefined behaviour.
    if (p.banner != nullptr) {
        const std::string lead = p.label_lead;
        trace_always(hyphens(100));
        trace_always(hyphens(38) + p.banner + hyphens(44));
        trace_always(lead + "CONEXION GP          " + out.company_text);
        trace_always(lead + "CONEXION DYNAMICS    " + out.system_text);
        trace_always(lead + "COMPANIA             " + ledgers::ini_company());
        if (p.banner_ctrolproy) {
            trace_always(lead + "TOSK:CtrolProy " + rt::fit_fixed(txt("TOSK:CtrolProy"), 5));
        }
    }
    return true;
}

// Stops at the first table that fails, after ErrorProcesar has reported it. Tables opened before
// it may still be open then, and run closes them.
bool ExportadorGP::AbrirTablas() {
    TOSK::MOD.OPCIONESGP = ledgers::driver_options("GREATPLAINS", true);
    if (p.opening_trace) {
        trace_always(" AbrirTablas ANTES DE ABRIR TABLAS GP DRIVER " + TOSK::MOD.OPCIONESGP.str() +
                     " GLO:CONGP " + ledgers::shown_connection(TOSK::MOD.CONGP.str()));
    }
    auto open = [&](GpTable& t) {
        if (t.open()) {
            // Only tables that really opened are noted. count_rows goes by this list, and finish
            // reads the ledger back only when it is not empty.
            out.opened.push_back(t.name());
            return true;
        }
        // Taken straight after the failed open, before another call can replace the driver's
        // message.
        const std::string cause = rt::driver_message();
        const bool aag = &t == &AAG00102 && p.aag00102_place;
        ErrorProcesar(cause, (aag ? "Open Files AAG00102 (" : "Open Files (") + t.name() + ")");
        return false;
    };
    for (GpTable* t : base_tables()) {
        if (!open(*t)) return false;
        // Project control needs both a version that declares PA01201 and the parameter set to "S".
        // A failure here writes a trace line of its own, with name and error code, ahead of the
        // common report.
        if (t == &GL40000 && p.declares_pa01201 && is("TOSK:CtrolProy", "S")) {
            if (!PA01201.open()) {
                trace_always(" ERROR ABRIR TABLA PA01201 " + rt::error_text() + " - " +
                             std::to_string(rt::error_code()) + " - " + PA01201.name());
                ErrorProcesar(rt::driver_message(), "Open Files (" + PA01201.name() + ")");
                return false;
            }
            out.opened.push_back(PA01201.name());
        }
    }
    if (p.opens_if10001 && !open(IF10001)) return false;
    if (p.opens_dta && (!open(DTA10200) || !open(DTA10100))) return false;
    if (is("Tosk:MnjCntAnl", "S")) {
        for (GpTable* t : analytic_tables()) {
            if (!open(*t)) return false;
        }
    }
    if (is("Tosk:CreaBit_PM", "S") && !open(Bit_PM10000)) return false;
    return true;
}

// Serves both closing and counting, so a table newly opened in AbrirTablas must be added here too.
// It goes by the version's profile, not by the parameters, and so can name tables that were not
// opened in this run.
std::vector<rt::OutsideTable*> ExportadorGP::tables_to_close() const {
    std::vector<rt::OutsideTable*> list;
    for (GpTable* t : base_tables()) list.push_back(t);
    for (GpTable* t : analytic_tables()) list.push_back(t);
    if (p.opens_if10001) list.push_back(&IF10001);
    if (p.opens_dta) {
        list.push_back(&DTA10200);
        list.push_back(&DTA10100);
    }
    list.push_back(&Bit_PM10000);
    if (p.declares_pa01201) list.push_back(&PA01201);
    return list;
}

void ExportadorGP::CerrarTablas() {
    // A failing run can come through here more than once, from ErrorProcesar and again from
    // CancelarTransaccion, so close() is also called on tables that are already closed.
    for (rt::OutsideTable* t : tables_to_close()) t->close();
}

void ExportadorGP::ErrorProcesar(const std::string& cause, const std::string& place) {
    // Both texts are copied before anything else, since closing the tables or showing the box
    // could replace the last error.
    const std::string error = rt::error_text(), driver = rt::driver_message();
    if (p.error_closes_tables) CerrarTablas();
    const std::string text = "Error al Procesar " + place + " Por | " + cause;
    if (p.error_box && !is_web_host()) rt::notice(text, "Se Cancela Proceso", rt::Icon::Hand);
    trace_always(text + p.error_separator + error + "  - " + driver);
    // Each call counts one failure, so callers that report through this method do not count again
    // themselves.
    rt::count_failure();
}

void ExportadorGP::CancelarTransaccion() {
    // Versions differ in whether the tables close before the rollback or after the message;
    // exactly one of the two calls in this method runs.
    if (p.cancel_closes_first) CerrarTablas();
    // Also reached when the transaction was not begun, as after a failed begin or in a version
    // that works without one. Then nothing is rolled back and rolled_back keeps its value.
    if (transaction.active()) {
        transaction.rollback();
        out.rolled_back = true;
    }
    // Versions that return their outcome as text stay silent here; their caller learns of the
    // failure from what run returns.
    if (!p.returns_text) report("Proceso Terminado con Errores", "Error", true);
    window.run_down();
    if (!p.cancel_closes_first) CerrarTablas();
}

void ExportadorGP::CopiarBit_PM10000() {
    if (up(txt("Tosk:CreaBit_PM")) != "S") return;
    // The vouchers of the payables batch, under which they are written.
    const std::string batch = FNSQLFMT(TOSK::MOD.LOTE2.clip());
    // This text is only traced. The statement that runs is the one below, which names its target
    // columns and so does not depend on the column order of Bit_PM10000.
    const std::string built =
        " INSERT INTO Bit_PM10000  SELECT PM10000.TRXDSCRN, PM10000.VCHNUMWK FROM PM10000  "
        "WHERE BACHNUMB = " +
        batch;
    trace(built);
    const std::string sent =
        " INSERT INTO Bit_PM10000 (BIT_DESCRIPCIONLARGA, VCHNUMWK) SELECT PM10000.TRXDSCRN, "
        "PM10000.VCHNUMWK FROM PM10000  WHERE BACHNUMB = " +
        batch;
    rt::OpenedHere bit(Bit_PM10000);
    // By now the vouchers are committed, so a failed copy is traced and counted but neither undoes
    // them nor changes the successful outcome of run.
    if (!Bit_PM10000.send_sql(sent)) {
        trace_always("ERROR BUSCANDO REGISTEO PM10000 ");
        rt::count_failure();
    }
}

std::string ExportadorGP::run() {
    // Reset here as well as in the constructor, so a second run on the same object does not add to
    // the results of the first.
    out = GpOutcome{};
    out.version = p.name;
    // Every way out of run passes through here, so the outcome, the closing row counts and the
    // summary are filled after failures too. With no table opened there is nothing to count.
    auto finish = [&](const std::string& message, const std::string& state) {
        out.message = message;
        out.state = state;
        if (!out.opened.empty()) {
            count_rows(true);
            describe_received();
        }
        return ledgers::result_text(message, state);
    };
    window.show("Inicia Exportación a Great Plains");
    // The order is fixed: the connection depends on the split switch read here, and the choice of
    // tables depends on the parameters.
    LeerVariables();
    if (!Set_Conexion()) {
        const std::string text =
            "Errores al Obtener String de Conexion a BD de GreatPlains. Se Cancela Exportacion";
        if (!p.returns_text) report(text, "Error", true, p.connection_failure_blank ? " " : "");
        // Set_Conexion reports nothing itself, so the failure is counted here. A failed
        // AbrirTablas has already been counted by ErrorProcesar.
        rt::count_failure();
        return finish(text, "Error");
    }
    if (!AbrirTablas()) {
        const std::string text =
            "Errores al Abrir Conexion a BD de GreatPlains. Se Cancela Exportacion";
        if (!p.returns_text) report(text, "Error", true);
        CerrarTablas();
        return finish(text, "Error");
    }
    // Taken before the transaction and the synchronisation, so that the first number of each pair
    // is the state before this run wrote anything.
    count_rows(false);
    const std::string failed = "Proceso Terminado con Errores";
    if (p.transaction) {
        // Names ledger tables only; PUC, which SincronizarPUC writes, is not among them.
        std::vector<rt::OutsideTable*> list = {&SY00500, &GL10000, &GL10001, &PM10000,
                                               &PM10100, &GL40000, &PM00400};
        // The analytic tables join only under the parameter that made AbrirTablas open them.
        if (is("Tosk:MnjCntAnl", "S")) {
            for (rt::OutsideTable* t : std::initializer_list<rt::OutsideTable*>{
                     &AAG10000, &AAG10001, &AAG10002, &AAG10003, &AAG20000, &AAG20001, &AAG20002,
                     &AAG20003}) {
                list.push_back(t);
            }
            list.push_back(&AAG00102);
        }
        if (!transaction.begin(list)) {
            ErrorProcesar(rt::driver_message(), "Begin Transaction");
            CancelarTransaccion();
            return finish(failed, "Error");
        }
        out.began = true;
    }
    window.show("Sincronizando PUC...");
    // A version that does not synchronise skips the call and goes straight on to the journal
    // entries.
    if (p.synchronises && !SincronizarPUC()) {
        CancelarTransaccion();
        return finish(failed, "Error");
    }
    window.show("Enviando a Contabilidad...", 35);
    if (!ProcesarContabilidad()) {
        CancelarTransaccion();
        return finish(failed, "Error");
    }
    window.show("Enviando a Cuentas por pagar...", 50);
    if (!ProcesarCXP()) {
        CancelarTransaccion();
        return finish(failed, "Error");
    }
    if (transaction.active()) {
        if (!transaction.commit()) {
            // Set here because after a failed commit the transaction may no longer be active, and
            // CancelarTransaccion would then not mark the rollback.
            out.rolled_back = true;
            ErrorProcesar(rt::driver_message(), "Commit");
            CancelarTransaccion();
            return finish(failed, "Error");
        }
        // Stays false in a version without a transaction even when the run succeeds, so success is
        // to be read from state.
        out.committed = true;
    }
    // Must come after the commit, so that only vouchers that were kept are copied, and before the
    // tables are closed.
    CopiarBit_PM10000();
    CerrarTablas();
    GLO.TREG = 100;
    window.refresh();
    const std::string done = "Proceso Terminado Satisfactoriamente";
    if (!p.returns_text) report(done, "ok", false);
    // The spelling of the state differs by version, "Ok" or "ok"; a caller that compares it has to
    // accept both.
    return finish(done, p.returns_text ? "Ok" : "ok");
}

// ---- The chart of accounts --------------------------------------------------------------

void ExportadorGP::CARGA_QPUC() {
    // Works from PUC's buffer, both while the chart is being read and right after CREA_PUC has
    // filled it. The first entry under a key stays; a repeated account is ignored.
    const std::string key = up(PUC.CUENTA.str());
    if (QPUC.count(key) != 0) return;
    QPUC[key] =
        QpucEntry{key, PUC.NOMCUENTA.str(), PUC.INDRELACIONES.str(), up(PUC.CNSPUC_GP.str())};
}

// The account's fields as the ledger gives them, into PUC's buffer.
static void fill_puc(const std::string& account, const std::string& description,
                     const std::string& index) {
    PUC.CUENTA = account;
    PUC.NOMCUENTA = description;
    // Marks the account the way ACTUALIZA_PUC expects it; any other number there counts as a
    // change to be written.
    PUC.INDRELACIONES = "1";
    PUC.CNSPUC_GP = index;
}

// The changed account written over its row; false (reported) when the write failed.
bool ExportadorGP::write_back_puc() {
    // The caller must have fetched the row first: only four fields are replaced, and the others
    // are written back as they were read.
    fill_puc(account_, description_, index_);
    if (PUC.put()) {
        ++out.puc_updated;
        return true;
    }
    // The flag lets the walk go on to the next account and still makes SincronizarPUC answer false
    // at its end.
    sync_failed_ = true;
    ErrorProcesar("Error al actualizar cuenta " + account_ + " en PUC", "Validación PUC");
    return false;
}

void ExportadorGP::CREA_PUC() {
    // Clears what the previous account left in the buffer, so that it does not end up in the new
    // row.
    PUC.clear();
    fill_puc(account_, description_, index_);
    if (PUC.add()) {
        ++out.puc_created;
        return;
    }
    if (rt::error_code() == rt::kDuplicateKey) {
        // Another export made the account meanwhile: the row exists, brought up to date.
        PUC.clear();
        PUC.CUENTA = account_;
        // When the row cannot be fetched after all, control falls through to the error report
        // below.
        if (PUC.get(PUC.PUCLLAVE)) {
            write_back_puc();
            return;
        }
    }
    if (p.traces_failed_add) {
        trace_always(" ERROR Add_PUC CUENTA " + account_ + " NOMBRE " +
                     rt::fit_fixed(full_description_, 51) + " CNS " + index_);
    }
    sync_failed_ = true;
    ErrorProcesar("Error al crear cuenta " + account_ + " en PUC", "Validación PUC");
}

void ExportadorGP::ACTUALIZA_PUC() {
    if (!p.rewrites_every_account) {
        // The caller has checked that the account is in QPUC, so the brackets do not add an empty
        // entry.
        const QpucEntry& q = QPUC[account_];
        // An account whose name and index equal the master's and whose INDRELACIONES reads as 1 is
        // left alone. If QPUC holds index "152" and the master now gives "160", the row is fetched
        // and rewritten.
        const bool changed = rt::clip(q.NOMCUENTA) != description_ ||
                             rt::clip(q.CNSPUC_GP) != index_ || rt::to_number(q.INDRELACIONES) != 1;
        if (!changed) return;
    }
    PUC.clear();
    PUC.CUENTA = account_;
    if (PUC.get(PUC.PUCLLAVE)) {
        write_back_puc();
        if (p.rewrites_every_account) {
            trace("ACTUALIZO PUC:CUENTA = " + PUC.CUENTA.clip() +
                  " PUC:NOMCUENTA = " + PUC.NOMCUENTA.clip() + " PUC:INDRELACIONES  " +
                  PUC.INDRELACIONES.clip() + " PUC:CNSPUC_GP = " + PUC.CNSPUC_GP.clip());
        }
        return;
    }
    // The account was in QPUC but its row can no longer be fetched, so it is made anew.
    CREA_PUC();
    CARGA_QPUC();
    if (!p.rewrites_every_account) {
        trace("CREO PUC:CUENTA = " + PUC.CUENTA.clip() +
              " PUC:NOMCUENTA = " + PUC.NOMCUENTA.clip() + " PUC:INDRELACIONES " +
              PUC.INDRELACIONES.clip() + p.created_index_label + PUC.CNSPUC_GP.clip());
    }
}

bool ExportadorGP::SincronizarPUC() {
    // With the split switch at "S" the chart is left untouched and the step counts as done.
    if (rt::upper(VsvPorNom) == "S") return true;
    // Entries and the failure flag of an earlier run on this object would otherwise decide which
    // accounts are created and how the step ends.
    QPUC.clear();
    sync_failed_ = false;
    const std::string no_found =
        p.sync_cause_blank ? " No encontrado en GP" : "No encontrado en GP";
    // With Nolock, SQL Server reads without taking shared locks, so rows not yet committed by
    // others can be seen.
    const std::string puc_sql = p.sync_hints ? "SELECT * FROM PUC (Nolock)" : "SELECT * FROM PUC";
    rt::OpenedHere puc(PUC);
    if (p.sync_traces_statements && VISUALIZAR != 0) rt::append_trace_line(puc_sql);
    if (!PUC.send_sql(puc_sql)) {
        ErrorProcesar("Error en Sentencia SQL " + puc_sql + no_found, "Validación PUC");
        return false;
    }
    while (PUC.next()) CARGA_QPUC();
    // next() ends the loop both at the last row and on an error; only the code tells them apart.
    // Going on with a chart read in part would treat existing accounts as missing and try to
    // create them.
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError) {
        ErrorProcesar("Error en Sentencia SQL " + puc_sql + no_found, "Validación PUC");
        return false;
    }
    if (p.sync_traces_statements && VISUALIZAR != 0) {
        rt::append_trace_line("RECORDS(QPUC) = " + std::to_string(QPUC.size()));
    }
    const std::string gl_sql =
        p.sync_hints ? "SELECT * FROM GL00100  (Nolock)" : "SELECT * FROM GL00100";
    if (p.sync_traces_statements && VISUALIZAR != 0) rt::append_trace_line(gl_sql);
    if (!GL00100.send_sql(gl_sql)) {
        ErrorProcesar("Error en Sentencia SQL " + gl_sql + no_found, "Validación PUC");
        return false;
    }
    // The account master read whole first: a report that closes the tables (10A, 10 R2)
    // does not end the walk.
    struct Account {
        std::string number, index, description, full_description;
    };
    std::vector<Account> master;
    while (GL00100.next()) {
        std::string joined;
        const rt::String<7>* segments[] = {
            &GL00100.ACTNUMBR_1, &GL00100.ACTNUMBR_2, &GL00100.ACTNUMBR_3,
            &GL00100.ACTNUMBR_4, &GL00100.ACTNUMBR_5, &GL00100.ACTNUMBR_6,
            &GL00100.ACTNUMBR_7, &GL00100.ACTNUMBR_8, &GL00100.ACTNUMBR_9};
        // The clipped segments are joined without separators: "1105", "05" and seven empty ones
        // give "110505". Nine segments of 7 can reach 63 characters, of which the first 30 are
        // kept.
        for (const rt::String<7>* s : segments) joined += s->clip();
        master.push_back({up(rt::fit_at_most(joined, 30)), std::to_string(GL00100.ACTINDX),
                          GL00100.ACTDESCR.clip(), GL00100.ACTDESCR.str()});
    }
    // The count and the error state are taken before the walk, because the reads and writes of PUC
    // in it set the error code anew.
    const long count = static_cast<long>(master.size());
    const bool read_failed =
        rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError;
    // Accounts read before a failure are still brought in line; read_failed makes the step fail
    // only afterwards.
    for (const Account& a : master) {
        account_ = a.number;
        index_ = a.index;
        description_ = a.description;
        full_description_ = a.full_description;
        if (QPUC.count(account_) == 0) {
            CREA_PUC();
            // Entered at once, so that a later master row joining to the same number is updated,
            // not created twice: "1105" + "05" and "11" + "0505" both give "110505".
            CARGA_QPUC();
        } else {
            ACTUALIZA_PUC();
        }
    }
    // With no accounts the walk did not run, so the error code is still that of reading GL00100.
    // Level 1 writes the error alone, level 2 adds the statement, and level 3 puts the driver's
    // message before it. The line alone does not make the step fail.
    if (count == 0 && p.empty_master_line > 0) {
        std::string line =
            "ERROR EN GL00100 " + rt::error_text() + " " + std::to_string(rt::error_code());
        if (p.empty_master_line == 3) {
            line += " " + rt::driver_message() + " " + std::to_string(rt::error_code());
        }
        if (p.empty_master_line >= 2) line += "  " + gl_sql;
        trace_always(line);
    }
    if (read_failed) {
        ErrorProcesar("Error en Sentencia SQL " + gl_sql + no_found, "Validación PUC");
        return false;
    }
    return !sync_failed_;
}

std::int32_t ExportadorGP::Obtener_CNSPUC(const std::string& account) {
    // Joins the nine segments on the server as SincronizarPUC does in memory, so account is to be
    // given as one number without separators, such as "110505".
    const std::string sql =
        std::string(p.index_hint ? " SELECT * FROM GL00100 (Nolock)  WHERE "
                                 : " SELECT * FROM GL00100  WHERE ") +
        " RTRIM(GL00100.ACTNUMBR_1) + RTRIM(GL00100.ACTNUMBR_2) + RTRIM(GL00100.ACTNUMBR_3) +  "
        "RTRIM(GL00100.ACTNUMBR_4) + RTRIM(GL00100.ACTNUMBR_5) + RTRIM(GL00100.ACTNUMBR_6) +  "
        "RTRIM(GL00100.ACTNUMBR_7) + RTRIM(GL00100.ACTNUMBR_8) + RTRIM(GL00100.ACTNUMBR_9) = " +
        FNSQLFMT(rt::clip(account));
    rt::OpenedHere gl(GL00100);
    if (!GL00100.send_sql(sql)) {
        ErrorProcesar("Error en Sentencia SQL " + sql +
                          " Descripcion del error: " + rt::clip(rt::driver_message()),
                      "Obtener_CNSPUC");
        // -1 stands for both a failed statement and an account that was not found; only the first
        // is reported through ErrorProcesar and counted.
        return -1;
    }
    bool any = false;
    std::int32_t index = -1;
    while (GL00100.next()) {
        any = true;
        // If several rows join to the same number, the index of the last one read is returned.
        index = GL00100.ACTINDX;
    }
    if (!any) {
        trace_always("Indice de la Cuenta " + account + " No encontrado en la base de datos " +
                     txt("Tosk:NombreNBD"));
        return -1;
    }
    return index;
}

}  // namespace gp
