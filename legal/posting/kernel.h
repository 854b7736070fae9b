// The steps every posting of the module takes the same way: the trace clearing and header,
// the calendar checks of a payroll period, the structure levels a rule names, and the
// error routine after a statement.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/context/posting.h"
#include "legal/tosk.h"
#include "runtime/table.h"

namespace posting {

// Begins the run's section of the trace file and writes its two header lines; every earlier
// line is kept.
void clear_trace_and_head(std::string_view process_text);
// At the end of a run outside the web host: the trace opened with its associated program when
// the run wrote to it since it had `size`.
void open_trace_if_grown(long size);

// CPR's buffer holding the key of the payroll period in GLO.TIPO_NOM ... GLO.PRD, nothing
// read (where the calendar's browse opens).
void prime_payroll_period_row();
// CPR's row of the payroll period in GLO.TIPO_NOM ... GLO.PRD read into its buffer; false
// when there is none.
bool get_payroll_period_row();

// The calendar checks of the payroll period in GLO.TIPO_NOM ... GLO.PRD under the
// accounting period of the module: NOM, TNM, CNM, CPC and CPR, each missing one with its
// trace line (also added to `lines` when given). True when all are there (the CPC and CPR
// buffers hold the rows).
bool calendar_checks(std::vector<std::string>* lines = nullptr);

// The fields of a structure level a rule names (CCU.ESTRUCTURA, any case).
struct StructureLevel {
    const char* level;
    const char* employee_field;  // EMP
    const char* movement_field;  // MLQ
    const char* line_field;      // MCN; empty when the line has none
    const char* balance_field;   // the balance rows
};
// The level's row, or null for a level outside the table.
const StructureLevel* structure_level(std::string_view level);

// One of the postings' named parameters, as read.
struct Parameter {
    const char* key;
    const char* description;
    const char* type;
    const char* def;
};
// The payroll posting's parameters in the order it reads them; the novelty posting reads
// the first twenty-three.
const std::vector<Parameter>& payroll_parameters();

// Adds the payroll period in CPR's buffer to GLO.QCN (key order, no repeats).
void add_period_from_calendar();
// "Registro Global": every payroll period of the accounting month whose payroll type and
// class exist, in GLO.QCN. False when the statement failed (the error state says why).
bool register_month_periods(std::string_view year, std::string_view month);

// The account's description by the source "Mcn:DescripCta" names (any case): "PUC" the
// chart's name (" Error cta PUC no encontrada" when the account is not in it; PUC's buffer
// holds the row read), "TGE" the generic table's, at most 60 characters; any other source
// leaves `kept`.
std::string account_name(std::string_view source, std::string_view account,
                         const std::string& kept);

// The postings' loop over GLO.QCN, in queue order: per entry the period globals, one period
// added to `periods`, `post` (true: "OK Procesado", else "No Procesado"), the failures
// counted meanwhile and the state written back to the entry. It ends after a storage error,
// or when `stop` says so before the next entry.
void post_queued_periods(std::vector<DEMLA::PostedPeriod>& periods,
                         const std::function<bool(const QcnEntry&, DEMLA::PostedPeriod&)>& post,
                         const std::function<bool()>& stop = {});
// The fields a payroll-period line takes alike in the payroll and the novelty postings: the
// value (rounded by "Tosk:MLQMCNRound": "S" units, "D" cents), hours and side ("D" debit), the
// day and payroll period, the rule's fiscal code, concept, third-party type and application,
// and the employee's structure and bank fields; the caller sets the rest.
void fill_period_line(double value, double hours, std::string_view side, std::string_view rounding);

// The line's other currency when `other` and a `rate` is given: its value at that rate in
// `currency`; otherwise the template share's percentage as its rate, when there was one.
void set_line_currency(double value, bool other, double rate, const std::string& currency,
                       double share);

// The end of a line's structure in MCN's buffer by the rule in CCU's buffer: `centre` into
// the field of the rule's structure level, the equivalent cost centre when the rule asks for
// it (the structure code's sub-group when `other_equivalent` is "S"), the cost centre
// replaced by its equivalent when `centre_equivalent` is "S" (any case), and, when
// `blank_structure` is "S" (any case), the level's field blank for a rule without cost centre
// or the rule's own for a "Particular" one.
void place_line_structure(std::string_view centre, std::string_view other_equivalent,
                          std::string_view centre_equivalent, std::string_view blank_structure);

// The rule's structure level's fields (CCU.ESTRUCTURA in CCU's buffer), clipped, of the
// employee in EMP's buffer and of the `movement` row; both empty for a level outside the table.
void rule_level_fields(const rt::Table& movement, std::string& employee_field,
                       std::string& movement_field);

// The line's cost centre by the rule's IND_CCO in CCU's buffer: none for "No", the employee's
// field for "Empleado", the movement's for "Movimiento", the rule's own for "Particular"
// (`any_case`: the names in any case); `centre` kept for any other.
void apply_rule_centre(std::string& centre, bool any_case, const std::string& employee_field,
                       const std::string& movement_field);

// The condition on `table`'s rows of the payroll period in GLO.TIPO_NOM ... GLO.PRD.
std::string payroll_period_rows(std::string_view table);

// Before an earlier posting of the period is replaced: the user's consent, asked when `ask`;
// a refusal is shown and kept in `notes`. False when refused.
bool replacing_agreed(bool ask, std::vector<std::string>& notes);

// Blanks GLO.TIPO_NOM ... GLO.PRD, as a period that cannot be posted leaves them.
void blank_period_globals();
// The globals' payroll period (GLO.TIPO_NOM, CLASE_NOM, ANO, MES and PRD) put on a registered
// period.
void set_period_globals(const QcnEntry& e);
// A registered period's key among a run's periods: its type, class, year, month and period.
std::string period_key(const QcnEntry& e);
// The registered periods (GLO.QCN) whose earlier posting the person declines to replace, each
// asked with the globals put on its period and `earlier` counting that posting's lines; asked
// before the run writes, so that a window waiting on its question holds nothing another needs.
std::set<std::string> declined_periods(const std::function<long()>& earlier);

// The employee that IDEMPLEADOOR of the employee in EMP's buffer names, when it names one
// that exists: his code and identity document (EMP's buffer is left as it was).
bool origin_employee(std::string& code, std::string& document);

// The employee in EMP's buffer as the third party of a line: his code and identity
// document, or those of the employee IDEMPLEADOOR names when that one exists (EMP's buffer
// is left as it was).
void employee_third_party(std::string& id, std::string& nit);

// How a posting gives the line in MCN's buffer its third party by the rule in CCU's buffer.
struct ThirdPartyRule {
    std::string_view claimant{};       // a garnishment's claimant: the line's third party
    std::string_view kind{};           // the rule's IND_TERCERO as the posting reads it
    std::string_view entity_source{};  // the lookup's service setting for an entity
    bool unfound_fails = false;        // an entity not found ("%") leaves none, counted
    bool identity_is_nit = false;      // the identity replaced by the NIT
    bool upper_nit = false;            // a NIT cut at "CHO" upper-cased
};
// The line's third party: the claimant when given; none for kind "N"; the employee's for
// "E"; else the entity the rule's NIT names. Both codes are then cut at a "CHO" (any case).
void set_line_third_party(const ThirdPartyRule& rule);

// A posting's request checked and run under its trace: outside the web host the trace
// emptied and headed with `process_text` first, and shown (or emptied when the run wrote
// nothing) at the end. `checks` refuses the request by returning false; `run` then is not
// called.
void run_posting_request(std::string_view process_text, const std::function<bool()>& checks,
                         const std::function<void()>& run);

// The checks every posting request shares after its own fields are unpacked: the year and
// the month of the accounting period, then `voucher_refusal` (empty: none), then the other
// currency's rate and currency when `other_currency` is asked. The refusal's text, or empty;
// the queue of GLO.QCN sorted by period when nothing is refused.
std::string request_refusal(std::string_view voucher_refusal, bool other_currency, double rate,
                            std::string_view currency);

// The claimants of a garnishment of the payroll period in GLO.TIPO_NOM ... GLO.PRD: one
// (claimant, net value) per EBM row of the employee, concept and garnishment number. False
// when the statement failed (the error state says why; `statement` holds it).
bool garnishment_claimants(std::string_view employee, std::string_view concept_code,
                           std::string_view garnishment,
                           std::vector<std::pair<std::string, double>>& claimants,
                           std::string& statement);

// The vouchers a run wrote, as a list of literals within 255 characters, redistributed by
// structure over the accounting period of the module; nothing for an empty list.
void distribute_written_vouchers(const std::vector<std::string>& vouchers, std::uint8_t debug);

// One share of an employee's distribution template, as the postings load them.
struct TemplateShare {
    std::string CNSDNOM, EMPLEADO, CODIGODIST;
    double PORCENTAJE = 0;
    std::map<std::string, std::string> structure;  // the DNOX fields, by name
    long NRO = 0;                                  // shares of its template
};
// The structure fields a share carries into the movement buffer.
extern const std::array<const char*, 17> kShareFields;
// The shares of the templates of type "MultipleEstEmp" without a period, or of the payroll
// period in GLO.ANO, GLO.MES, GLO.PRD (`by` "S" or "PROYECTO") or of its month ("M"), in
// template order; nothing is read for another `by`. False when the statement failed
// (`statement` holds it, as it does after a good read).
bool load_template_shares(std::string_view by, std::vector<TemplateShare>& shares,
                          std::string& statement);
// The amount of a share of `whole`: the template's last share takes what is `missing`,
// any other one its percentage rounded to units, taken from `missing`.
double share_amount(double whole, double percentage, bool last, double& missing);

// After a statement: nothing when it succeeded; otherwise, outside the web host, a stop
// with `prefix` + error + driver's message + statement; under it the trace line " error "
// + the same, counted. True when the statement failed.
bool statement_failed(std::string_view prefix, std::string_view statement);

}  // namespace posting
