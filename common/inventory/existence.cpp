// The existence of an article at a period, and its unit cost: at the period or the latest
// before it, the last month with stock, the period's total (recounted from the movements
// when asked), or the stock by groups of its structure values with their weighted cost.
#include <algorithm>
#include <string>
#include <vector>

#include "common/inventory.h"
#include "common/inventory/balance_rules.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/texts.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/dtr.h"
#include "data/tables/sai.h"
#include "data/tables/trc.h"
#include "data/tables/trcp.h"
#include "data/tables/wdum.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// One group of the break by structure.
struct QsaiEntry {
    std::string ANO, MES;
    // Q_INICIAL and COSTO_I come from the group's first row, EXIST and Q_VIA are sums over its
    // rows, and COSTO is the last one above 0.
    double Q_INICIAL = 0, EXIST = 0, COSTO_I = 0, COSTO = 0, Q_VIA = 0;
};

// A structure dimension that separates groups: CNS gives its place in the sort order, CLASIFICA
// its code and CAMPO its SAI column.
struct BreakField {
    long CNS = 0;
    std::string CLASIFICA, CAMPO;
};

// Links a CLASIFICA code to its SAI column; code is the sort position used when the structure tree
// gives no level above 1.
struct ColumnOfIndex {
    const char* index;
    const char* column;
    long code;
};
// Codes are in upper case because break_fields compares them with upper-cased values. A
// classification not listed here is left out of the break.
constexpr ColumnOfIndex kColumns[] = {{"CCOSTO", "SAI.CCOSTO", 1},
                                      {"UBICACION", "SAI.UBICACION", 2},
                                      {"AREA", "SAI.AREA", 3},
                                      {"DEPTO", "SAI.DPTO", 4},
                                      {"GRUPO", "SAI.GRUPO", 5},
                                      {"SUBGRUPO", "SAI.SUBGRUPO", 6},
                                      {"SECCION", "SAI.SECCION", 7},
                                      {"SUCURSAL", "SAI.SUC_CIA", 8},
                                      {"OFICIO", "SAI.OFICIO", 9},
                                      {"NIVEL", "SAI.NIVEL", 10},
                                      {"LOTENROINTERNO", "SAI.LOTENROINTERNO", 11}};

// Works out one existence query. begin takes over the arguments, then one of point, last,
// period_total, by_structure or cost_query reads SAI and leaves its result in existence and, for
// the last two, in PCTO.COSTO. The current row in SAI's buffer is shared state: quantity() and
// recounted_net() work on whichever row was read last.
struct Existence {
    std::string company, warehouse, article, period, op;
    InventoryPctoGroup PCTO;
    bool debug = false, via = false;
    // Only the value 1 recounts, and only period_total looks at it.
    std::uint8_t recount = 0;
    bool cost_as_stored = true;  // "VerExistCosto" "S"
    bool stopped = false;
    double existence = 0;

    void trace(const std::string& text) const {
        if (debug) trace_line(text);
    }
    // Opening 10, net -3 and 2 in Q_VIA give 9 when via is set and 7 otherwise.
    double quantity() const { return SAI.Q_INICIAL + SAI.EXIST + (via ? SAI.Q_VIA : 0); }
    // Builds the part common to the SAI queries by period. The comparison text supplies the MES
    // side, so that ANO and MES joined by op are compared with period as one text.
    std::string head(const char* comparison) const {
        return "SELECT * FROM SAI  WHERE  SAI.COMPANIA = " + FNSQLFMT(company) + " AND " +
               " SAI.BODEGA = " + FNSQLFMT(warehouse) + " AND " +
               " SAI.ARTICULO = " + FNSQLFMT(article) + " AND " + " SAI.ANO " + op + comparison +
               FNSQLFMT(period);
    }
    // A blank value still produces a condition; it does not mean that any value will do.
    std::string cond(const char* piece, const std::string& value) const {
        return std::string(" AND ") + piece + FNSQLFMT(rt::clip(value));
    }
    std::string conds_ccosto_first() const {
        return cond(" SAI.CCOSTO = ", PCTO.CCOSTO.str()) +
               cond(" SAI.UBICACION = ", PCTO.UBICACION.str()) + rest_conds();
    }
    std::string conds_ubicacion_first() const {
        return cond(" SAI.UBICACION = ", PCTO.UBICACION.str()) +
               cond(" SAI.CCOSTO = ", PCTO.CCOSTO.str()) + rest_conds();
    }
    // Shared by the two variants above, which differ only in the order of their first two
    // conditions and select the same rows.
    std::string rest_conds() const {
        return cond(" SAI.AREA = ", PCTO.AREA.str()) + cond(" SAI.DPTO = ", PCTO.DPTO.str()) +
               cond(" SAI.GRUPO = ", PCTO.GRUPO.str()) +
               cond(" SAI.SUBGRUPO = ", PCTO.SUBGRUPO.str()) +
               cond(" SAI.SECCION = ", PCTO.SECCION.str()) +
               cond(" SAI.LOTENROINTERNO = ", PCTO.LOTENROINTERNO.str());
    }
    // VALOR and COSTO count too: a group that brings back the cost of an earlier query is not
    // blank, even when its texts are, and last() then adds the dimension conditions.
    bool pcto_blank() const {
        for (const auto* t :
             {&PCTO.TRANS.str(), &PCTO.ARTICULO.str(), &PCTO.UBICACION.str(), &PCTO.IDTERCERO.str(),
              &PCTO.CCOSTO.str(), &PCTO.AREA.str(), &PCTO.DPTO.str(), &PCTO.GRUPO.str(),
              &PCTO.SUBGRUPO.str(), &PCTO.SECCION.str(), &PCTO.SUCURSAL.str(), &PCTO.PROYECTO.str(),
              &PCTO.LOTENROINTERNO.str(), &PCTO.TIPO.str()}) {
            if (!rt::clip(*t).empty()) return false;
        }
        return PCTO.VALOR == 0 && PCTO.COSTO == 0;
    }
    // A refused statement: the stop (counted); the quantities stay 0.
    bool refused_short() {
        rt::stop("SAI " + rt::error_text() + " " + rt::driver_message());
        stopped = true;
        return false;
    }
    bool refused_with_statement(const std::string& statement, const std::string& extra = {}) {
        // Taken before the first stop, so that nothing done there can replace the texts of this
        // error.
        const std::string error = rt::error_text(), driver = rt::driver_message();
        rt::stop(statement);
        rt::stop(error + " SAI " + driver + " " + statement + extra);
        stopped = true;
        return false;
    }
    // Meaningful only after next() has returned false: running out of rows is the normal end, any
    // other code is a failure.
    bool read_failed() const { return rt::error_code() != rt::kNoRecordAvailable; }

    // The period's own row wins. Only when it is missing are the earlier periods of the same
    // dimensions searched, and with none of those either the result is 0.
    void point() {
        const std::string statement = head(" SAI.MES = ") + conds_ccosto_first();
        trace("Inicia Puntual " + statement);
        if (!SAI.send_sql(statement)) return void(refused_short());
        if (SAI.next()) {
            trace(" PERIODO " + period + " sai:Q_INICIAL " + rt::num_text(SAI.Q_INICIAL) +
                  " sai:exist " + rt::num_text(SAI.EXIST) + " ARTICULO " + SAI.ARTICULO.clip());
        } else {
            if (read_failed()) return void(refused_short());
            const std::string earlier =
                head(" SAI.MES < ") + conds_ubicacion_first() + " ORDER BY SAI.ANO,SAI.MES";
            if (!SAI.send_sql(earlier)) return void(refused_with_statement(earlier));
            bool any = false;
            // Reads to the end on purpose: the rows ascend by period, so the last one read is the
            // nearest before the period, and its quantity is the result.
            while (SAI.next()) {
                any = true;
                trace(" ANTERIOR PERIODO " + period + " sai:Q_INICIAL " +
                      rt::num_text(SAI.Q_INICIAL) + " sai:exist " + rt::num_text(SAI.EXIST));
            }
            if (read_failed()) return void(refused_with_statement(earlier));
            // With the buffer cleared, quantity() gives 0 and not the values of some earlier read.
            if (!any) SAI.clear();
        }
        existence = quantity();
    }

    // Finds the latest row with stock up to the period in two steps: the loop remembers its
    // CNSSAI, then the row is fetched again by that key.
    void last() {
        std::string statement = head(" SAI.MES <= ");
        // With a blank group the search covers the article's rows of all dimensions; otherwise it
        // is limited to the dimensions given.
        if (!pcto_blank()) statement += conds_ccosto_first();
        statement += "ORDER BY SAI.ANO,SAI.MES";
        trace("Inicia Utima Existencia " + statement);
        if (!SAI.send_sql(statement)) return void(refused_with_statement(statement));
        std::int32_t kept = 0;
        while (SAI.next()) {
            // A month that opened with stock counts even if it closed without any: opening 5 and
            // net -5 is kept, and the result is then 0.
            if (quantity() > 0 || SAI.Q_INICIAL > 0) kept = SAI.CNSSAI;
        }
        if (read_failed()) return void(refused_with_statement(statement));
        // The loop has read past the row it kept, so the row must be fetched again; if no row
        // qualified, kept is 0 and a failed fetch gives 0.
        SAI.clear();
        SAI.CNSSAI = kept;
        if (!SAI.get(SAI.SAILLAVE0)) SAI.clear();
        existence = quantity();
    }

    // The net of the month's movements of the row's own dimensions and batch.
    double recounted_net() {
        const std::string statement =
            "SELECT SUM(MVM.Q_MVMES),MVM.DB_CR FROM MVM  WHERE  MVM.COMPANIA = " +
            FNSQLFMT(company) + " AND " + " MVM.BODEGA = " + FNSQLFMT(warehouse) + " AND " +
            " MVM.ARTICULO = " + FNSQLFMT(article) + " AND " + " MVM.CCOSTO = " + FNSQLFMT("") +
            " AND MVM.UBICACION = " + FNSQLFMT(SAI.UBICACION.clip()) +
            " AND MVM.AREA = " + FNSQLFMT(SAI.AREA.clip()) +
            " AND MVM.DPTO = " + FNSQLFMT(SAI.DPTO.clip()) +
            " AND MVM.GRUPO = " + FNSQLFMT(SAI.GRUPO.clip()) +
            " AND MVM.SUBGRUPO = " + FNSQLFMT(SAI.SUBGRUPO.clip()) +
            " AND MVM.SECCION = " + FNSQLFMT(SAI.SECCION.clip()) +
            " AND MVM.LOTENROINTERNO = " + FNSQLFMT(SAI.LOTENROINTERNO.clip()) + " AND " +
            " MVM.ANO " + op + " MVM.MES = " + FNSQLFMT(period) + " GROUP BY MVM.DB_CR";
        // The sums are read through WDUM, which leaves the row of SAI that period_total is working
        // on in place.
        rt::OpenedHere wdum(WDUM);
        double net = 0;
        if (!WDUM.send_sql(statement)) {
            rt::set_clipboard(statement);
            rt::notice(rt::error_text() + " " + rt::driver_message() + " " + statement);
            rt::count_failure();
            return 0;
        }
        while (WDUM.next()) {
            const double v = rt::to_number(WDUM.C1.clip());
            const std::string side = WDUM.C2.clip();
            // C1 is the sum and C2 the side: DB 12 and CR 5 give 7. Other sides are ignored.
            if (side == "DB") net += v;
            if (side == "CR") net -= v;
        }
        return net;
    }

    // Adds up the article's rows of exactly this period. With recount 1 it first replaces the net
    // of each row by the sum of its movements and saves it.
    void period_total() {
        const std::string statement =
            "SELECT * FROM SAI  WHERE  SAI.COMPANIA = " + FNSQLFMT(company) + " AND " +
            " SAI.BODEGA = " + FNSQLFMT(warehouse) + " AND " +
            " SAI.ARTICULO = " + FNSQLFMT(article) + " AND " + " SAI.CCOSTO = " + FNSQLFMT("") +
            " AND " + " SAI.ANO " + op + " SAI.MES = " + FNSQLFMT(period);
        trace(statement);
        // Used by both branches below. Failures leave it as CallEnded, possibly after some rows
        // were already added to existence, so each branch has to put existence right.
        auto body = [&] {
            if (!SAI.send_sql(statement))
                inventory::stop_call("SAI " + rt::error_text() + " " + rt::driver_message());
            while (SAI.next()) {
                trace(" PERIODO " + period + " sai:Q_INICIAL " + rt::num_text(SAI.Q_INICIAL) +
                      " sai:exist " + rt::num_text(SAI.EXIST) + " ARTICULO " + SAI.ARTICULO.clip());
                if (recount == 1) {
                    const double net = recounted_net();
                    // Set before the row is added to existence, so the total returned already uses
                    // the recounted net.
                    SAI.EXIST = net;
                    if (!SAI.put()) {
                        inventory::stop_call("SAI " + rt::error_text() + " " +
                                             rt::driver_message());
                    }
                    trace_line("* ARTICULO = " + SAI.ARTICULO.clip() +
                               " CANTIDAD CALCULADA = " + rt::num_text(net) +
                               " CANTIDAD ACTUALIZADA EN TABLA SAI = " + rt::num_text(SAI.EXIST));
                }
                existence += quantity();
            }
            if (read_failed()) {
                inventory::stop_call("SAI " + rt::error_text() + " " + rt::driver_message());
            }
        };
        // Recounting writes to SAI, so it runs as one unit that holds the article: either all its
        // rows are updated or none.
        if (recount == 1) {
            const double before = existence;
            inventory::in_article_unit(company, warehouse, article, [&] {
                try {
                    body();
                } catch (const inventory::CallEnded&) {
                    // The rows are undone, so the sum goes back too; the exception is passed on
                    // because in_article_unit needs it to undo the unit.
                    existence = before;
                    throw;
                }
            });
        } else {
            try {
                // Nothing was written here, so the stop ends at this point with 0 in place of a
                // partial sum.
                body();
            } catch (const inventory::CallEnded&) {
                existence = 0;
            }
        }
    }

    // The break fields of the structure, in the order of their level in the structure tree.
    bool break_fields(std::vector<BreakField>& fields) {
        // The tree is used further down to find the level of each classification, and is freed
        // once the fields are known.
        OBSCTREETRCP();
        GLO.QPOCI_TREE.sort([](const TreeNodeEntry& a, const TreeNodeEntry& b) {
            return a.CODIGO.clip() < b.CODIGO.clip();
        });
        const std::string statement =
            "SELECT * FROM TRC  WHERE  TRC.COMPANIA = " + FNSQLFMT(company) +
            " ORDER BY TRC.INDICE";
        trace(" Records(glo:qpoci) = " + rt::num_text(GLO.QPOCI_TREE.records()));
        // The indices are read to the end first; the queries of the loop below then do not run in
        // the middle of reading TRC.
        std::vector<std::string> indices;
        if (!TRC.send_sql(statement)) {
            rt::set_clipboard(statement);
            rt::stop(rt::error_text() + " " + rt::driver_message() + " " + statement);
            return false;
        }
        while (TRC.next()) indices.push_back(TRC.INDICE.clip());
        for (const std::string& index : indices) {
            BreakField f;
            f.CLASIFICA = rt::clip(VERDTR(index, 0));
            if (f.CLASIFICA.empty()) continue;
            GLO.INDICE = f.CLASIFICA;
            const ColumnOfIndex* col = nullptr;
            for (const ColumnOfIndex& c : kColumns) {
                if (rt::upper(f.CLASIFICA) == c.index) col = &c;
            }
            if (!col) continue;
            // A dimension for which the article has no such row cannot separate anything, so it is
            // left out of the break.
            const std::string count =
                " SELECT COUNT(*) FROM SAI  WHERE  SAI.COMPANIA = " + FNSQLFMT(company) + " AND " +
                " SAI.BODEGA = " + FNSQLFMT(warehouse) + " AND " +
                " SAI.ARTICULO = " + FNSQLFMT(article) + " AND " + col->column + " > " +
                FNSQLFMT("");
            if (!WDUM.send_sql(count)) {
                rt::set_clipboard(count);
                rt::stop(rt::error_text() + " " + rt::driver_message() + " " + count);
                return false;
            }
            const long rows = WDUM.next() ? static_cast<long>(rt::to_long(WDUM.C1.clip())) : 0;
            if (rows == 0) continue;
            // The column's fixed code is only the fallback. GRUPO has code 5, but at level 3 of
            // the tree it gets 3 and sorts ahead of a SUBGRUPO left at 6.
            f.CNS = col->code;
            for (const TreeNodeEntry& e : GLO.QPOCI_TREE.entries()) {
                if (rt::upper(e.CODIGO.clip()) == rt::upper(f.CLASIFICA) && e.NIVEL > 1) {
                    f.CNS = e.NIVEL;
                    break;
                }
            }
            f.CAMPO = col->column;
            // Sorted by CNS and then by code, so equal levels come in a fixed order; by_structure
            // builds its ORDER BY from this sequence.
            auto at = std::upper_bound(fields.begin(), fields.end(), f, [](auto& a, auto& b) {
                return a.CNS != b.CNS ? a.CNS < b.CNS : a.CLASIFICA < b.CLASIFICA;
            });
            fields.insert(at, f);
        }
        GLO.INDICE = "";
        GLO.QPOCI_TREE.free();
        trace(" Records(QlqCL) = " + rt::num_text(static_cast<long>(fields.size())));
        return true;
    }

    // The groups of rows up to the period, each of equal values in the break fields.
    std::vector<QsaiEntry> groups(const std::string& statement,
                                  const std::vector<std::string>& labels, bool keep_unit_cost,
                                  double& last_unit_cost) {
        // A control break: it relies on the statement sorting by the break columns, since a group
        // ends as soon as a value changes. A refused statement gives an empty list.
        std::vector<QsaiEntry> out;
        if (!SAI.send_sql(statement)) {
            refused_with_statement(statement);
            return out;
        }
        bool end = false;
        std::vector<std::string> value;
        // Moves to the next row with stock or an opening above 0 and notes its break values; rows
        // without either are passed over and do not reach a group.
        auto next_qualifying = [&] {
            for (;;) {
                if (!SAI.next()) {
                    end = true;
                    return;
                }
                value.clear();
                for (const std::string& l : labels) value.push_back(rt::upper(SAI.field_text(l)));
                // Noted before the stock test, so rows that are passed over count as well and the
                // last row read decides. COSTO 0 with COSTO_I 5 gives 5; COSTO 6 with COSTO_I 5
                // gives 6.
                if (keep_unit_cost) {
                    last_unit_cost = SAI.COSTO_I;
                    if (SAI.COSTO_I <= 0 || SAI.COSTO > 0) last_unit_cost = SAI.COSTO;
                }
                if (quantity() > 0 || SAI.Q_INICIAL > 0) return;
            }
        };
        next_qualifying();
        if (end) return out;
        std::vector<std::string> current = value;
        QsaiEntry g;
        // Only the first row's opening is taken, because the openings of later months already
        // contain the nets before them. Opening 10 with nets of 5 and -3 makes 12; adding the
        // later opening of 15 would count stock twice.
        g.Q_INICIAL = SAI.Q_INICIAL;
        g.COSTO_I = SAI.COSTO_I;
        while (!end) {
            g.EXIST += SAI.EXIST;
            g.Q_VIA += SAI.Q_VIA;
            // A month stored with COSTO 0 does not wipe out the last known cost.
            if (SAI.COSTO > 0) g.COSTO = SAI.COSTO;
            next_qualifying();
            // Without labels the value lists are empty and equal, so all qualifying rows form one
            // group; cost_query depends on this.
            if (!end && value == current) continue;
            g.ANO = SAI.ANO.clip();
            g.MES = SAI.MES.clip();
            out.push_back(g);
            // The row that ended the group is already in the buffer and opens the next one.
            if (!end) {
                current = value;
                g = QsaiEntry{};
                g.Q_INICIAL = SAI.Q_INICIAL;
                g.COSTO_I = SAI.COSTO_I;
            }
        }
        return out;
    }

    // Picks the closing cost first when costs are taken as stored, otherwise the opening cost, and
    // falls back to the other when the first is not above 0. COSTO 6 and COSTO_I 5 give 6 or 5.
    double unit_cost_of(const QsaiEntry& e) const {
        if (cost_as_stored) return e.COSTO > 0 ? e.COSTO : e.COSTO_I;
        return e.COSTO_I > 0 ? e.COSTO_I : e.COSTO;
    }

    void by_structure() {
        rt::OpenedHere trc(TRC), trcp(TRCP), dtr(DTR), wdum(WDUM);
        std::vector<BreakField> fields;
        // The failure has already been shown; existence stays 0 and the caller's cost is returned
        // as it came.
        if (!break_fields(fields)) return;
        std::string orden, rpmto;
        std::vector<std::string> labels;
        for (const BreakField& f : fields) {
            orden += (orden.empty() ? "" : ",") + f.CAMPO;
            // The query needs the column as "SAI.GRUPO", while groups reads the field by its
            // label, "SAI:GRUPO".
            const std::string label = OCHGCAMPO(f.CAMPO, ".", ":");
            rpmto += (rpmto.empty() ? "" : ",") + label;
            labels.push_back(label);
        }
        // The period comes last, so the months within a group ascend; groups needs that to take
        // the first opening and the latest cost. Without break fields the rows form a single
        // group.
        orden = orden.empty() ? "SAI.ANO,SAI.MES" : orden + ",SAI.ANO,SAI.MES";
        const std::string statement = head(" SAI.MES <= ") + " ORDER BY " + orden;
        trace("Inicia Rompimiento " + statement);
        double unused = 0;
        const std::vector<QsaiEntry> qsai = groups(statement, labels, false, unused);
        totals(qsai, false);
    }

    // Combines the groups into one quantity and one unit cost. With cost_query set, a group that
    // brings the quantity to 0 adds its unit cost instead of a weighted amount.
    void totals(const std::vector<QsaiEntry>& qsai, bool cost_query) {
        double QEXISTR = 0, Q_VIA = 0, Q_REAL = 0, COSTO = 0;
        // Cleared before the test for an empty list, so a break that found no stock reports cost
        // 0.
        PCTO.COSTO = 0;
        trace(" RECORDS(QSAI) " + rt::num_text(static_cast<long>(qsai.size())));
        if (qsai.empty()) return;
        for (const QsaiEntry& e : qsai) {
            const double own = e.Q_INICIAL + e.EXIST;
            Q_VIA += e.Q_VIA;
            QEXISTR += own;
            COSTO = unit_cost_of(e);
            // Each group weighs by its own quantity.
            Q_REAL += cost_query && QEXISTR == 0 ? COSTO : own * COSTO;
            trace(" ARTICULO = " + article + " ANO = " + e.ANO + " MES = " + e.MES +
                  " Q_INICIAL = " + rt::num_text(e.Q_INICIAL) + " EXISTENCIA = " +
                  rt::num_text(e.EXIST) + " COSTO_INICIAL = " + rt::num_text(e.COSTO_I) +
                  " COSTO = " + rt::num_text(e.COSTO) + " COSTO$ = " + rt::num_text(COSTO) +
                  " Q_REAL = " + rt::num_text(Q_REAL));
        }
        existence = QEXISTR + (via ? Q_VIA : 0);
        // As stored means the cost of the last group, without averaging.
        if (cost_as_stored) {
            PCTO.COSTO = COSTO;
        } else if (cost_query) {
            // Without quantity there is nothing to divide by; for the single group of a cost query
            // Q_REAL then holds the unit cost itself.
            PCTO.COSTO = existence != 0 ? Q_REAL / existence : Q_REAL;
        } else if (existence > 0) {
            // Groups of 10 at 5 and 20 at 8 give (50 + 160) / 30 = 7. When existence is not above
            // 0 the cost stays 0.
            PCTO.COSTO = Q_REAL / existence;
        }
        if (existence > 0) {
            trace(" TOTAL ARTICULO = " + article + " LOC:QEXISTR = " + rt::num_text(QEXISTR) +
                  " LOC:Q_VIA = " + rt::num_text(Q_VIA) +
                  " PCTO:COSTO = " + rt::num_text(PCTO.COSTO));
        }
    }

    // Works out the cost from all rows up to the period as one group. Of the dimensions only
    // CCOSTO narrows the search, and only when it is filled.
    void cost_query() {
        std::string statement = head(" SAI.MES <= ");
        if (!PCTO.CCOSTO.blank()) statement += " AND SAI.CCOSTO = " + FNSQLFMT(PCTO.CCOSTO.clip());
        statement += " ORDER BY SAI.COMPANIA,SAI.ANO,SAI.MES,SAI.ARTICULO";
        trace("Inicia Rompimiento " + statement);
        double last_unit_cost = 0;
        const std::vector<QsaiEntry> qsai = groups(statement, {}, true, last_unit_cost);
        // This is the answer when rows exist but none has stock: the unit cost of the latest row,
        // with existence 0. Otherwise totals replaces it.
        PCTO.COSTO = last_unit_cost;
        trace(" RECORDS(QSAI) " + rt::num_text(static_cast<long>(qsai.size())) + " PCTO:COSTO = " +
              rt::num_text(PCTO.COSTO) + " COSTO$ = " + rt::num_text(last_unit_cost));
        if (qsai.empty()) return;
        totals(qsai, true);
    }

    // The callers set debug and warehouse beforehand, because the trace below and the statements
    // built later use them.
    void begin(std::string_view art, std::string_view year, std::string_view month,
               const InventoryPctoGroup& given, std::uint8_t indtotal, std::uint8_t in_transit) {
        company = GLO.CIAUSR.clip();
        article = rt::clip(art);
        period = rt::clip(year) + rt::clip(month);
        op = rt::clip(GLO.DRIVERPEGAR.str());
        // PCTO is a working copy; the public functions hand it back to the caller after the query.
        PCTO = given;
        via = in_transit != 0;
        trace("Inicia Existencia para " + article + " Indtotal " +
              rt::num_text(static_cast<int>(indtotal)) + " sumavia " +
              rt::num_text(static_cast<int>(in_transit)) +
              " Pcto:Costo = " + rt::num_text(PCTO.COSTO));
        // After cutting to four characters, clipping and upper-casing, the setting must be exactly
        // "S": "s" qualifies, "SI" does not.
        cost_as_stored =
            rt::upper(rt::clip(
                rt::clip(LEERVSV("VerExistCosto", 0, "Costo tomados del SAi ", "Alfanumerica", "S"))
                    .substr(0, 4))) == "S";
    }
};

}  // namespace

// The way of searching comes from the setting PAF:Ver_Exist; indtotal is only traced. The quantity
// is returned, and pcto is overwritten with the working group, whose cost only mode 1 works out.
double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year,
                std::string_view month, InventoryPctoGroup& pcto, std::uint8_t indtotal,
                std::uint8_t debug, std::uint8_t in_transit, std::uint8_t recount) {
    Existence e;
    e.debug = debug != 0;
    e.recount = recount;
    // A blank warehouse means the current one in GLO.
    e.warehouse = rt::clip(warehouse).empty() ? GLO.BODEGA.clip() : rt::clip(warehouse);
    e.begin(article, year, month, pcto, indtotal, in_transit);
    const long mode = static_cast<long>(rt::to_number(
        LEERVSV("PAF:Ver_Exist", 0, "Ver Existencias 3-Total del Periodo", "Numerica", "0")));
    e.trace(" Indtotal despues de grupo " + rt::num_text(mode) + " sumavia " +
            rt::num_text(static_cast<int>(in_transit)));
    rt::OpenedHere sai(SAI);
    switch (mode) {
        case 1:
            e.by_structure();
            break;
        case 2:
            e.last();
            break;
        case 3:
            // The only mode that takes notice of recount, and so the only one that can write to
            // SAI.
            e.period_total();
            break;
        default:
            // Any setting other than 1, 2 or 3, including 0, looks up the period itself.
            e.point();
    }
    e.trace(" Existencia del Articulo " + e.article + " = " + rt::num_text(e.existence) +
            " Costo = " + rt::num_text(e.PCTO.COSTO));
    pcto = e.PCTO;
    return e.existence;
}

// Returns the existence; the unit cost comes back in pcto.COSTO. Unlike VEREXIST it has no modes,
// does not recount and works on the warehouse in GLO.
double VERCOSTO(std::string_view article, std::string_view year, std::string_view month,
                InventoryPctoGroup& pcto, std::uint8_t indtotal, std::uint8_t debug,
                std::uint8_t in_transit) {
    Existence e;
    e.debug = debug != 0;
    e.warehouse = GLO.BODEGA.clip();
    e.begin(article, year, month, pcto, indtotal, in_transit);
    e.trace(" Indtotal despues de grupo " + rt::num_text(static_cast<int>(indtotal)) + " sumavia " +
            rt::num_text(static_cast<int>(in_transit)));
    rt::OpenedHere sai(SAI);
    e.cost_query();
    pcto = e.PCTO;
    return e.existence;
}
