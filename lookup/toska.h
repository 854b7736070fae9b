// The accounting lookup library: what the posting processes ask for each accounting line
// (its third party, its account after the concept's substitution rules), the distribution
// of posted lines over the cost centres of a template, the library's start-up and the
// window that runs a procedure of an outside library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

// The third party (at most 20 characters) of the accounting line in preparation, from the
// rule's third-party text `ccu_nit` (CCU.NIT): a text without "%" is the third party
// itself; a keyword between "%" signs (after a comma when there is one) names the rule that
// finds it from the line (MCN), the employee (EMP), the integrated-return line (MUA) or
// the payment-control line (CCH) the caller loaded. A rule that finds nothing leaves the
// keyword text, which the posting refuses, and says so in the trace. `service_setting`
// is only traced.
std::string O_BUSCARTERCERO(std::string_view ccu_nit, std::string_view service_setting);

namespace toska {
// While one lives on the calling thread, the employees' affiliations (ESE) O_BUSCARTERCERO
// reads by employee and service are kept, found or not, and come back from memory: for a run
// that changes none of them (the payroll posting reads each of them for several lines). The
// lookup's own trace switch on, it reads them as before.
class KeptAffiliations {
  public:
    KeptAffiliations();
    ~KeptAffiliations();
    KeptAffiliations(const KeptAffiliations&) = delete;
    KeptAffiliations& operator=(const KeptAffiliations&) = delete;
    // Called with the employee's code before an affiliation of his not kept yet is fetched:
    // for a caller that reads a block of employees' affiliations ahead (their fetches then
    // answered from it, see rt::Table::keep_fetches).
    void before_fetch(std::function<void(const std::string& employee)> hook);
    struct Rows;

  private:
    Rows* rows_;
    Rows* outer_;
};
}  // namespace toska

// The account to post for the rule in CCU's buffer, after its substitution rules (CPS):
// unchanged, rebuilt position by position from the line's data, or empty when the rule's
// restrictions exclude the line (or their count could not be made). `source` names the
// table the line comes from ("MLQ", "LQD", "EMP", "DNOX", "MUA", "TESORERIA" ...). The
// last argument is accepted and not used.
std::string O_VERCPSRT(std::string_view concept_code, std::string_view account,
                       std::string_view cost_centre, std::uint8_t use_payroll,
                       std::string_view side, std::string_view account_type,
                       std::uint8_t integral_salary, std::uint8_t bank, std::string_view source,
                       std::uint8_t debug, std::int32_t unused = 0);

namespace TOSKA {

// Spreads the accounting lines of the year and month in the listed vouchers that carry
// the cost centre of a template (DNOM of type "Estructura" on "CCOSTO") over the shares
// of that template (DNOX): each line is rewritten to the first share and one line is added
// per further share, all of a line or none of it. The debug switch does not silence the
// trace.
void DISTRIBMCN(std::string_view year, std::string_view month,
                const std::vector<std::string>& vouchers, std::uint8_t debug = 0);
// The voucher codes of a caller's comma-separated text: each piece stripped of the blanks
// and quotes around it (a code written as an SQL literal comes back as the code).
std::vector<std::string> voucher_codes(std::string_view text);

// Once per process: takes the host's managers where given and starts GUNT, BRAM and KRIP
// in that order; KILL, once, shuts them down in the same order.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
void KILL();

rt::ErrorManager& errors_in_use();
rt::IniFile& ini_in_use();
rt::ErrorManager& own_errors();
rt::IniFile& own_ini();
// The libraries started and shut down, in order ("GUNT:INIT", "BRAM:INIT" ...).
const std::vector<std::string>& chained_calls();
// The once-only flags and the objects in use as at load (tests only).
void reset_for_tests();

}  // namespace TOSKA

namespace BAFU {
// The window "Seleccionar Dll Externo": the person names a process listed among the
// policies (PLT) and the window runs the procedure of that name in the library of that
// name, found in the library folders.
void WINSLCDLL();
// What the window's last call by name answered (0: no call was made).
long last_call_result();
}  // namespace BAFU
