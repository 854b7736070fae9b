// A stand-in AX ledger for an installation that has none: its three staging and sequence
// tables made from the exporter's declarations on the engines of this system (an SQLite file
// whose tables the exporter finds under QELTA, or a PostgreSQL database with the schema
// qelta), with the company's number sequences: "Cont_4", "NOMINA" and "Prov_30" of "kv".
#pragma once

#include <string>

namespace ax {

struct AxStandinReport {
    bool ok = false;
    std::string why;       // in Spanish, when not ok
    bool existed = false;  // the sequences had rows already: left as they were
    long sequences = 0;
};

// Makes the ledger (a missing file is created; a server database must exist).
AxStandinReport build_ax_standin(const std::string& ledger_db);

}  // namespace ax
