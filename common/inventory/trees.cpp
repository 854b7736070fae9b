// Trees flattened into GLO.QPOCI_TREE, depth first: the company's structure indices by
// their links, and the components of an article by its compositions.
#include <set>
#include <string>
#include <vector>

#include "common/inventory.h"
#include "common/inventory/rows.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/a_poco.h"
#include "data/tables/poci.h"
#include "data/tables/trc.h"
#include "data/tables/trcp.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// A statement the driver refused: the stop, then the procedure ends.
struct Refused {};

void send(rt::Table& table, const std::string& statement) {
    if (!table.send_sql(statement)) {
        rt::stop(rt::driver_message().empty() ? rt::error_text() : rt::driver_message());
        throw Refused{};
    }
}

bool on_branch(const std::vector<std::string>& branch, const std::string& code) {
    for (const std::string& c : branch) {
        if (rt::upper(c) == rt::upper(code)) return true;
    }
    return false;
}

void add_node(const std::string& code, long level, double quantity = 0,
              const std::string& unit = {}, std::uint8_t composed = 0, bool index_only = true) {
    if (!index_only) {
        GLO.QPOCI_TREE.buffer.CANTIDAD = quantity;
        GLO.QPOCI_TREE.buffer.UNIDAD = unit;
        GLO.QPOCI_TREE.buffer.COMPUESTO = composed;
    }
    GLO.QPOCI_TREE.buffer.CODIGO = code;
    GLO.QPOCI_TREE.buffer.NIVEL = static_cast<std::int32_t>(level);
    GLO.QPOCI_TREE.add();
}

struct IndexTree {
    std::string company;

    std::vector<std::string> children(const std::string& parent, const char* head) {
        send(TRCP, std::string(head) + FNSQLFMT(company) + " AND " +
                       "TRCP.INDICEPAPA = " + FNSQLFMT(parent));
        std::vector<std::string> out;
        while (TRCP.next()) {
            if (rt::upper(TRCP.INDICEHIJO.clip()) != rt::upper(rt::clip(parent))) {
                out.push_back(TRCP.INDICEHIJO.clip());
            }
        }
        return out;
    }
    // The node's subtree after it; a code already on its own branch closes a cycle and is
    // neither listed again nor expanded.
    void expand(const std::string& node, long level, std::vector<std::string>& branch) {
        for (const std::string& child :
             children(node, "SELECT * FROM TRCP WHERE TRCP.COMPANIA = ")) {
            if (on_branch(branch, child)) {
                trace_line("OBSCTREETRCP ciclo en el árbol de estructura: " + child +
                           " ya está sobre " + node);
                continue;
            }
            add_node(child, level);
            branch.push_back(child);
            expand(child, level + 1, branch);
            branch.pop_back();
        }
    }
    void run() {
        company = GLO.CIAUSR.clip();
        GLO.QPOCI_TREE.free();
        rt::OpenedHere trc(TRC), trcp(TRCP);
        std::set<std::string> candidates;
        send(TRC, "SELECT * FROM TRC WHERE TRC.COMPANIA = " + FNSQLFMT(company));
        std::vector<std::string> indices;
        while (TRC.next()) indices.push_back(TRC.INDICE.clip());
        for (const std::string& index : indices) {
            send(TRCP, "SELECT * FROM TRCP WHERE  TRCP.COMPANIA = " + FNSQLFMT(company) + " AND " +
                           " TRCP.INDICEPAPA = " + FNSQLFMT(index));
            while (TRCP.next()) candidates.insert(TRCP.INDICEHIJO.clip());
            candidates.insert(index);
        }
        std::vector<std::string> roots;
        for (const std::string& c : candidates) {
            send(TRCP, "SELECT * FROM TRCP WHERE  TRCP.COMPANIA = " + FNSQLFMT(company) + " AND " +
                           " TRCP.INDICEHIJO = " + FNSQLFMT(c));
            if (!TRCP.next()) roots.push_back(c);
        }
        for (const std::string& root : roots) {
            add_node(root, 2);
            std::vector<std::string> branch{root};
            expand(root, 3, branch);
        }
    }
};

struct CompositionTree {
    std::string company, warehouse;
    bool from_queue = false;
    std::vector<rt::RecordSnapshot> lqpoci;
    struct Row {
        std::string component, unit;
        double quantity = 0;
    };

    std::string statement(const std::string& article) const {
        return "SELECT * FROM POCI WHERE POCI.COMPANIA = " + FNSQLFMT(company) + " AND " +
               "POCI.BODEGA = " + FNSQLFMT(warehouse) + " AND " +
               "POCI.ARTICULO = " + FNSQLFMT(article) + " AND " + "POCI.TIPO = " + FNSQLFMT("I");
    }
    bool queue_match(const rt::RecordSnapshot& r, const std::string& article) const {
        auto eq = [&](const char* f, const std::string& v) {
            return rt::upper(inventory::row_text(POCI, r, f)) == rt::upper(rt::clip(v));
        };
        return eq("COMPANIA", company) && eq("BODEGA", warehouse) && eq("ARTICULO", article) &&
               eq("TIPO", "I");
    }
    std::vector<Row> components(const std::string& article, bool skip_itself) {
        std::vector<Row> out;
        if (from_queue) {
            for (const rt::RecordSnapshot& r : lqpoci) {
                if (!queue_match(r, article)) continue;
                out.push_back({inventory::row_text(POCI, r, "ARTICULOP"),
                               inventory::row_text(POCI, r, "UNIDAD"),
                               inventory::row_number(POCI, r, "CANTIDAD")});
            }
            return out;
        }
        send(POCI, statement(article));
        while (POCI.next()) {
            if (skip_itself && rt::upper(POCI.ARTICULOP.clip()) == rt::upper(rt::clip(article))) {
                continue;
            }
            out.push_back({POCI.ARTICULOP.clip(), POCI.UNIDAD.clip(), POCI.CANTIDAD});
        }
        return out;
    }
    double base_quantity(const std::string& article) {
        A_POCO.clear();
        A_POCO.COMPANIA = company;
        A_POCO.BODEGA = warehouse;
        A_POCO.TIPO = "I";
        A_POCO.ARTICULO = rt::clip(article).substr(0, 16);
        if (!A_POCO.get(A_POCO.POCOLLAVE)) A_POCO.clear();
        return A_POCO.CANTIDAD_BASE > 0 ? A_POCO.CANTIDAD_BASE : 1;
    }
    bool composed(const std::string& article) {
        if (from_queue) {
            for (const rt::RecordSnapshot& r : lqpoci) {
                if (queue_match(r, article)) return true;
            }
            return false;
        }
        send(POCI, statement(article));
        return POCI.next();
    }
    void expand(const Row& node, long level, std::vector<std::string>& branch,
                std::vector<std::pair<Row, long>>& out) {
        // From a caller's queue the list goes down to level 4.
        if (from_queue && level >= 4) return;
        const double base = base_quantity(node.component);
        for (const Row& row : components(node.component, true)) {
            if (on_branch(branch, row.component)) {
                trace_line("OBSCTREEART ciclo en la composición: " + row.component +
                           " ya está sobre " + node.component);
                continue;
            }
            Row child = row;
            child.quantity = from_queue ? row.quantity / base : row.quantity * node.quantity / base;
            out.emplace_back(child, level + 1);
            branch.push_back(child.component);
            expand(child, level + 1, branch, out);
            branch.pop_back();
        }
    }
    void run(std::string_view article, const RowQueue& composition) {
        company = GLO.CIAUSR.clip();
        warehouse = GLO.BODEGA.clip();
        from_queue = composition.records() > 0;
        if (from_queue) lqpoci = composition.entries();
        rt::OpenedHere poci(POCI), a_poco(A_POCO);
        const std::string top = rt::clip(article);
        std::vector<std::pair<Row, long>> out;
        for (const Row& row : components(top, !from_queue)) {
            out.emplace_back(row, 2);
            std::vector<std::string> branch{top, row.component};
            expand(row, 2, branch, out);
        }
        GLO.QPOCI_TREE.free();
        for (const auto& [row, level] : out) {
            add_node(row.component, level, row.quantity, row.unit, composed(row.component) ? 1 : 0,
                     false);
        }
    }
};

}  // namespace

void OBSCTREETRCP() {
    try {
        IndexTree{}.run();
    } catch (const Refused&) {
    }
}

void OBSCTREEART(std::string_view article, const RowQueue& composition) {
    try {
        CompositionTree{}.run(article, composition);
    } catch (const Refused&) {
    }
}
