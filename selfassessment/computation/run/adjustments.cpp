// After the last row of a run: the health base equalised with the pension base of the same
// employee and branch, and the records of alias employees moved to the employee they
// belong to.
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "selfassessment/computation/run/run.h"
#include "selfassessment/qirna.h"

namespace selfassessment_run {

namespace {

std::string services_of_kind(const char* kind) {
    return "(SELECT SER.SERVICIO FROM SER WHERE SER.TIPO = " + FNSQLFMT(kind) + ")";
}

}  // namespace

void Run::base_equalisation() {
    const std::string on = rt::upper(rt::clip(EMPSSACTIBC));
    if (on.empty() || on == "N") return;
    rt::OpenedHere wdum(WDUM);
    if (data::engine() == data::Engine::Informix) {
        WDUM.close();
        WDUM.open();
    }
    // The pension records of the period with a base, whose employee has a health record of
    // another base and the same days.
    const std::string pension =
        "(SELECT P.EMPLEADO, P.SUCURSAL, P.IBC FROM AMA P WHERE P.ANO = " +
        FNSQLFMT(GLO.ANO.str()) + " AND P.MES = " + FNSQLFMT(GLO.MES.str()) +
        " AND P.CNSCAT = " + FNSQLFMT(static_cast<long long>(QIRNA::MOD.CNSCAT)) +
        " AND P.SERVICIO IN " + services_of_kind("P") + " AND P.IBC > " + FNSQLFMT("0") +
        " AND EXISTS (SELECT H.CNSAMA FROM AMA H WHERE H.ANO = P.ANO AND H.MES = P.MES AND "
        "H.CNSCAT = P.CNSCAT AND H.EMPLEADO = P.EMPLEADO AND H.SERVICIO IN " +
        services_of_kind("S") + " AND H.IBC <> P.IBC AND H.DIAS_COT = P.DIAS_COT))";
    FILTRADO = data::update_with_join(
        "AMA", "IBC = X.IBC", pension, "X",
        period_condition("AMA") + " AND AMA.SERVICIO IN " + services_of_kind("S") +
            " AND AMA.EMPLEADO = X.EMPLEADO AND AMA.SUCURSAL = X.SUCURSAL");
    debug(" UPDATE AMA " + FILTRADO);
    if (ERROR_SQL(WDUM.send_sql(FILTRADO))) return;
    while (WDUM.next()) {
    }
}

void Run::alias_consolidation() {
    if (rt::upper(rt::clip(MNJALIAS)) != "SB") return;
    rt::OpenedHere wqbs(WQBS);
    FILTRADO = "SELECT AMA.CNSAMA FROM AMA WHERE " + period_condition("AMA");
    if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return;
    std::vector<std::int32_t> ids;
    while (WQBS.next()) ids.push_back(static_cast<std::int32_t>(rt::to_long(WQBS.C1.str())));
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
    for (std::int32_t id : ids) {
        yield();
        AMA.clear();
        AMA.CNSAMA = id;
        if (!AMA.get(AMA.AMALLAVE0)) continue;
        const std::string code = AMA.EMPLEADO.str();
        const std::size_t at = code.find('_');
        if (at == std::string::npos) continue;
        const std::string before = AMA.EMPLEADO.str();
        const long keep = static_cast<long>(rt::char_count(code.substr(0, at)));
        AMA.EMPLEADO = rt::clip(rt::first_chars(code, static_cast<std::size_t>(keep)));
        AMA.DOCTO_IDENT =
            rt::clip(rt::first_chars(AMA.DOCTO_IDENT.str(), static_cast<std::size_t>(keep)));
        if (!AMA.put()) {
            // The row stays as it was; the failure is the run's.
            trace(" ERROR AL CONSOLIDAR ALIAS AMA " + rt::num_text(id) + " EMPLEADO " + before +
                  " -> " + AMA.EMPLEADO.str() + " " + rt::error_text() + " " +
                  rt::driver_message());
            rt::count_failure();
            if (rt::storage_failed()) throw StorageStop{};
            continue;
        }
        debug(" 2 MODIFICANDO AMA PUT AMA:EMPLEADO " + AMA.EMPLEADO.str() + " ama:fondo_soli " +
              rt::num_text(AMA.FONDO_SOLI) + " AMA:COTIZ_VAP " + rt::num_text(AMA.COTIZ_VAP));
    }
}

}  // namespace selfassessment_run
