// The merge fields of training and job descriptions, associations, hourly contracts, payment
// orders and dated documents, affiliations, variables, groupings, funds and generic tables;
// and the dispatch, where every table code has its provider.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/tests/documents_kit.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/asig.h"
#include "data/tables/bco.h"
#include "data/tables/cad.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/dcpt.h"
#include "data/tables/dee.h"
#include "data/tables/ehc.h"
#include "data/tables/emp.h"
#include "data/tables/emph.h"
#include "data/tables/empm.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/fem.h"
#include "data/tables/fnc.h"
#include "data/tables/hsl.h"
#include "data/tables/ofi.h"
#include "data/tables/ogr.h"
#include "data/tables/oid.h"
#include "data/tables/pcr.h"
#include "data/tables/tnm.h"
#include "demo/company.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Fills the global table buffers as a document run would and checks the text that O_RELACIONBSC
// returns for a table code, a field and an optional parameter. Providers take the current
// employee, contract or order from those buffers, so the values a test sets before a call are its
// input, whether or not they are stored. Rows that a provider has to look up are added to the
// tables first. Long texts also leave display lines in GLO.QTX, which qtx() collects. SetUp loads
// the demo company and then reads employee E004, the subject of a test unless it picks another.
class ContractDocuments : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        employee("E004");
    }
    // Replaces the whole EMP buffer with the stored row, which also drops fields a test changed in
    // memory. A failed ASSERT leaves this helper but not its caller, so the calling test goes on
    // after the failure is recorded.
    void employee(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
    }
    // Records are numbered from 1. Reading them moves the QTX buffer, although the method is
    // const.
    std::vector<std::string> qtx() const {
        std::vector<std::string> lines;
        for (long i = 1; i <= GLO.QTX.records(); ++i) {
            GLO.QTX.get(i);
            lines.push_back(rt::clip(GLO.QTX.buffer.TEXTO.str()));
        }
        return lines;
    }
    // As a member it is built before SetUp runs and lives as long as the fixture, so it spans the
    // employee reads there and in the tests.
    rt::OpenedHere emp_{EMP};
};

using documents_kit::expect_fields;
using documents_kit::not_found;

// The size check counts rows and the set counts distinct codes. A code listed twice would pass the
// first and fail the second.
TEST(DocumentDispatch, EveryTableCodeHasItsOwnProvider) {
    const auto table = documents::dispatch_table();
    ASSERT_EQ(table.size(), 70u);
    std::set<std::string_view> codes;
    for (const auto& [code, provided] : table) {
        EXPECT_TRUE(provided) << code;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 70u);
}

TEST_F(ContractDocuments, ParticipantsOfACourse) {
    employee("E001");
    rt::OpenedHere ehc(EHC), dee(DEE), pcr(PCR);
    EHC.clear();
    EHC.CURSO = "EXCEL";
    EHC.CNSPCR = "2026-1";
    EHC.EMPLEADO = "E002";
    EHC.DOCTO_IDENT = "1010000002";
    // Lower case and trailing blanks are deliberate: the value must still be taken as an employee
    // participant.
    EHC.TIPOPART = "empleados  ";
    EHC.CALIFICACION = 4.5;
    // Taken while EMP holds E001 and before a participant is looked up, so the later comparison
    // shows whether that lookup disturbed the document's employee.
    const std::string caller_name = O_RELACIONBSC("EMP", "NombreApellido");
    A_EMP.clear();
    A_EMP.EMPLEADO = "E002";
    ASSERT_TRUE(A_EMP.get(A_EMP.EMPLLAVE));
    const std::string participant =
        rt::clip(A_EMP.NOMBRE.str()) + " " + rt::clip(A_EMP.APELLIDO.str());
    // Emptied so that the name expected below cannot come from this test's own read of E002.
    A_EMP.clear();
    // The participant comes from the second employee buffer: the document's employee stays.
    expect_fields({
        {"EHC", "NOMBREPART", "", participant},
        {"EMP", "Empleado", "", "E001"},
        {"EMP", "NombreApellido", "", caller_name},
        {"EHC", "CALIFICACION", "", "4.50"},
        {"EHC", "CALIFICACION", "LETRAS", "CUATRO CON CINCUENTA CENTAVOS"},
        {"EHC", "VLR_TOTAL", "", not_found("EHC", "VLR_TOTAL")},
        {"EHC", "NOMBRECURSO", "", ""},
    });
    // A dependant of the course's employee, with the same document and family group; the
    // dependant the document is about stays in its buffer.
    DEE.clear();
    // This is the stored dependant that the lookup must find: it belongs to E002, the employee in
    // EHC, and not to E001, whom the document is about.
    DEE.EMPLEADO = "E002";
    DEE.DOCTO_IDENT = "1099000001";
    DEE.APELLIDO = "Ruiz";
    DEE.NOMBRE = "Sara";
    DEE.GRP_FML = "G1";
    ASSERT_TRUE(DEE.add());
    DEE.clear();
    // These values are set in the buffer and not added. They stand for the dependant the caller is
    // working on, and a lookup that failed to restore the buffer would lose them.
    DEE.EMPLEADO = "E001";
    DEE.DOCTO_IDENT = "1099000009";
    DEE.NOMBRE = "Otro";
    // With the participant type blank, the lookup goes to the dependants by employee, document and
    // family group.
    EHC.TIPOPART = "";
    EHC.DOCTO_IDENT = "1099000001";
    EHC.GRP_FML = "G1";
    // This field puts the surname first, while NOMBREPART above gives the first name first.
    EXPECT_EQ(O_RELACIONBSC("EHC", "APELLIDOPART"), "Ruiz Sara");
    EXPECT_EQ(rt::clip(DEE.DOCTO_IDENT.str()), "1099000009");
    EXPECT_EQ(rt::clip(DEE.NOMBRE.str()), "Otro");
    // Another family group is not that dependant.
    EHC.GRP_FML = "G2";
    EXPECT_EQ(O_RELACIONBSC("EHC", "APELLIDOPART"), "");
}

TEST_F(ContractDocuments, AJobDescriptionInDisplayLines) {
    rt::OpenedHere ofi(OFI), oid(OID);
    OFI.clear();
    OFI.OFICIO = "AUX";
    ASSERT_TRUE(OFI.get(OFI.OFILLAVE));
    const std::string text =
        "Recibir y radicar la correspondencia de la empresa y distribuirla a las áreas; "
        "atender al público y las llamadas; archivar los documentos según las tablas.";
    OID.clear();
    OID.OFICIO = "AUX";
    OID.IND_DESCR = "DEM";
    OID.TEXTO = text;
    ASSERT_TRUE(OID.add());
    EXPECT_EQ(O_RELACIONBSC("OID", "TEXTO", "DEM"), text);
    // The returned text stays whole while the lines break at blanks. The first line has 65
    // characters, and the next word, "a", would have brought it to 67.
    EXPECT_EQ(qtx(), (std::vector<std::string>{
                         "Recibir y radicar la correspondencia de la empresa y distribuirla",
                         "a las áreas; atender al público y las llamadas; archivar los",
                         "documentos según las tablas."}));
    // Another field empties the lines again; an indicator without a text gives none.
    EXPECT_EQ(O_RELACIONBSC("OID", "DescripcionOFICIO", "DEM"), "Auxiliar administrativa");
    EXPECT_TRUE(qtx().empty());
    EXPECT_EQ(O_RELACIONBSC("OID", "TEXTO", "NADA"), "");
    EXPECT_TRUE(qtx().empty());
    // The job code does not depend on a description row, so it is given even for an indicator that
    // has none.
    EXPECT_EQ(O_RELACIONBSC("OID", "OFICIO", "NADA"), "AUX");
}

TEST_F(ContractDocuments, AssociationsAndTheirYearlyTotal) {
    rt::OpenedHere ase(ASE), cad(CAD);
    // The second row has blank association and concept and is the one an empty parameter selects,
    // giving 2.00. The FON rows differ in condition, which sets how often a year each amount
    // counts.
    const struct {
        const char* association;
        const char* concept_code;
        double percent, fixed;
        std::int16_t condition;
    } rows[] = {
        {"SIN1", "0850", 12.6, 25000, 0}, {"", "", 2, 0, 0},           {"FON", "0861", 0, 10, 2},
        {"FON", "0862", 0, 100, 3},       {"FON", "0863", 0, 1000, 4}, {"FON", "0864", 0, 5, 1},
    };
    for (const auto& r : rows) {
        ASE.clear();
        ASE.EMPLEADO = "E004";
        ASE.ASOCIACION = r.association;
        ASE.CONCEPTO = r.concept_code;
        ASE.PORCENT = r.percent;
        ASE.VR_FIJO = r.fixed;
        ASE.COND_PER = r.condition;
        ASSERT_TRUE(ASE.add()) << rt::driver_message();
    }
    // The yearly total picks its concepts through the grouping, so the four FON concepts are put
    // in G01. Concept 0850 is left out, and its 25,000 stays out of the total.
    for (const char* c : {"0861", "0862", "0863", "0864"}) {
        CAD.clear();
        CAD.AGRUPACION = "G01";
        CAD.CONCEPTO = c;
        ASSERT_TRUE(CAD.add());
    }
    // Parameters are codes joined by &: association, concept and optionally LETRAS for words. The
    // percentage is rounded to a whole number before it is written, so 12.6 gives 13.00 and TRECE.
    // An unknown association gives empty text, but an unknown field gives the not-found text.
    expect_fields({
        {"ASE", "VR_FIJO", "SIN1&0850&LETRAS", "VEINTICINCO MIL"},
        {"ASE", "VR_FIJO", "SIN1&0850", "25,000.00"},
        {"ASE", "PORCENT", "SIN1&0850", "13.00"},
        {"ASE", "PORCENT", "SIN1&0850&LETRAS", "TRECE"},
        {"ASE", "ASOCIACION", "SIN1&0850", "SIN1"},
        // Yearly: 10 × 12 + 100 × 2 + 1,000; a row of another condition adds nothing.
        {"ASE", "VR_FACTORTOTAL", "asociaciones&G01", "       1,320.00"},
        {"ASE", "VR_FIJO", "asociaciones&G01", ""},
        {"ASE", "PORCENT", "", "2.00"},
        {"ASE", "PORCENT", "NADA&0850", ""},
        {"ASE", "OTRO", "SIN1&0850", not_found("ASE", "OTRO", "SIN1,0850")},
    });
    EXPECT_TRUE(qtx().empty());
    // Codes after the tenth have no place in the list: left out, with a trace line.
    EXPECT_EQ(O_RELACIONBSC("ASE", "PORCENT", "SIN1&0850&X&4&5&6&7&8&9&10&11"), "13.00");
    // The parameter has eleven codes. The first two still select the row, so the result is
    // unchanged and the trace line is the sign that one was dropped.
    EXPECT_TRUE(trace_has("se toman los diez primeros"));
    EXPECT_TRUE(qtx().empty());
}

TEST_F(ContractDocuments, AMonthlyValueWithoutHoursIsZeroAndTraced) {
    rt::OpenedHere ase(ASE), tnm(TNM);
    ASE.clear();
    ASE.EMPLEADO = "E004";
    ASE.ASOCIACION = "SIN1";
    ASE.CONCEPTO = "0850";
    ASE.VR_FIJO = 21000;
    ASSERT_TRUE(ASE.add());
    TNM.clear();
    // The payroll type is copied from the employee because the provider reads its hours through
    // EMP.TIPO_NOM.
    TNM.TIPO_NOM = rt::clip(EMP.TIPO_NOM.str());
    ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
    // The fixed value is divided by the hours of the pay period, hours a day times days, and
    // multiplied by the hours of a month. The field rounds this to one decimal and then prints
    // two.
    const double expected = 21000 / (TNM.HRS_DIA * TNM.DIAS_P) * TNM.HORS_POR_MES;
    EXPECT_EQ(O_RELACIONBSC("ASE", "VR_FIJOMEN", "SIN1&0850"),
              rt::trim(rt::format_number(rt::round_to(expected, 1), "@N15.2")));
    TNM.clear();
    // This type is stored with its hours left at zero, so the row is found but the divisor is
    // zero.
    TNM.TIPO_NOM = "ZZ";
    ASSERT_TRUE(TNM.add());
    EMP.TIPO_NOM = "ZZ";
    EXPECT_EQ(O_RELACIONBSC("ASE", "VR_FIJOMEN", "SIN1&0850"), "0.00");
    EXPECT_TRUE(trace_has("divisor en cero en el campo ASE.VR_FIJOMEN"));
    // No row is added here for this code, and the result is empty text. That keeps it apart from
    // the 0.00 of a type whose hours are zero.
    EMP.TIPO_NOM = "NO";
    EXPECT_EQ(O_RELACIONBSC("ASE", "VR_FIJOMEN", "SIN1&0850"), "");
}

TEST_F(ContractDocuments, HourlyContractLinesAndTotals) {
    rt::OpenedHere emph(EMPH), empm(EMPM), asig(ASIG);
    EMPH.clear();
    EMPH.EMPLEADO = "E004";
    EMPH.CNSEMPH = "H-01";
    // make_date takes month, day and year: this is the first of February, printed below as
    // 01.02.2026.
    EMPH.F_INI = make_date(2, 1, 2026);
    ASSERT_TRUE(EMPH.add());
    const struct {
        const char* subject;
        const char* name;
        double value, hours;
    } lines[] = {
        {"MAT", "Matemáticas", 20000, 10}, {"FIS", "Física", 25000, 4}, {"QUI", "Química", 0, 0}};
    for (const auto& l : lines) {
        EMPM.clear();
        EMPM.EMPLEADO = "E004";
        EMPM.CNSEMPH = "H-01";
        EMPM.ASIGNATRURA = l.subject;
        EMPM.VALOR = l.value;
        EMPM.HORAS = l.hours;
        ASSERT_TRUE(EMPM.add());
        ASIG.clear();
        ASIG.ASIGNATURA = l.subject;
        ASIG.NOMBRE = l.name;
        ASSERT_TRUE(ASIG.add());
    }
    // Contract fields find their lines through the number in HSL. The EMPM values that follow are
    // a line held in memory and not stored, so the contract totals must come from the table and
    // the EMPM fields from the buffer.
    HSL.clear();
    HSL.CNSEMD = "H-01";
    EMPM.clear();
    EMPM.VALOR = 20000;
    EMPM.HORAS = 10;
    EMPM.ACUM_PAG = 50000;
    EMPM.TIPO = "a";
    // The contract total is 20,000 × 10 + 25,000 × 4 = 300,000, over 14 hours. The balance of the
    // line in the buffer is 20,000 × 10 less the 50,000 already paid. Type "a" is written out as
    // Honorarios.
    expect_fields({
        {"EMPH", "VALORTOT", "", "$300,000.00"},
        {"EMPH", "HORASTOT", "", "14.00"},
        {"EMPH", "F_INI", "", "01.02.2026"},
        {"EMPM", "SALDO", "", "$150,000.00"},
        {"EMPM", "SALDO", "LETRAS", "CIENTO CINCUENTA MIL PESOS M/CTE"},
        {"EMPM", "TIPO", "", "Honorarios"},
        {"EMPM", "HORAS", "", "10.00"},
    });
    // The line the caller positioned stays in its buffer.
    EXPECT_EQ(EMPM.ACUM_PAG, 50000);
    const std::string subjects = O_RELACIONBSC("EMPH", "ASIGNATURA");
    std::vector<std::string> names;
    // Splits the list at each comma and blank. At the last name find gives npos, and the oversized
    // length makes substr run to the end. The names are sorted afterwards, so the order in which
    // the lines are read does not matter.
    for (std::size_t start = 0;;) {
        const std::size_t comma = subjects.find(", ", start);
        names.push_back(subjects.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    std::sort(names.begin(), names.end());
    // Química is listed although its line has no value and no hours.
    EXPECT_EQ(names, (std::vector<std::string>{"Física", "Matemáticas", "Química"})) << subjects;
    EMPM.VALOR = 20000.75;
    EMPM.TIPO = "B";
    // On a line VALORTOT is the value rounded to whole pesos, 20000.75 as 20,001. It is not
    // multiplied by the 10 hours still in the buffer. A type such as B comes back as it is.
    expect_fields({{"EMPM", "VALORTOT", "", "20,001"}, {"EMPM", "TIPO", "", "B"}});
    // A contract without lines.
    EMPH.CNSEMPH = "H-02";
    // The number changes in both buffers, so the contract and its lines point to the same
    // contract, one with no rows in EMPM.
    HSL.CNSEMD = "H-02";
    expect_fields({
        {"EMPH", "VALORTOT", "", "$0.00"},
        {"EMPH", "HORASTOT", "", "0.00"},
        {"EMPH", "ASIGNATURA", "", ""},
    });
}

TEST_F(ContractDocuments, PaymentOrderAndDatedDocument) {
    rt::OpenedHere bco(BCO);
    CIG.clear();
    CIG.FECHA = make_date(3, 5, 2024);
    CIG.VALOR = 1234567.89;
    CIGD.clear();
    CIGD.BANCO = "99";
    CIGD.SUCURSAL = "001";
    // This account is given no row, so CuentaBanco is expected empty, while Banco still finds its
    // description by the bank code.
    CIGD.CTA_BCO = "NO-EXISTE";
    BCO.clear();
    BCO.BANCO = "99";
    BCO.DESCRIPCION = "BANCO DE LA CIUDAD";
    ASSERT_TRUE(BCO.add());
    DCPT.clear();
    // Printed without decimals, 999.6 rounds up to $1,000.
    DCPT.VALOR = 999.6;
    DCPT.FCH_VENCE_DATE = make_date(4, 30, 2024);
    // The amount's own cents are written in words, not "00".
    expect_fields({
        {"CIG", "FechaPago", "", "05 de Marzo de 2024"},
        {"CIG", "ValorLetras", "",
         "UN MILLÓN DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE PESOS CON 89 "
         "CTVS."},
        {"CIG", "NombreBanco", "", "BANCO"},
        {"CIG", "Banco", "", "BANCO DE LA CIUDAD"},
        {"CIG", "CuentaBanco", "", ""},
        {"CIG", "NombreTercero", "", ""},
        {"CIG", "Desconocido", "", ""},
        {"DCPT", "VALOR", "", "$1,000"},
        {"DCPT", "FCH_VENCE_DATE", "", "30.04.2024"},
        {"DCPT", "Desconocido", "", not_found("DCPT", "Desconocido")},
    });
    CIG.VALOR = 1234567.891;
    EXPECT_EQ(O_RELACIONBSC("CIG", "Valor"), "1,234,567.89");
    // Cents that round to a whole peso count in the pesos.
    CIG.VALOR = 1234567.996;
    // Rounding to cents comes before pesos and cents are split: 1234567.996 becomes 1,234,568.00.
    // Split first, it would read 567 pesos with 100 cents.
    EXPECT_EQ(O_RELACIONBSC("CIG", "ValorLetras"),
              "UN MILLÓN DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y OCHO PESOS CON 00 "
              "CTVS.");
    // An empty date gives empty text, not a day and month built from zeros.
    CIG.FECHA = rt::Date{};
    EXPECT_EQ(O_RELACIONBSC("CIG", "FechaPago"), "");
}

TEST_F(ContractDocuments, AffiliationsVariablesGroupingsFundsAndGenericTables) {
    rt::OpenedHere emv(EMV), ese(ESE), fem(FEM), fnc(FNC), ogr(OGR);
    EMV.clear();
    EMV.EMPLEADO = "E004";
    EMV.VARIABLE_ = "TALLA";
    EMV.DATO = "M";
    ASSERT_TRUE(EMV.add());
    ESE.clear();
    ESE.EMPLEADO = "E004";
    ESE.DOCTO_IDENT = "T-1010000004";
    ESE.SERVICIO = "T1";
    // The code has no description to show: DatoEmpresa returns ZZZ itself and Empresa stays empty.
    ESE.EMP_SS = "ZZZ";
    ESE.SUCURSAL = "PRINCIPAL";
    ASSERT_TRUE(ESE.add());
    // B2 is stored before A1, yet FEM is expected to give A1. The fund comes from the order of the
    // codes, not from the order of insertion.
    for (const auto& [fund, description] :
         {std::pair{"B2", "Fondo B"}, std::pair{"A1", "Fondo A"}}) {
        FNC.clear();
        FNC.FONDO = fund;
        FNC.DESCRIPCION = description;
        ASSERT_TRUE(FNC.add());
        FEM.clear();
        FEM.EMPLEADO = "E004";
        FEM.FONDO = fund;
        ASSERT_TRUE(FEM.add());
    }
    OGR.clear();
    // In this grouping row the OFICIO field holds an employee code, and it is how the OGR fields
    // find the rows of E004.
    OGR.OFICIO = "E004";
    OGR.AGRUPACION = "BRIGADA";
    OGR.DATO = "EVAC";
    OGR.DESCRIPCION = "Brigada de evacuación";
    ASSERT_TRUE(OGR.add());
    // Changed in the buffer and not stored: WAD must show the employee as it stands in memory.
    EMP.UBICACION = "NORTE";
    // Trailing blanks in a parameter do not matter, so "TALLA   " finds TALLA. A variable, service
    // or grouping without a row gives empty text, while an unknown ESE field gives the not-found
    // text. EMPF answers with empty text for the made-up field name.
    expect_fields({
        {"EMV", "Dato", "TALLA   ", "M"},
        {"EMV", "Codigo", "TALLA   ", "TALLA"},
        {"EMV", "Dato", "OTRA", ""},
        {"ESE", "TarifaCT", "T1", "0"},
        {"ESE", "DatoEmpresa", "T1", "ZZZ"},
        {"ESE", "Empresa", "T1", ""},
        {"ESE", "Empresa", "T9", ""},
        {"ESE", "Nada", "T1", not_found("ESE", "Nada", "T1")},
        {"FEM", "Fondo", "", "A1"},
        {"FEM", "Descripcion", "", "Fondo A"},
        {"OGR", "DATO", "BRIGADA", "EVAC"},
        {"OGR", "Descripcion", "BRIGADA", "Brigada de evacuación"},
        {"OGR", "DATO", "OTRA", ""},
        {"WAD", "Ubicacion", "", "NORTE"},
        {"EMPF", "Cualquiera", "", ""},
    });
}

}  // namespace
