// List items, character and word replacement, table qualification, variable groups and
// the exchange rate on a date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/mndc.h"
#include "data/tables/vgs.h"
#include "data/tables/vgsd.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "testkit/testkit.h"

namespace {

std::vector<std::string> queued_texts() {
    std::vector<std::string> out;
    for (long i = 1; i <= GLO.QTX.records(); ++i) {
        GLO.QTX.get(i);
        out.push_back(GLO.QTX.buffer.TEXTO.str());
    }
    return out;
}

TEST(ListItems, ItemsByNumberOrAllIntoTheTextQueue) {
    GLO.QTX.free();
    struct Case {
        const char* list;
        long item;
        const char* expected;
    } cases[] = {
        {"(A,B,C)", 0, "(A,B,C"},  // the head: up to the closing parenthesis
        {"(A,B,C)", 1, "A"},
        {"(A,B,C)", 2, "B"},
        {"(A,B,C)", 3, "C"},
        {"(A,B,C)", 7, "C"},  // past the last item: the last one taken
        {"(Sindicato Ñ)", 1, "Sindicato Ñ"},
        {"A,B", 0, "A"},  // without ")" the head is blank and numbering starts at 0
        {"A,B", 1, "A"},  // one comma, no ")": one item to scan
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.item));
        EXPECT_EQ(O_BUSCAGR(c.list, c.item), c.expected);
    }
    EXPECT_EQ(GLO.QTX.records(), 0);  // only 99 queues

    EXPECT_EQ(O_BUSCAGR("(A,B,C)", 99), "C");
    EXPECT_EQ(queued_texts(), (std::vector<std::string>{"A", "B", "C"}));

    GLO.QTX.free();
    std::string many = "(";
    for (int i = 1; i <= 250; ++i) many += (i > 1 ? "," : "") + std::to_string(i);
    many += ")";
    EXPECT_EQ(O_BUSCAGR(many, 99), "200");
    EXPECT_EQ(GLO.QTX.records(), 200);
    GLO.QTX.free();
}

TEST(TextReplacement, CharactersAndWholeWords) {
    EXPECT_EQ(OCHGCAMPO("08:30", ":", "."), "08.30");
    EXPECT_EQ(OCHGCAMPO("08.30", ".", ":"), "08:30");
    EXPECT_EQ(OCHGCAMPO("08:30", ":3", "."), "08:30");  // a two-character search changes nothing
    EXPECT_EQ(OCHGCAMPO("a b", " ", ""), "a b");        // a blank replacement is a blank
    EXPECT_EQ(OCHGCAMPO("año", "ñ", "n"), "ano");
    EXPECT_EQ(OCHGCAMPO(std::string(300, 'x'), "x", "y"), std::string(254, 'y'));

    EXPECT_EQ(BRAM::REEMPLAZAR("FROM EMP,EMPM WHERE EMP.X = 1", "EMP", "Z", 1),
              "FROM Z,EMPM WHERE EMP.X = 1");
    EXPECT_EQ(BRAM::REEMPLAZAR("EMP EMP", "EMP", "EMP AS EMP", 1), "EMP AS EMP EMP AS EMP");
    EXPECT_EQ(BRAM::REEMPLAZAR("EMP EMP", "EMP", "X", 2), "EMP X");
    EXPECT_EQ(BRAM::REEMPLAZAR("EMP", "", "X", 1), "EMP");
}

TEST(TextReplacement, StatementTablesQualifiedWithTheirLocation) {
    GLO.COMPANIA = "CIA1";
    GLO.APLICACION = "NOMINA";
    GLO.QARH.free();
    auto locate = [](const char* company, const char* prefix, const char* server) {
        GLO.QARH.buffer = QarhEntry{};
        GLO.QARH.buffer.COMPANIA = company;
        GLO.QARH.buffer.APLICACION = "NOMINA";
        GLO.QARH.buffer.PREFIJO = prefix;
        GLO.QARH.buffer.UBICACION1 = server;
        GLO.QARH.buffer.UBICACION2 = "NOMINADB";
        GLO.QARH.buffer.UBICACION3 = "dbo";
        GLO.QARH.add();
    };
    locate("CIA1", "EMP", "SRV1");
    locate("CIA2", "CCO", "SRV2");  // another company's location

    const std::string out = BRAM::CONSULTAARH("SELECT EMPLEADO FROM EMP,CCO WHERE X = 1");
    const std::string qualified = rt::fit_fixed("SRV1", 100) + "." +
                                  rt::fit_fixed("NOMINADB", 100) + "." + rt::fit_fixed("dbo", 30) +
                                  ".EMP AS EMP";
    EXPECT_EQ(out, "SELECT EMPLEADO FROM " + qualified + " , CCO WHERE X = 1 ");
    GLO.QARH.free();
    GLO.COMPANIA = "";
    GLO.APLICACION = "";
}

TEST(TextReplacement, UserFilterExistsOnlyAfterABuildThatWritesOne) {
    GLO.FILTRO_SELF = "CCOSTO IN('100')";
    // The builder with both switches off empties the filter: no user counts as filtered.
    EXPECT_EQ(OEXISTUSR("PRUEBAS"), 0);
    EXPECT_TRUE(GLO.FILTRO_SELF.blank());
}

class VariableGroupTest : public testkit::DbTest {};

TEST_F(VariableGroupTest, ReadCreatesFromTheStoredDefault) {
    ASSERT_TRUE(demo::upsert(VGS, VGS.VGSIDVARIABLE, [] {
        VGS.USO = "CONTRATO";
        VGS.IDVARIABLE = "Vgs:Firma";
        VGS.DESCRIPCION = "Firma digital";
        VGS.TIPO = "Alfanumerica";
        VGS.DEFECTO = "N";
    }));
    // The stored default wins over the one passed, and is stored for the identifier.
    EXPECT_EQ(LEERVGSD("CONTRATO", "Vgs:Firma", "C-001", "x", "Alfanumerica", "S"), "N");
    VGSD.clear();
    VGSD.USO = "CONTRATO";
    VGSD.IDENTIFICADOR = "C-001";
    VGSD.IDVARIABLE = "Vgs:Firma";
    ASSERT_TRUE(VGSD.get(VGSD.VGSDIDENTIFICADOR));
    EXPECT_EQ(VGSD.DATO.str(), "N");
    // A variable without definition gets one with the default passed.
    EXPECT_EQ(LEERVGSD("CONTRATO", "Vgs:Nueva", "C-001", "Nueva", "Alfanumerica", "7", 1), "7");
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), 1);
    EXPECT_EQ(ui_->events[0].text,
              "La Variable Vgs:Nueva uso CONTRATO ident C-001 no se encuentra definida");
    // A second read finds the row and warns no more.
    EXPECT_EQ(LEERVGSD("CONTRATO", "Vgs:Nueva", "C-001", "Nueva", "Alfanumerica", "8", 1), "7");
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), 1);
}

TEST_F(VariableGroupTest, CreatingTheValuesOfAnIdentifier) {
    // A use without variables gets "Vgs:PermiteVar" with "S" (its description cut at 45).
    EXPECT_EQ(CREARVGSD("PROVEEDOR", "P-9"), 1);
    VGS.clear();
    VGS.USO = "PROVEEDOR";
    VGS.IDVARIABLE = "Vgs:PermiteVar";
    ASSERT_TRUE(VGS.get(VGS.VGSIDVARIABLE));
    EXPECT_EQ(VGS.TIPO.str(), "Alfanuemrica");
    EXPECT_EQ(VGS.DESCRIPCION.str(), "Permitir la Grabacion de Variables para PROVE");
    EXPECT_EQ(LEERVGSD("PROVEEDOR", "Vgs:PermiteVar", "P-9", "", "", "N"), "S");
    // Two definitions: both values made, an existing value kept.
    ASSERT_TRUE(demo::upsert(VGS, VGS.VGSIDVARIABLE, [] {
        VGS.USO = "PROVEEDOR";
        VGS.IDVARIABLE = "Vgs:Plazo";
        VGS.DEFECTO = "30";
    }));
    EXPECT_EQ(CREARVGSD("PROVEEDOR", "P-9"), 2);
    EXPECT_EQ(LEERVGSD("PROVEEDOR", "Vgs:Plazo", "P-9", "", "", "0"), "30");
}

class ExchangeRateTest : public testkit::DbTest {};

TEST_F(ExchangeRateTest, TheRateOfTheDateOrOfTheNearestOne) {
    auto rate = [](int day, double r) {
        ASSERT_TRUE(demo::upsert(MNDC, MNDC.MNDCLLAVE, [&] {
            MNDC.ORIGEN = "USD";
            MNDC.DESTINO = "COP";
            MNDC.FECHA = rt::make_date(3, day, 2026);
            MNDC.TASA = r;
        }));
    };
    rate(1, 4000);
    rate(21, 4100);
    struct Case {
        int day;
        double expected;
    } cases[] = {{1, 4000}, {21, 4100}, {15, 4100}, {8, 4000}, {11, 4000}, {31, 4100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(O_CHGMND("USD", rt::make_date(3, c.day, 2026), "COP"), c.expected);
    }
    EXPECT_EQ(O_CHGMND("EUR", rt::make_date(3, 1, 2026), "COP"), 0);
}

}  // namespace
