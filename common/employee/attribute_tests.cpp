// Small tests of the employee being computed: equal codes, association memberships and
// the value of a trade's grouping.
#include <algorithm>
#include <mutex>
#include <string>

#include "common/bram.h"
#include "common/employee.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/uilock.h"

namespace {

struct QogrEntry {
    rt::CString<21> OFICIO;
    rt::CString<21> AGRUPACION;
    rt::CString<21> DATO;  // upper-cased
};

bool by_trade_and_grouping(const QogrEntry& a, const QogrEntry& b) {
    if (a.OFICIO.str() != b.OFICIO.str()) return a.OFICIO.str() < b.OFICIO.str();
    return a.AGRUPACION.str() < b.AGRUPACION.str();
}

// The trade groupings of the process, read on first use and kept while the library is
// loaded (an empty one is read again). Threads share it; the lock keeps a second thread
// from reading it half filled.
struct TradeGroupings {
    std::mutex lock;
    rt::Queue<QogrEntry> QOGR;
};

TradeGroupings& groupings() {
    static TradeGroupings g;
    return g;
}

void LOAD_QOGR(TradeGroupings& g) {
    const std::string statement =
        rt::clip(rt::fit_at_most("SELECT OGR.OFICIO,OGR.AGRUPACION,OGR.DATO FROM OGR  ORDER BY "
                                 "OGR.OFICIO,OGR.AGRUPACION,OGR.DATO",
                                 10040));
    if (!OGR.send_sql(statement)) {
        full_sql_stop(statement, " OGR ");
        return;
    }
    while (OGR.next()) {
        g.QOGR.buffer.OFICIO = OGR.OFICIO.clip();
        g.QOGR.buffer.AGRUPACION = OGR.AGRUPACION.clip();
        g.QOGR.buffer.DATO = rt::upper(OGR.DATO.clip());
        g.QOGR.add_sorted(by_trade_and_grouping);
    }
}

}  // namespace

std::uint8_t O_VERTURNO(std::string_view first, std::string_view second) {
    return rt::equal_text(first, second) ? 1 : 0;
}

std::uint8_t O_VERRELLAB(std::string_view first, std::string_view second) {
    return rt::equal_text(first, second) ? 1 : 0;
}

std::uint8_t O_VERASOC(std::string_view concept_code, std::string_view association) {
    rt::OpenedHere ase(ASE);
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.str();
    ASE.CONCEPTO = concept_code;
    ASE.ASOCIACION = association;
    if (!ASE.get(ASE.ASELLAVE)) return 0;
    if (ASE.PORCENT > 0) return 1;
    if (ASE.VR_FIJO > 0) return 2;
    return 0;
}

std::uint8_t O_VERAGR(std::string_view trade, std::string_view grouping, std::string_view value) {
    rt::OpenedHere ogr(OGR);
    TradeGroupings& g = groupings();
    // Waited for with the UI lock let go: the thread that holds it may be waiting for the UI
    // lock itself, its load's statement answered.
    const std::unique_lock hold = rt::lock_letting_ui_go(g.lock);
    if (g.QOGR.records() == 0) LOAD_QOGR(g);
    QogrEntry probe;
    probe.OFICIO = rt::clip(trade);
    probe.AGRUPACION = rt::clip(grouping);
    const auto& entries = g.QOGR.entries();
    auto it = std::lower_bound(entries.begin(), entries.end(), probe, by_trade_and_grouping);
    if (it == entries.end() || by_trade_and_grouping(probe, *it)) return 0;
    return it->DATO.str() == rt::upper(rt::clip(value)) ? 1 : 0;
}

void forget_trade_groupings() {
    TradeGroupings& g = groupings();
    const std::unique_lock hold = rt::lock_letting_ui_go(g.lock);
    g.QOGR.free();
}
