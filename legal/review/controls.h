// The review of a posted accounting movement: the vouchers of an accounting period with
// their sums and observation, the control by concept, the detail lines of a voucher (by
// concept, or the lines in error), the concepts without accounts, and the deletion of a
// voucher's posting. Plain functions: the windows and the host call them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace TOSK::review {

// The payroll restriction every statement on the movement ends with.
struct Restriction {
    std::string mode = "N";           // "N" none, "S" payroll, "P" payroll period, "C" classified
    std::string type, klass;          // payroll type and class ("S", "P")
    std::string year, month, period;  // payroll period ("P")
    std::string filter;               // the classification condition ("C"), MCN.FIELD form
};
// The conditions of the restriction, each after " AND ", values as literals; empty for "N".
std::string restriction_sql(const Restriction& r);
// False when what the mode needs is blank (a search then ends with an empty list).
bool restriction_complete(const Restriction& r);

// One voucher or one concept with its sums.
struct ControlRow {
    std::string code;         // voucher or concept
    std::string description;  // cut to 20 characters; "No definido" / "No encontrado"
    double debits = 0, credits = 0, difference = 0;
    std::string observation;  // "OK", "Descuadrado", "Revise Valores en Cero"
};
// The observation rule: both sums rounded to the cent, then compared; the difference is
// debits minus credits.
void observe(ControlRow& row);

// A list of controls as the review tells it: the heading, each row ("  NOM Nómina: débitos
// $ 10, créditos $ 10, diferencia $ 0, OK") or "  ninguno", then the totals.
std::vector<std::string> control_lines(const std::string& heading,
                                       const std::vector<ControlRow>& rows);

struct ControlList {
    bool ok = true;
    std::string error;  // the runtime's text, the table and the driver's message
    std::vector<ControlRow> rows;
};
// The vouchers of the accounting period under the restriction, in voucher order; with
// `only_unbalanced` only those whose observation is not "OK". A blank year or month, or
// an incomplete restriction, gives an empty list without a search.
ControlList search_vouchers(std::string_view year, std::string_view month, const Restriction& r,
                            bool only_unbalanced);
// The concepts of one voucher, the same way.
ControlList search_concepts(std::string_view voucher, std::string_view year, std::string_view month,
                            const Restriction& r, bool only_unbalanced);

// One row of the detail list.
struct DetailRow {
    std::string employee, name;
    double debit = 0, credit = 0;
    std::string account;  // on totals rows the difference as text ("n-12.2")
    std::string description, nit, business_name, index, index_code;
};
enum class DetailKind { Normal, Totals, Differences };
// "Normal", "Totales", "Diferencias" (any case); false for another name.
bool detail_kind(std::string_view name, DetailKind& kind);
struct DetailList {
    bool ok = true;
    std::string error;
    std::vector<DetailRow> rows;
};
// The lines of one concept of the voucher, employee by employee, in the kind asked.
DetailList concept_details(std::string_view voucher, std::string_view concept_code,
                           std::string_view year, std::string_view month, const Restriction& r,
                           DetailKind kind, std::string_view index);
// The lines of the voucher in error: an account missing from the chart ("Error No en
// PUC"), a line without third party on an account that requires one ("Error Sin
// Tercero"), a cost centre or a third party the company does not have ("Error Centro de
// Costo No Existe", "Error Tercero No Existe"), or a line whose own description holds
// "ERROR" in any case.
DetailList error_lines(std::string_view voucher, std::string_view year, std::string_view month,
                       const Restriction& r, std::string_view index);

// The line's code in the named structure ("Ccosto", "Division" ... any case); blank for a
// name outside the list. Reads the MCN record buffer.
std::string structure_code(std::string_view index);

// True when the company's account indices (CUI) give the account the index "Tercero": its
// lines must carry a third party. The export's validation asks the same.
bool account_requires_third_party(std::string_view company, std::string_view account);

struct ConceptsWithoutAccounts {
    bool ok = true;
    std::string error;
    std::vector<ControlRow> rows;  // code and description only
};
// The concepts with a computation policy, no accounting rule for any voucher, and a
// payroll line of positive value in the accounting year and month.
ConceptsWithoutAccounts concepts_without_accounts(std::string_view year, std::string_view month);

// The condition of the movement browse: the voucher's lines of the accounting period, the
// pieces joined as written (two blanks between each AND and the next column).
std::string movement_condition(std::string_view year, std::string_view month,
                               std::string_view voucher);

// The texts of an accounting rule's codes, compared as stored (case counts): which posting
// the rule serves (CCU.IDF_PRV: "S" "Provision", "N" "Nomina", "P" "Parafiscales", "L"
// "Definitivas", "A" "Autoliquidacion", "T" "Tesoreria") and what its account is applied
// to (CCU.IND_APLICA: "1" "No", "2" "Cta X Pagar", "3" "Cta X Cobrar", "4" "Bancos"); blank
// for any other code.
std::string rule_posting_text(std::string_view code);
std::string rule_applies_text(std::string_view code);

struct Deletion {
    bool ok = true;
    std::string error;
    long lines = 0;  // lines deleted
};
// Deletes the voucher's lines of the accounting period under the restriction, in one
// transaction: on a failure every line stays. Writes one trace line.
Deletion delete_posting(std::string_view voucher, std::string_view year, std::string_view month,
                        const Restriction& r);

}  // namespace TOSK::review
