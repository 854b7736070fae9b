// The payroll library: the periodic payroll run and the library's start-up.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/average.h"
#include "data/context/vacation.h"
#include "data/queues_employee.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

// ---- Start-up and shut-down -----------------------------------------------------------
namespace RUVAK {
// Once per process: takes the host's error and INI managers where given (a null keeps the
// library's own), binds the error manager to this thread's table managers, then starts the
// common library and the data layer with the two arguments exactly as received.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
// Once per process, independent of INIT: shuts the common library and the data layer down,
// in the same order as the start-up.
void KILL();

rt::ErrorManager& errors_in_use();
rt::IniFile& ini_in_use();
rt::ErrorManager& own_errors();
rt::IniFile& own_ini();
// The start-up and shut-down calls this library made, in order ("BRAM:INIT", "GUNT:INIT",
// "BRAM:KILL", "GUNT:KILL").
const std::vector<std::string>& chained_calls();
// Puts the once-only flags, the objects in use and the call record back as at load, and
// does the same for the common library (tests only).
void reset_for_tests();
// The condition on EMP of a classification range as the payroll run builds it from its
// keyword ("Ccosto", "Area", "Relacion Laboral" ...), both bounds as literals. False for a
// keyword the run does not know.
bool classification_condition(std::string_view keyword, std::string_view from, std::string_view to,
                              std::string& condition);
}  // namespace RUVAK

// ---- The payroll run --------------------------------------------------------------------

// Computes the payroll period the host set in the period globals (GLO.TIPO_NOM ...
// GLO.F_FINAL, GLO.TIPNMN, GLO.TIPPRC with GLO.E_D) for the concepts of GLO.TAB_C, over the
// employees of the payroll type and class narrowed by the argument: a classification
// keyword, the lower and the upper bound of its range, 20 characters each. Earlier results
// of the period for those employees are deleted first (after a question, interactively).
void O_LQD(std::string_view argument);

// A rest day the Sunday, holiday and piece-work policy pays: its day type, the hours to
// pay, "S" for a holiday or any rest day that is not a Sunday, and its labour value.
struct QdiasEntry {
    rt::Date FECHA{};
    rt::String<4> WTIPDIA;
    double HRS = 0;
    rt::String<1> IND_FEST;
    double VALOR = 0;
};

// One open ordinary period of the payroll type and class, from the month before the run's.
struct Qcpr1Entry {
    rt::String<4> TIPO;
    rt::String<4> CLASE;
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PRD;
    rt::Date F_INI{};
    rt::Date F_FIN{};
    rt::CString<2> TIPOPERIODO;
    rt::String<2> MES_CONTABLE;
    rt::String<2> CON_PER[10];
};

// One period of another employee code of the same person (an alias), which the
// withholding and contribution policies add to the employee's own bases.
struct QaliasEntry {
    rt::String<21> EMPLEADO;
    rt::String<2> TIPO;
    rt::String<2> CLASE;
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PERIODO;
    rt::Date F_INICIAL{};
    rt::Date F_FINAL{};
    rt::String<2> OTIPO;
    rt::String<2> OCLASE;
    rt::String<4> OANO;
    rt::String<2> OMES;
    rt::String<2> OPRD;
    std::uint8_t LIQUIDA = 0;  // not 0: the entry is summed
    rt::String<1> ESTADOO;     // "R" lets an alias employee be computed
};

// The arithmetic average of a concept over the first cycle of an average run.
struct QpromaEntry {
    rt::String<5> CONCEPTO;  // upper case
    double PROMARIT = 0;
};

// One call of a restriction policy, as the restriction step sums them.
struct QrcallEntry {
    rt::CString<6> POL_RESTRIC;  // the concept's restriction-policy code
    rt::String<4> CONCEPTO;
    double W_VLR_PRO = 0;     // the proration value the policy left
    double W_VLR_LIQ = 0;     // the value the policy decided for this call
    std::uint8_t W_VAC = 0;   // the vacation state of the call
    std::uint8_t VERNOV = 0;  // 0: the call pays nothing
    rt::CString<251> STRING;  // GLO.STRING as the policy left it, clipped ("1" or blank)
};

// The caches the run loads once, before the employees, for the policies that look them up.
// A concept of the compensated-leave grouping, with its sign and percentage.
struct QcadaEntry {
    rt::String<5> CONCEPTO;  // upper case; the queue's order
    double PORCENT = 0;
    rt::String<2> SIGNO;
};
// An employee's compensated-leave hours still pending from other periods.
struct QlremEntry {
    rt::String<21> EMPLEADO;  // the queue's order
    double HRSPEND = 0;
};
// An employee's first vacation (by leave date) that returned earlier in the month, with
// the latest return of the month so far.
struct Qvac2Entry {
    rt::RecordSnapshot RECORD;  // the whole VAC row
    rt::String<21> EMPLEADO_;   // the queue's order
    rt::Date F_SAL_R_{};
    rt::Date F_REG_R_{};
};
// An open aid of an employee of the run's payroll.
struct QaxeEntry {
    rt::RecordSnapshot RECORD;  // the whole AXE row
    rt::String<13> N_AUXILIO1;  // the queue's order
};
// A kind of aid.
struct QaxtEntry {
    rt::RecordSnapshot RECORD;  // the whole AXT row
    rt::String<11> AUXILIO1;    // the queue's order
    std::int32_t COND_PER1 = 0;
    rt::String<2> COND_PER2;  // the period condition as text
};

// A payroll line a policy held back instead of recording it (concepts with "CtrolProduct"),
// for the base-type policy to record later; kept in the order the lines were held.
struct QgmlqEntry {
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    rt::CString<2> TIPO;
    rt::CString<13> N_PRESTAMO;
    double HORAS = 0;
    double VALOR = 0;
    double BASE = 0;
};

// The payroll library's own data, one per process, shared by the run and the policies.
struct RuvakModule {
    // Set by the run entry.
    rt::CString<2> TIPOPERIODO;  // kind of the run's period ("I": the employees' first payroll)
    rt::CString<5> VERIFICAVAC;  // "Liq:VerificaVac"
    rt::String<5> CPAGPERVAC;    // "liq:CPagPerVAC"
    rt::String<4> CARGARAPE;     // "Liq:CargarAPE": absences cached per employee
    rt::String<4> CARGARINE;     // "Liq:CargarINE": incapacities cached per employee
    rt::String<4> CARGARVAC;     // "Liq:CargarVAC"
    rt::String<4> SUMA31;        // "APE:Suma31"
    rt::CString<21> PRFCLASE_TIMP;
    rt::Date FFINTEM{};  // the run's period end as the run starts
    std::uint8_t PRCRESTAN = 0;
    std::uint8_t OTRAMND = 0;       // 1: the salary in force is kept in another currency
    rt::Queue<QpromaEntry> QPROMA;  // built between the two cycles of an average run
    // Set per employee.
    std::int32_t N_RCALL = 0;
    std::uint8_t INDDTRV = 0;  // 1: the employee's structure changed in the period
    rt::CString<21> DPTOIND;   // the department code that stands for the agreement
    double TOPEHRS = 0;        // hours under the global hour cap
    double SAL_DIA = 0;        // salary per day, per hour of an 8-hour and of a 6-hour day
    double SALH_8 = 0;
    double SALH_6 = 0;
    std::int32_t DIA6 = 0;  // the day of the six-hour day ("Liq:Dia6")
    rt::CString<21> MOTIVOHSL;
    double NVACTOM = 0;
    std::uint8_t CTROLRET = 0;  // 1: retired inside the period under settlement control
    std::int32_t INDRET = 0;    // 1: the settlement check ran for the employee
    std::int32_t CNSLQE = 0;    // the settlement found by the settlement check
    rt::String<1> INDDINERO;    // "1" once a vacation entry was paid in money
    double VACESP = 0;
    double VACPCOM = 0;
    std::int32_t VACEXTCUMP = 0;
    std::int32_t DIASVACEXT = 0;
    std::int32_t CNSVACEXT = 0;
    std::int32_t MNJNOV = 0;
    // The salary record before the period's salary change.
    double FACTOR_ANT = 1.0;  // its working-time factor
    rt::CString<13> HSLCNSEMPBA;
    rt::CString<2> HSLTPSALARIOA;
    rt::Date HSLF_AUMENTOA{};
    rt::Queue<QeseEntry> QESE;    // the employee's affiliations
    rt::Queue<QgmlqEntry> QGMLQ;  // the employee's held payroll lines
    rt::Queue<QdiasEntry> QDIAS;  // the rest days of the Sunday policy's current concept
    // The employee's alias periods; the buffer holds the entry the run left current.
    rt::Queue<QaliasEntry> QALIAS;
    // Set per concept: 1 while the concept runs under its own policy, 0 when the concept
    // loop gave it the substitute policy or the run type's.
    std::uint8_t SINN_CON_PER = 1;
    // The basic salary's vacation walk: the vacation state kept while the ranges are
    // walked one at a time (9: several ranges), and 5 once a range paid the days after a
    // return, so that later leave ranges of the employee add nothing.
    // The restriction step uses W_VAC too: 9 while it walks several ranges, else 0.
    std::uint8_t W_VAC = 0;
    std::uint8_t W_VACX = 0;
    // The restriction step: its trace switch for the current call (the concept's "Debug";
    // some policies set it again), the concept's value as it entered the step, the range
    // being restricted (1 to the ranges of GLOQVAC; 0 when the policy is called once), the
    // day vector of the first range (the policies blank the days they count), and one
    // entry per policy call, empty between two calls of the step.
    std::uint8_t RT_DEBUG = 0;
    double RCAL_W_VLR_LIQ = 0;
    std::int32_t REGQVAC = 0;
    std::array<GloqvacDay, kVacationDays> VECTORFECHA{};
    rt::Queue<QrcallEntry> QRCALL;
    // Queues of the run.
    rt::Queue<QdomingoEntry> QDOMINGO;
    rt::Queue<Qcpr1Entry> QCPR1;
    // The run's caches: compensated leave (its grouping, whether any absence type is
    // compensated, the grouping's concepts and the pending hours), the vacations that
    // returned earlier in the month, the open aids and the kinds of aid.
    rt::String<5> APT_AGRUP_COMP;
    std::uint8_t MNJLIC_COMP = 0;
    rt::Queue<QcadaEntry> QCADA;
    rt::Queue<QlremEntry> QLREM;
    rt::Queue<Qvac2Entry> QVAC2;
    rt::Queue<QaxeEntry> QAXE;
    rt::Queue<QaxtEntry> QAXT;
    // The average salary's parameter group the policies share: a policy that sets only
    // some fields finds the others as the previous user left them (clear_average_group
    // empties it; it is empty when the library loads).
    PrsGroup LOCGRPPRS;
    // The concept's value per day that the association policy leaves for the restriction
    // policies.
    double MDLVLRDIA = 0;
};

namespace RUVAK {
extern RuvakModule MOD;

// Empties the shared average-salary group MOD.LOCGRPPRS.
void clear_average_group();

// What the last run did, for the host's summary.
struct PassedOver {
    std::string employee;
    std::string reason;
};
struct RunReport {
    long selected = 0;  // employees in the selection (each cycle's, added)
    long reached = 0;   // employees that reached the decision
    long computed = 0;  // employees handed to the concept loop
    std::vector<std::string> computed_employees;
    std::vector<PassedOver> passed_over;
    long deleted_rows = 0;      // earlier payroll-movement rows of the period deleted
    long deleted_messages = 0;  // earlier run messages deleted
    bool completed = false;     // the run reached its end
    std::string end_reason;     // why it ended early, when it did
    // Another run held some of the employees: nothing was read, deleted or written.
    bool refused = false;
    // The period is closed: it is not computed again until it is reopened (nothing done).
    bool closed_period = false;
    // A storage error (full disk, I/O error, corruption, a lost server connection) stopped
    // the run; the employee in progress was rolled back.
    bool interrupted = false;
    // Selected employees the run did not reach (an interrupted run): their earlier results
    // of the period may be gone, and a new run of the period gives them.
    std::vector<std::string> without_results;
};
const RunReport& last_run();

// Called whenever the run refreshes the host's window (GLO.NMBEMP, GLO.DSCCPT, GLO.TREG
// and the report above hold the figures); none by default.
void set_window_refresh(std::function<void()> refresh);
// The employee condition of a classification range, as the payroll run builds it
// (" EMP.AREA >= 'A' AND  EMP.AREA <= 'C'", both bounds literals); empty when the keyword
// names no classification the run knows.
std::string classification_condition(std::string_view keyword, std::string_view from,
                                     std::string_view to);
}  // namespace RUVAK
