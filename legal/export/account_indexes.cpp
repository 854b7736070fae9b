/*
 * Reads from CUI the index names an account requires, joins them into one upper-cased string, and
 * tells by a plain substring search whether a given name is among them.
 */
#include "legal/export/account_indexes.h"

#include "common/sql_literals.h"
#include "data/tables/cui.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

std::string account_indexes_sql(std::string_view company, std::string_view account) {
    return "SELECT * FROM CUI  WHERE  CUI.COMPANIA = " + FNSQLFMT(rt::clip(company)) + " AND " +
           " CUI.CUENTA = " + FNSQLFMT(rt::clip(account)) + " ORDER BY CUI.INDICE";
}

bool account_indexes(std::string_view company, std::string_view account, std::string& indexes) {
    indexes.clear();
    const std::string sql = account_indexes_sql(company, account);
    rt::OpenedHere cui(CUI);
    if (!CUI.send_sql(sql)) return false;
    while (CUI.next()) {
        // No separator goes between names: AREA and GRUPO give AREAGRUPO.
        if (!CUI.INDICE.clip().empty()) indexes += rt::upper(CUI.INDICE.clip());
    }
    // The loop also ends when a read fails, so the error code decides; on false, the string may
    // hold the names read so far.
    return rt::error_code() == rt::kNoRecordAvailable || rt::error_code() == 0;
}

bool indexes_require(std::string_view indexes, std::string_view name) {
    const std::string wanted = rt::upper(rt::clip(name));
    return !wanted.empty() && rt::upper(std::string(indexes)).find(wanted) != std::string::npos;
}

}  // namespace DEMLA
