// The legal-and-accounting library: its start-up and shut-down, the module's own state, and
// the posting of the periodic payroll movement into the accounting movement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace TOSK {

// One policy of a multiple-policy export.
struct QpltEntry {
    std::uint8_t PRIORIDAD = 0;
    rt::String<6> POLITICA;
    rt::String<255> ORDEN;        // ORDER BY list, PREFIX:NAME form
    rt::String<255> ROMPIMIENTO;  // break expression
    rt::String<255> PTHDOC;
};

// The module's own state, one per process, blank at load.
struct ModuleState {
    rt::CString<5> ANO_A;    // accounting year last entered in a window of the module
    rt::CString<3> MES_M;    // its month
    rt::String<2> DIA_A;     // accounting day of the last final-settlement posting
    rt::CString<31> NMBTRB;  // status text of the running step
    // What the export window hands to the export of the accounting movement.
    rt::CString<256> ARCHIVOPLANO;  // name of the flat file being written
    rt::CString<6> ARCHIVO;         // the export policy chosen
    rt::CString<256> OUPUT;         // the output flat file
    rt::CString<2> BORRA;           // "S": the earlier file is emptied
    rt::String<1020> FILTRO;        // the export's condition, PREFIX:NAME form
    rt::CString<256> ORDEN;         // ORDER BY list of a single-policy export
    rt::CString<256> RPMTO;         // break expression of a single-policy export
    rt::String<100> DESC_EXP;       // description of the export
    rt::CString<21> CBANTE;
    rt::CString<21> COMPROBANTE;  // the voucher chosen
    rt::CString<17> FORMAPAGO;    // the payment form chosen
    std::uint8_t NOMINA = 0;      // 1: exported by payroll
    rt::String<1> VSVPORNOM;      // "Separar Por Nomina?"
    rt::CString<61> FILE;         // progress text of the export
    rt::Date F_CIERRECT;          // closing date of the export (none: 0)
    double DIF_TASA = 0;          // exchange-rate difference of the export
    double TASA_PROM = 0;         // average rate (accounts of classes 4, 5 and 6)
    double TASA_CIERR = 0;        // closing rate (other accounts)
    rt::Queue<QpltEntry> QPLT;    // policies of a multiple-policy export, in queue order
};
extern ModuleState MOD;

// Once per process: takes the host's managers where given and starts the 21 libraries the
// module stands on, each with the two arguments exactly as received. KILL, once and
// whatever INIT did, shuts the same libraries down in the same order.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
void KILL();

rt::ErrorManager& errors_in_use();
rt::IniFile& ini_in_use();
rt::ErrorManager& own_errors();
rt::IniFile& own_ini();

// Opens the file (the trace) with its associated program; a shell error shows its message.
void O_ABRIRARCHIVO(std::int32_t window, std::string_view file);

// One call of the start-up or shut-down chain, as it was made.
struct ChainedCall {
    std::string name;  // "FAREN:INIT", "BRAM:KILL" ...
    const rt::ErrorManager* errors = nullptr;
    const rt::IniFile* ini = nullptr;
};
const std::vector<ChainedCall>& chained_calls();
// The once-only flags, the objects in use and the call record as at load (tests only).
void reset_for_tests();

}  // namespace TOSK

namespace DEMLA {

// The outcome of one payroll period of the last posting run.
struct PostedPeriod {
    std::string type, klass, year, month, period;
    std::string status;              // "OK Procesado" or "No Procesado"
    long deleted = 0;                // lines of the earlier posting removed
    long written = 0;                // lines written
    long failures = 0;               // failures counted while the period was posted
    std::vector<std::string> notes;  // why a period was not posted
};
struct PostingRun {
    bool ran = false;     // false: the request was refused before the run (the trace says why)
    std::string refusal;  // the trace line of the refusal
    std::vector<PostedPeriod> periods;
};
// What the last call of WICCONTMLQ did.
const PostingRun& last_posting();

// The 39-character request of the web host: accounting year (4) and month (2), voucher
// handling (1), voucher (20), other-currency flag (1), the exchange rate as the 8 raw
// bytes of a double, target currency (3).
std::string posting_request(std::string_view year, std::string_view month,
                            std::string_view voucher_handling, std::string_view voucher,
                            std::string_view other_currency = "N", double rate = 0,
                            std::string_view currency = {});

// Posts the payroll movement of the periods in GLO.QCN into the accounting period of the
// request: under the web host at once, without questions (an earlier posting of a period
// is replaced); each period's deletion of its earlier posting and its new lines are one
// transaction.
void WICCONTMLQ(std::string_view request);

}  // namespace DEMLA
