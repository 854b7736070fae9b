#include "selfassessment/media/branch_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/esu.h"
#include "data/tables/esv.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace QIRNA {

namespace {

long failed(std::string_view table) {
    const std::string why =
        rt::error_text() + " " + std::string(table) + " " + rt::driver_message();
    rt::append_trace_line(" Lista de administradoras por sucursal no reconstruida: " + why);
    rt::stop(why);
    return -1;
}

long rows_of_branch_list(std::string_view table) {
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql("SELECT COUNT(*) FROM " + std::string(table)) || !WQBS.next()) return 0;
    return static_cast<long>(rt::to_long(WQBS.C1.str()));
}

void progress(long read, long total) {
    GLO.TREG = total > 0 ? static_cast<std::int32_t>(read * 100 / total) : 0;
}

// Whether the pair has a self-assessment record of the period.
bool has_records(const std::string& entity, const std::string& branch, bool& ok) {
    rt::OpenedHere ama(AMA);
    ok = AMA.send_sql(
        "SELECT * FROM AMA  WHERE  AMA.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
        " AMA.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " + " AMA.EMP_SS = " + FNSQLFMT(entity) +
        " AND " + " AMA.SUCURSAL = " + FNSQLFMT(branch) + " ORDER BY AMA.SERVICIO,AMA.DOCTO_IDENT");
    if (!ok) return false;
    if (AMA.next()) return true;
    ok = rt::error_code() == rt::kNoRecordAvailable;
    return false;
}

}  // namespace

long rebuild_branch_list(bool only_with_records) {
    rt::OpenedHere esu(ESU), esv(ESV);
    // The write lock first: two windows rebuilding at once take turns.
    rt::Transaction tx(rt::thread_connection(), rt::Transaction::Begin::Now);
    if (!tx.active()) return failed("ESU");
    // On the server the begin takes no lock: the table's own, which readers pass, so that the
    // second rebuild reads the first one's rows only once they are committed.
    if (rt::thread_connection().postgres() &&
        !rt::thread_connection().exec("LOCK TABLE ESU IN SHARE ROW EXCLUSIVE MODE"))
        return failed("ESU");
    const long listed = rows_of_branch_list("ESU");
    if (!ESU.send_sql("SELECT * FROM ESU ")) return failed("ESU");
    long read = 0;
    while (ESU.next()) progress(++read, listed);
    if (rt::error_code() != rt::kNoRecordAvailable) return failed("ESU");
    if (!rt::thread_connection().exec("DELETE FROM ESU")) return failed("ESU");

    const long total = rows_of_branch_list("ESV");
    if (!ESV.send_sql("SELECT * FROM ESV  ORDER BY ESV.EMP_SS,ESV.SUCURSAL,ESV.SERVICIO"))
        return failed("ESV");
    // The rows are read first: the probes and inserts use the connection meanwhile.
    std::vector<std::pair<std::string, std::string>> rows;
    read = 0;
    while (ESV.next()) {
        rows.emplace_back(ESV.EMP_SS.clip(), ESV.SUCURSAL.clip());
        progress(++read, total);
    }
    if (rt::error_code() != rt::kNoRecordAvailable) return failed("ESV");
    long candidates = 0;
    for (const auto& [entity, branch] : rows) {
        ESU.clear();
        ESU.EMP_SS = entity;
        ESU.SUCURSAL = branch;
        if (ESU.get(ESU.ESULLAVE)) continue;
        ++candidates;
        if (only_with_records) {
            bool ok = true;
            const bool any = has_records(entity, branch, ok);
            if (!ok) return failed("AMA");
            if (!any) continue;
        }
        ESU.clear();
        ESU.EMP_SS = entity;
        ESU.SUCURSAL = branch;
        if (!ESU.add() && rt::error_code() != rt::kDuplicateKey) return failed("ESU");
    }
    if (!tx.commit()) return failed("ESU");
    GLO.TREG = 0;
    return candidates;
}

}  // namespace QIRNA
