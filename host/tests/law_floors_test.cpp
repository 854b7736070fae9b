// Every configuration table that holds a figure of the law, on a database made by init, on
// SQLite and on a server: a value below the law on a day the row is in force is refused with
// its line, its field, the law's figure and its source; the law's figure is taken; a value
// above it is taken where paying more is lawful (more vacation days, a wider transport
// subsidy) and refused where the law fixes the figure (a contribution's rate, its cap) or
// sets a most (the month's hours, the exempt income). A rate is a percentage from 0 to 100.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// The parameter of these tests is a bool that picks the engine, false for SQLite and true for the
// server, so a test body here has to hold on both. Both tests share the helper below. The first
// uses it for all its rows, while the second uses it once and then makes real imports, because it
// needs its rows to be in the tables.
class LawFloors : public OfficeCompanyTest {
  protected:
    LawFloors() : OfficeCompanyTest("empresa.db") {}
    // Runs one file's text through the import command and returns its exit status and output for
    // the caller to judge. It asserts nothing itself, so a refused file is as good a result as one
    // that is taken. The type serves twice, as the name of the file and as the command's argument,
    // and may be a table's name such as VSY or a word such as tipos-incapacidad.
    Outcome checked(const std::string& type, const std::string& text) {
        // Cases of the same type share one path, and the
        // AnIncapacityPaysEachOfItsDaysAtTheLawsShare test counts on this name to find the file
        // again after the call.
        const std::string path = dir_.file(type + ".csv");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the command below opens the file. A named stream still open at that point could
        // leave the command a partly written file. Opening it also truncates, so nothing stays
        // from the case before, and binary mode keeps the line ends as the case wrote them.
        std::ofstream(path, std::ios::binary) << text;
        return nomina("import " + type + " " + path + " --reemplazar --validar");
    }
};

// Walks a table of small files, each wrong or right in one figure, and compares the import's
// answer with the expected one. To cover another field, add a row: the loop at the end needs no
// change as long as the text keeps one header line and one data line.
TEST_P(LawFloors, NoTableTakesLessThanTheLaw) {
    // The figures are checked against a database that init has filled, so without it the cases
    // below would have nothing to stand on. The assertion ends the test here instead of letting
    // every case fail for the same cause.
    ASSERT_EQ(nomina("init").status, 0);
    // A branch, for its administrators' settings.
    const std::string readme = NOMINA_README;
    // Cutting the readme's path at its last slash gives the source tree's root: /src/README.md
    // becomes /src, and the file read is /src/docs/import/oficina/SUC.csv. The path therefore
    // doesn't depend on the directory the test is started from. The ESV rows further down name a
    // branch, PRINCIPAL.
    const Outcome branch = nomina("import sucursales " + readme.substr(0, readme.rfind('/')) +
                                  "/docs/import/oficina/SUC.csv");
    ASSERT_EQ(branch.status, 0) << branch.out;
    // Figures are written in the unit of their own table, which may differ from the percentage in
    // the message. In SER an APORTE of 150 stands for 15 %, below the 16 % of the law, and 130 for
    // 13 %, above 12.5 %. In TIM the class 01 holds whole percentages, 15 against 19, while FS
    // holds hundredths: 100 is 1 %, below 1.2 %, and 15000 would be 150 %, past the 10000 that the
    // table allows. Check the unit before adding a row.
    const struct Case {
        // Shown in the trace of a failure, as the loop gives no other sign of which row it was on.
        const char* what;
        const char* type;
        // The row's own date or year decides which figure of the law applies: RTF_EXC25 at 790 is
        // taken from 2026-01-01 and refused from 2020-01-01, when the figure was 2880. A band is
        // weighed over its whole width and not just at its start: class 01 from 0 to 200 at a rate
        // of 0 is refused for the 19 % that begins at 95.
        const char* text;  // the header and one row
        // Searched for inside the output, so it may stop before the message ends, and several
        // cases leave out the source or the closing words. It starts with the field's name, which
        // fixes the column blamed as well as the figure. Where two parts must add up, the last one
        // is blamed: 500 and 800 make 1300 and not 1400, and the message names VAR_IMP_03.
        const char* said;  // after "línea 2, campo "; none: taken
    } cases[] = {
        // The year's minimum wage: the last decree holds until the next one.
        {"a 2027 minimum wage below the 2026 decree", "VSY", "ANO;SAL_MIN_LEGA\n2027;1000000\n",
         "SAL_MIN_LEGA: '1000000' está por debajo de la ley: $ 1.750.905 desde el 2026-01-01 "
         "(Decreto 1469 de 2025)"},
        {"a 2027 minimum wage of nothing", "VSY", "ANO;SAL_MIN_LEGA\n2027;0\n",
         "SAL_MIN_LEGA: '0' está por debajo de la ley: $ 1.750.905"},
        {"the 2026 decree's minimum wage for 2027", "VSY", "ANO;SAL_MIN_LEGA\n2027;1750905\n",
         nullptr},
        {"a 2027 decree not yet in the law's files", "VSY", "ANO;SAL_MIN_LEGA\n2027;1900000\n",
         nullptr},
        {"a company's minimum below the legal one", "VSY",
         "ANO;SAL_MIN_LEGA;SAL_MIN_EMPR\n2026;1750905;1700000\n",
         "SAL_MIN_EMPR: '1700000' está por debajo de la ley: $ 1.750.905"},
        {"a contribution cap below the law", "VSY", "ANO;VAR_SYS_01\n2026;20\n",
         "VAR_SYS_01: '20' está por debajo de la ley: 25 salarios mínimos desde el 2003-01-29 "
         "(Art. 18 de la Ley 100 de 1993 (Ley 797 de 2003, art. 5))"},
        {"a contribution cap above the law", "VSY", "ANO;VAR_SYS_01\n2026;30\n",
         "VAR_SYS_01: '30' está por encima de la ley: 25 salarios mínimos"},
        {"a transport subsidy up to one minimum wage", "VSY", "ANO;VAR_SYS_02\n2026;1\n",
         "VAR_SYS_02: '1' está por debajo de la ley: 2 salarios mínimos desde el 1991-01-01 (Ley "
         "15 de 1959)"},
        {"a transport subsidy up to three minimum wages", "VSY", "ANO;VAR_SYS_02\n2026;3\n",
         nullptr},
        {"an integral salary's factor below the law", "VSY", "ANO;PORC_SAL_INT\n2026;20\n",
         "PORC_SAL_INT: '20' está por debajo de la ley: 30 % desde el 1991-01-01 (Art. 132 del "
         "CST"},
        {"an integral salary's factor above it", "VSY", "ANO;PORC_SAL_INT\n2026;35\n", nullptr},
        // The yearly legal values themselves.
        {"a 2027 minimum wage by the legal values", "ESSO",
         "ANO;SERVICIO;VALOR1;VALOR2;VALOR3\n2027;SALARIOS;1000000;1000000;1000000\n",
         "VALOR1: '1000000' está por debajo de la ley: $ 1.750.905 desde el 2026-01-01 (Decreto "
         "1469 de 2025)"},
        {"a transport subsidy below its decree", "ESSO",
         "ANO;SERVICIO;VALOR1\n2026;SUBTRANSP;200000\n",
         "VALOR1: '200000' está por debajo de la ley: $ 249.095 desde el 2026-01-01 (Decreto 1470 "
         "de 2025)"},
        {"a UVT other than its resolution's", "ESSO", "ANO;SERVICIO;VALOR1\n2026;UVT;53000\n",
         "VALOR1: '53000' está por encima de la ley: $ 52.374 desde el 2026-01-01 (Resolución DIAN "
         "000238 de 2025); la ley no deja otra cifra"},
        // The withholding table: each band's marginal rate, a percentage.
        {"a negative withholding rate", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\n01;95;150;-19\n",
         "VAR_IMP_01: '-19' no es un porcentaje: de 0 a 100"},
        {"a withholding rate of 150 %", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\n01;95;150;150\n",
         "VAR_IMP_01: '150' no es un porcentaje: de 0 a 100"},
        {"a withholding rate below its band's", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\n01;95;150;15\n",
         "VAR_IMP_01: '15' está por debajo de la ley: 19 % desde el 2019-01-01, desde 95 UVT (Art. "
         "383 del ET (Ley 2010 de 2019))"},
        {"a band of no withholding past 95 UVT", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\n01;0;200;0\n",
         "VAR_IMP_01: '0' está por debajo de la ley: 19 % desde el 2019-01-01, desde 95 UVT"},
        {"a withholding rate above its band's", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\n01;95;150;20\n", nullptr},
        // The UVT each band subtracts before its rate and adds after it.
        {"a band subtracting more UVT than its start", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01;VAR_IMP_02;VAR_IMP_03\n01;150;360;28;200;"
         "10\n",
         "VAR_IMP_02: '200' está por encima de la ley: 150 UVT desde el 2019-01-01, desde 150 UVT "
         "(Art. 383 del ET (Ley 2010 de 2019)); la ley la fija como la más alta"},
        {"a band adding fewer UVT than the law", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01;VAR_IMP_02;VAR_IMP_03\n01;360;640;33;360;"
         "50\n",
         "VAR_IMP_03: '50' está por debajo de la ley: 69 UVT desde el 2019-01-01, desde 360 UVT"},
        {"the law's band", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01;VAR_IMP_02;VAR_IMP_03\n01;360;640;33;360;"
         "69\n",
         nullptr},
        // The pension's solidarity fund by the base in minimum wages.
        {"a solidarity fund below the law", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\nFS;16;16.9999999;100\n",
         "VAR_IMP_01: '100' está por debajo de la ley: 1.2 % desde el 2003-01-29, desde 16 "
         "salarios mínimos (Art. 27 de la Ley 100 de 1993 (Ley 797 de 2003, art. 8))"},
        {"a solidarity fund below four minimum wages", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\nFS;0;3.9999999;100\n",
         "VAR_IMP_01: '100' está por encima de la ley: 0 % desde el 2003-01-29, desde 0 salarios "
         "mínimos"},
        {"a solidarity fund that is no percentage", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\nFS;4;15.9999999;15000\n",
         "VAR_IMP_01: '15000' no es un porcentaje: de 0 a 100 (de 0 a 10000 en la tabla)"},
        {"the fund's subaccounts that do not make it", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01;VAR_IMP_02;VAR_IMP_03\n"
         "FP;17;17.999999999;1400;500;800\n",
         "VAR_IMP_03: las subcuentas de solidaridad (500) y de subsistencia (800) no suman el "
         "fondo (1400)"},
        {"the law's last band of the fund", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01;VAR_IMP_02;VAR_IMP_03\n"
         "FP;19;20;1800;500;1300\n",
         nullptr},
        {"the employee's pension share below the law", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\nPE;0;9999999999;300\n",
         "VAR_IMP_01: '300' está por debajo de la ley: 4 % desde el 2008-01-01 (Art. 20 de la Ley "
         "100 de 1993"},
        {"the employee's health share above the law", "TIM",
         "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01\nSL;0;9999999999;500\n",
         "VAR_IMP_01: '500' está por encima de la ley: 4 %"},
        {"the withholding's exempt share above the law", "PRF", "CLASE_TIMP;PRC_DED\n01;30\n",
         "PRC_DED: '30' está por encima de la ley: 25 % desde el 2017-01-01 (Art. 206 del ET, "
         "numeral 10 (Ley 1819 de 2016)); la ley la fija como la más alta"},
        // The incapacities by their origin.
        // A general illness's type may be the one of its days from the 91st, at half the
        // salary; the incapacities recorded with it are weighed by their days.
        {"a general illness at half the salary", "INC",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEG;Enfermedad general;50;0035\n", nullptr},
        {"a general illness below half the salary", "INC",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEG;Enfermedad general;40;0035\n",
         "PORCENT: '40' está por debajo de la ley: 50 % desde el 1991-01-01, desde el día 91 (Art. "
         "227 del CST)"},
        {"a work accident below the whole salary", "INC",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nAT;Accidente de trabajo;90;0046\n",
         "PORCENT: '90' está por debajo de la ley: 100 % desde el 2003-01-01 (Ley 776 de 2002, "
         "art. 3)"},
        {"a maternity leave below the whole salary", "INC",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nMA;Licencia de maternidad;80;0047\n",
         "PORCENT: '80' está por debajo de la ley: 100 % desde el 1991-01-01 (Art. 236 del CST)"},
        {"a general illness the employer pays whole", "INC",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEG;Enfermedad general;100;0035\n", nullptr},
        // The contributions' rates and cap.
        {"a pension rate below the law", "SER",
         "SERVICIO;DESCRIPCION;TIPO;APORTE\nPE;Pensión;P;150\n",
         "APORTE: '150' está por debajo de la ley: 16 % desde el 2008-01-01 (Art. 20 de la Ley 100 "
         "de 1993 (Ley 797 de 2003, art. 7))"},
        {"a health rate above the law", "SER", "SERVICIO;DESCRIPCION;TIPO;APORTE\nSA;Salud;S;130\n",
         "APORTE: '130' está por encima de la ley: 12.5 %"},
        {"a service's cap below the law", "SER",
         "SERVICIO;DESCRIPCION;TIPO;APORTE;TOPEMAXAPORT\nPE;Pensión;P;160;20\n",
         "TOPEMAXAPORT: '20' está por debajo de la ley: 25 salarios mínimos"},
        {"an administrator's cap at a branch below the law", "ESV",
         "EMP_SS;SUCURSAL;SERVICIO;APORTE;TOPEMAXAPORT\nEPS005;PRINCIPAL;SA;125;20\n",
         "TOPEMAXAPORT: '20' está por debajo de la ley: 25 salarios mínimos"},
        {"an administrator's cap at a branch, the law's", "ESV",
         "EMP_SS;SUCURSAL;SERVICIO;APORTE;TOPEMAXAPORT\nEPS005;PRINCIPAL;SA;125;25\n", nullptr},
        {"a contributor type's cap below the law", "TCOT",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;TOPE_SMLV\n01;Dependiente;01;20\n",
         "TOPE_SMLV: '20' está por debajo de la ley: 25 salarios mínimos desde el 2003-01-29"},
        // The parafiscal contributions of the PILA file by their kind, and the posted ones.
        {"the SENA's rate below the law", "PPR", "TIPO;TIPO_CCF;PORCENTAJE;CODIGO\nP;1;1;0835\n",
         "PORCENTAJE: '1' está por debajo de la ley: 2 % desde el 1982-01-01 (Ley 21 de 1982, art. "
         "12)"},
        {"the ICBF's rate above the law", "PPR", "TIPO;TIPO_CCF;PORCENTAJE;CODIGO\nP;2;4;0834\n",
         "PORCENTAJE: '4' está por encima de la ley: 3 % desde el 1988-12-29 (Ley 89 de 1988, art. "
         "1); la ley no deja otra cifra"},
        {"the family fund's posted rate above the law", "PPR",
         "TIPO;TIPO_CCF;PORC_SU;CODIGO;AGRUPA_SU;DESCRIPCION\nP;0;5;0830;IBCP;Aporte caja\n",
         "PORC_SU: '5' está por encima de la ley: 4 %"},
        // The severance year: months of 30 days up to 360, the calendar's days above.
        {"a severance year of 400 days", "PCE", "DIAS_ANO\n400\n",
         "DIAS_ANO: '400' está por encima de la ley: 365 días desde el 1991-01-01 (Art. 249 del "
         "CST); la ley la fija como la más alta"},
        {"a calendar severance year", "PCE", "DIAS_ANO\n365\n", nullptr},
        {"the self-assessment's cap below the law", "PSS", "TOPE_SALMAX\n20\n",
         "TOPE_SALMAX: '20' está por debajo de la ley: 25 salarios mínimos"},
        {"the integral salary's share that is no base", "PSS", "POR_SAL_INT\n40\n",
         "POR_SAL_INT: '40' está por encima de la ley: 30 %"},
        {"a family fund's rate below the law", "CCF",
         "CDG_CCF;DSC_CCF;PORC_CCF\nCF02;Comfamiliar Camacol;3\n",
         "PORC_CCF: '3' está por debajo de la ley: 4 % desde el 1982-01-01 (Ley 21 de 1982, art. "
         "12)"},
        // The year's vacation and service-bonus days, and the indemnity's.
        {"twelve vacation days a year of service", "TAG",
         "CLASE_ANTG;LIMITE_INF;LIMITE_SUP;VAR_ANTG_01\nVA;1;99;12\n",
         "VAR_ANTG_01: '12' está por debajo de la ley: 15 días desde el 1991-01-01 (Art. 186 del "
         "CST)"},
        {"twenty vacation days a year", "TAG",
         "CLASE_ANTG;LIMITE_INF;LIMITE_SUP;VAR_ANTG_01\nVA;1;99;20\n", nullptr},
        {"an indemnity of fifteen days the year after the first", "TAG",
         "CLASE_ANTG;LIMITE_INF;LIMITE_SUP;VAR_ANTG_01\nID;1;99;15\n",
         "VAR_ANTG_01: '15' está por debajo de la ley: 20 días desde el 2002-12-27, desde 1 año "
         "(Art. 64 del CST (Ley 789 de 2002, art. 28))"},
        {"a payroll class's vacation days", "CNM", "CLASE_NOM;DIAS_VAC\n01;10\n",
         "DIAS_VAC: '10' está por debajo de la ley: 15 días desde el 1991-01-01 (Art. 186 del "
         "CST)"},
        {"a payroll class's service-bonus days", "CNM", "CLASE_NOM;DIAS_P_SERV\n01;15\n",
         "DIAS_P_SERV: '15' está por debajo de la ley: 30 días desde el 1991-01-01 (Art. 306 del "
         "CST)"},
        {"more service-bonus days", "CNM", "CLASE_NOM;DIAS_P_SERV\n01;40\n", nullptr},
        // The month's hours are a most.
        {"a longer working month than the law's", "RLG",
         "CLAVE;F_DESDE;VALOR\nHORAS_MES;2026-07-15;230\n",
         "VALOR: '230' está por encima de la ley: 210 horas desde el 2026-07-15 (Art. 161 del CST "
         "(Ley 2101 de 2021, art. 3)); la ley la fija como la más alta"},
        {"a shorter working month", "RLG", "CLAVE;F_DESDE;VALOR\nHORAS_MES;2026-07-15;200\n",
         nullptr},
        // The withholding's figures in UVT and its shares, the law's on every day.
        {"a withholding's cap of exempt income above the law", "RLG",
         "CLAVE;F_DESDE;VALOR\nRTF_TOPE;2026-01-01;5040\n",
         "VALOR: '5040' está por encima de la ley: 1340 UVT desde el 2023-01-01 (Art. 336 del ET "
         "(Ley 2277 de 2022)); la ley no deja otra cifra"},
        {"a cap of the 25 % exempt income below the law", "RLG",
         "CLAVE;F_DESDE;VALOR\nRTF_EXC25;2026-01-01;700\n",
         "VALOR: '700' está por debajo de la ley: 790 UVT desde el 2023-01-01"},
        {"a cap of the 25 % exempt income dated before the law's", "RLG",
         "CLAVE;F_DESDE;VALOR\nRTF_EXC25;2020-01-01;790\n",
         "VALOR: '790' está por debajo de la ley: 2880 UVT desde el 2017-01-01"},
        {"a dependants' share that is no percentage", "RLG",
         "CLAVE;F_DESDE;VALOR\nRTF_DEPP;2026-01-01;150\n",
         "VALOR: '150' no es un porcentaje: de 0 a 100"},
        {"the law's cap of the 25 % exempt income", "RLG",
         "CLAVE;F_DESDE;VALOR\nRTF_EXC25;2026-01-01;790\n", nullptr},
        {"a payroll type's month longer than the law's", "TNM",
         "TIPO_NOM;DESCRIPCION;DIAS_P;HORS_POR_MES\n01;Quincenal;15;240\n",
         "HORS_POR_MES: '240' está por encima de la ley: 210 horas"},
        {"a payroll type's shorter month", "TNM",
         "TIPO_NOM;DESCRIPCION;DIAS_P;HORS_POR_MES\n01;Quincenal;15;200\n", nullptr},
    };
    // The checks inside are EXPECT and not ASSERT, so one wrong figure doesn't hide the results of
    // the rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = checked(c.type, c.text);
        // A null text means that the file must be taken. The continue is needed as well as the
        // status check, since adding a null pointer to the std::string further down would be
        // undefined behaviour.
        if (!c.said) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        // The exact status 1 is asked for, so a command that ends with some other code doesn't
        // pass as a refusal.
        EXPECT_EQ(r.status, 1) << r.out;
        // The data row is always the file's second line, after the header, so the prefix can be
        // fixed here. For the first case the text sought begins "línea 2, campo SAL_MIN_LEGA:
        // '1000000' está por debajo de la ley". The whole output is printed when it isn't found.
        EXPECT_NE(r.out.find(std::string("línea 2, campo ") + c.said), std::string::npos) << r.out;
    }
    // Init's own standard files meet the law: loaded again, nothing is refused.
    const Outcome again = nomina("init");
    // This also shows that init can be run a second time on a database that it has already filled
    // and still end with status 0.
    EXPECT_EQ(again.status, 0) << again.out;
}

// A general illness is paid at two thirds of the salary its first 90 days and at half from the
// 91st: a type at half is the office's for those later days, and an incapacity recorded with it
// is weighed by its days, counted from the first day of the incapacity it prolongs.
TEST_P(LawFloors, AnIncapacityPaysEachOfItsDaysAtTheLawsShare) {
    // Init isn't called in this test, and the incapacities below belong to employees T01 and T02,
    // so the company has to be built before anything is imported.
    make_office_from_files();
    // A type at 50 % passes by itself, because 50 is the lowest share the law gives for a general
    // illness, that of the days from the 91st. The type alone can't tell which days it will be
    // used for, which is why the same 50 % can still be refused below, when an incapacity brings
    // its dates.
    const Outcome type =
        checked("tipos-incapacidad",
                "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEX;General desde el día 91;50;0035\n");
    ASSERT_EQ(type.status, 0) << type.out;
    // The file that the helper has just written is imported again, this time without its two
    // flags, so that type EX is in the table when the incapacities name it. If this step failed,
    // the cases would be refused for an unknown type and not for their days, so it is asserted.
    ASSERT_EQ(nomina("import tipos-incapacidad " + dir_.file("tipos-incapacidad.csv")).status, 0);
    // The last two columns tie a prorogation to what it prolongs: TIPO_I is P and FECHA_ANT is the
    // first day of the earlier incapacity. Both are left blank for an incapacity that starts on
    // its own.
    const std::string head = "EMPLEADO;N_INCAPC;F_INI;F_FIN;INCAPC;TIPO_I;FECHA_ANT\n";
    // The dates are chosen around the limit of 90 days, counting both ends. From 2027-01-04 to
    // 2027-04-03 there are 28 + 28 + 31 + 3 = 90 days, so INC-2 starts on the 91st and half is
    // enough. From 2027-01-11 to 2027-04-05 there are 21 + 28 + 31 + 5 = 85, so the ten days of
    // INC-5 are the 86th to the 95th and the first five of them are still owed two thirds.
    const struct Case {
        const char* what;
        // Built at run time from the shared header, hence a std::string and not a literal. A case
        // may hold two rows, the incapacity and its prorogation.
        std::string rows;
        // Unlike the table of the first test, the text carries its own line number, because the
        // row at fault may be the second or the third line of the file.
        const char* said;  // none: taken
    } cases[] = {
        {"ninety days and their prorogation at half",
         head + "T01;INC-1;2027-01-04;2027-04-03;EG;;\nT01;INC-2;2027-04-04;2027-05-03;EX;P;"
                "2027-01-04\n",
         nullptr},
        {"an incapacity's first days at half", head + "T02;INC-3;2027-01-11;2027-01-20;EX;;\n",
         "línea 2, campo INCAPC: el tipo EX paga los días 1 a 10 de la incapacidad al 50 %, por "
         "debajo de la ley: 66.67 % desde el 1991-01-01, desde el día 1 (Art. 227 del CST)"},
        {"a prorogation at half from its 86th day",
         head + "T02;INC-4;2027-01-11;2027-04-05;EG;;\nT02;INC-5;2027-04-06;2027-04-15;EX;P;"
                "2027-01-11\n",
         "línea 3, campo INCAPC: el tipo EX paga los días 86 a 95 de la incapacidad al 50 %, por "
         "debajo de la ley: 66.67 %"},
    };
    // The order and the employees matter, since these imports do store their rows. The taken case
    // is T01's, and both refused ones are T02's. INC-3 and INC-4 start on the same day,
    // 2027-01-11, so the last case relies on the one before it having left nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir_.file("INE.csv");
        std::ofstream(path, std::ios::binary) << c.rows;
        // No flag is given here: the import is meant to write, which is what gives the count at
        // the end its meaning.
        const Outcome r = nomina("import incapacidades " + path);
        if (!c.said) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
    // A refused file is refused whole. INC-4 is a valid row at the usual type, and only INC-5
    // after it is at fault, yet neither may be stored. The count is compared as text because
    // value() is compared with strings throughout.
    EXPECT_EQ(value("SELECT COUNT(*) FROM INE WHERE EMPLEADO = 'T02'"), "0");
}

// Runs both tests once for each engine. The lambda turns the bool into a readable suffix, so a
// failure reads as Engines/LawFloors.NoTableTakesLessThanTheLaw/SQLite and not as a bare index,
// and one engine can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Engines, LawFloors, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
