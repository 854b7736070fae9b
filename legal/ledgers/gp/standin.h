// A stand-in general ledger for an installation that has none: its company database and its
// system database of one version, made from the exporter's declarations on the engines of
// this system (an SQLite file each, or a PostgreSQL database each, in its schema "dbo"),
// with the set-up rows the export expects of it: the journal-entry and payables set-up, the
// company, the analytic counters, one account per account of the chart of accounts and one
// vendor per third party the company's payables can name.
#pragma once

#include <string>

#include "legal/ledgers/gp/profile.h"

namespace gp {

struct StandinReport {
    bool ok = false;
    std::string why;       // in Spanish, when not ok
    bool existed = false;  // the ledger had rows already: left as it was
    long accounts = 0, vendors = 0;
    std::string company_id;  // INTERID of the company
};

// Makes the two databases (a missing file is created; a server database must exist).
StandinReport build_standin(Version v, const std::string& company_db, const std::string& system_db);

}  // namespace gp
