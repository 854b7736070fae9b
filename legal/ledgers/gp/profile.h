// What differs between the versions of the general ledger's tables, as data: one row per
// version, read by the one exporter. A step asks its row, never the version's name.
#pragma once

#include <string>
#include <string_view>

namespace gp {

enum class Version { V8, V9, V10, V10A, V10B, V10R2, V13, V18 };

struct Profile {
    Version version;
    const char* name;       // as "Tosk:VerGP" names it
    const char* procedure;  // the exported procedure that runs it
    // The outcome returned as "message|state" (else shown by the exporter itself).
    bool returns_text;
    // All the run's writes to the ledger in one transaction (else each row is final).
    bool transaction;
    const char* trace_key;  // the trace switch's parameter
    // Parameters besides the common rows.
    bool reads_netoportipo;   // "Tosk:netoportipo" after "Tosk:actlote"
    bool reads_ctrolproy;     // "TOSK:CtrolProy" after "Tosk:CreaBit_PM"
    bool reads_tipotercer;    // "Tosk:TipoTercer" (plain mode: + the voucher filter)
    bool reads_group_series;  // "Tosk:GP_GROUPID" and "Tosk:CnsAG102FCTI"
    bool reads_ledger_id;     // "Tosk:Ledger_ID" at the end
    // The connection's trace block: its banner (null: no block), the labels' lead, and
    // whether it ends with the project switch.
    const char* banner;
    const char* label_lead;
    bool banner_ctrolproy;
    // Under the web host the connection failure is traced with a leading blank.
    bool connection_failure_blank;
    // A trace line of the driver options and connection before any table opens.
    bool opening_trace;
    // Tables opened: IF10001 and the two analysis tables; PA01201 under the project switch.
    bool opens_if10001;
    bool opens_dta;
    bool declares_pa01201;
    // AAG00102's opening failure is reported as "Open Files AAG00102 (...)".
    bool aag00102_place;
    // The chart of accounts is synchronised; a matching account is rewritten anyway.
    bool synchronises;
    bool rewrites_every_account;
    // The synchronisation's statements carry the lock hint; the SQL error's cause has a
    // blank before "No encontrado en GP"; its statements and QPUC's size are traced.
    bool sync_hints;
    bool sync_cause_blank;
    bool sync_traces_statements;
    // The line of an empty account master: 0 none, 1 error text and code, 2 then the
    // statement, 3 then the driver's text and code too.
    int empty_master_line;
    const char* created_index_label;  // " PUC:CNSPUC_GP = " (or " PUC:CNSPUC = ")
    bool traces_failed_add;           // " ERROR Add_PUC CUENTA ..." before the report
    // Obtener_CNSPUC's statement begins with the lock hint.
    bool index_hint;
    // The error report: a box outside the web host; the separator before the runtime's
    // error; the tables closed first.
    bool error_box;
    const char* error_separator;
    bool error_closes_tables;
    // The error exit: closes the tables first and shows no message (returned instead).
    bool cancel_closes_first;
    // The texts of failed methods begin with "Error ".
    const char* error_prefix;
    // The journal and payables steps: their SELECTs carry the lock hint; the balance
    // statement's failure reads " No encontrado en GP"; an unbalanced code is followed by
    // "  Para " + the statement; the lines' step is fixed (0: "tosk:secuenciamch"); a stored
    // next entry of 0 or less is returned at once; the journal header's date traces; the
    // lead of a batch's refusal; SY00500's workflow status 9; a distribution's vendor is
    // its instalment's (else the voucher's); the payables stop at the first failure and
    // merge instalments of one vendor, type and account; the distribution number counts
    // the combinations met.
    bool select_hints;
    bool balance_cause_blank;
    bool balance_para_line;
    int fixed_line_step;
    bool zero_entry_at_once;
    bool journal_date_traces;
    const char* batch_lead;
    bool workflow_status;
    bool line_vendor;
    bool merges_distributions;
    bool numbers_combinations;
    // The analytic dimensions: a blank second description falls back to the first; the
    // lead of the blank structure name's line; the extra traces, the "CENTRO DE COSTOS"
    // name and the verbose failure texts; the account index quoted in the class count.
    bool dims_first_descr;
    const char* dims_index_lead;
    bool dims_verbose;
    bool dims_r2_texts;
    bool dims_quoted_index;
    // The multidimensional-analysis rows: only the journal line's trace line, no row (the
    // version writes none); the payables lines get theirs too, and the journal line's trace
    // begins with a line of blanks.
    bool dta_trace_only;
    bool dta_payables;
    // The payables' analytic rows: the assignment's percentage from the instalment's
    // quantity, with its traces; the header's traces, its report place and its id quoted in
    // the statement; the browse type from the account's class, one assignment of a
    // browse-type-0 distribution adding up its instalments, a blank vendor searched as "0".
    // (The header's series is "Tosk:CnsAG102FCTI" where the version reads it.)
    bool fcti_quantity_percent;
    bool fct_header_verbose;
    bool fcti_class_browse;
};

// The row of a version.
const Profile& profile(Version v);
// Every row, in the order of the enum.
const Profile* all_profiles(std::size_t& count);
// The version "Tosk:VerGP" chooses: clipped and upper-cased, compared with "18", "10",
// "10A", "10B", "10R2", "9" and "13" in that order; anything else is version 8.
Version version_of(std::string_view vergp);
// The version named on a command line ("8", "10A", "10R2"...); false when none is.
bool version_named(std::string_view name, Version& v);

}  // namespace gp
