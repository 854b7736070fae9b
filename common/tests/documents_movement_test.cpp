// The payroll-movement documents' merge fields: a line of the movement, of the movement
// kept beside it and of the novelties, the structure element, the period's rates and the
// payroll period.
#include <gtest/gtest.h>

#include <string>

#include "common/documents.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/dts.h"
#include "data/tables/mlq.h"
#include "data/tables/mndc.h"
#include "data/tables/ptlq.h"
#include "data/tables/ptom.h"
#include "demo/company.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Fixture for fields read from the global table buffers. A test writes a value into a buffer such
// as MLQ or PTOM, then O_RELACIONBSC turns code, field and option into text, so a value left in a
// buffer shows up in the next answer.
class MovementDocuments : public testkit::DbTest {
  protected:
    // The base SetUp runs first, then the demo company is made. The buffers are globals that
    // outlive a test, so they are cleared before the line of E001 is filled in. PTLQ is not among
    // them: the test that uses it clears it itself.
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
        MLQ.clear();
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = "0001";
        MLQ.TIPO_NOM = "01";
        MLQ.VALOR = 1234.56;
        MLQ.HORAS = 7.5;
        // make_date takes month, day, year: this is 5 March 2024, printed as 05.03.2024.
        MLQ.F_LIQ.date = make_date(3, 5, 2024);
        PTOM.clear();
        CPR.clear();
        DTS.clear();
    }
};

// One question and its answer. The answer is a std::string because some are computed, for example
// with MONTOESC, while the other members point at literals.
struct DocumentsMovementTestCase {
    const char* code;
    const char* field;
    const char* option;
    std::string text;
};

// Asks the questions in list order and goes on after a mismatch, naming the field in the message.
// Expected texts that call O_RELACIONBSC themselves are worked out while the list is built, before
// the first question here.
void expect_fields_documents_movement_test(std::initializer_list<DocumentsMovementTestCase> cases) {
    for (const DocumentsMovementTestCase& c : cases) {
        EXPECT_EQ(O_RELACIONBSC(c.code, c.field, c.option), c.text)
            << c.code << "." << c.field << "|" << c.option;
    }
}

// The answer for a field its code does not know; it repeats code and field as they were asked.
std::string not_found_documents_movement_test(const char* code, const char* field) {
    return std::string("A QUIEN (Tabla) ") + code + " " + field +
           " No encontrado en la Base de Datos";
}

// Field names match in any case. VALOR is rounded to a whole number but printed with two decimals,
// 1234.56 giving 1,235.00, and its words start from the rounded 1235; HORAS keeps its fraction,
// 7.5 giving 7.50.
TEST_F(MovementDocuments, TheLinesFiguresCodesAndDescriptions) {
    // A code without a description has two outcomes: DesCCOSTO answers blank for this one, while
    // DesTgeNIVEL falls back to the code itself, N7.
    MLQ.CCOSTO = "NO-EXISTE";
    MLQ.NIVEL = "N7";
    MLQ.SUC_CIA = "S1";
    expect_fields_documents_movement_test({
        {"MLQ", "valor", "", "1,235.00"},
        {"MLQ", "Valor", "", "1,235.00"},
        {"MLQ", "VALOR", "", "1,235.00"},
        {"MLQ", "VALOR", "LETRAS", rt::clip(MONTOESC(1235, "D"))},
        {"MLQ", "HORAS", "", "7.50"},
        {"MLQ", "HORAS", "LETRAS", rt::clip(MONTOESC(7.5, "D"))},
        {"MLQ", "CONCEPTO", "", "0001"},
        {"MLQ", "F_LIQ", "", "05.03.2024"},
        {"MLQ", "F_LIQ", "aaaammdd", "20240305"},
        {"MLQ", "DesCCOSTO", "", ""},
        {"MLQ", "DesTgeNIVEL", "", "N7"},
        {"MLQ", "Sucursal", "", "S1"},
        {"MLQ", "SUCURSAL", "", "S1"},
        {"MLQ", "TIPO", "", "01"},
        {"MLQ", "TipoNomina", "", "01"},
        {"MLQ", "destiponomina", "", O_RELACIONBSC("MLQ", "DesTipoNomina")},
        {"MLQ", "PRIORIDAD", "", not_found_documents_movement_test("MLQ", "PRIORIDAD")},
        {"MLQ", "CANTIDAD", "", not_found_documents_movement_test("MLQ", "CANTIDAD")},
        {"MLQ", "MONEDA", "", not_found_documents_movement_test("MLQ", "MONEDA")},
        {"MLQ", "TASA", "", not_found_documents_movement_test("MLQ", "TASA")},
        {"MLQ", "BASE", "", not_found_documents_movement_test("MLQ", "BASE")},
        {"MLQ", "BANCO", "", not_found_documents_movement_test("MLQ", "BANCO")},
    });
    // The destiponomina row compares two answers of the same function and would also pass if both
    // were blank; this rules that out.
    EXPECT_FALSE(O_RELACIONBSC("MLQ", "DesTipoNomina").empty());
}

// The DesDts field looks the element up and leaves it in DTS, where the DTS fields then read it.
// The order of the questions therefore matters.
TEST_F(MovementDocuments, TheStructureElementLastDescribed) {
    // After a missing element the DTS fields read the cleared buffer.
    MLQ.CCOSTO = "NO-EXISTE";
    EXPECT_EQ(O_RELACIONBSC("MLQ", "DesDtsCCOSTO"), "");
    expect_fields_documents_movement_test({{"DTS", "INDICE", "", ""}, {"DTS", "CODIGO", "", ""}});
    rt::OpenedHere dts(DTS);
    ASSERT_TRUE(
        DTS.send_sql("INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('Ccosto', "
                     "'CC-9', 'Centro de prueba')"))
        << rt::driver_message();
    // Emptied so that the values below can come only from the lookup. The row is stored under
    // 'Ccosto' and is found although the field is asked as CCOSTO.
    DTS.clear();
    MLQ.CCOSTO = "CC-9";
    EXPECT_EQ(O_RELACIONBSC("MLQ", "DesDtsCCOSTO"), "Centro de prueba");
    expect_fields_documents_movement_test({{"DTS", "INDICE", "", "Ccosto"},
                                           {"DTS", "CODIGO", "", "CC-9"},
                                           {"DTS", "DESCRIPCION", "", "Centro de prueba"}});
}

// The rate's currency is the end of the field name, as in TASAUSD, and its day is CPR.FECHATASA,
// though the code asked is MLQ.
TEST_F(MovementDocuments, TheRateOnThePeriodsRateDay) {
    rt::OpenedHere mndc(MNDC);
    for (const auto& r :
         {std::pair{make_date(3, 1, 2024), 3900.5}, std::pair{make_date(3, 31, 2024), 3950.25}}) {
        MNDC.clear();
        MNDC.ORIGEN = "USD";
        MNDC.FECHA = r.first;
        MNDC.TASA = r.second;
        ASSERT_TRUE(MNDC.add());
    }
    // No rate is stored for 15 March. The answer is zero with four decimals, not the 3900.5 of 1
    // March: the day has to match exactly.
    CPR.FECHATASA = make_date(3, 15, 2024);
    EXPECT_EQ(O_RELACIONBSC("MLQ", "TASAUSD"), "0.0000");
    CPR.FECHATASA = make_date(3, 31, 2024);
    EXPECT_EQ(O_RELACIONBSC("MLQ", "TASAUSD"), "3,950.2500");
    // COP has no row, and the USD rate just found must not be carried over to it.
    EXPECT_EQ(O_RELACIONBSC("MLQ", "TASACOP"), "0.0000");
}

// PTOM formats its figures differently from MLQ: HORASP is rounded to cents, 1234.567 giving
// 1,234.57, and VALORR to whole units, 1234567.8 giving 1,234,568.00. The rate is asked with its
// prefix, PTOM:TASA, and LETRAS leaves it in figures.
TEST_F(MovementDocuments, TheMovementKeptBesideThePayroll) {
    PTOM.HORASP = 1234.567;
    PTOM.VALORR = 1234567.8;
    PTOM.TASA = 1.5;
    PTOM.GRUPO = "G1";
    PTOM.TIPO_NOM = "01";
    // Without an option this date answers as its bare day number, 81517; a pattern such as
    // AAAA/MM/DD is needed to get a readable date.
    PTOM.F_LIQ = make_date(3, 5, 2024);
    expect_fields_documents_movement_test({
        {"PTOM", "HORASP", "", "1,234.57"},
        {"PTOM", "HORASP", "LETRAS", rt::clip(MONTOESC(1234.57, "D"))},
        {"PTOM", "VALORR", "", "1,234,568.00"},
        {"PTOM", "PTOM:TASA", "", "1.50"},
        {"PTOM", "PTOM:TASA", "LETRAS", "1.50"},
        {"PTOM", "CANTIDADP", "", not_found_documents_movement_test("PTOM", "CANTIDADP")},
        {"PTOM", "DesTgeGRUPO", "", "G1"},
        {"PTOM", "F_LIQ", "", std::to_string(make_date(3, 5, 2024).day_number())},
        {"PTOM", "F_LIQ", "AAAA/MM/DD", "2024/03/05"},
        {"PTOM", "TIPO", "", "01"},
        {"PTOM", "destiponomina", "", O_RELACIONBSC("PTOM", "DesTipoNomina")},
    });
}

TEST_F(MovementDocuments, NoveltiesAndThePayrollPeriod) {
    PTLQ.clear();
    PTLQ.HORAS_AUT = 12.5;
    PTLQ.EMPLEADO = "E001";
    PTLQ.F_NOVEDAD = make_date(12, 3, 2026);
    expect_fields_documents_movement_test({
        {"PTLQ", "HORAS_AUT", "", "12.50"},
        {"PTLQ", "HORAS_AUT", "letras", rt::clip(MONTOESC(12.5, "D"))},
        {"PTLQ", "EMPLEADO", "", "E001"},
        {"PTLQ", "F_NOVEDAD", "", "03.12.2026"},
    });
    CPR.DESCRIPCION = "Primera quincena";
    CPR.F_INI = make_date(12, 1, 2026);
    // F_CIERRE was left empty by the clear in SetUp. A known field with an empty date gives a
    // blank, not the not-found message.
    expect_fields_documents_movement_test({{"CPR", "DESCRIPCION", "", "Primera quincena"},
                                           {"CPR", "F_INI", "", "01.12.2026"},
                                           {"CPR", "F_CIERRE", "", ""}});
    // The previous month wraps round the year, 01 giving 12, and keeps two digits; a blank month
    // stays blank.
    for (const auto& c : {std::pair{"01", "12"}, std::pair{"12", "11"}, std::pair{"", ""}}) {
        CPR.MES = c.first;
        EXPECT_EQ(O_RELACIONBSC("CPR", "MESANTERIOR"), c.second) << c.first;
    }
}

}  // namespace
