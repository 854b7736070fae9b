// SENA apprentices in an office's own company, made by init and its own files, beside a
// dependant through both fortnights of January 2027, the self-assessment, the integrated
// return and the PILA file, on SQLite and on a server: the school-stage apprentice
// (contributor type 19 since August 2025) pays no pension and no share of her health, the
// employer declares her 12.5 % of health on one minimum wage and her occupational risks,
// and no family fund, SENA or ICBF; the productive-stage one is declared as a dependant
// (01). The contributor types' reference file in its form, loaded once by two inits at once.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Confecciones La Aguja: Rosa Quintero (C01) on the minimum wage of 2027, 1,900,000, an
// ordinary dependant; Valentina Arango (C02) in the school stage on a support of 75 % of
// it, 1,425,000, with health and risks only; Santiago Mejía (C03) in the productive stage
// on 100 %, 1,900,000, declared and affiliated as a dependant.
const struct {
    const char* type;
    const char* text;
} kFiles[] = {
    {"NOM",
     "TIPO_NOM;CLASE_NOM;DESCRIPCION;NIT;RAZON_SOCIAL\n"
     "01;01;Nómina quincenal;901456789;Confecciones La Aguja S.A.S.\n"},
    {"EMP",
     "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;"
     "F_ANTIGUEDAD;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA;CDG_CCF;PROCEDIMTO;FORMAPAGO;"
     "BANCO;CTA_BCO;IND_P_LIQ\n"
     "C01;Rosa Elena;Quintero;39444555;C;01;01;2025-06-01;2025-06-01;PRINCIPAL;01;11001;11001;"
     "CF24;1;TRF;1007;20055501234;1\n"
     "C02;Valentina;Arango;1001234567;C;01;01;2026-11-03;2026-11-03;PRINCIPAL;19;11001;11001;;"
     "1;TRF;1007;20055505678;1\n"
     "C03;Santiago;Mejía;1007654321;C;01;01;2026-08-03;2026-08-03;PRINCIPAL;01;11001;11001;"
     "CF24;1;TRF;1007;20055509012;1\n"},
    {"HSL",
     "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;MONEDA\n"
     "C01;2027-01-01;1900000;03;01;COP\n"
     "C02;2026-11-03;1425000;01;01;COP\n"
     "C03;2026-08-03;1900000;01;01;COP\n"},
    {"ESE",
     "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;CODIGO_CT\n"
     "C01;39444555;EPS037;PRINCIPAL;SA;1;1900000;\n"
     "C01;39444555;230301;PRINCIPAL;PE;1;1900000;\n"
     "C01;39444555;14-28;PRINCIPAL;RP;1;1900000;1\n"
     "C02;1001234567;EPS010;PRINCIPAL;SA;1;1425000;\n"
     "C02;1001234567;14-28;PRINCIPAL;RP;1;1425000;1\n"
     "C03;1007654321;EPS005;PRINCIPAL;SA;1;1900000;\n"
     "C03;1007654321;25-14;PRINCIPAL;PE;1;1900000;\n"
     "C03;1007654321;14-28;PRINCIPAL;RP;1;1900000;1\n"},
    {"OGR",
     "OFICIO;AGRUPACION;DATO;DESCRIPCION\n"
     "C01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
     "C02;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
     "C03;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"},
    {"SUC",
     "SUCURSAL;NIT;DV;NOMBRE_SUC;ARP;CIUDAD;DPTO;COD_PILA;NOMBRE_PILA;DESCRIPCION\n"
     "PRINCIPAL;901456789;8;Confecciones La Aguja S.A.S.;14-28;11001;11;01;PRINCIPAL;Sede "
     "principal\n"},
    {"ESV",
     "EMP_SS;SUCURSAL;SERVICIO;APORTE;APORTE_TR;CODIGO\n"
     "EPS005;PRINCIPAL;SA;125;320;EPS005\n"
     "EPS010;PRINCIPAL;SA;125;320;EPS010\n"
     "EPS037;PRINCIPAL;SA;125;320;EPS037\n"
     "230301;PRINCIPAL;PE;160;250;230301\n"
     "25-14;PRINCIPAL;PE;160;250;25-14\n"
     "14-28;PRINCIPAL;RP;5.22;0;14-28\n"},
    // The work centre's class with its economic activity, seven digits in the PILA file.
    {"CTR",
     "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO;CODIGOCIIU;CODIGOADIC\n"
     "1;Riesgo clase I: confección y oficinas;5.22;1;1410;01\n"},
};

// The contributor types' file: its source first, then one row per type of the PILA annex
// or type with a subtype, each code of its form ("12", "01-03") and agreeing with the
// type and subtype it declares, each subsystem mark one of its letters.
TEST(ContributorTypes, TheReferenceFileHoldsTheTypesOfTheAnnexEachInTheFormTheFileTakes) {
    std::string readme = NOMINA_README;
    const std::vector<std::string> lines =
        testkit::read_lines(readme.substr(0, readme.rfind('/')) + "/reference/TCOT.csv");
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("# Tipos y subtipos de cotizante de la planilla PILA", 0), 0u);
    EXPECT_NE(lines[0].find("Resolución 2388 de 2016"), std::string::npos);
    EXPECT_NE(lines[0].find("lista de diciembre de 2026"), std::string::npos);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("#", 0) == 0) ++at;
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at],
              "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;COD_SUBTIPO;PENSIONADO;"
              "COT_PARAFISCALES;SALUD;PENSION;RIESGOS;CAJA;PRESTACIONES;F_DESDE;F_HASTA");
    const auto digits = [](const std::string& t) {
        return t.size() == 2 && std::isdigit(static_cast<unsigned char>(t[0])) &&
               std::isdigit(static_cast<unsigned char>(t[1]));
    };
    std::set<std::string> codes, types_with_subtype;
    for (std::size_t i = at + 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::vector<std::string> v;
        for (std::size_t from = 0;;) {
            const std::size_t end = lines[i].find(';', from);
            v.push_back(lines[i].substr(from, end - from));
            if (end == std::string::npos) break;
            from = end + 1;
        }
        ASSERT_EQ(v.size(), 13u);
        const std::string &code = v[0], &type = v[2], &subtype = v[3];
        EXPECT_TRUE(codes.insert(code).second) << "repeated";
        EXPECT_TRUE(digits(type) && digits(subtype));
        EXPECT_EQ(code, subtype == "00" ? type : type + "-" + subtype);
        if (subtype != "00") types_with_subtype.insert(type);
        EXPECT_FALSE(v[1].empty());
        EXPECT_EQ(v[4], "0");  // no type of the annex is a pension payer's file
        EXPECT_TRUE(v[5] == "0" || v[5] == "1");
        EXPECT_TRUE(v[6] == "S" || v[6] == "E" || v[6] == "N");
        EXPECT_TRUE(v[7] == "S" || v[7] == "N");
        EXPECT_TRUE(v[8] == "S" || v[8] == "N");
        // The periods it is declared in: the school-stage apprentice's 12 up to July 2025,
        // her 19 from August 2025 (Ley 2466 de 2025), every other type without a limit.
        const std::pair<std::string, std::string> dates =
            code == "12"   ? std::pair<std::string, std::string>{"", "2025-07-31"}
            : code == "19" ? std::pair<std::string, std::string>{"2025-08-01", ""}
                           : std::pair<std::string, std::string>{"", ""};
        EXPECT_EQ(v[11], dates.first);
        EXPECT_EQ(v[12], dates.second);
        // No family fund for the school-stage apprentice and the students, as the PILA file
        // declares them, and no social benefits for the apprentice.
        const bool apprentice = code == "12" || code == "19";
        EXPECT_EQ(v[9], apprentice || code == "20" || code == "23" ? "N" : "S");
        EXPECT_EQ(v[10], apprentice ? "N" : "S");
    }
    // The types of the annex (60 and 62 wait for a list that names them), and a subtype
    // only of a type the file has.
    for (const char* type :
         {"01", "02", "03", "04", "12", "16", "18", "19", "20", "21", "22", "23", "30",
          "31", "32", "33", "34", "35", "36", "40", "41", "42", "43", "44", "45", "47",
          "51", "52", "53", "54", "55", "56", "57", "58", "59", "61", "65", "66"}) {
        EXPECT_EQ(codes.count(type), 1u) << type;
    }
    for (const std::string& type : types_with_subtype) EXPECT_EQ(codes.count(type), 1u) << type;
}

class Apprentices : public OfficeCompanyTest {
  protected:
    Apprentices() : OfficeCompanyTest("aguja.db") {}
    // The company from init, its files and the year 2027 opened, by the office's
    // administrator.
    void company() {
        Outcome r = nomina("init");
        ASSERT_EQ(r.status, 0) << r.out;
        r = nomina("rights --user NOMINA --rol administrador");
        ASSERT_EQ(r.status, 0) << r.out;
        for (const auto& f : kFiles) {
            const std::string file = dir_.file(std::string(f.type) + ".csv");
            std::ofstream(file, std::ios::binary) << f.text;
            // The standard payroll class gets the company's NIT and name, the standard risk
            // class its activity.
            r = nomina(std::string("import ") + f.type + " " + file +
                       (std::string(f.type) == "NOM" || std::string(f.type) == "CTR"
                            ? " --reemplazar"
                            : ""));
            ASSERT_EQ(r.status, 0) << f.type << "\n" << r.out;
        }
        r = nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
            "--uvt 54000");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // Both fortnights of January, the first one closed.
    void january() {
        for (const char* step :
             {"payroll --anio 2027 --mes 1 --periodo 1",
              "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1",
              "payroll --anio 2027 --mes 1 --periodo 2"}) {
            const Outcome r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
            EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n"
                                                                             << r.out;
        }
    }
};

TEST_P(Apprentices, AreNotChargedPensionOrHealthAndNoFortnightFails) {
    company();
    if (HasFatalFailure()) return;
    january();
    if (HasFatalFailure()) return;
    // Each fortnight: a dependant's half of 1,900,000 (950,000), the transport subsidy's
    // half of 270,000 (135,000), 4 % of health and of pension on 950,000 (38,000 each) and
    // the employer's 12 % of pension (114,000), the productive-stage apprentice's the same.
    // The school-stage apprentice gets her half support (712,500) and, under two minimum
    // wages, the same transport subsidy; no health, pension or solidarity fund line.
    EXPECT_EQ(joined("SELECT EMPLEADO, PERIODO, CONCEPTO, CAST(SUM(VALOR) AS INTEGER) FROM MLQ "
                     "WHERE ANO = '2027' AND MES = '01' GROUP BY EMPLEADO, PERIODO, CONCEPTO "
                     "ORDER BY EMPLEADO, PERIODO, CONCEPTO",
                     "{} {} {} {}"),
              "C01 1 0001 950000|C01 1 0020 135000|C01 1 0600 114000|C01 1 1001 38000|"
              "C01 1 1002 38000|C01 2 0001 950000|C01 2 0020 135000|C01 2 0600 114000|"
              "C01 2 1001 38000|C01 2 1002 38000|"
              "C02 1 0001 712500|C02 1 0020 135000|C02 2 0001 712500|C02 2 0020 135000|"
              "C03 1 0001 950000|C03 1 0020 135000|C03 1 0600 114000|C03 1 1001 38000|"
              "C03 1 1002 38000|C03 2 0001 950000|C03 2 0020 135000|C03 2 0600 114000|"
              "C03 2 1001 38000|C03 2 1002 38000");
    // What is left out is said in the trace, not counted as a failure.
    const std::string trace = testkit::read_file(dir_.file("t.txt"));
    for (const char* code : {"0600", "0601", "1002"}) {
        const std::string line = std::string("Empleado C02 concepto ") + code +
                                 ": no se liquida, el tipo de cotizante 19 no aporta al "
                                 "servicio PE";
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
    EXPECT_NE(trace.find("Empleado C02 concepto 1001: no se liquida, el tipo de cotizante 19 no "
                         "aporta al servicio SA"),
              std::string::npos);
    EXPECT_EQ(trace.find("Empleado C03 concepto"), std::string::npos);
}

TEST_P(Apprentices, AreDeclaredOnTheHealthTheEmployerPaysAloneAndTheirRisks) {
    company();
    if (HasFatalFailure()) return;
    january();
    if (HasFatalFailure()) return;
    Outcome r = nomina("self-assessment --anio 2027 --mes 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Fallas de la autoliquidación: 0"), std::string::npos) << r.out;
    // "employee service days base contribution rate type": a dependant's health is the 4 %
    // of an exonerated employer's worker (76,000 on 1,900,000), her pension 16 % (304,000),
    // her risks class I's 0.522 % (9,918 up to the hundred, 10,000), the productive-stage
    // apprentice's the same. The school-stage apprentice's health is the whole 12.5 % on one
    // minimum wage, 1,900,000 x 12.5 % = 237,500, her support of 1,425,000 notwithstanding,
    // her risks on the same 1,900,000 (10,000), and she has no pension.
    EXPECT_EQ(joined("SELECT EMPLEADO, SERVICIO, DIAS_COT, CAST(IBC AS INTEGER), "
                     "CAST(COTIZ_OBL AS INTEGER), CAST(TARIFA * 1000 AS INTEGER), COD_TIPO FROM "
                     "AMA WHERE ANO = '2027' AND MES = '01' ORDER BY EMPLEADO, SERVICIO",
                     "{} {} {} {} {} {} {}"),
              "C01 PE 30 1900000 304000 160000 01|C01 RP 30 1900000 10000 5220 01|"
              "C01 SA 30 1900000 76000 40000 01|C02 RP 30 1900000 10000 5220 19|"
              "C02 SA 30 1900000 237500 125000 19|C03 PE 30 1900000 304000 160000 01|"
              "C03 RP 30 1900000 10000 5220 01|C03 SA 30 1900000 76000 40000 01");

    r = nomina("integrated-return --anio 2027 --mes 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Líneas de la planilla de la selección: 3"), std::string::npos) << r.out;
    // The dependants' lines carry their family fund, 4 % of 1,900,000 (SENA and ICBF
    // exonerated); the school-stage apprentice's line no fund, SENA or ICBF, and no fund days.
    for (const char* line :
         {"C01 Quintero Rosa Elena, sucursal PRINCIPAL, 230301 (FONDOS DE PENSIONES Y CESANTIAS "
          "PORVENIR S.A.) servicio PE: días pen/sal/rie/caja 30/30/30/30 IBC $ 1.900.000/$ "
          "1.900.000/$ 1.900.000/$ 1.900.000 aportes pen/sal/rie/caja/sena/icbf $ 304.000/$ "
          "76.000/$ 10.000/$ 76.000/$ 0/$ 0",
          "C02 Arango Valentina, sucursal PRINCIPAL, 14-28 (SEGUROS DE VIDA SURAMERICANA S.A.) "
          "servicio RP: días pen/sal/rie/caja 0/30/30/0 IBC $ 0/$ 1.900.000/$ 1.900.000/$ 0 "
          "aportes pen/sal/rie/caja/sena/icbf $ 0/$ 237.500/$ 10.000/$ 0/$ 0/$ 0",
          "C03 Mejía Santiago, sucursal PRINCIPAL, 25-14 (ADMINISTRADORA COLOMBIANA DE PENSIONES "
          "COLPENSIONES) servicio PE: días pen/sal/rie/caja 30/30/30/30 IBC $ 1.900.000/$ "
          "1.900.000/$ 1.900.000/$ 1.900.000 aportes pen/sal/rie/caja/sena/icbf $ 304.000/$ "
          "76.000/$ 10.000/$ 76.000/$ 0/$ 0"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }

    r = nomina(
        "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt "
        "--carpeta " +
        testkit::shell_word(dir_.path()));
    ASSERT_EQ(r.status, 0) << r.out;
    // Three employees; the payroll's total is the family fund's bases, the two dependants'.
    EXPECT_NE(r.out.find("Encabezado: 3 empleados, total nómina $ 3.800.000"), std::string::npos)
        << r.out;
    const std::vector<std::string> l = file_lines("pila-202701.txt");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(rt::sub(l[0], 339, 17), "00003000003800000");
    const struct {
        long pos, len;
        std::string c01, c02, c03;
    } fields[] = {
        // The contributor type and subtype.
        {26, 4, "0100", "1900", "0100"},
        // The pension, health and family-fund administrators: the apprentice's health only.
        {154, 30, "230301      EPS037      CCF24 ", "            EPS010            ",
         "25-14       EPS005      CCF24 "},
        // Days of pension, health, risks and fund.
        {184, 8, "30303030", "00303000", "30303030"},
        // The bases of pension, health, risks and fund.
        {202, 36, "001900000001900000001900000001900000", "000000000001900000001900000000000000",
         "001900000001900000001900000001900000"},
        // Pension rate and contribution.
        {238, 16, "0.16000000304000", "0.00000000000000", "0.16000000304000"},
        // Health rate and contribution: the apprentice's 12.5 %.
        {299, 34, "0000000000.04000000076000000000000", "0000000000.12500000237500000000000",
         "0000000000.04000000076000000000000"},
        // Risks rate and contribution.
        {381, 27, "0.0052200000000001000010000", "0.0052200000000001000010000",
         "0.0052200000000001000010000"},
        // Family fund rate and contribution.
        {408, 16, "0.04000000076000", "0.00000000000000", "0.04000000076000"},
        // SENA and ICBF.
        {424, 32, "0.000000000000000.00000000000000", "0.000000000000000.00000000000000",
         "0.000000000000000.00000000000000"},
        // Exonerated of health, SENA and ICBF (the apprentice is not: her health is the
        // employer's whole), the risk administrator and class.
        {506, 9, "S14-28 1 ", "N14-28 1 ", "S14-28 1 "},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE("characters " + std::to_string(f.pos) + "-" +
                     std::to_string(f.pos + f.len - 1));
        EXPECT_EQ(rt::sub(l[1], f.pos, f.len), f.c01);
        EXPECT_EQ(rt::sub(l[2], f.pos, f.len), f.c02);
        EXPECT_EQ(rt::sub(l[3], f.pos, f.len), f.c03);
    }
}

// A contributor type is declared only in the periods it is in force for: type 12 up to July
// 2025, type 19 from August 2025. An employee whose type is out of force when his payroll is
// computed is refused at import, naming the type, its periods and the date; one already in
// (from before the dates were kept) fails the PILA file by name, and no file is written.
TEST_P(Apprentices, AContributorTypeOutsideItsPeriodsIsRefusedAtImportAndFailsThePilaFile) {
    company();
    if (HasFatalFailure()) return;
    const std::string head =
        "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;"
        "F_ANTIGUEDAD;F_RETIRO;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA\n";
    const struct {
        const char* what;
        const char* row;
        const char* fault;  // empty: the employee goes in
    } cases[] = {
        {"type 12 in January 2027",
         "C04;Laura;Gil;1009000004;C;01;01;2026-03-02;2026-03-02;;"
         "PRINCIPAL;12;11001;11001",
         "línea 2, campo TIPO_COTIZANTE: el tipo de cotizante 12 (Aprendiz del SENA en etapa "
         "lectiva (hasta julio de 2025)) rige para los periodos hasta julio de 2025, no para "
         "enero de 2027 (el primer periodo abierto de su nómina, 2027-01-01)"},
        {"type 19 of a retirement before August 2025",
         "C05;Pablo;Ríos;1009000005;C;01;01;2024-02-01;2024-02-01;2025-03-31;PRINCIPAL;19;11001;"
         "11001",
         "el tipo de cotizante 19 (Aprendiz en etapa lectiva (Ley 2466 de 2025)) rige para los "
         "periodos desde agosto de 2025, no para marzo de 2025 (su retiro, 2025-03-31)"},
        {"type 12 of a retirement in July 2025",
         "C06;Sara;Luna;1009000006;C;01;01;2024-02-01;2024-02-01;2025-07-15;PRINCIPAL;12;11001;"
         "11001",
         ""},
        {"type 12 hired in February 2027 (after January, the month computed)",
         "C07;Tomás;Vélez;1009000007;C;01;01;2027-02-01;2027-02-01;;PRINCIPAL;12;11001;11001",
         "no para febrero de 2027 (su ingreso, 2027-02-01)"},
        {"type 19 hired in February 2027",
         "C07;Tomás;Vélez;1009000007;C;01;01;2027-02-01;2027-02-01;;PRINCIPAL;19;11001;11001", ""},
    };
    const std::string file = dir_.file("empleados.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file) << head << c.row << "\n";
        const Outcome r = nomina("import empleados " + file);
        const std::string code = std::string(c.row).substr(0, 3);
        if (*c.fault == '\0') {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = '" + code + "'"), "1");
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = '" + code + "'"), "0");
    }
    // A type's periods that end before they begin are refused with the type's file.
    std::ofstream(file) << "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;F_DESDE;F_HASTA\n"
                           "12;Aprendiz;12;2025-08-01;2025-07-31\n";
    Outcome r = nomina("import tipos-cotizante " + file + " --reemplazar");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("campo F_HASTA: 2025-07-31 es anterior a F_DESDE 2025-08-01"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT F_HASTA FROM TCOT WHERE TIPO_COTIZANTE = '12'"), "20250731");

    // The school-stage apprentice given type 12 before the import checked its periods: the
    // month is declared, but its PILA file names her and is not written.
    january();
    if (HasFatalFailure()) return;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec("UPDATE EMP SET TIPO_COTIZANTE = '12' WHERE EMPLEADO = 'C02'"));
    }
    for (const char* step :
         {"self-assessment --anio 2027 --mes 1", "integrated-return --anio 2027 --mes 1"}) {
        r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    r = nomina(
        "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt "
        "--carpeta " +
        testkit::shell_word(dir_.path()));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("El empleado C02 (Arango Valentina): el tipo de cotizante 12 (Aprendiz "
                         "del SENA en etapa lectiva (hasta julio de 2025)) rige para los "
                         "periodos hasta julio de 2025, no para enero de 2027"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Archivo PILA no escrito"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("El empleado C01"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Traza"), std::string::npos) << r.out;
    EXPECT_TRUE(file_lines("pila-202701.txt").empty()) << r.out;
}

TEST_P(Apprentices, TwoInitsAtOnceLoadTheContributorTypesOnceAndKeepTheOfficesChange) {
    Outcome first, second;
    std::thread other([&] { second = nomina("init"); });
    first = nomina("init");
    other.join();
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(second.status, 0) << second.out;
    // Every type of the annex and the subtypes with the types that use them, once.
    EXPECT_EQ(value("SELECT COUNT(*) FROM TCOT"), "65");
    EXPECT_EQ(joined("SELECT TIPO_COTIZANTE, COD_TIPO, COD_SUBTIPO, SALUD, PENSION, RIESGOS, "
                     "COT_PARAFISCALES FROM TCOT WHERE TIPO_COTIZANTE IN ('01', '12', '19', "
                     "'51', '01-03') ORDER BY TIPO_COTIZANTE",
                     "{} {} {} {} {} {} {}"),
              "01 01 00 S S S 1|01-03 01 03 S N S 1|12 12 00 E N N 0|19 19 00 E N S 0|"
              "51 51 00 N S S 0");
    // An office whose school-stage apprentices pay pension too changes the row; init again
    // keeps it.
    const std::string file = dir_.file("tcot.csv");
    std::ofstream(file) << "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;PENSION\n"
                           "19;Aprendiz en etapa lectiva (Ley 2466 de 2025);19;S\n";
    Outcome r = nomina("import tipos-cotizante " + file + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(
        r.out.find(
            "  TCOT (tipos y subtipos de cotizante de la planilla PILA): 65 filas (nuevas: 0)"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT PENSION FROM TCOT WHERE TIPO_COTIZANTE = '19'"), "S");
}

INSTANTIATE_TEST_SUITE_P(Engines, Apprentices, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
