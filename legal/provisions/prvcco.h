// The posting of benefit provisions ("V") or parafiscal contributions ("P") by cost centre
// for the payroll periods of one accounting month: its options, its web start and what a
// run did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace DEMLA {

// One named parameter of the provision posting, by its row in the posting's table.
struct ProvisionOption {
    int row;
    const char* key;
    const char* description;
    const char* type;
    const char* def;
};
// The 54 parameters in the order they are read.
const std::vector<ProvisionOption>& provision_options();

// The 28-character web start: accounting year (4) and month (2), voucher filter (20),
// distribution by the INI filter ("1"), classified ("1").
std::string provision_start(std::string_view year, std::string_view month,
                            std::string_view voucher_filter = {}, bool by_ini = false,
                            bool classified = false);

// The distribution INI file "TevraMcn.INI" of the folder a parameter names: backslashes
// separate folders, a relative folder is taken from the database file's folder.
std::string provision_ini_path(std::string_view folder, bool& folder_exists);

// The classifications a provision run can be restricted to ("Ccosto", "Area",
// "Empleado" ...), any case.
bool provision_classification_known(std::string_view name);
// The employee filter of one named range, its bounds as literals; blank for an unknown name.
std::string provision_range_filter(std::string_view name, std::string_view from,
                                   std::string_view to);
// Builds the employee filter of the named range in GLO.FILTRADO, the bounds as literals;
// false for an unknown name (nothing changed). A classified web start takes only a filter
// built here.
bool classify_provisions(std::string_view name, std::string_view from, std::string_view to);

// One period of the last run, with its status.
struct ProvisionPeriod {
    std::string type, klass, year, month, period;
    std::string status;  // "OK Procesado,No generado Revise", "No Procesado", "OK Informe" ...
    long lines = 0;
};
struct ProvisionRun {
    bool ran = false;                            // false: refused before the run
    std::string refusal;                         // the trace line of the refusal
    std::vector<std::string> options;            // "key=value" as read, in table order
    std::vector<std::string> parameters;         // PPR codes loaded
    std::vector<std::string> groupings;          // concept groupings loaded
    std::vector<std::string> occupation_groups;  // "grouping datum employee"
    std::vector<std::string> employees;          // employee codes loaded
    std::vector<std::string> load_failures;      // trace lines that ended the loads
    std::vector<ProvisionPeriod> periods;
    long lines = 0;
    // What was written, once the run's transaction was committed.
    struct VoucherTotal {
        std::string voucher;
        double debits = 0, credits = 0;
        long lines = 0;
    };
    std::vector<VoucherTotal> vouchers;
    struct AccountTotal {
        std::string voucher, code, account, side;  // side "DB" or "CR"
        long lines = 0;
        double value = 0;
    };
    std::vector<AccountTotal> accounts;  // in the order first written
    long written = 0;                    // rows written to the accounting movement
    long deleted = 0;                    // rows of the earlier posting deleted
    long balances = 0;                   // consolidated vacation balances written (ECSE)
    bool undone = false;                 // a failed write undid the run
    bool cancelled = false;              // the person cancelled it: undone as well
    std::string final_message;           // "Proceso de ... No generado Revise", or blank
    long failures = 0;                   // failures counted during the run
};
const ProvisionRun& last_provision_run();

// The report run ("Informe"): nothing is written and the periods read "OK Informe". Taken
// by the next start only.
void set_provision_report_run(bool report);

// The posting procedure: the first argument is not used; the second is the web start
// (read only under the web host). GLO.TIPPRV and GLO.DSCPRV are set by the caller, the
// periods are in GLO.QCN.
void PRVCCO_SM(std::string_view unused, std::string_view start);

}  // namespace DEMLA

namespace TOSKR {
// The provision report of the period in the period globals (an outside library): each call
// is recorded with the period it was given, "type class year month period".
void WININFPPMCN();
const std::vector<std::string>& report_calls();
}  // namespace TOSKR
