// Minimum social-security contributions: the smallest amount that may be declared for one
// service of one employee in one period, by the yearly tables of minimum amounts or by the
// rounding of the minimum wage, and the occupational-risk class of a rate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The minimum for `days` days of the year of the service "IBC" (the minimum contribution
// base), "SALUD", "PENSION", "RIESGOS", "CAJA", "SENA" or "ICBF" (the minimum
// contribution); 0 when no rule applies, and then two trace lines say so. The named
// parameter "Autol:NuevRedon" = "S" works it out from the year's minimum wage (left in
// VSY.SAL_MIN_LEGA) rounded up to the peso and the contribution up to the hundred;
// otherwise it comes from the yearly tables. `rate` is the caller's rate in percent (for
// occupational risk also its tenfold form), `contributor_type` the contributor type of
// the contribution return ("65" and "66" are the social-protection floor). The flag is not
// read: "Bram:O_RedMinDebug" and "Bram:O_RedMinDebugE" decide the trace.
double O_REDMIN(std::string_view service, std::string_view year, std::int32_t days,
                std::uint8_t flag = 0, double rate = 0, std::string_view contributor_type = {});

namespace contributions {

// The yearly share of an unpaid leave's salary that pays pension (the self-assessment's and
// the integrated return's "Autol:SLNPension": 75 the employer's 12 of the 16 %, 100 the
// whole; blank or 0 none), set for `year` (none when blank), and with it the payroll's
// employer's pension (0600): the leave's days at the month-before base ("Val_APE_IBC" "S")
// when the share is owed, none ("N") when it is not, so that the payroll accrues what the
// return declares. Into the thread's database; the caller decides the transaction.
inline constexpr const char* kLeavePensionShare = "Autol:SLNPension";
bool put_leave_pension_share(std::string_view year, std::string_view share);

// ---- Occupational-risk classes ---------------------------------------------------------
enum class RiskClass : int { None = 0, I, II, III, IV, V };

// The class of a rate given in percent (0.522 ... 6.96) or in its tenfold form (5.22 ...
// 69.6), compared as decimals. A rate in percent of class I, II, III or V is replaced by
// its tenfold form, and one of class IV too when `tenfold_class_iv`; class IV is known in
// both forms either way.
RiskClass risk_class(double& rate, bool tenfold_class_iv = false);
// The rate in percent of a class; 0 for none.
double risk_class_rate(RiskClass c);
// "I" to "V"; empty for none.
std::string risk_class_name(RiskClass c);

// ---- The yearly tables of minimum amounts ------------------------------------------------
// The file the tables are read from, in the data folder.
inline constexpr const char* kMinimumTablesFile = "minimum_contributions.tsv";

// One table: a service, a year and the variant it belongs to ("BASE" for IBC, "I" to "V"
// for occupational risk, "ESPECIAL" for the special health rate, else the rate in
// percent), with the amounts of the day counts it lists (index 1 to 30).
struct MinimumTable {
    std::string service;
    std::string year;
    std::string variant;
    double rate = 0;  // the variant as a number; 0 when it is not a rate
    std::array<std::optional<double>, 31> amount{};
};

struct MinimumTables {
    std::vector<MinimumTable> tables;
    // The table of exactly this variant.
    const MinimumTable* find(std::string_view service, std::string_view year,
                             std::string_view variant) const;
    // The table whose rate is `rate` as a decimal (none for a rate of 0).
    const MinimumTable* find_rate(std::string_view service, std::string_view year,
                                  double rate) const;
    // The first table of the service and year.
    const MinimumTable* find_year(std::string_view service, std::string_view year) const;
};

// The outcome of reading a tables file: the tables, or the reason (with the file's path
// and the line) why it cannot be used.
struct LoadedTables {
    std::string path;
    MinimumTables tables;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads a tables file: a header line "SERVICIO ANO VARIANTE DIAS VALOR" and one line per
// amount, the columns separated by tabs; blank lines and lines starting with "#" are
// passed over.
LoadedTables load_minimum_tables(const std::string& path);
// The folders searched for the tables file: $NOMINA_DATA_DIR when it is set, otherwise the
// installation's data folder (the "share" folder beside the libraries), never the current
// folder.
std::vector<std::string> minimum_tables_folders();
// The tables, read from the first folder that has the file the first time they are
// needed and kept for the life of the library.
const LoadedTables& minimum_tables();
// Forgets the tables read so far, so the next use reads the file again (tests only).
void forget_minimum_tables();

// The amount of the yearly tables for the days, or nothing: the table is chosen by the
// service, the year, the rate (replaced by its tenfold form by the risk-class step) and,
// for "SALUD", the special-rate switch (first four characters of "Sys:TarifaEspSalud").
// A day count of 1 to 30 that the chosen table does not list gives nothing and one trace
// line naming the table and the days. Tables that cannot be read stop with the reason.
// `trace` writes the debug lines of the choice.
std::optional<double> yearly_minimum(std::string_view service, std::string_view year,
                                     std::int32_t days, double& rate,
                                     std::string_view special_health, bool trace);

}  // namespace contributions
