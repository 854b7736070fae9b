// Questions about the employee: equal codes, association memberships, trade groupings,
// employee variables and their restriction code, structure values, and key checks.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/afd.h"
#include "data/tables/ase.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ogr.h"
#include "data/tables/vep.h"
#include "data/tables/wdum.h"
#include "demo/affiliations.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

// Drives the O_ lookups against a database with known rows, checking two results: the value
// returned and what the lookup leaves in the shared table buffers (EMP, ASE, EMV, CAD, AFD). Some
// lookups take part of their input from a buffer as well, so the order of calls within a test
// matters. The EMP buffer and the trade groupings outlive a single test, and the fixture therefore
// resets both before and after every one. Notices are observed as interface events, or as trace
// lines once the web host is switched on.
class EmployeeTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // Groupings are kept for the whole process, so without this a test would be answered from
        // rows that an earlier test had stored.
        forget_trade_groupings();
        EMP.clear();
    }
    void TearDown() override {
        forget_trade_groupings();
        EMP.clear();
        testkit::DbTest::TearDown();
    }
    // Counts through WDUM, whose first column C1 receives the COUNT(*). Both arguments are pasted
    // into the statement as they are, so text literals in the condition must bring their own
    // quotes; the default condition keeps the WHERE valid when all rows are wanted.
    long rows(const std::string& table, const std::string& where = "1 = 1") {
        rt::OpenedHere w(WDUM);
        EXPECT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM " + table + " WHERE " + where))
            << rt::driver_message();
        EXPECT_TRUE(WDUM.next());
        return static_cast<long>(rt::to_long(WDUM.C1.str()));
    }
};

// ---- Codes, memberships and groupings ---------------------------------------------------------

TEST_F(EmployeeTest, CodesAreEqualWithoutTrailingBlanksAndWithCase) {
    struct Case {
        const char* a;
        const char* b;
        std::uint8_t equal;
    };
    // Only blanks at the end are ignored: "D1  " equals "D1", and two blanks equal an empty code,
    // but the leading blank of " D1" makes it a different code.
    const Case cases[] = {{"D1", "D1  ", 1}, {"d1", "D1", 0}, {"", "  ", 1}, {" D1", "D1", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(O_VERTURNO(c.a, c.b), c.equal) << c.a << "|" << c.b;
        EXPECT_EQ(O_VERRELLAB(c.a, c.b), c.equal) << c.a << "|" << c.b;
    }
}

TEST_F(EmployeeTest, AMembershipPaysByPercentageOrByFixedValue) {
    // O_VERASOC is given no employee; it takes the one in the EMP buffer, which is why the buffer
    // is set here and changed further down.
    EMP.EMPLEADO = "E002";
    struct Case {
        double percent, fixed;
        std::uint8_t answer;
    };
    // A positive percentage wins over the fixed value: 10 with 5000 answers 1. With percentage 0
    // the fixed 5000 answers 2, and when neither is positive, as with -1 and 0, the answer is 0.
    const Case cases[] = {{10, 5000, 1}, {0, 5000, 2}, {0, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(demo::put_membership("E002", "SIND", "0120", c.percent, c.fixed));
        EXPECT_EQ(O_VERASOC("0120", "SIND"), c.answer) << c.percent << " " << c.fixed;
        EXPECT_DOUBLE_EQ(ASE.VR_FIJO, c.fixed) << "the row stays in the buffer";
    }
    EXPECT_EQ(O_VERASOC("0120", "FOND"), 0) << "no membership of that association";
    EMP.EMPLEADO = "E003";
    EXPECT_EQ(O_VERASOC("0120", "SIND"), 0) << "another employee's membership";
    // The lookups leave the table closed, whether or not they found a row.
    EXPECT_FALSE(ASE.is_open());
}

TEST_F(EmployeeTest, ATradesGroupingValueMatchesWithoutCaseAndIsReadOnce) {
    // Stored in lower case on purpose, so that asking for "SI" below proves the value is compared
    // without case.
    ASSERT_TRUE(demo::put_grouping_member("Soldador", "Riesgo", "si"));
    ASSERT_TRUE(demo::put_grouping_member("Soldador", "Turnos", "NO"));
    EXPECT_EQ(O_VERAGR("Soldador", "Riesgo", "SI"), 1);
    EXPECT_EQ(O_VERAGR("Soldador  ", "Riesgo", "si "), 1);
    EXPECT_EQ(O_VERAGR("Soldador", "Turnos", "SI"), 0) << "another value";
    EXPECT_EQ(O_VERAGR("soldador", "Riesgo", "SI"), 0) << "the trade matches with case";
    EXPECT_EQ(O_VERAGR("Soldador", "riesgo", "SI"), 0) << "the grouping matches with case";
    EXPECT_EQ(O_VERAGR("Pintor", "Riesgo", "SI"), 0) << "no such trade";
    // Rows added later are not seen: the groupings were read once for the process.
    ASSERT_TRUE(demo::put_grouping_member("Pintor", "Riesgo", "SI"));
    EXPECT_EQ(O_VERAGR("Pintor", "Riesgo", "SI"), 0);
    // Dropping the kept groupings makes the next call read the table again, and the Pintor row
    // added above is then found.
    forget_trade_groupings();
    EXPECT_EQ(O_VERAGR("Pintor", "Riesgo", "SI"), 1);
}

TEST_F(EmployeeTest, OfSeveralValuesOfOneGroupingTheLowestIsCompared) {
    // B is stored before A so that the order of insertion cannot explain why A is the value
    // compared.
    ASSERT_TRUE(demo::put_grouping_member("Soldador", "Riesgo", "B"));
    ASSERT_TRUE(demo::put_grouping_member("Soldador", "Riesgo", "A"));
    EXPECT_EQ(O_VERAGR("Soldador", "Riesgo", "A"), 1);
    EXPECT_EQ(O_VERAGR("Soldador", "Riesgo", "B"), 0);
}

// ---- Employee variables -----------------------------------------------------------------------

TEST_F(EmployeeTest, AVariableByEmployeeCode) {
    ASSERT_TRUE(demo::put_employee_variable("E001", "1010000001", "N_Var_Trab", "3"));
    EXPECT_EQ(O_VAREMP("E001", "N_Var_Trab"), "3");
    // The row found stays in EMV, so a caller can take its other columns, such as the document,
    // without a second read.
    EXPECT_EQ(EMV.DOCTO_IDENT.str(), "1010000001");
    EXPECT_EQ(O_VAREMP("E001 ", "N_Var_Trab "), "3") << "both are clipped";
    EXPECT_EQ(O_VAREMP("E002", "N_Var_Trab"), "");
    EXPECT_TRUE(EMV.EMPLEADO.blank() && EMV.DATO.blank()) << "a missing one clears the buffer";
    EXPECT_TRUE(ui_->events.empty()) << "no notice unless asked";
    EXPECT_EQ(rows("EMV"), 1) << "reading never writes";
}

TEST_F(EmployeeTest, AMissingVariableIsToldWhenAsked) {
    // The third argument asks for the notice; the returned value is blank either way.
    EXPECT_EQ(O_VAREMP("E002", "N_Var_Trab", 1), "");
    ASSERT_EQ(ui_->events.size(), 1u);
    EXPECT_EQ(ui_->events[0].text, "Variable N_Var_Trab");
    // The caption carries its own leading blank, because the trace line below is the text and the
    // caption joined with nothing between them.
    EXPECT_EQ(ui_->events[0].caption, " No definida para E002");
    set_web_host(true);
    EXPECT_EQ(O_VAREMP("E002", "N_Var_Trab", 1), "");
    // Still the one event of the first call: under the web host the second call only wrote to the
    // trace.
    EXPECT_EQ(ui_->events.size(), 1u);
    EXPECT_EQ(trace().back(), "Variable N_Var_Trab No definida para E002");
}

TEST_F(EmployeeTest, AVariableByDocumentIsCreatedWithItsDefaultAndCatalogue) {
    // The document comes first and the employee second, the reverse of put_employee_variable. The
    // last three arguments are used when the row is missing: "Restriccion" becomes the catalogue's
    // description, "Alfanumerica" its type, and "N" the value stored and returned.
    EXPECT_EQ(O_VAREMV("1010000001", "E001", "Liq:RestInc", 0, "Restriccion", "Alfanumerica", "N"),
              "N");
    EXPECT_EQ(rows("EMV",
                   "EMPLEADO = 'E001' AND DOCTO_IDENT = '1010000001' AND "
                   "VARIABLE_ = 'Liq:RestInc' AND DATO = 'N'"),
              1);
    EXPECT_EQ(rows("VEP",
                   "VARIABLE_ = 'Liq:RestInc' AND TP_VARIABLE = 'Alfanumerica' AND "
                   "DESCRIPCION = 'Restriccion'"),
              1);
    // A blank employee code takes the document.
    EXPECT_EQ(O_VAREMV("1010000002", "", "Liq:RestInc", 0, "Otra", "Numerica", "S"), "S");
    EXPECT_EQ(rows("EMV", "EMPLEADO = '1010000002' AND DOCTO_IDENT = '1010000002'"), 1);
    // The second call brought another description and type for the same variable, yet the
    // catalogue gained no row.
    EXPECT_EQ(rows("VEP"), 1) << "the catalogue already had the variable";
    EXPECT_EQ(rows("VEP", "DESCRIPCION = 'Restriccion'"), 1) << "and keeps its description";
}

TEST_F(EmployeeTest, AnExistingVariableByDocumentIsReadNotWritten) {
    // The stored "M" differs from the default "N" passed below, so the answer shows which of the
    // two was used.
    ASSERT_TRUE(demo::put_employee_variable("E001", "1010000001", "Liq:RestInc", "M"));
    EXPECT_EQ(O_VAREMV("1010000001", "E001", "Liq:RestInc", 0, "Restriccion", "Alfanumerica", "N"),
              "M");
    EXPECT_EQ(rows("EMV"), 1);
    EXPECT_EQ(rows("VEP"), 0) << "the catalogue is looked at only for a new row";
}

TEST_F(EmployeeTest, TheRestrictionCodeOfAVariable) {
    struct Case {
        const char* kind;
        const char* value;
        const char* code;
        const char* text;  // the notice; empty: none
        const char* caption;
    };
    // S and M give code 1, E and EM give 2, and the other values give 0. The code does not depend
    // on which of these kinds is asked, but the notice does: M is told under RI and R with
    // different captions, EM only under R, and SM tells nothing. Kind and value are both accepted
    // in lower case.
    const Case cases[] = {
        {"RI", "S", "1", "", ""},
        {"RI", "E", "2", "", ""},
        {"RI", "m", "1", "Persona 1010000001 Restringuida", "No se Liquida"},
        {"R", "M", "1", "Persona 1010000001 Restringuida", "No se Matricula / No se Cambia"},
        {"SM", "M", "1", "", ""},
        {"RI", "EM", "2", "", ""},
        {"R", "EM", "2", "Persona Embarazada 1010000001 Restringuida", "No se retirar"},
        {"sm", "EM", "2", "", ""},
        {"RI", "SM", "0", "", ""},
        {"RI", "N", "0", "", ""},
        {"RI", "", "0", "", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(demo::put_employee_variable("E001", "1010000001", "Liq:RestInc", c.value));
        // Events pile up across the cases, so they are emptied before each call for the count to
        // belong to that case alone.
        ui_->events.clear();
        EXPECT_EQ(O_LISTARST(c.kind, "1010000001", "E001", "Liq:RestInc", 0, "Restriccion",
                             "Alfanumerica", "N"),
                  c.code)
            << c.kind << " " << c.value;
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(ui_->events.empty()) << c.kind << " " << c.value;
        } else {
            ASSERT_EQ(ui_->events.size(), 1u) << c.kind << " " << c.value;
            EXPECT_EQ(ui_->events[0].text, c.text);
            EXPECT_EQ(ui_->events[0].caption, c.caption);
            EXPECT_EQ(ui_->events[0].icon, rt::Icon::Question);
        }
    }
}

TEST_F(EmployeeTest, UnderTheWebHostARestrictionNoticeIsATraceLine) {
    set_web_host(true);
    ASSERT_TRUE(demo::put_employee_variable("E001", "1010000001", "Liq:RestInc", "M"));
    EXPECT_EQ(O_LISTARST("RI", "1010000001", "E001", "Liq:RestInc", 0, "Restriccion",
                         "Alfanumerica", "N"),
              "1");
    EXPECT_TRUE(ui_->events.empty());
    // Here text and caption are joined with one blank, unlike the missing-variable notice, whose
    // caption begins with its own.
    EXPECT_EQ(trace().back(), "Persona 1010000001 Restringuida No se Liquida");
}

TEST_F(EmployeeTest, AnUnknownRestrictionKindReadsAndCreatesNothing) {
    // The default is "S", which would give code 1 if it were used; the "0" therefore comes from
    // the kind being refused before any read.
    EXPECT_EQ(
        O_LISTARST("X", "1010000001", "E001", "Liq:RestInc", 0, "Restriccion", "Alfanumerica", "S"),
        "0");
    EXPECT_EQ(rows("EMV"), 0);
    EXPECT_EQ(rows("VEP"), 0);
    // A known kind creates the missing variable with its default, which then decides.
    EXPECT_EQ(O_LISTARST("RI", "1010000001", "E001", "Liq:RestInc", 0, "Restriccion",
                         "Alfanumerica", "S"),
              "1");
    EXPECT_EQ(rows("EMV"), 1);
}

// ---- Structure values and key checks ----------------------------------------------------------

TEST_F(EmployeeTest, StructureValuesOfTheEmployeeByTheNamesOfTheAccessEntries) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    EXPECT_EQ(O_VERDATEMP("E002", "Ccosto", 0, 1), "200");
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E002") << "the employee is loaded";
    // Entry names match without case, and the load argument is 0: the answer comes from the E002
    // row that the first call left in EMP.
    EXPECT_EQ(O_VERDATEMP("E002", "NOMINA", 0, 0), "0101") << "type and class together";
    EXPECT_EQ(O_VERDATEMP("E002", "division", 0, 0), "PRINCIPAL");
    // These names give blank even though an employee is loaded, so a blank answer does not by
    // itself mean that the employee is missing.
    for (const char* blank : {"Empleado", "Producto", "Usuario", "GrupoUsuario", "Otro"}) {
        EXPECT_EQ(O_VERDATEMP("E002", blank, 0, 0), "") << blank;
    }
    // By identity document, and with load off the buffer's employee is taken as it is.
    EXPECT_EQ(O_VERDATEMP("1010000003", "Ccosto", 1, 1), "100");
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E003");
    // Changed only in the buffer and never saved, so an answer of "999" can come from nowhere but
    // the buffer. The next call even names E001 while E003 is loaded.
    EMP.CCOSTO = "999";
    EXPECT_EQ(O_VERDATEMP("E001", "Ccosto", 0, 0), "999");
    EXPECT_EQ(O_VERDATEMP("", "Ccosto", 0, 1), "999") << "a blank employee is not fetched";
    // A missing employee leaves the buffer cleared.
    EXPECT_EQ(O_VERDATEMP("E999", "Ccosto", 0, 1), "");
    EXPECT_TRUE(EMP.EMPLEADO.blank());
    EXPECT_FALSE(EMP.is_open());
}

TEST_F(EmployeeTest, TheTypeAndClassOfThePayrollRunTogether) {
    // No employee row exists in this test; with load off the two fields set here are enough, and
    // "NM" and "01" are joined without a separator.
    EMP.TIPO_NOM = "NM";
    EMP.CLASE_NOM = "01";
    EXPECT_EQ(O_VERDATEMP("", "Nomina", 0, 0), "NM01");
}

TEST_F(EmployeeTest, KeyChecksAnswerOneForAMissingRow) {
    // The grouping comes before the code here, whereas O_VERCAD takes the code first.
    ASSERT_TRUE(demo::put_grouping({"BASI", "0001", "Básicos"}));
    // Zero means found and 1 means missing, the opposite sense of O_VERASOC and O_VERAGR above.
    EXPECT_EQ(O_VERCAD("0001", "BASI"), 0);
    EXPECT_EQ(CAD.DESCRIPCION.str(), "Básicos") << "the row stays in the buffer";
    EXPECT_EQ(O_VERCAD("0001XX", "BASIXX"), 0) << "each code is cut to four characters";
    EXPECT_EQ(O_VERCAD("0002", "BASI"), 1);
    EXPECT_TRUE(CAD.AGRUPACION.blank()) << "a missing row clears the buffer";
    {
        // The inner block limits how long the test itself holds AFD open, so the closing checks at
        // the end speak of what O_VERAFD leaves behind.
        rt::OpenedHere afd(AFD);
        AFD.clear();
        AFD.CODIGO1 = "A1";
        AFD.CODIGO2 = "CODIGO08";
        ASSERT_TRUE(AFD.add()) << rt::driver_message();
    }
    EXPECT_EQ(O_VERAFD("CODIGO08", "A1"), 0) << "the second argument is the first code";
    EXPECT_EQ(O_VERAFD("A1", "CODIGO08"), 1);
    // "CODIGO089" has nine characters; cut to eight it is "CODIGO08", the row stored above.
    EXPECT_EQ(O_VERAFD("CODIGO089", "A1"), 0) << "the second code is cut to eight";
    EXPECT_FALSE(CAD.is_open());
    EXPECT_FALSE(AFD.is_open());
}

}  // namespace
