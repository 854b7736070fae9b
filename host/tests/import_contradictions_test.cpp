// What an office's files cannot say, refused whole with its line and nothing written, on a
// clinic's own January 2027 (docs/import/clinica) on SQLite and on a server: days off taken
// twice, days and novelties outside the contract, leaves longer than the law gives or of the
// other parent, a negative commission, Sunday work on a weekday; and a year opened with a
// minimum wage below the year before's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/clinic_company.h"
#include "testkit/testkit.h"

// A namespace of the file's own: the test programs compile their files joined in batches.
namespace import_contradictions_test {

using Outcome = testkit::CommandResult;

class ImportContradictions : public ClinicCompanyTest {
  protected:
    // The clinic with its month's files in (C04's vacation of 12-28 January, C05's incapacity
    // of 20-25 January, C06's absence of 6-8 January) and its employees' sexes.
    void first_day() {
        std::vector<std::string> steps = company_steps();
        for (const char* t : kClinicMonthFiles)
            steps.push_back(std::string("import ") + t + " " + clinic_file(t));
        steps.push_back(
            "import EMP " +
            file("sexos.csv",
                 "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;SEXO\n"
                 "C01;Sandra Milena;Pabón;63512478;01;01;2023-02-01;F\n"
                 "C02;Luis Fernando;Duarte;1098654321;01;01;2024-05-02;M\n"
                 "C05;Jorge Enrique;Serrano;91278456;01;01;2021-10-01;M\n") +
            " --reemplazar");
        for (const std::string& step : steps) {
            const Outcome r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        }
    }
    std::string file(const std::string& name, const std::string& text) {
        std::ofstream(dir_.file(name), std::ios::binary) << text;
        return dir_.file(name);
    }
    // Every row of the tables a file of days off or novelties writes.
    std::string tables() {
        return joined("SELECT EMPLEADO, N_INCAPC, F_INI, F_FIN FROM INE ORDER BY CNSINE",
                      "{} {} {} {}") +
               " / " +
               joined("SELECT EMPLEADO, N_AUSENCIA, F_INI, HORAS FROM APE ORDER BY CNSAPE",
                      "{} {} {} {}") +
               " / " +
               joined("SELECT EMPLEADO, ANO, CNS, F_SAL_R, F_REG_R FROM VAC ORDER BY CNSVAC",
                      "{} {} {} {} {}") +
               " / " + value("SELECT COUNT(*) FROM NVN");
    }

    struct Case {
        const char* what;
        const char* type;
        std::string text;
        std::vector<std::string> said;  // each on the screen; empty: the file goes in
    };
    void check_cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const std::string before = tables();
            const Outcome r = nomina(std::string("import ") + c.type + " " +
                                     file(std::string(c.type) + ".csv", c.text));
            if (c.said.empty()) {
                EXPECT_EQ(r.status, 0) << c.what << "\n" << r.out;
                continue;
            }
            EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
            for (const std::string& s : c.said) {
                EXPECT_NE(r.out.find(s), std::string::npos) << c.what << ": " << s << "\n" << r.out;
            }
            EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << c.what;
            EXPECT_EQ(tables(), before) << c.what;
        }
    }
};

const std::string kIncapacities = "EMPLEADO;N_INCAPC;F_INI;F_FIN;INCAPC\n";
const std::string kAbsences = "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;HRS_DIA\n";
const std::string kVacations =
    "EMPLEADO;ANO;CNS;F_SAL_P;DIAS_VAC;F_SAL_R;F_REG_R;ESTADO;INDPER;ANOP;MESP;PRDP\n";
const std::string kNovelties =
    "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;VALOR;F_P_LIQ;F_NOVEDAD;"
    "NUMERO\n";

TEST_P(ImportContradictions, EachContradictionIsRefusedWithItsLineAndNothingIsWritten) {
    first_day();
    if (HasFatalFailure()) return;
    check_cases({
        // Days off over days off already taken, of each kind against another.
        {"an incapacity inside C04's vacation",
         "INE",
         kIncapacities + "C04;EG-1;2027-01-14;2027-01-16;EG\n",
         {"línea 2, campo F_INI: la incapacidad EG-1 (del 2027-01-14 al 2027-01-16) cruza la "
          "vacación 2026-1 (del 2027-01-12 al 2027-01-28) de C04"}},
        {"an absence inside C05's incapacity",
         "APE",
         kAbsences + "LN-1;C05;LN;2027-01-25;7;7\n",
         {"línea 2, campo F_INI: la ausencia LN-1 (del 2027-01-25) cruza la incapacidad "
          "INC-2027-001 (del 2027-01-20 al 2027-01-25) de C05"}},
        {"a vacation over C06's absence, its last day the day before she is back",
         "VAC",
         kVacations + "C06;2026;1;2027-01-04;3;2027-01-04;2027-01-07;1;1;2027;01;1\n",
         {"línea 2, campo F_SAL_R: la vacación 2026-1 (del 2027-01-04 al 2027-01-06) cruza la "
          "ausencia AUS-2027-001 (del 2027-01-06 al 2027-01-08) de C06"}},
        // Two rows of one file: the first goes with the second refused.
        {"two incapacities of C03 in one file over each other",
         "INE",
         kIncapacities + "C03;EG-2;2027-01-04;2027-01-06;EG\nC03;EG-3;2027-01-06;2027-01-08;EG\n",
         {"línea 3, campo F_INI: la incapacidad EG-3 (del 2027-01-06 al 2027-01-08) cruza la "
          "incapacidad EG-2 (del 2027-01-04 al 2027-01-06) de C03"}},
        {"an absence before C03's hire",
         "APE",
         kAbsences + "LN-2;C03;LN;2025-02-27;7;7\n",
         {"línea 2, campo F_INI: la ausencia LN-2 (del 2025-02-27) es anterior al ingreso de C03 "
          "(2025-03-03)"}},
        // The law's leaves.
        {"a maternity leave of 300 days",
         "INE",
         kIncapacities + "C01;MA-1;2027-01-05;2027-10-31;MA\n",
         {"línea 2, campo F_FIN: la licencia de maternidad del 2027-01-05 al 2027-10-31 tiene "
          "300 días y la ley da 126 (18 semanas: art. 236 del CST"}},
        {"a maternity leave of a man",
         "INE",
         kIncapacities + "C02;MA-2;2027-02-01;2027-02-14;MA\n",
         {"línea 2, campo INCAPC: la licencia de maternidad (MA) es de la madre y C02 es hombre"}},
        {"a paternity leave of 20 days",
         "INE",
         kIncapacities + "C05;PA-1;2027-02-01;2027-02-20;PA\n",
         {"línea 2, campo F_FIN: la licencia de paternidad del 2027-02-01 al 2027-02-20 tiene 20 "
          "días y la ley da 14"}},
        // Novelties.
        {"a negative commission",
         "NVN",
         kNovelties + "01;01;2027;01;2;C03;0101;0;0;-50000;2027-01-31;2027-01-31;20\n",
         {"línea 2, campo VALOR: '-50000' es negativo y el concepto 0101"}},
        {"Sunday and holiday work on a Thursday",
         "NVN",
         kNovelties + "01;01;2027;01;1;C02;0031;4;4;0;2027-01-07;2027-01-07;21\n",
         {"línea 2, campo F_NOVEDAD: 2027-01-07 no es domingo ni festivo del calendario del año "
          "y el concepto 0031"}},
    });
    // What the law allows goes in: the whole 18 weeks, the father's two weeks, Sunday work on
    // the Monday the Epiphany is moved to, two part-day absences of one day, a vacation from
    // the day after an incapacity ends.
    check_cases({
        {"a maternity leave of 126 days",
         "INE",
         kIncapacities + "C01;MA-3;2027-02-01;2027-06-06;MA\n",
         {}},
        {"a paternity leave of 14 days",
         "INE",
         kIncapacities + "C05;PA-2;2027-02-01;2027-02-14;PA\n",
         {}},
        {"holiday work on 11 January",
         "NVN",
         kNovelties + "01;01;2027;01;1;C02;0031;4;4;0;2027-01-11;2027-01-11;22\n",
         {}},
        {"two absences of three hours on one day",
         "APE",
         kAbsences + "LN-3;C03;LN;2027-01-19;3;7\nLN-4;C03;LN;2027-01-19;3;7\n",
         {}},
        {"a vacation the day after an incapacity",
         "VAC",
         kVacations + "C05;2026;1;2027-01-26;2;2027-01-26;2027-01-28;1;1;2027;01;2\n",
         {}},
    });
    // A paternity leave over the one now there is a day taken twice; so are more hours of
    // absence than the day has.
    check_cases({{"a third absence of part of the day that passes the day's hours",
                  "APE",
                  kAbsences + "LN-5;C03;LN;2027-01-19;2;7\n",
                  {"línea 2, campo F_INI: la ausencia LN-5 (2 horas del 2027-01-19) y las otras "
                   "ausencias de C03 de ese día (6 horas) pasan de las 7 horas del día"}},
                 {"a second paternity leave over the first",
                  "INE",
                  kIncapacities + "C05;PA-3;2027-02-14;2027-02-15;PA\n",
                  {"línea 2, campo F_INI: la incapacidad PA-3 (del 2027-02-14 al 2027-02-15) "
                   "cruza la incapacidad PA-2"}}});
}

TEST_P(ImportContradictions, NothingIsRecordedAfterTheLastDay) {
    first_day();
    if (HasFatalFailure()) return;
    const Outcome r = nomina("retire --empleado C02 --fecha 2027-01-20 --motivo 03");
    ASSERT_EQ(r.status, 0) << r.out;
    check_cases({
        {"overtime on 28 January for a last day of 20 January",
         "NVN",
         kNovelties + "01;01;2027;01;2;C02;0030;2;2;0;2027-01-28;2027-01-28;30\n",
         {"línea 2, campo F_NOVEDAD: la novedad del 2027-01-28 es posterior al último día de C02 "
          "(2027-01-20)"}},
        {"an incapacity running past the last day",
         "INE",
         kIncapacities + "C02;EG-4;2027-01-19;2027-01-22;EG\n",
         {"línea 2, campo F_INI: la incapacidad EG-4 (del 2027-01-19 al 2027-01-22) pasa del "
          "último día de C02 (2027-01-20)"}},
        {"a commission in a fortnight after the last day",
         "NVN",
         kNovelties + "01;01;2027;02;1;C02;0101;0;0;300000;2027-02-01;2027-02-01;32\n",
         {"línea 2, campo F_NOVEDAD: la novedad del 2027-02-01 es de un periodo (2027-02-01 a "
          "2027-02-15) posterior al último día de C02 (2027-01-20)"}},
        // Overtime of the last day, and a value dated on the last day of the fortnight the
        // contract ends in, as a period's values are.
        {"overtime on the last day",
         "NVN",
         kNovelties + "01;01;2027;01;2;C02;0030;2;2;0;2027-01-20;2027-01-20;31\n",
         {}},
        {"a commission of the last fortnight",
         "NVN",
         kNovelties + "01;01;2027;01;2;C02;0101;0;0;300000;2027-01-31;2027-01-31;33\n",
         {}},
    });
}

TEST_P(ImportContradictions, AMinimumWageBelowLastYearsIsTakenOnlyAsACorrection) {
    first_day();
    if (HasFatalFailure()) return;
    const std::string opening =
        "open-year --anio 2028 --salario-minimo 1500000 --auxilio-transporte 280000 --uvt 56000";
    Outcome r = nomina(opening);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("el salario mínimo $ 1.500.000 es menor que el de 2027 ($ 1.900.000)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("--corregir-salario-minimo"), std::string::npos) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2028'") + " " +
                  value("SELECT COUNT(*) FROM ESSO WHERE ANO = '2028'"),
              "0 0");
    // The same wage is no fall; a correction said so goes in.
    r = nomina(opening + " --corregir-salario-minimo");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT CAST(VALOR1 AS INTEGER) FROM ESSO WHERE ANO = '2028' AND "
                    "SERVICIO = 'SALARIOS'"),
              "1500000");
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportContradictions, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace import_contradictions_test
