// The export of the accounting movement of a month to the employer's ledger, as `nomina
// export` runs it; tests and benchmarks run it the same way.
#pragma once

#include <string>

namespace host {

class Output;

struct ExportOptions {
    std::string year, month;  // accounting period (default: the period options')
    std::string policy;       // --politica
    std::string voucher;      // --comprobante
    std::string file;         // --archivo: a bare file name
    std::string folder;       // --carpeta
    std::string batch1;       // --lote-contable: the ledger's batch of the vouchers
    std::string batch2;       // --lote-cxp: its batch of the payables
    bool json = false;
    // The outside ledger of a native export (--libro gp), its version (--version-gp) and the
    // closing date (--fecha-cierre AAAA-MM-DD).
    std::string ledger, ledger_version, closing_date;
};

// Checks the options (false and `why` when one is bad; nothing read).
bool check_export_options(const ExportOptions& o, std::string& why);
// Runs the export: 0 done, 1 failures counted, 2 bad input, 4 refused by a lock, 5 storage.
int run_export(const ExportOptions& o, Output& output);

}  // namespace host
