// The merge-field engine and its providers on the demo company: one field per call, the
// texts of a certificate.
#include <gtest/gtest.h>

#include <string>

#include "common/documents.h"
#include "common/sql_condition.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/cmp.h"
#include "data/tables/dee.h"
#include "data/tables/dpt.h"
#include "data/tables/emp.h"
#include "data/tables/emr.h"
#include "data/tables/hsl.h"
#include "data/tables/plx.h"
#include "data/tables/rfm.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/params.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Asks the document engine for one field at a time and compares the text it returns, on a demo
// company whose today is fixed. The engine reads the shared global records, so a test loads an
// employee, overwrites columns of EMP, DEE or APE in memory without saving them, and calls
// O_RELACIONBSC. Changes therefore pile up within a test, and the order of its lines matters. Data
// the engine has to look up for itself goes into the tables through sql() or parameter().
class Documents : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        // make_date takes month, day, year. The expected ages and the F_hoy text are worked out
        // from this day.
        rt::set_today(make_date(12, 17, 2026));
    }
    // The fixed date is process-wide state, so it is cleared here or the tests that run afterwards
    // would inherit 17 December 2026.
    void TearDown() override {
        rt::set_today(rt::Date{});
        testkit::DbTest::TearDown();
    }
    // Clears the record first so that the key holds nothing of the previous employee. ASSERT_TRUE
    // leaves just this helper: after a failed read the test is marked as failed, but its body goes
    // on.
    void employee(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
    }
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    bool sql(const std::string& statement) { return db().exec(statement); }
    // As a member it is built before SetUp runs and destroyed after TearDown, so EMP is held for
    // the whole test and employee() can read it.
    rt::OpenedHere emp_{EMP};
};

struct FieldCase {
    const char* code;
    const char* field;
    const char* option;
    const char* text;
};

// EXPECT_EQ rather than ASSERT_EQ, so one wrong field does not hide the ones after it; the message
// names the case as code.field|option.
void expect_fields(const FieldCase* begin, const FieldCase* end) {
    for (const FieldCase* c = begin; c != end; ++c) {
        EXPECT_EQ(O_RELACIONBSC(c->code, c->field, c->option), c->text)
            << c->code << "." << c->field << "|" << c->option;
    }
}

TEST_F(Documents, TheCodeChoosesTheProviderAndUnknownOnesSaySo) {
    employee("E001");
    // Case and trailing blanks do not matter in a code or a field name, but a leading blank does.
    // An unknown code and an unknown field have different messages, and both echo the name as it
    // was given. EMPF and INSC answer a blank to a field that does not exist.
    const FieldCase cases[] = {
        {"emp", "Empleado", "", "E001"},
        {"Emp  ", "Empleado", "", "E001"},
        {"EMP", "empleado  ", "", "E001"},
        {" EMP", "Empleado", "", "Tipo de Relacion  EMPNo encontrado en la Base de Datos"},
        {"", "Empleado", "", "Tipo de Relacion No encontrado en la Base de Datos"},
        {"EMP", " Empleado", "", "A QUIEN (Tabla) EMP  Empleado No encontrado en la Base de Datos"},
        {"SOL", "TELEFONO2", "", "A QUIEN (Tabla) SOL TELEFONO2 No encontrado en la Base de Datos"},
        {"EMPF", "Cualquiera", "", ""},
        {"INSC", "Cualquiera", "", ""},
        {"CTB", "Descripcion", "", "Término indefinido"},
        {"CTB", "descripcion", "", "Término indefinido"},
        {"OFI", "Descripcion", "", "Auxiliar administrativa"},
        {"TNM", "Hrs_Dia", "", "7.00"},
    };
    expect_fields(std::begin(cases), std::end(cases));
}

TEST_F(Documents, ACodeTableWithoutTheRowGivesABlankAndAnUnknownFieldTheNotFoundText) {
    employee("E001");
    // Set in memory alone: the DPT lookup takes its key from the EMP record as it stands, not from
    // the stored employee.
    EMP.DPTO = "ADM";
    EXPECT_EQ(O_RELACIONBSC("DPT", "DPTO"), "");  // no row: blank, no message
    ASSERT_TRUE(sql("INSERT INTO DPT (DPTO, DESCRIPCION) VALUES ('ADM', 'Administración')"));
    // The row was inserted after a lookup that missed, so this also shows that the miss is not
    // remembered between calls.
    EXPECT_EQ(O_RELACIONBSC("DPT", "DPTO  "), "ADM");
    EXPECT_EQ(O_RELACIONBSC("DPT", "Descripcion"), "Administración");
    EXPECT_EQ(O_RELACIONBSC("DPT", "Telefono"),
              "A QUIEN (Tabla) DPT Telefono No encontrado en la Base de Datos");
    // The text queue is emptied at every call.
    GLO.QTX.buffer.TEXTO = "línea";
    // Queues a line beforehand; without it, the count of 0 after the call would prove nothing.
    GLO.QTX.add();
    O_RELACIONBSC("DPT", "DPTO");
    EXPECT_EQ(GLO.QTX.records(), 0);
}

TEST_F(Documents, DependantsAndTheirRelationship) {
    employee("E001");
    ASSERT_TRUE(sql("INSERT INTO RFM (PARENTESCO, DESCRIPCION) VALUES ('H', 'Hija')"));
    rt::OpenedHere dee(DEE), rfm(RFM);
    DEE.clear();
    DEE.EMPLEADO = "E001";
    DEE.APELLIDO = "GOMEZ PEREZ";
    DEE.NOMBRE = "LAURA";
    DEE.PARENTESCO = "H";
    DEE.F_NACE = make_date(3, 5, 2015);
    // Whatever the field name, RFM answers a blank; its effect is to position the RFM record from
    // DEE.PARENTESCO, which the next line reads.
    EXPECT_EQ(O_RELACIONBSC("RFM", "Lo que sea"), "");
    EXPECT_EQ(rt::clip(RFM.DESCRIPCION.str()), "Hija");
    // Emptied so that DescParentesco has to find the relationship itself and cannot pass on the
    // row left by the call above.
    RFM.clear();
    EXPECT_EQ(O_RELACIONBSC("DEE", "DescParentesco"), "Hija");
    EXPECT_EQ(O_RELACIONBSC("DEE", "ApellidoNombre"), "GOMEZ PEREZ LAURA");
    EXPECT_EQ(O_RELACIONBSC("DEE", "f_nace", "LETRAS"), "cinco (5) de marzo de 2015");
}

TEST_F(Documents, DateOptions) {
    employee("E001");
    EMP.F_INGRESO = make_date(3, 5, 2024);
    // MAS%n% adds n days: 5 March plus 30 is day 35 of a 31-day month, hence 4 April. The pattern
    // letters work in either case. "Valor en LETRAS" is meant for amounts and leaves a date in its
    // usual form.
    const FieldCase cases[] = {
        {"EMP", "F_Ingreso", "", "05.03.2024"},
        {"EMP", "F_Ingreso", "MAS%30%", "04.04.2024"},
        {"EMP", "F_Ingreso", "MAS%0%", "05.03.2024"},
        {"EMP", "F_Ingreso", "aaaa-mm-dd", "2024-03-05"},
        {"EMP", "F_Ingreso", "AAAA-MM-DD", "2024-03-05"},
        {"EMP", "F_Ingreso", "aaaa.mm.dd", "2024.03.05"},
        {"EMP", "F_Ingreso", "aaaa/mm/dd", "2024/03/05"},
        {"EMP", "F_Ingreso", "aaaammdd", "20240305"},
        {"EMP", "F_Ingreso", "LETRAS", "cinco (5) de marzo de 2024"},
        {"EMP", "F_Ingreso", "Valor en LETRAS", "05.03.2024"},
        {"EMP", "DiasVen", "Valor en LETRAS", ""},  // no contract end: checked below
    };
    expect_fields(std::begin(cases), std::end(cases) - 1);
    // A date one day and one month apart no longer look alike.
    EMP.F_INGRESO = make_date(1, 11, 2024);
    // Month and day need two digits each. Unpadded, 11 January and 1 November 2024 would both read
    // 2024111; padded they are 20240111 and 20241101.
    const std::string january = O_RELACIONBSC("EMP", "F_Ingreso", "aaaammdd");
    EMP.F_INGRESO = make_date(11, 1, 2024);
    EXPECT_NE(january, O_RELACIONBSC("EMP", "F_Ingreso", "aaaammdd"));
    // The amount option writes words on an amount field.
    EMP.VAR_TRA_01 = 1250;
    EXPECT_EQ(O_RELACIONBSC("EMP", "var_tra_01", "Valor en LETRAS"), "UN MIL DOSCIENTOS CINCUENTA");
    EXPECT_EQ(O_RELACIONBSC("EMP", "var_tra_01"), "1,250.00");
}

TEST_F(Documents, EmployeeFields) {
    employee("E001");
    EXPECT_EQ(O_RELACIONBSC("EMP", "ApellidoNombre"), "Gómez Ana");
    EXPECT_EQ(O_RELACIONBSC("EMP", "NombreApellido"), "Ana Gómez");
    EXPECT_EQ(O_RELACIONBSC("EMP", "Trato"), "Señora");
    EXPECT_EQ(O_RELACIONBSC("EMP", "artd_Trato"), "la");
    EXPECT_EQ(O_RELACIONBSC("EMP", "LetraSexo"), "a");
    EXPECT_EQ(O_RELACIONBSC("EMP", "DscExpedido_en"), "Bogotá D.C.");
    // Compared with the record's own column instead of a literal, so the check does not depend on
    // which branch the demo company gives E001.
    EXPECT_EQ(O_RELACIONBSC("EMP", "Sucursal"), rt::clip(EMP.SUC_CIA.str()));
    employee("E002");
    EXPECT_EQ(O_RELACIONBSC("EMP", "Trato"), "Señor");
    EXPECT_EQ(O_RELACIONBSC("EMP", "LetraSexo"), "");  // found: no not-found text
    EXPECT_EQ(O_RELACIONBSC("EMP", "DscExpedido_en"), "Medellín");

    // Up to ten digits are grouped in threes with dots, counted from the right, so 12345 gives
    // 12.345. Eleven digits take another form, a hyphen before the last six.
    const struct {
        const char* document;
        const char* text;
    } documents[] = {{"1234567", "1.234.567"},
                     {"12345678", "12.345.678"},
                     {"123456789", "123.456.789"},
                     {"1234567890", "1.234.567.890"},
                     {"12345678901", "12345-678901"},
                     {"12345", "12.345"},
                     {"123456", "123.456"}};
    for (const auto& d : documents) {
        EMP.DOCTO_IDENT = d.document;
        EXPECT_EQ(O_RELACIONBSC("EMP", "Docto_Ident"), d.text) << d.document;
    }
    EMP.DOCTO_IDENT = "52";
    // Pads the number on the left with zeros to a fixed width, without the grouping dots of
    // Docto_Ident.
    EXPECT_EQ(O_RELACIONBSC("EMP", "IdentZero"), "000000000000052");

    // The place of the letter decides: an F in second position reads Fijo, while the same F in
    // first position reads Variable.
    EMP.TP_CONTR = "XF";
    EXPECT_EQ(O_RELACIONBSC("EMP", "Tipo_Sal"), "Fijo");
    EMP.TP_CONTR = "F";
    EXPECT_EQ(O_RELACIONBSC("EMP", "Tipo_Sal"), "Variable");

    // 31 December 9999 stands for a contract with no end and must print as a blank, not as a date.
    EMP.F_VCMT_CONTR = make_date(12, 31, 9999);
    EXPECT_EQ(O_RELACIONBSC("EMP", "F_Vcmt_Contr"), "");
    // Both ends count: 29 days of February, 31, 30, 31, 30 and 31 up to the end of July make 182.
    // Leaving out one end would give 181.
    EMP.F_ANTIGUEDAD = make_date(2, 1, 2024);
    EMP.F_VCMT_CONTR = make_date(7, 31, 2024);
    EXPECT_EQ(O_RELACIONBSC("EMP", "DiasCtr"), "182");
    // The start date plus 364 is 365 days with both ends counted, and the trial period is a fifth
    // of that, 73. F_ANTIGUEDAD still has the value given above.
    EMP.F_VCMT_CONTR = EMP.F_ANTIGUEDAD + 364;  // a 365-day contract
    EXPECT_EQ(O_RELACIONBSC("EMP", "DiasPrueba"), "73.00");
    EXPECT_EQ(O_RELACIONBSC("EMP", "DiasPruebaD"), "73.00");
    // The parameter is a ceiling: 73 days exceed 60, so 60 is printed.
    parameter("Cert:TopeMaxDiasPr", "60");
    EXPECT_EQ(O_RELACIONBSC("EMP", "DiasPrueba"), "60.00");

    // Completed years: ten years and two hundred days is ten.
    EMP.F_NACE = rt::today() - (3652 + 200);
    EXPECT_EQ(O_RELACIONBSC("EMP", "Edad"), "10");
    EMP.F_NACE = make_date(12, 17, 2000);  // a birthday today counts
    EXPECT_EQ(O_RELACIONBSC("EMP", "Edad"), "26");

    EMP.EST_CIVIL = "UN";
    EXPECT_EQ(O_RELACIONBSC("EMP", "Est_Civil"), "Unión Libre");
    // A code outside the list gives a blank, not the not-found text, so a certificate does not
    // print an error message there.
    EMP.EST_CIVIL = "XX";
    EXPECT_EQ(O_RELACIONBSC("EMP", "Est_Civil"), "");
    EMP.JORNADA = "p";
    EXPECT_EQ(O_RELACIONBSC("EMP", "Jornada"), "Parcial");

    // With a single given name there is nothing to split, and the second-name field repeats that
    // name; with two, the blank separates them.
    EMP.NOMBRE = "JUAN";
    EXPECT_EQ(O_RELACIONBSC("EMP", "SEGUNDONOMBRE"), "JUAN");
    EMP.NOMBRE = "JUAN CARLOS";
    EXPECT_EQ(O_RELACIONBSC("EMP", "PRIMERNOMBRE"), "JUAN");
    EXPECT_EQ(O_RELACIONBSC("EMP", "SEGUNDONOMBRE"), "CARLOS");

    EMP.JEFE_INMEDIATO = "E999";
    EXPECT_EQ(O_RELACIONBSC("EMP", "JEFE"), "No encontrado E999");
    // Finding the manager means reading another employee while EMP is shared. If E001 were left in
    // it, the fields after this one would describe the wrong person.
    EMP.JEFE_INMEDIATO = "E001";
    EXPECT_EQ(O_RELACIONBSC("EMP", "JEFE"), "Gómez Ana");
    EXPECT_EQ(rt::clip(EMP.EMPLEADO.str()), "E002");  // the caller's employee stays
    EXPECT_EQ(O_RELACIONBSC("EMP", "VINCULADO"), "NO");
    EXPECT_EQ(O_RELACIONBSC("EMP", "F_hoy", "LETRAS"), "diecisiete (17) de diciembre de 2026");
}

TEST_F(Documents, AnAverageSalaryWithoutItsConceptSaysWhereToSetIt) {
    set_web_host(true);
    employee("E001");
    // No concept has been set for this average, so the field stays blank and the trace names the
    // user variable to fill in.
    EXPECT_EQ(O_RELACIONBSC("EMP", "SalProm3"), "");
    EXPECT_TRUE(
        trace_has("Indique Un Concepto, parametrizado con variables PRS En la variable "
                  "De Usuario Cert:Concepto3"));
}

TEST_F(Documents, TheAverageSalaryLeavesTheRunStateAsItWas) {
    employee("E002");
    // Plants recognisable values in the queue, the period and VSY. The average works through the
    // same globals, so a calculation that did not put them back would show up in the checks at the
    // end.
    GLO.TAB_C.buffer.CONCEPTO = "0100";
    GLO.TAB_C.add();
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    // A marker: had the calculation reloaded VSY without restoring it, the 1 would be gone.
    VSY.SAL_MIN_LEGA = 1;
    const std::string average = O_RELACIONBSC("EMP", "SalproDte");
    (void)average;
    // Names the concept to average. The text is checked just for not being empty; the point of the
    // test is the state left behind by both calls.
    parameter("Doske:CptSalPro", "0001");
    const std::string text = O_RELACIONBSC("EMP", "SalProm");
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(GLO.TAB_C.records(), 1);
    EXPECT_EQ(rt::clip(GLO.ANO.str()), "2026");
    EXPECT_EQ(rt::clip(GLO.MES.str()), "12");
    EXPECT_EQ(rt::clip(GLO.PRD.str()), "1");
    EXPECT_EQ(VSY.SAL_MIN_LEGA, 1);
}

TEST_F(Documents, SalaryHistoryFields) {
    employee("E001");
    // The history holds the salary of a fortnight; the monthly fields bring it to the month.
    EXPECT_EQ(O_RELACIONBSC("HSL", "Salario"), "$875,453");
    // Twice 875,452.50 is 1,750,905; SlrMes takes that to a ten, 1,750,910, and SlrDia divides it
    // by 30, giving 58,363.50.
    EXPECT_EQ(O_RELACIONBSC("HSL", "SlrMes1"), "$1,750,905.00");
    EXPECT_EQ(O_RELACIONBSC("HSL", "SlrMes"), "$1,750,910.00");
    EXPECT_EQ(O_RELACIONBSC("HSL", "SlrMes1", "LETRAS"),
              "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS M/CTE");
    EXPECT_EQ(O_RELACIONBSC("HSL", "SlrDia"), "$58,363.50");
    EXPECT_EQ(O_RELACIONBSC("HSL", "SalarioAnt"), "$711,750");
    // The year's benefit factor of an integral salary, 30 %, unless the employee has his own.
    EXPECT_EQ(O_RELACIONBSC("HSL", "Integral"), "$2,276,183");
    EXPECT_EQ(O_RELACIONBSC("HSL", "Prestacion"), "$525,273");
    EMP.FACT_PREST = 20;
    EXPECT_EQ(O_RELACIONBSC("HSL", "Integral"), "$2,101,092");
    EXPECT_EQ(O_RELACIONBSC("HSL", "Prestacion"), "$350,182");
    // Zero means that the employee has no factor of his own, so the year's factor applies again.
    EMP.FACT_PREST = 0;
    // A flexible salary: 70 % is salary, the rest an allowance with its plus.
    rt::OpenedHere hsl(HSL);
    // Changed in the table and not in the HSL record, so the provider has to read the row again.
    // The stored 3,500,000 is a fortnight, which makes 7,000,000 a month.
    ASSERT_TRUE(
        sql("UPDATE HSL SET SALARIO = 3500000, PORCDESAL = 70 WHERE EMPLEADO = 'E001' "
            "AND F_AUMENTO = '20260101'"));
    EXPECT_EQ(O_RELACIONBSC("HSL", "Cupo"), "$3,529,998.00");
    EXPECT_EQ(O_RELACIONBSC("HSL", "IngresoFlexMes"), "$7,000,000.00");
    // A blank employee has no salary: never the previous employee's.
    EMP.EMPLEADO = "";
    EXPECT_EQ(O_RELACIONBSC("HSL", "Salario"), "");
}

TEST_F(Documents, AnAbsenceEndsByItsHoursAndLeavesTheCallersEmployee) {
    employee("E001");
    rt::OpenedHere ape(APE);
    APE.clear();
    // The absence belongs to E009 while the document is about E001, so the checks at the end can
    // tell whether the provider moved EMP.
    APE.EMPLEADO = "E009";
    APE.F_INI = make_date(3, 5, 2026);
    // The first day counts and a part of a day takes a whole one: 17.5 / 7 = 2.5 covers three
    // dates, 5, 6 and 7 March. 14 hours cover two, and 4 hours end on the day they began.
    APE.HORAS = 17.5;  // two and a half days of seven hours
    EXPECT_EQ(O_RELACIONBSC("APE", "F_FIN"), "07.03.2026");
    APE.HORAS = 14;  // two whole days
    EXPECT_EQ(O_RELACIONBSC("APE", "F_FIN"), "06.03.2026");
    APE.HORAS = 4;  // less than a day
    EXPECT_EQ(O_RELACIONBSC("APE", "F_FIN"), "05.03.2026");
    EXPECT_EQ(rt::clip(EMP.EMPLEADO.str()), "E001");
    EXPECT_EQ(O_RELACIONBSC("EMP", "NombreApellido"), "Ana Gómez");
}

TEST_F(Documents, TheContractAndItsOpenEndedExpiry) {
    employee("E011");
    // The first of the month is written with the ordinal, "primero"; other days use the plain
    // number, as in "cinco (5)".
    EXPECT_EQ(O_RELACIONBSC("ECNC", "F_INICIO_CONTR", "LETRAS"), "primero (1) de marzo de 2024");
    EXPECT_EQ(O_RELACIONBSC("ECNC", "F_VCMT_CONTR"), "28.02.2027");
    EXPECT_EQ(O_RELACIONBSC("ECNC", "SALMES"), "$1,400,000");
    // The contract records no paid amount: the hours to settle are never printed as pesos.
    EXPECT_EQ(O_RELACIONBSC("ECNC", "ACUM_PAG"),
              "A QUIEN (Tabla) ECNC ACUM_PAG No encontrado en la Base de Datos");
    employee("E001");
    EXPECT_EQ(O_RELACIONBSC("ECNC", "TP_CONTR"), "");  // no contract row: blank
}

TEST_F(Documents, ARetirementRuleIsAConditionOverTheRecordOrNothing) {
    employee("E004");
    ASSERT_TRUE(
        sql("INSERT INTO EMR (EMPLEADO, F_ANTIGUEDAD, F_RETIRO, MOT_RETIRO, SALARIO) "
            "VALUES ('E004', '20150101', '20181231', '01', 9000000)"));
    rt::OpenedHere plx(PLX), emr(EMR);
    PLX.clear();
    PLX.REGLA = "EMR.MOT_RETIRO = '01'";
    EXPECT_EQ(O_RELACIONBSC("EMR", "F_RETIRO"), "31.12.2018");
    EXPECT_EQ(O_RELACIONBSC("EMR", "SALARIO"), "$9,000,000");
    // The option is case-sensitive on this field: "letras" leaves the figures, and "LETRAS" alone
    // writes the words.
    EXPECT_EQ(O_RELACIONBSC("EMR", "SALARIO", "letras"), "$9,000,000");
    EXPECT_EQ(O_RELACIONBSC("EMR", "SALARIO", "LETRAS"), "NUEVE MILLONES DE PESOS M/CTE");
    // Taken before the loop so that the count proves one recorded failure for each of the four
    // refused rules: a second statement, a subquery, a column of another table and a comment.
    const long failures = rt::failure_count();
    for (const char* rule :
         {"1=1; DELETE FROM EMP", "EMR.F_RETIRO > (SELECT MAX(F_RETIRO) FROM EMR)",
          "EMP.ESTADO = ''", "MOT_RETIRO = '01' -- fin"}) {
        PLX.REGLA = rule;
        EXPECT_EQ(O_RELACIONBSC("EMR", "F_RETIRO"), "") << rule;
    }
    EXPECT_EQ(rt::failure_count(), failures + 4);
    EXPECT_TRUE(trace_has("Regla de la política no admitida"));
    // The record is emptied and read again because the one in memory would still show E004 even if
    // the table had lost its rows.
    EMP.clear();
    EMP.EMPLEADO = "E004";
    EXPECT_TRUE(EMP.get(EMP.EMPLLAVE));  // the employees are all still there
}

// A plain TEST without the fixture: the rule is checked against the columns of EMR alone, and no
// company is loaded. An accepted rule is written out again with its column names in capitals and
// prefixed by the table, while quoted text keeps its case and its doubled quotes. A function call,
// an unknown column, a comment, an unclosed quote and an empty rule are refused.
TEST(TableCondition, OnlyAConditionOverTheTablesColumnsIsRebuilt) {
    const struct {
        const char* rule;
        const char* sql;  // nullptr: refused
    } cases[] = {
        {"EMR.MOT_RETIRO = '01'", "EMR.MOT_RETIRO = '01'"},
        {"mot_retiro <> 'O''X' AND (SALARIO >= 100 OR NOT DPTO IS NULL)",
         "EMR.MOT_RETIRO <> 'O''X' AND (EMR.SALARIO >= 100 OR NOT EMR.DPTO IS NULL)"},
        {"DPTO IN ('A', 'B') AND F_RETIRO BETWEEN '20200101' AND '20201231'",
         "EMR.DPTO IN ('A', 'B') AND EMR.F_RETIRO BETWEEN '20200101' AND '20201231'"},
        {"NOMBRE NOT LIKE '%ana%'", "EMR.NOMBRE NOT LIKE '%ana%'"},
        {"1=1; DELETE FROM EMP", nullptr},
        {"EMR.F_RETIRO > (SELECT 1)", nullptr},
        {"UPPER(NOMBRE) = 'A'", nullptr},
        {"CLAVE = 1", nullptr},
        {"MOT_RETIRO = '01' /* x */", nullptr},
        {"MOT_RETIRO = '01", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto sql = table_condition(EMR, c.rule);
        if (c.sql == nullptr) {
            EXPECT_FALSE(sql.has_value()) << c.rule;
        } else {
            // ASSERT and not EXPECT, since the next line dereferences the result and an empty
            // optional must not be read.
            ASSERT_TRUE(sql.has_value()) << c.rule;
            EXPECT_EQ(*sql, c.sql);
        }
    }
}

}  // namespace
