#include "legal/ledgers/gp/profile.h"

#include <iterator>

#include "runtime/text.h"

namespace gp {

namespace {

constexpr const char* kLead = "    ";
constexpr const char* kLead13 = "    --";
constexpr const char* kDimLead = "Indice Con AATRXDIMID ";
constexpr const char* kDimLead9 = "Error Indice Con AATRXDIMID ";

// clang-format off
const Profile kProfiles[] = {
    // version, name, procedure, returns_text, transaction, trace_key,
    // netoportipo, ctrolproy, tipotercer, group_series, ledger_id,
    // banner, label_lead, banner_ctrolproy, connection_failure_blank, opening_trace,
    // if10001, dta, pa01201, aag00102_place,
    // synchronises, rewrites_every_account, sync_hints, sync_cause_blank, sync_traces_statements,
    // empty_master_line, created_index_label, traces_failed_add, index_hint,
    // error_box, error_separator, error_closes_tables, cancel_closes_first, error_prefix,
    // select_hints, balance_cause_blank, balance_para_line, fixed_line_step,
    // zero_entry_at_once, journal_date_traces, batch_lead, workflow_status, line_vendor,
    // merges_distributions, numbers_combinations,
    // dims_first_descr, dims_index_lead, dims_verbose, dims_r2_texts, dims_quoted_index,
    // dta_trace_only, dta_payables,
    // fcti_quantity_percent, fct_header_verbose, fcti_class_browse
    {Version::V8, "8", "SRCEXPGP8", false, true, "Demla:ExpMCN",
     false, false, false, false, false,
     nullptr, kLead, false, false, false,
     false, false, false, false,
     true, true, false, false, false,
     1, " PUC:CNSPUC_GP = ", false, false,
     false, "-", false, false, "",
     false, false, false, 0, false, false, "Lote ", false, false, false, false,
     false, kDimLead, false, false, true,
     false, false, false, false, false},
    {Version::V9, "9", "SRCEXPGP9", false, false, "Demla:ExpMCN_GP",
     false, false, false, false, false,
     "INICIA CONEXION GP VER 9", kLead, false, true, true,
     false, false, false, false,
     true, true, false, false, true,
     0, " PUC:CNSPUC_GP = ", false, false,
     false, "-", false, false, "",
     false, false, false, 0, false, false, " Lote ", false, false, false, false,
     false, kDimLead9, false, false, false,
     false, false, false, false, false},
    {Version::V10, "10", "SRCEXPGP10", false, true, "Demla:ExpMCN",
     true, false, false, true, false,
     "INICIA CONEXIO GP VER 2010", kLead, false, false, false,
     true, true, false, true,
     true, false, true, true, false,
     2, " PUC:CNSPUC_GP = ", false, false,
     true, "-", false, false, "",
     false, false, true, 0, false, true, "Lote ", false, true, false, false,
     true, kDimLead, false, false, true,
     false, false, true, false, false},
    {Version::V10A, "10A", "SRCEXPGP10A", true, false, "Demla:ExpMCN",
     false, false, true, false, false,
     "INICIA CONEXIO GP ", kLead, false, false, false,
     true, false, false, false,
     true, false, true, true, false,
     2, " PUC:CNSPUC = ", false, true,
     false, " - ", true, true, "",
     true, true, true, 500, true, true, "Lote ", false, true, true, false,
     true, kDimLead, true, false, true,
     false, false, false, true, false},
    {Version::V10B, "10B", "SRCEXPGP10B", false, true, "Demla:ExpMCN",
     true, false, false, true, false,
     "INICIA CONEXIO GP VER 2010B", kLead, false, false, false,
     true, true, false, true,
     true, false, true, true, false,
     2, " PUC:CNSPUC_GP = ", false, false,
     true, "-", false, false, "Error ",
     false, false, true, 0, false, true, "Error Lote ", false, true, false, false,
     true, kDimLead, false, false, true,
     false, true, true, false, false},
    {Version::V10R2, "10R2", "SRCEXPGP10_R2", true, false, "Demla:ExpMCN_GP",
     false, false, true, false, false,
     "INICIA CONEXIO GP ", kLead, false, false, false,
     true, false, false, false,
     true, false, true, true, false,
     2, " PUC:CNSPUC_GP = ", true, true,
     false, " - ", true, true, "Error ",
     true, true, true, 500, true, true, "Error Lote ", false, true, true, true,
     true, kDimLead, true, true, true,
     false, false, false, true, true},
    {Version::V13, "13", "SRCEXPGP13", false, true, "Demla:ExpMCNGP",
     true, true, false, true, true,
     "INICIA CONEXIO GP VER 2013", kLead13, true, false, false,
     false, false, true, true,
     false, false, true, true, false,
     0, " PUC:CNSPUC_GP = ", false, false,
     true, "-", false, false, "Error ",
     false, false, true, 0, false, true, "Error Lote ", false, true, false, false,
     true, kDimLead9, false, false, true,
     true, false, true, false, false},
    {Version::V18, "18", "SRCEXPGP18", false, true, "Demla:ExpMCN",
     false, false, false, true, false,
     "INICIA CONEXIO GP VER 2018", kLead, false, false, false,
     true, true, false, true,
     true, false, true, true, false,
     3, " PUC:CNSPUC_GP = ", false, false,
     true, "-", false, false, "",
     false, false, true, 0, false, true, "Lote ", true, true, false, false,
     true, kDimLead, false, false, true,
     false, false, true, false, false},
};
// clang-format on

}  // namespace

const Profile& profile(Version v) {
    return kProfiles[static_cast<int>(v)];
}

const Profile* all_profiles(std::size_t& count) {
    count = std::size(kProfiles);
    return kProfiles;
}

Version version_of(std::string_view vergp) {
    const std::string v = rt::upper(rt::clip(vergp));
    if (v == "18") return Version::V18;
    if (v == "10") return Version::V10;
    if (v == "10A") return Version::V10A;
    if (v == "10B") return Version::V10B;
    if (v == "10R2") return Version::V10R2;
    if (v == "9") return Version::V9;
    if (v == "13") return Version::V13;
    return Version::V8;
}

bool version_named(std::string_view name, Version& v) {
    const std::string n = rt::upper(rt::trim(name));
    for (const Profile& p : kProfiles) {
        if (n == p.name) {
            v = p.version;
            return true;
        }
    }
    return false;
}

}  // namespace gp
