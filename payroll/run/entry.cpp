// The payroll run's entry: the argument, the run switches, the period, the payroll type
// and class, and the routines every step uses to end the run, report a failed statement
// and keep the host's window up to date.
#include <functional>
#include <string>

#include "common/bram.h"
#include "common/surcharges.h"
#include "data/globals.h"
#include "data/lock_words.h"
#include "data/tables/apec.h"
#include "data/tables/cnm.h"
#include "data/tables/cpr.h"
#include "data/tables/cvr.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/hsl.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "data/tables/mgl.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/nom.h"
#include "data/tables/nvn.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "data/tables/tva.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/contract_checks.h"
#include "payroll/integral_salary.h"
#include "payroll/missing_contributions.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "payroll/unpaid_records.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "runtime/ui.h"

// Runs one payroll computation and keeps what it found for the host to read afterwards. O_LQD
// empties the results of the run before, builds a Run on last_report and calls its run(), which
// reads the switches, loads the period, takes the run lock, refuses a closed period and only then
// starts the employee cycles. The reporting routines fill file-level lists and take employee,
// concept and day from the shared EMP and GLO buffers unless told otherwise. PROCEDURERETURN ends
// a run by throwing RunReturn, caught in O_LQD, so a finished run and a refused one leave the same
// way and differ in the report's fields.
RuvakModule RUVAK::MOD;
const rt::KeptPerRun kept_ruvak_mod(RUVAK::MOD);

// Assigns a fresh group instead of resetting members one by one, so a member added to PrsGroup
// later is reset here too.
void RUVAK::clear_average_group() {
    MOD.LOCGRPPRS = PrsGroup{};
}

namespace {

// Handed to the Run in O_LQD and read there again once that Run is gone, so it has to outlive it.
// last_run() gives out a reference, and the next O_LQD overwrites what that reference shows.
RUVAK::RunReport last_report;
const rt::KeptPerRun kept_last_report(last_report);
// This list and the three after it are emptied when a run starts, not when it ends, so the host
// can read them between runs. The accessors return references: copy the contents to keep them past
// the next O_LQD.
std::vector<RUVAK::MissingContribution> missing_last_run;
const rt::KeptPerRun kept_missing_last_run(missing_last_run);
std::vector<RUVAK::UnpaidRecord> unpaid_last_run;
const rt::KeptPerRun kept_unpaid_last_run(unpaid_last_run);
std::vector<contract_guard::Breach> breaches_last_run;
const rt::KeptPerRun kept_breaches_last_run(breaches_last_run);
std::vector<RUVAK::RunFinding> findings_last_run;
const rt::KeptPerRun kept_findings_last_run(findings_last_run);
// May be empty: Run::refresh_window tests it before the call, so a host without a window need not
// set one.
std::function<void()> window_refresh;
// Points at a local of O_LQD, so it is valid only while Run::run is on the stack; O_LQD sets it
// back to null on both ways out.
payroll_run::Run* running = nullptr;
const rt::KeptPerRun kept_running(running);

// Codes and switches are compared through this, so "s" and "S" choose the same branch.
std::string up_run_entry(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// A switch read through the named parameters, created with its default when missing.
std::string sw(const char* key, const char* type, const char* def, const char* description) {
    // LEERVSV takes description and type before the default, another order than this function's
    // own parameters. All of them are character pointers, so a swapped pair would still compile.
    return LEERVSV(key, 0, description, type, def);
}
std::int32_t sw_long(const char* key, const char* type, const char* def, const char* description) {
    // The default is text and takes the same path as a stored value: "90" becomes a number, then a
    // whole number, then 32 bits.
    return static_cast<std::int32_t>(rt::to_whole(rt::to_number(sw(key, type, def, description))));
}
std::uint8_t sw_byte(const char* key, const char* type, const char* def, const char* description) {
    // Same path as sw_long but into 8 bits, so the parameter has to lie between 0 and 255 to
    // arrive whole.
    return static_cast<std::uint8_t>(rt::to_whole(rt::to_number(sw(key, type, def, description))));
}
// A carrier of n characters keeps the first n.
std::string cut(const std::string& s, std::size_t n) {
    return rt::fit_at_most(s, n);
}

}  // namespace

namespace RUVAK {
const RunReport& last_run() {
    return last_report;
}
void set_window_refresh(std::function<void()> refresh) {
    window_refresh = std::move(refresh);
}
const std::vector<MissingContribution>& missing_contributions() {
    return missing_last_run;
}
const std::vector<UnpaidRecord>& unpaid_records() {
    return unpaid_last_run;
}
const std::vector<contract_guard::Breach>& contract_breaches() {
    return breaches_last_run;
}
// Adds without looking for an equal entry, unlike the other lists: a breach noted twice is stored,
// traced and counted twice.
void note_contract_breach(const contract_guard::Breach& b) {
    breaches_last_run.push_back(b);
    trace_line("GUARDA DEL CONTRATO " + b.text());
    rt::count_failure();
}
namespace {
// Shared by the failure and the notice form. The employee comes from the EMP buffer, so it must
// still hold the person whose record went unpaid.
void note_unpaid(std::string_view record, std::string_view why, bool notice) {
    const std::string employee = EMP.EMPLEADO.clip();
    for (const UnpaidRecord& u : unpaid_last_run) {
        // The first entry for an employee and record stands, with its reason and its notice mark;
        // a repeat is neither traced nor counted, even if its reason differs.
        if (u.employee == employee && u.record == record) return;
    }
    unpaid_last_run.push_back({employee, std::string(record), std::string(why), notice});
    trace_line("Empleado " + employee + ": " + std::string(record) + " no se pagó, " +
               std::string(why) + (notice ? " (aviso)" : ""));
    // A notice is listed and traced with " (aviso)" but does not add to the run's failures.
    if (!notice) rt::count_failure();
}
}  // namespace
void report_unpaid_record(std::string_view record, std::string_view why) {
    note_unpaid(record, why, false);
}
void report_unpaid_notice(std::string_view record, std::string_view why) {
    note_unpaid(record, why, true);
}
const std::vector<RunFinding>& run_findings() {
    return findings_last_run;
}
namespace {
// The finding noted and traced (unless its own line is in the trace already), once per
// employee, concept, day and words.
bool note_finding(std::string_view employee, std::string_view concept_code, rt::Date date,
                  std::string_view why, bool traced = true) {
    // Clipped before the comparison, because callers pass both clipped text and the raw str() of a
    // buffer; otherwise the same finding could be stored twice with different padding.
    RunFinding f{rt::clip(employee), rt::clip(concept_code), date, rt::clip(why)};
    for (const RunFinding& g : findings_last_run) {
        // All four fields have to match: the same words for the same employee and concept on
        // another day make a new finding.
        if (g.employee == f.employee && g.concept_code == f.concept_code && g.date == f.date &&
            g.why == f.why)
            return false;
    }
    if (!traced) {
        findings_last_run.push_back(std::move(f));
        return true;
    }
    // Empty parts are left out. Employee 120, concept 45, no date and the words "sin base" give
    // "FALLA empleado 120 concepto 45: sin base".
    std::string line = "FALLA";
    if (!f.employee.empty()) line += " empleado " + f.employee;
    if (!f.concept_code.empty()) line += " concepto " + f.concept_code;
    if (f.date) line += " del " + rt::format_date(f.date, "@D6");
    trace_line(line + ": " + f.why);
    findings_last_run.push_back(std::move(f));
    return true;
}
// A failure a shared library counted during the run, named in its own words: of the employee
// and concept in course (no concept outside an employee's computation). The library traced it
// in its own line.
void name_counted_failure(std::string_view why) {
    const std::string employee = EMP.EMPLEADO.clip();
    // Stored untraced and without count_failure, since the library has done both already. With no
    // employee in EMP the concept is passed empty, so a code left in the GLO.TAB_C buffer is not
    // blamed.
    note_finding(employee, employee.empty() ? std::string() : GLO.TAB_C.buffer.CONCEPTO.clip(),
                 GLO.F_INICIAL, why, false);
}
}  // namespace
void report_run_failure(std::string_view employee, std::string_view concept_code, rt::Date date,
                        std::string_view why) {
    // Counted whether or not it was named before: each is a failure of the run.
    note_finding(employee, concept_code, date, why);
    rt::count_failure();
}
// Fills employee, concept and day from the shared buffers. When the failure belongs to another
// record than the one they hold, call the longer form.
void report_run_failure(std::string_view why) {
    report_run_failure(EMP.EMPLEADO.str(), GLO.TAB_C.buffer.CONCEPTO.str(), GLO.F_INICIAL, why);
}
// The finding is stored before rt::stop, so it is kept even if the stop does not come back.
// Callers must also be ready for a return: ERROR_SQL and load_period_type_and_class both have code
// that goes on after this call.
void stop_named(std::string_view employee, std::string_view concept_code, std::string_view why,
                std::string_view stop_text) {
    note_finding(employee, concept_code, GLO.F_INICIAL, why);
    rt::stop(stop_text);
}
void stop_named(std::string_view why, std::string_view stop_text) {
    stop_named(EMP.EMPLEADO.str(), GLO.TAB_C.buffer.CONCEPTO.str(), why, stop_text);
}
void report_missing_contribution(std::string_view concept_code, std::string_view missing) {
    const std::string employee = EMP.EMPLEADO.clip();
    const std::string code = rt::clip(concept_code);
    // One entry per employee and concept, whatever is missing: a second call for the same pair
    // with another text is dropped and not counted.
    for (const MissingContribution& m : missing_last_run) {
        if (m.employee == employee && m.concept_code == code) return;
    }
    missing_last_run.push_back({employee, code, std::string(missing)});
    trace_line("Empleado " + employee + " concepto " + code + ": aporte no liquidado, " +
               std::string(missing));
    rt::count_failure();
}
}  // namespace RUVAK

// Returns nothing; the outcome is read from last_run() and the lists. An exception other than
// RunReturn goes on to the caller, and the storage check at the end is then skipped.
void O_LQD(std::string_view argument) {
    last_report = RUVAK::RunReport{};
    missing_last_run.clear();
    unpaid_last_run.clear();
    breaches_last_run.clear();
    findings_last_run.clear();
    RUVAK::clear_integral_shortfalls();
    // Without this a storage error left from an earlier run would make the check at the end mark
    // this one as interrupted.
    rt::clear_storage_failure();
    bool storage = false;
    {
        // Each failure the libraries count and name while the run lasts is the run's own.
        const rt::ListeningToFailures listening(&RUVAK::name_counted_failure);
        // Declared after the listener and so destroyed before it: a failure counted while the Run
        // is torn down and its lock released still reaches name_counted_failure.
        payroll_run::Run run(last_report);
        running = &run;
        try {
            // A successful run also ends with RunReturn, since run() finishes in PROCEDURERETURN;
            // that is why its handler is empty and does not mean a failure.
            run.run(argument);
        } catch (const payroll_run::RunReturn&) {
        } catch (...) {
            // Needed besides the assignment further down, which the rethrow skips: current_run()
            // would otherwise go on returning a destroyed Run.
            running = nullptr;
            throw;
        }
        running = nullptr;
        // Seen before the lock is released: a release that fails loses no result.
        storage = rt::storage_failed();
    }
    // A storage error anywhere in the run (the selection, the clean-up): not done.
    if (storage && !last_report.interrupted) {
        last_report.interrupted = true;
        // Overrides the mark set at the end of run(): the steps may all have been passed although
        // a write failed on the way.
        last_report.completed = false;
        const std::string text =
            "LIQUIDACION INTERRUMPIDA: error de almacenamiento: " + rt::storage_failure();
        // A reason given by an earlier step is kept; the storage text still goes to the trace.
        if (last_report.end_reason.empty()) last_report.end_reason = text;
        trace_line(text);
        rt::count_failure();
    }
}

namespace payroll_run {

// Null when no run is in course, so callers have to test it.
Run* current_run() {
    return running;
}

bool Run::debugging() const {
    return DEBUG;
}

// Tests the switch itself, but the text is built before the call. Callers with long texts
// therefore ask debugging() first.
void Run::debug(const std::string& text) const {
    if (debugging()) trace_line(text);
}

void Run::refresh_window() const {
    if (window_refresh) window_refresh();
}

// Takes the employee from the EMP buffer, so it must be called before the next employee is read.
void Run::pass_over(const std::string& reason) {
    report.passed_over.push_back({EMP.EMPLEADO.clip(), reason});
}

// Does not come back: the exception leaves every step in between up to O_LQD, so statements after
// a call to it are not reached.
void Run::PROCEDURERETURN() {
    if (DEBUG) trace_line(" Glo:DscCPT " + GLO.DSCCPT.str() + " RETURN");
    // The progress text serves as the reason only when no step gave one and the run did not
    // complete. A user who declines the pending batches ends up with "Proceso no Continuado
    // iniciando" this way.
    if (report.end_reason.empty() && !report.completed) report.end_reason = GLO.DSCCPT.clip();
    throw RunReturn{};
}

// The vector entries are what CLOSE_ lets go of by emptying it. A run that ends early does not
// reach CLOSE_ and leaves them to the destruction of the Run.
void Run::OPEN_() {
    relations.push_back(std::make_unique<rt::OpenedHere>(MEFT));
    relations.push_back(std::make_unique<rt::OpenedHere>(APEC));
}

void Run::CLOSE_() {
    relations.clear();
}

// Builds the comma-separated list that run() shows in its question. With "A" in MENSAJE and "B" in
// ENVIOM the result is "A, B"; with MENSAJE empty it is "B", without a leading comma.
void Run::MENSAJE_() {
    if (!rt::clip(MENSAJE).empty()) {
        MENSAJE = rt::clip(MENSAJE) + ", " + rt::clip(ENVIOM);
    } else {
        MENSAJE = rt::clip(ENVIOM);
    }
}

// Takes the success of a statement and returns the opposite: true means it failed. Except for a
// storage error, control can come back after a failure, so the caller has to act on the result.
bool Run::ERROR_SQL(bool ok) {
    bool failed = !ok;
    // A storage error stops the run at once, without a question: going on writes nothing.
    if (failed && rt::storage_failed()) {
        // Traced before the stop, because the trace lines further down are not reached in this
        // case.
        trace_line(" ERROR " + rt::error_text() + " " + rt::driver_message() + " " +
                   rt::clip(FILTRADO));
        stop_for_storage(unit_pos);
    }
    if (failed) {
        std::string text =
            " ERROR " + rt::error_text() + " " + rt::driver_message() + " " + rt::clip(FILTRADO);
        // This wording goes into the finding and leaves out the statement's text, which the trace
        // line carries. The driver's message is added in brackets only when there is one.
        const std::string why =
            "falló una consulta de la liquidación: " + rt::error_text() +
            (rt::driver_message().empty() ? "" : " (" + rt::driver_message() + ")");
        // The web host gets a trace line and a counted finding in place of a stop. In both
        // branches the concept is passed empty, as the failure belongs to the statement and not to
        // the concept in the buffer.
        if (is_web_host()) {
            trace_line(text);
            RUVAK::report_run_failure(EMP.EMPLEADO.str(), "", GLO.F_INICIAL, why);
        } else {
            rt::set_clipboard(GLO.FILTRADO.clip());
            RUVAK::stop_named(EMP.EMPLEADO.str(), "", why, text);
            trace_line(text);
        }
        trace_line(" FILTRO EMP  " + rt::clip(FILTROEMP));
        trace_line(" FILTRO OTRO  " + rt::clip(FILTRADOOTRO));
    }
    // With the switch on, the filters are traced for statements that succeeded as well.
    if (DEBUG) {
        trace_line(" FILTRO SQL  " + rt::clip(FILTRADO));
        trace_line(" FILTRO EMP  " + rt::clip(FILTROEMP));
        trace_line(" FILTRO OTRO  " + rt::clip(FILTRADOOTRO));
    }
    return failed;
}

// For failures that leave nothing to go on with. It ends in PROCEDURERETURN on both hosts, so a
// caller needs no return after it.
void Run::end_with_failure(const std::string& text) {
    // A statement refused because the storage failed (a full disk, a lost connection) is the
    // storage error, whichever step met it: the run is interrupted and says who is left.
    if (rt::storage_failed()) stop_for_storage(unit_pos);
    if (is_web_host()) {
        trace_line(text);
        rt::count_failure();
    } else {
        rt::stop(text);
        trace_line(text);
    }
    // Set before the refresh, so the window's routine finds the new text. With end_reason filled
    // as well, PROCEDURERETURN leaves the reason alone.
    GLO.DSCCPT = text;
    report.end_reason = text;
    refresh_window();
    PROCEDURERETURN();
}

// Returns only with the lock taken; the other outcomes end the run. Type, class, year, month and
// period in GLO must be final by now, since the scope is built from them.
void Run::take_run_lock() {
    // A storage error before (a parameter that could not be stored): nothing is deleted.
    if (rt::storage_failed()) stop_for_storage(0);
    // Built again right before FILTRADO is handed to the lock, so the lock goes by the run's own
    // employee filter and not by a text left there by a step in between.
    ARMA_FILTROEMP();
    const std::string scope = data::payroll_scope(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                                  GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip());
    const auto outcome = run_lock.take(rt::thread_connection(), "O_lqd", scope, WEP.USUARIO.clip(),
                                       rt::clip(FILTRADO));
    if (outcome == data::RunLock::Outcome::Taken) return;
    // A lock that could not be taken because the storage failed ends as a storage error, not as a
    // refusal.
    if (rt::storage_failed()) stop_for_storage(0);
    std::string text;
    // Held means that the other process shares employees with this run. The message names that
    // process, the number of shared employees and its holder, so the user can wait or choose other
    // employees.
    if (outcome == data::RunLock::Outcome::Held) {
        const data::RunLockHolder& h = run_lock.holder();
        // Named by what holds them: another payroll run or an import of the period's rows,
        // or any other run (a closing) by its own name.
        std::string other;
        if (h.process == "O_lqd") {
            other = "otra liquidación de " + data::scope_words(scope).words;
        } else if (h.process == data::kImportProcess) {
            other = "una importación de datos de " + data::scope_words(scope).words;
        } else {
            other = data::process_named(h.process);
        }
        text = "LIQUIDACION NO REALIZADA: " + other + " está en curso con " +
               std::to_string(h.shared) + " de sus empleados (" + data::holder_text(h) + "); " +
               data::wait_advice(h) + " o liquide otros empleados";
    } else {
        text = "LIQUIDACION NO REALIZADA: no se pudo tomar el bloqueo de la liquidación: " +
               run_lock.why();
    }
    // Refused at once, without a question: there is nothing to go on with.
    trace_line(text);
    rt::count_failure();
    // Tells this end apart from a run that failed on its way: no employee was computed and none of
    // the period's results were deleted.
    report.refused = true;
    GLO.DSCCPT = text;
    report.end_reason = text;
    refresh_window();
    PROCEDURERETURN();
}

void Run::refuse_closed_period() {
    // Read again under the lock: a closing that ended before the lock was taken has left
    // the period closed, and its accumulations would no longer match its movement.
    const rt::RecordSnapshot period = CPR.snapshot();
    // Worked out before the restore, because ESTADO has to come from the row just read. A row that
    // is not found counts as not closed; a row with a non-blank ESTADO counts as closed, whatever
    // the mark is.
    const bool closed = fetch_period_row(rt::clip(TIPO), rt::clip(CLASE), rt::clip(ANO),
                                         rt::clip(MES), rt::clip(PRD)) &&
                        !CPR.ESTADO.blank();
    CPR.restore(period);
    if (!closed) return;
    const std::string text = "LIQUIDACION NO REALIZADA: el periodo " + rt::clip(TIPO) + "/" +
                             rt::clip(CLASE) + " " + rt::clip(ANO) + "-" + rt::clip(MES) + "-" +
                             rt::clip(PRD) +
                             " está cerrado; para liquidarlo de nuevo reábralo con "
                             "close-payroll --reabrir";
    trace_line(text);
    rt::count_failure();
    report.refused = true;
    // Set besides refused, so the host can tell a period that needs reopening from employees held
    // by another run.
    report.closed_period = true;
    GLO.DSCCPT = text;
    report.end_reason = text;
    refresh_window();
    PROCEDURERETURN();
}

// Called before the start line is traced. DEBUG is not among these switches, so the debug lines
// follow the parameter only after read_switches_5_to_66.
void Run::read_switches_1_to_4() {
    LIQ_DEBUGTIME = sw_byte("Liq:DebugTime", "Numerica", "0",
                            "Debug para ver tiempos en liquidacion Periodica ");
    LIQ_DEBUGTIME2 = sw_byte("Liq:DebugTime2", "Numerica", "0",
                             "Debug para ver tiempos en liquidacion Periodica ");
    LIQ_DNHFIJA = cut(sw("Liq:DNHFija", "Alfanumerica", "", "Manejar DNH Fija"), 4);
    LIQ_DNHREEM = cut(sw("Liq:DNHReem", "Alfanumerica", "", "DNH a Reemplazar"), 4);
}

// Reading can also write, since a missing parameter is created with its default; take_run_lock
// begins by checking that no such write failed. Changing a key here starts a new parameter and
// leaves the value stored under the old one unread.
void Run::read_switches_5_to_66() {
    CTLANTG = cut(sw("Lqe:CtlAntg", "Alfanumerica", "N", "Controlar fecha de Antiguedad"), 1);
    LQE_NORMAL = cut(sw("Lqe:Normal", "Alfanumerica", "N", "Permitir hacer liq normal"), 1);
    LIQNORMAL = cut(
        sw("LiqNormal", "Alfanumerica", "S", "Hacer liquidacion normal para valores reportados"),
        1);
    SOLOLQD =
        cut(sw("lqd:SoloLqd", "Alfanumerica", "S", "Controlar novedades de envio definitivas"), 1);
    CTLVCMTCTR =
        cut(sw("liq:CtlVcmtCtr", "Alfanumerica", "N", "Control de Vencimiento de Contratos"), 1);
    MNJALIAS = cut(sw("liq:MnjAlias", "Alfanumerica", "", "Manejo de Alias"), 1);
    ROTADIAS = cut(sw("Bolti:RotaDias", "Alfanumerica", "", "Rotacion de Dias"), 20);
    CARGAACU = cut(sw("liq:CargaAcu", "Alfanumerica", "S", "Cargar Acumulados"), 1);
    CARGADNH = cut(sw("liq:CargaDNH", "Alfanumerica", "S", "Cargar Dias No Habiles"), 1);
    CARGACVR = cut(sw("FUMAL:CargaCVR", "Alfanumerica", "S", "Carga el CVR en la ventana"), 1);
    CTLFNVN =
        cut(sw("liq:CtlFNvn", "Alfanumerica", "N", "Control de Fechas de Novedades Si-S,No-N"), 1);
    CTLJORN = cut(sw("Liq:CtlJorn", "Alfanumerica", "N", "Control de Jornadas laborales"), 1);
    DEBUG = sw_byte("Liq:Debug", "Numerica", "0", "Visualizador O_LQD");
    MNJANTICIPO =
        cut(sw("Liq:Anticipos", "Alfanumerica", "", "Nomina con generacion de Anticipos"), 4);
    PROMARTIMET =
        cut(sw("Liq:MnjPromarit", "Alfanumerica", "", "Nomina con Manejo Promedio Aritmetico"), 4);
    // The fields of GLO and MOD are given the whole text; the cut to a fixed width is applied to
    // the Run's own strings.
    GLO.VAC31 = sw("VAC:DIA31", "Alfanumerica", "",
                   "Manejo dia 31 1-Nose cuenta y no se paga 3-Se cuenta y NOse paga");
    RUVAK::MOD.VERIFICAVAC =
        sw("Liq:VerificaVac", "Alfanumerica", "", "Verifica Vacaciones por pagos anticipados ");
    DIASVCMTCTR = sw_long("liq:DiasVcmtCtr", "Numerica", "0",
                          "Dias para Control de Vencimiento de Contratos");
    CTLVCMTCTRANT = cut(sw("liq:CtlVcmtCtrAnt", "Alfanumerica", "N",
                           "Control de Vencimiento de Contratos Anteriores"),
                        4);
    RUVAK::MOD.CPAGPERVAC =
        sw("liq:CPagPerVAC", "Alfanumerica", "N", "Condicionador Pago Periodo Vacaciones");
    // The default is looked up and not written here. The temporary string behind c_str() lives
    // until the end of the whole statement, long enough for sw to use it.
    CTROLRET =
        cut(sw("liq:CtrolRet", "Alfanumerica", standard_parameter_value("liq:CtrolRet").c_str(),
               "Control de Retirados sin LQE"),
            4);
    ENVIOLQE = cut(sw("Lqe:EnvioDistr", "Alfanumerica", "",
                      "Envios para Distribucion de Liquidaciones Defintivas"),
                   2);
    SALDOROJO = cut(sw("Liq:SaldoRojo", "Alfanumerica", "", "Manejar Saldo en Rojo"), 4);
    DISTRIBUIRHSL =
        cut(sw("Liq:distribuirhsl", "Alfanumerica", "", "Distrubuir por el hsl SUVERNA"), 4);
    CPAGPERADC =
        cut(sw("liq:CPagPerAdc", "Alfanumerica", "N", "Condicionador Pago Periodo Adicional"), 5);
    CPAGPERNOR =
        cut(sw("liq:CPagPerNorm", "Alfanumerica", "N", "Condicionador Pago Periodo Normal"), 5);
    REVDRTV = cut(sw("Liq:RevDTRV", "Alfanumerica", "N", "Revisa cambio en el DTRV"), 5);
    ESTRUCDTRV = cut(
        sw("Liq:EstrucDTRV", "Alfanumerica", "", "Estructura par Revisa cambios en el DTRV"), 20);
    REDONDEO =
        cut(sw("Liq:Redondeo", "Alfanumerica", "", "Reondeo por Defecto en la liquidacion "), 4);
    DESCMIN = cut(
        sw("Liq:DescMin", "Alfanumerica", "N", "Tipo de Descuento minimo P - Promedio Neto "), 4);
    ORIGBASPEN =
        cut(sw("Liq:OrigBasPen", "Alfanumerica", "N", "Manejar basico pendiente de la nomina "), 5);
    F_LIQNVN = cut(sw("Liq:F_LIQNVN", "Alfanumerica", "N", "Fecha liquidacion = fecha novedad"), 5);
    AFECTANVN =
        cut(sw("Liq:AfectaNVN", "Alfanumerica", "N", "Novedades Afecta la horas del NVN"), 5);
    LIMITERETIRO = sw_long("DEMLA:limiteRetiro", "Numerica", "90",
                           "Dias Limites para Retiro para Provisiones/Parafiscales ");
    VALIDACPTSS = cut(sw("Liq:ValidaCpTSS", "Alfanumerica", "LQ67S",
                         "Politica Para Validar Conceptos de Segurudad Social"),
                      20);
    WEXA_REMISION = cut(sw("Wexa:Remision", "Alfanumerica", "ADC_PALTEN",
                           "REMISION Para permitir Liquidar Retirados POR propinas "),
                        20);
    PRS_AGRUPEMPMD = cut(
        sw("Prs:AgrupEMPMD", "Alfanumerica", "", "Agrupacion de Conceptos para salarios tipo D"),
        20);
    PRS_AGRUPEMPMM = cut(
        sw("Prs:AgrupEMPMM", "Alfanumerica", "", "Agrupacion de Conceptos para salarios tipo M"),
        20);
    LIQ_RESTINC = cut(sw("Liq:RestInc", "Alfanumerica", "N", "Restricción de Incapacitados "), 4);
    EMPXCONTR = cut(sw("EmpXCont", "Alfanumerica", "N", "Empleado por Contrato"), 4);
    MANDESCMIN = cut(sw("Liq:ManDescMin", "Alfanumerica", "", "Maneja descuento minimo"), 5);
    ENVIOPRO = cut(sw("DEST:EnvioProc", "Alfanumerica", "", "Envio a Procesar"), 2);
    FECTIEMPO = cut(sw("Liq:FecTiempo", "Alfanumerica", "N", "Liquida Domingos fecha tiempos"), 5);
    LIQ_CICLOXESTADO = cut(sw("Liq:CicloxEstado", "Alfanumerica", "S",
                              "Liquida MEPLEADOS en 2 ciclos separado Activos y Rerirados "),
                           5);
    // One parameter per payroll type and class: type Q with class 1 reads "Liq:CajaCFFQ1". Both
    // codes must therefore be in GLO, already clipped, before the switches are read.
    std::string caja = "Liq:CajaCFF" + rt::clip(GLO.TIPO_NOM.str()) + rt::clip(GLO.CLASE_NOM.str());
    LIQ_CAJACFF = cut(
        sw(caja.c_str(), "Alfanumerica", "N", "Liquida TABAJADORES  en CAJA DE COMPENSACION "), 5);
    NVN_CTRLENVIOLQE = cut(sw("Nvn:CtrlEnvioLQE", "Alfanumerica", "",
                              "Controlar Envio de Liquidaciones Defintivas para Ret 2"),
                           5);
    RUVAK::MOD.CARGARAPE = sw("Liq:CargarAPE", "Alfanumerica", "N", "Cargar ausencia en memoria");
    RUVAK::MOD.CARGARINE =
        sw("Liq:CargarINE", "Alfanumerica", "N", "Cargar Incapacidad en memoria");
    RUVAK::MOD.CARGARVAC = sw("Liq:CargarVAC", "Alfanumerica", "N", "Cargar Vacacones en memoria");
    FORMATF = cut(
        sw("Sys:FormatFecha", "Alfanumerica", "@D12", "Formato Fecha Mssql=@D12 Oracle=@D10"), 11);
    LIQ_PRDVRSINNVN =
        cut(sw("LIQ:PrdVRSinNVN", "Alfanumerica", "N", "Liquida Periodo Valores Rep sin NVN"), 5);
    // Kept as an alphanumeric parameter but converted by sw_long, like the one after it, so the
    // stored text has to be a number.
    LIQ_TOPEHEDIA = sw_long("LIQ:TOPEHEDIA", "Alfanumerica", "0", "Tope HE por Dia");
    LIQ_TOPEHEPRD = sw_long("LIQ:TOPEHEPRD", "Alfanumerica", "0", "Tope HE por Periodo");
    LIQ_CARGARAXE = cut(sw("LIQ:CARGARAXE", "Alfanumerica", "N", "Carga Auxilios"), 5);
    LIQ_FACTORJORNADA =
        cut(sw("LIQ:FactorJornada", "Alfanumerica", "S",
               "Verificar para el calculo del salario por hora de jornada parcial "),
            5);
    LIQ_ANTICIPAAUS = cut(sw("Liq:AnticipaAus", "Alfanumerica", "N", "Anticipa Ausencia"), 5);
    // Not passed through to_whole, unlike the sw_long switches, so a day of 7.5 hours is not made
    // whole at this step.
    SYS_TNMHRS_JOR =
        rt::to_number(sw("Sys:TNMHrs_JOR", "Numerica", "8", "Horas por Dia para Jornada parcial"));
    LIQ_CTROLVACDIN =
        cut(sw("Liq:CtrolVacDin", "Alfanumerica", "N", "Ctrol Vacaciones en dinero"), 4);
    LIQ_REVAPEANT =
        cut(sw("Liq:RevAPEAnt", "Alfanumerica", "N", "Revisa APE anteriores Domingo"), 4);
    LIQ_CARGARCPRESP =
        cut(sw("Liq:CargarCPREsp", "Alfanumerica", "N", "Cargar CPR para liquidación especial"), 4);
    RUVAK::MOD.SUMA31 = sw("APE:Suma31", "Alfanumerica", "S", "Suma dia 31 en Ausencias");
    LIQ_CARGARVAC_AUX =
        cut(sw("Liq:CargarVAC_AUX", "Alfanumerica", "N", "Cargar Vacacones para Auxilios"), 4);
}

// Fills CPR, TNM, CNM and NOM from the codes in GLO. It runs a second time for run types V and D,
// so it clears each of the last three records before its lookup and does not count on being the
// first call.
void Run::load_period_type_and_class() {
    // Comes first because put_working_time needs the start date in CPR.
    fetch_current_period();
    TNM.clear();
    TNM.TIPO_NOM = GLO.TIPO_NOM.str();
    if (!TNM.get(TNM.TNMLLAVE)) {
        // The failed lookup leaves the key in the record. It is cleared so that, if the stop lets
        // the run go on, an unknown type does not look like a loaded one.
        TNM.clear();
        RUVAK::stop_named(
            "", "", "el tipo de nómina " + GLO.TIPO_NOM.clip() + " no existe (tabla TNM)", "TNM");
    }
    // The hours of the month and of the day of the law in force when the period begins.
    surcharges::put_working_time(CPR.F_INI);
    // Copied after put_working_time, so it keeps the day's hours as they stand for the start of
    // the period.
    TNMHRS_DIAORIG = TNM.HRS_DIA;
    CNM.clear();
    CNM.CLASE_NOM = GLO.CLASE_NOM.str();
    if (!CNM.get(CNM.CNMLLAVE)) {
        CNM.clear();
        RUVAK::stop_named(
            "", "", "la clase de nómina " + GLO.CLASE_NOM.clip() + " no existe (tabla CNM)", "CNM");
    }
    // The payroll of the type and class: its currency and rate type for the route.
    NOM.clear();
    NOM.TIPO_NOM = GLO.TIPO_NOM.str();
    NOM.CLASE_NOM = GLO.CLASE_NOM.str();
    // Unlike the type and the class, a missing payroll row is no failure: the record is left empty
    // and the run goes on.
    if (!NOM.get(NOM.NOMLLAVE)) NOM.clear();
}

// The order of the steps matters: the switches come before the steps that test them, the final
// period before the lock, and the lock before results are deleted. It leaves by exception even on
// success.
void Run::run(std::string_view argument) {
    for (rt::Table* t :
         std::initializer_list<rt::Table*>{&EMP, &CPR, &TNM, &CNM, &NOM, &MLQ, &MGL, &MSP, &HSL,
                                           &VAC, &LQE, &TVA, &CVR, &NVN, &VSY, &EMPC}) {
        // Held apart from the relations of OPEN_: CLOSE_ does not touch these, so they last until
        // the Run itself is destroyed.
        opened.push_back(std::make_unique<rt::OpenedHere>(*t));
    }
    // Run variables.
    GLO.NMBEMP = "Inicio Liquidacion";
    refresh_window();
    // MOD outlives the Run, so what an earlier run left in these fields is reset before the first
    // step uses them.
    RUVAK::MOD.PRCRESTAN = 0;
    RUVAK::MOD.OTRAMND = 0;
    RUVAK::MOD.QCPR1.free();
    OPEN_();
    // The argument: keyword, lower and upper bound, 20 characters each.
    WEP.PROCESO = "O_lqd";
    std::string arg(argument);
    // Positions count from 1: the keyword takes 1 to 20, the lower bound 21 to 40 and the upper
    // bound 41 to 60. A caller must pad the first two parts, or the later ones shift.
    GLO.CLASIFICA = rt::fit_fixed(rt::sub(arg, 1, 20), 20);
    GLO.DESDE = rt::fit_fixed(rt::sub(arg, 21, 20), 20);
    GLO.HASTA = rt::fit_fixed(rt::sub(arg, 41, 20), 20);
    GLO.TIPO_NOM = GLO.TIPO_NOM.clip();
    GLO.CLASE_NOM = GLO.CLASE_NOM.clip();
    // Done before check_classification, so an argument without a keyword is judged as "NO" and not
    // as an empty one.
    if (up_run_entry(GLO.CLASIFICA.str()).empty()) GLO.CLASIFICA = "NO";
    // A keyword the filter does not know, or a web filter that is not a list of known
    // ranges, would leave the statements of the selection and of the clean-up incomplete
    // or open to whatever text it holds: refused before any statement runs.
    std::string why;
    if (!check_classification(why)) end_with_failure(why);
    read_switches_1_to_4();
    GLO.HRAINI = rt::clock_now();
    trace_line(" ********INICIA LIQUIDACION Glo:HraIni " + rt::format_time(GLO.HRAINI, "@T4") +
               " Desde el APP - RUVAK");
    read_switches_5_to_66();
    CLASEDNHINI = "";
    CARGARCPRESP();
    // Guards against a parameter stored as zero or less; the fallback equals the default given
    // when the switch is created.
    if (SYS_TNMHRS_JOR <= 0) SYS_TNMHRS_JOR = 8;
    // Pending batches.
    if (up_run_entry(GLO.TIPPRC.str()) != "R") {
        // The question needs somebody to answer it, so on the web host pending batches are not
        // looked for and the run goes on.
        if (!is_web_host()) {
            VERIFICA_ENVIOS();
            if (!rt::clip(MENSAJE).empty()) {
                bool ok =
                    rt::go_on("EXISTEN MODULOS PENDIENTES PARA GENERAR A NOMINA,  ESTOS SON: ||" +
                                  rt::clip(MENSAJE) + "||DESEA CONTINUAR",
                              "REVISE POR FAVOR", rt::Icon::Question, rt::Buttons::OkNo);
                if (!ok) {
                    // Declining ends the run before the period is loaded and the lock taken. No
                    // end_reason is set here: PROCEDURERETURN takes this text.
                    GLO.DSCCPT = "Proceso no Continuado iniciando";
                    refresh_window();
                    PROCEDURERETURN();
                }
            }
        }
    } else {
        // For process type R the switch just read is overridden, which leads to the single
        // employee cycle further down.
        PROMARTIMET = "N";
    }
    // Only N and C are passed on; another value of MNJALIAS leaves this empty.
    EMXTIPO_REL = "";
    if (up_run_entry(MNJALIAS) == "N") EMXTIPO_REL = "N";
    if (up_run_entry(MNJALIAS) == "C") EMXTIPO_REL = "C";
    // 8, 9. The period, the payroll type and class.
    load_period_type_and_class();
    // The dates as they stand before the run type can move them. F_INICIAL and F_FINAL, set
    // further down, hold them afterwards.
    F_INICIALX = GLO.F_INICIAL;
    F_FINALX = GLO.F_FINAL;
    if (debugging())
        debug(" --INICIANDO PROCESO GLO:F_iNICIAL " + trace_date(GLO.F_INICIAL) + " GLO:F_FINAL " +
              trace_date(GLO.F_FINAL) + " CPR:F_INI " + trace_date(CPR.F_INI) + " CPR:F_FIN " +
              trace_date(CPR.F_FIN) + " Glo:TipNmn " + GLO.TIPNMN.str() + " Sys:TNMHrs_JOR " +
              rt::num_text(SYS_TNMHRS_JOR) + " PERIODO CPR " + CPR.ANO.clip() + CPR.MES.clip() +
              CPR.PERIODO.clip() + " PERIODO VENTANA " + GLO.ANO.str() + GLO.MES.str() +
              GLO.PRD.str() + " Liq:Anticipos " + MNJANTICIPO);
    // By the run type.
    std::string tipnmn = up_run_entry(GLO.TIPNMN.str());
    // Tested before the advances, so a V or D run keeps its own start date even when the advances
    // switch is on.
    if (tipnmn == "V" || tipnmn == "D") {
        O_PRDACT();
        // Loaded again so that the period, the hours and the type and class records agree with
        // what O_PRDACT left in GLO.
        load_period_type_and_class();
    } else if (!up_run_entry(MNJANTICIPO).empty() && up_run_entry(MNJANTICIPO) != "N") {
        // A payroll with advances is computed from the start of the month.
        O_PRDACT();
        // Only the start moves: a period from the 16th to the 30th is computed from the 1st to the
        // 30th.
        GLO.F_INICIAL = GLO.F_I;
    }
    if (debugging())
        debug(" PERIODO CPR " + CPR.ANO.clip() + CPR.MES.clip() + CPR.PERIODO.clip() +
              " PERIODO VENTANA " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() +
              " GLO:F_FINAL " + trace_date(GLO.F_FINAL) + " CPR:f_INI " + trace_date(CPR.F_INI) +
              " CPR:F_FIN " + trace_date(CPR.F_FIN) + " Glo:TipNmn " + GLO.TIPNMN.str() +
              " CPR:TIPOPERIODO " + CPR.TIPOPERIODO.str() + " GLO:TIPOPERIODO " +
              RUVAK::MOD.TIPOPERIODO.str());
    if (debugging())
        debug(" glo:f_i " + trace_date(GLO.F_I) + " GLO:F_F " + trace_date(GLO.F_F) +
              " Loc:tnmHrs_diaOrig " + rt::num_text(TNMHRS_DIAORIG));
    CONPER = 0;
    if (tipnmn == "V") {
        LIQ_N_CON_PER = sw_long("Liq:N_Con_Per", "Alfanumerica", "",
                                "Condicionador del Periodo Para Inhibir cambio de Politica ");
        // CONPER stays 0 for other run types, and for V when O_CONPER answers true. The parameter
        // is read, and so created, only in a V run.
        if (!O_CONPER(static_cast<std::uint8_t>(LIQ_N_CON_PER))) CONPER = 1;
    }
    // The run's period, kept.
    F_INICIAL = GLO.F_INICIAL;
    F_FINAL = GLO.F_FINAL;
    RUVAK::MOD.FFINTEM = GLO.F_FINAL;
    TIPO = GLO.TIPO_NOM.str();
    CLASE = GLO.CLASE_NOM.str();
    ANO = GLO.ANO.str();
    MES = GLO.MES.str();
    PRD = GLO.PRD.str();
    // From the payroll class and the period.
    GLO.BAS_PEN_V = CNM.BAS_PEN_V.str();
    GLO.DIAS_VAC = CNM.DIAS_VAC;
    GLO.PRIM_VAC = CNM.PRIM_VAC;
    GLO.TP_PRIM = CNM.TP_PRIM.str();
    GLO.DIAS_P_SERV = CNM.DIAS_P_SERV;
    GLO.TIPO_P_SERV = CNM.TIPO_P_SERV.str();
    CLASE_ANTG = CNM.CLASE_ANTG.str();
    RUVAK::MOD.TIPOPERIODO = CPR.TIPOPERIODO.str();
    if (debugging())
        debug(" GLO:F_iNICIAL " + trace_date(GLO.F_INICIAL) + " GLO:F_FINAL " +
              trace_date(GLO.F_FINAL) + " CPR:TIPOPERIODO " + CPR.TIPOPERIODO.str() +
              " GLO:TIPOPERIODO " + RUVAK::MOD.TIPOPERIODO.str() + " CNM:Bas_Pen_V " +
              CNM.BAS_PEN_V.str() + " GLO:Bas_Pen_V " + GLO.BAS_PEN_V.str() + " loc:conper " +
              rt::num_text(CONPER));
    // Caches of the data layer, kept from one run to the next.
    if (GLO.QCPR.records() == 0) O_CARGARCPR();
    if (GLO.QCAD.records() == 0) O_CARGARCAD();
    // Calendars and caches of the run.
    RUVAK::MOD.QDOMINGO.free();
    CARGADIASDOMINGOS();
    ARMA_FILTROEMP();
    CARGAAXE();
    CARGAVAC();
    MANEJA_LIC_COMP();
    if (debugging()) debug(" VSY:MNJ_Vacac " + VSY.MNJ_VACAC.str() + " VSY:CPTO_PARM ");
    // Skipped when the vacation handling is E. Otherwise CLASEDNH gets the payroll class before
    // CARGARTAB_D is called.
    if (up_run_entry(VSY.MNJ_VACAC.str()) != "E") {
        CLASEDNH = GLO.CLASE_NOM.str();
        CARGARTAB_D();
    }
    if (debugging()) debug(" Loc:PromARTIMET " + PROMARTIMET);
    RUVAK::MOD.PRFCLASE_TIMP = PRF.CLASE_TIMP.str();
    if (debugging())
        debug(" PRFClase_TImp " + RUVAK::MOD.PRFCLASE_TIMP.clip() + " PRF:Clase_TImp " +
              PRF.CLASE_TIMP.clip());
    LOCHRAFIN = rt::clock_now();
    TIEMPO = static_cast<double>(LOCHRAFIN - GLO.HRAINI);
    if (LIQ_DEBUGTIME || LIQ_DEBUGTIME2) {
        trace_line(" ANTES DE CARGAR EMPLEADOS Glo:HraIni " + rt::format_time(GLO.HRAINI, "@T4") +
                   " locHraFIN$ " + rt::format_time(LOCHRAFIN, "@T4") +
                   " Tiempo = " + rt::format_number(TIEMPO, "@N04") + " - " +
                   rt::format_time(rt::make_time(0, 0, 0, LOCHRAFIN - GLO.HRAINI), "@T4") +
                   " Liq:MnjPromarit " + PROMARTIMET);
    }
    // The period's earlier results are deleted from here on: no other run may compute the
    // same employees meanwhile.
    take_run_lock();
    refuse_closed_period();
    vacation_periods_from_history();
    // The employee cycles.
    std::string prom = up_run_entry(PROMARTIMET);
    // An empty switch counts as N, the plain case of one cycle over the employees; S runs the same
    // cycle and then the work on the averages.
    if (prom.empty() || prom == "N") {
        CICLOEMPLEADOS();
    } else if (prom == "S") {
        CICLOEMPLEADOS();
        MANEJOPROMARIT();
        // The averages of the first cycle come from the later work on the averages; until
        // then the queue stays empty and the run ends after one cycle.
    }
    GLO.DSCCPT = " Fin del Proceso ";
    refresh_window();
    // Reached only by a run that went through all its steps. GLO.QCPR and GLO.QCAD are left out on
    // purpose of the next run, which reuses them.
    GLO.TAB_N.free();
    GLO.TAB_D.free();
    GLO.QMLQ.free();
    GLO.QACU.free();
    RUVAK::MOD.QDOMINGO.free();
    WEP.QEMP.free();
    MEM.QLINE.free();
    MEM.QLAPE.free();
    CLOSE_();
    // Must come before PROCEDURERETURN: otherwise " Fin del Proceso " would be taken as the reason
    // for an unfinished run.
    report.completed = true;
    PROCEDURERETURN();
}

}  // namespace payroll_run
