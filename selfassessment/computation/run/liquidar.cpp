// The monthly self-assessment run BENO2:LIQUIDAR: its parameters, the trace head, the
// months of the novelties, the deletion of the records it rebuilds, the service lists,
// the loop over the selection rows that creates the records and hands each row to the
// computation, and the adjustments after the last row.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/identifiers.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/cns.h"
#include "data/tables/ctr.h"
#include "data/tables/cvr.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esso.h"
#include "data/tables/esv.h"
#include "data/tables/mau.h"
#include "data/tables/nps.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/put_changes.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/computation/run/run.h"
#include "selfassessment/qirna.h"

namespace selfassessment_run {

namespace {

// Tag of this run, used both as the current process name in WEP.PROCESO and as the name given to
// the whole-run transaction, so the two agree.
constexpr const char* kProcess = "Beno2:Liquidar";

// Common form for codes and switches before they are compared: clipped and in upper case. Employee
// codes go through it on insertion and on lookup, so " s"-style case differences such as "ab1" and
// "AB1" count as one employee.
std::string up_liquidar(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// "hh.mm.ss" of a time of day.
std::string hms(rt::Time t) {
    // Clock numbers count hundredths of a second starting at 1, with 0 meaning no time, hence the
    // subtraction before dividing. Number 360001 gives 360000 / 100 = 3600 seconds, printed
    // "01.00.00"; 0 also prints "00.00.00".
    long n = t.clock_number() > 0 ? (t.clock_number() - 1) / 100 : 0;
    auto two = [](long v) { return rt::format_number(static_cast<double>(v), "@N02"); };
    return two(n / 3600) + "." + two(n / 60 % 60) + "." + two(n % 60);
}

// Joins entity, branch and service with slashes. The employee is left out, so rows that differ
// just in the employee give the same text in the run's list of computed rows.
std::string row_text(const QIRNA::QlaEntry& q) {
    return rt::clip(q.EMP_SS.str()) + "/" + rt::clip(q.SUCURSAL.str()) + "/" +
           rt::clip(q.SERVICIO.str());
}

// Null until set_run_progress stores a listener, so progress() tests it before calling. It lives
// at file level because the setter is called outside any Run object.
void (*progress_listener)(long, long) = nullptr;

}  // namespace

// Formats the date and then passes the text through FNSQLFMT, so the result is ready to be joined
// into a statement. An empty picture falls back to @D12, the same default as the Sys:FormatFecha
// parameter.
std::string date_literal(rt::Date d, std::string_view picture) {
    const std::string p = rt::clip(picture);
    return FNSQLFMT(rt::format_date(d, p.empty() ? "@D12" : p));
}

// Turns a condition written with TABLE:FIELD names into SQL columns. Colons inside single quotes
// are data and stay: AMA:EMPLEADO = 'A:1' becomes AMA.EMPLEADO = 'A:1'. A doubled quote inside a
// literal flips the flag twice, so the scan is still inside the literal after it.
std::string field_names_as_columns(std::string_view condition) {
    std::string out(condition);
    bool quoted = false;
    for (char& c : out) {
        if (c == '\'') quoted = !quoted;
        if (c == ':' && !quoted) c = '.';
    }
    return out;
}

bool Run::web() const {
    return is_web_host();
}
bool Run::filtered() const {
    return !rt::clip(GLO.FILTRADO.str()).empty();
}
// In this mode the selection rows name an employee, and the row deletions search by that employee
// instead of applying the employee filter.
bool Run::beneficiary() const {
    return rt::clip(QIRNA::MOD.TIPO_LIQ.str()) == "Beneficiario";
}
// Looks in the set and not in WEP.QEMP, so the queue's current buffer is left alone. The answer
// holds just for employees added through queue_employee.
bool Run::in_queue(std::string_view employee) const {
    return queued.count(up_liquidar(employee)) > 0;
}
// Keeps two views of the same employees: the set for quick lookup and WEP.QEMP, sorted by code,
// for walking them. Both have to be filled and emptied together; end_of_run clears both.
void Run::queue_employee(std::string_view employee) {
    const std::string code = up_liquidar(employee);
    // An empty code is ignored, and the insertion itself detects a duplicate, so an employee
    // enters the sorted queue once however often the code is offered.
    if (code.empty() || !queued.insert(code).second) return;
    WEP.QEMP.buffer = QempEntry{};
    WEP.QEMP.buffer.EMPLEADO = code;
    WEP.QEMP.add_sorted(
        [](const QempEntry& a, const QempEntry& b) { return a.EMPLEADO.str() < b.EMPLEADO.str(); });
}

void Run::trace(std::string_view line) {
    rt::append_trace_line(line);
}
void Run::debug(std::string_view line) {
    if (DEBUG) rt::append_trace_line(line);
}
// Narrows the tracing to one employee by switching DEBUG on or off for the code given. With no
// DEBUGEMP set it leaves DEBUG as the general parameter put it. The change outlasts the call,
// which is why rows() and run() set DEBUG again afterwards.
void Run::debug_employee(std::string_view employee) {
    if (rt::clip(DEBUGEMP).empty()) return;
    DEBUG = up_liquidar(employee) == up_liquidar(DEBUGEMP) ? 1 : 0;
}

// Lets the window handle its pending events once in every 100 calls, so that tight loops can call
// it for each record at little cost. On the web host the counter still turns but no events are
// pumped.
void Run::yield() {
    if (++yield_count >= 100) {
        if (!web()) rt::yield_events();
        yield_count = 0;
    }
}

void Run::progress(long done, long total, bool rows) {
    // Whole percentage, multiplied before dividing so the integer division doesn't drop to zero: 3
    // of 8 gives 300 / 8 = 37. An empty total gives 0 and avoids a division by zero.
    GLO.TREG = static_cast<std::int32_t>(total > 0 ? done * 100 / total : 0);
    if (rt::Window* w = rt::current_window()) w->Display();
    // The deletion pass moves the window's bar too but sends rows as false, so the listener hears
    // about the computation rows and not about deletions.
    if (rows && progress_listener) progress_listener(done, total);
}

// Takes the success flag of a statement and returns true when it failed, the reverse of its
// argument. Callers put the statement in FILTRADO first, since that is the text reported; those
// that already know of a failure pass false to report it.
bool Run::ERROR_SQL(bool ok) {
    const bool failed = !ok;
    if (failed) {
        const std::string text =
            rt::error_text() + " ERROR_SQL " + rt::clip(FILTRADO) + " " + rt::driver_message();
        // A storage failure ends the run on either host: the exception unwinds the open
        // transactions and is caught in run(). Other errors come back to the caller as true, so
        // each caller decides whether to leave or go on.
        if (rt::storage_failed()) {
            trace(" ERROR " + text);
            rt::count_failure();
            throw StorageStop{};
        }
        if (web()) {
            trace(" ERROR " + text);
            // The run goes on, but the statement's work is missing: counted.
            rt::count_failure();
        } else {
            rt::set_clipboard(rt::clip(FILTRADO));
            rt::stop(text);
        }
    }
    debug(" EN _SQL LOC:FILTRADO " + rt::clip(FILTRADO));
    return failed;
}

// Collects all the ids before the caller touches the records. The id argument refers to the field
// that next() fills, and the callers later clear and read that same table buffer, which would
// disturb a loop still fetching from it.
bool Run::ids_of(rt::Table& t, const std::string& statement, std::int32_t& id,
                 std::vector<std::int32_t>& out) {
    FILTRADO = statement;
    if (ERROR_SQL(t.send_sql(statement))) return false;
    while (t.next()) out.push_back(id);
    // next() returns false at the end of the rows and also on an error; the error code tells them
    // apart. On an error the result is false, and the ids gathered so far must not be taken as the
    // full list.
    if (rt::error_code() != rt::kNoRecordAvailable) return !ERROR_SQL(false);
    return true;
}

// Limits a statement to the run's year, month and CNSCAT. Every search, count and deletion of
// earlier AMA records here starts from it, so records of another CNSCAT in the same month are not
// touched.
std::string Run::period_condition(std::string_view table) const {
    const std::string t(table);
    return " " + t + ".ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " + t +
           ".MES = " + FNSQLFMT(GLO.MES.str()) + " AND " + t +
           ".CNSCAT = " + FNSQLFMT(static_cast<long long>(QIRNA::MOD.CNSCAT));
}

void Run::read_first_parameters() {
    DEBUG = static_cast<std::uint8_t>(
        rt::to_number(LEERVSV("AutolDebug", 0, "Visualizar Auto5", "Numerica", "0")));
    // Keeps the general setting apart, because debug_employee and the row loop change DEBUG; run()
    // restores it from here after the last row.
    DEBUG_ALL = DEBUG;
    DEBUGEMP = rt::clip(rt::first_chars(
        LEERVSV("AutolDebugEmp", 0, "Visualizar Auto5 por Empleado", "AlfaNumerica", ""), 20));
}

// Reads the year's wage into VSY. Called once at the start and again for each row, so a year
// without a positive value gives its warning each time and leaves the wage at 0; the run isn't
// stopped.
void Run::read_minimum_wage() {
    const double wage = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SALARIOS", 1));
    VSY.SAL_MIN_LEGA = wage;
    if (VSY.SAL_MIN_LEGA <= 0) {
        if (web()) {
            trace("Tabla ESSO SAL_MIN_LEGA = 0  Atención Año " + GLO.ANO.str());
        } else {
            rt::notice("Tabla ESSO SAL_MIN_LEGA = 0  ", "Atención Año " + GLO.ANO.str(),
                       rt::Icon::Question);
        }
        ESSO.clear();
        VSY.SAL_MIN_LEGA = 0;
    }
}

void Run::read_other_parameters() {
    LIMITE_RETIRO = static_cast<std::int32_t>(rt::to_number(
        LEERVSV("DEMLA:limiteRetiro", 0, "Dias Limites para Retiro para Provisiones/Parafiscales ",
                "Numerica", "90")));
    LEERVSV("Beno2:ResDll_Auto", 0, "Respeta Dll de autoliquidacion", "Alfanumerica", "AUTO5");
    CTLNVSANTG =
        rt::first_chars(LEERVSV("Autol:CtlNVSAntg", 0,
                                "Controlar Novedades con Fecha de Antiguedad", "Alfanumerica", "S"),
                        4);
    UPDATESAL2 = rt::first_chars(
        LEERVSV("Wuns:UpdateSal2", 0, "Actualizar Salario Tipo 2", "Alfanumerica", ""), 4);
    // Cut to one character and compared with "S" in row_deletions, where it selects the deletion
    // that asks first.
    AUTOLINTEGRADA = rt::first_chars(
        LEERVSV("AutolIntegrada", 0, "Autoliquidacion Integrada", "Alfanumerica", ""), 1);
    TARIFAESP = rt::to_number(
        LEERVSV("Autol:TarifaEsp", 0, "Tarifa Especial Extranjero ", "Alfanumerica", "10"));
    CTROLEXT = rt::first_chars(
        LEERVSV("Autol:CtrolExt", 0, "Ctrol tarifa Extranjero ", "Alfanumerica", ""), 4);
    EMPSSACTIBC =
        rt::first_chars(LEERVSV("Autol:EmpSSActIbc", 0, "Empresa para Igualar Ibc de Pension-Salud",
                                "Alfanumerica", ""),
                        20);
    MNJALIAS =
        rt::first_chars(LEERVSV("liq:MnjAlias", 0, "Manejo de Alias", "Alfanumerica", ""), 4);
    SINALIAS = rt::first_chars(
        LEERVSV("Autol:SinAlias", 0, "Liquida alias separado", "Alfanumerica", "N"), 5);
    LEERVSV("Qirna:Auto5Version", 0, "Version del auto5 ", "Alfanumerica", "");
    MNJ_CONTRAT = rt::clip(rt::first_chars(
        LEERVSV("Fc025:Mnj_Contrat", 0, "Codigo Centro Costo Directo", "Alfanumerica", "N"), 20));
    LEERVSV("Fc025:Cod_CC_DI", 0, "Codigo Centro Costo Directo", "Alfanumerica", "01");
    COD_DP_DI = rt::clip(rt::first_chars(
        LEERVSV("Fc025:Cod_DP_DI", 0, "Codigo Departamento Directo", "Alfanumerica", "DI"), 20));
    VALIDAEXT =
        rt::first_chars(LEERVSV("Ama:ValidaExt", 0, "Validar Extranjeros", "Alfanumerica", "N"), 5);
    CTROLFNVS = rt::first_chars(
        LEERVSV("WUNS:CTROLFNVS", 0, "Control Fecha de la NVS", "Alfanumerica", "N"), 4);
    // The picture depends on the database server, as the parameter's own description says.
    FORMATFECHA =
        rt::first_chars(LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10",
                                "Alfanumerica", "@D12"),
                        10);
    DEBUGTIME = static_cast<std::uint8_t>(rt::to_number(
        LEERVSV("Belsa:DebugTime", 0,
                "Debug para ver tiempos en Proceso de generacion de novedades ", "Numerica", "0")));
}

// Writes parameters such as MNJALIAS and VALIDAEXT, so it runs after the readers have filled them.
// The size of the trace file is taken straight after it.
void Run::trace_head() {
    const rt::Date t = rt::today();
    auto two = [](long v) { return rt::format_number(static_cast<double>(v), "@N02"); };
    trace("Para el proceso de AuTOLIQUIDACION " + two(rt::day_of(t)) + "." + two(rt::month_of(t)) +
          "." + rt::num_text(rt::year_of(t)));
    trace("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " +
          rt::clip(GLO.EMPRESA.str()) + " glo:tipo_liq " + QIRNA::MOD.TIPO_LIQ.str());
    trace(" Periodo " + GLO.ANO.str() + GLO.MES.str() + " Ama:ValidaExt " + VALIDAEXT);
    trace("Version QIRNA:AUTO5_17 Liq:MnjAlias " + MNJALIAS + " WEP:PROCESO_WEB " +
          WEP.PROCESO_WEB.str());
    trace("Version " + rt::clip(WEP.CNFOPCION.str()) + " loc:Debug " + rt::num_text(DEBUG) +
          " loc:DebugEMP " + DEBUGEMP);
    trace("filtrado " + rt::clip(GLO.FILTRADO.str()));
}

// Leaves two entries, the run's month and the one after it. The year turns with December: 2024/12
// gives 2024/12 and 2025/01. The second entry is padded to four and two digits, so it can be
// compared as text.
void Run::fill_periods() {
    auto& q = QIRNA::MOD.QPRD;
    q.free();
    q.buffer = QIRNA::QprdEntry{};
    q.buffer.ANO = GLO.ANO.str();
    q.buffer.MES = GLO.MES.str();
    q.add();
    long year = static_cast<long>(rt::to_number(GLO.ANO.str()));
    long month = static_cast<long>(rt::to_number(GLO.MES.str())) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    q.buffer.ANO = rt::format_number(static_cast<double>(year), "@N04");
    q.buffer.MES = rt::format_number(static_cast<double>(month), "@N02");
    q.add();
}

// Removes earlier records row by row. Each get() puts the row in QLA's buffer, where BORRAR and
// confirmed_deletion read it, so neither may be called without a current row.
void Run::row_deletions() {
    auto& qla = QIRNA::MOD.QLA;
    const long total = qla.records();
    for (long x = 1; x <= total; ++x) {
        qla.get(x);
        progress(x, total, false);
        trace(" x# " + rt::num_text(x) + " qla:emp_ss " + qla.buffer.EMP_SS.str() +
              " qla:servicio " + qla.buffer.SERVICIO.str() + " qla:sucursal " +
              qla.buffer.SUCURSAL.str() + " qla:EMPLEADO " + qla.buffer.EMPLEADO.str() +
              " autolIntegrada " + AUTOLINTEGRADA);
        if (up_liquidar(AUTOLINTEGRADA) != "S")
            BORRAR();
        else
            confirmed_deletion();
    }
}

// Deletes the current row's earlier records one by one through the table. In beneficiary mode it
// takes the employee's records of the period whatever their entity, branch or service; otherwise
// those of the row's entity, branch and service, limited by the employee filter.
void Run::BORRAR() {
    const QIRNA::QlaEntry& q = QIRNA::MOD.QLA.buffer;
    trace(" BORRAR GLO:BOR_AMA " + rt::num_text(QIRNA::MOD.BOR_AMA));
    // With the value 1 the month is removed by the single statement in BORRAR_TODOS, so the
    // row-by-row way stands aside.
    if (QIRNA::MOD.BOR_AMA == 1) return;
    std::string st = "SELECT AMA.CNSAMA FROM AMA WHERE " + period_condition("AMA");
    if (beneficiary()) {
        st += " AND AMA.EMPLEADO = " + FNSQLFMT(q.EMPLEADO.str());
    } else {
        st += " AND AMA.EMP_SS = " + FNSQLFMT(q.EMP_SS.str()) +
              " AND AMA.SUCURSAL = " + FNSQLFMT(q.SUCURSAL.str()) +
              " AND AMA.SERVICIO = " + FNSQLFMT(q.SERVICIO.str()) +
              filter_condition("AMA.EMPLEADO");
    }
    trace("FILTRADO AMA BORRAR " + st);
    std::vector<std::int32_t> ids;
    if (!ids_of(AMA, st, AMA.CNSAMA, ids)) return;
    for (std::int32_t id : ids) {
        yield();
        AMA.clear();
        AMA.CNSAMA = id;
        // The id came from an earlier query, so the record may be gone by now; it is then passed
        // over without an error.
        if (!AMA.get(AMA.AMALLAVE0)) continue;
        // The queue of employees is checked again on the record just read, so a filtered run never
        // removes a record of an employee outside the queue here.
        if (filtered() && !in_queue(AMA.EMPLEADO.str())) continue;
        if (!AMA.remove()) {
            FILTRADO = "DELETE AMA " + rt::num_text(id);
            ERROR_SQL(false);
            continue;
        }
        ++QIRNA::MOD.run.deleted;
    }
}

// Searches for one earlier record of the row that the run's employees cover and stops at the
// first. With none there is nothing to ask and nothing to delete; otherwise a window asks, while
// the web host writes a trace line and goes on to BORRAR.
void Run::confirmed_deletion() {
    const QIRNA::QlaEntry& q = QIRNA::MOD.QLA.buffer;
    std::string st = "SELECT AMA.CNSAMA FROM AMA WHERE " + period_condition("AMA") +
                     " AND AMA.EMP_SS = " + FNSQLFMT(q.EMP_SS.str()) +
                     " AND AMA.SUCURSAL = " + FNSQLFMT(q.SUCURSAL.str()) +
                     " AND AMA.SERVICIO = " + FNSQLFMT(q.SERVICIO.str());
    if (beneficiary())
        st += " AND AMA.EMPLEADO = " + FNSQLFMT(q.EMPLEADO.str());
    else
        st += filter_condition("AMA.EMPLEADO");
    std::vector<std::int32_t> ids;
    if (!ids_of(AMA, st, AMA.CNSAMA, ids)) return;
    bool found = false;
    for (std::int32_t id : ids) {
        AMA.clear();
        AMA.CNSAMA = id;
        if (!AMA.get(AMA.AMALLAVE0)) continue;
        if (filtered() && !in_queue(AMA.EMPLEADO.str())) continue;
        found = true;
        break;
    }
    if (!found) return;
    if (web()) {
        trace("Vefique porque esta variable AutolIntegrada esta en S " + AUTOLINTEGRADA);
    } else if (!rt::go_on("Existen Datos Liquidados para " + q.EMP_SS.str() + " " +
                              rt::clip(q.SUCURSAL.str()) + " " + q.SERVICIO.str() + " " +
                              q.EMPLEADO.str() + " - Continua?",
                          "Borrar Liquidacion ", rt::Icon::Exclamation, rt::Buttons::OkNo)) {
        return;
    }
    BORRAR();
}

// True when the month's earlier rows are to go: there are some, and from a window the
// person agreed.
bool Run::ask_delete_all() {
    // Three states: -1 not yet decided, 0 refused, 1 agreed. A decided answer is reused, so the
    // question put before the whole-run transaction isn't repeated when BORRAR_TODOS calls again
    // inside it.
    if (delete_all_agreed >= 0) return delete_all_agreed == 1;
    // BOR_AMA at 0 leaves the deletion to the row-by-row pass, so the month isn't even counted.
    if (QIRNA::MOD.BOR_AMA == 0) return false;
    FILTRADO = "SELECT COUNT(*) FROM AMA WHERE " + period_condition("AMA");
    rt::OpenedHere wqbs(WQBS);
    if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return false;
    // The count is a single row; reading on to the end finishes the result and leaves the number
    // in C1.
    while (WQBS.next()) {
    }
    if (rt::to_number(WQBS.C1.str()) <= 0) return false;
    delete_all_agreed =
        web() || rt::go_on("Existen Datos Liquidados - Continua?", "Borrar Liquidacion ",
                           rt::Icon::Exclamation, rt::Buttons::OkNo)
            ? 1
            : 0;
    return delete_all_agreed == 1;
}

// Removes the month's earlier records with one statement instead of record by record, keeping to
// the employee filter when there is one. It does nothing unless ask_delete_all agrees.
void Run::BORRAR_TODOS() {
    trace(" BORRAR_TODOS GLO:BOR_AMA " + rt::num_text(QIRNA::MOD.BOR_AMA));
    if (!ask_delete_all()) return;
    rt::OpenedHere wqbs(WQBS);
    FILTRADO =
        "DELETE FROM AMA WHERE " + period_condition("AMA") + filter_condition("AMA.EMPLEADO");
    trace(" FILTRADO DELETE AMA " + FILTRADO);
    if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return;
    // The connection reports how many rows the last statement changed, so this has to be read
    // before anything else is sent on it.
    QIRNA::MOD.run.deleted += static_cast<long>(rt::thread_connection().changes());
}

// Turns the two alias parameters into the switches kept in QIRNA::MOD. A mode other than N, C or
// SB leaves the switch empty.
void Run::alias_switches() {
    QIRNA::MOD.MNJALIAS = "";
    const std::string mode = up_liquidar(MNJALIAS);
    if (mode == "N") QIRNA::MOD.MNJALIAS = "N";
    if (mode == "C") QIRNA::MOD.MNJALIAS = "C";
    if (mode == "SB") QIRNA::MOD.MNJALIAS = rt::clip(MNJALIAS);
    QIRNA::MOD.VERIFIQUEALIAS = 1;
    // Settling aliases separately overrides the mode, so this test has to come after the mode has
    // been assigned.
    if (up_liquidar(SINALIAS) == "S") {
        QIRNA::MOD.VERIFIQUEALIAS = 0;
        QIRNA::MOD.MNJALIAS = "";
    }
}

// Sorts the service codes into three comma-separated lists by type: S, P and the rest. Types S and
// P also go to QSER with their type. Everything is emptied first, so a second run doesn't append
// to the lists of the one before.
void Run::services() {
    QIRNA::MOD.QSER.free();
    QIRNA::MOD.SERSF = "";
    QIRNA::MOD.SERPE = "";
    QIRNA::MOD.SERRP = "";
    // Adds a comma just between codes: "" and "01" give "01", then "02" gives "01,02". The lists
    // are 20-character fields, so codes and commas together have to fit in that.
    auto append = [](rt::String<20>& list, const std::string& code) {
        const std::string now = rt::clip(list.str());
        list = now.empty() ? code : now + "," + code;
    };
    FILTRADO = "SELECT * FROM SER  ORDER BY SER.SERVICIO";
    if (ERROR_SQL(SER.send_sql(FILTRADO))) return;
    while (SER.next()) {
        yield();
        const std::string code = rt::clip(SER.SERVICIO.str());
        const std::string kind = rt::clip(SER.TIPO.str());
        if (kind == "S")
            append(QIRNA::MOD.SERSF, code);
        else if (kind == "P")
            append(QIRNA::MOD.SERPE, code);
        else
            append(QIRNA::MOD.SERRP, code);
        if (kind == "S" || kind == "P") {
            QIRNA::MOD.QSER.buffer = QIRNA::QserEntry{};
            QIRNA::MOD.QSER.buffer.SERVICIO = code;
            QIRNA::MOD.QSER.buffer.TIPO = kind;
            QIRNA::MOD.QSER.add();
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
}

// Loads the four records the row depends on and leaves them in their buffers for the steps that
// follow. ESV comes first because the keys for SUC and SER are taken from it. The first one
// missing is traced and the row is skipped.
bool Run::read_row_tables() {
    const QIRNA::QlaEntry& q = QIRNA::MOD.QLA.buffer;
    const std::string entity = rt::clip(q.EMP_SS.str()), branch = rt::clip(q.SUCURSAL.str()),
                      service = rt::clip(q.SERVICIO.str());
    ESV.clear();
    ESV.EMP_SS = entity;
    ESV.SUCURSAL = branch;
    ESV.SERVICIO = service;
    if (!ESV.get(ESV.ESVLLAVE)) {
        trace("ESV NO EXISTE  " + entity + branch + service);
        return false;
    }
    ESS.clear();
    ESS.EMP_SS = entity;
    if (!ESS.get(ESS.ESSLLAVE)) {
        trace("ESS NO EXISTE  " + entity);
        return false;
    }
    SUC.clear();
    SUC.SUCURSAL = ESV.SUCURSAL.str();
    if (!SUC.get(SUC.SUCLLAVE)) {
        trace("suc NO EXISTE  " + ESV.SUCURSAL.str());
        return false;
    }
    SER.clear();
    SER.SERVICIO = ESV.SERVICIO.str();
    if (!SER.get(SER.SERLLAVE)) {
        trace("ser NO EXISTE  " + ESV.SERVICIO.str());
        return false;
    }
    return true;
}

// For each selection row it loads the tables, sets the rate, writes the row's records in one
// transaction and then calls AUTO5_17. The queue is read by position, starting at 1.
void Run::rows() {
    GLO.TREG = 0;
    row_number = 0;
    auto& qla = QIRNA::MOD.QLA;
    const long total = qla.records();
    for (long x = 1; x <= total; ++x) {
        // Checked between rows, so a row once begun is finished before the loop stops. The flag
        // set here makes run() skip the final adjustments and roll back its whole-run transaction
        // if there is one.
        if (cancel.asked()) {
            QIRNA::MOD.run.cancelled = true;
            trace(" Beno2:Liquidar cancelada por el usuario: se deshace lo escrito");
            return;
        }
        qla.get(x);
        yield();
        progress(x, total, true);
        trace(" ciclo_lqa x# " + rt::num_text(x) + " qla:emp_ss " + qla.buffer.EMP_SS.str() +
              " qla:servicio " + qla.buffer.SERVICIO.str() + " qla:sucursal " +
              qla.buffer.SUCURSAL.str() + " qla:EMPLEADO " + qla.buffer.EMPLEADO.str());
        if (!read_row_tables()) continue;
        CENTRO = SER.IND_CT == 1 ? 1 : 0;
        // The entity's own rate wins when it is positive; otherwise the service's applies. With
        // ESV.APORTE at 0 and SER.APORTE at 12.5 the row uses 12.5.
        ROW_TARIFA = ESV.APORTE > 0 ? ESV.APORTE : SER.APORTE;
        TARIFA = ROW_TARIFA;
        read_minimum_wage();
        {
            // The row's records written together: one commit instead of one per record.
            rt::Transaction tx(rt::thread_connection(), rt::Transaction::Begin::AtFirstWrite);
            read_row_records();
            // Records still held when a stop or a storage error unwinds the row go with
            // its undone transaction.
            struct HeldRecordsEnd {
                Run& run;
                // Declared after the transaction, so it is destroyed before it: held records are
                // dropped while the transaction object still exists, on the normal way out as well
                // as on an exception.
                ~HeldRecordsEnd() { run.drop_held_records(); }
            } held_records_end{*this};
            // VERNOV tells the two passes apart: 0 while ACTIVOS runs, 1 for NOVE_PORPRD.
            VERNOV = 0;
            ACTIVOS();
            // The pass before may have left DEBUG off for its last employee; it is switched on
            // again so that the lines between the passes are traced when one employee is being
            // followed.
            if (!rt::clip(DEBUGEMP).empty()) DEBUG = 1;
            debug(" VA A ver_nov Despues de do activos LOC:ACTIVOSESE " + rt::num_text(ACTIVOSESE));
            VERNOV = 1;
            NOVE_PORPRD();
            if (!rt::clip(DEBUGEMP).empty()) DEBUG = 1;
            // Held records have to be written before the commit below. The row's working data is
            // then emptied, so the next row doesn't start with this one's.
            add_held_records();
            row_records = RowRecords{};
            if (!tx.commit()) {
                FILTRADO = "COMMIT AMA " + row_text(qla.buffer);
                ERROR_SQL(false);
            }
        }
        debug(" **ANTES Qirna:Auto5_17 ESE:EMPLEADO " + ESE.EMPLEADO.str() + " ESE:SAL_FIJO " +
              rt::num_text(ESE.SAL_FIJO) + " ESE:EMP_SS " + ESE.EMP_SS.str() +
              " GIN:TIPO_PLANILLA " + QIRNA::MOD.GIN.TIPO_PLANILLA.str() + " CAMBIO " +
              rt::num_text(CAMBIO) + " QLA " + row_text(qla.buffer));
        QIRNA::MOD.run.computed.push_back(row_text(qla.buffer));
        // Runs after the row's transaction has closed, with the row still in QLA's buffer.
        QIRNA::AUTO5_17();
        if (DEBUGTIME) {
            const rt::Time now = rt::clock_now();
            trace(" Procesado ess:emp_ss " + ESS.EMP_SS.str() + "  Glo:HraIni " + hms(start) +
                  " HraFIN$ " + hms(now) + " tiempo = " +
                  hms(rt::Time::from_clock_number(now.clock_number() - start.clock_number() + 1)) +
                  " LOC:NroEmp " + rt::num_text(QIRNA::MOD.run.affiliations));
        }
    }
}

// Empties the selection and both views of the employees, so the next run has to be given its rows
// again. The time total follows the same one-based clock numbers as hms.
void Run::end_of_run() {
    QIRNA::MOD.QLA.free();
    WEP.QEMP.free();
    queued.clear();
    GLO.HRAFNL = rt::clock_now();
    GLO.HRATTL =
        rt::Time::from_clock_number(GLO.HRAFNL.clock_number() - GLO.HRAINI.clock_number() + 1);
    if (rt::Window* w = rt::current_window()) w->Display();
    trace(" ------FIN TIEMPO DE Beno2:liquidar Glo:HraIni " + hms(GLO.HRAINI) + " HraFIN$ " +
          hms(GLO.HRAFNL) + " tiempo = " + hms(GLO.HRATTL));
}

// The trace file's size in bytes (0 when it does not exist).
std::uintmax_t trace_size() {
    // With an error code the size query reports a missing file through the variable instead of
    // throwing.
    std::error_code ec;
    const auto n = std::filesystem::file_size(rt::trace_path(), ec);
    return ec ? 0 : n;
}

void Run::show_results() {
    if (web()) return;
    if (QIRNA::MOD.MUESTRAMAU == 1 && !QIRNA::run_messages(QIRNA::MOD.run.CNSRUN).empty())
        BENO2::SLCMAU();
    // Opens the trace file just when it has grown beyond the size noted after the head.
    if (trace_size() > trace_after_head && std::filesystem::exists(rt::trace_path()))
        O_ABRIRARCHIVO(0, rt::trace_path());
}

// Controls the run from start to end: number, parameters, employees, deletions, services, rows,
// adjustments. The outcome goes into QIRNA::MOD.run, which is reset first, so the figures of an
// earlier run are lost here.
void Run::run() {
    QIRNA::RunRecord& record = QIRNA::MOD.run;
    record = QIRNA::RunRecord{};
    record.rows = QIRNA::MOD.QLA.records();
    WEP.PROCESO = kProcess;
    GLO.TREG = 0;
    // The run's number: its warnings in MAU are kept under it.
    {
        // OGENCNS takes its numbering from GLO.MODULO and leaves the number in CNS, so the module
        // is switched to MAU for that call and then put back for the rest of the program.
        const std::string module = GLO.MODULO.str();
        GLO.MODULO = "MAU";
        OGENCNS();
        record.CNSRUN = static_cast<std::int32_t>(CNS.CONSECUTIVO);
        GLO.MODULO = module;
    }
    rt::OpenedHere ama(AMA), esv(ESV), ess(ESS), suc(SUC), ser(SER), wqbs(WQBS), cat(CAT);
    try {
        read_first_parameters();
        read_minimum_wage();
        read_other_parameters();
        GLO.HRAINI = rt::clock_now();
        start = GLO.HRAINI;
        if (!web()) rt::begin_trace_section("Beno2:WinLQ", WEP.USUARIO.clip());
        trace_head();
        if (!web()) trace_after_head = trace_size();
        // From a window the run's writes are one transaction, which the person's Cancel
        // undoes whole; it ends before the results are shown.
        // The month's earlier rows asked about before the transaction, which another writer
        // would otherwise wait on while the person answers.
        delete_all_agreed = -1;
        // Stays empty on the web host or without a window; the deletions and each row then commit
        // by their own transactions, and the tests on it below are skipped.
        std::optional<data::WholeRunTransaction> whole;
        if (!web() && rt::current_window()) {
            ask_delete_all();
            whole.emplace();
            if (!whole->begin(kProcess, "Autoliquidación " + GLO.CIAUSR.clip() + " " +
                                            GLO.ANO.clip() + "-" + GLO.MES.clip())) {
                // A transaction that can't begin ends the run before any record is deleted or
                // created, with the reason shown and the run marked as interrupted.
                record.interrupted = true;
                rt::stop(whole->why());
                return;
            }
        }
        fill_periods();
        // Fills the employee queue before the deletions, which look employees up in it when the
        // run is filtered. Loaded later, BORRAR would find no employee in the queue and pass over
        // the records it should replace.
        CARGARQEMP();
        trace(" records(qla) " + rt::num_text(QIRNA::MOD.QLA.records()));
        register_from_records();
        {
            // Both ways of deleting share one transaction, so the month's earlier records go
            // together or not at all.
            rt::Transaction tx(rt::thread_connection(), rt::Transaction::Begin::AtFirstWrite);
            row_deletions();
            BORRAR_TODOS();
            if (!tx.commit()) {
                FILTRADO = "COMMIT DELETE AMA";
                ERROR_SQL(false);
            }
        }
        if (filtered() && WEP.QEMP.records() == 0) {
            trace(" nO EXISTEN EMPLEADOS PARA PROCESAR ");
            record.ended_early = true;
            // Leaving early still commits, so whatever was done up to here is kept.
            if (whole && !whole->commit()) record.interrupted = true;
            return;
        }
        alias_switches();
        services();
        undeclared_employees();
        rows();
        GLO.TREG = 0;
        // Tracing may have been left on or off by the last employee followed; the adjustments go
        // back to the general setting.
        DEBUG = DEBUG_ALL;
        if (!record.cancelled) {
            debug("ANTES DE actibcama Autol:EmpSSActIbc " + rt::clip(EMPSSACTIBC));
            base_equalisation();
            alias_consolidation();
        }
        if (whole && record.cancelled) {
            // Once the writes are undone, the counts and the lists of employees found would
            // describe records that no longer exist, so they are cleared with them.
            whole->rollback();
            record.created = record.deleted = 0;
            record.undeclared.clear();
            record.misdeclared.clear();
        } else if (whole && !whole->commit()) {
            FILTRADO = "COMMIT";
            ERROR_SQL(false);
            record.interrupted = true;
            record.created = record.deleted = 0;
        }
        end_of_run();
        show_results();
    } catch (const StorageStop&) {
        // Reached by the exception from ERROR_SQL, after the row's transaction and held records
        // have been released by unwinding. end_of_run and show_results are skipped on this path.
        record.interrupted = true;
        trace(" Beno2:Liquidar INTERRUMPIDA por un error de almacenamiento");
    }
}

}  // namespace selfassessment_run

namespace QIRNA {

// Adds a row to the selection unless an equal one is there, and returns whether it was added. Rows
// are kept in order of entity, branch, service and employee, which is the order in which the run
// handles them.
bool add_selection_row(std::string_view entity, std::string_view branch, std::string_view service,
                       std::string_view employee) {
    QlaEntry e;
    e.EMP_SS = rt::clip(entity);
    e.SUCURSAL = rt::clip(branch);
    e.SERVICIO = rt::clip(service);
    e.EMPLEADO = rt::clip(employee);
    // The separator keeps different rows apart: "A" with "BC" and "AB" with "C" would otherwise
    // give the same key.
    auto key = [](const QlaEntry& a) {
        return a.EMP_SS.str() + "|" + a.SUCURSAL.str() + "|" + a.SERVICIO.str() + "|" +
               a.EMPLEADO.str();
    };
    const std::string k = key(e);
    for (const QlaEntry& q : MOD.QLA.entries())
        if (key(q) == k) return false;
    MOD.QLA.buffer = e;
    MOD.QLA.add_sorted([&](const QlaEntry& a, const QlaEntry& b) { return key(a) < key(b); });
    return true;
}

// Holds one listener at a time; a new one replaces the last, and null switches the reports off.
void set_run_progress(void (*listener)(long done, long total)) {
    selfassessment_run::progress_listener = listener;
}

// Stores a warning under the current run's number, so it belongs after run() has obtained CNSRUN.
// Text beyond 100 characters is cut.
void add_message(std::string_view line) {
    rt::OpenedHere mau(MAU);
    MAU.clear();
    MAU.CNSRUN = MOD.run.CNSRUN;
    MAU.RECORD = rt::first_chars(line, 100);
    if (!MAU.add()) rt::stop("ERROR ADD MAU " + rt::error_text() + " MAU " + rt::driver_message());
}

// Returns the run's warnings in the order of their MAU number. A query that can't be sent gives an
// empty list, which callers can't tell from a run without warnings.
std::vector<std::string> run_messages(std::int32_t run) {
    std::vector<std::string> out;
    rt::OpenedHere mau(MAU);
    if (!MAU.send_sql("SELECT * FROM MAU WHERE MAU.CNSRUN = " +
                      FNSQLFMT(static_cast<long long>(run)) + " ORDER BY MAU.CNSMAU"))
        return out;
    while (MAU.next()) out.push_back(MAU.RECORD.clip());
    return out;
}

}  // namespace QIRNA

namespace BENO2 {

void LIQUIDAR() {
    // The run's switches as they stand when it begins, and the rows no run changes (the
    // services, the year's values and tables), read once.
    params::KeptParameters kept;
    rt::KeptTableReads kept_tables;
    // The registers the run reads for every record and never writes (it writes only its
    // records, its messages and its lock's rows), kept for it too: the administrators'
    // settings by branch and service, the branches, the novelties' columns by service, the
    // contributor types and the work centres. They change only in their own windows and
    // the registers' changes, none of them a step of the month; a few rows each. The
    // concepts' variables too, which the payroll keeps whole for its run: the same few
    // variables are asked for every employee.
    rt::KeptReadsHere esv(ESV), suc(SUC), nps(NPS), tcot(TCOT), ctr(CTR), cvr(CVR);
    // On a server each update of a record sends only the fields its step changed (binding
    // every field of the record is most of an update's cost there): while the run lasts
    // its records change only through AMA's buffer (its locks keep the month's other runs
    // and readers out).
    rt::PutChangesOnly changes_only(AMA, rt::thread_connection().postgres());
    // Each record reads the month's movement, novelties and records by employee, which the
    // payroll and earlier runs have just written in bulk: planned on a server by statistics
    // of the tables as they stand, not as they stood before the month. The sums by grouping
    // join the groupings' concepts and, by document, the employees: planned without their
    // statistics (a company just made or loaded), they walked the month's whole movement for
    // every block of employees. A vacation's paying period is summed by its employee, year,
    // month and period: without the period's statistics the server walked the period's key
    // for the employee.
    data::refresh_statistics(rt::thread_connection(),
                             "MLQ (EMPLEADO, ANO, MES, PERIODO, ESTADO, CONCEPTO), "
                             "NVS (ANO, MES, CNSCAT, EMPLEADO, SERVICIO, SUCURSAL, EMP_SS, "
                             "COD_NOVEDAD), AMA (ANO, MES, EMPLEADO, SUCURSAL, SERVICIO, EMP_SS), "
                             "CAD (AGRUPACION, CONCEPTO), EMP (EMPLEADO, DOCTO_IDENT)");
    // A fresh Run for each call, so its counters, sets and switches start anew. The objects
    // declared above stay in force until run() returns and are released after it.
    selfassessment_run::Run{}.run();
}

}  // namespace BENO2
