// The export's movement put in order by the program: the orders it takes, and the rows handed
// out in the order the database's own ORDER BY gives them on the engine in use.
#include "legal/export/sorted_movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/mcn.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

TEST(SortedMovementOrder, APlainListOfColumnsOnly) {
    struct Case {
        const char* order;
        bool taken;
        std::vector<std::string> columns;
    };
    const Case cases[] = {
        {"MCN.COMPROBANTE,MCN.DIA,MCN.EMPLEADO", true, {"COMPROBANTE", "DIA", "EMPLEADO"}},
        {"comprobante , mcn.Valor,F_TRANS", true, {"COMPROBANTE", "VALOR", "F_TRANS"}},
        {"MCN.CNSMCN", true, {"CNSMCN"}},
        {"MCN.COMPROBANTE DESC", false, {}},
        {"UPPER(MCN.NIT)", false, {}},
        {"MCN.COMPROBANTE,,MCN.DIA", false, {}},
        {"EMP.EMPLEADO", false, {}},
        {"MCN.NO_EXISTE", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<const rt::Field*> columns;
        EXPECT_EQ(DEMLA::SortedMovement::columns_of(c.order, MCN, columns), c.taken) << c.order;
        if (!c.taken) continue;
        std::vector<std::string> names;
        for (const rt::Field* f : columns) names.push_back(f->name);
        EXPECT_EQ(names, c.columns) << c.order;
    }
}

class SortedMovement : public testkit::DbTest {
  protected:
    void row(const char* voucher, const char* day, const char* nit, double value) {
        MCN.clear();
        MCN.COMPANIA = "01";
        MCN.ANO = "2026";
        MCN.MES = "12";
        MCN.COMPROBANTE = voucher;
        MCN.DIA = day;
        MCN.NIT = nit;
        MCN.VALOR = value;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    // The rows' numbers as the sorted read hands them out.
    std::string handed_out(const std::string& order) {
        std::vector<const rt::Field*> columns;
        EXPECT_TRUE(DEMLA::SortedMovement::columns_of(order, MCN, columns));
        DEMLA::SortedMovement sorted;
        EXPECT_TRUE(sorted.read(MCN, "SELECT * FROM MCN WHERE MCN.ANO = '2026'", columns,
                                MCN.field("CNSMCN")));
        std::string out;
        while (sorted.next(MCN)) out += (out.empty() ? "" : "|") + std::to_string(MCN.CNSMCN);
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
        return out;
    }
};

// Texts that differ in case only, by an accent, by ñ, by digits and blanks, equal keys, and
// numbers: the program's order is the database's, row for row, its number last.
TEST_F(SortedMovement, RowsComeInTheOrderTheDatabaseGives) {
    rt::OpenedHere mcn(MCN);
    row("NOM", "15", "Peña", 10);
    row("nom", "15", "PENA", 20);
    row("NOM", "15", "Pena", 5);
    row("NOM", "02", "Peñalosa", 7);
    row("NÓM", "15", "Álvarez", 1);
    row("NOM", "15", "peña", 3);
    row("ADJ", "15", "Zapata", 2);
    row("NOM", "15", "Alvarez", 1);
    row("NOM", "15", "Nuñez", -4);
    row("NOM", "15", "Núñez 2", 4);
    row("NOM", "15", "Nunez", 4);
    row("ADJ", "1", "900 1", 8);
    row("ADJ", "1", "9001", 8);
    for (const char* order : {"MCN.COMPROBANTE,MCN.DIA,MCN.NIT", "MCN.NIT,MCN.VALOR",
                              "MCN.VALOR,MCN.COMPROBANTE", "MCN.DIA"}) {
        const std::string by_database = testkit::query_joined(
            std::string("SELECT CNSMCN FROM MCN ORDER BY ") + order + ", CNSMCN", "{}", "|");
        EXPECT_EQ(handed_out(order), by_database) << order;
    }
    // Past the last row the buffer keeps it.
    EXPECT_EQ(MCN.NIT.clip(), "Nunez");
}

}  // namespace
