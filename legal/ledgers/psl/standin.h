// A stand-in PSL ledger for an installation that has none: its movement table CO_MOVIMENTRA
// made from the exporter's declaration, in an SQLite file or a PostgreSQL database.
#pragma once

#include <string>

namespace psl {

struct PslStandinReport {
    bool ok = false;
    std::string why;       // in Spanish, when not ok
    bool existed = false;  // the table was there: left as it was, rows and all
    long rows = 0;         // its rows when it existed
};

// Makes the table (a missing file is created; a server database must exist).
PslStandinReport build_psl_standin(const std::string& ledger_db);

}  // namespace psl
