// The structure and composition trees, the existence and unit cost of an article, its
// consumption, quantity in transit and pending orders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/inventory.h"
#include "common/params.h"
#include "common/tests/inventory_kit.h"
#include "data/tables/a_poco.h"
#include "data/tables/aai.h"
#include "data/tables/dtr.h"
#include "data/tables/mtra.h"
#include "data/tables/ocp.h"
#include "data/tables/ocpi.h"
#include "data/tables/poci.h"
#include "data/tables/rqu.h"
#include "data/tables/rqui.h"
#include "data/tables/trc.h"
#include "data/tables/trcp.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

using inventory_kit::movement;

// Seeds a test company with article A1 and gives the tests small writers for the rows that the
// inventory queries read. A test writes its rows, calls one query, then checks the returned
// figure, the tree left in GLO.QPOCI_TREE or the stored rows. Record buffers such as SAI and POCI
// are global, so a helper overwrites whatever the previous one left there. The helpers are public
// because the case tables' lambdas call them through a reference to this base class, which
// protected access would not allow from a derived test. A fatal assertion inside a helper leaves
// that helper but does not end the test.
class InventoryQueriesTest : public testkit::DbTest {
  public:
    void SetUp() override {
        DbTest::SetUp();
        inventory_kit::context();
        inventory_kit::types();
        inventory_kit::article("A1");
    }
    // The names go into the statement unquoted, so pass plain table names. Tests that loop over
    // cases call this first, or rows of one case would count in the next.
    void clear(std::initializer_list<const char*> tables) {
        for (const char* t : tables) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + t).empty());
        }
    }
    void set_param(const char* key, const char* value) {
        // The UPDATE below can change only a row that exists, and it gives an empty result even
        // when it matches none. LEERVSV therefore runs on the key first, which matters right after
        // VSV has been emptied.
        LEERVSV(key, 0, "prueba", "Alfanumerica", "");
        ASSERT_TRUE(testkit::query(std::string("UPDATE VSV SET DATO = ") + FNSQLFMT(value) +
                                   " WHERE IDVARIABLE = " + FNSQLFMT(key))
                        .empty());
    }
    void index(const char* code) {
        ASSERT_TRUE(demo::upsert(TRC, TRC.TRCLLAVE, [&] {
            TRC.COMPANIA = "PRINCIPAL";
            TRC.INDICE = code;
        }));
    }
    // Neither code is checked against TRC, which lets a test hang an index from a parent that does
    // not exist.
    void link(const char* parent, const char* child) {
        ASSERT_TRUE(demo::upsert(TRCP, TRCP.TRCPLLAVE, [&] {
            TRCP.COMPANIA = "PRINCIPAL";
            TRCP.INDICEPAPA = parent;
            TRCP.INDICEHIJO = child;
        }));
    }
    // Builds the row in the global POCI buffer and returns a copy without storing it. The same
    // builder thus serves both the stored compositions and the rows a caller hands over in a
    // queue.
    rt::RecordSnapshot component(const char* article, const char* part, double q) {
        POCI.clear();
        POCI.COMPANIA = "PRINCIPAL";
        POCI.BODEGA = "01";
        POCI.ARTICULO = article;
        POCI.TIPO = "I";
        POCI.ARTICULOP = part;
        POCI.CANTIDAD = q;
        POCI.UNIDAD = "UND";
        return POCI.snapshot();
    }
    void composition(const char* article, const char* part, double q) {
        // The copy is taken before the upsert because component() clears and refills POCI, the
        // very buffer that the upsert writes from.
        const rt::RecordSnapshot row = component(article, part, q);
        ASSERT_TRUE(demo::upsert(POCI, POCI.POCILLAVE, [&] { POCI.restore(row); }));
    }
    // Sets the quantity of the article that its component quantities refer to. With a base of 2, a
    // component of 3 means 1.5 for one unit.
    void base(const char* article, double q) {
        ASSERT_TRUE(demo::upsert(A_POCO, A_POCO.POCOLLAVE, [&] {
            A_POCO.COMPANIA = "PRINCIPAL";
            A_POCO.BODEGA = "01";
            A_POCO.ARTICULO = article;
            A_POCO.TIPO = "I";
            A_POCO.CANTIDAD_BASE = q;
        }));
    }
    // Writes code and level with no space between them, so "A2 B3" is A at level 2 with B below it
    // at level 3. The top level is 2.
    static std::string tree() {
        std::string s;
        for (const TreeNodeEntry& e : GLO.QPOCI_TREE.entries()) {
            s += (s.empty() ? "" : " ") + e.CODIGO.clip() + rt::num_text(e.NIVEL);
        }
        return s;
    }
    // Gives code, level, quantity, unit and the COMPUESTO flag of the nodes in tree order. The
    // flag is 1 for a part that has components of its own.
    static std::string components() {
        std::string s;
        for (const TreeNodeEntry& e : GLO.QPOCI_TREE.entries()) {
            s += (s.empty() ? "" : "; ") + e.CODIGO.clip() + " " + rt::num_text(e.NIVEL) + " " +
                 rt::num_text(e.CANTIDAD) + " " + e.UNIDAD.clip() + " " +
                 rt::num_text(static_cast<int>(e.COMPUESTO));
        }
        return s;
    }
    // Stores a month's row of A1 in warehouse 01. The stock of a row is Q_INICIAL plus EXIST, so 7
    // and -3 make 4. Rows of one month that differ in cost centre or batch stand side by side
    // instead of replacing one another.
    void sai(const char* year, const char* month, double q_inicial, double exist, double costo_i,
             double costo, const char* ubicacion = "", const char* ccosto = "",
             const char* batch = "", double q_via = 0) {
        ASSERT_TRUE(demo::upsert(SAI, SAI.SAILLAVE0, [&] {
            SAI.COMPANIA = "PRINCIPAL";
            SAI.BODEGA = "01";
            SAI.ANO = year;
            SAI.MES = month;
            SAI.ARTICULO = "A1";
            SAI.UBICACION = ubicacion;
            SAI.CCOSTO = ccosto;
            SAI.LOTENROINTERNO = batch;
            SAI.Q_INICIAL = q_inicial;
            SAI.EXIST = exist;
            SAI.COSTO_I = costo_i;
            SAI.COSTO = costo;
            SAI.Q_VIA = q_via;
        }));
    }
};

TEST_F(InventoryQueriesTest, TheStructureForest) {
    struct Case {
        const char* name;
        std::function<void(InventoryQueriesTest&)> setup;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"indices without links, each once in order",
         [](InventoryQueriesTest& t) {
             // Written out of order, so the expected "A2 B2 C2" also proves the sorting.
             for (const char* i : {"C", "A", "B"}) t.index(i);
         },
         "A2 B2 C2"},
        {"a forest with an index under two parents and one under itself",
         [](InventoryQueriesTest& t) {
             // C hangs from both B and D and is listed under each, at level 4 and at level 3. E
             // has itself as its parent, so it is not a top, and no other branch reaches it: it
             // does not appear.
             for (const char* i : {"A", "B", "C", "D", "E"}) t.index(i);
             t.link("A", "B");
             t.link("B", "C");
             t.link("D", "C");
             t.link("E", "E");
         },
         "A2 B3 C4 D2 C3"},
        {"a tree whose top is not an index of the company",
         [](InventoryQueriesTest& t) {
             // A has a parent, so it is not a top, and its parent X has no TRC row to start from.
             // The result is an empty tree.
             t.index("A");
             t.link("X", "A");
         },
         ""},
        {"a cycle is listed once in its branch",
         [](InventoryQueriesTest& t) {
             // R has no parent and is the way into the cycle. Below B comes A again, which is
             // already on the branch, so the walk stops there and leaves the trace checked after
             // the loop.
             for (const char* i : {"R", "A", "B"}) t.index(i);
             t.link("R", "A");
             t.link("A", "B");
             t.link("B", "A");
         },
         "R2 A3 B4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear({"TRC", "TRCP"});
        c.setup(*this);
        OBSCTREETRCP();
        EXPECT_EQ(tree(), c.expected);
    }
    EXPECT_TRUE(trace_has("OBSCTREETRCP ciclo en el árbol de estructura: A ya está sobre B"));
}

TEST_F(InventoryQueriesTest, TheComponentsOfAnArticle) {
    // Quantities multiply down the branch and are divided by the parent's base: C1 is 2, D1 is 2 *
    // 3 / 2 = 3, E1 is 3 * 4 = 12 and F1 is 12 * 5 = 60. D1 has no base row and E1 has a base of
    // 0; both count as 1.
    composition("P", "C1", 2);
    composition("P", "C2", 1);
    composition("C1", "D1", 3);
    composition("D1", "E1", 4);
    composition("E1", "F1", 5);
    base("C1", 2);
    base("E1", 0);
    // An empty queue makes OBSCTREEART read the stored compositions.
    RowQueue none;
    OBSCTREEART("P", none);
    EXPECT_EQ(components(),
              "C1 2 2 UND 1; D1 3 3 UND 1; E1 4 12 UND 1; F1 5 60 UND 0; C2 2 1 UND 0");
    // From the caller's rows (codes in any case): levels 2 to 4, quantities over the
    // parent's base only.
    RowQueue rows;
    for (auto r : {component("p", "C1", 2), component("P", "C2", 1), component("c1", "D1", 3),
                   component("D1", "E1", 4), component("e1", "F1", 5)}) {
        rows.buffer = r;
        rows.add();
    }
    // D1 is now 3 / 2 = 1.5, not multiplied by the 2 of C1. F1 would be at level 5 and is left
    // out, yet E1 still carries the flag 1 because it has a component.
    OBSCTREEART("P", rows);
    EXPECT_EQ(components(), "C1 2 2 UND 1; D1 3 1.5 UND 1; E1 4 4 UND 1; C2 2 1 UND 0");
    // An article without components must also empty the tree that the previous call left.
    OBSCTREEART("SOLO", none);
    EXPECT_EQ(components(), "");
    // A cycle of compositions stops at the code already on the branch.
    composition("X", "Y", 1);
    composition("Y", "X", 1);
    // Y is flagged 1 since it has X as a component, although X itself is not listed again.
    OBSCTREEART("X", none);
    EXPECT_EQ(components(), "Y 2 1 UND 1");
    EXPECT_TRUE(trace_has("OBSCTREEART ciclo en la composición: X ya está sobre Y"));
}

TEST_F(InventoryQueriesTest, ExistenceByMode) {
    struct Case {
        const char* name;
        const char* mode;  // "" leaves "PAF:Ver_Exist" missing
        std::function<void(InventoryQueriesTest&)> setup;
        const char* year;
        const char* month;
        const char* ccosto;
        std::uint8_t in_transit;
        double expected;
    };
    // Stock by month is 5 in January, 5 + 2 = 7 in March, 7 - 3 = 4 in April and 0 in May, with
    // nothing in February. March has a second row of 100 under cost centre C1, which must stay out
    // of the figures asked for without a cost centre.
    auto rows = [](InventoryQueriesTest& t) {
        t.sai("2024", "01", 0, 5, 0, 10);
        t.sai("2024", "03", 5, 2, 10, 11, "", "", "", 2);
        t.sai("2024", "03", 0, 100, 0, 10, "", "C1");
        t.sai("2024", "04", 7, -3, 11, 0);
        t.sai("2024", "05", 0, 0, 0, 0);
    };
    // The mode decides what happens when the month itself gives no stock: with "4", February falls
    // back to January's 5; with "2", May's row of 0 is passed over for April's 4. The in-transit
    // switch adds Q_VIA, so March goes from 7 to 9.
    const std::vector<Case> cases = {
        {"the period's row", "", rows, "2024", "03", "", 0, 7},
        {"the period's row with what is in transit", "0", rows, "2024", "03", "", 1, 9},
        {"the latest earlier row", "4", rows, "2024", "02", "", 0, 5},
        {"no row at all", "0", rows, "2023", "12", "", 0, 0},
        {"only the rows of the cost centre", "0", rows, "2024", "03", "C1", 0, 100},
        {"the last month with stock", "2", rows, "2024", "05", "", 0, 4},
        {"no month with stock", "2", {}, "2024", "05", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear({"SAI", "VSV"});
        if (*c.mode) set_param("PAF:Ver_Exist", c.mode);
        // A case written with {} holds an empty std::function, and calling that would throw.
        if (c.setup) c.setup(*this);
        InventoryPctoGroup pcto;
        pcto.CCOSTO = c.ccosto;
        EXPECT_DOUBLE_EQ(VEREXIST("", "A1", c.year, c.month, pcto, 3, 0, c.in_transit), c.expected);
        // When the parameter is missing, VEREXIST has to store it with the value "0" as well as
        // work without it.
        if (!*c.mode) {
            EXPECT_EQ(
                testkit::query_value("SELECT DATO FROM VSV WHERE IDVARIABLE = 'PAF:Ver_Exist'"),
                "0");
        }
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(InventoryQueriesTest, PeriodTotalRecountsEachRowFromItsOwnMovements) {
    set_param("PAF:Ver_Exist", "3");
    // No movement backs the 99, so a row that escaped the recount would show up in the total at
    // once.
    sai("2024", "03", 1, 99, 0, 0, "", "", "L1");
    sai("2024", "03", 0, 99, 0, 0, "", "", "L2");
    InventoryPctoGroup pcto;
    // Without movements every row is recounted to 0.
    EXPECT_DOUBLE_EQ(VEREXIST("", "A1", "2024", "03", pcto, 0, 0, 0, 1), 1);
    EXPECT_EQ(testkit::query_joined("SELECT EXIST FROM SAI ORDER BY LOTENROINTERNO", "{}"),
              "0.0 0.0");
    // The recount leaves one trace line per row, here for L1 and L2.
    EXPECT_EQ(trace_count("* ARTICULO = A1 CANTIDAD CALCULADA = 0"), 2);
    // L1 receives 3; L2 receives 4 and gives out 1, which also makes 3. Were the batches pooled,
    // both rows would come to 6.
    movement("A1", {"EC", "2024", "03", 1, 3, 10, "L1"});
    movement("A1", {"EC", "2024", "03", 2, 4, 10, "L2"});
    movement("A1", {"SX", "2024", "03", 3, 1, 10, "L2"});
    // The switch at 2 recounts nothing.
    EXPECT_DOUBLE_EQ(VEREXIST("", "A1", "2024", "03", pcto, 0, 0, 0, 2), 1);
    // L1's opening 1 plus the recounted 3 and 3. The call before it still gave 1, so the movements
    // alone had not changed the SAI rows.
    EXPECT_DOUBLE_EQ(VEREXIST("", "A1", "2024", "03", pcto, 0, 0, 0, 1), 7);
    EXPECT_EQ(testkit::query_joined("SELECT LOTENROINTERNO, EXIST FROM SAI ORDER BY LOTENROINTERNO",
                                    "{} {}", "; "),
              "L1 3.0; L2 3.0");
}

TEST_F(InventoryQueriesTest, UnitCostByStructureGroups) {
    struct Case {
        const char* name;
        std::function<void(InventoryQueriesTest&)> setup;
        double existence, cost;
    };
    const std::vector<Case> cases = {
        {"one group gives its own cost",
         [](InventoryQueriesTest& t) { t.sai("2024", "01", 0, 10, 0, 5, "U1"); }, 10, 5},
        {"two groups weigh by their own quantities",
         [](InventoryQueriesTest& t) {
             // The cost is weighted by quantity: (10 * 5 + 30 * 7) / 40 = 6.5.
             t.sai("2024", "01", 0, 10, 0, 5, "U1");
             t.sai("2024", "02", 0, 30, 0, 7, "U2");
         },
         40, 6.5},
        {"no stock leaves the cost at 0",
         [](InventoryQueriesTest& t) { t.sai("2024", "01", 5, -5, 4, 0, "U1"); }, 0, 0},
        {"a structure column blank in every row is no break",
         [](InventoryQueriesTest& t) {
             // With no location to split by, both rows form one group, whose cost is February's 7
             // and not the weighted 6.5.
             t.sai("2024", "01", 0, 10, 0, 5);
             t.sai("2024", "02", 0, 30, 0, 7);
         },
         40, 7},
    };
    // In this mode the stock of the months up to the one asked for adds up, which is how March
    // gives 10 + 30 = 40 without a row of its own.
    set_param("PAF:Ver_Exist", "1");
    set_param("VerExistCosto", "N");
    // Both codes need a row in TRC and in DTR. The sai() helper fills UBICACION when asked but
    // never a project, so only the location can separate the groups here.
    for (const char* i : {"Ubicacion", "PROYECTO"}) {
        index(i);
        ASSERT_TRUE(demo::upsert(DTR, DTR.DTRLLAVE, [&] { DTR.INDICE = i; }));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear({"SAI"});
        c.setup(*this);
        InventoryPctoGroup pcto;
        // This call must come before the cost check: it returns the stock and writes the unit cost
        // into pcto.
        EXPECT_DOUBLE_EQ(VEREXIST("", "A1", "2024", "03", pcto), c.existence);
        EXPECT_DOUBLE_EQ(pcto.COSTO, c.cost);
        // GLO.INDICE and the tree are shared with the structure queries, so VEREXIST must leave
        // them empty when it ends.
        EXPECT_EQ(GLO.INDICE.clip(), "");
        EXPECT_EQ(GLO.QPOCI_TREE.records(), 0);
    }
}

TEST_F(InventoryQueriesTest, CostOfAnArticleUpToAPeriod) {
    struct Case {
        const char* name;
        const char* as_stored;
        std::function<void(InventoryQueriesTest&)> setup;
        double existence, cost;
    };
    // In the first case, 20 is February's 10 + 10, which already contains January; adding both
    // rows whole would give 30. In the last one the stock of -2 is reported as 0, and the cost
    // comes from COSTO_I because COSTO is 0.
    const std::vector<Case> cases = {
        {"the cost as stored", "S",
         [](InventoryQueriesTest& t) {
             t.sai("2024", "01", 0, 10, 0, 5);
             t.sai("2024", "02", 10, 10, 5, 6);
         },
         20, 6},
        {"no stock: the cost itself", "N",
         [](InventoryQueriesTest& t) { t.sai("2024", "01", 5, -5, 0, 9); }, 0, 9},
        {"no rows", "N", {}, 0, 0},
        {"no row qualifies: the last row's unit cost", "N",
         [](InventoryQueriesTest& t) { t.sai("2024", "01", 0, -2, 3, 0); }, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear({"SAI", "VSV"});
        set_param("VerExistCosto", c.as_stored);
        if (c.setup) c.setup(*this);
        InventoryPctoGroup pcto;
        EXPECT_DOUBLE_EQ(VERCOSTO("A1", "2024", "03", pcto), c.existence);
        EXPECT_DOUBLE_EQ(pcto.COSTO, c.cost);
    }
}

TEST_F(InventoryQueriesTest, ConsumptionOverARangeOfPeriods) {
    struct Total {
        const char* year;
        const char* month;
        const char* trans;
        double q;
    };
    // The range asked for runs from November 2019 to February 2020, so comparing months without
    // their years would fail. It takes in 1 + 2 + 3 + 4 = 10; March's 100 falls outside it, and
    // the 50 of EC belongs to a transaction that no grouping lists.
    for (const Total& t : {Total{"2019", "11", "SD", 1}, Total{"2019", "12", "SD", 2},
                           Total{"2020", "01", "SD", 3}, Total{"2020", "02", "SD", 4},
                           Total{"2020", "03", "SD", 100}, Total{"2020", "01", "EC", 50}}) {
        ASSERT_TRUE(demo::upsert(MTRA, MTRA.MTRALLAVE, [&] {
            MTRA.COMPANIA = "PRINCIPAL";
            MTRA.BODEGA = "01";
            MTRA.ANO = t.year;
            MTRA.MES = t.month;
            MTRA.TRANS = t.trans;
            MTRA.ARTICULO = "A1";
            MTRA.LOTENROINTERNO = "UNICO";
            MTRA.CANTIDAD = t.q;
            // Ten times the quantity, so a total of 100 can only be the cost and 10 the quantity.
            MTRA.COSTO_TOTAL = 10 * t.q;
        }));
    }
    // The sign belongs to the grouping: the same SD movements count as 10 in G1 and as -10 in G2.
    // G3 gets no row and therefore adds up to 0.
    for (auto [grouping, sign] : {std::pair{"G1", "+"}, std::pair{"G2", "-"}}) {
        ASSERT_TRUE(demo::upsert(AAI, AAI.AAILLAVE, [&] {
            AAI.COMPANIA = "PRINCIPAL";
            AAI.BODEGA = "01";
            AAI.AGRUPACION = grouping;
            AAI.TRANS = "SD";
            AAI.SIGNO = sign;
        }));
    }
    auto consumption = [](const char* g, const char* kind) {
        return OCONSUMO("01", "A1", g, "2019", "11", "2020", "02", "UNICO", kind);
    };
    EXPECT_DOUBLE_EQ(consumption("G1", "C"), 10);
    EXPECT_DOUBLE_EQ(consumption("G2", "C"), -10);
    // The case of the last argument matters: "C" asks for quantity and "c" for cost.
    EXPECT_DOUBLE_EQ(consumption("G1", "c"), 100);
    EXPECT_DOUBLE_EQ(consumption("G3", "C"), 0);
}

TEST_F(InventoryQueriesTest, QuantityInTransit) {
    struct Case {
        const char* name;
        const char* month;
        const char* operation;
        double quantity;
        double expected;
        std::string rows;  // "MES Q_INICIAL Q_VIA" afterwards
    };
    // The cases build on one another and nothing is cleared between them, so their order counts.
    // Subtracting 10 from 3 stops at 0, and subtracting in April, which has no row, creates none.
    // For February, operation "2" falls back to January's 1, while "3" looks at that month alone
    // and gives 0.
    const std::vector<Case> cases = {
        {"added on a new row", "03", "0", 3, 3, "01 0.0 1.0; 03 5.0 3.0"},
        {"subtracted below zero", "03", "1", 10, 0, "01 0.0 1.0; 03 5.0 0.0"},
        {"subtracted on a missing row", "04", "1", 1, 0, "01 0.0 1.0; 03 5.0 0.0"},
        {"read with the latest earlier month", "02", "2", 0, 1, "01 0.0 1.0; 03 5.0 0.0"},
        {"read", "02", "3", 0, 0, "01 0.0 1.0; 03 5.0 0.0"},
    };
    sai("2024", "01", 0, 0, 0, 0, "", "", "", 1);
    rt::OpenedHere art(ART);
    ART.clear();
    ART.COMPANIA = "PRINCIPAL";
    ART.BODEGA = "01";
    ART.ARTICULO = "A1";
    ASSERT_TRUE(ART.get(ART.ARTLLAVE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 5 becomes Q_INICIAL of the March row that the first case creates.
        EXPECT_DOUBLE_EQ(OACTQVIA("A1", "2024", c.month, 5, c.quantity, c.operation), c.expected);
        EXPECT_EQ(testkit::query_joined("SELECT MES, Q_INICIAL, Q_VIA FROM SAI ORDER BY MES",
                                        "{} {} {}", "; "),
                  c.rows);
    }
    // The calls pass no article group, so OACTQVIA has to fill it in itself when it creates the
    // row.
    EXPECT_EQ(testkit::query_value("SELECT GRUPOART FROM SAI WHERE MES = '03'"), "DOT");
}

TEST_F(InventoryQueriesTest, PendingOrdersAndRequisitions) {
    auto order = [](const char* warehouse, const char* state, double ordered, double received) {
        ASSERT_TRUE(demo::upsert(OCP, OCP.OCPLLAVE0, [&] {
            OCP.COMPANIA = "PRINCIPAL";
            OCP.BODEGA = warehouse;
            OCP.TRAMITE = state;
        }));
        // The callback above sets no CNSOCP, so the number is taken from the buffer once the order
        // is written. It is what ties the item to its order.
        const std::int32_t n = OCP.CNSOCP;
        ASSERT_TRUE(demo::upsert(OCPI, OCPI.OCPILLAVE0, [&] {
            OCPI.CNSOCP = n;
            OCPI.ARTICULO = "A1";
            OCPI.Q_OC = ordered;
            OCPI.Q_RECIBIDA = received;
        }));
    };
    auto requisition = [](const char* state, double q, const char* in_process) {
        ASSERT_TRUE(demo::upsert(RQU, RQU.RQULLAVE0, [&] {
            RQU.COMPANIA = "PRINCIPAL";
            RQU.BODEGA = "01";
            RQU.ESTADO = state;
        }));
        const std::int32_t n = RQU.CNSRQU;
        ASSERT_TRUE(demo::upsert(RQUI, RQUI.RQUILLAVE0, [&] {
            RQUI.CNSRQU = n;
            RQUI.ARTICULO = "A1";
            RQUI.Q_SOLICITADA = q;
            RQUI.TRAMITE = in_process;
        }));
    };
    // Pending is ordered less received, for orders in state "2": 10 - 4 = 6 and 5 - 5 = 0. The
    // order in state "1" is left out.
    order("01", "2", 10, 4);
    order("01", "1", 10, 0);
    order("01", "2", 5, 5);
    order("", "2", 7, 0);
    // Only this requisition counts: the others are already in process, ask for 0 or are in another
    // state.
    requisition("1", 8, "");
    requisition("1", 4, "X");
    requisition("1", 0, "");
    requisition("2", 9, "");
    const PctoOrderGroup pcto;
    EXPECT_DOUBLE_EQ(VERORDENADA("01", "A1", pcto), 6);
    // A lower-case "r" still reads the orders; only "R" turns to the requisitions.
    EXPECT_DOUBLE_EQ(VERORDENADA("01", "A1", pcto, "r"), 6);
    // A blank warehouse selects the order whose warehouse is blank, not the sum over all
    // warehouses, which would be 13.
    EXPECT_DOUBLE_EQ(VERORDENADA("", "A1", pcto), 7);
    EXPECT_DOUBLE_EQ(VERORDENADA("01", "A1", pcto, "R"), 8);
    PctoOrderGroup elsewhere;
    elsewhere.CCOSTO = "C9";
    EXPECT_DOUBLE_EQ(VERORDENADA("01", "A1", elsewhere), 0);
}

}  // namespace
