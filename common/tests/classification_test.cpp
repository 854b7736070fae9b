// The classifications a report or run may be restricted to, and the check digit of a tax
// identification number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/suc.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

// ---- Check digit ---------------------------------------------------------------------------

// Each digit is weighted from the right by 3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53,
// 59, 67, 71; r is the sum modulo 11; the digit is r for 0 and 1, else 11 - r.
TEST(CheckDigit, NitsWorkedByHand) {
    struct Case {
        const char* nit;
        const char* digit;
        const char* worked;
    };
    const Case cases[] = {
        {"900000001", "2", "1*3 + 9*41 = 372; 372 mod 11 = 9; 11 - 9"},
        {"800197268", "4", "733 mod 11 = 7; 11 - 7"},
        {"123456789", "6", "665 mod 11 = 5; 11 - 5"},
        {"800000008", "0", "8*3 + 8*41 = 352 = 32*11: remainder 0"},
        {"103", "0", "3*3 + 0*7 + 1*13 = 22: remainder 0"},
        {"899999034", "1", "1486 mod 11 = 1: remainder 1"},
        {"830000000", "1", "3*37 + 8*41 = 439; 439 mod 11 = 10; 11 - 10"},
        {"11", "1", "1*3 + 1*7 = 10; 11 - 10"},
        {"1", "8", "1*3 = 3; 11 - 3"},
        {"123456789012345", "2", "fifteen digits, every weight: 2066 mod 11 = 9"},
        {"000900000001", "2", "leading zeros count as nothing"},
        {"  900000001  ", "2", "blanks around the number"},
        {"900.000.001", "2", "the usual separators are passed over"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DIGITODV(c.nit), c.digit) << c.nit << ": " << c.worked;
        EXPECT_EQ(DIGITODV(c.nit, "ISS"), c.digit) << c.nit << " kind ISS";
    }
}

TEST(CheckDigit, NoDigitForAnEmptyNumberOrOneThatIsNotANumber) {
    for (const char* n : {"", "   ", "9000A0001", "1234567890123456"}) {
        EXPECT_EQ(DIGITODV(n), "") << "'" << n << "'";
    }
}

// Payment references: right-aligned in 18 positions, weighted from the left 1, 3, 7, ...;
// the digit completes the sum to a multiple of ten.
TEST(CheckDigit, PaymentReferenceKind) {
    // "123" sits in positions 16 to 18, weights 1, 3, 7: 1 + 6 + 21 = 28, digit 2.
    EXPECT_EQ(DIGITODV("123", "SP"), "2");
    EXPECT_EQ(DIGITODV("123", "sp  "), "2");
    // "1" in position 18 (weight 7): 7, digit 3. "10" : 1*3 = 3, digit 7.
    EXPECT_EQ(DIGITODV("1", "SP"), "3");
    EXPECT_EQ(DIGITODV("10", "SP"), "7");
    // A sum that is a multiple of ten already gives 0: "0" alone.
    EXPECT_EQ(DIGITODV("0", "SP"), "0");
}

class DemoBranchTest : public testkit::DbTest {};

TEST_F(DemoBranchTest, TheDemoCompanysNitCarriesItsCheckDigit) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    rt::OpenedHere suc(SUC);
    SUC.clear();
    SUC.SUCURSAL = "PRINCIPAL";
    ASSERT_TRUE(SUC.get(SUC.SUCLLAVE));
    EXPECT_EQ(SUC.NIT.str(), "900000001");
    EXPECT_EQ(SUC.DV.str(), "2");
    EXPECT_EQ(SUC.NOMBRE_SUC.str(), "Comercializadora Demo S.A.S.");
}

// ---- Classification ranges ---------------------------------------------------------------

class ClassificationTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.CIAUSR = "CIA1";
        GLO.TRCINDICECIA = "";
        GLO.ACTIVAEMPRESTRUC = 0;
        GLO.CIA_TRC_D = "";
        GLO.CIA_TRC_H = "";
        GLO.QCL.free();
        ASSERT_TRUE(demo::put_dimension({"Division", "Divisiones", 1, "División :"}));
        ASSERT_TRUE(demo::put_dimension({"Ccosto", "Centros de costo", 0, ""}));
        ASSERT_TRUE(demo::put_company_dimension("CIA1", "Division", "Divisiones"));
        ASSERT_TRUE(demo::put_company_dimension("CIA1", "Ccosto", "Centros de costo"));
        // Another company's dimension is not the user's.
        ASSERT_TRUE(demo::put_company_dimension("CIA2", "Area", "Áreas"));
    }
    void TearDown() override {
        GLO.CIAUSR = "";
        GLO.TRCINDICECIA = "";
        GLO.ACTIVAEMPRESTRUC = 0;
        GLO.QCL.free();
        testkit::DbTest::TearDown();
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& q : GLO.QCL.entries()) out.push_back(q.CLASIFICA.str());
        return out;
    }
    static const QclEntry& entry(const std::string& name) {
        for (const auto& q : GLO.QCL.entries()) {
            if (q.CLASIFICA.str() == name) return q;
        }
        static QclEntry none;
        ADD_FAILURE() << "no entry " << name;
        return none;
    }
};

const std::vector<std::string> kListOrder = {"Tercero",
                                             "Area",
                                             "Ccosto",
                                             "Depto",
                                             "Grupo",
                                             "Producto",
                                             "Subgrupo",
                                             "Seccion",
                                             "Sucursal",
                                             "Ubicacion",
                                             "Proyecto",
                                             "Nivel",
                                             "ClaseEmpleado",
                                             "Division",
                                             "Subdivision",
                                             "Oficio",
                                             "TipoNomina",
                                             "ClaseNomina",
                                             "RelacionSindical",
                                             "RelacionLaboral",
                                             "ContratoTrabajo",
                                             "Nomina",
                                             "Caja",
                                             "Empleado"};

TEST_F(ClassificationTest, EveryClassificationWithItsColumnOfTheCallersTable) {
    O_CREARQCL("mua");
    EXPECT_EQ(names(), kListOrder);
    struct Case {
        const char* name;
        const char* column;
    };
    const Case cases[] = {
        {"Tercero", "MUA.TERCERO"},
        {"Sucursal", "MUA.SUC_CIA"},
        {"Depto", "MUA.DPTO"},
        {"TipoNomina", "MUA.TIPO_NOM"},
        {"ClaseNomina", "MUA.CLASE_NOM"},
        {"RelacionSindical", "MUA.REL_SINDICAL"},
        {"RelacionLaboral", "MUA.REL_LABORAL"},
        {"ClaseEmpleado", "MUA.CLASE_EMP"},
        {"ContratoTrabajo", "MUA.TP_CONTR"},
        {"Caja", "MUA.CDG_CCF"},
        {"Nomina", "MUA.TIPO_NOM,MUA.CLASE_NOM"},
        {"Empleado", "MUA.EMPLEADO"},
    };
    for (const auto& c : cases) EXPECT_EQ(entry(c.name).CAMPO.str(), c.column) << c.name;
    for (const auto& q : GLO.QCL.entries()) {
        EXPECT_EQ(q.CLASIFICA_COPIA.clip(), q.CLASIFICA.str());
        EXPECT_EQ(q.CNS, 0) << q.CLASIFICA.str();
        EXPECT_TRUE(q.DESDE.blank() && q.HASTA.blank()) << q.CLASIFICA.str();
    }
}

TEST_F(ClassificationTest, AvailabilityAndPromptComeFromTheUsersCompanyStructure) {
    O_CREARQCL("EMP");
    struct Case {
        const char* name;
        std::uint8_t origin;
        std::uint8_t per_company;
        const char* prompt;
    };
    const Case cases[] = {
        {"Division", 1, 1, "División :"},  // the structure's prompt
        {"Ccosto", 1, 0, "Ccosto :"},      // the demo builder's default prompt
        {"Oficio", 2, 0, "Oficio"},        // a fixed employee field
        {"Nomina", 2, 0, "Nomina"},
        {"Area", 0, 0, "Area"},  // defined only for another company
        {"Grupo", 0, 0, "Grupo"},
    };
    for (const auto& c : cases) {
        const QclEntry& q = entry(c.name);
        EXPECT_EQ(q.ORIGEN, c.origin) << c.name;
        EXPECT_EQ(q.IND_CIA, c.per_company) << c.name;
        EXPECT_EQ(q.PROMPT.clip(), c.prompt) << c.name;
        EXPECT_TRUE(q.INDICE_CIA.blank()) << c.name;
    }
}

TEST_F(ClassificationTest, TheCompanyClassificationComesFirstWithTheCompanyRange) {
    GLO.TRCINDICECIA = "division";
    GLO.ACTIVAEMPRESTRUC = 1;
    GLO.CIA_TRC_D = "D01";
    GLO.CIA_TRC_H = "D09";
    O_CREARQCL("MUA");
    std::vector<std::string> expected = {"Division"};
    for (const auto& n : kListOrder) {
        if (n != "Division") expected.push_back(n);
    }
    EXPECT_EQ(names(), expected);
    const QclEntry& q = GLO.QCL.entries().front();
    EXPECT_EQ(q.CNS, 1);
    EXPECT_EQ(q.CNS_ORDEN, 1);
    EXPECT_EQ(q.DESDE.str(), "D01");
    EXPECT_EQ(q.HASTA.str(), "D09");
    EXPECT_EQ(q.INDICE_CIA.str(), "division");
}

TEST_F(ClassificationTest, WithoutTheStructurePerCompanyNoRangeIsPreset) {
    GLO.TRCINDICECIA = "Division";
    GLO.ACTIVAEMPRESTRUC = 0;
    GLO.CIA_TRC_D = "D01";
    GLO.CIA_TRC_H = "D09";
    O_CREARQCL("MUA");
    EXPECT_EQ(names(), kListOrder);
    const QclEntry& q = entry("Division");
    EXPECT_EQ(q.CNS, 0);
    EXPECT_TRUE(q.DESDE.blank());
    // The entry still says it is the company's index.
    EXPECT_EQ(q.INDICE_CIA.str(), "Division");
}

TEST_F(ClassificationTest, EachCallStartsTheQueueAgain) {
    O_CREARQCL("MUA");
    O_CREARQCL("EMP");
    EXPECT_EQ(GLO.QCL.records(), static_cast<long>(kListOrder.size()));
    EXPECT_EQ(entry("Area").CAMPO.str(), "EMP.AREA");
}

}  // namespace
