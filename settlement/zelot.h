// The final-settlement library: its start-up, the settlement run, the services its policies
// share and the library's own data, one per process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/queues_employee.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

// ---- Start-up and shut-down -----------------------------------------------------------
namespace ZELOT {
// Once per process: takes the host's error and INI managers where given (a null keeps the
// library's own), binds the error manager to every table of the data layer, then starts
// the common library and the data layer with the two arguments exactly as received.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
// Once per process, independent of INIT: shuts the common library and the data layer
// down, in the same order as the start-up.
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
}  // namespace ZELOT

// ---- The settlement run ------------------------------------------------------------------

// The request of the settlement run, 17 characters: the kind (12: "Particular" for the
// header the host left in LQE's buffer, "Global" for every pending one), the postponement
// flag (1: "1" selects the postponed headers instead) and one concept (4; blank: all).
std::string settlement_request(std::string_view kind, std::string_view postponed,
                               std::string_view concept_code);
// Computes the settlements the request names with the concepts of GLO.TAB_C; every result
// goes to the settlement lines LQD and the headers LQE. It asks nothing: what it passes
// over and why goes to the trace file.
void LDFNW(std::string_view request);

// ---- Services of the settlement policies --------------------------------------------------

// The value, hours and days of this settlement's lines of the grouping's concepts, with
// the members' signs and percentages, into LDV.VLRLQD, LDV.HRSLQD and LDV.DIASLQD. The
// first argument is the concept being settled (its variables steer the sum).
void BASELQD(std::string_view concept_code, std::string_view grouping);
// The average salary of the concept being settled over the window that ends on `end` and
// spans `days` days, into LDV.SAL_PRO_CPT.
void SALARIO(std::string_view calendar, rt::Date end, std::int32_t days, double absence_days,
             std::uint8_t debug, std::uint8_t compute_end = 0);
// The vacation days the employee in EMP's buffer was already paid, whole days.
std::int32_t VEAULTPAG();

// The withholding-worksheet stamp: what a policy hands O_ACTMEFT, 90 characters as text.
struct GlobalMeftGroup {
    rt::String<20> TIPO;  // blank: "PROM"
    rt::String<4> TIPO_NOM;
    rt::String<4> CLASE_NOM;
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PRD;
    rt::String<20> EMPLEADO;
    rt::String<20> TIPO_RET;
    rt::String<4> CONCEPTO;
    rt::String<1> DEBUG;        // a digit: not 0 writes the debug lines
    rt::String<1> TIPOCPTMEFT;  // kind of concept stamped on the row
    double DIAS = 0;            // days stamped on the row
    // The group as the 90-character text it travels in (the days in their machine form),
    // and back.
    std::string text() const;
    static GlobalMeftGroup from_text(std::string_view text);
};
// Stamps the last worksheet row MEFT matching the group with its kind of concept and days.
void O_ACTMEFT(std::string_view group);

// ---- The library's own data -----------------------------------------------------------------

// The values the engine and the policies share (one per process).
struct LdvGroup {
    std::uint8_t CALCTIEMP_SERV = 0;  // 1: a policy computed the service time
    double TIEMP_SERV = 0;
    double TIEMP_DSCTO = 0;
    double DIASLQD = 0;  // BASELQD's days, hours and value
    double DIAS_P_C = 0;
    double VLR_CES_PAR = 0;
    double POR_INT = 0;
    double INT_PAGAR = 0;
    double CES_PAGAR = 0;
    double CES_CON = 0;
    double HRSLQD = 0;
    double VLRLQD = 0;
    double SAL_BAS_INT = 0;
    double SAL_PRO_CPT = 0;  // the concept's salary, the base of its lines
    double SAL_PRO_LIQ = 0;  // the settlement's salary
    double FCTJOR = 0;       // working-time factor of the employee's working day
    rt::String<1> TIPO_SAL;
};

// One union code of the employee, for the union section of the concept loop.
struct QsindEntry {
    rt::CString<21> SINDICATO;
};

// What one settlement run did, for the host.
struct SettlementPassedOver {
    std::int32_t header = 0;
    std::string employee;
    std::string reason;  // the trace line that told why
};
// A contribution concept a computed header left out because the employee has no
// affiliation to its service with any entity: a counted failure.
struct SettlementMissingContribution {
    std::int32_t header = 0;
    std::string employee;
    std::string concept_code;
    std::string missing;  // what is missing, as the office reads it
};
struct SettlementReport {
    long selected = 0;  // headers the run took up
    long done = 0;      // headers it went through (computed, passed over or failed)
    std::vector<std::int32_t> computed;  // headers computed and rewritten
    std::vector<SettlementPassedOver> passed_over;
    std::vector<SettlementPassedOver> failed;  // left as they were after a failed write
    std::vector<SettlementMissingContribution> missing_contributions;
    // Benefit concepts owed whose salary came out nil: counted failures, never left out in
    // silence.
    std::vector<SettlementMissingContribution> unsettled;
    std::string end_reason;  // why the run computed nothing, when so
    // Another run holds some of the headers' employees: nothing was read or written.
    bool refused = false;
    // A storage error (a full disk, a lost connection) stopped the run; the header in
    // course was undone and the ones after it were not computed.
    bool interrupted = false;
};

struct ZelotModule {
    LdvGroup LDV;
    // The accumulation period named on the header being computed, and its dates.
    rt::CString<5> ANO_O;
    rt::CString<3> MES_O;
    rt::CString<3> PRD_O;
    rt::Date F_INI_O, F_FIN_O, F_CIERRE_O;
    rt::CString<3> MES_CONT_O;
    rt::Date FCH_INI_TUR, FCH_FIN_TUR;
    rt::Date F_I_O, F_F_O;
    rt::String<5> TIPCPR;     // "Ldf:TipCPR"
    rt::CString<3> ENVIOPRO;  // "DEST:EnvioProc"
    double FACTORHSL = 1.0;   // the salary record's working-time factor, when applied
    double FACTOR_ANT = 1.0;  // the working-time factor before a salary change
    double DIASPRIMV = 0;     // bonus days a vacation-bonus concept already recorded
    double AUSEUA = 0;        // absence days of the last average window and of the whole
    double AUSETTL = 0;
    rt::Queue<QdomingoEntry> QDOMINGO;  // the Sundays the run works on
    rt::Queue<QeseEntry> QESE;          // the employee's affiliations
    rt::Queue<QsindEntry> QSIND;
    GlobalMeftGroup GLOBALMEFTGROUP;
    SettlementReport report;
};

namespace ZELOT {
extern ZelotModule MOD;
const SettlementReport& last_run();
// Called whenever the run refreshes the host's window (GLO.NMBEMP, GLO.DSCCPT and the
// report hold the figures); none by default.
void set_window_refresh(std::function<void()> refresh);
}  // namespace ZELOT
