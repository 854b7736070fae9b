// A stand-in general ledger for an installation that has none: its company database and its
// system database of one version, made from the exporter's declarations on the engines of
// this system (an SQLite file each, or a PostgreSQL database each, in its schema "dbo"),
// with the set-up rows the export expects of it: the journal-entry and payables set-up, the
// company, the analytic counters, one account per account of the chart of accounts and one
// vendor per third party the company's payables can name; on request, the analytic
// dimension of the company's cost centres.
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
    // The analytic set-up, when asked: the codes of the cost-centre dimension and the
    // accounts of the expense class.
    long dimension_codes = 0, class_accounts = 0;
};

// Makes the two databases (a missing file is created; a server database must exist). With
// `analytics`, the company database also gets the analytic set-up: the dimension "CCOSTO"
// (id 1, order 1, second description "Ccosto") with one code per cost centre of the
// company (ids from 1 in the codes' order), and the account class 4 with that dimension
// holding every expense account of the chart (those beginning with 5, 6 or 7).
StandinReport build_standin(Version v, const std::string& company_db, const std::string& system_db,
                            bool analytics = false);

}  // namespace gp
