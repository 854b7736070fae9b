// The posting of the payroll movement into the accounting movement, as `nomina post` runs
// it; benchmarks and tests run it the same way.
#pragma once

#include <string>
#include <vector>

namespace host {

class Output;

struct PostOptions {
    std::string year, month;  // accounting period (default: the period options')
    std::string period;       // one payroll period of the period options; empty: all of the month
    std::string voucher;      // --comprobante
    std::string handling = "3";  // --manejo-comprobante 1, 2 or 3
    bool json = false;
};

// The final settlements of `nomina post settlements`.
struct SettlementPostOptions {
    std::string year, month;  // accounting period (default: the period options')
    std::string from, to;     // AAAA-MM-DD (default: the accounting month's calendar dates)
    std::string date_mode = "liquidacion";  // liquidacion, retiro or contable
    std::string voucher;                    // default: the parameter "Cmpbte:Def"
    std::string classification, range_from, range_to;
    bool json = false;
};
bool check_settlement_post_options(const SettlementPostOptions& o, std::string& why);
int run_post_settlements(const SettlementPostOptions& o, Output& output);
// After the payroll posting of `nomina post`: the month's approved settlements, when it has
// any (none is no failure).
int run_post_month_settlements(const std::string& year, const std::string& month, Output& output);

// The novelties of `nomina post novelties`.
struct NoveltyPostOptions {
    std::string year, month;            // "Periodo Contable"
    std::string post_year, post_month;  // "Periodo a contabilizar" (default: the above)
    bool json = false;
};
bool check_novelty_post_options(const NoveltyPostOptions& o, std::string& why);
int run_post_novelties(const NoveltyPostOptions& o, Output& output);

// The provisions ("V") or parafiscal contributions ("P") of `nomina post provisions` and
// `nomina post contributions`.
struct ProvisionPostOptions {
    std::string kind = "V";
    std::string year, month;  // accounting period
    std::string period;       // one payroll period of the period options; empty: all of the month
    std::string voucher_filter;
    bool by_ini = false, report = false, json = false;
    std::string classification, range_from, range_to;
};
bool check_provision_post_options(const ProvisionPostOptions& o, std::string& why);
int run_post_provisions(const ProvisionPostOptions& o, Output& output);

// Checks the options (false and `why` when one is bad; nothing read).
bool check_post_options(const PostOptions& o, std::string& why);
// Runs the posting: 0 done, 1 failures counted, 2 bad input, 4 refused by a lock, 5 storage.
int run_post(const PostOptions& o, Output& output);

// The integrated return of a PILA month of `nomina post pila`.
struct PilaPostOptions {
    std::string year, month;            // accounting period
    std::string pila_year, pila_month;  // the return's month
    std::string voucher, parafiscal_voucher;
    long cnscat = 0;             // --planilla; 0: the month's initial return
    std::string administrator;   // --administradora
    std::string payroll_period;  // --periodo-nomina
    bool rule_filter = false;    // --filtrar-reglas
    std::vector<std::string> classification, range_from, range_to;
    bool json = false;
};
bool check_pila_post_options(const PilaPostOptions& o, std::string& why);
int run_post_pila(const PilaPostOptions& o, Output& output);

}  // namespace host
