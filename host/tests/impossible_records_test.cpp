// Records that cannot be true refused at import, each naming its line, its field and the law,
// and the retirement on the 16th and on the 30th: an init company of its own (docs/import/ips)
// on SQLite and on a server. Every figure as docs/month-edges/leavers.md works it by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

// A namespace of the file's own: the test programs compile their files joined in batches.
namespace impossible_records_test {

using Outcome = testkit::CommandResult;

std::string company_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/ips/" + type + ".csv";
}

constexpr const char* kNovelties =
    "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;VALOR;F_P_LIQ;F_NOVEDAD;"
    "NUMERO\n";
constexpr const char* kAbsences = "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;HRS_DIA\n";

class ImpossibleRecords : public OfficeCompanyTest {
  protected:
    ImpossibleRecords() : OfficeCompanyTest("ips.db") {}

    void set_up_company() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + company_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            steps.push_back(std::string("import ") + t + " " + company_file(t));
        steps.push_back("import CTR " + company_file("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        for (const std::string& step : steps) done(step);
    }
    void done(const std::string& step) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string lines_of(const std::string& employee, const std::string& period) {
        return joined(
            "SELECT CONCEPTO || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE "
            "ANO = '2027' AND MES = '01' AND PERIODO = '" +
                period + "' AND EMPLEADO = '" + employee + "' ORDER BY CONCEPTO",
            "{}");
    }
    std::string marks_of(const std::string& employee) {
        return value("SELECT PER_RELIQUIDAR FROM LQE WHERE EMPLEADO = '" + employee + "'");
    }
};

TEST_P(ImpossibleRecords, AreRefusedNamingLineFieldAndLawAndTheirNeighboursPass) {
    set_up_company();
    if (HasFailure()) return;
    const std::string emp_header =
        "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;"
        "F_ANTIGUEDAD;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA;CDG_CCF;PROCEDIMTO;FORMAPAGO;"
        "BANCO;CTA_BCO;F_RETIRO;ESTADO\n";
    const std::string emp_row =
        ";Ana;Ruiz;99887766;C;01;01;2027-01-13;2027-01-13;PRINCIPAL;01;11001;11001;CF24;1;TRF;"
        "1007;2001;";
    const struct Case {
        const char* name;
        const char* command;               // "EMP", "NVN", "APE" or "retire"
        std::string text;                  // the file, or the command's options
        std::vector<std::string> refused;  // "" : accepted
    } cases[] = {
        {"an employee's file retired before the hire",
         "EMP",
         emp_header + "Z01" + emp_row + "2027-01-05;R\n",
         {"línea 2, campo F_RETIRO: el retiro del 2027-01-05 es anterior al ingreso de Z01 el "
          "2027-01-13: el contrato no termina antes de empezar (su terminación, art. 61 del CST"}},
        {"an employee's file retired on the day of the hire",
         "EMP",
         emp_header + "Z02" + emp_row + "2027-01-13;R\n",
         {}},
        {"the retire command before the hire",
         "retire",
         "--empleado H13 --fecha 2027-01-10 --motivo 01",
         {"retiro de H13: el retiro del 2027-01-10 es anterior al ingreso de H13 el 2027-01-13: "
          "el contrato no termina antes de empezar (su terminación, art. 61 del CST"}},
        {"30 hours of overtime in one day",
         "NVN",
         std::string(kNovelties) + "01;01;2027;01;1;H01;0030;30;30;0;2027-01-06;2027-01-06;1\n",
         {"línea 2, campo HORAS: el concepto 0030 (Horas extras diurnas) trae 30 horas extras "
          "de H01 el 2027-01-06, que con las 7 horas ordinarias de su jornada pasan de las 24 "
          "horas del día: no pudieron trabajarse (la ley permite dos horas extras al día, art. "
          "22 de la Ley 50 de 1990)"}},
        // Two lines of one day together: the second is the one that passes the day.
        {"overtime of one day in two lines",
         "NVN",
         std::string(kNovelties) + "01;01;2027;01;1;H01;0030;10;10;0;2027-01-07;2027-01-07;1\n" +
             "01;01;2027;01;1;H01;0034;8;8;0;2027-01-07;2027-01-07;2\n",
         {"línea 3, campo HORAS: el concepto 0034 (Horas extras nocturnas) trae 8 horas extras "
          "de H01 el 2027-01-07, que con las 10 de sus otras novedades de horas extras de ese "
          "día y con las 7 horas ordinarias de su jornada pasan de las 24 horas"}},
        // 17 and 7 are the day's 24; a Sunday has no ordinary hours.
        {"overtime that fills the day",
         "NVN",
         std::string(kNovelties) + "01;01;2027;01;1;H01;0030;17;17;0;2027-01-08;2027-01-08;1\n" +
             "01;01;2027;01;1;H01;0037;24;24;0;2027-01-10;2027-01-10;2\n",
         {}},
        {"a bereavement leave of 8 working days",
         "APE",
         std::string(kAbsences) + "LU-1;H01;LU;2027-01-05;56;7\n",
         {"línea 2, campo HORAS: la licencia por luto LU-1 de H01 desde el 2027-01-05 tiene 56 "
          "horas, 8 días de 7 horas, y la ley da 5 (cinco días hábiles: art. 57, numeral 10, del "
          "CST, Ley 1280 de 2009)"}},
        // Without its day's hours the type's (7) count the days.
        {"a bereavement leave of 6 days by its type's hours",
         "APE",
         std::string(kAbsences) + "LU-2;H01;LU;2027-01-19;42;\n",
         {"línea 2, campo HORAS: la licencia por luto LU-2 de H01 desde el 2027-01-19 tiene 42 "
          "horas, 6 días de 7 horas, y la ley da 5"}},
        {"a bereavement leave of the law's 5 days",
         "APE",
         std::string(kAbsences) + "LU-3;H01;LU;2027-01-05;35;7\n",
         {}},
    };
    for (const Case& c : cases) {
        const std::string command = c.command;
        const Outcome r =
            command == "retire"
                ? nomina("retire " + c.text)
                : nomina("import " + command + " " + file(command + "-case.csv", c.text));
        if (c.refused.empty()) {
            EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        for (const std::string& why : c.refused)
            EXPECT_NE(r.out.find(why), std::string::npos) << c.name << "\n" << r.out;
    }
    // Nothing of a refused file was written.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'Z01'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'H13'"), "0");
    EXPECT_EQ(joined("SELECT CAST(HORAS AS INTEGER) FROM NVN WHERE EMPLEADO = 'H01' ORDER BY "
                     "F_NOVEDAD",
                     "{}"),
              "17|24");
    EXPECT_EQ(joined("SELECT N_AUSENCIA FROM APE WHERE EMPLEADO = 'H01'", "{}"), "LU-3");
}

// A retirement on the 30th of January changes nothing of the second fortnight's pay (the
// commercial month pays 30 days): the fortnight computed before it is not asked again and
// closes. One on the 16th pays a day, and the fortnight closes only computed again. One on the
// 30th with overtime dated the 31st asks it again: that overtime is no longer his to be paid.
TEST_P(ImpossibleRecords, ARetirementOnThe16thOrThe30thAsksAgainOnlyWhenThePayChanges) {
    set_up_company();
    if (HasFailure()) return;
    done("import NVN " +
         file("NVN-31.csv", std::string(kNovelties) +
                                "01;01;2027;01;2;H13;0030;2;2;0;2027-01-31;2027-01-31;1\n"));
    done("payroll --anio 2027 --mes 1 --periodo 1");
    done("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1");
    done("payroll --anio 2027 --mes 1 --periodo 2");
    const std::string whole = "0001 1050000|0020 135000|0600 126000|1001 42000|1002 42000";
    EXPECT_EQ(lines_of("H01", "2"), whole);
    EXPECT_EQ(lines_of("H16", "2"), whole);
    const Outcome on_30 = nomina("retire --empleado H01 --fecha 2027-01-30 --motivo 01");
    EXPECT_EQ(on_30.status, 0) << on_30.out;
    EXPECT_EQ(on_30.out.find("lo liquidó antes de este retiro"), std::string::npos) << on_30.out;
    EXPECT_EQ(marks_of("H01"), "");
    const Outcome on_16 = nomina("retire --empleado H16 --fecha 2027-01-16 --motivo 01");
    EXPECT_NE(on_16.out.find("la nómina 2027-01-2 lo liquidó antes de este retiro"),
              std::string::npos)
        << on_16.out;
    EXPECT_EQ(marks_of("H16"), "|2027012|");
    const Outcome overtime_31 = nomina("retire --empleado H13 --fecha 2027-01-30 --motivo 01");
    EXPECT_NE(overtime_31.out.find("la nómina 2027-01-2 lo liquidó antes de este retiro"),
              std::string::npos)
        << overtime_31.out;
    // Not closed while a retirement asks it again.
    const std::string close =
        "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 2";
    EXPECT_NE(nomina(close).status, 0);
    // Computed again, the overtime of the 31st is past H13's last day: named, not paid.
    const Outcome again = nomina("payroll --anio 2027 --mes 1 --periodo 2");
    EXPECT_EQ(again.status, 1) << again.out;
    EXPECT_NE(again.out.find("empleado H13: la novedad del concepto 0030 del 31/01/2027 no se "
                             "pagó: es posterior a su retiro del 30/01/2027"),
              std::string::npos)
        << again.out;
    // The 30th: the same 15 days; the 16th: its one day, 7 hours.
    EXPECT_EQ(lines_of("H01", "2"), whole);
    EXPECT_EQ(lines_of("H13", "2"), whole);
    EXPECT_EQ(lines_of("H16", "2"), "0001 70000|0020 9000|0600 8400|1001 2800|1002 2800");
    EXPECT_EQ(marks_of("H16"), "|");
    EXPECT_EQ(marks_of("H13"), "|");
    const Outcome closed = nomina(close);
    EXPECT_EQ(closed.status, 0) << closed.out;
}

INSTANTIATE_TEST_SUITE_P(Engines, ImpossibleRecords, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace impossible_records_test
