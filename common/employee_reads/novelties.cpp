// The employee's novelties of a payroll period (NVN), read once for his computation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/employee_reads.h"
#include "common/sql_literals.h"
#include "data/tables/nvn.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace employee_reads {

namespace {
// Fetches an employee's novelties of one payroll period with a single statement and answers each
// concept's question by filtering the rows in memory. period_novelties keeps the rows in
// t_novelties while a scope is active, and reads into a local copy when there is none. Kept rows
// count only while both the scope number and the period key match, and forget_novelties makes the
// next question read again.
struct NoveltyRow {
    std::int32_t id = 0;
    std::string concept_code, agreement;  // clipped, upper-cased: the server compares them so
    std::int32_t contract = 0;
};
struct KeptNovelties {
    // 0 marks the rows as not usable; it can match no active scope, whose number is never 0.
    unsigned long long scope = 0;
    std::string key;               // the period and employee asked, as compared
    std::vector<NoveltyRow> rows;  // in the order of their identities
};
// One copy for each thread, as scopes belong to threads, so no lock is needed.
thread_local KeptNovelties t_novelties;

std::string text_key(std::string_view s) {
    return rt::upper(rt::clip(s));
}

std::string period_key(const NoveltyPeriod& of) {
    std::string key;
    for (std::string_view part :
         {of.payroll_type, of.payroll_class, of.year, of.month, of.period, of.employee}) {
        key += text_key(part);
        // The separator keeps neighbouring parts apart: month "1" with period "12" would otherwise
        // give the same key as month "11" with period "2".
        key += '\n';
    }
    return key;
}

bool read_novelties(const NoveltyPeriod& of, KeptNovelties& into) {
    into.rows.clear();
    const std::string statement =
        "SELECT NVN.CNSNVN, NVN.CONCEPTO, NVN.CONVENIO, NVN.CNSEMPZ FROM NVN  WHERE NVN.ANO = " +
        FNSQLFMT(of.year) + " AND NVN.MES = " + FNSQLFMT(of.month) +
        " AND NVN.PERIODO = " + FNSQLFMT(of.period) +
        " AND NVN.TIPO_NOM = " + FNSQLFMT(of.payroll_type) +
        " AND NVN.CLASE_NOM = " + FNSQLFMT(of.payroll_class) +
        " AND NVN.EMPLEADO = " + FNSQLFMT(of.employee) + " ORDER BY NVN.CNSNVN";
    if (!NVN.send_sql(statement)) return false;
    while (NVN.next()) {
        into.rows.push_back(
            {NVN.CNSNVN, text_key(NVN.CONCEPTO.str()), text_key(NVN.CONVENIO.str()), NVN.CNSEMPZ});
    }
    // The loop also ends when a fetch fails, so this check tells a complete list from one cut
    // short.
    return !rt::storage_failed();
}
}  // namespace

bool period_novelties(const NoveltyPeriod& of, std::string_view concept_code,
                      std::string_view agreement, std::int32_t contract,
                      std::vector<std::int32_t>& ids) {
    // Emptied first, so a failed read leaves no identities from an earlier call.
    ids.clear();
    const unsigned long long scope = current();
    KeptNovelties read_now;
    const KeptNovelties* kept = &read_now;
    if (scope == 0) {
        if (!read_novelties(of, read_now)) return false;
    } else {
        std::string key = period_key(of);
        if (t_novelties.scope != scope || t_novelties.key != key) {
            // Invalidated before the read and stamped only after it succeeds; otherwise a failure
            // could leave partial rows that a later question takes as complete.
            t_novelties.scope = 0;
            if (!read_novelties(of, t_novelties)) return false;
            t_novelties.scope = scope;
            t_novelties.key = std::move(key);
        }
        kept = &t_novelties;
    }
    const std::string wanted = text_key(concept_code);
    const std::string wanted_agreement = text_key(agreement);
    // A blank agreement switches off the contract test as well, so `contract` matters only
    // together with an agreement.
    const bool by_agreement = !rt::clip(agreement).empty();
    for (const NoveltyRow& r : kept->rows) {
        if (r.concept_code != wanted) continue;
        if (by_agreement && (r.agreement != wanted_agreement || r.contract != contract)) continue;
        // Rows are visited in the order the statement sorted them, so `ids` needs no sort.
        ids.push_back(r.id);
    }
    return true;
}

void forget_novelties() {
    // This alone forces a new read inside a scope; the key and rows are emptied along with it.
    t_novelties.scope = 0;
    t_novelties.key.clear();
    t_novelties.rows.clear();
}

}  // namespace employee_reads
