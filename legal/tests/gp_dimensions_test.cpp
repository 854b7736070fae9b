// The analytic dimensions of the general ledger's exporter: the account's class, the code
// rows of the class's dimensions read from the line's structure fields, and the
// dimension-order mode with its related codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/puc.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tests/gp_fixture.h"
#include "runtime/errors.h"
#include "runtime/outside.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using gp::Version;

class GpDimensions : public GpExport {
  protected:
    void SetUp() override {
        GpExport::SetUp();
        make_ledger();
        // Dimensions: 1 "ccosto " (lower case, trailing blank), 2 "Depto", 3 a blank second
        // description over "Proyecto", 4 "ZONA"; 300 a cost centre beyond a byte.
        for (const char* row : {"1, 'CC', 'Centros', 'ccosto ', 1", "2, 'DP', 'Deptos', 'Depto', 2",
                                "3, 'PR', 'Proyecto', '', 3", "4, 'ZN', 'Zonas', 'ZONA', 4",
                                "300, 'C3', 'Otro', 'CCOSTO', 5"}) {
            ASSERT_TRUE(
                ledger_exec("INSERT INTO dbo.AAG00400 (AATRXDIMID, AATRXDIM, "
                            "AATRXDIMDESCR, AATRXDIMDESCR2, AAORDER) VALUES (" +
                            std::string(row) + ")"));
        }
        for (const char* row : {"1, 1, '100'", "1, 1, '100'", "1, 2, 'O''B'", "2, 7, 'D1'",
                                "3, 9, 'P1'", "300, 44, '100'", "5, 55, 'S100'"}) {
            ASSERT_TRUE(ledger_exec(
                "INSERT INTO dbo.AAG00401 (AATRXDIMID, AATRXDIMCODEID, AATRXDIMCODE) VALUES (" +
                std::string(row) + ")"));
        }
        WEP.COMPANIA = "01";
        MCH.clear();
        MCH.CUENTA = "510506";
        MCH.MCPCNS = "V1";
        MCH.CCOSTO = "100";
        MCH.DPTO = "D1";
        MCH.PROYECTO = "P1";
        FCTI.clear();
        FCTI.IMPUTACION = "510506";
        FCTI.CCOSTO = "100";
        PUC.CUENTA = "510506";
    }
    void TearDown() override {
        WEP.COMPANIA = "";
        GpExport::TearDown();
    }
    void open(gp::ExportadorGP& e) {
        e.LeerVariables();
        ASSERT_TRUE(e.Set_Conexion());
        ASSERT_TRUE(e.AbrirTablas());
        gp::AAG10002.aaGLWorkHdrID = 42;
        gp::AAG10002.aaGLWorkDistID = 3;
        gp::AAG10002.aaGLWorkAssignID = 1;
        gp::AAG20002.aaSubLedgerHdrID = 7;
        gp::AAG20002.aaSubLedgerDistID = 2;
        gp::AAG20002.aaSubLedgerAssignID = 1;
    }
    void classes(const std::string& rows) {
        ASSERT_TRUE(
            ledger_exec("INSERT INTO dbo.AAG00200 (ACTINDX, AAACCTCLASSID) VALUES " + rows));
    }
    void class_dimensions(const std::string& rows) {
        ASSERT_TRUE(
            ledger_exec("INSERT INTO dbo.AAG00202 (AAACCTCLASSID, AATRXDIMID) VALUES " + rows));
    }
    std::string codes(const char* table = "AAG10003") {
        const bool fin = std::string(table) == "AAG10003";
        return testkit::query_joined(
            std::string("SELECT ") +
                (fin ? "AAGLWORKHDRID, AAGLWORKDISTID, AAGLWORKASSIGNID"
                     : "AASUBLEDGERHDRID, AASUBLEDGERDISTID, AASUBLEDGERASSIGNID") +
                ", AATRXDIMID, AATRXCODEID, AACODEERRORS FROM dbo." + table +
                " ORDER BY DEX_ROW_ID",
            "{}:{}:{}:{}:{}:{}", " ", *rt::outside_connection(ledger_.company, {}));
    }
    bool traced_line(const std::string& part) const {
        for (const std::string& l : trace()) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(GpDimensions, TheAccountsClassByTheSearchSwitch) {
    classes("(510506, 4), (250505, 3), (110505, 3), (110505, 6)");
    struct Case {
        const char* search;
        const char* index;
        bool takes;
        int klass;  // the class held afterwards
    };
    const std::vector<Case> cases = {
        {"N", "510506", true, 4},   // in the default class
        {"N", "250505", false, 4},  // only in class 3
        {"N", "999", false, 4},     // no row at all
        {"S", "110505", true, 6},   // two classes: the last row's, kept
        {"s", "250505", true, 3},   // lower case searches too
        {"", "250505", true, 4},    // another value: any class, the class kept as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " " + c.index);
        set_param("Tosk:buscarclasegp", c.search);
        gp::ExportadorGP e(Version::V18);
        open(e);
        EXPECT_EQ(e.VerAnlCta(c.index), c.takes);
        EXPECT_EQ(e.ClassAnlGP, c.klass);
        e.CerrarTablas();
    }
}

TEST_F(GpDimensions, AnIndexThatIsNoNumberNeverReachesAStatement) {
    classes("(510506, 4)");
    gp::ExportadorGP e(Version::V18);
    open(e);
    const long before = rt::failure_count();
    EXPECT_FALSE(e.VerAnlCta("510506 OR 1=1"));
    EXPECT_FALSE(e.ProcesarAnaliticaCuenta("1; DELETE FROM AAG00200", "FIN"));
    EXPECT_EQ(rt::failure_count(), before + 2);
    EXPECT_TRUE(traced_line("Indice GP de la cuenta 510506 no es un numero: 1; DELETE"));
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG00200"), "1");
    EXPECT_EQ(codes(), "");
}

TEST_F(GpDimensions, TheClasssDimensionsInTheirOrderOneCodeRowEach) {
    classes("(510506, 4), (110505, 8)");
    // Class 4: ZONA first (skipped), the cost centre, the department, the project.
    class_dimensions("(4, 4), (4, 3), (4, 1), (4, 2)");
    gp::ExportadorGP e(Version::V18);
    open(e);
    EXPECT_TRUE(e.ProcesarAnaliticaCuenta("510506", "FIN"));
    // The cost centre's code 100 twice in AAG00401: the last row's number.
    EXPECT_EQ(codes(), "42:3:1:1:1:0 42:3:1:2:7:0 42:3:1:3:9:0");
    EXPECT_TRUE(traced_line("Indice ZONA No existe en MCH"));
    // No AAG00200 row, a class without dimensions: nothing written, true.
    EXPECT_TRUE(e.ProcesarAnaliticaCuenta("999", "FIN"));
    EXPECT_TRUE(e.ProcesarAnaliticaCuenta("110505", "FIN"));
    EXPECT_EQ(codes(), "42:3:1:1:1:0 42:3:1:2:7:0 42:3:1:3:9:0");
    // The payables side reads the instalment and writes AAG20003.
    class_dimensions("(9, 1)");
    classes("(7, 9)");
    EXPECT_TRUE(e.ProcesarAnaliticaCuenta("7", "CXP"));
    EXPECT_EQ(codes("AAG20003"), "7:2:1:1:1:0");
    e.CerrarTablas();
}

TEST_F(GpDimensions, TheCodeOfADimensionByItsStructureName) {
    struct Case {
        Version v;
        std::int32_t dimension;
        const char* name;
        const char* cost_centre;
        bool ok;
        const char* rows;   // AAG10003 afterwards
        const char* trace;  // a line written
    };
    const std::vector<Case> cases = {
        {Version::V18, 1, "ccosto ", "O'B", true, "42:3:1:1:2:0", ""},
        {Version::V18, 1, "CCOSTO", "", false, "", "Dimension 1 del CCOSTO valor  '"},
        {Version::V18, 1, "CCOSTO", "999", false, "", "No encontrado en GP  MCH:MCPCNS V1"},
        {Version::V18, 1, "", "100", false, "", "Indice Con AATRXDIMID 1 No encontrado"},
        {Version::V9, 1, "", "100", false, "", "Error Indice Con AATRXDIMID 1 No encontrado"},
        {Version::V13, 1, "", "100", false, "", "Error Indice Con AATRXDIMID 1 No encontrado"},
        {Version::V18, 1, "Centro de costos", "100", true, "", "Indice CENTRO DE COSTOS No existe"},
        {Version::V10A, 1, "Centro de costos", "100", true, "42:3:1:1:1:0", ""},
        // A dimension beyond a byte keeps its own codes.
        {Version::V18, 300, "CCOSTO", "100", true, "42:3:1:300:44:0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.cost_centre);
        ASSERT_TRUE(ledger_exec("DELETE FROM dbo.AAG10003"));
        MCH.CCOSTO = c.cost_centre;
        gp::ExportadorGP e(c.v);
        open(e);
        EXPECT_EQ(e.InsertarDimension(c.dimension, "FIN", c.name), c.ok);
        EXPECT_EQ(codes(), c.rows);
        if (*c.trace) {
            std::string all;
            for (const std::string& l : trace()) all += l + "\n";
            EXPECT_TRUE(traced_line(c.trace)) << c.trace << "\n" << all;
        }
        e.CerrarTablas();
    }
}

TEST_F(GpDimensions, DimensionOrderWritesTheRelatedCode) {
    // The cost centre (1) relates to dimension 5 by type 4; code 100 (1) to S100 (55).
    ASSERT_TRUE(
        ledger_exec("INSERT INTO dbo.AAG00405 (AATRXDIMID, AARELTRXDIMID, "
                    "AATRXDIMRELTYPE) VALUES (1, 5, 4), (2, 6, 2)"));
    ASSERT_TRUE(
        ledger_exec("INSERT INTO dbo.AAG00406 (AATRXDIMID, AATRXDIMCODEID, "
                    "AARELTRXDIMID, AARELTRXDIMCODEID) VALUES (5, 55, 1, 1)"));
    for (const char* row : {"'01', 'CCOSTO', '1'", "'01', 'DEPTO', '2'", "'02', 'AREA', '3'"}) {
        ASSERT_TRUE(db().exec("INSERT INTO TRC (COMPANIA, INDICE, AATRXDIMID) VALUES (" +
                              std::string(row) + ")"));
    }
    gp::ExportadorGP e(Version::V18);
    open(e);
    e.dimension_order = 1;  // the first in order: the related row, then its own
    EXPECT_TRUE(e.ValidarDimension(1, "FIN"));
    EXPECT_EQ(codes(), "42:3:1:5:55:0 42:3:1:1:1:0");
    ASSERT_TRUE(ledger_exec("DELETE FROM dbo.AAG10003"));
    e.dimension_order = 2;  // a later one: the related code only
    EXPECT_TRUE(e.ValidarDimension(1, "FIN"));
    EXPECT_EQ(codes(), "42:3:1:5:55:0");
    EXPECT_TRUE(e.ValidarDimension(1, "CXP"));
    EXPECT_EQ(codes("AAG20003"), "7:2:1:5:55:0");
    // No relation of type 4 for the department.
    EXPECT_FALSE(e.ValidarDimension(2, "FIN"));
    EXPECT_TRUE(traced_line("Estructura Relacionada al DEPTO No encontrada con id dimension =2"));
    // Another company's structure is not this one's.
    EXPECT_FALSE(e.ValidarDimension(3, "FIN"));
    EXPECT_TRUE(traced_line("Indice Con AATRXDIMID 3 No encontrado"));
    // A code with no related code.
    MCH.CCOSTO = "O'B";
    EXPECT_FALSE(e.ValidarDimension(1, "FIN"));
    EXPECT_TRUE(traced_line("Validacion Cnt Analitica"));
    e.CerrarTablas();
}

}  // namespace
