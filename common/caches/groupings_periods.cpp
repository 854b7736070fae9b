// The caches loaded once at the start of a payroll run or a settlement: every concept
// of every grouping (GLO.QCAD) and the payroll periods (GLO.QCPR).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"

void O_CARGARCAD() {
    rt::OpenedHere cad(CAD);
    GLO.QCAD.free();
    const std::string statement =
        "Select * from CAD  WHERE CAD.CONCEPTO > " + std::string("' '") + " ORDER BY CAD.CONCEPTO";
    if (!CAD.send_sql(statement)) coded_stop();
    while (CAD.next()) {
        if (CAD.AGRUPACION.blank()) continue;  // NULL reads as blank too
        QcadEntry& e = GLO.QCAD.buffer;
        e = QcadEntry{};
        e.AGRUPACION = CAD.AGRUPACION.str();
        e.CONCEPTO = CAD.CONCEPTO.str();
        e.SIGNO = CAD.SIGNO.str();
        e.PORCENT = CAD.PORCENT;
        GLO.QCAD.add();
    }
}

namespace {

// Where each grouping's rows stand in GLO.QCAD, by the grouping clipped and upper-cased, in
// the cache's order: made again whenever the cache changed since (no queue has the
// generation of a default one).
struct GroupingIndex {
    rt::QueueGeneration generation;
    std::unordered_map<std::string, std::vector<std::size_t>> rows;
};

const std::vector<std::size_t>& grouping_rows(const std::string& wanted) {
    thread_local GroupingIndex index;
    const rt::QueueGeneration now = GLO.QCAD.generation();
    if (!(index.generation == now)) {
        index.rows.clear();
        const std::vector<QcadEntry>& entries = GLO.QCAD.entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            index.rows[rt::upper(rt::clip_view(entries[i].AGRUPACION.str()))].push_back(i);
        }
        index.generation = now;
    }
    static const std::vector<std::size_t> none;
    const auto it = index.rows.find(wanted);
    return it == index.rows.end() ? none : it->second;
}

}  // namespace

void O_CARGARCPR() {
    rt::OpenedHere cpr(CPR);
    GLO.QCPR.free();

    rt::String<4> SOLOANO = VARCPTGEN(TBC.CONCEPTO, "No", "No", "CPR:SOLOANO");
    if (SOLOANO.blank()) {
        SOLOANO = LEERVSV("CPR:SOLOANO", 0, "Cargar periodos solo ultimo ano", "Alfanumerica", "");
    }
    // Only an upper-case "S" limits the years.
    const bool last_year_only = rt::clip(SOLOANO.str()) == "S";
    const long year = rt::year_of(rt::today()) - 1;
    trace_line(" ------O_CARGARCPR CPR:SOLOANO " + SOLOANO + " ANO# " + rt::num_text(year) +
               " GLO:VARIABLEALFA " + GLO.VARIABLEALFA);

    // Each period with what the cache keeps of it, in the one statement: a read of each row
    // by its key after the list cost a round trip a closed period.
    const std::string select =
        " SELECT CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO,CPR.MES_CONTABLE,"
        "CPR.F_INI,CPR.F_FIN,CPR.TIPOPERIODO FROM CPR ";
    const std::string order = " ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO";
    const std::string since = " CPR.ANO >= " + FNSQLFMT(static_cast<long long>(year));
    const bool every_period = rt::upper(rt::clip(GLO.VARIABLEALFA.str())) == "SM";
    std::string statement;
    if (!every_period && !last_year_only) {
        statement = select + " WHERE  CPR.ESTADO <> " + "' '" + order;
    } else if (!every_period) {
        statement = select + " WHERE  CPR.ESTADO <> " + "' '" + " AND " + since + order;
    } else if (!last_year_only) {
        statement = select + order;
    } else {
        statement = select + " WHERE" + since + order;
    }
    trace_line("  FILTRADO " + statement);
    if (!CPR.send_sql(statement)) coded_stop();

    while (CPR.next()) {
        QcprEntry& e = GLO.QCPR.buffer;
        e = QcprEntry{};
        e.TIPO_NOM = CPR.TIPO_NOM.str();
        e.CLASE_NOM = CPR.CLASE_NOM.str();
        e.ANO = CPR.ANO.str();
        e.MES = CPR.MES.str();
        e.PERIODO = CPR.PERIODO.str();
        e.F_INI = CPR.F_INI;
        e.F_FIN = CPR.F_FIN;
        e.TIPOPERIODO = CPR.TIPOPERIODO.str();
        e.MES_CONTABLE = CPR.MES_CONTABLE.str();
        GLO.QCPR.add();
    }
}

bool for_each_grouping_concept(std::string_view grouping, const GroupingConceptVisit& visit,
                               std::string& statement, bool use_cache) {
    statement.clear();
    if (use_cache && GLO.QCAD.records() > 0) {
        // The grouping's rows as the cache holds them now, whatever a visit does to it.
        const std::vector<std::size_t> rows = grouping_rows(rt::upper(rt::clip(grouping)));
        for (std::size_t i : rows) {
            if (i >= GLO.QCAD.entries().size()) break;
            const QcadEntry& e = GLO.QCAD.entries()[i];
            visit(e.CONCEPTO.str(), e.SIGNO.str(), e.PORCENT);
        }
        return true;
    }
    rt::OpenedHere cad(CAD);
    statement = "Select CAD.AGRUPACION,CAD.CONCEPTO from CAD  WHERE CAD.AGRUPACION = " +
                FNSQLFMT(rt::clip(grouping)) + " AND " + "CAD.CONCEPTO > " + FNSQLFMT(" ") +
                " ORDER BY CAD.CONCEPTO";
    if (!CAD.send_sql(statement)) return false;
    // The keys are taken first; each row is then fetched in full by its key, and the
    // visit may use CAD itself.
    std::vector<std::pair<std::string, std::string>> keys;
    while (CAD.next()) keys.emplace_back(CAD.AGRUPACION.str(), CAD.CONCEPTO.str());
    for (const auto& [grouping_code, concept_code] : keys) {
        CAD.clear();
        CAD.AGRUPACION = grouping_code;
        CAD.CONCEPTO = concept_code;
        if (!CAD.get(CAD.CADLLAVE)) continue;
        visit(CAD.CONCEPTO.str(), CAD.SIGNO.str(), CAD.PORCENT);
    }
    return true;
}
