// The recruitment documents' merge fields: a candidate in a selection process and the
// process's criteria, stages and scales; the applicant; the applicant's studies, skills,
// work experience and references.
#include <gtest/gtest.h>

#include <string>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/tests/documents_kit.h"
#include "data/tables/csl.h"
#include "data/tables/dct.h"
#include "data/tables/eha.h"
#include "data/tables/emp.h"
#include "data/tables/eprx.h"
#include "data/tables/esr.h"
#include "data/tables/exl.h"
#include "data/tables/itt.h"
#include "data/tables/mtr.h"
#include "data/tables/ofx.h"
#include "data/tables/psl.h"
#include "data/tables/rfp.h"
#include "data/tables/sol.h"
#include "data/tables/spe.h"
#include "data/tables/spev.h"
#include "data/tables/spv.h"
#include "data/tables/ssl.h"
#include "data/tables/tet.h"
#include "demo/company.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Eight digits, so the document prints in groups of three as 52.000.111. Both constants go into
// SSL and into the rows the tests add, which is how the lookups find those rows.
constexpr const char* kCandidate = "52000111";
constexpr const char* kProcess = "PS-2026-01";

// Fixture in which SSL names the current candidate and process. Tests add rows under those keys or
// write straight into SSL, SOL, EXL and RFP; the merge fields follow the keys from SSL to the
// other tables and fall back on the employee in EMP in some cases.
class RecruitmentDocuments : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        EMP.clear();
        EMP.EMPLEADO = "E001";
        // The key field is set on a cleared buffer before the read, which then fills EMP with the
        // rest of E001, including the document and its class that later tests compare with.
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        // The buffers are globals and would keep the previous test's values. The casts give the
        // braced list one element type, which the loop needs because the tables are of different
        // classes.
        for (rt::Table* t : {static_cast<rt::Table*>(&SSL), static_cast<rt::Table*>(&SOL),
                             static_cast<rt::Table*>(&EXL), static_cast<rt::Table*>(&RFP)}) {
            t->clear();
        }
        SSL.DOCTO_IDENT = kCandidate;
        SSL.CNSPSL = kProcess;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
    // EMP read in SetUp and the whole test body.
    rt::OpenedHere emp_{EMP};
};

using documents_kit::expect_fields;
using documents_kit::not_found;

// SSL fields come from the buffer and PSL fields from the stored process row. Scores are rounded
// to whole numbers and still print two decimals: 87.5 gives 88.00 and 3.2 gives 3.00.
TEST_F(RecruitmentDocuments, CandidateAndProcessFields) {
    SSL.PNTJE_TOTAL = 87.5;
    SSL.PROMEDIO = 3.2;
    SSL.F_SELECCION = make_date(3, 5, 2024);
    SSL.CATEGORIA = "A";
    // Without the process row its fields are blank, even an unknown one.
    expect_fields({
        {"SSL", "PNTJE_TOTAL", "", "88.00"},
        {"SSL", "PNTJE_TOTAL", "LETRAS", "OCHENTA Y OCHO"},
        {"SSL", "promedio", "", "3.00"},
        {"SSL", "F_SELECCION", "", "05.03.2024"},
        {"SSL", "F_SELECCION", "aaaa-mm-dd", "2024-03-05"},
        {"SSL", "CATEGORIA", "", "A"},
        {"SSL", "NOTA", "", not_found("SSL", "NOTA")},
        {"PSL", "NOTA", "", ""},
        {"PSL", "CARGO", "", ""},
    });
    {
        // The block ends this handle before the fields are asked, so the lookup has to manage
        // without the test's own opening.
        rt::OpenedHere psl(PSL);
        PSL.clear();
        PSL.CNSPSL = kProcess;
        PSL.EDAD_I = 25;
        PSL.EDAD_F = 40;
        // Lower-case codes are understood here: m gives Masculino and s gives Soltero. The flag
        // below counts as Si for -1, not just for 1.
        PSL.IND_SEXO = "m";
        PSL.IND_ESTADO = "s";
        PSL.IND_EMPLEADO = -1;
        PSL.CARGO = "AUX";
        PSL.F_I = make_date(2, 1, 2024);
        ASSERT_TRUE(PSL.add()) << rt::driver_message();
    }
    expect_fields({
        {"PSL", "EDAD_I", "", "25.00"},
        {"PSL", "EDAD_F", "LETRAS", "CUARENTA"},
        {"PSL", "IND_SEXO", "", "Masculino"},
        {"PSL", "IND_ESTADO", "", "Soltero"},
        {"PSL", "IND_EMPLEADO", "", "Si"},
        {"PSL", "CARGO", "", "AUX"},
        {"PSL", "F_I", "", "01.02.2024"},
        {"PSL", "NOTA", "", not_found("PSL", "NOTA")},
    });
    // Changes the row behind the buffer's back: PSL still holds m and -1 in memory, so the new
    // answers show that the row is read again. An unknown sex code gives a blank, and a zero flag
    // gives No.
    ASSERT_TRUE(db().exec("UPDATE PSL SET IND_SEXO = 'X', IND_EMPLEADO = 0"));
    expect_fields({
        {"PSL", "IND_SEXO", "", ""},
        {"PSL", "IND_EMPLEADO", "", "No"},
    });
}

// The stage is reached in steps: candidate and process find the SPV row, its ETAPA finds SPE, and
// ETAPA with COD_VALOR finds the SPEV scale. CSL is found by the process alone.
TEST_F(RecruitmentDocuments, StageScaleAndFirstCriterion) {
    // Nothing of the stage before its result is there.
    expect_fields(
        {{"SPV", "ETAPA", "", ""}, {"SPE", "PONDERADOR", "", ""}, {"CSL", "TOPE", "", ""}});
    {
        rt::OpenedHere spv(SPV), spe(SPE), spev(SPEV), csl(CSL);
        SPV.clear();
        SPV.DOCTO_IDENT = kCandidate;
        SPV.CNSPSL = kProcess;
        SPV.ETAPA = "ENTREV";
        SPV.COD_VALOR = "B";
        SPV.PUNTAJE = 72.4;
        ASSERT_TRUE(SPV.add());
        SPE.clear();
        SPE.ETAPA = "ENTREV";
        SPE.DESCRIPCION = "Entrevista";
        SPE.PONDERADOR = 0.25;
        SPE.MAXIMO = 100;
        ASSERT_TRUE(SPE.add());
        SPEV.clear();
        // LIMITE holds the stage's code here; together with COD_VALOR it ties the scale value B to
        // the ENTREV stage.
        SPEV.LIMITE = "ENTREV";
        SPEV.COD_VALOR = "B";
        SPEV.DESCRIPCION = "Bueno";
        SPEV.VALOR = 80;
        ASSERT_TRUE(SPEV.add());
        // Three criteria: the one of the smallest kind is the process's first.
        const struct {
            const char* criterion;
            const char* kind;
            int limit;
        } criteria[] = {{"Experiencia", "03", 3}, {"Estudios", "01", 2}, {"Idiomas", "02", 1}};
        // Estudios, of kind 01, is neither the first added nor the one with the lowest limit, so
        // neither order could give the expected answer by chance. The last one added, Idiomas, is
        // also what the CSL buffer is left holding.
        for (const auto& c : criteria) {
            CSL.clear();
            // The column is NSPSL, while the merge field that answers with it is asked as CNSPSL.
            CSL.NSPSL = kProcess;
            CSL.CRITERIO = c.criterion;
            CSL.TP_CRITERIO = c.kind;
            CSL.TOPE = c.limit;
            ASSERT_TRUE(CSL.add());
        }
        // Drops the stage from memory, so that ETAPA and PUNTAJE below must be read back through
        // the keys in SSL.
        SPV.clear();
    }
    expect_fields({
        {"SPV", "ETAPA", "", "ENTREV"},
        {"SPV", "PUNTAJE", "", "72.00"},
        {"SPV", "DOCTO_IDENT", "", "52.000.111"},
        {"SPE", "PONDERADOR", "", "0.25"},
        {"SPE", "DESCRIPCION", "", "Entrevista"},
        {"SPE", "MAXIMO", "", "100.00"},
        {"SPEV", "DESCRIPCION", "", "Bueno"},
        {"SPEV", "VALOR", "", "80.00"},
        {"CSL", "CRITERIO", "", "Estudios"},
        {"CSL", "TP_CRITERIO", "", "01"},
        {"CSL", "TOPE", "", "2.00"},
        {"CSL", "CNSPSL", "", kProcess},
    });
}

// Up to ten digits are grouped in threes from the right; eleven are split into five and six with a
// hyphen. Leading zeros are dropped before grouping, so 0001234 prints as 1.234, and an empty
// document stays empty.
TEST_F(RecruitmentDocuments, IdentityDocumentsByTheirNumberOfDigits) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"123456789", "123.456.789"},
        {"1234567", "1.234.567"},
        {"1234", "1.234"},
        {"45678", "45.678"},
        {"12345678", "12.345.678"},
        // Ten digits are a citizen card: grouped in threes, never cut to six.
        {"1234567890", "1.234.567.890"},
        {"12345678901", "12345-678901"},
        // More than eleven digits, or letters: as stored.
        {"123456789012", "123456789012"},
        {"AB123", "AB123"},
        {"0001234", "1.234"},
        {"", ""},
    };
    // No rows are needed, since both fields format what their buffer holds. The candidate's and
    // the applicant's document must come out the same.
    for (const auto& c : cases) {
        SSL.DOCTO_IDENT = c.stored;
        EXPECT_EQ(O_RELACIONBSC("SSL", "DOCTO_IDENT"), c.shown) << c.stored;
        SOL.DOCTO_IDENT = c.stored;
        EXPECT_EQ(O_RELACIONBSC("SOL", "DOCTO_IDENT"), c.shown) << c.stored;
    }
}

// Applicant fields are answered from the SOL buffer. The salary differs between figures and words:
// 2500.6 is rounded to $2,501 in figures, while the words keep the sixty cents.
TEST_F(RecruitmentDocuments, ApplicantFields) {
    SOL.APELLIDO = "Pérez Gómez";
    SOL.NOMBRE = "Laura";
    SOL.SEXO = "f";
    SOL.SALARIO = 2500.6;
    // Civil status ignores case, so un gives Unión Libre, unlike the sex code above. A code it
    // does not know, such as XX further down, gives a blank.
    SOL.EST_CIVIL = "un";
    SOL.NRO_HIJOS = 2;
    SOL.F_NACE = make_date(7, 9, 1995);
    SOL.DPTO = "ADM";
    SOL.PROYECTO = "P1";
    // A lower-case "f" is not a woman: the comparison is exact.
    expect_fields({
        {"SOL", "apellidonombre", "", "Pérez Gómez Laura"},
        {"SOL", "NombreApellido", "", "Laura Pérez Gómez"},
        {"SOL", "SEXO", "", "Masculino"},
        {"SOL", "Trato", "", "Señor"},
        {"SOL", "artd_Trato", "", "el"},
        {"SOL", "arti_Trato", "", "o"},
        {"SOL", "LetraSexo", "", ""},
        {"SOL", "EST_CIVIL", "", "Unión Libre"},
        {"SOL", "NRO_HIJOS", "", "2"},
        {"SOL", "F_NACE", "", "09.07.1995"},
        {"SOL", "SALARIO", "", "$2,501"},
        {"SOL", "SALARIO", "en letras", "DOS MIL QUINIENTOS PESOS M/CTE CON SESENTA CENTAVOS"},
        {"SOL", "DPTO", "", "ADM"},
        {"SOL", "proyecto", "", "P1"},
        {"SOL", "CORREO", "", not_found("SOL", "CORREO")},
    });
    SOL.SEXO = "F";
    SOL.EST_CIVIL = "XX";
    expect_fields({
        {"SOL", "SEXO", "", "Femenino"},
        {"SOL", "Trato", "", "Señora"},
        {"SOL", "artd_Trato", "", "la"},
        {"SOL", "LetraSexo", "", "a"},
        {"SOL", "EST_CIVIL", "", ""},
    });
    // The title's value stays the masculine form, whatever the result.
    documents::MergeEngine e;
    // CODIGO and CAMPO are the engine's input and must be set before run. Callers need the text
    // that run returns: VALOR differs from it when the applicant is a woman.
    e.CODIGO = "SOL";
    e.CAMPO = "Trato";
    EXPECT_EQ(e.run(), "Señora");
    EXPECT_EQ(e.VALOR, "Señor");
}

// The class asked for is the employee's until a row with a blank class exists; that row then takes
// precedence, even though EMP still holds its own class.
TEST_F(RecruitmentDocuments, DocumentClassOfTheEmployeeOrOfABlankCode) {
    rt::OpenedHere dct(DCT);
    DCT.clear();
    // Reads the description directly from the table first, so the expected text follows the demo
    // data instead of a fixed literal.
    DCT.CLASE_DOCTO = rt::clip(EMP.CLASE_DOCTO.str());
    ASSERT_TRUE(DCT.get(DCT.DCTLLAVE)) << "demo class " << EMP.CLASE_DOCTO.str();
    const std::string employee_class = rt::clip(DCT.DESCRIPCION.str());
    // The name carries its prefix: without it the field is unknown.
    expect_fields({
        {"DCT", "CLASE_DCTO", "", rt::clip(EMP.CLASE_DOCTO.str())},
        {"DCT", "dct:descripcion", "", employee_class},
        {"DCT", "DESCRIPCION", "", not_found("DCT", "DESCRIPCION")},
    });
    DCT.clear();
    DCT.CLASE_DOCTO = "";
    DCT.DESCRIPCION = "Sin clase";
    ASSERT_TRUE(DCT.add());
    EXPECT_EQ(O_RELACIONBSC("DCT", "DCT:DESCRIPCION"), "Sin clase");
    // No class at all: blank, without the message.
    ASSERT_TRUE(db().exec("DELETE FROM DCT"));
    EXPECT_EQ(O_RELACIONBSC("DCT", "NADA"), "");
}

// Studies are found by the candidate's document; the chosen study's INSTITUCION then finds ITT and
// its ESTUDIO finds TET. A change in which study comes first therefore changes all three answers.
TEST_F(RecruitmentDocuments, StudiesSkillsExperienceAndReferences) {
    {
        rt::OpenedHere esr(ESR), itt(ITT), tet(TET), eha(EHA), ofx(OFX);
        // The study that sorts first, BAC01, is added second, so insertion order would give PRO02
        // and fail. Its start year goes through the general number format and prints as 1,998.00.
        const struct {
            const char* study;
            const char* institution;
            long start;
        } studies[] = {{"PRO02", "UNAL", 2005}, {"BAC01", "COLSAN", 1998}};
        for (const auto& s : studies) {
            ESR.clear();
            ESR.DOCTO_IDENT = kCandidate;
            ESR.ESTUDIO = s.study;
            ESR.INSTITUCION = s.institution;
            ESR.INICIO = static_cast<std::int32_t>(s.start);
            ESR.IND_PROF = 1;
            ASSERT_TRUE(ESR.add());
        }
        for (const auto& [code, name] :
             {std::pair{"UNAL", "Universidad Nacional"}, std::pair{"COLSAN", "Colegio San José"}}) {
            ITT.clear();
            ITT.INSTITUCION = code;
            ITT.NOMBRE = name;
            ASSERT_TRUE(ITT.add());
        }
        for (const auto& [code, name] :
             {std::pair{"PRO02", "Profesional"}, std::pair{"BAC01", "Bachillerato"}}) {
            TET.clear();
            TET.ESTUDIO = code;
            TET.DESCRIPCION = name;
            ASSERT_TRUE(TET.add());
        }
        EHA.clear();
        EHA.DOCTO_IDENT = kCandidate;
        EHA.HABILIDAD = "EXC";
        // Rounded to a whole number when printed: 3.6 gives 4.00.
        EHA.REQUERIDA = 3.6;
        ASSERT_TRUE(EHA.add());
        OFX.clear();
        OFX.CARGO = "ANALISTA-SEN";
        OFX.DESCRIPCION = "Analista sénior";
        ASSERT_TRUE(OFX.add());
    }
    // From here the values go into buffers, not rows: past jobs and references are answered from
    // what EXL and RFP hold, while the company name and the position still need lookups.
    EXL.DOCTO_IDENT = kCandidate;
    EXL.EMPRESA = "ACME";
    EXL.SUELDOFINAL = 1500;
    EXL.COD_MOTIVO = "01";
    RFP.TIPO = "pe";
    // Longer than the stored OFX code: its first twelve characters, ANALISTA-SEN, are what match,
    // and so Analista sénior is found.
    RFP.CARGO = "ANALISTA-SENIOR-1";
    // EHA's EMPLEADO is answered from here; the skill row added above left that column unset.
    SOL.EMPLEADO = "E009";
    // The study whose code sorts first answers the studies, their institution and kind.
    expect_fields({
        {"ESR", "ESTUDIO", "", "BAC01"},
        {"ESR", "INICIO", "", "1,998.00"},
        {"ESR", "IND_PROF", "", "Si"},
        {"ESR", "DOCTO_IDENT", "", "52.000.111"},
        {"ITT", "NOMBRE", "", "Colegio San José"},
        {"TET", "DESCRIPCION", "", "Bachillerato"},
        {"EHA", "REQUERIDA", "", "4.00"},
        {"EHA", "EMPLEADO", "", "E009"},
        {"HAB", "DESCRIPCION", "", ""},
        {"EXL", "SUELDOFINAL", "", "$1,500"},
        {"EXL", "SUELDOFINAL", "LETRAS", "UN MIL QUINIENTOS PESOS M/CTE"},
        {"EXL", "RAZON", "", not_found("EXL", "RAZON")},
        {"EXL", "MOTIVO", "", "Despido sin justa causa"},
        {"EPRX", "RAZON", "", ""},
        {"MTR", "MOTIVO", "", ""},
        {"RFP", "TIPO", "", "Personal"},
        {"RFP", "DESCRIPCION", "", "Analista sénior"},
    });
    {
        // The company is added after the first round, so the same RAZON field is seen both ways.
        // Without the row, EXL answers with the not-found message and EPRX with a blank.
        rt::OpenedHere eprx(EPRX);
        EPRX.clear();
        EPRX.EMPRESA = "ACME";
        EPRX.RAZON = "Acme Ltda.";
        ASSERT_TRUE(EPRX.add());
    }
    EXPECT_EQ(O_RELACIONBSC("EXL", "RAZON"), "Acme Ltda.");
    // PE, in either case, was Personal above; another code or a blank falls to Profesional.
    for (const char* kind : {"PR", ""}) {
        RFP.TIPO = kind;
        EXPECT_EQ(O_RELACIONBSC("RFP", "TIPO"), "Profesional") << kind;
    }
}

// With no candidate document, asking for the kind of study puts the employee's document into SSL.
// That side effect changes later answers, so the order of the questions is part of what is
// checked.
TEST_F(RecruitmentDocuments, WithoutACandidateTheKindOfStudyIsTheEmployees) {
    {
        rt::OpenedHere esr(ESR), tet(TET);
        ESR.clear();
        ESR.DOCTO_IDENT = rt::clip(EMP.DOCTO_IDENT.str());
        ESR.ESTUDIO = "TEC01";
        ESR.INSTITUCION = "SENA";
        ASSERT_TRUE(ESR.add());
        TET.clear();
        TET.ESTUDIO = "TEC01";
        TET.DESCRIPCION = "Técnico";
        ASSERT_TRUE(TET.add());
    }
    SSL.DOCTO_IDENT = "";
    // Must be asked before TET: at this point the candidate is still blank, and ESR does not turn
    // to the employee on its own.
    EXPECT_EQ(O_RELACIONBSC("ESR", "ESTUDIO"), "");
    EXPECT_EQ(O_RELACIONBSC("TET", "DESCRIPCION"), "Técnico");
    // The employee's document stays as the candidate's for the fields after it.
    EXPECT_EQ(rt::clip(SSL.DOCTO_IDENT.str()), rt::clip(EMP.DOCTO_IDENT.str()));
    // The same table that answered blank a moment ago now finds the employee's study, because SSL
    // holds a document.
    EXPECT_EQ(O_RELACIONBSC("ESR", "INSTITUCION"), "SENA");
}

}  // namespace
